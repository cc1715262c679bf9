// The keyed sum a field's hash is made of (life/planes.h, keyed_sum),
// written once over the lane operations of life/lane_ops.h and compiled
// once for each instruction set: the file of the set includes it after
// those, inside the same namespace.
//
// Each word's two 32-bit halves are offset by its key's halves (those of the
// second string's words by the key twisted), multiplied, and the products
// summed; the sum wraps round, so every set, whatever its lane width, gives
// the same sum.

constexpr std::uint32_t KEYED_SUM_TWIST = 0x6A09E667u;

using KeyedHalves = std::uint32_t __attribute__((vector_size(sizeof(Lanes))));

LANE_CODE LANE_INLINE KeyedHalves halves_of(Lanes v)
{
    KeyedHalves h;
    std::memcpy(&h, &v, sizeof h);
    return h;
}

LANE_CODE LANE_INLINE Lanes words_of(KeyedHalves h)
{
    Lanes v;
    std::memcpy(&v, &h, sizeof v);
    return v;
}

LANE_CODE std::uint64_t keyed_sum_here(const std::uint64_t* first, const std::uint64_t* second,
                                       const std::uint64_t* keys, int words)
{
    Lanes sum_first{}, sum_second{};
    for (int j = 0; j < words; j += LANE_WORDS) {
        const KeyedHalves key = halves_of(load(keys + j));
        const Lanes a = words_of(halves_of(load(first + j)) + key);
        const Lanes b = words_of(halves_of(load(second + j)) + (key ^ KEYED_SUM_TWIST));
        sum_first += halves_product(a);
        sum_second += halves_product(b);
    }
    std::uint64_t lanes[LANE_WORDS];
    std::memcpy(lanes, &sum_first, sizeof lanes);
    std::uint64_t total = 0;
    for (std::uint64_t w : lanes)
        total += w;
    std::memcpy(lanes, &sum_second, sizeof lanes);
    for (std::uint64_t w : lanes)
        total += w;
    return total;
}
