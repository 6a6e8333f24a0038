// Runtime tests of the pattern forms (see groups.h): the named classes of a
// bracket against the C library's own classification in the "C" locale, with
// and without -i; "]" as a first member; "<" as a character inside a
// pattern; <*> for rules and end-of-file rules; start-condition scopes,
// nested and with prefixes of their own; code before the first rule run at
// every call of the scanner.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "runtime/groups.h"

namespace {

using runtime_test::check_group;
using runtime_test::from_file;
using runtime_test::from_pipe;
using runtime_test::group;
using runtime_test::kAllTables;
using runtime_test::kScanAll;
using runtime_test::plus;

// One exclusive condition per class; every character code is scanned in each
// and marked 1 where the condition's class takes it. The last two rows mix a
// negated pair of classes, and a class with plain members and a range.
const char* const kClassesSpec = R"SPEC(%x ALPHA DIGIT ALNUM UPPER LOWER SPACE BLANK PUNCT
%x PRINT GRAPH CNTRL XDIGIT NEITHER MIXED
%%
<ALPHA>[[:alpha:]]		putchar('1');
<DIGIT>[[:digit:]]		putchar('1');
<ALNUM>[[:alnum:]]		putchar('1');
<UPPER>[[:upper:]]		putchar('1');
<LOWER>[[:lower:]]		putchar('1');
<SPACE>[[:space:]]		putchar('1');
<BLANK>[[:blank:]]		putchar('1');
<PUNCT>[[:punct:]]		putchar('1');
<PRINT>[[:print:]]		putchar('1');
<GRAPH>[[:graph:]]		putchar('1');
<CNTRL>[[:cntrl:]]		putchar('1');
<XDIGIT>[[:xdigit:]]		putchar('1');
<NEITHER>[^[:alpha:][:digit:]]	putchar('1');
<MIXED>[_[:digit:]a-cX]		putchar('1');
<*>.|\n				putchar('0');
<*><<EOF>>			return 0;
%%
int main(void)
{
	static const int conditions[] = { ALPHA, DIGIT, ALNUM, UPPER, LOWER, SPACE, BLANK,
		PUNCT, PRINT, GRAPH, CNTRL, XDIGIT, NEITHER, MIXED };
	char all[256];
	int i;
	size_t k;
	for ( i = 0; i < 256; ++i )
		all[i] = (char) i;
	for ( k = 0; k < sizeof conditions / sizeof conditions[0]; ++k )
		{
		YY_BUFFER_STATE b = yy_scan_bytes( all, 256 );
		BEGIN conditions[k];
		while ( yylex() )
			;
		yy_delete_buffer( b );
		putchar( '\n' );
		}
	yylex_destroy();
	return 0;
}
)SPEC";

// The expected rows, one mark per character code, from <cctype> in the "C"
// locale the tests run in; with -i a letter matches in either case.
std::string class_rows(bool caseless) {
  auto is_alpha = [](int c) { return isalpha(c) != 0; };
  auto mixed = [caseless](int c) {
    int lower = caseless ? tolower(c) : c;
    return isdigit(c) || c == '_' || (lower >= 'a' && lower <= 'c') || c == 'X' ||
           (caseless && c == 'x');
  };
  std::vector<std::function<bool(int)>> tests = {
      is_alpha,
      [](int c) { return isdigit(c) != 0; },
      [](int c) { return isalnum(c) != 0; },
      caseless ? is_alpha : [](int c) { return isupper(c) != 0; },
      caseless ? is_alpha : [](int c) { return islower(c) != 0; },
      [](int c) { return isspace(c) != 0; },
      [](int c) { return c == ' ' || c == '\t'; },
      [](int c) { return ispunct(c) != 0; },
      [](int c) { return isprint(c) != 0; },
      [](int c) { return isgraph(c) != 0; },
      [](int c) { return iscntrl(c) != 0; },
      [](int c) { return isxdigit(c) != 0; },
      [](int c) { return !isalpha(c) && !isdigit(c); },
      mixed,
  };
  std::string rows;
  for (const auto& test : tests) {
    for (int c = 0; c < 256; ++c) rows += test(c) ? '1' : '0';
    rows += '\n';
  }
  return rows;
}

