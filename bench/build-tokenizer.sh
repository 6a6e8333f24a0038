#!/usr/bin/env bash
# Writes and compiles the benchmark's C tokenizer (bench/ctok) for one
# scanner: build-tokenizer.sh NAME DIR GORM [CC], NAME one of re2c,
# ragel-T0, ragel-F1 (any Ragel code style after the dash) or gorm-MODE
# (gorm's table options after the dash: gorm-Cem, gorm-F, ...; with "+buf"
# after them, gorm-Cem+buf, the program reads the whole file into memory and
# scans it in place through yy_scan_buffer; with "+r", gorm-Cem+r or
# gorm-Cem+r+buf, the scanner is generated reentrant, with the program of
# bench/ctok/reentrant-main.c). Leaves the
# generated source in DIR/ctok-NAME.c and the program in DIR/ctok-NAME,
# compiled by CC (gcc) with -O2.
set -euo pipefail
name=${1:?usage: build-tokenizer.sh NAME DIR GORM [CC]}
dir=${2:?usage: build-tokenizer.sh NAME DIR GORM [CC]}
gorm=${3:?usage: build-tokenizer.sh NAME DIR GORM [CC]}
cc=${4:-gcc}
root=$(cd "$(dirname "$0")/.." && pwd)
ctok="$root/bench/ctok"
src="$dir/ctok-$name.c"
mkdir -p "$dir"
defines=()
spec="$ctok/ctok.l"
case $name in gorm-*+buf) defines+=(-DCTOK_SCAN_BUFFER) ;; esac
mode=${name%%+*}
case $name in
  gorm-*+r | gorm-*+r+*)
    # ctok.l's definitions and rules (up to its second %% line) behind
    # %option reentrant, and the program of reentrant-main.c.
    spec="$dir/ctok-$name.l"
    { echo "%option reentrant"
      awk '{ print } /^%%$/ && ++marks == 2 { exit }' "$ctok/ctok.l"
      cat "$ctok/reentrant-main.c"; } > "$spec" ;;
esac
case $name in
  re2c) re2c -W -o "$src" "$ctok/ctok.re" ;;
  ragel-*) ragel "-${name#ragel-}" -o "$src" "$ctok/ctok.rl" ;;
  gorm-*)
    # gorm names the scanner on the error stream; show it only on failure.
    "$gorm" "-${mode#gorm-}" -S"$root/skeleton/gormskel.cc" -H"$root/skeleton/gormskel.h" \
      -o"$src" "$spec" 2> "$src.log" || { cat "$src.log" >&2; exit 1; } ;;
  *) echo "build-tokenizer.sh: unknown scanner $name" >&2; exit 2 ;;
esac
"$cc" -O2 "${defines[@]}" -I"$ctok" -o "$dir/ctok-$name" "$src"
