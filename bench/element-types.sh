#!/usr/bin/env bash
# The element types of the compressed tables, measured on the C tokenizer of
# bench/ctok: for each compressed mode (-Cem, -Ce, -Cm, -C) gorm writes the
# tokenizer once, and copies of that file get other element types for
# yy_base, yy_def, yy_nxt, yy_chk and yy_accept (only the array headers
# change). Every copy is compiled by gcc -O2 and timed in interleaved
# rounds, each round every program once, so that the load of the machine
# falls on all alike; the minimum and the median are shown, and with
# valgrind installed the instructions a byte on a slice. Not a test: the
# figures depend on the machine. See bench/README.md.
#
# Environment: BENCH_MB (50), BENCH_RUNS (9), BENCH_CALLGRIND_MB (5),
# BENCH_BUILD (bench/build), as for bench/run.sh; GORM, a gorm binary to use
# instead of building one.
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
input="$build/input/headers-${mb}MB.txt"
bash "$bench/make-input.sh" "$input" "$mb"

modes=(Cem Ce Cm C)
# Variant name, then the types of yy_base, yy_def, yy_nxt, yy_chk, yy_accept;
# "gorm" is the file as gorm writes it.
variants=(
  "short|short int|short int|short int|short int|short int"
  "gorm|||||"
  "ushort|unsigned short|unsigned short|unsigned short|unsigned short|unsigned short"
  "long+short|long int|short int|short int|short int|short int"
  "uint+ushort|unsigned int|unsigned short|unsigned short|unsigned short|unsigned short"
  "uint|unsigned int|unsigned int|unsigned int|unsigned int|unsigned int"
  "long|long int|long int|long int|long int|long int"
)
arrays=(yy_base yy_def yy_nxt yy_chk yy_accept)

programs=()
for mode in "${modes[@]}"; do
  src="$work/ctok-$mode.c"
  "$GORM" "-$mode" -S"$root/skeleton/gormskel.cc" -H"$root/skeleton/gormskel.h" \
    -o"$src" "$bench/ctok/ctok.l" 2> "$src.log" || { cat "$src.log" >&2; exit 1; }
  for variant in "${variants[@]}"; do
    IFS='|' read -r name types_0 types_1 types_2 types_3 types_4 <<< "$variant"
    types=("$types_0" "$types_1" "$types_2" "$types_3" "$types_4")
    copy="$work/$mode-$name.c"
    cp "$src" "$copy"
    for k in 0 1 2 3 4; do
      [ -n "${types[$k]}" ] || continue
      sed -i -E "s/^static const [a-z ]+ ${arrays[$k]}\\[/static const ${types[$k]} ${arrays[$k]}[/" "$copy"
    done
    gcc -O2 -I"$bench/ctok" -o "${copy%.c}" "$copy"
    programs+=("$mode-$name")
  done
done

# Every program must count the same tokens.
"$work/${programs[0]}" "$input" > "$work/counts.txt"
for p in "${programs[@]}"; do
  "$work/$p" "$input" | cmp -s - "$work/counts.txt" || { echo "FAIL: $p counts differ" >&2; exit 1; }
done

for ((i = 0; i < runs; ++i)); do
  for p in "${programs[@]}"; do
    t0=$EPOCHREALTIME
    "$work/$p" "$input" > /dev/null
    t1=$EPOCHREALTIME
    awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.4f\n", b - a }' >> "$work/$p.times"
  done
done

have_callgrind=0
if command -v valgrind >/dev/null; then
  have_callgrind=1
  slice="$build/input/headers-${cg_mb}MB.txt"
  bash "$bench/make-input.sh" "$slice" "$cg_mb"
  for p in "${programs[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge 4 ]; do wait -n || true; done
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$work/$p" "$slice" \
      > /dev/null 2> "$work/$p.callgrind" &
  done
  wait
fi

echo "Element types: C tokenizer on $mb MB, gcc -O2, $runs interleaved rounds (seconds: min / median)"
for variant in "${variants[@]}"; do
  IFS='|' read -r name _ <<< "$variant"
  echo "  $name: ${variant#*|}" | sed -e 's/|/, /g' -e 's/: , , , , $/: as gorm writes them/'
done
echo "  (types of yy_base, yy_def, yy_nxt, yy_chk, yy_accept)"
echo
printf '%-5s %-12s %7s %7s %8s\n' mode variant min median "i/byte"
for p in "${programs[@]}"; do
  per_byte=-
  if [ $have_callgrind -eq 1 ]; then
    ir=$(sed -n 's/.*Collected : *\([0-9]*\).*/\1/p' "$work/$p.callgrind")
    [ -n "$ir" ] && per_byte=$(awk -v i="$ir" -v b="$(stat -c %s "$slice")" 'BEGIN { printf "%.1f", i / b }')
  fi
  sort -g "$work/$p.times" | awk -v m="${p%%-*}" -v v="${p#*-}" -v c="$per_byte" \
    '{ t[NR] = $1 } END { printf "%-5s %-12s %7.3f %7.3f %8s\n", m, v, t[1],
       (NR % 2) ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2, c }'
done
