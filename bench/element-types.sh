#!/usr/bin/env bash
# The element types of the compressed tables, measured on copies of
# generated scanners: gorm writes a scanner once per mode, and copies of
# that file get other element types for yy_base, yy_def, yy_nxt, yy_chk and
# yy_accept (only the array headers change). Every copy is compiled by
# gcc -O2 and timed in interleaved rounds, each round every program of the
# case once, so that the load of the machine falls on all alike; the minimum
# and the median are shown, and with valgrind installed the instructions a
# byte on a slice. Three cases:
#   ctok      the C tokenizer of bench/ctok on the C headers, -Cem -Ce -Cm -C
#   keywords  bench/make-specs.sh's 2000 keywords (some 10,000 states) on
#             20 MB of those keywords and other words, -Cem
#   states    (a|b)*a(a|b){16} (131,000 states: the state arrays are past
#             the unsigned short range) on 20 MB of random lines of a and
#             b, -Cem
# Not a test: the figures depend on the machine. See bench/README.md.
#
# Environment: BENCH_MB (50, the C headers), BENCH_RUNS (9),
# BENCH_CALLGRIND_MB (5), BENCH_BUILD (bench/build), as for bench/run.sh;
# GORM, a gorm binary to use instead of building one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bench="$root/bench"
mb=${BENCH_MB:-50}
runs=${BENCH_RUNS:-9}
cg_mb=${BENCH_CALLGRIND_MB:-5}
build=${BENCH_BUILD:-$bench/build}
work="$build/element-types"

if [ -z "${GORM:-}" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGORM_TESTS=OFF >/dev/null
  ninja -C "$build" gorm >/dev/null
  GORM="$build/gorm"
fi
rm -rf "$work"
mkdir -p "$work"

# Variant name, then the types of yy_base, yy_def, yy_nxt, yy_chk, yy_accept;
# "gorm" is the file as gorm writes it.
declare -A variant_types=(
  [short]="short int|short int|short int|short int|short int"
  [gorm]="||||"
  [ushort]="unsigned short|unsigned short|unsigned short|unsigned short|unsigned short"
  [long+short]="long int|short int|short int|short int|short int"
  [uint+ushort]="unsigned int|unsigned short|unsigned short|unsigned short|unsigned short"
  [uint]="unsigned int|unsigned int|unsigned int|unsigned int|unsigned int"
  [long]="long int|long int|long int|long int|long int"
  [former]="long int|long int|long int|long int|short int"
)
arrays=(yy_base yy_def yy_nxt yy_chk yy_accept)

# ------------------------------------------------------------- the cases

# A main for the specifications without one: scans the file named first.
scan_file_main() {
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
}

make_keywords_case() {
  local dir=$1
  bash "$bench/make-specs.sh" "$dir/specs" 2000 >/dev/null
  { sed '$d' "$dir/specs/keywords-2000.l"; scan_file_main; } > "$dir/keywords.l"
  # The keywords in a random order, some with a letter more (identifiers)
  # and some numbers between them.
  awk '/^%%/ { section++; next } section == 1 && /return/ { print $1 }' "$dir/specs/keywords-2000.l" |
    awk 'BEGIN { srand(7) } { w[NR] = $1 } END {
      for (size = 0; size < 20000000; size += length(x) + 1) {
        x = w[int(rand() * NR) + 1]
        if (rand() < 0.2) x = x "q"
        if (rand() < 0.1) x = int(rand() * 100000)
        printf "%s%s", x, (rand() < 0.1 ? "\n" : " ")
      } }' > "$dir/keywords.txt"
}

make_states_case() {
  local dir=$1
  { printf '%%%%\n(a|b)*a(a|b){16}\t{ return 1; }\na|b\t{ return 2; }\n\\n\t;\n'; scan_file_main; } \
    > "$dir/states.l"
  awk 'BEGIN { srand(3); for (i = 0; i < 500000; i++) {
    s = ""; for (j = 0; j < 40; j++) s = s (rand() < 0.5 ? "a" : "b"); print s } }' > "$dir/states.txt"
}

# ------------------------------------------------------------- a series

