// File names: the program names its files the DOS way ("fnt\rf16.fnt",
// "save0.dat"), relative to the current directory. These map them to this
// system's paths.
#pragma once
#include <cstddef>
#include <cstdio>

// Writes the path for dos_name into out (backslashes become slashes).
// False when it does not fit.
bool file_path(const char* dos_name, char* out, std::size_t out_size);

// fopen of the mapped path; nullptr when it cannot be opened.
std::FILE* file_open(const char* dos_name, const char* mode);
