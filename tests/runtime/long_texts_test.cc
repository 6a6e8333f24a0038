// Texts of the specification far longer than the reader's input buffer: a
// 100,000-character definition used in a rule, a definition name and a start
// condition of 10,000 characters each, and an action of about 1 MB (plain
// code, a string and a comment). Every scanner is generated, built and run.
#include <gtest/gtest.h>

#include <string>

#include "runtime/groups.h"

namespace {

using runtime_test::check_group;
using runtime_test::from_file;
using runtime_test::group;
using runtime_test::kScanAll;

std::string repeated(const std::string& piece, size_t length) {
  std::string text;
  while (text.size() < length) text += piece;
  return text;
}

std::string long_texts_spec() {
  const std::string definition_name = "D" + std::string(9999, 'd');
  const std::string condition = "S" + std::string(9999, 's');
  // One class of the letters a to f and x, written 25,000 times over.
  const std::string definition = "[" + repeated("a-fx", 99998) + "]";
  // Strings of at most 4,095 characters, the length C compilers must take.
  std::string strings, sizes = "0";
  for (int i = 0; i < 90; ++i) {
    std::string name = "t" + std::to_string(i);
    strings += "static const char " + name + "[] = \"" + std::string(4000, 't') + "\"; ";
    sizes += " + sizeof " + name;
  }
  const std::string action = "{ int n = 0; " + repeated("n = n + 1; ", 100000) + strings + "/* " +
                             std::string(540000, 'c') + " */ printf(\"<long:%d:%d>\", n, (int) (" +
                             sizes + ")); BEGIN(INITIAL); }";
  return "%x " + condition + "\n" + definition_name + "\t" + definition + "\n%%\n" + "{" +
         definition_name + "}+\tprintf(\"<word:%s>\", yytext);\n" + "go\tBEGIN(" + condition +
         ");\n" + "<" + condition + ">[a-z]+\t" + action + "\n" + "<" + condition +
         ">.|\\n\tECHO;\n" + ".|\\n\tECHO;\n%%" + kScanAll;
}

TEST(LongTexts, DefinitionsNamesAndActionsOfAnyLength) {
  check_group(group(long_texts_spec(), {"", "-F"},
                    {
                        from_file("every long text in use", "abc go hello xyz\nfed\n",
                                  "<word:abc>  <long:9091:360090> <word:x>yz\n<word:fed>\n"),
                    }));
}

}  // namespace
