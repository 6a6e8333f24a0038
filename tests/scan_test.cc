// Unit tests of the specification scanner: the tokens of every section, the
// text it copies to the code, header and action outputs, its located
// messages and fatal ends, over one or more input files read through its
// fixed buffer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "capture.h"
#include "driver/misc.h"
#include "driver/report.h"
#include "gormdefs.h"
#include "machines/machines.h"
#include "reader/reader.h"
#include "reader_stores.h"

namespace {

// The action file with its section marks shown as "%", as the cases write
// them.
std::string marks_shown(std::string text) {
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == ACTION_SECTION_MARK && (i == 0 || text[i - 1] == '\n')) text[i] = '%';
  return text;
}

// One token as the dumps show it: pattern characters bare (octal when not
// printable), the scanner's single-character tokens in quotes.
std::string token_text(const SpecScanner& scanner, int token) {
  const int token_value = scanner.token_value;
  char text[64];
  switch (token) {
    case TOK_CHAR:
      if (token_value > ' ' && token_value < 127) return std::string(1, char(token_value));
      snprintf(text, sizeof text, "\\%03o", token_value);
      return text;
    case TOK_NUMBER: return "NUM(" + std::to_string(token_value) + ")";
    case TOK_SECTION_END: return "%%";
    case TOK_INCLUSIVE_DECL: return "%s";
    case TOK_EXCLUSIVE_DECL: return "%x";
    case TOK_BLANKS: return "BLANKS";
    case TOK_NAME: return "NAME(" + scanner.token_name_text + ")";
    case TOK_CACHED_CLASS: return "CLASS(" + std::to_string(token_value) + ")";
    case TOK_EOF_RULE: return "<<EOF>>";
    case TOK_POSIX_CLASS: return "POSIX(" + std::string(posix_class_name(token_value)) + ")";
    case TOK_SCOPE_OPEN: return "SCOPE<";
    case TOK_SCOPE_CLOSE: return "SCOPE}(" + std::to_string(token_value) + ")";
    case -1: return "END";
    case '\n': return "'\\n'";
    default: return std::string("'") + char(token) + "'";
  }
}

// One scanner run over specification files written to temporary files, with
// every output captured, over stores of its own.
struct ScanRun : ReaderStores {
  Capture code, header, action, errors;
  std::vector<std::string> paths;
  std::vector<const char*> path_args;

  ScanRun() {
    diag.stream = errors.stream;
    command_line.opt_line_directives = 0;
    outputs.code_file = code.stream;
    outputs.header_file = header.stream;
    outputs.action_file = action.stream;
  }

  ~ScanRun() {
    for (const std::string& p : paths) unlink(p.c_str());
    // The captures close their own streams.
    outputs.code_file = outputs.header_file = outputs.action_file = nullptr;
  }

  // Opens the files as a run would.
  void open_inputs(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) {
      char path[] = "/tmp/gorm_scan_testXXXXXX";
      int fd = mkstemp(path);
      if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        ADD_FAILURE() << "cannot write " << path;
      close(fd);
      paths.push_back(path);
    }
    for (const std::string& p : paths) path_args.push_back(p.c_str());
    reader.scanner.remaining_input_count = static_cast<int>(path_args.size());
    reader.scanner.remaining_input_files = path_args.data();
    open_spec_input(reader, path_args[0]);
  }

  // A text with the temporary files called spec.l, spec2.l ...
  std::string shown(std::string text) {
    for (size_t i = 0; i < paths.size(); ++i) {
      std::string shown = i == 0 ? "spec.l" : "spec" + std::to_string(i + 1) + ".l";
      for (size_t at; (at = text.find(paths[i])) != std::string::npos;)
        text.replace(at, paths[i].size(), shown);
    }
    return text;
  }
  // The diagnostics, without the notice of the default scanner name.
  std::string messages() {
    std::string text = shown(errors.text());
    size_t at = text.find("No %name given");
    if (at != std::string::npos) text.erase(at, text.find('\n', at) + 1 - at);
    return text;
  }

  // The tokens up to the end of the input or of section 2, as one line.
  std::string tokens(int limit = 1000000) {
    std::string dump;
    for (int i = 0; i < limit; ++i) {
      int token = next_spec_token(ctx);
      if (token == 0) break;
      if (!dump.empty()) dump += ' ';
      dump += token_text(reader.scanner, token);
      if (token == -1) break;
    }
    return dump;
  }

  std::string scan(const std::string& text) {
    open_inputs({text});
    return tokens();
  }

  std::string definition_of(const char* name) {
    const unsigned char* d = lookup_name(reader.symbols, name);
    return d == nullptr ? "(none)" : reinterpret_cast<const char*>(d);
  }
};

// The report a call ends the run with.
template <typename Call>
RunFailure failure_of(Call call) {
  try {
    call();
  } catch (const RunFailure& failure) {
    return failure;
  }
  ADD_FAILURE() << "the run did not fail";
  return RunFailure{RunFailure::USER_ERROR, "(no failure)"};
}

struct TokenCase {
  std::string spec;
  std::string tokens;
  std::string errors;
};

void expect_cases(const std::vector<TokenCase>& cases) {
  for (const TokenCase& c : cases) {
    ScanRun run;
    EXPECT_EQ(run.scan(c.spec), c.tokens) << c.spec;
    EXPECT_EQ(run.messages(), c.errors) << c.spec;
  }
}

// ------------------------------------------------------------ definitions section

