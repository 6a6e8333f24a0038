// Runs the gorm binary in a child process: fresh directory, given files,
// captured standard output and error, and a watchdog against hangs.
#include "e2e/harness.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace gorm_test {

// Builds a temporary directory from a case's input, runs the binary there one or more times at
// once, and turns what is left into a result. Each process has a second temporary directory for
// its standard streams, so these never show up among the case's files. The order matters: inputs
// are made first, then all processes start, the optional callback runs, each process is waited
// for, and only then is the directory read and removed.
const char* const kCodeSkeleton = "gormskel.cc";
const char* const kHeaderSkeleton = "gormskel.h";

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void write_file(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream out(path, std::ios::binary);
  out << text;
}

namespace {

constexpr int kTimeoutSeconds = 60;

fs::path make_temp_directory(const char* pattern) {
  std::string name = (fs::temp_directory_path() / pattern).string();
  // mkdtemp writes the final name into the string's own buffer, so name is the real path
  // afterwards.
  if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return name;
}

// The signals whose handling a run may be tested on: the child starts with
// their default actions and none blocked, whatever the test runner left.
constexpr int kRunSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGTERM, SIGXFSZ};

// Works because the signal mask, ignored signals, umask and limits all survive exec. The caller's
// ignored signals come after the defaults so that they win. The size limit also covers the
// captured output and error files.
void set_up_child_process(const GormInput& input) {
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  for (int signal_number : kRunSignals) signal(signal_number, SIG_DFL);
  for (int signal_number : input.ignored_signals) signal(signal_number, SIG_IGN);
  if (input.umask >= 0) umask(static_cast<mode_t>(input.umask));
  if (input.file_size_limit > 0) {
    struct rlimit limit;
    limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(input.file_size_limit);
    setrlimit(RLIMIT_FSIZE, &limit);
    if (!input.file_size_signal) signal(SIGXFSZ, SIG_IGN);
  }
}

