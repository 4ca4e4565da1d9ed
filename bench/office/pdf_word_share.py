#!/usr/bin/env python3
"""pdf_word_share.py SOURCE PDFTEXT: the share of SOURCE's words (an HTML
file's inner text, or plain text) that the PDF's text holds (each word counted as often as it occurs), as a fraction, and the
first words missing. Words are compared after NFKC folding, without case and
without the punctuation around them; a word the PDF splits at a line end
(a hyphen, a long URL or a line of CJK text wrapped in a cell) or joins with
a neighbour still counts when its letters are there in order."""
import collections
import html.parser
import re
import sys
import unicodedata

PUNCT = re.compile(r"^[\W_]+|[\W_]+$", re.UNICODE)


BLOCKS = {
    "address", "article", "aside", "blockquote", "br", "caption", "dd", "div", "dl", "dt", "figcaption",
    "figure", "footer", "h1", "h2", "h3", "h4", "h5", "h6", "header", "hr", "li", "ol", "p", "pre",
    "section", "table", "tbody", "td", "tfoot", "th", "thead", "tr", "ul",
    # Each SVG text element is placed on its own, so it ends a word too.
    "text",
}
HIDDEN = ("head", "script", "style", "title", "template")


class InnerText(html.parser.HTMLParser):
    """The text a browser shows: no head, scripts or style sheets; block
    boundaries and line breaks separate words, inline tags do not."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.skip = 0
        self.parts = []

    def handle_starttag(self, tag, attrs):
        if tag in HIDDEN:
            self.skip += 1
        elif tag in BLOCKS:
            self.parts.append(" ")

    def handle_endtag(self, tag):
        if tag in HIDDEN:
            self.skip = max(0, self.skip - 1)
        elif tag in BLOCKS:
            self.parts.append(" ")

    def handle_data(self, data):
        if not self.skip:
            self.parts.append(data)


def words(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    if path.endswith((".html", ".htm")):
        parser = InnerText()
        parser.feed(text)
        text = "".join(parser.parts)
    text = unicodedata.normalize("NFKC", text).lower()
    # Soft hyphens and zero-width characters never reach the PDF's text.
    text = re.sub("[\u00ad\u200b\u200c\u200d\u2060\ufeff]", "", text)
    out = []
    for raw in text.split():
        w = PUNCT.sub("", raw)
        if w:
            out.append(w)
    return out


def main():
    source = words(sys.argv[1])
    pdf = words(sys.argv[2])
    have = collections.Counter(pdf)
    # Line-end breaks and joined neighbours: the letters with no spaces or
    # punctuation, which the split pieces lose at their ends.
    letters = re.compile(r"[\W_]+", re.UNICODE)
    joined = letters.sub("", "".join(pdf))
    missing = []
    found = 0
    for w in source:
        if have[w] > 0:
            have[w] -= 1
            found += 1
        elif letters.sub("", w) in joined:
            found += 1
        else:
            missing.append(w)
    share = found / len(source) if source else 1.0
    print(f"{share:.4f} {len(source)} {' '.join(missing[:8])}")


if __name__ == "__main__":
    main()
