"""Prints sampled mappings of a predefined CMap from poppler-data's text
files: "code value" lines, the value a CID, or for GB CMaps the Unicode
value of the CID. Reads the text CMaps with the parser of the generator of
the binary resources (tools/gen_predefined_cmaps.py).

    predefined_cmap_reference.py NAME COUNT
"""

import os
import random
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools"))

import gen_predefined_cmaps as cmaps  # noqa: E402


def main():
    name, count = sys.argv[1].upper(), int(sys.argv[2])
    cmap = cmaps.read_cmap(name, cmaps.source_files())
    notdef = {s for _, s, _, _ in cmap.notdef}
    pairs = sorted((code, cid) for (_, code), cid in cmap.cids.items() if code not in notdef)
    if not pairs:
        pairs = sorted((code, int.from_bytes(v, "big")) for code, v in cmap.unicode.items())
    if name.startswith("GB"):
        with open(os.path.join(cmaps.POPPLER, "cidToUnicode", "Adobe-GB1"), encoding="ascii") as f:
            table = [int(line.split()[0], 16) if line.strip() else 0 for line in f]
        pairs = [(code, table[cid]) for code, cid in pairs if cid < len(table)]
    sample = random.Random(name).sample(pairs, min(count, len(pairs)))
    for code, value in sample:
        print(code, value)


if __name__ == "__main__":
    main()
