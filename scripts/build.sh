#!/usr/bin/env bash
# Configures build/ with Ninja (once) and builds every target. The first
# configuration trains the programs' profile (scripts/train-profile.sh); a
# failed training leaves the programs optimised without one.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/build.ninja ]; then
  bash scripts/train-profile.sh build || echo "build.sh: the profile training failed; building without it" >&2
  # Line tables are enough for stack traces and keep the tree small.
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
    -DAXTOOLS_PROGRAM_PROFILE=USE -DAXTOOLS_WERROR="${AXTOOLS_WERROR:-OFF}"
fi
cmake --build build -j "$(nproc)"
