// The compile-time UTF-8 to code page 866 converter of the program's texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "words/cp866.h"

namespace {
std::string bytes_of(const char* text) { return std::string(text); }
std::string expect(std::initializer_list<unsigned char> bytes) { return {bytes.begin(), bytes.end()}; }
}  // namespace

TEST(Cp866, KnownWords)
{
    EXPECT_EQ(bytes_of("Запуск"_cp866), expect({0x87, 0xA0, 0xAF, 0xE3, 0xE1, 0xAA}));
    EXPECT_EQ(bytes_of("Поле  1"_cp866), expect({0x8F, 0xAE, 0xAB, 0xA5, ' ', ' ', '1'}));
    EXPECT_EQ(bytes_of("STOP IT !!!"_cp866), "STOP IT !!!");
    EXPECT_EQ(bytes_of("Ёжик №5"_cp866), expect({0xF0, 0xA6, 0xA8, 0xAA, ' ', 0xFC, '5'}));
    EXPECT_EQ(bytes_of(""_cp866), "");
}

// Every character of the upper half, in byte order 0x80..0xFE (0xFF, the
// no-break space, separately): the Cyrillic block boundaries, the box drawing
// between the two halves of the small letters, and the odd ones at the end.
TEST(Cp866, WholeUpperHalfInByteOrder)
{
    constexpr const char* upper =
        "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"
        "абвгдежзийклмноп░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
        "└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
        "рстуфхцчшщъыьэюяЁёЄєЇїЎў°∙·√№¤■"_cp866;
    ASSERT_EQ(std::strlen(upper), 127u);
    for (unsigned i = 0; i < 127; ++i)
        EXPECT_EQ(static_cast<unsigned char>(upper[i]), 0x80 + i) << "byte " << i;
    EXPECT_EQ(bytes_of("\u00A0"_cp866), expect({0xFF}));
}
