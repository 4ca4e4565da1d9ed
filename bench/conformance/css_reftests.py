#!/usr/bin/env python3
"""css_reftests.py [--make-chromium-list] [FOLDER...]: renders the static
reftests of the CSS suites in ../shared/conformance (a test page with
<link rel="match">) and their references with htlayout at 800 x 600 and
prints, per folder, how many render like their reference (at most 50
pixels of which a channel differs by more than 8). FOLDER names folders
below the suite root (default: the CSS 2.1 layout folders and
css-flexbox-1).

Chromium is the control: a test it fails is not one to count against us.
--make-chromium-list renders the folders' tests with headless Chromium and
writes the tests it passes to chromium_passes.txt beside this script (made
once and committed: CHROMIUM_JOBS parallel browsers, default 3); later runs
print, per folder listed there, the tests, Chromium's passes, ours and ours
among Chromium's.

Environment: HTLAYOUT the program (default build/tests/pressbench/layout/
htlayout), CONFORMANCE_DIR the suite root (default ../shared/conformance),
JOBS parallel renders (default: all cores; failures are rendered once
more with a quarter of them), LIST_FILE writes one line per
test ("folder/test pass|fail") for comparing two runs.
Needs ImageMagick's compare (scripts/install-packages.sh installs it)."""
import base64
import concurrent.futures
import fcntl
import hashlib
import json
import os
import re
import select
import subprocess
import sys
import tempfile
import threading

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SUITE = os.environ.get("CONFORMANCE_DIR", os.path.join(ROOT, "..", "shared", "conformance"))
HTLAYOUT = os.environ.get("HTLAYOUT", os.path.join(ROOT, "build", "tests", "pressbench", "layout", "htlayout"))
CHROMIUM = os.environ.get("CHROMIUM", "chromium")
CHROMIUM_LIST = os.path.join(os.path.dirname(os.path.abspath(__file__)), "chromium_passes.txt")
DEFAULT = ["css21/normal-flow", "css21/floats", "css21/floats-clear", "css21/margin-padding-clear",
           "css21/box-display", "css21/linebox", "css21/positioning", "css21/tables", "css-flexbox-1"]
SKIPPED_FLAGS = {"interact", "paged", "animated", "userstyle", "font", "speech", "scroll", "dom",
                 "HTMLonly", "nonHTML"}
MATCH = re.compile(r'<link[^>]*rel=["\']?match["\']?[^>]*>', re.I)
HREF = re.compile(r'href=["\']([^"\']+)["\']', re.I)
# A test passes when at most this many pixels differ from its reference.
MAX_DIFFERING = 50
# The flags meta tag, with its attributes in either order.
META = re.compile(r'<meta\b[^>]*>', re.I)
FLAGS_NAME = re.compile(r'\bname=["\']flags["\']', re.I)
CONTENT = re.compile(r'\bcontent=["\']([^"\']*)["\']', re.I)


def flags_of(text):
    for tag in META.findall(text):
        content = CONTENT.search(tag)
        if FLAGS_NAME.search(tag) and content:
            return set(content.group(1).split())
    return set()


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
        if SKIPPED_FLAGS & flags_of(text):
            continue
        href = HREF.search(links[0])
        if href:
            # A browser strips the white space around a link's address.
            yield path, os.path.normpath(os.path.join(base, href.group(1).strip()))


def htlayout(page, out):
    return [HTLAYOUT, "--width", "800", "--height", "600", "--png", out, page]


def high_pipe():
    """A pipe whose ends stay clear of the descriptors 3 and 4 the browser reads and writes."""
    ends = os.pipe()
    high = tuple(fcntl.fcntl(fd, fcntl.F_DUPFD_CLOEXEC, 10) for fd in ends)
    for fd in ends:
        os.close(fd)
    return high


