// Writing pattern trees as specification text and as POSIX regular
// expressions, sampling their languages, and parsing POSIX expressions.
// Interface: pattern.h.
#include "pattern.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

namespace gormdiff {

namespace {

int fold_char(int c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

bool is_ascii_alnum(int c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::string octal(int c) {
  char buf[8];
  snprintf(buf, sizeof buf, "\\%03o", c & 0xff);
  return buf;
}

std::string hex(int c, bool upper_digits) {
  char buf[8];
  snprintf(buf, sizeof buf, upper_digits ? "\\x%02X" : "\\x%02x", c & 0xff);
  return buf;
}

// The backslash form of a character ("\n", "\*", "\q"), or "" when the
// character has none that reads back as itself (digits, and the letters
// that start a named or numeric escape, read as something else; in UTF-8
// mode also the letters of the code-point and property escapes).
std::string backslash_form(int c, bool in_definition, bool utf8) {
  switch (c) {
    case 7: return "\\a";
    case 8: return "\\b";
    case 9: return in_definition ? "" : "\\t";
    case 10: return "\\n";
    case 11: return "\\v";
    case 12: return "\\f";
    case 13: return "\\r";
  }
  if (c == 0 || (c >= '0' && c <= '9')) return "";
  if (strchr("abfnrtvxX", c) != nullptr) return "";
  if (utf8 && strchr("pPuU", c) != nullptr) return "";
  // A definition loses trailing blanks, so a final "\ " would lose its blank.
  if (c == ' ' && in_definition) return "";
  return std::string("\\") + static_cast<char>(c);
}

// note [Character spellings]
// Each character of a pattern is written in one of five forms picked by its
// node's style: plain, backslash form, three-digit octal, two-digit hex, or
// (outside classes and quotes) a one-character quoted string. A form that
// would not read back as the character falls back to the next one, ending
// at octal, which always works. Octal always has three digits and hex two,
// so a digit that follows is never taken into the escape.
int utf8_width(uint32_t cp) { return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4; }

void append_utf8(uint32_t cp, std::string& out) {
  int n = utf8_width(cp);
  static const unsigned char lead[] = {0, 0, 0xC0, 0xE0, 0xF0};
  if (n == 1) {
    out += static_cast<char>(cp);
    return;
  }
  for (int i = 0; i < n; ++i) {
    int shift = 6 * (n - 1 - i);
    unsigned bits = (cp >> shift) & (i == 0 ? 0x3Fu >> (n - 1) : 0x3Fu);
    out += static_cast<char>((i == 0 ? lead[n] : 0x80) | bits);
  }
}

// A character of 0x80 and above in UTF-8 mode: its code point, plain or in
// one of the three code-point escapes (note [Code points as bytes]).
std::string spell_code_point(int c, uint32_t form, bool plain_ok) {
  uint32_t cp = code_point_of(c);
  char buf[16];
  switch (form % 4) {
    case 0:
      if (plain_ok) {
        std::string out;
        append_utf8(cp, out);
        return out;
      }
      [[fallthrough]];
    case 1: snprintf(buf, sizeof buf, (form & 8) ? "\\u{%X}" : "\\u{%x}", cp); return buf;
    case 2:
      if (cp <= 0xFFFF) {
        snprintf(buf, sizeof buf, "\\u%04X", cp);
        return buf;
      }
      [[fallthrough]];
    default: snprintf(buf, sizeof buf, "\\U%08X", cp); return buf;
  }
}

std::string spell(int c, uint32_t form, bool plain_ok, bool in_definition, bool utf8 = false) {
  if ((form & kPrintableStyle) && (c < 32 || c >= 127)) plain_ok = false;
  if (utf8 && c >= 0x80) return spell_code_point(c, form, plain_ok);
  for (uint32_t f = form % 4;; f = (f + 1) % 4) {
    if (f == 0 && plain_ok) return std::string(1, static_cast<char>(c));
    if (f == 1) {
      std::string b = backslash_form(c, in_definition, utf8);
      if (!b.empty()) return b;
    }
    if (f == 2) return octal(c);
    if (f == 3) return hex(c, (form & 8) != 0);
  }
}

bool plain_in_pattern(int c) {
  if (c == 0 || c == ' ' || c == '\t' || c == '\f' || c == '\r' || c == '\n') return false;
  // "]", "}" and ">" are ordinary outside a class, a count and a prefix.
  return strchr("\\\"[(){</|*+?.^%", c) == nullptr;
}

bool plain_in_quotes(int c) { return c != 0 && c != '"' && c != '\\' && c != '\r' && c != '\n'; }

// Pieces of a class as written: ranges lo..hi (lo == hi for one member), in
// the order they are written. The layout depends only on the members and
// the style, so the text and the meaning are derived from the same pieces.
std::vector<std::pair<int, int>> class_pieces(const CharSet& members, uint32_t style) {
  Rng rng(style);
  std::vector<std::pair<int, int>> pieces;
  for (int c = 1; c < 256; ++c) {
    if (!members[c]) continue;
    int end = c;
    while (end + 1 < 256 && members[end + 1]) ++end;
    int len = end - c + 1;
    bool as_range = len >= 3 ? rng() % 10 < 8 : (len == 2 && rng() % 10 < 3);
    if (as_range) {
      pieces.push_back({c, end});
    } else {
      for (int k = c; k <= end; ++k) pieces.push_back({k, k});
    }
    c = end;
  }
  if (pieces.size() > 1 && rng() % 4 == 0) std::shuffle(pieces.begin(), pieces.end(), rng);
  if (!pieces.empty() && rng() % 10 == 0) pieces.push_back(pieces[rng() % pieces.size()]);
  return pieces;
}

std::string spell_class_char(int c, uint32_t form, bool first, bool last, bool negated,
                             bool utf8) {
  bool plain = c != 0 && c != ']' && c != '\\' && c != '\r' && c != '\n';
  if (c == '-' && !first && !last) plain = false;
  if (c == '^' && first && !negated) plain = false;
  return spell(c, form, plain, false, utf8);
}

std::string class_text(const Node& node, bool utf8) {
  std::vector<std::pair<int, int>> pieces = class_pieces(node.members, node.style);
  Rng rng(node.style ^ 0x5bd1e995u);
  std::string out = node.negated ? "[^" : "[";
  for (size_t i = 0; i < pieces.size(); ++i) {
    bool first = i == 0;
    bool last = i + 1 == pieces.size();
    auto [lo, hi] = pieces[i];
    uint32_t printable = node.style & kPrintableStyle;
    uint32_t f1 = (rng() % 8 < 6 ? 0 : static_cast<uint32_t>(rng())) | printable;
    uint32_t f2 = (rng() % 8 < 6 ? 0 : static_cast<uint32_t>(rng())) | printable;
    if (lo == hi) {
      out += spell_class_char(lo, f1, first, last, node.negated, utf8);
    } else {
      out += spell_class_char(lo, f1, first, false, node.negated, utf8);
      out += "-";
      out += spell_class_char(hi, f2, false, last, node.negated, utf8);
    }
  }
  return out + "]";
}

bool is_unit(const Node& node) {
  switch (node.kind) {
    case kSeq: return node.kids.size() == 1 && is_unit(node.kids[0]);
    case kAlt: return node.kids.size() == 1 && is_unit(node.kids[0]);
    default: return true;
  }
}

struct SpecWriter {
  bool in_definition;
  std::string out;
  size_t line_start_at;  // where a character would begin the line; npos if nowhere
  bool utf8;             // note [Code points as bytes]

  void write_char(int c, uint32_t style) {
    uint32_t form = style % 5;
    uint32_t printable = style & kPrintableStyle;
    if (form == 4) {
      out += "\"" + spell(c, (style >> 3) | printable, plain_in_quotes(c), in_definition, utf8) +
             "\"";
      return;
    }
    bool plain = plain_in_pattern(c);
    // "^" and "%" are ordinary characters except at the start of a line.
    if (c == '^' || c == '%') plain = out.size() != line_start_at;
    out += spell(c, form | (style & 8) | printable, plain, in_definition, utf8);
  }

  void write(const Node& node) {
    switch (node.kind) {
      case kChar: write_char(node.ch, node.style); break;
      case kSet: out += class_text(node, utf8); break;
      case kDot: out += "."; break;
      case kQuoted: {
        out += "\"";
        Rng rng(node.style);
        for (unsigned char c : node.text) {
          uint32_t form = rng() % 4 == 0 ? static_cast<uint32_t>(rng()) : 0;
          out += spell(c, form | (node.style & kPrintableStyle), plain_in_quotes(c), in_definition,
                       utf8);
        }
        out += "\"";
        break;
      }
      case kGroup:
        out += "(";
        write(node.kids[0]);
        out += ")";
        break;
      case kName: out += "{" + node.text + "}"; break;
      case kSeq:
        for (const Node& kid : node.kids) {
          if (kid.kind == kAlt && kid.kids.size() > 1) {
            out += "(";
            write(kid);
            out += ")";
          } else {
            write(kid);
          }
        }
        break;
      case kAlt:
        for (size_t i = 0; i < node.kids.size(); ++i) {
          if (i > 0) out += "|";
          write(node.kids[i]);
        }
        break;
      case kStar:
      case kPlus:
      case kOpt:
      case kRepeat: {
        const Node& kid = node.kids[0];
        if (is_unit(kid)) {
          write(kid);
        } else {
          out += "(";
          write(kid);
          out += ")";
        }
        if (node.kind == kStar) out += "*";
        if (node.kind == kPlus) out += "+";
        if (node.kind == kOpt) out += "?";
        if (node.kind == kRepeat) {
          out += "{" + std::to_string(node.lo);
          if (!node.exact) out += ",";
          if (!node.exact && node.hi >= 0) out += std::to_string(node.hi);
          out += "}";
        }
        break;
      }
      case kBol:
      case kEol: break;
    }
  }
};

// A "$" that ends a rule's pattern, right before the blanks of the action,
// would be the end-of-line operator; a plain one there is escaped.
void escape_final_dollar(std::string& text) {
  if (text.empty() || text.back() != '$') return;
  size_t backslashes = 0;
  for (size_t i = text.size() - 1; i > 0 && text[i - 1] == '\\'; --i) ++backslashes;
  if (backslashes % 2 == 0) text.insert(text.size() - 1, "\\");
}

const Node* find_name(const RuleSet& set, const std::string& name) {
  for (const auto& [n, def] : set.names) {
    if (n == name) return &def;
  }
  return nullptr;
}

// Members of a class over (folded) input, from the pieces as written: with
// folding, each range end is folded by itself and a range whose folded end
// lies below its folded start adds nothing.
CharSet class_meaning(const Node& node, bool fold) {
  CharSet result;
  for (auto [lo, hi] : class_pieces(node.members, node.style)) {
    int flo = fold ? fold_char(lo) : lo;
    int fhi = fold ? fold_char(hi) : hi;
    for (int c = flo; c <= fhi; ++c) result[c] = true;
  }
  if (node.negated) result.flip();
  return result;
}

// note [Case closure of code-point ranges]
// In UTF-8 mode -i closes a class's code points under simple case folding
// after its ranges are taken whole: a range is every code point between its
// ends, whatever their case, and a range across U+017F (long s) or U+212A
// (Kelvin sign) also takes "s" or "k", their folds. The members over folded
// input are the folds of the characters between the ends.
CharSet utf8_class_meaning(const Node& node, bool fold) {
  CharSet result;
  for (auto [lo, hi] : class_pieces(node.members, node.style)) {
    for (int c = lo; c <= hi; ++c) result[fold ? fold_char(c) : c] = true;
    if (!fold) continue;
    uint32_t first = code_point_of(lo), last = code_point_of(hi);
    if (first <= 0x17F && 0x17F <= last) result['s'] = true;
    if (first <= 0x212A && 0x212A <= last) result['k'] = true;
  }
  if (node.negated) result.flip();
  return result;
}

std::string ere_char(int c) {
  if (c == '^') return "\\^";
  if (strchr(".[]()*+?{}|$\\", c) != nullptr) return std::string("[") + static_cast<char>(c) + "]";
  return std::string(1, static_cast<char>(c));
}

// A bracket expression for a set (NUL and, with folding, upper-case letters
// never occur in the oracle's input and are left out).
std::string ere_set(CharSet set, bool fold) {
  set[0] = false;
  if (fold) {
    for (int c = 'A'; c <= 'Z'; ++c) set[c] = false;
  }
  size_t count = set.count();
  size_t possible = fold ? 255 - 26 : 255;
  if (count == 0) return "[^\x01-\xff]";  // matches only NUL, so nothing here
  if (count == possible) return ".";
  if (count == 1) {
    for (int c = 1; c < 256; ++c) {
      if (set[c]) return ere_char(c);
    }
  }
  bool negated = count > possible / 2;
  CharSet list = set;
  if (negated) {
    list.flip();
    list[0] = false;
    if (fold) {
      for (int c = 'A'; c <= 'Z'; ++c) list[c] = false;
    }
  }
  std::string body;
  if (list[']']) body += ']';
  for (int c = 1; c < 256; ++c) {
    if (list[c] && c != ']' && c != '[' && c != '^' && c != '-') body += static_cast<char>(c);
  }
  if (list['[']) body += '[';
  if (list['^']) body += '^';
  if (list['-']) body += '-';
  if (!negated && body[0] == '^') body = "-^";  // only ^ and - are listed
  if (body.empty()) return ".";
  return (negated ? "[^" : "[") + body + "]";
}

// The bytes of one character in UTF-8 mode, -1 when they vary: with -i,
// "k" and "s" also take the Kelvin sign (three bytes) and the long s (two).
int char_byte_length(int c, bool fold) {
  int folded = fold_char(c);
  if (fold && (folded == 'k' || folded == 's')) return -1;
  return utf8_width(code_point_of(c));
}

// note [Byte lengths of classes]
// A class's written ranges cover more code points than its bytes stand for,
// but the code points ascend with the bytes, so the lengths of a range's two
// ends bound those of every code point in it. A negated class and "." take
// code points of three and four bytes beyond those of the bytes, so they
// always vary.
int byte_length(const Node& node, bool fold) {
  if (node.kind == kDot || (node.kind == kSet && node.negated)) return -1;
  if (node.kind == kChar) return char_byte_length(node.ch, fold);
  if (node.kind == kQuoted) {
    int total = 0;
    for (unsigned char c : node.text) {
      int n = char_byte_length(c, fold);
      if (n < 0) return -1;
      total += n;
    }
    return total;
  }
  int length = 0;
  for (int c = 0; c < 256; ++c) {
    if (!node.members[c]) continue;
    int n = char_byte_length(c, fold);
    if (n < 0 || (length != 0 && n != length)) return -1;
    length = n;
  }
  return length;
}

}  // namespace

uint32_t code_point_of(int c) {
  c &= 0xFF;
  if (c < 0x80) return static_cast<uint32_t>(c);
  if (c < 0xA0) return 0x0620u + static_cast<uint32_t>(c - 0x80);   // Arabic letters
  if (c < 0xE0) return 0x4E00u + static_cast<uint32_t>(c - 0xA0);   // CJK ideographs
  return 0x1F600u + static_cast<uint32_t>(c - 0xE0);                // emoji
}

std::string utf8_text(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) append_utf8(code_point_of(c), out);
  return out;
}

Node make_char(int ch, uint32_t style) {
  Node n;
  n.kind = kChar;
  n.ch = ch;
  n.style = style;
  return n;
}

Node make_set(const CharSet& members, bool negated, uint32_t style) {
  Node n;
  n.kind = kSet;
  n.members = members;
  n.negated = negated;
  n.style = style;
  return n;
}

Node make_node(NodeKind kind, std::vector<Node> kids) {
  Node n;
  n.kind = kind;
  n.kids = std::move(kids);
  return n;
}

Node make_repeat(Node kid, int lo, int hi, bool exact) {
  Node n = make_node(kRepeat, {std::move(kid)});
  n.lo = lo;
  n.hi = hi;
  n.exact = exact;
  return n;
}

std::string spec_pattern_text(const Node& node, bool in_definition, bool at_line_start,
                              bool utf8) {
  SpecWriter w{in_definition, "", at_line_start ? 0 : std::string::npos, utf8};
  w.write(node);
  return w.out;
}

std::string spec_rule_pattern(const Rule& rule, bool utf8) {
  std::string text;
  if (!rule.conditions.empty()) {
    text += "<";
    for (size_t i = 0; i < rule.conditions.size(); ++i) {
      text += (i > 0 ? "," : "") + rule.conditions[i];
    }
    text += ">";
  }
  if (rule.bol) text += "^";
  SpecWriter w{false, text, rule.bol ? std::string::npos : text.size(), utf8};
  w.write(rule.head);
  if (rule.has_trail) {
    w.out += "/";
    w.write(rule.trail);
  }
  escape_final_dollar(w.out);
  if (rule.eol) w.out += "$";
  return w.out;
}

std::string spec_text(const RuleSet& set, const std::vector<std::string>& actions,
                      const std::string& user_code) {
  std::string out;
  if (!set.inclusive.empty()) {
    out += "%s";
    for (const std::string& c : set.inclusive) out += " " + c;
    out += "\n";
  }
  if (!set.exclusive.empty()) {
    out += "%x";
    for (const std::string& c : set.exclusive) out += " " + c;
    out += "\n";
  }
  for (const auto& [name, def] : set.names) {
    out += name + " " + spec_pattern_text(def, true, false, set.utf8) + "\n";
  }
  out += "%%\n";
  for (size_t i = 0; i < set.rules.size(); ++i) {
    out += spec_rule_pattern(set.rules[i], set.utf8) + set.rules[i].spacing + actions[i] + "\n";
  }
  out += "%%\n";
  out += user_code;
  return out;
}

CharSet matched_chars(const Node& node, bool fold, bool utf8) {
  CharSet result;
  if (node.kind == kDot) {
    result.set();
    result['\n'] = false;
  } else if (node.kind == kSet) {
    result = utf8 ? utf8_class_meaning(node, fold) : class_meaning(node, fold);
  } else if (node.kind == kChar) {
    result[fold ? fold_char(node.ch) : node.ch] = true;
  }
  result[0] = false;
  return result;
}

std::string ere_text(const Node& node, const RuleSet& set, bool fold) {
  switch (node.kind) {
    case kChar: return ere_char(fold ? fold_char(node.ch) : node.ch);
    case kSet:
    case kDot: return ere_set(matched_chars(node, fold, set.utf8), fold);
    case kQuoted: {
      if (node.text.empty()) return "()";
      std::string out = "(";
      for (unsigned char c : node.text) out += ere_char(fold ? fold_char(c) : c);
      return out + ")";
    }
    case kGroup: return "(" + ere_text(node.kids[0], set, fold) + ")";
    case kName: {
      const Node* def = find_name(set, node.text);
      return def ? "(" + ere_text(*def, set, fold) + ")" : "()";
    }
    case kSeq: {
      std::string out = "(";
      for (const Node& kid : node.kids) out += ere_text(kid, set, fold);
      return out == "(" ? "()" : out + ")";
    }
    case kAlt: {
      std::string out = "(";
      for (size_t i = 0; i < node.kids.size(); ++i) {
        out += (i > 0 ? "|" : "") + ere_text(node.kids[i], set, fold);
      }
      return out + ")";
    }
    case kStar: return "(" + ere_text(node.kids[0], set, fold) + ")*";
    case kPlus: return "(" + ere_text(node.kids[0], set, fold) + ")+";
    case kOpt: return "(" + ere_text(node.kids[0], set, fold) + ")?";
    case kRepeat: {
      std::string out = "(" + ere_text(node.kids[0], set, fold) + "){" + std::to_string(node.lo);
      if (!node.exact) out += ",";
      if (!node.exact && node.hi >= 0) out += std::to_string(node.hi);
      return out + "}";
    }
    case kBol: return "^";
    case kEol: return "$";
  }
  return "";
}

int fixed_length(const Node& node, const RuleSet& set) {
  if (set.utf8) {
    switch (node.kind) {
      case kChar:
      case kSet:
      case kDot:
      case kQuoted: return byte_length(node, set.case_insensitive);
      default: break;
    }
  }
  switch (node.kind) {
    case kChar:
    case kSet:
    case kDot: return 1;
    case kQuoted: return static_cast<int>(node.text.size());
    case kGroup: return fixed_length(node.kids[0], set);
    case kName: {
      const Node* def = find_name(set, node.text);
      return def ? fixed_length(*def, set) : 0;
    }
    case kSeq: {
      int total = 0;
      for (const Node& kid : node.kids) {
        int n = fixed_length(kid, set);
        if (n < 0) return -1;
        total += n;
      }
      return total;
    }
    default: return -1;
  }
}

bool nullable(const Node& node, const RuleSet& set) {
  switch (node.kind) {
    case kChar:
    case kSet:
    case kDot: return false;
    case kQuoted: return node.text.empty();
    case kGroup:
    case kPlus: return nullable(node.kids[0], set);
    case kName: {
      const Node* def = find_name(set, node.text);
      return def == nullptr || nullable(*def, set);
    }
    case kSeq:
      for (const Node& kid : node.kids) {
        if (!nullable(kid, set)) return false;
      }
      return true;
    case kAlt:
      for (const Node& kid : node.kids) {
        if (nullable(kid, set)) return true;
      }
      return false;
    case kStar:
    case kOpt: return true;
    case kRepeat: return node.lo == 0 || nullable(node.kids[0], set);
    case kBol:
    case kEol: return true;
  }
  return true;
}

bool variable_trailing_rule(const RuleSet& set, size_t i) {
  const Rule& r = set.rules[i];
  if (!r.has_trail && !r.eol) return false;
  if (i > 0 && set.rules[i - 1].bar_action) return true;
  if (r.eol) return false;  // the newline is given back, whatever the head
  return fixed_length(r.head, set) <= 0 && fixed_length(r.trail, set) < 0;
}

int node_count(const Node& node) {
  int n = 1;
  for (const Node& kid : node.kids) n += node_count(kid);
  return n;
}

void sample(const Node& node, const RuleSet& set, bool fold, Rng& rng, std::string& out,
            const std::vector<int>* prefer) {
  auto emit = [&](int c) {
    if (fold && c >= 'a' && c <= 'z' && rng() % 2 == 0) c -= 32;
    out += static_cast<char>(c);
  };
  auto again = [&](const Node& kid) { sample(kid, set, fold, rng, out, prefer); };
  switch (node.kind) {
    case kChar: emit(fold ? fold_char(node.ch) : node.ch); break;
    case kSet:
    case kDot: {
      CharSet chars = matched_chars(node, fold, set.utf8);
      if (fold) {
        for (int c = 'A'; c <= 'Z'; ++c) chars[c] = false;
      }
      if (chars.none()) break;
      std::vector<int> pick;
      if (prefer && rng() % 4 != 0) {
        for (int c : *prefer) {
          int f = fold ? fold_char(c) : c;
          if (chars[f]) pick.push_back(f);
        }
      }
      if (pick.empty()) {
        for (int c = 1; c < 256; ++c) {
          if (chars[c]) pick.push_back(c);
        }
      }
      emit(pick[rng() % pick.size()]);
      break;
    }
    case kQuoted:
      for (unsigned char c : node.text) emit(fold ? fold_char(c) : c);
      break;
    case kGroup: again(node.kids[0]); break;
    case kName: {
      const Node* def = find_name(set, node.text);
      if (def) again(*def);
      break;
    }
    case kSeq:
      for (const Node& kid : node.kids) again(kid);
      break;
    case kAlt: again(node.kids[rng() % node.kids.size()]); break;
    case kStar:
    case kPlus:
    case kOpt:
    case kRepeat: {
      int lo = node.kind == kPlus ? 1 : (node.kind == kRepeat ? node.lo : 0);
      int hi = node.kind == kOpt ? 1 : lo + 3;
      if (node.kind == kRepeat) hi = node.exact ? node.lo : (node.hi < 0 ? node.lo + 2 : node.hi);
      int times = lo + static_cast<int>(rng() % (hi - lo + 1));
      for (int i = 0; i < times && out.size() < 4096; ++i) again(node.kids[0]);
      break;
    }
    case kBol:
    case kEol: break;
  }
}

std::string c_escape(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c >= 32 && c < 127 && c != '"' && c != '\\' && c != '?' && c != '\'') {
      out += static_cast<char>(c);
    } else {
      out += octal(c);
    }
  }
  return out;
}

