#!/usr/bin/env python3
"""Writes the input data file of a large rectangular group of vertical piles.

The group is the benchmark model of the engine: ROWS x COLS identical 14-in
steel pipe piles, 60 ft long, at a square spacing of 3 diameters, their heads
fixed in a rigid cap, in soft clay over medium dense sand (the soil of
group-2x2-clay-over-sand.inp). One load case: 100 kips per pile downwards and
a horizontal load of 5 % of it along Y at the cap origin. English units,
reports in kips.

    python3 examples/make_large_group.py                  # 20 x 20 = 400 piles
    python3 examples/make_large_group.py --piles 2500     # 50 x 50
    python3 examples/make_large_group.py --rows 10 --cols 40 -o group-10x40.inp

Only the standard library is used.
"""

import argparse
import math
import sys

DIAMETER_IN = 14.0
SPACING_FT = 3.0 * DIAMETER_IN / 12.0  # 3 diameters centre to centre
AXIAL_PER_PILE_LB = 100000.0
LATERAL_SHARE = 0.05
MAX_PILES = 2500  # the engine's limit


def grid(piles):
    """The most nearly square grid of exactly `piles` piles (rows <= cols)."""
    rows = int(math.isqrt(piles))
    while piles % rows:
        rows -= 1
    return rows, piles // rows


def pile_records(rows, cols):
    """Three records per pile, head coordinates centred on the cap origin."""
    out = []
    y0 = -(cols - 1) * SPACING_FT / 2.0
    z0 = -(rows - 1) * SPACING_FT / 2.0
    for r in range(rows):
        for c in range(cols):
            y = y0 + c * SPACING_FT
            z = z0 + r * SPACING_FT
            out.append(" 2 2 1 0 0 0 0 0 1 1")
            out.append(" 0.0 0.0 1.0 1.0 1.0 1.0 1.0")
            out.append(" 0.0 %.4f %.4f 0.0 90.0 0.0 0.0" % (y, z))
    return out


def input_text(rows, cols):
    n = rows * cols
    cap_y = (cols - 1) * SPACING_FT + 2.0 * SPACING_FT
    cap_z = (rows - 1) * SPACING_FT + 2.0 * SPACING_FT
    vertical = AXIAL_PER_PILE_LB * n
    lateral = LATERAL_SHARE * vertical
    switches = " " + " ".join(["1"] * 25)
    lines = [
        "%d X %d GROUP OF VERTICAL 14-IN STEEL PIPE PILES AT 3 DIAMETERS, %d PILES" % (rows, cols, n),
        "SOFT CLAY OVER SAND; WRITTEN BY examples/make_large_group.py FOR THE BENCHMARKS",
        "CONTROL: ENGLISH UNITS, 3D, GROUP REDUCTION FACTORS COMPUTED, FORCES PRINTED IN KIPS",
        " 1 3 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0",
        "PILE CAP (FT)",
        " %.4f %.4f 4.0 0.0 0.0 0" % (cap_y, cap_z),
        "LOAD CASES",
        " 1 0 0 0 0",
        " 0 0 0 1 0 100 100",
        " 0.00001 0.00001 0.25 0.001",
        "VERTICAL %d KIPS AND HORIZONTAL %d KIPS ALONG Y" % (vertical / 1000.0, lateral / 1000.0),
        " 0 0 0 0 0 0 0 0",
        " 1 1 1.0 0 0.0 0.0 0 0 0 0 0     output level 1: cap and pile heads",
        " 0",
        switches,
        " 1",
        " %.1f %.1f 0.0 0.0 0.0 0.0 0.0 0.0 0.0" % (vertical, lateral),
        " 0",
        " 0",
        " 0",
        " 0",
        "LOAD COMBINATIONS",
        " 0 0 0 0 0",
        "DISTRIBUTED LOAD SETS",
        " 0",
        "SOIL MOVEMENT SETS",
        " 0",
        "PILE ARRANGEMENT: %d ROWS ALONG Z OF %d PILES ALONG Y (FT, DEGREES)" % (rows, cols),
        " %d" % n,
    ]
    lines += pile_records(rows, cols)
    lines += [
        "PILE PROPERTIES: DRIVEN PIPE PILES 60 FT LONG",
        " 1",
        " 1 1",
        " 100 60.0 1",
        " 0.0 60.0 1",
        "CROSS SECTIONS: 14 IN X 0.5 IN STEEL PIPE (IN, LB)",
        " 1",
        " 1 1 1 0",
        " PIPE14X0.5",
        " 14.0 13.0 14.0 14.0 0.0 0.0 0.5 0.5",
        " 0.0 21.21 483.8 483.8 0.0 1.084E10 3.28E6 3.82E5 2.9E7 0.0 43.98 0 0.0 0.0 0",
        " 0 0 0.0 0 0 0",
        " NONE",
        "SOIL LAYERS: SOFT CLAY TO 20 FT, MEDIUM DENSE SAND BELOW",
        " 2",
        " 1 1",
        " 0.0 20.0",
        " 2 9",
        " 50.0 500.0 0.0 0.0 0.0 0.02 0.0 400.0 4500.0",
        " 50.0 800.0 0.0 0.0 0.0 0.02 0.0 600.0 7200.0",
        " 2 4",
        " 20.0 100.0",
        " 2 9",
        " 60.0 0.0 34.0 60.0 0.0 0.0 0.0 1000.0 40000.0",
        " 60.0 0.0 34.0 60.0 0.0 0.0 0.0 2000.0 40000.0",
        "PILES WITH GENERATED AXIAL CURVES",
        " 1",
        " 1",
        "PILES WITH GENERATED TORQUE CURVES",
        " 1",
        " 1",
        "MOMENT-CURVATURE SETS",
        " 0",
        "SECTION CURVE SETS, FIRST FAMILY",
        " 0",
        "SECTION CURVE SETS, SECOND FAMILY",
        " 0",
    ]
    return "\n".join(lines) + "\n"


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--piles", type=int, default=400, help="number of piles (default 400)")
    parser.add_argument("--rows", type=int, help="rows along Z (with --cols)")
    parser.add_argument("--cols", type=int, help="piles per row along Y (with --rows)")
    parser.add_argument("-o", "--output", help="file to write (default group-<N>.inp beside this script)")
    args = parser.parse_args(argv)

    if (args.rows is None) != (args.cols is None):
        parser.error("give both --rows and --cols, or neither")
    rows, cols = (args.rows, args.cols) if args.rows is not None else grid(args.piles)
    if rows < 1 or cols < 1 or rows * cols > MAX_PILES:
        parser.error("the group must have 1 to %d piles (asked for %d x %d)" % (MAX_PILES, rows, cols))

    output = args.output
    if output is None:
        import os
        output = os.path.join(os.path.dirname(os.path.abspath(__file__)), "group-%d.inp" % (rows * cols))
    with open(output, "w", newline="\n") as f:
        f.write(input_text(rows, cols))
    print("%s: %d x %d = %d piles" % (output, rows, cols, rows * cols))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
