#!/usr/bin/env python3
"""Compiles the predefined CJK CMaps of poppler-data into the font unit's
binary CMap resources, with the Adobe-GB1 CID-to-Unicode table and their Qt
resource file; the build runs it (see src/pressbench/fonts/CMakeLists.txt):

    python3 tools/gen_predefined_cmaps.py OUT_DIR

Each CMap becomes the resource "C" + its name in upper case. A CMap that
uses another (usecmap) carries the records of both, its own winning for a
code both map, since the reader follows no references.

Binary form: one header byte, then records. A record header h holds the
type (h >> 5), the sequential flag (0x10) and the size in bytes of its
fixed values minus one (h & 0x0F). Numbers are big-endian base-128 with the
high bit set on every byte but the last; signed numbers store 2v for v >= 0
and -2v - 1 for v < 0. Types: 0 code-space ranges, 1 not-defined ranges,
2 codes to CIDs, 3 code ranges to CIDs, 4 codes to Unicode, 5 code ranges
to Unicode (the tables of the reader, predefined_cmaps.cpp, give the entry
layouts).

GB2312: little-endian signed 32-bit pairs (CID, Unicode value) for every
CID of cidToUnicode/Adobe-GB1 that has a value.
"""

import glob
import os
import re
import struct
import sys

sys.dont_write_bytecode = True  # keep tools/ free of caches

POPPLER = "/usr/share/poppler"

NAMES = """
78-EUC-H 78-EUC-V 78-H 78-RKSJ-H 78-RKSJ-V 78-V 78MS-RKSJ-H 78MS-RKSJ-V 83PV-RKSJ-H 90MS-RKSJ-H
90MS-RKSJ-V 90MSP-RKSJ-H 90MSP-RKSJ-V 90PV-RKSJ-H 90PV-RKSJ-V ADD-H ADD-RKSJ-H ADD-RKSJ-V ADD-V
ADOBE-CNS1-0 ADOBE-CNS1-1 ADOBE-CNS1-2 ADOBE-CNS1-3 ADOBE-CNS1-4 ADOBE-CNS1-5 ADOBE-CNS1-6
ADOBE-CNS1-UCS2 ADOBE-GB1-0 ADOBE-GB1-1 ADOBE-GB1-2 ADOBE-GB1-3 ADOBE-GB1-4 ADOBE-GB1-5
ADOBE-GB1-UCS2 ADOBE-JAPAN1-0 ADOBE-JAPAN1-1 ADOBE-JAPAN1-2 ADOBE-JAPAN1-3 ADOBE-JAPAN1-4
ADOBE-JAPAN1-5 ADOBE-JAPAN1-6 ADOBE-JAPAN1-UCS2 ADOBE-KOREA1-0 ADOBE-KOREA1-1 ADOBE-KOREA1-2
ADOBE-KOREA1-UCS2 B5-H B5-V B5PC-H B5PC-V CNS-EUC-H CNS-EUC-V CNS1-H CNS1-V CNS2-H CNS2-V
ETEN-B5-H ETEN-B5-V ETENMS-B5-H ETENMS-B5-V ETHK-B5-H ETHK-B5-V EUC-H EUC-V EXT-H EXT-RKSJ-H
EXT-RKSJ-V EXT-V GB-EUC-H GB-H GB-V GBK-EUC-H GBK-EUC-V GBK2K-H GBK2K-V GBKP-EUC-H GBKP-EUC-V
GBPC-EUC-H GBPC-EUC-V GBT-EUC-H GBT-EUC-V GBT-H GBT-V GBTPC-EUC-H GBTPC-EUC-V H HANKAKU HIRAGANA
HKDLA-B5-H HKDLA-B5-V HKDLB-B5-H HKDLB-B5-V HKGCCS-B5-H HKGCCS-B5-V HKM314-B5-H HKM314-B5-V
HKM471-B5-H HKM471-B5-V HKSCS-B5-H HKSCS-B5-V KATAKANA KSC-EUC-H KSC-EUC-V KSC-H KSC-JOHAB-H
KSC-JOHAB-V KSC-V KSCMS-UHC-H KSCMS-UHC-HW-H KSCMS-UHC-HW-V KSCMS-UHC-V KSCPC-EUC-H KSCPC-EUC-V
NWP-H NWP-V RKSJ-H RKSJ-V ROMAN UNICNS-UCS2-H UNICNS-UCS2-V UNICNS-UTF16-H UNICNS-UTF16-V
UNICNS-UTF32-H UNICNS-UTF32-V UNICNS-UTF8-H UNICNS-UTF8-V UNIGB-UCS2-H UNIGB-UCS2-V UNIGB-UTF16-H
UNIGB-UTF16-V UNIGB-UTF32-H UNIGB-UTF32-V UNIGB-UTF8-H UNIGB-UTF8-V UNIJIS-UCS2-H UNIJIS-UCS2-HW-H
UNIJIS-UCS2-HW-V UNIJIS-UCS2-V UNIJIS-UTF16-H UNIJIS-UTF16-V UNIJIS-UTF32-H UNIJIS-UTF32-V
UNIJIS-UTF8-H UNIJIS-UTF8-V UNIJIS2004-UTF16-H UNIJIS2004-UTF16-V UNIJIS2004-UTF32-H
UNIJIS2004-UTF32-V UNIJIS2004-UTF8-H UNIJIS2004-UTF8-V UNIJISPRO-UCS2-HW-V UNIJISPRO-UCS2-V
UNIJISPRO-UTF8-V UNIJISX0213-UTF32-H UNIJISX0213-UTF32-V UNIJISX02132004-UTF32-H
UNIJISX02132004-UTF32-V UNIKS-UCS2-H UNIKS-UCS2-V UNIKS-UTF16-H UNIKS-UTF16-V UNIKS-UTF32-H
UNIKS-UTF32-V UNIKS-UTF8-H UNIKS-UTF8-V V WP-SYMBOL
""".split()

