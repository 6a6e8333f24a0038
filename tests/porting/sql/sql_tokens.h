/* sql_tokens.h - token codes of the query shell's tokenizer. */
#ifndef SQL_TOKENS_H
#define SQL_TOKENS_H

enum sql_token {
	K_SELECT = 300, K_FROM, K_WHERE, K_AND, K_OR, K_NOT, K_NULL,
	K_INSERT, K_INTO, K_VALUES, K_ORDER_BY, K_AS,
	IDENTIFIER, QUOTED_IDENTIFIER, NUMBER, BLOB, STRING, COMPARISON,
	UNTERMINATED, BAD_CHARACTER
};

#endif
