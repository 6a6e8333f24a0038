/* zonec.c - prints the records of a zone file with the line each starts on. */
#include <stdio.h>
#include <string.h>

#include "zone.h"

/* Gathers the tokens up to a Z_NEWLINE into one record and prints it with the line of its first
   token. A leading word is remembered as owner for Z_INHERIT: after "www A", an inherited "MX"
   prints as "www MX". */
int yylex(void);
extern char *yytext;
extern int yylineno;

void zone_error(int line, const char *message)
{
	printf("error: line %d: %s\n", line, message);
}

int main(void)
{
	char owner[256] = "", record[1024] = "";
	int token, start = 0;

	while ((token = yylex()) != 0) {
		if (token == Z_NEWLINE) {
			/* Blank lines leave the record empty and print nothing. */
			if (record[0] != '\0')
				printf("%d: %s\n", start, record);
			record[0] = '\0';
			continue;
		}
		if (record[0] == '\0')
			start = yylineno;
		if (token == Z_INHERIT) {
			snprintf(record, sizeof record, "%s", owner);
			continue;
		}
		if (record[0] == '\0' && token == Z_WORD)
			snprintf(owner, sizeof owner, "%s", yytext);
		/* The limit excludes strncat's terminator, hence the - 1; excess text is cut off. */
		if (record[0] != '\0')
			strncat(record, " ", sizeof record - strlen(record) - 1);
		strncat(record, yytext, sizeof record - strlen(record) - 1);
	}
	printf("end of zone at line %d\n", yylineno);
	return 0;
}
