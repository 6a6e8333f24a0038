// Scanners in threads under ThreadSanitizer: eight threads at once, each with
// a scanner of its own (the reentrant C interface and the C++ class, with and
// without REJECT) reading an input of its own, several rounds each; every
// thread's tokens must equal a single-threaded run over the same input.
//
// The test suite is built with AddressSanitizer, which cannot be mixed with
// ThreadSanitizer in one program, so the scanners and their driver are
// compiled here, in a step of their own, with -fsanitize=thread; the test is
// skipped when the compilers cannot link that.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "e2e/harness.h"
#include "runtime/scanner_build.h"

namespace fs = std::filesystem;
using runtime_test::Build;
using runtime_test::Compiler;
using runtime_test::Generated;
using runtime_test::Language;

namespace {

const int kInputs = 8;  // one input file, and one thread, each

// What every scanner records: a digest of each token's rule, text and line,
// and their number. Declared at the very top: the C interface's extra type
// and the class's members name it.
const char* const kSink = R"(%top{
struct sink
	{
	unsigned long digest;
	long tokens;
	};
}
)";

// note() folds one token into the sink (FNV-1a).
const char* const kNote = R"(%{
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
static void note( struct sink *s, int rule, const char *text, int leng, int line )
	{
	int i;
	s->digest = ( s->digest ^ (unsigned long) rule ) * 16777619UL;
	for ( i = 0; i < leng; ++i )
		s->digest = ( s->digest ^ (unsigned char) text[i] ) * 16777619UL;
	s->digest = ( s->digest ^ (unsigned long) line ) * 16777619UL;
	++s->tokens;
	}
%}
)";

// The rules: variable trailing context with a variable head, yymore(), a
// start condition, line counting. In the REJECT scanners kRejectRule goes
// first and the word rule becomes kRejectingWord, so that a word of n
// letters goes through n matches, each shorter than the one before.
const char* const kRules = R"([a-z]+/[0-9]+"."	NOTE( 1 );
[a-z]+		NOTE( 2 );
[0-9]+		NOTE( 3 );
"+"		{ NOTE( 4 ); yymore(); }
\"		BEGIN STR;
<STR>[^"]*	NOTE( 5 );
<STR>\"		BEGIN INITIAL;
\n		NOTE( 6 );
[ \t]+		;
.		NOTE( 7 );
)";
const char* const kRejectRule = "[a-z]+\t{ NOTE( 8 ); REJECT; }\n";
const char* const kWord = "[a-z]+\t\tNOTE( 2 );\n";
const char* const kRejectingWord = "[a-z]+\t\t{ NOTE( 2 ); if ( yyleng > 1 ) REJECT; }\n";

// Scans in-<i>.txt once with a scanner of its own (C interface).
const char* const kCDriver = R"(%%
#include <pthread.h>

#define THREADS 8
#define ROUNDS 4

static int scan_file( const char *name, struct sink *s )
	{
	yyscan_t scanner;
	FILE *file = fopen( name, "r" );
	if ( ! file )
		return -1;
	s->digest = 2166136261UL;
	s->tokens = 0;
	if ( yylex_init_extra( s, &scanner ) != 0 )
		{
		fclose( file );
		return -1;
		}
	yyset_in( file, scanner );
	while ( yylex( scanner ) )
		;
	yylex_destroy( scanner );
	fclose( file );
	return 0;
	}
)";

// The class driver's scan of one file: its own object.
const char* const kClassDriver = R"(%%
#include <thread>

#define THREADS 8
#define ROUNDS 4

static int scan_file( const char *name, struct sink *s )
	{
	FILE *file = fopen( name, "r" );
	if ( ! file )
		return -1;
	s->digest = 2166136261UL;
	s->tokens = 0;
	{
	Scanner scanner;
	scanner.sink = s;
	scanner.yyrestart( file );
	while ( scanner.yylex() )
		;
	}
	fclose( file );
	return 0;
	}
)";

// Both drivers: a single-threaded scan of every input first, then THREADS
// threads at once, each scanning its input ROUNDS times and comparing.
const char* const kJobs = R"(
struct job
	{
	char name[32];
	struct sink solo;
	int differences;
	};

static void scan_rounds( struct job *j )
	{
	int round;
	for ( round = 0; round < ROUNDS; ++round )
		{
		struct sink s;
		if ( scan_file( j->name, &s ) != 0 || s.digest != j->solo.digest ||
		     s.tokens != j->solo.tokens )
			++j->differences;
		}
	}
)";
const char* const kCMain = R"(
static void *run_job( void *j )
	{
	scan_rounds( (struct job *) j );
	return NULL;
	}

