// Whole runs over %option lines and %top blocks: an option gives exactly the
// scanner its command-line switch gives, the command line wins where both
// set a value, options name the run's files, %top text opens the code file,
// and every bad form ends the run with its located message and status 1.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "e2e/harness.h"

namespace {

using gorm_test::at;
using gorm_test::GormInput;
using gorm_test::GormRun;
using gorm_test::messages;
using gorm_test::run_gorm;
using gorm_test::run_spec;

const std::string kRules = "%%\na+  return 1;\n.|\\n  ;\n%%\n";

// The files the run wrote, with their contents.
std::map<std::string, std::string> written(const GormRun& run) {
  std::map<std::string, std::string> files;
  for (const std::string& name : run.new_files()) files[name] = run.files.at(name);
  return files;
}

// The names of the files that differ between two runs' outputs (a short
// failure message instead of whole code files).
std::string differing_files(const GormRun& a, const GormRun& b) {
  std::map<std::string, std::string> left = written(a), right = written(b);
  std::string names;
  for (const auto& entry : left)
    if (right.count(entry.first) == 0 || right[entry.first] != entry.second)
      names += entry.first + " ";
  for (const auto& entry : right)
    if (left.count(entry.first) == 0) names += entry.first + " ";
  return names;
}

std::string file_of(const GormRun& run, const std::string& name) {
  auto found = run.files.find(name);
  return found == run.files.end() ? "(missing " + name + ")" : found->second;
}

// Each option line against the switch words that mean the same: the two runs
// leave the same files with the same contents. The line the option takes is
// a blank line in the other specification, so every line number agrees.
TEST(OptionLines, GiveTheScannerOfTheirSwitches) {
  const struct {
    std::string option_line;
    std::vector<std::string> switches;
  } cases[] = {
      {"%option case-insensitive", {"-i"}},
      {"%option caseless", {"-i"}},
      {"%option nodefault", {"-s"}},
      {"%option interactive", {"-I"}},
      {"%option debug", {"-d"}},
      {"%option backup", {"-b"}},
      {"%option backup perf-report", {"-b", "-p"}},
      {"%option outfile=\"scan.c\"", {"-oscan.c"}},
      {"%option outfile=scan.c header-file=\"scan.h\"", {"-oscan.c", "-hscan.h"}},
      {"%option full", {"-f"}},
      {"%option code", {"-G"}},
      {"%option interactive code", {"-I", "-G"}},
      {"%option fast ecs", {"-CFe"}},
      {"%option noecs nometa-ecs", {"-C"}},
      {"%option noecs", {"-Cm"}},
      {"%option 8bit warn nowarn batch noyymore", {}},
      {"%option nounistd stdinit noyy_top_state noyyget_leng yyset_in", {}},
      {"%option prefix=\"calc\"", {}},  // the other side names the scanner with %name
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option_line);
    std::string other = c.option_line.find("prefix") != std::string::npos ? "%name calc\n" : "\n";
    std::vector<std::string> switches = c.switches;
    GormRun with_option = run_spec("%option noyywrap\n" + c.option_line + "\n" + kRules, {"-L"});
    switches.insert(switches.begin(), "-L");
    GormRun with_switches = run_spec("%option noyywrap\n" + other + kRules, switches);
    EXPECT_EQ(with_option.status, 0) << with_option.err;
    EXPECT_EQ(with_switches.status, 0) << with_switches.err;
    EXPECT_EQ(differing_files(with_option, with_switches), "");
    EXPECT_FALSE(written(with_option).empty());
    EXPECT_EQ(with_option.err, with_switches.err);
  }
}

