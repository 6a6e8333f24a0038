/* The benchmark's C tokenizer for Ragel: the rules of ctok.l, in the same
   order and with the same meaning (a scanner: longest match, the earlier
   rule on a tie). The file is read into memory whole and scanned there. */
#define TOKENS_WHOLE_FILE
#include "tokens.h"

%%{
  machine ctok;
  alphtype unsigned char;

  D  = [0-9];
  O  = [0-7];
  H  = [0-9a-fA-F];
  L  = [a-zA-Z_];
  E  = [eE] [\-+]? D+;
  P  = [pP] [\-+]? D+;
  FS = [fFlL];
  IS = [uU] ('l' | 'L' | 'll' | 'LL')? | ('l' | 'L' | 'll' | 'LL') [uU]?;

  main := |*
    '/*' ([^*] | '*'+ [^*/])* '*'+ '/'  => { ++token_counts[T_COMMENT]; };
    '//' [^\n]*                         => { ++token_counts[T_COMMENT]; };

    'auto' | 'break' | 'case' | 'char' | 'const' | 'continue' | 'default' | 'do'
    | 'double' | 'else' | 'enum' | 'extern' | 'float' | 'for' | 'goto' | 'if'
    | 'inline' | 'int' | 'long' | 'register' | 'restrict' | 'return' | 'short'
    | 'signed' | 'sizeof' | 'static' | 'struct' | 'switch' | 'typedef' | 'union'
    | 'unsigned' | 'void' | 'volatile' | 'while' | '_Alignas' | '_Alignof'
    | '_Atomic' | '_Bool' | '_Complex' | '_Generic' | '_Imaginary' | '_Noreturn'
    | '_Static_assert' | '_Thread_local' => { ++token_counts[T_KEYWORD]; };

    L (L | D)*                          => { ++token_counts[T_IDENTIFIER]; };

    '0' [xX] H+ IS? | '0' O* IS? | [1-9] D* IS?
                                        => { ++token_counts[T_INTEGER]; };

    D+ E FS? | D* '.' D+ E? FS? | D+ '.' D* E? FS?
    | '0' [xX] (H+ | H* '.' H+ | H+ '.') P FS?
                                        => { ++token_counts[T_FLOAT]; };

    ('u8' | 'u' | 'U' | 'L')? '"' ([^"\\\n] | '\\' any)* '"'
                                        => { ++token_counts[T_STRING]; };
    ('u' | 'U' | 'L')? "'" ([^'\\\n] | '\\' any)+ "'"
                                        => { ++token_counts[T_CHARACTER]; };

    '...' | '<<=' | '>>=' | '->' | '++' | '--' | '<<' | '>>' | '<=' | '>=' | '=='
    | '!=' | '&&' | '||' | '*=' | '/=' | '%=' | '+=' | '-=' | '&=' | '^=' | '|='
    | '##'                              => { ++token_counts[T_OPERATOR]; };
    [\-+*/%=<>!&|^~?:.;,{}()\[\]#]      => { ++token_counts[T_PUNCTUATOR]; };

    [ \t\v\f\r]+                        => { ++token_counts[T_BLANKS]; };
    '\n'                                => { ++token_counts[T_NEWLINE]; };
    [^\n]                               => { ++token_counts[T_OTHER]; };
  *|;
}%%

%% write data nofinal noentry;

static void scan(const unsigned char *p, const unsigned char *pe) {
  const unsigned char *eof = pe;
  const unsigned char *ts, *te;
  int cs, act;
  %% write init;
  %% write exec;
  (void) ts;
  (void) act;
  if (cs == ctok_error) {
    fprintf(stderr, "scan error\n");
    exit(1);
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
