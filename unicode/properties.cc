// The Unicode data behind UTF-8 classes, read from ICU: property sets, the
// bracket class names in their Unicode meaning, simple case folding and the
// version of the data.
// Interface: property_code_points, posix_class_code_points,
// close_over_simple_case, unicode_version (unicode/unicode.h).
#include <unicode/uchar.h>
#include <unicode/uniset.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "unicode/unicode.h"

namespace {

constexpr uint32_t SURROGATE_FIRST = 0xD800;
constexpr uint32_t SURROGATE_LAST = 0xDFFF;

// The code points of an ICU set, less the surrogates (no well-formed UTF-8
// encodes them). ICU's strings (sets of sequences) are not code points.
CodePointSet from_icu(const icu::UnicodeSet& icu_set) {
  CodePointSet set;
  for (int32_t i = 0; i < icu_set.getRangeCount(); ++i) {
    uint32_t lo = static_cast<uint32_t>(icu_set.getRangeStart(i));
    uint32_t hi = static_cast<uint32_t>(icu_set.getRangeEnd(i));
    if (lo < SURROGATE_FIRST) add_code_points(set, lo, std::min(hi, SURROGATE_FIRST - 1));
    if (hi > SURROGATE_LAST) add_code_points(set, std::max(lo, SURROGATE_LAST + 1), hi);
  }
  return set;
}

// The set of property `prop` with value `value` (empty: `prop` alone names a
// category, a script, a binary property, Any, ASCII or Assigned); false when
// ICU knows no such set, or the set holds sequences rather than code points.
bool icu_property(const std::string& prop, const std::string& value, icu::UnicodeSet& out) {
  UErrorCode status = U_ZERO_ERROR;
  out.applyPropertyAlias(icu::UnicodeString::fromUTF8(prop), icu::UnicodeString::fromUTF8(value),
                         status);
  return U_SUCCESS(status) && !out.hasStrings();
}

// note [Unicode bracket classes]
//
// In UTF-8 mode the bracket class names keep their ASCII members and extend
// them the way Unicode's regular-expression guidelines do (the
// "compatibility properties"), except [:punct:], which also takes the
// symbols that are not letters so that $ + < = > ^ ` | ~ stay in it as they
// are for bytes:
//   alpha  Alphabetic                 digit  Nd
//   alnum  Alphabetic, Nd             xdigit Nd, Hex_Digit (0-9 A-F a-f and
//   upper  Uppercase                         their fullwidth forms)
//   lower  Lowercase                  space  White_Space
//   blank  Zs and tab                 cntrl  Cc
//   punct  P, and S less Alphabetic
//   graph  all but White_Space, Cc, Cs and Cn
//   print  graph and Zs (blank less the tab, a control)
// Each row lists property pieces joined; a leading '-' takes one away.
struct BracketClass {
  const char* name;
  const char* pieces[6];  // "prop" or "prop=value", "-" first to remove; nullptr ends
};

const BracketClass kBracketClasses[] = {
    {"alpha", {"Alphabetic", nullptr}},
    {"digit", {"gc=Nd", nullptr}},
    {"alnum", {"Alphabetic", "gc=Nd", nullptr}},
    {"xdigit", {"gc=Nd", "Hex_Digit", nullptr}},
    {"upper", {"Uppercase", nullptr}},
    {"lower", {"Lowercase", nullptr}},
    {"space", {"White_Space", nullptr}},
    {"blank", {"gc=Zs", "tab", nullptr}},
    {"cntrl", {"gc=Cc", nullptr}},
    {"punct", {"gc=S", "-Alphabetic", "gc=P", nullptr}},
    {"graph", {"Any", "-White_Space", "-gc=Cc", "-gc=Cs", "-gc=Cn"}},
    {"print", {"Any", "-White_Space", "-gc=Cc", "-gc=Cs", "-gc=Cn", "gc=Zs"}},
};

bool add_piece(icu::UnicodeSet& set, const char* piece) {
  bool remove = piece[0] == '-';
  if (remove) ++piece;
  icu::UnicodeSet part;
  if (strcmp(piece, "tab") == 0) {
    part.add(0x09);
  } else {
    const char* equals = strchr(piece, '=');
    std::string prop = equals ? std::string(piece, equals) : std::string(piece);
    std::string value = equals ? std::string(equals + 1) : std::string();
    if (!icu_property(prop, value, part)) return false;
  }
  if (remove)
    set.removeAll(part);
  else
    set.addAll(part);
  return true;
}

}  // namespace