TOKEN = re.compile(rb"<[0-9A-Fa-f\s]*>|\[|\]|/[^\s/<>\[\]()%]+|[^\s/<>\[\]()%]+|\([^)]*\)|%[^\r\n]*")


class CMapText:
    """The mappings of one text CMap with those of the CMaps it uses."""

    def __init__(self):
        self.codespace = []  # (bytes, start, end)
        self.notdef = []     # (bytes, start, end, cid)
        self.cids = {}       # (bytes, code) -> cid
        self.unicode = {}    # code -> value bytes


def source_files():
    files = {}
    for path in glob.glob(os.path.join(POPPLER, "cMap", "*", "*")):
        files[os.path.basename(path).upper()] = path
    return files


def hex_code(token):
    digits = re.sub(rb"\s", b"", token[1:-1])
    return len(digits) // 2, int(digits, 16) if digits else 0, bytes.fromhex(digits.decode())


def read_cmap(name, files, depth=0):
    if depth > 8:
        raise SystemExit("usecmap chain too deep at " + name)
    cmap = CMapText()
    with open(files[name.upper()], "rb") as f:
        tokens = [t for t in TOKEN.findall(f.read()) if not t.startswith(b"%")]
    i = 0
    while i < len(tokens):
        t = tokens[i]
        if t == b"usecmap":
            parent = read_cmap(tokens[i - 1][1:].decode(), files, depth + 1)
            cmap.codespace += parent.codespace
            cmap.notdef += parent.notdef
            cmap.cids.update(parent.cids)
            cmap.unicode.update(parent.unicode)
        elif t == b"begincodespacerange":
            i += 1
            while tokens[i] != b"endcodespacerange":
                n, s, _ = hex_code(tokens[i])
                cmap.codespace.append((n, s, hex_code(tokens[i + 1])[1]))
                i += 2
        elif t in (b"beginnotdefrange", b"begincidrange"):
            end_word = b"end" + t[5:]
            i += 1
            while tokens[i] != end_word:
                n, s, _ = hex_code(tokens[i])
                e = hex_code(tokens[i + 1])[1]
                cid = int(tokens[i + 2])
                if t == b"beginnotdefrange":
                    cmap.notdef.append((n, s, e, cid))
                else:
                    for c in range(s, e + 1):
                        cmap.cids[(n, c)] = cid + c - s
                i += 3
        elif t == b"begincidchar":
            i += 1
            while tokens[i] != b"endcidchar":
                n, s, _ = hex_code(tokens[i])
                cmap.cids[(n, s)] = int(tokens[i + 1])
                i += 2
        elif t == b"beginbfchar":
            i += 1
            while tokens[i] != b"endbfchar":
                cmap.unicode[hex_code(tokens[i])[1]] = hex_code(tokens[i + 1])[2]
                i += 2
        elif t == b"beginbfrange":
            i += 1
            while tokens[i] != b"endbfrange":
                s = hex_code(tokens[i])[1]
                e = hex_code(tokens[i + 1])[1]
                if tokens[i + 2] == b"[":
                    j = i + 3
                    while tokens[j] != b"]":
                        cmap.unicode[s + j - i - 3] = hex_code(tokens[j])[2]
                        j += 1
                    i = j + 1
                else:
                    value = hex_code(tokens[i + 2])[2]
                    base = int.from_bytes(value, "big")
                    for c in range(s, e + 1):
                        cmap.unicode[c] = (base + c - s).to_bytes(len(value), "big")
                    i += 3
        i += 1
    return cmap