// ---------------------------------------------------------------------------
// POSIX regular expressions.

namespace {

struct PosixParser {
  const std::string& s;
  bool basic;
  bool newline_mode;
  bool dot_matches_newline;
  size_t pos = 0;
  std::string error;

  bool at_end() const { return pos >= s.size(); }
  int peek(size_t ahead = 0) const {
    return pos + ahead < s.size() ? static_cast<unsigned char>(s[pos + ahead]) : -1;
  }
  void fail(const std::string& why) {
    if (error.empty()) error = why;
  }

  bool at_group_close() const { return basic ? (peek() == '\\' && peek(1) == ')') : peek() == ')'; }
  bool at_alternation() const { return !basic && peek() == '|'; }

  Node parse_alternation(bool top) {
    std::vector<Node> branches;
    branches.push_back(parse_sequence(top));
    while (!at_end() && at_alternation()) {
      ++pos;
      branches.push_back(parse_sequence(top));
    }
    if (branches.size() == 1) return branches[0];
    return make_node(kAlt, std::move(branches));
  }

  Node parse_sequence(bool top) {
    std::vector<Node> items;
    size_t start = pos;
    while (!at_end() && !at_alternation() && !(at_group_close() && !top)) {
      if (at_group_close() && top) {
        if (basic) {
          fail("unmatched \\)");
          return make_node(kSeq);
        }
        // An unmatched ")" in an extended expression is an ordinary character.
        ++pos;
        items.push_back(postfix(make_char(')')));
        continue;
      }
      bool first = pos == start || (basic && items.size() == 1 && items[0].kind == kBol);
      Node atom = parse_atom(first, top);
      if (!error.empty()) return make_node(kSeq);
      items.push_back(postfix(std::move(atom)));
      if (!error.empty()) return make_node(kSeq);
    }
    if (items.empty()) {
      Node empty;
      empty.kind = kQuoted;  // the empty string
      return empty;
    }
    if (items.size() == 1) return items[0];
    return make_node(kSeq, std::move(items));
  }

