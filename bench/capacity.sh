#!/usr/bin/env bash
# The capacity benchmark: scanners for large vocabularies, one rule a word,
# beside an identifier, a blank and an any-character rule.
#   random-N    N distinct random keywords of 3 to 12 lower-case letters
#               (N = 1000, 10000, 100000; the same words on every machine)
#   wamerican   the words of Debian's wamerican list that are plain ASCII
#               letters and apostrophes (capitals kept), about 100,000
# For each: gorm's generation time (best of three runs alone) and peak memory
# in every table kind that applies (the full kinds up to 10,000 words: past
# that their tables take hundreds of MB), the size of its output and the time
# gcc -O2 -c takes on the compressed ones; re2c and Ragel (-T0, -F1) on the
# same rules, each generation and each compilation capped at
# BENCH_CAPACITY_TIMEOUT seconds (300) and BENCH_CAPACITY_MEMORY KiB of
# address space (8 GiB), a few at a time. Then the -Cem
# scanners of random-1000, random-100000 and wamerican scan BENCH_MB MB of
# text made of their own words (median of BENCH_RUNS runs); every scanner's
# count of keywords and the sum of their numbers must match what the text
# holds, or the run fails. Last, where gorm stands against its goals.
#
#   capacity.sh GORM WORK     (run.sh calls it with BENCH_ONLY=capacity or
#                              in a full run; the variables are run.sh's)
set -euo pipefail
gorm=${1:?usage: capacity.sh GORM WORK}
work=${2:?usage: capacity.sh GORM WORK}
root=$(cd "$(dirname "$0")/.." && pwd)
mb=${BENCH_MB:-100}
runs=${BENCH_RUNS:-5}
cap=${BENCH_CAPACITY_TIMEOUT:-300}
peer_memory=${BENCH_CAPACITY_MEMORY:-8388608}  # KiB of address space a peer's job may take
cores=$(nproc)
parallel=${BENCH_JOBS:-$(( cores / 2 < 1 ? 1 : (cores / 2 > 4 ? 4 : cores / 2) ))}
skeleton=(-S"$root/skeleton/gormskel.cc" -H"$root/skeleton/gormskel.h")
dict=/usr/share/dict/american-english
mkdir -p "$work"
export LC_ALL=C

elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.4f", b - a }'; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# ------------------------------------------------------------- vocabularies

# N distinct words of 3 to 12 letters from a Park-Miller generator (exact in
# awk's doubles), so every machine gets the same list.
random_words() {
  awk -v n="$1" 'BEGIN {
    x = 20261226; count = 0
    while (count < n) {
      x = (x * 48271) % 2147483647; len = 3 + x % 10; w = ""
      for (i = 0; i < len; ++i) { x = (x * 48271) % 2147483647; w = w sprintf("%c", 97 + x % 26) }
      if (!(w in seen)) { seen[w] = 1; print w; ++count }
    }
  }'
}

vocabularies=(random-1000 random-10000 random-100000)
for n in 1000 10000 100000; do random_words "$n" > "$work/random-$n.words"; done
if [ -f "$dict" ]; then
  grep -E "^[A-Za-z']+$" "$dict" | awk '!seen[$0]++' > "$work/wamerican.words"
  vocabularies+=(wamerican)
else
  echo "wamerican: skipped ($dict is not there; apt-get install wamerican)"
fi

