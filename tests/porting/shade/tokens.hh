// tokens.hh - the token kinds of the shader compiler's lexer.
#ifndef SHADE_TOKENS_HH
#define SHADE_TOKENS_HH

#include <string>

enum Token {
	PREPROCESSOR = 258, QUALIFIER, TYPE, KEYWORD, BOOL_LITERAL,
	IDENTIFIER, FLOAT_LITERAL, INT_LITERAL, OPERATOR, ERROR
};

void report_error(int line, const std::string &message);

#endif
