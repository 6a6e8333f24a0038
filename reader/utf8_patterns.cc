// The pattern pieces of UTF-8 mode: the specification's characters and
// escapes as code points, and the byte-level machines of code-point sets.
// Interface: reader/utf8_patterns.h.
#include "reader/utf8_patterns.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "driver/misc.h"
#include "reader/scan.h"

namespace {

// ------------------------------------------------------------ decoding

bool is_continuation(unsigned char b) { return b >= 0x80 && b < 0xC0; }

void located_error(ReadContext& ctx, const char* format, const std::string& text) {
  report_located_str(ctx.diag, ctx.reader.position, format, text.c_str());
  ctx.reader.syntax_error_seen = 1;
}

std::string text_of(const unsigned char* text, int length) {
  return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(length));
}

int hex_value(const unsigned char* digits, int count) {
  int value = 0;
  for (int i = 0; i < count; ++i) {
    int c = digits[i];
    int d = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
    value = value * 16 + d;
  }
  return value;
}

// "\uXXXX", "\UXXXXXXXX" or "\u{X...}": the code point, -1 after an error.
int code_point_escape(ReadContext& ctx, const unsigned char* text, int length) {
  std::string written = text_of(text, length);
  const unsigned char* digits = text + 2;
  int count = length - 2;
  bool braced = text[1] == 'u' && length > 2 && text[2] == '{';
  bool complete;
  if (braced) {
    complete = text[length - 1] == '}' && length - 4 >= 1 && length - 4 <= 6;
    digits = text + 3;
    count = length - 4;
  } else {
    complete = count == (text[1] == 'u' ? 4 : 8);
  }
  if (!complete) {
    located_error(ctx, "bad code point escape %s", written);
    return -1;
  }
  // Eight digits may exceed an int; any value of more than six significant
  // digits is out of range anyway.
  while (count > 1 && digits[0] == '0') ++digits, --count;
  if (count > 6 || hex_value(digits, count) > static_cast<int>(UNICODE_MAX)) {
    located_error(ctx, "code point %s beyond U+10FFFF", written);
    return -1;
  }
  int value = hex_value(digits, count);
  if (value >= 0xD800 && value <= 0xDFFF) {
    located_error(ctx, "surrogate code point %s", written);
    return -1;
  }
  return value;
}

// A character of the specification: one code point, or a located error when
// its bytes are not well-formed UTF-8.
int encoded_char(ReadContext& ctx, const unsigned char* text, int length) {
  if (text[0] < 0x80) return text[0];
  if (utf8_sequence_length(text, length) != length) {
    report_syntax_error(ctx.reader, ctx.diag, "malformed UTF-8 in pattern");
    return -1;
  }
  return static_cast<int>(decode_utf8(text, length));
}

// ------------------------------------------------------------ machines

RuleLengthState& lengths_of(ReadContext& ctx) { return ctx.reader.grammar.lengths; }

int fold(const ReadContext& ctx, int c) {
  return ctx.command_line.opt_case_insensitive && c >= 'A' && c <= 'Z' ? lowercase_char(c) : c;
}

// A state on one byte sets it apart in the equivalence classes.
int byte_state(ReadContext& ctx, int b) {
  int s = new_nfa_state(ctx.machines.nfa, b);
  if (ctx.command_line.opt_equiv_classes) {
    EquivalenceClasses& ecs = ctx.machines.ecs;
    update_ecs_for_char(b == 0 ? CHAR_SET_SIZE : b, ecs.ec_next, ecs.ec_prev);
  }
  return s;
}

// note [Byte-class states]
// unicode/ builds a set's automaton from states on byte ranges lo..hi, and a
// set's one-byte members make one more state. A single byte is a character
// state, more bytes a class state; bytes that were a class before take that
// class again, so a range used by many sets (the continuation bytes 80..BF
// above all) costs one class for the whole run and refines the equivalence
// classes once.
int byte_class_state(ReadContext& ctx, const std::vector<int>& bytes) {
  if (bytes.size() == 1) return byte_state(ctx, bytes[0]);
  GrammarState& grammar = ctx.reader.grammar;
  auto known = grammar.byte_classes.find(bytes);
  if (known != grammar.byte_classes.end()) return new_nfa_state(ctx.machines.nfa, -known->second);
  CharClassTable& classes = ctx.machines.classes;
  int k = new_class(classes);
  for (int b : bytes) add_to_class(classes, k, b);
  unsigned char* members = classes.class_pool + classes.class_start[k];
  sort_chars(members, classes.class_length[k], 1);
  if (ctx.command_line.opt_equiv_classes) {
    EquivalenceClasses& ecs = ctx.machines.ecs;
    update_ecs_for_class(members, classes.class_length[k], ecs.ec_next, ecs.ec_prev,
                         CHAR_SET_SIZE, CHAR_SET_SIZE, ecs.position_marks);
  }
  grammar.byte_classes.emplace(bytes, k);
  return new_nfa_state(ctx.machines.nfa, -k);
}

