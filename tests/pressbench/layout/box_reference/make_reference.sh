#!/bin/bash
# Regenerates the stored browser geometry of the layout reference fixtures:
# for every fixtures/boxes/*.html, fixtures/browser/*.html and
# line_reference/*.html beside this folder (or the fixtures named as
# arguments) it writes NAME.tsv in htlayout's dump format (element boxes from
# getBoundingClientRect, lines from the client rects of the characters of
# their text nodes). Run by hand after changing a fixture, never in CI:
#   apt-get install -y chromium fonts-dejavu-core
#   tests/pressbench/layout/box_reference/make_reference.sh [FIXTURE.html...]
# The fixtures are laid out in an 800 x 600 viewport, the size htlayout's
# comparison suites use. Fixtures use DejaVu fonts only and body margin 0;
# they avoid lines that end within 0.5 px of their box (the engine's fit
# tests allow 0.5 px).
set -euo pipefail

Here=$(cd "$(dirname "$0")" && pwd)
Layout=$(dirname "$Here")
Width=800
Height=600
Browser=$(command -v chromium || command -v chromium-browser || true)
[ -n "$Browser" ] || { echo "chromium is not installed (apt-get install -y chromium)" >&2; exit 1; }

Work=$(mktemp -d)
trap 'rm -rf "$Work"' EXIT

# Runs the browser on Page with the window WindowHeight high.
Browse()
{
    local Page=$1 WindowHeight=$2
    rm -rf "$Work/profile"
    mkdir "$Work/profile"
    "$Browser" --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
        --disable-background-networking --disable-component-update --disable-sync \
        --user-data-dir="$Work/profile" --hide-scrollbars --force-device-scale-factor=1 \
        --window-size="$Width,$WindowHeight" --virtual-time-budget=3000 \
        --dump-dom "file://$Page" 2> "$Work/stderr.log" || true
}

# The window of a headless browser is higher than its viewport by the room of
# its (invisible) frame: measure it once.
cat > "$Work/probe.html" <<'PROBE'
<!DOCTYPE html><html><body><script>
document.body.innerHTML = '<pre id="viewport">' + innerHeight + '</pre>';
</script></body></html>
PROBE
Probed=$(Browse "$Work/probe.html" "$Height" | sed -n 's:.*<pre id="viewport">\([0-9]*\)</pre>.*:\1:p')
[ -n "$Probed" ] || { echo "the browser did not run:" >&2; cat "$Work/stderr.log" >&2; exit 1; }
WindowHeight=$((2 * Height - Probed))

Dump()
{
    local Fixture=$1 Out=$2 Page
    Page="$(dirname "$Fixture")/.reference-$(basename "$Fixture")"
    # the page must sit beside the fixture so its relative images load
    { cat "$Fixture"; printf '<script>\n'; cat "$Here/dump_geometry.js"; printf '</script>\n'; } > "$Page"
    Browse "$Page" "$WindowHeight" > "$Work/dom.html"
    rm -f "$Page"
    if ! grep -q "<pre id=\"htlayout-dump\" data-viewport=\"${Width}x${Height}\">" "$Work/dom.html"; then
        echo "no dump in a ${Width}x${Height} viewport for $Fixture" >&2
        return 1
    fi
    if ! sed -n 's:.*<pre id="htlayout-dump"[^>]*>\([A-Za-z0-9+/=]*\)</pre>.*:\1:p' "$Work/dom.html" | base64 -d > "$Out.new" \
        || [ ! -s "$Out.new" ]; then
        rm -f "$Out.new"
        echo "no geometry for $Fixture:" >&2
        cat "$Work/stderr.log" >&2
        return 1
    fi
    mv "$Out.new" "$Out"
    echo "wrote $Out"
}

# Fixtures named on the command line, or all of them.
[ $# -gt 0 ] || set -- "$Layout"/fixtures/boxes/*.html "$Layout"/fixtures/browser/*.html "$Layout"/line_reference/*.html
for Fixture in "$@"; do
    [ -e "$Fixture" ] || continue
    Fixture=$(cd "$(dirname "$Fixture")" && pwd)/$(basename "$Fixture")
    Dump "$Fixture" "${Fixture%.html}.tsv"
done
