// Unit tests of the skeleton copier: sections, section-ending comments,
// backslash continuations, #line directives and escaped file names, "@"
// substitution and its fatal case, the fixing of the scanner name, the
// record of the %define lines and the interface section written twice.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "capture.h"
#include "driver/report.h"
#include "writer/writer.h"

namespace {

FILE* input_of(const std::string& text) {
  FILE* f = tmpfile();
  fwrite(text.data(), 1, text.size(), f);
  rewind(f);
  return f;
}

class SkelTest : public ::testing::Test {
 protected:
  Capture code, header, errors;
  CommandLine command_line;
  OutputFiles outputs;
  SkeletonCopier copier;
  SpecPosition position;

  void SetUp() override {
    command_line.skeleton_path = "skel.cc";
    command_line.header_skeleton_path = "skel.h";
    outputs.code_file = code.stream;
    outputs.header_file = header.stream;
    position.input_file_name = "spec.l";
    position.input_line_number = 1;
    fresh_copier();
  }

  // The test's streams are closed here, so that the outputs close none of them.
  void TearDown() override {
    for (FILE** f : {&outputs.skeleton_file, &outputs.header_skeleton_file, &outputs.action_file})
      if (*f != nullptr) fclose(*f), *f = nullptr;
    outputs.code_file = outputs.header_file = nullptr;
  }

  // The copier as a run starts it, its remarks going to `errors`.
  void fresh_copier() {
    copier = SkeletonCopier{};
    copier.message_stream = errors.stream;
  }

