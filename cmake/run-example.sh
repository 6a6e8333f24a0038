#!/usr/bin/env bash
# Builds gorm, generates the bundled calculator example with it (the scanner
# examples/calc/calc.l with a separate header file, which the bison parser
# examples/calc/calc.y includes), compiles it and runs it on the bundled input
# examples/calc/calc.txt, showing the input and the calculator's output.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/cmake/install-deps.sh"

build="$root/build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGORM_TESTS=OFF \
  -DGORM_EXAMPLES=ON
ninja -C "$build" calc

input="$root/examples/calc/calc.txt"
echo
echo "== input: examples/calc/calc.txt"
cat "$input"
echo "== output: build/examples/calc/calc < examples/calc/calc.txt"
"$build/examples/calc/calc" < "$input" | tee "$build/examples/calc/calc.out"
if cmp -s "$build/examples/calc/calc.out" "$root/examples/calc/calc.expected"; then
  echo "== the output is the expected one (examples/calc/calc.expected)"
else
  echo "== the output differs from examples/calc/calc.expected" >&2
  exit 1
fi
