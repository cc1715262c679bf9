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

// An input named on a command line, opened for reading as a stream: the file
// at path (a path of this system, a pipe too), or standard input for "-".
// nullptr with errno set when it cannot be opened. file_close_input closes
// it, standard input aside.
std::FILE* file_open_input(const char* path);
void file_close_input(std::FILE* in);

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

// What reading a regular file found.
struct FileRead {
    long bytes = -1;           // how many were read into out; -1 when none could be
    int error = 0;             // with bytes -1 and not_regular clear: the errno of the
                               // failed look, open or read (ENOENT, EACCES, EIO ...)
    bool opened = false;       // the file was opened (a failure came with the read)
    bool not_regular = false;  // something else than a regular file is at the path
    bool directory = false;    // ... and it is a folder
    long long file_size = 0;   // the file's size when it was opened
};

// Reads the first size bytes of the file at path (a path of this system)
// into out, fewer when the file is shorter, only when it is a regular file,
// and never blocks: a FIFO, a device, a socket or a directory there is not
// opened at all. Interrupted reads are retried.
FileRead file_read_regular(const char* path, void* out, std::size_t size);

// Whether a folder stands at path (a link is followed).
bool file_is_folder(const char* path);

// Makes the folder at path and every missing folder on the way to it, each
// with the user's default permissions. False with errno set when one cannot
// be made or something else than a folder stands at path.
bool file_make_folders(const char* path);

// Writes all size bytes to fd, retrying interrupted and partial writes.
// False with errno set when a write fails (ENOSPC, EDQUOT, EFBIG, EIO ...).
bool file_write_all(int fd, const void* bytes, std::size_t size);
