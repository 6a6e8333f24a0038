/* main.c - prints the settings of a configuration file, references expanded. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "cfg.h"
#include "settings.h"

/* Turns the scanner's section, key and value tokens into "section.key" entries of a fixed table,
   printing them as they are stored. A value belongs to the section and key scanned last, which
   main keeps as copies. */
#define MAX_SETTINGS 64

const char *cfg_file_name;
const char *cfg_value;

static struct {
	char name[128];
	char value[512];
} settings[MAX_SETTINGS];
static int setting_count;

void cfg_error(int line, const char *message)
{
	printf("%s:%d: %s\n", cfg_file_name, line, message);
}

const char *setting_lookup(const char *name)
{
	int i;

	/* Searching from the end lets the latest of duplicate names win. */
	for (i = setting_count - 1; i >= 0; i--)
		if (strcmp(settings[i].name, name) == 0)
			return settings[i].value;
	return NULL;
}

int main(int argc, char **argv)
{
	char section[64] = "";
	char key[64] = "";
	int token, key_line = 0;
	FILE *file;

	if (argc != 2 || (file = fopen(argv[1], "r")) == NULL) {
		fprintf(stderr, "usage: cfgdump FILE\n");
		return 2;
	}
	cfg_file_name = argv[1];
	cfgset_in(file);
	while ((token = cfglex()) != 0) {
		switch (token) {
		case CFG_SECTION:
			snprintf(section, sizeof section, "%s", cfg_value);
			break;
		case CFG_KEY:
			snprintf(key, sizeof key, "%s", cfgget_text());
			key_line = cfgget_lineno();
			break;
		case CFG_VALUE:
			if (setting_count == MAX_SETTINGS)
				break;
			/* Section and key hold at most 63 characters each, so 63 + 1 + 63 and the terminator
			   just fill the 128 bytes. */
			snprintf(settings[setting_count].name, sizeof settings[0].name, "%s.%s",
				 section, key);
			if (tmpl_expand(cfg_value, settings[setting_count].value,
					sizeof settings[0].value) != 0)
				cfg_error(key_line, "unknown reference");
			printf("%s = %s  (%s:%d)\n", settings[setting_count].name,
			       settings[setting_count].value, cfg_file_name, key_line);
			/* Counted only now, so a lookup made during the expansion cannot find the half-written
			   entry. */
			setting_count++;
			break;
		}
	}
	cfglex_destroy();
	fclose(file);
	return 0;
}
