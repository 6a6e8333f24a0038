// In-process runs against the gorm binary: a specification run twice in one
// process gives both times exactly what one run of the binary gives (files,
// status, messages), whichever way the run ends. And the structure-aware
// mutator keeps most of its mutants valid.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/harness.h"
#include "fuzz_common.h"
#include "in_process.h"
#include "spec_mutator.h"

namespace {

using gorm_test::GormInput;
using gorm_test::GormRun;
using gorm_test::read_file;
using gorm_test::write_file;

struct Outcome {
  int status = -1;
  std::string out, err;
  std::map<std::string, std::string> files;  // files the run made
};

// The statistics name the time of day; everything else must agree.
std::string without_times(const std::string& text) {
  std::istringstream in(text);
  std::string line, kept;
  while (std::getline(in, line))
    if (line.find("  started at ") != 0) kept += line + "\n";
  return kept;
}

// The temporary action file has a unique name, so one that a run leaves
// behind cannot be matched by name; such files are left out of the
// comparison.
bool is_action_file(const std::string& name) {
  return name.size() == 10 && name.compare(0, 4, "gorm") == 0;
}

Outcome from_binary(const std::vector<std::string>& args, const std::string& spec) {
  GormInput input;
  input.args = args;
  input.files["spec.l"] = spec;
  GormRun run = gorm_test::run_gorm(input);
  Outcome outcome{run.status, run.out, without_times(run.err), {}};
  for (const std::string& name : run.new_files())
    if (!is_action_file(name)) outcome.files[name] = run.files[name];
  return outcome;
}

// The same run in this process, in a fresh directory laid out as the e2e
// harness lays out its own; standard output is caught in a file.
Outcome in_process(const std::vector<std::string>& args, const std::string& spec) {
  char dir_template[] = "/tmp/gorm-inprocess-XXXXXX";
  std::string dir = mkdtemp(dir_template);
  write_file(dir + "/spec.l", spec);
  write_file(dir + "/" + gorm_test::kCodeSkeleton,
             gorm_test::read_source_file("skeleton/gormskel.cc"));
  write_file(dir + "/" + gorm_test::kHeaderSkeleton,
             gorm_test::read_source_file("skeleton/gormskel.h"));
  const std::string out_path = dir + ".stdout";

  std::vector<std::string> words = {"gorm", std::string("-S") + gorm_test::kCodeSkeleton,
                                    std::string("-H") + gorm_test::kHeaderSkeleton};
  words.insert(words.end(), args.begin(), args.end());

  int back = open(".", O_RDONLY | O_DIRECTORY);
  EXPECT_EQ(chdir(dir.c_str()), 0);
  fflush(stdout);
  int saved_stdout = dup(STDOUT_FILENO);
  int out_fd = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(out_fd, STDOUT_FILENO);
  close(out_fd);

  Outcome outcome;
  outcome.status = gorm_fuzz::run_in_process(words, &outcome.err);

  fflush(stdout);
  dup2(saved_stdout, STDOUT_FILENO);
  close(saved_stdout);
  EXPECT_EQ(fchdir(back), 0);
  close(back);

  outcome.err = without_times(outcome.err);
  outcome.out = read_file(out_path);
  unlink(out_path.c_str());
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* entry = readdir(d)) {
      std::string name = entry->d_name;
      std::string path = dir + "/" + name;
      struct stat st;
      if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        if (name != "spec.l" && name != gorm_test::kCodeSkeleton &&
            name != gorm_test::kHeaderSkeleton)
          outcome.files[name] = read_file(path);
        unlink(path.c_str());
      }
    }
    closedir(d);
  }
  rmdir(dir.c_str());
  return outcome;
}

struct Case {
  const char* name;
  std::vector<std::string> args;  // before the specification file
  std::string spec;
};

const char* const RULES = "%%\n[a-z]+\treturn 1;\n[0-9]+/x\treturn 2;\n.|\\n\t;\n%%\nint f;\n";

// Every way a run ends: success, a located syntax error after reading, a user
// error at the options, an internal fatal report, the usage text; and the
// options that write other files or write to standard output.
const Case CASES[] = {
    {"compressed", {"-a.", "-v"}, RULES},
    {"full_with_backtracking", {"-a.", "-Cf", "-b"}, RULES},
    {"fast_with_header", {"-a.", "-CF", "-h", "-d"}, RULES},
    {"reject_and_trailing",
     {"-a.", "-p"},
     "%%\nshe\tREJECT;\n(a|ab)/(c|bc)\t;\n[a-z]+\tyymore();\n.|\\n\t;\n"},
    {"translation_table",
     {"-a.", "-Ce", "-i"},
     "%t\n1 abc\n2 ABC\n3 \\n\n%t\n%%\n[a-c]+\t;\n\\n\t;\n"},
    {"conditions_and_eof",
     {"-a.", "-Cm", "-T"},
     "%s S\n%x X\n%%\n<S>a\tBEGIN(X);\n<X><<EOF>>\treturn 0;\n<<EOF>>\treturn 1;\n"},
    {"to_standard_output", {"-a.", "-t", "-L"}, RULES},
    {"syntax_error", {"-a.", "-v", "-b"}, "%s S\n%%\n<T>a\t;\n[b\t;\n{undefined}\t;\n"},
    {"option_conflict", {"-a.", "-f", "-I"}, RULES},
    {"missing_skeleton", {"-a.", "-Sno-such-skeleton.cc"}, RULES},
    {"internal_fatal", {"-a."}, "%%\n[" + std::string(17000, 'a') + "]\t;\n"},
    {"usage", {"-?"}, RULES},
};

