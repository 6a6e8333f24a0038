/* The benchmark's C tokenizer for re2c: the rules of ctok.l, in the same
   order and with the same meaning (longest match, the earlier rule on a
   tie). The file is read into memory whole and scanned there; a NUL after
   its end is the sentinel, and a bounds check tells it from a NUL of the
   text. */
#define TOKENS_WHOLE_FILE
#include "tokens.h"

static void scan(const unsigned char *YYCURSOR, const unsigned char *YYLIMIT) {
  const unsigned char *YYMARKER;
  for (;;) {
  /*!re2c
    re2c:define:YYCTYPE = "unsigned char";
    re2c:yyfill:enable = 0;
    re2c:eof = 0;

    D  = [0-9];
    O  = [0-7];
    H  = [0-9a-fA-F];
    L  = [a-zA-Z_];
    E  = [eE] [-+]? D+;
    P  = [pP] [-+]? D+;
    FS = [fFlL];
    IS = [uU] ("l" | "L" | "ll" | "LL")? | ("l" | "L" | "ll" | "LL") [uU]?;

    $ { return; }

    "/*" ([^*] | "*"+ [^*/])* "*"+ "/"  { ++token_counts[T_COMMENT]; continue; }
    "//" [^\n]*                         { ++token_counts[T_COMMENT]; continue; }

    "auto" | "break" | "case" | "char" | "const" | "continue" | "default" | "do"
    | "double" | "else" | "enum" | "extern" | "float" | "for" | "goto" | "if"
    | "inline" | "int" | "long" | "register" | "restrict" | "return" | "short"
    | "signed" | "sizeof" | "static" | "struct" | "switch" | "typedef" | "union"
    | "unsigned" | "void" | "volatile" | "while" | "_Alignas" | "_Alignof"
    | "_Atomic" | "_Bool" | "_Complex" | "_Generic" | "_Imaginary" | "_Noreturn"
    | "_Static_assert" | "_Thread_local"  { ++token_counts[T_KEYWORD]; continue; }

    L (L | D)*                          { ++token_counts[T_IDENTIFIER]; continue; }

    "0" [xX] H+ IS? | "0" O* IS? | [1-9] D* IS?
                                        { ++token_counts[T_INTEGER]; continue; }

    D+ E FS? | D* "." D+ E? FS? | D+ "." D* E? FS?
    | "0" [xX] (H+ | H* "." H+ | H+ ".") P FS?
                                        { ++token_counts[T_FLOAT]; continue; }

    ("u8" | "u" | "U" | "L")? ["] ([^"\\\n] | "\\" ([^\n] | "\n"))* ["]
                                        { ++token_counts[T_STRING]; continue; }
    ("u" | "U" | "L")? ['] ([^'\\\n] | "\\" ([^\n] | "\n"))+ [']
                                        { ++token_counts[T_CHARACTER]; continue; }

    "..." | "<<=" | ">>=" | "->" | "++" | "--" | "<<" | ">>" | "<=" | ">=" | "=="
    | "!=" | "&&" | "||" | "*=" | "/=" | "%=" | "+=" | "-=" | "&=" | "^=" | "|="
    | "##"                              { ++token_counts[T_OPERATOR]; continue; }
    [-+*/%=<>!&|^~?:.;,{}()[\]#]        { ++token_counts[T_PUNCTUATOR]; continue; }

    [ \t\v\f\r]+                        { ++token_counts[T_BLANKS]; continue; }
    "\n"                                { ++token_counts[T_NEWLINE]; continue; }
    [^\n]                               { ++token_counts[T_OTHER]; continue; }
  */
  }
}

int main(int argc, char **argv) {
  size_t size;
  unsigned char *text;
  if (argc != 2) {
    fprintf(stderr, "usage: %s FILE\n", argv[0]);
    return 2;
  }
  text = read_whole_file(argv[1], &size);
  scan(text, text + size);
  print_token_counts();
  free(text);
  return 0;
}
