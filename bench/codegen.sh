#!/usr/bin/env bash
# The code matcher (-G) on a large vocabulary: bench/make-specs.sh's 2,500
# keywords (some 12,700 DFA states) with a main that counts the tokens,
# written with -G and with -f; the time gcc -O2 takes to compile each, and
# their byte rates (median of $BENCH_RUNS runs) on 20 MB of those keywords,
# some with a letter more (identifiers), numbers and blanks between them.
# The goals: -G compiles in under 60 s and scans at least as fast as -f.
#   codegen.sh GORM WORKDIR
# Not a test: the figures depend on the machine. See bench/README.md.
set -euo pipefail
gorm=${1:?usage: codegen.sh GORM WORKDIR}
work=${2:?usage: codegen.sh GORM WORKDIR}
root=$(cd "$(dirname "$0")/.." && pwd)
bench="$root/bench"
runs=${BENCH_RUNS:-5}
skeleton=(-S"$root/skeleton/gormskel.cc" -H"$root/skeleton/gormskel.h")
mkdir -p "$work"

elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.4f\n", b - a }'; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

bash "$bench/make-specs.sh" "$work/specs" 2500 > /dev/null
spec="$work/keywords.l"
{ sed '$d' "$work/specs/keywords-2500.l"
  cat <<'EOF'
%%
#include <stdio.h>
int yywrap(void) { return 1; }
int main(int argc, char **argv) {
  unsigned long tokens = 0, sum = 0;
  int t;
  if (argc < 2 || !(yyin = fopen(argv[1], "rb"))) return 1;
  while ((t = yylex()) != 0) { ++tokens; sum += (unsigned) t; }
  printf("%lu %lu\n", tokens, sum);
  return 0;
}
EOF
} > "$spec"
text="$work/keywords.txt"
awk '/^%%/ { section++; next } section == 1 && /return/ { print $1 }' "$work/specs/keywords-2500.l" |
  awk 'BEGIN { srand(7) } { w[NR] = $1 } END {
    for (size = 0; size < 20000000; size += length(x) + 1) {
      x = w[int(rand() * NR) + 1]
      if (rand() < 0.2) x = x "q"
      if (rand() < 0.1) x = int(rand() * 100000)
      printf "%s%s", x, (rand() < 0.1 ? "\n" : " ")
    } }' > "$text"
bytes=$(stat -c %s "$text")

echo
echo "Code matcher on 2,500 keywords: gcc -O2 compile time, and the byte rate on $((bytes / 1000000)) MB of keywords"
printf '%-6s %10s %10s %10s %8s %8s\n' mode states "out KB" "gcc -O2 s" "scan s" "MB/s"
for mode in G f; do
  out="$work/keywords-$mode.c"
  "$gorm" -v "-$mode" "${skeleton[@]}" -o"$out" "$spec" 2> "$out.log"
  states=$(sed -n 's|^  \([0-9]*\)/[0-9]* DFA states (.*|\1|p' "$out.log" | head -n 1)
  t0=$EPOCHREALTIME
  gcc -O2 -o "$work/keywords-$mode" "$out"
  t1=$EPOCHREALTIME
  compile=$(elapsed "$t0" "$t1")
  "$work/keywords-$mode" "$text" > "$work/counts-$mode.txt"
  rm -f "$work/times-$mode.txt"
  for ((i = 0; i < runs; ++i)); do
    t0=$EPOCHREALTIME
    "$work/keywords-$mode" "$text" > /dev/null
    t1=$EPOCHREALTIME
    elapsed "$t0" "$t1" >> "$work/times-$mode.txt"
  done
  scan=$(median < "$work/times-$mode.txt")
  printf '%-6s %10s %10s %10s %8s %8s\n' "-$mode" "$states" "$(( $(stat -c %s "$out") / 1000 ))" \
    "$compile" "$scan" "$(awk -v b="$bytes" -v s="$scan" 'BEGIN { printf "%.0f", b / 1e6 / s }')"
done
cmp -s "$work/counts-G.txt" "$work/counts-f.txt" ||
  { echo "FAIL: the token counts of -G and -f differ" >&2; exit 1; }
echo "(both count the same tokens)"
