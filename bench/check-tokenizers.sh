#!/usr/bin/env bash
# The check that CTest runs: the benchmark's three C tokenizers count the same
# tokens on a small text of real C (gorm's own skeletons and the tokenizers'
# sources, some 50 KB, so that gorm's scanner refills its buffer several
# times), with gorm in every table mode and with -G, in four of them scanning the
# text preloaded into memory through yy_scan_buffer, and in some generated
# reentrant. Exit status 77 (skipped) when re2c
# or Ragel is not installed.
#   check-tokenizers.sh GORM WORKDIR [CC]
set -euo pipefail
gorm=${1:?usage: check-tokenizers.sh GORM WORKDIR [CC]}
work=${2:?usage: check-tokenizers.sh GORM WORKDIR [CC]}
cc=${3:-gcc}
root=$(cd "$(dirname "$0")/.." && pwd)
for tool in re2c ragel; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed: skipped"; exit 77; }
done

rm -rf "$work"
mkdir -p "$work"
input="$work/input.c"
cat "$root/skeleton/gormskel.cc" "$root/skeleton/gormskel.h" "$root/examples/ctok-input.c" \
    "$root/bench/ctok/tokens.h" "$root/bench/ctok/ctok.re" "$root/bench/ctok/ctok.rl" > "$input"

scanners=(re2c ragel-T0 ragel-F1 ragel-G2 gorm-Cem gorm-Ce gorm-Cm gorm-C gorm-f gorm-Cfe gorm-F
  gorm-CFe gorm-G gorm-Cem+buf gorm-C+buf gorm-F+buf gorm-G+buf gorm-Cem+r gorm-Cm+r gorm-CFe+r
  gorm-C+r+buf gorm-G+r)
for name in "${scanners[@]}"; do
  bash "$root/bench/build-tokenizer.sh" "$name" "$work" "$gorm" "$cc" &
done
status=0
for job in $(jobs -p); do wait "$job" || status=1; done
[ $status -eq 0 ] || { echo "FAIL: a tokenizer did not build"; exit 1; }

"$work/ctok-re2c" "$input" > "$work/counts-re2c.txt"
for name in "${scanners[@]}"; do
  "$work/ctok-$name" "$input" > "$work/counts-$name.txt"
  if ! cmp -s "$work/counts-re2c.txt" "$work/counts-$name.txt"; then
    echo "FAIL: the token counts of $name differ from re2c's:"
    diff "$work/counts-re2c.txt" "$work/counts-$name.txt" || true
    status=1
  fi
done
[ $status -eq 0 ] && echo "${#scanners[@]} tokenizers agree: $(grep '^total' "$work/counts-re2c.txt")"
exit $status
