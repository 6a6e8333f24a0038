// The runtime of generated scanners: small specifications, one per group of
// features, each generated with the table kinds and options that apply,
// compiled as C and as C++ with gcc and clang under -Werror (the builds that
// run with AddressSanitizer and UndefinedBehaviorSanitizer), and run on
// inputs whose output is compared with the expected text.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "e2e/harness.h"
#include "runtime/groups.h"
#include "runtime/scanner_build.h"

namespace {

using runtime_test::Build;
using runtime_test::bytes;
using runtime_test::check_group;
using runtime_test::Compiler;
using runtime_test::Execution;
using runtime_test::failing;
using runtime_test::from_file;
using runtime_test::from_pipe;
using runtime_test::Generated;
using runtime_test::group;
using runtime_test::Group;
using runtime_test::Input;
using runtime_test::kAllTables;
using runtime_test::kCompressed;
using runtime_test::kScanAll;
using runtime_test::Language;
using runtime_test::plus;

// Tokens, yytext and yyleng, ECHO of the default rule, inclusive and
// exclusive start conditions, ^ and $, fixed trailing context, an
// end-of-file rule of one condition, NUL bytes in the input.
const char* const kBasicsSpec = R"SPEC(%s PAREN
%x STR
%%
^"#".*		printf("<dir:%s>", yytext);
"("		{ BEGIN PAREN; printf("<open:%d>", YY_START); }
<PAREN>")"	{ BEGIN INITIAL; printf("<close:%d>", YY_START); }
<PAREN>[a-z]+	printf("<p:%s>", yytext);
\"		{ BEGIN STR; printf("<str"); }
<STR>[^"\n]+	printf(":%s", yytext);
<STR>\"		{ BEGIN INITIAL; printf(">"); }
<STR><<EOF>>	{ printf("<unterminated>"); yyterminate(); }
[0-9]+/"px"	printf("<px:%s>", yytext);
[0-9]+		printf("<num:%s:%d>", yytext, yyleng);
^x		printf("<bol-x>");
[a-z]+		printf("<id:%s>", yytext);
end$		printf("<eol>");
a\0b		printf("<a-nul-b>");
\0		printf("<nul>");
[ \t]+		;
%%)SPEC";

TEST(Runtime, TokensLinesAndNulBytesWithEveryTableKind) {
  const std::string mixed = "#define x\nx = (ab x) 12px 7 end\n\"q w\" xend\n";
  const std::string mixed_out =
      "<dir:#define x>\n<bol-x>=<open:1><p:ab><p:x><close:0><px:12><id:px><num:7:1><eol>\n"
      "<str:q w><id:xend>\n";
  check_group(
      group(std::string(kBasicsSpec) + kScanAll, plus(kAllTables, {"-I", "-i", "-Cm -I"}),
            {
                from_file("an empty file", "", ""),
                from_file("no final newline", "abc 12", "<id:abc><num:12:2>"),
                from_file("mixed", mixed, mixed_out),
                from_pipe("mixed through a pipe", mixed, mixed_out),
                from_file("NUL bytes", bytes("a\0b\0\0c\0", 7), "<a-nul-b><nul><nul><id:c><nul>"),
                from_file("line starts", "x\nx x\n\nx", "<bol-x>\n<bol-x><id:x>\n\n<bol-x>"),
                from_file("an unterminated string", "\"abc", "<str:abc<unterminated>"),
            }));
}

// -i: the patterns match either case; yytext keeps the input's.
TEST(Runtime, CaseInsensitive) {
  check_group(
      group("%%\nabc\tprintf(\"<abc:%s>\", yytext);\n[a-z]+\tprintf(\"<%s>\", yytext);\n%%" +
                std::string(kScanAll),
            {"-i", "-i -f", "-i -CF", "-i -C"},
            {from_file("mixed case", "ABC aBc Zz\n", "<abc:ABC> <abc:aBc> <Zz>\n")}));
}

// input(), unput(), yyless() and yymore(): yytext stays the token's text,
// line starts stay right, push-back makes room, input() reads on past the
// end of the buffer.
const char* const kTextSpec = R"SPEC(%%
"/*"		{
		int c, prev = 0;
		while ( (c = input()) != EOF )
			{
			if ( prev == '*' && c == '/' )
				break;
			prev = c;
			}
		printf("<comment:%s:%d>", yytext, c == EOF ? -1 : 0);
		}
less[a-z]*	{ printf("<less:%s>", yytext); yyless(4); printf("<%s:%d>", yytext, yyleng); }
"dup"		{ printf("<dup>"); unput('x'); unput('y'); printf("<%s>", yytext); }
rev[a-z]*	{
		int i;
		for ( i = yyleng - 1; i >= 3; --i )
			unput(yytext[i]);
		printf("<rev:%s>", yytext);
		}
"grow"		{ int i; for ( i = 0; i < 20000; ++i ) unput('q'); }
q+		printf("<q:%d>", yyleng);
more		yymore();
"nl"\n		{ unput('@'); printf("<nl>"); }
"bol"		{ unput('@'); unput('\n'); }
^"@"		printf("<bol-at>");
"@"		printf("<at>");
[a-z]+		printf("<id:%s:%d>", yytext, yyleng);
\n		ECHO;
" "		;
%%)SPEC";

TEST(Runtime, InputUnputYylessYymore) {
  const std::string long_comment = "/*" + std::string(100000, 'x') + "*/w";
  check_group(group(
      std::string(kTextSpec) + kScanAll, plus(kAllTables, {"-I"}),
      {
          from_file("comments", "a /* x */ b /* y",
                    "<id:a:1><comment:/*:0><id:b:1><comment:/*:-1>"),
          from_file("a comment longer than the buffer", long_comment, "<comment:/*:0><id:w:1>"),
          from_file("a NUL read by input()", bytes("/*\0*/z", 6), "<comment:/*:0><id:z:1>"),
          from_file("yyless", "lesson", "<less:lesson><less:4><id:on:2>"),
          from_file("unput", "dup z", "<dup><dup><id:yx:2><id:z:1>"),
          from_file("pushing back the token's own text", "revabc", "<rev:revabc><id:abc:3>"),
          from_file("a long push-back", "grow", "<q:20000>"),
          from_file("yymore", "moreover more", "<id:moreover:8>"),
          from_file("line starts after unput", "nl\nz x bol y x@",
                    "<nl><bol-at><id:z:1><id:x:1>\n<bol-at><id:y:1><id:x:1><at>"),
          from_pipe("through a pipe", "a /* x\ny */ lesson\n",
                    "<id:a:1><comment:/*:0><less:lesson><less:4><id:on:2>\n"),
      }));
}

