// The generator as a library: gorm::run gives what the gorm binary gives for
// the same words (the files it leaves, its messages and its status), run after
// run in one process and in several threads at once, each run with its own
// settings. Every run names its files by absolute paths and none changes the
// current directory, so the runs of one test can share the process.
#include <gorm/gorm.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "e2e/harness.h"

namespace {

namespace fs = std::filesystem;

// What a run left: its status, its messages (without the time of day the
// statistics name) and every file it made in its directory. A temporary
// action file left behind has a unique name; it is recorded as ACTION_FILE.
struct Outcome {
  int status = -1;
  std::string messages;
  std::map<std::string, std::string> files;
};

constexpr const char* ACTION_FILE = "<action file>";

std::string without_times(const std::string& text) {
  std::istringstream in(text);
  std::string line, kept;
  while (std::getline(in, line))
    if (line.rfind("  started at ", 0) != 0) kept += line + "\n";
  return kept;
}

bool is_action_file(const std::string& name) {
  return name.size() == 10 && name.compare(0, 4, "gorm") == 0;
}

void expect_same(const Outcome& got, const Outcome& expected) {
  EXPECT_EQ(got.status, expected.status);
  EXPECT_EQ(got.messages, expected.messages);
  EXPECT_EQ(got.files.size(), expected.files.size());
  for (const auto& [name, text] : expected.files) {
    auto at = got.files.find(name);
    ASSERT_NE(at, got.files.end()) << name << " is missing";
    EXPECT_TRUE(at->second == text) << name << " differs";
  }
}

struct Case {
  const char* name;
  std::string spec;
  std::vector<std::string> words;  // before the specification; "@" stands for the run's directory
};

// A directory of its own for one case: the specification is written there,
// and the outputs are collected from it and removed after each run.
class Sandbox {
 public:
  explicit Sandbox(const Case& c) : case_(c) {
    std::string name = (fs::temp_directory_path() / "gorm-library-XXXXXX").string();
    if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    dir_ = name;
    gorm_test::write_file(dir_ + "/spec.l", c.spec);
  }
  ~Sandbox() { fs::remove_all(dir_); }
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  // The command line's words: the skeletons of the source tree, the action
  // file in this directory, the case's words and the specification.
  std::vector<std::string> words() const {
    std::vector<std::string> words = {"-S" GORM_SOURCE_DIR "/skeleton/gormskel.cc",
                                      "-H" GORM_SOURCE_DIR "/skeleton/gormskel.h", "-a" + dir_};
    for (std::string word : case_.words) {
      for (size_t at; (at = word.find('@')) != std::string::npos;) word.replace(at, 1, dir_);
      words.push_back(word);
    }
    words.push_back(dir_ + "/spec.l");
    return words;
  }

  Outcome run_binary() const {
    gorm_test::GormInput input;
    input.with_skeletons = false;
    input.args = words();
    gorm_test::GormRun run = gorm_test::run_gorm(input);
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.signal, 0);
    return collect(run.status, run.err);
  }

  Outcome run_library(const gorm::RunSettings& settings = {}) const {
    std::ostringstream messages;
    int status = gorm::run(words(), messages, settings);
    return collect(status, messages.str());
  }

 private:
  Outcome collect(int status, const std::string& messages) const {
    Outcome outcome{status, without_times(messages), {}};
    for (const auto& entry : fs::directory_iterator(dir_)) {
      std::string name = entry.path().filename().string();
      if (name == "spec.l") continue;
      outcome.files[is_action_file(name) ? ACTION_FILE : name] =
          gorm_test::read_file(entry.path().string());
      fs::remove_all(entry.path());
    }
    return outcome;
  }

  const Case& case_;
  std::string dir_;
};

// Every way a run ends: success (tables and a header, the trace and the
// statistics on the message stream), syntax errors found while reading, a
// user error after reading, and an internal fatal report (writing the header
// to a full device), which leaves no code file and no action file behind.
const Case CASES[] = {
    {"full_table_header_and_trace",
     "%name Calc\n%header{\ntypedef int token_value;\n%}\n%s NUM\n%x STR\n%%\n"
     "<NUM>[0-9]+/[a-z]\treturn 1;\n<INITIAL,NUM>[a-z]+\tBEGIN(NUM); return 2;\n"
     "\\\"\tBEGIN(STR);\n<STR>[^\"\\n]*\tyymore();\n<STR>\\\"\tBEGIN(INITIAL); return 3;\n"
     "^#.*\t;\n<<EOF>>\treturn 0;\n.|\\n\t;\n%%\nint user_code;\n",
     {"-Cf", "-h", "-T", "-o@/scan.c"}},
    {"reject_with_statistics",
     "%%\nshe\tREJECT;\nhe\treturn 1;\n(a|ab)/(c|bc)\treturn 2;\nx+/y*z\treturn 3;\n"
     "[a-z]+\tyymore();\n.|\\n\t;\n",
     {"-v", "-p", "-o@/scan.c"}},
    {"syntax_errors", "%s S\n%%\n<T>a\t;\n[b\t;\n{undefined}\t;\n", {"-v", "-o@/scan.c"}},
    {"user_error_after_reading", "%%\nshe\tREJECT;\n.|\\n\t;\n", {"-f", "-o@/scan.c"}},
    {"fatal_error", "%%\n[a-z]+\treturn 1;\n", {"-o@/scan.c", "-h/dev/full"}},
};