TEST(ScanDefinitions, TokensAndMessages) {
  expect_cases({
      {"%s A B\n%x C\n", "%s BLANKS NAME(A) BLANKS NAME(B) '\\n' %x BLANKS NAME(C) '\\n'", ""},
      // An identifier right after %s or %x is part of the keyword; keyword
      // letters match in either case.
      {"%start A\n%Xclusive B\n%S c\n",
       "%s BLANKS NAME(A) '\\n' %x BLANKS NAME(B) '\\n' %s BLANKS NAME(c) '\\n'", ""},
      {"%s A\r\n%s B\rC\n", "%s BLANKS NAME(A) '\\n' %s BLANKS NAME(B) '\\n' NAME(C) '\\n'", ""},
      // Comment lines, blank lines and the old directives give no token;
      // the rest of a %c or %r line is read on.
      {"# x\n// y\n\n \t\n%a 100\n%e 5\n%K 1\n%n 4\n%o 3\n%p 2\n%c x\n%r\n%t x\n",
       "NAME(x) '\\n' '\\n'", ""},
      {"@x y\n%s A\n", "NAME(x y\n) %s BLANKS NAME(A) '\\n'",
       "\"spec.l\", line 1: illegal character\nChar : \\0x40\n"},
      // "%a" or "%u" and the line end are none of the directives.
      {"%a\n%u\n", "NAME(a\n) NAME(u\n)",
       "\"spec.l\", line 1: illegal character\nChar : \\0x25\n"
       "\"spec.l\", line 2: illegal character\nChar : \\0x25\n"},
      {"%q  \n%\n%b\n", "'\\n' '\\n'",
       "\"spec.l\", line 1: unrecognized '%' directive\n"
       "\"spec.l\", line 2: unrecognized '%' directive\n"
       "\"spec.l\", line 3: unrecognized '%' directive\n"},
      {"%used REJECT\n%unused yymore\n%used reject REJECTED x\n", "",
       "\"spec.l\", line 1: warning - %%used/%%unused have been deprecated\n"
       "\"spec.l\", line 2: warning - %%used/%%unused have been deprecated\n"
       "\"spec.l\", line 3: warning - %%used/%%unused have been deprecated\n"
       "\"spec.l\", line 3: unrecognized %used/%unused construct\n"
       "\"spec.l\", line 3: unrecognized %used/%unused construct\n"
       "\"spec.l\", line 3: unrecognized %used/%unused construct\n"},
      {"%name 1x\n%define +\n", "NAME(x\n) NAME(\n)",
       "\"spec.l\", line 1: illegal character\n\"spec.l\", line 2: illegal character\n"},
      // Binary garbage and NUL bytes are illegal characters; an empty file
      // and a missing last line end are just the end of the input.
      {std::string("\x01\xfe\n\0\n", 5), "NAME(\xfe\n) NAME(\n)",
       "\"spec.l\", line 1: illegal character\nChar : \\0x1\n"
       "\"spec.l\", line 2: illegal character\nChar : \\0x0\n"},
      {"", "", ""},
      {"%s A", "%s BLANKS NAME(A)", ""},
  });
}

TEST(ScanDefinitions, UsageDirectivesSetTheirSwitches) {
  ScanRun run;
  run.scan("%used REJECT\n%unused yymore\n");
  EXPECT_EQ(run.facts.reject_directive, 1);
  EXPECT_EQ(run.facts.yymore_directive, 2);
}

TEST(ScanDefinitions, NameDefinitions) {
  ScanRun run;
  EXPECT_EQ(run.scan("Dga [0-9]+\nDgb\tab  \t \nDgc   \nDgd x|y\r\nDge\nDga again\n"), "");
  EXPECT_EQ(run.definition_of("Dga"), "[0-9]+");
  EXPECT_EQ(run.definition_of("Dgb"), "ab");
  EXPECT_EQ(run.definition_of("Dgc"), "(none)");
  EXPECT_EQ(run.definition_of("Dgd"), "x|y");
  EXPECT_EQ(run.definition_of("Dge"), "(none)");
  EXPECT_EQ(run.messages(),
            "\"spec.l\", line 3: incomplete name definition\n"
            "\"spec.l\", line 5: incomplete name definition\n"
            "\"spec.l\", line 6: name defined twice\n");
  EXPECT_EQ(run.reader.position.input_line_number, 7);
}

// Code blocks, indented lines and comments go to the code output; the first
// "%%" settles the scanner name and frames both outputs with line directives.
TEST(ScanDefinitions, CodeBlocksAndTheEndOfTheSection) {
  ScanRun run;
  run.command_line.opt_line_directives = 1;
  EXPECT_EQ(run.scan("%{ dropped\n#include <x>\nint REJECT;\n%} dropped\n  indented yymore\n"
                     "/* one\n * two */ tail\n%% rest\n"),
            "%%");
  EXPECT_EQ(run.shown(run.code.text()),
            "#line 2 \"spec.l\"\n#include <x>\nint REJECT;\nindented yymore\n"
            "/* one\n * two */ tail\n#line 8 \"spec.l\"\n");
  EXPECT_EQ(run.shown(run.header.text()),
            "#define YY_lex_CHAR unsigned char\n#line 8 \"spec.l\"\n");
  EXPECT_EQ(run.errors.text(), "No %name given before line 8 . Assuming %name lex\n");
  EXPECT_EQ(marks_shown(run.action.text()), "\n%% end of prolog\n");
  EXPECT_EQ(run.facts.reject_seen, 1);
  EXPECT_EQ(run.facts.yymore_seen, 1);
  EXPECT_EQ(run.reader.position.section_number, 2);
  EXPECT_EQ(run.reader.position.input_line_number, 9);
}

