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
The Wingdings map is built from the canvas unit's table of the encoding
(src/pressbench/canvas/symbol_encodings.cpp).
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

RESOURCES = ["ADOBEGLYPH", "DINGBATS", "PDFDOCENCODING"]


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


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    texts = {"ADOBEGLYPH": adobe_glyph_list(), "DINGBATS": dingbats(),
             "PDFDOCENCODING": pdfdoc()}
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
