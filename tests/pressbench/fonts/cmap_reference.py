"""The best Unicode character map of a font as fontTools reads it.

Usage: cmap_reference.py FONT   prints "code glyphid" per mapped code, in code order
"""
import sys

from fontTools.ttLib import TTFont


def main(argv):
    font = TTFont(argv[1])
    for code, name in sorted(font.getBestCmap().items()):
        print("%d %d" % (code, font.getGlyphID(name)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
