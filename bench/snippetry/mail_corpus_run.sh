#!/usr/bin/env bash
# Runs mail_to_html_run --text over real mail files and compares what it
# reads with other readers: Python's email package for EML, msgconvert's
# EML of an MSG file read the same way, the tnef tool for TNEF streams.
# Prints per format: files, opened, refused with a message, header
# agreement (From, To, Subject, Date), attachment agreement (names and
# sizes) and body recall (share of the reference's body words we give).
#
#   bench/snippetry/mail_corpus_run.sh [FOLDER...]
#
# Folders default to ../shared/corpus/eml and ../shared/corpus/msg; files
# are taken by extension (.eml .msg .tnef .dat .vcf) from each folder.
# TOOL names the tool (default: the first mail_to_html_run under build/).
set -euo pipefail
cd "$(dirname "$0")/../.."
tool=${TOOL:-$(find build -name mail_to_html_run -type f | head -1)}
[ -x "$tool" ] || { echo "no mail_to_html_run: build it first" >&2; exit 2; }
command -v msgconvert > /dev/null || bash scripts/install-packages.sh --bench
command -v tnef > /dev/null || bash scripts/install-packages.sh --bench
[ $# -gt 0 ] || set -- ../shared/corpus/eml ../shared/corpus/msg
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for folder in "$@"; do
  find "$folder" -maxdepth 1 -type f \( -iname '*.eml' -o -iname '*.msg' -o -iname '*.tnef' -o -iname '*.dat' \
    -o -iname '*.vcf' \) -exec realpath {} + | sort
done > "$work/files"

n=0
while IFS= read -r file; do
  n=$((n + 1))
  out="$work/$n"
  mkdir -p "$out"
  printf '%s\n' "$file" > "$out/source"
  if QT_QPA_PLATFORM=offscreen timeout 120 "$tool" --text "$file" "$out/ours.txt" 2> "$out/line"; then
    echo 0 > "$out/code"
  else
    echo $? > "$out/code"
  fi
  case "${file,,}" in
    *.msg) (cd "$out" && timeout 120 msgconvert --outfile ref.eml "$file" > /dev/null 2>&1) || true ;;
    *.tnef|*.dat)
      mkdir -p "$out/tnef"
      timeout 120 tnef --overwrite -C "$out/tnef" "$file" > /dev/null 2>&1 || true ;;
    *) cp "$file" "$out/ref.eml" ;;
  esac
done < "$work/files"

python3 - "$work" <<'PY'
import email, email.policy, email.utils, html, os, re, sys
from collections import Counter

work = sys.argv[1]

def words(text):
    return re.findall(r"\w+", text.lower())

def addresses(text):
    return sorted(a.lower() for _, a in email.utils.getaddresses([text]) if a)

def norm(text):
    return " ".join(text.split())

def utc_date(text):
    try:
        d = email.utils.parsedate_to_datetime(text)
    except (TypeError, ValueError, IndexError):
        return ""
    if d is None:
        return ""
    if d.tzinfo is None:
        return d.strftime("%Y-%m-%dT%H:%M:%S")
    return d.astimezone(email.utils.datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ")

def reference_eml(path):
    with open(path, "rb") as f:
        msg = email.message_from_binary_file(f, policy=email.policy.default)
    heads = {k: str(msg.get(k, "") or "") for k in ("From", "To", "Subject", "Date")}
    atts = []
    for part in msg.iter_attachments():
        payload = part.get_payload(decode=True)
        if part.get_content_type() == "message/rfc822":
            payload = part.get_payload()[0].as_bytes() if part.get_payload() else b""
        atts.append((part.get_filename() or "", len(payload or b"")))
    body = msg.get_body(preferencelist=("plain", "html"))
    text = ""
    if body is not None:
        try:
            text = body.get_content()
        except (LookupError, ValueError):
            text = body.get_payload(decode=True).decode("latin-1")
        if body.get_content_type() == "text/html":
            text = html.unescape(re.sub(r"(?s)<(script|style).*?</\1>|<[^>]+>", " ", text))
    return heads, atts, text

def ours(path):
    heads, atts, body = {}, [], ""
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    head, _, body = text.partition("\n\n")
    for line in head.split("\n"):
        name, _, value = line.partition(": ")
        if name == "Attachment":
            m = re.match(r"(.*) \((\d+|no content)\)$", value)
            atts.append((m.group(1), int(m.group(2)) if m and m.group(2).isdigit() else -1) if m else (value, -1))
        elif name:
            heads[name] = value
    return heads, atts, body

rows = {}
for entry in sorted(os.listdir(work), key=lambda e: int(e) if e.isdigit() else 0):
    d = os.path.join(work, entry)
    if not os.path.isdir(d):
        continue
    source = open(os.path.join(d, "source")).read().strip()
    ext = os.path.splitext(source)[1].lower().lstrip(".")
    fmt = {"dat": "tnef"}.get(ext, ext)
    r = rows.setdefault(fmt, Counter())
    r["files"] += 1
    code = int(open(os.path.join(d, "code")).read())
    line = open(os.path.join(d, "line"), errors="replace").read().strip()
    if code != 0:
        r["refused" if line else "failed silently"] += 1
        print(f"  {fmt} refused ({code}): {line}", file=sys.stderr)
        continue
    r["opened"] += 1
    if fmt == "vcf":
        continue
    mine_heads, mine_atts, mine_body = ours(os.path.join(d, "ours.txt"))
    ref = os.path.join(d, "ref.eml")
    if fmt == "tnef":
        folder = os.path.join(d, "tnef")
        ref_atts = sorted((n, os.path.getsize(os.path.join(folder, n))) for n in os.listdir(folder))
        r["att files"] += 1
        r["att agree"] += sorted(mine_atts) == ref_atts
        continue
    if not os.path.exists(ref):
        r["no reference"] += 1
        continue
    ref_heads, ref_atts, ref_body = reference_eml(ref)
    checks = {
        "From": addresses(ref_heads["From"]) == addresses(mine_heads.get("From", "")),
        "To": addresses(ref_heads["To"]) == addresses(mine_heads.get("To", "")),
        "Subject": norm(ref_heads["Subject"]) == norm(mine_heads.get("Subject", "")),
        "Date": utc_date(ref_heads["Date"]) == mine_heads.get("Date", ""),
    }
    for name, ok in checks.items():
        r["head checks"] += 1
        r["head agree"] += ok
        if not ok:
            print(f"  {fmt} {name} differs in {os.path.basename(source)}", file=sys.stderr)
    r["att files"] += 1
    same = sorted(ref_atts) == sorted(mine_atts)
    r["att agree"] += same
    if not same:
        print(f"  {fmt} attachments differ in {os.path.basename(source)}: {sorted(ref_atts)} vs {sorted(mine_atts)}",
              file=sys.stderr)
    want = Counter(words(ref_body))
    have = Counter(words(mine_body))
    r["ref words"] += sum(want.values())
    r["found words"] += sum(min(c, have[w]) for w, c in want.items())

def share(a, b):
    return f"{100.0 * a / b:.1f}%" if b else "-"

print(f"{'format':<7}{'files':>6}{'opened':>8}{'refused':>9}{'headers':>10}{'attachments':>13}{'body recall':>13}")
for fmt, r in sorted(rows.items()):
    print(f"{fmt:<7}{r['files']:>6}{r['opened']:>8}{r['refused']:>9}"
          f"{share(r['head agree'], r['head checks']):>10}"
          f"{str(r['att agree']) + '/' + str(r['att files']):>13}"
          f"{share(r['found words'], r['ref words']):>13}")
PY