const Case& case_named(const std::string& name) {
  for (const Case& c : CASES)
    if (name == c.name) return c;
  throw std::invalid_argument("no case " + name);
}

// A case prints as its name, so that test listings and failure reports are the
// same from run to run (the default prints the bytes of the struct, pointers
// included).
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class LibraryRunMatchesBinary : public ::testing::TestWithParam<Case> {};

TEST_P(LibraryRunMatchesBinary, TwiceInOneProcess) {
  Sandbox sandbox(GetParam());
  Outcome expected = sandbox.run_binary();
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE("library run " + std::to_string(round));
    expect_same(sandbox.run_library(), expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Endings, LibraryRunMatchesBinary, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

// Starts `work(i)` for i in 0 .. count - 1, each in a thread of its own, all
// released at once, and waits for them.
template <typename Work>
void run_at_once(size_t count, Work work) {
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (size_t i = 0; i < count; ++i)
    threads.emplace_back([&go, &work, i] {
      while (!go.load()) std::this_thread::yield();
      work(i);
    });
  go.store(true);
  for (std::thread& thread : threads) thread.join();
}

// Every case in a thread of its own, each run a few times while the others
// run: no run sees another's stores, files or messages.
TEST(LibraryRun, ConcurrentRunsInThreadsMatchTheBinary) {
  constexpr int ROUNDS = 4;
  std::vector<std::unique_ptr<Sandbox>> sandboxes;
  std::vector<Outcome> expected;
  for (const Case& c : CASES) {
    sandboxes.push_back(std::make_unique<Sandbox>(c));
    expected.push_back(sandboxes.back()->run_binary());
  }
  std::vector<std::vector<Outcome>> got(sandboxes.size());
  run_at_once(sandboxes.size(), [&](size_t i) {
    for (int round = 0; round < ROUNDS; ++round) got[i].push_back(sandboxes[i]->run_library());
  });
  for (size_t i = 0; i < sandboxes.size(); ++i)
    for (int round = 0; round < ROUNDS; ++round) {
      SCOPED_TRACE(std::string(CASES[i].name) + ", round " + std::to_string(round + 1));
      expect_same(got[i][round], expected[i]);
    }
}

// The same call three times, with runs that end early in between: nothing a
// run leaves (counters, conditions, the scanner name, a half-read
// specification) reaches the next. The statistics show every counter.
TEST(LibraryRun, SameCallThreeTimesGivesIdenticalResults) {
  Case repeated = case_named("full_table_header_and_trace");
  repeated.words.push_back("-v");
  Sandbox sandbox(repeated), syntax_errors(case_named("syntax_errors")),
      fatal_error(case_named("fatal_error"));
  gorm::RunSettings settings;
  settings.program_name = "embedded";
  Outcome first = sandbox.run_library(settings);
  EXPECT_EQ(first.status, 0) << first.messages;
  EXPECT_EQ(syntax_errors.run_library(settings).status, 1);
  {
    SCOPED_TRACE("second call, after syntax errors");
    expect_same(sandbox.run_library(settings), first);
  }
  EXPECT_EQ(fatal_error.run_library(settings).status, 1);
  {
    SCOPED_TRACE("third call, after a fatal error");
    expect_same(sandbox.run_library(settings), first);
  }
}

// The settings are the run's own: a run with a bound on the DFA fails with a
// user error under its program name while the same specification without
// bounds, at the same time, gives the binary's result.
TEST(LibraryRun, SettingsBelongToTheirRun) {
  const Case large_dfa = {"large_dfa",
                          "%%\n(a|b)*a(a|b)(a|b)(a|b)(a|b)(a|b)(a|b)\treturn 1;\n.|\\n\t;\n",
                          {"-o@/scan.c"}};
  struct Bound {
    int states, set_words;
    std::string message;
  };
  const Bound bounds[] = {
      {50, 0, "embedded: DFA too large: more than 50 states\n"},
      {0, 500, "embedded: DFA too large: more than 500 NFA states in its sets\n"}};
  for (const Bound& bound : bounds) {
    SCOPED_TRACE(bound.message);
    Sandbox bounded(large_dfa), unbounded(large_dfa);
    Outcome expected = unbounded.run_binary();
    ASSERT_EQ(expected.status, 0) << expected.messages;
    gorm::RunSettings settings;
    settings.program_name = "embedded";
    settings.dfa_state_limit = bound.states;
    settings.dfa_set_word_limit = bound.set_words;
    Outcome got[2];
    run_at_once(2, [&](size_t i) {
      got[i] = i == 0 ? bounded.run_library(settings) : unbounded.run_library();
    });
    // The bounded run says what the unbounded one says while it reads, then
    // stops at the bound.
    EXPECT_EQ(got[0].status, 1);
    EXPECT_EQ(got[0].messages, expected.messages + bound.message);
    EXPECT_TRUE(got[0].files.empty()) << "a failed run leaves no code file";
    expect_same(got[1], expected);
  }
}

}  // namespace
