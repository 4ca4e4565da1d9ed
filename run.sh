#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds and starts axSnippetry.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-packages.sh
bash scripts/build.sh
program=build/src/snippetry/app/axSnippetry
# Without arguments the wizard opens for the PDF printer product.
if [ $# -eq 0 ]; then
  set -- Platen
fi
exec "$program" "$@"
