#!/usr/bin/env bash
# Builds gorm and its tests with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs every test, with the bundled examples, through CTest, then fuzzes
# for a minute; fails when any test fails or the fuzzing finds anything.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/cmake/install-deps.sh"

build="$root/build-test"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGORM_SANITIZE=ON \
  -DGORM_EXAMPLES=ON
ninja -C "$build"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
# A short fuzzing run of both targets (tests/fuzz/run.sh builds them with clang).
bash "$root/tests/fuzz/run.sh" "${GORM_FUZZ_SECONDS:-60}"
