// The scanner interface that programs and actions call beyond matching:
// yylineno over yyless, unput, input, REJECT and yymore; yywrap() taking the
// scan from file to file; include files through buffer helpers of the
// definitions section and through the buffer stack; the start-condition
// stack; the accessors and the small macros of the actions.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "runtime/groups.h"

namespace {

using runtime_test::check_group;
using runtime_test::failing;
using runtime_test::from_file;
using runtime_test::from_pipe;
using runtime_test::group;
using runtime_test::Group;
using runtime_test::Input;
using runtime_test::kAllTables;
using runtime_test::kCompressed;
using runtime_test::kScanAll;

// The line checker: every action works out from its own text what it has
// consumed (after yyless, unput, input and REJECT) and compares yylineno with
// one more than the newlines consumed so far; yymore() text is counted by the
// action that finally consumes it. A mismatch names the token; the main
// prints yylineno at the end.
const char* const kLineCheckHead = R"SPEC(%option yylineno
%{
static int counted;
static int tokens;
static int newlines_in(const char *text, int size);
static void check(int here);
/* on entry the whole match is consumed; at the end the first `size` characters */
#define START() ( ++tokens, check( newlines_in( yytext, yyleng ) ) )
#define DONE(size) ( check( newlines_in( yytext, size ) ), counted += newlines_in( yytext, size ) )
%}
%%
a+\n?b?	{ START(); if ( yyleng > 1 ) yyless( yyleng / 2 ); DONE( yyleng ); }
b[\na]*	{
	int i, keep = (yyleng + 1) / 2;

	START();
	for ( i = yyleng - 1; i >= keep; --i )
		unput( yytext[i] );
	DONE( keep );
	}
m\n?	{ START(); yymore(); }
x	{
	int c = 0, n, extra = 0;

	START();
	for ( n = 0; n < 3 && c != '\n' && (c = input()) != EOF; ++n )
		extra += c == '\n';
	check( newlines_in( yytext, yyleng ) + extra );
	counted += newlines_in( yytext, yyleng ) + extra;
	}
y/\n	{ START(); DONE( yyleng ); }
y\n/b	{ START(); DONE( yyleng ); }
z[^z]	{ START(); DONE( yyleng ); }
)SPEC";

const char* const kLineCheckReject = "\\n[ab]*\t{ START(); if ( yyleng % 2 == 0 ) REJECT; DONE( yyleng ); }\n";

const char* const kLineCheckTail = R"SPEC([ \n]	{ START(); DONE( yyleng ); }
.	{ START(); DONE( yyleng ); }
%%
static int bad;

static int newlines_in(const char *text, int size)
{
	int n = 0;

	while ( size-- > 0 )
		if ( *text++ == '\n' )
			++n;
	return n;
}

static void check(int here)
{
	if ( ! bad && yylineno != 1 + counted + here )
		{
		printf( "token %d: yylineno %d, consumed lines %d\n", tokens, yylineno, 1 + counted + here );
		bad = 1;
		}
}

int main(void)
{
	while ( yylex() )
		;
	printf( "lines %d\n", yylineno );
	yylex_destroy();
	return 0;
}
)SPEC";

// Inputs over the checker's alphabet (NUL bytes too), from a fixed seed, and
// what the checker prints for them.
std::vector<Input> random_line_inputs() {
  const std::string alphabet("aab\n\nmxyzz \0", 12);
  unsigned state = 12345;
  std::vector<Input> inputs;
  for (size_t size : {0u, 1u, 300u, 5000u, 40000u}) {
    std::string text;
    for (size_t i = 0; i < size; ++i) {
      state = state * 1103515245u + 12345u;
      text += alphabet[(state >> 16) % alphabet.size()];
    }
    std::string expected = "lines " + std::to_string(1 + std::count(text.begin(), text.end(), '\n')) + "\n";
    inputs.push_back(from_file("random text", text, expected));
    inputs.push_back(from_pipe("random text through a pipe", text, expected));
  }
  inputs.push_back(from_file("newlines only", "\n\n\n\n", "lines 5\n"));
  inputs.push_back(from_file("no newline at the end", "ab\nmmx\nzz\nyb", "lines 4\n"));
  return inputs;
}