// A ^ rule after yymore() text: the line start is the match's, not the
// text's, also when the state is recomputed at a NUL.
TEST(Runtime, LineStartAfterYymoreText) {
  check_group(group(
      "%%\na\tyymore();\n^b\\0\tprintf(\"<bol>\");\nb\\0\tprintf(\"<mid>\");\n"
      ".|\\n\t;\n%%" +
          std::string(kScanAll),
      kAllTables,
      {from_file("a NUL after yymore() text", bytes("\nab\0 xb\0\nb\0", 11), "<mid><mid><bol>")}));
}

// REJECT, variable trailing context and yymore() together (compressed
// tables only); the state stack of REJECT across buffer refills.
const char* const kRejectSpec = R"SPEC(%%
abc	{ printf("[abc]"); REJECT; }
ab	{ printf("[ab]"); REJECT; }
a	printf("[a]");
x+/y+z	printf("[vtc:%s]", yytext);
u[0-9]+	{ printf("[u:%s]", yytext); REJECT; }
[a-z][0-9]*	printf("[w:%s]", yytext);
more	{ printf("[more]"); yymore(); }
\n	ECHO;
%%)SPEC";

TEST(Runtime, RejectAndVariableTrailingContext) {
  std::string many, many_out;
  for (int i = 0; i < 6000; ++i) {
    many += "abc ";
    many_out += "[abc][ab][a][w:b][w:c] ";
  }
  check_group(
      group(std::string(kRejectSpec) + kScanAll, plus(kCompressed, {"-Cm -I"}),
            {
                from_file("REJECT", "abcq u12", "[abc][ab][a][w:b][w:c][w:q] [u:u12][w:u12]"),
                from_file("variable trailing context", "xxyyyz xxyz x",
                          "[vtc:xx][w:y][w:y][w:y][w:z] [vtc:xx][w:y][w:z] [w:x]"),
                from_file("yymore", "moremorex\n", "[more][more][w:moremorex]\n"),
                from_file("a NUL", bytes("ab\0ab", 5), bytes("[ab][a][w:b]\0[ab][a][w:b]", 25)),
                from_file("many tokens", many, many_out),
                from_pipe("many tokens through a pipe", many, many_out),
            }));
}

// Rules whose text is empty once their trailing context is given back keep
// the first character of the trailing context, so the scanner always reads
// on; such a scanner used to match the same empty text for ever, which the
// guard in the actions turns into a quick failure. Fixed trails (after a
// head that can be empty, and "$") in every table kind, variable trailing
// context in the compressed ones.
const char* const kEmptyTextGuard = R"SPEC(%{
#include <stdlib.h>
static int matches = 0;
#define ONCE_MORE if ( ++matches > 1000 ) { printf("<loop>"); exit(3); }
static void show(const char *rule)
{
	const char *p;
	printf("<%s:", rule);
	for ( p = yytext; *p; ++p )
		putchar(*p == '\n' ? '~' : *p);
	printf(">");
}
%}
%%
)SPEC";

TEST(Runtime, TrailingContextThatCanLeaveTheTextEmpty) {
  check_group(group(std::string(kEmptyTextGuard) +
                        "a*/\"bc\"\t{ ONCE_MORE show(\"head\"); }\n"
                        "\"x\"?$\t{ ONCE_MORE show(\"eol\"); }\n"
                        "\\n*/\".\"\t{ ONCE_MORE show(\"nl\"); }\n"
                        "[a-z.]\tprintf(\"(%s)\", yytext);\n"
                        "\\n\tprintf(\"|\");\n%%" +
                        kScanAll,
                    plus(kAllTables, {"-I"}),
                    {
                        from_file("a head that matched nothing", "bc", "<head:b>(c)"),
                        from_file("a head that matched", "aabc", "<head:aa><head:b>(c)"),
                        from_file("a lone newline", "\n", "<eol:~>"),
                        from_file("newlines after an x", "x\n\n", "<eol:x><eol:~><eol:~>"),
                        from_pipe("through a pipe", "x\n\n", "<eol:x><eol:~><eol:~>"),
                        from_file("newlines before a dot", "\n\n.x", "<nl:~~><nl:.>(x)"),
                    }));
  check_group(
      group(std::string(kEmptyTextGuard) +
                "a*/b+\t{ ONCE_MORE show(\"v\"); }\n"
                "z\t|\n"
                "c*$\t{ ONCE_MORE show(\"bar\"); }\n"
                "\\n\tprintf(\"|\");\n"
                ".\tprintf(\"(%s)\", yytext);\n%%" +
                kScanAll,
            kCompressed,
            {
                from_file("empty heads", "bb\n", "<v:b><v:b><bar:~>"),
                from_file("heads that matched", "abb ccc\n", "<v:a><v:b><v:b>( )<bar:ccc><bar:~>"),
                from_file("the rule sharing the action", "z\n", "<bar:z><bar:~>"),
            }));
}

// Tokens of any length: without REJECT the buffer grows.
const char* const kLongSpec = R"SPEC(%%
[a-z]+	printf("[%d]", yyleng);
[0-9]+	printf("<%d:%c%c>", yyleng, yytext[0], yytext[yyleng - 1]);
\n	ECHO;
" "	;
%%)SPEC";

std::string long_tokens() {
  return std::string(1000000, 'q') + " z\n" + std::string(16383, 'r') + " " +
         std::string(16384, 'r') + " " + std::string(16385, 'r') + " end\n" + "1" +
         std::string(8190, '0') + "2 " + "3" + std::string(8191, '0') + "4";
}
const char* const kLongOut = "[1000000][1]\n[16383][16384][16385][3]\n<8192:12><8193:34>";

TEST(Runtime, LongTokens) {
  check_group(group(std::string(kLongSpec) + kScanAll, plus(kAllTables, {"-I"}),
                    {
                        from_file("from a file", long_tokens(), kLongOut),
                        from_pipe("through a pipe", long_tokens(), kLongOut),
                    }));
}

// Comments and strings, whose bodies -G skips a block of bytes at a time:
// bodies of every length up to three blocks (so the byte that ends one falls
// on every place of a block), comments that end near the buffer's refills, NULs
// inside a string (the end mark of the buffer is NUL too), and a comment and
// a string of 20,000 bytes. Each token prints its length.
const char* const kSkipSpec = R"SPEC(%%
"/*"[^*]*"*"+([^*/][^*]*"*"+)*"/"	printf("<c%d>", yyleng);
\"[^"\n]*\"	printf("<s%d>", yyleng);
\n	printf("\n");
.	printf("<%c>", yytext[0]);
%%)SPEC";

