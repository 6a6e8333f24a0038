// item_tokens.hh - token kinds of the item database lexer.
#ifndef ITEM_TOKENS_HH
#define ITEM_TOKENS_HH

enum ItemToken { KEYWORD = 258, NAME, NUMBER, STRING, UNTERMINATED, BAD_CHARACTER };

#endif
