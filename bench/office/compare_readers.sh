#!/usr/bin/env bash
# compare_readers.sh DIR: converts every file in DIR to HTML with
# doc_to_html_run, with LibreOffice and with pandoc (for the formats it
# reads) and prints one row per file and tool: wall seconds, peak resident
# memory, output size and the number of words in the output's text.
#
# DOC_TO_HTML_RUN names the program (default: build/bench/office/ of the
# repository). Needs /usr/bin/time, soffice and pandoc (scripts/install-packages.sh --bench).
set -euo pipefail

if [ $# -ne 1 ] || [ ! -d "$1" ]; then
  echo "usage: compare_readers.sh DIR" >&2
  exit 2
fi
src_dir=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
ours=${DOC_TO_HTML_RUN:-$root/build/bench/office/doc_to_html_run}
[ -x "$ours" ] || { echo "compare_readers.sh: $ours is not built" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

# The words of an HTML file's text, scripts and style sheets left out.
html_words() {
  python3 - "$1" <<'EOF'
import html.parser, sys

class Text(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.skip = 0
        self.words = 0
    def handle_starttag(self, tag, attrs):
        self.skip += tag in ("script", "style")
    def handle_endtag(self, tag):
        self.skip -= tag in ("script", "style") and self.skip > 0
    def handle_data(self, data):
        if not self.skip:
            self.words += len(data.split())

p = Text()
with open(sys.argv[1], encoding="utf-8", errors="replace") as f:
    p.feed(f.read())
print(p.words)
EOF
}

# The pandoc reader of a file, empty when pandoc reads no such format.
pandoc_format() {
  local ext=${1##*.}
  local fmt
  case ${ext,,} in
    md | markdown) fmt=markdown ;;
    htm | html) fmt=html ;;
    tex) fmt=latex ;;
    txt) fmt="" ;;
    *) fmt=${ext,,} ;;
  esac
  if [ -n "$fmt" ] && pandoc --list-input-formats | grep -qx "$fmt"; then
    echo "$fmt"
  fi
}

# row FILE TOOL OUTPUT STATUS: one line of the table from the time file.
row() {
  local file=$1 tool=$2 out=$3 status=$4
  local secs rss size words
  read -r secs rss < <(tail -n 1 "$work/time")
  if [ "$status" -eq 0 ] && [ -s "$out" ]; then
    size=$(stat -c %s "$out")
    words=$(html_words "$out")
  else
    size="failed($status)"
    words=-
  fi
  printf '%-28s %-12s %8s %10s %12s %8s\n' "$file" "$tool" "$secs" "$((rss / 1024))" "$size" "$words"
}

# timed COMMAND...: runs the command under /usr/bin/time; its status.
timed() {
  /usr/bin/time -f '%e %M' -o "$work/time" "$@" >/dev/null 2>"$work/stderr"
}

printf '%-28s %-12s %8s %10s %12s %8s\n' file tool seconds "peak MB" "bytes" words
for path in "$src_dir"/*; do
  [ -f "$path" ] || continue
  name=$(basename -- "$path")
  stem=${name%.*}

  status=0
  timed "$ours" "$path" "$work/ours.html" || status=$?
  row "$name" doc_to_html "$work/ours.html" "$status"
  rm -f "$work/ours.html"

  mkdir -p "$work/lo"
  status=0
  timed soffice -env:UserInstallation="file://$work/profile" --headless --convert-to html \
    --outdir "$work/lo" "$path" || status=$?
  out="$work/lo/$stem.html"
  if [ "$status" -eq 0 ] && [ ! -s "$out" ]; then status=1; fi
  row "$name" libreoffice "$out" "$status"
  rm -rf "$work/lo"

  fmt=$(pandoc_format "$name")
  if [ -n "$fmt" ]; then
    status=0
    timed pandoc -f "$fmt" -t html -s --metadata title="$stem" -o "$work/pandoc.html" "$path" || status=$?
    row "$name" pandoc "$work/pandoc.html" "$status"
    rm -f "$work/pandoc.html"
  fi
done
