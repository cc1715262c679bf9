// A PNG file's compression for the page's program, which is built without
// zlib: one deflate block in the fixed Huffman code, and the chunks' CRC-32.
#include "platform/png_deflate.h"

#include <algorithm>

namespace {
using Bytes = std::vector<std::uint8_t>;

void put32(Bytes& out, std::uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> s));
}

// Deflate's bits go least significant first; its Huffman codes most
// significant first, so they are reversed on the way in.
struct BitWriter {
    Bytes& out;
    std::uint32_t pending = 0;
    int count = 0;

    void put(std::uint32_t value, int bits)
    {
        pending |= value << count;
        count += bits;
        while (count >= 8) {
            out.push_back(static_cast<std::uint8_t>(pending));
            pending >>= 8;
            count -= 8;
        }
    }
    void put_code(std::uint32_t code, int bits)
    {
        std::uint32_t reversed = 0;
        for (int i = 0; i < bits; ++i, code >>= 1)
            reversed = (reversed << 1) | (code & 1);
        put(reversed, bits);
    }
    void flush()
    {
        if (count > 0)
            out.push_back(static_cast<std::uint8_t>(pending));
        pending = 0;
        count = 0;
    }
};

// A literal/length symbol in deflate's fixed Huffman code.
void put_symbol(BitWriter& w, int symbol)
{
    if (symbol < 144)
        w.put_code(std::uint32_t(0x30 + symbol), 8);
    else if (symbol < 256)
        w.put_code(std::uint32_t(0x190 + symbol - 144), 9);
    else if (symbol < 280)
        w.put_code(std::uint32_t(symbol - 256), 7);
    else
        w.put_code(std::uint32_t(0xC0 + symbol - 280), 8);
}

// A copy of length bytes (3 ... 258) from distance bytes back (1 ... 32,768):
// a length symbol and a distance code, each with its extra bits.
void put_match(BitWriter& w, int length, int distance)
{
    static constexpr int LENGTH_BASE[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,
                                            15, 17, 19, 23, 27, 31, 35, 43, 51,  59,
                                            67, 83, 99, 115, 131, 163, 195, 227, 258};
    static constexpr int LENGTH_EXTRA[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                             2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    static constexpr int DISTANCE_BASE[30] = {1,    2,    3,    4,    5,    7,     9,     13,
                                              17,   25,   33,   49,   65,   97,    129,   193,
                                              257,  385,  513,  769,  1025, 1537,  2049,  3073,
                                              4097, 6145, 8193, 12289, 16385, 24577};
    int code = 28;
    while (LENGTH_BASE[code] > length)
        --code;
    put_symbol(w, 257 + code);
    if (LENGTH_EXTRA[code] != 0)
        w.put(std::uint32_t(length - LENGTH_BASE[code]), LENGTH_EXTRA[code]);
    code = 29;
    while (DISTANCE_BASE[code] > distance)
        --code;
    w.put_code(std::uint32_t(code), 5);
    const int extra = code < 4 ? 0 : code / 2 - 1;
    if (extra != 0)
        w.put(std::uint32_t(distance - DISTANCE_BASE[code]), extra);
}

// The zlib stream of raw: one deflate block in the fixed Huffman code, with
// matches found through chains of earlier places of each three-byte string
// (a bounded search: the program's pictures are long runs and repeated rows,
// found at once).
Bytes deflate_fixed(const Bytes& raw)
{
    constexpr int WINDOW = 32768;
    constexpr int MIN_MATCH = 3;
    constexpr int MAX_MATCH = 258;
    constexpr int MAX_CHAIN = 48;
    constexpr std::size_t HASH_SIZE = 1 << 15;
    constexpr long NONE = -1;
    std::vector<long> head(HASH_SIZE, NONE);
    std::vector<long> previous(raw.size(), NONE);
    const long n = long(raw.size());
    auto hash = [&](long at) {
        return (std::size_t(raw[std::size_t(at)]) << 10 ^ std::size_t(raw[std::size_t(at + 1)]) << 5 ^
                std::size_t(raw[std::size_t(at + 2)])) & (HASH_SIZE - 1);
    };
    auto insert = [&](long at) {
        if (at + MIN_MATCH > n)
            return;
        const std::size_t h = hash(at);
        previous[std::size_t(at)] = head[h];
        head[h] = at;
    };

    Bytes z = {0x78, 0x01};
    BitWriter w{z};
    w.put(1, 1);  // the final block
    w.put(1, 2);  // fixed Huffman codes
    long i = 0;
    while (i < n) {
        int best_length = 0;
        long best_from = 0;
        if (i + MIN_MATCH <= n) {
            const long limit = std::min<long>(MAX_MATCH, n - i);
            long from = head[hash(i)];
            for (int chain = 0; from != NONE && i - from <= WINDOW && chain < MAX_CHAIN; ++chain) {
                int length = 0;
                while (length < limit && raw[std::size_t(from + length)] == raw[std::size_t(i + length)])
                    ++length;
                if (length > best_length) {
                    best_length = length;
                    best_from = from;
                    if (length == limit)
                        break;
                }
                from = previous[std::size_t(from)];
            }
        }
        if (best_length >= MIN_MATCH) {
            put_match(w, best_length, int(i - best_from));
            for (long k = 0; k < best_length; ++k)
                insert(i + k);
            i += best_length;
        } else {
            put_symbol(w, raw[std::size_t(i)]);
            insert(i);
            ++i;
        }
    }
    put_symbol(w, 256);  // end of block
    w.flush();
    std::uint32_t a = 1, b = 0;  // Adler-32
    for (std::uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    put32(z, (b << 16) | a);
    return z;
}

}  // namespace

std::vector<std::uint8_t> png_zlib_stream(const std::vector<std::uint8_t>& raw) { return deflate_fixed(raw); }

std::uint32_t png_crc(const std::uint8_t* p, std::size_t n)
{
    static std::uint32_t table[256];
    if (table[1] == 0)
        for (std::uint32_t k = 0; k < 256; ++k) {
            std::uint32_t c = k;
            for (int bit = 0; bit < 8; ++bit)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[k] = c;
        }
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i)
        c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

