// Files dropped onto the window. A backend that can receive them (the SDL
// window; a browser page could too) hands over each file's path as it
// arrives; the program's handler receives them at the poll point, in order,
// at any time: during a run and inside dialogs too, so that it can refuse a
// file at once where it cannot take it.
#pragma once

// For backends: a file was dropped; its path (the system's bytes) is copied.
// Up to 8 wait; more dropped between two polls are not kept.
void drop_push(const char* path);

// The program's handler of dropped files (none: they are ignored).
using DropHandler = void (*)(const char* path);
void drop_set_handler(DropHandler handler);

// For backends, at every poll after input has been applied: hands each
// waiting path to the handler, in the order dropped.
void drop_deliver();
