#!/usr/bin/env bash
# Runs many fuzz harnesses side by side and prints one line per harness:
# executions, executions per second, peak RSS and the faults it left.
#
#   scripts/fuzz_campaign.sh SECONDS [NAME...]
#
# Without names every harness of fuzz/ runs. PARALLEL harnesses run at once
# (default: half the cores); each uses one core. The harnesses are built
# first (scripts/fuzz.sh build); logs go to build-fuzz/campaign/NAME.log and
# faults to build-fuzz/artifacts/NAME/ as with scripts/fuzz.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 1 ]; then
  echo "usage: $0 SECONDS [NAME...]" >&2
  exit 2
fi
seconds=$1
shift
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  mapfile -t names < <(bash scripts/fuzz.sh list)
fi
parallel=${PARALLEL:-$(( $(nproc) / 2 ))}

bash scripts/fuzz.sh build
logs=build-fuzz/campaign
mkdir -p "$logs"
start=$logs/.started
touch "$start"

export FUZZ_SKIP_BUILD=1
# ASan's fast unwinder reads stray frames through Qt's libraries, which keep
# no frame pointers, so nearly every allocation records a new stack and the
# stack store grows until a long run hits its memory limit. Long runs keep
# no allocation stacks; a fault replayed with scripts/fuzz.sh shows them.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:suppressions=$(pwd)/scripts/asan.supp:malloc_context_size=0}"
printf '%s\n' "${names[@]}" |
  xargs -P "$parallel" -I{} sh -c "bash scripts/fuzz.sh {} $seconds > $logs/{}.log 2>&1 || true"

printf '%-28s %12s %10s %8s %s\n' harness executions exec/s rss_mb faults
for n in "${names[@]}"; do
  log=$logs/$n.log
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  rss=$(sed -n 's/^stat::peak_rss_mb: *//p' "$log" | tail -1)
  faults=$(find "build-fuzz/artifacts/$n" -type f -newer "$start" 2>/dev/null | wc -l)
  # A run that stopped on a fault prints no final statistics.
  if grep -q "^==[0-9]*==ERROR\|^SUMMARY: \|deadly signal\|ALARM: working on the last Unit" "$log"; then
    faults="$faults ($(grep -m1 -o 'ERROR: [A-Za-z]*: [a-z-]*\|SUMMARY: [A-Za-z]*: [a-z-]*\|ALARM\|deadly signal' "$log"))"
  fi
  printf '%-28s %12s %10s %8s %s\n' "$n" "${runs:--}" "${rate:--}" "${rss:--}" "$faults"
done
