// Whole runs of gorm and the files they write: outputs reach their final
// names only when the run succeeds and only by replacing the name (never by
// writing through a link), failed and interrupted runs leave every file as it
// was and no temporary file behind, outputs that are not regular files are
// written directly, outputs naming one file are refused, and a closed
// standard input is never read.
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "e2e/harness.h"

namespace {

namespace fs = std::filesystem;
using gorm_test::GormInput;
using gorm_test::GormRun;
using gorm_test::run_gorm;
using FileMap = std::map<std::string, std::string>;
using Names = std::set<std::string>;

const char* const kSpec = "%%\n[a-z]+\tECHO;\n.|\\n\t;\n";
// Long enough to generate (2^17 DFA states) that a signal arrives during it.
const char* const kSlowSpec = "%%\n(a|b)*a(a|b){16}\tECHO;\n.|\\n\t;\n";

// The outputs an earlier run left, which a failed run must leave as they are.
const FileMap kPrevious = {{"lex.yy.c", "previous code\n"},
                           {"lex.yy.h", "previous header\n"},
                           {"lex.backtrack", "previous report\n"}};

GormInput spec_run(const std::string& spec, std::vector<std::string> args) {
  GormInput input;
  input.files["spec.l"] = spec;
  input.args = std::move(args);
  input.args.push_back("spec.l");
  return input;
}

// Every name a case put in the run directory itself: the names a run that
// leaves nothing new must leave, and no more.
Names names_given(const GormInput& input) {
  Names names = {gorm_test::kCodeSkeleton, gorm_test::kHeaderSkeleton};
  for (const auto& entry : input.files) {
    std::string name = entry.first;
    if (!name.empty() && name.back() == '/') name.pop_back();
    for (fs::path part = name; !part.empty(); part = part.parent_path())
      names.insert(part.string());
  }
  for (const auto& entry : input.symlinks) names.insert(entry.first);
  for (const auto& entry : input.hard_links) names.insert(entry.first);
  names.insert(input.fifos.begin(), input.fifos.end());
  return names;
}

// The files a clean run of `input` writes, in a directory of its own, and
// its standard output as "<stdout>".
FileMap outputs_of(const GormInput& input) {
  GormRun run = run_gorm(input);
  EXPECT_EQ(run.status, 0) << run.err;
  FileMap outputs;
  for (const std::string& name : run.new_files()) outputs[name] = run.files[name];
  if (!run.out.empty()) outputs["<stdout>"] = run.out;
  return outputs;
}

FileMap outputs_of(const std::string& spec, const std::vector<std::string>& args) {
  return outputs_of(spec_run(spec, args));
}

void expect_file(const GormRun& run, const std::string& name, const std::string& bytes,
                 const std::string& context) {
  auto at = run.files.find(name);
  ASSERT_NE(at, run.files.end()) << context << ": no regular file " << name;
  EXPECT_TRUE(at->second == bytes) << context << ": " << name << " has other bytes ("
                                   << at->second.size() << " instead of " << bytes.size() << ")";
}

// Names in a directory that hold a temporary file of a run: an output's
// beside its final name, or an action file.
int temporary_names_in(const std::string& directory) {
  int count = 0;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(directory, error)) {
    std::string name = entry.path().filename().string();
    bool action_file =
        name.size() == 10 && name.rfind("gorm", 0) == 0 && name.find('.') == std::string::npos;
    if (name.find(".gorm") != std::string::npos || action_file) ++count;
  }
  return count;
}

// Whether the process has ended, without reaping it (the harness waits for it).
bool has_ended(pid_t pid) {
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == pid;
}

