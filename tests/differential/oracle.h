// The reference scanner of the differential tester: tokenises an input by the
// meaning of a rule set, with each rule's pattern matched by the C library's
// POSIX regular expressions (leftmost-longest, so the longest match at a
// position), the first rule listed winning a tie and the default rule
// echoing one character. Interface: Oracle.
#ifndef GORM_TESTS_DIFFERENTIAL_ORACLE_H
#define GORM_TESTS_DIFFERENTIAL_ORACLE_H

#include <regex.h>

#include <memory>
#include <string>
#include <vector>

#include "pattern.h"

namespace gormdiff {

struct Token {
  int rule;          // number of the rule whose action ran (1-based); 0 for the default rule
  std::string text;  // yytext
};

// note [Trailing context in the oracle]
// A rule head/trail (and head$, whose trail is a newline) competes with the
// length of head and trail together; its text is the head. The head ends
// where the longest head still leaves a match of the trail. A generated
// scanner finds the head of a rule whose head and trail both vary by walking
// back to the last position where the head matched, without checking the
// trail; the generator warns about "dangerous trailing context" when that
// can go wrong, but not for "$", whose newline is no trailing-context state.
// For the rules marked in `walk_back` the oracle takes that walk's answer
// (the longest head within the match) and counts the tokens where it differs
// from the meaning.
class Oracle {
 public:
  Oracle() = default;
  Oracle(const Oracle&) = delete;
  Oracle& operator=(const Oracle&) = delete;
  ~Oracle();

  // Compiles every rule's expressions; false with `error` when the C
  // library refuses one.
  bool prepare(const RuleSet& set, const std::vector<bool>& walk_back, std::string& error);

  // The tokens of a whole input, scanned from the start condition INITIAL at
  // the start of a line. False when a token would have empty text (the
  // scanner would loop on it).
  bool scan(const std::string& input, std::vector<Token>& tokens) const;

  // The text a scanner built by the tester prints for these tokens.
  static std::string transcript(const std::vector<Token>& tokens);

  // The tokens of a scan in UTF-8 mode as the scanner sees them (note [Code
  // points as bytes] in pattern.h): the texts in UTF-8, and the default
  // rule's character as one token per byte, since that rule takes bytes.
  static std::vector<Token> in_utf8(const std::vector<Token>& tokens);

  // Tokens of the scans so far whose text the walk back made differ from
  // the meaning of their rule.
  int walk_differences() const { return walk_differences_; }

 private:
  struct CompiledRule {
    regex_t full;   // ^(head)(trail), anchored at the position
    regex_t head;   // ^(head)$
    regex_t trail;  // ^(trail)$
    bool has_trail = false;
    bool walk_back = false;
    bool compiled = false;
  };

  int longest_at(const regex_t& re, const char* text) const;
  bool whole_match(const regex_t& re, const std::string& text) const;
  int head_length(const CompiledRule& rule, const std::string& input, size_t pos, int len) const;
  bool active(size_t rule, const std::string& condition) const;

  const RuleSet* set_ = nullptr;
  mutable int walk_differences_ = 0;
  std::vector<std::unique_ptr<CompiledRule>> rules_;
  std::vector<int> owner_;  // rule whose action each rule runs (a "|" action runs the next one's)
};

}  // namespace gormdiff

#endif  // GORM_TESTS_DIFFERENTIAL_ORACLE_H
