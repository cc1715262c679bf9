# Writes a busy field that never settles as a slot file: 25 pulsars, five
# by five, 20 cells apart, RED. A pulsar has period 3, so every column it
# covers changes in every generation and a run never passes one over.
# With --two-races every other pulsar is GREEN: a busy field of both races
# (apart, each pulsar lives under the two-race rules as under the one-race).
# Usage: python3 bench/pulsars_slot.py SLOT_FILE [--two-races]
import sys
USAGE = 'usage: python3 bench/pulsars_slot.py SLOT_FILE [--two-races]'
# A file name that looks like an option is refused, not written to.
if len(sys.argv) < 2 or sys.argv[1].startswith('-') or any(a != '--two-races' for a in sys.argv[2:]):
    sys.exit(USAGE)
# A quarter of a pulsar round its centre: one offset 1 or 6, the other 2 to 4.
quarter = [(a, b) for a in (1, 6) for b in (2, 3, 4)] + [(b, a) for a in (1, 6) for b in (2, 3, 4)]
two_races = '--two-races' in sys.argv[2:]
cells = bytearray(10000)
for gx in range(5):
    for gy in range(5):
        cx, cy = 20 * gx + 10, 20 * gy + 10
        for dx, dy in quarter:
            for sx in (-1, 1):
                for sy in (-1, 1):
                    x, y = cx + sx * dx, cy + sy * dy
                    cells[x * 100 + y] = 2 if two_races and (gx + gy) % 2 else 1
open(sys.argv[1], 'wb').write(bytes(cells))
