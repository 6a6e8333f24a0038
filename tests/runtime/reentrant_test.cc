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
using runtime_test::kScanAll;
using runtime_test::Language;
using runtime_test::plus;

// The main of the interleaved runs: scanners a and b scan the same text (a
// copy from yy_scan_string; b in place, through yy_scan_buffer), one token of each
// in turn, each writing to its own file; then the files are shown one after
// the other. EXTRA_A and EXTRA_B name what the extra of each points to.
const char* const kInterleavedMain = R"SPEC(
static char text[65536], place[65538];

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
	memcpy( place, text, n );
	place[n] = place[n + 1] = '\0';
	yy_scan_buffer( place, n + 2, b );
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
// context, yylineno, the extra. Words return, and so does the yymore() rule,
// so the two scans interleave, also between a yymore() and the token that
// takes its text.
const char* const kCoreSpec = R"SPEC(%option reentrant yylineno stack noyywrap
%option extra-type="struct tally *"
%{
#include <errno.h>
#include <string.h>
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
"more-"	{ yymore(); return 1; }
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
  check_group(group(std::string(kCoreSpec) + kInterleavedMain, kAllTables,
                    {
                        from_file("every form", text, "5 5|6 6 1|" + out + "|" + out),
                        from_file("empty", "", "1 1|0 0 1||"),
                        from_pipe("past the buffer size", many,
                                  "3001 3001|6000 6000 1|" + many_out + "|" + many_out),
                    }));
}

// REJECT, variable trailing context and yymore: the matcher's state stack
// and its other work variables are each scanner's own; the state stack grows
// with a buffer past YY_BUF_SIZE. An action in the
// middle of a REJECT runs a third scanner to the end; the REJECT then goes
// on where it was.
const char* const kRejectSpec = R"SPEC(%option reentrant noyywrap
%{
#include <errno.h>
#include <string.h>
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
z+	{ fprintf( yyout, "[z:%d]", yyleng ); return 1; }
more	{ fputs( "[more]", yyout ); yymore(); }
@[a-z]+	{ nested( yyscanner ); fprintf( yyout, "[@:%s]", yytext ); REJECT; }
@ab	fputs( "[@ab]", yyout );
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
  const std::string text = "abcq u12\nxxyyyz xxyz x\nmoremorex\n@ab\n@ac\n";
  const std::string x = "{[abc][ab][a][w:b][w:c][w:q] [u:u1][w:u1]}";
  const std::string out =
      "[abc][ab][a][w:b][w:c][w:q] [u:u12][w:u12]\n"
      "[vtc:xx][w:y][w:y][w:y][w:z] [vtc:xx][w:y][w:z] [w:x]\n"
      "[more][more][w:moremorex]\n" +
      x + "[@:@ab][@ab]\n" + x + "[@:@ac]" + x + "[@:@a][@][a][w:c]\n";
  std::string many, many_out;
  for (int i = 0; i < 6000; ++i) {
    many += "abc ";
    many_out += "[abc][ab][a][w:b][w:c] ";
  }
  const std::string long_out = "[z:20000]";
  check_group(group(std::string(kRejectSpec) + kInterleavedMain, plus(kCompressed, {"-Cm -I"}),
                    {
                        from_file("every form", text, "1 1|" + out + "|" + out),
                        from_file("a NUL", runtime_test::bytes("ab\0ab", 5),
                                  "1 1|[ab][a][w:b]|"
                                  "[ab][a][w:b]" +
                                      std::string(1, '\0') + "[ab][a][w:b]"),
                        from_pipe("many tokens", many, "1 1|" + many_out + "|" + many_out),
                        from_file("a token longer than the buffer", std::string(20000, 'z'),
                                  "1 1|" + long_out + "|" + long_out),
                    }));
}

// A header as a pure bison parser's would be: the guarded scanner type, the
// value and location types, the parser.
const char* const kParserHeader = R"SPEC(#ifndef PARSER_H
#define PARSER_H
#ifndef YY_TYPEDEF_YY_SCANNER_T
#define YY_TYPEDEF_YY_SCANNER_T
typedef void *yyscan_t;
#endif
typedef union { int num; } YYSTYPE;
typedef struct { int first_line, first_column, last_line, last_column; } YYLTYPE;
#define NUM 258
#endif
)SPEC";

// alpha: the bison bridge with locations (the column kept by the actions).
const char* const kAlphaSpec =
    R"SPEC(%option reentrant bison-bridge bison-locations yylineno noyywrap