TEST(Runtime, LongCommentsAndStringsSkippedAhead) {
  std::string text, expected;
  for (int n = 0; n <= 48; ++n) {
    std::string body(static_cast<size_t>(n), 'x');
    if (n % 5 == 4) body[static_cast<size_t>(n / 2)] = '*';
    text += "/*" + body + "*/\"" + std::string(static_cast<size_t>(n), 'y') + "\"\n";
    expected += "<c" + std::to_string(n + 4) + "><s" + std::to_string(n + 2) + ">\n";
  }
  for (size_t end : {8190, 8200, 16383, 16400, 24575, 24600}) {
    size_t body = end - text.size() - 1;  // the comment's last byte at `end`
    text += "/*" + std::string(body - 2, 'z') + "*/\n";
    expected += "<c" + std::to_string(body + 2) + ">\n";
  }
  text += "\"ab" + std::string(1, '\0') + "cd" + std::string(3, '\0') + "\"\n";
  expected += "<s10>\n";
  text += "/*" + std::string(20000, '-') + "*/\"" + std::string(20000, '=') + "\"x";
  expected += "<c20004><s20002><x>";
  check_group(group(
      std::string(kSkipSpec) + kScanAll, {"-G", "-Cf"},
      {from_file("from a file", text, expected), from_pipe("through a pipe", text, expected)}));
}

// With REJECT the state stack has room for a buffer's worth of text, and a
// token longer than that ends the scan.
TEST(Runtime, LongTokensWithReject) {
  const std::string overflow = "fatal error - scanner input buffer overflow\n";
  std::string spec = kLongSpec;
  spec.insert(spec.find("[a-z]+"),
              "grow\t{ int i; for ( i = 0; i < 20000; ++i ) unput( 'q' ); }\n");
  spec.insert(spec.rfind("%%"), "x\tREJECT;\n");
  check_group(group(
      spec + kScanAll, {"", "-C", "-I"},
      {
          from_file("tokens that fit", std::string(16000, 'a') + " b", "[16000][1]"),
          failing("a token longer than the buffer", std::string(1000000, 'q'), "", 1, overflow),
          failing("the same through a pipe", std::string(20000, 'q'), "", 1, overflow),
          failing("a push-back longer than the buffer", "grow", "", 1,
                  "gorm scanner push-back overflow\n"),
      }));
}

// ^ at line starts that fall on the places where the buffer is refilled.
std::string line_starts_input() {
  std::string text = std::string(8191, '.') + "\n" + "x." + std::string(8189, '.') + "xx\n";
  for (int i = 0; i < 3000; ++i) text += std::string(i % 17, '.') + "x" + (i % 3 ? "x\n" : "\n");
  return text + "x";
}

// The output of the ^x rules below: B for an x at a line start.
std::string line_starts_output(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') out += '\n';
    if (text[i] == 'x') out += (i == 0 || text[i - 1] == '\n') ? 'B' : 'x';
  }
  return out;
}

TEST(Runtime, LineStartsAcrossRefills) {
  std::string text = line_starts_input();
  std::string out = line_starts_output(text);
  // -L too: without line directives between them, the generated start-state
  // lines and the skeleton's loop must still be indented as they nest.
  check_group(group("%%\n^x\tputchar('B');\nx\tputchar('x');\n.\t;\n%%" + std::string(kScanAll),
                    plus(kAllTables, {"-I", "-L", "-L -f"}),
                    {from_file("from a file", text, out), from_pipe("through a pipe", text, out)}));
}

// ------------------------------------------- NULs and the highest classes

using MatchLength = std::function<size_t(const std::string&, size_t)>;
using BytePredicate = std::function<bool(unsigned char)>;

// A rule of the table-bounds scanners: its pattern, and the length of its
// match at a position of a text (0 when it does not match there).
struct BoundsRule {
  std::string pattern;
  MatchLength match;
};

// What a scanner of `rules` writes, by a slow reference: at each position the
// longest match (the first rule on a tie) as "<rule:text>", or the default
// rule's echo of one byte where no rule matches.
std::string reference_scan(const std::vector<BoundsRule>& rules, const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    size_t best = 0, rule = 0;
    for (size_t r = 0; r < rules.size(); ++r) {
      size_t n = rules[r].match(text, i);
      if (n > best) best = n, rule = r + 1;
    }
    if (best == 0) {
      out += text[i++];
      continue;
    }
    out += "<" + std::to_string(rule) + ":" + text.substr(i, best) + ">";
    i += best;
  }
  return out;
}

std::string bounds_spec(const std::vector<BoundsRule>& rules) {
  std::string spec = "%%\n";
  for (size_t r = 0; r < rules.size(); ++r)
    spec += rules[r].pattern + "\t{ printf(\"<" + std::to_string(r + 1) +
            ":\"); ECHO; printf(\">\"); }\n";
  return spec + "%%" + kScanAll;
}

// The length of the run of bytes from i that satisfy `in`.
MatchLength run_of(BytePredicate in) {
  return [in](const std::string& t, size_t i) {
    size_t j = i;
    while (j < t.size() && in(static_cast<unsigned char>(t[j]))) ++j;
    return j - i;
  };
}

// 2 when the bytes at i and i + 1 satisfy `first` and `second`.
MatchLength pair_of(BytePredicate first, BytePredicate second) {
  return [first, second](const std::string& t, size_t i) -> size_t {
    if (i + 1 >= t.size()) return 0;
    return first(static_cast<unsigned char>(t[i])) && second(static_cast<unsigned char>(t[i + 1]))
               ? 2
               : 0;
  };
}

BytePredicate byte_is(unsigned char c) {
  return [c](unsigned char b) { return b == c; };
}

// The character class of the bytes with bit k set, as ranges of \x escapes.
std::string bit_class(int k) {
  std::string text = "[";
  for (int low = 1 << k; low < 256; low += 2 << k) {
    int high = low + (1 << k) - 1;
    char range[16];
    snprintf(range, sizeof range, low == high ? "\\x%02x" : "\\x%02x-\\x%02x", low, high);
    text += range;
  }
  return text + "]";
}

// The inputs of the table-bounds test.
struct BoundsInput {
  std::string name;
  std::string text;
  bool through_pipe = false;
};