class Chromium:
    """One headless Chromium per worker thread, driven over its DevTools pipe
    (a browser start per page costs seconds): 800 x 600, scrollbars hidden."""

    def __init__(self, env, profile):
        self.to_browser_r, self.to_browser = high_pipe()
        self.from_browser, self.from_browser_w = high_pipe()
        args = [CHROMIUM, "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run", "--hide-scrollbars",
                "--force-device-scale-factor=1", "--window-size=800,600", "--remote-debugging-pipe",
                "--user-data-dir=" + profile, "about:blank"]
        self.proc = subprocess.Popen(
            ["bash", "-c", f'exec "$0" "$@" 3<&{self.to_browser_r} 4>&{self.from_browser_w}'] + args, env=env,
            pass_fds=(self.to_browser_r, self.from_browser_w), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(self.to_browser_r)
        os.close(self.from_browser_w)
        self.buffer, self.next_id, self.events = b"", 0, []
        target = self.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        self.session = self.call("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        self.call("Page.enable", session=True)
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": 800, "height": 600, "deviceScaleFactor": 1, "mobile": False}, session=True)

    def message(self, timeout):
        while b"\0" not in self.buffer:
            ready, _, _ = select.select([self.from_browser], [], [], timeout)
            chunk = os.read(self.from_browser, 1 << 20) if ready else b""
            if not chunk:
                raise TimeoutError("no answer from the browser")
            self.buffer += chunk
        text, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(text)

    def call(self, method, params=None, session=False, timeout=30):
        self.next_id += 1
        request = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            request["sessionId"] = self.session
        os.write(self.to_browser, json.dumps(request).encode() + b"\0")
        while True:
            answer = self.message(timeout)
            if answer.get("id") == self.next_id:
                if "error" in answer:
                    raise RuntimeError(answer["error"])
                return answer.get("result", {})
            self.events.append(answer.get("method"))

    def screenshot(self, page, png):
        self.events = []
        self.call("Page.navigate", {"url": "file://" + page}, session=True)
        while "Page.loadEventFired" not in self.events:
            self.events.append(self.message(30).get("method"))
        self.call("Runtime.evaluate", {"expression": "document.fonts.ready.then(() => 1)", "awaitPromise": True},
                  session=True)
        data = self.call("Page.captureScreenshot", {"format": "png"}, session=True)["data"]
        with open(png, "wb") as f:
            f.write(base64.b64decode(data))

    def close(self):
        self.proc.kill()
        self.proc.wait()
        os.close(self.to_browser)
        os.close(self.from_browser)


BROWSERS = threading.local()


def chromium(page, out):
    """Renders page into out/page-1.png with this thread's browser; None: no command to run."""
    env = BROWSERS.env
    for _ in range(2):
        try:
            if getattr(BROWSERS, "browser", None) is None:
                BROWSERS.browser = Chromium(env, tempfile.mkdtemp(prefix="profile-", dir=BROWSERS.work))
            BROWSERS.browser.screenshot(page, os.path.join(out, "page-1.png"))
            return None
        except (OSError, TimeoutError, RuntimeError, KeyError, ValueError):
            if getattr(BROWSERS, "browser", None) is not None:
                BROWSERS.browser.close()
            BROWSERS.browser = None
    return None


def render(page, out_root, env, command=htlayout):
    out = os.path.join(out_root, hashlib.sha1(page.encode()).hexdigest())
    png = os.path.join(out, "page-1.png")
    if not os.path.exists(png):
        os.makedirs(out, exist_ok=True)
        args = command(page, out)
        try:
            if args:
                subprocess.run(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
        except subprocess.TimeoutExpired:
            pass
    return png if os.path.exists(png) else None


def differing_pixels(a, b):
    """Pixels of which some channel differs by more than 8 (of 255); None
    when the images cannot be compared (their sizes differ)."""
    r = subprocess.run(["compare", "-metric", "AE", a, b, "null:"], capture_output=True, text=True)
    exact = r.stderr.strip().split(" ")[0]
    if exact == "0":
        return 0
    if not re.fullmatch(r"[0-9.e+]+", exact):
        return None
    r = subprocess.run(["convert", a, b, "-alpha", "off", "-compose", "difference", "-composite", "-separate",
                        "-evaluate-sequence", "max", "-threshold", f"{8.5 / 255 * 100:.4f}%",
                        "-format", "%[fx:mean*w*h]", "info:"], capture_output=True, text=True)
    try:
        return round(float(r.stdout.strip()))
    except ValueError:
        return None


def passes(test, ref, out_root, env, command=htlayout):
    a, b = render(test, out_root, env, command), render(ref, out_root, env, command)
    if not a or not b:
        return False
    n = differing_pixels(a, b)
    return n is not None and n <= MAX_DIFFERING


def case_name(folder, case):
    return f"{folder}/{os.path.basename(case[0])}"


def read_chromium_list():
    """The folders the list covers and the tests Chromium passes."""
    folders, good = set(), set()
    if os.path.exists(CHROMIUM_LIST):
        with open(CHROMIUM_LIST) as f:
            for line in f:
                line = line.strip()
                if line.startswith("# folder "):
                    folders.add(line[len("# folder "):])
                elif line and not line.startswith("#"):
                    good.add(line)
    return folders, good


def make_chromium_list(folders, work, env):
    jobs = int(os.environ.get("CHROMIUM_JOBS", 3))
    old_folders, old_good = read_chromium_list()
    lines = []
    BROWSERS.env, BROWSERS.work = env, work

    def start(env=env, work=work):
        BROWSERS.env, BROWSERS.work = env, work

    with concurrent.futures.ThreadPoolExecutor(jobs, initializer=start) as pool:
        for folder in folders:
            cases = list(tests_of(folder))
            results = list(pool.map(lambda c: passes(c[0], c[1], work, env, chromium), cases))
            print(f"{folder:28} {sum(results):5} of {len(cases):5} pass in Chromium", flush=True)
            lines += [f"# folder {folder}"] + [case_name(folder, c) for c, ok in zip(cases, results) if ok]
    # folders not rendered this time keep their lines
    for folder in sorted(old_folders - set(folders)):
        lines += [f"# folder {folder}"] + sorted(t for t in old_good if t.startswith(folder + "/")
                                                 and "/" not in t[len(folder) + 1:])
    with open(CHROMIUM_LIST, "w") as f:
        f.write("# Reftests headless Chromium passes (css_reftests.py --make-chromium-list)\n")
        f.write("\n".join(lines) + "\n")


def main():
    args = sys.argv[1:]
    make_list = "--make-chromium-list" in args
    folders = [a for a in args if a != "--make-chromium-list"] or DEFAULT
    work = tempfile.mkdtemp(prefix="reftests-")
    conf = os.path.join(work, "fonts.conf")
    with open(conf, "w") as f:
        f.write('<?xml version="1.0"?><!DOCTYPE fontconfig SYSTEM "fonts.dtd"><fontconfig>'
                '<include ignore_missing="yes">/etc/fonts/fonts.conf</include>'
                f'<dir>{os.path.join(SUITE, "fonts")}</dir><cachedir>{work}/cache</cachedir></fontconfig>')
    env = dict(os.environ, FONTCONFIG_FILE=conf, QT_QPA_PLATFORM="offscreen")
    if make_list:
        make_chromium_list(folders, work, env)
        return
    control_folders, control = read_chromium_list()
    jobs = int(os.environ.get("JOBS", os.cpu_count() or 4))
    lines = []
    total = [0, 0, 0, 0]
    print(f"{'folder':28} {'tests':>5} {'Chromium':>8} {'ours':>5} {'ours of Chromium':>16}")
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
            names = [case_name(folder, c) for c in cases]
            if folder in control_folders:
                theirs = sum(n in control for n in names)
                both = sum(ok and n in control for n, ok in zip(names, results))
                control_text = f"{theirs:8} {good:5} {both:9} of {theirs:<6}"
                total[2] += theirs
                total[3] += both
            else:
                control_text = f"{'-':>8} {good:5} {'-':>16}"
            total[0] += good
            total[1] += len(cases)
            print(f"{folder:28} {len(cases):5} {control_text}", flush=True)
            lines += [f"{n} {'pass' if ok else 'fail'}" for n, ok in zip(names, results)]
    print(f"{'all':28} {total[1]:5} {total[2]:8} {total[0]:5} {total[3]:9} of {total[2]:<6}")
    if os.environ.get("LIST_FILE"):
        with open(os.environ["LIST_FILE"], "w") as f:
            f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
