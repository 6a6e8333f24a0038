// Whole runs in UTF-8 mode over patterns the reader must refuse: malformed
// UTF-8, bad code-point escapes, unknown or unclosed properties, reversed and
// mixed ranges, raw bytes in a negated class. Each ends with its located
// message and status 1 and leaves no code file; the same forms without the
// fault generate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/harness.h"

namespace {

using gorm_test::at;
using gorm_test::GormRun;
using gorm_test::messages;
using gorm_test::run_spec;

struct FaultCase {
  const char* name;
  std::string rule;  // one rule line of section 2, after "%option utf8"
  std::string err;   // the message, located at that line (3)
};

std::string utf8_spec(const std::string& rule) { return "%option utf8\n%%\n" + rule + "\n"; }

TEST(Utf8Faults, BadPatternsFailTheRun) {
  const FaultCase cases[] = {
      {"lone continuation byte", "a\x80  x", "malformed UTF-8 in pattern"},
      {"overlong form", "\xC0\xAF  x", "malformed UTF-8 in pattern"},
      {"surrogate encoded", "\xED\xA0\x80  x", "malformed UTF-8 in pattern"},
      {"beyond U+10FFFF encoded", "\xF4\x90\x80\x80  x", "malformed UTF-8 in pattern"},
      {"byte F5", "\xF5  x", "malformed UTF-8 in pattern"},
      {"truncated in a string", "\"a\xE2\x82\"  x", "malformed UTF-8 in pattern"},
      {"truncated in a class", "[a\xCE]  x", "malformed UTF-8 in pattern"},
      {"escaped malformed", "\\\xE2\x82  x", "malformed UTF-8 in pattern"},
      {"short \\u", "\\u12  x", "bad code point escape \\u12"},
      {"short \\U", "\\U0001F60  x", "bad code point escape \\U0001F60"},
      {"empty braces", "\\u{}  x", "bad code point escape \\u{}"},
      {"seven digits", "\\u{0000041}  x", "bad code point escape \\u{0000041}"},
      {"unclosed braces", "\\u{41 x", "bad code point escape \\u{41"},
      {"surrogate escape", "\\uD800  x", "surrogate code point \\uD800"},
      {"surrogate in braces", "[\\u{DFFF}]  x", "surrogate code point \\u{DFFF}"},
      {"beyond U+10FFFF", "\\u{110000}  x", "code point \\u{110000} beyond U+10FFFF"},
      {"beyond U+10FFFF, eight digits", "\\UFFFFFFFF  x",
       "code point \\UFFFFFFFF beyond U+10FFFF"},
      {"unknown property", "\\p{Klingon}  x", "unknown property \\p{Klingon}"},
      {"unknown property in a class", "[a\\P{NoSuch}]  x", "unknown property \\P{NoSuch}"},
      {"property without its end", "\\p{L  x", "missing } after \\p{L"},
      {"property without its brace", "\\pL  x", "missing { after \\p"},
      {"reversed range", "[\\u0400-\\u0300]  x", "negative range in character class"},
      {"reversed literal range", "[я-а]  x", "negative range in character class"},
      {"property ends a range", "[a-\\p{L}]  x", "\\p{L} cannot be an end of a range"},
      {"property begins a range", "[\\p{L}-\\p{N}]  x", "\\p{L} cannot be an end of a range"},
      {"named class before a property", "[[:alpha:]-\\p{L}]  x",
       "[:alpha:] cannot be an end of a range"},
      {"property in a string", "\"a\\p{L}\"  x", "property \\p{L} inside a quoted string"},
      {"raw byte and code point", "[\\x80-é]  x", "a range cannot join a raw byte and a code point"},
      {"raw byte in a negated class", "[^a\\xC3]  x", "raw byte \\xC3 in a negated class"},
  };
  for (const FaultCase& c : cases) {
    GormRun run = run_spec(utf8_spec(c.rule));
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(messages(run).rfind(at(3, c.err), 0), 0u) << messages(run);
    EXPECT_EQ(run.new_files(), std::vector<std::string>{}) << "a code file was left behind";
  }
}

// The forms next to the faults, and non-ASCII text outside patterns (in an
// action, a comment, section 3), generate; without UTF-8 mode the escapes
// keep their byte meaning and a non-ASCII pattern is its bytes.
TEST(Utf8Faults, WellFormedCounterpartsSucceed) {
  const std::string rules =
      "\\u0041\\U0001F600\\u{10FFFF}  x\n"
      "[\\u0300-\\u0400\\p{Greek}[:alpha:]\\x80-\\xFF]  y /* é */\n"
      "\"a€\"|\\é|\\P{L}  printf(\"€\");\n"
      "[^\\p{Script=Latin}\\n]|\\p{Name=GREEK SMALL LETTER ALPHA}  z\n"
      "%%\n/* ü */\n";
  GormRun utf8 = run_spec("%option utf8\n%%\n" + rules);
  EXPECT_EQ(utf8.status, 0) << messages(utf8);
  EXPECT_EQ(messages(utf8), "");
  // -v names the Unicode data in UTF-8 mode only.
  GormRun verbose = run_spec("%%\n\\p{L}  x\n", {"-U", "-v"});
  EXPECT_EQ(verbose.status, 0) << messages(verbose);
  std::string report = messages(verbose);
  size_t start = report.find("\n  Unicode ");
  ASSERT_NE(start, std::string::npos) << report;
  std::string line = report.substr(start + 1, report.find('\n', start + 1) - start - 1);
  EXPECT_EQ(line.substr(line.size() - 11), " data (ICU)") << line;
  GormRun bytes = run_spec("%%\n\\u12 x\n\\pL x\n[a\\xC3]  x\né  y\n");
  EXPECT_EQ(bytes.status, 0) << messages(bytes);
  EXPECT_EQ(messages(run_spec("%%\na  x\n", {"-v"})).find("Unicode"), std::string::npos);
}

}  // namespace
