#!/bin/sh
# Builds the Excel 97 reader's fuzz target with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) into build-fuzz/ and runs it for a bounded time.
#   scripts/fuzz.sh [seconds]      default 120
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-120}
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKERBO_FUZZ=ON -DKERBO_SANITIZE=ON -DKERBO_BUILD_TESTS=OFF -DKERBO_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link"
cmake --build build-fuzz --target xls_reader_fuzzer --parallel "$(nproc)"
# The seeds stay as they are; what the run finds goes to a scratch corpus.
corpus=build-fuzz/xls-corpus
mkdir -p "$corpus"
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    build-fuzz/src/platform/sheet/biff/fuzz/xls_reader_fuzzer "$corpus" src/platform/sheet/biff/fuzz/corpus \
    -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix=build-fuzz/
