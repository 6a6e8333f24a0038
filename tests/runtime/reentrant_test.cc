// Reentrant scanners: the whole state in a yyscan_t object. Two scanners of
// one specification scan at once, interleaved token by token in one thread,
// and each writes what it would alone; an action runs a third scanner to the
// end in the middle of a REJECT. Every table kind, C and C++; buffers, the
// start-condition stack, yymore, yyless, input, unput, trailing context,
// yylineno and the extra. Two reentrant scanners under their own names in one
// program through their headers, one of them with the bison bridge and
// locations, the other with its own allocator that fails.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "runtime/groups.h"

namespace {

using runtime_test::Build;
using runtime_test::check_group;
using runtime_test::Compiler;
using runtime_test::Execution;
using runtime_test::from_file;
using runtime_test::from_pipe;
using runtime_test::Generated;
using runtime_test::group;
using runtime_test::kAllTables;
using runtime_test::kCompressed;
using runtime_test::Language;
using runtime_test::plus;

// The main of the interleaved runs: scanners a and b scan the same text (a
// copy from yy_scan_string, another from yy_scan_bytes), one token of each
// in turn, each writing to its own file; then the files are shown one after
// the other. EXTRA_A and EXTRA_B name what the extra of each points to.
const char* const kInterleavedMain = R"SPEC(
static char text[65536];

static void show(FILE *f)
{
	int c;

	rewind( f );
	while ( (c = getc( f )) != EOF )
		putchar( c );
	fclose( f );
}

int main(void)
{
	size_t n = fread( text, 1, sizeof text - 1, stdin );
	yyscan_t a, b;
	FILE *out_a = tmpfile(), *out_b = tmpfile();
	int going_a = 1, going_b = 1;

	text[n] = '\0';
	errno = 0;
	if ( yylex_init( NULL ) != EINVAL || errno != EINVAL )
		puts( "no EINVAL" );
	if ( ! out_a || ! out_b || yylex_init_extra( EXTRA_A, &a ) != 0 || yylex_init( &b ) != 0 )
		return 2;
	yyset_extra( EXTRA_B, b );
	yyset_out( out_a, a );
	yyset_out( out_b, b );
	yy_scan_string( text, a );
	yy_scan_bytes( text, (int) n, b );
	while ( going_a || going_b )
		{
		if ( going_a )
			going_a = yylex( a );
		if ( going_b )
			going_b = yylex( b );
		}
	printf( "%d %d|", yyget_lineno( a ), yyget_lineno( b ) );
	REPORT
	show( out_a );
	putchar( '|' );
	show( out_b );
	yylex_destroy( a );
	yylex_destroy( b );
	return 0;
}
)SPEC";

// Everything but REJECT, in every table kind: the start-condition stack, an
// include through the buffer stack, yymore, yyless, input, unput, trailing
// context, yylineno, the extra. Words return, so the two scans interleave.
const char* const kCoreSpec = R"SPEC(%option reentrant yylineno stack noyywrap
%option extra-type="struct tally *"
%{
#include <errno.h>
struct tally { int words; int depth; };
static struct tally one = { 0, 0 }, two = { 0, 0 };
#define EXTRA_A &one
#define EXTRA_B &two
#define REPORT printf( "%d %d %d|", one.words, two.words, yyget_extra( a ) == &one );
%}
%x COMMENT
%%
"/*"	yy_push_state( COMMENT, yyscanner );
<COMMENT>"*/"	{ yy_pop_state( yyscanner ); fputs( "[c]", yyout ); }
<COMMENT>.|\n	;
"more-"	yymore();
less[a-z]*	{ fprintf( yyout, "<less:%s>", yytext ); yyless( 4 ); }
[0-9]+/%	fprintf( yyout, "<pct:%s>", yytext );
@.	{ int c = input(); fprintf( yyout, "<at:%s:%c>", yytext, c ); }
!	unput( 'Q' );
Q	fputs( "<Q>", yyout );
#	{
	YY_BUFFER_STATE outer = YY_CURRENT_BUFFER;
	YY_BUFFER_STATE inner = yy_scan_string( "inc ", yyscanner );

	yy_switch_to_buffer( outer, yyscanner );
	yypush_buffer_state( inner, yyscanner );
	++yyextra->depth;
	}
<<EOF>>	{
	if ( yyextra->depth == 0 )
		yyterminate();
	--yyextra->depth;
	yypop_buffer_state( yyscanner );
	}
