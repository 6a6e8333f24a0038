/* filter.h - tokens of the capture tool's filter expressions. */
#ifndef FILTER_H
#define FILTER_H

#include <stddef.h>
#include <stdint.h>

enum filter_token {
	F_KEYWORD = 256, F_AND, F_OR, F_NOT, F_ADDRESS, F_MAC, F_NUMBER,
	F_COMPARE, F_UNKNOWN
};

union filter_value {
	char *text;
	uint32_t number;
};

extern union filter_value filter_value;

/* The expression being scanned and how much of it the scanner has read. */
extern const char *filter_text;
extern size_t filter_offset;

int filter_lex(void);

#endif
