#!/usr/bin/env python3
"""corpus_run.py [DIR...]: converts every file of the corpus folders with
doc_to_html_run (HTML and --text) and doc_to_pdf_run, eight at a time under a
time limit, and measures how much of a reference text each output holds.

References are made once and cached in REF_DIR (default
${XDG_CACHE_HOME:-~/.cache}/axtools-corpus-ref/FOLDER/): LibreOffice's text
for text documents, its csv of every sheet for workbooks, pdftotext of its PDF
for presentations, pdftotext for PDF sources, pandoc's plain text for
Markdown, and the mail's own text parts for EML and MSG (msgconvert).

Recall is the share of the reference's distinct words of three or more
letters that the output holds (a reference word may be two to four words of
the output run together, as LibreOffice's text joins table cells; the error
values LibreOffice's recalculation writes into a sheet's csv are not words of
the source). Per folder it prints: files, converted,
refused with a message, failed, crashed, timed out, the median and 10th
percentile recall of the HTML, the text and the PDF, and the median of our
HTML time over the reference tool's (LibreOffice with its start-up; pandoc,
pdftotext or msgconvert where those make the reference). Every file below 0.95 (HTML) and every file
that did not convert is listed with the tool's line."""
import argparse
import concurrent.futures
import email
import email.policy
import os
import pathlib
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import unicodedata

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pdf_word_share import InnerText  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
SHEETS = {"xls", "xlsx", "xlsb", "ods", "csv"}
SLIDES = {"ppt", "pptx"}
MAIL = {"eml", "msg"}
WORD = re.compile(r"[^\W\d_]{3,}", re.UNICODE)
# Scripts written without spaces: a word counts when the output holds it anywhere.
UNSPACED = re.compile("[\u3040-\u30ff\u3400-\u9fff\uac00-\ud7af\u0e00-\u0e7f]")
REFUSAL = re.compile(r"encrypted|password", re.IGNORECASE)
# Error values of LibreOffice's own recalculation (a workbook's cached results
# are what its cells show): not words of the source.
LO_ERRORS = re.compile(r"#(?:NAME\?|VALUE!|REF!|DIV/0!|N/A|NULL!|NUM!)|Err:\d{3}")
LO_CSV = "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1"


def fold(text):
    text = unicodedata.normalize("NFKC", text).casefold()
    return re.sub("[\u00ad\u200b\u200c\u200d\u2060\ufeff]", "", text)


def html_text(data):
    parser = InnerText()
    parser.feed(data)
    return "".join(parser.parts)


def read(path):
    try:
        return pathlib.Path(path).read_text(encoding="utf-8", errors="replace")
    except OSError:
        return ""


def recall(reference, ours):
    wanted = set(WORD.findall(fold(reference)))
    if not wanted:
        return None
    ours = fold(ours)
    tokens = WORD.findall(ours)
    have = set(tokens)
    # A reference that joins neighbouring words (cells, soft hyphens) finds
    # them as consecutive words of ours.
    for n in (2, 3, 4):
        have.update("".join(tokens[i:i + n]) for i in range(len(tokens) - n + 1))
    joined = re.sub(r"\s+", "", ours)
    found = sum(1 for w in wanted if w in have or (UNSPACED.search(w) and w in joined))
    return found / len(wanted)


