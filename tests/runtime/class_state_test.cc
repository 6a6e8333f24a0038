// The scanner class keeps its whole matching state in the object. Two
// objects scan different texts interleaved: call after call in main, one
// token of the second from inside an action of the first (between the
// match and a REJECT of the first), or the second to the end from inside
// that action. Each object's log must equal a run of a lone object on the
// same text. The rules use REJECT, variable trailing context and yymore()
// (compressed tables), or backing up, trailing context and yymore() (every
// table kind, where the backing-up state of a fast table is a pointer).
// Long tokens past YY_BUF_SIZE with REJECT make the object's state stack
// grow with the buffer: through a refill, yy_scan_string() and a buffer
// made larger than YY_BUF_SIZE.
#include <gtest/gtest.h>

#include <string>

#include "e2e/harness.h"
#include "runtime/groups.h"

namespace {

using runtime_test::check_group;
using runtime_test::from_file;
using runtime_test::group;
using runtime_test::Group;
using runtime_test::Input;

std::string repeat(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

const char* const kHead = R"SPEC(%header{
#include <sstream>
#include <string>
%}
%define CLASS
%define MEMBERS lex *peer; int to_end; std::string log; void pull();
%define CONSTRUCTOR_CODE peer = 0; to_end = 0;
%%
)SPEC";

// The standard input is the text of the first object, a bar, the text of
// the second; the argument chooses how they interleave (calls, nested,
// to_end) or how the first reads its text (string, big: a buffer of 128 KiB).
const char* const kMain = R"SPEC(%%
#include <cstdio>
#include <iostream>
#include <iterator>

void lex::pull()
	{
	if ( ! peer )
		return;
	if ( to_end )
		while ( peer->yylex() )
			;
	else
		(void) peer->yylex();
	}

static std::string alone( const std::string &text )
	{
	lex s;
	std::istringstream in( text );

	s.yyrestart( in );
	while ( s.yylex() )
		;
	return s.log;
	}

int main( int argc, char **argv )
	{
	std::string text( (std::istreambuf_iterator<char>( std::cin )), std::istreambuf_iterator<char>() );
	size_t bar = text.find( '|' );
	std::string ta = text.substr( 0, bar );
	std::string tb = bar == std::string::npos ? "" : text.substr( bar + 1 );
	std::string mode = argc > 1 ? argv[1] : "calls";
	std::istringstream ia( ta ), ib( tb );
	lex a, b;

	b.yyrestart( ib );
	if ( mode == "string" )
		(void) a.yy_scan_string( ta.c_str() );
	else if ( mode == "big" )
		a.yy_switch_to_buffer( a.yy_create_buffer( ia, 1 << 17 ) );
	else
		a.yyrestart( ia );
	if ( mode == "nested" || mode == "to_end" )
		{
		a.peer = &b;
		a.to_end = mode == "to_end";
		}
	for ( int ra = 1, rb = 1; ra || rb; )
		{
		if ( ra )
			ra = a.yylex();
		if ( rb )
			rb = b.yylex();
		}
	std::printf( "%s\n%s\n%s %s\n", a.log.c_str(), b.log.c_str(),
		a.log == alone( ta ) ? "same" : "differ", b.log == alone( tb ) ? "same" : "differ" );
	return 0;
	}
)SPEC";

Input with_mode(const char* name, std::string text, std::string expected, const char* mode) {
  Input in = from_file(name, std::move(text), std::move(expected));
  in.arguments = mode;
  return in;
}

void check_class_group(const std::string& rules, std::vector<std::string> options,
                       std::vector<Input> inputs) {
  Group g = group(kHead + rules + kMain, std::move(options), std::move(inputs));
  g.as_c = false;
  check_group(g);
}

// Each word is offered to every rule that matches it or a prefix of it:
// the word rule asks the other object for a token and rejects, down to the
// single letter, which goes to the last rule.
TEST(ClassState, ObjectsWithRejectScanInterleavedAndNested) {
  const char* const rules = R"SPEC(ab+/c*d	log += "<T:" + std::string( yytext ) + ">";
x+y	{ log += "<L:" + std::to_string( yyleng ) + ">"; REJECT; }
x+	log += "<X:" + std::to_string( yyleng ) + ">";
[a-w]+	{ log += "<W:" + std::string( yytext ) + ">"; pull(); REJECT; }
"#"	yymore();
[0-9]+	{ log += "<N:" + std::string( yytext ) + ">"; return 2; }
[ \n]	;
.	log += "<" + std::string( yytext ) + ">";
)SPEC";
  const std::string texts = "abc #12 abbcd 7 xxy|bad 3 ab 44 abbbd #x";
  const std::string logs =
      "<W:abc><W:ab><W:a><a><W:bc><W:b><b><W:c><c><N:#12><T:abb><W:cd><W:c><c><W:d><d><N:7>"
      "<L:3><X:2><y>\n"
      "<W:bad><W:ba><W:b><b><W:ad><W:a><a><W:d><d><N:3><W:ab><W:a><a><W:b><b><N:44><T:abbb>"
      "<W:d><d><X:2>\nsame same\n";
  const std::string x20k = repeat("x", 20000);
  const std::string long_texts = "ab " + x20k + "y 5|xxy 1 " + repeat("x", 17000) + "y";
  const std::string long_logs =
      "<W:ab><W:a><a><W:b><b><L:20001><X:20000><y><N:5>\n<L:3><X:2><y><N:1><L:17001><X:17000><y>\n"
      "same same\n";
  check_class_group(rules, {"", "-C", "-I"},
                    {with_mode("between calls", texts, logs, "calls"),
                     with_mode("a token of the other in an action", texts, logs, "nested"),
                     with_mode("the other to the end in an action", texts, logs, "to_end"),
                     with_mode("long tokens through refills", long_texts, long_logs, "calls"),
                     with_mode("long tokens, the other to the end", long_texts, long_logs, "to_end"),
                     with_mode("a long token in a string", long_texts, long_logs, "string"),
                     with_mode("a long token in a big buffer", long_texts, long_logs, "big")});
}

