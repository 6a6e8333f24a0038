// Generating, compiling and running scanners for the runtime tests.
#include "runtime/scanner_build.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include "e2e/harness.h"

namespace fs = std::filesystem;

namespace runtime_test {

namespace {

using gorm_test::read_file;
using gorm_test::write_file;

// The warnings real projects build their scanners with, all errors: every
// generated scanner (and every file a test compiles beside it) must draw
// none of them. C++ takes the ones that apply to it.
const char* const kCxxWarnings =
    " -Wall -Wextra -pedantic -Wshadow -Wredundant-decls -Wcast-qual -Wwrite-strings"
    " -Wpointer-arith -Wundef -Werror";
const char* const kCWarnings =
    " -Wall -Wextra -pedantic -Wshadow -Wredundant-decls -Wcast-qual -Wwrite-strings"
    " -Wpointer-arith -Wundef -Wmissing-prototypes -Wstrict-prototypes -Wold-style-definition"
    " -Wnested-externs -Werror";
const char* const kSanitizers =
    " -g -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer";
// Every standard the generated code is meant for, taken in turn by the builds
// (a GNU mode too: its headers declare more, such as fileno).
const std::vector<std::string> kCStandards = {"c99", "c11", "c17", "gnu17"};
const std::vector<std::string> kCxxStandards = {"c++11", "c++14", "c++17", "c++20", "c++2b"};

int shell(const std::string& command) {
  int status = std::system(command.c_str());
  if (status == -1 || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// The program `name` names on the search path, or "".
std::string find_program(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

// note [Linker of sanitized builds]
// clang links the sanitizers' runtime into the program, from static archives
// the system's default linker takes a fifth of a scanner's build to read;
// lld links the same program in half the time or less. Where clang links and
// runs the probe with lld, its sanitized builds use it. gcc links the
// runtime as a shared library, which any linker does quickly.
const char* const kFastLinker = " -fuse-ld=lld";

// Whether the compiler builds and runs a program with the sanitizers (and
// the extra link flags).
bool sanitizers_work(const std::string& command, Language language,
                     const std::string& link_flags = "") {
  fs::path dir = fs::temp_directory_path() / ("gorm-rt-probe-" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::path source = dir / (language == Language::C ? "probe.c" : "probe.cc");
  write_file(source, "int main(void) { return 0; }\n");
  bool ok = shell(command + kSanitizers + link_flags + " -o " + (dir / "probe").string() + " " +
                  source.string() + " >/dev/null 2>&1 && " + (dir / "probe").string()) == 0;
  fs::remove_all(dir);
  return ok;
}

// note [Compiler probe cache]
// Every test process asks which compilers build with the sanitizers, and
// probing links and runs a program with each (most of a second for the four).
// The answers are kept in the build directory (kProbeCache), one line per
// compiler that passed: its name, the file it runs, that file's size and
// modification time, so that another compiler at the same name is probed
// anew. A failed probe is not kept: it is quick, and may pass once the
// sanitizers' runtime is installed. Writers replace the file by renaming a
// complete one, so a reader sees an old list or a new one, never half of one.
#ifdef GORM_TEST_CACHE_DIR
const char* const kProbeCache = GORM_TEST_CACHE_DIR "/sanitizing-compilers.txt";
#else
const char* const kProbeCache = nullptr;
#endif

// The line that stands for a compiler that passed with this file's flags,
// or "" when its program cannot be found.
std::string probe_identity(const std::string& command, const std::string& link_flags) {
  std::string program = find_program(command);
  struct stat st;
  if (program.empty() || stat(program.c_str(), &st) != 0) return "";
  return command + " " + program + " " + std::to_string(st.st_size) + " " +
         std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) +
         kSanitizers + link_flags;
}

std::vector<std::string> read_lines(const std::string& path) {
  std::vector<std::string> lines;
  std::istringstream in(read_file(path));
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

void write_lines_atomically(const std::string& path, const std::vector<std::string>& lines) {
  std::error_code ignored;
  std::string temporary = path + "." + std::to_string(getpid());
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  write_file(temporary, text);
  if (std::rename(temporary.c_str(), path.c_str()) != 0) fs::remove(temporary, ignored);
}

bool sanitizers_work_cached(const std::string& command, Language language,
                            const std::string& link_flags = "") {
  if (kProbeCache == nullptr) return sanitizers_work(command, language, link_flags);
  std::string identity = probe_identity(command, link_flags);
  std::vector<std::string> known = read_lines(kProbeCache);
  if (!identity.empty())
    for (const std::string& line : known)
      if (line == identity) return true;
  if (!sanitizers_work(command, language, link_flags)) return false;
  if (!identity.empty()) {
    known.push_back(identity);
    write_lines_atomically(kProbeCache, known);
  }
  return true;
}

}  // namespace

const std::vector<Compiler>& compilers() {
  static const std::vector<Compiler> found = [] {
    std::vector<Compiler> list;
    const struct {
      const char* command;
      Language language;
    } known[] = {{"gcc", Language::C},
                 {"clang", Language::C},
                 {"g++", Language::Cxx},
                 {"clang++", Language::Cxx}};
    for (const auto& k : known) {
      if (find_program(k.command).empty()) continue;
      Compiler c{k.command, k.language, sanitizers_work_cached(k.command, k.language)};
      if (c.sanitizers && c.command.rfind("clang", 0) == 0 &&
          sanitizers_work_cached(c.command, c.language, kFastLinker))
        c.link_flags = kFastLinker;
      list.push_back(c);
    }
    return list;
  }();
  return found;
}

const Compiler* find_compiler(Language language, const std::string& family) {
  const Compiler* any = nullptr;
  for (const Compiler& c : compilers()) {
    if (c.language != language) continue;
    if (c.command.rfind(family, 0) == 0) return &c;
    if (any == nullptr) any = &c;
  }
  return any;
}

Generated generate(const std::string& spec, const std::string& options,
                   const std::map<std::string, std::string>& files) {
  gorm_test::GormInput input;
  std::istringstream words(options);
  for (std::string word; words >> word;) input.args.push_back(word);
  input.args.push_back("spec.l");
  input.files = files;
  input.files["spec.l"] = spec;
  gorm_test::GormRun run = gorm_test::run_gorm(input, true);
  Generated generated;
  generated.directory = run.directory;
  generated.options = options;
  generated.gorm_error = run.err;
  generated.ok = run.status == 0;
  return generated;
}

void remove_generated(const Generated& generated) { fs::remove_all(generated.directory); }

Build make_build(const Generated& generated, const Compiler& compiler, int standard_index,
                 const std::vector<std::string>& sources, const std::string& binary,
                 const std::string& optimisation) {
  const std::vector<std::string>& standards =
      compiler.language == Language::C ? kCStandards : kCxxStandards;
  std::string standard = standards[standard_index % standards.size()];
  Build build;
  build.directory = generated.directory;
  build.binary = binary;
  build.label = compiler.command + " -std=" + standard + " " + optimisation + " [gorm " +
                generated.options + "]";
  std::string command = compiler.command +
                        (compiler.language == Language::C ? " -x c" : " -x c++") +
                        " -std=" + standard + " " + optimisation +
                        (compiler.language == Language::C ? kCWarnings : kCxxWarnings);
  if (binary.empty()) {
    command += " -c -o /dev/null";
  } else {
    if (compiler.sanitizers) command += kSanitizers + compiler.link_flags;
    command += " -o " + binary;
  }
  for (const std::string& s : sources) command += " " + s;
  build.command = command;
  return build;
}

void run_builds(std::vector<Build>& builds) {
  std::atomic<size_t> next{0};
  auto worker = [&] {
    for (size_t i = next++; i < builds.size(); i = next++) {
      Build& b = builds[i];
      std::string log = "build-" + std::to_string(i) + ".log";
      b.ok = shell("cd " + b.directory + " && " + b.command + " >" + log + " 2>&1") == 0;
      b.log = read_file(fs::path(b.directory) / log);
    }
  };
  // As many at a time as this process has processors (CTest and taskset
  // may give it fewer than the machine has).
  cpu_set_t set;
  unsigned count = sched_getaffinity(0, sizeof set, &set) == 0
                       ? static_cast<unsigned>(CPU_COUNT(&set))
                       : std::thread::hardware_concurrency();
  count = std::max(2u, count);
  std::vector<std::thread> threads;
  for (unsigned i = 0; i < count && i < builds.size(); ++i) threads.emplace_back(worker);
  for (std::thread& t : threads) t.join();
}

Execution execute(const Build& build, const std::string& input, bool through_pipe,
                  const std::string& arguments) {
  static std::atomic<int> serial{0};
  std::string tag = "run-" + std::to_string(serial++);
  fs::path dir = build.directory;
  write_file(dir / (tag + ".in"), input);
  std::string env =
      "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 ";
  std::string run = env + "timeout 60 ./" + build.binary + " " + arguments;
  std::string command = "cd " + dir.string() + " && " +
                        (through_pipe ? "cat " + tag + ".in | " + run : run + " <" + tag + ".in") +
                        " >" + tag + ".out 2>" + tag + ".err";
  Execution e;
  e.status = shell(command);
  e.out = read_file(dir / (tag + ".out"));
  e.err = read_file(dir / (tag + ".err"));
  return e;
}

namespace {

// Reads from `fd` until `out` ends with `answer` or the deadline passes.
bool await_answer(int fd, const std::string& answer, std::chrono::steady_clock::time_point deadline,
                  std::string& out) {
  while (out.size() < answer.size() ||
         out.compare(out.size() - answer.size(), answer.size(), answer) != 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p = {fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char chunk[512];
    ssize_t got = read(fd, chunk, sizeof chunk);
    if (got <= 0) return false;
    out.append(chunk, static_cast<size_t>(got));
  }
  return true;
}

}  // namespace

std::string converse(const Build& build, const std::vector<Turn>& turns, int seconds,
                     bool terminal) {
  int to_child[2] = {-1, -1}, from_child[2];
  if (pipe(from_child) != 0) return "pipe failed";
  std::string slave;
  if (terminal) {
    to_child[1] = posix_openpt(O_RDWR | O_NOCTTY);
    if (to_child[1] < 0 || grantpt(to_child[1]) != 0 || unlockpt(to_child[1]) != 0)
      return "no pseudo-terminal";
    slave = ptsname(to_child[1]);
  } else if (pipe(to_child) != 0) {
    return "pipe failed";
  }
  pid_t pid = fork();
  if (pid < 0) return "fork failed";
  if (pid == 0) {
    if (terminal) {
      setsid();
      to_child[0] = open(slave.c_str(), O_RDWR);
      if (to_child[0] < 0) _exit(127);
    }
    dup2(to_child[0], 0);
    dup2(from_child[1], 1);
    close(to_child[1]);
    close(from_child[0]);
    if (chdir(build.directory.c_str()) != 0) _exit(127);
    setenv("ASAN_OPTIONS", "detect_leaks=1", 1);
    std::string path = "./" + build.binary;
    execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  if (!terminal) close(to_child[0]);
  close(from_child[1]);
  std::string problem, out;
  for (const Turn& t : turns) {
    if (write(to_child[1], t.text.data(), t.text.size()) != static_cast<ssize_t>(t.text.size())) {
      problem = "write failed";
      break;
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    if (!await_answer(from_child[0], t.answer, deadline, out)) {
      problem =
          "no answer \"" + t.answer + "\" after \"" + t.text + "\"; output so far: \"" + out + "\"";
      break;
    }
    out.clear();
  }
  // The end of the input: the terminal's end-of-file key, or a closed pipe;
  // then the scanner's output ends.
  if (terminal) {
    if (problem.empty() && write(to_child[1], "\x04", 1) != 1) problem = "write failed";
  } else {
    close(to_child[1]);
  }
  std::string rest;
  if (problem.empty())
    await_answer(from_child[0], "\x01",
                 std::chrono::steady_clock::now() + std::chrono::seconds(seconds), rest);
  if (terminal) close(to_child[1]);
  close(from_child[0]);
  if (!problem.empty()) kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  if (problem.empty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
    problem = "the scanner did not end with status 0: " + rest;
  return problem;
}

void copy_files(const Generated& from, const Generated& to, const std::vector<std::string>& names) {
  for (const std::string& name : names)
    fs::copy_file(fs::path(from.directory) / name, fs::path(to.directory) / name,
                  fs::copy_options::overwrite_existing);
}

std::string sanitizer_report(const std::string& err) {
  for (const char* mark : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"}) {
    size_t at = err.find(mark);
    if (at != std::string::npos) return err.substr(at, 2000);
  }
  return "";
}

}  // namespace runtime_test
