// Private interface of the specification scanner, shared by scan.cc (input,
// matcher, definitions section) and scan_rules.cc (rules and user-code
// sections): the modes, the row tables, the pattern pieces and the helpers
// the row actions use.
#ifndef GORM_READER_SCAN_H
#define GORM_READER_SCAN_H

#include <cstdio>

#include "reader/reader.h"

namespace spec_scan {

// The scanner's own modes; each has a table of rows.
enum ScanMode : int {
  DEFINITIONS,
  DEF_CODE,
  DEF_COMMENT,
  DEF_TEXT,
  SCANNER_NAME,
  MACRO_NAME,
  MACRO_VALUE,
  HEADER_BLOCK_DEFS,
  USAGE_LIST,
  TRANSLATION_ROWS,
  SKIP_LINE,
  TOP_BLOCK,
  RULES_PREAMBLE,
  RULES,
  COND_LIST,
  AFTER_COND_LIST,
  REPEAT_COUNT,
  BAD_BRACE,
  QUOTED,
  CLASS_START,
  CLASS_AFTER_CARET,
  CLASS_BODY,
  ACTION_TEXT,
  IN_ACTION_COMMENT,
  IN_ACTION_STRING,
  RULE_CODE_BLOCK,
  HEADER_BLOCK_RULES,
  USER_CODE,
  SCOPE_COMMENT,
  MODE_COUNT
};

// note [Scanner rows]
// A mode is a table of rows tried at the current position. A row's `match`
// returns the end (an offset from the current position) of the longest text
// its pattern matches there, or NO_MATCH; `keep`, when present, is the
// trailing context that must follow: it gets that end and returns the end of
// the whole match, which is compared but not consumed. The longest whole
// match wins, the first row on a tie; rows flagged AT_LINE_START are tried
// only right after a newline (or at the very start). The winner's `action`
// gets the consumed text and returns a token code, or NO_TOKEN to go on
// scanning. A SPLITTABLE row only copies a run of text: when that run alone
// fills the input buffer it is taken in buffer-sized pieces. The patterns see
// only the scanner (a look past the buffered text is noted in it); the
// actions get the whole reading context.
constexpr int NO_MATCH = -1;
constexpr int NO_TOKEN = -1000;
constexpr int AT_LINE_START = 1;
constexpr int SPLITTABLE = 2;

struct Row {
  int flags;
  int (*match)(SpecScanner& scanner);
  int (*keep)(SpecScanner& scanner, int end);
  int (*action)(ReadContext& context, const unsigned char* text, int length);
};
struct ModeTable {
  const Row* rows;
  int count;
};

ModeTable rules_mode_table(ScanMode m);  // scan_rules.cc: the modes from RULES_PREAMBLE on
// A file starts with c after a preamble line: the rules may begin.
void end_prolog_before(ReadContext& context, int c);
// The end of section 2's prolog, when no rule has written it yet (note
// [Prolog mark] in scan_rules.cc).
void settle_prolog_mark(ReadContext& context);
// Writes the line that ends the action file's first section (the code before
// the first rule); see ACTION_SECTION_MARK.
void write_prolog_mark_line(FILE* action_file);

// ------------------------------------------------------------ pattern pieces
// Each piece takes the offset where it starts (NO_MATCH passes through) and
// returns the offset after its longest match, or NO_MATCH. Letters compare
// case-blind.
// The character at offset, -1 past the text of the current file.
int peek(SpecScanner& scanner, int offset);
int literal(SpecScanner& scanner, int at, const char* text);
int one_of(SpecScanner& scanner, int at, const char* set);   // one character of set (lower case)
int none_of(SpecScanner& scanner, int at, const char* set);  // one not in set; a newline counts
int ident(SpecScanner& scanner, int at);
int opt_ident(SpecScanner& scanner, int at);
int blanks(SpecScanner& scanner, int at);
int opt_blanks(SpecScanner& scanner, int at);
int digits(SpecScanner& scanner, int at);
int eol(SpecScanner& scanner, int at);
int rest(SpecScanner& scanner, int at);
int rest_eol(SpecScanner& scanner, int at);
// Also takes the end of the file for the line end.
int rest_eol_or_end(SpecScanner& scanner, int at);
int non_ident(SpecScanner& scanner, int at);
int escape(SpecScanner& scanner, int at);
int any(SpecScanner& scanner, int at);
int run_of(SpecScanner& scanner, int at, bool (*member)(int c), int at_least);

bool is_letter(int c);
bool is_digit(int c);

// ------------------------------------------------------------ action helpers
FILE* code_output(const OutputFiles& outputs);
FILE* header_output(const OutputFiles& outputs);
void copy_to(FILE* output, const unsigned char* text, int length);  // nothing when no output
// Counts a line if the text ends in a line end.
void count_line_end(SpecPosition& position, const unsigned char* text, int length);
void check_reject(SpecificationFacts& facts, const unsigned char* text);  // 6 letters
void check_yymore(SpecificationFacts& facts, const unsigned char* text);
int nothing(ReadContext& context, const unsigned char* text, int length);
int count_only(ReadContext& context, const unsigned char* text, int length);  // count_line_end
// A "%header{" line.
int enter_header_block(ReadContext& context, const unsigned char* text, int length);
int escape_value(const unsigned char* text, int length);
// The text into token_name_text, whole.
void store_name(SpecScanner& scanner, const unsigned char* text, int length);
// The text is read next, before the rest.
void push_back(SpecScanner& scanner, const unsigned char* text, int length);
// The expansions of name definitions that are still being read: a definition
// is entered when its text has been pushed back and left once that text is
// consumed. A reference to a definition inside its own expansion would
// expand without end. enter_expansion comes right before the push-back.
void enter_expansion(SpecScanner& scanner, const unsigned char* definition);
bool in_expansion_of(SpecScanner& scanner, const unsigned char* definition);
// The last `length` consumed characters are read again.
void unread(SpecScanner& scanner, int length);

}  // namespace spec_scan

#endif  // GORM_READER_SCAN_H
