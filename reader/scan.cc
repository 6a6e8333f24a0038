// The specification scanner: the input files read one after another through
// one fixed buffer, the row matcher shared by every mode, and the modes of the
// definitions section. Interface: open_spec_input, advance_input_file,
// next_spec_token, reset_spec_scanner.
#include "reader/scan.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "gormdefs.h"

const char* input_file_name = nullptr;
int input_line_number = 1;
int section_number = 1;
int bar_action_seen = 0;
int remaining_input_count = 0;
char** remaining_input_files = nullptr;
int* translation_table = nullptr;
int translation_class_count = 0;

int token_value = 0;
char token_name_text[MESSAGE_BUFFER_SIZE];

namespace spec_scan {
ScanMode mode = DEFINITIONS;
int brace_depth = 0;
int code_is_indented = 0;
int in_rule_code_block = 0;
}  // namespace spec_scan

using namespace spec_scan;

namespace {

constexpr int INPUT_BUFFER_SIZE = 16384;  // text of the buffer; two end markers follow
constexpr int READ_PIECE = 8192;          // most characters taken by one read

// note [Input buffer]
// The unread text of the current file lies in buffer[position .. data_end).
// When a row's pattern looks past data_end and the file has more, the unread
// text moves to the front and one read appends at most READ_PIECE characters,
// and the rows are tried again; so a token is matched whole as long as it fits
// the buffer, and never reaches into the next file. Pushed-back text goes
// right before `position`; when there is no room there, the unread text first
// moves to the end of the buffer.
unsigned char* buffer = nullptr;
int position = 0;
int data_end = 0;
int input_fd = 0;          // descriptor of the file being read; 0 is standard input
int file_exhausted = 0;    // the last read of the current file returned nothing
int input_finished = 0;    // no input remains; every call returns 0
int looked_past_end = 0;   // a pattern wanted text the buffer does not hold yet
int next_file_opened = 0;  // the text at `position` is the first of a further file
int last_consumed = '\n';  // the character before `position`; a newline at the start

// note [Expansions]
// Each definition whose expansion is being read, innermost last, with the
// number of unread characters that follow its text. Consuming and pushing
// back happen before that point and leave the number as it is; a refill
// appends behind it and adds to it. An expansion is over once no more
// characters are unread than follow it.
struct Expansion {
  const unsigned char* definition;
  int unread_after;
};
std::vector<Expansion> expansions;

// Section-1 state that lives across the rows of one construct.
int definition_seen = 0;          // the name definition line has given its text
int definition_refused = 0;       // the name of the definition line was too long
int usage_mode = 0;               // per call: 1 in a %used line, 2 in a %unused line
int new_translation_row = 0;      // per call: the next listed character starts its row
int translation_row_refused = 0;  // per call: the row in hand is beyond the table

[[noreturn]] void scanner_fatal(const char* message) {
  fprintf(error_stream, "%s\n", message);
  end_process(1);
}

void create_buffer() {
  if (buffer != nullptr) return;
  buffer = static_cast<unsigned char*>(malloc(INPUT_BUFFER_SIZE + 2));
  if (buffer == nullptr) scanner_fatal("out of dynamic memory in YY_lex_CREATE_BUFFER()");
  buffer[0] = buffer[1] = 0;
  if (input_file_name == nullptr) input_file_name = "<stdin>";
}

// Reads more of the current file behind the unread text; 0 when the buffer
// is full of unread text already.
int refill() {
  int unread_count = data_end - position;
  if (file_exhausted || unread_count >= INPUT_BUFFER_SIZE) return 0;
  if (position > 0) {
    memmove(buffer, buffer + position, static_cast<size_t>(unread_count));
    position = 0;
    data_end = unread_count;
  }
  int piece = INPUT_BUFFER_SIZE - data_end;
  if (piece > READ_PIECE) piece = READ_PIECE;
  ssize_t got;
  do got = read(input_fd, buffer + data_end, static_cast<size_t>(piece));
  while (got < 0 && errno == EINTR);
  if (got < 0) scanner_fatal("read() in gorm scanner failed");
  if (got == 0) file_exhausted = 1;
  data_end += static_cast<int>(got);
  for (Expansion& e : expansions) e.unread_after += static_cast<int>(got);
  buffer[data_end] = buffer[data_end + 1] = 0;
  return 1;
}

// Makes text available at `position`: reads on, or moves on to the next
// file. 0 when no input remains.
int text_available() {
  while (position == data_end) {
    if (!file_exhausted) {
      refill();
      continue;
    }
    if (!advance_input_file()) return 0;
    position = data_end = 0;
    next_file_opened = 1;
  }
  return 1;
}

void consume(int length) {
  if (length < 0 || position + length > data_end)
    scanner_fatal("fatal gorm scanner internal error--end of buffer missed");
  if (length > 0) last_consumed = buffer[position + length - 1];
  position += length;
}

}  // namespace

