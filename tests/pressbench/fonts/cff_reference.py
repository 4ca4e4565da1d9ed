"""Reference data for the CFF and Type 1 tests, from fontTools.

  bounds-otf FONT OUT     one line per glyph in glyph order: xMin yMin xMax yMax
                          of the CFF outline ("-" for an empty glyph)
  bounds-t1 FONT OUT      the same per glyph name of a Type 1 font: NAME xMin ...
  cid-subset OUT          a CID-keyed subset of Noto Sans CJK (a few Han and
                          kana characters) as an OpenType file
"""
import sys

from fontTools.pens.boundsPen import BoundsPen
from fontTools.ttLib import TTFont

NOTO_CJK = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"


def bounds_line(glyph_set, name):
    pen = BoundsPen(glyph_set)
    glyph_set[name].draw(pen)
    if pen.bounds is None:
        return "-"
    return " ".join(str(round(v)) for v in pen.bounds)


def bounds_otf(path, out):
    font = TTFont(path)
    glyph_set = font.getGlyphSet()
    with open(out, "w") as f:
        for name in font.getGlyphOrder():
            f.write(bounds_line(glyph_set, name) + "\n")


def bounds_t1(path, out):
    from fontTools.t1Lib import T1Font

    font = T1Font(path)
    glyph_set = font.getGlyphSet()
    with open(out, "w") as f:
        for name in sorted(glyph_set.keys()):
            f.write(name + " " + bounds_line(glyph_set, name) + "\n")


def cid_subset(out):
    from fontTools import subset

    font = TTFont(NOTO_CJK, fontNumber=0)
    options = subset.Options()
    options.desubroutinize = False
    options.name_IDs = ["*"]
    subsetter = subset.Subsetter(options)
    subsetter.populate(text="漢字かなカナ永")
    subsetter.subset(font)
    font.save(out)


if __name__ == "__main__":
    command = sys.argv[1]
    if command == "bounds-otf":
        bounds_otf(sys.argv[2], sys.argv[3])
    elif command == "bounds-t1":
        bounds_t1(sys.argv[2], sys.argv[3])
    elif command == "cid-subset":
        cid_subset(sys.argv[2])
    else:
        sys.exit("unknown command " + command)
