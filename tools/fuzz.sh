#!/bin/sh
# Runs every libFuzzer target (or those named) for a chosen time, with AddressSanitizer and
# UndefinedBehaviorSanitizer:   tools/fuzz.sh [seconds per target] [target...]
# New interesting inputs are kept in build-fuzz/tests/fuzz/found/<target>/; an input that crashes
# is written to build-fuzz/crash-*: fix the fault, then commit the input to
# tests/fuzz/corpus/<target>/ so that `make test` replays it from then on.
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-60}
[ $# -gt 0 ] && shift
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUINDLE_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "$(nproc)"
targets=${*:-$(cd tests/fuzz && ls -- *_fuzz.cpp | sed 's/_fuzz\.cpp$//')}
for target in $targets; do
    echo "== $target: $seconds s"
    mkdir -p "build-fuzz/tests/fuzz/found/$target"
    (cd build-fuzz && "./tests/fuzz/${target}_fuzz" -max_total_time="$seconds" -print_final_stats=1 \
        "tests/fuzz/found/$target" "../tests/fuzz/corpus/$target")
done
