// Private interface of the specification scanner, shared by scan.cc (input,
// matcher, definitions section) and scan_rules.cc (rules and user-code
// sections): the modes, the row tables, the pattern pieces and the helpers
// the row actions use.
#ifndef GORM_READER_SCAN_H
#define GORM_READER_SCAN_H

#include <cstdio>

namespace spec_scan {

// The scanner's own modes; each has a table of rows.
enum ScanMode {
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
  RULES_PREAMBLE,
  RULES,
  COND_LIST,
  AFTER_COND_LIST,
  REPEAT_COUNT,
  BAD_BRACE,
  QUOTED,
  CLASS_START,
  CLASS_BODY,
  ACTION_TEXT,
  IN_ACTION_COMMENT,
  IN_ACTION_STRING,
  RULE_CODE_BLOCK,
  HEADER_BLOCK_RULES,
  USER_CODE,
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
// fills the input buffer it is taken in buffer-sized pieces.
constexpr int NO_MATCH = -1;
constexpr int NO_TOKEN = -1000;
constexpr int AT_LINE_START = 1;
constexpr int SPLITTABLE = 2;

struct Row {
  int flags;
  int (*match)();
  int (*keep)(int end);
  int (*action)(const unsigned char* text, int length);
};
struct ModeTable {
  const Row* rows;
  int count;
};

ModeTable rules_mode_table(ScanMode m);  // scan_rules.cc: the modes from RULES_PREAMBLE on
void end_prolog_before(int c);  // a file starts with c after a preamble line: the rules may begin

extern ScanMode mode;
extern int brace_depth;         // "{" "}" nesting of action text
extern int code_is_indented;    // per call: code block entered by an indented line
extern int in_rule_code_block;  // per call: section-2 code block on lines of its own

// ------------------------------------------------------------ pattern pieces
// Each piece takes the offset where it starts (NO_MATCH passes through) and
// returns the offset after its longest match, or NO_MATCH. Letters compare
// case-blind.
int peek(int offset);  // character at offset, -1 past the text of the current file
int literal(int at, const char* text);
int one_of(int at, const char* set);   // one character of set (set in lower case)
int none_of(int at, const char* set);  // one character not in set; a newline counts
int ident(int at);
int opt_ident(int at);
int blanks(int at);
int opt_blanks(int at);
int digits(int at);
int eol(int at);
int rest(int at);
int rest_eol(int at);
int rest_eol_or_end(int at);  // also takes the end of the file for the line end
int non_ident(int at);
int escape(int at);
int any(int at);
int run_of(int at, bool (*member)(int c), int at_least);

bool is_letter(int c);
bool is_digit(int c);

// ------------------------------------------------------------ action helpers
FILE* code_output();
FILE* header_output();
void copy_to(FILE* output, const unsigned char* text, int length);  // nothing when no output
void count_line_end(const unsigned char* text, int length);  // if the text ends in a line end
void check_reject(const unsigned char* text);                // 6 letters
void check_yymore(const unsigned char* text);
int nothing(const unsigned char* text, int length);
int count_only(const unsigned char* text, int length);          // count_line_end
int enter_header_block(const unsigned char* text, int length);  // "%header{" line
int escape_value(const unsigned char* text, int length);
int store_name(const unsigned char* text, int length);  // into token_name_text; 0 if cut
void push_back(const unsigned char* text, int length);  // read next, before the rest
// The expansions of name definitions that are still being read: a definition
// is entered when its text has been pushed back and left once that text is
// consumed. A reference to a definition inside its own expansion would
// expand without end.
void enter_expansion(const unsigned char* definition);  // before its text is pushed back
bool in_expansion_of(const unsigned char* definition);
void unread(int length);  // the last `length` consumed characters are read again

}  // namespace spec_scan

#endif  // GORM_READER_SCAN_H
