#!/usr/bin/env bash
# The benchmarks of gorm against re2c and Ragel, in one command:
#   1. scanner throughput: the C tokenizer of bench/ctok, written for each
#      tool, scans a large text of real C headers; gorm in every table mode
#      and with -G, the matcher as code (also generated reentrant), re2c, and
#      Ragel's table (-T0), flat table (-F1) and goto (-G2) styles, all
#      compiled by gcc -O2. Their token counts must
#      agree, or the run fails.
#   2. generation: wall time and peak memory of each generator on large
#      specifications (bench/make-specs.sh, the C tokenizer and, where the
#      shared test data is there, a specification of 142,486 DFA states),
#      the time g++ -O2 -c takes to compile what it wrote, gorm's time per
#      DFA state, and where gorm stands against its generation goals.
#   3. capacity: vocabularies of 1,000 to 100,000 keywords and the words of
#      Debian's wamerican list, one rule a word (bench/capacity.sh): gorm in
#      every table kind, re2c and Ragel, compile times, and the -Cem scanners'
#      byte rates on text made of their words.
#   4. UTF-8: a Unicode identifier tokenizer in gorm -U and re2c -8 on mixed
#      text and on ASCII source (bench/utf8/run.sh).
#   5. code: gorm -G against -f on 2,500 keywords, gcc -O2 compile time and
#      byte rate (bench/codegen.sh).
# Builds gorm (Release) and installs re2c, Ragel and wamerican from Debian
# when they are missing; counts instructions with valgrind when it is installed. Not a test:
# the figures depend on the machine. See bench/README.md.
#
# Environment:
#   BENCH_MB            size of the input text, in MB of 10^6 bytes (100)
#   BENCH_RUNS          timed runs of each scanner; the median counts (5)
#   BENCH_CALLGRIND_MB  size of the slice that callgrind runs on (5)
#   BENCH_TIMEOUT       seconds one generation or compilation may take (60)
#   BENCH_JOBS          generation and compile jobs at a time (half the
#                       cores, at most 4)
#   BENCH_ONLY          "throughput", "generation", "capacity", "utf8" or "code": only
#                       that part
#   BENCH_CAPACITY_TIMEOUT  seconds a peer's generation or any compilation of
#                       the capacity part may take (300)
#   BENCH_BUILD         build and work directory (bench/build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bench="$root/bench"
mb=${BENCH_MB:-100}
runs=${BENCH_RUNS:-5}
cg_mb=${BENCH_CALLGRIND_MB:-5}
limit=${BENCH_TIMEOUT:-60}
only=${BENCH_ONLY:-}
build=${BENCH_BUILD:-$bench/build}

# ------------------------------------------------------------- tools

install_missing() {
  local missing=()
  command -v re2c >/dev/null || missing+=(re2c)
  command -v ragel >/dev/null || missing+=(ragel)
  [ -x /usr/bin/time ] || missing+=(time)
  [ -f /usr/share/dict/american-english ] || missing+=(wamerican)
  [ ${#missing[@]} -eq 0 ] && return
  echo "installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
}

bash "$root/cmake/install-deps.sh"
install_missing
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGORM_TESTS=OFF >/dev/null
ninja -C "$build" gorm >/dev/null
gorm="$build/gorm"
skeleton=(-S"$root/skeleton/gormskel.cc" -H"$root/skeleton/gormskel.h")
work="$build/work"
rm -rf "$work"
mkdir -p "$work"
cores=$(nproc)
# Generation and compile jobs run a few at a time: more at once would slow
# each other down (memory bandwidth, clock) and distort their times.
parallel=${BENCH_JOBS:-$(( cores / 2 < 1 ? 1 : (cores / 2 > 4 ? 4 : cores / 2) ))}

echo "machine: $cores cores, $(gcc --version | head -n 1), $(re2c --version), $(ragel --version | head -n 1)"

# ------------------------------------------------------------- helpers

# Seconds between two $EPOCHREALTIME readings.
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.4f", b - a }'; }

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# measure RESULT COMMAND...: runs the command under the time limit and
# writes "status seconds peak-KiB" to RESULT (status ok, timeout or failed)
# and its output to RESULT.log.
measure() {
  local result=$1 status=ok t0 t1 kib
  shift
  t0=$EPOCHREALTIME
  /usr/bin/time -f '%M' -o "$result.mem" timeout "$limit" "$@" > "$result.log" 2>&1 || {
    [ $? -eq 124 ] && status=timeout || status=failed
  }
  t1=$EPOCHREALTIME
  kib=$(tail -n 1 "$result.mem" 2>/dev/null || true)
  echo "$status $(elapsed "$t0" "$t1") ${kib:--}" > "$result"
}

# Runs `measure` in the background, at most $parallel jobs at a time.
measure_in_background() {
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
  measure "$@" &
}

# The figure of a result file for a table: seconds, or what went wrong.
seconds_of() {
  local status secs kib
  read -r status secs kib < "$1"
  case $status in
    ok) printf '%.2f' "$secs" ;;
    timeout) echo ">${limit}" ;;
    *) echo failed ;;
  esac
}

