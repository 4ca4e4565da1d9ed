#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds everything and runs all tests.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-packages.sh
bash scripts/build.sh
# The printing tests need a scheduler with their file queue; only CI insists.
bash scripts/start-cups.sh || [ -z "${PRESSBENCH_REQUIRE_CUPS:-}" ]
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$(nproc)" "$@"
