#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds and starts axSnippetry.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-packages.sh
bash scripts/build.sh
program=build/src/snippetry/app/axSnippetry
if [ ! -x "$program" ]; then
  echo "axSnippetry is not built yet: its program target has not landed." >&2
  exit 1
fi
exec "$program" "$@"
