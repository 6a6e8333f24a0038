// Scanners of very many rules: rule numbers past the old bounds of the
// accepting lists (8191 rules, with their trailing-context flags at 0x2000
// and 0x4000) and of the short element types, with REJECT, variable trailing
// context, yymore, start conditions and end-of-file rules after them, and
// ten thousand keywords in the compressed, full and fast tables; the action
// switch of thousands of rules, in blocks, with "|" groups across the blocks'
// edges. One generated scanner per option set, shared by all the inputs of
// its group.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/groups.h"

namespace {

using runtime_test::check_group;
using runtime_test::from_file;
using runtime_test::from_pipe;
using runtime_test::Group;
using runtime_test::Input;
using runtime_test::kCompressed;

// A group built with gcc only: clang -O2 needs about 40 s for the
// action switch of 4,000 rules and minutes for 9,000, gcc a second or two.
Group large_group(std::string spec, std::vector<std::string> options, std::vector<Input> inputs) {
  Group g = runtime_test::group(std::move(spec), std::move(options), std::move(inputs));
  g.gnu_compilers_only = true;
  return g;
}

// A main that prints the number every action returns.
const char* const kPrintTokens = R"(
int main(void)
{
	int t;
	while ( (t = yylex()) != 0 )
		printf("<%d>", t);
	yylex_destroy();
	return 0;
}
)";

std::string token(int number) { return "<" + std::to_string(number) + ">"; }

// Keywords k0 .. k8998 return 10 + their number; k8999 (rule 9000) rejects
// to the identifier rule; the variable trailing-context rule, the quoted
// text built with yymore in its own condition and the end-of-file rules all
// come after rule 9000, so every accepting number past 8192 and the flags of
// the trailing-context entries must stay apart.
std::string nine_thousand_rules() {
  std::string spec = "%x Q\n%%\n";
  for (int i = 0; i < 8999; ++i)
    spec += "k" + std::to_string(i) + "\treturn " + std::to_string(10 + i) + ";\n";
  spec += "k8999\t{ printf(\"[r]\"); REJECT; }\n";
  spec += "x+/y+\t{ printf(\"[vtc:%s]\", yytext); return 3; }\n";
  spec += "\\\"\tBEGIN Q;\n";
  spec += "<Q>[^\"\\n]+\tyymore();\n";
  spec += "<Q>\\\"\t{ printf(\"[q:%s]\", yytext); BEGIN INITIAL; }\n";
  spec += "<Q><<EOF>>\t{ printf(\"[eof-in-q]\"); yyterminate(); }\n";
  spec += "<<EOF>>\t{ printf(\"[eof]\"); yyterminate(); }\n";
  spec += "[a-z][a-z0-9]*\treturn 1;\n";
  spec += "[ \\n]\t;\n";
  spec += ".\treturn 2;\n";
  return spec + "%%\n" + kPrintTokens;
}

TEST(Vocabulary, NineThousandRulesWithRejectAndVariableTrailingContext) {
  std::string every_keyword, every_token;
  for (int i = 0; i < 8999; i += 7) {
    every_keyword += "k" + std::to_string(i) + (i % 10 == 0 ? "\n" : " ");
    every_token += token(10 + i);
  }
  check_group(large_group(
      nine_thousand_rules(), kCompressed,
      {
          from_file("keywords on both sides of rule 8192 and near misses",
                    "k0 k1 k8181 k8182 k8998 k8999 k9000 k01 k89990 kk1",
                    "<10><11><8191><8192><9008>[r]<1><1><1><1><1>[eof]"),
          from_file("variable trailing context, yymore in a condition, a catch-all",
                    "xxyyy xy\n\"ab cd\"\"\"x+",
                    "[vtc:xx]<3><1>[vtc:x]<3><1>[q:ab cd\"][q:\"]<1><2>[eof]"),
          from_file("the end of the file inside the condition", "k5 \"abc", "<15>[eof-in-q]"),
          from_pipe("every seventh keyword through a pipe", every_keyword,
                    every_token + "[eof]"),
      }));
}

// Rule 1 has variable trailing context; the rest are 8,188 copies of "."
// (all but the first never match) and the blank rule, so with the default
// rule there are 8,191 rules and the end-of-buffer action is 8192, exactly
// the old trailing flag: read as a trailing entry, it sent the rule-list
// walk after a head no state has, past the start of the state stack.
TEST(Vocabulary, EndOfBufferActionAtTheOldTrailingFlag) {
  std::string spec = "%%\na+/b+\t{ printf(\"[vtc:%s]\", yytext); return 3; }\n[ \\n]\t;\n";
  for (int i = 0; i < 8188; ++i) spec += ".\treturn " + std::to_string(10 + i) + ";\n";
  check_group(large_group(spec + "%%\n" + kPrintTokens, {""},
                    {
                        from_file("trailing context, then the end of the buffer", "aab zz",
                                  "[vtc:aa]<3><10><10><10>"),
                        from_pipe("the same through a pipe", "aab\nzz\n",
                                  "[vtc:aa]<3><10><10><10>"),
                    }));
}

// Keyword i is "kw", i's four decimal digits written with the letters a to
// j, and "end": with the shared prefixes that makes some 41,000 DFA states,
// past every short element type, in few equivalence classes.
std::string keyword(int i) {
  std::string word = "kw";
  for (int divisor = 1000; divisor > 0; divisor /= 10)
    word += static_cast<char>('a' + i / divisor % 10);
  return word + "end";
}

