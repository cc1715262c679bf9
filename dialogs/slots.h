// The Save and Load commands: ten slot files, "save0.dat" .. "save9.dat".
// A slot file is 10,000 bytes, byte k = cell k of field (column by column),
// no header; it is written and read in 100 blocks of 100, one per column.
#pragma once

constexpr int SLOT_COUNT = 10;

// The slot's file name, DOS style: "save0.dat" for slot 0.
extern const char* const slot_file_names[SLOT_COUNT];

// White box over the view, buttons "Поле  1" .. "Поле 10" and "Отменить",
// acting on the press. Called and returning with the pointer shown; the box
// stays on the screen for the caller's repaint. Save writes field into the
// chosen slot, Load reads the chosen slot into field; "Отменить" opens no file.
void save_dialog();
void load_dialog();

// Replaces the slot's file with field as a whole: the bytes go into a new file
// beside it ("save0.tmp" for slot 0) that is flushed to disk and then renamed
// over the old one. False when any step fails; the old file is then untouched
// and the new one removed.
bool save_slot(int slot);
// Reads the slot's file into field from its start: a short file fills what it
// holds, bytes past 10,000 are ignored, values go in unchanged. False, with
// field untouched, when the file cannot be opened for reading.
bool load_slot(int slot);