TEST(Patterns, NamedClassesMatchTheCLocale) {
  check_group(group(kClassesSpec, kAllTables, {from_file("every code", "", class_rows(false))}));
}

TEST(Patterns, NamedClassesUnderCaseInsensitivity) {
  std::vector<std::string> caseless;
  for (const std::string& kind : kAllTables) caseless.push_back(kind + " -i");
  check_group(group(kClassesSpec, caseless, {from_file("every code", "", class_rows(true))}));
}

// Conditions: INITIAL 0, COM 1, STR 2 (exclusive), INC 3 (inclusive). The
// code before the first rule counts the calls; "%" returns, so each one
// makes a new call.
const char* const kScopesSpec = R"SPEC(%x COM STR
%s INC
%{
static int calls;
%}
%%
%{
	++calls;
%}
<STR,INC>{
	"!"		printf("<bang:%d>", YY_START);
	<COM>{
		"~"	printf("<tilde:%d>", YY_START);
	}
}
"/*"			BEGIN(COM);
<COM>{
	/* The comment's own rules; a comment here
	 * is skipped, as where a rule would begin. */
	"*/"		BEGIN(INITIAL);
	^"#"[^*\n]*	printf("<c-directive:%s>", yytext);
	[^*\n]+		printf("<c:%s>", yytext);
	"*"		;
	\n		printf("<com-nl>");
	<<EOF>>		{ printf("<eof-in-comment:%d>", calls); return 0; }
}
\"			BEGIN(STR);
<STR>{
	\"		BEGIN(INITIAL);
	<INC>"+"	printf("<plus:%d>", YY_START);
	"<"		|
	">"		printf("<angle:%s>", yytext);
	[^"+!~%<>]+	printf("<s:%s>", yytext);
}
"#include"[ ]*<[^>]+>	printf("<inc:%s>", yytext);
a<b			printf("<a-lt-b>");
[]]+			printf("<rb:%s>", yytext);
[^]a-z \n"#<+!~@;%/]	printf("<other:%s>", yytext);
"@"			{ BEGIN(INC); printf("<to-inc>"); }
<INC>";"		BEGIN(INITIAL);
<*>"%"			{ printf("<pct:%d>", YY_START); return 1; }
[a-z]+			printf("<id:%s>", yytext);
[ \n]			ECHO;
%%)SPEC";

TEST(Patterns, ScopesAngleBracketsAndCodeBeforeTheFirstRule) {
  const std::string scopes = "\"ab+!~\" @+!;+ %\n";
  const std::string scopes_out =
      "<s:ab><plus:2><bang:2><tilde:2> <to-inc><plus:3><bang:3>+ <pct:0>\n";
  check_group(group(
      std::string(kScopesSpec) + kScanAll, kAllTables,
      {
          from_file("angle brackets and closing brackets", "x #include <stdio.h> a<b ]]] 7!\n",
                    "<id:x> <inc:#include <stdio.h>> <a-lt-b> <rb:]]]> <other:7>!\n"),
          from_file("scopes", scopes, scopes_out),
          from_pipe("scopes through a pipe", scopes, scopes_out),
          from_file("a comment scope and its end-of-file rule", "%/*~*/%/*a\n",
                    "<pct:0><tilde:1><pct:0><c:a><com-nl><eof-in-comment:3>"),
          from_file("<*> in an exclusive condition", "\"a%b\"\n", "<s:a><pct:2><s:b>\n"),
          from_file("a shared action and a line-start rule in scopes", "\"<a>\"/*x\n#y*/",
                    "<angle:<><s:a><angle:>><c:x><com-nl><c-directive:#y>"),
      }));
}

}  // namespace
