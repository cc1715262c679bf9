"""What the peer tests share: running a command, and the cells of slots
compared up to a translation of the 100 x 100 torus."""
import subprocess
import sys

SIDE = 100


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def run(*command, cwd):
    done = subprocess.run(command, cwd=cwd, capture_output=True, text=True)
    if done.returncode != 0:
        fail("%s: status %d\n%s%s" % (" ".join(command), done.returncode, done.stdout, done.stderr))
    return done.stdout


def shown_cells(life_slot, slot, cwd):
    """The cells of a slot file as `life-slot show` draws them."""
    rows = run(life_slot, "show", slot, cwd=cwd).splitlines()[:SIDE]
    states = {"R": 1, "G": 2}
    return {(x, y): states[c] for y, row in enumerate(rows) for x, c in enumerate(row) if c != "."}


def same_up_to_translation(a, b):
    if len(a) != len(b):
        return False
    if not a:
        return True
    (ax, ay), state = next(iter(a.items()))
    for (bx, by), other in b.items():
        if other != state:
            continue
        dx, dy = bx - ax, by - ay
        if all(b.get(((x + dx) % SIDE, (y + dy) % SIDE)) == s for (x, y), s in a.items()):
            return True
    return False
