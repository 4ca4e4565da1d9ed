#!/usr/bin/env bash
# Renders the simple documents of weasyprint/ once with WeasyPrint and writes,
# beside each, the facts the end-to-end test compares ours with: the page
# count, the page size in points and the text pdftotext extracts, with runs
# of white space made single spaces. The results are committed; the tests
# never run WeasyPrint. Needs weasyprint and poppler-utils.
set -euo pipefail
cd "$(dirname "$0")/weasyprint"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for html in *.html; do
  name=${html%.html}
  weasyprint "$html" "$tmp/$name.pdf" 2>/dev/null
  pages=$(pdfinfo "$tmp/$name.pdf" | sed -n 's/^Pages: *//p')
  size=$(pdfinfo "$tmp/$name.pdf" | sed -n 's/^Page size: *\([0-9.]*\) x \([0-9.]*\) pts.*/\1 \2/p')
  text=$(pdftotext -enc UTF-8 "$tmp/$name.pdf" - | tr -s ' \t\n\f\r' ' ' | sed 's/^ //; s/ $//')
  printf 'pages %s\nsize %s\ntext %s\n' "$pages" "$size" "$text" > "$name.expected"
done
