// errno values as the user reads them.
#include "platform/errors.h"

#include <cerrno>
#include <cstdio>

#include "words/words.h"

// Looks the reason up in the current words, with one text shared by errno values that mean the
// same to the user, such as EACCES and EPERM. Other values are formatted with their number.
const char* error_text(int error)
{
    const ErrorWords& w = words().errors;
    switch (error) {
    case ENOSPC: return w.no_space;
    case EDQUOT: return w.quota;
    case EACCES:
    case EPERM: return w.no_permission;
    case EROFS: return w.read_only;
    case EISDIR: return w.is_folder;
    case ENOENT: return w.no_such_file;
    case ENOTDIR: return w.not_a_folder;
    case ENAMETOOLONG: return w.name_too_long;
    case ELOOP: return w.too_many_links;
    case EIO: return w.input_output;
    case EEXIST: return w.exists;
    case EMFILE:
    case ENFILE: return w.too_many_open;
    case ENOMEM: return w.no_memory;
    case EFBIG: return w.file_too_large;
    case EBUSY: return w.busy;
    case ENXIO:
    case ENODEV: return w.not_regular;
    default: break;
    }
    // Static so that the pointer outlives the call; the next unlisted value overwrites the text.
    static char other[64];
    std::snprintf(other, sizeof other, w.other_format, error);
    return other;
}
