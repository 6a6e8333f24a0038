#!/usr/bin/env bash
# Builds the two fuzz targets with clang and runs both at once, each for the
# given number of seconds (default 60), on a copy of the seed corpus in a
# temporary directory. Fails when a target reports a crash, a hang, a leak or
# a sanitizer finding, and prints where the reproducer was saved.
#   GORM_FUZZ_BUILD_DIR  build directory (default: build-fuzz in the source tree)
#   GORM_FUZZ_WORKERS    parallel workers per target (default 1)
#   GORM_FUZZ_KEEP       a directory to keep the grown corpora and logs in
# With --build instead of the seconds, it only builds the targets.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build_only=
if [ "${1:-}" = --build ]; then build_only=yes; shift; fi
seconds=${1:-60}
build=${GORM_FUZZ_BUILD_DIR:-$root/build-fuzz}
workers=${GORM_FUZZ_WORKERS:-1}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DGORM_FUZZ=ON -DGORM_TESTS=OFF \
  >/dev/null
ninja -C "$build" gorm_fuzz_bytes gorm_fuzz_specs >/dev/null
[ -z "$build_only" ] || exit 0

work=$(mktemp -d "${TMPDIR:-/tmp}/gorm-fuzz-run-XXXXXX")
keep=${GORM_FUZZ_KEEP:-}
cleanup() {
  if [ -n "$keep" ]; then mkdir -p "$keep" && cp -r "$work"/. "$keep"/; fi
  rm -rf "$work"
}
trap cleanup EXIT

# Every run ends within -timeout seconds and -rss_limit_mb megabytes; the
# targets bound the DFA construction themselves, since a few bytes can ask for
# an exponentially large automaton without any fault.
run_target() {
  local target=$1 dir="$work/$1"
  mkdir -p "$dir/corpus" "$dir/artifacts"
  cp "$root/tests/fuzz/corpus/"* "$dir/corpus/"
  local extra=()
  if [ "$workers" -gt 1 ]; then extra=(-jobs="$workers" -workers="$workers"); fi
  (cd "$dir" && ASAN_OPTIONS=detect_leaks=1 \
    "$build/tests/fuzz/gorm_fuzz_$target" -max_total_time="$seconds" -timeout=20 \
      -rss_limit_mb=2560 -max_len=8192 -close_fd_mask=3 -print_final_stats=1 \
      -dict="$root/tests/fuzz/spec.dict" -artifact_prefix="$dir/artifacts/" "${extra[@]}" \
      corpus >"$dir/log" 2>&1)
}

status=0
run_target bytes & bytes_pid=$!
run_target specs & specs_pid=$!
wait "$bytes_pid" || status=1
wait "$specs_pid" || status=1

for target in bytes specs; do
  dir="$work/$target"
  grep -h -E "DONE|stat::number_of_executed_units|stat::peak_rss_mb" "$dir"/*log \
    | sed "s/^/$target: /" || true
  echo "$target: corpus grew to $(find "$dir/corpus" -type f | wc -l) inputs"
  # Slow units are only reported: a run over 10 s is no fault in itself.
  slow=$(find "$dir/artifacts" -type f -name 'slow-unit-*' | wc -l)
  if [ "$slow" -gt 0 ]; then echo "$target: $slow slow input(s) (over 10 s, not failures)"; fi
  findings=$(find "$dir/artifacts" -type f ! -name 'slow-unit-*' | sort)
  if [ -n "$findings" ]; then
    status=1
    saved="$root/build-fuzz-findings"
    mkdir -p "$saved"
    cp $findings "$saved/"
    echo "$target: FINDINGS, reproducers copied to $saved/:"
    for f in $findings; do echo "  $(basename "$f")"; done
    echo "  reproduce with: $build/tests/fuzz/gorm_fuzz_$target $saved/<file>"
    grep -h -A30 -E "ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error" \
      "$dir"/*log | head -80 || true
  fi
done
if [ "$status" -ne 0 ]; then echo "fuzzing failed"; fi
exit $status
