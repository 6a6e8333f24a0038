#!/usr/bin/env bash
# Runs the examples of README.md exactly as written there: every code block
# marked with a line "<!-- test: NAME -->" just before it is taken from the
# README, so the text a reader copies and the text tested cannot differ.
#   numbers.l, first-commands, first-output
#       the first scanner: the commands run in a directory beside a build
#       tree (../build is this build's tree, ../skeleton the source tree's
#       skeletons); their standard output and error must be first-output.
#   CMakeLists.txt, scan.l, main.c, cmake-commands, cmake-output
#       the CMake example: the three files make a project of their own,
#       built against this build installed under a temporary DESTDIR; the
#       commands run in that project, with the staged prefix in place of
#       $HOME/.local (the install prefix the README names); what the last
#       command prints must be cmake-output.
# Usage: readme_test.sh README BUILD_DIR SOURCE_DIR WORK_DIR
set -euo pipefail
readme=$(realpath "$1") build=$(realpath "$2") source=$(realpath "$3") work=$(realpath -m "$4")

# Writes the block marked NAME to standard output; fails if there is none.
block() {
  awk -v name="$1" '
    $0 == "<!-- test: " name " -->" { marked = 1; next }
    marked && !inside && /^```/ { inside = 1; next }
    inside && /^```/ { found = 1; exit }
    inside { print; next }
    { marked = 0 }
    END { if (!found) exit 1 }
  ' "$readme" || { echo "README.md has no block marked '$1'" >&2; return 1; }
}

# Runs the commands of block NAME one line at a time in the current
# directory, each through bash, with $HOME/.local replaced by the staged
# prefix. With "all" everything they print goes to standard output, with
# "last" only what the last one prints (the rest to standard error). Fails at
# the first command that fails.
run_commands() {
  local commands line count i=0
  commands=$(block "$1") || return 1
  count=$(printf '%s\n' "$commands" | wc -l)
  while IFS= read -r line; do
    i=$((i + 1))
    line=${line//'$HOME/.local'/$prefix_path}
    if [ "$2" = all ] || [ "$i" -eq "$count" ]; then
      bash -c "$line" 2>&1 || { echo "failed: $line" >&2; return 1; }
    else
      bash -c "$line" >&2 || { echo "failed: $line" >&2; return 1; }
    fi
  done <<<"$commands"
}

compare() {
  if [ "$2" != "$3" ]; then
    printf '%s differs from README.md\n--- README\n%s\n--- actual\n%s\n' "$1" "$2" "$3" >&2
    exit 1
  fi
}

rm -rf "$work"
mkdir -p "$work"
prefix_path=unused

# The first scanner, with the build tree's gorm.
mkdir -p "$work/first/first"
ln -s "$build" "$work/first/build"
ln -s "$source/skeleton" "$work/first/skeleton"
block numbers.l >"$work/first/first/numbers.l"
actual=$(cd "$work/first/first" && run_commands first-commands all)
compare "the first scanner's output" "$(block first-output)" "$actual"

# The CMake example, against the installed package.
destdir="$work/root"
prefix=/gorm-readme-test/usr
DESTDIR="$destdir" cmake --install "$build" --prefix "$prefix" >/dev/null
prefix_path="$destdir$prefix"
project="$work/project"
mkdir -p "$project"
for file in CMakeLists.txt scan.l main.c; do block "$file" >"$project/$file"; done
actual=$(cd "$project" && run_commands cmake-commands last)
compare "the CMake example's output" "$(block cmake-output)" "$actual"
rm -rf "$work"