int byte_range_state(ReadContext& ctx, int lo, int hi) {
  std::vector<int> bytes;
  for (int b = lo; b <= hi; ++b) bytes.push_back(b);
  return byte_class_state(ctx, bytes);
}

// The members below 0x80 and the raw bytes take one byte each and make one
// state; the others go through their UTF-8 automaton. The two are
// alternatives. Lengths: see note [Rule lengths] in reader/parse.y; here they
// count bytes.
int split_set_machine(ReadContext& ctx, const CodePointSet& set, const std::vector<int>& raw) {
  std::vector<int> single;
  CodePointSet multi;
  for (const auto& r : set.ranges) {
    for (uint32_t c = r.first; c <= r.second && c < 0x80; ++c) single.push_back(fold(ctx, c));
    if (r.second >= 0x80) add_code_points(multi, std::max<uint32_t>(r.first, 0x80), r.second);
  }
  single.insert(single.end(), raw.begin(), raw.end());
  std::sort(single.begin(), single.end());
  single.erase(std::unique(single.begin(), single.end()), single.end());

  NfaStore& nfa = ctx.machines.nfa;
  int machine = 0;
  int fewest = 0, most = 0;
  if (!single.empty()) {
    machine = byte_class_state(ctx, single);
    fewest = most = 1;
  }
  if (!multi.ranges.empty() || machine == 0) {
    int m = utf8_machine(nfa, multi, [&ctx](int lo, int hi) { return byte_range_state(ctx, lo, hi); });
    machine = machine == 0 ? m : make_alternation(nfa, machine, m);
    std::pair<int, int> bounds = utf8_length_bounds(multi);
    if (!multi.ranges.empty()) {
      fewest = fewest == 0 ? bounds.first : std::min(fewest, bounds.first);
      most = std::max(most, bounds.second);
    }
  }
  RuleLengthState& lengths = lengths_of(ctx);
  lengths.unit_count += fewest;
  if (fewest != most) lengths.variable_length = 1;
  return machine;
}

// The case closure under -i.
CodePointSet folded(const ReadContext& ctx, CodePointSet set) {
  if (ctx.command_line.opt_case_insensitive) close_over_simple_case(set);
  return set;
}

// "\P{...}" is the complement of the property's set after the case closure
// under -i, as "[^...]" is (note [Negated UTF-8 classes]).
CodePointSet property_meaning(const ReadContext& ctx, int index) {
  const GrammarState::NamedSet& named = ctx.reader.grammar.token_sets[static_cast<size_t>(index)];
  CodePointSet set = folded(ctx, named.set);
  return named.complemented ? complement_code_points(set) : set;
}

bool is_raw_byte(int value) { return value >= RAW_BYTE_TOKEN; }

std::string raw_byte_text(int byte) {
  char text[8];
  snprintf(text, sizeof text, "\\x%02X", static_cast<unsigned>(byte));
  return text;
}

}  // namespace

// note [UTF-8 decoding]
// Well-formed means the shortest form and no surrogate: a lead byte C2..F4,
// E0 followed by A0..BF, ED by 80..9F, F0 by 90..BF and F4 by 80..8F.
int utf8_sequence_length(const unsigned char* text, int available) {
  if (available <= 0) return 0;
  unsigned char b = text[0];
  if (b < 0x80) return 1;
  int length = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
  if (length == 0 || available < length) return 0;
  unsigned char second = text[1];
  unsigned char low = 0x80, high = 0xBF;
  if (b == 0xE0) low = 0xA0;
  if (b == 0xED) high = 0x9F;
  if (b == 0xF0) low = 0x90;
  if (b == 0xF4) high = 0x8F;
  if (second < low || second > high) return 0;
  for (int i = 2; i < length; ++i)
    if (!is_continuation(text[i])) return 0;
  return length;
}

uint32_t decode_utf8(const unsigned char* text, int length) {
  static const unsigned char lead_mask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  uint32_t c = text[0] & lead_mask[length];
  for (int i = 1; i < length; ++i) c = (c << 6) | (text[i] & 0x3Fu);
  return c;
}

int utf8_char_value(ReadContext& ctx, const unsigned char* text, int length) {
  if (text[0] != '\\') return encoded_char(ctx, text, length);
  if (length >= 2 && (text[1] == 'u' || text[1] == 'U')) return code_point_escape(ctx, text, length);
  if (length >= 2 && text[1] >= 0x80) return encoded_char(ctx, text + 1, length - 1);
  // An octal escape may pass 0xFF; like a character of the byte mode, it is
  // the byte of its low eight bits.
  int byte = spec_scan::escape_value(text, length) & 0xFF;
  return byte < 0x80 ? byte : RAW_BYTE_TOKEN + byte;
}

