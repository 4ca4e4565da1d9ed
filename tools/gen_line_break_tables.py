#!/usr/bin/env python3
"""Generates src/pressbench/canvas/line_break_tables.{h,cpp}: the sorted
code-point range tables behind text splitting.

Run from the repository root (needs python3, npm with access to the npm
registry and clang-format; the build never runs it, the generated files are
committed):

    python3 tools/gen_line_break_tables.py [--unicode 17.0.0] [--out DIR]

The Line_Break, East_Asian_Width and General_Category data of the given
Unicode version are fetched through tools/unicode_data.py. The large tables
are compositions of Line_Break (lb) and East_Asian_Width (eaw) classes; the
short tables are fixed lists. The row counts the tables had when they were
designed are printed next to the generated ones for review.
"""

import argparse
import os
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True  # keep tools/ free of caches

from unicode_data import UnicodeData, expand, to_ranges

# The combining marks that glue like no-break spaces.
GLUE_MARKS = [0x1DCD, 0x1DFC, 0xFE20, 0xFE22, 0xFE24, 0xFE26, 0xFE27, 0xFE29, 0xFE2B, 0xFE2D, 0xFE2E]
DOUBLE_MARKS = [(0x035C, 0x0362)]

# Fixed tables: (name, rows).
FIXED_TABLES = {
    "NoBreakBeforeRanges": [
        (0x0080, 0x00A0), 0x00AB, 0x00AD, 0x00BB, 0x037E, 0x0589, (0x060C, 0x060D), 0x061C, 0x07F8, 0x0897,
        0x0F08, 0x0F0C, 0x0F12, (0x0FD9, 0x0FDA), 0x180E, (0x1ACF, 0x1ADD), (0x1AE0, 0x1AEB), (0x1B4E, 0x1B4F),
        0x1B7F, 0x2007, 0x200B, (0x200E, 0x200F), 0x2011, (0x2018, 0x2019), (0x201B, 0x201D), 0x201F,
        (0x2028, 0x202F), (0x2039, 0x203A), 0x2044, 0x2060, (0x2066, 0x206F), (0x275B, 0x2760), (0x2E00, 0x2E0D),
        (0x2E1C, 0x2E1D), (0x2E20, 0x2E21), 0x2E56, 0x2E58, 0x2E5A, 0x2E5C, 0x3005, 0x3035, (0x303B, 0x303C),
        (0x309D, 0x309E), (0x30FD, 0x30FE), 0xA015, 0xA9CF, (0xAA40, 0xAA42), (0xAA44, 0xAA4B), 0xFEFF,
        (0xFF9E, 0xFF9F), (0xFFF9, 0xFFFB),
    ],
    "AffixRanges": [
        (0x00A2, 0x00A5), (0x00B0, 0x00B1), 0x058F, (0x0609, 0x060B), 0x066A, (0x07FE, 0x07FF), (0x09F2, 0x09F3),
        0x09F9, 0x09FB, 0x0AF1, 0x0BF9, 0x0D79, 0x0E3F, 0x17DB, (0x2030, 0x2037), 0x2057, (0x20A0, 0x20CF),
        0x2103, 0x2109, 0x2116, (0x2212, 0x2213), 0xA838, 0xFDFC, (0xFE69, 0xFE6A), (0xFF04, 0xFF05),
        (0xFFE0, 0xFFE1), (0xFFE5, 0xFFE6),
    ],
    "PostfixRanges": [
        0x0025, 0x00A2, 0x00B0, (0x0609, 0x060B), 0x066A, (0x09F2, 0x09F3), 0x09F9, 0x0D79, (0x2030, 0x2037),
        0x2057, 0x20A7, 0x20B6, 0x20BB, 0x20BE, 0x20C0, 0x2103, 0x2109, 0xA838, 0xFDFC, 0xFE6A, 0xFF05, 0xFFE0,
    ],
    "InitialQuoteRanges": [
        0x00AB, 0x2018, (0x201B, 0x201C), 0x201F, 0x2039, 0x2E02, 0x2E04, 0x2E09, 0x2E0C, 0x2E1C, 0x2E20,
    ],
    "FinalQuoteRanges": [0x00BB, 0x2019, 0x201D, 0x203A, 0x2E03, 0x2E05, 0x2E0A, 0x2E0D, 0x2E1D, 0x2E21],
    "CjkClosingRanges": [
        (0x3000, 0x3002), 0x3005, 0x3009, 0x300B, 0x300D, 0x300F, 0x3011, 0x3015, 0x3017, 0x3019, (0x301B, 0x301C),
        (0x301E, 0x301F), (0x303B, 0x303C), (0x309B, 0x309E), 0x30A0, 0x30FB, (0x30FD, 0x30FE),
    ],
    "GlueRanges": [0x00A0, 0x0F08, 0x0F0C, 0x0F12, (0x0FD9, 0x0FDA), 0x1AEB, 0x2007, 0x2011, 0x202F],
    "ViramaRanges": [0x0F7F, 0x1B44, (0x1BF2, 0x1BF3), (0x20F1, 0x20FF), 0xA9C0],
    "RtlStopRanges": [0x05BE, 0x05C6, 0x060D, 0x061B, (0x061D, 0x061F), 0x06D4],
    "CjkOpeningRanges": [0x3008, 0x300A, 0x300C, 0x300E, 0x3010, 0x3014, 0x3016, 0x3018, 0x301A, 0x301D],
    "PrefixRanges": [
        0x0024, 0x002B, 0x005C, (0x00A3, 0x00A5), 0x00B1, 0x058F, (0x07FE, 0x07FF), 0x09FB, 0x0AF1, 0x0BF9,
        0x0E3F, 0x17DB, (0x20A0, 0x20A6), (0x20A8, 0x20B5), (0x20B7, 0x20BA), (0x20BC, 0x20BD), 0x20BF,
        (0x20C1, 0x20CF), 0x2116, (0x2212, 0x2213), 0xFE69, 0xFF04, 0xFFE1, (0xFFE5, 0xFFE6),
    ],
    "FullwidthOpeningRanges": [
        0x2329, 0xFE17, 0xFE35, 0xFE37, 0xFE39, 0xFE3B, 0xFE3D, 0xFE3F, 0xFE41, 0xFE43, 0xFE47, 0xFE59, 0xFE5B,
        0xFE5D, 0xFF08, 0xFF3B, 0xFF5B, 0xFF5F, 0xFF62,
    ],
    "CurrencyRanges": [
        0x058F, 0x060B, (0x07FE, 0x07FF), (0x09F2, 0x09F3), 0x09FB, 0x0AF1, 0x0BF9, 0x0E3F, 0x17DB,
        (0x2030, 0x2037), 0x2057, (0x20A0, 0x20CF), 0x2103, 0x2109, 0x2116, (0x2212, 0x2213), (0xFE69, 0xFE6A),
        (0xFF04, 0xFF05), (0xFFE0, 0xFFE1), (0xFFE5, 0xFFE6),
    ],
    "LatinAffixRanges": [(0x00A2, 0x00A5), (0x00B0, 0x00B1)],
}