class References:
    """Makes and caches each file's reference text; one LibreOffice profile per thread."""

    def __init__(self, root, work):
        self.root = pathlib.Path(root)
        self.work = pathlib.Path(work)
        self.local = threading.local()

    def soffice(self, args, outdir):
        if not hasattr(self.local, "profile"):
            self.local.profile = tempfile.mkdtemp(dir=self.work, prefix="lo")
        cmd = ["soffice", f"-env:UserInstallation=file://{self.local.profile}", "--headless",
               *args, "--outdir", str(outdir)]
        subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300, check=False)

    def make(self, path, folder, target):
        out = target.parent
        stem = path.stem
        if folder in ("pdf",):
            subprocess.run(["pdftotext", "-enc", "UTF-8", str(path), str(target)],
                           stderr=subprocess.DEVNULL, timeout=300, check=False)
        elif folder == "md":
            subprocess.run(["pandoc", "-f", "markdown", "-t", "plain", "-o", str(target), str(path)],
                           stderr=subprocess.DEVNULL, timeout=300, check=False)
        elif folder in MAIL:
            target.write_text(mail_text(path, self.work), encoding="utf-8")
        elif folder in SLIDES:
            self.soffice(["--convert-to", "pdf", str(path)], out)
            pdf = out / f"{stem}.pdf"
            if pdf.exists():
                subprocess.run(["pdftotext", "-enc", "UTF-8", str(pdf), str(target)],
                               stderr=subprocess.DEVNULL, timeout=300, check=False)
                pdf.unlink()
        elif folder in SHEETS:
            sheets = out / f".{stem}.sheets"
            sheets.mkdir(exist_ok=True)
            self.soffice(["--convert-to", LO_CSV, str(path)], sheets)
            parts = sorted(sheets.glob("*.csv"))
            if parts:
                target.write_text("\n".join(read(p) for p in parts), encoding="utf-8")
            shutil.rmtree(sheets, ignore_errors=True)
        else:
            self.soffice(["--convert-to", "txt:Text (encoded):UTF8", str(path)], out)
            made = out / f"{stem}.txt"
            if made.exists() and made != target:
                made.replace(target)

    def text(self, path, folder):
        """The reference text and LibreOffice's (or the reference tool's) time; "" when none opens it."""
        target = self.root / folder / (path.name + ".ref.txt")
        timing = target.with_suffix(".time")
        if not target.exists():
            target.parent.mkdir(parents=True, exist_ok=True)
            start = time.monotonic()
            try:
                self.make(path, folder, target)
            except (subprocess.TimeoutExpired, OSError):
                pass
            timing.write_text(f"{time.monotonic() - start:.3f}")
            if not target.exists():
                target.write_text("")
        return read(target), float(read(timing) or 0)


def mail_text(path, work):
    if path.suffix.lower() == ".msg":
        eml = pathlib.Path(tempfile.mkdtemp(dir=work)) / "m.eml"
        subprocess.run(["msgconvert", "--outfile", str(eml), str(path)],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120, check=False)
        if not eml.exists():
            return ""
        path = eml
    with open(path, "rb") as f:
        msg = email.message_from_binary_file(f, policy=email.policy.default)
    parts = [str(msg.get(h, "")) for h in ("From", "To", "Cc", "Subject")]
    for part in msg.walk():
        kind = part.get_content_type()
        if kind in ("text/plain", "text/html") and not part.is_attachment():
            try:
                body = part.get_content()
            except (LookupError, ValueError):
                continue
            parts.append(html_text(body) if kind == "text/html" else body)
    return "\n".join(parts)


def run(cmd, limit):
    start = time.monotonic()
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    try:
        done = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=limit, env=env)
    except subprocess.TimeoutExpired:
        return "timeout", "", limit
    line = done.stderr.decode("utf-8", "replace").strip().splitlines()
    line = line[-1] if line else ""
    rc = done.returncode
    # A file that is encrypted is refused, with the reason, as no converter is.
    said_why = rc == 1 and REFUSAL.search(line)
    state = ("converted" if rc in (0, 3) else "refused" if rc == 2 or said_why else "failed" if rc == 1
             else "crashed")
    return state, line, time.monotonic() - start


def convert(path, folder, tools, refs, limit, work):
    out = pathlib.Path(tempfile.mkdtemp(dir=work))
    ref, lo_time = refs.text(path, folder)
    if folder in SHEETS:
        ref = LO_ERRORS.sub(" ", ref)
    state, line, took = run([tools["html"], str(path), str(out / "o.html")], limit)
    row = {"name": f"{folder}/{path.name}", "state": state, "line": line, "time": took,
           "lo_time": lo_time, "lo_opens": bool(ref.strip())}
    if state == "converted":
        row["html"] = recall(ref, html_text(read(out / "o.html")))
        if run([tools["html"], "--text", str(path), str(out / "o.txt")], limit)[0] == "converted":
            row["text"] = recall(ref, read(out / "o.txt"))
        if run([tools["pdf"], str(path), str(out / "o.pdf")], limit)[0] == "converted":
            subprocess.run(["pdftotext", "-enc", "UTF-8", str(out / "o.pdf"), str(out / "p.txt")],
                           stderr=subprocess.DEVNULL, timeout=300, check=False)
            row["pdf"] = recall(ref, read(out / "p.txt"))
    shutil.rmtree(out, ignore_errors=True)
    return row


