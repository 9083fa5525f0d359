#!/bin/sh
# Sets up the machine, builds Kerbo with its tests and runs every test.
#   scripts/test.sh             the normal build, in build/, its tests run twice:
#                               as the machine is set and under ru_RU.UTF-8
#   scripts/test.sh --sanitize  also AddressSanitizer and UndefinedBehaviorSanitizer, in build-asan/
set -eu
cd "$(dirname "$0")/.."
scripts/setup-debian.sh

# run_ctest DIR [VARIABLE=VALUE...]
run_ctest() {
    dir=$1
    shift
    (cd "$dir" && env QT_QPA_PLATFORM=offscreen "$@" ctest --output-on-failure --parallel "$(nproc)" --timeout 600)
}

run_tests() {
    dir=$1
    shift
    scripts/build.sh "$dir" "$@"
    run_ctest "$dir"
}

run_tests build
# Once more on a Russian desktop: no test may rest on the system's language.
run_ctest build LC_ALL=ru_RU.UTF-8
if [ "${1:-}" = "--sanitize" ]; then
    ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        run_tests build-asan -DCMAKE_BUILD_TYPE=Debug -DKERBO_SANITIZE=ON -DKERBO_BUILD_BENCH=OFF
fi