TEST(Interface, LinenoCountsTheNewlinesConsumed) {
  std::string spec = std::string(kLineCheckHead) + kLineCheckTail;
  check_group(group(spec, kAllTables, random_line_inputs()));
  // yytext an array of its own: yyless gives the text back through unput
  check_group(group("%array\n" + spec, {"", "-F"}, random_line_inputs()));
}

TEST(Interface, LinenoCountsTheNewlinesConsumedWithReject) {
  std::string spec = std::string(kLineCheckHead) + kLineCheckReject + kLineCheckTail;
  check_group(group(spec, kCompressed, random_line_inputs()));
}

// Without %option yylineno the variable is the program's: the scanner
// leaves it alone, and a specification that counts lines itself works.
TEST(Interface, LinenoWithoutTheOptionIsTheProgramsOwn) {
  check_group(group("%%\n\\n\t++yylineno;\n[a-z]+\tprintf(\"%s:%d \", yytext, yylineno);\n.\t;\n"
                    "%%\nint main(void)\n{\n\tyylineno = 10;\n\twhile ( yylex() )\n\t\t;\n"
                    "\tprintf(\"%d\\n\", yylineno);\n\treturn 0;\n}\n",
                    {"", "-f"},
                    {from_file("three lines", "a\nb c\n\nd", "a:10 b:11 c:11 d:13 13\n")}));
}

// The program's yywrap() takes the scan to the next file (no %define, no
// library); with noyywrap it is never called.
const char* const kWrapSpec = R"SPEC(%{
static char **next_file;
%}
%%
[a-z]+	printf( "<%s:%d>", yytext, yylineno );
\n	;
%%
int yywrap(void)
{
	printf( "[wrap]" );
	if ( yyin != stdin )
		fclose( yyin );
	if ( ! *next_file )
		return 1;
	yyin = fopen( *next_file++, "r" );
	yylineno = 1;
	return yyin == 0;
}

int main(int argc, char **argv)
{
	(void) argc;
	next_file = argv + 1;
	while ( yylex() )
		;
	printf( "\n" );
	yylex_destroy();
	return 0;
}
)SPEC";

TEST(Interface, YywrapOfTheProgramOpensTheNextFile) {
  Input two = from_file("two more files", "a\nb\n", "<a:1><b:2>[wrap]<c:1><d:2>[wrap]<e:1>[wrap]\n");
  two.arguments = "one.txt two.txt";
  Input none = from_file("no more files", "a", "<a:1>[wrap]\n");
  Group g = group(std::string("%option yylineno\n") + kWrapSpec, {"", "-f", "-F"}, {two, none});
  g.files = {{"one.txt", "c\nd"}, {"two.txt", "e"}};
  check_group(g);

  Input off = from_file("never called", "a\nb", "<a:1><b:2>\n");
  off.arguments = "one.txt";
  // (the program declares its yywrap itself, since the interface does not)
  Group without = group(std::string("%option yylineno noyywrap\n%{\nint yywrap(void);\n%}\n") + kWrapSpec, {""}, {off});
  without.files = g.files;
  check_group(without);
}

// Include files through helpers of the definitions section that use the
// buffer interface, and through the buffer stack; each file keeps its own
// line count, restored when its include ends; a missing file is the
// program's error.
const char* const kIncludeHelpersSpec = R"SPEC(%option yylineno noyywrap
%x NAME
%{
#define MAX_DEPTH 8
static YY_BUFFER_STATE outer[MAX_DEPTH];
static int outer_line[MAX_DEPTH];
static int depth;

static int open_include(const char *name)
{
	FILE *file;

	if ( depth >= MAX_DEPTH || ! (file = fopen( name, "r" )) )
		return 0;
	outer[depth] = YY_CURRENT_BUFFER;
	outer_line[depth++] = yylineno;
	yylineno = 1;
	yy_switch_to_buffer( yy_create_buffer( file, YY_BUF_SIZE ) );
	return 1;
}

static int close_include(void)
{
	if ( depth == 0 )
		return 0;
	fclose( yyin );
	yy_delete_buffer( YY_CURRENT_BUFFER );
	yy_switch_to_buffer( outer[--depth] );
	yylineno = outer_line[depth];
	return 1;
}
%}
%%
^"#include"[ ]+\"	BEGIN NAME;
<NAME>[^"\n]+	{
	char name[64];

	(void) snprintf( name, sizeof name, "%s", yytext );
	(void) input();
	BEGIN INITIAL;
	if ( ! open_include( name ) )
		printf( "<cannot open %s>", name );
	}
