// A census on the floor kernel (bench/floor_kernel.h), to set beside
// `life-slot census --jobs 1` (bench/census_bench.sh): the same soups, made
// by the same generator (slot_tool/census_soup.h says how) straight into
// planes, the same outcomes, the same lines, on one processor and in one
// process, with nothing else: each generation's hash and cells come out of
// the step itself; a generation is looked for among the 2,047 before it by
// its hash in a table of chains, and a generation whose hash matches is made
// again from planes kept every 8th generation and compared whole.
//
// Usage: census_floor [--soups N] [--first K] [--density P] [--generations G]
//                     [--seed S] [--two-races] [--no-turbo] [--foe-allowance A]
//                     [-o FILE]
// prints "N soups in S s: R a second" on standard error, and with -o the
// census's lines into FILE.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/floor_kernel.h"

#if defined(FLOOR_KERNEL)
namespace {
using namespace floor_kernel;

constexpr int DENSITY_WHOLE = 10'000;
constexpr std::uint64_t GOLDEN = 0x9E3779B97F4A7C15u;
constexpr std::int64_t DEPTH = 2048;  // a generation is compared with the DEPTH - 1 before it
constexpr std::int64_t KEPT_EVERY = 8;
constexpr std::int64_t KEPT_SLOTS = DEPTH / KEPT_EVERY + 1;
constexpr std::int64_t BUCKETS = 4096;

struct Settings {
    std::uint64_t seed = 1;
    int density = 3500;
    std::int64_t first = 0, soups = 1000, generations = 10'000;
    bool two_races = false, turbo = true;
    int foe_allowance = 0;
};

std::uint64_t mix(std::uint64_t z)
{
    z = (z ^ z >> 30) * 0xBF58476D1CE4E5B9u;
    z = (z ^ z >> 27) * 0x94D049BB133111EBu;
    return z ^ z >> 31;
}

// 64 bits of a bit string from bit `bit` on (bit a multiple of 4).
std::uint64_t bits_at(const std::uint8_t* bytes, int bit)
{
    std::uint64_t w;
    std::memcpy(&w, bytes + bit / 8, 8);
    const int shift = bit % 8;
    return shift == 0 ? w : w >> shift | std::uint64_t{bytes[bit / 8 + 8]} << (64 - shift);
}

// The soup of (seed, index) into planes: eight cells' values at a time,
// their live and green bits in index order, then cut into columns put in
// their slots.
FLOOR_CODE void make_soup(const Settings& s, std::int64_t index, Field& f)
{
    const std::uint64_t start = mix(mix(s.seed) + static_cast<std::uint64_t>(index));
    const std::uint64_t below = (std::uint64_t{1} << 32) * static_cast<std::uint64_t>(s.density) / DENSITY_WHOLE;
    alignas(64) std::uint8_t live[1250 + 16] = {}, green[1250 + 16] = {};
    const V step = {1, 2, 3, 4, 5, 6, 7, 8};
    V k = all(start) + GOLDEN * step;
    for (int byte = 0; byte < 1250; ++byte, k += all(8 * GOLDEN)) {
        V z = k;
        z = (z ^ z >> 30) * 0xBF58476D1CE4E5B9u;
        z = (z ^ z >> 27) * 0x94D049BB133111EBu;
        z ^= z >> 31;
        const __mmask8 alive = _mm512_cmplt_epu64_mask(reinterpret_cast<__m512i>(z >> 32), reinterpret_cast<__m512i>(all(below)));
        live[byte] = alive;
        green[byte] = s.two_races ? _mm512_mask_test_epi64_mask(alive, reinterpret_cast<__m512i>(z), reinterpret_cast<__m512i>(all(1))) : 0;
    }
    std::memset(&f, 0, sizeof f);
    for (int x = 0; x < 100; ++x) {
        const std::uint64_t l = bits_at(live, 100 * x), h = bits_at(live, 100 * x + 64) & HIGH;
        const std::uint64_t gl = bits_at(green, 100 * x), gh = bits_at(green, 100 * x + 64) & HIGH;
        const int at = slot_of(x);
        f.red.low[at] = l & ~gl, f.red.high[at] = h & ~gh;
        f.green.low[at] = gl, f.green.high[at] = gh;
    }
}

// The cells and hash of a field that no step made (a soup), as a step
// under the rules gives them (the one-race step hashes no green plane).
FLOOR_CODE Made made_of(const Field& f, bool two_races)
{
    const Keys& k = keys();
    V red = {}, green = {}, hash = {};
    for (int r = 0; r < RUNS; ++r) {
        const V rl = load(f.red.low + 8 * r), rh = load(f.red.high + 8 * r);
        const V gl = load(f.green.low + 8 * r), gh = load(f.green.high + 8 * r);
        red += cells_in(rl) + cells_in(rh);
        green += cells_in(gl) + cells_in(gh);
        hash += keyed(rl, k.words[0] + 8 * r) + keyed(rh, k.words[1] + 8 * r);
        if (two_races)
            hash += keyed(gl, k.words[2] + 8 * r) + keyed(gh, k.words[3] + 8 * r);
    }
    Made m;
    m.cells = static_cast<int>(lanes_sum(red) + lanes_sum(green));
    m.hash = hash_of(hash);
    return m;
}

Made one_race_field(const Field& from, Field& to) { return one_race(from.red, to.red); }
using Step = Made (*)(const Field&, Field&);

Step step_of(const Settings& s)
{
    if (!s.two_races)
        return one_race_field;
    static constexpr Step BY_LIMIT[] = {two_races<0>, two_races<1>, two_races<2>, two_races<3>, two_races<4>,
                                        two_races<5>, two_races<6>, two_races<7>, two_races<8>};
    const int limit = s.turbo ? s.foe_allowance + 1 : 2;
    return BY_LIMIT[std::min(limit, 8)];
}

enum Outcome { EMPTY, PERIODIC, RUNNING };
struct Result {
    Outcome outcome = RUNNING;
    std::int64_t settled = 0, period = 0;
    int red = 0, green = 0, largest = 0;
};

// Every generation of every soup is numbered on from the last soup's, so
// that the table of chains is never cleared: what lies before the soup's
// first generation, or more than DEPTH - 1 back, is not looked at.
struct Census {
    Step step = nullptr;
    bool two_races = false;
    Field now[2], again[2];
    Field kept[KEPT_SLOTS];
    std::uint64_t hashes[DEPTH];
    std::int64_t chained_before[DEPTH];  // the generation before in its bucket
    std::int64_t bucket_latest[BUCKETS];
    std::int64_t next = 0;
};

bool same_planes(const Plane& a, const Plane& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Whether generation e of the soup (numbered from 0) is f: made again from
// the planes kept at or before it.
bool soup_generation_is(Census& c, std::int64_t e, const Field& f)
{
    const std::int64_t base = e - e % KEPT_EVERY;
    const Field* at = &c.kept[(base / KEPT_EVERY) % KEPT_SLOTS];
    for (std::int64_t k = base; k < e; ++k) {
        Field& to = c.again[(k - base) % 2];
        c.step(*at, to);
        at = &to;
    }
    return same_planes(at->red, f.red) && (!c.two_races || same_planes(at->green, f.green));
}

Result run_soup(Census& c, const Settings& s, std::int64_t index)
{
    make_soup(s, index, c.now[0]);
    const std::int64_t first = c.next;
    Made m = made_of(c.now[0], c.two_races);
    Result r;
    std::int64_t g = 0;
    for (;; ++g) {
        const Field& now = c.now[g % 2];
        if (g > 0)
            m = c.step(c.now[(g - 1) % 2], c.now[g % 2]);
        r.largest = std::max(r.largest, m.cells);
        if (m.cells == 0) {
            r.outcome = EMPTY, r.settled = g, r.period = 1;
            break;
        }
        if (g % KEPT_EVERY == 0) {
            Field& keep = c.kept[(g / KEPT_EVERY) % KEPT_SLOTS];
            keep.red = now.red;
            if (c.two_races)
                keep.green = now.green;
        }
        const std::int64_t number = first + g, lowest = std::max(first, number - (DEPTH - 1));
        const std::int64_t bucket = static_cast<std::int64_t>(m.hash & (BUCKETS - 1));
        for (std::int64_t e = c.bucket_latest[bucket]; e >= lowest; e = c.chained_before[e % DEPTH])
            if (c.hashes[e % DEPTH] == m.hash && soup_generation_is(c, e - first, now)) {
                r.outcome = PERIODIC, r.settled = e - first, r.period = number - e;
                r.red = cells_of(now.red), r.green = c.two_races ? cells_of(now.green) : 0;
                c.next = number + 1;
                return r;
            }
        c.hashes[number % DEPTH] = m.hash;
        c.chained_before[number % DEPTH] = c.bucket_latest[bucket];
        c.bucket_latest[bucket] = number;
        if (g == s.generations) {
            r.red = cells_of(now.red), r.green = c.two_races ? cells_of(now.green) : 0;
            break;
        }
    }
    c.next = first + g + 1;
    return r;
}

void append_line(std::int64_t index, const Result& r, std::string& out)
{
    static const char* const NAMES[] = {"empty", "periodic", "running"};
    char line[160];
    if (r.outcome == RUNNING)
        std::snprintf(line, sizeof line, "%lld,running,,,%d,%d,%d\n", static_cast<long long>(index), r.red, r.green,
                      r.largest);
    else
        std::snprintf(line, sizeof line, "%lld,%s,%lld,%lld,%d,%d,%d\n", static_cast<long long>(index),
                      NAMES[r.outcome], static_cast<long long>(r.settled), static_cast<long long>(r.period), r.red,
                      r.green, r.largest);
    out += line;
}

bool read_number(const char* text, long long most, long long& value)
{
    char* end = nullptr;
    value = std::strtoll(text, &end, 10);
    return end != text && *end == '\0' && value >= 0 && value <= most;
}

// The options census_bench.sh gives life-slot census; false at one it does not know.
bool read_settings(int argc, char** argv, Settings& s, const char*& out)
{
    for (int i = 1; i < argc; ++i) {
        const std::string o = argv[i];
        long long v = 0;
        if (o == "--two-races")
            s.two_races = true;
        else if (o == "--no-turbo")
            s.turbo = false;
        else if (i + 1 == argc)
            return false;
        else if (o == "-o")
            out = argv[++i];
        else if (o == "--density") {
            const double d = std::strtod(argv[++i], nullptr);
            if (d < 0 || d > 100)
                return false;
            s.density = static_cast<int>(d * 100 + 0.5);
        } else if (!read_number(argv[++i], 1'000'000'000'000'000LL, v))
            return false;
        else if (o == "--soups")
            s.soups = v;
        else if (o == "--first")
            s.first = v;
        else if (o == "--generations")
            s.generations = v;
        else if (o == "--seed")
            s.seed = static_cast<std::uint64_t>(v);
        else if (o == "--foe-allowance" && v <= 255)
            s.foe_allowance = static_cast<int>(v);
        else
            return false;
    }
    return true;
}
}  // namespace

int main(int argc, char** argv)
{
    Settings s;
    const char* out = nullptr;
    if (!read_settings(argc, argv, s, out)) {
        std::fprintf(stderr,
                     "usage: %s [--soups N] [--first K] [--density P] [--generations G] [--seed S] [--two-races] "
                     "[--no-turbo] [--foe-allowance A] [-o FILE]\n",
                     argv[0]);
        return 2;
    }
    if (!available()) {
        std::fprintf(stderr, "%s: the processor has no AVX-512 with VPOPCNTDQ\n", argv[0]);
        return 1;
    }
    static Census c;
    c.step = step_of(s);
    c.two_races = s.two_races;
    std::fill(std::begin(c.bucket_latest), std::end(c.bucket_latest), -1);
    std::string lines = "index,outcome,settled,period,red,green,largest\n";
    lines.reserve(static_cast<std::size_t>(s.soups) * 32 + 64);
    const auto start = std::chrono::steady_clock::now();
    for (std::int64_t i = 0; i < s.soups; ++i)
        append_line(s.first + i, run_soup(c, s, s.first + i), lines);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (out != nullptr) {
        std::FILE* f = std::fopen(out, "w");
        if (f == nullptr || std::fwrite(lines.data(), 1, lines.size(), f) != lines.size() || std::fclose(f) != 0) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], out);
            return 1;
        }
    }
    std::fprintf(stderr, "%lld soups in %.2f s: %.0f a second with 1 jobs\n", static_cast<long long>(s.soups),
                 seconds, seconds > 0 ? double(s.soups) / seconds : 0.0);
    return 0;
}
#else
int main(int, char** argv)
{
    std::fprintf(stderr, "%s: built for a processor without AVX-512\n", argv[0]);
    return 1;
}
#endif