  // The code output of `calls` code skeleton sections copied from a fresh
  // skeleton, with the copier's positions as they were.
  std::string copied(const std::string& skeleton, int calls) {
    Capture out;
    FILE* saved = outputs.code_file;
    outputs.code_file = out.stream;
    outputs.skeleton_file = input_of(skeleton);
    for (int i = 0; i < calls; ++i) copy_code_skeleton_section(copier, command_line, outputs);
    fclose(outputs.skeleton_file);
    outputs.skeleton_file = nullptr;
    outputs.code_file = saved;
    return out.text();
  }
};

TEST_F(SkelTest, CopiesCodeSkeletonSections) {
  struct {
    const char* what;
    const char* skeleton;
    int calls;
    bool line_directives;
    const char* expected;
  } cases[] = {
      {"two percent signs", "a\n%%\nb\n", 2, true,
       "#line 1 \"skel.cc\"\na\n/* % */ \n#line 3 \"skel.cc\"\nb\n"},
      {"single percent sign", "%\nz\n", 2, true,
       "#line 1 \"skel.cc\"\n/*  */ \n#line 2 \"skel.cc\"\nz\n"},
      {"remark kept", "%% two\n", 1, true, "#line 1 \"skel.cc\"\n/* % two */ \n"},
      {"percent not in column 1", "x % y\n %z\n%\n", 1, false, "x % y\n %z\n/*  */ \n"},
      {"later directive names line 7", "1\n2\n3\n4\n5\n%\n6\n", 2, true,
       "#line 1 \"skel.cc\"\n1\n2\n3\n4\n5\n/*  */ \n#line 7 \"skel.cc\"\n6\n"},
      // The continued line is closed by the comment's backslash; the second
      // section gets no directive, the third names line 5 again.
      {"continued into a section end", "#define M \\\n%% mid\n  rest\n%%\ntail\n", 3, true,
       "#line 1 \"skel.cc\"\n#define M \\\n/* % mid */ \\\n  rest\n/* % */ \n"
       "#line 5 \"skel.cc\"\ntail\n"},
      {"backslash not at the line end", "a\\b\n%\nc\n", 2, true,
       "#line 1 \"skel.cc\"\na\\b\n/*  */ \n#line 3 \"skel.cc\"\nc\n"},
      {"only percent signs keep a continuation", "x\\\n%%%\n", 1, false, "x\\\n/* %% */ \\\n"},
      {"-L", "a\n%%\nb\n", 2, false, "a\n/* % */ \nb\n"},
      {"past the end: empty sections", "a\n", 3, true,
       "#line 1 \"skel.cc\"\na\n#line 2 \"skel.cc\"\n#line 2 \"skel.cc\"\n"},
      {"section end without a newline", "a\n%end", 2, true,
       "#line 1 \"skel.cc\"\na\n/* end */ \n#line 3 \"skel.cc\"\n"},
      {"empty skeleton, -L", "", 4, false, ""},
  };
  for (const auto& c : cases) {
    fresh_copier();
    command_line.opt_line_directives = c.line_directives ? 1 : 0;
    EXPECT_EQ(copied(c.skeleton, c.calls), c.expected) << c.what;
  }
}

TEST_F(SkelTest, SubstitutesTheScannerNameOutsideRemarks) {
  command_line.opt_line_directives = 0;
  copier.scanner_name_set_count = 1;
  strcpy(copier.scanner_name, "calc");
  EXPECT_EQ(copied("YY_@_CREATE_BUFFER @@\n%% @ stays\n", 1),
            "YY_calc_CREATE_BUFFER calccalc\n/* % @ stays */ \n");
}

// Each source keeps its own line counter and continuation; the action file
// has neither directives nor substitution.
TEST_F(SkelTest, SourcesKeepTheirOwnPositions) {
  copier.scanner_name_set_count = 1;
  outputs.skeleton_file = input_of("c1\n%\nc2 @\n%\n");
  outputs.header_skeleton_file = input_of("#define H \\\n%\nh2\n%\nh3\n");
  // The action file's sections end at its own mark line; its code lines
  // that start with "%" or a NUL are copied.
  const std::string nul_line("\0x\n", 3);
  outputs.action_file = input_of("prolog @\n%d\n" + nul_line + ACTION_SECTION_MARK +
                                 ACTION_SECTION_TEXT + "%%x\n" + nul_line + "case 1:\n");
  copy_code_skeleton_section(copier, command_line, outputs);
  copy_action_section(copier, command_line, outputs);
  copy_header_skeleton_section(copier, command_line, outputs);
  copy_code_skeleton_section(copier, command_line, outputs);
  copy_action_section(copier, command_line, outputs);
  copy_header_skeleton_section(copier, command_line, outputs);
  copy_header_skeleton_section(copier, command_line, outputs);
  EXPECT_EQ(code.text(),
            "#line 1 \"skel.cc\"\nc1\n/*  */ \nprolog @\n%d\n" + nul_line +
                "/* % end of prolog */ \n#line 3 \"skel.cc\"\nc2 lex\n/*  */ \n%%x\n" + nul_line +
                "case 1:\n");
  EXPECT_EQ(header.text(),
            "#line 1 \"skel.h\"\n#define H \\\n/*  */ \\\nh2\n/*  */ \n#line 5 \"skel.h\"\nh3\n");
}

TEST_F(SkelTest, FileNamesInDirectivesAreEscaped) {
  struct {
    const char* name;
    const char* written;
  } cases[] = {
      {"plain name.l", "plain name.l"},
      {"q\"b\\t\tz", "q\\\"b\\\\t\\011z"},
      {"high\xe9\xff", "high\\351\\377"},
      {"nl\n\x01\x7f~ ", "nl\\012\\001\\177~ "},
  };
  for (const auto& c : cases) {
    Capture spec;
    position.input_file_name = c.name;
    position.input_line_number = 42;
    emit_line_directive(spec.stream, command_line, position);
    EXPECT_EQ(spec.text(), std::string("#line 42 \"") + c.written + "\"\n") << c.name;
    command_line.skeleton_path = c.name;
    fresh_copier();
    EXPECT_EQ(copied("", 1), std::string("#line 1 \"") + c.written + "\"\n") << c.name;
  }
}

TEST_F(SkelTest, LineDirectiveNeedsTheSwitchAndAName) {
  position.input_line_number = 7;
  emit_line_directive(code.stream, command_line, position);
  command_line.opt_line_directives = 0;
  emit_line_directive(code.stream, command_line, position);
  command_line.opt_line_directives = 1;
  position.input_file_name = nullptr;
  emit_line_directive(code.stream, command_line, position);
  EXPECT_EQ(code.text(), "#line 7 \"spec.l\"\n");
}

// The copier writes the marker and the remark and throws the fatal report;
// the run's entry point then writes "gorm: fatal internal error, " and the
// message, so that the whole text on the message stream of a run whose code
// file is that stream reads
//   #line 1 "skel.cc"\nok\n@Undefined_name@bad skeleton: skel.cc, line 2\n
//   gorm: fatal internal error, @ found in skeleton before %%name \n\n
TEST_F(SkelTest, AtSignBeforeTheNameIsFatal) {
  outputs.skeleton_file = input_of("ok\n@x\n");
  try {
    copy_code_skeleton_section(copier, command_line, outputs);
    ADD_FAILURE() << "no report";
  } catch (const RunFailure& failure) {
    EXPECT_EQ(failure.kind, RunFailure::FATAL_ERROR);
    EXPECT_EQ(failure.message, "@ found in skeleton before %%name \n");
  }
  EXPECT_EQ(code.text(), "#line 1 \"skel.cc\"\nok\n@Undefined_name@");
  EXPECT_EQ(errors.text(), "bad skeleton: skel.cc, line 2\n");
}

// The default name is fixed by the first call; the remark "No %name given
// before line <n> . Assuming %name lex" and ignoring any later default are
// the reader's, so the copier writes no message of its own.
TEST_F(SkelTest, DefaultNameIsFixedWithItsDefines) {
  outputs.header_skeleton_file = input_of("struct yy_@_buffer;\n%% h1\nsecond\n");
  set_scanner_name(copier, command_line, outputs, nullptr);
  EXPECT_EQ(errors.text(), "");
  EXPECT_EQ(code.text(), "");
  EXPECT_EQ(header.text(),
            "#define YY_lex_CHAR unsigned char\n#line 1 \"skel.h\"\nstruct yy_lex_buffer;\n"
            "/* % h1 */ \n");
  EXPECT_EQ(copier.scanner_name_set_count, 1);
}

// Without a separate header everything goes to the code output, in order.
TEST_F(SkelTest, GivenNameWithDebugDefineIntoTheCodeOutput) {
  outputs.header_file = outputs.code_file;
  outputs.header_skeleton_file = input_of("h @\n%\n");
  command_line.opt_debug_scanner = 1;
  command_line.opt_line_directives = 0;
  set_scanner_name(copier, command_line, outputs, "calc");
  EXPECT_EQ(code.text(),
            "#define YY_calc_GORM_DEBUG\n"
            "#define YY_calc_CHAR unsigned char\nh calc\n/*  */ \n");
  EXPECT_EQ(errors.text(), "");
  EXPECT_STREQ(copier.scanner_name, "calc");
}

// A given name and the default both leave the name fixed, which is what the
// reader checks to refuse a later %name ("Multiple %%name declaration").
TEST_F(SkelTest, EitherNameIsFixedOnce) {
  outputs.header_skeleton_file = input_of("");
  command_line.opt_line_directives = 0;
  struct {
    const char* first;  // nullptr: the default, fixed by a %define
    const char* kept;
  } cases[] = {{"first", "first"}, {nullptr, "lex"}};
  for (const auto& c : cases) {
    fresh_copier();
    set_scanner_name(copier, command_line, outputs, c.first);
    EXPECT_EQ(copier.scanner_name_set_count, 1) << c.kept;
    EXPECT_STREQ(copier.scanner_name, c.kept);
    EXPECT_EQ(errors.text(), "");
  }
}

TEST_F(SkelTest, LongNameIsCutTo255Characters) {
  outputs.header_skeleton_file = input_of("");
  command_line.opt_line_directives = 0;
  std::string name(300, 'n');
  name[254] = 'e';
  set_scanner_name(copier, command_line, outputs, name.c_str());
  std::string cut = name.substr(0, 255);
  EXPECT_EQ(std::string(copier.scanner_name), cut);
  EXPECT_EQ(header.text(), "#define YY_" + cut + "_CHAR unsigned char\n");
}

// A %define line is recorded with its #line directive for the code file's
// start; a separate header gets it as it is read, a header that is the code
// file does not (the record puts it at the code file's start).
TEST_F(SkelTest, DefineLinesAreRecordedAndGoToASeparateHeaderOnly) {
  const unsigned char word[] = "LEX_PARAM";
  const unsigned char value[] = " int x \\\n , int y\n";
  for (bool separate : {true, false}) {
    Capture shared;
    fresh_copier();
    if (!separate) outputs.header_file = outputs.code_file = shared.stream;
    position.input_line_number = 4;
    begin_define_line(copier, command_line, outputs, position, word, 9);
    add_define_text(copier, outputs, value, static_cast<int>(sizeof value - 1));
    const std::string line = "#line 4 \"spec.l\"\n#define YY_lex_LEX_PARAM  int x \\\n , int y\n";
    EXPECT_EQ(copier.define_lines, line);
    EXPECT_EQ(separate ? header.text() : shared.text(), separate ? line : "");
    outputs.code_file = code.stream;
    outputs.header_file = header.stream;
  }
}

// The interface section is copied once from the header skeleton and written
// to the code file, and to the header when it is a file of its own; the
// next header section follows on.
TEST_F(SkelTest, InterfaceSectionGoesToTheCodeFileAndASeparateHeader) {
  command_line.opt_line_directives = 0;
  copier.scanner_name_set_count = 1;
  outputs.header_skeleton_file = input_of("one @\n% 1\ntwo @\n% 2\nthree\n% 3\n");
  set_scanner_name(copier, command_line, outputs, "calc");
  copy_interface_section(copier, command_line, outputs);
  EXPECT_EQ(code.text(), "two calc\n/*  2 */ \n");
  copy_header_skeleton_section(copier, command_line, outputs);
  EXPECT_EQ(header.text(),
            "#define YY_calc_CHAR unsigned char\none calc\n/*  1 */ \ntwo calc\n/*  2 */ \n"
            "three\n/*  3 */ \n");

  Capture shared;
  fclose(outputs.header_skeleton_file);
  outputs.header_skeleton_file = input_of("one\n%\ntwo\n%\n");
  fresh_copier();
  outputs.header_file = outputs.code_file = shared.stream;
  set_scanner_name(copier, command_line, outputs, nullptr);
  copy_interface_section(copier, command_line, outputs);
  EXPECT_EQ(shared.text(), "#define YY_lex_CHAR unsigned char\none\n/*  */ \ntwo\n/*  */ \n");
  outputs.code_file = code.stream;
  outputs.header_file = header.stream;
}

}  // namespace
