// Runtime tests of UTF-8 scanners (see groups.h): literals, strings, classes
// with ranges and properties, ".", "[^...]" and raw bytes in every table
// kind; trailing context with multibyte parts, REJECT, yymore() and start
// conditions over reads that cut characters apart; -i over cased scripts;
// malformed input echoed byte by byte by the default rule; and a sweep of
// every code point through a table of classes, against ICU's sets.
#include <gtest/gtest.h>
#include <unicode/uset.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "runtime/groups.h"
#include "unicode/unicode.h"

namespace {

using runtime_test::bytes;
using runtime_test::check_group;
using runtime_test::from_file;
using runtime_test::from_pipe;
using runtime_test::group;
using runtime_test::kAllTables;
using runtime_test::kScanAll;

std::vector<std::string> with_utf8(const std::vector<std::string>& kinds) {
  std::vector<std::string> options;
  for (const std::string& kind : kinds) options.push_back(kind.empty() ? "-U" : kind + " -U");
  return options;
}

// After "@echo@" every rule echoes its text, so every byte pair passes
// unchanged, whichever rules take it (the sanitized builds check that no
// scanner reads outside its buffer or tables). Before it, every rule's text
// is a whole code point or a run of them (a definition's class and a repeat
// count too); the raw-byte
// rules take bytes that no well-formed character begins with or that only
// continue one. Unmatched bytes are echoed.
const char* const kFormsSpec = R"SPEC(%option utf8
CYR	[а-я]
%x ECHOING
%%
"@echo@"		BEGIN(ECHOING);
<ECHOING>\p{L}+|\p{Nd}+|[^\p{L}\p{Nd}]|\n|[\x80-\xBF]|"é€😀"	ECHO;
"αβγ"			printf("<greek-word>");
é			printf("<e-acute>");
ü{2,3}			printf("<uu:%d>", (int) yyleng);
{CYR}+			printf("<cyr:%s:%d>", yytext, (int) yyleng);
\p{Han}+		printf("<han:%d>", (int) yyleng);
\p{Nd}+			printf("<nd:%s>", yytext);
[\p{Lu}_]		printf("<upper:%s>", yytext);
\u{1F600}|\U0001F601	printf("<grin:%d>", (int) yyleng);
\u00FC			printf("<u-umlaut>");
\xFF			printf("<raw-ff>");
[\x80-\xBF]		printf("<cont>");
a.c			printf("<a-dot-c:%d>", (int) yyleng);
[^a\n ]			printf("<not-a:%s>", yytext);
\n|" "			ECHO;
)SPEC";

std::string every_byte_pair() {
  std::string pairs;
  for (int a = 0; a < 256; ++a)
    for (int b = 0; b < 256; ++b) pairs += {static_cast<char>(a), static_cast<char>(b)};
  return pairs;
}

TEST(Utf8, LiteralsClassesAndDotInEveryTableKind) {
  std::string pairs = every_byte_pair();
  check_group(group(
      std::string(kFormsSpec) + "%%\n" + kScanAll, with_utf8(kAllTables),
      {
          from_file("strings and literals", "αβγ é ü", "<greek-word> <e-acute> <u-umlaut>"),
          from_file("a repeated code point", "üüüü", "<uu:6><u-umlaut>"),
          from_file("a range in a definition", "привет мир", "<cyr:привет:12> <cyr:мир:6>"),
          from_file("properties", "漢字 ١٢٣ 42 ΑΩ_x",
                    "<han:6> <nd:١٢٣> <nd:42> <upper:Α><upper:Ω><upper:_><not-a:x>"),
          from_file("four-byte escapes", "😀😁", "<grin:4><grin:4>"),
          from_file("dot takes one code point", "a€c aéc", "<a-dot-c:5> <a-dot-c:4>"),
          from_file("raw bytes and malformed input", "\xFF\x80\xC0 a\xE2\x82" "c",
                    "<raw-ff><cont>\xC0 a\xE2<cont><not-a:c>"),
          from_file("overlong, surrogate, F5 and truncated at the end",
                    "\xC1\xBF \xED\xA0\x80 \xF5 b\xF0\x9F\x98",
                    "\xC1<cont> \xED<cont><cont> \xF5 <not-a:b>\xF0<cont><cont>"),
          from_file("every byte pair", "@echo@" + pairs + "\xF0\x9F\x98", pairs + "\xF0\x9F\x98"),
      }));
}

// Reads of three bytes cut the characters apart; trailing context gives back
// bytes, whatever their characters' lengths. The last rule shows each byte
// that no whole character takes (malformed input, cut or not).
const char* const kRuntimeSpec = R"SPEC(%top{
#define YY_READ_BUF_SIZE 3
}
%x GREEK
%%
α/β			printf("<alpha-before-beta:%s>", yytext);
[α-ω]+/"!"		printf("<greek-before-bang:%s>", yytext);
x/[\p{Greek}a]+		printf("<x-before:%s>", yytext);
ж+/ш+щ			printf("<vtc:%s>", yytext);
é$			printf("<e-eol>");
"ab€"			{ printf("<abe>"); REJECT; }
"ab"			printf("<ab>");
"mé"			{ printf("<more>"); yymore(); }
"<g>"			BEGIN(GREEK);
<GREEK>\p{Greek}+	printf("<g:%s>", yytext);
<GREEK>"</g>"		BEGIN(INITIAL);
<GREEK>.		printf("<g-other:%s>", yytext);
.|\n			ECHO;
[\x80-\xFF]		printf("<b%02X>", (unsigned) (unsigned char) yytext[0]);
%%
)SPEC";

