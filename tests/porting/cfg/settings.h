/* settings.h - the configuration store and its readers. */
#ifndef SETTINGS_H
#define SETTINGS_H

#include <stddef.h>

enum cfg_token { CFG_SECTION = 1, CFG_KEY, CFG_VALUE };

/* The file being read and the text of the last section or value. */
extern const char *cfg_file_name;
extern const char *cfg_value;

void cfg_error(int line, const char *message);

/* The value of "section.key", or NULL when it is not set. */
const char *setting_lookup(const char *name);

/* Expands the references of text into out; returns the number of unknown ones. */
int tmpl_expand(const char *text, char *out, size_t size);

#endif