TEST(ScanDefinitions, ScannerNameMacrosAndHeaderBlocks) {
  ScanRun run;
  EXPECT_EQ(run.scan("%name myscan\n%define LEX_PARAM int x \\\n  , int y\n%define EMPTY\n"
                     "%define \n%header{\nstruct yymore_t;\nint YYMORE;\n%}\n%%\n"),
            "%%");
  EXPECT_EQ(run.code.text(), "");
  EXPECT_EQ(run.header.text(),
            "#define YY_myscan_CHAR unsigned char\n"
            "#define YY_myscan_LEX_PARAM  int x \\\n  , int y\n"
            "#define YY_myscan_EMPTY \n"
            "struct yymore_t;\nint YYMORE;\n");
  EXPECT_EQ(run.messages(), "");
  EXPECT_EQ(run.facts.yymore_seen, 0);
}

// The name is settled once: by %name, or by default at the first %define or
// at the "%%" with a remark naming the line; a later default writes nothing,
// and a later %name is a located syntax error that changes neither the name
// nor the outputs.
TEST(ScanDefinitions, ScannerNameIsSettledOnce) {
  const struct {
    const char* spec;
    const char* errors;
    const char* name;
    const char* code;
    const char* header;
    int syntax_error;
  } cases[] = {
      {"\n\n%%\n", "No %name given before line 3 . Assuming %name lex\n", "lex", "",
       "#define YY_lex_CHAR unsigned char\n", 0},
      // The default at %define; the one at "%%" adds nothing.
      {"\n%define A 1\n%define B\n%%\n", "No %name given before line 2 . Assuming %name lex\n",
       "lex", "", "#define YY_lex_CHAR unsigned char\n#define YY_lex_A  1\n#define YY_lex_B \n", 0},
      {"%name first\n%define A 1\n%%\n", "", "first", "",
       "#define YY_first_CHAR unsigned char\n#define YY_first_A  1\n", 0},
      {"%name first\n\n%name second\n%%\n", "\"spec.l\", line 3: Multiple %%name declaration\n",
       "first", "", "#define YY_first_CHAR unsigned char\n", 1},
      {"%define A 1\n%name second\n%%\n",
       "No %name given before line 1 . Assuming %name lex\n"
       "\"spec.l\", line 2: Multiple %%name declaration\n",
       "lex", "", "#define YY_lex_CHAR unsigned char\n#define YY_lex_A  1\n", 1},
  };
  for (const auto& c : cases) {
    ScanRun run;
    EXPECT_EQ(run.scan(c.spec), "%%") << c.spec;
    EXPECT_EQ(run.shown(run.errors.text()), c.errors) << c.spec;
    EXPECT_STREQ(run.skeleton.scanner_name, c.name) << c.spec;
    EXPECT_EQ(run.skeleton.scanner_name_set_count, 1) << c.spec;
    EXPECT_EQ(run.code.text(), c.code) << c.spec;
    EXPECT_EQ(run.header.text(), c.header) << c.spec;
    EXPECT_EQ(run.reader.syntax_error_seen, c.syntax_error) << c.spec;
  }
}

TEST(ScanDefinitions, SeparateHeaderIsIncluded) {
  ScanRun run;
  run.command_line.header_file_path = "out.h";
  run.command_line.include_file_path = "inc/out.h";
  run.scan("%%\n");
  EXPECT_EQ(run.code.text(), "#include \"inc/out.h\"\n");
}

TEST(ScanDefinitions, TranslationTable) {
  ScanRun run;
  // Rows count 1, 2, ... whatever number they start with; "%t" ends the table.
  EXPECT_EQ(run.scan("%t\n7 abc\n 2\tx\\n\\X41\n%T\n%s A\n"), "%s BLANKS NAME(A) '\\n'");
  const int* translation_table = run.machines.ecs.translation_table;
  ASSERT_NE(translation_table, nullptr);
  EXPECT_EQ(run.machines.ecs.translation_class_count, 2);
  EXPECT_EQ(run.facts.translation_table_given, 1);
  std::string entries;
  for (int c = 0; c < CHAR_SET_SIZE; ++c)
    if (translation_table[c] != 0)
      entries += std::string(printable_char_text(c).text) + "=" +
                 std::to_string(translation_table[c]) + " ";
  EXPECT_EQ(entries, "\\n=-2 A=-2 a=1 b=-1 c=-1 x=2 ");
  EXPECT_EQ(run.messages(), "");
}