  bool read_number(int& value) {
    if (peek() < '0' || peek() > '9') return false;
    long v = 0;
    while (peek() >= '0' && peek() <= '9') {
      v = v * 10 + (peek() - '0');
      if (v > 100000) v = 100000;
      ++pos;
    }
    value = static_cast<int>(v);
    return true;
  }

  // An interval after "{" (or "\{"): "m}", "m,}", "m,n}".
  bool parse_interval(Node& atom) {
    int lo = 0;
    int hi = -1;
    bool exact = true;
    if (!read_number(lo)) return false;
    if (peek() == ',') {
      ++pos;
      exact = false;
      if (!read_number(hi)) hi = -1;
    }
    if (basic) {
      if (peek() != '\\' || peek(1) != '}') return false;
      pos += 2;
    } else {
      if (peek() != '}') return false;
      ++pos;
    }
    if (lo > 255 || hi > 255 || (hi >= 0 && hi < lo)) {
      fail("repeat count out of range");
      return true;
    }
    // The specification language has no {0}, {0,0} or {0,}: zero times is
    // the empty string, and zero or more is "*".
    if (exact && lo == 0) {
      atom = Node();
      atom.kind = kQuoted;
    } else if (!exact && lo == 0 && hi < 0) {
      atom = make_node(kStar, {std::move(atom)});
    } else if (!exact && lo == 0 && hi == 0) {
      atom = Node();
      atom.kind = kQuoted;
    } else {
      atom = make_repeat(std::move(atom), lo, hi, exact);
    }
    return true;
  }

