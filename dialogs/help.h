// The Help command: two pages of text over the view.
#pragma once

extern const char* const help_lines[32];
extern const char* const help_prompt;

// The two pages, each ended by a right press; then shown emptied.
void help_command();
void help_pages();
