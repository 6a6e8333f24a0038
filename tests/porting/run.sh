#!/usr/bin/env bash
# Scanner specifications written the way real projects ship them (each
# directory here is one small project: its specification, its own sources, a
# sample input and the output the program must print), built with gorm
# unedited in every table kind the specification allows, compiled as the
# project's language with the warnings such projects build with, all errors,
# by gcc and clang (g++ and clang++ for C++ projects), then run on the sample.
# Also runs the table of malformed specifications in bad-forms.txt, each of
# which must give its located message and status 1.
#   run.sh GORM WORKDIR [--jobs N] [--only NAME]
# Exit status 0 when every build and run that is not listed as pending below
# passed; a failing build leaves its directory under WORKDIR with gorm.log,
# build.log and the program's output.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)

# The projects. kinds: "all" for every table kind, "compressed" where the
# specification rules out the full and fast tables (REJECT, -I).
# generate: the gorm commands of the project's build, $K standing for the
# table kind's switches. run: the command whose output is compared (some read
# a pipe: unless built with %option never-interactive, a scanner reads a
# pipe a line at a time, so every line end is a buffer refill).
#
# language: c, c++, or c+c++ for a C scanner in a C++ program (the .c files
# compiled as C, the .cc files as C++, linked by the C++ compiler).
#
# name    | language | kinds      | generate                                      | run
projects() {
  cat <<'EOF'
minic     | c        | all        | gorm $K minic.l                               | ./prog < sample.mc
calc      | c        | all        | gorm $K -ocalc.lex.c -hcalc.lex.h calc.l      | ./prog input.txt
sql       | c        | all        | gorm $K sql.l                                 | cat queries.sql | ./prog; sh long-literal.sh | ./prog | grep -v '^line [0-9]*$'; sh long-literal.sh | ./prog | grep -c '^line '
json      | c        | all        | gorm $K -ojson.c json.l                       | cat doc.json | ./prog
cfg       | c        | all        | gorm $K cfg.l && gorm $K tmpl.l               | ./prog app.ini
zone      | c        | all        | gorm $K zone.l                                | cat example.zone | ./prog
asm       | c        | all        | gorm $K -oasm.c asm.l                         | ./prog main.s extra.s; echo "status $?"
shade     | c++      | all        | gorm $K -oshade.cc shade.l                    | ./prog < blur.frag
items     | c++      | all        | gorm $K items.l                               | ./prog < items.dat
pfilter   | c        | all        | gorm $K -opfilter.c pfilter.l                 | set -f; while read -r words; do ./prog $words; done < filters.txt
deps      | c        | all        | gorm $K -odeps.c deps.l                       | ./prog < hello.c.in
tally     | c        | compressed | gorm $K -otally.c tally.l                     | ./prog < text.txt; printf "text.txt %.0s" $(seq 2000) | xargs cat | ./prog
outline   | c        | all        | gorm $K -ooutline.c outline.l                 | cat build.recipe | ./prog
units     | c+c++    | all        | gorm $K -ounits.c units.l                     | ./prog < queries.txt
EOF
}

# Projects that cannot pass yet, with what blocks them. A pending project's
# failure is reported as PENDING and does not fail the run; when it passes it
# is reported as FIXED, so that it is taken off this list.
declare -A pending=()

kinds_all="default -Ce -Cm -C -f -F"
kinds_compressed="default -Ce -Cm -C"
# The first compiler of each language builds every kind; the second builds
# one kind of each shape of matcher (compressed, full, fast), which is where
# the generated code differs.
second_compiler_kinds=" default -f -F "

declare -A cxx_of=([gcc]=g++ [clang]=clang++)

c_warnings="-Wall -Wextra -pedantic -Wshadow -Wredundant-decls -Wmissing-prototypes
  -Wstrict-prototypes -Wold-style-definition -Wcast-qual -Wwrite-strings -Wpointer-arith
  -Wnested-externs -Wundef -Werror"
cxx_warnings="-Wall -Wextra -pedantic -Wshadow -Wredundant-decls -Wcast-qual -Wwrite-strings
  -Wpointer-arith -Wundef -Werror"

