#!/usr/bin/env bash
# Builds gorm and its tests with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs every test, with the bundled examples, through CTest, then fuzzes
# for a minute; fails when any test fails or the fuzzing finds anything.
# GORM_FUZZ_SECONDS sets the length of the fuzzing run (default 60); 0 skips it.
# The last two lines sum up the run, for example
#   fuzz stage: passed
#   suite: 319 passed, 0 failed, 2 skipped
# where the suite's counts are the CTest tests and the fuzz stage as one more
# entry (passed, failed, or skipped when it was skipped or not run).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${GORM_FUZZ_SECONDS:-60}
case "$seconds" in
  '' | *[!0-9]*)
    echo "GORM_FUZZ_SECONDS must be a number of seconds, not '$seconds'" >&2
    exit 2
    ;;
esac
bash "$root/cmake/install-deps.sh"

build=${GORM_TEST_BUILD_DIR:-$root/build-test}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGORM_SANITIZE=ON \
  -DGORM_EXAMPLES=ON
ninja -C "$build"

log=$(mktemp "${TMPDIR:-/tmp}/gorm-tests-XXXXXX")
fuzz_build_log=$(mktemp "${TMPDIR:-/tmp}/gorm-fuzz-build-XXXXXX")
fuzz_builder=
stop_fuzz_build() {
  if [ -n "$fuzz_builder" ]; then kill -- "-$fuzz_builder" 2>/dev/null || true; fi
}
trap 'stop_fuzz_build; rm -f "$log" "$fuzz_build_log"' EXIT

# The fuzz targets build at the lowest priority while CTest runs, on the
# processor time the tests leave (CTest's last minutes, when fewer tests than
# processors are left); the fuzz stage then starts on a finished build. The
# builder runs in a process group of its own, stopped when the run ends.
if [ "$seconds" -ne 0 ]; then
  setsid nice -n 19 bash "$root/tests/fuzz/run.sh" --build >"$fuzz_build_log" 2>&1 &
  fuzz_builder=$!
fi
tests_status=0
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" 2>&1 | tee "$log" || tests_status=1

# The counts come from CTest's own closing lines: "N% tests passed, F tests
# failed out of T" and one "(Skipped)" line per skipped test. CTest counts a
# skipped test among the passed ones; the summary does not.
total=$(sed -n 's/.* tests failed out of \([0-9][0-9]*\)$/\1/p' "$log" | tail -n 1)
failed=$(sed -n 's/.* tests passed, \([0-9][0-9]*\) tests failed out of .*/\1/p' "$log" | tail -n 1)
skipped=$(grep -c -E '^[[:space:]]*[0-9]+ - .* \(Skipped\)$' "$log" || true)
if [ -z "$total" ] || [ -z "$failed" ]; then
  # CTest stopped before its summary (no tests found, an interrupted run).
  tests_status=1
  passed=0 failed=0 skipped=0
else
  if [ "$failed" -ne 0 ]; then tests_status=1; fi
  passed=$((total - failed - skipped))
fi

# A short fuzzing run of both targets (tests/fuzz/run.sh builds them with
# clang), only when every test passed.
fuzz_status=0
if [ "$tests_status" -ne 0 ]; then
  fuzz="not run"
elif [ "$seconds" -eq 0 ]; then
  fuzz="skipped"
elif { wait "$fuzz_builder" || true; fuzz_builder=; bash "$root/tests/fuzz/run.sh" "$seconds"; }; then
  fuzz="passed"
else
  fuzz="failed"
  fuzz_status=1
fi

case "$fuzz" in
  passed) passed=$((passed + 1)) ;;
  failed) failed=$((failed + 1)) ;;
  *) skipped=$((skipped + 1)) ;;
esac
echo "fuzz stage: $fuzz"
echo "suite: $passed passed, $failed failed, $skipped skipped"
if [ "$tests_status" -ne 0 ] || [ "$fuzz_status" -ne 0 ]; then exit 1; fi
