/* The threaded calculator's parser: one expression per line, its value
   printed, as the desk calculator does, but pure: all its state is in one
   call of yyparse, which takes the scanner as its parameter and passes it
   on to yylex, so several threads can parse at once. Each thread's output
   goes to its session (the scanner's extra data), not to standard output,
   so that the program can print the sessions in their order afterwards. */
%define api.pure full
%define api.value.type {double}
%locations
%param {yyscan_t scanner}

%code requires {
#include <stddef.h>
/* The scanner's handle, declared the same way by the scanner's header. */
#ifndef YY_TYPEDEF_YY_SCANNER_T
#define YY_TYPEDEF_YY_SCANNER_T
typedef void *yyscan_t;
#endif

/* One input and what its parse printed (output holds length characters
   and a NUL; failed is set when memory ran out). */
struct session {
  const char *name;
  char *output;
  size_t length, room;
  int failed;
};
}

%code {
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include "rcalc_scan.h" /* the scanner's header file: the reentrant interface */
static void print(yyscan_t scanner, const char *format, ...);
static void yyerror(YYLTYPE *where, yyscan_t scanner, const char *message);
}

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
  | expr '\n'   { print(scanner, "%.10g\n", $1); }
  | error '\n'  { yyerrok; }
  ;
expr:
    NUMBER
  | expr '+' expr           { $$ = $1 + $3; }
  | expr '-' expr           { $$ = $1 - $3; }
  | expr '*' expr           { $$ = $1 * $3; }
  | expr '/' expr           {
                              if ($3 == 0) {
                                yyerror(&@3, scanner, "division by zero");
                                YYERROR;
                              }
                              $$ = $1 / $3;
                            }
  | '-' expr %prec NEGATE   { $$ = -$2; }
  | '(' expr ')'            { $$ = $2; }
  ;
%%
/* Appends to the output of the scanner's session. */
static void print(yyscan_t scanner, const char *format, ...)
{
  struct session *session = yyget_extra(scanner);
  va_list arguments;
  int size;
  va_start(arguments, format);
  size = vsnprintf(NULL, 0, format, arguments);
  va_end(arguments);
  if (size < 0 || session->failed)
    return;
  if (session->length + (size_t)size + 1 > session->room) {
    size_t room = 2 * (session->length + (size_t)size + 1);
    char *output = realloc(session->output, room);
    if (output == NULL) {
      session->failed = 1;
      return;
    }
    session->output = output;
    session->room = room;
  }
  va_start(arguments, format);
  vsnprintf(session->output + session->length, (size_t)size + 1, format, arguments);
  va_end(arguments);
  session->length += (size_t)size;
}

/* Errors go to the output, with the line and column where they are. */
static void yyerror(YYLTYPE *where, yyscan_t scanner, const char *message)
{
  print(scanner, "%d.%d: error: %s\n", where->first_line, where->first_column, message);
}
