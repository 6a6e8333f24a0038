#!/usr/bin/env bash
# Frozen outputs: runs gorm over a fixed corpus of specifications and option
# sets and compares everything a run writes (code file, header file,
# lex.backtrack, any other file it creates, standard output, standard error,
# exit status) with the SHA-256 sums and sizes recorded in expected.txt.
# It guards changes that must not alter a single byte of gorm's output.
#
#   run.sh --check  GORM [--jobs N] [--work DIR]   compare; status 1 on a difference
#   run.sh --update GORM [--jobs N] [--work DIR]   rewrite expected.txt from GORM
#
# --update collects the cases (the corpus below, every table kind, flag
# variants, error runs); --check runs exactly the cases of expected.txt, so
# specifications added to the repository later do not disturb it. The
# specifications and skeletons are read from the repository and their sums
# are recorded too: when one of them changed, --check says so first, and the
# manifest has to be remade with a binary whose output is trusted.
#
# Every case runs in a directory of its own holding the specification as
# spec.l (spec2.l ... for the pieces of a fuzz input split at "#next file"
# lines) and the repository's skeletons as skel.cc and skel.h, with argv[0]
# "gorm" and standard input from /dev/null, so that no output depends on
# where the repository or the build lives. The start and finish times of the
# -v report are masked.
#
# A case that differs is left in the work directory (default: a temporary
# directory, kept when something differs): CASE/run holds the files, CASE/
# stdout, stderr and status the rest. With GORM_FROZEN_REFERENCE=BINARY in
# the environment the case is also run with that binary (into CASE.reference)
# and the start of a diff between the two is printed.
#
# Manifest lines, sorted:  NAME PRODUCT SIZE SHA256   and   NAME status CODE
# where NAME is either an input (a repository path, or generated/FILE for a
# specification that bench/make-specs.sh writes) or a case, SOURCE:FLAGS with
# the option words joined by commas ("none" runs without a specification;
# the word "stdin" feeds the specification on standard input). Standard
# output and error appear only when not empty.
# shellcheck disable=SC2054  # the option words of one case are joined by commas
set -euo pipefail
export LC_ALL=C

script=$(readlink -f "${BASH_SOURCE[0]}")
repo=$(cd "$(dirname "$script")/../.." && pwd)
manifest="$repo/tests/frozen/expected.txt"

# ---------------------------------------------------------------- the corpus

# Every table kind; "" is the default (-Cem).
table_kinds=("" -Ce -Cm -C -f -Cf -Cfe -F -CF -CFe)

# Option variants, each on one or two table kinds.
flag_variants=(
  -h -CFe,-h
  -b -Cf,-b -F,-b
  -v -Cfe,-v
  -p -CF,-p
  -T -f,-T
  -i -Cfe,-i
  -I -Ce,-I
  -Cm,-L -F,-L
  -d -Cf,-d
  -C,-s -CF,-s
  -t -Cf,-t
)

