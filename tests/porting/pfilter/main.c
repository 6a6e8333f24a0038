/* main.c - prints the tokens of each filter expression on standard input. */
#include "config.h"

#include <stdio.h>
#include <stdlib.h>

#include "filter.h"

int yylex(void);

union filter_value filter_value;

int main(void)
{
	static const char *const kinds[] = {
		"keyword", "and", "or", "not", "address", "mac", "number",
		"compare", "unknown"
	};
	int token;

	printf("%s\n", PACKAGE_STRING);
	while ((token = yylex()) != 0) {
		if (token < F_KEYWORD) {
			printf("'%c'\n", token);
		} else if (token == F_NUMBER) {
			printf("number %lu\n", (unsigned long)filter_value.number);
		} else if (token == F_AND || token == F_OR || token == F_NOT) {
			printf("%s\n", kinds[token - F_KEYWORD]);
		} else {
			printf("%s %s\n", kinds[token - F_KEYWORD], filter_value.text);
			free(filter_value.text);
		}
	}
	return 0;
}
