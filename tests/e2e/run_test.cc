// Whole runs of gorm: the command line, the files a run opens and names, what
// it leaves behind and its exit status.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "e2e/harness.h"

namespace {

using gorm_test::GormInput;
using gorm_test::GormRun;
using gorm_test::run_gorm;
using Files = std::vector<std::string>;

// The smallest specification these tests need: the mark that opens section 2, with no rule after
// it. It also serves as the text an input must still have after a run.
const char* const kSpec = "%%\n";

// Writes spec.l into the run's directory but does not put it on the command line; callers name it
// in `args` or append it, so a case can also leave it out or name a file that does not exist.
GormInput spec_run(std::vector<std::string> args) {
  GormInput input;
  input.args = std::move(args);
  input.files["spec.l"] = kSpec;
  return input;
}

// Takes its list by value, so the caller's list keeps its order. It is used on both sides of a
// comparison, which then does not depend on the order in which files are listed.
Files sorted(Files names) {
  std::sort(names.begin(), names.end());
  return names;
}

// Cuts the text between the key and the end of its line. Without an options line it returns a text
// that equals none of the expected strings, so the comparison fails with a readable message.
std::string options_line(const GormRun& run) {
  const std::string key = "  scanner options: ";
  size_t at = run.err.find(key);
  if (at == std::string::npos) return "(no options line)";
  return run.err.substr(at + key.size(), run.err.find('\n', at) - at - key.size());
}

// The status alone does not show a run under a sanitizer to be sound, so standard error is also
// searched for the words that sanitizer reports contain. `context` names the case, since the
// callers loop over tables.
void expect_clean_end(const GormRun& run, const std::string& context) {
  EXPECT_FALSE(run.timed_out) << context;
  EXPECT_EQ(run.signal, 0) << context;
  EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << context << run.err;
  EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << context << run.err;
}

// The options gorm settled on, as its -v report shows them.
TEST(CommandLine, OptionsInForce) {
  const std::string skels = " -Sgormskel.cc -Hgormskel.h";
  // The report has an order of its own: -vsL comes back as -Lsv8. Table options add up, so -Ce -Cm
  // gives -Cem, but -Ce after -f leaves -Ce alone. A -g name is shown only beside -h and only when
  // it differs from the header's name; of two -S words the later one counts.
  struct {
    std::vector<std::string> args;
    std::string options;
  } cases[] = {
      {{"-v"}, "-v8 -Cem" + skels},
      {{"-v", "-C"}, "-v8 -C" + skels},
      {{"-v", "-Ce", "-Cm"}, "-v8 -Cem" + skels},
      {{"-v", "-f", "-Ce"}, "-v8 -Ce" + skels},
      {{"-v", "-F", "-C"}, "-v8 -CF" + skels},
      {{"-v", "-f"}, "-v8 -Cf" + skels},
      {{"-v", "-cm"}, "-v8 -Cm" + skels},
      {{"-vn8"}, "-v8 -Cem" + skels},
      {{"-vsL"}, "-Lsv8 -Cem" + skels},
      {{"-v", "-bdIipT"}, "-bdIipTv8 -Cem" + skels},
      {{"-v", "-t"}, "-tv8 -Cem" + skels},
      {{"-v", "-o"}, "-v8 -Cem -o" + skels},
      {{"-v", "-oout.c"}, "-v8 -Cem -oout.c" + skels},
      {{"-v", "-h"}, "-v8 -Cem -hlex.yy.h" + skels},
      {{"-v", "-h", "-gother.h"}, "-v8 -Cem -hlex.yy.h -gother.h" + skels},
      {{"-v", "-hx.h", "-gx.h"}, "-v8 -Cem -hx.h" + skels},
      {{"-v", "-ginc.h"}, "-v8 -Cem" + skels},
      {{"-v", "-Sa", "-Sgormskel.cc"}, "-v8 -Cem" + skels},
  };
  for (const auto& c : cases) {
    GormInput input = spec_run(c.args);
    input.args.push_back("spec.l");
    GormRun run = run_gorm(input);
    std::string context = ::testing::PrintToString(c.args);
    expect_clean_end(run, context);
    EXPECT_EQ(run.status, 0) << context << run.err;
    EXPECT_EQ(options_line(run), c.options) << context;
  }
}

// Each case: the words, the exact standard error, the status and the files
// the run leaves beside its inputs.
struct ErrorCase {
  std::vector<std::string> args;
  std::string err;
  int status;
  // Compared without regard to order. It is empty throughout the table below: a run refused for
  // its options or file names must leave neither a code file nor a header.
  Files left;
};

TEST(CommandLine, OptionErrorsAndTheirMessages) {
  // When two conflicts meet, one is reported: -F -I -Cm names only -Cm. The deprecated -c inside a
  // group gives two messages, first its reading as -C and then the error for that. The last four
  // cases name an input as an output, once for each kind of input and output used there.
  const ErrorCase cases[] = {
      {{"-soout.c", "spec.l"}, "gorm: -o flag must be given separately\n", 1, {}},
      {{"-Ta", "spec.l"}, "gorm: -a flag must be given separately\n", 1, {}},
      {{"-bg", "spec.l"}, "gorm: -g flag must be given separately\n", 1, {}},
      {{"-sh", "spec.l"}, "gorm: -h flag must be given separately\n", 1, {}},
      {{"-sH", "spec.l"}, "gorm: -H flag must be given separately\n", 1, {}},
      {{"-sS", "spec.l"}, "gorm: -S flag must be given separately\n", 1, {}},
      {{"-sCe", "spec.l"}, "gorm: -C flag must be given separately\n", 1, {}},
      {{"-dc", "spec.l"},
       "gorm: Assuming use of deprecated -c flag is really intended to be -C\n"
       "gorm: -C flag must be given separately\n",
       1,
       {}},
      {{"-F", "-Cm", "spec.l"}, "gorm: full table and -Cm don't make sense together\n", 1, {}},
      {{"-f", "-I", "spec.l"}, "gorm: full table and -I are (currently) incompatible\n", 1, {}},
      {{"-CfF", "spec.l"}, "gorm: full table and -F are mutually exclusive\n", 1, {}},
      {{"-F", "-I", "-Cm", "spec.l"},
       "gorm: full table and -Cm don't make sense together\n",
       1,
       {}},
      {{"-t", "-o", "spec.l"},
       "gorm: -t (generate to stdout) and -o (generate to file) are mutually exclusive\n",
       1,
       {}},
      {{"-oout.c", "-t", "spec.l"},
       "gorm: -t (generate to stdout) and -o (generate to file) are mutually exclusive\n",
       1,
       {}},
      {{"nope.l"}, "gorm: can't open nope.l\n", 1, {}},
      {{"-"}, "gorm: can't open -\n", 1, {}},
      {{"-onodir/x.c", "spec.l"}, "gorm: could not create nodir/x.c\n", 1, {}},
      {{"-hnodir/x.h", "spec.l"}, "gorm: can't open header file nodir/x.h\n", 1, {}},
      {{"-anodir", "spec.l"}, "gorm: can't open temporary action file nodir/gormXXXXXX\n", 1, {}},
      {{"-ospec.l", "spec.l"}, "gorm: code file spec.l is also an input file\n", 1, {}},
      {{"-ogormskel.cc", "spec.l"}, "gorm: code file gormskel.cc is also an input file\n", 1, {}},
      {{"-hgormskel.h", "spec.l"}, "gorm: header file gormskel.h is also an input file\n", 1, {}},
      {{"-hspec.l", "spec.l"}, "gorm: header file spec.l is also an input file\n", 1, {}},
  };
  for (const auto& c : cases) {
    GormRun run = run_gorm(spec_run(c.args));
    std::string context = ::testing::PrintToString(c.args);
    expect_clean_end(run, context);
    EXPECT_EQ(run.err, c.err) << context;
    EXPECT_EQ(run.status, c.status) << context;
    EXPECT_EQ(sorted(run.new_files()), sorted(c.left)) << context;
    // The message and status could be right even though the output had already been opened over
    // the input, as -ospec.l asks, and had emptied it. Comparing the text after the run catches
    // that.
    EXPECT_EQ(run.files["spec.l"], kSpec) << context << ": an input was changed";
    EXPECT_EQ(run.files["gormskel.h"], gorm_test::read_source_file("skeleton/gormskel.h"))
        << context;
  }
}

TEST(CommandLine, UsageText) {
  struct {
    std::vector<std::string> args;
    // What standard error shows ahead of the usage text: empty when help was asked for, else the
    // complaint about the option.
    std::string before;
    int status;
  } cases[] = {
      {{"-?"}, "", 0},
      {{"-v?", "spec.l"}, "", 0},
      {{"-Cx", "spec.l"}, "unknown -C option 'x'\n", 1},
      {{"-vz", "spec.l"}, "unknown flag 'z'\n", 1},
      // A word of two dashes is a whole option; only --help and --version
      // are known.
      {{"--", "spec.l"}, "unknown option '--'\n", 1},
      {{"--verbose", "spec.l"}, "unknown option '--verbose'\n", 1},
      {{"--help=all", "spec.l"}, "unknown option '--help=all'\n", 1},
      {{"-v", "--versio", "spec.l"}, "unknown option '--versio'\n", 1},
  };
  for (const auto& c : cases) {
    GormRun run = run_gorm(spec_run(c.args));
    std::string context = ::testing::PrintToString(c.args);
    EXPECT_EQ(run.status, c.status) << context;
    // This has to stop the test, because the next line cuts off as many characters as `before`
    // has; on a shorter or different text the later checks would read the wrong part.
    ASSERT_EQ(run.err.compare(0, c.before.size(), c.before), 0) << context << run.err;
    std::string usage = run.err.substr(c.before.size());
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // "starts with". The same form is used for the other prefix checks in these tests.
    EXPECT_EQ(usage.rfind("Syntax  :  gorm  [options...] inp_file\nFunction: ", 0), 0) << usage;
    EXPECT_NE(usage.find(" C/C++  V"), std::string::npos);
    EXPECT_NE(usage.find("\n\t-a dir_path  : directory path for temporary files\n"),
              std::string::npos);
    EXPECT_NE(usage.find("\n\t-L  : supress #line directives\n"), std::string::npos);
    EXPECT_NE(usage.find("\n\t-t  : place result on stdout \n"), std::string::npos);
    EXPECT_NE(usage.find("\n\t-U  : read patterns as UTF-8: classes, '.' and strings match code "
                         "points\n"),
              std::string::npos);
    EXPECT_NE(usage.find("\n\t-G  : matching loop as code (no transition tables)\n"),
              std::string::npos);
    // The exact number of line ends in the usage text. A line added to the options or taken out
    // needs this count changed with it.
    EXPECT_EQ(std::count(usage.begin(), usage.end(), '\n'), 34) << usage;
    const std::string tail = "\t-?   : this help\n\tdefault =  -Cem\n";
    EXPECT_EQ(usage.substr(usage.size() - tail.size()), tail);
    EXPECT_TRUE(run.new_files().empty()) << context;
  }
}

// --help and --version answer on standard output with status 0, as soon as
// they are read and whatever follows; nothing else is written or opened.
TEST(CommandLine, HelpAndVersionOnStandardOutput) {
  // The text of -?, which goes to standard error, is the reference for --help, which must put the
  // same text on standard output.
  GormRun usage = run_gorm(spec_run({"-?"}));
  ASSERT_EQ(usage.status, 0);
  // The version is the one the usage text shows.
  const std::string key = "C/C++  V";
  // The key ends with the V, so the version starts right behind it and runs to the end of that
  // line.
  size_t at = usage.err.find(key) + key.size();
  const std::string version_line =
      "gorm " + usage.err.substr(at, usage.err.find('\n', at) - at) + "\n";
  // Words before and after the deciding one show that reading stops there: -Cx alone is an error,
  // yet after --help it is not reached, and of --version and --help the first one answers.
  struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"--help"}, usage.err},
      {{"-b", "--help", "-Cx", "spec.l"}, usage.err},
      {{"--version"}, version_line},
      {{"-v", "--version", "--help", "spec.l"}, version_line},
  };
  for (const auto& c : cases) {
    GormInput input = spec_run(c.args);
    // No skeletons are supplied, so an answer that depended on opening them would fail here.
    input.with_skeletons = false;
    GormRun run = run_gorm(input);
    std::string context = ::testing::PrintToString(c.args);
    EXPECT_EQ(run.status, 0) << context;
    EXPECT_EQ(run.out, c.out) << context;
    EXPECT_EQ(run.err, "") << context;
    EXPECT_TRUE(run.new_files().empty()) << context;
  }
  EXPECT_EQ(version_line.rfind("gorm 0.", 0), 0u) << version_line;
  // One space, the one after the name, means that nothing but the version itself was taken from
  // the usage line.
  EXPECT_EQ(std::count(version_line.begin(), version_line.end(), ' '), 1) << version_line;
}