TEST(ScanDefinitions, TranslationTableErrors) {
  {
    ScanRun run;
    run.scan("%t\nabc\n9 d\n%t\n");
    const EquivalenceClasses& ecs = run.machines.ecs;
    EXPECT_EQ(run.messages(), "\"spec.l\", line 2: bad row in translation table\n");
    EXPECT_EQ(ecs.translation_class_count, 1);
    EXPECT_EQ(ecs.translation_table[int{'d'}], 1);
    EXPECT_EQ(ecs.translation_table[int{'a'}], 0);
  }
  {
    // One row per character at most: the table has no room for more.
    ScanRun run;
    std::string spec = "%t\n";
    for (int row = 0; row < 258; ++row)
      spec += "1 \\" + std::to_string(row % 256 / 64) + std::to_string(row % 64 / 8) +
              std::to_string(row % 8) + "\n";
    run.scan(spec + "%t\n");
    const EquivalenceClasses& ecs = run.machines.ecs;
    EXPECT_EQ(run.messages(),
              "\"spec.l\", line 258: too many rows in translation table\n"
              "\"spec.l\", line 259: too many rows in translation table\n");
    EXPECT_EQ(ecs.translation_class_count, 256);
    EXPECT_EQ(ecs.translation_table[0], 1);
    EXPECT_EQ(ecs.translation_table[1], 2);
    EXPECT_EQ(ecs.translation_table[255], 256);
  }
  {
    ScanRun run;
    run.scan("%t \n");
    EXPECT_EQ(run.machines.ecs.translation_table, nullptr);
    EXPECT_EQ(run.facts.translation_table_given, 0);
  }
}

// ------------------------------------------------------------ input

TEST(ScanInput, FilesAreReadOneAfterAnother) {
  {
    // Line numbers run on; a token ends with its file.
    ScanRun run;
    run.open_inputs({"%s A\n%s B\n", "", "@\n%s CD", "E\n"});
    EXPECT_EQ(run.tokens(),
              "%s BLANKS NAME(A) '\\n' %s BLANKS NAME(B) '\\n' NAME(\n) %s BLANKS NAME(CD) "
              "NAME(E) '\\n'");
    EXPECT_EQ(run.messages(), "\"spec3.l\", line 3: illegal character\nChar : \\0x40\n");
    EXPECT_EQ(run.reader.position.input_line_number, 5);
    EXPECT_EQ(next_spec_token(run.ctx), 0);
  }
  {
    // Many lines and long lines cross the reads into the buffer.
    ScanRun run;
    std::string spec = "# " + std::string(12000, 'x') + "\n";
    for (int i = 0; i < 3000; ++i) spec += "%s N" + std::to_string(i) + "\n";
    std::string dump = run.scan(spec);
    EXPECT_EQ(dump.substr(0, 27), "%s BLANKS NAME(N0) '\\n' %s ");
    EXPECT_EQ(dump.substr(dump.size() - 26), "%s BLANKS NAME(N2999) '\\n'");
    EXPECT_EQ(run.reader.position.input_line_number, 3002);
  }
}

// Names, definitions and tokens of any length are kept whole. A definition
// longer than the input buffer comes in pieces; with "x  " repeated, the
// piece boundaries fall before an x and inside the blanks, and blanks at the
// line end are still dropped. A 20000-character name is longer than the
// buffer, which grows for it, and so does the push-back of a long expansion.
TEST(ScanInput, LongTextsAreKeptWhole) {
  ScanRun run;
  std::string long_name(6000, 'b'), huge_name(20000, 'c');
  std::string spaced;
  while (spaced.size() < 60000) spaced += "x  ";
  spaced += "x";
  std::string spec = "N" + std::string(6000, 'a') + " x\n" +      //
                     "Dlong " + std::string(6000, 'a') + "\n" +   //
                     "Dspaced   " + spaced + "  \t \n" +          //
                     "Dlong " + std::string(40000, 'r') + "\n" +  //
                     "Dbig " + std::string(40000, 'q') + "\n" +   //
                     "%s " + long_name + " " + huge_name + "\n%%\n{Dbig}\n";
  std::string dump = run.scan(spec);
  std::string start =
      "%s BLANKS NAME(" + long_name + ") BLANKS NAME(" + huge_name + ") '\\n' %% '(' q q";
  EXPECT_EQ(dump.substr(0, start.size()), start);
  size_t q_tokens = 0;
  for (size_t at = 0; (at = dump.find(" q", at)) != std::string::npos; ++at) ++q_tokens;
  EXPECT_EQ(q_tokens, 40000u);
  EXPECT_EQ(run.messages(), "\"spec.l\", line 4: name defined twice\n");
  EXPECT_EQ(run.definition_of(("N" + std::string(6000, 'a')).c_str()), "x");
  EXPECT_EQ(run.definition_of("Dlong"), std::string(6000, 'a'));
  EXPECT_EQ(run.definition_of("Dspaced"), spaced);
}

// A NUL character in a later piece of a long definition is refused too.
TEST(ScanInput, NulInALongDefinitionIsRefused) {
  ScanRun run;
  run.scan("Dnul " + std::string(30000, 'a') + std::string(1, '\0') + "b\n%%\n");
  EXPECT_EQ(run.messages(), "\"spec.l\", line 1: NUL character in name definition\n");
}

TEST(ScanFailure, UnreadableInputIsFatal) {
  ScanRun run;
  char directory[] = "/tmp/gorm_scan_dirXXXXXX";
  ASSERT_NE(mkdtemp(directory), nullptr);
  open_spec_input(run.reader, directory);
  RunFailure failure = failure_of([&] { next_spec_token(run.ctx); });
  EXPECT_EQ(failure.kind, RunFailure::SCANNER_FATAL);
  EXPECT_EQ(failure.message, "read() in gorm scanner failed");
  rmdir(directory);
}

TEST(ScanFailure, MissingInputEndsTheRun) {
  ScanRun run;
  RunFailure failure = failure_of([&] { open_spec_input(run.reader, "/nonexistent/spec.l"); });
  EXPECT_EQ(failure.kind, RunFailure::USER_ERROR);
  EXPECT_EQ(failure.message, "can't open /nonexistent/spec.l");
}