kib_of() {
  local status secs kib
  read -r status secs kib < "$1"
  [ "$status" = ok ] && echo "$kib" || echo -
}

# ------------------------------------------------------------- throughput

# Every gorm mode three times: reading the file through yyin, the same
# scanner generated reentrant (+r, right after it, so that the two share
# each moment of the machine's load), and scanning the file preloaded into
# memory in place (+buf, through yy_scan_buffer), as the re2c and Ragel
# programs do.
gorm_modes=(gorm-Cem gorm-Ce gorm-Cm gorm-C gorm-f gorm-Cfe gorm-F gorm-CFe gorm-G)
scanners=(re2c ragel-T0 ragel-F1 ragel-G2)
for mode in "${gorm_modes[@]}"; do scanners+=("$mode" "$mode+r"); done
for mode in "${gorm_modes[@]}"; do scanners+=("$mode+buf"); done

# Writes and compiles the C tokenizer of scanner $1 as $work/ctok-$1.
build_tokenizer() { bash "$bench/build-tokenizer.sh" "$1" "$work" "$gorm" gcc; }

# "seconds MB/s x-re2c x-F1" of scanner $1: its median over the $2 bytes,
# against re2c's ($3) and Ragel -F1's ($4) medians.
figures() {
  awk -v s="$(cat "$work/median-$1.txt")" -v b="$2" -v r="$3" -v f="$4" \
    'BEGIN { printf "%.3f %.0f %.2f %.2f", s, b / 1e6 / s, s / r, s / f }'
}

# Instructions a byte that callgrind counted for scanner $1 on the slice
# (when $2 is 1), or "-".
instructions_per_byte() {
  local ir=
  [ "$2" -eq 1 ] && ir=$(sed -n 's/.*Collected : *\([0-9]*\).*/\1/p' "$work/callgrind-$1.txt")
  if [ -n "$ir" ]; then
    awk -v i="$ir" -v b="$(stat -c %s "$slice")" 'BEGIN { printf "%.1f", i / b }'
  else
    echo -
  fi
}

