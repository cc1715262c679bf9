#!/usr/bin/env python3
"""life-slot beside bgolly, the golly package's batch program.

1. The rule files: tools' make_rule_tables writes exactly the files shipped
   in data/rules.
2. Import: patterns that bgolly writes (a soup run for some generations on
   the 100 x 100 torus) become exactly the cells it reports, centred or at a
   corner across the seams; read here by a small RLE reader of the test's own.
   Every Life pattern shipped with golly that fits the field (RLE, Life 1.05
   and 1.06, plaintext, as their authors wrote them) imports to the cells
   bgolly reads from it.
3. Export: our RLE of a red field, run by bgolly for N generations, gives
   the cells that `life-slot run` gives under each of the four settings.
4. Our rules in bgolly: a field of both races, exported under each of the
   four settings and run by bgolly's RuleLoader with the shipped rule files,
   gives the cells of `life-slot run` with the same switches.

5. The place: our RLE of a small pattern carries its place (#CXRLE Pos=X,Y);
   bgolly reads it as we write it (its bounded grid's cells run from -50 to
   49: a block at our columns 98, 99 is whole there, one across our seam is
   whole too, its box the grid's whole width), and 1,000 generations of
   bgolly, imported again, are the cells of `life-slot run`.
6. Exports Golly reads whole: random fields evolved by `life-slot run` for
   300 and 1,000 generations (one race and two, each of the four settings),
   exported, then 10 generations of bgolly are cell for cell the 10 of
   `life-slot run` (both written as the box that holds the cells in the
   bounded grid).
7. Golly's own formats: macrocell files bgolly writes from our RLE (one
   race and two, plain and gzipped) import to exactly the slot they came
   from; MCell files of our own and every macrocell and MCell file shipped
   with golly that fits the field import to the cells (and states) bgolly
   reads from them.

bgolly writes only the bounding box of the cells, not its place on the
torus (no Pos), so runs are compared up to a translation of the torus.

Usage: bgolly_test.py LIFE_SLOT MAKE_RULE_TABLES REPO_ROOT
"""
import filecmp
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

from peer_lib import SIDE, fail, run, same_up_to_translation, shown_cells

SETTINGS = [[], ["--no-turbo"], ["--two-races"], ["--two-races", "--no-turbo"]]


def decode_rle(text):
    """The cells of an RLE file, {(x, y): state}, and its header's size."""
    lines = [l for l in text.splitlines() if not l.startswith("#")]
    header = re.match(r"x\s*=\s*(\d+)\s*,\s*y\s*=\s*(\d+)", lines[0])
    body = "".join(lines[1:]).split("!")[0]
    cells, x, y = {}, 0, 0
    for count, symbol in re.findall(r"(\d*)([a-zA-Z$.]|[p-y][A-X])", body):
        n = int(count or 1)
        if symbol == "$":
            x, y = 0, y + n
            continue
        if symbol in "b.":
            state = 0
        elif symbol == "o":
            state = 1
        elif len(symbol) == 1:
            state = ord(symbol) - ord("A") + 1
        else:
            state = 24 * (ord(symbol[0]) - ord("p") + 1) + ord(symbol[1]) - ord("A") + 1
        for i in range(n):
            if state:
                cells[(x + i, y)] = state
        x += n
    return cells, (int(header.group(1)), int(header.group(2)))


def slot_bytes(cwd, slot):
    with open(os.path.join(cwd, slot), "rb") as f:
        return f.read()


def write_slot(path, rng, states, density):
    with open(path, "wb") as f:
        f.write(bytes(rng.choice(states) if rng.random() < density else 0 for _ in range(SIDE * SIDE)))


def bgolly(cwd, pattern, generations, out, rules=None):
    command = ["bgolly", "-q", "-q", "-m", str(generations), "-o", out, pattern]
    if rules:
        command[1:1] = ["-a", "RuleLoader", "-s", rules + "/"]
    run(*command, cwd=cwd)
    with open(os.path.join(cwd, out)) as f:
        return decode_rle(f.read())


