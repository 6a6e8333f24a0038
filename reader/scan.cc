// The specification scanner: the input files read one after another through
// one fixed buffer, the row matcher shared by every mode, and the modes of the
// definitions section. Its state is the reader's SpecScanner. Interface:
// open_spec_input, next_spec_token, copy_user_code, ~SpecScanner.
#include "reader/scan.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "driver/misc.h"
#include "gormdefs.h"
#include "writer/writer.h"

using namespace spec_scan;

namespace {

constexpr int INPUT_BUFFER_SIZE = 16384;  // text of the buffer; two end markers follow
constexpr int READ_PIECE = 8192;          // most characters taken by one read

// note [Input buffer]
// The unread text of the current file lies in buffer[position .. data_end).
// When a row's pattern looks past data_end and the file has more, the unread
// text moves to the front and one read appends at most READ_PIECE characters,
// and the rows are tried again; so a token is matched whole, and never reaches
// into the next file. A SPLITTABLE run that fills the buffer is taken as it
// is; any other token that fills it makes the buffer grow (twice the size),
// so no token has a length limit below memory. Pushed-back text goes right
// before `position`; when there is no room there, the unread text first moves
// to the end of the buffer, which grows when that is still not enough. The
// buffer starts at INPUT_BUFFER_SIZE, and only text that would not fit it
// makes it grow.

// note [Expansions]
// Each definition whose expansion is being read, innermost last, with the
// number of unread characters that follow its text. Consuming and pushing
// back happen before that point and leave the number as it is; a refill
// appends behind it and adds to it. An expansion is over once no more
// characters are unread than follow it.

void create_buffer(SpecScanner& sc, SpecPosition& position) {
  if (sc.buffer != nullptr) return;
  sc.buffer = static_cast<unsigned char*>(malloc(INPUT_BUFFER_SIZE + 2));
  if (sc.buffer == nullptr) report_scanner_fatal("out of dynamic memory in YY_lex_CREATE_BUFFER()");
  sc.buffer_size = INPUT_BUFFER_SIZE;
  sc.buffer[0] = sc.buffer[1] = 0;
  if (position.input_file_name == nullptr) position.input_file_name = "<stdin>";
}

// Reads more of the current file behind the unread text; 0 when the buffer
// is full of unread text already.
int refill(SpecScanner& sc) {
  int unread_count = sc.data_end - sc.position;
  if (sc.file_exhausted || unread_count >= sc.buffer_size) return 0;
  if (sc.position > 0) {
    memmove(sc.buffer, sc.buffer + sc.position, static_cast<size_t>(unread_count));
    sc.position = 0;
    sc.data_end = unread_count;
  }
  int piece = sc.buffer_size - sc.data_end;
  if (piece > READ_PIECE) piece = READ_PIECE;
  ssize_t got;
  do got = read(sc.input_fd, sc.buffer + sc.data_end, static_cast<size_t>(piece));
  while (got < 0 && errno == EINTR);
  if (got < 0) report_scanner_fatal("read() in gorm scanner failed");
  if (got == 0) sc.file_exhausted = 1;
  sc.data_end += static_cast<int>(got);
  for (SpecScanner::Expansion& e : sc.expansions) e.unread_after += static_cast<int>(got);
  sc.buffer[sc.data_end] = sc.buffer[sc.data_end + 1] = 0;
  return 1;
}

// Makes the buffer hold at least `needed` characters of text, twice its size
// or more; the text and its place in the buffer stay as they are. Positions
// are ints, so a buffer past half of INT_MAX is the input buffer's real limit.
void grow_input_buffer(SpecScanner& sc, long long needed) {
  long long size = 2LL * sc.buffer_size;
  if (size < needed) size = needed;
  if (size > INT_MAX / 2) report_scanner_fatal("fatal error - scanner input buffer overflow");
  auto* grown = static_cast<unsigned char*>(realloc(sc.buffer, static_cast<size_t>(size) + 2));
  if (grown == nullptr) report_scanner_fatal("out of dynamic memory in YY_lex_CREATE_BUFFER()");
  sc.buffer = grown;
  sc.buffer_size = static_cast<int>(size);
  sc.buffer[sc.data_end] = sc.buffer[sc.data_end + 1] = 0;
}

// Moves on to the next specification file; 0 when the current one was the last.
int advance_input_file(Reader& reader) {
  SpecScanner& sc = reader.scanner;
  if (--sc.remaining_input_count <= 0) return 0;
  if (sc.input_fd > 0) close(sc.input_fd);
  ++sc.remaining_input_files;
  open_spec_input(reader, sc.remaining_input_files[0]);
  return 1;
}

// Makes text available at `position`: reads on, or moves on to the next
// file. 0 when no input remains.
int text_available(Reader& reader) {
  SpecScanner& sc = reader.scanner;
  while (sc.position == sc.data_end) {
    if (!sc.file_exhausted) {
      refill(sc);
      continue;
    }
    if (!advance_input_file(reader)) return 0;
    sc.position = sc.data_end = 0;
    sc.next_file_opened = 1;
  }
  return 1;
}

void consume(SpecScanner& sc, int length) {
  if (length < 0 || sc.position + length > sc.data_end)
    report_scanner_fatal("fatal gorm scanner internal error--end of buffer missed");
  if (length > 0) sc.last_consumed = sc.buffer[sc.position + length - 1];
  sc.position += length;
}

}  // namespace

// ------------------------------------------------------------ pattern pieces

