/* recipes.c - prints the tokens of a recipe file (recipes --tokens). */
#include <stdio.h>

#include "outline.h"

/* Prints tokens with their line numbers until yylex returns 0, adding the matched text for keys
   and words only. */
int yylex(void);
extern char *yytext;
extern int yylineno;

void outline_error(int line, const char *message)
{
	printf("line %d: %s\n", line, message);
}

int main(void)
{
	static const char *const names[] = { "KEY", "WORD", "NEWLINE", "INDENT", "DEDENT", "ERROR" };
	int token;

	while ((token = yylex()) != 0) {
		/* Tested first because its code lies below KEY and would give names a negative index. */
		if (token == ':')
			printf("%d ':'\n", yylineno);
		else if (token == KEY || token == WORD)
			printf("%d %s %s\n", yylineno, names[token - KEY], yytext);
		else
			printf("%d %s\n", yylineno, names[token - KEY]);
	}
	printf("end at line %d\n", yylineno);
	return 0;
}