TEST(Utf8, TrailingContextRejectYymoreAndConditions) {
  std::string lines, lines_out;
  for (int i = 0; i < 200; ++i) {
    lines += "жжшшщ αβ! é\n";
    lines_out += "<vtc:жж>шшщ <greek-before-bang:αβ>! <e-eol>\n";
  }
  check_group(group(
      std::string(kRuntimeSpec) + kScanAll, {"-U", "-U -Ce"},
      {
          from_file("fixed head and trail", "αβ αγ", "<alpha-before-beta:α>β αγ"),
          from_file("variable head, fixed trail", "αβ! αβ", "<greek-before-bang:αβ>! <alpha-before-beta:α>β"),
          from_file("fixed head, variable trail", "xβa xé", "<x-before:x>βa xé"),
          from_file("both variable", "жжшшщ жш", "<vtc:жж>шшщ жш"),
          from_file("end of line", "é\né", "<e-eol>\né"),
          from_file("REJECT", "ab€", "<abe><ab>€"),
          from_file("yymore", "méx", "<more>méx"),
          from_file("start conditions", "<g>αβγ€ </g>α", "<g:αβγ><g-other:€><g-other: >α"),
          from_file("malformed bytes across reads", "zz\xE2\x82x\xC0\xAF€\xED\xA0\x80\xF0\x9F\x98",
                    "zz<bE2><b82>x<bC0><bAF>€<bED><bA0><b80><bF0><b9F><b98>"),
          from_pipe("many lines through a pipe", lines, lines_out),
      }));
}

// Simple case folding: every member of a cased pair (or triple: k, K and
// the Kelvin sign; σ, ς and Σ) matches the other.
const char* const kCaselessSpec = R"SPEC(%%
"αβγ"		printf("<greek>");
"привет"	printf("<cyr>");
"straße"	printf("<street>");
[ա-ֆ]+		printf("<armenian:%s>", yytext);
"𐐨"		printf("<deseret>");
k		printf("<k:%d>", (int) yyleng);
"σ"		printf("<sigma>");
[é-ë]+		printf("<e:%s>", yytext);
.|\n		ECHO;
%%
)SPEC";

TEST(Utf8, CaseInsensitiveOverCasedScripts) {
  check_group(group(std::string(kCaselessSpec) + kScanAll, {"-U -i", "-U -i -f"},
                    {
                        from_file("greek", "ΑΒΓ αβγ ΑβΓ", "<greek> <greek> <greek>"),
                        from_file("cyrillic", "ПРИВЕТ Привет", "<cyr> <cyr>"),
                        from_file("capital sharp s", "STRAẞE", "<street>"),
                        from_file("armenian", "ԱԲԳ", "<armenian:ԱԲԳ>"),
                        from_file("deseret", "𐐀𐐨", "<deseret><deseret>"),
                        from_file("kelvin sign", "k K \u212A", "<k:1> <k:1> <k:3>"),
                        from_file("sigma", "Σ ς σ", "<sigma> <sigma> <sigma>"),
                        from_file("latin with diacritics", "ÉÊëè", "<e:ÉÊë>è"),
                    }));
}