<<EOF>>	{ if ( ! close_include() ) yyterminate(); }
[a-z]+	printf( "<%s:%d>", yytext, yylineno );
.|\n	;
%%
)SPEC";

const char* const kIncludeStackSpec = R"SPEC(%option yylineno noyywrap
%x NAME
%%
^"#include"[ ]+\"	BEGIN NAME;
<NAME>[^"\n]+	{
	FILE *file = fopen( yytext, "r" );

	(void) input();
	BEGIN INITIAL;
	if ( file )
		{
		yypush_buffer_state( yy_create_buffer( file, YY_BUF_SIZE ) );
		yylineno = 1;
		}
	else
		printf( "<cannot open %s>", yytext );
	}
<<EOF>>	{
	int line = yylineno;

	if ( yyin != stdin )
		fclose( yyin );
	yypop_buffer_state();
	if ( ! YY_CURRENT_BUFFER )
		yyterminate();
	printf( "<end %d>", line );
	}
[a-z]+	printf( "<%s:%d>", yytext, yylineno );
.|\n	;
%%
)SPEC";

TEST(Interface, IncludeFilesThroughTheBufferInterface) {
  std::vector<Input> inputs = {
      from_file("nested includes", "a\n#include \"one.h\"\nb\nc\n#include \"none.h\"\nd",
                "<a:1><x:1><y:2><z:1><w:4><b:3><c:4><cannot open none.h><d:6>"),
      from_pipe("through a pipe", "#include \"two.h\"\nq\n", "<z:1><q:2>"),
  };
  std::map<std::string, std::string> files = {{"one.h", "x\ny\n#include \"two.h\"\nw\n"},
                                              {"two.h", "z\n"}};
  Group helpers = group(std::string(kIncludeHelpersSpec) + kScanAll, {"", "-F"}, inputs);
  helpers.files = files;
  check_group(helpers);

  std::vector<Input> stacked = {
      from_file("nested includes", "a\n#include \"one.h\"\nb\nc\n#include \"none.h\"\nd",
                "<a:1><x:1><y:2><z:1><end 2><w:3><end 4><b:5><c:6><cannot open none.h><d:8>"),
  };
  Group stack = group(std::string(kIncludeStackSpec) + kScanAll, {"", "-f"}, stacked);
  stack.files = files;
  check_group(stack);
}

// The start-condition stack: nesting deeper than its first room, the top,
// YYSTATE; popping an empty stack is a fatal error of the scanner.
const char* const kStateStackSpec = R"SPEC(%option stack
%x PAREN
%%
"("	{ yy_push_state( PAREN ); printf( "(" ); }
<PAREN>"("	{ yy_push_state( PAREN ); printf( "[%d", yy_top_state() ); }
<PAREN>")"	{ yy_pop_state(); printf( "%d]", YYSTATE ); }
<PAREN>[a-z]	;
")"	{ yy_pop_state(); }
.|\n	ECHO;
%%
)SPEC";

TEST(Interface, StartConditionStack) {
  std::string deep = std::string(40, '(') + std::string(40, ')');
  std::string deep_out = "(";
  for (int i = 1; i < 40; ++i) deep_out += "[1";
  for (int i = 1; i < 40; ++i) deep_out += "1]";
  deep_out += "0]";
  check_group(group(std::string(kStateStackSpec) + kScanAll, {"", "-Cf"},
                    {
                        from_file("nested", "a(b(c)d)e\n", "a([11]0]e\n"),
                        from_file("deeper than the first room", deep, deep_out),
                        failing("popped when empty", "a)", "a", 1,
                                "start-condition stack underflow\n"),
                    }));
}