# The specifications of vocabulary $1 for the three tools: word k returns
# k, an identifier n + 1, any other character n + 2; blanks are skipped.
# The words hold letters and apostrophes only, so a quoted string carries
# them as they are (Ragel's double-quoted literals too).
write_specs() {
  local v=$1 words="$work/$1.words" n
  n=$(wc -l < "$words")
  {
    echo '%option noyywrap'
    echo '%%'
    awk '{ printf "\"%s\"\treturn %d;\n", $0, NR }' "$words"
    echo "[A-Za-z_'][A-Za-z0-9_']*	return $((n + 1));"
    echo '[ \t\n]+	;'
    echo ".	return $((n + 2));"
    echo '%%'
    cat <<'MAIN'
#include <stdio.h>
/* Scans the file $1 and prints the number of keywords and the sum of their numbers. */
int main(int argc, char **argv)
{
	long count = 0, sum = 0;
	int token;
	if ( argc < 2 || ! (yyin = fopen(argv[1], "r")) )
		return 2;
	while ( (token = yylex()) != 0 )
MAIN
    echo "		if ( token <= $n ) { ++count; sum += token; }"
    cat <<'MAIN'
	printf("%ld %ld\n", count, sum);
	return 0;
}
MAIN
  } > "$work/$v.l"
  {
    echo 'int lex(const unsigned char **cursor, const unsigned char *YYLIMIT) {'
    echo '  const unsigned char *YYCURSOR = *cursor, *YYMARKER;'
    echo '  int token;'
    echo '  for (;;) {'
    echo '  /*!re2c'
    echo '    re2c:define:YYCTYPE = "unsigned char";'
    echo '    re2c:yyfill:enable = 0;'
    echo '    re2c:eof = 0;'
    echo '    $ { token = 0; break; }'
    awk '{ printf "    \"%s\" { token = %d; break; }\n", $0, NR }' "$words"
    echo "    [A-Za-z_'][A-Za-z0-9_']* { token = $((n + 1)); break; }"
    echo '    [ \t\n]+ { continue; }'
    echo "    * { token = $((n + 2)); break; }"
    echo '  */'
    echo '  }'
    echo '  (void) YYMARKER;'
    echo '  *cursor = YYCURSOR;'
    echo '  return token;'
    echo '}'
  } > "$work/$v.re"
  {
    echo '%%{'
    echo '  machine vocabulary;'
    echo '  alphtype unsigned char;'
    echo '  main := |*'
    awk '{ printf "    \"%s\" => { token = %d; fbreak; };\n", $0, NR }' "$words"
    echo "    [A-Za-z_'][A-Za-z0-9_']* => { token = $((n + 1)); fbreak; };"
    echo '    [ \t\n]+;'
    echo "    any => { token = $((n + 2)); fbreak; };"
    echo '  *|;'
    echo '}%%'
    echo '%% write data nofinal noentry;'
    echo 'int lex(const unsigned char **cursor, const unsigned char *pe, int *state) {'
    echo '  const unsigned char *p = *cursor, *eof = pe, *ts, *te;'
    echo '  int cs = *state, act, token = 0;'
    echo '  if (cs == 0) {'
    echo '  %% write init;'
    echo '  }'
    echo '  %% write exec;'
    echo '  (void) ts; (void) te; (void) act;'
    echo '  *cursor = p;'
    echo '  *state = cs;'
    echo '  return token;'
    echo '}'
  } > "$work/$v.rl"
}

for v in "${vocabularies[@]}"; do write_specs "$v"; done

# ------------------------------------------------------------- generation

# The gorm kinds of vocabulary $1: every kind up to 10,000 words, the
# compressed ones past that.
kinds_of() {
  local n
  n=$(wc -l < "$work/$1.words")
  if [ "$n" -le 10000 ]; then
    echo Cem Ce Cm C f Cf Cfe F CF CFe
  else
    echo Cem Ce Cm C
  fi
}

# measure RESULT LIMIT COMMAND...: "status seconds peak-KiB" into RESULT.
measure() {
  local result=$1 limit=$2 status=ok t0 t1 kib
  shift 2
  t0=$EPOCHREALTIME
  /usr/bin/time -f '%M' -o "$result.mem" timeout "$limit" "$@" > "$result.log" 2>&1 || {
    [ $? -eq 124 ] && status=timeout || status=failed
  }
  t1=$EPOCHREALTIME
  kib=$(tail -n 1 "$result.mem" 2>/dev/null || true)
  echo "$status $(elapsed "$t0" "$t1") ${kib:--}" > "$result"
}

in_background() {
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
  "$@" &
}

# gorm: three runs alone, the best time and the first run's peak memory.
gorm_generation() {
  local v=$1 kind=$2 out="$work/$1-gorm-$2.c" i status t best=""
  for ((i = 0; i < 3; ++i)); do
    rm -f "$out"
    measure "$out.gen.$i" "$cap" "$gorm" -v "-$kind" "${skeleton[@]}" -o"$out" "$work/$v.l"
    read -r status t _ < "$out.gen.$i"
    [ "$status" = ok ] || { cp "$out.gen.$i" "$out.gen"; cp "$out.gen.$i.log" "$out.gen.log"; return 0; }
    best=$(awk -v b="$best" -v t="$t" 'BEGIN { print (b == "" || t < b) ? t : b }')
  done
  echo "ok $best $(cut -d ' ' -f 3 "$out.gen.0")" > "$out.gen"
  cp "$out.gen.0.log" "$out.gen.log"
}
for v in "${vocabularies[@]}"; do
  for kind in $(kinds_of "$v"); do gorm_generation "$v" "$kind"; done