// ------------------------------------------------------------ rules section

TEST(ScanRules, PatternTokensAndMessages) {
  expect_cases({
      // A name reference reads as its definition in parentheses.
      {"Drd a|b\n%%\n{Drd}+ x\n", "%% '(' a '|' b ')' '+' '\\n'", ""},
      {"%%\na{nodef}b x\n", "%% a b '\\n'", "\"spec.l\", line 2: undefined {name}\n"},
      {"%%\n(a|b)*c+d?e/f.  x\n", "%% '(' a '|' b ')' '*' c '+' d '?' e '/' f '.' '\\n'", ""},
      {"%%\n\\x41\\X42\\101\\n\\q\\\n", "%% A B A \\012 q \\ '\\n'", ""},
      // "^" only at line start, "$" only before a blank or the line end.
      {"%%\n^a  x\nb^c  y\n", "%% '^' a '\\n' b ^ c '\\n'", ""},
      {"%%\na$b  x\na$ y\na$\n", "%% a $ b '\\n' a '$' '\\n' a '$' '\\n'", ""},
      // Classes: a first member, "-" between members, "^" before "-".
      {"%%\n[^-aq1]  x\n[q2-]  x\n[q3-q5]  x\n[^q6]  x\n",
       "%% '[' '^' - a q 1 ']' '\\n' '[' q 2 - ']' '\\n' '[' q 3 '-' q 5 ']' '\\n' "
       "'[' '^' q 6 ']' '\\n'",
       ""},
      {"%%\n[\\]q8\\n]  x\n", "%% '[' ] q 8 \\012 ']' '\\n'", ""},
      {"%%\n[abc  x\n", "%% [ a b c '\\n'", "\"spec.l\", line 2: missing ]\n"},
      {"%%\n\"a*\\t\\\"\"  x\n\"ab\nc  x\n",
       "%% '\"' a * \\011 \" '\"' '\\n' '\"' a b '\"' c '\\n'",
       "\"spec.l\", line 3: missing quote\n"},
      {"%%\n<A,B>^x  y\n<C>z  w\n<A!>x  y\n",
       "%% '<' NAME(A) ',' NAME(B) '>' '^' x '\\n' '<' NAME(C) '>' z '\\n' '<' NAME(A) '>' x "
       "'\\n'",
       "\"spec.l\", line 4: bad start condition name\n"},
      {"%%\n<<EOF>>  y\n<<eof>>  z\n", "%% <<EOF>> '\\n' <<EOF>> '\\n'", ""},
      {"%%\na{0,3}  x\nb{2}  y\nc{2,}  z\n",
       "%% a '{' NUM(0) ',' NUM(3) '}' '\\n' b '{' NUM(2) '}' '\\n' c '{' NUM(2) ',' '}' '\\n'",
       ""},
      {"%%\na{2x}  y\nb{3\n", "%% a '{' NUM(2) '}' } '\\n' b '{' NUM(3) '}'",
       "\"spec.l\", line 2: bad character inside {}'s\n\"spec.l\", line 3: missing }\n"},
      {"%%\na{ b}c  x\nd{e f\ng{\n", "%% a c '\\n' d g { '\\n'",
       "\"spec.l\", line 2: bad name in {}'s\n\"spec.l\", line 3: missing }\n"},
      {"%%\na{0012345678901}  x\nb{000000000007}  y\n",
       "%% a '{' NUM(1) '}' '\\n' b '{' NUM(7) '}' '\\n'",
       "\"spec.l\", line 2: repeat count too large\n"},
      // The second "%%" ends the section; CR LF line ends are line ends.
      {"%%\r\na  x\r\n%%\r\nuser\r\n", "%% a '\\n' END", ""},
      {"%%\n%%\nuser\n", "%% END", ""},
      // NUL characters are pattern characters.
      {std::string("%%\nx\0y  z\n", 10), "%% x \\000 y '\\n'", ""},
  });
}

// Definitions that refer to others expand in place, however little room
// the buffer has before the reference (here: at the start of a file). A
// rule line that begins the next file ends the preamble as it would in one
// file.
TEST(ScanRules, NestedNameReferencesAtTheStartOfAFile) {
  ScanRun run;
  std::string wide;
  for (int i = 0; i < 60; ++i) wide += "ab|";
  run.open_inputs({"Dnin {Dnw}|c\nDnw " + wide + "z\n%%\n", "{Dnin}  x\n"});
  std::string expected = "%% '(' '(' ";
  for (int i = 0; i < 60; ++i) expected += "a b '|' ";
  EXPECT_EQ(run.tokens(), expected + "z ')' '|' c ')' '\\n'");
  EXPECT_EQ(marks_shown(run.action.text()), "\n%% end of prolog\nx\n\tYY_BREAK\n");
  EXPECT_EQ(run.messages(), "");
}

