// Unit tests of the Unicode character domain: set operations, the byte-range
// sequences and the byte automaton of code-point sets (checked against every
// code point and every byte string they accept), property and bracket class
// names, simple case closure, and the data version.
#include "unicode/unicode.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "gormdefs.h"
#include "machines/machines.h"

namespace {

// ------------------------------------------------------------ notation

std::string ranges_text(const CodePointSet& set) {
  std::string text;
  char buf[32];
  for (const auto& r : set.ranges) {
    if (r.first == r.second)
      snprintf(buf, sizeof buf, " %X", r.first);
    else
      snprintf(buf, sizeof buf, " %X-%X", r.first, r.second);
    text += buf;
  }
  return text.empty() ? text : text.substr(1);
}

// "[C2-DF][80-BF]" per sequence, a single byte without brackets, one
// sequence per line.
std::string sequences_text(const std::vector<Utf8Sequence>& seqs) {
  std::string text;
  char buf[16];
  for (const Utf8Sequence& s : seqs) {
    for (int i = 0; i < s.length; ++i) {
      if (s.lo[i] == s.hi[i])
        snprintf(buf, sizeof buf, "%02X", s.lo[i]);
      else
        snprintf(buf, sizeof buf, "[%02X-%02X]", s.lo[i], s.hi[i]);
      text += buf;
    }
    text += "\n";
  }
  return text;
}

CodePointSet set_of(std::initializer_list<std::pair<uint32_t, uint32_t>> ranges) {
  CodePointSet set;
  for (const auto& r : ranges) add_code_points(set, r.first, r.second);
  return set;
}

bool is_surrogate(uint32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

int encode(uint32_t c, unsigned char* out) {
  if (c < 0x80) {
    out[0] = static_cast<unsigned char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<unsigned char>(0xC0 | c >> 6);
    out[1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = static_cast<unsigned char>(0xE0 | c >> 12);
    out[1] = static_cast<unsigned char>(0x80 | (c >> 6 & 0x3F));
    out[2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = static_cast<unsigned char>(0xF0 | c >> 18);
  out[1] = static_cast<unsigned char>(0x80 | (c >> 12 & 0x3F));
  out[2] = static_cast<unsigned char>(0x80 | (c >> 6 & 0x3F));
  out[3] = static_cast<unsigned char>(0x80 | (c & 0x3F));
  return 4;
}

// The code point of a whole string that is one well-formed UTF-8 character
// (shortest form, no surrogate, at most U+10FFFF), else -1.
long decode_strict(const std::vector<unsigned char>& bytes) {
  if (bytes.empty()) return -1;
  unsigned char b = bytes[0];
  size_t n = b < 0x80             ? 1
             : (b & 0xE0) == 0xC0 ? 2
             : (b & 0xF0) == 0xE0 ? 3
             : (b & 0xF8) == 0xF0 ? 4
                                  : 0;
  if (n == 0 || bytes.size() != n) return -1;
  static const uint32_t lead_bits[5] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  static const uint32_t smallest[5] = {0, 0, 0x80, 0x800, 0x10000};
  uint32_t c = b & lead_bits[n];
  for (size_t i = 1; i < n; ++i) {
    if ((bytes[i] & 0xC0) != 0x80) return -1;
    c = c << 6 | (bytes[i] & 0x3F);
  }
  if (c < smallest[n] || is_surrogate(c) || c > UNICODE_MAX) return -1;
  return static_cast<long>(c);
}

// ------------------------------------------------------------ a byte machine
//
// utf8_machine's fragment, built in a fresh store with one class per byte
// range, run as a DFA made lazily from its sets of NFA states.

struct ByteMachine {
  NfaStore nfa;
  std::vector<std::pair<int, int>> classes;  // byte range of class k + 1
  int start = 0;
  std::map<std::vector<int>, int> id_of;  // DFA state of each NFA state set
  std::vector<std::vector<int>> sets;
  std::vector<std::vector<int>> moves;  // 256 per DFA state, -2 unknown, -1 none
  std::vector<bool> accepting;

  explicit ByteMachine(const CodePointSet& set) {
    start = utf8_machine(nfa, set, [this](int lo, int hi) {
      classes.emplace_back(lo, hi);
      return new_nfa_state(nfa, -static_cast<int>(classes.size()));
    });
  }
  int byte_states() const { return static_cast<int>(classes.size()); }

  int state_of(std::vector<int> seeds) {
    std::vector<char> seen(static_cast<size_t>(nfa.state_count + 1), 0);
    std::vector<int> closure;
    while (!seeds.empty()) {
      int s = seeds.back();
      seeds.pop_back();
      if (s == 0 || seen[static_cast<size_t>(s)]) continue;
      seen[static_cast<size_t>(s)] = 1;
      closure.push_back(s);
      if (nfa.transition_symbol[s] == EPSILON_SYMBOL) {
        seeds.push_back(nfa.out1[s]);
        seeds.push_back(nfa.out2[s]);
      }
    }
    std::sort(closure.begin(), closure.end());
    auto found = id_of.find(closure);
    if (found != id_of.end()) return found->second;
    int id = static_cast<int>(sets.size());
    id_of.emplace(closure, id);
    bool final = std::find(closure.begin(), closure.end(), nfa.final_state[start]) != closure.end();
    sets.push_back(closure);
    moves.emplace_back(256, -2);
    accepting.push_back(final);
    return id;
  }
  int initial() {
    if (sets.empty()) state_of({start});
    return 0;
  }
  int move(int d, int byte) {
    int& m = moves[static_cast<size_t>(d)][static_cast<size_t>(byte)];
    if (m != -2) return m;
    std::vector<int> next;
    for (int s : sets[static_cast<size_t>(d)]) {
      int sym = nfa.transition_symbol[s];
      if (sym == EPSILON_SYMBOL) continue;
      const auto& r = classes[static_cast<size_t>(-sym - 1)];
      if (r.first <= byte && byte <= r.second) next.push_back(nfa.out1[s]);
    }
    int result = next.empty() ? -1 : state_of(next);
    moves[static_cast<size_t>(d)][static_cast<size_t>(byte)] = result;
    return result;
  }
  bool accepts(const unsigned char* bytes, int n) {
    int d = initial();
    for (int i = 0; i < n && d >= 0; ++i) d = move(d, bytes[i]);
    return d >= 0 && accepting[static_cast<size_t>(d)];
  }
};

// A byte per code point: 1 for the members of the set.
std::vector<char> member_bytes(const CodePointSet& set) {
  std::vector<char> member(UNICODE_MAX + 1, 0);
  for (const auto& r : set.ranges)
    for (uint32_t c = r.first; c <= r.second; ++c) member[c] = !is_surrogate(c);
  return member;
}

uint64_t member_count(const std::vector<char>& member) {
  return static_cast<uint64_t>(std::count(member.begin(), member.end(), 1));
}

// Collects the characters a machine or a list of sequences accepts: each
// must be a well-formed character of the set, none may come twice.
struct Accepted {
  const std::vector<char>& member;
  std::vector<char> seen = std::vector<char>(UNICODE_MAX + 1, 0);
  uint64_t count = 0;
  bool extra = false;

  explicit Accepted(const std::vector<char>& m) : member(m) {}
  // The strings bytes[0 .. n-1] with the last byte lo .. hi: those encode
  // consecutive code points when both ends are well-formed.
  void take(unsigned char* bytes, int n, int lo, int hi) {
    std::vector<unsigned char> first(bytes, bytes + n), last(bytes, bytes + n);
    first.back() = static_cast<unsigned char>(lo);
    last.back() = static_cast<unsigned char>(hi);
    long a = decode_strict(first), b = decode_strict(last);
    if (a < 0 || b < 0 || b - a != hi - lo) {
      extra = true;
      return;
    }
    for (long c = a; c <= b; ++c) {
      if (!member[static_cast<size_t>(c)] || seen[static_cast<size_t>(c)]) extra = true;
      seen[static_cast<size_t>(c)] = 1;
      ++count;
    }
  }
};

// Every byte string the machine accepts, by a walk of its DFA: each must be
// one well-formed character of the set, none twice, and as many as the set
// has members. The walk reaches every accepted string, so this also shows
// that no malformed string is accepted.
struct MachineWalk {
  ByteMachine& m;
  Accepted& accepted;
  unsigned char bytes[4] = {};

  // The moves of DFA state d as runs of bytes lo .. hi to one state.
  std::vector<std::array<int, 3>> runs(int d) {
    std::vector<std::array<int, 3>> out;
    for (int b = 0; b < 256; ++b) {
      int next = m.move(d, b);
      if (next < 0) continue;
      if (!out.empty() && out.back()[1] == b - 1 && out.back()[2] == next)
        out.back()[1] = b;
      else
        out.push_back({b, b, next});
    }
    return out;
  }
  void walk(int d, int depth) {
    if (m.accepting[static_cast<size_t>(d)]) accepted.extra = true;  // empty, or a prefix of more
    for (const auto& run : runs(d)) {
      if (depth == 4) {
        accepted.extra = true;  // a fifth byte is never part of a character
        continue;
      }
      int next = run[2];
      if (m.accepting[static_cast<size_t>(next)] && runs(next).empty()) {
        accepted.take(bytes, depth + 1, run[0], run[1]);
        continue;
      }
      for (int b = run[0]; b <= run[1]; ++b) {
        bytes[depth] = static_cast<unsigned char>(b);
        walk(next, depth + 1);
      }
    }
  }
};

void expect_machine_language(ByteMachine& m, const std::vector<char>& member) {
  Accepted accepted(member);
  MachineWalk walk{m, accepted};
  walk.walk(m.initial(), 0);
  EXPECT_FALSE(accepted.extra);
  EXPECT_EQ(accepted.count, member_count(member));
}

// The same for the sequences: each product of byte ranges spelled out.
void spell(const Utf8Sequence& s, unsigned char* bytes, int i, Accepted& accepted) {
  if (i == s.length - 1) {
    accepted.take(bytes, s.length, s.lo[i], s.hi[i]);
    return;
  }
  for (int b = s.lo[i]; b <= s.hi[i]; ++b) {
    bytes[i] = static_cast<unsigned char>(b);
    spell(s, bytes, i + 1, accepted);
  }
}

void expect_sequences_language(const std::vector<Utf8Sequence>& seqs,
                               const std::vector<char>& member) {
  Accepted accepted(member);
  unsigned char bytes[4] = {};
  for (const Utf8Sequence& s : seqs) spell(s, bytes, 0, accepted);
  EXPECT_FALSE(accepted.extra);
  EXPECT_EQ(accepted.count, member_count(member));
}

CodePointSet everything() { return complement_code_points(CodePointSet()); }

CodePointSet property(const std::string& name) {
  CodePointSet set;
  EXPECT_TRUE(property_code_points(name, set)) << name;
  return set;
}

// ------------------------------------------------------------ set operations

TEST(CodePointSets, AddMergesOverlappingAndTouchingRanges) {
  struct Case {
    std::vector<std::pair<uint32_t, uint32_t>> adds;
    const char* expected;
  };
  const Case cases[] = {
      {{{5, 9}, {1, 2}, {20, 30}}, "1-2 5-9 14-1E"},
      {{{5, 9}, {10, 12}}, "5-C"},                 // touching after
      {{{5, 9}, {1, 4}}, "1-9"},                   // touching before
      {{{1, 2}, {5, 6}, {9, 10}, {2, 9}}, "1-A"},  // bridges several
      {{{1, 10}, {3, 4}}, "1-A"},                  // inside
      {{{0, 0}, {UNICODE_MAX, UNICODE_MAX}}, "0 10FFFF"},
      {{{7, 3}}, ""},  // reversed ends add nothing
  };
  for (const Case& c : cases) {
    CodePointSet set;
    for (const auto& r : c.adds) add_code_points(set, r.first, r.second);
    EXPECT_EQ(ranges_text(set), c.expected);
  }
}

TEST(CodePointSets, UnionComplementAndMembership) {
  CodePointSet set = set_of({{1, 2}, {8, 9}});
  add_code_point_set(set, set_of({{3, 4}, {6, 6}, {10, 0x20}}));
  EXPECT_EQ(ranges_text(set), "1-4 6 8-20");

  EXPECT_EQ(ranges_text(everything()), "0-D7FF E000-10FFFF");
  EXPECT_EQ(ranges_text(complement_code_points(set_of({{'a', 'a'}}))), "0-60 62-D7FF E000-10FFFF");
  EXPECT_EQ(ranges_text(complement_code_points(set_of({{0, 0xDA00}, {0x10FFFF, 0x10FFFF}}))),
            "E000-10FFFE");
  EXPECT_EQ(ranges_text(complement_code_points(everything())), "");

  for (uint32_t c : {0u, 5u, 7u, 0x21u}) EXPECT_FALSE(contains_code_point(set, c)) << c;
  for (uint32_t c : {1u, 4u, 6u, 8u, 0x20u}) EXPECT_TRUE(contains_code_point(set, c)) << c;
}

// ------------------------------------------------------------ UTF-8 forms

TEST(Utf8Sequences, SplitsAtLengthsAndPartialBlocksAndMergesNeighbours) {
  EXPECT_EQ(sequences_text(utf8_sequences(everything())),
            "[00-7F]\n[C2-DF][80-BF]\nE0[A0-BF][80-BF]\n[E1-EC][80-BF][80-BF]\nED[80-9F][80-BF]\n"
            "[EE-EF][80-BF][80-BF]\nF0[90-BF][80-BF][80-BF]\n[F1-F3][80-BF][80-BF][80-BF]\n"
            "F4[80-8F][80-BF][80-BF]\n");
  // Surrogates given in a set are left out.
  EXPECT_EQ(sequences_text(utf8_sequences(set_of({{0xD7FF, 0xE000}}))), "ED9FBF\nEE8080\n");
  EXPECT_EQ(sequences_text(utf8_sequences(set_of({{0x20AC, 0x20AC}}))), "E282AC\n");
  EXPECT_EQ(sequences_text(utf8_sequences(set_of({{0x7F, 0x81}}))), "7F\nC2[80-81]\n");
  EXPECT_EQ(sequences_text(utf8_sequences(set_of({{0x100, 0x105}, {0x140, 0x145}}))),
            "[C4-C5][80-85]\n");
  EXPECT_EQ(sequences_text(utf8_sequences(set_of({{0x801, 0x1000}}))),
            "E0A0[81-BF]\nE0[A1-BF][80-BF]\nE18080\n");
}

TEST(Utf8Sequences, LengthBounds) {
  struct Case {
    CodePointSet set;
    std::pair<int, int> bounds;
  };
  const Case cases[] = {
      {CodePointSet(), {0, 0}},
      {set_of({{'a', 'z'}}), {1, 1}},
      {set_of({{'a', 'a'}, {0x10000, 0x10000}}), {1, 4}},
      {set_of({{0xD800, 0xDFFF}}), {0, 0}},
      {set_of({{0x700, 0xDFFF}}), {2, 3}},
  };
  for (const Case& c : cases) EXPECT_EQ(utf8_length_bounds(c.set), c.bounds) << ranges_text(c.set);
}

// For each set: its sequences and its machine accept exactly its members'
// encodings, checked by every byte string they accept and by every code
// point run through the machine.
TEST(Utf8Machine, MatchesExactlyTheMembersOfEachSet) {
  struct Case {
    const char* name;
    CodePointSet set;
  };
  CodePointSet newline = set_of({{'\n', '\n'}});
  const Case cases[] = {
      {"L", property("L")},
      {"Lu", property("Lu")},
      {"Nd", property("Nd")},
      {"Greek", property("Greek")},
      {"Han", property("Han")},
      {"XID_Continue", property("XID_Continue")},
      {"not a", complement_code_points(set_of({{'a', 'a'}}))},
      {"any but newline", complement_code_points(newline)},
      {"empty", CodePointSet()},
      {"everything", everything()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<char> member = member_bytes(c.set);
    expect_sequences_language(utf8_sequences(c.set), member);
    ByteMachine m(c.set);
    expect_machine_language(m, member);
    unsigned char bytes[4];
    int wrong = 0;
    for (uint32_t cp = 0; cp <= UNICODE_MAX; ++cp) {
      if (is_surrogate(cp)) continue;
      if (m.accepts(bytes, encode(cp, bytes)) != (member[cp] != 0)) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(Utf8Machine, NeverMatchesMalformedInput) {
  ByteMachine m(everything());
  const std::vector<std::vector<unsigned char>> malformed = {
      {0xC0, 0x80},
      {0xC1, 0xBF},  // overlong two-byte forms
      {0xE0, 0x80, 0x80},
      {0xE0, 0x9F, 0xBF},        // overlong three-byte forms
      {0xF0, 0x8F, 0xBF, 0xBF},  // overlong four-byte form
      {0xED, 0xA0, 0x80},
      {0xED, 0xBF, 0xBF},  // surrogates
      {0xF4, 0x90, 0x80, 0x80},
      {0xF7, 0xBF, 0xBF, 0xBF},  // above U+10FFFF
      {0xF5},
      {0xF8, 0x80, 0x80, 0x80},
      {0xFF},  // never lead bytes
      {0x80},
      {0xBF},
      {0x41, 0x80},  // lone continuation bytes
      {0xC3},
      {0xE4, 0xB8},
      {0xF0, 0x9F, 0x98},  // truncated
      {0xC3, 0x41},
      {0xE4, 0x41, 0x80},  // interrupted
      {},
  };
  for (const auto& bytes : malformed)
    EXPECT_FALSE(m.accepts(bytes.data(), static_cast<int>(bytes.size()))) << bytes.size();
  for (const auto& bytes : std::vector<std::vector<unsigned char>>{{0x00},
                                                                   {0xC2, 0x80},
                                                                   {0xE0, 0xA0, 0x80},
                                                                   {0xED, 0x9F, 0xBF},
                                                                   {0xEE, 0x80, 0x80},
                                                                   {0xF0, 0x90, 0x80, 0x80},
                                                                   {0xF4, 0x8F, 0xBF, 0xBF}})
    EXPECT_TRUE(m.accepts(bytes.data(), static_cast<int>(bytes.size())));
}

// The well-formed UTF-8 automaton has 16 edges once the tails of its nine
// forms are shared (27 states on bytes without sharing); each node with
// several edges adds one epsilon state per extra edge, plus the final state.
TEST(Utf8Machine, SharesSuffixesAndFillsOneRange) {
  ByteMachine m(everything());
  EXPECT_EQ(m.byte_states(), 16);
  EXPECT_EQ(m.nfa.state_count, 16 + 8 + 1);

  int low = m.nfa.lowest_state[m.start], high = m.nfa.highest_state[m.start];
  EXPECT_EQ(low, 1);
  EXPECT_EQ(high, m.nfa.state_count);
  for (int s = low; s <= high; ++s) {
    for (int t : {m.nfa.out1[s], m.nfa.out2[s]})
      EXPECT_TRUE(t == 0 || (t >= low && t <= high)) << s << " -> " << t;
  }
  int final_state = m.nfa.final_state[m.start];
  EXPECT_EQ(m.nfa.transition_symbol[final_state], EPSILON_SYMBOL);
  EXPECT_EQ(m.nfa.out1[final_state], 0);

  // A prefix shared too: Greek and Coptic's two-byte letters under CE and CF.
  ByteMachine greek(set_of({{0x391, 0x3A1}, {0x3A3, 0x3A9}, {0x3B1, 0x3C9}}));
  EXPECT_LE(greek.byte_states(), 6);
}

// The machine combines as any other: a copy matches the same, a closure
// repeats it, an optional empty set matches only the empty string.
TEST(Utf8Machine, CombinesWithTheOtherConstructors) {
  CodePointSet greek = set_of({{0x3B1, 0x3C9}});
  ByteMachine m(greek);
  int copy = dupmachine(m.nfa, m.start);
  unsigned char alpha_omega[4];
  encode(0x3B1, alpha_omega);
  encode(0x3C9, alpha_omega + 2);
  m.start = make_positive_closure(m.nfa, copy);
  m.id_of.clear(), m.sets.clear(), m.moves.clear(), m.accepting.clear();
  EXPECT_TRUE(m.accepts(alpha_omega, 4));
  EXPECT_TRUE(m.accepts(alpha_omega, 2));
  EXPECT_FALSE(m.accepts(alpha_omega, 3));
  EXPECT_FALSE(m.accepts(alpha_omega, 0));

  ByteMachine none{CodePointSet()};
  EXPECT_EQ(none.byte_states(), 0);
  EXPECT_FALSE(none.accepts(alpha_omega, 0));
  EXPECT_FALSE(none.accepts(alpha_omega, 2));
  none.start = make_optional(none.nfa, none.start);
  none.id_of.clear(), none.sets.clear(), none.moves.clear(), none.accepting.clear();
  EXPECT_TRUE(none.accepts(alpha_omega, 0));
  EXPECT_FALSE(none.accepts(alpha_omega, 2));
}

// ------------------------------------------------------------ names

// Each name's set agrees with ICU's per-code-point answers.
TEST(Properties, NamesAgreeWithTheCharacterData) {
  struct Case {
    const char* name;
    std::function<bool(UChar32)> member;
  };
  auto gc = [](uint32_t mask) {
    return [mask](UChar32 c) { return (U_GET_GC_MASK(c) & mask) != 0; };
  };
  auto script = [](UScriptCode code) {
    return [code](UChar32 c) {
      UErrorCode status = U_ZERO_ERROR;
      return uscript_getScript(c, &status) == code;
    };
  };
  auto binary = [](UProperty p) {
    return [p](UChar32 c) { return u_hasBinaryProperty(c, p) != 0; };
  };
  const Case cases[] = {
      {"L", gc(U_GC_L_MASK)},
      {"Letter", gc(U_GC_L_MASK)},
      {"Lu", gc(U_GC_LU_MASK)},
      {"Uppercase_Letter", gc(U_GC_LU_MASK)},
      {"General_Category=Nd", gc(U_GC_ND_MASK)},
      {"gc=P", gc(U_GC_P_MASK)},
      {"Z", gc(U_GC_Z_MASK)},
      {"Greek", script(USCRIPT_GREEK)},
      {"Script=Cyrillic", script(USCRIPT_CYRILLIC)},
      {"sc=Latn", script(USCRIPT_LATIN)},
      {"Han", script(USCRIPT_HAN)},
      {"XID_Start", binary(UCHAR_XID_START)},
      {"White_Space", binary(UCHAR_WHITE_SPACE)},
      {"Alphabetic", binary(UCHAR_ALPHABETIC)},
      {"Emoji", binary(UCHAR_EMOJI)},
  };
  for (const Case& c : cases) {
    CodePointSet set;
    ASSERT_TRUE(property_code_points(c.name, set)) << c.name;
    std::vector<char> member = member_bytes(set);
    int wrong = 0;
    for (UChar32 cp = 0; cp <= 0x10FFFF; ++cp) {
      if (is_surrogate(static_cast<uint32_t>(cp))) continue;
      if ((member[static_cast<size_t>(cp)] != 0) != c.member(cp)) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << c.name;
  }
  // Surrogates never come out of a set: no well-formed input holds one.
  EXPECT_EQ(ranges_text(property("Cs")), "");
  EXPECT_EQ(ranges_text(property("Any")), "0-D7FF E000-10FFFF");
  EXPECT_EQ(ranges_text(property("Name=GREEK SMALL LETTER ALPHA")), "3B1");
}

TEST(Properties, UnknownNamesAreRefused) {
  for (const char* name : {"", "NoSuchProperty", "Script=Nope", "L=", "=L", "Lu=Yes=No", "Greek}",
                           "RGI_Emoji", "gc"}) {
    CodePointSet set = set_of({{1, 1}});
    EXPECT_FALSE(property_code_points(name, set)) << name;
    EXPECT_EQ(ranges_text(set), "1") << name;  // left as it was
  }
  CodePointSet set;
  EXPECT_FALSE(property_code_points(std::string("L\0u", 3), set));
}

// The bracket names keep their ASCII members and take the Unicode ones.
TEST(Properties, BracketClassNames) {
  struct Case {
    const char* name;
    int (*ascii)(int);
    std::vector<uint32_t> in, out;
  };
  const Case cases[] = {
      {"alpha", isalpha, {0xE9, 0x3B1, 0x4E00}, {0x660}},
      {"digit", isdigit, {0x660, 0xFF10}, {0xB2, 0xFF21}},
      {"alnum", isalnum, {0xE9, 0x660}, {0xBF}},
      {"upper", isupper, {0xC9, 0x391, 0x10400}, {0xE9}},
      {"lower", islower, {0xE9, 0x3C2, 0x10428}, {0xC9}},
      {"space", isspace, {0x85, 0xA0, 0x2028, 0x3000}, {0x200B}},
      {"blank", isblank, {0xA0, 0x3000}, {0x85, 0x2028}},
      {"punct", ispunct, {0xBF, 0x2014, 0x20AC, 0xD7}, {0xE9, 0x24B6}},
      {"print", isprint, {0xE9, 0x3000, 0x20AC}, {0x85, 0x378, 0x2028}},
      {"graph", isgraph, {0xE9, 0x20AC}, {0x3000, 0x85, 0x378}},
      {"cntrl", iscntrl, {0x85, 0x9F}, {0xAD}},
      {"xdigit", isxdigit, {0x660, 0xFF21, 0xFF46}, {0x47, 0xFF47}},
  };
  for (const Case& c : cases) {
    CodePointSet set;
    ASSERT_TRUE(posix_class_code_points(c.name, set)) << c.name;
    for (int ch = 0; ch < 128; ++ch)
      EXPECT_EQ(contains_code_point(set, static_cast<uint32_t>(ch)), c.ascii(ch) != 0)
          << c.name << " " << ch;
    for (uint32_t cp : c.in) EXPECT_TRUE(contains_code_point(set, cp)) << c.name << " " << cp;
    for (uint32_t cp : c.out) EXPECT_FALSE(contains_code_point(set, cp)) << c.name << " " << cp;
  }
  CodePointSet set;
  for (const char* name : {"word", "Alpha", "", "L"})
    EXPECT_FALSE(posix_class_code_points(name, set)) << name;
}

// ------------------------------------------------------------ case folding

TEST(CaseClosure, SimpleFoldingClassesOfCasedScripts) {
  struct Case {
    uint32_t c;
    const char* closure;
  };
  const Case cases[] = {
      {'k', "4B 6B 212A"},  // Kelvin sign
      {0x212A, "4B 6B 212A"},
      {'s', "53 73 17F"},          // long s
      {0x3C2, "3A3 3C2-3C3"},      // final sigma
      {0x3B8, "398 3B8 3D1 3F4"},  // theta and its symbol forms
      {0x3AC, "386 3AC"},          // Greek with tonos
      {0xE9, "C9 E9"},             // Latin with acute
      {0x1E9E, "DF 1E9E"},         // capital sharp s
      {0x434, "414 434 1C81"},     // Cyrillic de and its long-legged form
      {0x561, "531 561"},          // Armenian ayb
      {0x10400, "10400 10428"},    // Deseret
      {'1', "31"},                 // uncased
      {0x130, "130"},              // dotted capital I folds only in full
  };
  for (const Case& c : cases) {
    CodePointSet set = set_of({{c.c, c.c}});
    close_over_simple_case(set);
    EXPECT_EQ(ranges_text(set), c.closure) << std::hex << c.c;
  }
  CodePointSet greek = set_of({{0x3B1, 0x3B3}});  // "αβγ" under -i
  close_over_simple_case(greek);
  EXPECT_EQ(ranges_text(greek), "391-393 3B1-3B3 3D0");  // β's symbol form ϐ too
}

TEST(UnicodeData, VersionIsMajorDotMinor) {
  std::string v = unicode_version();
  ASSERT_GE(v.size(), 3u);
  EXPECT_NE(v.find('.'), std::string::npos);
  EXPECT_TRUE(isdigit(static_cast<unsigned char>(v[0])));
  EXPECT_GE(std::stoi(v), 10);
}

}  // namespace
