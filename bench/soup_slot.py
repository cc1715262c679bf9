# Writes the engine benchmark's 35 % soup as a slot file: std::mt19937
# seeded with 35, a cell live (RED) when the next number mod 100 is below
# 35, cells in index order.
# Usage: python3 bench/soup_slot.py SLOT_FILE
import sys
# A file name that looks like an option is refused, not written to.
if len(sys.argv) != 2 or sys.argv[1].startswith('-'):
    sys.exit('usage: python3 bench/soup_slot.py SLOT_FILE')
state = [35]
for i in range(1, 624):
    state.append((1812433253 * (state[-1] ^ (state[-1] >> 30)) + i) & 0xFFFFFFFF)
index = 624
def next_number():
    global index
    if index == 624:
        for i in range(624):
            y = (state[i] & 0x80000000) | (state[(i + 1) % 624] & 0x7FFFFFFF)
            state[i] = state[(i + 397) % 624] ^ (y >> 1) ^ (0x9908B0DF if y & 1 else 0)
        index = 0
    y = state[index]
    index += 1
    y ^= y >> 11
    y ^= (y << 7) & 0x9D2C5680
    y ^= (y << 15) & 0xEFC60000
    return y ^ (y >> 18)
open(sys.argv[1], 'wb').write(bytes(1 if next_number() % 100 < 35 else 0 for _ in range(10000)))