int main( void )
	{
	struct job jobs[THREADS];
	pthread_t threads[THREADS];
	int i;
	for ( i = 0; i < THREADS; ++i )
		{
		snprintf( jobs[i].name, sizeof jobs[i].name, "in-%d.txt", i );
		jobs[i].differences = 0;
		if ( scan_file( jobs[i].name, &jobs[i].solo ) != 0 )
			return 2;
		}
	for ( i = 0; i < THREADS; ++i )
		if ( pthread_create( &threads[i], NULL, run_job, &jobs[i] ) != 0 )
			return 2;
	for ( i = 0; i < THREADS; ++i )
		pthread_join( threads[i], NULL );
	for ( i = 0; i < THREADS; ++i )
		printf( "%s: %ld tokens, digest %lx, %d rounds differ\n", jobs[i].name,
			jobs[i].solo.tokens, jobs[i].solo.digest, jobs[i].differences );
	return 0;
	}
)";
const char* const kClassMain = R"(
int main()
	{
	struct job jobs[THREADS];
	std::thread threads[THREADS];
	for ( int i = 0; i < THREADS; ++i )
		{
		snprintf( jobs[i].name, sizeof jobs[i].name, "in-%d.txt", i );
		jobs[i].differences = 0;
		if ( scan_file( jobs[i].name, &jobs[i].solo ) != 0 )
			return 2;
		}
	for ( int i = 0; i < THREADS; ++i )
		threads[i] = std::thread( scan_rounds, &jobs[i] );
	for ( int i = 0; i < THREADS; ++i )
		threads[i].join();
	for ( int i = 0; i < THREADS; ++i )
		printf( "%s: %ld tokens, digest %lx, %d rounds differ\n", jobs[i].name,
			jobs[i].solo.tokens, jobs[i].solo.digest, jobs[i].differences );
	return 0;
	}
)";

// The scanners: C (reentrant) or the class, with or without REJECT. The
// REJECT ones also take the rule with variable trailing context, which
// full tables refuse; the others run in a full table kind too.
struct Variant {
  const char* name;
  Language language;
  bool reject;
  std::vector<std::string> options;
};
const Variant kVariants[] = {
    {"C", Language::C, false, {"", "-CFe"}},
    {"C with REJECT", Language::C, true, {"", "-Ce"}},
    {"class", Language::Cxx, false, {"", "-CFe"}},
    {"class with REJECT", Language::Cxx, true, {"", "-Ce"}},
};

std::string spec_of(const Variant& v) {
  std::string spec;
  if (v.language == Language::C)
    spec = "%option reentrant noyywrap yylineno\n%option extra-type=\"struct sink *\"\n";
  else
    spec = "%name Scanner\n%define CLASS\n%option yylineno\n%define MEMBERS struct sink *sink;\n";
  spec += kSink;
  spec += kNote;
  spec += v.language == Language::C
              ? "%{\n#define NOTE( rule ) note( yyextra, rule, yytext, yyleng, yylineno )\n%}\n"
              : "%{\n#define NOTE( rule ) note( sink, rule, yytext, yyleng, yylineno )\n%}\n";
  spec += "%x STR\n%%\n";
  std::string rules = kRules;
  if (v.reject) {
    spec += kRejectRule;
    rules.replace(rules.find(kWord), std::string(kWord).size(), kRejectingWord);
  } else {
    rules = rules.substr(rules.find('\n') + 1);  // without the trailing-context rule
  }
  spec += rules;
  spec += v.language == Language::C ? kCDriver : kClassDriver;
  spec += kJobs;
  spec += v.language == Language::C ? kCMain : kClassMain;
  return spec;
}

// The inputs: words, numbers, words before a number and a dot, "+" runs,
// strings over several lines; a different text for each seed, long enough
// that every scanner refills its buffer several times.
std::string input_text(unsigned seed) {
  static const char* const pieces[] = {"abc", "q",   "hello",   "xyz12.",   "7",    "4096",
                                       "+",   "++a", "\"s t\"", "\"a\nb\"", "\n",   " ",
                                       "\t",  ";",   "ab1.c",   "z9",       "word", "."};
  const unsigned count = sizeof pieces / sizeof pieces[0];
  std::string text;
  unsigned state = seed * 2654435761u + 12345u;
  while (text.size() < 40000) {
    state = state * 1103515245u + 12345u;
    text += pieces[(state >> 16) % count];
    if ((state >> 8) % 3 == 0) text += ' ';
  }
  return text;
}

