/* calc.y - desk calculator with variables. */
%{
#include <stdio.h>
#include <stdlib.h>

#include "calc.lex.h"

extern int lineno;

static double variables[26];

static void yyerror(const char *message);
%}

%union {
	double value;
	int index;
}

%token <value> NUMBER
%token <index> VARIABLE
%type <value> expr

%right '='
%left '+' '-'
%left '*' '/'
%precedence NEG

%%

session:
	  %empty
	| session line
	;

line:
	  '\n'
	| expr '\n'		{ printf("%.10g\n", $1); }
	| error '\n'		{ yyerrok; }
	;

expr:
	  NUMBER
	| VARIABLE		{ $$ = variables[$1]; }
	| VARIABLE '=' expr	{ $$ = variables[$1] = $3; }
	| expr '+' expr		{ $$ = $1 + $3; }
	| expr '-' expr		{ $$ = $1 - $3; }
	| expr '*' expr		{ $$ = $1 * $3; }
	| expr '/' expr		{ $$ = $1 / $3; }
	| '-' expr %prec NEG	{ $$ = -$2; }
	| '(' expr ')'		{ $$ = $2; }
	;

%%

static void yyerror(const char *message)
{
	printf("line %d: %s\n", lineno, message);
}

int main(int argc, char **argv)
{
	if (argc > 1 && (yyin = fopen(argv[1], "r")) == NULL) {
		perror(argv[1]);
		return 1;
	}
	return yyparse();
}