  Node postfix(Node atom) {
    bool repeated = false;
    for (;;) {
      int c = peek();
      NodeKind kind = kChar;
      if (c == '*') kind = kStar;
      if (!basic && c == '+') kind = kPlus;
      if (!basic && c == '?') kind = kOpt;
      bool interval =
          basic ? (c == '\\' && peek(1) == '{') : (c == '{' && peek(1) >= '0' && peek(1) <= '9');
      if (kind == kChar && !interval) return atom;
      if (repeated) {
        fail("stacked repetition operators (undefined; minimal-match syntax)");
        return atom;
      }
      if (atom.kind == kBol || atom.kind == kEol) {
        fail("repetition of an anchor");
        return atom;
      }
      repeated = true;
      if (interval) {
        size_t save = pos;
        pos += basic ? 2 : 1;
        if (!parse_interval(atom)) {
          if (basic) {
            fail("bad interval");
            return atom;
          }
          pos = save;  // not an interval: "{" is an ordinary character
          return atom;
        }
        continue;
      }
      ++pos;
      atom = make_node(kind, {std::move(atom)});
    }
  }

  Node parse_atom(bool first, bool top) {
    int c = peek();
    if (c == '\\') {
      int d = peek(1);
      if (d < 0) {
        fail("trailing backslash");
        return make_char('\\');
      }
      pos += 2;
      if (basic && d == '(') return parse_group();
      if (basic && d == '{') {
        fail("interval without an operand");
        return make_char('{');
      }
      if (d >= '1' && d <= '9') {
        fail("back-reference");
        return make_char(d);
      }
      return make_char(d);
    }
    ++pos;
    if (c == '[') return parse_bracket();
    if (c == '.') {
      if (!dot_matches_newline) return make_node(kDot);
      return make_set(CharSet(), true);  // "[^]": any character, newline included
    }
    if (!basic && c == '(') return parse_group();
    if (c == '^') {
      if (!basic || first) return make_node(kBol);
      return make_char('^');
    }
    if (c == '$') {
      bool last = at_end() || (basic && at_group_close() && !top);
      if (!basic || last) return make_node(kEol);
      return make_char('$');
    }
    if (c == '*') {
      if (basic && first) return make_char('*');
      fail("repetition without an operand");
      return make_char('*');
    }
    if (!basic && (c == '+' || c == '?')) {
      fail("repetition without an operand");
      return make_char(c);
    }
    if (!basic && c == '{' && peek() >= '0' && peek() <= '9') {
      fail("interval without an operand");
      return make_char(c);
    }
    return make_char(c);
  }

