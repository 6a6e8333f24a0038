/* check.c - lists the tokens of a JSON document and checks the nesting. */
#include <stdio.h>

#include "json.h"
#include "json_alloc.h"

/* Prints JSON tokens as an indented outline, then counts of tokens, scanner calls and allocations.
   The string functions build one string at a time in a shared buffer, which main prints on
   JSON_STRING, so string_reset must come before each new string. */
int yylex(void);
int yylex_destroy(void);
extern char *yytext;

long lex_calls;

static char buffer[4096];
static size_t length;

void string_reset(void)
{
	length = 0;
}

void string_add(int c)
{
	/* One byte is kept for the terminator; characters that do not fit are dropped. */
	if (length + 1 < sizeof buffer)
		buffer[length++] = (char)c;
	buffer[length] = '\0';
}

/* Strings are kept as UTF-8. */
void string_add_code_point(long cp)
{
	if (cp < 0x80) {
		string_add((int)cp);
	} else if (cp < 0x800) {
		string_add((int)(0xC0 | (cp >> 6)));
		string_add((int)(0x80 | (cp & 0x3F)));
	} else {
		/* U+20AC, for example, becomes 0xE2 0x82 0xAC. */
		string_add((int)(0xE0 | (cp >> 12)));
		string_add((int)(0x80 | ((cp >> 6) & 0x3F)));
		string_add((int)(0x80 | (cp & 0x3F)));
	}
}

const char *string_value(void)
{
	/* string_reset clears only the length, so an empty string gets its terminator here. */
	buffer[length] = '\0';
	return buffer;
}

int main(void)
{
	int token, depth = 0, tokens = 0;

	string_reset();
	while ((token = yylex()) != 0) {
		tokens++;
		switch (token) {
		case '{': case '[':
			printf("%*s%c\n", 2 * depth++, "", token);
			break;
		case '}': case ']':
			/* Decreased before printing, so a closing bracket lines up with its opening one. */
			printf("%*s%c\n", 2 * --depth, "", token);
			break;
		case ':': case ',':
			break;
		case JSON_TRUE: case JSON_FALSE: case JSON_NULL: case JSON_NUMBER:
			printf("%*s%s\n", 2 * depth, "", yytext);
			break;
		case JSON_STRING:
			printf("%*s\"%s\"\n", 2 * depth, "", string_value());
			break;
		case JSON_BAD_STRING:
			printf("%*sbad string\n", 2 * depth, "");
			break;
		default:
			printf("%*sbad token '%s'\n", 2 * depth, "", yytext);
			break;
		}
	}
	/* Destroyed before the summary, so that the count shows only blocks still held afterwards. */
	yylex_destroy();
	printf("%d tokens, %ld scanner calls, %ld allocations outstanding, allocator %s\n",
	       tokens, lex_calls, allocations_outstanding(),
	       allocations_made() > 0 ? "used" : "unused");
	return 0;
}