// The path is kept in front of the message and not cut down to its last part. -CfF is a conflict
// among options, so its message is the whole of standard error.
TEST(CommandLine, ProgramNameIsTheFirstWordAsTyped) {
  GormInput input = spec_run({"-CfF", "spec.l"});
  input.argv0 = "/usr/local/bin/gorm";
  GormRun run = run_gorm(input);
  EXPECT_EQ(run.err, "/usr/local/bin/gorm: full table and -F are mutually exclusive\n");
}

// Which files a successful run writes, and the header framing.
TEST(RunFiles, CodeAndHeaderNames) {
  // With a bare -h the header is named after the code file. Only the last extension is replaced,
  // so name.cc.c gives name.cc.h; an extension such as .y is kept and .h added, and so is .c when
  // nothing stands before it.
  struct {
    std::vector<std::string> args;
    Files left;
    std::string header;  // the header file, empty for none
    // Made from the header's name without its directory, with each character that is not a letter
    // or digit turned into an underscore, and cut to 31 characters: the long name has 38, and its
    // guard stops after the 26 letters and 01234.
    std::string guard;
  } cases[] = {
      {{}, {"lex.yy.c"}, "", ""},
      {{"-oout.c"}, {"out.c"}, "", ""},
      {{"-o", "spec.l"}, {"lex.yy.c"}, "", ""},
      {{"-t"}, {}, "", ""},
      {{"-ginc.h"}, {"lex.yy.c"}, "", ""},
      {{"-h"}, {"lex.yy.c", "lex.yy.h"}, "lex.yy.h", "lex_yy_h"},
      {{"-h", "-oout.cpp"}, {"out.cpp", "out.h"}, "out.h", "out_h"},
      {{"-h", "-odir/x.CC"}, {"dir/x.CC", "dir/x.h"}, "dir/x.h", "x_h"},
      {{"-h", "-oname.cc.c"}, {"name.cc.c", "name.cc.h"}, "name.cc.h", "name_cc_h"},
      {{"-h", "-oout.y"}, {"out.y", "out.y.h"}, "out.y.h", "out_y_h"},
      {{"-h", "-o.c"}, {".c", ".c.h"}, ".c.h", "_c_h"},
      {{"-hmy-lex"}, {"lex.yy.c", "my-lex"}, "my-lex", "my_lex"},
      {{"-t", "-h"}, {"lex.yy.h"}, "lex.yy.h", "lex_yy_h"},
      {{"-hdir/abcdefghijklmnopqrstuvwxyz0123456789.h"},
       {"lex.yy.c", "dir/abcdefghijklmnopqrstuvwxyz0123456789.h"},
       "dir/abcdefghijklmnopqrstuvwxyz0123456789.h",
       "abcdefghijklmnopqrstuvwxyz01234"},
  };
  for (const auto& c : cases) {
    GormInput input = spec_run(c.args);
    // A name that ends in a slash makes a directory. The cases that write below dir/ need it,
    // since a run fails when its output's directory is missing.
    input.files["dir/"] = "";
    // One case names spec.l itself, right after a bare -o, to show that -o does not take the next
    // word as its file name. The test for an empty list has to come first, because back() needs an
    // element.
    if (c.args.empty() || c.args.back() != "spec.l") input.args.push_back("spec.l");
    GormRun run = run_gorm(input);
    std::string context = ::testing::PrintToString(c.args);
    expect_clean_end(run, context);
    EXPECT_EQ(run.status, 0) << context << run.err;
    EXPECT_EQ(sorted(run.new_files()), sorted(c.left)) << context;
    std::string code = run.files.count("lex.yy.c") ? run.files["lex.yy.c"] : run.out;
    if (c.header.empty()) continue;
    const std::string& header = run.files[c.header];
    EXPECT_EQ(header.rfind(
                  "#ifndef GORM_HEADER_" + c.guard + "\n#define GORM_HEADER_" + c.guard + "\n", 0),
              0)
        << context << header;
    EXPECT_NE(header.find("\n#endif\n"), std::string::npos) << context << header;
  }
}