# Row counts of the generated tables when they were designed (for review).
DESIGN_ROWS = {
    "BreakPunctRanges": 152, "BreakAfterRanges": 59, "WideStartRanges": 201, "OpenGlueRanges": 122,
    "NumericRanges": 57, "ClosingRanges": 75, "SupplementaryIdeoRanges": 129,
    "SupplementaryCombiningRanges": 178, "IdeoNoBreakBeforeRanges": 209, "NoBreakAfterRanges": 137,
    "WideRanges": 65, "SupplementaryWideRanges": 60, "WideSymbolRanges": 60, "WideClosingSymbolRanges": 58,
}

# Ideographs that split as ideographic runs on their own, outside the
# wide-symbol table.
CORE_IDEOGRAPHS = expand([(0x3000, 0x30FF), (0x4E00, 0x9FFF), (0xF900, 0xFAFF)])

BMP = range(0x0000, 0x10000)
SUPPLEMENTARY = range(0x10000, 0x110000)


class Composer:
    def __init__(self, ucd):
        self.lb = ucd.line_break()
        self.eaw = ucd.east_asian_width()
        self.gc = ucd.general_category()

    def lb_set(self, classes, code_points=BMP, non_ascii=True):
        low = 0x80 if non_ascii else 0
        return {cp for cp in code_points if cp >= low and self.lb.get(cp) in classes}

    def symbols(self, cp):
        return self.gc.get(cp, "Cn").startswith("S")

    def wide(self, cp, widths=("W", "F")):
        return self.eaw.get(cp) in widths

    def tables(self):
        t = {}
        ba = {cp for cp in self.lb_set({"BA"}) if cp >= 0x058A and cp != 0x0F7F}
        ns_punct = {cp for cp in self.lb_set({"NS"}) if self.gc.get(cp, "Cn").startswith("P")}
        t["BreakPunctRanges"] = (
            ba | {cp for cp in self.lb_set({"CL", "EX", "IN"}) if cp >= 0x058A} | ns_punct
            | {0xFE10, 0xFE13, 0xFE14, 0x2800}
        )
        t["BreakAfterRanges"] = ba | {0x2800}
        t["WideStartRanges"] = self.lb_set(
            {"ID", "H2", "H3", "JL", "JV", "JT", "CJ", "OP", "PR", "PO", "NU", "BB", "EB", "B2"}
        ) | {cp for cp in self.lb_set({"AL"}) if self.symbols(cp) and self.wide(cp)}
        t["OpenGlueRanges"] = (
            self.lb_set({"OP", "QU", "BB", "GL"}) | expand(DOUBLE_MARKS) | set(GLUE_MARKS)
            | expand([0x00AD, 0x1AEB, 0x200D, 0x2014, (0x2E3A, 0x2E3B), 0x2E55, 0x2E57, 0x2E59, 0x2E5B, 0x2060,
                      0xFEFF])
        )
        t["NumericRanges"] = (
            self.lb_set({"NU", "GL"}) | expand([(0x0600, 0x0605), 0x06DD, (0x0890, 0x0891), 0x08E2, 0x19DA, 0x1AEB])
            | expand(DOUBLE_MARKS) | set(GLUE_MARKS)
        )
        t["ClosingRanges"] = self.lb_set({"CL"}) | {0xFE10}
        t["SupplementaryIdeoRanges"] = self.lb_set(
            {"ID", "NU", "EB", "RI", "BB", "OP", "AK"}, SUPPLEMENTARY
        ) | {cp for cp in self.lb_set({"AL"}, SUPPLEMENTARY) if self.symbols(cp)}
        t["SupplementaryCombiningRanges"] = self.lb_set({"CM", "BA", "SA", "CL", "NS", "QU", "EX"}, SUPPLEMENTARY)
        t["IdeoNoBreakBeforeRanges"] = (
            self.lb_set({"BA", "CL", "EX", "PO", "NS", "QU", "IS", "GL", "IN", "CP"})
            | set(map(ord, "|}!?%\"',.:;)]-/")) | {0x20C0, 0x3035}
            | {cp for cp in expand(FIXED_TABLES["NoBreakBeforeRanges"]) if self.lb.get(cp) == "AL"}
        )
        t["NoBreakAfterRanges"] = self.lb_set({"OP", "PR", "QU", "BB", "GL"}) | set(map(ord, "([{$+\\\"'"))
        t["WideRanges"] = {cp for cp in range(0x1100, 0x10000) if self.wide(cp, ("W", "F", "H"))}
        t["SupplementaryWideRanges"] = {
            cp for cp in SUPPLEMENTARY if self.wide(cp, ("W",)) and not 0x20000 <= cp <= 0x3FFFF
        }
        t["WideSymbolRanges"] = {
            cp for cp in self.lb_set({"ID", "CJ"}) if cp >= 0x231A and cp not in CORE_IDEOGRAPHS
            and not 0xAC00 <= cp <= 0xD7A3
        }
        t["WideClosingSymbolRanges"] = {
            cp for cp in self.lb_set({"AL"}) if self.wide(cp, ("W",))
        } | {cp for cp in self.lb_set({"CL", "NS", "EX", "IS", "PR", "PO"}) if self.wide(cp, ("W", "F", "H"))}
        return t


