// The program's texts: written in the source as UTF-8 literals and turned into
// code page 866 bytes at compile time, "Запуск"_cp866.
#pragma once
#include <cstddef>

namespace cp866_detail {
// The shades and box-drawing characters at 0xB0..0xDF, in byte order.
constexpr char32_t box_drawing[48] = {
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
};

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
    for (unsigned i = 0; i < 48; ++i)
        if (box_drawing[i] == c)
            return static_cast<unsigned char>(0xB0 + i);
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
