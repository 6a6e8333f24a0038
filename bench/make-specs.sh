#!/usr/bin/env bash
# Writes the benchmark specifications into the directory given as $1:
#   c-tokenizer.l   a tokenizer for the C language
#   keywords.l      2000 distinct keywords plus identifiers and numbers
#   states.l        a pattern whose DFA has several thousand states
set -euo pipefail
out=${1:?usage: make-specs.sh DIR}
mkdir -p "$out"

cat > "$out/c-tokenizer.l" <<'SPEC'
%{
/* Tokens of C. */
%}
D           [0-9]
L           [a-zA-Z_]
H           [a-fA-F0-9]
E           [Ee][+-]?{D}+
FS          (f|F|l|L)
IS          (u|U|l|L)*
%x COMMENT
%%
"/*"                    { BEGIN(COMMENT); }
<COMMENT>"*/"           { BEGIN(INITIAL); }
<COMMENT>[^*\n]+        ;
<COMMENT>"*"            ;
<COMMENT>\n             ;
"//".*                  ;
^[ \t]*#.*              { return 1; }
SPEC
for kw in auto break case char const continue default do double else enum extern \
          float for goto if inline int long register restrict return short signed \
          sizeof static struct switch typedef union unsigned void volatile while \
          _Bool _Complex _Imaginary _Alignas _Alignof _Atomic _Generic _Noreturn \
          _Static_assert _Thread_local; do
  printf '"%s"\t{ return 2; }\n' "$kw" >> "$out/c-tokenizer.l"
done
cat >> "$out/c-tokenizer.l" <<'SPEC'
{L}({L}|{D})*           { return 3; }
0[xX]{H}+{IS}?          { return 4; }
0{D}+{IS}?              { return 4; }
{D}+{IS}?               { return 4; }
L?'(\\.|[^\\'\n])+'     { return 4; }
{D}+{E}{FS}?            { return 5; }
{D}*"."{D}+({E})?{FS}?  { return 5; }
{D}+"."{D}*({E})?{FS}?  { return 5; }
L?\"(\\.|[^\\"\n])*\"   { return 6; }
"..."|">>="|"<<="|"+="|"-="|"*="|"/="|"%="|"&="|"^="|"|="  { return 7; }
">>"|"<<"|"++"|"--"|"->"|"&&"|"||"|"<="|">="|"=="|"!="     { return 7; }
[;{},:=()\[\].&!~\-+*/%<>^|?]  { return 7; }
[ \t\v\r\n\f]+          ;
.                       { return 8; }
%%
SPEC

{
  echo '%%'
  # 2000 distinct keywords: every two-letter prefix of three letters
  # followed by a counter, in a stable order.
  n=0
  for a in a b c d e f g h i j k l m n o p q r s t; do
    for b in a e i o u; do
      for c in 0 1 2 3 4 5 6 7 8 9 x y z w v q r s t u; do
        printf 'k%s%s%s%d\t{ return %d; }\n' "$a" "$b" "$c" $((n % 7)) $((n + 1))
        n=$((n + 1))
      done
    done
  done
  echo '[a-z][a-z0-9]*	{ return -1; }'
  echo '[0-9]+	{ return -2; }'
  echo '[ \t\n]+	;'
  echo '.	{ return -3; }'
  echo '%%'
} > "$out/keywords.l"

# (a|b)*a(a|b){11}: the DFA must remember the last twelve characters.
cat > "$out/states.l" <<'SPEC'
%%
(a|b)*a(a|b){11}   { return 1; }
[ab]               { return 2; }
\n                 ;
%%
SPEC
