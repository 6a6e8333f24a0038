// Scanners whose rules make more NFA states than a 16-bit count holds: the
// construction must give the same DFA as a small store would, so every
// keyword has to come back as its own rule and every near miss as an
// identifier, in each table kind whose tables stay small enough to compile
// quickly; and a full table past the short element range must still move
// to the right states.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "runtime/groups.h"

namespace runtime_test {
namespace {

// Distinct lower-case words of 3 to 12 letters from a fixed sequence.
std::vector<std::string> keywords(size_t count) {
  std::set<std::string> seen;
  std::vector<std::string> words;
  unsigned long long x = 19;
  auto next = [&x] {
    x = x * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<unsigned>(x >> 33);
  };
  while (words.size() < count) {
    std::string w(3 + next() % 10, 'a');
    for (char& c : w) c = static_cast<char>('a' + next() % 26);
    if (seen.insert(w).second) words.push_back(w);
  }
  return words;
}

// 4,000 keywords of one rule each make 38,061 NFA states (the letters, two
// states a rule and the start states) and 22,322 DFA states.
TEST(LargeNfa, EveryKeywordOfASpecificationPastThirtyTwoThousandNfaStates) {
  const std::vector<std::string> words = keywords(4000);
  const std::set<std::string> known(words.begin(), words.end());
  std::string spec = "%%\n";
  std::string text, expected;
  for (size_t i = 0; i < words.size(); ++i) {
    spec += words[i] + "\tprintf(\"%d \", " + std::to_string(i + 1) + ");\n";
    text += words[i] + "\n";
    expected += std::to_string(i + 1) + " \n";
  }
  spec += "[a-z]+\tprintf(\"id \");\n\\n\tECHO;\n.\tprintf(\"? \");\n%%\n";
  spec += kScanAll;

  // Near misses: a keyword with one more letter, and one letter short.
  std::string misses, miss_expected;
  for (size_t i = 0; i < words.size(); i += 7) {
    for (const std::string& w : {words[i] + "q", words[i].substr(0, words[i].size() - 1)}) {
      misses += w + " ";
      miss_expected += known.count(w) ? "" : "id ? ";
      if (known.count(w)) {
        size_t k = 0;
        while (words[k] != w) ++k;
        miss_expected += std::to_string(k + 1) + " ? ";
      }
    }
  }
  misses += "\n";
  miss_expected += "\n";
  // The default, -C and the full and fast tables with classes scan 10,000
  // keywords in Vocabulary.TenThousandKeywordsEachWithItsOwnNumber; the fast
  // table without classes is this test's own.
  check_group(group(spec, {"-F"},
                    {from_file("every keyword", text, expected),
                     from_pipe("near misses", misses, miss_expected)}));
}

// A full table of 32,774 states: its elements are ints. Lines of a and b
// reach states on both sides of 32,767.
TEST(LargeNfa, FullTablePastTheShortRange) {
  check_group(group(std::string("%%\n(a|b)*a(a|b){14}\tprintf(\"<%d>\", (int) yyleng);\n"
                                "[ab]\tECHO;\n\\n\tECHO;\n%%") +
                        kScanAll,
                    {"-Cfe"},
                    {from_file("lines of a and b",
                               "abbbbbbbbbbbbbb\nbbbbbbbbbbbbbbbbbbb\nabbbbbbbbbbbbb\n"
                               "ababababababababab\nbbaabaabbaaabbaaaaaaaabbbaabbaabbbabb\n",
                               "<15>\nbbbbbbbbbbbbbbbbbbb\nabbbbbbbbbbbbb\n<17>b\n<36>b\n")}));
}

}  // namespace
}  // namespace runtime_test