[[noreturn]] void exec_child(const fs::path& dir, const fs::path& io, const GormInput& input,
                             const std::vector<std::string>& args) {
  int in = open((io / "stdin").c_str(), O_RDONLY);
  int out = open((io / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  int err = open((io / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (in < 0 || out < 0 || err < 0 || chdir(dir.c_str()) != 0) _exit(127);
  dup2(in, 0);
  dup2(out, 1);
  dup2(err, 2);
  // An open may itself have returned 0, 1 or 2 if that descriptor was free; closing it would undo
  // the redirection.
  for (int fd : {in, out, err})
    if (fd > 2) close(fd);
  // Has to follow the dup2 calls, which would open these descriptors again.
  for (int fd : input.closed_descriptors) close(fd);
  set_up_child_process(input);
  // A sanitized gorm checks its run for leaks at exit (unless the caller's
  // ASAN_OPTIONS say otherwise): every run frees what it allocated.
  setenv("ASAN_OPTIONS", "detect_leaks=1", 0);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(input.argv0.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(GORM_BINARY, argv.data());
  _exit(127);
}

void wait_for(pid_t pid, GormRun& run) {
  // The time counts from the start of this wait, not of the process, so with several runs each
  // gets a full limit of its own.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kTimeoutSeconds);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      run.timed_out = true;
      // The killed run normally reports both timed_out and signal 9, with status still -1.
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
}

}  // namespace

std::string read_source_file(const std::string& relative_path) {
  return read_file(fs::path(GORM_SOURCE_DIR) / relative_path);
}

namespace {

// One process of a case: started with its own standard input, output and
// error, then waited for and its results read.
struct Process {
  pid_t pid = -1;
  fs::path io;
};

Process start(const fs::path& dir, const GormInput& input, const std::vector<std::string>& args) {
  Process process;
  process.io = make_temp_directory("gorm-e2e-io-XXXXXX");
  write_file(process.io / "stdin", input.stdin_text);
  process.pid = fork();
  if (process.pid < 0) throw std::runtime_error("fork failed");
  // exec_child does not return, so only the parent goes on from here.
  if (process.pid == 0) exec_child(dir, process.io, input, args);
  return process;
}

// Call once per process: the streams are read after the exit, when the process has written all it
// will, and their directory is then deleted.
void finish(const Process& process, GormRun& run) {
  wait_for(process.pid, run);
  run.out = read_file(process.io / "stdout");
  run.err = read_file(process.io / "stderr");
  fs::remove_all(process.io);
}

void collect_directory(const fs::path& dir, GormRun& run) {
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    std::string name = entry.path().lexically_relative(dir).string();
    run.entries.insert(name);
    // Links are tested first because is_regular_file follows them, and a link to a file would be
    // stored as a file. FIFOs and directories appear in entries alone; opening a FIFO here could
    // block.
    if (entry.is_symlink()) {
      run.links[name] = fs::read_symlink(entry.path()).string();
    } else if (entry.is_regular_file()) {
      run.files[name] = read_file(entry.path());
      struct stat file;
      if (lstat(entry.path().c_str(), &file) == 0) run.modes[name] = file.st_mode & 07777;
    }
  }
}

}  // namespace

// The names come out sorted, as files is a map, so tests can compare them with a fixed list. Links
// and FIFOs are not reported, nor is an input file that the run overwrote.
std::vector<std::string> GormRun::new_files() const {
  std::vector<std::string> names;
  for (const auto& entry : files)
    if (written.count(entry.first) == 0) names.push_back(entry.first);
  return names;
}

GormRun run_gorm(const GormInput& input, bool keep_directory) {
  GormRun run;
  fs::path dir = make_temp_directory("gorm-e2e-XXXXXX");
  run.directory = dir.string();

  std::vector<std::string> skeleton_args;
  // Comes before the case's own files, so a case can replace a skeleton by giving a file of the
  // same name.
  if (input.with_skeletons) {
    write_file(dir / kCodeSkeleton, read_source_file("skeleton/gormskel.cc"));
    write_file(dir / kHeaderSkeleton, read_source_file("skeleton/gormskel.h"));
    run.written.insert(kCodeSkeleton);
    run.written.insert(kHeaderSkeleton);
    skeleton_args.push_back(std::string("-S") + kCodeSkeleton);
    skeleton_args.push_back(std::string("-H") + kHeaderSkeleton);
  }
  for (const auto& [name, text] : input.files) {
    if (!name.empty() && name.back() == '/') {
      fs::create_directories(dir / name);
      continue;
    }
    write_file(dir / name, text);
    run.written.insert(name);
  }
  for (const auto& [name, target] : input.symlinks) {
    // The target is stored as given, not joined to dir: a relative one resolves from the link's
    // place, and it need not exist.
    fs::create_symlink(target, dir / name);
    run.written.insert(name);
  }
  for (const auto& [name, target] : input.hard_links) {
    fs::create_hard_link(dir / target, dir / name);
    run.written.insert(name);
  }
  // Runs after the files and links are made, so a read-only mode cannot hinder their creation.
  // FIFOs come later and cannot be named here.
  for (const auto& [name, mode] : input.modes)
    fs::permissions(dir / name, static_cast<fs::perms>(mode));
  for (const std::string& name : input.fifos) {
    if (mkfifo((dir / name).c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
    run.written.insert(name);
  }

  // For the words -L spec.l this gives -Sgormskel.cc -Hgormskel.h -L spec.l; without skeletons the
  // words stay as they are.
  auto words = [&skeleton_args](const std::vector<std::string>& own) {
    std::vector<std::string> args = skeleton_args;
    args.insert(args.end(), own.begin(), own.end());
    return args;
  };
  std::vector<Process> processes;
  processes.push_back(start(dir, input, words(input.args)));
  for (const std::vector<std::string>& more : input.more_runs)
    processes.push_back(start(dir, input, words(more)));
  // The first process has not been waited for, so its pid cannot be reused while the callback
  // sends signals. The callback must not reap it: finish collects the status.
  if (input.while_running) input.while_running(processes[0].pid, run.directory);
  finish(processes[0], run);
  for (size_t i = 1; i < processes.size(); ++i) {
    // These entries get only status, signal, timeout and output; the shared directory's contents
    // are recorded once, in run.
    run.more.emplace_back();
    finish(processes[i], run.more.back());
  }

  // All processes have been waited for by now, so none of them changes the directory during the
  // listing.
  collect_directory(dir, run);
  if (!keep_directory) fs::remove_all(dir);
  return run;
}

GormRun run_spec(const std::string& spec, std::vector<std::string> args) {
  GormInput input;
  input.args = std::move(args);
  input.args.push_back("spec.l");
  input.files["spec.l"] = spec;
  return run_gorm(input);
}

std::string messages(const GormRun& run) {
  std::string text = run.err;
  size_t at = text.find("No %name given");
  // Cuts from the notice to the end of its line: with the notice at 0 and its newline at 14, 15
  // characters go. Without a newline, npos + 1 wraps to 0 and the count becomes huge, so erase
  // cuts to the end of the text.
  if (at != std::string::npos) text.erase(at, text.find('\n', at) + 1 - at);
  return text;
}

// The file name is fixed, so this fits runs whose input is spec.l, as run_spec makes them.
std::string at(int line, const std::string& message) {
  return "\"spec.l\", line " + std::to_string(line) + ": " + message + "\n";
}

}  // namespace gorm_test