// Bytes that make one-byte tokens in every table-bounds scanner.
std::string filler(size_t size) {
  std::string text;
  for (size_t i = 0; i < size; ++i) text += i % 2 == 0 ? '\x01' : '\x02';
  return text;
}

// Every pair of a NUL and a byte, then every byte once; single bytes as the
// whole input; a NUL and 0xff just before, at and just after the first and
// the second refill: a scanner reads a file in pieces of YY_READ_BUF_SIZE
// (8192 bytes) into a buffer of YY_BUF_SIZE (16384), so with short tokens
// its end mark falls after every 8192 bytes of input; runs of NULs across
// those refills (one token of the \0+ rule), from a file and through a pipe.
std::vector<BoundsInput> bounds_inputs() {
  std::string pairs;
  for (int x = 0; x < 256; ++x) pairs += std::string(1, '\0') + static_cast<char>(x);
  for (int x = 0; x < 256; ++x) pairs += std::string(1, static_cast<char>(x)) + '\0';
  for (int x = 0; x < 256; ++x) pairs += static_cast<char>(x);
  std::vector<BoundsInput> inputs = {
      {"00 xx and xx 00 for every xx, then every byte", pairs},
      {"a NUL alone", std::string(1, '\0')},
      {"0xff alone", "\xff"},
      {"a NUL and 0xff alone", bytes("\0\xff", 2)},
  };
  for (size_t at : {8191, 8192, 8193, 16383, 16384, 16385})
    inputs.push_back(
        {"a NUL at offset " + std::to_string(at), filler(at) + bytes("\0\xff", 2) + filler(301)});
  std::string nul_runs = filler(7000) + std::string(3000, '\0') + "\xff" + filler(4999) +
                         std::string(3000, '\0') + "\xff" + filler(9);
  inputs.push_back({"runs of 3000 NULs across the first two refills", nul_runs});
  inputs.push_back({"the same through a pipe", nul_runs, true});
  return inputs;
}

// "" when `out` is `expected`, else where they part.
std::string first_difference(const std::string& out, const std::string& expected) {
  if (out == expected) return "";
  size_t at = 0;
  while (at < out.size() && at < expected.size() && out[at] == expected[at]) ++at;
  return "the output (" + std::to_string(out.size()) + " bytes) differs from the expected (" +
         std::to_string(expected.size()) + " bytes) at byte " + std::to_string(at);
}

// Every scanner, in every table kind, stays inside its tables (the
// sanitizers check each read) and scans on to the end, whatever byte follows
// or precedes a NUL: a NUL takes the fast matcher into its end-of-buffer
// pseudo-state, which still reads the class of the byte after it, and the
// highest classes index furthest into every row. The scanners: the empty
// rules section (the output is the input); a few rules with NULs in them
// and NUL alone in the highest of eight classes (so -Cfe gives NUL a table
// of its own); rules over the sets of bytes with bit k set, which give every
// byte a class of its own. Each is built once as C and once as C++, with the
// sanitizers, and runs every input.
TEST(Runtime, NulBytesAndTheHighestClassesStayInsideTheTables) {
  const std::vector<BoundsRule> nul_rules = {
      {"\\0+", run_of(byte_is(0))},
      {"a\\0", pair_of(byte_is('a'), byte_is(0))},
      {"[\\x80-\\xff]+", run_of([](unsigned char b) { return b >= 0x80; })},
      {"[a-z]+", run_of([](unsigned char b) { return b >= 'a' && b <= 'z'; })},
      {"[\\0\\x01][x.]", pair_of([](unsigned char b) { return b <= 1; },
                                 [](unsigned char b) { return b == 'x' || b == '.'; })},
  };
  auto bit = [](int k) -> BytePredicate { return [k](unsigned char b) { return (b >> k) & 1; }; };
  std::string bit_by_bit;
  for (int k = 0; k < 8; ++k) bit_by_bit += bit_class(k);
  const std::vector<BoundsRule> bit_rules = {
      {bit_by_bit,
       [bit](const std::string& t, size_t i) -> size_t {
         for (int k = 0; k < 8; ++k)
           if (i + k >= t.size() || !bit(k)(static_cast<unsigned char>(t[i + k]))) return 0;
         return 8;
       }},
      {bit_class(7) + "+", run_of(bit(7))},
      {bit_class(0),
       [bit](const std::string& t, size_t i) -> size_t {
         return bit(0)(static_cast<unsigned char>(t[i])) ? 1 : 0;
       }},
  };
  const std::vector<std::vector<BoundsRule>> specs = {{}, nul_rules, bit_rules};
  const std::vector<BoundsInput> inputs = bounds_inputs();

  const Compiler* c = runtime_test::find_compiler(Language::C, "gcc");
  const Compiler* cxx = runtime_test::find_compiler(Language::Cxx, "clang");
  if (c != nullptr && !c->sanitizers) c = nullptr;
  if (cxx != nullptr && !cxx->sanitizers) cxx = nullptr;
  if (c == nullptr && cxx == nullptr) GTEST_SKIP() << "no compiler builds with the sanitizers";
  std::vector<Generated> generated;
  std::vector<Build> builds;
  std::vector<size_t> spec_of_build;
  int index = 0;
  for (size_t s = 0; s < specs.size(); ++s) {
    for (const std::string& options : kAllTables) {
      Generated g = runtime_test::generate(bounds_spec(specs[s]), options);
      ASSERT_TRUE(g.ok) << "gorm " << options << ":\n" << g.gorm_error;
      for (const auto& [compiler, binary, opt] :
           {std::make_tuple(c, "scan_c", "-O2"), std::make_tuple(cxx, "scan_cxx", "-O1")}) {
        if (compiler == nullptr) continue;
        builds.push_back(runtime_test::make_build(g, *compiler, index, {"lex.yy.c"}, binary, opt));
        spec_of_build.push_back(s);
      }
      ++index;
      generated.push_back(g);
    }
  }
  runtime_test::run_builds(builds);

  // Every build on every input, several runs at a time.
  std::vector<Execution> runs(builds.size() * inputs.size());
  std::atomic<size_t> next{0};
  auto worker = [&] {
    for (size_t i = next++; i < runs.size(); i = next++) {
      const Build& b = builds[i / inputs.size()];
      const BoundsInput& in = inputs[i % inputs.size()];
      if (b.ok) runs[i] = runtime_test::execute(b, in.text, in.through_pipe);
    }
  };
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < std::max(2u, std::thread::hardware_concurrency()); ++t)
    threads.emplace_back(worker);
  for (std::thread& t : threads) t.join();

  std::vector<std::vector<std::string>> expected(specs.size());
  for (size_t s = 0; s < specs.size(); ++s)
    for (const BoundsInput& in : inputs) expected[s].push_back(reference_scan(specs[s], in.text));
  for (size_t k = 0; k < builds.size(); ++k) {
    const Build& b = builds[k];
    EXPECT_TRUE(b.ok) << b.label << ":\n" << b.log.substr(0, 3000);
    if (!b.ok) continue;
    for (size_t i = 0; i < inputs.size(); ++i) {
      const Execution& e = runs[k * inputs.size() + i];
      std::string context = b.label + " on " + inputs[i].name;
      EXPECT_EQ(runtime_test::sanitizer_report(e.err), "") << context;
      EXPECT_EQ(e.status, 0) << context << "\n" << e.err.substr(0, 2000);
      EXPECT_EQ(first_difference(e.out, expected[spec_of_build[k]][i]), "") << context;
      EXPECT_EQ(e.err, "") << context;
    }
  }
  if (!HasFailure())
    for (const Generated& g : generated) runtime_test::remove_generated(g);
}