// All checks are on the very start of the output, so anything written ahead of the defines fails
// them. The -d define must come first, before YY_CHAR, and -t must start its code on standard
// output just as a file does.
TEST(RunFiles, CodeOutputFraming) {
  GormRun plain = run_gorm(spec_run({"spec.l"}));
  EXPECT_EQ(plain.files["lex.yy.c"].rfind("#define YY_CHAR unsigned char\n", 0), 0);
  EXPECT_EQ(plain.out, "");
  GormRun debug = run_gorm(spec_run({"-d", "spec.l"}));
  EXPECT_EQ(debug.files["lex.yy.c"].rfind("#define GORM_DEBUG\n#define YY_CHAR unsigned char\n", 0),
            0);
  GormRun to_stdout = run_gorm(spec_run({"-t", "spec.l"}));
  EXPECT_EQ(to_stdout.out.rfind("#define YY_CHAR unsigned char\n", 0), 0);
}

TEST(RunFiles, SpecificationFromStandardInput) {
  GormInput input;
  // Input is taken from here because no file is named. A lone "-" does not ask for it; that word
  // is opened as a file of that name.
  input.stdin_text = kSpec;
  GormRun run = run_gorm(input);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(sorted(run.new_files()), Files{"lex.yy.c"});
}

// The last case lacks both skeletons and reports only the header's, so that one is opened first.
// The other two lack one each and must name the right one.
TEST(RunFiles, MissingSkeletons) {
  struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"-Snone.cc", "-Hh.h", "spec.l"}, "gorm: can't open skeleton file none.cc\n"},
      {{"-Sc.cc", "-Hnone.h", "spec.l"}, "gorm: can't open skeleton header file none.h\n"},
      {{"-Snone.cc", "-Hnone.h", "-h", "spec.l"}, "gorm: can't open skeleton header file none.h\n"},
  };
  for (const auto& c : cases) {
    GormInput input = spec_run(c.args);
    input.with_skeletons = false;
    input.files["c.cc"] = "%%\n";
    input.files["h.h"] = "%%\n";
    input.files["tmp/"] = "";
    // Put at the front so that the specification stays the last word. The list of new files
    // includes those in subdirectories, so its being empty also covers a temporary file left in
    // tmp/.
    input.args.insert(input.args.begin(), "-atmp");
    GormRun run = run_gorm(input);
    std::string context = ::testing::PrintToString(c.args);
    EXPECT_EQ(run.err, c.err) << context;
    EXPECT_EQ(run.status, 1) << context;
    EXPECT_TRUE(run.new_files().empty()) << context;
  }
}

