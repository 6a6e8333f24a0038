// The specification scanner's modes for the rules section and the user-code
// section: patterns, start-condition lists, repeat counts, quoted strings,
// classes, name references, actions and code blocks. Interface (to scan.cc):
// rules_mode_table, end_prolog_before.
#include <cstring>

#include "driver/misc.h"
#include "gormdefs.h"
#include "reader/scan.h"
#include "reader/utf8_patterns.h"

using namespace spec_scan;

namespace {

int copy_action(ReadContext& ctx, const unsigned char* text, int length) {
  copy_to(ctx.outputs.action_file, text, length);
  return NO_TOKEN;
}
int copy_action_line_end(ReadContext& ctx, const unsigned char* text, int length) {
  count_line_end(ctx.reader.position, text, length);
  return copy_action(ctx, text, length);
}
int action_reject(ReadContext& ctx, const unsigned char* text, int length) {
  check_reject(ctx.facts, text);
  return copy_action(ctx, text, length);
}
int action_yymore(ReadContext& ctx, const unsigned char* text, int length) {
  check_yymore(ctx.facts, text);
  return copy_action(ctx, text, length);
}
void write_action(ReadContext& ctx, const char* text) {
  if (ctx.outputs.action_file != nullptr) fputs(text, ctx.outputs.action_file);
}

// In UTF-8 mode a character is a code point (reader/utf8_patterns.h); a
// malformed one is reported and dropped.
int utf8_char_token(ReadContext& ctx, const unsigned char* text, int length) {
  int value = utf8_char_value(ctx, text, length);
  if (value < 0) return NO_TOKEN;
  ctx.reader.scanner.token_value = value;
  return TOK_CHAR;
}
int char_token(ReadContext& ctx, const unsigned char* text, int length) {
  if (ctx.reader.scanner.utf8) return utf8_char_token(ctx, text, length);
  ctx.reader.scanner.token_value = text[0];
  return TOK_CHAR;
}
int property_token(ReadContext& ctx, const unsigned char* text, int length) {
  if (ctx.reader.scanner.mode == QUOTED) {
    store_name(ctx.reader.scanner, text, length);
    report_located_str(ctx.diag, ctx.reader.position, "property %s inside a quoted string",
                       ctx.reader.scanner.token_name_text.c_str());
    ctx.reader.syntax_error_seen = 1;
    return NO_TOKEN;
  }
  int index = utf8_property_set(ctx, text, length);
  if (index < 0) return NO_TOKEN;
  ctx.reader.scanner.token_value = index;
  return TOK_CODE_POINT_SET;
}
int escape_token(ReadContext& ctx, const unsigned char* text, int length) {
  if (ctx.reader.scanner.utf8) {
    if (text[1] == 'p' || text[1] == 'P') return property_token(ctx, text, length);
    return utf8_char_token(ctx, text, length);
  }
  ctx.reader.scanner.token_value = escape_value(text, length);
  return TOK_CHAR;
}
int operator_token(ReadContext&, const unsigned char* text, int) { return text[0]; }
int back_to_rules(ReadContext& ctx, const unsigned char* text, int length) {
  ctx.reader.scanner.mode = RULES;
  return operator_token(ctx, text, length);
}

bool is_line_text(int c) { return c >= 0 && c != '\r' && c != '\n'; }

// In UTF-8 mode a character of a pattern takes the continuation bytes after
// its lead byte; whether they form a well-formed sequence its token decides.
int utf8_tail(SpecScanner& sc, int end) {
  if (!sc.utf8 || end != 1 || peek(sc, 0) < 0xC0) return end;
  while (end < 4 && peek(sc, end) >= 0x80 && peek(sc, end) < 0xC0) ++end;
  return end;
}
int m_any(SpecScanner& sc) { return any(sc, 0); }
int m_pattern_char(SpecScanner& sc) { return utf8_tail(sc, any(sc, 0)); }
int m_eol(SpecScanner& sc) { return eol(sc, 0); }
int m_escape(SpecScanner& sc) { return escape(sc, 0); }
int m_ident(SpecScanner& sc) { return ident(sc, 0); }
int m_blanks(SpecScanner& sc) { return blanks(sc, 0); }
int m_non_ident(SpecScanner& sc) { return non_ident(sc, 0); }
int m_reject(SpecScanner& sc) { return literal(sc, 0, "reject"); }
int m_yymore(SpecScanner& sc) { return literal(sc, 0, "yymore"); }
int m_caret(SpecScanner& sc) { return literal(sc, 0, "^"); }
int m_dash(SpecScanner& sc) { return literal(sc, 0, "-"); }
int m_comma(SpecScanner& sc) { return literal(sc, 0, ","); }
int m_quote(SpecScanner& sc) { return literal(sc, 0, "\""); }
int m_open_brace(SpecScanner& sc) { return literal(sc, 0, "{"); }
int m_close_brace(SpecScanner& sc) { return literal(sc, 0, "}"); }
int m_close_angle(SpecScanner& sc) { return literal(sc, 0, ">"); }
int m_close_bracket(SpecScanner& sc) { return literal(sc, 0, "]"); }
int m_star(SpecScanner& sc) { return literal(sc, 0, "*"); }

// A line end, or the end of a file whose last line has none.
int line_end_or_end(SpecScanner& sc, int at) {
  if (at >= 0 && peek(sc, at) < 0 && sc.file_exhausted) return at;
  return eol(sc, at);
}

// note [Prolog mark]
// Code that comes before the first rule of section 2 (indented lines, "%{"
// blocks, also inside a start-condition scope) runs at the start of the
// scanning routine: the action file holds it before the "%% end of prolog"
// line, and the generator places it there. The preamble only ends the run of
// leading indented lines, so the mark waits until a rule begins: the first
// row that reads a rule's text writes it (in_rule), and so do the end of
// section 2 and the end of the input when no rule came.
void write_prolog_mark(ReadContext& ctx) {
  SpecScanner& sc = ctx.reader.scanner;
  if (!sc.prolog_mark_pending) return;
  sc.prolog_mark_pending = 0;
  if (ctx.outputs.action_file == nullptr) return;
  // The mark stands on a line of its own, also after a last line that has
  // no line end.
  if (sc.input_finished && sc.last_consumed != '\n') fputc('\n', ctx.outputs.action_file);
  write_prolog_mark_line(ctx.outputs.action_file);
}

using Action = int (*)(ReadContext& context, const unsigned char* text, int length);
template <Action action>
int in_rule(ReadContext& ctx, const unsigned char* text, int length) {
  write_prolog_mark(ctx);
  return action(ctx, text, length);
}

// ---- RULES_PREAMBLE: indented code at the top of section 2, then the mark
// that ends it in the action file.

int prolog_line(ReadContext& ctx, const unsigned char* text, int length) {
  return copy_action_line_end(ctx, text, length);
}
// See note [Prolog mark].
int prolog_end(ReadContext& ctx, const unsigned char* text, int length) {
  copy_action_line_end(ctx, text, length);
  ctx.reader.scanner.prolog_mark_pending = 1;
  ctx.reader.scanner.mode = RULES;
  return NO_TOKEN;
}
int m_rest_eol(SpecScanner& sc) { return rest_eol(sc, 0); }
int m_rest_eol_or_end(SpecScanner& sc) { return rest_eol_or_end(sc, 0); }

bool is_rule_start(int c) {
  return c >= 0 && c != ' ' && c != '\t' && c != '\f' && c != '\r' && c != '\n';
}
int k_rule_start(SpecScanner& sc, int end) {
  return is_rule_start(peek(sc, end)) ? end + 1 : NO_MATCH;
}

const Row RULES_PREAMBLE_ROWS[] = {
    {0, m_rest_eol, k_rule_start, prolog_end},
    {0, m_rest_eol_or_end, nullptr, prolog_line},
};

// ---- RULES

int enter_rule_code_block(ReadContext& ctx, const unsigned char* text, int length) {
  SpecScanner& sc = ctx.reader.scanner;
  sc.code_is_indented = text[0] != '%';
  sc.in_rule_code_block = 1;
  sc.brace_depth = 1;
  if (sc.code_is_indented) copy_action(ctx, text, length);
  sc.mode = RULE_CODE_BLOCK;
  return NO_TOKEN;
}
int open_condition_list(ReadContext& ctx, const unsigned char*, int) {
  ctx.reader.scanner.mode = COND_LIST;
  return '<';
}
int open_quote(ReadContext& ctx, const unsigned char*, int) {
  ctx.reader.scanner.mode = QUOTED;
  return '"';
}
int open_repeat_count(ReadContext& ctx, const unsigned char*, int) {
  ctx.reader.scanner.mode = REPEAT_COUNT;
  return '{';
}
int enter_bad_brace(ReadContext& ctx, const unsigned char*, int) {
  ctx.reader.scanner.mode = BAD_BRACE;
  return NO_TOKEN;
}
int action_code_block(ReadContext& ctx, const unsigned char*, int) {
  ctx.reader.scanner.brace_depth = 1;
  ctx.reader.scanner.mode = RULE_CODE_BLOCK;
  return '\n';
}
int bar_action(ReadContext& ctx, const unsigned char* text, int length) {
  ctx.reader.scanner.bar_action_seen = 1;
  count_line_end(ctx.reader.position, text, length);
  return '\n';
}
int start_action(ReadContext& ctx, const unsigned char*, int) {
  SpecScanner& sc = ctx.reader.scanner;
  sc.brace_depth = 0;
  sc.bar_action_seen = 0;
  sc.mode = ACTION_TEXT;
  return '\n';
}
int eof_rule(ReadContext&, const unsigned char*, int) { return TOK_EOF_RULE; }
int end_of_rules(ReadContext& ctx, const unsigned char*, int) {
  write_prolog_mark(ctx);
  ctx.reader.position.section_number = 3;
  ctx.reader.scanner.mode = USER_CODE;
  return -1;
}

// note [Condition scopes]
// "<A,B>{" on a line of its own opens a scope: every rule up to the line
// holding its "}" takes the scope's conditions (and those of the scopes
// around it) as well as its own. The scanner only finds such lines: it
// returns TOK_SCOPE_OPEN for the "<", reads the list again as a condition
// list, and returns the "{" and its line end as "\n" (token_value: the
// line); a "}" line is TOK_SCOPE_CLOSE (token_value: its line). The grammar
// keeps the conditions. Rules inside a scope are usually indented, so there
// the blanks that begin a line are skipped and what follows is read as at the
// start of a line; code inside a scope is written in "%{" "%}" blocks. A
// comment there ("/*" or "//" where a rule would begin, which no pattern can)
// is skipped, over several lines too; after its "*/" the line reads on as at
// its start.
int m_scope_list(SpecScanner& sc) {
  int end = literal(sc, 0, "<");
  while (end >= 0 && is_line_text(peek(sc, end)) && peek(sc, end) != '>') ++end;
  return literal(sc, end, ">");
}
int k_scope_brace(SpecScanner& sc, int end) {
  return line_end_or_end(sc, opt_blanks(sc, literal(sc, end, "{")));
}
int open_scope(ReadContext& ctx, const unsigned char*, int length) {
  SpecScanner& sc = ctx.reader.scanner;
  unread(sc, length - 1);
  sc.scope_list_open = 1;
  sc.mode = COND_LIST;
  return TOK_SCOPE_OPEN;
}
int m_scope_brace(SpecScanner& sc) {
  return sc.scope_list_open ? line_end_or_end(sc, opt_blanks(sc, literal(sc, 0, "{"))) : NO_MATCH;
}
int scope_brace(ReadContext& ctx, const unsigned char* text, int length) {
  SpecScanner& sc = ctx.reader.scanner;
  sc.scope_list_open = 0;
  ++sc.scope_depth;
  sc.token_value = ctx.reader.position.input_line_number;
  count_line_end(ctx.reader.position, text, length);
  return '\n';
}
int m_scope_close(SpecScanner& sc) {
  return line_end_or_end(sc, opt_blanks(sc, literal(sc, 0, "}")));
}
int close_scope(ReadContext& ctx, const unsigned char* text, int length) {
  SpecScanner& sc = ctx.reader.scanner;
  if (sc.scope_depth > 0) --sc.scope_depth;
  sc.token_value = ctx.reader.position.input_line_number;
  count_line_end(ctx.reader.position, text, length);
  return TOK_SCOPE_CLOSE;
}
bool at_scope_line_start(const SpecScanner& sc) {
  return sc.scope_depth > 0 && sc.last_consumed == '\n';
}
int m_scope_indent(SpecScanner& sc) { return at_scope_line_start(sc) ? blanks(sc, 0) : NO_MATCH; }
int skip_scope_indent(ReadContext& ctx, const unsigned char*, int) {
  ctx.reader.scanner.last_consumed = '\n';
  return NO_TOKEN;
}
int m_scope_comment_open(SpecScanner& sc) {
  return sc.scope_depth > 0 ? literal(sc, 0, "/*") : NO_MATCH;
}
int m_scope_line_comment(SpecScanner& sc) {
  return sc.scope_depth > 0 ? line_end_or_end(sc, rest(sc, literal(sc, 0, "//"))) : NO_MATCH;
}
int enter_scope_comment(ReadContext& ctx, const unsigned char*, int) {
  ctx.reader.scanner.mode = SCOPE_COMMENT;
  return NO_TOKEN;
}

// note [Class cache]
// A class text seen before is one token, the number of the class it made. A
// new text is entered under the number the grammar's next class will get, and
// everything after its "[" is read again as members. A text of
// CLASS_CACHE_KEY_LIMIT characters or more is read as members without being
// cached (a long class is rarely written twice, and its key would cost as
// much memory as its members); so is one holding a NUL character, which
// would cut the key short. In UTF-8 mode nothing is cached: a class there is
// a machine of many states, not one class number (its byte classes are
// shared instead, note [Byte-class states] in reader/utf8_patterns.cc).
constexpr int CLASS_CACHE_KEY_LIMIT = 5120;
int class_text(ReadContext& ctx, const unsigned char* text, int length) {
  SpecScanner& sc = ctx.reader.scanner;
  CharClassTable& classes = ctx.machines.classes;
  if (!sc.utf8 && length < CLASS_CACHE_KEY_LIMIT && memchr(text, 0, static_cast<size_t>(length)) == nullptr) {
    store_name(sc, text, length);
    const auto* key = reinterpret_cast<const unsigned char*>(sc.token_name_text.c_str());
    int cached = find_cached_class(ctx.reader.symbols, key);
    if (cached != 0) {
      sc.token_value = cached;
      ++classes.class_reuses;
      return TOK_CACHED_CLASS;
    }
    cache_class(ctx.reader.symbols, key, classes.class_count + 1);
  }
  unread(sc, length - 1);
  sc.mode = CLASS_START;
  return '[';
}

// A "[" that begins no class on its line; see note [Bracket expressions].
int unclosed_class(ReadContext& ctx, const unsigned char* text, int length) {
  report_syntax_error(ctx.reader, ctx.diag, "missing ]");
  return char_token(ctx, text, length);
}

// A defined name is replaced by its definition in parentheses, read next. A
// name used inside its own definition is refused, as its expansion would
// never end.
int name_reference(ReadContext& ctx, const unsigned char* text, int length) {
  SpecScanner& sc = ctx.reader.scanner;
  store_name(sc, text + 1, length - 2);
  const unsigned char* definition = lookup_name(ctx.reader.symbols, sc.token_name_text.c_str());
  if (definition == nullptr) {
    report_syntax_error(ctx.reader, ctx.diag, "undefined {name}");
    return NO_TOKEN;
  }
  if (in_expansion_of(sc, definition)) {
    report_syntax_error(ctx.reader, ctx.diag, "{name} used inside its own definition");
    return NO_TOKEN;
  }
  enter_expansion(sc, definition);
  push_back(sc, reinterpret_cast<const unsigned char*>(")"), 1);
  push_back(sc, definition, static_cast<int>(strlen(reinterpret_cast<const char*>(definition))));
  push_back(sc, reinterpret_cast<const unsigned char*>("("), 1);
  return NO_TOKEN;
}

bool is_brace_text(int c) { return is_line_text(c) && c != '}'; }
// "[:name:]" inside a bracket, and its start without the closing ":]".
int posix_class_open(SpecScanner& sc, int at) {
  return run_of(sc, literal(sc, at, "[:"), is_letter, 1);
}
int posix_class(SpecScanner& sc, int at) { return literal(sc, posix_class_open(sc, at), ":]"); }
int class_member(SpecScanner& sc, int at) {
  if (at < 0) return NO_MATCH;
  int named = posix_class(sc, at);
  if (named != NO_MATCH) return named;
  int c = peek(sc, at);
  if (c == '\\') return is_line_text(peek(sc, at + 1)) ? at + 2 : NO_MATCH;
  return is_line_text(c) && c != ']' ? at + 1 : NO_MATCH;
}

int m_blank_line(SpecScanner& sc) { return eol(sc, opt_blanks(sc, 0)); }
int m_header_open(SpecScanner& sc) { return rest_eol_or_end(sc, literal(sc, 0, "%header{")); }
int m_code_open(SpecScanner& sc) { return literal(sc, 0, "%{"); }
int m_open_angle(SpecScanner& sc) { return literal(sc, 0, "<"); }
int k_digit(SpecScanner& sc, int end) { return one_of(sc, end, "0123456789"); }
int m_bad_brace(SpecScanner& sc) {
  return run_of(sc, none_of(sc, literal(sc, 0, "{"), "0123456789\r\n"), is_brace_text, 0);
}
int m_dollar(SpecScanner& sc) { return literal(sc, 0, "$"); }
int k_dollar_end(SpecScanner& sc, int end) { return one_of(sc, end, " \t\r\n"); }
// Neither is an action where a scope's indentation is skipped.
int m_blanks_code_open(SpecScanner& sc) {
  return at_scope_line_start(sc) ? NO_MATCH : literal(sc, blanks(sc, 0), "%{");
}
int m_blanks_bar(SpecScanner& sc) {
  return at_scope_line_start(sc) ? NO_MATCH : rest_eol_or_end(sc, literal(sc, blanks(sc, 0), "|"));
}
int m_opt_blanks(SpecScanner& sc) { return opt_blanks(sc, 0); }
int k_eol(SpecScanner& sc, int end) { return eol(sc, end); }
int m_eof_rule(SpecScanner& sc) { return literal(sc, 0, "<<eof>>"); }
int m_rules_end(SpecScanner& sc) { return rest(sc, literal(sc, 0, "%%")); }
// note [Bracket expressions]
// A class is "[", an optional "^", one or more members and "]", all on one
// line; a "]" right after the "[" or the "^" is a member, not the end. So
// "[]" and "[^]" are left open like "[a-z" at the end of its line: such a
// "[" is reported and read as a character, and the run fails.
int m_class_text(SpecScanner& sc) {
  int end = literal(sc, 0, "[");
  int after_caret = literal(sc, end, "^");
  if (after_caret != NO_MATCH) end = after_caret;
  int first = literal(sc, end, "]");
  end = first != NO_MATCH ? first : class_member(sc, end);
  for (int next = class_member(sc, end); next != NO_MATCH; next = class_member(sc, end)) end = next;
  return literal(sc, end, "]");
}
int m_open_bracket(SpecScanner& sc) { return literal(sc, 0, "["); }
int m_name_reference(SpecScanner& sc) { return literal(sc, ident(sc, literal(sc, 0, "{")), "}"); }
int m_operator(SpecScanner& sc) { return one_of(sc, 0, "/|*+?.()"); }

// Only a "<" that begins a rule opens a condition list; elsewhere it is a
// character. The rows that read a rule's text write the prolog mark first
// (note [Prolog mark]).
const Row RULES_ROWS[] = {
    {AT_LINE_START, m_blank_line, nullptr, count_only},
    {AT_LINE_START, m_header_open, nullptr, enter_header_block},
    {AT_LINE_START, m_scope_indent, nullptr, skip_scope_indent},
    {AT_LINE_START, m_blanks, nullptr, enter_rule_code_block},
    {AT_LINE_START, m_code_open, nullptr, enter_rule_code_block},
    {AT_LINE_START, m_scope_list, k_scope_brace, open_scope},
    {0, m_scope_brace, nullptr, scope_brace},
    {AT_LINE_START, m_scope_close, nullptr, close_scope},
    {AT_LINE_START, m_scope_comment_open, nullptr, enter_scope_comment},
    {AT_LINE_START, m_scope_line_comment, nullptr, count_only},
    {AT_LINE_START, m_open_angle, nullptr, in_rule<open_condition_list>},
    {AT_LINE_START, m_caret, nullptr, in_rule<operator_token>},
    {0, m_quote, nullptr, in_rule<open_quote>},
    {0, m_open_brace, k_digit, in_rule<open_repeat_count>},
    {0, m_bad_brace, nullptr, in_rule<enter_bad_brace>},
    {0, m_dollar, k_dollar_end, in_rule<operator_token>},
    {0, m_blanks_code_open, nullptr, in_rule<action_code_block>},
    {0, m_blanks_bar, nullptr, in_rule<bar_action>},
    {0, m_blanks, nullptr, in_rule<start_action>},
    {0, m_opt_blanks, k_eol, in_rule<start_action>},
    {0, m_eof_rule, nullptr, in_rule<eof_rule>},
    {AT_LINE_START, m_rules_end, nullptr, end_of_rules},
    {0, m_class_text, nullptr, in_rule<class_text>},
    {0, m_open_bracket, nullptr, in_rule<unclosed_class>},
    {0, m_name_reference, nullptr, in_rule<name_reference>},
    {0, m_operator, nullptr, in_rule<operator_token>},
    {0, m_pattern_char, nullptr, in_rule<char_token>},
    {0, m_escape, nullptr, in_rule<escape_token>},
};

// ---- COND_LIST and AFTER_COND_LIST

int close_condition_list_before_caret(ReadContext& ctx, const unsigned char*, int) {
  ctx.reader.scanner.mode = AFTER_COND_LIST;
  return '>';
}
int condition_name(ReadContext& ctx, const unsigned char* text, int length) {
  store_name(ctx.reader.scanner, text, length);
  return TOK_NAME;
}
int bad_condition_name(ReadContext& ctx, const unsigned char*, int) {
  report_syntax_error(ctx.reader, ctx.diag, "bad start condition name");
  return NO_TOKEN;
}
int k_caret(SpecScanner& sc, int end) { return literal(sc, end, "^"); }

// No row takes a line end: a list broken by one jams the scanner.
const Row COND_LIST_ROWS[] = {
    {0, m_comma, nullptr, operator_token},
    {0, m_star, nullptr, operator_token},
    {0, m_close_angle, nullptr, back_to_rules},
    {0, m_close_angle, k_caret, close_condition_list_before_caret},
    {0, m_ident, nullptr, condition_name},
    {0, m_any, nullptr, bad_condition_name},
};

const Row AFTER_COND_LIST_ROWS[] = {
    {0, m_caret, nullptr, back_to_rules},
};

// ---- REPEAT_COUNT and BAD_BRACE

constexpr int MAX_COUNT_DIGITS = 9;  // every such number fits an int

// A number too long for an int is refused; the count then reads as 1.
int count_number(ReadContext& ctx, const unsigned char* text, int length) {
  while (length > 1 && text[0] == '0') ++text, --length;
  if (length > MAX_COUNT_DIGITS) {
    report_syntax_error(ctx.reader, ctx.diag, "repeat count too large");
    ctx.reader.scanner.token_value = 1;
    return TOK_NUMBER;
  }
  char number[MAX_COUNT_DIGITS + 1];
  memcpy(number, text, static_cast<size_t>(length));
  number[length] = '\0';
  ctx.reader.scanner.token_value = parse_decimal(number);
  return TOK_NUMBER;
}
int bad_count_char(ReadContext& ctx, const unsigned char*, int) {
  report_syntax_error(ctx.reader, ctx.diag, "bad character inside {}'s");
  ctx.reader.scanner.mode = RULES;
  return '}';
}
int count_line_broken(ReadContext& ctx, const unsigned char* text, int length) {
  report_syntax_error(ctx.reader, ctx.diag, "missing }");
  ctx.reader.scanner.mode = RULES;
  count_line_end(ctx.reader.position, text, length);
  return '}';
}
int m_digits(SpecScanner& sc) { return digits(sc, 0); }

const Row REPEAT_COUNT_ROWS[] = {
    {0, m_digits, nullptr, count_number},       {0, m_comma, nullptr, operator_token},
    {0, m_close_brace, nullptr, back_to_rules}, {0, m_any, nullptr, bad_count_char},
    {0, m_eol, nullptr, count_line_broken},
};

int bad_name_in_braces(ReadContext& ctx, const unsigned char*, int) {
  report_syntax_error(ctx.reader, ctx.diag, "bad name in {}'s");
  ctx.reader.scanner.mode = RULES;
  return NO_TOKEN;
}
int bad_brace_line_end(ReadContext& ctx, const unsigned char* text, int length) {
  report_syntax_error(ctx.reader, ctx.diag, "missing }");
  count_line_end(ctx.reader.position, text, length);
  ctx.reader.scanner.mode = RULES;
  return NO_TOKEN;
}

const Row BAD_BRACE_ROWS[] = {
    {0, m_close_brace, nullptr, bad_name_in_braces},
    {0, m_eol, nullptr, bad_brace_line_end},
};

// ---- QUOTED

int missing_quote(ReadContext& ctx, const unsigned char* text, int length) {
  report_syntax_error(ctx.reader, ctx.diag, "missing quote");
  ctx.reader.scanner.mode = RULES;
  count_line_end(ctx.reader.position, text, length);
  return '"';
}
int m_quoted_char(SpecScanner& sc) { return utf8_tail(sc, none_of(sc, 0, "\"\r\n")); }

const Row QUOTED_ROWS[] = {
    {0, m_quoted_char, nullptr, char_token},
    {0, m_quote, nullptr, back_to_rules},
    {0, m_eol, nullptr, missing_quote},
    {0, m_escape, nullptr, escape_token},
};

// ---- CLASS_START, CLASS_AFTER_CARET and CLASS_BODY: the members of a class,
// one token each; the whole class is on the line (see note [Bracket
// expressions]).

// The first member follows the caret; a "]" there is a member.
int class_caret(ReadContext& ctx, const unsigned char*, int) {
  ctx.reader.scanner.mode = CLASS_AFTER_CARET;
  return '^';
}
int first_member(ReadContext& ctx, const unsigned char* text, int length) {
  ctx.reader.scanner.mode = CLASS_BODY;
  return char_token(ctx, text, length);
}
int first_member_escape(ReadContext& ctx, const unsigned char* text, int length) {
  ctx.reader.scanner.mode = CLASS_BODY;
  return escape_token(ctx, text, length);
}
// "[:name:]": one of the named classes (note [POSIX classes] in
// machines/ccl.cc); an unknown name, or a "[:name" without its ":]", is
// reported and dropped.
int posix_class_member(ReadContext& ctx, const unsigned char* text, int length) {
  SpecScanner& sc = ctx.reader.scanner;
  sc.mode = CLASS_BODY;
  int number = find_posix_class(reinterpret_cast<const char*>(text) + 2, length - 4);
  if (number != 0) {
    sc.token_value = number;
    return TOK_POSIX_CLASS;
  }
  store_name(sc, text, length);
  report_located_str(ctx.diag, ctx.reader.position, "unknown character class %s",
                     sc.token_name_text.c_str());
  ctx.reader.syntax_error_seen = 1;
  return NO_TOKEN;
}
int unclosed_posix_class(ReadContext& ctx, const unsigned char* text, int length) {
  SpecScanner& sc = ctx.reader.scanner;
  sc.mode = CLASS_BODY;
  store_name(sc, text, length);
  report_located_str(ctx.diag, ctx.reader.position, "missing :] after %s",
                     sc.token_name_text.c_str());
  ctx.reader.syntax_error_seen = 1;
  return NO_TOKEN;
}
int m_posix_class(SpecScanner& sc) { return posix_class(sc, 0); }
int m_posix_class_open(SpecScanner& sc) { return posix_class_open(sc, 0); }

int k_not_dash(SpecScanner& sc, int end) { return none_of(sc, end, "-\r\n"); }
int k_dash(SpecScanner& sc, int end) { return literal(sc, end, "-"); }
int k_not_close(SpecScanner& sc, int end) { return none_of(sc, end, "]\r\n"); }
int m_member_char(SpecScanner& sc) { return utf8_tail(sc, none_of(sc, 0, "]\r\n")); }

const Row CLASS_START_ROWS[] = {
    {0, m_caret, k_not_dash, class_caret},
    {0, m_caret, k_dash, operator_token},
    {0, m_dash, nullptr, first_member},
    {0, m_pattern_char, nullptr, first_member},
    {0, m_escape, nullptr, first_member_escape},
    {0, m_posix_class, nullptr, posix_class_member},
    {0, m_posix_class_open, nullptr, unclosed_posix_class},
};

const Row CLASS_AFTER_CARET_ROWS[] = {
    {0, m_pattern_char, nullptr, first_member},
    {0, m_escape, nullptr, first_member_escape},
    {0, m_posix_class, nullptr, posix_class_member},
    {0, m_posix_class_open, nullptr, unclosed_posix_class},
};

const Row CLASS_BODY_ROWS[] = {
    {0, m_posix_class, nullptr, posix_class_member},
    {0, m_posix_class_open, nullptr, unclosed_posix_class},
    {0, m_dash, k_not_close, operator_token},
    {0, m_member_char, nullptr, char_token},
    {0, m_close_bracket, nullptr, back_to_rules},
    {0, m_escape, nullptr, escape_token},
};

// ---- ACTION_TEXT and the comments and strings inside actions

int open_action_brace(ReadContext& ctx, const unsigned char* text, int length) {
  ++ctx.reader.scanner.brace_depth;
  return copy_action(ctx, text, length);
}
int close_action_brace(ReadContext& ctx, const unsigned char* text, int length) {
  --ctx.reader.scanner.brace_depth;
  return copy_action(ctx, text, length);
}
int enter_action_comment(ReadContext& ctx, const unsigned char* text, int length) {
  ctx.reader.scanner.mode = IN_ACTION_COMMENT;
  return copy_action(ctx, text, length);
}
int enter_action_string(ReadContext& ctx, const unsigned char* text, int length) {
  ctx.reader.scanner.mode = IN_ACTION_STRING;
  return copy_action(ctx, text, length);
}
int back_to_action(ReadContext& ctx, const unsigned char* text, int length) {
  ctx.reader.scanner.mode = ACTION_TEXT;
  return copy_action(ctx, text, length);
}
int action_line_end(ReadContext& ctx, const unsigned char* text, int length) {
  copy_action_line_end(ctx, text, length);
  if (ctx.reader.scanner.brace_depth == 0) {
    write_action(ctx, "\tYY_BREAK\n");
    ctx.reader.scanner.mode = RULES;
  }
  return NO_TOKEN;
}

bool is_plain_action_text(int c) {
  return is_line_text(c) && !is_letter(c) && c != '_' && c != '{' && c != '}' && c != '"' &&
         c != '\'' && c != '/';
}
bool is_char_literal_text(int c) { return is_line_text(c) && c != '\'' && c != '\\'; }
bool is_comment_text(int c) { return is_line_text(c) && c != '*'; }
bool is_string_text(int c) { return is_line_text(c) && c != '"' && c != '\\'; }

int m_plain_action_text(SpecScanner& sc) { return run_of(sc, 0, is_plain_action_text, 1); }
int m_line_comment(SpecScanner& sc) { return rest(sc, literal(sc, 0, "//")); }
int m_comment_open(SpecScanner& sc) { return literal(sc, 0, "/*"); }
int m_char_literal(SpecScanner& sc) {
  int end = literal(sc, 0, "'");
  for (;;) {
    int next = run_of(sc, end, is_char_literal_text, 1);
    if (next == NO_MATCH) next = any(sc, literal(sc, end, "\\"));
    if (next == NO_MATCH) break;
    end = next;
  }
  return literal(sc, end, "'");
}

const Row ACTION_TEXT_ROWS[] = {
    {0, m_reject, nullptr, action_reject},
    {0, m_yymore, nullptr, action_yymore},
    {0, m_open_brace, nullptr, open_action_brace},
    {0, m_close_brace, nullptr, close_action_brace},
    {SPLITTABLE, m_plain_action_text, nullptr, copy_action},
    {0, m_ident, nullptr, copy_action},
    {0, m_line_comment, nullptr, copy_action},
    {0, m_comment_open, nullptr, enter_action_comment},
    {0, m_char_literal, nullptr, copy_action},
    {0, m_quote, nullptr, enter_action_string},
    {0, m_eol, nullptr, action_line_end},
    {0, m_any, nullptr, copy_action},
};

int m_comment_close(SpecScanner& sc) { return literal(sc, 0, "*/"); }
int m_comment_text(SpecScanner& sc) { return run_of(sc, 0, is_comment_text, 1); }

const Row IN_ACTION_COMMENT_ROWS[] = {
    {0, m_comment_close, nullptr, back_to_action},
    {SPLITTABLE, m_comment_text, nullptr, copy_action},
    {0, m_star, nullptr, copy_action},
    {0, m_eol, nullptr, copy_action_line_end},
    {0, m_any, nullptr, copy_action},
};

int m_string_text(SpecScanner& sc) { return run_of(sc, 0, is_string_text, 1); }
int m_escaped_char(SpecScanner& sc) { return any(sc, literal(sc, 0, "\\")); }

const Row IN_ACTION_STRING_ROWS[] = {
    {SPLITTABLE, m_string_text, nullptr, copy_action},
    {0, m_escaped_char, nullptr, copy_action},
    {0, m_eol, nullptr, copy_action_line_end},
    {0, m_quote, nullptr, back_to_action},
    {0, m_any, nullptr, copy_action},
};

// ---- RULE_CODE_BLOCK: verbatim code to the action file; braces are not
// counted. A block after a pattern is the rule's action and ends with the
// break; a block on lines of its own ends without it, an indented line at its
// own line end, a "%{" block at the line of its "%}". The "%}" closes only at
// the start of a line (after blanks), as it does in the definitions section:
// one later on a line is code, so a block never closes on the line of its
// "%{"; when no later line closes it, the input ends inside it and
// end_of_input reports that.

int close_rule_code(ReadContext& ctx, const unsigned char*, int) {
  ctx.reader.scanner.brace_depth = 0;
  return NO_TOKEN;
}
int rule_code_line_end(ReadContext& ctx, const unsigned char* text, int length) {
  copy_action_line_end(ctx, text, length);
  SpecScanner& sc = ctx.reader.scanner;
  if (sc.brace_depth == 0 || (sc.in_rule_code_block && sc.code_is_indented)) {
    if (!sc.in_rule_code_block) write_action(ctx, "\tYY_BREAK\n");
    sc.in_rule_code_block = 0;
    sc.mode = RULES;
  }
  return NO_TOKEN;
}
int m_code_close(SpecScanner& sc) { return rest(sc, literal(sc, opt_blanks(sc, 0), "%}")); }

const Row RULE_CODE_BLOCK_ROWS[] = {
    {AT_LINE_START, m_code_close, nullptr, close_rule_code},
    {0, m_reject, nullptr, action_reject},
    {0, m_yymore, nullptr, action_yymore},
    {0, m_ident, nullptr, copy_action},
    {SPLITTABLE, m_non_ident, nullptr, copy_action},
    {0, m_any, nullptr, copy_action},
    {0, m_eol, nullptr, rule_code_line_end},
};

// ---- SCOPE_COMMENT: a comment inside a start-condition scope, skipped
// (note [Condition scopes]).

int leave_scope_comment(ReadContext& ctx, const unsigned char*, int) {
  ctx.reader.scanner.mode = RULES;
  ctx.reader.scanner.last_consumed = '\n';
  return NO_TOKEN;
}
int m_scope_comment_end(SpecScanner& sc) { return opt_blanks(sc, literal(sc, 0, "*/")); }

const Row SCOPE_COMMENT_ROWS[] = {
    {0, m_scope_comment_end, nullptr, leave_scope_comment},
    {SPLITTABLE, m_comment_text, nullptr, nothing},
    {0, m_star, nullptr, nothing},
    {0, m_eol, nullptr, count_only},
};

// ---- USER_CODE: the rest of the input, unchanged, to the code output.

int copy_user_text(ReadContext& ctx, const unsigned char* text, int length) {
  copy_to(code_output(ctx.outputs), text, length);
  return NO_TOKEN;
}
int m_user_line(SpecScanner& sc) {
  int end = rest(sc, 0);
  return peek(sc, end) == '\n' ? end + 1 : end;
}

const Row USER_CODE_ROWS[] = {
    {SPLITTABLE, m_user_line, nullptr, copy_user_text},
};

template <int N>
constexpr ModeTable table_of(const Row (&rows)[N]) {
  return {rows, N};
}

}  // namespace