// Waits until `ready` holds or the process ends; whether `ready` held.
template <typename Ready>
bool wait_until(pid_t pid, Ready ready) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline && !has_ended(pid)) {
    if (ready()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return ready();
}

// Reads `fd` (non-blocking) until the process has ended and nothing is left.
std::string drain_until_ended(int fd, pid_t pid) {
  std::string text;
  char buffer[65536];
  for (bool ended = false;;) {
    pollfd ready = {fd, POLLIN, 0};
    poll(&ready, 1, 5);
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
      text.append(buffer, static_cast<size_t>(got));
      continue;
    }
    if (ended) return text;
    ended = has_ended(pid);
    // A FIFO without a writer reads as its end at once: no busy loop.
    if (got == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// ------------------------------------------------------------ links

// A link at an output's name is replaced by the new file when the run
// succeeds and left as it is when it fails; the file it led to is never
// written, truncated or removed.
TEST(SafeOutputs, LinksAtOutputNamesAreReplacedNeverWrittenThrough) {
  struct {
    const char* name;
    std::vector<std::string> args;
    std::string output;  // the output name that is a link
    bool hard;           // a hard link, else a symbolic one
    bool succeeds;
  } cases[] = {
      {"default code file, symbolic", {}, "lex.yy.c", false, true},
      {"default code file, symbolic, failed run", {}, "lex.yy.c", false, false},
      {"-o, hard", {"-oout.c"}, "out.c", true, true},
      {"-o, hard, failed run", {"-oout.c"}, "out.c", true, false},
      {"header, symbolic", {"-hout.h"}, "out.h", false, true},
      {"header, hard, failed run", {"-hout.h"}, "out.h", true, false},
      {"lex.backtrack, symbolic", {"-b"}, "lex.backtrack", false, true},
      {"lex.backtrack, hard, failed run", {"-b"}, "lex.backtrack", true, false},
  };
  const std::string other = "another file's text\n";
  for (const auto& c : cases) {
    const std::string spec = c.succeeds ? kSpec : "%%\n<NOPE>a\tECHO;\n";
    GormInput input = spec_run(spec, c.args);
    input.files["other.txt"] = other;
    if (c.hard)
      input.hard_links[c.output] = "other.txt";
    else
      input.symlinks[c.output] = "other.txt";
    GormRun run = run_gorm(input);
    EXPECT_EQ(run.status, c.succeeds ? 0 : 1) << c.name << run.err;
    expect_file(run, "other.txt", other, c.name);
    if (!c.succeeds) {
      EXPECT_EQ(run.entries, names_given(input)) << c.name;
      if (c.hard) expect_file(run, c.output, other, c.name);
      if (!c.hard) {
        EXPECT_EQ(run.links[c.output], "other.txt") << c.name;
      }
      continue;
    }
    EXPECT_EQ(run.links.count(c.output), 0u) << c.name << ": the link is still there";
    FileMap expected = outputs_of(spec, c.args);
    for (const auto& [name, bytes] : expected) expect_file(run, name, bytes, c.name);
    Names names = names_given(input);
    for (const auto& entry : expected) names.insert(entry.first);
    EXPECT_EQ(run.entries, names) << c.name;
  }
}

// A dangling link is replaced too: the name it points at is not created.
TEST(SafeOutputs, DanglingLinkIsReplacedWithoutCreatingItsTarget) {
  GormInput input = spec_run(kSpec, {});
  input.symlinks["lex.yy.c"] = "elsewhere.c";
  GormRun run = run_gorm(input);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.entries.count("elsewhere.c"), 0u);
  expect_file(run, "lex.yy.c", outputs_of(kSpec, {})["lex.yy.c"], "dangling link");
}

// ------------------------------------------------------------ failed runs

// A run that fails in any way leaves every earlier output byte for byte and
// adds nothing: no output under a final name, no temporary file.
TEST(SafeOutputs, FailedRunsLeaveEarlierOutputsAsTheyWere) {
  struct {
    const char* name;
    std::string spec;
    std::vector<std::string> args;  // after -atmp -h -b
    std::string message;            // a part of standard error
    long file_size_limit;
    int signal;  // the signal that ends the run, 0 when it exits with 1
  } cases[] = {
      {"specification missing", "", {"nope.l"}, "gorm: can't open nope.l\n", 0, 0},
      {"user error after reading",
       "%%\nshe\tREJECT;\n.|\\n\t;\n",
       {"-f", "spec.l"},
       "gorm: REJECT cannot be used with -f or -F\n",
       0,
       0},
      {"syntax error",
       "%%\n<NOPE>a\tECHO;\n",
       {"spec.l"},
       "\"spec.l\", line 2: undeclared start condition NOPE\n",
       0,
       0},
      {"fatal error while reading", kSpec, {"dir"}, "read() in gorm scanner failed\n", 0, 0},
      {"full table cut short while its rows are held aside",
       kSlowSpec,
       {"-Cf", "spec.l"},
       "gorm: fatal internal error, error occurred when writing output file",
       1 << 20,
       0},
      {"disk full",
       kSpec,
       {"spec.l"},
       "gorm: fatal internal error, error occurred when writing",
       8192,
       0},
      {"file size limit signal", kSpec, {"spec.l"}, "", 8192, SIGXFSZ},
  };
  for (const auto& c : cases) {
    GormInput input;
    input.files = kPrevious;
    input.files["spec.l"] = c.spec;
    input.files["dir/"] = "";
    input.files["tmp/"] = "";
    input.args = {"-atmp", "-h", "-b"};
    input.args.insert(input.args.end(), c.args.begin(), c.args.end());
    input.file_size_limit = c.file_size_limit;
    input.file_size_signal = c.signal != 0;
    input.modes["lex.yy.c"] = 0640;
    GormRun run = run_gorm(input);
    EXPECT_FALSE(run.timed_out) << c.name;
    EXPECT_EQ(run.signal, c.signal) << c.name;
    if (c.signal == 0) {
      EXPECT_EQ(run.status, 1) << c.name;
    }
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
    EXPECT_EQ(run.entries, names_given(input)) << c.name;
    for (const auto& [name, bytes] : kPrevious) expect_file(run, name, bytes, c.name);
    EXPECT_EQ(run.modes["lex.yy.c"], 0640u) << c.name;
  }
}

// While a run goes on, the final name holds the earlier file, never a part of
// the new one, until the complete new file replaces it.
TEST(SafeOutputs, FinalNameNeverHoldsAPartialFile) {
  const std::string spec = "%%\n(a|b)*a(a|b){13}\tECHO;\n.|\\n\t;\n";
  const std::string complete = outputs_of(spec, {})["lex.yy.c"];
  GormInput input = spec_run(spec, {});
  input.files["lex.yy.c"] = kPrevious.at("lex.yy.c");
  Names seen;  // what the name was seen holding: "previous", "complete", or other sizes
  input.while_running = [&](pid_t pid, const std::string& directory) {
    for (;;) {
      bool ended = has_ended(pid);
      std::string now = gorm_test::read_file(directory + "/lex.yy.c");
      seen.insert(now == kPrevious.at("lex.yy.c") ? "previous"
                  : now == complete               ? "complete"
                                                  : std::to_string(now.size()) + " bytes");
      if (ended) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  };
  GormRun run = run_gorm(input);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(seen, (Names{"previous", "complete"}));
  expect_file(run, "lex.yy.c", complete, "after the run");
}

// Two runs writing one output at the same time: one complete output stays,
// never a mixture of the two, and no temporary file.
TEST(SafeOutputs, TwoRunsAtOnceLeaveOneCompleteOutput) {
  GormInput input = spec_run("%%\n(a|b)*a(a|b){12}\tECHO;\n.|\\n\t;\n", {"-oout.c"});
  input.files["other.l"] = "%%\n(a|b)*b(a|b){11}\tECHO;\n[a-z]+\tECHO;\n";
  input.more_runs = {{"-oout.c", "other.l"}};
  GormInput alone_other = input;
  alone_other.more_runs.clear();
  alone_other.args = input.more_runs[0];
  GormInput alone = input;
  alone.more_runs.clear();
  const std::string output_a = outputs_of(alone)["out.c"];
  const std::string output_b = outputs_of(alone_other)["out.c"];
  ASSERT_NE(output_a, output_b);
  for (int round = 1; round <= 3; ++round) {
    GormRun run = run_gorm(input);
    std::string context = "round " + std::to_string(round);
    EXPECT_EQ(run.status, 0) << context << run.err;
    ASSERT_EQ(run.more.size(), 1u);
    EXPECT_EQ(run.more[0].status, 0) << context << run.more[0].err;
    const std::string& left = run.files["out.c"];
    EXPECT_TRUE(left == output_a || left == output_b)
        << context << ": out.c is neither run's output (" << left.size() << " bytes)";
    Names names = names_given(input);
    names.insert("out.c");
    EXPECT_EQ(run.entries, names) << context;
  }
}

// ------------------------------------------------------------ direct outputs

// A destination that is not a regular file is written directly, as before,
// and is neither replaced nor removed, whether the run succeeds or fails.
TEST(SafeOutputs, DestinationsThatAreNotRegularFilesAreWrittenDirectly) {
  const std::string code = outputs_of(kSpec, {})["lex.yy.c"];
  struct {
    const char* name;
    std::vector<std::string> args;
    bool fifo;  // -ofifo, read while the run goes on
    bool succeeds;
    bool on_stdout;  // the code arrives on standard output
  } cases[] = {
      {"/dev/null", {"-o/dev/null"}, false, true, false},
      {"/dev/null, failed run", {"-o/dev/null"}, false, false, false},
      {"FIFO", {"-ofifo"}, true, true, false},
      {"FIFO, failed run", {"-ofifo"}, true, false, false},
      {"-t", {"-t"}, false, true, true},
      {"/dev/stdout on a regular file", {"-o/dev/stdout"}, false, true, true},
      {"/dev/fd/1 on a regular file", {"-o/dev/fd/1"}, false, true, true},
  };
  for (const auto& c : cases) {
    GormInput input = spec_run(c.succeeds ? kSpec : "%%\n<NOPE>a\tECHO;\n", c.args);
    std::string through_fifo;
    if (c.fifo) {
      input.fifos = {"fifo"};
      input.while_running = [&through_fifo](pid_t pid, const std::string& directory) {
        int fd = open((directory + "/fifo").c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(fd, 0);
        through_fifo = drain_until_ended(fd, pid);
        close(fd);
      };
    }
    GormRun run = run_gorm(input);
    EXPECT_FALSE(run.timed_out) << c.name;
    EXPECT_EQ(run.status, c.succeeds ? 0 : 1) << c.name << run.err;
    EXPECT_EQ(run.entries, names_given(input)) << c.name;
    if (c.succeeds && c.on_stdout) {
      EXPECT_TRUE(run.out == code) << c.name;
    }
    if (c.succeeds && c.fifo) {
      EXPECT_TRUE(through_fifo == code) << c.name;
    }
    if (!c.succeeds && c.fifo) {
      EXPECT_EQ(through_fifo.rfind("#define YY_CHAR", 0), 0u) << c.name;
    }
  }
  struct stat device;
  ASSERT_EQ(stat("/dev/null", &device), 0);
  EXPECT_TRUE(S_ISCHR(device.st_mode));
  struct stat link;
  ASSERT_EQ(lstat("/dev/stdout", &link), 0);
  EXPECT_TRUE(S_ISLNK(link.st_mode));
}

// A terminal is written directly: the code appears on it.
TEST(SafeOutputs, TerminalIsWrittenDirectly) {
  int terminal = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0)
    GTEST_SKIP() << "no pseudo-terminal here";
  std::string name = ptsname(terminal);
  // Held open so that the terminal stays up between the run's writes.
  int held = open(name.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(held, 0);
  GormInput input = spec_run(kSpec, {"-o" + name});
  std::string shown;
  input.while_running = [&](pid_t pid, const std::string&) {
    shown = drain_until_ended(terminal, pid);
  };
  GormRun run = run_gorm(input);
  close(held);
  close(terminal);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.entries, names_given(input));
  std::string code = outputs_of(kSpec, {})["lex.yy.c"];
  for (size_t at; (at = shown.find("\r\n")) != std::string::npos;) shown.erase(at, 1);
  EXPECT_TRUE(shown == code) << shown.size() << " bytes shown, " << code.size() << " written";
}

// ------------------------------------------------------------ modes

// New outputs get what a plain creation gives under the umask; an output
// that replaces a regular file keeps that file's permission bits; one that
// replaces a link gets the plain mode.
TEST(SafeOutputs, ModesOfNewAndReplacedOutputs) {
  struct {
    const char* name;
    int umask;
    const char* existing;  // what is at lex.yy.c before: "none", "file", "link"
    unsigned existing_mode;
    unsigned mode;
  } cases[] = {
      {"new, umask 022", 022, "none", 0, 0644},
      {"new, umask 027", 027, "none", 0, 0640},
      {"new, umask 0", 0, "none", 0, 0666},
      {"replaces a file", 022, "file", 0604, 0604},
      {"replaces an executable file", 077, "file", 0755, 0755},
      {"replaces a link", 027, "link", 0604, 0640},
  };
  for (const auto& c : cases) {
    GormInput input = spec_run(kSpec, {"-h"});
    input.umask = c.umask;
    std::string existing = c.existing;
    if (existing == "file") {
      input.files["lex.yy.c"] = "old\n";
      input.modes["lex.yy.c"] = c.existing_mode;
    } else if (existing == "link") {
      input.files["target.c"] = "old\n";
      input.modes["target.c"] = c.existing_mode;
      input.symlinks["lex.yy.c"] = "target.c";
    }
    GormRun run = run_gorm(input);
    EXPECT_EQ(run.status, 0) << c.name << run.err;
    EXPECT_EQ(run.modes["lex.yy.c"], c.mode) << c.name;
    EXPECT_EQ(run.modes["lex.yy.h"], 0666u & ~static_cast<unsigned>(c.umask)) << c.name;
    if (existing == "link") {
      EXPECT_EQ(run.modes["target.c"], c.existing_mode) << c.name;
    }
  }
}

// ------------------------------------------------------------ refusals

// Two outputs naming one file are refused before anything is opened, by
// device and inode where the file exists and by the resolved name where it
// does not.
TEST(SafeOutputs, OutputsNamingOneFileAreRefused) {
  struct {
    std::vector<std::string> args;
    std::string err;
    bool existing;  // x.c exists before the run
  } cases[] = {
      {{"-ox.c", "-hx.c"}, "gorm: header file x.c is also the code file\n", false},
      {{"-ox.c", "-hx.c"}, "gorm: header file x.c is also the code file\n", true},
      {{"-ox.c", "-h./x.c"}, "gorm: header file ./x.c is also the code file\n", false},
      {{"-ox.c", "-hsub/../x.c"}, "gorm: header file sub/../x.c is also the code file\n", false},
      {{"-ox.c", "-hlinked.h"}, "gorm: header file linked.h is also the code file\n", true},
      {{"-ox.c", "-hhard.h"}, "gorm: header file hard.h is also the code file\n", true},
      {{"-ofifo", "-hfifo"}, "gorm: header file fifo is also the code file\n", false},
      {{"-b", "-olex.backtrack"},
       "gorm: backtracking file lex.backtrack is also the code file\n",
       false},
      {{"-b", "-hlex.backtrack"},
       "gorm: backtracking file lex.backtrack is also the header file\n",
       false},
      {{"-b", "-t", "-hlex.backtrack"},
       "gorm: backtracking file lex.backtrack is also the header file\n",
       false},
  };
  for (const auto& c : cases) {
    GormInput input = spec_run(kSpec, c.args);
    input.files["sub/"] = "";
    input.files["tmp/"] = "";
    input.args.insert(input.args.begin(), "-atmp");
    input.fifos = {"fifo"};
    if (c.existing) {
      input.files["x.c"] = "kept\n";
      input.symlinks["linked.h"] = "x.c";
      input.hard_links["hard.h"] = "x.c";
    }
    GormRun run = run_gorm(input);
    std::string context = ::testing::PrintToString(c.args);
    EXPECT_FALSE(run.timed_out) << context;
    EXPECT_EQ(run.err, c.err) << context;
    EXPECT_EQ(run.status, 1) << context;
    EXPECT_EQ(run.entries, names_given(input)) << context;
    if (c.existing) expect_file(run, "x.c", "kept\n", context);
  }
  // Different names that merely look alike are not one file.
  GormRun distinct = run_gorm(spec_run(kSpec, {"-ox.c", "-hx.c.h", "-b"}));
  EXPECT_EQ(distinct.status, 0) << distinct.err;
}

// ------------------------------------------------------------ descriptors

// With standard input closed, the first file a run opens gets descriptor 0;
// a run that would read standard input refuses instead of reading that file.
// A run that reads named files does not need it. Closed standard output and
// error never become one of the run's files either.
TEST(SafeOutputs, ClosedStandardDescriptors) {
  const std::string notice = "No %name given before line 1 . Assuming %name lex\n";
  const std::string not_open = "gorm: standard input is not open\n";
  struct {
    const char* name;
    std::vector<int> closed;
    std::vector<std::string> args;  // after -atmp
    std::string err;                // standard error; "" where it is closed
    int status;
  } cases[] = {
      {"stdin closed", {0}, {}, not_open, 1},
      {"stdin closed, -t", {0}, {"-t"}, not_open, 1},
      {"stdin closed, -t -h", {0}, {"-t", "-h"}, not_open, 1},
      {"stdin closed, -h -b", {0}, {"-h", "-b"}, not_open, 1},
      {"stdin closed, named file", {0}, {"spec.l"}, notice, 0},
      {"stdin closed, named file, -t -h", {0}, {"-t", "-h", "spec.l"}, notice, 0},
      {"stderr closed", {2}, {"spec.l"}, "", 0},
      {"stderr closed, -t -h", {2}, {"-t", "-h", "spec.l"}, "", 0},
      {"stdout and stderr closed", {1, 2}, {"spec.l"}, "", 0},
      {"stdin and stderr closed", {0, 2}, {"-h", "spec.l"}, "", 0},
      {"stdout closed, -t",
       {1},
       {"-t", "spec.l"},
       notice + "gorm: fatal internal error, error occurred when writing output file\n",
       1},
  };
  for (const auto& c : cases) {
    GormInput input;
    input.files["spec.l"] = kSpec;
    input.files["tmp/"] = "";
    input.args = {"-atmp"};
    input.args.insert(input.args.end(), c.args.begin(), c.args.end());
    GormInput open_descriptors = input;
    input.closed_descriptors = c.closed;
    GormRun run = run_gorm(input);
    EXPECT_FALSE(run.timed_out) << c.name;
    EXPECT_EQ(run.status, c.status) << c.name << run.err;
    EXPECT_EQ(run.err, c.err) << c.name;
    expect_file(run, "spec.l", kSpec, c.name);
    EXPECT_EQ(temporary_names_in(run.directory + "/tmp"), 0) << c.name;
    Names names = names_given(input);
    if (c.status == 0) {
      // Every output as a run with all descriptors open writes it (standard
      // output where it is open).
      FileMap expected = outputs_of(open_descriptors);
      for (const auto& [name, bytes] : expected) {
        if (name == "<stdout>") continue;
        expect_file(run, name, bytes, c.name);
        names.insert(name);
      }
      bool stdout_open = std::find(c.closed.begin(), c.closed.end(), 1) == c.closed.end();
      if (stdout_open) {
        EXPECT_TRUE(run.out == expected["<stdout>"]) << c.name;
      }
    }
    EXPECT_EQ(run.entries, names) << c.name;
  }
}

// ------------------------------------------------------------ signals

// A signal during a long generation removes every temporary file (the
// outputs' beside their final names, the action file) and ends the process
// by that signal; the earlier outputs stay as they were.
TEST(SafeOutputs, SignalDuringGenerationRemovesTemporaryFiles) {
  for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
    std::string context = strsignal(signal_number);
    GormInput input;
    input.files = kPrevious;
    input.files["spec.l"] = kSlowSpec;
    input.files["tmp/"] = "";
    input.args = {"-atmp", "-h", "-b", "spec.l"};
    bool temporaries_seen = false;
    FileMap before_signal;
    input.while_running = [&](pid_t pid, const std::string& directory) {
      temporaries_seen = wait_until(pid, [&] {
        return temporary_names_in(directory) == 3 && temporary_names_in(directory + "/tmp") == 1;
      });
      for (const auto& entry : kPrevious)
        before_signal[entry.first] = gorm_test::read_file(directory + "/" + entry.first);
      kill(pid, signal_number);
    };
    GormRun run = run_gorm(input);
    EXPECT_TRUE(temporaries_seen) << context;
    EXPECT_EQ(before_signal, kPrevious) << context;
    EXPECT_EQ(run.signal, signal_number) << context << run.err;
    EXPECT_EQ(run.entries, names_given(input)) << context;
    for (const auto& [name, bytes] : kPrevious) expect_file(run, name, bytes, context);
  }
}

// A signal that was ignored when gorm started stays ignored: the run goes on
// to its end.
TEST(SafeOutputs, IgnoredSignalStaysIgnored) {
  const std::string spec = "%%\n(a|b)*a(a|b){11}\tECHO;\n.|\\n\t;\n";
  GormInput input = spec_run(spec, {});
  input.ignored_signals = {SIGHUP};
  input.while_running = [](pid_t pid, const std::string& directory) {
    wait_until(pid, [&] { return temporary_names_in(directory) == 1; });
    kill(pid, SIGHUP);
  };
  GormRun run = run_gorm(input);
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.status, 0) << run.err;
  expect_file(run, "lex.yy.c", outputs_of(spec, {})["lex.yy.c"], "SIGHUP ignored");
}

}  // namespace