// Buffers: strings, bytes with NULs, streams with a small buffer; switching
// from an action and back at the end of a pushed buffer; yyrestart; the
// buffer type in the definitions section's code.
const char* const kBuffersSpec = R"SPEC(%{
static YY_BUFFER_STATE stack[4];
static int depth = 0;
%}
%%
"push"		{
		stack[depth++] = YY_CURRENT_BUFFER;
		yy_switch_to_buffer( yy_scan_string( "pushed text" ) );
		}
<<EOF>>		{
		if ( depth == 0 )
			yyterminate();
		yy_delete_buffer( YY_CURRENT_BUFFER );
		yy_switch_to_buffer( stack[--depth] );
		}
^[a-z]+		printf("<^%s>", yytext);
[a-z]+		printf("<%s>", yytext);
\0		printf("<nul>");
.|\n		ECHO;
%%
static void scan(void)
{
	while ( yylex() )
		;
	printf("|");
}

int main(void)
{
	YY_BUFFER_STATE b;
	FILE *f = tmpfile();

	b = yy_scan_string( "one push two" );
	scan();
	yy_delete_buffer( b );
	b = yy_scan_bytes( "a\0b\0", 4 );
	scan();
	yy_delete_buffer( b );

	fputs( "alpha beta\ngamma push delta", f );
	rewind( f );
	b = yy_create_buffer( f, 8 );
	yy_switch_to_buffer( b );
	scan();
	rewind( f );
	yyrestart( f );
	scan();
	yy_delete_buffer( b );
	fclose( f );

	yyrestart( stdin );
	scan();
	yylex_destroy();
	return 0;
}
)SPEC";

TEST(Runtime, Buffers) {
  const std::string file_part = "<^alpha> <beta>\n<^gamma> <^pushed> <text> <delta>|";
  const std::string fixed =
      "<^one> <^pushed> <text> <two>|<^a><nul><b><nul>|" + file_part + file_part;
  check_group(
      group(kBuffersSpec, {"", "-Cm", "-f", "-F", "-G"},
            {
                from_file("standard input", "x push\ny", fixed + "<^x> <^pushed> <text>\n<^y>|"),
                from_file("empty standard input", "", fixed + "|"),
            }));
}

// The hooks of the specification's code: YY_INPUT (two characters at a
// time), YY_USER_INIT, YY_USER_ACTION, YY_DECL, ECHO.
const char* const kHooksSpec = R"SPEC(%{
#include <string.h>
static const char *source = "abc de\nf";
static int actions = 0;
#define YY_INPUT(buf, result, max_size) \
	{ \
	int n = (int) strlen( source ); \
	if ( n > 2 ) n = 2; \
	if ( n > max_size ) n = max_size; \
	memcpy( buf, source, (size_t) n ); \
	source += n; \
	result = n; \
	}
#define YY_USER_INIT printf( "<init>" );
#define YY_USER_ACTION ++actions;
#define YY_DECL int scan( int *words )
#define ECHO printf( "{%s}", yytext )
%}
%%
[a-z]+	{ ++*words; printf( "<%s>", yytext ); }
%%
int main(void)
{
	int words = 0;
	while ( scan( &words ) )
		;
	printf( "<words:%d actions:%d>", words, actions );
	yylex_destroy();
	return 0;
}
)SPEC";

TEST(Runtime, Hooks) {
  check_group(group(kHooksSpec, {"", "-f", "-F", "-I"},
                    {from_file("a source of its own", "ignored",
                               "<init><abc>{ }<de>{\n}<f><words:3 actions:5>")}));
}

// The %define words of the C interface: the routine's name, type and
// parameters, yywrap() over several files, ECHO's output routine; the yy
// names stand for the scanner's own.
const char* const kWordsSpec = R"SPEC(%name calc
%define INTERACTIVE 0
%define WRAP
%define LEX next_token
%define LEX_RETURN long
%define LEX_PARAM int *lines
%define OUTPUT_CODE fputs( "[", stdout ); fwrite( text, 1, (size_t) size, stdout ); fputs( "]", stdout );
%%
\n	{ ++*lines; ECHO; }
[0-9]+	return atol( yytext );
" "	;
%%
static char **next_file;

int yywrap(void)
{
	if ( ! *next_file )
		return 1;
	fclose( yyin );
	yyin = fopen( *next_file++, "r" );
	return yyin == 0;
}

int main(int argc, char **argv)
{
	int lines = 0;
	long value;

	(void) argc;
	yyin = fopen( argv[1], "r" );
	next_file = argv + 2;
	while ( (value = yylex( &lines )) != 0 )
		printf( "<%ld>", value );
	printf( "<lines:%d>", lines );
	fclose( yyin );
	yylex_destroy();
	return 0;
}
)SPEC";

TEST(Runtime, DefineWordsOfTheCInterface) {
  Group g = group(kWordsSpec, {"", "-F"}, {});
  Input in = from_file("three files", "", "<12>[\n]<34><5>[\n]<6><lines:2>");
  in.arguments = "one.txt two.txt three.txt";
  g.inputs.push_back(in);
  g.files = {{"one.txt", "12\n34"}, {"two.txt", " 5\n"}, {"three.txt", "6"}};
  check_group(g);
}

