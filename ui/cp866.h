// The program's texts: written in the source as UTF-8 literals and turned into
// code page 866 bytes at compile time, "Запуск"_cp866.
#pragma once
#include <cstddef>

namespace cp866_detail {
// Code page 866 byte for a Unicode code point; 0 for one it lacks.
constexpr unsigned char byte_for(char32_t c)
{
    if (c < 0x80)
        return static_cast<unsigned char>(c);
    if (c >= 0x410 && c <= 0x42F)  // А..Я
        return static_cast<unsigned char>(0x80 + (c - 0x410));
    if (c >= 0x430 && c <= 0x43F)  // а..п
        return static_cast<unsigned char>(0xA0 + (c - 0x430));
    if (c >= 0x440 && c <= 0x44F)  // р..я
        return static_cast<unsigned char>(0xE0 + (c - 0x440));
    switch (c) {
    case 0x401: return 0xF0;  // Ё
    case 0x451: return 0xF1;  // ё
    case 0x404: return 0xF2;  // Є
    case 0x454: return 0xF3;  // є
    case 0x407: return 0xF4;  // Ї
    case 0x457: return 0xF5;  // ї
    case 0x40E: return 0xF6;  // Ў
    case 0x45E: return 0xF7;  // ў
    case 0xB0: return 0xF8;   // °
    case 0x2219: return 0xF9; // ∙
    case 0xB7: return 0xFA;   // ·
    case 0x221A: return 0xFB; // √
    case 0x2116: return 0xFC; // №
    case 0xA4: return 0xFD;   // ¤
    case 0x25A0: return 0xFE; // ■
    case 0xA0: return 0xFF;   // no-break space
    default: return 0;
    }
}

// The number of code points in a NUL-terminated UTF-8 literal of n bytes.
template <std::size_t N>
constexpr std::size_t length(const char (&s)[N])
{
    std::size_t n = 0;
    for (std::size_t i = 0; i + 1 < N; ++i)
        if ((s[i] & 0xC0) != 0x80)
            ++n;
    return n;
}

template <std::size_t N>
struct Utf8 {
    char bytes[N];
    consteval Utf8(const char (&s)[N])
    {
        for (std::size_t i = 0; i < N; ++i)
            bytes[i] = s[i];
    }
};

template <std::size_t M>
struct Text {
    char bytes[M + 1];
    constexpr const char* c_str() const { return bytes; }
    constexpr operator const char*() const { return bytes; }
    static constexpr std::size_t size() { return M; }
};

template <Utf8 S>
consteval auto convert()
{
    constexpr std::size_t m = length(S.bytes);
    Text<m> out{};
    std::size_t o = 0;
    for (std::size_t i = 0; i + 1 < sizeof S.bytes;) {
        unsigned char b = S.bytes[i];
        char32_t c;
        int extra;
        if (b < 0x80) c = b, extra = 0;
        else if ((b & 0xE0) == 0xC0) c = b & 0x1F, extra = 1;
        else if ((b & 0xF0) == 0xE0) c = b & 0x0F, extra = 2;
        else c = b & 0x07, extra = 3;
        for (int k = 1; k <= extra; ++k)
            c = (c << 6) | (S.bytes[i + std::size_t(k)] & 0x3F);
        i += std::size_t(extra) + 1;
        unsigned char v = byte_for(c);
        if (v == 0 && c != 0)
            throw "a character that code page 866 lacks";  // fails the compilation
        out.bytes[o++] = static_cast<char>(v);
    }
    out.bytes[o] = '\0';
    return out;
}

template <Utf8 S>
inline constexpr auto text_v = convert<S>();
}  // namespace cp866_detail

// "Текст"_cp866: a NUL-terminated code page 866 string of static storage.
template <cp866_detail::Utf8 S>
constexpr const char* operator""_cp866()
{
    return cp866_detail::text_v<S>.bytes;
}