trim() { local s=$1; s=${s#"${s%%[![:space:]]*}"}; printf '%s' "${s%"${s##*[![:space:]]}"}"; }

# One build: generate, compile and run project $1 in table kind $2 with
# compiler $3; writes PASS or FAIL and a reason to $dir/result.
build_one() {
  local name=$1 kind=$2 cc=$3 line language generate command
  line=$(projects | grep "^$name ")
  IFS='|' read -r _ language _ generate command <<<"$line"
  language=$(trim "$language"); generate=$(trim "$generate"); command=$(trim "$command")
  local dir="$work/$name/$kind-$cc"
  rm -rf "$dir" && mkdir -p "$dir" && cp -r "$here/$name/." "$dir/"
  cd "$dir" || return
  # K is read by the project's generate commands.
  local K=""
  # shellcheck disable=SC2034
  [ "$kind" = default ] || K=$kind
  gorm() { "$gorm_binary" "$@"; }
  if ! (eval "$generate") >gorm.log 2>&1; then
    echo "FAIL gorm: $(grep -v '^No %name given' gorm.log | head -n 1)" >result
    return
  fi
  # The projects are clean: gorm says nothing but its notice of the default name.
  if grep -qv '^No %name given' gorm.log; then
    echo "FAIL gorm warned: $(grep -v '^No %name given' gorm.log | head -n 1)" >result
    return
  fi
  local y
  for y in *.y; do
    [ -e "$y" ] || continue
    bison -d "$y" >>build.log 2>&1 || { echo "FAIL bison" >result; return; }
  done
  local sources=() warnings std
  if [ "$language" = c+c++ ]; then
    # shellcheck disable=SC2086
    if ! ${cc} -std=c11 -O2 $c_warnings $sanitize_flags -c *.c >>build.log 2>&1; then
      echo "FAIL compile: $(grep -m1 -E 'error|warning' build.log)" >result
      return
    fi
    cc=${cxx_of[$cc]} sources=(*.o *.cc) warnings=$cxx_warnings std="-std=c++17"
  elif [ "$language" = c++ ]; then
    sources=(*.cc) warnings=$cxx_warnings std="-x c++ -std=c++17"
  else
    sources=(*.c) warnings=$c_warnings std="-std=c11"
  fi
  # shellcheck disable=SC2086
  if ! $cc $std -O2 $warnings $sanitize_flags -o prog "${sources[@]}" >>build.log 2>&1; then
    echo "FAIL compile: $(grep -m1 -E 'error|warning' build.log)" >result
    return
  fi
  (eval "$command") >actual 2>&1
  local run_status=$?
  if [ $run_status -ne 0 ]; then
    echo "FAIL run: status $run_status ($(head -c 200 actual | tr '\n' ' '))" >result
    return
  fi
  if ! diff expected actual >output.diff; then
    echo "FAIL output: $(grep -m1 '^[<>]' output.diff)" >result
    return
  fi
  echo PASS >result
}

# The malformed specifications: each entry of bad-forms.txt is a block
#   == label
#   args: gorm's switches (optional)
#   pending: what it waits for (optional; its failure then does not count)
#   message: the line gorm must write on its error stream (the program's own
#            name is written "gorm")
#   the specification, up to the next "==" line or the end
# gorm must write the message and end with status 1.
check_bad_forms() {
  local dir="$work/bad-forms" status=0 label="" args="" message="" waits="" n=0 line
  rm -rf "$dir" && mkdir -p "$dir"
  flush() {
    [ -n "$label" ] || return 0
    n=$((n + 1))
    local case_dir="$dir/$n" got
    mkdir -p "$case_dir"
    # The blank lines that separate the entries are not part of the specification.
    local text
    text=$(<"$dir/spec.l")
    printf '%s\n' "$text" >"$case_dir/bad.l"
    (cd "$case_dir" && eval "\"$gorm_binary\" $args -t bad.l" >out.txt 2>err.txt)
    got=$?
    sed "s|^$gorm_binary: |gorm: |" "$case_dir/err.txt" >"$case_dir/messages.txt"
    if [ $got -eq 1 ] && grep -qxF -- "$message" "$case_dir/messages.txt"; then
      [ -z "$waits" ] || echo "FIXED bad form: $label: take 'pending' off"
      return 0
    fi
    local report
    report="bad form: $label: status $got, wanted '$message', got: $(grep -v '^No %name' "$case_dir/messages.txt" | head -n 2 | tr '\n' ' ')"
    if [ -n "$waits" ]; then
      echo "PENDING $report"
    else
      echo "FAIL $report"
      status=1
    fi
  }
  : >"$dir/spec.l"
  while IFS= read -r line || [ -n "$line" ]; do
    case $line in
      "== "*) flush; : >"$dir/spec.l"; label=${line#== }; args=""; message=""; waits="" ;;
      "args: "*) args=${line#args: } ;;
      "pending: "*) waits=${line#pending: } ;;
      "message: "*) message=${line#message: } ;;
      *) [ -z "$label" ] || printf '%s\n' "$line" >>"$dir/spec.l" ;;
    esac
  done <"$here/bad-forms.txt"
  flush
  [ $status -eq 0 ] && echo "bad forms: every one gives its message"
  return $status
}

if [ "${1:-}" = --one ]; then
  gorm_binary=$2 work=$3 sanitize_flags=$4
  build_one "$5" "$6" "$7"
  exit 0
fi

gorm_binary=${1:?usage: run.sh GORM WORKDIR [--jobs N] [--only NAME]}
work=${2:?usage: run.sh GORM WORKDIR [--jobs N] [--only NAME]}
shift 2
jobs=4 only=""
while [ $# -gt 0 ]; do
  case $1 in
    --jobs) jobs=$2; shift 2 ;;
    --only) only=$2; shift 2 ;;
    *) echo "run.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
