// Unit tests of the skeleton copier: sections, section-ending comments,
// backslash continuations, #line directives and escaped file names, "@"
// substitution and its fatal case, and the fixing of the scanner name.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gormdefs.h"
#include "capture.h"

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

  void SetUp() override {
    invoked_name = "gorm";
    error_stream = errors.stream;
    CHAR_SET_SIZE = 256;
    options = GeneratorOptions{};
    options.skeleton_path = "skel.cc";
    options.header_skeleton_path = "skel.h";
    files = OutputFiles{};
    files.code_file = code.stream;
    files.header_file = header.stream;
    input_file_name = "spec.l";
    input_line_number = 1;
    syntax_error_seen = 0;
    reset_skeleton_state();
  }

  void TearDown() override {
    for (FILE* f : {files.skeleton_file, files.header_skeleton_file, files.action_file})
      if (f != nullptr) fclose(f);
    files = OutputFiles{};
    error_stream = stderr;
    reset_skeleton_state();
  }

  // The code output of `calls` code skeleton sections copied from a fresh
  // skeleton, with the copier's positions as they were.
  std::string copied(const std::string& skeleton, int calls) {
    Capture out;
    FILE* saved = files.code_file;
    files.code_file = out.stream;
    files.skeleton_file = input_of(skeleton);
    for (int i = 0; i < calls; ++i) copy_code_skeleton_section();
    fclose(files.skeleton_file);
    files.skeleton_file = nullptr;
    files.code_file = saved;
    return out.text();
  }
};

using SkelDeathTest = SkelTest;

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
    reset_skeleton_state();
    options.opt_line_directives = c.line_directives ? 1 : 0;
    EXPECT_EQ(copied(c.skeleton, c.calls), c.expected) << c.what;
  }
}

TEST_F(SkelTest, SubstitutesTheScannerNameOutsideRemarks) {
  options.opt_line_directives = 0;
  scanner_name_set_count = 1;
  strcpy(scanner_name, "calc");
  EXPECT_EQ(copied("YY_@_CREATE_BUFFER @@\n%% @ stays\n", 1),
            "YY_calc_CREATE_BUFFER calccalc\n/* % @ stays */ \n");
}

// Each source keeps its own line counter and continuation; the action file
// has neither directives nor substitution.
TEST_F(SkelTest, SourcesKeepTheirOwnPositions) {
  scanner_name_set_count = 1;
  files.skeleton_file = input_of("c1\n%\nc2 @\n%\n");
  files.header_skeleton_file = input_of("#define H \\\n%\nh2\n%\nh3\n");
  files.action_file = input_of("prolog @\n%% end of prolog\ncase 1:\n");
  copy_code_skeleton_section();
  copy_action_section();
  copy_header_skeleton_section();
  copy_code_skeleton_section();
  copy_action_section();
  copy_header_skeleton_section();
  copy_header_skeleton_section();
  EXPECT_EQ(code.text(),
            "#line 1 \"skel.cc\"\nc1\n/*  */ \nprolog @\n/* % end of prolog */ \n"
            "#line 3 \"skel.cc\"\nc2 lex\n/*  */ \ncase 1:\n");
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
    input_file_name = c.name;
    input_line_number = 42;
    emit_line_directive(spec.stream);
    EXPECT_EQ(spec.text(), std::string("#line 42 \"") + c.written + "\"\n") << c.name;
    options.skeleton_path = c.name;
    reset_skeleton_state();
    EXPECT_EQ(copied("", 1), std::string("#line 1 \"") + c.written + "\"\n") << c.name;
  }
}

TEST_F(SkelTest, LineDirectiveNeedsTheSwitchAndAName) {
  input_line_number = 7;
  emit_line_directive(code.stream);
  options.opt_line_directives = 0;
  emit_line_directive(code.stream);
  options.opt_line_directives = 1;
  input_file_name = nullptr;
  emit_line_directive(code.stream);
  EXPECT_EQ(code.text(), "#line 7 \"spec.l\"\n");
}

TEST_F(SkelDeathTest, AtSignBeforeTheNameIsFatal) {
  files.skeleton_file = input_of("ok\n@x\n");
  files.code_file = stderr;
  error_stream = stderr;
  EXPECT_EXIT(copy_code_skeleton_section(), ::testing::ExitedWithCode(1),
              "^#line 1 \"skel.cc\"\nok\n@Undefined_name@bad skeleton: skel.cc, line 2\n"
              "gorm: fatal internal error, @ found in skeleton before %%name \n\n$");
}

TEST_F(SkelTest, DefaultNameIsFixedOnceWithANotice) {
  files.header_skeleton_file = input_of("struct yy_@_buffer;\n%% h1\nsecond\n");
  input_line_number = 12;
  set_scanner_name(nullptr);
  set_scanner_name(nullptr);
  EXPECT_EQ(errors.text(), "No %name given before line 12 . Assuming %name lex\n");
  EXPECT_EQ(code.text(), "#define YY_lex_GORM_SCANNER\n");
  EXPECT_EQ(header.text(),
            "#define YY_lex_CHAR unsigned char\n#line 1 \"skel.h\"\nstruct yy_lex_buffer;\n"
            "/* % h1 */ \n");
  EXPECT_EQ(scanner_name_set_count, 1);
  EXPECT_EQ(syntax_error_seen, 0);
}

// Without a separate header everything goes to the code output, in order.
TEST_F(SkelTest, GivenNameWithDebugDefineIntoTheCodeOutput) {
  files.header_file = files.code_file;
  files.header_skeleton_file = input_of("h @\n%\n");
  options.opt_debug_scanner = 1;
  options.opt_line_directives = 0;
  set_scanner_name("calc");
  EXPECT_EQ(code.text(),
            "#define YY_calc_GORM_SCANNER\n#define YY_calc_GORM_DEBUG\n"
            "#define YY_calc_CHAR unsigned char\nh calc\n/*  */ \n");
  EXPECT_EQ(errors.text(), "");
  EXPECT_STREQ(scanner_name, "calc");
}

TEST_F(SkelTest, SecondNameIsALocatedSyntaxError) {
  files.header_skeleton_file = input_of("");
  options.opt_line_directives = 0;
  struct {
    const char* first;  // nullptr: the default, fixed by a %define
    const char* kept;
  } cases[] = {{"first", "first"}, {nullptr, "lex"}};
  for (const auto& c : cases) {
    reset_skeleton_state();
    syntax_error_seen = 0;
    set_scanner_name(c.first);
    std::string code_before = code.text(), header_before = header.text();
    std::string errors_before = errors.text();
    input_line_number = 5;
    set_scanner_name("second");
    EXPECT_EQ(errors.text().substr(errors_before.size()),
              "\"spec.l\", line 5: Multiple %%name declaration\n");
    EXPECT_EQ(syntax_error_seen, 1);
    EXPECT_STREQ(scanner_name, c.kept);
    EXPECT_EQ(code.text(), code_before);
    EXPECT_EQ(header.text(), header_before);
  }
}

TEST_F(SkelTest, LongNameIsCutTo255Characters) {
  files.header_skeleton_file = input_of("");
  options.opt_line_directives = 0;
  std::string name(300, 'n');
  name[254] = 'e';
  set_scanner_name(name.c_str());
  std::string cut = name.substr(0, 255);
  EXPECT_EQ(std::string(scanner_name), cut);
  EXPECT_EQ(code.text(), "#define YY_" + cut + "_GORM_SCANNER\n");
}

}  // namespace
