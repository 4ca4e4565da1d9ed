#!/usr/bin/python3
"""Regenerates the stored paged reference of the paged layout fixtures.

For every NAME.html beside this script it writes NAME.tsv in htlayout's dump
format (page, depth, kind, x, y, width, height, text): one "#line" row per
line box of every page (list markers left out), with the page index in the
first column, walking
HTML(filename=f).render().pages[i]._page_box and its children (the page
content first, then the margin boxes and the footnote area). Run by hand
after changing a fixture, never in CI, with the system interpreter and the
installed weasyprint 57.2:
    /usr/bin/python3 tests/pressbench/layout/paged_reference/make_paged_reference.py
Fixtures use DejaVu fonts only, body margin 0, orphans and widows 1 (the
engine keeps no orphans or widows) and explicit page sizes.
"""

import os
import re
import sys

from weasyprint import HTML
from weasyprint.formatting_structure import boxes

HERE = os.path.dirname(os.path.abspath(__file__))


def normalized(text):
    """Runs of white space as one space, trimmed, soft hyphens dropped."""
    return re.sub(r"[ \t\n\r\f]+", " ", text.replace("\u00ad", "")).strip()


def line_text(box):
    if isinstance(box, boxes.TextBox):
        return box.text
    return "".join(line_text(child) for child in getattr(box, "children", []))


def walk(box, page, depth, rows):
    if (getattr(box, "element_tag", None) or "").endswith("::marker"):
        return  # list markers are no lines of the engine's dump
    if isinstance(box, boxes.LineBox):
        text = normalized(line_text(box))
        if text:
            rows.append((page, depth, "#line", box.position_x, box.position_y, box.width, box.height, text))
        return
    for child in getattr(box, "children", []):
        walk(child, page, depth + 1, rows)
    area = getattr(box, "footnote_area", None)
    if area is not None:
        walk(area, page, depth + 1, rows)


def dump(fixture):
    rows = []
    for index, page in enumerate(HTML(filename=fixture).render().pages):
        walk(page._page_box, index, 0, rows)
    return "".join("%d\t%d\t%s\t%.2f\t%.2f\t%.2f\t%.2f\t%s\n" % row for row in rows)


def main():
    names = sorted(n for n in os.listdir(HERE) if n.endswith(".html"))
    for name in names:
        path = os.path.join(HERE, name)
        with open(path[:-5] + ".tsv", "w", encoding="utf-8") as out:
            out.write(dump(path))
        print(name)
    return 0


if __name__ == "__main__":
    sys.exit(main())