# Specifications that get every table kind and every variant, and the ones
# bench/make-specs.sh generates (small enough to stay quick when sanitized).
corpus_specs() {
  local f
  for f in tests/golden/*.l tests/fuzz/corpus/*.l tests/fuzz/regress/specs/*.l \
           tests/fuzz/regress/bytes/* tests/package/consumer/*.l examples/*.l \
           examples/calc/*.l bench/ctok/*.l; do
    echo "$f"
  done
  echo generated/keywords-100.l
  echo generated/keywords-500.l
  echo generated/states.l
}
generated_sizes=(100 500)

# Faulty specifications: their messages, with a few option sets.
faulty_variants=("" -Cf -v -CF,-b,-h)

# Runs of single options and their errors, on one specification or none.
extra_cases=(
  none
  none:-?
  none:-x
  none:-Cx
  none:missing.l
  none:-Cf,-F
  none:-Cfm
  none:-f,-I
  none:-F,-I
  none:-Cf,-I
  none:-t,-ocode.c
  none:-bS
  none:-vh
  tests/fuzz/corpus/13-header.l:-Cem
  tests/fuzz/corpus/13-header.l:-cem
  tests/fuzz/corpus/13-header.l:-CeF
  tests/fuzz/corpus/13-header.l:-8
  tests/fuzz/corpus/13-header.l:-n
  tests/fuzz/corpus/13-header.l:-ocode.c
  tests/fuzz/corpus/13-header.l:-ocode.c,-hcode.h
  tests/fuzz/corpus/13-header.l:-hscan.h,-ginclude.h,-v
  tests/fuzz/corpus/13-header.l:-t,-h
  tests/fuzz/corpus/13-header.l:-bdiLpsTv
  tests/fuzz/corpus/13-header.l:-ospec.l
  tests/fuzz/corpus/13-header.l:-Snosuch.cc
  tests/fuzz/corpus/13-header.l:-Hnosuch.h
  tests/fuzz/corpus/13-header.l:-anosuch
  tests/fuzz/corpus/13-header.l:-a.,-v
  tests/fuzz/corpus/13-header.l:stdin
  tests/fuzz/corpus/13-header.l:stdin,-t,-v
  tests/fuzz/corpus/23-three-files.l:-Cf,-v
  tests/fuzz/corpus/23-three-files.l:-Ce,-I,-p
)

# The option words a specification asks for on its first line: the golden
# tests' "/* gorm: ... */" or the fuzz corpus' "# ..." (option words only),
# or those of a byte input's first byte; empty for other files.
own_flags() {
  local f=$1 line
  case $f in
    tests/golden/*)
      line=$(head -n 1 "$f")
      line=${line#/\* gorm:}
      line=${line%\*/}
      local words
      read -r -a words <<< "$line"
      (IFS=,; echo "${words[*]}")
      ;;
    tests/fuzz/regress/bytes/*)
      byte_flags "$(od -An -tu1 -N1 "$f")"
      ;;
    tests/fuzz/*)
      line=$(head -n 1 "$f")
      [[ $line == '#'* ]] || return 0
      local words=() w
      for w in ${line#'#'}; do [[ $w == -* || $w == stdin ]] && words+=("$w"); done
      (IFS=,; echo "${words[*]}")
      ;;
  esac
}

# The options that the bytes fuzz target derives from the first byte.
byte_flags() {
  local b=$1 kinds=("" -Ce -Cm -C -Cfe -CFe -f -F) words=()
  [[ -n ${kinds[b & 7]} ]] && words+=("${kinds[b & 7]}")
  (( b & 0x08 )) && words+=(-i)
  (( b & 0x10 )) && words+=(-I)
  (( b & 0x20 )) && words+=(-b)
  (( b & 0x40 )) && words+=(-vp)
  (( b & 0x80 )) && words+=(-hdLs)
  (( (b & 0xc0) == 0xc0 )) && words+=(-T)
  (IFS=,; echo "${words[*]}")
}

# All case names, one a line.
list_cases() {
  local spec v own
  while read -r spec; do
    for v in "${table_kinds[@]}" "${flag_variants[@]}"; do echo "$spec${v:+:$v}"; done
    if [[ $spec != generated/* ]]; then
      own=$(own_flags "$spec")
      echo "$spec${own:+:$own}"
    fi
  done < <(corpus_specs)
  for spec in tests/frozen/faulty/*.l; do
    for v in "${faulty_variants[@]}"; do echo "$spec${v:+:$v}"; done
  done
  printf '%s\n' "${extra_cases[@]}"
}

# ------------------------------------------------------------------ one case

# Lines "INDEX NAME" of the case list: runs each case in $work/cases/INDEX and
# writes its manifest lines to $work/results/INDEX; in check mode compares
# them with $work/expected/INDEX and removes the outputs of a case that agrees.
run_cases() {
  local line
  for line in "$@"; do run_case "${line%% *}" "${line#* }"; done
}

run_case() {
  local index=$1 name=$2
  local source=${name%%:*} flags=() dir="$work/cases/$index" lines
  [[ $name == *:* ]] && IFS=, read -r -a flags <<< "${name#*:}"
  mkdir -p "$dir/run"
  produce "$GORM" "$source" "$dir" "${flags[@]}"
  lines=$(describe "$name" "$dir" | sort)
  echo "$lines" > "$work/results/$index"
  if [[ $mode == update || $lines == "$(< "$work/expected/$index")" ]]; then
    rm -rf "$dir"
    return 0
  fi
  local what
  what=$(diff "$work/expected/$index" "$work/results/$index" | awk '/^[<>]/ { print $3 }' |
         sort -u | tr '\n' ' ' || true)
  echo "DIFFERS: $name: $what(outputs in $dir)" > "$dir/report"
  if [[ -n ${GORM_FROZEN_REFERENCE:-} ]]; then
    rm -rf "$dir.reference" && mkdir -p "$dir.reference/run"
    produce "$(readlink -f "$GORM_FROZEN_REFERENCE")" "$source" "$dir.reference" "${flags[@]}"
    diff -r -u -x report -x diff "$dir.reference" "$dir" | head -n 40 > "$dir/diff" || true
  fi
}

# produce GORM SOURCE DIR FLAGS...: runs GORM on SOURCE with FLAGS in DIR/run
# (next to its inputs, so that a kept case can be rerun by hand); leaves its
# standard output, error and status in DIR.
produce() {
  local binary=$1 source=$2 dir=$3
  shift 3
  local run="$dir/run" args=(-Sskel.cc -Hskel.h) input=/dev/null specs=() word
  ln -s "$work/skel.cc" "$work/skel.h" "$run/"
  case $source in
    none) ;;
    generated/*) cp "$work/${source}" "$run/spec.l"; specs=(spec.l) ;;
    tests/fuzz/regress/bytes/*) tail -c +2 "$repo/$source" > "$run/spec.l"; specs=(spec.l) ;;
    tests/fuzz/*)
      # A fuzz input may hold several files, split at "#next file" lines.
      (cd "$run" && awk 'BEGIN { f = "spec.l"; printf "" > f }
                         $0 == "#next file" { close(f); f = "spec" (++n + 1) ".l"; printf "" > f; next }
                         { print > f }' "$repo/$source")
      specs=(spec.l)
      for word in 2 3 4 5 6 7 8 9; do [[ -e $run/spec$word.l ]] && specs+=("spec$word.l"); done
      ;;
    *) cp "$repo/$source" "$run/spec.l"; specs=(spec.l) ;;
  esac
  for word in "$@"; do
    if [[ $word == stdin ]]; then input=spec.l; specs=(); else args+=("$word"); fi
  done
  local status=0
  (cd "$run" && exec -a gorm "$binary" "${args[@]}" "${specs[@]}" < "$input" \
     > ../stdout 2> ../stderr) || status=$?
  echo "$status" > "$dir/status"
  # The -v report's times.
  if [[ "$*" == *v* ]]; then
    sed -i -E 's/^(  started at ).*(, finished at ).*$/\1TIME\2TIME/' "$dir/stderr"
    sed -i -E "/^gorm: [0-9]+ DFA states made$/d" "$dir/stderr"
  fi
}

# describe NAME DIR: the manifest lines of the case's products, every file of
# DIR/run but the inputs.
describe() {
  local name=$1 dir=$2 f files=() names=()
  echo "$name status $(< "$dir/status")"
  for f in stdout stderr; do
    [[ -s $dir/$f ]] && files+=("$dir/$f") && names+=("$f")
  done
  for f in "$dir"/run/*; do
    case ${f##*/} in skel.cc | skel.h | spec.l | spec[0-9].l) continue ;; esac
    [[ -e $f ]] && files+=("$f") && names+=("${f##*/}")
  done
  [[ ${#files[@]} -gt 0 ]] || return 0
  local sizes=() sums=() i
  mapfile -t sizes < <(stat -c %s "${files[@]}")
  mapfile -t sums < <(sha256sum "${files[@]}")
  for i in "${!files[@]}"; do
    echo "$name ${names[i]} ${sizes[i]} ${sums[i]%% *}"
  done
}

sum_line() {
  local sum
  [[ -f $3 ]] || { echo "$1 $2 missing"; return 0; }
  sum=$(sha256sum < "$3")
  echo "$1 $2 $(stat -c %s "$3") ${sum%% *}"
}

# ------------------------------------------------------------------ the run

if [[ ${1:-} == --cases ]]; then
  shift
  run_cases "$@"
  exit 0
fi

usage() {
  echo "usage: $0 --check|--update GORM [--jobs N] [--work DIR]" >&2
  exit 2
}
[[ $# -ge 2 ]] || usage
mode=${1#--}
[[ $mode == check || $mode == update ]] || usage
GORM=$(readlink -f "$2")
[[ -x $GORM ]] || { echo "$0: $2 is not an executable" >&2; exit 2; }
shift 2
jobs=$(nproc)
work=
while [[ $# -gt 0 ]]; do
  case $1 in
    --jobs) jobs=${2:?}; shift 2 ;;
    --work) work=${2:?}; shift 2 ;;
    *) usage ;;
  esac
done
if [[ -z $work ]]; then
  work=$(mktemp -d "${TMPDIR:-/tmp}/gorm-frozen-XXXXXX")
  temporary_work=yes
fi
rm -rf "$work/cases" "$work/results" "$work/expected" "$work/generated"
mkdir -p "$work/cases" "$work/results" "$work/expected"
work=$(cd "$work" && pwd)
clean_work() {
  if [[ -n ${temporary_work:-} ]]; then
    rm -rf "$work"
  else
    rm -rf "${work:?}"/{cases,results,expected,generated,skel.cc,skel.h,*.txt,inputs.*}
  fi
}
export GORM work mode repo manifest

bash "$repo/bench/make-specs.sh" "$work/generated" "${generated_sizes[@]}"
cp "$repo/skeleton/gormskel.cc" "$work/skel.cc"
cp "$repo/skeleton/gormskel.h" "$work/skel.h"

# The sum of every input the cases read.
input_lines() {
  local f
  for f in skeleton/gormskel.cc skeleton/gormskel.h; do sum_line "$f" input "$repo/$f"; done
  while read -r f; do
    case $f in
      none) ;;
      generated/*) sum_line "$f" input "$work/$f" ;;
      *) sum_line "$f" input "$repo/$f" ;;
    esac
  done
}

if [[ $mode == update ]]; then
  (cd "$repo" && list_cases) | sort -u > "$work/cases.txt"
else
  [[ -f $manifest ]] || { echo "$0: no manifest $manifest" >&2; exit 2; }
  awk '$2 == "status" { print $1 }' "$manifest" > "$work/cases.txt"
  # Inputs first: outputs of changed inputs are not comparable.
  awk '$2 == "input"' "$manifest" > "$work/inputs.expected"
  awk '$2 == "input" && $1 !~ /^skeleton\// { print $1 }' "$manifest" | input_lines | sort \
    > "$work/inputs.actual"
  if ! cmp -s "$work/inputs.expected" "$work/inputs.actual"; then
    echo "Inputs changed since the manifest was made (remake it with --update and a trusted binary):"
    diff "$work/inputs.expected" "$work/inputs.actual" | awk '/^[<>]/ { print "  " $2 }' | sort -u
    exit 1
  fi
  # Each case's expected lines in a file of its own.
  awk 'NR == FNR { index_of[$0] = NR; next }
       $2 != "input" { f = dir "/" index_of[$1]
                       if (f != last) { if (last != "") close(last); last = f }
                       print > f }' dir="$work/expected" \
    "$work/cases.txt" "$manifest"
fi

count=$(wc -l < "$work/cases.txt")
start=$(date +%s)
awk '{ print NR, $0 }' "$work/cases.txt" |
  xargs -d '\n' -n 8 -P "$jobs" bash "$script" --cases ||
  { echo "frozen outputs: running the cases failed (work directory $work)" >&2; exit 2; }
seconds=$(( $(date +%s) - start ))

results() { awk '{ print NR }' "$work/cases.txt" | sed "s|^|$work/results/|" | xargs cat; }

if [[ $mode == update ]]; then
  {
    awk -F: '{ print $1 }' "$work/cases.txt" | sort -u | input_lines
    results
  } | sort > "$manifest"
  echo "frozen outputs: $count cases written to $manifest in ${seconds}s ($jobs jobs)"
  clean_work
  exit 0
fi

# The cases that differ, in order; the diffs of the first few.
for ((i = 1; i <= count; ++i)); do
  [[ -f $work/cases/$i/report ]] && cat "$work/cases/$i/report"
done > "$work/report.txt"
if [[ -s $work/report.txt ]]; then
  head -n 50 "$work/report.txt"
  differ=$(wc -l < "$work/report.txt")
  [[ $differ -le 50 ]] || echo "... and $((differ - 50)) more (see $work/report.txt)"
  shown=0
  for ((i = 1; i <= count && shown < 3; ++i)); do
    [[ -s $work/cases/$i/diff ]] || continue
    echo "--- diff against $GORM_FROZEN_REFERENCE: $(sed -n 1p "$work/cases/$i/report")"
    cat "$work/cases/$i/diff"
    shown=$((shown + 1))
  done
  echo "frozen outputs: $differ of $count cases differ; the work directory $work keeps them"
  exit 1
fi
echo "frozen outputs: all $count cases agree (${seconds}s, $jobs jobs)"
clean_work
exit 0
