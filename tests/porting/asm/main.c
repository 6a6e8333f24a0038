/* main.c - the assembler's token listing (asm -l FILE...). */
#include <stdio.h>

#include "asm.h"

/* Lists the tokens of the sources named on the command line, or of standard input when there are
   none. main opens the first source and asm_next_file hands out the rest in order, while asm_error
   counts errors for the exit status. */
int yylex(void);
int yylex_destroy(void);
extern FILE *yyin;
extern char *yytext;
extern int yylineno;

const char *asm_file = "<stdin>";

static char **sources;
static int source_count, next_source;
static int errors;

const char *asm_next_file(void)
{
	return next_source < source_count ? sources[next_source++] : NULL;
}

void asm_error(const char *message)
{
	printf("%s:%d: error: %s '%s'\n", asm_file, yylineno, message, yytext);
	errors++;
}

int main(int argc, char **argv)
{
	/* Indexed by token code, so T_IDENT (4) gives "ident"; slot 0 stands for the end of input and
	   is not printed. */
	static const char *const kinds[] = {
		"", "label", "directive", "register", "ident", "immediate",
		"number", "string", "punct", "newline"
	};
	int token;

	sources = argv + 1;
	source_count = argc - 1;
	if (source_count > 0) {
		asm_file = asm_next_file();
		if ((yyin = fopen(asm_file, "r")) == NULL) {
			perror(asm_file);
			return 1;
		}
	}
	while ((token = yylex()) != 0)
		if (token != T_NEWLINE)
			printf("%s:%d: %s %s\n", asm_file, yylineno, kinds[token], yytext);
	yylex_destroy();
	printf("%d errors\n", errors);
	return errors != 0;
}
