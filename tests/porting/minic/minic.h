/* minic.h - what the MiniC scanner and parser share. */
#ifndef MINIC_H
#define MINIC_H

enum token {
	TOK_INT = 258, TOK_IF, TOK_ELSE, TOK_WHILE, TOK_RETURN,
	TOK_IDENT, TOK_NUMBER, TOK_STRING,
	TOK_EQ, TOK_NE, TOK_LE, TOK_GE, TOK_AND, TOK_OR,
	TOK_ERROR
};

union token_value {
	long number;
	const char *text;
};

extern union token_value yylval;

void lex_error(int line, const char *message);

#endif