done

# The peers, in the background after gorm's runs alone, with gorm's
# compilations beside them.
peer_job() {
  local v=$1 tool=$2 out="$work/$1-$2.c"
  ulimit -v "$peer_memory"
  case $tool in
    re2c) measure "$out.gen" "$cap" re2c -W -o "$out" "$work/$v.re" ;;
    ragel-*) measure "$out.gen" "$cap" ragel "-${tool#ragel-}" -o "$out" "$work/$v.rl" ;;
  esac
  if [ "$(cut -d ' ' -f 1 "$out.gen")" = ok ]; then
    measure "$out.cc" "$cap" gcc -O2 -w -c -o "$out.o" "$out"
  else
    echo "skipped 0 -" > "$out.cc"
  fi
}


peers=(re2c ragel-T0 ragel-F1)
for v in "${vocabularies[@]}"; do
  for tool in "${peers[@]}"; do in_background peer_job "$v" "$tool"; done
done
for v in "${vocabularies[@]}"; do
  for kind in $(kinds_of "$v"); do
    out="$work/$v-gorm-$kind.c"
    case $kind in f | Cf | Cfe | F | CF | CFe) echo "skipped 0 -" > "$out.cc"; continue ;; esac
    if [ "$(cut -d ' ' -f 1 "$out.gen")" = ok ]; then
      in_background measure "$out.cc" "$cap" gcc -O2 -w -c -o "$out.o" "$out"
    else
      echo "skipped 0 -" > "$out.cc"
    fi
  done
done
wait

figure() {
  local status secs kib
  read -r status secs kib < "$1"
  case $status in
    ok) printf '%.2f' "$secs" ;;
    timeout) echo ">$cap" ;;
    skipped) echo - ;;
    *) echo failed ;;
  esac
}
peak_of() {
  local status secs kib
  read -r status secs kib < "$1"
  [ "$status" = ok ] && echo "$kib" || echo -
}

echo
echo "Capacity: one rule a word plus identifier, blank and any-character rules"
echo "(gorm: best of three runs alone; peers and compilations at most $cap s each, $parallel at a time)"
echo
printf '%-14s %7s %-9s %8s %10s %10s %8s %9s\n' vocabulary words generator "gen s" "peak KiB" \
  "out KB" "gcc s" "states"
for v in "${vocabularies[@]}"; do
  n=$(wc -l < "$work/$v.words")
  rows=()
  for kind in $(kinds_of "$v"); do rows+=("gorm-$kind"); done
  rows+=("${peers[@]}")
  for tool in "${rows[@]}"; do
    out="$work/$v-$tool.c"
    size=-
    [ -f "$out" ] && [ "$(cut -d ' ' -f 1 "$out.gen")" = ok ] && size=$(( $(stat -c %s "$out") / 1000 ))
    states=$(sed -n 's|^  \([0-9]*\)/[0-9]* DFA states (.*|\1|p' "$out.gen.log" 2>/dev/null | head -n 1)
    printf '%-14s %7s %-9s %8s %10s %10s %8s %9s\n' "$v" "$n" "$tool" "$(figure "$out.gen")" \
      "$(peak_of "$out.gen")" "$size" "$(figure "$out.cc")" "${states:--}"
  done
done
for v in "${vocabularies[@]}"; do
  for tool in $(for k in $(kinds_of "$v"); do echo "gorm-$k"; done) "${peers[@]}"; do
    out="$work/$v-$tool.c"
    [ "$(cut -d ' ' -f 1 "$out.gen")" = failed ] &&
      echo "$v $tool failed: $(grep -v -e '^Command exited' -e 'Assuming %name' "$out.gen.log" | head -n 1)"
  done
done

# ------------------------------------------------------------- scanning

# BENCH_MB MB of words of vocabulary $1, ten to a line, drawn by the same
# generator; the expected "count sum" goes beside it.
make_text() {
  local v=$1 text="$work/$1.text"
  awk -v bytes=$((mb * 1000000)) -v expect="$text.expected" '
    { w[NR] = $0 }
    END {
      x = 4242; total = 0; count = 0; sum = 0; line = ""
      while (total < bytes) {
        x = (x * 48271) % 2147483647; k = 1 + x % NR
        line = line (line == "" ? "" : " ") w[k]; ++count; sum += k
        if (count % 10 == 0) { print line; total += length(line) + 1; line = "" }
      }
      if (line != "") print line
      printf "%.0f %.0f\n", count, sum > expect
    }' "$work/$v.words" > "$text"
}

