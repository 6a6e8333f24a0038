/* json.h - the document checker's tokens and string buffer. */
#ifndef JSON_H
#define JSON_H

enum json_token {
	JSON_TRUE = 256, JSON_FALSE, JSON_NULL, JSON_NUMBER, JSON_STRING,
	JSON_BAD_STRING, JSON_BAD_TOKEN
};

extern long lex_calls;

void string_reset(void);
void string_add(int c);
void string_add_code_point(long code_point);
const char *string_value(void);

#endif
