#!/usr/bin/env bash
# Builds one fuzz harness with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz/ and runs it.
#
#   scripts/fuzz.sh NAME [SECONDS] [libFuzzer options...]
#   scripts/fuzz.sh list
#   scripts/fuzz.sh build
#
# NAME is a harness of fuzz/ (fuzz/NAME_fuzzer.cpp); SECONDS defaults to 60.
# The run starts from fuzz/corpus/NAME; new inputs go to
# build-fuzz/corpus-work/NAME, the committed corpus is never written.
# Crashes, hangs and memory blow-ups land in build-fuzz/artifacts/NAME/.
# `build` builds every harness. JOBS limits the build's parallel jobs
# (default 8); FUZZ_SKIP_BUILD=1 runs the harness as built.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

# Coverage and sanitizers for every library the harness links; the fuzzer
# runtime itself is linked by fuzz/CMakeLists.txt. Assertions stay on.
build_harnesses() {
  bash scripts/install-packages.sh
  local flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
  if [ ! -f build-fuzz/build.ninja ]; then
    cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
      -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
      -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
      -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" \
      -DAXTOOLS_FUZZ=ON -DAXTOOLS_PCH=OFF
  fi
  cmake --build build-fuzz --target "$@" -j "${JOBS:-8}"
}

if [ "${1:-}" = "list" ]; then
  for f in fuzz/*_fuzzer.cpp; do basename "$f" _fuzzer.cpp; done
  exit 0
fi
if [ "${1:-}" = "build" ]; then
  build_harnesses $(for f in fuzz/*_fuzzer.cpp; do basename "$f" .cpp; done)
  exit 0
fi
if [ $# -lt 1 ]; then
  echo "usage: $0 NAME [SECONDS] [libFuzzer options...] | $0 list | $0 build" >&2
  exit 2
fi
name=$1
seconds=${2:-60}
shift $(( $# >= 2 ? 2 : 1 ))
if [ ! -f "fuzz/${name}_fuzzer.cpp" ]; then
  echo "no harness fuzz/${name}_fuzzer.cpp; try: $0 list" >&2
  exit 2
fi

[ "${FUZZ_SKIP_BUILD:-0}" = 1 ] || build_harnesses "${name}_fuzzer"

# Inputs of the size the readers meet, kept small enough for speed.
case "$name" in
  archive_source|zlib_stream) max_len=65536 ;;
  outlook_item) max_len=16384 ;;  # a compound file is rarely smaller than 4 KB
  # the tree builder's nesting limit of 256 tags is reached well within 4 KB;
  # each input is parsed four times and written out three times
  html_parse) max_len=4096 ;;
  xml_node|sax_xml|json|foundation_xml|xml_ini|option_store|text_file) max_len=16384 ;;
  xpath) max_len=1024 ;;  # a path over a document runs in the square of its nodes
  html_to_docx) max_len=1024 ;;
  html_to_pdf) max_len=512 ;;  # its export grows with what the page draws
  # Styling, counters and paging look up the tree from every element, so a
  # deeply nested input costs about the square of its length; these sizes
  # keep each harness above 200 executions per second.
  html_paging|html_style|svg_document) max_len=512 ;;
  html_layout|html_render|css_cascade|css_measure) max_len=1024 ;;
  html_document|html_paint|table_editing|docx_tree) max_len=2048 ;;
  *) max_len=4096 ;;
esac

# Harnesses over the layout engine or a whole reader see tens of thousands
# of coverage features; the entropic schedule's bookkeeping of them costs
# more than the input itself.
schedule=()
case "$name" in
  html_*|svg_document|table_editing|css_cascade|css_measure|docx_*|pptx_document|xls_reader|office_sheet_package|ods_epub_package)
    schedule=(-entropic=0) ;;
esac
# These fill the engine's bounded caches (faces, family names the input
# makes up) on most inputs, and libFuzzer runs each such input again under
# LeakSanitizer. The replays of the corpus under scripts/sanitize.sh check
# them for leaks instead.
case "$name" in
  html_to_pdf|html_to_docx|pdfexport_emf) schedule+=(-detect_leaks=0) ;;
esac

# Tokens of the input language, when the harness has one.
case "$name" in
  html_parse) dict=html ;;
  xml_node|sax_xml|foundation_xml|xml_ini|option_store|text_file) dict=xml ;;
  *) dict=$name ;;
esac
dict_option=()
if [ -f "fuzz/dict/$dict.dict" ]; then
  dict_option=(-dict="fuzz/dict/$dict.dict")
fi

# Every input of gp_font_data registers its face with Qt's font database,
# which then lists the system's fonts again, and html_to_pdf reads the full
# character map of each fallback face it embeds: a small font set keeps
# both from costing more than the input itself. The faces' own readers
# have harnesses of their own (cff_font, otf_layout, pdfexport_truetype).
if [ "$name" = gp_font_data ] || [ "$name" = html_to_pdf ]; then
  fonts_conf=build-fuzz/fonts-small.conf
  printf '%s\n' '<?xml version="1.0"?>' '<fontconfig>' \
    '<dir>/usr/share/fonts/truetype/dejavu</dir>' "<cachedir>$root/build-fuzz/fontconfig-cache</cachedir>" \
    '</fontconfig>' > "$fonts_conf"
  export FONTCONFIG_FILE="$root/$fonts_conf"
fi

work="build-fuzz/corpus-work/$name"
artifacts="build-fuzz/artifacts/$name"
mkdir -p "$work" "$artifacts"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:suppressions=$root/scripts/asan.supp}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
if [ -f scripts/lsan.supp ]; then
  export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp:print_suppressions=0}"
fi

exec "build-fuzz/fuzz/${name}_fuzzer" "$work" "fuzz/corpus/$name" \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$max_len" \
  -artifact_prefix="$artifacts/" -print_final_stats=1 "${schedule[@]}" "${dict_option[@]}" "$@"