TEST(RunFiles, TemporaryActionFileIsPrivateAndRemoved) {
  // Writes to /dev/full fail for lack of space, so the second round checks that the temporary file
  // is removed after a failed run as well as after an ordinary one.
  for (const char* code_file : {"-oout.c", "-o/dev/full"}) {
    GormInput input = spec_run({"-atmp", code_file, "spec.l"});
    input.files["tmp/"] = "";
    // The second argument keeps the run's directory so that it can be looked into afterwards; the
    // test then has to remove it. The check in between is an EXPECT, which lets the removal happen
    // even when it fails.
    GormRun run = run_gorm(input, true);
    EXPECT_TRUE(std::filesystem::is_empty(run.directory + "/tmp")) << code_file;
    std::filesystem::remove_all(run.directory);
  }
}

TEST(RunFiles, BacktrackingReportSummary) {
  GormRun run = run_gorm(spec_run({"-b", "spec.l"}));
  EXPECT_EQ(run.status, 0) << run.err;
  // No table option is given, so the default -Cem applies, which makes compressed tables.
  EXPECT_EQ(run.files["lex.backtrack"], "Compressed tables always backtrack.\n");
  // A failed run leaves no lex.backtrack; one written directly (a link to
  // standard output) gets the summary of a run that built no DFA.
  GormInput syntax_error;
  syntax_error.args = {"-b", "bad.l"};
  syntax_error.files["bad.l"] = "x y z\n";
  GormRun no_dfa = run_gorm(syntax_error);
  EXPECT_EQ(no_dfa.status, 1);
  EXPECT_TRUE(no_dfa.new_files().empty());
  // The link sends the report to the captured standard output, where it can be read although the
  // run fails and would otherwise leave no report.
  syntax_error.symlinks["lex.backtrack"] = "/dev/stdout";
  GormRun direct = run_gorm(syntax_error);
  EXPECT_EQ(direct.status, 1);
  EXPECT_EQ(direct.out, "No backtracking.\n");
  EXPECT_TRUE(direct.new_files().empty());
  // A directory already has the report's name, so the file cannot be created.
  GormInput blocked = spec_run({"-b", "spec.l"});
  blocked.files["lex.backtrack/"] = "";
  GormRun failed = run_gorm(blocked);
  EXPECT_EQ(failed.err, "gorm: could not create lex.backtrack\n");
  EXPECT_EQ(failed.status, 1);
  EXPECT_TRUE(failed.new_files().empty());
  // The report's name is fixed, so a specification of the same name would be overwritten. The run
  // must refuse before it opens the report, which the unchanged text at the end confirms.
  GormInput self = spec_run({"-b", "lex.backtrack"});
  self.files["lex.backtrack"] = kSpec;
  GormRun refused = run_gorm(self);
  EXPECT_EQ(refused.err, "gorm: backtracking file lex.backtrack is also an input file\n");
  EXPECT_EQ(refused.files["lex.backtrack"], kSpec);
}

