#!/usr/bin/env bash
# compare_pdf_words.sh DIR...: for every file that doc_to_html_run converts,
# checks that doc_to_pdf_run's PDF holds the document's text and paginates
# like LibreOffice. One row per file: the share of the text's words
# (the inner text of doc_to_html_run's HTML) that pdftotext finds in our PDF, our page count,
# LibreOffice's page count and their ratio; then per folder the median and
# worst word share and the page-count ratios.
#
# LibreOffice's PDFs are made once and kept in LO_REF_DIR (default
# ${XDG_CACHE_HOME:-~/.cache}/axtools-lo-ref/FOLDER/); a PDF source counts its
# own pages. BIN names the folder of the converters (default build/bench/office).
# Needs soffice, pdftotext and pdfinfo (scripts/install-packages.sh --bench).
set -euo pipefail

if [ $# -lt 1 ]; then
  echo "usage: compare_pdf_words.sh DIR..." >&2
  exit 2
fi
root=$(cd "$(dirname "$0")/../.." && pwd)
bin=${BIN:-$root/build/bench/office}
ref_root=${LO_REF_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/axtools-lo-ref}
for tool in "$bin/doc_to_html_run" "$bin/doc_to_pdf_run"; do
  [ -x "$tool" ] || { echo "compare_pdf_words.sh: $tool is not built" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

pages_of() {
  pdfinfo "$1" 2>/dev/null | awk '/^Pages:/ {print $2}'
}

# The LibreOffice page count of FILE in FOLDER's cache, converting once.
lo_pages() {
  local file=$1 folder=$2 base ref
  if [ "${file##*.}" = pdf ]; then
    pages_of "$file"
    return
  fi
  base=$(basename "$file")
  ref="$ref_root/$folder/${base%.*}.pdf"
  if [ ! -s "$ref" ]; then
    mkdir -p "$ref_root/$folder"
    timeout 300 soffice -env:UserInstallation="file://$work/lo" --headless --convert-to pdf \
      --outdir "$ref_root/$folder" "$file" >/dev/null 2>&1 || true
  fi
  [ -s "$ref" ] && pages_of "$ref" || echo -
}

summary="$work/summary"
printf '%-40s %7s %6s %5s %5s %6s  %s\n' file words share ours lo ratio missing
# Done, or done with less than the whole source (exit 3): a file was written.
wrote() {
  "$@"
  local rc=$?
  [ "$rc" -eq 0 ] || [ "$rc" -eq 3 ]
}

for dir in "$@"; do
  folder=$(basename "$dir")
  : >"$work/$folder.rows"
  for file in "$dir"/*; do
    [ -f "$file" ] || continue
    name="$folder/$(basename "$file")"
    if ! wrote timeout 600 "$bin/doc_to_html_run" "$file" "$work/src.html" 2>/dev/null; then
      continue
    fi
    if ! wrote timeout 600 "$bin/doc_to_pdf_run" "$file" "$work/out.pdf" 2>/dev/null; then
      printf '%-40s %s\n' "$name" "PDF failed"
      echo "0 0 0 -" >>"$work/$folder.rows"
      continue
    fi
    pdftotext -enc UTF-8 "$work/out.pdf" "$work/pdf.txt" 2>/dev/null || : >"$work/pdf.txt"
    read -r share count missing < <(python3 "$root/bench/office/pdf_word_share.py" "$work/src.html" "$work/pdf.txt")
    ours=$(pages_of "$work/out.pdf")
    lo=$(lo_pages "$file" "$folder")
    ratio=-
    if [ "$lo" != - ] && [ -n "$lo" ] && [ "$lo" -gt 0 ]; then
      ratio=$(awk -v a="$ours" -v b="$lo" 'BEGIN {printf "%.2f", a / b}')
    fi
    printf '%-40s %7s %6s %5s %5s %6s  %s\n' "$name" "$count" "$share" "$ours" "${lo:--}" "$ratio" "${missing:-}"
    echo "$share $count $ours $ratio" >>"$work/$folder.rows"
  done
  python3 - "$folder" "$work/$folder.rows" >>"$summary" <<'EOF'
import statistics, sys
folder, rows = sys.argv[1], [l.split() for l in open(sys.argv[2])]
if rows:
    shares = [float(r[0]) for r in rows]
    ratios = [float(r[3]) for r in rows if r[3] != "-"]
    within = sum(0.8 <= r <= 1.2 for r in ratios)
    print(f"{folder:8} files {len(rows):3}  word share median {statistics.median(shares):.4f}"
          f" worst {min(shares):.4f}  pages within 20%: {within} of {len(ratios)}"
          + (f", ratio median {statistics.median(ratios):.2f} range {min(ratios):.2f}-{max(ratios):.2f}"
             if ratios else ""))
EOF
done
echo
cat "$summary"
