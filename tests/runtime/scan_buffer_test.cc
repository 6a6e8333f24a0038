// yy_scan_buffer(): scanning the caller's memory in place. The scanners read
// standard input into memory of exactly the text's size plus the two NULs,
// so that the sanitizers catch any read before or after it, and scan it
// with ^ anchors, NULs inside the text, yyless() and unput() (also at the
// end of the text and across the place where the scan moves into the
// caller's memory); the refused buffers come first. The last ^ token of a
// long text must lie in the caller's memory.
#include <gtest/gtest.h>

#include <string>

#include "runtime/groups.h"

namespace {

using runtime_test::check_group;
using runtime_test::from_file;
using runtime_test::group;
using runtime_test::Group;
using runtime_test::kAllTables;

std::string repeat(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

const char* const kRules = R"SPEC(%{
static char *memory_begin, *memory_end;
static int inside;
%}
%%
^a+	{
	inside = yytext >= memory_begin && yytext < memory_end;
	printf( "<^%s>", yytext );
	}
[a-z]+	printf( "<%s>", yytext );
\0+	printf( "<%d nul>", yyleng );
[0-9]+	{ if ( yyleng > 1 ) yyless( 1 ); printf( "<%s>", yytext ); }
"!"	{ printf( "!" ); unput( 'z' ); unput( 'z' ); }
.|\n	ECHO;
%%
)SPEC";

// Reads standard input into memory of its size plus two NULs.
const char* const kReadAll = R"SPEC(
static char *read_all(size_t *size)
{
	char part[4096];
	char *all = (char *) malloc( 2 );
	size_t n = 0, got;

	while ( (got = fread( part, 1, sizeof part, stdin )) > 0 )
		{
		all = (char *) realloc( all, n + got + 2 );
		memcpy( all + n, part, got );
		n += got;
		}
	all[n] = all[n + 1] = '\0';
	*size = n + 2;
	return all;
}
)SPEC";

const char* const kMain = R"SPEC(
int main(void)
{
	char no_end[4] = { 'a', 'b', '\0', 'c' };
	char one_nul[3] = { 'a', 'b', '\0' };
	size_t size;
	char *text = read_all( &size );
	char *copy = (char *) malloc( size );
	YY_BUFFER_STATE b;

	printf( "refused:%d%d%d%d%d ",
		yy_scan_buffer( no_end, 4 ) == 0, yy_scan_buffer( one_nul, 3 ) == 0,
		yy_scan_buffer( one_nul, 1 ) == 0, yy_scan_buffer( one_nul, 0 ) == 0,
		yy_scan_buffer( (char *) 0, 2 ) == 0 );
	memcpy( copy, text, size );
	memory_begin = text;
	memory_end = text + size;
	b = yy_scan_buffer( text, size );
	printf( "current:%d\n", b != 0 && b == YY_CURRENT_BUFFER );
	while ( yylex() )
		;
	yy_delete_buffer( b );
	printf( "|%s%s\n", memcmp( copy, text, size ) == 0 ? "=" : "~", inside ? " in place" : "" );
	free( text );
	free( copy );
	yylex_destroy();
	return 0;
}
)SPEC";

const std::string kRefused = "refused:11111 current:1\n";

// Every table kind, the interactive matchers too (they look furthest past
// the end marks), in C and C++.
TEST(ScanBuffer, ScansTheCallersMemoryInPlace) {
  std::string nuls = runtime_test::bytes("a\0\0b\0", 5);
  std::string lines = repeat("aa b\n", 30) + "123";
  Group g = group(std::string(kRules) + kReadAll + kMain,
                  runtime_test::plus(kAllTables, {"-I", "-Ce -I"}),
                  {
                      from_file("empty", "", kRefused + "|=\n"),
                      from_file("short", "aa b\naab 42", kRefused + "<^aa> <b>\n<aab> <4><2>|=\n"),
                      from_file("NULs inside", nuls + repeat(std::string(1, '\0'), 100) + "c",
                                kRefused + "<^a><2 nul><b><101 nul><c>|=\n"),
                      from_file("lines past the first piece", lines,
                                kRefused + repeat("<^aa> <b>\n", 30) + "<1><2><3>|= in place\n"),
                      from_file("unput at the end", "ab!", kRefused + "<ab>!<zz>|=\n"),
                      from_file("unput all along", repeat("!", 100),
                                kRefused + repeat("!<zz>", 100) + "|~\n"),
                  });
  check_group(g);
}

// REJECT keeps a state stack as long as a buffer may be, so the memory is
// read in pieces (a token longer than the stack ends the scan); the text past
// the first piece is scanned all the same.
TEST(ScanBuffer, ARejectingScannerReadsTheMemoryInPieces) {
  const char* const rules = R"SPEC(%%
[a-z]+	{ if ( yyleng == 3 ) REJECT; printf( "<%s>", yytext ); }
[a-z]	printf( "[%s]", yytext );
.|\n	ECHO;
%%
)SPEC";
  const char* const main = R"SPEC(
int main(void)
{
	size_t size;
	char *text = read_all( &size );
	YY_BUFFER_STATE b = yy_scan_buffer( text, size );

	while ( yylex() )
		;
	yy_delete_buffer( b );
	free( text );
	printf( "|\n" );
	return 0;
}
)SPEC";
  check_group(group(std::string(rules) + kReadAll + main, {"", "-Cm"},
                    {from_file("words", repeat("abc de ", 30), repeat("<ab><c> <de> ", 30) + "|\n"),
                     runtime_test::failing("a token longer than the state stack",
                                           "ab " + repeat("x", 20000), "<ab> ", 1,
                                           "fatal error - scanner input buffer overflow\n")}));
}

// The class member: the same buffer through a scanner object.
TEST(ScanBuffer, TheMemberOfAScannerClass) {
  const char* const spec = R"SPEC(%define CLASS
%%
[a-z]+	printf( "<%s>", yytext );
\0	printf( "<nul>" );
.|\n	ECHO;
%%
#include <cstdlib>
#include <cstring>
int main()
{
	char text[] = { 'a', 'b', ' ', '\0', 'c', 'd', '\0', '\0' };
	char bad[] = { 'a', '\0', 'b' };
	lex s;

	std::printf( "%d ", s.yy_scan_buffer( bad, sizeof bad ) == 0 );
	YY_lex_BUFFER_STATE b = s.yy_scan_buffer( text, sizeof text );
	while ( s.yylex() )
		;
	s.yy_delete_buffer( b );
	std::printf( "|\n" );
	return 0;
}
)SPEC";
  Group g = group(spec, {"", "-F"}, {from_file("in memory", "", "1 <ab> <nul><cd>|\n")});
  g.as_c = false;
  check_group(g);
}

}  // namespace
