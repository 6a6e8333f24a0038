// Unit tests of the switches of a run: the parse of the command line's words
// with the file names that follow from them, and the merge with what the
// specification forces (directives, the -p remarks, the conflicts with -f
// and -F).
#include "driver/options.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "capture.h"
#include "driver/report.h"
#include "driver/skeleton_paths.h"
#include "reader/reader.h"
#include "reader_stores.h"

namespace {

// Everything the specification forces or the command line says.
struct Given {
  CommandLine command_line;
  SpecificationFacts facts;
};

// Each case names just the members it changes; the rest keep their defaults. The parameter is a
// plain function pointer, so the lambdas passed here cannot capture anything from the test around
// them.
Given with(void (*set)(CommandLine&, SpecificationFacts&)) {
  Given g;
  set(g.command_line, g.facts);
  return g;
}

// One row: the input, the three derived switches expected from the merge, and the exact text of
// the remarks. An empty `remarks` also checks that the merge stays silent.
struct DerivedCase {
  const char* name;
  Given given;
  // The two REJECT results are kept apart because variable trailing context needs the machinery
  // without any action using REJECT: such a row expects `uses_reject` 1 and `reject_in_actions` 0.
  int uses_yymore, uses_reject, reject_in_actions;
  const char* remarks;  // what -p writes
};

// In these rows a directive of 0 leaves the detection in force, 1 turns the feature on though
// nothing was detected, and 2 turns it off though it was detected.
TEST(DerivedSwitches, DirectivesOverrideWhatTheReaderDetected) {
  const DerivedCase cases[] = {
      {"silent keeps detection",
       with([](CommandLine&, SpecificationFacts& f) { f.yymore_seen = 1; }), 1, 0, 0, ""},
      {"declared yymore used",
       with([](CommandLine&, SpecificationFacts& f) { f.yymore_directive = 1; }), 1, 0, 0, ""},
      {"declared yymore unused",
       with([](CommandLine&, SpecificationFacts& f) { f.yymore_seen = 1, f.yymore_directive = 2; }),
       0, 0, 0, ""},
      {"declared REJECT unused",
       with([](CommandLine&, SpecificationFacts& f) { f.reject_seen = 1, f.reject_directive = 2; }),
       0, 0, 0, ""},
      {"REJECT unused but variable trailing context", with([](CommandLine&, SpecificationFacts& f) {
         // The directive 2 cancels `reject_seen`, which gives `reject_in_actions` 0, but the
         // trailing context still brings `uses_reject` back to 1: a declaration cannot remove what
         // the rules themselves need.
         f.reject_seen = 1, f.reject_directive = 2, f.has_variable_trailing_context = 1;
       }),
       0, 1, 0, ""},
      {"REJECT used", with([](CommandLine&, SpecificationFacts& f) { f.reject_directive = 1; }), 0,
       1, 1, ""},
      {"all remarks in order", with([](CommandLine& o, SpecificationFacts& f) {
         // All four sources of a remark are on at once, so the expected text fixes their order as
         // well as their wording.
         o.opt_performance_report = 1, o.opt_interactive = 1, f.yymore_seen = 1, f.reject_seen = 1,
         f.has_variable_trailing_context = 1;
       }),
       1, 1, 1,
       "-I (interactive) entails a minor performance penalty\n"
       "yymore() entails a minor performance penalty\n"
       "REJECT entails a large performance penalty\n"
       "Variable trailing context rules entail a large performance penalty\n"},
      {"trailing context alone is not REJECT in the remarks",
       with([](CommandLine& o, SpecificationFacts& f) {
         // The REJECT remark follows `reject_in_actions`, not `uses_reject`: here the latter is 1,
         // yet the text has just the trailing context line.
         o.opt_performance_report = 1, f.has_variable_trailing_context = 1;
       }),
       0, 1, 0, "Variable trailing context rules entail a large performance penalty\n"},
  };
  for (const auto& c : cases) {
    Capture messages;
    // The remarks come out without the "gorm: " that a failure report gets, although the merge is
    // given the program name.
    Switches s = merge_switches(c.given.command_line, c.given.facts, {messages.stream, "gorm"});
    // The whole text is compared, so a remark too many fails the row just as a missing one does.
    EXPECT_EQ(messages.text(), c.remarks) << c.name;
    EXPECT_EQ(s.uses_yymore, c.uses_yymore) << c.name;
    EXPECT_EQ(s.uses_reject, c.uses_reject) << c.name;
    EXPECT_EQ(s.reject_in_actions, c.reject_in_actions) << c.name;
  }
}

// Full and fast tables exclude both REJECT and variable trailing context. The message must name
// the cause, although both causes lead to the same `uses_reject`.
TEST(DerivedSwitches, RejectMachineryConflictsWithFullAndFastTables) {
  struct {
    Given given;
    const char* message;
  } cases[] = {
      {with([](CommandLine& o, SpecificationFacts& f) { o.opt_full_table = 1, f.reject_seen = 1; }),
       "REJECT cannot be used with -f or -F"},
      {with([](CommandLine& o, SpecificationFacts& f) {
         // With both causes present the REJECT message is expected, so the order of the two checks
         // in the merge matters.
         o.opt_fast_table = 1, f.reject_seen = 1, f.has_variable_trailing_context = 1;
       }),
       "REJECT cannot be used with -f or -F"},
      {with([](CommandLine& o, SpecificationFacts& f) {
         // No REJECT was seen or declared, so the message has to blame the trailing context even
         // though `uses_reject` would come out as 1.
         o.opt_fast_table = 1, f.has_variable_trailing_context = 1;
       }),
       "variable trailing context rules cannot be used with -f or -F"},
      {with([](CommandLine& o, SpecificationFacts& f) {
         // The directive alone is enough for the conflict; no detected use is needed.
         o.opt_full_table = 1, f.reject_directive = 1;
       }),
       "REJECT cannot be used with -f or -F"},
  };
  for (const auto& c : cases) {
    Capture messages;
    // Declared outside the `try` so that the handler writes the report to the same capture the
    // merge was given.
    Diagnostics diag{messages.stream, "gorm"};
    try {
      merge_switches(c.given.command_line, c.given.facts, diag);
      // Reached only when the merge returned instead of throwing. It does not end the test, so the
      // remaining rows still run.
      ADD_FAILURE() << c.message << ": no report";
    } catch (const RunFailure& failure) {
      EXPECT_EQ(write_failure(diag, failure), 1);
      // The exception carries the bare message; `write_failure` adds the program name and the
      // newline. Comparing the whole text also shows that the merge wrote nothing before it threw.
      EXPECT_EQ(messages.text(), std::string("gorm: ") + c.message + "\n");
    }
  }
  // The counterpart of the first row above: the same table and the same detected REJECT, but the
  // directive 2 takes the conflict away.
  Given given = with([](CommandLine& o, SpecificationFacts& f) {
    o.opt_full_table = 1, f.reject_seen = 1, f.reject_directive = 2;
  });
  Switches s = merge_switches(given.command_line, given.facts, Diagnostics{});
  // declared unused: no conflict
  EXPECT_EQ(s.uses_reject, 0);
}

TEST(DerivedSwitches, FactsAreFoldedIntoTheCommandLine) {
  Given given = with([](CommandLine& o, SpecificationFacts& f) {
    // Equivalence classes are on by default, as the last check of this test shows, so they must be
    // cleared here for the effect of the table to be visible.
    o.opt_equiv_classes = 0, o.opt_case_insensitive = 1;
    f.translation_table_given = 1, f.beginning_of_line_used = 1;
    f.has_variable_trailing_context = 1;
  });
  Switches s = merge_switches(given.command_line, given.facts, Diagnostics{});
  EXPECT_EQ(s.opt_equiv_classes, 1) << "a %t table defines equivalence classes";
  EXPECT_EQ(s.opt_case_insensitive, 1);
  EXPECT_EQ(s.beginning_of_line_used, 1);
  EXPECT_EQ(s.has_variable_trailing_context, 1);
  // With nothing typed and nothing forced, the merge keeps the default of 1 rather than clearing
  // what no table asked for.
  EXPECT_EQ(merge_switches(CommandLine{}, SpecificationFacts{}, Diagnostics{}).opt_equiv_classes,
            1);
}

// ------------------------------------------------------------ %option lines

// The definitions section `lines` read by the specification scanner up to
// the "%%" after them; the result is the record of the %option lines, the
// code output and the messages.
struct OptionRead : ReaderStores {
  Capture code, errors;
  std::string path;
  // The whole read happens in the constructor: the text goes to a file of its own, the scanner
  // runs over it, and what it recorded is left in the inherited stores for the test to look at.
  explicit OptionRead(const std::string& lines) {
    // `lines` has to end with a newline, or the "%%" would land on the last option line instead of
    // starting one of its own.
    std::string text = lines + "%%\n";
    // The streams must be in place before the first token is read, since messages and code are
    // written while scanning.
    diag.stream = errors.stream;
    outputs.code_file = outputs.header_file = code.stream;
    // `mkstemp` replaces the X's in place, so the name must be a writable array and is copied to
    // `path` only after the call.
    char name[] = "/tmp/gorm_option_testXXXXXX";
    int fd = mkstemp(name);
    path = name;
    // An ASSERT macro returns from the function it stands in and so does not compile in a
    // constructor; ADD_FAILURE records the error and goes on.
    if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
      ADD_FAILURE() << "cannot write " << path;
    close(fd);
    open_spec_input(reader, path.c_str());
    // The tokens themselves are dropped: what counts is what the scanner stores on the way. A
    // token of 0 also ends the loop, so a read that stops early cannot hang the test.
    while (int token = next_spec_token(ctx))
      if (token == TOK_SECTION_END) break;
  }
  // The messages, without the notice of the default scanner name.
  std::string messages() {
    std::string text = errors.text();
    size_t at = text.find("No %name given");
    // Cuts from the start of the notice through its newline: with the notice at 0 and the newline
    // at 30, the count is 31. Text before and after stays, so other messages still fail a test
    // that expects none.
    if (at != std::string::npos) text.erase(at, text.find('\n', at) + 1 - at);
    return text;
  }
  ~OptionRead() {
    unlink(path.c_str());
    // The captures are members and are destroyed before the base, so the base must not be left
    // with pointers to the stream of `code`.
    outputs.code_file = outputs.header_file = nullptr;
  }
  // Each switch setting as "word=value", named by the first word of the
  // table that sets that switch.
  std::string settings() const {
    std::string dump;
    // Settings are listed in the order they were recorded, repeats included, because the merge
    // lets the last one win.
    for (const SpecificationOptions::SwitchSetting& setting : facts.options.switches) {
      // Stays "?" when no switch or table word sets the field, which makes an unnamed setting
      // visible in the comparison.
      const char* name = "?";
      for (int i = 0; i < OPTION_WORD_COUNT; ++i)
        if ((OPTION_WORDS[i].kind == OptionKind::SWITCH ||
             OPTION_WORDS[i].kind == OptionKind::TABLE) &&
            OPTION_WORDS[i].field == setting.field) {
          // The first match wins, so synonyms share one name: `caseless` is shown as
          // case-insensitive=1 and `batch` as interactive=0.
          name = OPTION_WORDS[i].name;
          break;
        }
      // The value is that of the switch, not of the word: `nodefault` turns a suppressing switch
      // on and so appears as default=1.
      dump += std::string(dump.empty() ? "" : " ") + name + "=" + std::to_string(setting.value);
    }
    return dump;
  }
};

// Words that set no switch, such as `8bit`, `nowarn` and `nounistd`, must be accepted without a
// message and leave no setting.
TEST(OptionLines, RecordWhatTheWordsSet) {
  const struct {
    std::string lines;
    std::string settings;
  } cases[] = {
      {"%option yylineno stack main\n", "yylineno=1 stack=1 main=1"},
      {"%option noyywrap noinput  nounput\t noyyalloc noyyrealloc noyyfree\n",
       "yywrap=0 input=0 unput=0 yyalloc=0 yyrealloc=0 yyfree=0"},
      {"%option array\n%pointer\n%array\n%option pointer\n", "array=1 array=0 array=1 array=0"},
      {"%option caseless case-sensitive nocase-insensitive\r\n",
       "case-insensitive=1 case-insensitive=0 case-insensitive=0"},
      {"%option nodefault default batch interactive never-interactive\n",
       "default=1 default=0 interactive=0 interactive=1"},
      {"%option debug perf-report verbose backup 8bit nowarn\n",
       "debug=1 perf-report=1 verbose=1 backup=1"},
      // A table kind clears the equivalence classes, as its switch does; a
      // later word may set them again.
      {"%option full ecs\n%option fast nometa-ecs\n",
       "full=1 ecs=0 meta-ecs=0 ecs=1 fast=1 ecs=0 meta-ecs=0 meta-ecs=0"},
      {"%option nounistd stdinit noyy_top_state yy_push_state noyyget_leng noyyset_in\n", ""},
  };
  for (const auto& c : cases) {
    OptionRead read(c.lines);
    EXPECT_EQ(read.settings(), c.settings) << c.lines;
    EXPECT_EQ(read.messages(), "") << c.lines;
  }
}

TEST(OptionLines, RecordValuesMacrosAndDirectives) {
  // Covers values with and without quotes, and a pair of contradicting words on one line.
  OptionRead read(
      "%option prefix=\"calc\" outfile=calc.c noyymore reject\n"
      "%option c++ yyclass=\"Lexer\" always-interactive never-interactive\n");
  const SpecificationOptions& options = read.facts.options;
  EXPECT_EQ(read.messages(), "");
  EXPECT_EQ(options.prefix, "calc");
  // The prefix also becomes the scanner name, which the generated macro names are built from.
  EXPECT_EQ(std::string(read.skeleton.scanner_name), "calc");
  EXPECT_EQ(options.code_file, "calc.c");
  // The same coding as in the merge: `noyymore` records 2, declared unused, and `reject` records
  // 1, declared used.
  EXPECT_EQ(read.facts.yymore_directive, 2);
  EXPECT_EQ(read.facts.reject_directive, 1);
  std::string macros;
  for (const SpecificationOptions::Macro& m : options.macros)
    macros += m.word + "=" + m.value + " ";
  // `always-interactive` followed by `never-interactive` leaves a single INTERACTIVE entry with
  // the later value, not two entries.
  EXPECT_EQ(macros, "CLASS=1 CLASS_NAME=Lexer INTERACTIVE=0 ");
  EXPECT_NE(read.skeleton.define_lines.find("#define YY_calc_CLASS_NAME Lexer\n"),
            std::string::npos);
}

// The porting page lists every word of the vocabulary, so the table and the
// page cannot drift apart unnoticed.
TEST(OptionLines, EveryWordIsDocumented) {
  std::ifstream page(std::string(GORM_TEST_SOURCE_DIR) + "/docs/porting.md");
  // Stops here when the page cannot be read; otherwise each word would be reported as
  // undocumented.
  ASSERT_TRUE(page.good());
  std::stringstream text;
  text << page.rdbuf();
  for (int i = 0; i < OPTION_WORD_COUNT; ++i) {
    std::string word = OPTION_WORDS[i].name;
    // The closing character keeps a word from being found as the beginning of a longer one. A word
    // with a value is looked for up to its "=", any other up to the closing backquote.
    const char* end = option_takes_value(OPTION_WORDS[i]) ? "=" : "`";
    EXPECT_NE(text.str().find("`" + word + end), std::string::npos) << word;
    if (OPTION_WORDS[i].negatable) {
      // A negatable word needs its "no" form spelled out as an entry of its own, closed by a
      // backquote even when the plain form takes a value.
      EXPECT_NE(text.str().find("`no" + word + "`"), std::string::npos) << "no" << word;
    }
  }
}

// The merge: the command line's switches and file names win, the rest take
// the last setting; the result passes the command line's conflict checks.
TEST(OptionLines, MergeIntoTheCommandLine) {
  SpecificationOptions options;
  // `opt_yywrap` occurs twice, 0 and then 1, to show that the later setting counts.
  options.switches = {{&CommandLine::opt_case_insensitive, 0},
                      {&CommandLine::opt_yylineno, 1},
                      {&CommandLine::opt_yywrap, 0},
                      {&CommandLine::opt_yywrap, 1},
                      {&CommandLine::opt_suppress_default_echo, 1}};
  options.code_file_given = 1;
  options.code_file = "spec.c";

  CommandLine typed;
  typed.opt_case_insensitive = 1;
  apply_specification_options(typed, options);
  // The specification asked for 0, but the switch typed on the command line stays.
  EXPECT_EQ(typed.opt_case_insensitive, 1);
  EXPECT_EQ(typed.opt_yylineno, 1);
  EXPECT_EQ(typed.opt_yywrap, 1);
  EXPECT_EQ(typed.opt_suppress_default_echo, 1);
  EXPECT_EQ(std::string(typed.code_file_path), "spec.c");

  CommandLine with_o;
  // Both members are set, as a typed -o leaves them: the option records that a name was given, the
  // path is the file to be written.
  with_o.code_file_option = with_o.code_file_path = "mine.c";
  apply_specification_options(with_o, options);
  EXPECT_EQ(std::string(with_o.code_file_path), "mine.c");

  // A table kind from the options passes the checks that -f, -Cfe pass.
  OptionRead table_words("%option full ecs\n");
  CommandLine plain;
  apply_specification_options(plain, table_words.facts.options);
  // The recorded settings are full=1, ecs=0, meta-ecs=0, ecs=1, applied in that order, which gives
  // the same tables as -Cfe. Without the clearing, the meta classes would keep their default of 1
  // and conflict with the full table.
  EXPECT_EQ(plain.opt_full_table, 1);
  EXPECT_EQ(plain.opt_equiv_classes, 1);
  EXPECT_EQ(plain.opt_meta_equiv_classes, 0);

  CommandLine full;
  // The meta classes are cleared by hand because their default of 1 does not go with a full table
  // either, and that conflict could be reported in place of the one under test.
  full.opt_full_table = 1, full.opt_equiv_classes = full.opt_meta_equiv_classes = 0;
  SpecificationOptions interactive;
  interactive.switches = {{&CommandLine::opt_interactive, 1}};
  try {
    apply_specification_options(full, interactive);
    ADD_FAILURE() << "the conflict was not refused";
  } catch (const RunFailure& failure) {
    // The text is the one the parse reports for "-f" with "-I", here without the program name.
    EXPECT_EQ(failure.message, "full table and -I are (currently) incompatible");
  }
}

// ------------------------------------------------------------ the words

// A parse of `words` with its messages; `failure` holds the text of a thrown
// report as the run writes it, or "exit N" for a usage request. The texts of
// command_line point into `words`.
struct Parsed {
  // Moving a Parsed keeps the pointers in `command_line` valid, because a moved vector hands over
  // its storage. A copy would still point into the words of the original.
  std::vector<std::string> words;
  CommandLine command_line;
  std::string messages;
  std::string failure;
};

Parsed parse(const std::vector<std::string>& words) {
  Parsed parsed;
  // The copy is made before the parse, and the parse reads the copy: the caller's list is often a
  // temporary that is gone when the result is looked at.
  parsed.words = words;
  Capture messages;
  Diagnostics diag{messages.stream, "./gorm"};
  try {
    // The command line is filled in place, so what was set before an exception is still there for
    // the test to check.
    parse_command_line_into(parsed.command_line, parsed.words, diag);
  } catch (const RunFailure& failure) {
    // The report gets a capture of its own, so `messages` keeps just what was written before the
    // exception.
    Capture text;
    write_failure({text.stream, "./gorm"}, failure);
    parsed.failure = text.text();
  } catch (const RunExit& exit) {
    parsed.failure = "exit " + std::to_string(exit.status);
  }
  parsed.messages = messages.text();
  return parsed;
}

std::string text_of(const char* text) { return text != nullptr ? text : "(none)"; }

// The rows show the rules for names: the header takes the code file's name with its ending
// replaced by ".h", the include name follows the header unless -g gives one, and the first word
// that is not a switch ends the switches, so a later "-v" counts as a file.
TEST(CommandLineWords, NameTheFilesOfTheRun) {
  const struct {
    std::vector<std::string> words;
    const char *code, *header, *include;
    std::vector<std::string> specs;
  } cases[] = {
      {{}, "lex.yy.c", nullptr, nullptr, {}},
      {{"-h"}, "lex.yy.c", "lex.yy.h", "lex.yy.h", {}},
      {{"-oscan.cc", "-h"}, "scan.cc", "scan.h", "scan.h", {}},
      {{"-oscan.CXX", "-h", "-ginc/x.h"}, "scan.CXX", "scan.h", "inc/x.h", {}},
      {{"-o.c", "-h"}, ".c", ".c.h", ".c.h", {}},  // nothing is left to cut the ending from
      {{"-oscan", "-hout.h"}, "scan", "out.h", "out.h", {}},
      {{"-o", "-h"}, "lex.yy.c", "lex.yy.h", "lex.yy.h", {}},  // an empty -o keeps the default
      {{"-t", "-h"}, "lex.yy.c", "lex.yy.h", "lex.yy.h", {}},
      {{"-gx.h"}, "lex.yy.c", nullptr, "x.h", {}},
      {{"-b", "a.l", "-v", "b.l"}, "lex.yy.c", nullptr, nullptr, {"a.l", "-v", "b.l"}},
      {{"-", "a.l"}, "lex.yy.c", nullptr, nullptr, {"-", "a.l"}},
  };
  for (const auto& c : cases) {
    std::string name = ::testing::PrintToString(c.words);
    Parsed parsed = parse(c.words);
    // A failed parse leaves the names unfinished, so comparing them would add nothing but noise.
    ASSERT_EQ(parsed.failure, "") << name;
    const CommandLine& cl = parsed.command_line;
    EXPECT_STREQ(cl.code_file_path, c.code) << name;
    EXPECT_EQ(text_of(cl.header_file_path), text_of(c.header)) << name;
    EXPECT_EQ(text_of(cl.include_file_path), text_of(c.include)) << name;
    EXPECT_EQ(std::vector<std::string>(cl.spec_files.begin(), cl.spec_files.end()), c.specs)
        << name;
    EXPECT_STREQ(cl.skeleton_path, DEFAULT_SKELETON_PATH) << name;
    EXPECT_STREQ(cl.header_skeleton_path, DEFAULT_HEADER_SKELETON_PATH) << name;
    // A null option beside a filled path tells a default skeleton from one that was typed.
    EXPECT_EQ(cl.skeleton_option, nullptr) << name;
    EXPECT_EQ(cl.header_skeleton_option, nullptr) << name;
  }
  // -S and -H are kept as typed beside the paths the run opens.
  Parsed given = parse({"-Sa.cc", "-Hb.h"});
  EXPECT_STREQ(given.command_line.skeleton_option, "a.cc");
  EXPECT_STREQ(given.command_line.skeleton_path, "a.cc");
  EXPECT_STREQ(given.command_line.header_skeleton_option, "b.h");
  EXPECT_STREQ(given.command_line.header_skeleton_path, "b.h");
  // A derived name outlives the command line it was made in in every copy
  // (a Switches is one).
  Parsed parsed = parse({"-oa.cc", "-h"});
  Switches merged = merge_switches(parsed.command_line, SpecificationFacts{}, Diagnostics{});
  // Only the command line is reset, while `parsed.words` lives on, so the checks below concern the
  // derived names, which exist in no word.
  parsed.command_line = CommandLine{};
  EXPECT_STREQ(merged.header_file_path, "a.h");
  EXPECT_STREQ(merged.include_file_path, "a.h");
}

// -f and -F clear both kinds of classes. The first -C clears the tables and classes and then sets
// its letters, and a second -C adds to it: "-Ce" gives 1, 0 and "-Cm" after it 1, 1.
TEST(CommandLineWords, SwitchLetters) {
  const struct {
    std::vector<std::string> words;
    int full, fast, equiv, meta;
  } tables[] = {
      {{}, 0, 0, 1, 1},
      {{"-C"}, 0, 0, 0, 0},
      {{"-Ce"}, 0, 0, 1, 0},
      {{"-Cm"}, 0, 0, 0, 1},
      {{"-Cfe"}, 1, 0, 1, 0},
      {{"-CFe"}, 0, 1, 1, 0},
      {{"-f"}, 1, 0, 0, 0},
      {{"-F"}, 0, 1, 0, 0},
      {{"-Ce", "-Cm"}, 0, 0, 1, 1},
      {{"-f", "-Ce"}, 0, 0, 1, 0},  // the first -C clears the full table
  };
  for (const auto& c : tables) {
    std::string name = ::testing::PrintToString(c.words);
    Parsed parsed = parse(c.words);
    ASSERT_EQ(parsed.failure, "") << name;
    EXPECT_EQ(parsed.command_line.opt_full_table, c.full) << name;
    EXPECT_EQ(parsed.command_line.opt_fast_table, c.fast) << name;
    EXPECT_EQ(parsed.command_line.opt_equiv_classes, c.equiv) << name;
    EXPECT_EQ(parsed.command_line.opt_meta_equiv_classes, c.meta) << name;
  }
  // Many letters can share one word, while the switches that carry a text each need their own. The
  // letters 8 and n are here just to be accepted.
  const Parsed letters = parse({"-bdiIpsTvL8n", "-adir", "-Sskel.cc", "-Hskel.h"});
  const CommandLine& cl = letters.command_line;
  for (int flag :
       {cl.opt_backtrack_report, cl.opt_debug_scanner, cl.opt_case_insensitive, cl.opt_interactive,
        cl.opt_performance_report, cl.opt_suppress_default_echo, cl.opt_trace, cl.opt_statistics})
    EXPECT_EQ(flag, 1);
  // L works the other way round from the letters above: it switches the line directives off.
  EXPECT_EQ(cl.opt_line_directives, 0);
  EXPECT_STREQ(cl.temp_directory, "dir");
  EXPECT_STREQ(cl.skeleton_path, "skel.cc");
  EXPECT_STREQ(cl.header_skeleton_path, "skel.h");

  Parsed deprecated = parse({"-cf"});
  EXPECT_EQ(deprecated.messages,
            "./gorm: Assuming use of deprecated -c flag is really intended to be -C\n");
  // After the warning, the letters behind -c act as they do behind -C.
  EXPECT_EQ(deprecated.command_line.opt_full_table, 1);
  EXPECT_EQ(deprecated.command_line.opt_equiv_classes, 0);
}

TEST(CommandLineWords, ErrorsAndUsageRequests) {
  const struct {
    std::vector<std::string> words;
    const char* messages;  // before the usage text, if any
    const char* failure;
  } cases[] = {
      {{"-bo"}, "", "./gorm: -o flag must be given separately\n"},
      {{"-vh"}, "", "./gorm: -h flag must be given separately\n"},
      {{"-Cf", "-F"}, "", "./gorm: full table and -F are mutually exclusive\n"},
      {{"-Cfm"}, "", "./gorm: full table and -Cm don't make sense together\n"},
      {{"-f", "-I"}, "", "./gorm: full table and -I are (currently) incompatible\n"},
      {{"-t", "-o"},
       "",
       "./gorm: -t (generate to stdout) and -o (generate to file) are mutually exclusive\n"},
      {{"-x"}, "unknown flag 'x'\n", "exit 1"},
      {{"-Cx"}, "unknown -C option 'x'\n", "exit 1"},
      {{"--x"}, "unknown option '--x'\n", "exit 1"},
      {{"-b", "--"}, "unknown option '--'\n", "exit 1"},
      {{"-?"}, "", "exit 0"},
  };
  for (const auto& c : cases) {
    std::string name = ::testing::PrintToString(c.words);
    Parsed parsed = parse(c.words);
    EXPECT_EQ(parsed.failure, c.failure) << name;
    // A report must come without the usage text, so its messages are compared whole; the rows with
    // an exit status go on to the usage checks.
    if (parsed.failure.compare(0, 4, "exit") != 0) {
      EXPECT_EQ(parsed.messages, c.messages) << name;
      continue;
    }
    // The usage text names the program without its directory, though the parse was given "./gorm".
    // Only its start and end are compared, so the lines between may change freely.
    std::string usage_start = std::string(c.messages) + "Syntax  :  gorm  [options...] inp_file\n";
    EXPECT_EQ(parsed.messages.compare(0, usage_start.size(), usage_start), 0) << name;
    const std::string usage_end = "\t-?   : this help\n\tdefault =  -Cem\n";
    // Needed before the subtraction below, which would wrap around for a shorter text and make
    // `substr` throw.
    ASSERT_GE(parsed.messages.size(), usage_end.size()) << name;
    EXPECT_EQ(parsed.messages.substr(parsed.messages.size() - usage_end.size()), usage_end) << name;
  }
  // The switches read before an error stay in the command line.
  Parsed partial = parse({"-v", "-ba"});
  EXPECT_EQ(partial.failure, "./gorm: -a flag must be given separately\n");
  EXPECT_EQ(partial.command_line.opt_statistics, 1);
  // The group "-ba" is read letter by letter, so b has taken effect by the time a is refused.
  EXPECT_EQ(partial.command_line.opt_backtrack_report, 1);
}

// Where the skeletons are looked for without -S and -H: the configured
// directory, then the program's own: the source tree for a program of the
// build tree, else the install tree the program sits in, under its own names
// wherever it was moved.
TEST(SkeletonLookup, DirectoriesTriedInOrder) {
  std::string configured = DEFAULT_SKELETON_PATH;
  // Cuts the file name and the slash before it, leaving the directory to compare with.
  configured.resize(configured.rfind('/'));
  // None of these is an absolute path, so the program's own place is not known and just the
  // configured directory remains.
  for (const char* unknown : {"", "gorm", "bin/gorm"})
    EXPECT_EQ(skeleton_directories(unknown), std::vector<std::string>{configured}) << unknown;

  // This test program is one of the build tree's.
  std::vector<std::string> build_tree = skeleton_directories(GORM_TEST_EXECUTABLE_PATH);
  // The two elements are indexed next, so a wrong count has to end the test here.
  ASSERT_EQ(build_tree.size(), 2u);
  EXPECT_EQ(build_tree[0], configured);
  EXPECT_EQ(build_tree[1], GORM_TEST_SOURCE_DIR "/skeleton");

  for (const char* installed : {"/opt/tools/bin/gorm", "/srv/moved/opt/tools/bin/gorm",
                                "/srv//moved/./opt/tools/bin/gorm"}) {
    std::vector<std::string> directories = skeleton_directories(installed);
    // At least two, not exactly two: the test fixes the first and the last directory and leaves
    // room for others between them.
    ASSERT_GE(directories.size(), 2u) << installed;
    EXPECT_EQ(directories.front(), configured) << installed;
    // The third spelling, with "//" and "/./", must give the same prefix as the second, so the
    // path is expected to be normalized before "bin" and the program name are taken off.
    std::string prefix = std::string(installed).find("moved") != std::string::npos
                             ? "/srv/moved/opt/tools"
                             : "/opt/tools";
    // An install into a prefix other than the configured one: <prefix>/share/gorm.
    EXPECT_EQ(directories.back(), prefix + "/share/gorm") << installed;
    for (const std::string& directory : directories) {
      EXPECT_EQ(directory.find("/./"), std::string::npos) << directory;
      EXPECT_EQ(directory.find("//"), std::string::npos) << directory;
      EXPECT_EQ(directory.find("/../"), std::string::npos) << directory;
    }
    // Compares each pair once, so that no directory is tried twice, wherever in the list the two
    // stand.
    for (size_t i = 0; i < directories.size(); ++i)
      for (size_t j = i + 1; j < directories.size(); ++j)
        EXPECT_NE(directories[i], directories[j]) << installed;
  }
}

}  // namespace
