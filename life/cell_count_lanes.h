// The cells set in a run of words (population_of, life/bit_field.h), a
// word at a time, for the sets without a vector byte table (portable, and
// 16-byte lanes): the file of the set includes it inside its namespace.

#if defined(__POPCNT__) || defined(__wasm__)
inline int bits_of_word(std::uint64_t w) { return __builtin_popcountll(w); }
#else
// Without the instruction: the bits of each byte, then the bytes summed.
inline int bits_of_word(std::uint64_t w)
{
    w -= (w >> 1) & 0x5555555555555555u;
    w = (w & 0x3333333333333333u) + ((w >> 2) & 0x3333333333333333u);
    w = (w + (w >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return static_cast<int>((w * 0x0101010101010101u) >> 56);
}
#endif

int cells_set_here(const std::uint64_t* words, int n)
{
    // Four sums, so that each count waits for no other.
    int sums[4] = {0, 0, 0, 0};
    int k = 0;
    for (; k + 4 <= n; k += 4)
        for (int j = 0; j < 4; ++j)
            sums[j] += bits_of_word(words[k + j]);
    for (; k < n; ++k)
        sums[0] += bits_of_word(words[k]);
    return sums[0] + sums[1] + sums[2] + sums[3];
}
