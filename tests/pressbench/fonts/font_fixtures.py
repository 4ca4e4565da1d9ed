"""Font fixtures and checks over fontTools for the font-file tests.

Commands:
  ttc OUT                 a collection of three small fonts named Face0, Face1, Face2
  colr OUT VERSION        a font with CPAL and a COLR table of version 0 or 1
  simple OUT              a small TrueType font (no FFTM) with a composite glyph
  compare A B             exit 0 when B has A's tables (FFTM aside) with the same content
  glyph FONT GID          the glyph's points as "x,y,on" per line and the contour ends
"""
import io
import sys

from fontTools.colorLib.builder import buildCOLR, buildCPAL
from fontTools.fontBuilder import FontBuilder
from fontTools.misc import xmlWriter
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTCollection, TTFont

GLYPHS = [".notdef", "A", "B", "C"]


def square(size):
    pen = TTGlyphPen(None)
    pen.moveTo((0, 0))
    pen.lineTo((0, size))
    pen.lineTo((size, size))
    pen.lineTo((size, 0))
    pen.closePath()
    return pen.glyph()


def small_font(family, composite=False):
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder(GLYPHS)
    fb.setupCharacterMap({0x41: "A", 0x42: "B", 0x43: "C"})
    glyphs = {name: square(100 + 100 * i) for i, name in enumerate(GLYPHS)}
    if composite:
        pen = TTGlyphPen(glyphs)
        pen.addComponent("A", (1, 0, 0, 1, 0, 0))
        pen.addComponent("B", (1, 0, 0, 1, 300, 0))
        glyphs["C"] = pen.glyph()
    fb.setupGlyf(glyphs)
    fb.setupHorizontalMetrics({name: (600, 0) for name in GLYPHS})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": family, "styleName": "Regular"})
    fb.setupOS2()
    fb.setupPost()
    return fb.font


def write_ttc(out):
    collection = TTCollection()
    collection.fonts = [small_font("Face%d" % i) for i in range(3)]
    collection.save(out)


def write_colr(out, version):
    font = small_font("Colour")
    font["CPAL"] = buildCPAL([[(0.0, 0.125, 0.25, 1.0), (1, 0, 0, 1), (0, 1, 0, 1), (0, 0, 1, 1)],
                              [(1, 1, 0, 1), (0, 1, 1, 1), (1, 0, 1, 1), (0.5, 0.5, 0.5, 0.5)]])
    if version == 0:
        font["COLR"] = buildCOLR({"A": [("B", 0), ("C", 1)], "B": [("C", 2)]}, version=0)
    else:
        solid = {"Format": 2, "PaletteIndex": 1, "Alpha": 1.0}
        glyph = {"Format": 10, "Paint": solid, "Glyph": "B"}
        font["COLR"] = buildCOLR({"A": {"Format": 1, "Layers": [glyph, dict(glyph, Glyph="C")]}, "C": glyph},
                                 version=1)
    font.save(out)


def table_xml(font, tag):
    buf = io.StringIO()
    writer = xmlWriter.XMLWriter(buf)
    font[tag].toXML(writer, font)
    lines = buf.getvalue().splitlines()
    if tag == "post":
        # Written as version 3.0: the header fields without the glyph names.
        kept = ("italicAngle", "underlinePosition", "underlineThickness", "isFixedPitch", "MemType")
        return [l for l in lines if any(k in l for k in kept)]
    # Fields the head writer recomputes by design (the loca form is chosen
    # by the size of the glyph data).
    skipped = ("created", "modified", "checkSumAdjustment", "indexToLocFormat") if tag == "head" else ()
    return [l for l in lines if not any(s in l for s in skipped)]


def compare(a_path, b_path):
    a = TTFont(a_path)
    b = TTFont(b_path)
    # Glyph names come from post 2.0 in A; B is written with post 3.0.
    b.setGlyphOrder(a.getGlyphOrder())
    tags_a = sorted(t for t in a.keys() if t not in ("GlyphOrder", "FFTM"))
    tags_b = sorted(t for t in b.keys() if t != "GlyphOrder")
    if tags_a != tags_b:
        print("tags differ:", tags_a, tags_b)
        return 1
    status = 0
    for tag in tags_a:
        if tag == "loca":
            continue  # rebuilt by the glyf writer; the glyphs are compared
        xa, xb = table_xml(a, tag), table_xml(b, tag)
        if xa != xb:
            diff = [(x, y) for x, y in zip(xa, xb) if x != y][:5]
            print("table %s differs: %s" % (tag, diff))
            status = 1
    return status


def print_glyph(path, gid):
    font = TTFont(path)
    glyph = font["glyf"][font.getGlyphOrder()[gid]]
    coords, ends, flags = glyph.getCoordinates(font["glyf"])
    for (x, y), flag in zip(coords, flags):
        print("%d,%d,%d" % (x, y, flag & 1))
    print("ends", " ".join(str(e) for e in ends))


def main(argv):
    if argv[1] == "ttc":
        write_ttc(argv[2])
    elif argv[1] == "colr":
        write_colr(argv[2], int(argv[3]))
    elif argv[1] == "simple":
        small_font("Simple", composite=True).save(argv[2])
    elif argv[1] == "compare":
        return compare(argv[2], argv[3])
    elif argv[1] == "glyph":
        print_glyph(argv[2], int(argv[3]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