// Without REJECT: "abc" backs up to "ab"; the rules that back up ask the
// other object for a token.
TEST(ClassState, ObjectsThatBackUpScanInterleavedAndNested) {
  const char* const rules = R"SPEC(abcd	{ log += "<abcd>"; pull(); }
ab	{ log += "<ab>"; pull(); }
x/y+z	log += "<x>";
"#"	yymore();
[0-9]+	{ log += "<N:" + std::string( yytext ) + ">"; return 2; }
[ \n]	;
.	log += "<" + std::string( yytext ) + ">";
)SPEC";
  const std::string texts = "abc abcd #12 xyyz xy 3|ab abcab 4 #5 abcd";
  const std::string logs =
      "<ab><c><abcd><N:#12><x><y><y><z><x><y><N:3>\n"
      "<ab><ab><c><ab><N:4><N:#5><abcd>\nsame same\n";
  check_class_group(rules, {"", "-I", "-f", "-F"},
                    {with_mode("between calls", texts, logs, "calls"),
                     with_mode("a token of the other in an action", texts, logs, "nested")});
}

// When the state stack cannot grow, the scanner says so and stays within
// it: a buffer too big for it is not scanned (the scan goes on with a new
// buffer from yyin), and a token that would outgrow it ends the input. The
// error handler returns, so the scan goes on after each message.
TEST(ClassState, AStateStackThatCannotGrowIsNeverOverrun) {
  const char* const spec = R"SPEC(%header{
#include <cstdio>
#include <cstdlib>
%}
%define CLASS
%option noyyalloc
%%
x+y	{ printf( "<L:%d>", yyleng ); REJECT; }
x+	printf( "<X:%d>", yyleng );
.|\n	;
%%
void *lex::yyalloc( size_t size )
	{
	return size > 200000 ? 0 : malloc( size );
	}

class Careful : public lex
	{
protected:
	void yy_fatal_error( const char *message )
		{
		printf( "[%s]", message );
		}
	};

int main()
{
	Careful s;
	YY_lex_BUFFER_STATE big = s.yy_create_buffer( stdin, 100000 );

	s.yy_switch_to_buffer( big );
	while ( s.yylex() )
		;
	s.yy_delete_buffer( big );
	printf( "|\n" );
	return 0;
}
)SPEC";
  Group g = group(spec, {"", "-Cm"},
                  {from_file("a long token", "xxy " + repeat("x", 60000) + "y",
                             "[out of memory expanding REJECT state stack]<L:3><X:2>"
                             "[fatal error - scanner input buffer overflow]|\n")});
  g.as_c = false;
  check_group(g);
}

// Each way of making the scanner a class leaves the work variables out of
// the file; the same rules in C have them there.
TEST(ClassState, WorkVariablesAreNotDeclaredInTheFile) {
  const std::string rules =
      "%%\nab+/c*d  ;\nabcd  REJECT;\nab  ;\n\"#\"  yymore();\n.|\\n  ;\n%%\n";
  const char* const declarations[] = {
      "static yy_state_type yy_state_buf[", "static int yy_lp;",
      "static int yy_full_lp;",             "static int yy_more_flag = 0;",
      "static yy_state_type yy_last_accepting_state;"};
  for (const char* line : {"", "%define CLASS\n", "%option c++\n", "%option yyclass=\"Words\"\n"}) {
    gorm_test::GormRun run = gorm_test::run_spec(line + rules);
    ASSERT_EQ(run.status, 0) << line << run.err;
    const std::string& code = run.files.at("lex.yy.c");
    for (const char* declaration : declarations)
      EXPECT_EQ(code.find(declaration) == std::string::npos, *line != '\0')
          << "[" << line << "] " << declaration;
  }
}

}  // namespace