// INPUT_CODE: the input routine's body.
TEST(Runtime, InputCode) {
  check_group(
      group("%define INPUT_CODE static const char *t = \"12 34\\n\"; int n = (int) strlen( t ); "
            "if ( n > max_size ) n = max_size; memcpy( buf, t, (size_t) n ); t += n; return n;\n"
            "%{\n#include <string.h>\n%}\n%%\n[0-9]+\tprintf( \"<%s>\", yytext );\n%%" +
                std::string(kScanAll),
            {"", "-f"}, {from_file("ignored input", "x", "<12> <34>\n")}));
}

// -d: each match on standard error while the flag is on.
TEST(Runtime, DebugTrace) {
  check_group(group(
      "%%\n[a-z]+\tprintf(\"<%s>\", yytext);\n[0-9]+\tyylex_debug = 0;\n%%" + std::string(kScanAll),
      {"-d", "-d -f", "-d -F", "-d -Cm", "-d -G"},
      {failing("a trace up to a number", "ab cd\n12 ef", "<ab> <cd>\n <ef>", 0,
               "-- rule at line 2 matched \"ab\"\n"
               "-- default rule matched \" \"\n"
               "-- rule at line 2 matched \"cd\"\n"
               "-- default rule matched \"\n\"\n"
               "-- rule at line 3 matched \"12\"\n")}));
  // Compiled in by %define DEBUG, off at first, turned on by an action.
  check_group(group(
      "%define DEBUG 1\n%define DEBUG_INIT 0\n%define INTERACTIVE 1\n%%\non\tyylex_debug = 1;\n"
      "[a-z]+\tprintf(\"<%s>\", yytext);\n%%" +
          std::string(kScanAll),
      {"", "-F"},
      {failing("a trace from \"on\"", "ab on cd", "<ab>  <cd>", 0,
               "-- default rule matched \" \"\n"
               "-- rule at line 6 matched \"cd\"\n"
               "-- end of file\n")}));
}

// -s: a character no rule matches ends the scan; YY_FATAL_ERROR can be the
// specification's own.
TEST(Runtime, SuppressedDefaultRule) {
  const std::string rules = "%%\n[a-z]+\tprintf(\"<%s>\", yytext);\n%%";
  check_group(group(rules + kScanAll, {"-s", "-s -f", "-s -F"},
                    {from_file("only letters", "abc", "<abc>"),
                     failing("a digit", "ab1", "<ab>", 1, "gorm scanner jammed\n")}));
  check_group(
      group("%{\n#define YY_FATAL_ERROR(message) "
            "do { fprintf( stderr, \"custom: %s\\n\", message ); exit( 3 ); } while ( 0 )\n%}\n" +
                rules + kScanAll,
            {"-s"}, {failing("a digit", "ab1", "<ab>", 3, "custom: gorm scanner jammed\n")}));
}

// The scanner class: its %define words, objects that scan at the same time
// (with their own yymore() state), C++ streams, a subclass that chooses its
// input, output and next input.
const char* const kClassSpec = R"SPEC(%name Lexer
%define CLASS
%define INHERIT : public Counter
%define MEMBERS int numbers; const char *tag;
%define CONSTRUCTOR_PARAM const char *name, int first = 0
%define CONSTRUCTOR_INIT : Counter( first ), numbers( 0 )
%define CONSTRUCTOR_CODE tag = name;
%header{
struct Counter
	{
	explicit Counter( int first ) : count( first ) {}
	virtual ~Counter() {}
	int count;
	};
%}
%x STR
%%
[a-z]+		{ ++count; return 1; }
[0-9]+		{ ++numbers; return 2; }
"+"		{ yymore(); return 3; }
\"		BEGIN STR;
<STR>[^"]*	{ printf( "<str:%s:%d>", yytext, YY_START ); }
<STR>\"		BEGIN INITIAL;
[ \n]		;
%%
#include <sstream>

class Shouting : public Lexer
	{
public:
	Shouting() : Lexer( "s" ), next( "second" ) {}
protected:
	int yywrap()
		{
		if ( ! next )
			return 1;
		more.str( next );
		next = 0;
		yyrestart( more );
		return 0;
		}
	void yy_write_output( const char *text, int size )
		{
		printf( "{%.*s}", size, text );
		}
private:
	const char *next;
	std::istringstream more;
	};

int main()
{
	Lexer a( "a" ), b( "b", 10 );
	std::istringstream one( "alpha 1 +x \"s t\" 22" ), two( "x 3 y" );
	int t;

	a.yyrestart( one );
	b.yyrestart( two );
	while ( (t = a.yylex()) != 0 )
		{
		printf( "%s%d:%s ", a.tag, t, a.yytext );
		if ( (t = b.yylex()) != 0 )
			printf( "%s%d:%s ", b.tag, t, b.yytext );
		}
	printf( "| %d %d %d %d |", a.count, a.numbers, b.count, b.numbers );

	Lexer c( "c" );
	while ( (t = c.yylex()) != 0 )
		printf( "c%d:%s ", t, c.yytext );

	Shouting s;
	std::istringstream first( "first!" );
	s.yyrestart( first );
	while ( (t = s.yylex()) != 0 )
		printf( "s%d:%s ", t, s.yytext );
	return 0;
}
)SPEC";

TEST(Runtime, ScannerClass) {
  Group g = group(kClassSpec, {"", "-f", "-F", "-I", "-G"},
                  {from_file("standard input", "q 9\n",
                             "a1:alpha b1:x a2:1 b2:3 a3:+ b1:y a1:+x <str:s t:1>a2:22 "
                             "| 2 2 12 1 |c1:q c2:9 s1:first {!}s1:second ")});
  g.as_c = false;
  check_group(g);
}