// note [Code point sweep]
// One exclusive condition per class; main encodes every code point but the
// surrogates into one buffer and scans it in each condition. The class's
// rule marks 1, the fallback 0, and the runs of marked code points are
// printed as "lo-hi" lines, so the output stays small; a token that is not
// exactly the next code point's encoding is reported.
const char* const kSweepSpec = R"SPEC(%x L LU ND GREEK HAN XIDC DOT NOTA ALPHA NOTL
%{
#include <stdlib.h>
static unsigned long next_cp, run_start;
static int in_run;
static int encode(unsigned long c, char* out)
{
	if ( c < 0x80 ) { out[0] = (char) c; return 1; }
	if ( c < 0x800 ) { out[0] = (char) (0xC0 | (c >> 6)); out[1] = (char) (0x80 | (c & 0x3F)); return 2; }
	if ( c < 0x10000 ) {
		out[0] = (char) (0xE0 | (c >> 12)); out[1] = (char) (0x80 | ((c >> 6) & 0x3F));
		out[2] = (char) (0x80 | (c & 0x3F)); return 3; }
	out[0] = (char) (0xF0 | (c >> 18)); out[1] = (char) (0x80 | ((c >> 12) & 0x3F));
	out[2] = (char) (0x80 | ((c >> 6) & 0x3F)); out[3] = (char) (0x80 | (c & 0x3F)); return 4;
}
static void end_run(void)
{
	if ( in_run ) printf("%lX-%lX\n", run_start, next_cp == 0xE000 ? 0xD7FFUL : next_cp - 1);
	in_run = 0;
}
static void mark(int m, const char* text, int length)
{
	char expected[4];
	int n = encode(next_cp, expected);
	if ( n != length || memcmp(expected, text, (size_t) n) != 0 )
		printf("token of %d bytes at %lX\n", length, next_cp);
	if ( m && !in_run ) { run_start = next_cp; in_run = 1; }
	if ( !m ) end_run();
	next_cp = next_cp == 0xD7FF ? 0xE000 : next_cp + 1;
}
%}
%%
<L>\p{L}		mark(1, yytext, yyleng);
<LU>\p{Lu}		mark(1, yytext, yyleng);
<ND>\p{Nd}		mark(1, yytext, yyleng);
<GREEK>\p{Greek}	mark(1, yytext, yyleng);
<HAN>[\p{Han}]		mark(1, yytext, yyleng);
<XIDC>\p{XID_Continue}	mark(1, yytext, yyleng);
<DOT>.			mark(1, yytext, yyleng);
<NOTA>[^a]		mark(1, yytext, yyleng);
<ALPHA>[[:alpha:]]	mark(1, yytext, yyleng);
<NOTL>\P{L}		mark(1, yytext, yyleng);
<*>.|\n			mark(0, yytext, yyleng);
<*><<EOF>>		return 0;
%%
int main(void)
{
	static const int conditions[] = { L, LU, ND, GREEK, HAN, XIDC, DOT, NOTA, ALPHA, NOTL };
	char* all = (char*) malloc(4 * 0x110000);
	size_t size = 0, k;
	unsigned long c;
	for ( c = 0; c <= 0x10FFFF; ++c )
		if ( c < 0xD800 || c > 0xDFFF ) size += (size_t) encode(c, all + size);
	for ( k = 0; k < sizeof conditions / sizeof conditions[0]; ++k )
		{
		YY_BUFFER_STATE b = yy_scan_bytes( all, (int) size );
		next_cp = 0;
		in_run = 0;
		BEGIN conditions[k];
		while ( yylex() )
			;
		end_run();
		printf("--\n");
		yy_delete_buffer( b );
		}
	free( all );
	yylex_destroy();
	return 0;
}
)SPEC";

// The runs of a set as the sweep prints them: the surrogates are not in the
// input, so a run may cross them.
std::string runs_of(const std::function<bool(uint32_t)>& member) {
  std::string out;
  char line[32];
  bool in_run = false;
  uint32_t start = 0, last = 0;
  for (uint32_t c = 0; c <= UNICODE_MAX; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    if (member(c) && !in_run) start = c, in_run = true;
    if (!member(c) && in_run) {
      snprintf(line, sizeof line, "%X-%X\n", start, last);
      out += line;
      in_run = false;
    }
    last = c;
  }
  if (in_run) {
    snprintf(line, sizeof line, "%X-%X\n", start, last);
    out += line;
  }
  return out + "--\n";
}

// ICU's own set of a pattern such as "[\p{L}]".
std::function<bool(uint32_t)> icu_set(const char* pattern) {
  std::vector<UChar> text;
  for (const char* p = pattern; *p != '\0'; ++p) text.push_back(static_cast<UChar>(*p));
  UErrorCode status = U_ZERO_ERROR;
  USet* set = uset_openPattern(text.data(), static_cast<int32_t>(text.size()), &status);
  EXPECT_TRUE(U_SUCCESS(status)) << pattern;
  CodePointSet members;
  for (int32_t i = 0; U_SUCCESS(status) && i < uset_getItemCount(set); ++i) {
    UChar32 lo, hi;
    UErrorCode item_status = U_ZERO_ERROR;
    if (uset_getItem(set, i, &lo, &hi, nullptr, 0, &item_status) == 0)
      add_code_points(members, static_cast<uint32_t>(lo), static_cast<uint32_t>(hi));
  }
  if (set != nullptr) uset_close(set);
  return [members](uint32_t c) { return contains_code_point(members, c); };
}

TEST(Utf8, EveryCodePointThroughATableOfClasses) {
  CodePointSet alpha;
  ASSERT_TRUE(posix_class_code_points("alpha", alpha));
  std::string expected = runs_of(icu_set("[\\p{L}]")) + runs_of(icu_set("[\\p{Lu}]")) +
                         runs_of(icu_set("[\\p{Nd}]")) + runs_of(icu_set("[\\p{Greek}]")) +
                         runs_of(icu_set("[\\p{Han}]")) + runs_of(icu_set("[\\p{XID_Continue}]")) +
                         runs_of([](uint32_t c) { return c != '\n'; }) +
                         runs_of([](uint32_t c) { return c != 'a'; }) +
                         runs_of([&alpha](uint32_t c) { return contains_code_point(alpha, c); }) +
                         runs_of(icu_set("[\\P{L}]"));
  check_group(group(kSweepSpec, {"-U", "-U -F"}, {from_file("every code point", "", expected)}));
}

}  // namespace