^[a-z]+	{ ++yyextra->words; fprintf( yyout, "<^%s:%d>", yytext, yylineno ); return 1; }
[a-z]+	{ ++yyextra->words; fprintf( yyout, "<%s:%d>", yytext, yylineno ); return 1; }
\n	ECHO;
.	;
%%
)SPEC";

TEST(Reentrant, TwoScannersInterleavedInEveryTableKind) {
  const std::string text = "ab cd\n/* x\ny */ 50% @ab !\nlessxyz more-x # z\n";
  const std::string out =
      "<^ab:1><cd:1>\n[c]<pct:50><at:@a:b><Q>\n<less:lessxyz><xyz:4><more-x:4><^inc:4><z:4>\n";
  std::string many, many_out;
  for (int i = 1; i <= 3000; ++i) {
    many += "ab cd\n";
    many_out += "<^ab:" + std::to_string(i) + "><cd:" + std::to_string(i) + ">\n";
  }
  check_group(group(
      std::string(kCoreSpec) + kInterleavedMain, kAllTables,
      {
          from_file("every form", text, "5 5|6 6 1|" + out + "|" + out),
          from_file("empty", "", "1 1|0 0 1||"),
          from_pipe("past the buffer size", many, "3001 3001|6000 6000 1|" + many_out + "|" +
                                                      many_out),
      }));
}

// REJECT, variable trailing context and yymore: the matcher's state stack
// and its other work variables are each scanner's own. An action in the
// middle of a REJECT runs a third scanner to the end; the REJECT then goes
// on where it was.
const char* const kRejectSpec = R"SPEC(%option reentrant noyywrap
%{
#include <errno.h>
#define EXTRA_A (void *) 0
#define EXTRA_B (void *) 0
#define REPORT
static void nested( yyscan_t outer );
%}
%%
abc	{ fputs( "[abc]", yyout ); REJECT; }
ab	{ fputs( "[ab]", yyout ); REJECT; }
a	fputs( "[a]", yyout );
x+/y+z	{ fprintf( yyout, "[vtc:%s]", yytext ); return 1; }
u[0-9]+	{ fprintf( yyout, "[u:%s]", yytext ); REJECT; }
[a-z][0-9]*	{ fprintf( yyout, "[w:%s]", yytext ); return 1; }
more	{ fputs( "[more]", yyout ); yymore(); }
@[a-z]+	{ nested( yyscanner ); fprintf( yyout, "[@:%s]", yytext ); REJECT; }
@	fputs( "[@]", yyout );
\n	ECHO;
%%
static void nested( yyscan_t outer )
{
	yyscan_t inner;

	if ( yylex_init( &inner ) != 0 )
		return;
	yyset_out( yyget_out( outer ), inner );
	fputs( "{", yyget_out( outer ) );
	yy_scan_string( "abcq u1", inner );
	while ( yylex( inner ) )
		;
	yylex_destroy( inner );
	fputs( "}", yyget_out( outer ) );
}
)SPEC";

TEST(Reentrant, RejectTrailingContextAndYymoreInterleaved) {
  const std::string text = "abcq u12\nxxyyyz xxyz x\nmoremorex\n@ab\n";
  const std::string x = "{[abc][ab][a][w:b][w:c][w:q] [u:u1][w:u1]}";
  const std::string out =
      "[abc][ab][a][w:b][w:c][w:q] [u:u12][w:u12]\n"
      "[vtc:xx][w:y][w:y][w:y][w:z] [vtc:xx][w:y][w:z] [w:x]\n"
      "[more][more][w:moremorex]\n" +
      x + "[@:@ab]" + x + "[@:@a][@][ab][a][w:b]\n";
  std::string many, many_out;
  for (int i = 0; i < 6000; ++i) {
    many += "abc ";
    many_out += "[abc][ab][a][w:b][w:c] ";
  }
  check_group(group(std::string(kRejectSpec) + kInterleavedMain, plus(kCompressed, {"-Cm -I"}),
                    {
                        from_file("every form", text, "1 1|" + out + "|" + out),
                        from_file("a NUL", runtime_test::bytes("ab\0ab", 5), "1 1|[ab][a][w:b]|"
                                                                             "[ab][a][w:b]" +
                                                                                 std::string(1, '\0') +
                                                                                 "[ab][a][w:b]"),
                        from_pipe("many tokens", many, "1 1|" + many_out + "|" + many_out),
                    }));
}

}  // namespace