  Node parse_group() {
    Node inner = parse_alternation(false);
    if (!error.empty()) return inner;
    if (basic) {
      if (peek() != '\\' || peek(1) != ')') {
        fail("unmatched \\(");
        return inner;
      }
      pos += 2;
    } else {
      if (peek() != ')') {
        fail("unmatched (");
        return inner;
      }
      ++pos;
    }
    return make_node(kGroup, {std::move(inner)});
  }

  bool add_named_class(const std::string& name, CharSet& set) {
    static const std::map<std::string, int (*)(int)> classes = {
        {"alnum", [](int c) { return is_ascii_alnum(c) ? 1 : 0; }},
        {"alpha", [](int c) { return ((c | 32) >= 'a' && (c | 32) <= 'z') ? 1 : 0; }},
        {"blank", [](int c) { return (c == ' ' || c == '\t') ? 1 : 0; }},
        {"cntrl", [](int c) { return (c < 32 || c == 127) ? 1 : 0; }},
        {"digit", [](int c) { return (c >= '0' && c <= '9') ? 1 : 0; }},
        {"graph", [](int c) { return (c > 32 && c < 127) ? 1 : 0; }},
        {"lower", [](int c) { return (c >= 'a' && c <= 'z') ? 1 : 0; }},
        {"print", [](int c) { return (c >= 32 && c < 127) ? 1 : 0; }},
        {"punct", [](int c) { return (c > 32 && c < 127 && !is_ascii_alnum(c)) ? 1 : 0; }},
        {"space", [](int c) { return (c == ' ' || (c >= 9 && c <= 13)) ? 1 : 0; }},
        {"upper", [](int c) { return (c >= 'A' && c <= 'Z') ? 1 : 0; }},
        {"xdigit",
         [](int c) {
           return ((c >= '0' && c <= '9') || ((c | 32) >= 'a' && (c | 32) <= 'f')) ? 1 : 0;
         }},
    };
    auto it = classes.find(name);
    if (it == classes.end()) return false;
    for (int c = 0; c < 128; ++c) {
      if (it->second(c)) set[c] = true;
    }
    return true;
  }

