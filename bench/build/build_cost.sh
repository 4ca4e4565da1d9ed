#!/usr/bin/env bash
# build_cost.sh REV...: the cost of a cold build of each revision, one after
# the other on this machine: a fresh clone, then scripts/build.sh (the
# profile training tree and build/, with CI's -Werror). Prints per revision
# the summed time of the ninja steps of both trees (the last run of every
# output in .ninja_log), by kind of step, the CPU and wall time and the
# trees' size. Run it on an otherwise idle machine: the steps' times grow
# with the load.
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 REV..." >&2; exit 2; }
repo=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d /tmp/build_cost.XXXXXX)
for rev in "$@"; do
  tree="$work/$rev"
  git clone -q "$repo" "$tree"
  git -C "$tree" checkout -q "$rev"
  ( cd "$tree" && /usr/bin/time -f "%e %U %S" -o "$work/$rev.time" \
      env AXTOOLS_WERROR=ON bash scripts/build.sh >"$work/$rev.log" 2>&1 )
  read -r wall user sys <"$work/$rev.time"
  echo "== $rev: wall ${wall} s, CPU $(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.0f", u + s }') s," \
       "$(du -sh "$tree/build" | cut -f1) + $(du -sh "$tree/build-train" | cut -f1) on disk"
  for log in "$tree/build-train/.ninja_log" "$tree/build/.ninja_log"; do
    awk -F'\t' -v tree="$(basename "$(dirname "$log")")" '
      !/^#/ { time[$4] = ($2 - $1) / 1000 }
      END {
        for (out in time) {
          kind = "other"
          if (out ~ /\.o$/) kind = "compile"
          else if (out ~ /\.a$/) kind = "archive"
          else if (out ~ /autogen|\.cpp$|\.h$/) kind = "generated"
          else if (out ~ /^(src|tests|fuzz|bench|tools)\//) kind = "link"
          top = out; sub(/\/.*/, "", top)
          if (kind == "compile" || kind == "link") kind = top " " kind
          sum[kind] += time[out]; steps[kind]++; total += time[out]; count++
        }
        printf "  %s: %.0f s in %d steps\n", tree, total, count
        for (kind in sum) printf "    %-16s %7.0f s %6d steps\n", kind, sum[kind], steps[kind]
      }' "$log"
  done
done
echo "trees in $work"
