#!/usr/bin/env python3
"""Generates the glyph-name resources of the font unit and their Qt resource
file; the build runs it (see src/pressbench/fonts/CMakeLists.txt):

    /usr/bin/python3 tools/gen_glyph_resources.py OUT_DIR

ADOBEGLYPH: the Adobe Glyph List from fontTools (fontTools.agl), comment
lines dropped: "name;XXXX[ XXXX...]" lines joined by CR LF, the last line
without one.

DINGBATS: the ZapfDingbats encoding, "XX<TAB>XXXX" CR LF per code. The
codes and glyph names come from the metrics of D050000L (fonts-urw-base35);
that font maps its glyphs to the codes themselves, so the Unicode values
follow the layout of the Unicode Dingbats block, which was made after this
encoding (the holes of the block hold the characters listed in HOLES).

PDFDOCENCODING: "DDD<TAB>XXXX" CR LF for the codes 0-255 in order.
WINGDINGS: "D<TAB>D" CR LF (decimal code and value) for the codes 32-254.
"""

import os
import re
import sys

sys.dont_write_bytecode = True  # keep tools/ free of caches

DINGBATS_AFM = "/usr/share/fonts/type1/urw-base35/D050000L.afm"
CRLF = "\r\n"

# ZapfDingbats codes whose character lies outside the run U+2700 + code - 0x20.
HOLES = {
    0x25: 0x260E, 0x2A: 0x261B, 0x2B: 0x261E, 0x48: 0x2605, 0x6C: 0x25CF,
    0x6E: 0x25A0, 0x73: 0x25B2, 0x74: 0x25BC, 0x75: 0x25C6, 0x77: 0x25D7,
    0xA8: 0x2663, 0xA9: 0x2666, 0xAA: 0x2665, 0xAB: 0x2660, 0xD5: 0x2192,
    0xD6: 0x2194, 0xD7: 0x2195,
}
# (first code, last code, first value) of the other runs.
DINGBAT_RUNS = [
    (0x80, 0x8D, 0x2768), (0xA1, 0xA7, 0x2761), (0xAC, 0xB5, 0x2460),
    (0xB6, 0xD4, 0x2776), (0xD8, 0xEF, 0x2798), (0xF1, 0xFE, 0x27B1),
]

PDFDOC_ACCENTS = [0x02D8, 0x02C7, 0x02C6, 0x02D9, 0x02DD, 0x02DB, 0x02DA, 0x02DC]
PDFDOC_HIGH = [
    0x2022, 0x2020, 0x2021, 0x2026, 0x2014, 0x2013, 0x0192, 0x2044, 0x2039, 0x203A, 0x2212,
    0x2030, 0x201E, 0x201C, 0x201D, 0x2018, 0x2019, 0x201A, 0x2122, 0xFB01, 0xFB02, 0x0141,
    0x0152, 0x0160, 0x0178, 0x017D, 0x0131, 0x0142, 0x0153, 0x0161, 0x017E,
]

