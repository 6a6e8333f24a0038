/* A desk calculator: reads one expression per line and prints its value.
   Numbers are doubles; + - * / with the usual precedence, unary minus and
   parentheses. A line that is not an expression prints an error and the
   calculator goes on with the next line. */
%{
#include <stdio.h>
#include "calc_scan.h" /* the scanner's header file: yylex */
static void yyerror(const char *message);
%}
%define api.value.type {double}
%token NUMBER
%left '+' '-'
%left '*' '/'
%precedence NEGATE
%%
input:
    %empty
  | input line
  ;
line:
    '\n'
  | expr '\n'   { printf("%.10g\n", $1); }
  | error '\n'  { yyerrok; }
  ;
expr:
    NUMBER
  | expr '+' expr           { $$ = $1 + $3; }
  | expr '-' expr           { $$ = $1 - $3; }
  | expr '*' expr           { $$ = $1 * $3; }
  | expr '/' expr           {
                              if ($3 == 0) {
                                yyerror("division by zero");
                                YYERROR;
                              }
                              $$ = $1 / $3;
                            }
  | '-' expr %prec NEGATE   { $$ = -$2; }
  | '(' expr ')'            { $$ = $2; }
  ;
%%
/* Errors go to standard output, in line with the results they replace. */
static void yyerror(const char *message) { printf("error: %s\n", message); }

int main(void) { return yyparse(); }
