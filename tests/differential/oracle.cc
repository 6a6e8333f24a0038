// The reference scanner; see note [Trailing context in the oracle].
// Interface: oracle.h.
#include "oracle.h"

#include <algorithm>
#include <cstdio>

namespace gormdiff {

namespace {

// Folds only ASCII letters, one byte for one byte, so an offset in the folded text is also an
// offset in the original.
std::string folded(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return out;
}

bool compile(regex_t& re, const std::string& text, std::string& error) {
  int rc = regcomp(&re, text.c_str(), REG_EXTENDED);
  if (rc == 0) return true;
  char buf[256];
  regerror(rc, &re, buf, sizeof buf);
  error = std::string(buf) + " in " + text;
  return false;
}

}  // namespace

Oracle::~Oracle() {
  for (auto& rule : rules_) {
    if (!rule->compiled) continue;
    regfree(&rule->full);
    regfree(&rule->head);
    regfree(&rule->trail);
  }
}

// Keeps a pointer to `set`, which must outlive the scans. Call it once per object: rules are
// appended, and scan() needs rules_[i] to match set.rules[i].
bool Oracle::prepare(const RuleSet& set, const std::vector<bool>& walk_back, std::string& error) {
  set_ = &set;
  bool fold = set.case_insensitive;
  owner_.assign(set.rules.size(), 0);
  // Runs from the last rule back so owner_[i + 1] is already resolved. With "|" on rules 0 and 1,
  // all of 0 to 2 get owner 2.
  for (size_t i = set.rules.size(); i-- > 0;) {
    bool shares = set.rules[i].bar_action && i + 1 < set.rules.size();
    owner_[i] = shares ? owner_[i + 1] : static_cast<int>(i);
  }
  for (const Rule& rule : set.rules) {
    auto compiled = std::make_unique<CompiledRule>();
    std::string head = ere_text(rule.head, set, fold);
    std::string trail = rule.eol ? "\n" : (rule.has_trail ? ere_text(rule.trail, set, fold) : "");
    compiled->has_trail = rule.eol || rule.has_trail;
    // The current rule is not pushed yet, so rules_.size() is its index; a rule past the end of
    // `walk_back` counts as unmarked.
    compiled->walk_back = rules_.size() < walk_back.size() && walk_back[rules_.size()];
    // The parentheses keep an alternation in the head under the "^" and apart from the trail.
    if (!compile(compiled->full, "^(" + head + ")(" + trail + ")", error)) return false;
    if (!compile(compiled->head, "^(" + head + ")$", error)) return false;
    if (!compile(compiled->trail, "^(" + trail + ")$", error)) return false;
    compiled->compiled = true;
    rules_.push_back(std::move(compiled));
  }
  return true;
}

// Length of the longest match starting at the beginning of `text`, -1 if
// none. regexec finds the leftmost-longest match only when it is asked for
// the match's extent (nmatch > 0).
int Oracle::longest_at(const regex_t& re, const char* text) const {
  regmatch_t m[1];
  if (regexec(&re, text, 1, m, 0) != 0 || m[0].rm_so != 0) return -1;
  return static_cast<int>(m[0].rm_eo);
}

bool Oracle::whole_match(const regex_t& re, const std::string& text) const {
  regmatch_t m[1];
  return regexec(&re, text.c_str(), 1, m, 0) == 0;
}

// Tries splits from the longest head down. For head a*, trail ab and input "aab" (len 3), h = 2
// matches the head but leaves "b"; h = 1 leaves "ab", so the result is 1, or 2 with walk_back,
// counted as a difference.
int Oracle::head_length(const CompiledRule& rule, const std::string& input, size_t pos,
                        int len) const {
  if (!rule.has_trail) return len;
  int walk = -1;
  for (int h = len; h >= 0; --h) {
    if (!whole_match(rule.head, input.substr(pos, h))) continue;
    if (walk < 0) walk = h;
    if (whole_match(rule.trail, input.substr(pos + h, len - h))) {
      if (!rule.walk_back || walk == h) return h;
      ++walk_differences_;
      return walk;
    }
  }
  return len;  // not reached: a match of the whole has a split
}

// A rule without conditions runs in INITIAL and the inclusive conditions, so an exclusive one must
// be listed by name.
bool Oracle::active(size_t rule, const std::string& condition) const {
  const Rule& r = set_->rules[rule];
  if (!r.conditions.empty()) {
    return std::find(r.conditions.begin(), r.conditions.end(), condition) != r.conditions.end();
  }
  if (condition == "INITIAL") return true;
  return std::find(set_->inclusive.begin(), set_->inclusive.end(), condition) !=
         set_->inclusive.end();
}

bool Oracle::scan(const std::string& original, std::vector<Token>& tokens) const {
  std::string input = set_->case_insensitive ? folded(original) : original;
  std::string condition = "INITIAL";
  size_t pos = 0;
  tokens.clear();
  while (pos < input.size()) {
    // Tested here because each match starts at a pointer into the input, where "^" holds at any
    // position.
    bool at_line_start = pos == 0 || input[pos - 1] == '\n';
    int best = -1;
    int best_len = 0;
    for (size_t i = 0; i < rules_.size(); ++i) {
      const Rule& r = set_->rules[i];
      if (!active(i, condition) || (r.bol && !at_line_start)) continue;
      int len = longest_at(rules_[i]->full, input.c_str() + pos);
      // Strictly greater, so the earlier rule keeps a tie and an empty match never wins.
      if (len > best_len) {
        best = static_cast<int>(i);
        best_len = len;
      }
    }
    if (best < 0) {
      tokens.push_back({0, original.substr(pos, 1)});
      ++pos;
      continue;
    }
    int len = head_length(*rules_[best], input, pos, best_len);
    // The whole match is not empty, but its head can be: a* before trail b at "b". Tokens found so
    // far stay in `tokens`.
    if (len == 0) return false;
    int owner = owner_[best];
    tokens.push_back({owner + 1, original.substr(pos, len)});
    // Moves past the head only, so the trail is scanned again as input.
    pos += len;
    const std::string& target = set_->rules[owner].begin;
    if (!target.empty()) condition = target;
  }
  return true;
}

std::vector<Token> Oracle::in_utf8(const std::vector<Token>& tokens) {
  std::vector<Token> out;
  for (const Token& t : tokens) {
    std::string text = utf8_text(t.text);
    if (t.rule != 0) {
      out.push_back({t.rule, text});
      continue;
    }
    for (char c : text) out.push_back({0, std::string(1, c)});
  }
  return out;
}

std::string Oracle::transcript(const std::vector<Token>& tokens) {
  std::string out;
  char buf[8];
  for (const Token& t : tokens) {
    if (t.rule == 0) {
      out += "D";
    } else {
      out += std::to_string(t.rule);
    }
    // Unsigned, so bytes from 0x80 up print as two digits. Rule 3 with text "ab" gives "3 61 62".
    for (unsigned char c : t.text) {
      snprintf(buf, sizeof buf, " %02x", c);
      out += buf;
    }
    out += "\n";
  }
  return out;
}

}  // namespace gormdiff
