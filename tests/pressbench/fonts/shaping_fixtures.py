"""Tiny fonts for the shaping tests, built with fontTools' fontBuilder and
the feature compiler.

    shaping_fixtures.py OUT FEA [--kern LEFT,RIGHT,VALUE]... [--rename FROM=TO]

OUT is the font written; FEA a feature file for the glyphs below (it names
its own language systems). --kern adds a format-0 kern table pair;
--rename retags the GSUB feature records tagged FROM as TO after the
features are compiled (to list one tag twice in a language system).
The glyph ids are the positions in GLYPHS.
"""
import argparse

from fontTools.feaLib.builder import addOpenTypeFeatures
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import newTable
from fontTools.ttLib.tables._k_e_r_n import KernTable_format_0

# name: (code point or None, advance)
GLYPHS = {
    ".notdef": (None, 500),
    "A": (0x41, 600),
    "V": (0x56, 700),
    "B": (0x42, 500),
    "C": (0x43, 500),
    "f": (0x66, 300),
    "i": (0x69, 250),
    "f_i": (None, 550),
    "f_f": (None, 600),
    "f_f_i": (None, 800),
    "x": (0x78, 500),
    "y": (0x79, 500),
    "a": (0x61, 500),
    "a.ss01": (None, 510),
    "a.ss20": (None, 520),
    "one": (0x31, 500),
    "acute": (0x301, 0),
    "beh": (0x628, 400),
    "beh.init": (None, 410),
    "beh.medi": (None, 420),
    "beh.fina": (None, 430),
    "alef": (0x627, 200),
    "alef.fina": (None, 210),
    "alef.init": (None, 220),
}


def box(width):
    pen = TTGlyphPen(None)
    if width:
        pen.moveTo((0, 0))
        pen.lineTo((0, 500))
        pen.lineTo((width, 500))
        pen.lineTo((width, 0))
        pen.closePath()
    return pen.glyph()


def build(out, fea, kern_pairs, renames):
    fb = FontBuilder(1000, isTTF=True)
    names = list(GLYPHS)
    fb.setupGlyphOrder(names)
    fb.setupCharacterMap({cp: name for name, (cp, _) in GLYPHS.items() if cp is not None})
    fb.setupGlyf({name: box(adv) for name, (_, adv) in GLYPHS.items()})
    fb.setupHorizontalMetrics({name: (adv, 0) for name, (_, adv) in GLYPHS.items()})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": "Shaping", "styleName": "Regular"})
    fb.setupOS2(sTypoAscender=750, sTypoDescender=-250, usWinAscent=900, usWinDescent=300)
    fb.setupPost()
    font = fb.font
    addOpenTypeFeatures(font, fea)
    if kern_pairs:
        kern = newTable("kern")
        kern.version = 0
        sub = KernTable_format_0()
        sub.version, sub.coverage, sub.format = 0, 1, 0
        sub.kernTable = {(l, r): v for l, r, v in kern_pairs}
        kern.kernTables = [sub]
        font["kern"] = kern
    for old, new in renames:
        for record in font["GSUB"].table.FeatureList.FeatureRecord:
            if record.FeatureTag == old:
                record.FeatureTag = new
    font.save(out)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("fea")
    parser.add_argument("--kern", action="append", default=[])
    parser.add_argument("--rename", action="append", default=[])
    args = parser.parse_args()
    pairs = [(l, r, int(v)) for l, r, v in (k.split(",") for k in args.kern)]
    renames = [tuple(r.split("=")) for r in args.rename]
    build(args.out, args.fea, pairs, renames)


if __name__ == "__main__":
    main()
