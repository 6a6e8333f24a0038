/* main.c - token dump of the MiniC front end (minic -tokens). */
#include <stdio.h>

#include "minic.h"

/* Dumps tokens with line number, name and value, then a summary. The token code decides which
   member of yylval main may read: text for identifiers and strings, number for numbers. lex_error
   prints at once and counts for the summary. */
int yylex(void);
extern int yylineno;
extern char *yytext;

union token_value yylval;

static int errors;

void lex_error(int line, const char *message)
{
	printf("error: line %d: %s\n", line, message);
	errors++;
}

static const char *token_name(int token)
{
	/* Follows the order of enum token: TOK_NUMBER is 264, and 264 - 258 picks names[6]. */
	static const char *const names[] = {
		"INT", "IF", "ELSE", "WHILE", "RETURN", "IDENT", "NUMBER",
		"STRING", "EQ", "NE", "LE", "GE", "AND", "OR", "ERROR"
	};
	if (token >= TOK_INT && token <= TOK_ERROR)
		return names[token - TOK_INT];
	return "CHAR";
}

int main(void)
{
	int token;

	while ((token = yylex()) != 0) {
		printf("%d: %s", yylineno, token_name(token));
		switch (token) {
		case TOK_IDENT:
			printf(" %s", yylval.text);
			break;
		case TOK_NUMBER:
			printf(" %ld", yylval.number);
			break;
		case TOK_STRING: {
			const char *p;
			printf(" \"");
			for (p = yylval.text; *p; p++) {
				/* Newlines and tabs are written as escapes to keep the token on one output line. */
				if (*p == '\n')
					printf("\\n");
				else if (*p == '\t')
					printf("\\t");
				else
					putchar(*p);
			}
			printf("\"");
			break;
		}
		case TOK_ERROR:
			break;
		default:
			if (token < TOK_INT)
				printf(" %c", token);
			break;
		}
		putchar('\n');
	}
	printf("end at line %d, %d errors\n", yylineno, errors);
	return 0;
}