%option prefix="alpha"
%{
#include "parser.h"
%}
%%
[0-9]+	{
	yylval->num = atoi( yytext );
	yylloc->first_line = yylloc->last_line = yylineno;
	yylloc->first_column = yycolumn;
	yycolumn += yyleng;
	yylloc->last_column = yycolumn;
	return NUM;
	}
" "	++yycolumn;
\n	yycolumn = 0;
%%
)SPEC";

// beta: its extra counts the words; the program allocates its memory.
const char* const kBetaSpec = R"SPEC(%option reentrant noyywrap noyyalloc noyyrealloc noyyfree
%option prefix="beta" extra-type="int *"
%%
[a-z]+	{ ++*yyextra; return 1; }
.|\n	;
%%
)SPEC";

const char* const kTwoScannersMain = R"SPEC(#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include "parser.h"
#include "alpha.h"
#include "beta.h"

static int fail_alloc = 0;
void *betaalloc( size_t size, yyscan_t scanner ) { (void) scanner; return fail_alloc ? NULL : malloc( size ); }
void *betarealloc( void *p, size_t size, yyscan_t scanner ) { (void) scanner; return realloc( p, size ); }
void betafree( void *p, yyscan_t scanner ) { (void) scanner; free( p ); }

int main(void)
{
	yyscan_t a, b, c = (yyscan_t) &fail_alloc;
	YYSTYPE value;
	YYLTYPE where;
	int words = 0, t = NUM, u = 1;

	if ( alphalex_init( &a ) != 0 || betalex_init_extra( &words, &b ) != 0 )
		return 2;
	alpha_scan_string( "12 345\n 6", a );
	beta_scan_string( "ab, cd ef", b );
	while ( t || u )
		{
		if ( t && (t = alphalex( &value, &where, a )) != 0 )
			printf( "%d:%d@%d.%d-%d ", t, value.num, where.first_line, where.first_column,
			        where.last_column );
		if ( u && (u = betalex( b )) != 0 )
			printf( "w%d ", *betaget_extra( b ) );
		}
	printf( "%d %d ", alphaget_lval( a ) == &value, alphaget_lloc( a ) == &where );
	alphalex_destroy( a );
	betalex_destroy( b );
	fail_alloc = 1;
	errno = 0;
	u = betalex_init( &c );
	printf( "%d %d %d\n", u == ENOMEM, errno == ENOMEM, c == NULL );
	return 0;
}
)SPEC";

// Two reentrant scanners under their own names link into one program, C and
// C++, through their headers; the program includes the parser's header and
// the scanners' and nothing else. A header without the bridge compiles on its
// own.
TEST(Reentrant, TwoNamedScannersWithTheBisonBridgeInOneProgram) {
  Generated alpha =
      runtime_test::generate(kAlphaSpec, "-oalpha.c -halpha.h", {{"parser.h", kParserHeader}});
  Generated beta = runtime_test::generate(kBetaSpec, "-Cfe -obeta.c -hbeta.h");
  for (const Generated* g : {&alpha, &beta}) ASSERT_TRUE(g->ok) << g->gorm_error;
  runtime_test::copy_files(beta, alpha, {"beta.c", "beta.h"});
  std::map<std::string, std::string> sources = {
      {"main.c", kTwoScannersMain},
      {"alone.c", "#include \"beta.h\"\n"},
  };
  for (const auto& [name, text] : sources) {
    std::ofstream out(alpha.directory + "/" + name);
    out << text;
  }
  std::vector<Build> builds;
  int index = 0;
  for (const Compiler& c : runtime_test::compilers()) {
    builds.push_back(runtime_test::make_build(alpha, c, index, {"alpha.c", "beta.c", "main.c"},
                                              "both" + std::to_string(index), "-O1"));
    builds.push_back(runtime_test::make_build(alpha, c, index, {"alone.c"}, "", ""));
    ++index;
  }
  runtime_test::run_builds(builds);
  for (const Build& b : builds) {
    ASSERT_TRUE(b.ok) << b.label << " " << b.command << ":\n" << b.log.substr(0, 3000);
    if (b.binary.empty()) continue;
    Execution e = runtime_test::execute(b, "");
    EXPECT_EQ(runtime_test::sanitizer_report(e.err), "") << b.label;
    EXPECT_EQ(e.status, 0) << b.label;
    EXPECT_EQ(e.out, "258:12@1.0-2 w1 258:345@1.3-6 w2 258:6@2.1-2 w3 1 1 1 1 1\n") << b.label;
  }
  if (!HasFailure())
    for (const Generated* g : {&alpha, &beta}) runtime_test::remove_generated(*g);
}

