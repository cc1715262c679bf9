// gzip (RFC 1952) over deflate (RFC 1951): stored, fixed and dynamic Huffman
// blocks, read bit by bit with every length and distance checked against
// what is there.
#include "patterns/gzip_read.h"

#include <cstdint>

namespace {
// Recognises gzip data and expands it into a string no longer than the caller's limit, then
// compares the result with the checksum and length stored after it. gunzip steps over the header,
// and inflate takes the blocks in turn from a single BitReader. Coded blocks build two Huffman
// tables for inflate_codes, which appends to the same string its back-references copy from.
// Running out of input sets failed, which stays set, so one check can cover several reads.
struct BitReader {
    const unsigned char* at;
    const unsigned char* end;
    std::uint32_t bits = 0;
    int count = 0;
    bool failed = false;

    // Bits come out lowest first. Bytes are loaded only as needed, so fewer than 8 bits remain
    // after a successful read, and a read of 16 holds at most 23 in the buffer. Taking 0 bits
    // gives 0 and reads nothing, as symbols without extra bits need.
    unsigned take(int n)  // n <= 16
    {
        while (count < n) {
            if (at == end) {
                failed = true;
                return 0;
            }
            bits |= std::uint32_t(*at++) << count;
            count += 8;
        }
        unsigned v = bits & ((1u << n) - 1);
        bits >>= n;
        count -= n;
        return v;
    }
    void to_byte()
    {
        bits >>= count % 8;
        count -= count % 8;
    }
};

// A canonical Huffman code: how many codes of each length, and the symbols
// in code order.
struct Huffman {
    std::uint16_t counts[16] = {};
    std::uint16_t symbols[320] = {};
};

// False for lengths that make no code (over-subscribed).
bool build(Huffman& h, const std::uint8_t* lengths, int n)
{
    for (auto& c : h.counts)
        c = 0;
    for (int i = 0; i < n; ++i)
        ++h.counts[lengths[i]];
    h.counts[0] = 0;
    // left is the number of codes still free at each length: it doubles with each added bit and
    // loses those assigned. Lengths 2, 1, 3, 3 for symbols 0 to 3 give 1, 1, 0. A remainder above
    // 0, an incomplete code, is accepted.
    int left = 1;
    for (int len = 1; len < 16; ++len) {
        left = left * 2 - h.counts[len];
        if (left < 0)
            return false;
    }
    // Each length's symbols start at its offset and keep their own order within it: lengths 2, 1,
    // 3, 3 store the symbols as 1, 0, 2, 3.
    std::uint16_t offsets[16] = {};
    for (int len = 1; len < 15; ++len)
        offsets[len + 1] = static_cast<std::uint16_t>(offsets[len] + h.counts[len]);
    for (int i = 0; i < n; ++i)
        if (lengths[i] != 0)
            h.symbols[offsets[lengths[i]]++] = static_cast<std::uint16_t>(i);
    return true;
}

// The next symbol; -1 on a code that is not there or the end of the data.
int decode(BitReader& r, const Huffman& h)
{
    // A code arrives highest bit first, so it is gathered bit by bit. first is the lowest code of
    // the current length, index the place of its symbol. With lengths 2, 1, 3, 3, the bits 1, 1, 0
    // reach length 3 with code 6, first 6 and index 2: symbol 2.
    int code = 0, first = 0, index = 0;
    for (int len = 1; len < 16; ++len) {
        code |= static_cast<int>(r.take(1));
        if (r.failed)
            return -1;
        int count = h.counts[len];
        if (code - count < first)
            return h.symbols[index + (code - first)];
        index += count;
        first = (first + count) << 1;
        code <<= 1;
    }
    return -1;
}

// Symbol 266 is entry 9: base 13 and one extra bit, so a length of 13 or 14.
constexpr std::uint16_t LENGTH_BASE[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                           31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::uint8_t LENGTH_EXTRA[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::uint16_t DISTANCE_BASE[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,
                                             33,  49,  65,  97,  129, 193,  257,  385,  513,  769,
                                             1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::uint8_t DISTANCE_EXTRA[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                             6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

bool inflate_codes(BitReader& r, const Huffman& lengths, const Huffman& distances, std::string& out,
                   std::size_t limit)
{
    for (;;) {
        int symbol = decode(r, lengths);
        if (symbol < 0)
            return false;
        if (symbol < 256) {
            if (out.size() >= limit)
                return false;
            out += static_cast<char>(symbol);
            continue;
        }
        if (symbol == 256)
            return true;
        symbol -= 257;
        // The fixed code also has symbols 286 and 287, which would index past the 29 entries.
        if (symbol >= 29)
            return false;
        std::size_t length = LENGTH_BASE[symbol] + r.take(LENGTH_EXTRA[symbol]);
        int d = decode(r, distances);
        if (d < 0 || d >= 30)
            return false;
        std::size_t distance = DISTANCE_BASE[d] + r.take(DISTANCE_EXTRA[d]);
        // Checked before anything is copied, so a copy neither starts before the output nor passes
        // the limit.
        if (r.failed || distance > out.size() || out.size() + length > limit)
            return false;
        // One byte at a time, since a copy may overlap its own output: after ab, distance 2 and
        // length 5 append ababa.
        for (std::size_t i = 0; i < length; ++i)
            out += out[out.size() - distance];
    }
}

bool inflate(BitReader& r, std::string& out, std::size_t limit)
{
    for (;;) {
        const unsigned last = r.take(1), type = r.take(2);
        if (r.failed)
            return false;
        if (type == 0) {
            r.to_byte();
            const unsigned length = r.take(16), check = r.take(16);
            if (r.failed || (length ^ 0xFFFF) != check || std::size_t(r.end - r.at) < length ||
                out.size() + length > limit)
                return false;
            // The bit buffer is empty here: a byte boundary after 32 whole bits.
            out.append(reinterpret_cast<const char*>(r.at), length);
            r.at += length;
        } else if (type == 1) {
            std::uint8_t lengths[288 + 30];
            for (int i = 0; i < 288; ++i)
                lengths[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
            for (int i = 0; i < 30; ++i)
                lengths[288 + i] = 5;
            Huffman l, d;
            // The results need no check, as these lengths are constant: for the literals left is
            // 104 after length 7, 56 after 8 and 0 after 9.
            build(l, lengths, 288);
            build(d, lengths + 288, 30);
            if (!inflate_codes(r, l, d, out, limit))
                return false;
        } else if (type == 2) {
            const int literals = static_cast<int>(r.take(5)) + 257, dists = static_cast<int>(r.take(5)) + 1,
                      code_lengths = static_cast<int>(r.take(4)) + 4;
            if (r.failed || literals > 286 || dists > 30)
                return false;
            static constexpr std::uint8_t ORDER[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
            std::uint8_t lengths[320] = {};
            for (int i = 0; i < code_lengths; ++i)
                lengths[ORDER[i]] = static_cast<std::uint8_t>(r.take(3));
            Huffman h;
            if (r.failed || !build(h, lengths, 19))
                return false;
            std::uint8_t all[320] = {};
            // Literal and distance lengths are one sequence, so a run may cross from the first set
            // into the second. Their total is at most 286 + 30 = 316, within the table.
            for (int i = 0; i < literals + dists;) {
                int symbol = decode(r, h);
                if (symbol < 0)
                    return false;
                if (symbol < 16) {
                    all[i++] = static_cast<std::uint8_t>(symbol);
                    continue;
                }
                std::uint8_t value = 0;
                unsigned repeat;
                if (symbol == 16) {
                    if (i == 0)
                        return false;
                    value = all[i - 1];
                    repeat = 3 + r.take(2);
                } else if (symbol == 17) {
                    repeat = 3 + r.take(3);
                } else {
                    repeat = 11 + r.take(7);
                }
                if (r.failed || i + static_cast<int>(repeat) > literals + dists)
                    return false;
                while (repeat-- > 0)
                    all[i++] = value;
            }
            if (all[256] == 0)
                return false;  // no end of the block
            Huffman l, d;
            // The distance lengths may all be 0 in a block of literals alone: build accepts them,
            // and decode fails only if a length symbol then asks for a distance.
            if (!build(l, all, literals) || !build(d, all + literals, dists))
                return false;
            if (!inflate_codes(r, l, d, out, limit))
                return false;
        } else {
            return false;
        }
        if (last)
            return true;
    }
}

std::uint32_t crc32(const std::string& data)
{
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : data) {
        c ^= b;
        // The subtraction gives all ones when the low bit is set and 0 otherwise, which applies
        // the polynomial without a branch.
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
}

std::uint32_t little_endian(const unsigned char* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
}  // namespace

bool is_gzip(const char* bytes, std::size_t size)
{
    // Where char is signed, 0x8B would read as -117 without the cast and never match.
    return size >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1F && static_cast<unsigned char>(bytes[1]) == 0x8B;
}

bool gunzip(const char* bytes, std::size_t size, std::string& out, std::size_t limit)
{
    out.clear();
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
    const unsigned char* end = p + size;
    // Ten header bytes and eight trailer bytes are the minimum, which also makes p[2] and p[3]
    // readable. Method 8 is deflate.
    if (size < 18 || !is_gzip(bytes, size) || p[2] != 8)
        return false;
    const unsigned flags = p[3];
    if (flags & 0xE0)
        return false;
    p += 10;
    if (flags & 4) {  // extra field
        if (end - p < 2)
            return false;
        std::size_t n = std::size_t(p[0]) | std::size_t(p[1]) << 8;
        p += 2;
        if (std::size_t(end - p) < n)
            return false;
        p += n;
    }
    for (unsigned flag : {8u, 16u})  // the file's name, a comment: NUL-ended
        if (flags & flag) {
            while (p < end && *p)
                ++p;
            if (p == end)
                return false;
            ++p;
        }
    if (flags & 2)  // the header's CRC
        p += 2;
    if (p > end)
        return false;
    BitReader r{p, end};
    if (!inflate(r, out, limit))
        return false;
    r.to_byte();
    // Whole bytes the reader took ahead are given back before the trailer.
    const unsigned char* trailer = r.at - r.count / 8;
    if (end - trailer < 8)
        return false;
    // The trailer stores the length modulo 2^32, hence the cast of the size.
    return little_endian(trailer) == crc32(out) && little_endian(trailer + 4) == std::uint32_t(out.size());
}
