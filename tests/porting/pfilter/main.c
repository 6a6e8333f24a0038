/* main.c - prints the tokens of the filter expression on the command line. */
#include "config.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "filter.h"

/* Joins the command-line words into one expression and prints its tokens. Input and results pass
   through these globals: main sets filter_text before the first filter_lex call and reads a
   token's value from filter_value after it. */
union filter_value filter_value;
const char *filter_text = "";
size_t filter_offset;

/* The words of the command line joined by blanks. */
static char *join_words(int count, char **words)
{
	size_t size = 1;
	char *text;
	int i;

	/* "tcp" and "port" give 1 + 4 + 5 = 10 bytes, enough for the 9 of "tcp port" with its
	   terminator. */
	for (i = 0; i < count; i++)
		size += strlen(words[i]) + 1;
	if ((text = malloc(size)) == NULL)
		return NULL;
	text[0] = '\0';
	for (i = 0; i < count; i++) {
		if (i > 0)
			strcat(text, " ");
		strcat(text, words[i]);
	}
	return text;
}

int main(int argc, char **argv)
{
	char *expression = join_words(argc - 1, argv + 1);
	static const char *const kinds[] = {
		"keyword", "and", "or", "not", "address", "mac", "number",
		"compare", "unknown"
	};
	int token;

	if (expression == NULL)
		return 1;
	filter_text = expression;
	printf("%s: %s\n", PACKAGE_STRING, expression);
	while ((token = filter_lex()) != 0) {
		if (token < F_KEYWORD) {
			printf("'%c'\n", token);
		} else if (token == F_NUMBER) {
			printf("number %lu\n", (unsigned long)filter_value.number);
		} else if (token == F_AND || token == F_OR || token == F_NOT) {
			printf("%s\n", kinds[token - F_KEYWORD]);
		} else {
			/* These kinds carry a heap string, which main must free before the next token replaces
			   the pointer. */
			printf("%s %s\n", kinds[token - F_KEYWORD], filter_value.text);
			free(filter_value.text);
		}
	}
	free(expression);
	return 0;
}
