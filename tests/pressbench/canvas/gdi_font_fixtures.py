"""Small TrueType fonts for the GDI font tests, made with fontTools.

Usage: gdi_font_fixtures.py OUT FAMILY WIN_ASCENT WIN_DESCENT OS2_VERSION
       USE_TYPO [VARIANT] [HAN|-] [LOCALIZED_FAMILY]

A 1000-unit em with glyphs for space, "a" and "i"; typographic ascender 800
and descender -200, sxHeight 500. USE_TYPO 1 sets fsSelection bit 7.
VARIANT changes the advance of "a", so that equal arguments but another
variant give other bytes. HAN adds the ideographs U+4E00-U+4E04 with the
advances 1000, 500, 499, 998 and 997. LOCALIZED_FAMILY adds a Simplified
Chinese family name (Windows language 0x0804) beside the English one.
"""

import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen


def box():
    pen = TTGlyphPen(None)
    pen.moveTo((100, 0))
    pen.lineTo((100, 500))
    pen.lineTo((200, 500))
    pen.lineTo((200, 0))
    pen.closePath()
    return pen.glyph()


def main(argv):
    out, family = argv[1], argv[2]
    win_ascent, win_descent, version = int(argv[3]), int(argv[4]), int(argv[5])
    use_typo = argv[6] == "1"
    variant = int(argv[7]) if len(argv) > 7 else 0
    han = len(argv) > 8 and argv[8] == "HAN"
    fb = FontBuilder(1000, isTTF=True)
    order = [".notdef", "space", "a", "i"]
    cmap = {0x20: "space", 0x61: "a", 0x69: "i"}
    metrics = {".notdef": (500, 100), "space": (250, 0), "a": (500 + variant, 100), "i": (300, 100)}
    if han:
        for k, advance in enumerate([1000, 500, 499, 998, 997]):
            name = "uni%04X" % (0x4E00 + k)
            order.append(name)
            cmap[0x4E00 + k] = name
            metrics[name] = (advance, 100)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap(cmap)
    fb.setupGlyf({g: (TTGlyphPen(None).glyph() if g == "space" else box()) for g in order})
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": family, "styleName": "Regular"})
    if len(argv) > 9:
        fb.font["name"].setName(argv[9], 1, 3, 1, 0x0804)
    fb.setupOS2(version=version, sTypoAscender=800, sTypoDescender=-200, sTypoLineGap=0, usWinAscent=win_ascent,
                usWinDescent=win_descent, sxHeight=500, sCapHeight=700, fsSelection=0x40 | (0x80 if use_typo else 0))
    fb.setupPost()
    fb.save(out)


if __name__ == "__main__":
    main(sys.argv)