gorm_binary=$(cd "$(dirname "$gorm_binary")" && pwd)/$(basename "$gorm_binary")
mkdir -p "$work" && work=$(cd "$work" && pwd)

c_compilers="" cxx_compilers=""
for c in gcc clang; do command -v $c >/dev/null && c_compilers+=" $c"; done
for c in g++ clang++; do command -v $c >/dev/null && cxx_compilers+=" $c"; done
# The programs run with the sanitizers where the compiler has them, so that
# a scanner's memory fault fails its project.
sanitize_flags=""
probe="$work/probe.c"
echo 'int main(void) { return 0; }' >"$probe"
if gcc -fsanitize=address,undefined -o "$work/probe" "$probe" >/dev/null 2>&1 && "$work/probe"; then
  sanitize_flags="-fsanitize=address,undefined -fno-sanitize-recover=all"
fi

list="$work/builds.txt"
: >"$list"
while IFS='|' read -r name language kinds _; do
  name=$(trim "$name") language=$(trim "$language") kinds=$(trim "$kinds")
  [ -z "$only" ] || [ "$only" = "$name" ] || continue
  compilers=$c_compilers
  [ "$language" = c++ ] && compilers=$cxx_compilers
  kind_list=$kinds_all
  [ "$kinds" = compressed ] && kind_list=$kinds_compressed
  for kind in $kind_list; do
    first=1
    for cc in $compilers; do
      if [ $first -eq 1 ] || [[ $second_compiler_kinds == *" $kind "* ]]; then
        echo "$name $kind $cc" >>"$list"
      fi
      first=0
    done
  done
done < <(projects)

xargs -r -P "$jobs" -L 1 bash "$here/run.sh" --one "$gorm_binary" "$work" "$sanitize_flags" <"$list"

status=0
declare -A failed_projects=()
while read -r name kind cc; do
  result=$(cat "$work/$name/$kind-$cc/result" 2>/dev/null || echo "FAIL no result")
  if [ "$result" = PASS ]; then
    continue
  elif [ -n "${pending[$name]:-}" ]; then
    echo "PENDING $name $kind $cc: $result"
  else
    echo "$name $kind $cc: $result"
    status=1
  fi
  failed_projects[$name]=1
done <"$list"
for name in "${!pending[@]}"; do
  grep -q "^$name " "$list" || continue
  [ -n "${failed_projects[$name]:-}" ] || echo "FIXED $name passes now: take it off the pending list"
done
names="${!failed_projects[*]}"
echo "projects failed or pending: ${names:-none}"
if [ -z "$only" ]; then
  check_bad_forms || status=1
fi
exit $status