scan_cases=(random-1000 random-100000)
[ -f "$work/wamerican.words" ] && scan_cases+=(wamerican)
echo
echo "Scanning: the -Cem scanner of each vocabulary (gcc -O2) on $mb MB of its own words, median of $runs runs"
echo
printf '%-14s %10s %8s %8s %10s\n' vocabulary "MB" "s" "MB/s" "x 1000"
# The scanners build (no time limit) while the texts are written.
for v in "${scan_cases[@]}"; do
  out="$work/$v-gorm-Cem.c"
  [ "$(cut -d ' ' -f 1 "$out.gen")" = ok ] && in_background gcc -O2 -w -o "$work/$v-scan" "$out"
  in_background make_text "$v"
done
wait
rate_1000=""
for v in "${scan_cases[@]}"; do
  if [ ! -x "$work/$v-scan" ]; then
    printf '%-14s %10s\n' "$v" "not built"
    continue
  fi
  got=$("$work/$v-scan" "$work/$v.text")
  if [ "$got" != "$(cat "$work/$v.text.expected")" ]; then
    echo "FAIL: $v scanner counted '$got', the text holds '$(cat "$work/$v.text.expected")'" >&2
    exit 1
  fi
  rm -f "$work/$v.times"
  for ((i = 0; i < runs; ++i)); do
    t0=$EPOCHREALTIME
    "$work/$v-scan" "$work/$v.text" > /dev/null
    t1=$EPOCHREALTIME
    elapsed "$t0" "$t1" >> "$work/$v.times"
    echo >> "$work/$v.times"
  done
  secs=$(median < "$work/$v.times")
  bytes=$(stat -c %s "$work/$v.text")
  rate=$(awk -v b="$bytes" -v s="$secs" 'BEGIN { printf "%.1f", b / 1e6 / s }')
  [ "$v" = random-1000 ] && rate_1000=$rate
  ratio=-
  [ -n "$rate_1000" ] && ratio=$(awk -v r="$rate" -v a="$rate_1000" 'BEGIN { printf "%.2f", r / a }')
  printf '%-14s %10.1f %8.3f %8s %10s\n' "$v" "$(awk -v b="$bytes" 'BEGIN { print b / 1e6 }')" \
    "$secs" "$rate" "$ratio"
  echo "$ratio" > "$work/$v.ratio"
done
echo "(every scanner's keyword count and number sum match the text's)"

# ------------------------------------------------------------- goals

# The best time of a result file, or its status (failed, timeout).
best() {
  local status
  status=$(cut -d ' ' -f 1 "$1")
  if [ "$status" = ok ]; then cut -d ' ' -f 2 "$1"; else echo "$status"; fi
}
goal_line() {
  local what=$1 limit=$2
  shift 2
  local line="" worst=0 t
  for out in "$@"; do
    t=$(best "$out")
    line+=" $(basename "$out" | sed 's/.*-gorm-//; s/\..*//') $t,"
    case $t in [0-9]*) ;; *) worst=failed ;; esac
    [ "$worst" != failed ] && worst=$(awk -v w="$worst" -v t="$t" 'BEGIN { print (t > w) ? t : w }')
  done
  local mark=met
  [ "$worst" = failed ] || awk -v w="$worst" -v l="$limit" 'BEGIN { exit !(w >= l) }' && mark="NOT met"
  echo "  $what (under $limit s): ${line%,} - $mark"
}
echo
echo "Goals:"
for v in random-100000 wamerican; do
  [ -f "$work/$v.words" ] || continue
  files=()
  for kind in Cem Ce Cm C; do files+=("$work/$v-gorm-$kind.c.gen"); done
  goal_line "$v generation, compressed kinds" 2 "${files[@]}"
  peak=$(peak_of "$work/$v-gorm-Cem.c.gen")
  echo "  $v peak memory (under 1 GiB): -Cem ${peak} KiB"
  goal_line "$v gcc -O2 -c of -Cem" 30 "$work/$v-gorm-Cem.c.cc"
  [ -f "$work/$v.ratio" ] && echo "  $v byte rate at least 0.60 of random-1000's: $(cat "$work/$v.ratio")"
done
files=()
for kind in $(kinds_of random-10000); do files+=("$work/random-10000-gorm-$kind.c.gen"); done
goal_line "random-10000 generation, every kind" 0.5 "${files[@]}"
