#!/usr/bin/env bash
# Builds gorm and runs it on the bundled example specification, with the
# skeletons of the source tree, writing build/example/lex.yy.c.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/cmake/install-deps.sh"

cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGORM_TESTS=OFF
ninja -C "$root/build" gorm

out="$root/build/example"
mkdir -p "$out"
cd "$out"
"$root/build/gorm" -v -S"$root/skeleton/gormskel.cc" -H"$root/skeleton/gormskel.h" \
  "$root/examples/wordcount.l"
echo "gorm wrote $out/lex.yy.c ($(wc -l < lex.yy.c) lines)"
