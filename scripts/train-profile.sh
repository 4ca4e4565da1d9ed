#!/usr/bin/env bash
# train-profile.sh TREE: builds build-train/ with counting code, converts the
# training pages (generate_docs --training: the benchmark's kinds of page
# with other seeds and sizes, none of its own pages) with its html_to_pdf_run
# and writes the counts beside the objects TREE will build (TREE configured
# with AXTOOLS_PROGRAM_PROFILE=USE reads them). Old counts in TREE are
# replaced.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
tree="$root/${1:?usage: train-profile.sh TREE}"
train="$root/build-train"

cmake -S . -B "$train" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DAXTOOLS_PROGRAM_PROFILE=GENERATE -DAXTOOLS_BENCHMARKS_IN_ALL=OFF >/dev/null
cmake --build "$train" -j "$(nproc)" --target html_to_pdf_run generate_docs

pages="$train/pages"
rm -rf "$pages"
"$train/bench/pdfexport/generate_docs" --training "$pages"
find "$tree" -name '*.gcda' -delete 2>/dev/null || true
# Each object of the training tree counts into its twin in TREE: the same
# path below the tree's folder.
strip=$(awk -F/ '{print NF - 1}' <<<"$train")
export GCOV_PREFIX="$tree" GCOV_PREFIX_STRIP="$strip" QT_QPA_PLATFORM=offscreen
# Documentation, soups, tables, counters and floats; the runs merge their
# counts.
pids=()
for page in train_doc train_soup train_links train_rows train_tables train_counters train_floats; do
  "$train/bench/pdfexport/html_to_pdf_run" "$pages/$page.html" "$pages/$page.pdf" >/dev/null &
  pids+=($!)
done
for pid in "${pids[@]}"; do
  wait "$pid"
done
echo "train-profile: $(find "$tree" -name '*.gcda' | wc -l) profiles for $tree"
