/* Grammar of the specification language. Until the token reader delivers
   tokens the grammar accepts the empty input it is given. */
%{
#include "gormdefs.h"

namespace {
int yylex() { return 0; }
void yyerror(const char*) {}
}  // namespace
%}

%%

specification
  : %empty
  ;

%%

int parse_specification() { return yyparse(); }