def number(v):
    if v < 0:
        raise SystemExit("negative number in a CMap record")
    out = [v & 0x7F]
    v >>= 7
    while v:
        out.append(0x80 | (v & 0x7F))
        v >>= 7
    return bytes(reversed(out))


def signed(v):
    return number(2 * v if v >= 0 else -2 * v - 1)


def fixed(v, size):
    return v.to_bytes(size, "big")


def header(kind, size, sequential):
    return bytes([kind << 5 | (0x10 if sequential else 0) | (size - 1)])


def runs(entries, adjacent):
    """Splits entries into runs whose neighbours are adjacent."""
    out = []
    for e in entries:
        if out and adjacent(out[-1][-1], e):
            out[-1].append(e)
        else:
            out.append([e])
    return out


def grouped(entries, adjacent):
    """(sequential, entries) records: runs of adjacent entries on their own,
    single entries gathered."""
    records = []
    singles = []
    for run in runs(entries, adjacent):
        if len(run) > 1:
            if singles:
                records.append((False, singles))
                singles = []
            records.append((True, run))
        else:
            singles += run
    if singles:
        records.append((False, singles))
    return records


def disjoint(ranges):
    """The ranges (start first) that start at or after the previous end."""
    kept = []
    for r in sorted(ranges):
        if not kept or r[0] >= kept[-1][1]:
            kept.append(r)
    return kept


def write_codespace(out, cmap):
    for size in sorted({r[0] for r in cmap.codespace}):
        ranges = disjoint({(s, e) for n, s, e in cmap.codespace if n == size})
        body = fixed(ranges[0][0], size) + number(ranges[0][1] - ranges[0][0])
        for (_, prev_end), (s, e) in zip(ranges, ranges[1:]):
            body += number(s - prev_end) + number(e - s)
        out += header(0, size, False) + number(len(ranges)) + body


def write_notdef(out, cmap):
    for size in sorted({r[0] for r in cmap.notdef}):
        ranges = disjoint({(s, e, cid) for n, s, e, cid in cmap.notdef if n == size})
        s, e, cid = ranges[0]
        body = fixed(s, size) + number(e - s) + number(cid)
        for (_, prev_end, _), (s, e, cid) in zip(ranges, ranges[1:]):
            body += number(s - prev_end) + number(e - s) + number(cid)
        out += header(1, size, False) + number(len(ranges)) + body