bool property_code_points(const std::string& name, CodePointSet& out) {
  if (name.empty() || name.find('\0') != std::string::npos) return false;
  size_t equals = name.find('=');
  std::string prop = equals == std::string::npos ? name : name.substr(0, equals);
  std::string value = equals == std::string::npos ? std::string() : name.substr(equals + 1);
  if (prop.empty() || (equals != std::string::npos && value.empty())) return false;
  icu::UnicodeSet set;
  if (!icu_property(prop, value, set)) return false;
  out = from_icu(set);
  return true;
}

// See note [Unicode bracket classes].
bool posix_class_code_points(const std::string& name, CodePointSet& out) {
  for (const BracketClass& c : kBracketClasses) {
    if (name != c.name) continue;
    icu::UnicodeSet set;
    for (const char* const* piece = c.pieces; piece < c.pieces + 6 && *piece; ++piece)
      if (!add_piece(set, *piece)) return false;
    out = from_icu(set);
    return true;
  }
  return false;
}

namespace {

// note [Simple case closure]
//
// Simple case folding maps each code point to one code point; two code
// points match under -i when they fold to the same one. Every code point
// that folding changes is among ICU's Changes_When_Casefolded (a code point
// whose simple folding differs from itself has a full folding that differs
// too), so the classes of equal folding are found from that set alone: each
// member joins the class of its folding, and the folding itself is in it.
// A member of `set` in such a class brings the whole class in. ICU's own
// case closure would use full folding and add sequences, which a class of
// code points cannot hold.
//
// The classes are fixed by the Unicode data, so they are built once (a
// thousand foldings, about a millisecond) and only read after that; the
// reader asks for the closure of every character of a -i scanner.
struct CaseClasses {
  // Every code point of a class of two or more, ascending, with its folding.
  std::vector<std::pair<uint32_t, uint32_t>> folding;
  std::map<uint32_t, std::vector<uint32_t>> members;  // folding -> its class
};

CaseClasses build_case_classes() {
  CaseClasses classes;
  icu::UnicodeSet changing;
  if (!icu_property("Changes_When_Casefolded", "", changing)) return classes;
  std::map<uint32_t, uint32_t> folding;
  for (int32_t i = 0; i < changing.getRangeCount(); ++i) {
    for (UChar32 c = changing.getRangeStart(i); c <= changing.getRangeEnd(i); ++c) {
      uint32_t f = static_cast<uint32_t>(u_foldCase(c, U_FOLD_CASE_DEFAULT));
      if (f == static_cast<uint32_t>(c)) continue;
      auto& members = classes.members[f];
      if (members.empty()) members.push_back(f);
      members.push_back(static_cast<uint32_t>(c));
      folding[static_cast<uint32_t>(c)] = f;
      folding[f] = f;
    }
  }
  classes.folding.assign(folding.begin(), folding.end());
  return classes;
}

const CaseClasses& case_classes() {
  static const CaseClasses classes = build_case_classes();
  return classes;
}

}  // namespace

// See note [Simple case closure].
void close_over_simple_case(CodePointSet& set) {
  const CaseClasses& classes = case_classes();
  CodePointSet added;
  for (const auto& r : set.ranges) {
    auto it = std::lower_bound(classes.folding.begin(), classes.folding.end(),
                               std::make_pair(r.first, uint32_t{0}));
    for (; it != classes.folding.end() && it->first <= r.second; ++it)
      for (uint32_t c : classes.members.at(it->second)) add_code_points(added, c, c);
  }
  add_code_point_set(set, added);
}

std::string unicode_version() {
  UVersionInfo version;
  u_getUnicodeVersion(version);
  return std::to_string(version[0]) + "." + std::to_string(version[1]);
}
