// The desktop's clipboard of text: what Ctrl+C puts there and Ctrl+V takes,
// UTF-8. The SDL backend uses the window system's clipboard, the headless one
// keeps the text in memory for tests, a browser page hands it to the page.
#pragma once
#include <string>

// Puts text on the clipboard. False when the clipboard refused it.
bool clipboard_put(const std::string& text);

// The clipboard's text into out. False, with out empty, when it holds no
// text or cannot be read.
bool clipboard_get(std::string& out);