def c_table(name, ranges, width):
    kind = "THtCodeRange16" if width == 16 else "THtCodeRange32"
    digits = 4 if width == 16 else 5
    rows = [f"{{0x{lo:0{digits}X}, 0x{hi:0{digits}X}}}" for lo, hi in ranges]
    lines = []
    line = "   "
    for row in rows:
        if len(line) + len(row) + 2 > 118:
            lines.append(line.rstrip())
            line = "   "
        line += f" {row},"
    lines.append(line.rstrip())
    body = "\n".join(lines)
    return (
        f"const {kind} {name}Data[] = {{\n{body}\n}};\n"
        f"const std::span<const {kind}> {name}({name}Data);\n"
    )


HEADER = """#pragma once
// Generated by tools/gen_line_break_tables.py from the Unicode {version}
// Line_Break and East_Asian_Width data; do not edit.
//
// Sorted, disjoint, closed code-point ranges for the break rules of text
// splitting. Tables of the Basic Multilingual Plane hold UTF-16 units, the
// Supplementary tables full code points.

#include <span>

struct THtCodeRange16
{{
    char16_t Low, High;
}};
struct THtCodeRange32
{{
    char32_t Low, High;
}};

namespace LineBreakTables {{
{declarations}
}}  // namespace LineBreakTables
"""