int utf8_property_set(ReadContext& ctx, const unsigned char* text, int length) {
  std::string written = text_of(text, length);
  if (length < 3 || text[2] != '{') {
    located_error(ctx, "missing { after %s", written);
    return -1;
  }
  if (text[length - 1] != '}') {
    located_error(ctx, "missing } after %s", written);
    return -1;
  }
  GrammarState::NamedSet named;
  named.text = written;
  named.complemented = text[1] == 'P';
  if (!property_code_points(written.substr(3, written.size() - 4), named.set)) {
    located_error(ctx, "unknown property %s", written);
    return -1;
  }
  GrammarState& grammar = ctx.reader.grammar;
  grammar.token_sets.push_back(std::move(named));
  return static_cast<int>(grammar.token_sets.size()) - 1;
}

int utf8_char_machine(ReadContext& ctx, int value) {
  RuleLengthState& lengths = lengths_of(ctx);
  if (is_raw_byte(value)) {
    ++lengths.unit_count;
    return byte_state(ctx, value - RAW_BYTE_TOKEN);
  }
  CodePointSet set;
  add_code_points(set, static_cast<uint32_t>(value), static_cast<uint32_t>(value));
  set = folded(ctx, set);
  if (set.ranges.back().second < 0x80) {
    // ASCII alone (also its case closure): one state, as outside UTF-8 mode.
    ++lengths.unit_count;
    return byte_state(ctx, fold(ctx, value));
  }
  return split_set_machine(ctx, set, {});
}

// note [UTF-8 dot]
// "." is every code point but the newline, in well-formed UTF-8 only; its
// classes are made once (note [Byte-class states]).
int utf8_dot_machine(ReadContext& ctx) {
  CodePointSet newline;
  add_code_points(newline, '\n', '\n');
  return split_set_machine(ctx, complement_code_points(newline), {});
}

int utf8_property_machine(ReadContext& ctx, int index) {
  return split_set_machine(ctx, property_meaning(ctx, index), {});
}

void utf8_start_class(ReadContext& ctx) {
  GrammarState& grammar = ctx.reader.grammar;
  grammar.class_code_points.ranges.clear();
  grammar.class_raw_bytes.clear();
}

void utf8_add_class_char(ReadContext& ctx, int value) {
  GrammarState& grammar = ctx.reader.grammar;
  if (is_raw_byte(value))
    grammar.class_raw_bytes.push_back(value - RAW_BYTE_TOKEN);
  else
    add_code_points(grammar.class_code_points, static_cast<uint32_t>(value),
                    static_cast<uint32_t>(value));
}

// note [UTF-8 ranges]
// Both ends code points: every code point between. An end that is a raw byte
// makes a range of bytes, and then the other end must be one byte as well (a
// raw byte or ASCII): "[\x00-\xFF]" is every byte.
void utf8_add_class_range(ReadContext& ctx, int lo, int hi) {
  bool raw = is_raw_byte(lo) || is_raw_byte(hi);
  int low = is_raw_byte(lo) ? lo - RAW_BYTE_TOKEN : lo;
  int high = is_raw_byte(hi) ? hi - RAW_BYTE_TOKEN : hi;
  bool wide_end = (!is_raw_byte(lo) && lo >= 0x80) || (!is_raw_byte(hi) && hi >= 0x80);
  if (raw && wide_end) {
    report_syntax_error(ctx.reader, ctx.diag, "a range cannot join a raw byte and a code point");
    return;
  }
  if (high < low) {
    report_syntax_error(ctx.reader, ctx.diag, "negative range in character class");
    return;
  }
  GrammarState& grammar = ctx.reader.grammar;
  if (!raw) {
    add_code_points(grammar.class_code_points, static_cast<uint32_t>(low),
                    static_cast<uint32_t>(high));
    return;
  }
  for (int b = low; b <= high; ++b) utf8_add_class_char(ctx, b < 0x80 ? b : RAW_BYTE_TOKEN + b);
}

void utf8_add_class_property(ReadContext& ctx, int index) {
  add_code_point_set(ctx.reader.grammar.class_code_points, property_meaning(ctx, index));
}

void utf8_add_posix_class(ReadContext& ctx, int number) {
  CodePointSet set;
  posix_class_code_points(posix_class_name(number), set);
  add_code_point_set(ctx.reader.grammar.class_code_points, set);
}

// note [Negated UTF-8 classes]
// "[^...]" is the complement of its code points over all code points (less
// the surrogates), after the case closure under -i, so "[^a]" with -i takes
// neither "a" nor "A". A raw byte has no place in that complement: it is
// refused in a negated class.
int utf8_finish_class(ReadContext& ctx, bool negated) {
  GrammarState& grammar = ctx.reader.grammar;
  CodePointSet set = folded(ctx, grammar.class_code_points);
  if (negated) {
    for (int b : grammar.class_raw_bytes)
      located_error(ctx, "raw byte %s in a negated class", raw_byte_text(b));
    return split_set_machine(ctx, complement_code_points(set), {});
  }
  return split_set_machine(ctx, set, grammar.class_raw_bytes);
}