  // A bracket expression after its "[", in the C locale: ranges by byte
  // value, named classes of ASCII, no collating elements.
  Node parse_bracket() {
    CharSet set;
    bool negated = false;
    if (peek() == '^') {
      negated = true;
      ++pos;
    }
    bool first = true;
    for (;;) {
      int c = peek();
      if (c < 0) {
        fail("unmatched [");
        return make_char('[');
      }
      if (c == ']' && !first) {
        ++pos;
        break;
      }
      first = false;
      if (c == '[' && (peek(1) == '.' || peek(1) == '=')) {
        fail("collating element or equivalence class");
        return make_char('[');
      }
      if (c == '[' && peek(1) == ':') {
        size_t end = s.find(":]", pos + 2);
        if (end == std::string::npos || !add_named_class(s.substr(pos + 2, end - pos - 2), set)) {
          fail("unknown character class");
          return make_char('[');
        }
        pos = end + 2;
        continue;
      }
      ++pos;
      int lo = c;
      if (peek() == '-' && peek(1) != ']' && peek(1) >= 0) {
        pos += 1;
        int hi = peek();
        if (hi == '[' && (peek(1) == '.' || peek(1) == '=' || peek(1) == ':')) {
          fail("collating element as range end");
          return make_char('[');
        }
        ++pos;
        if (hi < lo) {
          fail("invalid range");
          return make_char('[');
        }
        for (int k = lo; k <= hi; ++k) set[k] = true;
      } else {
        set[lo] = true;
      }
    }
    set[0] = false;
    if (negated && newline_mode) set['\n'] = true;  // REG_NEWLINE: never matches newline
    return make_set(set, negated);
  }
};

}  // namespace

Node parse_posix(const std::string& pattern, bool basic, bool newline_mode,
                 bool dot_matches_newline, std::string& error) {
  PosixParser p{pattern, basic, newline_mode, dot_matches_newline, 0, ""};
  Node result = p.parse_alternation(true);
  if (p.error.empty() && !p.at_end()) p.fail("unexpected text");
  error = p.error;
  return result;
}

}  // namespace gormdiff
