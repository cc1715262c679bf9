// Where a census's results go, opened before its first soup so that a name
// that cannot be written is found at once: the lines, written in index order
// as the soups finish, and the picture of the summary, written at the end.
#pragma once
#include <cstdint>
#include <string>

#include "platform/file_replace.h"
#include "slot_tool/census_report.h"

// The lines of -o: into a draft beside the file, put in place at the end
// (so the file is the old one or whole lines of the new, never torn), or
// onto standard output for "-". A block at a time, so that memory stays flat.
struct CensusLines {
    const char* path = nullptr;  // nullptr when no lines are kept
    bool to_stdout = false;
    FileDraft draft;
    std::string block;               // lines not yet written
    std::int64_t lines_written = 0;  // whole lines out, the header among them
    std::int64_t bytes_written = 0;  // ... and their bytes
    int error = 0;                   // the errno of the write that failed, else 0
};

// Starts the lines at path ("-" standard output, nullptr none) with the
// header. False, with a message naming path and why, when the file cannot
// be written (a missing folder, a folder or FIFO at the name, no right).
bool open_census_lines(CensusLines& lines, const char* path);

// Adds r's line; the block is written once it is large. False when a write
// failed (see error): nothing more is written then.
bool add_census_line(CensusLines& lines, const SoupResult& r);

// Writes the lines held; false as add_census_line.
bool write_census_block(CensusLines& lines);

// The soups whose lines are out whole.
std::int64_t census_soups_written(const CensusLines& lines);

// Ends the lines of a file: the draft is put in place. After a failed
// write, its last line cut short is cut off first; a draft without a single
// soup's line is dropped instead (REPLACE_SYSTEM with the write's errno) and
// the file left as it was. REPLACE_OK for standard output or no lines.
ReplaceResult close_census_lines(CensusLines& lines);

// The picture of --plot, its draft begun before the census.
struct CensusPlot {
    const char* path = nullptr;  // nullptr when there is no picture
    FileDraft draft;
};

// False, with a message, when path cannot be written.
bool open_census_plot(CensusPlot& plot, const char* path);

// Draws the summary (see write_census_plot) into the draft and puts it in
// place. False, with a message, when that failed.
bool finish_census_plot(CensusPlot& plot, const CensusSummary& s, bool two_races, const std::string& title);

// Drops a picture that will not be drawn.
void drop_census_plot(CensusPlot& plot);

// Drops lines that will not be finished: a draft is removed, the file left.
void drop_census_lines(CensusLines& lines);
