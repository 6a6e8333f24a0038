/* outline.h - tokens of the recipe lexer. */
#ifndef OUTLINE_H
#define OUTLINE_H

enum outline_token { KEY = 258, WORD, NEWLINE, INDENT, DEDENT, ERROR };

void outline_error(int line, const char *message);

#endif
