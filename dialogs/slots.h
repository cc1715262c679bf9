// The Save and Load commands: ten slot files, "save0.dat" .. "save9.dat"
// (dialogs/slot_file.h).
#pragma once
#include "dialogs/slot_file.h"

// What a Save or Load did, for the caller to tell the user: the slot chosen
// (-1 for "Отменить"), which command, and how the file operation ended.
struct SlotOutcome {
    int slot = -1;
    bool save = false;
    SlotResult result;
};

// White box over the view, buttons "Поле  1" .. "Поле 10" and "Отменить",
// acting on the press; from the keyboard the digits 1 … 9 and 0 press
// "Поле  1" … "Поле 10", Escape "Отменить", the Up and Down arrows ring a
// button and Enter presses it. Called and returning with the pointer shown; the box
// stays on the screen for the caller's repaint. Save writes field into the
// chosen slot, Load reads the chosen slot into field; "Отменить" opens no file.
SlotOutcome save_dialog();
SlotOutcome load_dialog();
