#!/bin/sh
# Runs every libFuzzer target (or those named) with AddressSanitizer and UndefinedBehaviorSanitizer,
# for a chosen time or to a chosen number of inputs:
#   tools/fuzz.sh [seconds per target] [target...]
#   tools/fuzz.sh runs <inputs per target> [target...]
# New interesting inputs are kept in build-fuzz/tests/fuzz/found/<target>/; an input that crashes
# is written to build-fuzz/crash-*: fix the fault, then commit the input to
# tests/fuzz/corpus/<target>/, named for what it shows, so that `make test` replays it from then on.
# Each run ends with libFuzzer's figures: the inputs run and the inputs a second. FUZZ_FLAGS adds
# libFuzzer options, e.g. FUZZ_FLAGS=-max_len=256 for short inputs only.
#
# After a long run:   tools/fuzz.sh merge [target...]
# adds to tests/fuzz/corpus/<target>/ only the found inputs that reach code the corpus does not
# reach yet, and keeps every file already there; commit what it adds.
set -eu
cd "$(dirname "$0")/.."
mode=run
case "${1:-}" in
merge)
    mode=merge
    shift
    ;;
runs)
    if [ $# -lt 2 ]; then
        echo "usage: tools/fuzz.sh runs <inputs per target> [target...]" >&2
        exit 2
    fi
    limit="-runs=$2"
    shift 2
    ;;
*)
    limit="-max_total_time=${1:-60}"
    [ $# -gt 0 ] && shift
    ;;
esac
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUINDLE_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "$(nproc)"
targets=${*:-$(cd tests/fuzz && ls -- *_fuzz.cpp | sed 's/_fuzz\.cpp$//')}
for target in $targets; do
    mkdir -p "build-fuzz/tests/fuzz/found/$target"
    if [ "$mode" = merge ]; then
        echo "== $target: merging"
        # Edges only, not hit counts: counting loop trips would keep near-copies by the hundred.
        (cd build-fuzz && "./tests/fuzz/${target}_fuzz" -merge=1 -use_counters=0 \
            "../tests/fuzz/corpus/$target" "tests/fuzz/found/$target")
        continue
    fi
    case $target in
    playlist)
        # The reader's cost is a line's: 4,096 bytes held up to 2,000 lines, each read twice.
        # 512 bytes hold a line longer than the 256 bytes the reader keeps of one, and the lines
        # around it; the harness starts half the inputs with a nearly full list, so the full list
        # is reached without the thousand lines that fill an empty one.
        target_flags=-max_len=512
        target_env=
        ;;
    mp3_stream)
        # An MP3 input costs what its sound costs: every byte more is more sound, decoded,
        # converted to the mixer's rate and read twice. 512 bytes hold a whole frame at 128 kbit/s
        # and up to seven at the lowest bit rates, a change of rate among them, which is all the
        # reader's paths need (while the target still read all of an input's sound, this made
        # 1,500 inputs a second of processor time instead of 1,050 at the default 4,096 bytes).
        target_flags=-max_len=512
        # Each input opens a decoder twice, with buffers of tens of kilobytes: a smaller quarantine
        # of freed memory (16 MB, still some hundreds of inputs) keeps them in the cache and makes a
        # quarter more inputs a second.
        target_env=quarantine_size_mb=16
        ;;
    track_tags)
        # An Ogg Vorbis input needs its three headers, some 3,500 bytes, to reach the comments;
        # no single allocation may come near the 256 MB a tag's size field can claim.
        target_flags="-max_len=8192 -malloc_limit_mb=64"
        target_env=
        ;;
    ogg_stream)
        # A Vorbis stream's three headers alone take some 3,500 bytes (the codebooks), so its inputs
        # are let grow to 8,192 bytes: the headers and a few packets of sound. Each input sets up a
        # decoder twice, as an MP3 input does.
        target_flags=-max_len=8192
        target_env=quarantine_size_mb=16
        ;;
    *)
        target_flags=
        target_env=
        ;;
    esac
    echo "== $target: $limit $target_flags"
    # Options already in ASAN_OPTIONS come after the target's own, so that they win too.
    asan_options=$target_env${ASAN_OPTIONS:+${target_env:+:}$ASAN_OPTIONS}
    # FUZZ_FLAGS come last, so that they can change the target's own.
    # shellcheck disable=SC2086
    (cd build-fuzz && ASAN_OPTIONS=$asan_options "./tests/fuzz/${target}_fuzz" "$limit" -print_final_stats=1 $target_flags ${FUZZ_FLAGS:-} \
        "tests/fuzz/found/$target" "../tests/fuzz/corpus/$target")
done
