// Whole runs of gorm without -S and -H: the skeletons are found in the
// configured directory, else in the one that belongs to the running program
// (the source tree for the build tree's gorm, the install's own directory for
// an installed one, wherever its tree was moved); -S and -H still win, and a
// skeleton found nowhere is named as the last path tried.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/harness.h"

namespace {

namespace fs = std::filesystem;
using gorm_test::GormInput;
using gorm_test::GormRun;
using gorm_test::read_file;
using gorm_test::read_source_file;
using gorm_test::run_gorm;
using gorm_test::write_file;

const char* const kSpec = "%%\n[0-9]+ ECHO;\n%%\n";
const std::string kConfiguredDir = GORM_CONFIGURED_SKELETON_DIR;
const std::string kSourceSkeletonDir = GORM_SOURCE_DIR "/skeleton";

// Whether the configured directory holds a skeleton: it is tried first, so
// on a machine with gorm installed there every lookup ends there.
bool configured_skeleton_present(const char* name) {
  return access((kConfiguredDir + "/" + name).c_str(), R_OK) == 0;
}

// The directory a skeleton is expected from: the configured one when it is
// there, else `own` (the directory belonging to the program).
std::string expected_dir(const std::string& own, const char* name) {
  return configured_skeleton_present(name) ? kConfiguredDir : own;
}

std::string line_directive(const std::string& path) { return "#line 1 \"" + path + "\"\n"; }

// A temporary directory of the test, removed with it.
struct ScratchDirectory {
  std::string path;
  ScratchDirectory() {
    std::string name = (fs::temp_directory_path() / "gorm-lookup-XXXXXX").string();
    path = mkdtemp(name.data()) != nullptr ? name : "";
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    if (!path.empty()) fs::remove_all(path, ignored);
  }
};

struct ProgramRun {
  int status = -1;  // exit status, -1 when it did not exit normally
  std::string out;
  std::string err;
};

// Runs `program` with `args` in `directory`, with `environment` added;
// standard input is /dev/null.
ProgramRun run_program(const std::string& program, const std::vector<std::string>& args,
                       const std::string& directory,
                       const std::map<std::string, std::string>& environment = {}) {
  ScratchDirectory capture;
  std::string out_path = capture.path + "/out", err_path = capture.path + "/err";
  pid_t pid = fork();
  if (pid == 0) {
    int in = open("/dev/null", O_RDONLY);
    int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0 || chdir(directory.c_str()) != 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  ProgramRun run;
  int wait_status = 0;
  if (pid > 0 && waitpid(pid, &wait_status, 0) == pid && WIFEXITED(wait_status))
    run.status = WEXITSTATUS(wait_status);
  run.out = read_file(out_path);
  run.err = read_file(err_path);
  return run;
}

// The one file called `name` under `root`, or "" when there is none or more.
std::string find_file(const std::string& root, const std::string& name) {
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file() && entry.path().filename() == name)
      found.push_back(entry.path().string());
  return found.size() == 1 ? found[0] : "";
}

// Runs `gorm` without -S and -H on a specification in a directory of its own
// and checks that the scanner and its header came from the skeletons in
// `skeleton_dir`.
void expect_scanner_from(const std::string& gorm, const std::string& skeleton_dir,
                         const std::string& context) {
  ScratchDirectory work;
  write_file(work.path + "/spec.l", kSpec);
  ProgramRun run = run_program(gorm, {"-oscan.c", "-h", "spec.l"}, work.path);
  ASSERT_EQ(run.status, 0) << context << ": " << run.err;
  std::string code = read_file(work.path + "/scan.c");
  std::string header = read_file(work.path + "/scan.h");
  EXPECT_NE(code.find(line_directive(skeleton_dir + "/gormskel.cc")), std::string::npos)
      << context << ": the code skeleton is not the one in " << skeleton_dir;
  EXPECT_NE(header.find(line_directive(skeleton_dir + "/gormskel.h")), std::string::npos)
      << context << ": the header skeleton is not the one in " << skeleton_dir;
}

// The gorm of the build tree finds the source tree's skeletons right after
// building; -v does not show the skeletons found as options.
TEST(SkeletonLookup, BuildTreeBinaryFindsTheSourceSkeletons) {
  GormInput input;
  input.with_skeletons = false;
  input.files["spec.l"] = kSpec;
  input.args = {"-v", "-h", "spec.l"};
  GormRun run = run_gorm(input);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.files["lex.yy.c"].find(
                line_directive(expected_dir(kSourceSkeletonDir, "gormskel.cc") + "/gormskel.cc")),
            std::string::npos);
  EXPECT_NE(run.files["lex.yy.h"].find(
                line_directive(expected_dir(kSourceSkeletonDir, "gormskel.h") + "/gormskel.h")),
            std::string::npos);
  size_t options = run.err.find("  scanner options: ");
  ASSERT_NE(options, std::string::npos) << run.err;
  std::string line = run.err.substr(options, run.err.find('\n', options) - options);
  EXPECT_EQ(line.find(" -S"), std::string::npos) << line;
  EXPECT_EQ(line.find(" -H"), std::string::npos) << line;
}

