#!/usr/bin/env python3
"""The built-in patterns in bgolly: each one that `life-slot library` lists,
written into a slot, exported and run by bgolly on the 100 x 100 torus,
gives the cells `life-slot run` gives after the same generations (up to a
translation of the torus: bgolly writes no place). The generations reach
past each pattern's known facts (a gun's third glider, diehard's end).

Usage: library_test.py LIFE_SLOT
"""
import os
import re
import shutil
import sys
import tempfile

from peer_lib import fail, run, same_up_to_translation, shown_cells

GENERATIONS = [1, 15, 130, 300]


def main():
    life_slot = os.path.abspath(sys.argv[1])
    if shutil.which("bgolly") is None:
        fail("bgolly is not installed (tools/setup.sh test installs the golly package)")
    names = [line.split()[0] for line in run(life_slot, "library", cwd=".").splitlines()]
    if len(names) < 30:
        fail("the library lists %d patterns" % len(names))
    work = tempfile.mkdtemp(prefix="life-library.")
    try:
        for name in names:
            run(life_slot, "library", name, "p.dat", cwd=work)
            run(life_slot, "export", "p.dat", "p.rle", cwd=work)
            with open(os.path.join(work, "p.rle")) as f:
                if not re.search(r"rule = B3/S23:T100,100", f.read()):
                    fail("%s: its export is not Life on the 100 x 100 torus" % name)
            for g in GENERATIONS:
                run("bgolly", "-q", "-q", "-m", str(g), "-o", "after.rle", "p.rle", cwd=work)
                run(life_slot, "run", "p.dat", "-n", str(g), "-o", "ours.dat", cwd=work)
                ours = shown_cells(life_slot, "ours.dat", work)
                with open(os.path.join(work, "after.rle")) as f:
                    theirs_text = f.read()
                if ours:
                    run(life_slot, "import", "after.rle", "back.dat", cwd=work)
                    theirs = shown_cells(life_slot, "back.dat", work)
                else:  # an empty pattern, which bgolly writes as a header alone
                    body = [l for l in theirs_text.splitlines() if not l.startswith(("#", "x"))]
                    theirs = {None: 1} if re.search(r"[oA-X]", "".join(body)) else {}
                if not same_up_to_translation(ours, theirs):
                    fail("%s after %d generations: bgolly has %d cells, life-slot run %d"
                         % (name, g, len(theirs), len(ours)))
        print("%d library patterns: bgolly and life-slot agree" % len(names))
    finally:
        shutil.rmtree(work)


main()