def main():
    life_slot, make_rule_tables, repo = (os.path.abspath(a) for a in sys.argv[1:4])
    if shutil.which("bgolly") is None:
        fail("bgolly is not installed (tools/setup.sh test installs the golly package)")
    rules = os.path.join(repo, "data", "rules")
    work = tempfile.mkdtemp(prefix="life-bgolly.")
    try:
        # 1. The shipped rule files are what the generator writes.
        made = os.path.join(work, "rules")
        os.mkdir(made)
        run(make_rule_tables, made, cwd=work)
        names = sorted(os.listdir(made))
        if names != sorted(os.listdir(rules)) or len(names) != 4:
            fail("rule files: generated %s, shipped %s" % (names, sorted(os.listdir(rules))))
        match, mismatch, errors = filecmp.cmpfiles(made, rules, names, shallow=False)
        if mismatch or errors:
            fail("shipped rule files differ from make_rule_tables' output: %s" % (mismatch + errors))

        rng = random.Random(1912)
        write_slot(os.path.join(work, "soup.dat"), rng, [1], 0.35)
        run(life_slot, "export", "soup.dat", "soup.rle", cwd=work)

        # 2. bgolly's own output imports to exactly its cells.
        cells, (width, height) = bgolly(work, "soup.rle", 60, "soup60.rle")
        if not cells:
            fail("the soup died out; choose another seed")
        for where in [None, (95, 97)]:
            extra = ["--at", "%d,%d" % where] if where else []
            run(life_slot, "import", "soup60.rle", "got.dat", *extra, cwd=work)
            left, top = where or ((SIDE - width) // 2, (SIDE - height) // 2)
            want = {((left + x) % SIDE, (top + y) % SIDE): 1 for (x, y) in cells}
            if shown_cells(life_slot, "got.dat", work) != want:
                fail("bgolly's soup60.rle imported %s is not the cells it holds" % (extra or "centred"))

        shipped = os.path.join(os.path.dirname(shutil.which("bgolly")), "..", "share", "golly", "Patterns", "Life")
        tried = 0
        for folder, _, files in os.walk(shipped):
            for name in sorted(files):
                if not name.endswith((".rle", ".lif", ".life", ".cells")):
                    continue
                path = os.path.join(folder, name)
                if subprocess.run([life_slot, "import", path, "got.dat"], cwd=work,
                                  capture_output=True).returncode != 0:
                    continue  # larger than the field: refused, as the unit tests check
                if subprocess.run(["bgolly", "-q", "-q", "-m", "0", "-o", "read.rle", path], cwd=work,
                                  capture_output=True).returncode != 0:
                    continue  # some bounded-grid rules bgolly itself cannot read
                with open(os.path.join(work, "read.rle")) as f:
                    cells, _ = decode_rle(f.read())
                if not same_up_to_translation(cells, shown_cells(life_slot, "got.dat", work)):
                    fail("%s: imported cells differ from those bgolly reads" % path)
                tried += 1
        if tried < 10:
            fail("only %d of golly's Life patterns imported" % tried)

        # 3. A red field: bgolly's Life against each of our four settings.
        generations = 150
        theirs, _ = bgolly(work, "soup.rle", generations, "theirs.rle")
        for switches in SETTINGS:
            run(life_slot, "run", "soup.dat", "-n", str(generations), "-o", "ours.dat", *switches, cwd=work)
            if not same_up_to_translation(theirs, shown_cells(life_slot, "ours.dat", work)):
                fail("red soup, %d generations %s: bgolly and life-slot run differ" % (generations, switches))

        # 4. Both races: our rule files in bgolly against life-slot run.
        write_slot(os.path.join(work, "mix.dat"), rng, [1, 2], 0.4)
        for switches in SETTINGS:
            run(life_slot, "export", "mix.dat", "mix.rle", *switches, cwd=work)
            theirs, _ = bgolly(work, "mix.rle", generations, "theirs.rle", rules)
            run(life_slot, "run", "mix.dat", "-n", str(generations), "-o", "ours.dat", *switches, cwd=work)
            ours = shown_cells(life_slot, "ours.dat", work)
            if not ours or not same_up_to_translation(theirs, ours):
                fail("two races %s, %d generations: bgolly with our rule file and life-slot run differ "
                     "(%d cells against %d)" % (switches, generations, len(theirs), len(ours)))
        # 5. The place.
        for left in (98, 99):
            block = bytearray(SIDE * SIDE)
            for dx in (0, 1):
                for dy in (0, 1):
                    block[((left + dx) % SIDE) * SIDE + 10 + dy] = 1
            with open(os.path.join(work, "block.dat"), "wb") as f:
                f.write(bytes(block))
            out = run(life_slot, "export", "block.dat", cwd=work)
            if "#CXRLE Pos=%d,-40\n" % (left - 50 if left < 99 else -50) not in out:
                fail("the block at column %d is exported without its place:\n%s" % (left, out))
            with open(os.path.join(work, "block.rle"), "w") as f:
                f.write(out)
            theirs, _ = bgolly(work, "block.rle", 10, "block10.rle")
            if len(theirs) != 4:
                fail("bgolly reads the block at column %d (Pos=%d) as %d cells after 10 generations"
                     % (left, left - 50, len(theirs)))
        small = bytearray(SIDE * SIDE)
        for x in range(60, 80):
            for y in range(15, 35):
                small[x * SIDE + y] = 1 if rng.random() < 0.4 else 0
        with open(os.path.join(work, "small.dat"), "wb") as f:
            f.write(bytes(small))
        run(life_slot, "export", "small.dat", "small.rle", cwd=work)
        bgolly(work, "small.rle", 1000, "small1000.rle")
        run(life_slot, "import", "small1000.rle", "back.dat", cwd=work)
        run(life_slot, "run", "small.dat", "-n", "1000", "-o", "ours.dat", cwd=work)
        back, ours = shown_cells(life_slot, "back.dat", work), shown_cells(life_slot, "ours.dat", work)
        if not ours or not same_up_to_translation(back, ours):
            fail("a small pattern exported with its place, 1000 generations of bgolly imported again, "
                 "and life-slot run differ (%d cells against %d)" % (len(back), len(ours)))
        # 6. Evolved fields, exported and run on in bgolly.
        for generations in (300, 1000):
            for index, switches in enumerate(SETTINGS * 2):
                states = [1] if index < len(SETTINGS) else [1, 2]
                write_slot(os.path.join(work, "start.dat"), rng, states, 0.35)
                run(life_slot, "run", "start.dat", "-n", str(generations), "-o", "evolved.dat", *switches, cwd=work)
                run(life_slot, "export", "evolved.dat", "evolved.rle", *switches, cwd=work)
                theirs = bgolly(work, "evolved.rle", 10, "theirs.rle", rules if len(states) > 1 else None)
                run(life_slot, "run", "evolved.dat", "-n", "10", "-o", "ours.dat", *switches, cwd=work)
                run(life_slot, "export", "ours.dat", "ours.rle", *switches, cwd=work)
                with open(os.path.join(work, "ours.rle")) as f:
                    ours = decode_rle(f.read())
                if not ours[0] or theirs != ours:
                    fail("%s field, %d generations %s, then 10 more: bgolly has %d cells in a %s box, "
                         "life-slot run %d in a %s box" % ("two-race" if len(states) > 1 else "red", generations,
                                                           switches, len(theirs[0]), theirs[1], len(ours[0]), ours[1]))
        # 7. Macrocell and MCell.
        for name, states, switches, algorithm in [("red", [1], [], ["-a", "HashLife"]),
                                                  ("mix", [1, 2], ["--two-races"], ["-a", "RuleLoader", "-s", rules + "/"])]:
            write_slot(os.path.join(work, name + ".dat"), rng, states, 0.3)
            run(life_slot, "export", name + ".dat", name + ".rle", *switches, cwd=work)
            for out in (name + ".mc", name + ".mc.gz"):
                run("bgolly", "-q", "-q", *algorithm, "-m", "0", "-o", out, name + ".rle", cwd=work)
                run(life_slot, "import", out, "back.dat", cwd=work)
                if slot_bytes(work, "back.dat") != slot_bytes(work, name + ".dat"):
                    fail("bgolly's %s of our %s.rle imports to other cells" % (out, name))
        mcell = {
            "life.mcl": "#MCell 4.20\n#GAME Life\n#RULE 23/3\n#BOARD 100x100\n#WRAP 1\n"
                        "#L 3.A$.3A$A.A.4A\n#L 2$2.A$11.A\n",
            "generations.mcl": "#MCell 4.20\n#GAME Generations\n#RULE 345/2/4\n#L A.BC$3C2.A$$4.3B\n",
        }
        for name, text in mcell.items():
            with open(os.path.join(work, name), "w") as f:
                f.write(text)
        shipped_golly = os.path.join(os.path.dirname(shutil.which("bgolly")), "..", "share", "golly", "Patterns")
        native = []
        for folder, _, files in os.walk(shipped_golly):
            native += [os.path.join(folder, n) for n in sorted(files) if n.endswith((".mc", ".mc.gz", ".mcl"))]
        tried = 0
        for path in [os.path.join(work, n) for n in mcell] + native:
            if subprocess.run([life_slot, "import", path, "got.dat"], cwd=work, capture_output=True).returncode != 0:
                if os.path.dirname(path) == work:
                    fail("%s is refused" % path)
                continue  # larger than the field
            for algorithm in (["-a", "QuickLife"], ["-a", "Generations"], ["-a", "RuleLoader"], ["-a", "HashLife"]):
                if subprocess.run(["bgolly", "-q", "-q", *algorithm, "-m", "0", "-o", "read.rle", path], cwd=work,
                                  capture_output=True).returncode == 0:
                    break
            else:
                continue  # a rule bgolly itself cannot run
            with open(os.path.join(work, "read.rle")) as f:
                cells, _ = decode_rle(f.read())
            data = slot_bytes(work, "got.dat")
            ours = {(k // SIDE, k % SIDE): v for k, v in enumerate(data) if v}
            if not cells or not same_up_to_translation(cells, ours):
                fail("%s: imported cells differ from those bgolly reads (%d against %d)" % (path, len(ours), len(cells)))
            tried += 1
        if tried < 15:
            fail("only %d macrocell and MCell files imported and compared" % tried)
        print("bgolly and life-slot agree")
    finally:
        shutil.rmtree(work)


main()
