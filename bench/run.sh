#!/usr/bin/env bash
# Generation benchmark: builds gorm (Release) and times it on large
# specifications, printing wall time and peak memory per case and option set.
# Not a test: figures depend on the machine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/cmake/install-deps.sh"
command -v /usr/bin/time >/dev/null || { sudo=""; [ "$(id -u)" -eq 0 ] || sudo=sudo; $sudo apt-get install -y -qq time; }

build="$root/bench/build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGORM_TESTS=OFF >/dev/null
ninja -C "$build" gorm >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bash "$root/bench/make-specs.sh" "$work"

printf '%-16s %-6s %10s %12s %10s\n' case flags seconds "peak KiB" "out lines"
for spec in c-tokenizer keywords states; do
  for flags in -Cem -Cf -CF; do
    (cd "$work" && /usr/bin/time -f '%e %M' -o time.txt \
      "$build/gorm" "$flags" -S"$root/skeleton/gormskel.cc" -H"$root/skeleton/gormskel.h" \
      -o"$spec.c" "$spec.l" 2>/dev/null) || { echo "$spec $flags: gorm failed"; continue; }
    read -r secs kib < "$work/time.txt"
    printf '%-16s %-6s %10s %12s %10s\n' "$spec" "$flags" "$secs" "$kib" "$(wc -l < "$work/$spec.c")"
  done
done