// A switch or file the command line gives keeps its value against the
// specification's; -t keeps the code on standard output.
TEST(OptionLines, CommandLineWins) {
  GormRun sensitive = run_spec("%option case-sensitive\n" + kRules, {"-L", "-i"});
  GormRun insensitive = run_spec("\n" + kRules, {"-L", "-i"});
  EXPECT_EQ(differing_files(sensitive, insensitive), "");

  GormRun named =
      run_spec("%option outfile=\"a.c\" header-file=a.h\n" + kRules, {"-ob.c", "-hb.h"});
  EXPECT_EQ(named.status, 0) << named.err;
  EXPECT_EQ(named.new_files(), (std::vector<std::string>{"b.c", "b.h"}));

  GormRun to_stdout = run_spec("%option outfile=\"a.c\"\n" + kRules, {"-t"});
  EXPECT_EQ(to_stdout.status, 0) << to_stdout.err;
  EXPECT_EQ(to_stdout.new_files(), std::vector<std::string>{});
  EXPECT_NE(to_stdout.out.find("yy_accept"), std::string::npos);
}

// The later of two settings of one switch wins, whichever line holds it.
TEST(OptionLines, LaterSettingWins) {
  GormRun twice = run_spec("%option caseless\n%option case-sensitive\n" + kRules, {"-L"});
  GormRun never = run_spec("\n\n" + kRules, {"-L"});
  EXPECT_EQ(differing_files(twice, never), "");
}

// The reentrant words: an option and its %define word give the same
// generated files; the header gets the option macros and the extra type;
// the "no" form takes the word back.
TEST(OptionLines, ReentrantWords) {
  GormRun options = run_spec(
      "%option reentrant bison-bridge bison-locations extra-type=\"struct tally *\"\n" + kRules,
      {"-L", "-hscan.h"});
  GormRun defines = run_spec(
      "%define REENTRANT\n%define BISON_BRIDGE\n%define BISON_LOCATIONS\n"
      "%define EXTRA_TYPE struct tally *\n" +
          kRules,
      {"-L", "-hscan.h"});
  ASSERT_EQ(options.status, 0) << options.err;
  ASSERT_EQ(defines.status, 0) << defines.err;
  // (a %define line keeps the blank before its value)
  const std::pair<const GormRun*, const char*> runs[] = {
      {&options, "#define YY_lex_EXTRA_TYPE struct tally *\n"},
      {&defines, "#define YY_lex_EXTRA_TYPE  struct tally *\n"}};
  for (const auto& [run, extra] : runs) {
    std::string header = file_of(*run, "scan.h");
    for (const char* line :
         {"#define YY_lex_GORM_REENTRANT 1\n", "#define YY_lex_GORM_BISON_BRIDGE 1\n",
          "#define YY_lex_GORM_BISON_LOCATIONS 1\n"})
      EXPECT_NE(header.find(line), std::string::npos) << line;
    EXPECT_NE(header.find(extra), std::string::npos) << extra;
  }
  GormRun taken_back = run_spec("%option reentrant\n%option noreentrant\n" + kRules, {"-L"});
  GormRun never = run_spec("\n\n" + kRules, {"-L"});
  EXPECT_EQ(differing_files(taken_back, never), "");
}

