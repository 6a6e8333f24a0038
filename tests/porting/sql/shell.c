/* shell.c - prints the statements of a script one token per line. */
#include <stdio.h>

#include "sql_lexer.h"
#include "sql_tokens.h"

/* Prints tokens under a heading for each new source line and numbers statements by their
   semicolons. The table follows enum sql_token: NUMBER (314) less K_SELECT (300) picks entry 14. */
static const char *const token_names[] = {
	"SELECT", "FROM", "WHERE", "AND", "OR", "NOT", "NULL",
	"INSERT", "INTO", "VALUES", "ORDER BY", "AS",
	"identifier", "quoted identifier", "number", "blob", "string",
	"comparison", "unterminated string", "bad character"
};

int main(void)
{
	int token, statement = 1, line = 0;

	while ((token = yylex()) != 0) {
		if (yylineno != line) {
			line = yylineno;
			printf("[line %d]\n", line);
		}
		if (token == ';') {
			printf("-- end of statement %d\n", statement++);
		} else if (token < K_SELECT) {
			printf("  '%c'\n", token);
		} else if (token <= K_AS || token == UNTERMINATED) {
			/* Keywords need no text, as the table names them fully. */
			printf("  %s\n", token_names[token - K_SELECT]);
		} else {
			printf("  %s: %s\n", token_names[token - K_SELECT], yytext);
		}
	}
	return 0;
}