// A "]" right after "[" or "[^" is a member; a class must close on its line.
// An open one is reported at its "[", which is then read as a character, so
// the rule stands (and the run fails) instead of vanishing.
TEST(ScanRules, BracketExpressions) {
  const std::string missing = "\"spec.l\", line 2: missing ]\n";
  expect_cases({
      {"%%\n[]a]  x\n", "%% '[' ] a ']' '\\n'", ""},
      {"%%\n[^]a]  x\n", "%% '[' '^' ] a ']' '\\n'", ""},
      {"%%\n[]]  x\n[^]]  y\n", "%% '[' ] ']' '\\n' '[' '^' ] ']' '\\n'", ""},
      {"%%\n[^]-a]  x\n", "%% '[' '^' ] '-' a ']' '\\n'", ""},
      {"%%\n[^^]  x\n[^-]  y\n", "%% '[' '^' ^ ']' '\\n' '[' '^' - ']' '\\n'", ""},
      {"%%\n[\\]]  x\n", "%% '[' ] ']' '\\n'", ""},
      {"%%\n[a-z  x\nb  y\n", "%% [ a - z '\\n' b '\\n'", missing},
      {"%%\n[]  x\n", "%% [ ] '\\n'", missing},
      {"%%\n[^]  x\n", "%% [ ^ ] '\\n'", missing},
      {"%%\n[\n", "%% [ '\\n'", missing},
      {"%%\n[^\r\n", "%% [ ^ '\\n'", missing},
      {"%%\n[a\\]  x\n", "%% [ a ] '\\n'", missing},
      {"%%\na[b]c[d  x\n", "%% a '[' b ']' c [ d '\\n'", missing},
      // At the end of the input, without a line end.
      {"%%\n[ab", "%% [ a b", missing},
      // A class that a definition opens is closed by the rule's line or not.
      {"Dopen [a-\n%%\n{Dopen}z]  x\n{Dopen}  y\n",
       "%% '(' '[' a '-' ) z ']' '\\n' '(' [ a - ')' '\\n'", "\"spec.l\", line 4: missing ]\n"},
  });
}

// Named classes inside brackets: an unknown name and a name without its
// ":]" are reported and dropped; "[:" without a name is two members.
TEST(ScanRules, NamedClasses) {
  expect_cases({
      {"%%\n[[:alpha:]_]  x\n[^[:digit:]x]  y\n[]]  z\n",
       "%% '[' POSIX(alpha) _ ']' '\\n' '[' '^' POSIX(digit) x ']' '\\n' '[' ] ']' '\\n'", ""},
      {"%%\n[a[:space:]-]  x\n", "%% '[' a POSIX(space) - ']' '\\n'", ""},
      {"%%\n[[:foo:]a]  x\n", "%% '[' a ']' '\\n'",
       "\"spec.l\", line 2: unknown character class [:foo:]\n"},
      {"%%\n[[:alpha]  x\n", "%% '[' ']' '\\n'", "\"spec.l\", line 2: missing :] after [:alpha\n"},
      {"%%\n[[:]x]  y\n", "%% '[' [ : ']' x ] '\\n'", ""},
  });
}

// Only a "<" that begins a rule opens a condition list; "<*>" is every
// condition. A scope line is its own pair of tokens, its list read between
// them; inside it the indentation of a line is skipped, and a "}" line
// closes it (token_value: its line).
TEST(ScanRules, AngleBracketsAndScopes) {
  expect_cases({
      {"%%\na<b  x\n\"#\"[ ]*<[^>]+>  y\n",
       "%% a < b '\\n' '\"' # '\"' '[' \\040 ']' '*' < '[' '^' > ']' '+' > '\\n'", ""},
      {"%%\n<*>a  x\n<A,*><<EOF>>  y\n",
       "%% '<' '*' '>' a '\\n' '<' NAME(A) ',' '*' '>' <<EOF>> '\\n'", ""},
      {"%%\n<A,B>{\n  a  x\n\t<C>^b  y\n  <D>{  \n  }\n}\nc  z\n",
       "%% SCOPE< NAME(A) ',' NAME(B) '>' '\\n' a '\\n' '<' NAME(C) '>' '^' b '\\n' "
       "SCOPE< NAME(D) '>' '\\n' SCOPE}(6) SCOPE}(7) c '\\n'",
       ""},
      // Comments where a rule would begin in a scope are skipped.
      {"%%\n<A>{\n  /* one\n   * two */\n  // three\n/* four */ a  x\n}\n",
       "%% SCOPE< NAME(A) '>' '\\n' a '\\n' SCOPE}(7)", ""},
      // Not scope lines: a reference after the list, a brace with more text.
      {"Dd q\n%%\n<A>{Dd}  x\n<A>{ a\n", "%% '<' NAME(A) '>' '(' q ')' '\\n' '<' NAME(A) '>'",
       "\"spec.l\", line 4: missing }\n"},
      // Outside a scope an indented line is code, and a "}" line is still a
      // scope's end (the grammar refuses it); the last line may lack its end.
      {"%%\na  x\n  }\n}\n<A>{\n}", "%% a '\\n' SCOPE}(4) SCOPE< NAME(A) '>' '\\n' SCOPE}(6)", ""},
  });
}

TEST(ScanRules, ClassTextsAreCached) {
  ScanRun run;
  run.machines.classes.class_count = 4;
  EXPECT_EQ(run.scan("%%\n[cq7]  x\n[cq7]  y\n[cQ7]  z\n"),
            "%% '[' c q 7 ']' '\\n' CLASS(5) '\\n' '[' c Q 7 ']' '\\n'");
  EXPECT_EQ(run.machines.classes.class_reuses, 1);
}