throughput() {
  local input="$build/input/headers-${mb}MB.txt" slice name i t0 t1
  bash "$bench/make-input.sh" "$input" "$mb"
  local bytes
  bytes=$(stat -c %s "$input")

  for name in "${scanners[@]}"; do build_tokenizer "$name"; done

  # The counts must agree (this run also brings the input into the cache).
  for name in "${scanners[@]}"; do
    "$work/ctok-$name" "$input" > "$work/counts-$name.txt"
    if ! cmp -s "$work/counts-re2c.txt" "$work/counts-$name.txt"; then
      echo "FAIL: the token counts of $name differ from re2c's:" >&2
      diff "$work/counts-re2c.txt" "$work/counts-$name.txt" >&2 || true
      exit 1
    fi
  done

  # Timed runs, each round every scanner once, so that a slow moment of the
  # machine falls on all of them alike.
  for ((i = 0; i < runs; ++i)); do
    for name in "${scanners[@]}"; do
      t0=$EPOCHREALTIME
      "$work/ctok-$name" "$input" > /dev/null
      t1=$EPOCHREALTIME
      echo "$(elapsed "$t0" "$t1")" >> "$work/times-$name.txt"
    done
  done
  for name in "${scanners[@]}"; do median < "$work/times-$name.txt" > "$work/median-$name.txt"; done

  # Instructions per input byte on a slice, $parallel scanners at a time
  # (the counts do not depend on the load).
  local have_callgrind=0
  if command -v valgrind >/dev/null; then
    have_callgrind=1
    slice="$build/input/headers-${cg_mb}MB.txt"
    bash "$bench/make-input.sh" "$slice" "$cg_mb"
    for name in "${scanners[@]}"; do
      while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
      valgrind --tool=callgrind --callgrind-out-file=/dev/null \
        "$work/ctok-$name" "$slice" > /dev/null 2> "$work/callgrind-$name.txt" &
    done
    wait
  fi

  echo
  echo "Scanner throughput: C tokenizer on $(awk -v b="$bytes" 'BEGIN { printf "%.0f", b / 1e6 }') MB of C headers, gcc -O2, median of $runs runs"
  echo "$(awk '$1 == "total" { print $2 }' "$work/counts-re2c.txt") tokens; every scanner's counts agree with re2c's"
  echo "(gorm: file = reading the file through yyin, +buf = the file preloaded and scanned in place"
  echo " through yy_scan_buffer; +r = generated reentrant; re2c and Ragel always scan the preloaded file)"
  echo
  printf '%-10s %8s %6s %6s %6s %6s   %8s %6s %6s %6s %6s\n' "" "file s" "MB/s" "x re2c" "x F1" "i/byte" \
    "+buf s" "MB/s" "x re2c" "x F1" "i/byte"
  local re2c_secs f1_secs
  re2c_secs=$(cat "$work/median-re2c.txt")
  f1_secs=$(cat "$work/median-ragel-F1.txt")
  local rows=(re2c ragel-T0 ragel-F1 ragel-G2) mode
  for mode in "${gorm_modes[@]}"; do rows+=("$mode" "$mode+r"); done
  for name in "${rows[@]}"; do
    local file buf="- - - -" file_ir buf_ir="-"
    file=$(figures "$name" "$bytes" "$re2c_secs" "$f1_secs")
    file_ir=$(instructions_per_byte "$name" "$have_callgrind")
    if [ -f "$work/median-$name+buf.txt" ]; then
      buf=$(figures "$name+buf" "$bytes" "$re2c_secs" "$f1_secs")
      buf_ir=$(instructions_per_byte "$name+buf" "$have_callgrind")
    fi
    # shellcheck disable=SC2086  # the figures are words
    printf '%-10s %8s %6s %6s %6s %6s   %8s %6s %6s %6s %6s\n' "$name" $file "$file_ir" \
      $buf "$buf_ir"
  done
  [ $have_callgrind -eq 1 ] && echo "(i/byte: instructions a byte, valgrind --tool=callgrind on the first $cg_mb MB)"
  code_goals
  reentrant_ratios
  return 0
}

# Where -G stands against its goals: at most re2c's time and Ragel -G2's.
code_goals() {
  local g
  g=$(cat "$work/median-gorm-G.txt")
  echo
  awk -v g="$g" -v r="$(cat "$work/median-re2c.txt")" -v t="$(cat "$work/median-ragel-G2.txt")" \
    'BEGIN { printf "Goals of -G: at most re2c'"'"'s time: %.2fx%s; at most Ragel -G2'"'"'s: %.2fx%s\n",
             g / r, (g > r ? " (over)" : ""), g / t, (g > t ? " (over)" : "") }'
}

# The time of each reentrant scanner over the non-reentrant one of the same
# mode, in the same runs (the goal: at most 1.05).
reentrant_ratios() {
  local mode
  echo
  echo "Reentrant over non-reentrant, median seconds of the same runs:"
  for mode in "${gorm_modes[@]}"; do
    awk -v n="$mode" -v a="$(cat "$work/median-$mode.txt")" -v b="$(cat "$work/median-$mode+r.txt")" \
      'BEGIN { printf "%-12s %9.3f %9.3f %6.3f%s\n", n, a, b, b / a, (b / a > 1.05 ? "  (over 1.05)" : "") }'
  done
}

# ------------------------------------------------------------- generation

# The specification of 142,486 DFA states, from the test data beside the
# repository; a plain clone does without it.
dfa142k="$root/../shared/testdata/generation/dfa-142k.l"

# The generators of case $1: gorm in the modes that the case's goals name,
# and the peers where make-specs.sh writes them the same rules and they can
# follow (re2c refuses 524,295 states; Ragel passes the time limit on 65,543).
generators_of() {
  case $1 in
    states-18) echo gorm-Cem gorm-C gorm-F ;;  # re2c refuses it, Ragel stops at states-15
    states-*) echo gorm-Cem gorm-C gorm-F re2c ragel-T0 ragel-F1 ;;
    dfa-142k) echo gorm-Cem gorm-Ce gorm-Cm gorm-C gorm-F ;;
    defs-*) echo gorm-Cem ;;
    *) echo gorm-Cem gorm-Cfe gorm-CFe gorm-G re2c ragel-T0 ragel-F1 ;;
  esac
}