// A header named by an option gets what a -h header gets: the scanner's
// name, the %define lines and header blocks that follow, and the include in
// the code file.
TEST(OptionLines, HeaderFileTakesTheHeaderText) {
  const std::string spec =
      "%option prefix=\"calc\" header-file=\"calc.h\"\n%define MEMBERS int extra;\n"
      "%header{\nint calc_answer(void);\n%}\n" +
      kRules;
  GormRun run = run_spec(spec, {"-L"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  std::string header = file_of(run, "calc.h");
  EXPECT_EQ(header.rfind("#ifndef GORM_HEADER_calc_h\n", 0), 0u) << header;
  EXPECT_NE(header.find("#define YY_calc_MEMBERS  int extra;"), std::string::npos);
  EXPECT_NE(header.find("int calc_answer(void);"), std::string::npos);
  EXPECT_NE(file_of(run, "lex.yy.c").find("#include \"calc.h\""), std::string::npos);
  EXPECT_EQ(file_of(run, "lex.yy.c").find("calc_answer"), std::string::npos);
}

// %top blocks come first in the code file, in order, each after its line
// directive; a separate header does not get them.
TEST(TopBlocks, OpenTheCodeFile) {
  const std::string spec =
      "%top{\n#define _GNU_SOURCE 1\n}\n%{\nint in_code;\n%}\n%top{\n#include <stdio.h>\n  }\n" +
      kRules;
  GormRun run = run_spec(spec, {"-hscan.h"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::string code = file_of(run, "lex.yy.c");
  EXPECT_EQ(code.rfind("#line 2 \"spec.l\"\n#define _GNU_SOURCE 1\n"
                       "#line 8 \"spec.l\"\n#include <stdio.h>\n#define",
                       0),
            0u)
      << code.substr(0, 200);
  EXPECT_NE(code.find("int in_code;"), std::string::npos);
  EXPECT_EQ(file_of(run, "scan.h").find("_GNU_SOURCE"), std::string::npos);

  GormRun plain = run_spec("%top{\nint first;\n}\n" + kRules, {"-L"});
  EXPECT_EQ(file_of(plain, "lex.yy.c").rfind("int first;\n#define", 0), 0u);
}

struct FaultCase {
  const char* name;
  std::string spec;
  std::vector<std::string> args;
  std::string err;  // standard error, the scanner-name notice left out
};

// Every bad form: its message, status 1, no file left behind.
TEST(OptionLines, BadFormsFailTheRun) {
  const std::string program = "gorm: ";
  const FaultCase cases[] = {
      {"unknown word", "%option yylineno foo\n", {}, at(1, "unrecognized %option: foo")},
      {"bison bridge without the reentrant interface",
       "%option bison-bridge\n%option bison-locations\n",
       {},
       at(3, "%option bison-bridge and bison-locations need %option reentrant")},
      {"LEX_PARAM of a reentrant scanner",
       "%define LEX_PARAM int n\n%option reentrant\n",
       {},
       at(3, "%define LEX_PARAM does not apply to a reentrant scanner (use YY_DECL)")},
      {"extra type that is no type",
       "%option reentrant extra-type=\"int; x\" extra-type=\"a\\\"\n%option extra-type=\" \"\n",
       {},
       at(1, "%option extra-type: not a type: int; x") +
           at(1, "%option extra-type: not a type: a\\") +
           at(2, "%option extra-type: not a type:  ")},
      {"a negation the word has not",
       "%option noprefix noarray\n",
       {},
       at(1, "unrecognized %option: noprefix") + at(1, "unrecognized %option: noarray")},
      {"blanks around the equals sign",
       "%option prefix = \"calc\"\n",
       {},
       at(1, "%option prefix needs a value") + at(1, "unrecognized %option: =") +
           at(1, "unrecognized %option: \"calc\"")},
      {"value missing",
       "%option prefix= outfile\n",
       {},
       at(1, "%option prefix needs a value") + at(1, "%option outfile needs a value")},
      {"empty quoted value",
       "%option header-file=\"\"\n",
       {},
       at(1, "%option header-file needs a value")},
      {"unclosed quote ends the line",
       "%option prefix=\"calc nounput bogus\n",
       {},
       at(1, "unterminated value of %option prefix")},
      {"value given to a switch",
       "%option yylineno=1\n",
       {},
       at(1, "%option yylineno takes no value")},
      {"prefix is no name",
       "%option prefix=\"a-b\"\n",
       {},
       at(1, "%option prefix: not a name: a-b")},
      {"class name is no name",
       "%option yyclass=\"1x\"\n",
       {},
       at(1, "%option yyclass: not a name: 1x")},
      {"prefix after %name",
       "%name one\n%option prefix=two\n",
       {},
       at(2, "Multiple %%name declaration")},
      {"%name after prefix",
       "%option prefix=two\n%name one\n",
       {},
       at(2, "Multiple %%name declaration")},
      {"header-file after %define",
       "%define MEMBERS int x;\n%option header-file=\"s.h\"\n",
       {},
       at(2, "%option header-file must come before %name, %define and %header{")},
      {"header-file twice",
       "%option header-file=a.h\n%option header-file=b.h\n",
       {},
       at(2, "%option header-file given twice")},
      {"conflict with a table switch",
       "%option interactive\n",
       {"-f"},
       program + "full table and -I are (currently) incompatible\n"},
      {"%top{ with text after it", "%top{ int x; }\n", {}, at(1, "%top{ must end its line")},
      {"%top cut by the end of the section",
       "%top{\nint x;\n",
       {},
       at(3, "unterminated %top block")},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    GormRun run = run_spec(c.spec + kRules, c.args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(messages(run), c.err);
    EXPECT_EQ(run.new_files(), std::vector<std::string>{});
  }
  GormRun open_top = run_spec("%top{\nint x;\n");
  EXPECT_EQ(open_top.status, 1);
  EXPECT_NE(messages(open_top).find(at(3, "unterminated %top block")), std::string::npos)
      << open_top.err;
}

// What the code matcher (-G) cannot do, from the command line or an option:
// its message, status 1, no file left behind.
TEST(CodeMatcher, RefusedFormsFailTheRun) {
  const std::string program = "gorm: ";
  // (a|b)*a(a|b){14}: a DFA of 2^15 states, past the bound of -G.
  std::string many_states = "%%\n(a|b)*a";
  for (int i = 0; i < 14; ++i) many_states += "(a|b)";
  many_states += "  return 1;\n.|\\n  ;\n";
  const FaultCase cases[] = {
      {"REJECT",
       "%%\nshe  REJECT;\n.|\\n  ;\n",
       {"-G"},
       program + "REJECT cannot be used with -G\n"},
      {"REJECT declared used",
       "%option reject code\n%%\na  ;\n",
       {},
       program + "REJECT cannot be used with -G\n"},
      {"variable trailing context",
       "%%\nab*/b+  ;\n.|\\n  ;\n",
       {"-G"},
       program + "variable trailing context rules cannot be used with -G\n"},
      {"a full table",
       "%%\na  ;\n",
       {"-G", "-Cf"},
       program + "full table and -G are mutually exclusive\n"},
      {"a fast table from an option",
       "%option fast\n%%\na  ;\n",
       {"-G"},
       program + "full table and -G are mutually exclusive\n"},
      {"more states than the code may have",
       many_states,
       {"-G"},
       program + "too many DFA states for -G (> 20000); use the tables\n"},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    GormRun run = run_spec(c.spec, c.args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(messages(run), c.err);
    EXPECT_EQ(run.new_files(), std::vector<std::string>{});
  }
}

// A file an option names goes through the checks of the command line's.
TEST(OptionLines, NamedFilesAreChecked) {
  GormRun over_input = run_spec("%option outfile=\"spec.l\"\n" + kRules);
  EXPECT_EQ(over_input.status, 1);
  EXPECT_EQ(over_input.err, "gorm: code file spec.l is also an input file\n");
  GormRun shared = run_spec("%option header-file=\"lex.yy.c\"\n" + kRules);
  EXPECT_EQ(shared.status, 1);
  EXPECT_EQ(shared.err, "gorm: header file lex.yy.c is also the code file\n");
  EXPECT_EQ(shared.new_files(), std::vector<std::string>{});

  const struct {
    std::string option_line;
    std::string err;
  } unwritable[] = {
      {"%option outfile=\"none/x.c\"", "gorm: could not create none/x.c\n"},
      {"%option header-file=\"none/x.h\"", "gorm: can't open header file none/x.h\n"},
      {"%option backup outfile=lex.backtrack",
       "gorm: backtracking file lex.backtrack is also the code file\n"},
  };
  for (const auto& c : unwritable) {
    GormRun run = run_spec(c.option_line + "\n" + kRules);
    EXPECT_EQ(run.status, 1) << c.option_line;
    EXPECT_EQ(messages(run), c.err) << c.option_line;
    EXPECT_EQ(run.new_files(), std::vector<std::string>{}) << c.option_line;
  }
}

}  // namespace