def pct(values, q):
    values = sorted(v for v in values if v is not None)
    if not values:
        return "-"
    if q == 50:
        return f"{statistics.median(values):.3f}"
    return f"{values[min(len(values) - 1, int(len(values) * q / 100))]:.3f}"


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("dirs", nargs="*", help="corpus folders (default: every folder of ../shared/corpus)")
    ap.add_argument("--jobs", type=int, default=8)
    ap.add_argument("--limit", type=float, default=300, help="seconds per conversion")
    args = ap.parse_args()
    corpus = ROOT.parent / "shared" / "corpus"
    dirs = [pathlib.Path(d) for d in args.dirs] or sorted(p for p in corpus.iterdir() if p.is_dir())
    bindir = pathlib.Path(os.environ.get("BIN", ROOT / "build" / "bench" / "office"))
    tools = {"html": str(bindir / "doc_to_html_run"), "pdf": str(bindir / "doc_to_pdf_run")}
    for t in tools.values():
        if not os.access(t, os.X_OK):
            sys.exit(f"corpus_run: {t} is not built")
    cache = os.environ.get("REF_DIR") or os.path.join(
        os.environ.get("XDG_CACHE_HOME", os.path.expanduser("~/.cache")), "axtools-corpus-ref")
    with tempfile.TemporaryDirectory() as work:
        refs = References(cache, work)
        jobs = [(p, d.name) for d in dirs for p in sorted(d.iterdir()) if p.is_file() and not p.name.startswith(".")]
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            rows = list(pool.map(lambda j: convert(j[0], j[1], tools, refs, args.limit, work), jobs))
    report(rows)


def report(rows):
    folders = sorted({r["name"].split("/")[0] for r in rows})
    head = (f"{'format':8} {'files':>5} {'conv':>5} {'refused':>7} {'failed':>6} {'crash':>5} {'tmo':>4}"
            f"  {'html med/p10':>13} {'text med/p10':>13} {'pdf med/p10':>13} {'time/ref':>8}")
    print(head)
    for folder in folders:
        mine = [r for r in rows if r["name"].startswith(folder + "/")]
        count = {s: sum(r["state"] == s for r in mine) for s in ("converted", "refused", "failed", "crashed", "timeout")}
        cols = [f"{pct([r.get(k) for r in mine], 50)}/{pct([r.get(k) for r in mine], 10)}" for k in ("html", "text", "pdf")]
        ratios = [r["time"] / r["lo_time"] for r in mine if r["state"] == "converted" and r["lo_time"] > 0.05]
        ratio = f"{statistics.median(ratios):.3f}" if ratios else "-"
        print(f"{folder:8} {len(mine):5} {count['converted']:5} {count['refused']:7} {count['failed']:6}"
              f" {count['crashed']:5} {count['timeout']:4}  {cols[0]:>13} {cols[1]:>13} {cols[2]:>13} {ratio:>8}")
    print("\nfiles below 0.95 (html, text, pdf recall) or not converted:")
    for r in rows:
        low = any(r.get(k) is not None and r[k] < 0.95 for k in ("html", "text", "pdf"))
        if r["state"] != "converted" or low:
            vals = " ".join(f"{r[k]:.3f}" if r.get(k) is not None else "-" for k in ("html", "text", "pdf"))
            opens = "reference has text" if r["lo_opens"] else "no reference text"
            print(f"  {r['name']}: {r['state']} {vals} ({opens}) {r['line'][:160]}")


if __name__ == "__main__":
    main()