namespace spec_scan {

// The files are read as one specification, but the look at the next line
// that ends the preamble cannot reach into the next file; so it is made here
// when a further file begins.
void end_prolog_before(ReadContext& context, int c) {
  if (is_rule_start(c)) prolog_end(context, nullptr, 0);
}

void settle_prolog_mark(ReadContext& context) { write_prolog_mark(context); }

// The line that ends the action file's first section (see
// ACTION_SECTION_MARK).
void write_prolog_mark_line(FILE* action_file) {
  fputc(ACTION_SECTION_MARK, action_file);
  fputs(ACTION_SECTION_TEXT, action_file);
}

ModeTable rules_mode_table(ScanMode m) {
  switch (m) {
    case RULES_PREAMBLE: return table_of(RULES_PREAMBLE_ROWS);
    case RULES: return table_of(RULES_ROWS);
    case COND_LIST: return table_of(COND_LIST_ROWS);
    case AFTER_COND_LIST: return table_of(AFTER_COND_LIST_ROWS);
    case REPEAT_COUNT: return table_of(REPEAT_COUNT_ROWS);
    case BAD_BRACE: return table_of(BAD_BRACE_ROWS);
    case QUOTED: return table_of(QUOTED_ROWS);
    case CLASS_START: return table_of(CLASS_START_ROWS);
    case CLASS_AFTER_CARET: return table_of(CLASS_AFTER_CARET_ROWS);
    case CLASS_BODY: return table_of(CLASS_BODY_ROWS);
    case ACTION_TEXT: return table_of(ACTION_TEXT_ROWS);
    case IN_ACTION_COMMENT: return table_of(IN_ACTION_COMMENT_ROWS);
    case IN_ACTION_STRING: return table_of(IN_ACTION_STRING_ROWS);
    case RULE_CODE_BLOCK: return table_of(RULE_CODE_BLOCK_ROWS);
    case USER_CODE: return table_of(USER_CODE_ROWS);
    case SCOPE_COMMENT: return table_of(SCOPE_COMMENT_ROWS);
    default: return {nullptr, 0};  // the definitions modes live in scan.cc
  }
}

}  // namespace spec_scan