// Opening /dev/full succeeds and only the writing fails, so the specification is read first and
// its notice comes before the error. The failure must still reach the exit status.
TEST(RunFiles, UnwritableCodeOutputFailsTheRun) {
  GormRun run = run_gorm(spec_run({"-o/dev/full", "spec.l"}));
  EXPECT_EQ(run.err,
            "No %name given before line 1 . Assuming %name lex\n"
            "gorm: fatal internal error, error occurred when writing output file\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.new_files().empty());
}

TEST(RunFiles, FailedRunNeverRemovesWhatItDidNotCreate) {
  // The code file is a link to a device: a failed run must leave both alone.
  GormInput input = spec_run({"-onull", "nope.l"});
  input.symlinks["null"] = "/dev/null";
  GormRun run = run_gorm(input, true);
  EXPECT_EQ(run.err, "gorm: can't open nope.l\n");
  EXPECT_EQ(run.status, 1);
  // lstat looks at the link itself. stat would follow it to the device, and the check for a link
  // would fail even with the link in place.
  struct stat link;
  EXPECT_EQ(lstat((run.directory + "/null").c_str(), &link), 0);
  EXPECT_TRUE(S_ISLNK(link.st_mode));
  std::filesystem::remove_all(run.directory);
  struct stat device;
  // Here the target matters, so stat is used: /dev/null must still be a character device, not gone
  // or replaced by an ordinary file. The result is asserted because the mode is only filled in on
  // success.
  ASSERT_EQ(stat("/dev/null", &device), 0);
  EXPECT_TRUE(S_ISCHR(device.st_mode));
}

// The conflict ends the run, yet -v still gives its report, after the message and with every count
// at zero.
TEST(RunFiles, StatisticsAfterAnOptionConflict) {
  GormRun run = run_gorm(spec_run({"-v", "-f", "-I", "spec.l"}));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err.rfind("gorm: full table and -I are (currently) incompatible\n"
                          "gorm version ",
                          0),
            0)
      << run.err;
  // The limits are zero as well. After a syntax error, in the test further down, the report shows
  // 0/1000 DFA states instead.
  EXPECT_NE(run.err.find("\n  0/0 NFA states\n  0/0 DFA states (0 words)\n  0 rules\n"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("\n  no character classes\n"), std::string::npos);
}

}  // namespace