# series CASE SPEC INPUT SLICE "MODES" VARIANTS...: writes the scanner of
# SPEC once per mode, builds the variants, checks that they agree, times them
# in interleaved rounds on INPUT and counts instructions on SLICE.
series() {
  local name=$1 spec=$2 input=$3 slice=$4 modes=$5 dir="$work/$1" mode variant p k
  shift 5
  mkdir -p "$dir"
  local programs=()
  for mode in $modes; do
    local src="$dir/$mode.c"
    "$GORM" "-$mode" -S"$root/skeleton/gormskel.cc" -H"$root/skeleton/gormskel.h" \
      -o"$src" "$spec" 2> "$src.log" || { cat "$src.log" >&2; exit 1; }
    for variant in "$@"; do
      local types=()
      IFS='|' read -r -a types <<< "${variant_types[$variant]}|"
      local copy="$dir/$mode-$variant.c"
      cp "$src" "$copy"
      for k in 0 1 2 3 4; do
        [ -n "${types[$k]:-}" ] || continue
        sed -i -E "s/^static const [a-z ]+ ${arrays[$k]}\\[/static const ${types[$k]} ${arrays[$k]}[/" "$copy"
      done
      gcc -O2 -I"$bench/ctok" -o "${copy%.c}" "$copy"
      programs+=("$mode-$variant")
    done
  done

  "$dir/${programs[0]}" "$input" > "$dir/counts.txt"
  for p in "${programs[@]}"; do
    "$dir/$p" "$input" | cmp -s - "$dir/counts.txt" || { echo "FAIL: $name $p differs" >&2; exit 1; }
  done
  for ((k = 0; k < runs; ++k)); do
    for p in "${programs[@]}"; do
      local t0=$EPOCHREALTIME t1
      "$dir/$p" "$input" > /dev/null
      t1=$EPOCHREALTIME
      awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.4f\n", b - a }' >> "$dir/$p.times"
    done
  done
  local have_callgrind=0
  if command -v valgrind >/dev/null; then
    have_callgrind=1
    for p in "${programs[@]}"; do
      while [ "$(jobs -rp | wc -l)" -ge 4 ]; do wait -n || true; done
      valgrind --tool=callgrind --callgrind-out-file=/dev/null "$dir/$p" "$slice" \
        > /dev/null 2> "$dir/$p.callgrind" &
    done
    wait
  fi

  echo
  echo "$name: $(( $(stat -c %s "$input") / 1000000 )) MB, $runs interleaved rounds"
  printf '%-5s %-12s %7s %7s %8s\n' mode variant min median "i/byte"
  for p in "${programs[@]}"; do
    local per_byte=- ir=
    [ $have_callgrind -eq 1 ] && ir=$(sed -n 's/.*Collected : *\([0-9]*\).*/\1/p' "$dir/$p.callgrind")
    [ -n "$ir" ] && per_byte=$(awk -v i="$ir" -v b="$(stat -c %s "$slice")" 'BEGIN { printf "%.1f", i / b }')
    sort -g "$dir/$p.times" | awk -v m="${p%%-*}" -v v="${p#*-}" -v c="$per_byte" \
      '{ t[NR] = $1 } END { printf "%-5s %-12s %7.3f %7.3f %8s\n", m, v, t[1],
         (NR % 2) ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2, c }'
  done
}

# A slice of the first bytes of an input, for callgrind.
slice_of() { head -c "$((cg_mb * 1000000))" "$1" > "$2"; }

echo "Element types of the compressed tables, gcc -O2 (seconds: min / median; i/byte: callgrind on $cg_mb MB)"
for variant in short gorm ushort long+short uint+ushort uint long former; do
  echo "  $variant: ${variant_types[$variant]}" | sed -e 's/|/, /g' -e 's/: , , , , $/: as gorm writes them/'
done
echo "  (the types of yy_base, yy_def, yy_nxt, yy_chk, yy_accept; short and former are the"
echo "  tables gorm wrote before, for small and for large tables)"

headers="$build/input/headers-${mb}MB.txt"
bash "$bench/make-input.sh" "$headers" "$mb"
slice_of "$headers" "$work/headers-slice.txt"
series ctok "$bench/ctok/ctok.l" "$headers" "$work/headers-slice.txt" "Cem Ce Cm C" \
  short gorm ushort long+short uint+ushort uint long

make_keywords_case "$work"
slice_of "$work/keywords.txt" "$work/keywords-slice.txt"
series keywords "$work/keywords.l" "$work/keywords.txt" "$work/keywords-slice.txt" Cem \
  short gorm uint long

make_states_case "$work"
slice_of "$work/states.txt" "$work/states-slice.txt"
series states "$work/states.l" "$work/states.txt" "$work/states-slice.txt" Cem \
  former gorm uint long
