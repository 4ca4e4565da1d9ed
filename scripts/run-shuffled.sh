#!/usr/bin/env bash
# Runs every test executable given with its tests in one process, in an
# order shuffled by Seed, a few executables at a time: a test that passes
# only after (or without) another one fails here. Usage:
#   run-shuffled.sh Seed Executable...
# SHUFFLE_JOBS sets how many executables run at once (4).
set -uo pipefail
seed=$1
shift
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

run_one() {
  local executable=$1 log
  log="$logs/$(basename "$executable").log"
  if ! "$executable" --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1 >"$log" 2>&1; then
    echo "FAILED: $executable --gtest_shuffle --gtest_random_seed=$seed"
    grep -E '^\[  FAILED  \]|: Failure$' "$log" | head -n 40
    tail -n 30 "$log"
    return 1
  fi
}
export -f run_one
export seed logs

printf '%s\0' "$@" | xargs -0 -n 1 -P "${SHUFFLE_JOBS:-4}" bash -c 'run_one "$0"'
status=$?
if [ "$status" -ne 0 ]; then
  echo "shuffled run with seed $seed failed"
  exit 1
fi
echo "$# test executables passed in shuffled order (seed $seed)"