namespace {

// Whole runs over faulty specifications: the located messages, status 1, and
// nothing left behind but what the run may keep.
TEST(SpecificationErrors, LocatedMessagesAndCleanUp) {
  const std::string notice = "No %name given before line 2 . Assuming %name lex\n";
  struct {
    const char* name;
    std::map<std::string, std::string> files;
    std::vector<std::string> args;
    std::string stdin_text;
    std::string err;
  } cases[] = {
      {"undeclared condition and bad repeat",
       {{"e.l", "%x STR\n%%\n<STR>a ECHO;\n<NOPE>b ECHO;\nx{2,1} ECHO;\n"}},
       {"e.l"},
       "",
       notice + "\"e.l\", line 4: undeclared start condition NOPE\n"
                "\"e.l\", line 5: bad iteration values\n"},
      {"line numbers run on across files",
       {{"a.l", "D [0-9]\n"}, {"b.l", "%%\n{D}+ ECHO;\n{E} ECHO;\n"}},
       {"a.l", "b.l"},
       "",
       notice + "\"b.l\", line 4: undefined {name}\n\"b.l\", line 4: unrecognized rule\n"},
      {"standard input is <stdin>",
       {},
       {},
       "%%\n{E} ECHO;\n",
       "No %name given before line 1 . Assuming %name lex\n"
       "\"<stdin>\", line 2: undefined {name}\n\"<stdin>\", line 2: unrecognized rule\n"},
      {"premature end in the definitions",
       {{"p.l", "%x A\n"}},
       {"p.l"},
       "",
       "\"p.l\", line 2: premature EOF\n"},
  };
  for (const auto& c : cases) {
    GormInput input;
    input.files = c.files;
    input.files["tmp/"] = "";
    input.args = {"-atmp"};
    input.args.insert(input.args.end(), c.args.begin(), c.args.end());
    input.stdin_text = c.stdin_text;
    GormRun run = run_gorm(input, true);
    expect_clean_end(run, c.name);
    EXPECT_EQ(run.err, c.err) << c.name;
    EXPECT_EQ(run.status, 1) << c.name;
    EXPECT_TRUE(run.new_files().empty()) << c.name;
    // The temporary action file must be gone after an error in the specification too; the
    // directory is kept by the run for this look and removed below.
    EXPECT_TRUE(std::filesystem::is_empty(run.directory + "/tmp")) << c.name;
    std::filesystem::remove_all(run.directory);
  }
}

TEST(SpecificationErrors, StatisticsStillPrintedAfterASyntaxError) {
  GormInput input;
  input.files["e.l"] = "%%\n<NOPE>b ECHO;\n";
  input.args = {"-v", "e.l"};
  GormRun run = run_gorm(input);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("\"e.l\", line 2: undeclared start condition NOPE\n"), std::string::npos);
  // The one condition counted is INITIAL, which exists without a declaration. Using NOPE in a rule
  // does not add it.
  EXPECT_NE(run.err.find("\n  1/40 start conditions\n"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("\n  0/1000 DFA states (0 words)\n"), std::string::npos) << run.err;
  EXPECT_TRUE(run.new_files().empty());
}

// A full table's rows are written while the DFA grows; with more states than
// a short holds the table takes int elements instead of wrapping around.
TEST(SpecificationErrors, FullTableOfMoreStatesThanAShortHoldsTakesIntElements) {
  GormInput input;
  // The pattern asks whether the 15th character from the end is an a, so the DFA has to remember
  // which of the last 15 were. That takes 2^15 = 32,768 states, one more than the 32,767 a 16-bit
  // short can hold.
  input.files["big.l"] = "%%\n(a|b)*a(a|b){14}\tECHO;\n";
  input.args = {"-Cfe", "big.l"};
  GormRun run = run_gorm(input);
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string& code = run.files["lex.yy.c"];
  EXPECT_NE(code.find("\nstatic int yy_nxt[][4] =\n"), std::string::npos);
  EXPECT_EQ(code.find("short int yy_nxt"), std::string::npos);
  // The entry -32774 lies below -32768, the least value of a 16-bit short, so it would come out
  // changed if it had wrapped around.
  EXPECT_NE(code.find("\n        3,-32774,    9,   10\n"), std::string::npos);  // the last row
}

// Past 8,191 rules the actions go in blocks inside the action switch's
// default case; a skeleton without that case (here: its "no action found"
// line taken out) keeps the switch of one case a rule.
TEST(RunFiles, ActionBlocksOnlyWhereTheSkeletonHasTheDefaultCase) {
  // 8,200 rules are just past the limit of 8,191. Each returns its own number, so every action is
  // distinct.
  std::string spec = "%%\n";
  for (int i = 1; i <= 8200; ++i)
    spec += "w" + std::to_string(i) + "\treturn " + std::to_string(i) + ";\n";
  std::string skeleton = gorm_test::read_source_file("skeleton/gormskel.cc");
  size_t line = skeleton.find("\t\tYY_FATAL_ERROR( \"fatal gorm scanner internal error--no action found\" );\n");
  // Without this line in the skeleton the second half of the test would have nothing to take out,
  // and the erase below would be given a position outside the text.
  ASSERT_NE(line, std::string::npos);
  std::string without_default = skeleton;
  // The length runs up to and including the line end, so the whole line goes and no blank one
  // stays.
  without_default.erase(line, without_default.find('\n', line) + 1 - line);
  // Going through pointers lets the loop tell the two skeletons apart by address when it sets
  // `blocks`.
  for (const std::string* code_skeleton : {&skeleton, &without_default}) {
    GormInput input;
    input.with_skeletons = false;
    input.files["spec.l"] = spec;
    input.files["skel.cc"] = *code_skeleton;
    input.files["skel.h"] = gorm_test::read_source_file("skeleton/gormskel.h");
    input.args = {"-Sskel.cc", "-Hskel.h", "spec.l"};
    GormRun run = run_gorm(input);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string& code = run.files["lex.yy.c"];
    bool blocks = code_skeleton == &skeleton;
    // The shift puts 1,024 actions in a block: 8191 >> 10 is 7, while 8200 >> 10 is 8, as 8200 = 8
    // * 1024 + 8.
    EXPECT_EQ(code.find("switch ( yy_act >> 10 )") != std::string::npos, blocks);
    // Whichever form the switch takes, the last rule must keep its case.
    EXPECT_NE(code.find("\ncase 8200:\n"), std::string::npos);
  }
}

}  // namespace

