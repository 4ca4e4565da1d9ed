#!/usr/bin/env python3
"""Generates the Unicode script and joining resources of the font unit:
src/pressbench/fonts/unicode_points.bin (UNICODEPOINTS) and
src/pressbench/fonts/unicode_join.bin (UNICODEJOIN), which
unicode_tables.qrc embeds.

Run from the repository root (needs python3 and npm with access to the npm
registry; the build never runs it, the generated files are committed):

    python3 tools/gen_unicode_tables.py [--unicode 17.0.0] [--out DIR]

The Scripts and ArabicShaping data of the given Unicode version come through
tools/unicode_data.py, the same reader and version as the line-break tables.

UNICODEPOINTS: 5-byte little-endian records (first code point, last code
point, class byte); the class byte is the script row minus one, so Common
(row 0) and Inherited code points are not listed. Only the Basic
Multilingual Plane is written.

UNICODEJOIN: 3-byte little-endian records (code point, joining-type letter)
for every ArabicShaping record below U+FFFF.
"""

import argparse
import os
import struct
import sys

sys.dont_write_bytecode = True  # keep tools/ free of caches

from unicode_data import UnicodeData

# The script rows of the shaping code in row order; row 0 is Common. Names
# are those of the Scripts file.
SCRIPT_ROWS = (
    "Common Latin Cyrillic Greek Armenian Hebrew Arabic Syriac Thaana Devanagari Bengali Gurmukhi Gujarati "
    "Oriya Tamil Telugu Kannada Malayalam Sinhala Thai Lao Tibetan Myanmar Georgian Hangul Ethiopic Cherokee "
    "Canadian_Aboriginal Ogham Runic Khmer Mongolian Hiragana Katakana Bopomofo Han Yi Tagalog Hanunoo Buhid "
    "Tagbanwa Limbu Tai_Le Braille Buginese Coptic New_Tai_Lue Glagolitic Tifinagh Syloti_Nagri Balinese "
    "Phags_Pa Nko Sundanese Lepcha Ol_Chiki Vai Saurashtra Kayah_Li Rejang Cham Tai_Tham Tai_Viet Samaritan "
    "Lisu Bamum Javanese Meetei_Mayek Batak Mandaic"
).split()

BMP_LAST = 0xFFFF
JOIN_LAST = 0xFFFE


def script_records(scripts):
    """(first, last, class byte) for the runs of BMP code points of rows 1-69."""
    rows = {name: row for row, name in enumerate(SCRIPT_ROWS) if row > 0}
    records = []
    for cp in range(BMP_LAST + 1):
        row = rows.get(scripts.get(cp))
        if row is None:
            continue
        if records and records[-1][1] == cp - 1 and records[-1][2] == row - 1:
            records[-1][1] = cp
        else:
            records.append([cp, cp, row - 1])
    return records


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--unicode", default="17.0.0")
    parser.add_argument("--out", default=os.path.join("src", "pressbench", "fonts"))
    args = parser.parse_args()

    with UnicodeData(args.unicode) as ucd:
        scripts = ucd.scripts()
        joining = ucd.joining_types()
    missing = {name for name in SCRIPT_ROWS[1:] if name not in set(scripts.values())}
    if missing:
        raise RuntimeError(f"scripts not in the data: {sorted(missing)}")

    points = script_records(scripts)
    join = sorted((cp, kind) for cp, kind in joining.items() if cp <= JOIN_LAST)
    with open(os.path.join(args.out, "unicode_points.bin"), "wb") as f:
        for first, last, klass in points:
            f.write(struct.pack("<HHB", first, last, klass))
    with open(os.path.join(args.out, "unicode_join.bin"), "wb") as f:
        for cp, kind in join:
            f.write(struct.pack("<Hc", cp, kind.encode("ascii")))
    print(f"UNICODEPOINTS: {len(points)} records, {sum(l - f + 1 for f, l, _ in points)} code points", file=sys.stderr)
    print(f"UNICODEJOIN: {len(join)} records", file=sys.stderr)


if __name__ == "__main__":
    main()