TEST(Vocabulary, TenThousandKeywordsEachWithItsOwnNumber) {
  std::string spec = "%%\n";
  for (int i = 0; i < 10000; ++i)
    spec += keyword(i) + "\treturn " + std::to_string(10 + i) + ";\n";
  spec += "[a-z]+\treturn 1;\n[ \\n]\t;\n.\treturn 2;\n%%\n";
  std::string keywords, numbers;
  for (int i = 0; i < 10000; ++i) {
    keywords += keyword(i) + (i % 8 == 7 ? "\n" : " ");
    numbers += token(10 + i);
  }
  // Prefixes, extensions, a letter off and five digits: identifiers all.
  const std::string near_misses =
      "kwaaaaen kwaaaaendx kwaaend kwjjjjemd kwbaaaaend kw end kwkaaaend words";
  // Compressed with and without classes, full and fast tables.
  check_group(large_group(spec + kPrintTokens, {"", "-C", "-Cfe", "-CFe"},
                    {
                        from_file("every keyword", keywords, numbers),
                        from_pipe("every keyword through a pipe", keywords, numbers),
                        from_file("near misses", near_misses, "<1><1><1><1><1><1><1><1><1>"),
                        from_file("keywords glued to others", "kwaaaaendkwaaabend kwjjjjend.",
                                  "<1>" + token(10 + 9999) + "<2>"),
                    }));
}

// Some 8,300 rules, so the actions go in blocks of 1,024 numbers. "|" groups
// cross the blocks' edges: b1018 .. b1030 (with a trailing-context rule
// inside, whose give-back code lies between the labels), d1500 .. d3100
// (a whole block of labels and no action of its own) and f in threes. An
// end-of-file rule sits among the rules; break, continue and REJECT in a
// late block.
std::string blocked_rules() {
  std::string spec = "%x Q\n%%\n";
  auto rule = [&spec](const std::string& pattern, const std::string& action) {
    spec += pattern + "\t" + action + "\n";
  };
  auto numbered = [&rule](const char* prefix, int first, int last) {
    for (int i = first; i <= last; ++i)
      rule(prefix + std::to_string(i), "return " + std::to_string(10000 + i) + ";");
  };
  numbered("a", 1, 1017);
  for (int i = 1018; i <= 1030; ++i)
    rule(i == 1026 ? "t1026/x" : "b" + std::to_string(i),
         i < 1030 ? "|" : "{ printf(\"[b:%s]\", yytext); return 2; }");
  numbered("c", 1031, 1499);
  for (int i = 1500; i <= 3100; ++i)
    rule("d" + std::to_string(i), i < 3100 ? "|" : "{ printf(\"[d:%s]\", yytext); return 3; }");
  rule("e3101", "{ printf(\"[r]\"); REJECT; }");
  rule("brk", "{ printf(\"[brk]\"); break; }");
  rule("cont", "{ printf(\"[cont]\"); continue; }");
  rule("\\\"", "BEGIN Q;");
  rule("<Q>[^\"]+", "printf(\"[q:%s]\", yytext);");
  rule("<Q><<EOF>>", "{ printf(\"[eof-q]\"); yyterminate(); }");
  rule("<Q>\\\"", "BEGIN INITIAL;");
  for (int j = 0; j < 1735; ++j)
    for (int k = 0; k < 3; ++k)
      rule("f" + std::to_string(3 * j + k), k < 2 ? "|" : "return " + std::to_string(50000 + j) + ";");
  rule("[a-z][a-z0-9]*", "return 1;");
  rule("[ \\n]", ";");
  rule("<<EOF>>", "{ printf(\"[eof]\"); yyterminate(); }");
  return spec + "%%\n" + kPrintTokens;
}

TEST(Vocabulary, ActionsInBlocksKeepFallThroughJumpsAndEndOfFileRules) {
  std::string f_words, f_tokens;
  for (int i = 0; i < 3 * 1735; i += 5) {
    f_words += "f" + std::to_string(i) + (i % 50 == 0 ? "\n" : " ");
    f_tokens += token(50000 + i / 3);
  }
  // Built as C++ (g++): a jump into another block's switch must pass no
  // initialization there either.
  Group g = large_group(
      blocked_rules(), {"", "-C"},
      {
          from_file("labels on both sides of the first block's edge",
                    "a1 a1017 b1018 b1023 b1024 b1030 t1026x c1031 c1499 a1018",
                    "<10001><11017>[b:b1018]<2>[b:b1023]<2>[b:b1024]<2>[b:b1030]<2>[b:t1026]<2>"
                    "<1><11031><11499><1>[eof]"),
          from_file("a group over a whole block",
                    "d1500 d2047 d2048 d2500 d3071 d3072 d3100 d3101",
                    "[d:d1500]<3>[d:d2047]<3>[d:d2048]<3>[d:d2500]<3>[d:d3071]<3>[d:d3072]<3>"
                    "[d:d3100]<3><1>[eof]"),
          from_file("reject, break and continue, a condition",
                    "e3101 brk cont \"in q\" e3102", "[r]<1>[brk][cont][q:in q]<1>[eof]"),
          from_file("the end of the file in the condition", "a5 \"abc", "<10005>[q:abc][eof-q]"),
          from_pipe("groups of three through a pipe", f_words, f_tokens + "[eof]"),
      });
  g.as_c = false;
  check_group(g);
}

}  // namespace
