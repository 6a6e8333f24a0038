// Process and file helpers. Interface: proc.h.
#include "proc.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace gormdiff {

// Runs a command as a child process and reports how it ended and what it printed, with small file
// and quoting helpers beside it. The child sends its two output streams to files in the working
// directory; the parent polls until exit or the deadline, then loads and deletes those files. A
// timed-out run keeps status -1 and signal 0, which is why the timeout is looked at first.
std::string ProcResult::describe() const {
  if (timed_out) return "timed out";
  if (signal != 0) return "signal " + std::to_string(signal);
  return "exit " + std::to_string(status);
}

namespace {

std::string read_fd_file(const std::string& path) {
  std::string text;
  read_file(path, text);
  return text;
}

}  // namespace

ProcResult run_command(const std::vector<std::string>& argv, const std::string& directory,
                       int timeout_seconds) {
  ProcResult result;
  static int serial = 0;
  std::string base =
      directory + "/.proc" + std::to_string(getpid()) + "-" + std::to_string(++serial);
  std::string out_path = base + ".out";
  std::string err_path = base + ".err";
  pid_t pid = fork();
  if (pid < 0) {
    result.err = "fork failed";
    return result;
  }
  if (pid == 0) {
    // The directory should be absolute, because the capture paths contain it and are opened after
    // this chdir. A failure here, at an open or at exec ends the child as exit 127.
    if (chdir(directory.c_str()) != 0) _exit(127);
    int in = open("/dev/null", O_RDONLY);
    int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    setpgid(0, 0);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  struct timespec start;
  clock_gettime(CLOCK_MONOTONIC, &start);
  int wstatus = 0;
  for (;;) {
    pid_t done = waitpid(pid, &wstatus, WNOHANG);
    if (done == pid) break;
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Only whole seconds are compared: a start at 10.9 with a limit of 5 expires at 15.0, after
    // 4.1 seconds.
    if (now.tv_sec - start.tv_sec >= timeout_seconds) {
      // The child leads its own process group, so this also ends processes it started there; the
      // second kill covers a child that has not reached setpgid yet.
      kill(-pid, SIGKILL);
      kill(pid, SIGKILL);
      waitpid(pid, &wstatus, 0);
      result.timed_out = true;
      break;
    }
    struct timespec pause = {0, 2000000};
    nanosleep(&pause, nullptr);
  }
  if (!result.timed_out) {
    if (WIFEXITED(wstatus)) result.status = WEXITSTATUS(wstatus);
    if (WIFSIGNALED(wstatus)) result.signal = WTERMSIG(wstatus);
  }
  result.out = read_fd_file(out_path);
  result.err = read_fd_file(err_path);
  unlink(out_path.c_str());
  unlink(err_path.c_str());
  return result;
}

bool write_file(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary);
  f << text;
  return static_cast<bool>(f);
}

bool read_file(const std::string& path, std::string& text) {
  std::ifstream f(path, std::ios::binary);
  // The caller's text is left untouched when the file cannot be opened; an empty file gives true
  // and empty text.
  if (!f) return false;
  std::ostringstream s;
  s << f.rdbuf();
  text = s.str();
  return true;
}

std::string make_temp_directory(const std::string& prefix) {
  const char* tmp = getenv("TMPDIR");
  std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + "XXXXXX";
  // mkdtemp fills in the X characters in place, so it needs a writable, NUL-terminated copy.
  std::vector<char> buf(templ.begin(), templ.end());
  buf.push_back('\0');
  if (mkdtemp(buf.data()) == nullptr) return "";
  return buf.data();
}

void remove_tree(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
}

std::string shell_printf_word(const std::string& bytes) {
  std::string out = "'";
  char buf[8];
  for (unsigned char c : bytes) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '%') {
      out += "%%";
    } else if (c >= 32 && c < 127 && c != '\'' && c != '\\') {
      out += static_cast<char>(c);
    } else {
      // Three octal digits keep a following digit out of the escape: byte 1 before the character 2
      // gives \0012.
      snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
    }
  }
  return out + "'";
}

std::vector<std::string> parse_kinds(const std::string& list) {
  std::vector<std::string> kinds;
  // The added comma closes the last item: "default,-Cm" gives "" and "-Cm", and an empty list
  // gives one default kind.
  std::string v = list + ",";
  for (size_t at = 0, comma; (comma = v.find(',', at)) != std::string::npos; at = comma + 1) {
    std::string k = v.substr(at, comma - at);
    kinds.push_back(k == "default" ? "" : k);
  }
  return kinds;
}

}  // namespace gormdiff