namespace spec_scan {

int peek(SpecScanner& sc, int offset) {
  int at = sc.position + offset;
  if (at < sc.data_end) return sc.buffer[at];
  if (!sc.file_exhausted) sc.looked_past_end = 1;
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

int literal(SpecScanner& sc, int at, const char* text) {
  if (at < 0) return NO_MATCH;
  for (int i = 0; text[i]; ++i)
    if (fold(peek(sc, at + i)) != text[i]) return NO_MATCH;
  return at + static_cast<int>(strlen(text));
}

int one_of(SpecScanner& sc, int at, const char* set) {
  if (at < 0) return NO_MATCH;
  return in_set(peek(sc, at), set) ? at + 1 : NO_MATCH;
}

int none_of(SpecScanner& sc, int at, const char* set) {
  if (at < 0) return NO_MATCH;
  int c = peek(sc, at);
  return c >= 0 && !in_set(c, set) ? at + 1 : NO_MATCH;
}

int run_of(SpecScanner& sc, int at, bool (*member)(int c), int at_least) {
  if (at < 0) return NO_MATCH;
  int end = at;
  while (member(peek(sc, end))) ++end;
  return end - at >= at_least ? end : NO_MATCH;
}

int ident(SpecScanner& sc, int at) {
  if (at < 0) return NO_MATCH;
  int c = peek(sc, at);
  if (!is_letter(c) && c != '_') return NO_MATCH;
  return run_of(sc, at + 1, is_ident_char, 0);
}

int opt_ident(SpecScanner& sc, int at) {
  int end = ident(sc, at);
  return end == NO_MATCH ? at : end;
}

int blanks(SpecScanner& sc, int at) { return run_of(sc, at, is_blank, 1); }
int opt_blanks(SpecScanner& sc, int at) { return run_of(sc, at, is_blank, 0); }
int digits(SpecScanner& sc, int at) { return run_of(sc, at, is_digit, 1); }
int rest(SpecScanner& sc, int at) { return run_of(sc, at, is_not_newline, 0); }
int non_ident(SpecScanner& sc, int at) { return run_of(sc, at, is_non_ident, 1); }

int eol(SpecScanner& sc, int at) {
  if (at < 0) return NO_MATCH;
  int c = peek(sc, at);
  if (c == '\n') return at + 1;
  if (c != '\r') return NO_MATCH;
  return peek(sc, at + 1) == '\n' ? at + 2 : at + 1;
}

// REST takes carriage returns as ordinary characters, so the longest REST EOL
// ends at the first newline; without one, at the last carriage return.
int rest_eol(SpecScanner& sc, int at) {
  int end = rest(sc, at);
  if (end < 0) return NO_MATCH;
  if (peek(sc, end) == '\n') return end + 1;
  while (end > at && peek(sc, end - 1) != '\r') --end;
  return end > at ? end : NO_MATCH;
}

// A line that the file ends without a line end is taken whole.
int rest_eol_or_end(SpecScanner& sc, int at) {
  int end = rest(sc, at);
  if (end >= 0 && peek(sc, end) < 0 && sc.file_exhausted) return end;
  return rest_eol(sc, at);
}

namespace {

int hex_run(SpecScanner& sc, int at, int most) {
  int end = at;
  while (end < at + most && is_hex_digit(peek(sc, end))) ++end;
  return end;
}

bool is_property_name_char(int c) {
  return is_letter(c) || is_digit(c) || c == '_' || c == '=' || c == '-' || c == '.';
}
bool is_spaced_property_name_char(int c) { return c == ' ' || is_property_name_char(c); }

// A property name may hold blanks ("Name=GREEK SMALL LETTER ALPHA") when its
// brace closes after them; an unclosed name ends before its first blank.
int property_name(SpecScanner& sc, int at) {
  int spaced = run_of(sc, at, is_spaced_property_name_char, 0);
  if (peek(sc, spaced) == '}') return spaced + 1;
  int end = run_of(sc, at, is_property_name_char, 0);
  return peek(sc, end) == '}' ? end + 1 : end;
}

// note [UTF-8 escapes]
// In UTF-8 mode "\uXXXX", "\UXXXXXXXX" and "\u{X...}" name code points and
// "\p{name}", "\P{name}" property sets. The escape takes the digits or the
// name that are there (a few more than allowed, and no closing brace when
// none follows), so that the reader can name a short, long or unclosed form
// in its message; an escaped non-ASCII character is its whole sequence.
int utf8_escape(SpecScanner& sc, int at) {
  int c = peek(sc, at + 1);
  int after = at + 2;
  if (c == 'u' && peek(sc, after) == '{') {
    int end = hex_run(sc, after + 1, 7);
    return peek(sc, end) == '}' ? end + 1 : end;
  }
  if (c == 'u') return hex_run(sc, after, 4);
  if (c == 'U') return hex_run(sc, after, 8);
  if ((c == 'p' || c == 'P') && peek(sc, after) == '{') return property_name(sc, after + 1);
  if (c >= 0x80) {
    int end = after;
    while (end < at + 5 && peek(sc, end) >= 0x80 && peek(sc, end) < 0xC0) ++end;
    return end;
  }
  return NO_MATCH;
}

}  // namespace

int escape(SpecScanner& sc, int at) {
  if (at < 0 || peek(sc, at) != '\\') return NO_MATCH;
  int c = peek(sc, at + 1);
  if (sc.utf8) {
    int end = utf8_escape(sc, at);
    if (end != NO_MATCH) return end;
  }
  if (is_digit(c)) {
    int end = at + 2;
    while (end < at + 4 && is_digit(peek(sc, end))) ++end;
    return end;
  }
  if (fold(c) == 'x' && is_hex_digit(peek(sc, at + 2)))
    return is_hex_digit(peek(sc, at + 3)) ? at + 4 : at + 3;
  return c >= 0 && c != '\r' && c != '\n' ? at + 2 : NO_MATCH;
}

int any(SpecScanner& sc, int at) {
  return at >= 0 && is_not_newline(peek(sc, at)) ? at + 1 : NO_MATCH;
}

// ------------------------------------------------------------ action helpers

FILE* code_output(const OutputFiles& outputs) {
  return outputs.code_file != nullptr ? outputs.code_file : stdout;
}
FILE* header_output(const OutputFiles& outputs) {
  return outputs.header_file != nullptr ? outputs.header_file : code_output(outputs);
}

void copy_to(FILE* output, const unsigned char* text, int length) {
  if (output != nullptr && length > 0) fwrite(text, 1, static_cast<size_t>(length), output);
}

void count_line_end(SpecPosition& position, const unsigned char* text, int length) {
  if (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r'))
    ++position.input_line_number;
}

namespace {
void word_text(const unsigned char* text, char* word) {
  memcpy(word, text, 6);
  word[6] = '\0';
}
}  // namespace

void check_reject(SpecificationFacts& facts, const unsigned char* text) {
  char word[7];
  word_text(text, word);
  if (text_is_uppercase(word)) facts.reject_seen = 1;
}

void check_yymore(SpecificationFacts& facts, const unsigned char* text) {
  char word[7];
  word_text(text, word);
  if (text_is_lowercase(word)) facts.yymore_seen = 1;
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

void store_name(SpecScanner& sc, const unsigned char* text, int length) {
  sc.token_name_text.assign(reinterpret_cast<const char*>(text), static_cast<size_t>(length));
}

void push_back(SpecScanner& sc, const unsigned char* text, int length) {
  if (sc.position < length) {
    int unread_count = sc.data_end - sc.position;
    if (static_cast<long long>(unread_count) + length > sc.buffer_size)
      grow_input_buffer(sc, static_cast<long long>(unread_count) + length);
    memmove(sc.buffer + sc.buffer_size - unread_count, sc.buffer + sc.position,
            static_cast<size_t>(unread_count));
    sc.position = sc.buffer_size - unread_count;
    sc.data_end = sc.buffer_size;
    sc.buffer[sc.data_end] = sc.buffer[sc.data_end + 1] = 0;
    if (sc.position < length) report_scanner_fatal("gorm scanner push-back overflow");
  }
  sc.position -= length;
  memcpy(sc.buffer + sc.position, text, static_cast<size_t>(length));
}

// See note [Expansions].
void enter_expansion(SpecScanner& sc, const unsigned char* definition) {
  sc.expansions.push_back({definition, sc.data_end - sc.position});
}

bool in_expansion_of(SpecScanner& sc, const unsigned char* definition) {
  while (!sc.expansions.empty() && sc.data_end - sc.position <= sc.expansions.back().unread_after)
    sc.expansions.pop_back();
  for (const SpecScanner::Expansion& e : sc.expansions)
    if (e.definition == definition) return true;
  return false;
}

void unread(SpecScanner& sc, int length) {
  if (length < 0 || length > sc.position)
    report_scanner_fatal("fatal gorm scanner internal error--end of buffer missed");
  sc.position -= length;
}

}  // namespace spec_scan

// ------------------------------------------------------------ definitions section

namespace spec_scan {

int nothing(ReadContext&, const unsigned char*, int) { return NO_TOKEN; }
int count_only(ReadContext& ctx, const unsigned char* text, int length) {
  count_line_end(ctx.reader.position, text, length);
  return NO_TOKEN;
}

// "%header{" in either section; the block returns to the section's mode.
int enter_header_block(ReadContext& ctx, const unsigned char* text, int length) {
  count_line_end(ctx.reader.position, text, length);
  ctx.reader.scanner.header_text_written = 1;
  emit_line_directive(header_output(ctx.outputs), ctx.command_line, ctx.reader.position);
  SpecScanner& sc = ctx.reader.scanner;
  sc.mode = sc.mode == RULES ? HEADER_BLOCK_RULES : HEADER_BLOCK_DEFS;
  return NO_TOKEN;
}

}  // namespace spec_scan

namespace {

// Fixes the scanner name once: from %name, or the default (name nullptr) at
// the first %define or at the end of the definitions section. The default is
// the %option prefix when one was given, else "lex" with a remark; a second
// %name, or a %name with a prefix, is refused.
void settle_scanner_name(ReadContext& ctx, const char* name) {
  SkeletonCopier& skeleton = ctx.skeleton;
  const SpecificationOptions& options = ctx.facts.options;
  if (name == nullptr && options.prefix_given) {
    if (skeleton.scanner_name_set_count != 0) return;
    name = options.prefix.c_str();
  } else if (name == nullptr) {
    if (skeleton.scanner_name_set_count != 0) return;
    fprintf(ctx.diag.stream, "No %%name given before line %d . Assuming %%name %s\n",
            ctx.reader.position.input_line_number, skeleton.scanner_name);
  } else if (skeleton.scanner_name_set_count != 0 || options.prefix_given) {
    report_syntax_error(ctx.reader, ctx.diag, "Multiple %%name declaration");
    return;
  }
  set_scanner_name(skeleton, ctx.command_line, ctx.outputs, name);
}

int copy_code(ReadContext& ctx, const unsigned char* text, int length) {
  copy_to(code_output(ctx.outputs), text, length);
  return NO_TOKEN;
}
int copy_header(ReadContext& ctx, const unsigned char* text, int length) {
  copy_to(header_output(ctx.outputs), text, length);
  return NO_TOKEN;
}
int to_skip_line(ReadContext& ctx, const unsigned char*, int) {
  report_syntax_error(ctx.reader, ctx.diag, "illegal character");
  ctx.reader.scanner.mode = SKIP_LINE;
  return NO_TOKEN;
}

int name_token(ReadContext& ctx, const unsigned char* text, int length) {
  store_name(ctx.reader.scanner, text, length);
  return TOK_NAME;
}

// ---- DEFINITIONS

int enter_indented_code(ReadContext& ctx, const unsigned char*, int) {
  ctx.reader.scanner.code_is_indented = 1;
  ctx.reader.scanner.mode = DEF_CODE;
  return NO_TOKEN;
}
int enter_def_comment(ReadContext& ctx, const unsigned char* text, int length) {
  copy_code(ctx, text, length);
  ctx.reader.scanner.mode = DEF_COMMENT;
  return NO_TOKEN;
}
int inclusive_decl(ReadContext&, const unsigned char*, int) { return TOK_INCLUSIVE_DECL; }
int exclusive_decl(ReadContext&, const unsigned char*, int) { return TOK_EXCLUSIVE_DECL; }
int enter_scanner_name(ReadContext& ctx, const unsigned char*, int) {
  ctx.reader.scanner.mode = SCANNER_NAME;
  return NO_TOKEN;
}
int enter_macro_name(ReadContext& ctx, const unsigned char*, int) {
  ctx.reader.scanner.header_text_written = 1;
  ctx.reader.scanner.mode = MACRO_NAME;
  return NO_TOKEN;
}
int enter_code_block(ReadContext& ctx, const unsigned char* text, int length) {
  count_line_end(ctx.reader.position, text, length);
  emit_line_directive(code_output(ctx.outputs), ctx.command_line, ctx.reader.position);
  ctx.reader.scanner.code_is_indented = 0;
  ctx.reader.scanner.mode = DEF_CODE;
  return NO_TOKEN;
}
int blanks_token(ReadContext&, const unsigned char*, int) { return TOK_BLANKS; }

// ---- %option lines; see note [Option lines]

// note [Option lines]
// "%option" is followed by words separated by blanks: a name, "no" and a
// name (the negation, where the row allows it), or a name, "=" and a value,
// bare up to the next blank or in double quotes (taken as written, without
// escapes; the quote must close on the line). Each word is looked up in the
// vocabulary (reader/option_words.cc) and what it sets is recorded in
// SpecificationOptions (the driver merges it at the end of the definitions
// section) or, for a used/unused directive, in the facts at once. The prefix
// is the name the scanner gets when its name is settled (at the first
// %define or the end of the section), so a header-file= may follow it; a
// header file is opened where its option stands. A bad word is reported with
// the line and the rest of the line is still read, except after an unclosed
// quote.

struct OptionText {
  const unsigned char* at;
  const unsigned char* end;
};

bool is_option_blank(unsigned char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\r'; }

// A located message made of `format` with the texts of its "%s" items; the
// texts come from the specification and are never read as a format.
void option_error(ReadContext& ctx, const char* format, const std::string& text,
                  const std::string& more = std::string()) {
  char message[MESSAGE_BUFFER_SIZE];
  snprintf(message, sizeof message, format, text.c_str(), more.c_str());
  report_syntax_error(ctx.reader, ctx.diag, message);
}

bool is_c_name(const std::string& text) {
  if (text.empty() || is_digit(static_cast<unsigned char>(text[0]))) return false;
  for (char c : text)
    if (!is_letter(static_cast<unsigned char>(c)) && !is_digit(static_cast<unsigned char>(c)) &&
        c != '_')
      return false;
  return true;
}

// A type as a macro line can carry it: names, blanks and the punctuation of
// declarators and templates, nothing that could continue the line, open a
// comment or a string, or start a directive.
bool is_type_text(const std::string& text) {
  for (char c : text)
    if (!is_letter(static_cast<unsigned char>(c)) && !is_digit(static_cast<unsigned char>(c)) &&
        strchr("_ \t*&:<>,()[]", c) == nullptr)
      return false;
  return text.find_first_not_of(" \t") != std::string::npos;
}

void replace_macro(SpecificationOptions& options, const char* word, const std::string& value) {
  for (SpecificationOptions::Macro& macro : options.macros)
    if (macro.word == word) {
      macro.value = value;
      return;
    }
  options.macros.push_back({word, value});
}

// A header file named by an option is opened where the option stands, so
// that the text for the header that follows goes there; it must come before
// any such text. A header given on the command line wins.
void name_option_header(ReadContext& ctx, const std::string& path) {
  SpecificationOptions& options = ctx.facts.options;
  if (options.header_file_given) {
    report_syntax_error(ctx.reader, ctx.diag, "%option header-file given twice");
    return;
  }
  if (ctx.command_line.header_file_option != nullptr) return;
  if (ctx.skeleton.scanner_name_set_count != 0 || ctx.reader.scanner.header_text_written) {
    report_syntax_error(ctx.reader, ctx.diag,
                        "%option header-file must come before %name, %define and %header{");
    return;
  }
  options.header_file = path;
  options.header_file_given = 1;
  if (ctx.reader.header_file_named) ctx.reader.header_file_named();
}

// What a word of the vocabulary sets; `value` only for those that take one.
void apply_option(ReadContext& ctx, const OptionWord& word, int negated, const std::string& value) {
  SpecificationOptions& options = ctx.facts.options;
  switch (word.kind) {
    case OptionKind::SWITCH:
      options.switches.push_back({word.field, negated ? !word.value : word.value});
      break;
    case OptionKind::TABLE:
      options.switches.push_back({word.field, 1});
      options.switches.push_back({&CommandLine::opt_equiv_classes, 0});
      options.switches.push_back({&CommandLine::opt_meta_equiv_classes, 0});
      break;
    case OptionKind::DIRECTIVE: ctx.facts.*word.directive = negated ? 2 : 1; break;
    case OptionKind::MACRO: replace_macro(options, word.macro_word, word.macro_value); break;
    case OptionKind::MACRO_VALUE: replace_macro(options, word.macro_word, value); break;
    case OptionKind::PREFIX:
      if (ctx.skeleton.scanner_name_set_count != 0 || options.prefix_given) {
        report_syntax_error(ctx.reader, ctx.diag, "Multiple %%name declaration");
        break;
      }
      options.prefix = value;
      options.prefix_given = 1;
      break;
    case OptionKind::CODE_FILE:
      options.code_file = value;
      options.code_file_given = 1;
      break;
    case OptionKind::HEADER_FILE: name_option_header(ctx, value); break;
    case OptionKind::CLASS_NAME:
      replace_macro(options, "CLASS", "1");
      replace_macro(options, "CLASS_NAME", value);
      break;
    case OptionKind::NO_EFFECT:
    case OptionKind::UNSUPPORTED: break;
  }
}

// The value after "=", bare or quoted; false when its quote does not close.
bool read_option_value(OptionText& text, std::string& value) {
  if (text.at < text.end && *text.at == '"') {
    const unsigned char* close = text.at + 1;
    while (close < text.end && *close != '"') ++close;
    if (close == text.end) return false;
    value.assign(reinterpret_cast<const char*>(text.at + 1),
                 static_cast<size_t>(close - text.at - 1));
    text.at = close + 1;
    return true;
  }
  const unsigned char* start = text.at;
  while (text.at < text.end && !is_option_blank(*text.at)) ++text.at;
  value.assign(reinterpret_cast<const char*>(start), static_cast<size_t>(text.at - start));
  return true;
}

// Checks a word against its row; reports and returns false when it is bad.
bool option_word_fits(ReadContext& ctx, const OptionWord& word, const std::string& name,
                      bool has_value, const std::string& value) {
  if (word.kind == OptionKind::UNSUPPORTED) {
    option_error(ctx, "unrecognized %%option: %s", name);
    return false;
  }
  if (!option_takes_value(word)) {
    if (has_value) option_error(ctx, "%%option %s takes no value", name);
    return !has_value;
  }
  if (value.empty()) {
    option_error(ctx, "%%option %s needs a value", name);
    return false;
  }
  if (value.find('\0') != std::string::npos) {
    option_error(ctx, "%%option %s: NUL character in the value", name);
    return false;
  }
  bool is_name = word.kind == OptionKind::PREFIX || word.kind == OptionKind::CLASS_NAME;
  if (is_name && !is_c_name(value)) {
    option_error(ctx, "%%option %s: not a name: %s", name, value);
    return false;
  }
  if (word.kind == OptionKind::MACRO_VALUE && !is_type_text(value)) {
    option_error(ctx, "%%option %s: not a type: %s", name, value);
    return false;
  }
  return true;
}

// One word of the line, from text.at on; false when the rest of the line
// cannot be read (an unclosed quote).
bool read_option_word(ReadContext& ctx, OptionText& text) {
  const unsigned char* start = text.at;
  while (text.at < text.end && !is_option_blank(*text.at) && *text.at != '=') ++text.at;
  std::string name(reinterpret_cast<const char*>(start), static_cast<size_t>(text.at - start));
  bool has_value = text.at < text.end && *text.at == '=';
  std::string value;
  if (has_value) {
    ++text.at;
    if (!read_option_value(text, value)) {
      option_error(ctx, "unterminated value of %%option %s", name);
      return false;
    }
  }
  const OptionWord* word = find_option_word(name.data(), name.size());
  int negated = 0;
  if (word == nullptr && name.compare(0, 2, "no") == 0) {
    word = find_option_word(name.data() + 2, name.size() - 2);
    negated = 1;
    if (word != nullptr && !word->negatable) word = nullptr;
  }
  if (word == nullptr) {
    // a word without a name ("=x", as in "prefix = x") is shown as written
    std::string shown = name.empty() ? std::string(reinterpret_cast<const char*>(start),
                                                   static_cast<size_t>(text.at - start))
                                     : name;
    option_error(ctx, "unrecognized %%option: %s", shown);
    return true;
  }
  if (option_word_fits(ctx, *word, name, has_value, value))
    apply_option(ctx, *word, negated, value);
  return true;
}

int option_line(ReadContext& ctx, const unsigned char* text, int length) {
  OptionText words{text + 7, text + length};  // after "%option"
  while (words.end > words.at && (words.end[-1] == '\n' || words.end[-1] == '\r')) --words.end;
  for (;;) {
    while (words.at < words.end && is_option_blank(*words.at)) ++words.at;
    if (words.at == words.end || !read_option_word(ctx, words)) break;
  }
  count_line_end(ctx.reader.position, text, length);
  return NO_TOKEN;
}

// "%array" and "%pointer": the type of yytext.
int array_directive(ReadContext& ctx, const unsigned char* text, int length) {
  int array = fold(text[1]) == 'a';
  ctx.facts.options.switches.push_back({&CommandLine::opt_yytext_array, array});
  count_line_end(ctx.reader.position, text, length);
  return NO_TOKEN;
}

// The %define word that makes the scanner a C++ class, whatever its value;
// the matcher's work variables then become the object's.
const char* const CLASS_WORD = "CLASS";
bool is_class_word(const unsigned char* text, size_t length) {
  return length == strlen(CLASS_WORD) && memcmp(text, CLASS_WORD, length) == 0;
}

// The macros that options stand for, written as %define lines are (see
// note [Define lines] in writer/skel.cc).
void write_option_macros_of(ReadContext& ctx) {
  for (const SpecificationOptions::Macro& macro : ctx.facts.options.macros) {
    if (is_class_word(reinterpret_cast<const unsigned char*>(macro.word.data()), macro.word.size()))
      ctx.facts.class_defined = 1;
    std::string line = std::string("#define YY_") + ctx.skeleton.scanner_name + "_" + macro.word +
                       " " + macro.value + "\n";
    add_define_text(ctx.skeleton, ctx.outputs, reinterpret_cast<const unsigned char*>(line.data()),
                    static_cast<int>(line.size()));
  }
}

// The bison bridge passes the parser's values to a reentrant scanner only.
void check_bison_bridge(ReadContext& ctx) {
  const CommandLine& settings = ctx.command_line;
  if ((settings.opt_bison_bridge || settings.opt_bison_locations) && !settings.opt_reentrant)
    report_syntax_error(ctx.reader, ctx.diag,
                        "%option bison-bridge and bison-locations need %option reentrant");
}

// A reentrant C scanner's routine takes the scanner (and the bridge's
// values); other parameters come through YY_DECL. A class takes LEX_PARAM
// whatever the reentrant words say.
void check_reentrant_parameters(ReadContext& ctx) {
  if (ctx.command_line.opt_reentrant && ctx.facts.lex_param_defined && !ctx.facts.class_defined)
    report_syntax_error(ctx.reader, ctx.diag,
                        "%define LEX_PARAM does not apply to a reentrant scanner (use YY_DECL)");
}

// The first "%%": the %option settings are merged (note [Two layers of
// options] in driver/options.cc), the scanner name is settled, the driver
// starts the code file, and the outputs are framed for the rules section. A
// debugging scanner asked for by an option after the name was fixed gets its
// define here, still before the header's defaults.
int end_of_definitions(ReadContext& ctx, const unsigned char*, int) {
  int name_was_fixed = ctx.skeleton.scanner_name_set_count != 0;
  int debug_before = ctx.command_line.opt_debug_scanner;
  if (ctx.reader.options_read) ctx.reader.options_read();
  check_bison_bridge(ctx);
  settle_scanner_name(ctx, nullptr);
  if (name_was_fixed && !debug_before && ctx.command_line.opt_debug_scanner)
    fprintf(header_output(ctx.outputs), "#define YY_%s_GORM_DEBUG\n", ctx.skeleton.scanner_name);
  write_option_macros_of(ctx);
  check_reentrant_parameters(ctx);
  if (ctx.reader.definitions_read) ctx.reader.definitions_read();
  ctx.reader.position.section_number = 2;
  ctx.reader.scanner.utf8 = ctx.command_line.opt_utf8;
  emit_line_directive(header_output(ctx.outputs), ctx.command_line, ctx.reader.position);
  const CommandLine& command_line = ctx.command_line;
  if (command_line.header_file_path != nullptr) {
    const char* include = command_line.include_file_path != nullptr ? command_line.include_file_path
                                                                    : command_line.header_file_path;
    fprintf(code_output(ctx.outputs), "#include \"%s\"\n", include);
    copy_header_skeleton_section(ctx.skeleton, command_line, ctx.outputs);
  }
  emit_line_directive(code_output(ctx.outputs), command_line, ctx.reader.position);
  ctx.reader.scanner.mode = RULES_PREAMBLE;
  return TOK_SECTION_END;
}

int enter_usage_list(ReadContext& ctx, int which) {
  report_located(ctx.diag, ctx.reader.position, "warning - %%used/%%unused have been deprecated");
  ctx.reader.scanner.usage_mode = which;
  ctx.reader.scanner.mode = USAGE_LIST;
  return NO_TOKEN;
}
int used_directive(ReadContext& ctx, const unsigned char*, int) { return enter_usage_list(ctx, 1); }
int unused_directive(ReadContext& ctx, const unsigned char*, int) {
  return enter_usage_list(ctx, 2);
}

// The table goes to the equivalence classes, which take their classes from
// it instead of computing them.
int start_translation_table(ReadContext& ctx, const unsigned char* text, int length) {
  count_line_end(ctx.reader.position, text, length);
  EquivalenceClasses& ecs = ctx.machines.ecs;
  if (ecs.translation_table == nullptr) {
    ecs.translation_table = static_cast<int*>(malloc(CHAR_SET_MAX * sizeof(int)));
    if (ecs.translation_table == nullptr) report_fatal("dynamic memory failure building %t table");
  }
  ctx.facts.translation_table_given = 1;
  for (int c = 0; c < CHAR_SET_MAX; ++c) ecs.translation_table[c] = 0;
  ecs.translation_class_count = 0;
  ctx.reader.scanner.new_translation_row = 0;
  ctx.reader.scanner.mode = TRANSLATION_ROWS;
  return NO_TOKEN;
}

int bad_directive(ReadContext& ctx, const unsigned char* text, int) {
  report_syntax_error(ctx.reader, ctx.diag, "unrecognized '%' directive");
  if (text[1] == '\n') ++ctx.reader.position.input_line_number;
  return NO_TOKEN;
}

int start_definition(ReadContext& ctx, const unsigned char* text, int length) {
  SpecScanner& sc = ctx.reader.scanner;
  store_name(sc, text, length);
  sc.definition_refused = 0;
  sc.definition_seen = 0;
  sc.definition_text.clear();
  sc.definition_first_piece = 0;
  sc.mode = DEF_TEXT;
  return NO_TOKEN;
}

int line_end_token(ReadContext& ctx, const unsigned char* text, int length) {
  count_line_end(ctx.reader.position, text, length);
  return '\n';
}

int illegal_character(ReadContext& ctx, const unsigned char* text, int) {
  report_syntax_error(ctx.reader, ctx.diag, "illegal character");
  fprintf(ctx.diag.stream, "Char : \\0x%x\n", text[0]);
  ctx.reader.scanner.mode = SKIP_LINE;
  return NO_TOKEN;
}

// ---- TOP_BLOCK: "%top{" up to a line holding "}", kept for the very top of
// the code file (the driver writes it there before anything else).

void append_line_directive(ReadContext& ctx, std::string& text) {
  char* directive = nullptr;
  size_t size = 0;
  FILE* memory = open_memstream(&directive, &size);
  if (memory == nullptr) report_fatal("dynamic memory failure holding a %top block");
  emit_line_directive(memory, ctx.command_line, ctx.reader.position);
  fclose(memory);
  text.append(directive, size);
  free(directive);
}

int enter_top_block(ReadContext& ctx, const unsigned char* text, int length) {
  int rest = 5;  // after "%top{"
  while (rest < length && (text[rest] == ' ' || text[rest] == '\t' || text[rest] == '\f')) ++rest;
  bool text_follows = rest < length && text[rest] != '\r' && text[rest] != '\n';
  if (text_follows) report_syntax_error(ctx.reader, ctx.diag, "%top{ must end its line");
  count_line_end(ctx.reader.position, text, length);
  if (text_follows) return NO_TOKEN;
  append_line_directive(ctx, ctx.reader.top_code);
  ctx.reader.scanner.mode = TOP_BLOCK;
  return NO_TOKEN;
}
int top_text(ReadContext& ctx, const unsigned char* text, int length) {
  ctx.reader.top_code.append(reinterpret_cast<const char*>(text), static_cast<size_t>(length));
  count_line_end(ctx.reader.position, text, length);
  return NO_TOKEN;
}
int close_top_block(ReadContext& ctx, const unsigned char* text, int length) {
  count_line_end(ctx.reader.position, text, length);
  ctx.reader.scanner.mode = DEFINITIONS;
  return NO_TOKEN;
}
// The section ends inside the block: refused, and the "%%" is read again.
int top_block_cut(ReadContext& ctx, const unsigned char*, int length) {
  report_syntax_error(ctx.reader, ctx.diag, "unterminated %top block");
  unread(ctx.reader.scanner, length);
  ctx.reader.scanner.last_consumed = '\n';  // the "%%" stood at the start of a line
  ctx.reader.scanner.mode = DEFINITIONS;
  return NO_TOKEN;
}
int m_top_open(SpecScanner& sc) { return rest_eol_or_end(sc, literal(sc, 0, "%top{")); }
int m_top_close(SpecScanner& sc) {
  int at = opt_blanks(sc, literal(sc, opt_blanks(sc, 0), "}"));
  if (at >= 0 && peek(sc, at) < 0 && sc.file_exhausted) return at;
  return eol(sc, at);
}
int m_top_section_end(SpecScanner& sc) { return literal(sc, 0, "%%"); }
bool is_top_text(int c) { return c >= 0 && c != '\n'; }
int m_top_text(SpecScanner& sc) { return run_of(sc, 0, is_top_text, 1); }
int m_top_line_end(SpecScanner& sc) { return literal(sc, 0, "\n"); }

const Row TOP_BLOCK_ROWS[] = {
    {AT_LINE_START, m_top_close, nullptr, close_top_block},
    {AT_LINE_START, m_top_section_end, nullptr, top_block_cut},
    {SPLITTABLE, m_top_text, nullptr, top_text},
    {0, m_top_line_end, nullptr, top_text},
};

// The patterns of the rows, one small routine each, so that the tables below
// read as data.
int m_blanks(SpecScanner& sc) { return blanks(sc, 0); }
int m_percent_hash(SpecScanner& sc) { return rest_eol_or_end(sc, literal(sc, 0, "#")); }
int m_slashes(SpecScanner& sc) { return rest_eol_or_end(sc, literal(sc, 0, "//")); }
int m_comment_open(SpecScanner& sc) { return literal(sc, 0, "/*"); }
int m_inclusive(SpecScanner& sc) { return opt_ident(sc, literal(sc, 0, "%s")); }
int m_exclusive(SpecScanner& sc) { return opt_ident(sc, literal(sc, 0, "%x")); }
int m_name_directive(SpecScanner& sc) { return blanks(sc, literal(sc, 0, "%name")); }
int m_define_directive(SpecScanner& sc) { return blanks(sc, literal(sc, 0, "%define")); }
int m_code_open(SpecScanner& sc) { return rest_eol_or_end(sc, literal(sc, 0, "%{")); }
int m_header_open(SpecScanner& sc) { return rest_eol_or_end(sc, literal(sc, 0, "%header{")); }
int m_section_end(SpecScanner& sc) { return rest(sc, literal(sc, 0, "%%")); }
int m_option(SpecScanner& sc) { return rest_eol_or_end(sc, literal(sc, 0, "%option")); }
// A directive alone on its line (the file may end instead of the line).
int alone_on_line(SpecScanner& sc, int at) {
  at = opt_blanks(sc, at);
  if (at >= 0 && peek(sc, at) < 0 && sc.file_exhausted) return at;
  return eol(sc, at);
}
int m_array(SpecScanner& sc) { return alone_on_line(sc, literal(sc, 0, "%array")); }
int m_pointer(SpecScanner& sc) { return alone_on_line(sc, literal(sc, 0, "%pointer")); }
int m_used(SpecScanner& sc) { return literal(sc, 0, "%used"); }
int m_unused(SpecScanner& sc) { return literal(sc, 0, "%unused"); }
int m_old_table_size(SpecScanner& sc) {
  return rest_eol_or_end(sc, one_of(sc, one_of(sc, literal(sc, 0, "%"), "aeknopt"), " \t\f"));
}
int m_old_c_or_r(SpecScanner& sc) { return opt_blanks(sc, one_of(sc, literal(sc, 0, "%"), "cr")); }
int m_translation_mark(SpecScanner& sc) { return eol(sc, opt_blanks(sc, literal(sc, 0, "%t"))); }
int m_bad_directive(SpecScanner& sc) {
  return opt_blanks(sc, none_of(sc, literal(sc, 0, "%"), "aceknoprstux{}"));
}
int m_ident(SpecScanner& sc) { return ident(sc, 0); }
int m_blank_line(SpecScanner& sc) { return eol(sc, opt_blanks(sc, 0)); }
int m_any(SpecScanner& sc) { return any(sc, 0); }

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
    {AT_LINE_START, m_option, nullptr, option_line},
    {AT_LINE_START, m_top_open, nullptr, enter_top_block},
    {AT_LINE_START, m_array, nullptr, array_directive},
    {AT_LINE_START, m_pointer, nullptr, array_directive},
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

int skipped_line(ReadContext& ctx, const unsigned char* text, int length) {
  count_line_end(ctx.reader.position, text, length);
  ctx.reader.scanner.mode = DEFINITIONS;
  store_name(ctx.reader.scanner, text, length);
  return TOK_NAME;
}
int m_rest_of_line(SpecScanner& sc) { return rest_eol_or_end(sc, 0); }

const Row SKIP_LINE_ROWS[] = {
    {0, m_rest_of_line, nullptr, skipped_line},
};

// ---- DEF_CODE and the header blocks: verbatim text with the REJECT and
// yymore checks.

int close_def_code(ReadContext& ctx, const unsigned char* text, int length) {
  count_line_end(ctx.reader.position, text, length);
  ctx.reader.scanner.mode = DEFINITIONS;
  return NO_TOKEN;
}
int code_reject(ReadContext& ctx, const unsigned char* text, int length) {
  check_reject(ctx.facts, text);
  return copy_code(ctx, text, length);
}
int code_yymore(ReadContext& ctx, const unsigned char* text, int length) {
  check_yymore(ctx.facts, text);
  return copy_code(ctx, text, length);
}
int code_line_end(ReadContext& ctx, const unsigned char* text, int length) {
  count_line_end(ctx.reader.position, text, length);
  copy_code(ctx, text, length);
  if (ctx.reader.scanner.code_is_indented) ctx.reader.scanner.mode = DEFINITIONS;
  return NO_TOKEN;
}

int m_block_close(SpecScanner& sc) { return rest_eol_or_end(sc, literal(sc, 0, "%}")); }
int m_reject(SpecScanner& sc) { return literal(sc, 0, "reject"); }
int m_yymore(SpecScanner& sc) { return literal(sc, 0, "yymore"); }
int m_non_ident(SpecScanner& sc) { return non_ident(sc, 0); }
int m_eol(SpecScanner& sc) { return eol(sc, 0); }

const Row DEF_CODE_ROWS[] = {
    {AT_LINE_START, m_block_close, nullptr, close_def_code},
    {0, m_reject, nullptr, code_reject},
    {0, m_yymore, nullptr, code_yymore},
    {0, m_ident, nullptr, copy_code},
    {SPLITTABLE, m_non_ident, nullptr, copy_code},
    {0, m_any, nullptr, copy_code},
    {0, m_eol, nullptr, code_line_end},
};

int close_header_block(ReadContext& ctx, const unsigned char* text, int length) {
  count_line_end(ctx.reader.position, text, length);
  SpecScanner& sc = ctx.reader.scanner;
  sc.mode = sc.mode == HEADER_BLOCK_DEFS ? DEFINITIONS : RULES;
  return NO_TOKEN;
}
int header_reject(ReadContext& ctx, const unsigned char* text, int length) {
  check_reject(ctx.facts, text);
  return copy_header(ctx, text, length);
}
int header_yymore(ReadContext& ctx, const unsigned char* text, int length) {
  check_yymore(ctx.facts, text);
  return copy_header(ctx, text, length);
}
int header_line_end(ReadContext& ctx, const unsigned char* text, int length) {
  count_line_end(ctx.reader.position, text, length);
  return copy_header(ctx, text, length);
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

int close_def_comment(ReadContext& ctx, const unsigned char* text, int length) {
  count_line_end(ctx.reader.position, text, length);
  copy_code(ctx, text, length);
  ctx.reader.scanner.mode = DEFINITIONS;
  return NO_TOKEN;
}
int code_text_line_end(ReadContext& ctx, const unsigned char* text, int length) {
  count_line_end(ctx.reader.position, text, length);
  return copy_code(ctx, text, length);
}
bool is_comment_text(int c) { return c >= 0 && c != '*' && c != '\r' && c != '\n'; }
int m_comment_close(SpecScanner& sc) { return literal(sc, 0, "*/"); }
int m_comment_close_line(SpecScanner& sc) { return rest_eol_or_end(sc, literal(sc, 0, "*/")); }
int m_comment_text(SpecScanner& sc) { return run_of(sc, 0, is_comment_text, 1); }
int m_star(SpecScanner& sc) { return literal(sc, 0, "*"); }

const Row DEF_COMMENT_ROWS[] = {
    {0, m_comment_close, nullptr, close_def_comment},
    {0, m_comment_close_line, nullptr, close_def_comment},
    {SPLITTABLE, m_comment_text, nullptr, copy_code},
    {0, m_star, nullptr, copy_code},
    {0, m_eol, nullptr, code_text_line_end},
};

// ---- DEF_TEXT: the definition of the name in token_name_text.

// note [Definition text]
// The definition is the rest of the line without its leading and trailing
// blanks and tabs. A line longer than the input buffer comes in pieces (the
// text row is SPLITTABLE; a piece that starts with blanks leaves them to the
// blanks row): the name is defined with the first piece, the later ones are
// collected, and the line end stores the whole text, so a definition has no
// length limit and costs time linear in its length. A definition holding a
// NUL character (which would cut it short) is refused, and so is a name
// defined twice, whose first definition stays.
std::string definition_without_trailing_blanks(const std::string& text) {
  size_t end = text.size();
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  return text.substr(0, end);
}
int definition_text(ReadContext& ctx, const unsigned char* text, int length) {
  SpecScanner& sc = ctx.reader.scanner;
  if (sc.definition_refused) return NO_TOKEN;
  if (memchr(text, 0, static_cast<size_t>(length)) != nullptr) {
    report_syntax_error(ctx.reader, ctx.diag, "NUL character in name definition");
    sc.definition_seen = sc.definition_refused = 1;
    return NO_TOKEN;
  }
  sc.definition_text.append(reinterpret_cast<const char*>(text), static_cast<size_t>(length));
  if (sc.definition_seen) return NO_TOKEN;
  sc.definition_seen = 1;
  std::string definition = definition_without_trailing_blanks(sc.definition_text);
  const auto* stored = reinterpret_cast<const unsigned char*>(definition.c_str());
  if (!define_name(ctx.reader, ctx.diag, sc.token_name_text.c_str(), stored))
    sc.definition_refused = 1;
  sc.definition_first_piece = sc.definition_text.size();
  return NO_TOKEN;
}
// Blanks between pieces of the text belong to it.
int definition_blanks(ReadContext& ctx, const unsigned char* text, int length) {
  SpecScanner& sc = ctx.reader.scanner;
  if (sc.definition_seen && !sc.definition_refused)
    sc.definition_text.append(reinterpret_cast<const char*>(text), static_cast<size_t>(length));
  return NO_TOKEN;
}
int definition_line_end(ReadContext& ctx, const unsigned char* text, int length) {
  SpecScanner& sc = ctx.reader.scanner;
  if (!sc.definition_seen) report_syntax_error(ctx.reader, ctx.diag, "incomplete name definition");
  if (!sc.definition_refused && sc.definition_text.size() > sc.definition_first_piece) {
    std::string definition = definition_without_trailing_blanks(sc.definition_text);
    redefine_name(ctx.reader.symbols, sc.token_name_text.c_str(),
                  reinterpret_cast<const unsigned char*>(definition.c_str()));
  }
  sc.definition_text.clear();
  sc.mode = DEFINITIONS;
  count_line_end(ctx.reader.position, text, length);
  return NO_TOKEN;
}
bool is_line_text(int c) { return c >= 0 && c != '\r' && c != '\n'; }
int m_definition_text(SpecScanner& sc) {
  return run_of(sc, none_of(sc, 0, " \t\f\r\n"), is_line_text, 0);
}

const Row DEF_TEXT_ROWS[] = {
    {0, m_blanks, nullptr, definition_blanks},
    {SPLITTABLE, m_definition_text, nullptr, definition_text},
    {0, m_eol, nullptr, definition_line_end},
};

// ---- SCANNER_NAME, MACRO_NAME, MACRO_VALUE

int scanner_name_word(ReadContext& ctx, const unsigned char* text, int length) {
  store_name(ctx.reader.scanner, text, length);
  settle_scanner_name(ctx, ctx.reader.scanner.token_name_text.c_str());
  return NO_TOKEN;
}
int back_to_definitions(ReadContext& ctx, const unsigned char* text, int length) {
  count_line_end(ctx.reader.position, text, length);
  ctx.reader.scanner.mode = DEFINITIONS;
  return NO_TOKEN;
}

const Row SCANNER_NAME_ROWS[] = {
    {0, m_ident, nullptr, scanner_name_word},
    {0, m_blanks, nullptr, nothing},
    {0, m_eol, nullptr, back_to_definitions},
    {0, m_any, nullptr, to_skip_line},
};

// The %define words that are also switches of the generator, as their
// %option words: the generator writes the matcher for them.
struct DefineSwitch {
  const char* word;
  int CommandLine::*field;
};
const DefineSwitch DEFINE_SWITCHES[] = {
    {"REENTRANT", &CommandLine::opt_reentrant},
    {"BISON_BRIDGE", &CommandLine::opt_bison_bridge},
    {"BISON_LOCATIONS", &CommandLine::opt_bison_locations},
};

bool is_define_word(const char* word, const unsigned char* text, int length) {
  return strlen(word) == static_cast<size_t>(length) && memcmp(word, text, length) == 0;
}

void record_define_switch(ReadContext& ctx, const unsigned char* text, int length) {
  for (const DefineSwitch& row : DEFINE_SWITCHES)
    if (is_define_word(row.word, text, length))
      ctx.facts.options.switches.push_back({row.field, 1});
  if (is_define_word("LEX_PARAM", text, length)) ctx.facts.lex_param_defined = 1;
}

// A %define line goes to the code file's start and to a separate header
// (see note [Define lines] in writer/skel.cc).
int macro_name(ReadContext& ctx, const unsigned char* text, int length) {
  settle_scanner_name(ctx, nullptr);
  if (is_class_word(text, static_cast<size_t>(length))) ctx.facts.class_defined = 1;
  record_define_switch(ctx, text, length);
  begin_define_line(ctx.skeleton, ctx.command_line, ctx.outputs, ctx.reader.position, text, length);
  ctx.reader.scanner.mode = MACRO_VALUE;
  return NO_TOKEN;
}
int macro_text(ReadContext& ctx, const unsigned char* text, int length) {
  add_define_text(ctx.skeleton, ctx.outputs, text, length);
  return NO_TOKEN;
}
int macro_continued_line(ReadContext& ctx, const unsigned char* text, int length) {
  count_line_end(ctx.reader.position, text, length);
  return macro_text(ctx, text, length);
}

const Row MACRO_NAME_ROWS[] = {
    {0, m_ident, nullptr, macro_name},
    {0, m_any, nullptr, to_skip_line},
    {0, m_eol, nullptr, back_to_definitions},
};

int macro_line_end(ReadContext& ctx, const unsigned char* text, int length) {
  macro_continued_line(ctx, text, length);
  ctx.reader.scanner.mode = DEFINITIONS;
  return NO_TOKEN;
}
int m_continued_line(SpecScanner& sc) { return eol(sc, literal(sc, 0, "\\")); }

const Row MACRO_VALUE_ROWS[] = {
    {0, m_continued_line, nullptr, macro_continued_line},
    {0, m_eol, nullptr, macro_line_end},
    {0, m_any, nullptr, macro_text},
};

// ---- USAGE_LIST

int usage_reject(ReadContext& ctx, const unsigned char* text, int length) {
  char word[7];
  memcpy(word, text, 6);
  word[6] = '\0';
  if (length == 6 && text_is_uppercase(word))
    ctx.facts.reject_directive = ctx.reader.scanner.usage_mode;
  else
    report_syntax_error(ctx.reader, ctx.diag, "unrecognized %used/%unused construct");
  return NO_TOKEN;
}
int usage_yymore(ReadContext& ctx, const unsigned char* text, int length) {
  char word[7];
  memcpy(word, text, 6);
  word[6] = '\0';
  if (length == 6 && text_is_lowercase(word))
    ctx.facts.yymore_directive = ctx.reader.scanner.usage_mode;
  else
    report_syntax_error(ctx.reader, ctx.diag, "unrecognized %used/%unused construct");
  return NO_TOKEN;
}
int usage_garbage(ReadContext& ctx, const unsigned char*, int) {
  report_syntax_error(ctx.reader, ctx.diag, "unrecognized %used/%unused construct");
  return NO_TOKEN;
}
bool is_word_char(int c) { return c >= 0 && !is_blank(c) && c != '\r' && c != '\n'; }
int m_word(SpecScanner& sc) { return run_of(sc, 0, is_word_char, 1); }

const Row USAGE_LIST_ROWS[] = {
    {0, m_eol, nullptr, back_to_definitions}, {0, m_blanks, nullptr, nothing},
    {0, m_reject, nullptr, usage_reject},     {0, m_yymore, nullptr, usage_yymore},
    {0, m_word, nullptr, usage_garbage},
};

// ---- TRANSLATION_ROWS

// Rows are numbered in order of appearance, whatever number is written; the
// table has room for one row per character, and a row beyond that is refused
// with its characters.
int translation_row_start(ReadContext& ctx, const unsigned char*, int) {
  SpecScanner& sc = ctx.reader.scanner;
  EquivalenceClasses& ecs = ctx.machines.ecs;
  sc.translation_row_refused = ecs.translation_class_count >= CHAR_SET_SIZE;
  if (sc.translation_row_refused) {
    report_syntax_error(ctx.reader, ctx.diag, "too many rows in translation table");
    return NO_TOKEN;
  }
  ++ecs.translation_class_count;
  sc.new_translation_row = 1;
  return NO_TOKEN;
}

void enter_translation(ReadContext& ctx, int c) {
  SpecScanner& sc = ctx.reader.scanner;
  if (sc.translation_row_refused) return;
  EquivalenceClasses& ecs = ctx.machines.ecs;
  int n = ecs.translation_class_count;
  ecs.translation_table[c] = sc.new_translation_row ? n : -n;
  sc.new_translation_row = 0;
}

int bad_translation_row(ReadContext& ctx, const unsigned char*, int) {
  report_syntax_error(ctx.reader, ctx.diag, "bad row in translation table");
  return NO_TOKEN;
}
int translation_escape(ReadContext& ctx, const unsigned char* text, int length) {
  enter_translation(ctx, escape_value(text, length));
  return NO_TOKEN;
}
int translation_char(ReadContext& ctx, const unsigned char* text, int) {
  enter_translation(ctx, text[0]);
  return NO_TOKEN;
}
int m_row_number(SpecScanner& sc) { return digits(sc, opt_blanks(sc, 0)); }
int m_escape(SpecScanner& sc) { return escape(sc, 0); }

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
    case TOP_BLOCK: return table_of(TOP_BLOCK_ROWS);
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
Candidate best_row(SpecScanner& sc, ModeTable table) {
  Candidate best = {nullptr, 0, 0};
  bool line_start = sc.last_consumed == '\n';
  for (int r = 0; r < table.count; ++r) {
    const Row& row = table.rows[r];
    if ((row.flags & AT_LINE_START) && !line_start) continue;
    int consumed = row.match(sc);
    if (consumed < 0) continue;
    int total = row.keep != nullptr ? row.keep(sc, consumed) : consumed;
    if (total > best.total) best = {&row, total, consumed};
  }
  return best;
}

// The winning row at the current position, with as much text read as any
// row needs; see note [Input buffer].
Candidate match_token(SpecScanner& sc) {
  for (;;) {
    sc.looked_past_end = 0;
    Candidate best = best_row(sc, mode_table(sc.mode));
    if (sc.looked_past_end && refill(sc)) continue;
    if (!sc.looked_past_end) {
      if (best.row == nullptr) report_scanner_fatal("gorm scanner jammed");
      return best;
    }
    // The buffer is full of unread text and still a row wants more.
    if (best.row != nullptr && (best.row->flags & SPLITTABLE) &&
        best.consumed == sc.data_end - sc.position)
      return best;
    grow_input_buffer(sc, 0);
  }
}

// Whether the input ended inside an action: in its text, its braces, a
// comment or string of it, or a "%{" action that no "%}" at the start of a
// line has closed; an action whose last line has no line end counts too, as
// its break would be missing. A "%{" block on lines of its own is open until
// its "%}"; an indented code line ends with the input.
bool action_left_open(const SpecScanner& sc) {
  switch (sc.mode) {
    case ACTION_TEXT:
    case IN_ACTION_COMMENT:
    case IN_ACTION_STRING: return true;
    case RULE_CODE_BLOCK:
      if (!sc.in_rule_code_block) return true;
      return !sc.code_is_indented && sc.brace_depth > 0;
    default: return false;
  }
}

int end_of_input(ReadContext& ctx) {
  SpecScanner& sc = ctx.reader.scanner;
  sc.input_finished = 1;
  // The mark must stand on a line of its own, also after a last line that
  // has no line end: the action file is later split at it.
  FILE* action_file = ctx.outputs.action_file;
  if (sc.mode == RULES_PREAMBLE && action_file != nullptr) {
    if (sc.last_consumed != '\n') fputc('\n', action_file);
    write_prolog_mark_line(action_file);
  }
  settle_prolog_mark(ctx);
  if (action_left_open(sc))
    report_syntax_error(ctx.reader, ctx.diag, "EOF encountered inside an action");
  if (sc.mode == TOP_BLOCK) report_syntax_error(ctx.reader, ctx.diag, "unterminated %top block");
  return 0;
}

}  // namespace

// ------------------------------------------------------------ interface

void open_spec_input(Reader& reader, const char* path) {
  SpecScanner& sc = reader.scanner;
  sc.file_exhausted = 0;
  if (path == nullptr) {
    reader.position.input_file_name = "<stdin>";
    sc.input_fd = 0;
    return;
  }
  reader.position.input_file_name = path;
  do sc.input_fd = open(path, O_RDONLY);
  while (sc.input_fd < 0 && errno == EINTR);
  if (sc.input_fd < 0) report_error_str("can't open %s", path);
}

int next_spec_token(ReadContext& ctx) {
  SpecScanner& sc = ctx.reader.scanner;
  create_buffer(sc, ctx.reader.position);
  sc.code_is_indented = sc.in_rule_code_block = sc.usage_mode = 0;
  sc.new_translation_row = sc.translation_row_refused = 0;
  for (;;) {
    if (sc.input_finished) return 0;
    if (!text_available(ctx.reader)) return end_of_input(ctx);
    if (sc.next_file_opened) {
      sc.next_file_opened = 0;
      if (sc.mode == RULES_PREAMBLE && sc.last_consumed == '\n')
        end_prolog_before(ctx, sc.buffer[sc.position]);
    }
    Candidate winner = match_token(sc);
    const unsigned char* text = sc.buffer + sc.position;
    consume(sc, winner.consumed);
    int token = winner.row->action(ctx, text, winner.consumed);
    if (token != NO_TOKEN) return token;
  }
}

// Once the grammar is done the scanner stands in section 3, where one more
// request copies the rest of the input to the code file.
void copy_user_code(ReadContext& ctx) { next_spec_token(ctx); }

SpecScanner::~SpecScanner() {
  if (input_fd > 0) close(input_fd);
  free(buffer);
}
