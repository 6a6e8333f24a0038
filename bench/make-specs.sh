#!/usr/bin/env bash
# Writes the generation benchmark's specifications into the directory $1,
# each for gorm (.l), re2c (.re) and Ragel (.rl) with the same rules:
#   keywords-N   N distinct keywords (N = 500, 2000, 10000, or the list in
#                $2) plus identifier, number, blank and other-character rules
#   states       (a|b)*a(a|b){11} and single letters: a DFA that has to
#                remember the last twelve characters (some 4000 states)
#   states-K     the same with {K} for K = 9, 12, 15, 18: 2^(K+1) and a few
#                DFA states, from about 1,000 to about 500,000
# and, for gorm only:
#   defs-200000  200,000 name definitions, two of them used by the rules
# The C tokenizer of the throughput benchmark (bench/ctok) is another case.
set -euo pipefail
out=${1:?usage: make-specs.sh DIR [N...]}
shift
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(500 2000 10000)
mkdir -p "$out"

# N distinct lower-case words: i * 2654435761 mod 2^32 is one-to-one on the
# counters, and its base-26 digits (leading digit never 'a') keep it so.
keywords() {
  awk -v n="$1" 'BEGIN {
    for (i = 1; i <= n; ++i) {
      x = (i * 2654435761) % 4294967296; w = ""
      while (x > 0) { w = sprintf("%c", 97 + x % 26) w; x = int(x / 26) }
      print w
    }
  }'
}

for n in "${sizes[@]}"; do
  words=$(keywords "$n")
  {
    echo '%%'
    echo "$words" | awk '{ printf "%s\t{ return %d; }\n", $1, NR }'
    echo "[a-zA-Z_][a-zA-Z0-9_]*	{ return $((n + 1)); }"
    echo "[0-9]+	{ return $((n + 2)); }"
    echo '[ \t\n]+	;'
    echo ".	{ return $((n + 3)); }"
    echo '%%'
  } > "$out/keywords-$n.l"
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
    echo "$words" | awk '{ printf "    \"%s\" { token = %d; break; }\n", $1, NR }'
    echo "    [a-zA-Z_][a-zA-Z0-9_]* { token = $((n + 1)); break; }"
    echo "    [0-9]+ { token = $((n + 2)); break; }"
    echo '    [ \t\n]+ { continue; }'
    echo "    [^\\n] { token = $((n + 3)); break; }"
    echo '  */'
    echo '  }'
    echo '  (void) YYMARKER;'
    echo '  *cursor = YYCURSOR;'
    echo '  return token;'
    echo '}'
  } > "$out/keywords-$n.re"
  {
    echo '%%{'
    echo '  machine keywords;'
    echo '  alphtype unsigned char;'
    echo '  main := |*'
    echo "$words" | awk '{ printf "    \x27%s\x27 => { token = %d; fbreak; };\n", $1, NR }'
    echo "    [a-zA-Z_][a-zA-Z0-9_]* => { token = $((n + 1)); fbreak; };"
    echo "    [0-9]+ => { token = $((n + 2)); fbreak; };"
    echo '    [ \t\n]+;'
    echo "    [^\\n] => { token = $((n + 3)); fbreak; };"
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
  } > "$out/keywords-$n.rl"
done

# states_spec NAME K: (a|b)*a(a|b){K} beside single letters.
states_spec() {
  local name=$1 k=$2
cat > "$out/$name.l" <<SPEC
%%
(a|b)*a(a|b){$k}   { return 1; }
[ab]               { return 2; }
\n                 ;
%%
SPEC
cat > "$out/$name.re" <<SPEC
int lex(const unsigned char **cursor, const unsigned char *YYLIMIT) {
  const unsigned char *YYCURSOR = *cursor, *YYMARKER;
  int token;
  for (;;) {
  /*!re2c
    re2c:define:YYCTYPE = "unsigned char";
    re2c:yyfill:enable = 0;
    re2c:eof = 0;
    \$ { token = 0; break; }
    ("a" | "b")* "a" ("a" | "b"){$k} { token = 1; break; }
    [ab] { token = 2; break; }
    "\n" { continue; }
    * { token = 3; break; }
  */
  }
  (void) YYMARKER;
  *cursor = YYCURSOR;
  return token;
}
SPEC
cat > "$out/$name.rl" <<SPEC
%%{
  machine states;
  alphtype unsigned char;
  main := |*
    ('a' | 'b')* 'a' ('a' | 'b'){$k} => { token = 1; fbreak; };
    [ab] => { token = 2; fbreak; };
    '\n';
    any => { token = 3; fbreak; };
  *|;
}%%
%% write data nofinal noentry;
int lex(const unsigned char **cursor, const unsigned char *pe, int *state) {
  const unsigned char *p = *cursor, *eof = pe, *ts, *te;
  int cs = *state, act, token = 0;
  if (cs == 0) {
  %% write init;
  }
  %% write exec;
  (void) ts; (void) te; (void) act;
  *cursor = p;
  *state = cs;
  return token;
}
SPEC
}
states_spec states 11
for k in 9 12 15 18; do states_spec "states-$k" "$k"; done

# 200,000 definitions of distinct words; the rules use the first and the
# last, so the reader looks every one of them up among the others.
awk 'BEGIN {
  n = 200000
  for (i = 1; i <= n; ++i) printf "d%d\tw%dx\n", i, i
  print "%%"
  printf "{d1}|{d%d}\t{ return 1; }\n", n
  print ".|\\n\t;"
  print "%%"
}' > "$out/defs-200000.l"
