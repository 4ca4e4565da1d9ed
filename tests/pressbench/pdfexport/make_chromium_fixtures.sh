#!/usr/bin/env bash
# Prints the pages of chromium/ once with Chromium and writes, beside each,
# the facts the end-to-end test compares ours with: the number of text lines
# pdftotext finds and the mean distance between their tops, in points. The
# results are committed; the tests never run Chromium. Needs chromium and
# poppler-utils.
set -euo pipefail
cd "$(dirname "$0")/chromium"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for html in *.html; do
  name=${html%.html}
  chromium --headless --no-sandbox --disable-gpu --no-pdf-header-footer \
    --print-to-pdf="$tmp/$name.pdf" "file://$PWD/$html" 2>/dev/null
  pdftotext -bbox-layout "$tmp/$name.pdf" - \
    | sed -n 's/.*<line xMin="[^"]*" yMin="\([^"]*\)".*/\1/p' \
    | awk 'NR == 1 { first = $1 } { last = $1; n++ }
           END { printf "lines %d\npitch %.2f\n", n, (n > 1 ? (last - first) / (n - 1) : 0) }' > "$name.expected"
done