// The accessors under the scanner's name, the action macros, yyinput()
// beside input(); the same names in a scanner of its own name.
const char* const kAccessorsSpec = R"SPEC(%option yylineno
%%
"^"	yy_set_bol( 1 );
"!"	yy_set_bol( 0 );
^b	printf( "<bol-b>" );
b	printf( "<b>" );
"@"	printf( "<at-bol:%d>", YY_AT_BOL() );
"in"	{ int c1 = input(); int c2 = yyinput(); printf( "<in:%c%c>", c1, c2 ); }
"flush"	{ YY_FLUSH_BUFFER; printf( "<flushed>" ); }
[a-z]+	printf( "<%s:%d:%d>", yyget_text(), yyget_leng(), yyget_lineno() );
\n	printf( "<nl:%d>", YY_AT_BOL() );
.	;
%%
int main(void)
{
	FILE *out = stdout;

	yy_set_interactive( 0 );
	yyset_lineno( 7 );
	yyset_out( out );
	yyset_debug( 0 );
	if ( yyget_out() != out || yyget_debug() != 0 )
		return 2;
	while ( yylex() )
		;
	printf( "|%d:%d\n", yyget_lineno(), yyget_in() == stdin );
	yyset_in( stdin );
	yylex_destroy();
	return 0;
}
)SPEC";

TEST(Interface, AccessorsAndActionMacros) {
  std::vector<Input> inputs = {
      from_file("macros", "b ^b !b @\n@ in+-z\nq",
                "<bol-b><bol-b><b><at-bol:0><nl:1><at-bol:0><in:+-><z:1:8><nl:1><q:1:9>|9:1\n"),
      from_file("a flush drops the rest", "ab flush cd\nef", "<ab:2:7><flushed>|7:1\n"),
  };
  check_group(group(kAccessorsSpec, kAllTables, inputs));
}

// Under another scanner name every routine and variable carries it.
TEST(Interface, AccessorsUnderTheScannerName) {
  const char* const spec = R"SPEC(%option prefix="calc" yylineno noyywrap
%%
[a-z]+	printf( "<%s:%d:%d>", calcget_text(), calcget_leng(), calcget_lineno() );
.|\n	;
%%
int main(void)
{
	calcset_lineno( 3 );
	calcset_out( stdout );
	while ( calclex() )
		;
	printf( "|%d", calclineno );
	calcpush_buffer_state( calc_create_buffer( stdin, YY_BUF_SIZE ) );
	calcpop_buffer_state();
	printf( ":%d\n", calcget_out() == stdout );
	calclex_destroy();
	return 0;
}
)SPEC";
  check_group(group(spec, {"", "-F"}, {from_file("two lines", "ab\ncd\n", "<ab:2:3><cd:2:4>|5:1\n")}));
}

// A scanner class has the same interface as members.
TEST(Interface, TheInterfaceOfAScannerClass) {
  const char* const spec = R"SPEC(%option yylineno stack
%define CLASS
%x P
%%
"("	{ yy_push_state( P ); printf( "(%d", yy_top_state() ); }
<P>")"	{ yy_pop_state(); printf( ")%d", YYSTATE ); }
<P,INITIAL>[a-z]+\n?	{ yyless( 1 ); printf( "%s:%d ", yytext, yylineno ); }
<P,INITIAL>.|\n	;
%%
struct Wrapped : lex
{
	int yywrap() { printf( "[wrap]" ); return 1; }
};

int main(void)
{
	Wrapped s;

	s.yy_set_interactive( 0 );
	while ( s.yylex() )
		;
	printf( "|%d\n", s.yylineno );
	return 0;
}
)SPEC";
  Group g = group(spec, {"", "-f"},
                  {from_file("nested", "ab (c\nd\n) y\n", "a:1 b:1 (0c:1 d:2 )0y:3 [wrap]|4\n")});
  g.as_c = false;
  check_group(g);
  // noyywrap: the member is not called
  Group off = group(std::string("%option noyywrap\n") + spec, {""},
                    {from_file("one line", "q\n", "q:1 |2\n")});
  off.as_c = false;
  check_group(off);
}

}  // namespace