// ------------------------------------------------------------ pattern pieces

namespace spec_scan {

int peek(int offset) {
  int at = position + offset;
  if (at < data_end) return buffer[at];
  if (!file_exhausted) looked_past_end = 1;
  return -1;
}

bool is_letter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(int c) { return c >= '0' && c <= '9'; }

namespace {
bool is_blank(int c) { return c == ' ' || c == '\t' || c == '\f'; }
bool is_ident_char(int c) { return is_letter(c) || is_digit(c) || c == '_' || c == '-'; }
bool is_not_newline(int c) { return c >= 0 && c != '\n'; }
bool is_non_ident(int c) { return c >= 0 && !is_letter(c) && c != '_' && c != '\r' && c != '\n'; }
bool is_hex_digit(int c) { return char_is_hex_digit(c) != 0; }
int fold(int c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }
// A NUL character is never in a set (strchr would find the terminator).
bool in_set(int c, const char* set) { return c > 0 && strchr(set, fold(c)) != nullptr; }
}  // namespace

int literal(int at, const char* text) {
  if (at < 0) return NO_MATCH;
  for (int i = 0; text[i]; ++i)
    if (fold(peek(at + i)) != text[i]) return NO_MATCH;
  return at + static_cast<int>(strlen(text));
}

int one_of(int at, const char* set) {
  if (at < 0) return NO_MATCH;
  return in_set(peek(at), set) ? at + 1 : NO_MATCH;
}

int none_of(int at, const char* set) {
  if (at < 0) return NO_MATCH;
  int c = peek(at);
  return c >= 0 && !in_set(c, set) ? at + 1 : NO_MATCH;
}

int run_of(int at, bool (*member)(int c), int at_least) {
  if (at < 0) return NO_MATCH;
  int end = at;
  while (member(peek(end))) ++end;
  return end - at >= at_least ? end : NO_MATCH;
}

int ident(int at) {
  if (at < 0) return NO_MATCH;
  int c = peek(at);
  if (!is_letter(c) && c != '_') return NO_MATCH;
  return run_of(at + 1, is_ident_char, 0);
}

int opt_ident(int at) {
  int end = ident(at);
  return end == NO_MATCH ? at : end;
}

int blanks(int at) { return run_of(at, is_blank, 1); }
int opt_blanks(int at) { return run_of(at, is_blank, 0); }
int digits(int at) { return run_of(at, is_digit, 1); }
int rest(int at) { return run_of(at, is_not_newline, 0); }
int non_ident(int at) { return run_of(at, is_non_ident, 1); }

int eol(int at) {
  if (at < 0) return NO_MATCH;
  int c = peek(at);
  if (c == '\n') return at + 1;
  if (c != '\r') return NO_MATCH;
  return peek(at + 1) == '\n' ? at + 2 : at + 1;
}

// REST takes carriage returns as ordinary characters, so the longest REST EOL
// ends at the first newline; without one, at the last carriage return.
int rest_eol(int at) {
  int end = rest(at);
  if (end < 0) return NO_MATCH;
  if (peek(end) == '\n') return end + 1;
  while (end > at && peek(end - 1) != '\r') --end;
  return end > at ? end : NO_MATCH;
}

// A line that the file ends without a line end is taken whole.
int rest_eol_or_end(int at) {
  int end = rest(at);
  if (end >= 0 && peek(end) < 0 && file_exhausted) return end;
  return rest_eol(at);
}

int escape(int at) {
  if (at < 0 || peek(at) != '\\') return NO_MATCH;
  int c = peek(at + 1);
  if (is_digit(c)) {
    int end = at + 2;
    while (end < at + 4 && is_digit(peek(end))) ++end;
    return end;
  }
  if (fold(c) == 'x' && is_hex_digit(peek(at + 2)))
    return is_hex_digit(peek(at + 3)) ? at + 4 : at + 3;
  return c >= 0 && c != '\r' && c != '\n' ? at + 2 : NO_MATCH;
}

int any(int at) { return at >= 0 && is_not_newline(peek(at)) ? at + 1 : NO_MATCH; }

// ------------------------------------------------------------ action helpers

FILE* code_output() { return files.code_file != nullptr ? files.code_file : stdout; }
FILE* header_output() { return files.header_file != nullptr ? files.header_file : code_output(); }

void copy_to(FILE* output, const unsigned char* text, int length) {
  if (output != nullptr && length > 0) fwrite(text, 1, static_cast<size_t>(length), output);
}

void count_line_end(const unsigned char* text, int length) {
  if (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r')) ++input_line_number;
}

namespace {
void word_text(const unsigned char* text, char* word) {
  memcpy(word, text, 6);
  word[6] = '\0';
}
}  // namespace

void check_reject(const unsigned char* text) {
  char word[7];
  word_text(text, word);
  if (text_is_uppercase(word)) options.uses_reject = 1;
}

void check_yymore(const unsigned char* text) {
  char word[7];
  word_text(text, word);
  if (text_is_lowercase(word)) options.uses_yymore = 1;
}

// An escape with an upper-case X and hexadecimal digits is matched as one
// escape, so it stands for the hexadecimal value as with a lower-case x.
int escape_value(const unsigned char* text, int length) {
  unsigned char copy[8];
  int n = length < 7 ? length : 7;
  memcpy(copy, text, static_cast<size_t>(n));
  copy[n] = '\0';
  if (copy[1] == 'X' && n > 2) copy[1] = 'x';
  return decode_escape(copy);
}

int store_name(const unsigned char* text, int length) {
  int n = length < MESSAGE_BUFFER_SIZE ? length : MESSAGE_BUFFER_SIZE - 1;
  memcpy(token_name_text, text, static_cast<size_t>(n));
  token_name_text[n] = '\0';
  return n == length;
}

void push_back(const unsigned char* text, int length) {
  if (position < length) {
    int unread_count = data_end - position;
    memmove(buffer + INPUT_BUFFER_SIZE - unread_count, buffer + position,
            static_cast<size_t>(unread_count));
    position = INPUT_BUFFER_SIZE - unread_count;
    data_end = INPUT_BUFFER_SIZE;
    buffer[data_end] = buffer[data_end + 1] = 0;
    if (position < length) scanner_fatal("gorm scanner push-back overflow");
  }
  position -= length;
  memcpy(buffer + position, text, static_cast<size_t>(length));
}

// See note [Expansions].
void enter_expansion(const unsigned char* definition) {
  expansions.push_back({definition, data_end - position});
}

bool in_expansion_of(const unsigned char* definition) {
  while (!expansions.empty() && data_end - position <= expansions.back().unread_after)
    expansions.pop_back();
  for (const Expansion& e : expansions)
    if (e.definition == definition) return true;
  return false;
}

void unread(int length) {
  if (length < 0 || length > position)
    scanner_fatal("fatal gorm scanner internal error--end of buffer missed");
  position -= length;
}

}  // namespace spec_scan

// ------------------------------------------------------------ definitions section

namespace spec_scan {

int nothing(const unsigned char*, int) { return NO_TOKEN; }
int count_only(const unsigned char* text, int length) {
  count_line_end(text, length);
  return NO_TOKEN;
}

// "%header{" in either section; the block returns to the section's mode.
int enter_header_block(const unsigned char* text, int length) {
  count_line_end(text, length);
  emit_line_directive(header_output());
  mode = mode == RULES ? HEADER_BLOCK_RULES : HEADER_BLOCK_DEFS;
  return NO_TOKEN;
}

}  // namespace spec_scan

namespace {

int copy_code(const unsigned char* text, int length) {
  copy_to(code_output(), text, length);
  return NO_TOKEN;
}
int copy_header(const unsigned char* text, int length) {
  copy_to(header_output(), text, length);
  return NO_TOKEN;
}
int to_skip_line(const unsigned char*, int) {
  report_syntax_error("illegal character");
  mode = SKIP_LINE;
  return NO_TOKEN;
}

// A name token: a longer name than the text buffer holds is cut and refused.
int name_token(const unsigned char* text, int length) {
  if (!store_name(text, length)) report_syntax_error("name too long");
  return TOK_NAME;
}

// ---- DEFINITIONS

int enter_indented_code(const unsigned char*, int) {
  code_is_indented = 1;
  mode = DEF_CODE;
  return NO_TOKEN;
}
int enter_def_comment(const unsigned char* text, int length) {
  copy_code(text, length);
  mode = DEF_COMMENT;
  return NO_TOKEN;
}
int inclusive_decl(const unsigned char*, int) { return TOK_INCLUSIVE_DECL; }
int exclusive_decl(const unsigned char*, int) { return TOK_EXCLUSIVE_DECL; }
int enter_scanner_name(const unsigned char*, int) {
  mode = SCANNER_NAME;
  return NO_TOKEN;
}
int enter_macro_name(const unsigned char*, int) {
  mode = MACRO_NAME;
  return NO_TOKEN;
}
int enter_code_block(const unsigned char* text, int length) {
  count_line_end(text, length);
  emit_line_directive(code_output());
  code_is_indented = 0;
  mode = DEF_CODE;
  return NO_TOKEN;
}
int blanks_token(const unsigned char*, int) { return TOK_BLANKS; }

// The first "%%": the scanner name is settled and the outputs are framed for
// the rules section.
int end_of_definitions(const unsigned char*, int) {
  set_scanner_name(nullptr);
  section_number = 2;
  emit_line_directive(header_output());
  if (options.header_file_path != nullptr) {
    const char* include =
        options.include_file_path != nullptr ? options.include_file_path : options.header_file_path;
    fprintf(code_output(), "#include \"%s\"\n", include);
    copy_header_skeleton_section();
  }
  emit_line_directive(code_output());
  mode = RULES_PREAMBLE;
  return TOK_SECTION_END;
}

int enter_usage_list(int which) {
  report_located("warning - %%used/%%unused have been deprecated");
  usage_mode = which;
  mode = USAGE_LIST;
  return NO_TOKEN;
}
int used_directive(const unsigned char*, int) { return enter_usage_list(1); }
int unused_directive(const unsigned char*, int) { return enter_usage_list(2); }

int start_translation_table(const unsigned char* text, int length) {
  count_line_end(text, length);
  if (translation_table == nullptr) {
    translation_table = static_cast<int*>(malloc(CHAR_SET_MAX * sizeof(int)));
    if (translation_table == nullptr) report_fatal("dynamic memory failure building %t table");
  }
  for (int c = 0; c < CHAR_SET_MAX; ++c) translation_table[c] = 0;
  translation_class_count = 0;
  new_translation_row = 0;
  mode = TRANSLATION_ROWS;
  return NO_TOKEN;
}

int bad_directive(const unsigned char* text, int) {
  report_syntax_error("unrecognized '%' directive");
  if (text[1] == '\n') ++input_line_number;
  return NO_TOKEN;
}

int start_definition(const unsigned char* text, int length) {
  definition_refused = !store_name(text, length);
  if (definition_refused) report_syntax_error("name too long");
  definition_seen = 0;
  mode = DEF_TEXT;
  return NO_TOKEN;
}

int line_end_token(const unsigned char* text, int length) {
  count_line_end(text, length);
  return '\n';
}

int illegal_character(const unsigned char* text, int) {
  report_syntax_error("illegal character");
  fprintf(error_stream, "Char : \\0x%x\n", text[0]);
  mode = SKIP_LINE;
  return NO_TOKEN;
}

// The patterns of the rows, one small routine each, so that the tables below
// read as data.
int m_blanks() { return blanks(0); }
int m_percent_hash() { return rest_eol_or_end(literal(0, "#")); }
int m_slashes() { return rest_eol_or_end(literal(0, "//")); }
int m_comment_open() { return literal(0, "/*"); }
int m_inclusive() { return opt_ident(literal(0, "%s")); }
int m_exclusive() { return opt_ident(literal(0, "%x")); }
int m_name_directive() { return blanks(literal(0, "%name")); }
int m_define_directive() { return blanks(literal(0, "%define")); }
int m_code_open() { return rest_eol_or_end(literal(0, "%{")); }
int m_header_open() { return rest_eol_or_end(literal(0, "%header{")); }
int m_section_end() { return rest(literal(0, "%%")); }
int m_used() { return literal(0, "%used"); }
int m_unused() { return literal(0, "%unused"); }
int m_old_table_size() {
  return rest_eol_or_end(one_of(one_of(literal(0, "%"), "aeknopt"), " \t\f"));
}
int m_old_c_or_r() { return opt_blanks(one_of(literal(0, "%"), "cr")); }
int m_translation_mark() { return eol(opt_blanks(literal(0, "%t"))); }
int m_bad_directive() { return opt_blanks(none_of(literal(0, "%"), "aceknoprstux{}")); }
int m_ident() { return ident(0); }
int m_blank_line() { return eol(opt_blanks(0)); }
int m_any() { return any(0); }

// The order of the rows matters: the first of equally long matches wins.
const Row DEFINITIONS_ROWS[] = {
    {AT_LINE_START, m_blanks, nullptr, enter_indented_code},
    {AT_LINE_START, m_percent_hash, nullptr, count_only},
    {AT_LINE_START, m_slashes, nullptr, count_only},
    {AT_LINE_START, m_comment_open, nullptr, enter_def_comment},
    {AT_LINE_START, m_inclusive, nullptr, inclusive_decl},
    {AT_LINE_START, m_exclusive, nullptr, exclusive_decl},
    {AT_LINE_START, m_name_directive, nullptr, enter_scanner_name},
    {AT_LINE_START, m_define_directive, nullptr, enter_macro_name},
    {AT_LINE_START, m_code_open, nullptr, enter_code_block},
    {AT_LINE_START, m_header_open, nullptr, enter_header_block},
    {0, m_blanks, nullptr, blanks_token},
    {AT_LINE_START, m_section_end, nullptr, end_of_definitions},
    {AT_LINE_START, m_used, nullptr, used_directive},
    {AT_LINE_START, m_unused, nullptr, unused_directive},
    {AT_LINE_START, m_old_table_size, nullptr, count_only},
    {AT_LINE_START, m_old_c_or_r, nullptr, nothing},
    {0, m_translation_mark, nullptr, start_translation_table},
    {AT_LINE_START, m_bad_directive, nullptr, bad_directive},
    {AT_LINE_START, m_ident, nullptr, start_definition},
    {0, m_ident, nullptr, name_token},
    {AT_LINE_START, m_blank_line, nullptr, count_only},
    {0, m_blank_line, nullptr, line_end_token},
    {0, m_any, nullptr, illegal_character},
};

// ---- SKIP_LINE: the rest of a bad line goes to the grammar as a name.

int skipped_line(const unsigned char* text, int length) {
  count_line_end(text, length);
  mode = DEFINITIONS;
  store_name(text, length);
  return TOK_NAME;
}
int m_rest_of_line() { return rest_eol_or_end(0); }

const Row SKIP_LINE_ROWS[] = {
    {0, m_rest_of_line, nullptr, skipped_line},
};

// ---- DEF_CODE and the header blocks: verbatim text with the REJECT and
// yymore checks.

int close_def_code(const unsigned char* text, int length) {
  count_line_end(text, length);
  mode = DEFINITIONS;
  return NO_TOKEN;
}
int code_reject(const unsigned char* text, int length) {
  check_reject(text);
  return copy_code(text, length);
}
int code_yymore(const unsigned char* text, int length) {
  check_yymore(text);
  return copy_code(text, length);
}
int code_line_end(const unsigned char* text, int length) {
  count_line_end(text, length);
  copy_code(text, length);
  if (code_is_indented) mode = DEFINITIONS;
  return NO_TOKEN;
}

int m_block_close() { return rest_eol_or_end(literal(0, "%}")); }
int m_reject() { return literal(0, "reject"); }
int m_yymore() { return literal(0, "yymore"); }
int m_non_ident() { return non_ident(0); }
int m_eol() { return eol(0); }

const Row DEF_CODE_ROWS[] = {
    {AT_LINE_START, m_block_close, nullptr, close_def_code},
    {0, m_reject, nullptr, code_reject},
    {0, m_yymore, nullptr, code_yymore},
    {0, m_ident, nullptr, copy_code},
    {SPLITTABLE, m_non_ident, nullptr, copy_code},
    {0, m_any, nullptr, copy_code},
    {0, m_eol, nullptr, code_line_end},
};

int close_header_block(const unsigned char* text, int length) {
  count_line_end(text, length);
  mode = mode == HEADER_BLOCK_DEFS ? DEFINITIONS : RULES;
  return NO_TOKEN;
}
int header_reject(const unsigned char* text, int length) {
  check_reject(text);
  return copy_header(text, length);
}
int header_yymore(const unsigned char* text, int length) {
  check_yymore(text);
  return copy_header(text, length);
}
int header_line_end(const unsigned char* text, int length) {
  count_line_end(text, length);
  return copy_header(text, length);
}

const Row HEADER_BLOCK_ROWS[] = {
    {AT_LINE_START, m_block_close, nullptr, close_header_block},
    {0, m_reject, nullptr, header_reject},
    {0, m_yymore, nullptr, header_yymore},
    {0, m_ident, nullptr, copy_header},
    {SPLITTABLE, m_non_ident, nullptr, copy_header},
    {0, m_any, nullptr, copy_header},
    {0, m_eol, nullptr, header_line_end},
};

// ---- DEF_COMMENT

int close_def_comment(const unsigned char* text, int length) {
  count_line_end(text, length);
  copy_code(text, length);
  mode = DEFINITIONS;
  return NO_TOKEN;
}
int code_text_line_end(const unsigned char* text, int length) {
  count_line_end(text, length);
  return copy_code(text, length);
}
bool is_comment_text(int c) { return c >= 0 && c != '*' && c != '\r' && c != '\n'; }
int m_comment_close() { return literal(0, "*/"); }
int m_comment_close_line() { return rest_eol_or_end(literal(0, "*/")); }
int m_comment_text() { return run_of(0, is_comment_text, 1); }
int m_star() { return literal(0, "*"); }

const Row DEF_COMMENT_ROWS[] = {
    {0, m_comment_close, nullptr, close_def_comment},
    {0, m_comment_close_line, nullptr, close_def_comment},
    {SPLITTABLE, m_comment_text, nullptr, copy_code},
    {0, m_star, nullptr, copy_code},
    {0, m_eol, nullptr, code_text_line_end},
};

// ---- DEF_TEXT: the definition of the name in token_name_text.

// The text without trailing blanks and tabs. A definition that does not fit
// the buffer, or holds a NUL character (which would cut it short), is refused;
// the pieces of a definition too long for the input buffer come here one
// after another and only the first is looked at.
int definition_text(const unsigned char* text, int length) {
  if (definition_seen) return NO_TOKEN;
  definition_seen = 1;
  while (length > 0 && (text[length - 1] == ' ' || text[length - 1] == '\t')) --length;
  if (length >= MESSAGE_BUFFER_SIZE) {
    report_syntax_error("name definition too long");
  } else if (memchr(text, 0, static_cast<size_t>(length)) != nullptr) {
    report_syntax_error("NUL character in name definition");
  } else if (!definition_refused) {
    unsigned char definition[MESSAGE_BUFFER_SIZE];
    memcpy(definition, text, static_cast<size_t>(length));
    definition[length] = '\0';
    define_name(token_name_text, definition);
  }
  return NO_TOKEN;
}
int definition_line_end(const unsigned char* text, int length) {
  if (!definition_seen) report_syntax_error("incomplete name definition");
  mode = DEFINITIONS;
  count_line_end(text, length);
  return NO_TOKEN;
}
bool is_line_text(int c) { return c >= 0 && c != '\r' && c != '\n'; }
int m_definition_text() { return run_of(none_of(0, " \t\f\r\n"), is_line_text, 0); }

const Row DEF_TEXT_ROWS[] = {
    {0, m_blanks, nullptr, nothing},
    {SPLITTABLE, m_definition_text, nullptr, definition_text},
    {0, m_eol, nullptr, definition_line_end},
};

// ---- SCANNER_NAME, MACRO_NAME, MACRO_VALUE

int scanner_name_word(const unsigned char* text, int length) {
  store_name(text, length);
  set_scanner_name(token_name_text);
  return NO_TOKEN;
}
int back_to_definitions(const unsigned char* text, int length) {
  count_line_end(text, length);
  mode = DEFINITIONS;
  return NO_TOKEN;
}

const Row SCANNER_NAME_ROWS[] = {
    {0, m_ident, nullptr, scanner_name_word},
    {0, m_blanks, nullptr, nothing},
    {0, m_eol, nullptr, back_to_definitions},
    {0, m_any, nullptr, to_skip_line},
};

int macro_name(const unsigned char* text, int length) {
  set_scanner_name(nullptr);
  emit_line_directive(header_output());
  fprintf(header_output(), "#define YY_%s_", scanner_name);
  copy_header(text, length);
  fputc(' ', header_output());
  mode = MACRO_VALUE;
  return NO_TOKEN;
}

const Row MACRO_NAME_ROWS[] = {
    {0, m_ident, nullptr, macro_name},
    {0, m_any, nullptr, to_skip_line},
    {0, m_eol, nullptr, back_to_definitions},
};

int macro_line_end(const unsigned char* text, int length) {
  header_line_end(text, length);
  mode = DEFINITIONS;
  return NO_TOKEN;
}
int m_continued_line() { return eol(literal(0, "\\")); }

const Row MACRO_VALUE_ROWS[] = {
    {0, m_continued_line, nullptr, header_line_end},
    {0, m_eol, nullptr, macro_line_end},
    {0, m_any, nullptr, copy_header},
};

// ---- USAGE_LIST

int usage_reject(const unsigned char* text, int length) {
  char word[7];
  memcpy(word, text, 6);
  word[6] = '\0';
  if (length == 6 && text_is_uppercase(word))
    options.reject_directive = usage_mode;
  else
    report_syntax_error("unrecognized %used/%unused construct");
  return NO_TOKEN;
}
int usage_yymore(const unsigned char* text, int length) {
  char word[7];
  memcpy(word, text, 6);
  word[6] = '\0';
  if (length == 6 && text_is_lowercase(word))
    options.yymore_directive = usage_mode;
  else
    report_syntax_error("unrecognized %used/%unused construct");
  return NO_TOKEN;
}
int usage_garbage(const unsigned char*, int) {
  report_syntax_error("unrecognized %used/%unused construct");
  return NO_TOKEN;
}
bool is_word_char(int c) { return c >= 0 && !is_blank(c) && c != '\r' && c != '\n'; }
int m_word() { return run_of(0, is_word_char, 1); }

const Row USAGE_LIST_ROWS[] = {
    {0, m_eol, nullptr, back_to_definitions}, {0, m_blanks, nullptr, nothing},
    {0, m_reject, nullptr, usage_reject},     {0, m_yymore, nullptr, usage_yymore},
    {0, m_word, nullptr, usage_garbage},
};

// ---- TRANSLATION_ROWS

// Rows are numbered in order of appearance, whatever number is written; the
// table has room for one row per character, and a row beyond that is refused
// with its characters.
int translation_row_start(const unsigned char*, int) {
  translation_row_refused = translation_class_count >= CHAR_SET_SIZE;
  if (translation_row_refused) {
    report_syntax_error("too many rows in translation table");
    return NO_TOKEN;
  }
  ++translation_class_count;
  new_translation_row = 1;
  return NO_TOKEN;
}

void enter_translation(int c) {
  if (translation_row_refused) return;
  int n = translation_class_count;
  translation_table[c] = new_translation_row ? n : -n;
  new_translation_row = 0;
}

int bad_translation_row(const unsigned char*, int) {
  report_syntax_error("bad row in translation table");
  return NO_TOKEN;
}
int translation_escape(const unsigned char* text, int length) {
  enter_translation(escape_value(text, length));
  return NO_TOKEN;
}
int translation_char(const unsigned char* text, int) {
  enter_translation(text[0]);
  return NO_TOKEN;
}
int m_row_number() { return digits(opt_blanks(0)); }
int m_escape() { return escape(0); }

const Row TRANSLATION_ROWS_ROWS[] = {
    {0, m_translation_mark, nullptr, back_to_definitions},
    {AT_LINE_START, m_row_number, nullptr, translation_row_start},
    {AT_LINE_START, m_any, nullptr, bad_translation_row},
    {0, m_blanks, nullptr, nothing},
    {0, m_escape, nullptr, translation_escape},
    {0, m_any, nullptr, translation_char},
    {0, m_eol, nullptr, count_only},
};

template <int N>
constexpr ModeTable table_of(const Row (&rows)[N]) {
  return {rows, N};
}

ModeTable mode_table(ScanMode m) {
  switch (m) {
    case DEFINITIONS: return table_of(DEFINITIONS_ROWS);
    case DEF_CODE: return table_of(DEF_CODE_ROWS);
    case DEF_COMMENT: return table_of(DEF_COMMENT_ROWS);
    case DEF_TEXT: return table_of(DEF_TEXT_ROWS);
    case SCANNER_NAME: return table_of(SCANNER_NAME_ROWS);
    case MACRO_NAME: return table_of(MACRO_NAME_ROWS);
    case MACRO_VALUE: return table_of(MACRO_VALUE_ROWS);
    case HEADER_BLOCK_DEFS:
    case HEADER_BLOCK_RULES: return table_of(HEADER_BLOCK_ROWS);
    case USAGE_LIST: return table_of(USAGE_LIST_ROWS);
    case TRANSLATION_ROWS: return table_of(TRANSLATION_ROWS_ROWS);
    case SKIP_LINE: return table_of(SKIP_LINE_ROWS);
    default: return rules_mode_table(m);
  }
}

// ------------------------------------------------------------ the matcher

struct Candidate {
  const Row* row;
  int total;     // length of the whole match, kept trailing context included
  int consumed;  // length of the part before the trailing context
};

// See note [Scanner rows].
Candidate best_row(ModeTable table) {
  Candidate best = {nullptr, 0, 0};
  bool line_start = last_consumed == '\n';
  for (int r = 0; r < table.count; ++r) {
    const Row& row = table.rows[r];
    if ((row.flags & AT_LINE_START) && !line_start) continue;
    int consumed = row.match();
    if (consumed < 0) continue;
    int total = row.keep != nullptr ? row.keep(consumed) : consumed;
    if (total > best.total) best = {&row, total, consumed};
  }
  return best;
}

// The winning row at the current position, with as much text read as any
// row needs; see note [Input buffer].
Candidate match_token() {
  for (;;) {
    looked_past_end = 0;
    Candidate best = best_row(mode_table(mode));
    if (looked_past_end && refill()) continue;
    if (!looked_past_end) {
      if (best.row == nullptr) scanner_fatal("gorm scanner jammed");
      return best;
    }
    // The buffer is full of unread text and still a row wants more.
    if (best.row != nullptr && (best.row->flags & SPLITTABLE) &&
        best.consumed == data_end - position)
      return best;
    scanner_fatal("fatal error - scanner input buffer overflow");
  }
}

int end_of_input() {
  input_finished = 1;
  // The mark must stand on a line of its own, also after a last line that
  // has no line end: the action file is later split at it.
  if (mode == RULES_PREAMBLE && files.action_file != nullptr) {
    if (last_consumed != '\n') fputc('\n', files.action_file);
    fputs("%% end of prolog\n", files.action_file);
  }
  if (mode == ACTION_TEXT || mode == IN_ACTION_COMMENT || mode == IN_ACTION_STRING)
    report_syntax_error("EOF encountered inside an action");
  return 0;
}

}  // namespace

// ------------------------------------------------------------ interface

void open_spec_input(const char* path) {
  file_exhausted = 0;
  if (path == nullptr) {
    input_file_name = "<stdin>";
    input_fd = 0;
    return;
  }
  input_file_name = path;
  do input_fd = open(path, O_RDONLY);
  while (input_fd < 0 && errno == EINTR);
  if (input_fd < 0) report_error_str("can't open %s", path);
}

int advance_input_file() {
  if (--remaining_input_count <= 0) return 0;
  if (input_fd > 0) close(input_fd);
  ++remaining_input_files;
  open_spec_input(remaining_input_files[0]);
  return 1;
}

int next_spec_token() {
  create_buffer();
  code_is_indented = in_rule_code_block = usage_mode = 0;
  new_translation_row = translation_row_refused = 0;
  for (;;) {
    if (input_finished) return 0;
    if (!text_available()) return end_of_input();
    if (next_file_opened) {
      next_file_opened = 0;
      if (mode == RULES_PREAMBLE && last_consumed == '\n') end_prolog_before(buffer[position]);
    }
    Candidate winner = match_token();
    const unsigned char* text = buffer + position;
    consume(winner.consumed);
    int token = winner.row->action(text, winner.consumed);
    if (token != NO_TOKEN) return token;
  }
}

// The scanner as before a run: the first mode, no buffer, the input position
// at line 1 and standard input, no file list and no translation table. A run
// never calls this (the state lasts the whole run); the unit tests do before
// each specification, and reset_run_state between runs.
void reset_spec_scanner() {
  if (input_fd > 0) close(input_fd);
  input_fd = 0;
  free(buffer);
  buffer = nullptr;
  input_file_name = nullptr;
  input_line_number = 1;
  section_number = 1;
  bar_action_seen = 0;
  remaining_input_count = 0;
  remaining_input_files = nullptr;
  free(translation_table);
  translation_table = nullptr;
  translation_class_count = 0;
  token_value = 0;
  token_name_text[0] = '\0';
  mode = DEFINITIONS;
  brace_depth = code_is_indented = in_rule_code_block = 0;
  position = data_end = 0;
  expansions = std::vector<Expansion>();
  file_exhausted = input_finished = looked_past_end = next_file_opened = 0;
  last_consumed = '\n';
  definition_seen = definition_refused = 0;
  usage_mode = new_translation_row = translation_row_refused = 0;
}
