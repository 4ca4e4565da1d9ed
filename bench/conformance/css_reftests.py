#!/usr/bin/env python3
"""css_reftests.py [FOLDER...]: renders the static reftests of the CSS suites
in ../shared/conformance (a test page with <link rel="match">) and their
references with htlayout at 800 x 600 and prints, per folder, how many render
exactly like their reference. FOLDER names folders below the suite root
(default: the CSS 2.1 layout folders and css-flexbox-1).

Environment: HTLAYOUT the program (default build/tests/pressbench/layout/
htlayout), CONFORMANCE_DIR the suite root (default ../shared/conformance),
JOBS parallel renders (default: all cores; failures are rendered once
more with a quarter of them), LIST_FILE writes one line per
test ("folder/test pass|fail") for comparing two runs.
Needs ImageMagick's compare (scripts/install-packages.sh installs it)."""
import concurrent.futures
import hashlib
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SUITE = os.environ.get("CONFORMANCE_DIR", os.path.join(ROOT, "..", "shared", "conformance"))
HTLAYOUT = os.environ.get("HTLAYOUT", os.path.join(ROOT, "build", "tests", "pressbench", "layout", "htlayout"))
DEFAULT = ["css21/normal-flow", "css21/floats", "css21/floats-clear", "css21/margin-padding-clear",
           "css21/box-display", "css21/linebox", "css21/positioning", "css21/tables", "css-flexbox-1"]
SKIPPED_FLAGS = {"interact", "paged", "animated", "userstyle", "font", "speech", "scroll", "dom",
                 "HTMLonly", "nonHTML"}
MATCH = re.compile(r'<link[^>]*rel=["\']?match["\']?[^>]*>', re.I)
HREF = re.compile(r'href=["\']([^"\']+)["\']', re.I)
FLAGS = re.compile(r'<meta[^>]*name=["\']flags["\'][^>]*content=["\']([^"\']*)["\']', re.I)


def tests_of(folder):
    base = os.path.join(SUITE, folder)
    for name in sorted(os.listdir(base)):
        path = os.path.join(base, name)
        if not os.path.isfile(path) or not name.endswith((".htm", ".html", ".xht", ".xhtml")):
            continue
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        links = MATCH.findall(text)
        if len(links) != 1 or re.search(r'rel=["\']?mismatch', text, re.I):
            continue
        flags = FLAGS.search(text)
        if flags and SKIPPED_FLAGS & set(flags.group(1).split()):
            continue
        href = HREF.search(links[0])
        if href:
            yield path, os.path.normpath(os.path.join(base, href.group(1)))


def render(page, out_root, env):
    out = os.path.join(out_root, hashlib.sha1(page.encode()).hexdigest())
    png = os.path.join(out, "page-1.png")
    if not os.path.exists(png):
        os.makedirs(out, exist_ok=True)
        try:
            subprocess.run([HTLAYOUT, "--width", "800", "--height", "600", "--png", out, page], env=env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
        except subprocess.TimeoutExpired:
            pass
    return png if os.path.exists(png) else None


def passes(test, ref, out_root, env):
    a, b = render(test, out_root, env), render(ref, out_root, env)
    if not a or not b:
        return False
    r = subprocess.run(["compare", "-metric", "AE", a, b, "null:"], capture_output=True, text=True)
    return r.stderr.strip().split(" ")[0] == "0"


def main():
    folders = sys.argv[1:] or DEFAULT
    work = tempfile.mkdtemp(prefix="reftests-")
    conf = os.path.join(work, "fonts.conf")
    with open(conf, "w") as f:
        f.write('<?xml version="1.0"?><!DOCTYPE fontconfig SYSTEM "fonts.dtd"><fontconfig>'
                '<include ignore_missing="yes">/etc/fonts/fonts.conf</include>'
                f'<dir>{os.path.join(SUITE, "fonts")}</dir><cachedir>{work}/cache</cachedir></fontconfig>')
    env = dict(os.environ, FONTCONFIG_FILE=conf, QT_QPA_PLATFORM="offscreen")
    jobs = int(os.environ.get("JOBS", os.cpu_count() or 4))
    lines = []
    total = [0, 0]
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        for folder in folders:
            cases = list(tests_of(folder))
            results = list(pool.map(lambda c: passes(c[0], c[1], work, env), cases))
            # A loaded machine makes some renders differ: failures get a second,
            # fresh render with few jobs at a time.
            retry = [i for i, ok in enumerate(results) if not ok]
            fresh = os.path.join(work, "retry-" + folder.replace("/", "-"))
            with concurrent.futures.ThreadPoolExecutor(max(1, jobs // 4)) as slow:
                again = list(slow.map(lambda i: passes(cases[i][0], cases[i][1], fresh, env), retry))
            for i, ok in zip(retry, again):
                results[i] = ok
            good = sum(results)
            total[0] += good
            total[1] += len(cases)
            print(f"{folder:28} {good:5} of {len(cases):5} pass ({100 * good / max(1, len(cases)):.0f}%)", flush=True)
            lines += [f"{folder}/{os.path.basename(c[0])} {'pass' if ok else 'fail'}" for c, ok in zip(cases, results)]
    print(f"{'all':28} {total[0]:5} of {total[1]:5} pass")
    if os.environ.get("LIST_FILE"):
        with open(os.environ["LIST_FILE"], "w") as f:
            f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