// -S and -H name the skeleton each of them gives; the other is looked up.
TEST(SkeletonLookup, SkeletonOptionsStillWin) {
  const std::string code_skeleton =
      "/* own code skeleton */\n" + read_source_file("skeleton/gormskel.cc");
  const std::string header_skeleton =
      "/* own header skeleton */\n" + read_source_file("skeleton/gormskel.h");
  struct {
    std::vector<std::string> skeleton_args;
    bool own_code;
    bool own_header;
  } cases[] = {
      {{"-Sown.cc", "-Hown.h"}, true, true},
      {{"-Sown.cc"}, true, false},
      {{"-Hown.h"}, false, true},
  };
  for (const auto& c : cases) {
    GormInput input;
    input.with_skeletons = false;
    input.files = {{"spec.l", kSpec}, {"own.cc", code_skeleton}, {"own.h", header_skeleton}};
    input.args = c.skeleton_args;
    for (const char* word : {"-v", "-h", "spec.l"}) input.args.push_back(word);
    GormRun run = run_gorm(input);
    std::string context = ::testing::PrintToString(c.skeleton_args);
    ASSERT_EQ(run.status, 0) << context << run.err;
    const std::string& code = run.files["lex.yy.c"];
    const std::string& header = run.files["lex.yy.h"];
    EXPECT_EQ(code.find("own code skeleton") != std::string::npos, c.own_code) << context;
    EXPECT_EQ(header.find("own header skeleton") != std::string::npos, c.own_header) << context;
    std::string looked_up = expected_dir(kSourceSkeletonDir, "gormskel.cc") + "/gormskel.cc";
    EXPECT_NE(code.find(line_directive(c.own_code ? "own.cc" : looked_up)), std::string::npos)
        << context;
    // The -v report shows the options given, as typed.
    EXPECT_EQ(run.err.find(" -Sown.cc") != std::string::npos, c.own_code) << context;
    EXPECT_EQ(run.err.find(" -Hown.h") != std::string::npos, c.own_header) << context;
  }
}

// A gorm with no skeleton anywhere it looks names the path it tried last,
// the install's own directory, in the message of the skeleton opened first.
TEST(SkeletonLookup, MissingSkeletonNamesTheLastPathTried) {
  if (configured_skeleton_present("gormskel.cc") || configured_skeleton_present("gormskel.h"))
    GTEST_SKIP() << "skeletons are installed in " << kConfiguredDir;
  ScratchDirectory tree;
  const std::string gorm = tree.path + "/bin/gorm";
  fs::create_directories(tree.path + "/bin");
  fs::copy_file(GORM_BINARY, gorm);
  write_file(tree.path + "/work/spec.l", kSpec);
  write_file(tree.path + "/work/own.h", read_source_file("skeleton/gormskel.h"));
  const std::string own_dir = tree.path + "/share/gorm";
  struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"spec.l"}, gorm + ": can't open skeleton header file " + own_dir + "/gormskel.h\n"},
      {{"-Hown.h", "spec.l"}, gorm + ": can't open skeleton file " + own_dir + "/gormskel.cc\n"},
  };
  for (const auto& c : cases) {
    ProgramRun run = run_program(gorm, c.args, tree.path + "/work");
    std::string context = ::testing::PrintToString(c.args);
    EXPECT_EQ(run.status, 1) << context;
    EXPECT_EQ(run.err, c.err) << context;
    EXPECT_FALSE(fs::exists(tree.path + "/work/lex.yy.c")) << context;
  }
  // The same program finds the skeletons once its tree has them.
  fs::create_directories(own_dir);
  fs::copy_file(kSourceSkeletonDir + "/gormskel.cc", own_dir + "/gormskel.cc");
  fs::copy_file(kSourceSkeletonDir + "/gormskel.h", own_dir + "/gormskel.h");
  expect_scanner_from(gorm, own_dir, "skeletons put in place");
}

// An install into a prefix of one's own writes nothing outside the prefix,
// and the installed gorm finds the skeletons installed with it; a tree
// staged with DESTDIR and then moved elsewhere finds its own too. Both
// installs name the component, which gives them an install manifest apart
// from the one the package test reads.
TEST(SkeletonLookup, InstalledAndRelocatedTrees) {
  ScratchDirectory scratch;
  const std::string cmake = GORM_CMAKE_COMMAND;
  const std::string prefix = scratch.path + "/prefix";
  ProgramRun install = run_program(
      cmake, {"--install", GORM_BUILD_DIR, "--component", "Unspecified", "--prefix", prefix},
      scratch.path);
  ASSERT_EQ(install.status, 0) << install.out << install.err;
  std::istringstream manifest(read_file(GORM_BUILD_DIR "/install_manifest_Unspecified.txt"));
  int installed = 0;
  for (std::string path; std::getline(manifest, path); ++installed)
    EXPECT_EQ(path.rfind(prefix + "/", 0), 0u) << path << " is outside the prefix " << prefix;
  EXPECT_GT(installed, 0);
  const std::string prefix_skeleton = find_file(prefix, "gormskel.cc");
  ASSERT_NE(prefix_skeleton, "") << "no one installed code skeleton under " << prefix;
  expect_scanner_from(prefix + "/bin/gorm",
                      expected_dir(fs::path(prefix_skeleton).parent_path().string(), "gormskel.cc"),
                      "installed into " + prefix);

  const std::string stage = scratch.path + "/stage";
  install = run_program(cmake, {"--install", GORM_BUILD_DIR, "--component", "Unspecified"},
                        scratch.path, {{"DESTDIR", stage}});
  ASSERT_EQ(install.status, 0) << install.out << install.err;
  const std::string moved = scratch.path + "/moved";
  fs::rename(stage, moved);
  const std::string gorm = find_file(moved, "gorm");
  const std::string moved_skeleton = find_file(moved, "gormskel.cc");
  ASSERT_NE(gorm, "") << "no one gorm under " << moved;
  ASSERT_NE(moved_skeleton, "") << "no one code skeleton under " << moved;
  expect_scanner_from(gorm,
                      expected_dir(fs::path(moved_skeleton).parent_path().string(), "gormskel.cc"),
                      "staged and moved to " + moved);
}

}  // namespace
