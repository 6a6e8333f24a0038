#!/usr/bin/env bash
# Writes the benchmark's input text to $1, $2 MB (default 100, of 10^6
# bytes) of real C: the headers under /usr/include (every file named *.h, in byte order of
# their paths) concatenated, the list repeated when it is shorter, and the
# whole cut to exactly the size asked for. The same machine gives the same
# text; another machine's headers give another text of the same kind.
set -euo pipefail
out=${1:?usage: make-input.sh FILE [MB]}
mb=${2:-100}
bytes=$((mb * 1000000))

if [ -f "$out" ] && [ "$(stat -c %s "$out")" -eq "$bytes" ]; then
  exit 0
fi
mkdir -p "$(dirname "$out")"
list=$(mktemp)
trap 'rm -f "$list" "$out.part"' EXIT
find /usr/include -type f -name '*.h' -print0 | LC_ALL=C sort -z > "$list"
[ -s "$list" ] || { echo "make-input.sh: no headers under /usr/include" >&2; exit 1; }
total=$(du -cb --files0-from="$list" | tail -n 1 | cut -f 1)
[ "$total" -gt 0 ] || { echo "make-input.sh: the headers are empty" >&2; exit 1; }
rounds=$(( (bytes + total - 1) / total ))
# head stops the cat processes once it has enough: their broken pipe is no
# fault, the size check below is the test.
for ((i = 0; i < rounds; ++i)); do
  xargs -0 cat < "$list"
done 2>/dev/null | head -c "$bytes" > "$out.part" || true
[ "$(stat -c %s "$out.part")" -eq "$bytes" ] || { echo "make-input.sh: short input" >&2; exit 1; }
mv "$out.part" "$out"
