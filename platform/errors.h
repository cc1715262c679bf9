// The reasons a file operation fails, in the program's language, for the
// messages the user reads (the window title, standard error).
#pragma once

// The reason for errno value error, lower case, without a full stop:
// "нет места на устройстве" for ENOSPC in Russian. Every value gets a text.
const char* error_text(int error);