// Texts that do not fit the name buffer or hold a NUL character are read as
// members every time, never cached.
TEST(ScanRules, LongAndNulClassTextsAreNotCached) {
  ScanRun run;
  std::string members(6000, 'q');
  std::string nul_class("[\0q9]", 5);
  std::string dump = run.scan("%%\n[" + members + "]  x\n[" + members + "]  x\n" + nul_class +
                              "  x\n" + nul_class + "  x\n");
  std::string long_tokens = "'['";
  for (int i = 0; i < 6000; ++i) long_tokens += " q";
  long_tokens += " ']' '\\n'";
  EXPECT_EQ(dump, "%% " + long_tokens + " " + long_tokens +
                      " '[' \\000 q 9 ']' '\\n' '[' \\000 q 9 ']' '\\n'");
  EXPECT_EQ(run.machines.classes.class_reuses, 0);
}

TEST(ScanRules, NulInDefinitionIsRefused) {
  ScanRun run;
  run.scan(std::string("Dnul a\0b\n%%\n", 12));
  EXPECT_EQ(run.messages(), "\"spec.l\", line 1: NUL character in name definition\n");
  EXPECT_EQ(run.definition_of("Dnul"), "(none)");
}

// What the actions and code blocks of section 2 put into the action file.
TEST(ScanRules, ActionText) {
  struct Case {
    std::string spec;
    std::string action;
  } cases[] = {
      // Before the first rule: the preamble and the end-of-prolog mark.
      {"%%\n  int x;\n\na  b\n", "\n  int x;\n\n%% end of prolog\nb\n\tYY_BREAK\n"},
      {"%%\na\n", "\n%% end of prolog\n\n\tYY_BREAK\n"},
      // The mark stands on a line of its own, whatever the input ends with.
      {"%%", "\n%% end of prolog\n"},
      {"%%\n   indented", "\n   indented\n%% end of prolog\n"},
      {"%%\na  { x; } // c }\nb  y\n", "{ x; } // c }\n\tYY_BREAK\ny\n\tYY_BREAK\n"},
      {"%%\na  {\n  x;\n}\nb  y\n", "{\n  x;\n}\n\tYY_BREAK\ny\n\tYY_BREAK\n"},
      // Braces inside character literals, strings and comments do not count.
      {"%%\na  { c = '{'; d = '\\''; s = \"}\\\"\"; /* } */ }\nb  y\n",
       "{ c = '{'; d = '\\''; s = \"}\\\"\"; /* } */ }\n\tYY_BREAK\ny\n\tYY_BREAK\n"},
      // A "%{" block after a pattern is the action; code on lines of its own
      // is copied without the break.
      {"%%\na  %{\nline1\n%} dropped\nb  y\n", "\nline1\n\n\tYY_BREAK\ny\n\tYY_BREAK\n"},
      {"%%\na  x\n  int i;\n%{ kept\nblock\n  %}\nb  y\n",
       "x\n\tYY_BREAK\n  int i;\n kept\nblock\n\ny\n\tYY_BREAK\n"},
      {"%%\na  |\nb  y\n", "y\n\tYY_BREAK\n"},
      // Code before the first rule stays before the mark, in a scope too;
      // without rules the mark follows it at the end.
      {"%%\n%{\nint k;\n%}\na  b\n", "\n\nint k;\n\n%% end of prolog\nb\n\tYY_BREAK\n"},
      {"%x A\n%%\n<A>{\n  %{\n  int k;\n  %}\n  a  b\n}\n",
       "\n\n  int k;\n\n%% end of prolog\nb\n\tYY_BREAK\n"},
      {"%%\n%{\nint k;\n%}", "\n\nint k;\n\n%% end of prolog\n"},
      {"%%\n%{\nint k;\n%}\n  int j;", "\n\nint k;\n\n  int j;\n%% end of prolog\n"},
      {"%%\n%{\nint k;\n%}\n%%\n", "\n\nint k;\n\n%% end of prolog\n"},
      // REST takes the carriage return of the "%%" line.
      {"%%\r\na  x\r\n", "\n%% end of prolog\nx\r\n\tYY_BREAK\n"},
  };
  for (const Case& c : cases) {
    ScanRun run;
    run.scan(c.spec);
    std::string action = marks_shown(run.action.text());
    size_t mark = action.find("%% end of prolog\n");
    if (c.action.find("%% end of prolog\n") == std::string::npos && mark != std::string::npos)
      action.erase(0, mark + 17);
    EXPECT_EQ(action, c.action) << c.spec;
    EXPECT_EQ(run.messages(), "") << c.spec;
  }
}

TEST(ScanRules, BarActionIsSeenUntilTheNextAction) {
  ScanRun run;
  run.open_inputs({"%%\na  |\nb  x\n"});
  EXPECT_EQ(run.tokens(3), "%% a '\\n'");
  EXPECT_EQ(run.reader.scanner.bar_action_seen, 1);
  EXPECT_EQ(run.tokens(2), "b '\\n'");
  EXPECT_EQ(run.reader.scanner.bar_action_seen, 0);
}

TEST(ScanRules, RejectAndYymoreChecks) {
  struct Case {
    const char* spec;
    int uses_reject, uses_yymore;
  } cases[] = {
      {"%%\na  REJECT;\n", 1, 0},
      {"%%\na  reject; YYMORE(); rejected; my_REJECT; REJECT_x;\n", 0, 0},
      {"%%\na  yymore();\n", 0, 1},
      {"%%\na  %{\nREJECT;\n%}\n", 1, 0},
      {"%%\na  x\n  yymore();\n", 0, 1},
      {"%%\n%header{\nREJECT yymore\n%}\n", 1, 1},
      {"%%\na  \"REJECT\" /* yymore */\n", 0, 0},
  };
  for (const Case& c : cases) {
    ScanRun run;
    run.scan(c.spec);
    EXPECT_EQ(run.facts.reject_seen, c.uses_reject) << c.spec;
    EXPECT_EQ(run.facts.yymore_seen, c.uses_yymore) << c.spec;
  }
}