// Tokens come as soon as a line is written to an interactive scanner (-I)
// reading a pipe or a terminal.
TEST(Runtime, InteractiveScannerAnswersEachLine) {
  const std::string spec =
      "%%\n"
      "[a-z]+\t{ printf(\"<%s>\", yytext); fflush(stdout); }\n"
      "[0-9]+\t{ printf(\"<n%s>\", yytext); fflush(stdout); }\n"
      "\\n\t{ printf(\"|\\n\"); fflush(stdout); }\n"
      "\" \"\t;\n"
      "%%" +
      std::string(kScanAll);
  const Compiler* c = runtime_test::find_compiler(Language::C, "gcc");
  const Compiler* cxx = runtime_test::find_compiler(Language::Cxx, "clang");
  ASSERT_NE(cxx, nullptr);
  int index = 0;
  for (const char* options : {"-I", "-Ce -I", "-Cm -I", "-C -I", "-G -I"}) {
    Generated g = runtime_test::generate(spec, options);
    ASSERT_TRUE(g.ok) << g.gorm_error;
    std::vector<Build> builds;
    if (c != nullptr)
      builds.push_back(runtime_test::make_build(g, *c, index, {"lex.yy.c"}, "scan_c", "-O2"));
    builds.push_back(runtime_test::make_build(g, *cxx, index, {"lex.yy.c"}, "scan_cxx", "-O1"));
    ++index;
    runtime_test::run_builds(builds);
    for (const Build& b : builds) {
      ASSERT_TRUE(b.ok) << b.label << ":\n" << b.log;
      for (bool terminal : {false, true})
        EXPECT_EQ(runtime_test::converse(
                      b, {{"abc\n", "<abc>|\n"}, {"12 de\n", "<n12><de>|\n"}, {"\n", "|\n"}}, 20,
                      terminal),
                  "")
            << b.label << (terminal ? " on a terminal" : " on a pipe");
    }
    if (!HasFailure()) runtime_test::remove_generated(g);
  }
}

// Two scanners in one program, through their header files: the default name
// and another in C and C++ (with C linkage, so that they also link with a
// program in the other language), two scanner classes in C++. Each header
// compiles on its own; a class header stops a C compiler with its message.
TEST(Runtime, TwoScannersInOneProgram) {
  const std::string words = "[a-z]+\treturn 1;\n.|\\n\t;\n%%\n";
  const std::string numbers = "[0-9]+\treturn 2;\n.|\\n\t;\n%%\n";
  Generated one = runtime_test::generate("%define EXTERN_C\n%%\n" + words, "-oone.c -hone.h");
  Generated two =
      runtime_test::generate("%name calc\n%define EXTERN_C\n%%\n" + numbers, "-otwo.c -htwo.h");
  Generated alpha = runtime_test::generate(
      "%name Alpha\n%define CLASS\n%define OUTPUT_CODE printf( \"{%.*s}\", size, text );\n%%\n" +
          words,
      "-oalpha.cc -halpha.h");
  Generated beta = runtime_test::generate(
      "%name Beta\n%define CLASS\n%define CLASS_NAME BetaScanner\n%define LEX next\n"
      "%define INPUT_CODE (void) buf; (void) max_size; return 0;\n%%\n" +
          numbers,
      "-F -obeta.cc -hbeta.h");
  for (const Generated* g : {&one, &two, &alpha, &beta}) ASSERT_TRUE(g->ok) << g->gorm_error;
  runtime_test::copy_files(two, one, {"two.c", "two.h"});
  runtime_test::copy_files(alpha, one, {"alpha.cc", "alpha.h"});
  runtime_test::copy_files(beta, one, {"beta.cc", "beta.h"});
  std::map<std::string, std::string> sources = {
      {"main.c",
       "#include <stdio.h>\n#include \"one.h\"\n#include \"two.h\"\n"
       "int main(void)\n{\n\tint t;\n"
       "\tYY_BUFFER_STATE a = yy_scan_string( \"abc 12 de\" );\n"
       "\tYY_calc_BUFFER_STATE b = calc_scan_string( \"7 x 88\" );\n"
       "\twhile ( (t = yylex()) != 0 ) printf( \"one:%d:%s \", t, yytext );\n"
       "\twhile ( (t = calclex()) != 0 ) printf( \"two:%d:%s \", t, calctext );\n"
       "\tyy_delete_buffer( a );\n\tcalc_delete_buffer( b );\n"
       "\tyylex_destroy();\n\tcalclex_destroy();\n\treturn 0;\n}\n"},
      {"main.cc",
       "#include <cstdio>\n#include \"alpha.h\"\n#include \"beta.h\"\n"
       "int main()\n{\n\tAlpha a;\n\tBetaScanner b;\n\tint t;\n"
       "\ta.yy_scan_string( \"abc 12 de\" );\n\tb.yy_scan_string( \"7 x 88\" );\n"
       "\twhile ( (t = a.yylex()) != 0 ) std::printf( \"alpha:%d:%s \", t, a.yytext );\n"
       "\twhile ( (t = b.next()) != 0 ) std::printf( \"beta:%d:%s \", t, b.yytext );\n"
       "\treturn 0;\n}\n"},
      {"all.cc",
       "#include \"one.h\"\n#include \"two.h\"\n#include \"alpha.h\"\n#include \"beta.h\"\n"},
  };
  for (const char* h : {"one.h", "two.h", "alpha.h", "beta.h"})
    sources[std::string("alone_") + h + ".c"] = std::string("#include \"") + h + "\"\n";
  for (const auto& [name, text] : sources) {
    std::ofstream out(one.directory + "/" + name);
    out << text;
  }

  std::vector<Build> builds;
  std::vector<Build> must_fail;
  int index = 0;
  for (const Compiler& c : runtime_test::compilers()) {
    bool is_c = c.language == Language::C;
    if (is_c) {
      builds.push_back(runtime_test::make_build(one, c, index, {"one.c", "two.c", "main.c"},
                                                "both_c" + std::to_string(index), "-O1"));
      for (const char* h : {"one.h", "two.h"})
        builds.push_back(
            runtime_test::make_build(one, c, index, {std::string("alone_") + h + ".c"}, "", ""));
      must_fail.push_back(runtime_test::make_build(one, c, index, {"alone_alpha.h.c"}, "", ""));
    } else {
      builds.push_back(runtime_test::make_build(one, c, index, {"one.c", "two.c", "main.c"},
                                                "both_cxx" + std::to_string(index), "-O1"));
      builds.push_back(runtime_test::make_build(one, c, index, {"alpha.cc", "beta.cc", "main.cc"},
                                                "classes" + std::to_string(index), "-O1"));
      for (const char* h : {"one.h", "two.h", "alpha.h", "beta.h"})
        builds.push_back(
            runtime_test::make_build(one, c, index, {std::string("alone_") + h + ".c"}, "", ""));
      builds.push_back(runtime_test::make_build(one, c, index, {"all.cc"}, "", ""));
    }
    ++index;
  }
  // The scanners compiled in one language, the program in the other.
  const Compiler* cc = runtime_test::find_compiler(Language::C, "gcc");
  const Compiler* cxx = runtime_test::find_compiler(Language::Cxx, "g++");
  if (cc != nullptr && cxx != nullptr) {
    const std::string flags = " -Wall -Wextra -pedantic -Werror -c";
    const std::string as_c = cc->command + " -x c -std=c11" + flags;
    const std::string as_cxx = cxx->command + " -x c++ -std=c++17" + flags;
    for (bool scanners_in_c : {false, true}) {
      const std::string& scanner = scanners_in_c ? as_c : as_cxx;
      const std::string& program = scanners_in_c ? as_cxx : as_c;
      Build b;
      b.directory = one.directory;
      b.binary = scanners_in_c ? "c_scanners" : "cxx_scanners";
      b.label = scanners_in_c ? "C scanners, C++ program" : "C++ scanners, C program";
      // Builds run in parallel in one directory: each keeps its own objects.
      const std::string o = b.binary + "_";
      b.command = scanner + " one.c -o " + o + "one.o && " + scanner + " two.c -o " + o +
                  "two.o && " + program + " main.c -o " + o + "main.o && " + cxx->command + " -o " +
                  b.binary + " " + o + "one.o " + o + "two.o " + o + "main.o";
      builds.push_back(b);
    }
  }
  runtime_test::run_builds(builds);
  runtime_test::run_builds(must_fail);
  for (const Build& b : builds) {
    ASSERT_TRUE(b.ok) << b.label << " " << b.command << ":\n" << b.log;
    if (b.binary.empty()) continue;
    Execution e = runtime_test::execute(b, "");
    EXPECT_EQ(runtime_test::sanitizer_report(e.err), "") << b.label;
    EXPECT_EQ(e.status, 0) << b.label;
    EXPECT_EQ(e.out, b.binary.rfind("classes", 0) == 0
                         ? "alpha:1:abc alpha:1:de beta:2:7 beta:2:88 "
                         : "one:1:abc one:1:de two:2:7 two:2:88 ")
        << b.label;
  }
  for (const Build& b : must_fail) {
    EXPECT_FALSE(b.ok) << b.label;
    EXPECT_NE(b.log.find("%define CLASS makes the scanner a C++ class"), std::string::npos)
        << b.log;
  }
  if (!HasFailure())
    for (const Generated* g : {&one, &two, &alpha, &beta}) runtime_test::remove_generated(*g);
}