# The command that writes case $1's scanner with generator $2 into $3 (gorm
# with -v, for its count of DFA states).
generate_command() {
  local spec=$1 tool=$2 out=$3
  case $tool in
    gorm-*) echo "$gorm -v -${tool#gorm-} ${skeleton[*]} -o$out $spec.l" ;;
    re2c) echo "re2c -W -o $out $spec.re" ;;
    ragel-*) echo "ragel -${tool#ragel-} -o $out $spec.rl" ;;
  esac
}

# Outputs larger than this many bytes are not compiled: g++ would take
# minutes and gigabytes on them.
compile_limit=$((10 * 1000 * 1000))

# best_of_three RESULT OUTPUT COMMAND...: the least wall time of three runs
# of the command, run alone, to RESULT ("failed" when a run fails). OUTPUT,
# the file the command writes, is removed before each run, so that no run
# pays for replacing the file of the one before.
best_of_three() {
  local result=$1 output=$2 i t0 t1 best=""
  shift 2
  for ((i = 0; i < 3; ++i)); do
    rm -f "$output"
    t0=$EPOCHREALTIME
    "$@" > /dev/null 2>&1 || { echo failed > "$result"; return 0; }
    t1=$EPOCHREALTIME
    best=$(awk -v b="$best" -v t="$(elapsed "$t0" "$t1")" 'BEGIN { print (b == "" || t < b) ? t : b }')
  done
  echo "$best" > "$result"
}

# The DFA states of a gorm run, from its -v statistics in LOG; - if none.
dfa_states_of() {
  local n
  n=$(sed -n 's|^  \([0-9]*\)/[0-9]* DFA states (.*|\1|p' "$1" 2>/dev/null | head -n 1)
  echo "${n:--}"
}

generation() {
  local specs="$work/specs" gen="$work/gen" case tool out
  mkdir -p "$gen"
  bash "$bench/make-specs.sh" "$specs"
  cp "$bench/ctok/ctok.l" "$bench/ctok/ctok.re" "$bench/ctok/ctok.rl" "$specs/"
  local cases=(keywords-500 keywords-2000 keywords-10000 ctok states states-9 states-12 states-15
               states-18)
  if [ -f "$dfa142k" ]; then
    cp "$dfa142k" "$specs/dfa-142k.l"
    cases+=(dfa-142k)
  fi
  cases+=(defs-200000)

  # The generators run $parallel jobs at a time, then the compilers, each job
  # timed on its own; then every gorm generation again, alone, three times,
  # for its time per DFA state.
  for case in "${cases[@]}"; do
    for tool in $(generators_of "$case"); do
      # shellcheck disable=SC2046
      measure_in_background "$gen/$case-$tool.c.gen" \
        $(generate_command "$specs/$case" "$tool" "$gen/$case-$tool.c")
    done
  done
  wait
  for case in "${cases[@]}"; do
    for tool in $(generators_of "$case"); do
      out="$gen/$case-$tool.c"
      if [ "$(cut -d ' ' -f 1 "$out.gen")" = ok ] && [ "$(stat -c %s "$out")" -le $compile_limit ]; then
        measure_in_background "$out.cc" g++ -O2 -w -I"$bench/ctok" -c -o "$out.o" "$out"
      else
        echo "skipped 0 -" > "$out.cc"
      fi
    done
  done
  wait
  for case in "${cases[@]}"; do
    for tool in $(generators_of "$case"); do
      out="$gen/$case-$tool.c"
      case $tool in gorm-*) ;; *) continue ;; esac
      [ "$(cut -d ' ' -f 1 "$out.gen")" = ok ] || continue
      # shellcheck disable=SC2046
      best_of_three "$out.best" "$out" $(generate_command "$specs/$case" "$tool" "$out")
    done
  done

  echo
  echo "Generation: wall time and peak memory of the generator, size of its output, g++ -O2 -c time"
  echo "(at most $limit s each; $parallel jobs at a time; outputs over $((compile_limit / 1000000)) MB not compiled)"
  echo "us/state: gorm's best of three runs alone, per DFA state of its -v statistics (from 1000 states)"
  echo
  printf '%-15s %-9s %9s %10s %10s %10s %10s %10s %9s\n' case generator "gen s" "peak KiB" "out KB" \
    "g++ s" "total s" "states" "us/state"
  for case in "${cases[@]}"; do
    for tool in $(generators_of "$case"); do
      out="$gen/$case-$tool.c"
      local g c size=- total=- states=- per_state=-
      g=$(seconds_of "$out.gen")
      c=$(seconds_of "$out.cc")
      [ "$(cut -d ' ' -f 1 "$out.cc")" = skipped ] && c=-
      [ -f "$out" ] && [ "$g" != failed ] && size=$(( $(stat -c %s "$out") / 1000 ))
      if [ "$(cut -d ' ' -f 1 "$out.gen")" = ok ] && [ "$(cut -d ' ' -f 1 "$out.cc")" = ok ]; then
        total=$(awk -v a="$g" -v b="$c" 'BEGIN { printf "%.2f", a + b }')
      fi
      if [ -f "$out.best" ] && [ "$(cat "$out.best")" != failed ]; then
        states=$(dfa_states_of "$out.gen.log")
        [ "$states" != - ] && [ "$states" -ge 1000 ] &&
          per_state=$(awk -v t="$(cat "$out.best")" -v n="$states" 'BEGIN { printf "%.2f", t * 1e6 / n }')
      fi
      printf '%-15s %-9s %9s %10s %10s %10s %10s %10s %9s\n' "$case" "$tool" "$g" \
        "$(kib_of "$out.gen")" "$size" "$c" "$total" "$states" "$per_state"
    done
  done
  [ -f "$dfa142k" ] || echo "dfa-142k: skipped ($dfa142k is not there)"
  # Why a generator failed, in its own words.
  for case in "${cases[@]}"; do
    for tool in $(generators_of "$case"); do
      out="$gen/$case-$tool.c"
      [ "$(cut -d ' ' -f 1 "$out.gen")" = failed ] &&
        echo "$case $tool failed: $(grep -v -e '^Command exited' -e 'Assuming %name' -e 'DFA states made' \
          "$out.gen.log" | head -n 1)"
    done
  done
  generation_goals "$gen"
  return 0
}

