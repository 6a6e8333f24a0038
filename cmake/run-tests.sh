#!/usr/bin/env bash
# Builds gorm and its tests with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs every test, with the bundled examples, through CTest; fails when
# any test fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/cmake/install-deps.sh"

build="$root/build-test"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGORM_SANITIZE=ON \
  -DGORM_EXAMPLES=ON
ninja -C "$build"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
