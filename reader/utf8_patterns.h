// The pattern pieces of UTF-8 mode (-U, %option utf8): decoding the
// specification's UTF-8 and its code-point escapes, and building the byte-level
// machines of literals, classes, "." and property sets (unicode/ makes the
// byte automata of code-point sets). The grammar (reader/parse.y) and the
// rules scanner (reader/scan_rules.cc) call these only in UTF-8 mode.
// Interface: the routines below.
#ifndef GORM_READER_UTF8_PATTERNS_H
#define GORM_READER_UTF8_PATTERNS_H

#include <cstdint>
#include <string>

#include "reader/reader.h"

// ------------------------------------------------------------ decoding
// The length of the well-formed UTF-8 sequence that begins `text` (of
// `available` bytes), 0 when it is malformed or cut short.
int utf8_sequence_length(const unsigned char* text, int available);
// The code point of a well-formed sequence.
uint32_t decode_utf8(const unsigned char* text, int length);

// The value of a pattern character or escape in UTF-8 mode (a code point, or
// RAW_BYTE_TOKEN plus a byte), -1 after a located error. `text` is one
// character (several bytes for a non-ASCII one) or one escape; "\p{...}"
// escapes go to property_escape_token instead.
int utf8_char_value(ReadContext& context, const unsigned char* text, int length);
// The set of "\p{name}" or "\P{name}" into the grammar's token_sets; its
// index, or -1 after a located error.
int utf8_property_set(ReadContext& context, const unsigned char* text, int length);

// ------------------------------------------------------------ machines
// Each adds its byte lengths to the rule's lengths (a part whose members take
// different numbers of bytes varies in length).
int utf8_char_machine(ReadContext& context, int value);
int utf8_dot_machine(ReadContext& context);
// The machine of token_sets[index] (from utf8_property_set).
int utf8_property_machine(ReadContext& context, int index);

// The bracket being read: members go to the grammar's class store; finish
// makes its machine, the complement over the code points when `negated`.
void utf8_start_class(ReadContext& context);
void utf8_add_class_char(ReadContext& context, int value);
void utf8_add_class_range(ReadContext& context, int lo, int hi);
void utf8_add_class_property(ReadContext& context, int index);
void utf8_add_posix_class(ReadContext& context, int number);
int utf8_finish_class(ReadContext& context, bool negated);

#endif  // GORM_READER_UTF8_PATTERNS_H
