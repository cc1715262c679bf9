// The headless clipboard: text kept in memory, for tests.
#include "platform/clipboard.h"

namespace {
std::string held;
}

bool clipboard_put(const std::string& text)
{
    held = text;
    return true;
}

bool clipboard_get(std::string& out)
{
    out = held;
    return !out.empty();
}
