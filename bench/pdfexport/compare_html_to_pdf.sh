#!/usr/bin/env bash
# compare_html_to_pdf.sh [PAGE...]: generates the benchmark pages
# (generate_docs) and converts each one with html_to_pdf_run, wkhtmltopdf
# and WeasyPrint, the tools taking turns; prints a table of wall seconds
# (the median of the runs) and peak resident memory (the largest) per tool
# with the ratios ours / other, and the page count of every PDF.
#
# PAGE names pages without .html (default: all of them). Environment:
#   BUILD_DIR   the build tree (default: build/ of the repository)
#   HTML_TO_PDF_RUN  our converter (default: BUILD_DIR/bench/pdfexport/html_to_pdf_run)
#   SKIP_TOOLS  reference tools left out, e.g. "weasyprint"
#   TIME_LIMIT  seconds one run may take before it is stopped (default 600)
#   RUNS        runs per tool and page (default 1); timings on a shared
#               machine vary by a fifth from run to run
#   KEEP_DIR    keeps the pages and PDFs in this folder instead of a temporary one
# A tool that is not installed shows "-"; a run that is stopped shows
# "over N s". Needs /usr/bin/time and pdfinfo; wkhtmltopdf and weasyprint
# come with scripts/install-packages.sh --bench.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_DIR:-$root/build}
ours=${HTML_TO_PDF_RUN:-$build/bench/pdfexport/html_to_pdf_run}
generator=$build/bench/pdfexport/generate_docs
limit=${TIME_LIMIT:-600}
for tool in "$ours" "$generator"; do
  [ -x "$tool" ] || { echo "compare_html_to_pdf.sh: $tool is not built" >&2; exit 2; }
done
[ -x /usr/bin/time ] || { echo "compare_html_to_pdf.sh: needs /usr/bin/time" >&2; exit 2; }

if [ -n "${KEEP_DIR:-}" ]; then
  work=$KEEP_DIR
  mkdir -p "$work"
else
  work=$(mktemp -d)
  trap 'rm -rf -- "$work"' EXIT
fi
export QT_QPA_PLATFORM=offscreen
"$generator" "$work"

pages=("$@")
if [ ${#pages[@]} -eq 0 ]; then
  pages=(doc_page long_page huge_page soup_page soup_1200k soup_2500k big_soup link_soup link_soup_2048k link_soup_4096k deep_inline nested_blocks siblings
    one_cell_20000 one_cell_60000 empty_floats one_paragraph one_paragraph_20m small_tables scripts rows_5000 rows_20000 rows_80000)
fi

# run NAME COMMAND...: runs one conversion under the time limit; prints
# "SECONDS MB PAGES", or "over LIMIT s" / "failed(STATUS)" with "-".
run() {
  local pdf=$1
  shift
  local status=0
  rm -f -- "$pdf"
  timeout --kill-after=10 "$limit" /usr/bin/time -f '%e %M' -o "$work/time" "$@" > /dev/null 2>&1 || status=$?
  if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
    echo "over-${limit}s - -"
  elif [ "$status" -ne 0 ] || [ ! -s "$pdf" ]; then
    echo "failed($status) - -"
  else
    local secs kb count
    read -r secs kb < <(tail -n 1 "$work/time")
    count=$(pdfinfo "$pdf" 2> /dev/null | awk '/^Pages:/ { print $2 }')
    echo "$secs $((kb / 1024)) ${count:--}"
  fi
}

# median RESULT...: the run of median seconds, with the largest memory of
# all runs; the first stopped or failed run when there is one.
median() {
  printf '%s\n' "$@" | awk '
    $1 !~ /^[0-9.]+$/ { if (bad == "") bad = $0; next }
    { secs[++n] = $1; if ($2 > mb) mb = $2; pages = $3 }
    END {
      if (bad != "") { print bad; exit }
      for (i = 2; i <= n; ++i)
        for (j = i; j > 1 && secs[j - 1] > secs[j]; --j) { t = secs[j]; secs[j] = secs[j - 1]; secs[j - 1] = t }
      print secs[int((n + 1) / 2)], mb, pages
    }'
}

ratio() {
  awk -v a="$1" -v b="$2" 'BEGIN { if (a + 0 > 0 && b + 0 > 0) printf "%.2f", a / b; else printf "-" }'
}

printf '| page | size | ours s | ours MB | pages | wkhtmltopdf s | MB | pages | time ours/wk | rss ours/wk | WeasyPrint s | MB | pages | time ours/weasy | rss ours/weasy |\n'
printf '|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n'
for page in "${pages[@]}"; do
  src=$work/$page.html
  [ -f "$src" ] || { echo "compare_html_to_pdf.sh: no page $page" >&2; exit 2; }
  size=$(( $(stat -c %s "$src") / 1024 ))KB
  ours_runs=() wk_runs=() weasy_runs=()
  for ((i = 0; i < ${RUNS:-1}; ++i)); do
    ours_runs+=("$(run "$work/$page-ours.pdf" "$ours" "$src" "$work/$page-ours.pdf")")
    if command -v wkhtmltopdf > /dev/null && [[ " ${SKIP_TOOLS:-} " != *" wkhtmltopdf "* ]]; then
      wk=(wkhtmltopdf -q --enable-local-file-access "$src" "$work/$page-wk.pdf")
      result=$(run "$work/$page-wk.pdf" "${wk[@]}")
      # A build of wkhtmltopdf that needs an X server gets a virtual one.
      if [[ $result == failed* ]] && command -v xvfb-run > /dev/null; then
        result=$(run "$work/$page-wk.pdf" xvfb-run -a "${wk[@]}")
      fi
      wk_runs+=("$result")
    fi
    if command -v weasyprint > /dev/null && [[ " ${SKIP_TOOLS:-} " != *" weasyprint "* ]]; then
      weasy_runs+=("$(run "$work/$page-weasy.pdf" weasyprint "$src" "$work/$page-weasy.pdf")")
    fi
  done
  read -r o_s o_mb o_p < <(median "${ours_runs[@]}")
  w_s=- w_mb=- w_p=-
  [ ${#wk_runs[@]} -eq 0 ] || read -r w_s w_mb w_p < <(median "${wk_runs[@]}")
  p_s=- p_mb=- p_p=-
  [ ${#weasy_runs[@]} -eq 0 ] || read -r p_s p_mb p_p < <(median "${weasy_runs[@]}")
  printf '| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n' "$page" "$size" \
    "$o_s" "$o_mb" "$o_p" "$w_s" "$w_mb" "$w_p" "$(ratio "$o_s" "$w_s")" "$(ratio "$o_mb" "$w_mb")" \
    "$p_s" "$p_mb" "$p_p" "$(ratio "$o_s" "$p_s")" "$(ratio "$o_mb" "$p_mb")"
done
