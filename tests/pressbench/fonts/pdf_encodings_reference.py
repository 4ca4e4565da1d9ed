"""Prints the code tables the PDF encodings are checked against: Python's
cp1252 and mac_roman codecs and fontTools' StandardEncoding, one
"table code value" line per encoded code (value: Unicode or glyph name)."""

from fontTools.encodings.StandardEncoding import StandardEncoding

for table in ("cp1252", "mac_roman"):
    for code in range(0x20, 0x100):
        try:
            print(table, code, ord(bytes([code]).decode(table)))
        except UnicodeDecodeError:
            pass
for code, name in enumerate(StandardEncoding):
    if name != ".notdef":
        print("standard", code, name)
