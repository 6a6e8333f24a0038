// Runs the gorm binary in a child process: fresh directory, given files,
// captured standard output and error, and a watchdog against hangs.
#include "e2e/harness.h"

#include <fcntl.h>
#include <signal.h>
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
  if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return name;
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
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kTimeoutSeconds);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      run.timed_out = true;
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

std::vector<std::string> GormRun::new_files() const {
  std::vector<std::string> names;
  for (const auto& entry : files)
    if (written.count(entry.first) == 0) names.push_back(entry.first);
  return names;
}

GormRun run_gorm(const GormInput& input, bool keep_directory) {
  GormRun run;
  fs::path dir = make_temp_directory("gorm-e2e-XXXXXX");
  fs::path io = make_temp_directory("gorm-e2e-io-XXXXXX");
  run.directory = dir.string();

  std::vector<std::string> args;
  if (input.with_skeletons) {
    write_file(dir / kCodeSkeleton, read_source_file("skeleton/gormskel.cc"));
    write_file(dir / kHeaderSkeleton, read_source_file("skeleton/gormskel.h"));
    run.written.insert(kCodeSkeleton);
    run.written.insert(kHeaderSkeleton);
    args.push_back(std::string("-S") + kCodeSkeleton);
    args.push_back(std::string("-H") + kHeaderSkeleton);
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
    fs::create_symlink(target, dir / name);
    run.written.insert(name);
  }
  args.insert(args.end(), input.args.begin(), input.args.end());
  write_file(io / "stdin", input.stdin_text);

  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) exec_child(dir, io, input, args);
  wait_for(pid, run);

  run.out = read_file(io / "stdout");
  run.err = read_file(io / "stderr");
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    if (entry.is_regular_file() && !entry.is_symlink())
      run.files[fs::relative(entry.path(), dir).string()] = read_file(entry.path());
  fs::remove_all(io);
  if (!keep_directory) fs::remove_all(dir);
  return run;
}

}  // namespace gorm_test
