// File names: the program names its files the DOS way ("fnt\rf16.fnt",
// "save0.dat"), relative to the current directory. These map them to this
// system's paths: the program's own files (the slots) into the folder it
// keeps them in, the files shipped with it (the font) to where they were
// installed.
#pragma once
#include <cstddef>
#include <cstdio>

// The folder the program keeps its files in from now on; "" or "." is the
// current directory (the default). A missing folder is created, with its
// parents. False, with errno set and nothing changed, when it cannot be
// created or is not a folder.
bool file_use_folder(const char* folder);
// That folder as given ("" for the current directory).
const char* file_folder();

// Writes the path of dos_name in the program's folder into out (backslashes
// become slashes). False when it does not fit.
bool file_path(const char* dos_name, char* out, std::size_t out_size);

// fopen of that path; nullptr when it cannot be opened.
std::FILE* file_open(const char* dos_name, const char* mode);

// The places a file shipped with the program is looked for, in order:
// choice 0 is the current directory, 1 the installed data folder found from
// the program's own place (so that an installed tree may be moved as a
// whole), 2 the data folder the build was configured for. Writes the path
// for dos_name at that choice into out; false when there is no such choice
// or it does not fit.
constexpr int DATA_FILE_CHOICES = 3;
bool data_file_path(const char* dos_name, int choice, char* out, std::size_t out_size);

// For tests: the data folder of choices 1 and 2 ("" to go back to the
// installed one).
void file_set_data_folder(const char* folder);

// Opens path (a path of this system) for reading only when it is a regular
// file, and never blocks: a FIFO, a device, a socket or a directory there is
// not opened at all, and not_regular is set. Gives the descriptor, or -1 with
// errno set (ENOENT, EACCES, ...) and not_regular clear.
int file_open_regular(const char* path, bool& not_regular);

// Reads from fd until size bytes have come or the file ends, retrying
// interrupted reads. The number of bytes read, or -1 with errno set.
long file_read_all(int fd, void* out, std::size_t size);

// Writes all size bytes to fd, retrying interrupted and partial writes.
// False with errno set when a write fails (ENOSPC, EDQUOT, EFBIG, EIO ...).
bool file_write_all(int fd, const void* bytes, std::size_t size);