TEST(ScanRules, HeaderBlockReturnsToTheRules) {
  ScanRun run;
  EXPECT_EQ(run.scan("%%\n%header{\nint h;\n%}\na  x\n"), "%% a '\\n'");
  EXPECT_EQ(run.header.text(), "#define YY_lex_CHAR unsigned char\nint h;\n");
}

// Every way an action can still be open when the input ends: its braces, a
// comment or string in it, a "%{" action or a "%{" block of section 2 whose
// "%}" does not begin a line, an action whose last line has no line end. A
// "%}" later on a line is code, so it closes nothing.
TEST(ScanRules, EndOfInputInsideAnAction) {
  const struct {
    std::string spec;
    int line;  // where the message is
  } cases[] = {
      {"%%\na  { x\n", 3},
      {"%%\na  /* x\n", 3},
      {"%%\na  \"x\n", 3},
      {"%%\na  x", 2},
      {"%%\na  { x; /* } */\nb  y\n", 4},
      {"%%\na  { s = \"}\nb  y\n", 4},
      {"%%\na  %{ x; %}\nb  y\n", 4},
      {"%%\na  %{ x %}\nb  y\n", 4},
      {"%%\na  %{%}\n", 3},
      {"%%\na  %{\nx;\ny %}\nb  y\n", 6},
      {"%%\na  %{\nx;", 3},
      {"%%\na  %{\nx;\n%}", 4},
      {"%%\n%{ int x; %}\nb  y\n", 4},
      {"%%\na  y\n%{\nint x;\n", 5},
      {"%%\n%{\nint x;\n   %} more\nb  y\n%{ z %}\n", 7},
      {"%%\na  { x\n%%\nuser code\n", 5},
  };
  for (const auto& c : cases) {
    ScanRun run;
    run.scan(c.spec);
    EXPECT_EQ(run.messages(),
              "\"spec.l\", line " + std::to_string(c.line) + ": EOF encountered inside an action\n")
        << c.spec;
    EXPECT_EQ(next_spec_token(run.ctx), 0) << c.spec;
    EXPECT_EQ(run.reader.syntax_error_seen, 1) << c.spec;
  }
}

// Closed actions and code blocks, and indented code, at the end of the input.
TEST(ScanRules, EndOfInputAfterClosedCode) {
  for (const char* spec : {"%%\na  %{\nx;\n%}\n", "%%\na  %{\nx;\n  %} rest\nb  y\n",
                           "%%\n%{\nint x;\n%}", "%%\na  x\n  int i;", "%%\n   indented"}) {
    ScanRun run;
    run.scan(spec);
    EXPECT_EQ(run.messages(), "") << spec;
    EXPECT_EQ(run.reader.syntax_error_seen, 0) << spec;
  }
}

// The call after the grammar has finished copies the user code; long lines
// go through in pieces.
TEST(ScanUserCode, CopiedUnchangedAcrossFiles) {
  ScanRun run;
  std::string digits(40000, '1'), long_line(40000, 'u');
  run.open_inputs({"%%\na  x " + digits + "\n%% rest\nint main() {}\n", "\n" + long_line});
  EXPECT_EQ(run.tokens(), "%% a '\\n' END");
  EXPECT_EQ(marks_shown(run.action.text()), "\n%% end of prolog\nx " + digits + "\n\tYY_BREAK\n");
  int lines = run.reader.position.input_line_number;
  EXPECT_EQ(next_spec_token(run.ctx), 0);
  EXPECT_EQ(run.code.text(), "\nint main() {}\n\n" + long_line);
  EXPECT_EQ(run.reader.position.input_line_number, lines);
  EXPECT_EQ(next_spec_token(run.ctx), 0);
}

// What the driver calls once the generated code before section 3 is written.
TEST(ScanUserCode, CopyUserCodeIsTheFinalRequest) {
  ScanRun run;
  run.open_inputs({"%%\na  x\n%%\nint u;\n"});
  EXPECT_EQ(run.tokens(), "%% a '\\n' END");
  copy_user_code(run.ctx);
  EXPECT_EQ(run.code.text(), "\nint u;\n");
  EXPECT_EQ(next_spec_token(run.ctx), 0);
}

TEST(ScanFailure, ConditionListBrokenByALineEnd) {
  ScanRun run;
  run.open_inputs({"%%\n<A\nx  y\n"});
  RunFailure failure = failure_of([&] { run.tokens(); });
  EXPECT_EQ(failure.kind, RunFailure::SCANNER_FATAL);
  EXPECT_EQ(failure.message, "gorm scanner jammed");
}

// A name used inside its own definition, directly or through another name,
// is refused at that reference: its expansion would never end.
TEST(ScanRules, SelfReferencingDefinitionIsRefused) {
  expect_cases({
      {"Dself a{Dself}\n%%\n{Dself}  x\n", "%% '(' a ')' '\\n'",
       "\"spec.l\", line 3: {name} used inside its own definition\n"},
      {"Dm1 x{Dm2}\nDm2 y{Dm1}\n%%\n{Dm1}  x\n", "%% '(' x '(' y ')' ')' '\\n'",
       "\"spec.l\", line 4: {name} used inside its own definition\n"},
  });
}

}  // namespace