// The same specification and options give the same bytes on every run,
// with no trace of the run's directory or temporary file.
TEST(Runtime, OutputIsReproducible) {
  const std::string spec = std::string(kRejectSpec) + kScanAll;
  const std::string plain = std::string(kLongSpec) + kScanAll;
  const struct {
    const std::string* spec;
    std::vector<std::string> options;
  } cases[] = {
      {&spec, {"spec.l"}},
      {&spec, {"-h", "-Cm", "spec.l"}},
      {&plain, {"-f", "spec.l"}},
      {&plain, {"-CF", "-h", "-d", "spec.l"}},
      {&plain, {"-L", "-i", "spec.l"}},
      {&plain, {"-G", "-h", "spec.l"}},
  };
  for (const auto& c : cases) {
    std::map<std::string, std::string> first;
    for (int run = 0; run < 2; ++run) {
      gorm_test::GormInput input;
      input.args = c.options;
      input.files["spec.l"] = *c.spec;
      gorm_test::GormRun r = gorm_test::run_gorm(input);
      ASSERT_EQ(r.status, 0) << r.err;
      std::map<std::string, std::string> outputs;
      for (const char* name : {"lex.yy.c", "lex.yy.h"})
        if (r.files.count(name) != 0) outputs[name] = r.files[name];
      for (const auto& [name, text] : outputs) {
        EXPECT_EQ(text.find(r.directory), std::string::npos) << name;
        EXPECT_EQ(text.find("/tmp/gorm"), std::string::npos) << name;
      }
      if (run == 0)
        first = outputs;
      else
        EXPECT_TRUE(outputs == first) << ::testing::PrintToString(c.options);
    }
  }
}

// C++ streams in the C interface compiled as C++; a read error of a stream.
const char* const kStreamsSpec = R"SPEC(%%
[a-z]+	printf( "<%s>", yytext );
%%
#include <sstream>

int main()
{
	std::istringstream one( "alpha beta" ), two( "gamma\ndelta" );
	YY_BUFFER_STATE b = yy_create_buffer( two, 2 );

	YY_BUFFER_STATE first;

	yyrestart( one );
	first = YY_CURRENT_BUFFER;
	while ( yylex() )
		;
	yy_switch_to_buffer( b );
	while ( yylex() )
		;
	yy_delete_buffer( first );
	yylex_destroy();
	return 0;
}
)SPEC";

TEST(Runtime, StreamsAndReadErrors) {
  Group g = group(kStreamsSpec, {"", "-F"},
                  {from_file("no standard input", "", "<alpha> <beta><gamma>\n<delta>")});
  g.as_c = false;
  check_group(g);
  check_group(
      group("%%\n[a-z]+\tECHO;\n%%\nint main(void)\n{\n\tyyin = fopen( \".\", \"r\" );\n"
            "\twhile ( yylex() )\n\t\t;\n\treturn 0;\n}\n",
            {""}, {failing("a directory as input", "", "", 1, "read() in gorm scanner failed\n")}));
}

// A DFA of 65,543 states: its state numbers pass the unsigned short
// range, so yy_def, yy_nxt and yy_chk are ints while yy_accept stays an
// unsigned short. The long lines reach states on both sides of the limit.
TEST(Runtime, CompressedTablesPastTheUnsignedShortLimit) {
  check_group(
      group(std::string("%%\n(a|b)*a(a|b){15}\tprintf(\"<%d>\", (int) yyleng);\n"
                        "[ab]\tECHO;\n\\n\tECHO;\n%%") +
                kScanAll,
            {"", "-C", "-Cm -I"},
            {from_file("lines of a and b",
                       "abbbbbbbbbbbbbbb\nbbbbbbbbbbbbbbbbbbbb\nabbbbbbbbbbbbbb\n"
                       "abababababababababab\nabbbbbbbbbbbbbbbb\n"
                       "bbbaabaabbaaabbaaaaaaaabbbaabbaabbbabbabaaababbaaaaaabbbbaabbabbabaaaa\n"
                       "aabbbbbbbbbabbbabbabbbaabbbbabbbaaabbabbbbbbbbbbbbbbbbbabaaaabbbbbbbba\n",
                       "<16>\nbbbbbbbbbbbbbbbbbbbb\nabbbbbbbbbbbbbb\n<20>\n<16>b\n<68>aa\n"
                       "<53>bbabaaaabbbbbbbba\n")}));
}

}  // namespace
