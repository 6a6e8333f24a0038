// Runtime tests of the scanner's interface as programs use it: the
// definitions section's code using the buffer routines (include files),
// globals named like the runtime's own variables, redundant declarations of
// the interface, the %option runtime choices (noinput, nounput, main, the
// program's allocation routines, the class), and the linkage of the
// interface compiled as C++. Every scanner builds with the strict warnings
// of scanner_build.cc and -Werror.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "runtime/groups.h"
#include "runtime/scanner_build.h"

namespace {

using runtime_test::Build;
using runtime_test::check_group;
using runtime_test::Compiler;
using runtime_test::Execution;
using runtime_test::from_file;
using runtime_test::from_pipe;
using runtime_test::Generated;
using runtime_test::group;
using runtime_test::Group;
using runtime_test::kAllTables;
using runtime_test::Language;

// Include files through helpers of the definitions section, which use the
// interface before the rules: YY_BUFFER_STATE, YY_CURRENT_BUFFER,
// YY_BUF_SIZE, yy_create_buffer, yy_switch_to_buffer, yy_delete_buffer,
// yyin, yytext, BEGIN and YY_START. The program's globals carry the names the runtime's
// parameters and locals had (none may hide them), and it declares parts of
// the interface again, as specifications written for other tools do.
const char* const kIncludeSpec = R"SPEC(%x NAME
%{
#include <stdio.h>
extern char *yytext;
extern FILE *yyin;
int yylex(void);
int n, size, b, c, i;
char buf[8], text[8];
FILE *file, *stream;
const char *message = "no";
static YY_BUFFER_STATE stack[4];
static int depth;

static void push_file(const char *name)
{
	FILE *f = fopen(name, "r");

	BEGIN INITIAL;
	if ( ! f || depth == 4 )
		{
		printf("<%s %s>", message, name);
		if ( f )
			fclose(f);
		return;
		}
	stack[depth++] = YY_CURRENT_BUFFER;
	yy_switch_to_buffer(yy_create_buffer(f, YY_BUF_SIZE));
}

static int pop_file(void)
{
	if ( depth == 0 )
		return 0;
	fclose(yyin);
	yy_delete_buffer(YY_CURRENT_BUFFER);
	yy_switch_to_buffer(stack[--depth]);
	return 1;
}
%}
%%
"@"		BEGIN NAME;
<NAME>[a-z.]+	{ printf("%d", YY_START); push_file(yytext); }
[a-z]+		{ ++n; printf("<%s:%d>", yytext, yyleng); }
<<EOF>>		{ if ( ! pop_file() ) yyterminate(); }
%%
int main(void)
{
	while ( yylex() )
		;
	printf("[%d]\n", n);
	yylex_destroy();
	return 0;
}
)SPEC";

TEST(RuntimeInterface, IncludeFilesThroughHelpersOfTheDefinitionsSection) {
  Group g =
      group(kIncludeSpec, kAllTables,
            {
                from_file("nested includes and a missing one", "a @inc.txt b @none.txt c\n",
                          "<a:1> 1<inner:5> 1<deepest:7>\n <words:5>\n <b:1> 1<no none.txt>"
                          " <c:1>\n[6]\n"),
                from_pipe("an include at the very end", "x @deep.txt", "<x:1> 1<deepest:7>\n[2]\n"),
            });
  g.files = {{"inc.txt", "inner @deep.txt words\n"}, {"deep.txt", "deepest\n"}};
  check_group(g);
}

// %option noinput and nounput leave the names input and unput to the
// program; main scans standard input; with noyyalloc, noyyrealloc and
// noyyfree every allocation goes through the program's routines (under the
// prefix's names), which see the memory come back at the end.
const char* const kProgramRoutinesSpec = R"SPEC(%option prefix="calc" noinput nounput main
%option noyyalloc noyyrealloc noyyfree
%{
#include <stdlib.h>
static const char *input = "i";
static int unput;
static long live, total;
static void report(void)
{
	printf("[%d %ld %d]\n", unput, live, total > 0);
}
#define YY_USER_INIT atexit(report)
%}
%%
[a-z]+		{ ++unput; printf("<%s%s>", input, yytext); yyless(1); }
.|\n		ECHO;
%%
void *calcalloc(size_t bytes)
{
	++live;
	++total;
	return malloc(bytes);
}

void *calcrealloc(void *pointer, size_t bytes)
{
	if ( ! pointer )
		{
		++live;
		++total;
		}
	return realloc(pointer, bytes);
}

void calcfree(void *pointer)
{
	if ( pointer )
		--live;
	free(pointer);
}
)SPEC";

TEST(RuntimeInterface, OptionsForTheProgramsOwnRoutines) {
  check_group(
      group(kProgramRoutinesSpec, kAllTables,
            {
                from_file("tokens given back", "abc d\n", "<iabc><ibc><ic> <id>\n[4 0 1]\n"),
                from_file("nothing to read", "", "[0 0 1]\n"),
            }));
}

// %option reject where no action rejects: the scanner keeps what REJECT
// needs (its label among them) and still builds without a warning.
TEST(RuntimeInterface, RejectDeclaredButNotUsed) {
  check_group(
      group(std::string("%option reject noyywrap\n%%\n[a-z]+\tprintf(\"<%s>\", yytext);\n%%\n") +
                runtime_test::kScanAll,
            runtime_test::kCompressed, {from_file("words", "ab cd\n", "<ab> <cd>\n")}));
}