// Action code and the code before the first rule are copied whole, also
// their lines that start with "%": such a line once ended the copy of the
// actions there, and the scanner lost every action after it.
TEST(RunFiles, CodeLinesThatStartWithAPercentSignAreCopied) {
  // %: is another spelling of #, so the first line is a define, and the % in front of SEVEN is the
  // remainder operator on a line of its own. %%x inside the braces belongs to the action; the last
  // %% ends the section.
  const std::string spec =
      "%%\n"
      "%{\n"
      "%:define SEVEN 7\n"
      "%}\n"
      "[0-9]+ { int n = atoi(yytext)\n"
      "% SEVEN; (void) n; }\n"
      "a {\n"
      "%%x\n"
      "}\n"
      "b  return 2;\n"
      "%%\n";
  GormRun run = gorm_test::run_spec(spec, {"-L"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string& code = run.files["lex.yy.c"];
  // The line ends in the searched texts make sure that each line was copied whole and starts where
  // it did. The return of rule b comes after %%x and shows that the copying went on.
  for (const char* line : {"\n%:define SEVEN 7\n", "\n% SEVEN; (void) n; }\n", "\n%%x\n",
                           "return 2;\n", "/* % end of prolog */"})
    EXPECT_NE(code.find(line), std::string::npos) << line;
  // The block ahead of the first rule belongs before the marker and the actions after it, so
  // copying the right lines to the wrong place fails here.
  EXPECT_LT(code.find("%:define SEVEN 7"), code.find("/* % end of prolog */"));
  EXPECT_LT(code.find("/* % end of prolog */"), code.find("% SEVEN;"));
}