// A case prints as its name: the default prints the struct's bytes, which
// hold pointers and change from run to run.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class InProcessRun : public ::testing::TestWithParam<Case> {};

TEST_P(InProcessRun, TwiceInOneProcessGivesTheBinarysRun) {
  const Case& c = GetParam();
  std::vector<std::string> args = c.args;
  args.push_back("spec.l");
  Outcome expected = from_binary(args, c.spec);
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE("in-process run " + std::to_string(round));
    Outcome got = in_process(args, c.spec);
    EXPECT_EQ(got.status, expected.status);
    EXPECT_EQ(got.err, expected.err);
    EXPECT_EQ(got.out, expected.out);
    EXPECT_EQ(got.files.size(), expected.files.size());
    for (const auto& [name, text] : expected.files) {
      ASSERT_EQ(got.files.count(name), 1u) << name;
      EXPECT_TRUE(got.files[name] == text) << name << " differs";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, InProcessRun, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

// ------------------------------------------------------------ the mutator

std::vector<std::string> corpus() {
  std::vector<std::string> specs;
  const std::string dir = std::string(GORM_SOURCE_DIR) + "/tests/fuzz/corpus";
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* entry = readdir(d))
      if (entry->d_name[0] != '.') specs.push_back(read_file(dir + "/" + entry->d_name));
    closedir(d);
  }
  return specs;
}

int run_mutant(const std::string& text) {
  std::string first_line = text.substr(0, text.find('\n'));
  return gorm_fuzz::run_spec(reinterpret_cast<const uint8_t*>(text.data()), text.size(),
                             gorm_fuzz::flags_from_header(first_line));
}

TEST(SpecMutator, MostMutantsOfValidSpecificationsStayValid) {
  std::vector<std::string> specs = corpus();
  ASSERT_GE(specs.size(), 10u);
  for (const std::string& spec : specs) ASSERT_EQ(run_mutant(spec), 0) << spec;

  constexpr size_t MAX_SIZE = 4096;
  std::mt19937 random(7);
  int valid = 0, changed = 0, runs = 0;
  for (int i = 0; i < 150; ++i, ++runs) {
    const std::string& spec = specs[random() % specs.size()];
    std::vector<uint8_t> data(spec.begin(), spec.end());
    data.resize(MAX_SIZE);
    size_t size = gorm_fuzz::mutate_spec(data.data(), spec.size(), MAX_SIZE,
                                         static_cast<unsigned>(random()), nullptr);
    ASSERT_LE(size, MAX_SIZE);
    std::string mutant(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(size));
    if (mutant != spec) ++changed;
    if (run_mutant(mutant) == 0) ++valid;
  }
  EXPECT_GE(changed, runs * 9 / 10);
  EXPECT_GE(valid, runs / 2) << valid << " of " << runs << " mutants valid";
}

TEST(SpecMutator, CrossOverKeepsBothSpecificationsDefinitions) {
  const std::string a = "# -Ce\nA\t[a-c]\n%%\n{A}+\treturn 1;\n%%\nuser code\n";
  const std::string b = "B\t[x-z]\n%x Q\n%%\n<Q>{B}\treturn 2;\n";
  std::vector<uint8_t> out(4096);
  int with_b_rule = 0;
  for (unsigned seed = 1; seed <= 40; ++seed) {
    size_t size = gorm_fuzz::cross_over_specs(
        reinterpret_cast<const uint8_t*>(a.data()), a.size(),
        reinterpret_cast<const uint8_t*>(b.data()), b.size(), out.data(), out.size(), seed);
    ASSERT_GT(size, 0u);
    std::string mixed(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_NE(mixed.find("{A}+\treturn 1;"), std::string::npos) << mixed;
    EXPECT_NE(mixed.find("user code"), std::string::npos) << mixed;
    if (mixed.find("<Q>{B}") != std::string::npos) {
      ++with_b_rule;
      bool has_definitions = mixed.find("B\t[x-z]") != std::string::npos &&
                             mixed.find("%x Q") != std::string::npos;
      if (has_definitions) {
        EXPECT_EQ(run_mutant(mixed), 0) << mixed;
      }
    }
  }
  EXPECT_GT(with_b_rule, 0);
}

}  // namespace