// A YY_INPUT and a YY_FATAL_ERROR of the program's that use the size type
// and the exit status the scanner names for them.
const char* const kProgramMacrosSpec = R"SPEC(%option noyywrap
%{
static int reads;
#define YY_INPUT(buf, result, max_size) \
	{ yy_size_t got = fread(buf, 1, (yy_size_t) max_size, yyin); ++reads; result = (int) got; }
#define YY_FATAL_ERROR(msg) do { fprintf(stderr, "scanner: %s\n", msg); exit(YY_EXIT_FAILURE); } while (0)
%}
%%
[a-z]+	printf("<%s>", yytext);
%%
int main(void)
{
	while (yylex())
		;
	printf("%d\n", reads > 0);
	yylex_destroy();
	return 0;
}
)SPEC";

TEST(RuntimeInterface, MacrosOfTheProgramUseTheScannersNames) {
  check_group(group(kProgramMacrosSpec, runtime_test::kCompressed,
                    {from_file("words", "ab cd\n", "<ab> <cd>\n1\n")}));
}

// %array: yytext is an array that code outside the actions sees filled
// after each match and yyless(); a token that does not fit YYLMAX (the
// program's) stops the scanner with its message.
const char* const kTextArraySpec = R"SPEC(%array
%{
#include <string.h>
#define YYLMAX 8
static void show(void)
{
	printf("<%s:%d>", yytext, (int) strlen(yytext));
}
%}
%%
[a-z]+		{ show(); if ( yyleng > 2 ) { yyless(2); show(); } }
[0-9]+		printf("[%s]", yytext);
.|\n		ECHO;
%%
int main(void)
{
	while ( yylex() )
		;
	yylex_destroy();
	return 0;
}
)SPEC";

TEST(RuntimeInterface, TextArray) {
  check_group(group(kTextArraySpec, kAllTables,
                    {
                        from_file("tokens", "abcd 12 x\n", "<abcd:4><ab:2><cd:2> [12] <x:1>\n"),
                        runtime_test::failing("a token longer than YYLMAX", "ab toolongword\n",
                                              "<ab:2> ", 1, "token too large, exceeds YYLMAX\n"),
                    }));
}

// %option c++ and yyclass make the scanner a class; main scans with an
// object of it. Members named like the runtime's parameters hide none.
TEST(RuntimeInterface, ClassFromOptionsWithItsMain) {
  Group g = group(
      "%option c++ yyclass=\"Words\" main\n"
      "%define MEMBERS int size, n, c, b, condition; char *text, *buf, *file, *message;\n"
      "%%\n[a-z]+\tprintf(\"<%s>\", yytext);\n%%\n",
      {"", "-f", "-CF"}, {from_file("words", "ab cd\n", "<ab> <cd>\n")});
  g.as_c = false;
  check_group(g);
}

// Compiled as C++, the interface has C++ linkage: a program that declares
// yylex and yytext itself links with the scanner, and so does one through
// the -h header. (C linkage, %define EXTERN_C, is tested with two scanners
// in one program.)
TEST(RuntimeInterface, CxxLinkageMatchesTheProgramsOwnDeclarations) {
  Generated g = runtime_test::generate("%%\n[a-z]+\treturn 1;\n.|\\n\t;\n%%\n", "-h");
  ASSERT_TRUE(g.ok) << g.gorm_error;
  const std::string loop =
      "int main()\n{\n\twhile ( yylex() != 0 )\n\t\tstd::printf( \"<%s>\", yytext );\n"
      "\tyylex_destroy();\n\treturn 0;\n}\n";
  std::ofstream(g.directory + "/own.cc")
      << "#include <cstdio>\nint yylex(void);\nint yylex_destroy(void);\nextern char *yytext;\n"
      << loop;
  std::ofstream(g.directory + "/header.cc") << "#include <cstdio>\n#include \"lex.yy.h\"\n" << loop;
  std::vector<Build> builds;
  int index = 0;
  for (const char* family : {"g++", "clang"}) {
    const Compiler* cxx = runtime_test::find_compiler(Language::Cxx, family);
    if (cxx == nullptr) continue;
    for (const char* program : {"own", "header"})
      builds.push_back(runtime_test::make_build(g, *cxx, index++,
                                                {"lex.yy.c", std::string(program) + ".cc"},
                                                std::string(program) + "_" + family, "-O1"));
  }
  ASSERT_FALSE(builds.empty()) << "no C++ compiler";
  runtime_test::run_builds(builds);
  for (const Build& b : builds) {
    ASSERT_TRUE(b.ok) << b.label << ":\n" << b.log.substr(0, 3000);
    Execution e = runtime_test::execute(b, "ab 1 cd\n");
    EXPECT_EQ(runtime_test::sanitizer_report(e.err), "") << b.label;
    EXPECT_EQ(e.status, 0) << b.label;
    EXPECT_EQ(e.out, "<ab><cd>") << b.label;
  }
  if (!HasFailure()) runtime_test::remove_generated(g);
}

}  // namespace