# The best time of a gorm row in seconds, or nothing.
best_seconds() { [ -f "$1.best" ] && [ "$(cat "$1.best")" != failed ] && cat "$1.best"; }

# Where gorm stands against its generation goals, from the best-of-three
# times of the table.
generation_goals() {
  local gen=$1 tool k out t n line
  echo
  echo "Goals (gorm's best of three runs alone):"
  for tool in gorm-Cem gorm-C gorm-F; do
    line=""
    for k in 9 12 15 18; do
      out="$gen/states-$k-$tool.c"
      t=$(best_seconds "$out") || continue
      n=$(dfa_states_of "$out.gen.log")
      line+=" $(awk -v t="$t" -v n="$n" 'BEGIN { printf "%.3f", t * 1e6 / n }')"
    done
    # shellcheck disable=SC2086
    echo "  time per DFA state within 2x from states-9 to states-18: $tool" \
      "$(echo $line | awk '{ lo = hi = $1; for (i = 2; i <= NF; ++i) { if ($i < lo) lo = $i; if ($i > hi) hi = $i }
                            if (NF) printf "%.2fx (%.2f to %.2f us)", hi / lo, lo, hi; else printf "-" }')"
  done
  if [ -f "$gen/dfa-142k-gorm-Cem.c.gen" ]; then
    line=""
    for tool in gorm-Cem gorm-Ce gorm-Cm gorm-C; do
      t=$(best_seconds "$gen/dfa-142k-$tool.c") || t=failed
      line+=" ${tool#gorm-} $(awk -v t="$t" 'BEGIN { if (t == "failed") print t; else printf "%.2f s", t }'),"
    done
    echo "  dfa-142k under 3 s in every compressed mode:${line%,}"
  fi
  t=$(best_seconds "$gen/defs-200000-gorm-Cem.c") || t=failed
  echo "  2x10^5 definitions under 1 s: $(awk -v t="$t" 'BEGIN { if (t == "failed") print t; else printf "%.2f s", t }')"
}

# ------------------------------------------------------------- capacity

# Large vocabularies, one rule a word (bench/capacity.sh).
capacity() { bash "$bench/capacity.sh" "$gorm" "$work/capacity"; }

# ------------------------------------------------------------- UTF-8

utf8() { bash "$bench/utf8/run.sh" "$gorm" "$work/utf8" "$mb" "$runs"; }

# -G against -f on 2,500 keywords (bench/codegen.sh).
code() { bash "$bench/codegen.sh" "$gorm" "$work/code"; }

case $only in
  throughput) throughput ;;
  generation) generation ;;
  capacity) capacity ;;
  utf8) utf8 ;;
  code) code ;;
  *) throughput; generation; capacity; utf8; code ;;
esac