// The hooks in a reentrant scanner: INPUT_CODE reading from the extra (its
// type from the definitions section's YY_EXTRA_TYPE), OUTPUT_CODE, a yywrap of
// the program that gives a second text, YY_USER_ACTION keeping the column,
// and %array.
const char* const kHooksSpec = R"SPEC(%option reentrant array
%define INPUT_CODE int n = (int) strlen( yyextra->text ); if ( n > 2 ) n = 2; if ( n > max_size ) n = max_size; memcpy( buf, yyextra->text, (size_t) n ); yyextra->text += n; return n;
%define OUTPUT_CODE fputs( "{", yyout ); fwrite( text, 1, (size_t) size, yyout ); fputs( "}", yyout );
%{
#include <string.h>
struct source { const char *text; int wraps; };
#define YY_EXTRA_TYPE struct source *
#define YY_USER_ACTION yycolumn += yyleng;
%}
%%
[a-z]+	{ fprintf( yyout, "<%s@%d>", yytext, yycolumn - yyleng ); yytext[0] = 'X'; ECHO; }
\n	{ yycolumn = 0; ECHO; }
%%
int yywrap( yyscan_t yyscanner )
{
	if ( yyextra->wraps++ > 0 )
		return 1;
	yyextra->text = "de\nfg";
	return 0;
}

int main(void)
{
	struct source from = { "abc xy\n", 0 };
	YY_EXTRA_TYPE extra = &from;
	yyscan_t s;

	if ( yylex_init_extra( extra, &s ) != 0 )
		return 2;
	while ( yylex( s ) )
		;
	printf( "|%d %s|", from.wraps, yyget_text( s ) );
	yylex_destroy( s );
	return 0;
}
)SPEC";

TEST(Reentrant, HooksOfTheScanner) {
  check_group(group(kHooksSpec, {"", "-CFe"},
                    {from_file("ignored input", "x",
                               "<abc@0>{Xbc}{ }<xy@4>{Xy}{\n}<de@0>{Xe}{\n}<fg@0>{Xg}|2 |")}));
}

// %option main in a reentrant scanner: a scanner of its own over standard
// input.
TEST(Reentrant, MainOfTheScanner) {
  check_group(
      group("%option reentrant main noyywrap\n%%\n[a-z]+\tfprintf( yyout, \"<%s>\", "
            "yytext );\n.|\\n\t;\n%%\n",
            {""}, {from_file("words", "ab, cd\n", "<ab><cd>")}));
}

// A buffer of one character with REJECT: a reentrant scanner's state stack
// grows with it; the fixed stack of a scanner with its state in the file
// has no room for the states of such a buffer, and the compiler says so.
const char* const kSmallBufferSpec = R"SPEC(%{
#undef YY_BUF_SIZE
#define YY_BUF_SIZE 1
%}
%%
ab	{ fputs( "[ab]", yyout ); REJECT; }
[a-z]	fprintf( yyout, "[%s]", yytext );
%%
)SPEC";

TEST(Reentrant, RejectWithABufferOfOneCharacter) {
  check_group(group(std::string("%option reentrant noyywrap\n") + kSmallBufferSpec +
                        "int main(void)\n{\n\tyyscan_t s;\n\n\tif ( yylex_init( &s ) != 0 )\n"
                        "\t\treturn 2;\n\twhile ( yylex( s ) )\n\t\t;\n\tyylex_destroy( s );\n"
                        "\treturn 0;\n}\n",
                    {"", "-Cm"},
                    {from_file("words", "abc\nab", "[ab][a][b][c]\n[ab][a][b]"),
                     from_pipe("words through a pipe", "abc\nab", "[ab][a][b][c]\n[ab][a][b]")}));

  Generated in_file = runtime_test::generate(std::string(kSmallBufferSpec) + kScanAll, "");
  ASSERT_TRUE(in_file.ok) << in_file.gorm_error;
  std::vector<Build> builds;
  for (const Compiler& c : runtime_test::compilers())
    builds.push_back(runtime_test::make_build(in_file, c, 0, {"lex.yy.c"}, "", ""));
  runtime_test::run_builds(builds);
  for (const Build& b : builds) {
    EXPECT_FALSE(b.ok) << b.label;
    EXPECT_NE(b.log.find("REJECT_needs_a_YY_BUF_SIZE_of_2_or_more"), std::string::npos)
        << b.label << ":\n"
        << b.log.substr(0, 2000);
  }
  if (!HasFailure()) runtime_test::remove_generated(in_file);
}

}  // namespace
