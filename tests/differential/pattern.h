// Patterns of the scanner specification language as a tree, shared by the
// differential tester and the conformance runner: the tree is written out as
// specification text and as a POSIX extended regular expression (the oracle's
// form), sampled for inputs, and parsed from POSIX regular expressions.
#ifndef GORM_TESTS_DIFFERENTIAL_PATTERN_H
#define GORM_TESTS_DIFFERENTIAL_PATTERN_H

#include <bitset>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace gormdiff {

using CharSet = std::bitset<256>;
using Rng = std::mt19937_64;

constexpr uint32_t kPrintableStyle = 1u << 31;

enum NodeKind {
  kChar,    // one character, `ch`
  kSet,     // a bracketed class: `members` as written, `negated`
  kDot,     // "."
  kQuoted,  // a quoted string of the bytes in `text` (may be empty)
  kGroup,   // "(" kids[0] ")"
  kName,    // a reference to the definition named `text`
  kSeq,     // concatenation of kids
  kAlt,     // alternation of kids
  kStar,    // kids[0] "*"
  kPlus,    // kids[0] "+"
  kOpt,     // kids[0] "?"
  kRepeat,  // kids[0] "{lo}" (exact), "{lo,}" (hi -1) or "{lo,hi}"
  kBol,     // "^" while a POSIX expression is parsed; never written
  kEol,     // "$" likewise
};

struct Node {
  NodeKind kind = kChar;
  int ch = 0;
  CharSet members;
  bool negated = false;
  std::string text;
  int lo = 0;
  int hi = 0;
  bool exact = false;
  // How the node is spelled in specification text: the escape form of a
  // character, the layout of a class (ranges, order, member spellings);
  // with kPrintableStyle no character outside printable ASCII stands plain.
  uint32_t style = 0;
  std::vector<Node> kids;
};

Node make_char(int ch, uint32_t style = 0);
Node make_set(const CharSet& members, bool negated, uint32_t style = 0);
Node make_node(NodeKind kind, std::vector<Node> kids = {});
Node make_repeat(Node kid, int lo, int hi, bool exact);

// One rule of a generated specification.
struct Rule {
  std::vector<std::string> conditions;  // the prefix <A,B>; empty for none
  bool bol = false;                     // "^"
  Node head;
  bool has_trail = false;  // head "/" trail
  Node trail;
  bool eol = false;           // "$"
  bool bar_action = false;    // the action is "|" (the next rule's action)
  std::string begin;          // start condition the action enters; empty for none
  std::string spacing = " ";  // blanks between pattern and action
};

struct RuleSet {
  std::vector<std::pair<std::string, Node>> names;  // name definitions, in order
  std::vector<std::string> inclusive;               // %s conditions
  std::vector<std::string> exclusive;               // %x conditions
  std::vector<Rule> rules;
  bool case_insensitive = false;  // -i
  bool interactive = false;       // -I
  bool utf8 = false;              // -U: see note [Code points as bytes]
};

// note [Code points as bytes]
// In UTF-8 mode the rule sets, inputs and the oracle stay over bytes, and
// each byte of 0x80 and above stands for one code point (code_point_of):
// caseless letters of two bytes, CJK ideographs of three and emoji of four,
// ascending with the bytes, so a class range written between two code points
// takes exactly the code points of its bytes. The specification names those
// code points; the inputs are written and the tokens compared in UTF-8.
uint32_t code_point_of(int c);
std::string utf8_text(const std::string& bytes);

// Specification text of one pattern (no anchors), as it stands on a rule line
// (`in_definition` false) or in a name definition. `at_line_start` tells that
// the text begins a line or follows a start-condition prefix, where "^" and
// "%" would mean something else.
// With `utf8` the characters of 0x80 and above are written as their code
// points (note [Code points as bytes]).
std::string spec_pattern_text(const Node& node, bool in_definition, bool at_line_start,
                              bool utf8 = false);

// The whole rule line without its action; the rule's pattern text.
std::string spec_rule_pattern(const Rule& rule, bool utf8 = false);

// The specification text of a rule set: definitions, the rules with the
// given action texts, and the user code after the second "%%".
std::string spec_text(const RuleSet& set, const std::vector<std::string>& actions,
                      const std::string& user_code);

// The POSIX extended regular expression for a pattern, names expanded, over
// input that has been case-folded when `fold` is set. Every class is written
// as the explicit list of its members (NUL left out: the oracle's strings
// cannot hold it).
std::string ere_text(const Node& node, const RuleSet& set, bool fold);

// The members a class or "." matches, over folded input when `fold` is set;
// in UTF-8 mode a class's ranges are case-closed whole (pattern.cc).
CharSet matched_chars(const Node& node, bool fold, bool utf8 = false);

// Fixed length in the generator's sense: no operator that allows different
// lengths anywhere (names expanded); -1 otherwise. In UTF-8 mode it counts
// bytes, so a class whose code points take different numbers of bytes
// varies.
int fixed_length(const Node& node, const RuleSet& set);
bool nullable(const Node& node, const RuleSet& set);

// Whether rule i is a variable trailing-context rule for the generator: head
// and trail of a "/" both vary, or the rule has "/" or "$" and follows a rule
// whose action is "|".
bool variable_trailing_rule(const RuleSet& set, size_t i);
int node_count(const Node& node);

// Appends a random member of the pattern's language; upper-cases letters at
// random when `fold` is set (the scanner then folds them back). Classes and
// "." pick from `prefer` (when given) more often than not.
void sample(const Node& node, const RuleSet& set, bool fold, Rng& rng, std::string& out,
            const std::vector<int>* prefer = nullptr);

// Parsing of POSIX regular expressions (extended, or basic when `basic`) into
// a tree; `newline_mode` gives REG_NEWLINE's meaning to negated classes, and
// "." becomes the class of every character when `dot_matches_newline` (the
// language's "." leaves newline out). On failure `error` names what the
// specification language lacks or what is wrong, and the result is
// meaningless. Anchors come back as kBol and kEol nodes where they stand.
Node parse_posix(const std::string& pattern, bool basic, bool newline_mode,
                 bool dot_matches_newline, std::string& error);

// Escapes bytes for a C or shell string literal: printable ASCII stays, the
// rest becomes a three-digit octal escape.
std::string c_escape(const std::string& bytes);

}  // namespace gormdiff

#endif  // GORM_TESTS_DIFFERENTIAL_PATTERN_H