WINGDINGS = """
20 1F589 2702 2701 1F453 1F56D 1F56E 1F56F 1F57F 2706 1F582 1F583 1F4EA 1F4EB 1F4EC 1F4ED
1F4C1 1F4C2 1F4C4 1F5CF 1F5D0 1F5C4 231B 1F5AE 1F5B0 1F5B2 1F5B3 1F5B4 1F5AB 1F5AC 2707 270D
1F58E 270C 1F44C 1F44D 1F44E 261C 261E 261D 261F 1F590 263A 1F610 2639 1F4A3 2620 1F3F3
1F3F1 2708 263C 1F4A7 2744 1F546 271E 1F548 2720 2721 262A 262F 950 2638 2648 2649
264A 264B 264C 264D 264E 264F 2650 2651 2652 2653 1F670 1F675 25CF 1F53E 25A0 25A1
1F790 2751 2752 2B27 29EB 25C6 2756 2B25 2327 2BB9 2318 1F3F5 1F3F6 1F676 1F677 7F
24EA 2460 2461 2462 2463 2464 2465 2466 2467 2468 2469 24FF 2776 2777 2778 2779
277A 277B 277C 277D 277E 277F 1F662 1F660 1F661 1F663 1F65E 1F65C 1F65D 1F65F B7 2022
25AA 26AA 1F786 1F788 25C9 25CE 1F53F 25AA 25FB 1F7C2 2726 2605 2736 2734 2739 2735
2BD0 2316 27E1 2311 2BD1 272A 2730 1F550 1F551 1F552 1F553 1F554 1F555 1F556 1F557 1F558
1F559 1F55A 1F55B 2BB0 2BB1 2BB2 2BB3 2BB4 2BB5 2BB6 2BB7 1F66A 1F66B 1F655 1F654 1F657
1F656 1F650 1F651 1F652 1F653 232B 2326 2B98 2B9A 2B99 2B9B 2B88 2B8A 2B89 2B8B 1F868
1F86A 1F869 1F86B 1F86C 1F86D 1F86F 1F86E 1F878 1F87A 1F879 1F87B 1F87C 1F87D 1F87F 1F87E 21E6
21E8 21E7 21E9 2B04 21F3 2B00 2B01 2B03 2B02 1F8AC 1F8AD 1F5F6 2714 1F5F7 1F5F9
"""

RESOURCES = ["ADOBEGLYPH", "DINGBATS", "PDFDOCENCODING", "WINGDINGS"]


def adobe_glyph_list():
    from fontTools import agl
    lines = [l.strip() for l in agl._aglText.splitlines()]
    return CRLF.join(l for l in lines if l and not l.startswith("#"))


def dingbat_value(code):
    if code == 0x20:
        return 0x20
    if code in HOLES:
        return HOLES[code]
    for first, last, value in DINGBAT_RUNS:
        if first <= code <= last:
            return value + code - first
    if 0x21 <= code <= 0x7E:
        return 0x2700 + code - 0x20
    raise SystemExit("ZapfDingbats code %02X has no value" % code)


def dingbats():
    codes = []
    with open(DINGBATS_AFM, encoding="latin-1") as f:
        for line in f:
            m = re.match(r"C (\d+) ;", line)
            if m:
                codes.append(int(m.group(1)))
    if len(codes) != 202:
        raise SystemExit("unexpected ZapfDingbats code count %d" % len(codes))
    return "".join("%02X\t%04X%s" % (c, dingbat_value(c), CRLF) for c in sorted(codes))


def pdfdoc_value(code):
    if code == 0x16:
        return 0x17
    if 0x18 <= code <= 0x1F:
        return PDFDOC_ACCENTS[code - 0x18]
    if 0x80 <= code <= 0x9E:
        return PDFDOC_HIGH[code - 0x80]
    if code == 0xA0:
        return 0x20AC
    if code in (0x7F, 0x9F, 0xAD):
        return 0
    return code


def pdfdoc():
    return "".join("%03d\t%04X%s" % (c, pdfdoc_value(c), CRLF) for c in range(256))


def wingdings():
    values = [int(v, 16) for v in WINGDINGS.split()]
    if len(values) != 223:
        raise SystemExit("unexpected Wingdings value count %d" % len(values))
    return "".join("%d\t%d%s" % (32 + i, v, CRLF) for i, v in enumerate(values))


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    texts = {"ADOBEGLYPH": adobe_glyph_list(), "DINGBATS": dingbats(),
             "PDFDOCENCODING": pdfdoc(), "WINGDINGS": wingdings()}
    for name in RESOURCES:
        with open(os.path.join(out, name.lower() + ".txt"), "w", encoding="ascii", newline="") as f:
            f.write(texts[name])
    with open(os.path.join(out, "glyph_names.qrc"), "w", encoding="ascii") as f:
        f.write('<RCC>\n  <qresource prefix="/rcdata">\n')
        for name in RESOURCES:
            f.write('    <file alias="%s">%s.txt</file>\n' % (name, name.lower()))
        f.write("  </qresource>\n</RCC>\n")


if __name__ == "__main__":
    main()