// Whether the compiler builds and runs a threaded program with
// ThreadSanitizer (some kernels' memory layouts stop it at the start).
bool thread_sanitizer_works(const Compiler& c) {
  fs::path dir = fs::temp_directory_path() / ("gorm-tsan-probe-" + std::to_string(getpid()));
  fs::create_directories(dir);
  bool cxx = c.language == Language::Cxx;
  fs::path source = dir / (cxx ? "probe.cc" : "probe.c");
  gorm_test::write_file(source,
                        cxx ? "#include <thread>\nint main() { std::thread t([] {});"
                              " t.join(); return 0; }\n"
                            : "#include <pthread.h>\nstatic void *f(void *p) { return p; }\n"
                              "int main(void) { pthread_t t; pthread_create(&t, 0, f, 0);"
                              " return pthread_join(t, 0); }\n");
  std::string command = c.command + " -fsanitize=thread -pthread -o " + (dir / "probe").string() +
                        " " + source.string() + " >/dev/null 2>&1 && " + (dir / "probe").string() +
                        " >/dev/null 2>&1";
  bool ok = std::system(command.c_str()) == 0;
  fs::remove_all(dir);
  return ok;
}

const Compiler* thread_sanitizer_compiler(Language language) {
  for (const char* family : {"g", "clang"}) {
    const Compiler* c = runtime_test::find_compiler(language, family);
    if (c != nullptr && thread_sanitizer_works(*c)) return c;
  }
  return nullptr;
}

Build tsan_build(const Generated& g, const Compiler& c, const std::string& label) {
  Build b;
  b.directory = g.directory;
  b.label = c.command + " [gorm " + g.options + "] " + label;
  b.binary = "scan_tsan";
  b.command = c.command + (c.language == Language::C ? " -x c -std=gnu11" : " -x c++ -std=c++17") +
              " -O1 -g -Wall -Wextra -Werror -fsanitize=thread -pthread -o scan_tsan lex.yy.c";
  return b;
}

TEST(Threads, EveryThreadsTokensEqualASingleThreadedRun) {
  const Compiler* c = thread_sanitizer_compiler(Language::C);
  const Compiler* cxx = thread_sanitizer_compiler(Language::Cxx);
  if (c == nullptr || cxx == nullptr)
    GTEST_SKIP() << "no C and C++ compiler here can link and run -fsanitize=thread";
  std::map<std::string, std::string> inputs;
  for (int i = 0; i < kInputs; ++i)
    inputs["in-" + std::to_string(i) + ".txt"] = input_text(static_cast<unsigned>(i));

  std::vector<Generated> generated;
  std::vector<Build> builds;
  std::vector<const Variant*> variant_of;
  for (const Variant& v : kVariants)
    for (const std::string& options : v.options) {
      Generated g = runtime_test::generate(spec_of(v), options, inputs);
      ASSERT_TRUE(g.ok) << v.name << " gorm " << options << ":\n" << g.gorm_error;
      generated.push_back(g);
      builds.push_back(tsan_build(g, v.language == Language::C ? *c : *cxx, v.name));
      variant_of.push_back(&v);
    }
  runtime_test::run_builds(builds);

  // The C scanner and the class with the same rules, in every table kind,
  // must agree on every input, and no round in a thread may differ from
  // the single-threaded one.
  std::map<bool, std::string> first_output;  // by REJECT
  setenv("TSAN_OPTIONS", "halt_on_error=1:exitcode=66", 1);
  for (size_t i = 0; i < builds.size(); ++i) {
    const Build& b = builds[i];
    ASSERT_TRUE(b.ok) << b.label << ":\n" << b.log.substr(0, 3000);
    runtime_test::Execution e = runtime_test::execute(b, "");
    EXPECT_EQ(e.err.find("ThreadSanitizer"), std::string::npos) << b.label << "\n"
                                                                << e.err.substr(0, 4000);
    EXPECT_EQ(e.status, 0) << b.label << "\n" << e.err.substr(0, 2000);
    int lines = 0;
    for (size_t at = 0; (at = e.out.find(", 0 rounds differ\n", at)) != std::string::npos; ++at)
      ++lines;
    EXPECT_EQ(lines, kInputs) << b.label << ":\n" << e.out;
    std::string& first = first_output[variant_of[i]->reject];
    if (first.empty())
      first = e.out;
    else
      EXPECT_EQ(e.out, first) << b.label;
  }
  if (!::testing::Test::HasFailure())
    for (const Generated& g : generated) runtime_test::remove_generated(g);
}

}  // namespace