SOURCE = """// Generated by tools/gen_line_break_tables.py from the Unicode {version}
// Line_Break and East_Asian_Width data; do not edit.

#include "pressbench/canvas/line_break_tables.h"

namespace LineBreakTables {{
namespace {{
{definitions}}}  // namespace
{spans}
}}  // namespace LineBreakTables
"""


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--unicode", default="17.0.0")
    parser.add_argument("--out", default=os.path.join("src", "pressbench", "canvas"))
    args = parser.parse_args()

    with UnicodeData(args.unicode) as ucd:
        tables = {name: to_ranges(cps) for name, cps in Composer(ucd).tables().items()}
    for name, rows in FIXED_TABLES.items():
        tables[name] = to_ranges(expand(rows))

    declarations, definitions, spans = [], [], []
    for name in sorted(tables):
        ranges = tables[name]
        width = 32 if name.startswith("Supplementary") else 16
        if width == 16 and ranges[-1][1] > 0xFFFF:
            raise RuntimeError(f"{name} leaves the Basic Multilingual Plane")
        kind = "THtCodeRange16" if width == 16 else "THtCodeRange32"
        declarations.append(f"extern const std::span<const {kind}> {name};")
        table = c_table(name, ranges, width)
        data, span = table.split("const std::span", 1)
        definitions.append(data)
        spans.append("const std::span" + span.rstrip("\n"))
        if name in DESIGN_ROWS:
            print(f"{name}: {len(ranges)} rows (designed with {DESIGN_ROWS[name]})", file=sys.stderr)

    paths = [os.path.join(args.out, "line_break_tables.h"), os.path.join(args.out, "line_break_tables.cpp")]
    with open(paths[0], "w", encoding="utf-8") as f:
        f.write(HEADER.format(version=args.unicode, declarations="\n".join(declarations)))
    with open(paths[1], "w", encoding="utf-8") as f:
        f.write(SOURCE.format(version=args.unicode, definitions="\n".join(definitions), spans="\n".join(spans)))
    # The repository's layout (.clang-format) for the committed files.
    if shutil.which("clang-format"):
        subprocess.run(["clang-format", "-i", *paths], check=True)
    else:
        print("clang-format not found: run it on the generated files", file=sys.stderr)


if __name__ == "__main__":
    main()
