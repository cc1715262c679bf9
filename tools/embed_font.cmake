# Writes the font file as a C++ array: the program's built-in copy of its glyphs.
file(READ ${IN} hex HEX)
string(LENGTH "${hex}" n)
math(EXPR bytes "${n} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," body "${hex}")
file(WRITE ${OUT} "// Generated from data/fnt/rf16.fnt at build time.\n#include \"platform/builtin_font.h\"\nconst std::uint8_t builtin_font[] = {${body}};\nconst std::size_t builtin_font_size = ${bytes};\n")