def mapped_ranges(pairs):
    """(start, end, value) runs of consecutive codes with consecutive values."""
    out = []
    for code, value in sorted(pairs):
        if out and out[-1][1] + 1 == code and out[-1][2] + code - out[-1][0] == value:
            out[-1][1] = code
        else:
            out.append([code, code, value])
    return out


def write_singles(out, kind, size, singles, code_bytes):
    """Types 2 and 4: single codes; the value moves by a signed step."""
    for sequential, entries in grouped(singles, lambda a, b: b[0] == a[0] + 1):
        code, _, value = entries[0]
        body = code_bytes(code) + (number(value) if kind == 2 else fixed(value, size))
        for prev, (code, _, value) in zip(entries, entries[1:]):
            if not sequential:
                body += number(code - prev[0] - 1)
            body += signed(value - prev[2] - 1)
        out += header(kind, size, sequential) + number(len(entries)) + body


def write_ranges(out, kind, size, ranges, code_bytes):
    """Types 3 and 5: code ranges; every entry carries its own value."""
    for sequential, entries in grouped(ranges, lambda a, b: b[0] == a[1] + 1):
        start, end, value = entries[0]
        body = code_bytes(start) + number(end - start)
        body += number(value) if kind == 3 else fixed(value, size)
        for prev, (start, end, value) in zip(entries, entries[1:]):
            if not sequential:
                body += number(start - prev[1] - 1)
            body += number(end - start) + (number(value) if kind == 3 else fixed(value, size))
        out += header(kind, size, sequential) + number(len(entries)) + body


def write_mappings(out, singles_kind, pairs, size, code_bytes):
    ranges = mapped_ranges(pairs)
    write_singles(out, singles_kind, size, [r for r in ranges if r[0] == r[1]], code_bytes)
    write_ranges(out, singles_kind + 1, size, [r for r in ranges if r[0] != r[1]], code_bytes)


def compile_cmap(cmap):
    out = bytearray(b"\x01")
    write_codespace(out, cmap)
    write_notdef(out, cmap)
    for size in sorted({n for n, _ in cmap.cids}):
        pairs = [(c, cid) for (n, c), cid in cmap.cids.items() if n == size]
        write_mappings(out, 2, pairs, size, lambda code, size=size: fixed(code, size))
    for size in sorted({len(v) for v in cmap.unicode.values()}):
        pairs = [(c, int.from_bytes(v, "big")) for c, v in cmap.unicode.items() if len(v) == size]
        if size > 4:
            # Longer values have no binary form: the reader refuses the map.
            out += header(4, min(size, 16), False) + number(len(pairs)) + fixed(pairs[0][0], 2)
            continue
        write_mappings(out, 4, pairs, size, lambda code: fixed(code, 2))
    return bytes(out)


def gb_table():
    out = bytearray()
    with open(os.path.join(POPPLER, "cidToUnicode", "Adobe-GB1"), encoding="ascii") as f:
        for cid, line in enumerate(f):
            value = int(line.split()[0], 16) if line.strip() else 0
            if value:
                out += struct.pack("<ii", cid, value)
    return bytes(out)


def main():
    out = sys.argv[1]
    os.makedirs(os.path.join(out, "cmaps"), exist_ok=True)
    files = source_files()
    entries = []
    for name in NAMES:
        data = compile_cmap(read_cmap(name, files))
        path = "cmaps/%s.bcmap" % name
        with open(os.path.join(out, path), "wb") as f:
            f.write(data)
        entries.append(("C" + name, path))
    with open(os.path.join(out, "cmaps", "GB2312.bin"), "wb") as f:
        f.write(gb_table())
    entries.append(("GB2312", "cmaps/GB2312.bin"))
    with open(os.path.join(out, "predefined_cmaps.qrc"), "w", encoding="ascii") as f:
        f.write('<RCC>\n  <qresource prefix="/rcdata">\n')
        for alias, path in entries:
            f.write('    <file alias="%s">%s</file>\n' % (alias, path))
        f.write("  </qresource>\n</RCC>\n")


if __name__ == "__main__":
    main()
