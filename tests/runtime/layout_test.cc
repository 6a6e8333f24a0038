// Scanners whose DFA is large enough for the locality layout (states
// renumbered depth first, rows placed again in that order): the
// rule (a|b)*a(a|b){15} alone makes some 65,000 states, and random words of
// a and b walk paths all over them. Each group checks the tables against a
// model of the rules, with backing up, REJECT, variable trailing context,
// yymore, start conditions and end-of-file rules beside them, in every
// compressed kind (interactive ones too). One generated scanner per option
// set, shared by all the inputs of its group.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/groups.h"

namespace {

using runtime_test::check_group;
using runtime_test::from_file;
using runtime_test::from_pipe;
using runtime_test::generate;
using runtime_test::Group;
using runtime_test::kCompressed;

// Rules shared by both specifications after the long rule and its action.
const char* const kCommonRules =
    "[ab]\tprintf(\"[%s]\", yytext);\n"
    "\\\"\tBEGIN Q;\n"
    "<Q>[^\"\\n]+\tyymore();\n"
    "<Q>\\\"\t{ printf(\"[q:%s]\", yytext); BEGIN INITIAL; }\n"
    "<Q><<EOF>>\t{ printf(\"[eof-in-q]\"); yyterminate(); }\n"
    "<<EOF>>\t{ printf(\"[eof]\"); yyterminate(); }\n"
    "[ \\n]\t;\n"
    ".\tprintf(\"[.%s]\", yytext);\n";

std::string spec_with(const std::string& long_action, const std::string& more_rules) {
  return "%x Q\n%%\n(a|b)*a(a|b){15}\t" + long_action + "\n" + more_rules + kCommonRules + "%%\n" +
         runtime_test::kScanAll;
}

// Words of a and b, 1 to 30 letters, from a fixed generator: most of them
// end in states no other word reaches.
std::vector<std::string> random_words(int count) {
  std::vector<std::string> words;
  uint32_t x = 20261226;
  for (int i = 0; i < count; ++i) {
    x = x * 1103515245u + 12345u;
    int length = 1 + static_cast<int>(x >> 16) % 30;
    std::string word;
    for (int k = 0; k < length; ++k) {
      x = x * 1103515245u + 12345u;
      word += (x >> 16) % 3 == 0 ? 'b' : 'a';
    }
    words.push_back(word);
  }
  return words;
}

// The lengths the long rule matches at position p of `word`, longest first:
// at least 16, with an a 16 letters before the end.
std::vector<int> long_matches(const std::string& word, size_t p) {
  std::vector<int> lengths;
  for (size_t length = word.size() - p; length >= 16; --length)
    if (word[p + length - 16] == 'a') lengths.push_back(static_cast<int>(length));
  return lengths;
}

// Without REJECT: the longest match wins, else one letter.
std::string expected_plain(const std::string& word) {
  std::string out;
  for (size_t p = 0; p < word.size();) {
    std::vector<int> lengths = long_matches(word, p);
    if (lengths.empty()) {
      out += std::string("[") + word[p] + "]";
      ++p;
    } else {
      out += "[L" + std::to_string(lengths[0]) + "]";
      p += static_cast<size_t>(lengths[0]);
    }
  }
  return out;
}

// The long rule rejects every match: each length is tried, longest first,
// then the one-letter rule takes the letter.
std::string expected_rejecting(const std::string& word) {
  std::string out;
  for (size_t p = 0; p < word.size(); ++p) {
    for (int length : long_matches(word, p)) out += "[L" + std::to_string(length) + "]";
    out += std::string("[") + word[p] + "]";
  }
  return out;
}

struct Text {
  std::string input, plain, rejecting;
};

Text word_text(int count) {
  Text text;
  int k = 0;
  for (const std::string& word : random_words(count)) {
    text.input += word + (++k % 8 == 0 ? "\n" : " ");
    text.plain += expected_plain(word);
    text.rejecting += expected_rejecting(word);
  }
  return text;
}

// The DFA of `spec` is past the size where the locality layout starts
// (LOCALITY_LAYOUT_STATES, 65,536 states), as gorm -v counts it.
void expect_locality_layout(const std::string& spec) {
  runtime_test::Generated generated = generate(spec, "-v");
  ASSERT_TRUE(generated.ok) << generated.gorm_error;
  std::istringstream report(generated.gorm_error);
  int states = 0;
  for (std::string line; std::getline(report, line);)
    if (line.find(" DFA states (") != std::string::npos) states = std::stoi(line);
  EXPECT_GE(states, 65536) << generated.gorm_error;
  runtime_test::remove_generated(generated);
}

Group gcc_group(std::string spec, std::vector<runtime_test::Input> inputs) {
  Group g = runtime_test::group(std::move(spec), kCompressed, std::move(inputs));
  g.gnu_compilers_only = true;
  return g;
}

// Backing up after a longest match, fixed trailing context, yymore in an
// exclusive condition and the end-of-file rules.
TEST(LocalityLayout, LongestMatchesOverManyStates) {
  std::string spec =
      spec_with("printf(\"[L%d]\", (int) yyleng);", "c/de\tprintf(\"[c-before-de]\");\n");
  expect_locality_layout(spec);
  Text words = word_text(400);
  check_group(gcc_group(
      spec, {
                from_file("random words of a and b", words.input, words.plain + "[eof]"),
                from_pipe("the same through a pipe", words.input, words.plain + "[eof]"),
                from_file("backing up, trailing context, yymore, the end inside a condition",
                          "abbbbbbbbbbbbbbbbb cde cd \"x y\"z \"open",
                          "[L16][b][b][c-before-de][.d][.e][.c][.d][q:x y\"][.z][eof-in-q]"),
            }));
}

// REJECT on every long match, and a variable trailing context.
TEST(LocalityLayout, RejectAndVariableTrailingContextOverManyStates) {
  std::string spec = spec_with("{ printf(\"[L%d]\", (int) yyleng); REJECT; }",
                               "x+/y+\tprintf(\"[vtc:%s]\", yytext);\n");
  expect_locality_layout(spec);
  Text words = word_text(150);
  check_group(gcc_group(
      spec, {
                from_file("random words of a and b", words.input, words.rejecting + "[eof]"),
                from_file("trailing context, yymore, the end inside a condition",
                          "xxyy aaaaaaaaaaaaaaaaa \"p q\" \"r",
                          "[vtc:xx][.y][.y]" + expected_rejecting("aaaaaaaaaaaaaaaaa") +
                              "[q:p q\"][eof-in-q]"),
            }));
}

}  // namespace
