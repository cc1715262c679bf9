// errno values as the user reads them.
#include "platform/errors.h"

#include <cerrno>
#include <cstdio>

const char* error_text(int error)
{
    switch (error) {
    case ENOSPC: return "нет места на устройстве";
    case EDQUOT: return "исчерпана квота диска";
    case EACCES:
    case EPERM: return "нет прав доступа";
    case EROFS: return "диск только для чтения";
    case EISDIR: return "на этом месте папка";
    case ENOENT: return "нет такого файла или папки";
    case ENOTDIR: return "в пути не папка";
    case ENAMETOOLONG: return "слишком длинное имя";
    case ELOOP: return "слишком много символических ссылок";
    case EIO: return "ошибка ввода-вывода";
    case EEXIST: return "файл уже есть";
    case EMFILE:
    case ENFILE: return "открыто слишком много файлов";
    case ENOMEM: return "не хватает памяти";
    case EFBIG: return "файл слишком велик";
    case EBUSY: return "файл занят";
    case ENXIO:
    case ENODEV: return "это не обычный файл";
    default: break;
    }
    static char other[32];
    std::snprintf(other, sizeof other, "ошибка %d", error);
    return other;
}
