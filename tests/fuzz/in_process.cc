// See in_process.h.
#include "in_process.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "gormdefs.h"

namespace gorm_fuzz {
namespace {

struct ProcessEnd {
  int status;
};

[[noreturn]] void throw_process_end(int status) { throw ProcessEnd{status}; }

// The run reopened standard output onto its code file and usually closed it;
// the stream is opened again and pointed at the descriptor saved before.
void restore_stdout(int saved) {
  if (freopen("/dev/null", "w", stdout) == nullptr) abort();
  dup2(saved, fileno(stdout));
  if (fileno(stdout) != STDOUT_FILENO) dup2(saved, STDOUT_FILENO);
  close(saved);
  clearerr(stdout);
}

// Standard error goes to a temporary file while the run lasts.
struct ErrorCapture {
  std::string* text;
  FILE* file = nullptr;
  int saved = -1;

  explicit ErrorCapture(std::string* t) : text(t) {
    if (text == nullptr) return;
    file = tmpfile();
    if (file == nullptr) abort();
    fflush(stderr);
    saved = dup(STDERR_FILENO);
    dup2(fileno(file), STDERR_FILENO);
  }
  ~ErrorCapture() {
    if (text == nullptr) return;
    fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    text->clear();
    rewind(file);
    char chunk[4096];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, file)) > 0) text->append(chunk, n);
    fclose(file);
  }
};

}  // namespace

int run_in_process(const std::vector<std::string>& args, std::string* errors) {
  std::vector<std::string> words(args);
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(&word[0]);
  argv.push_back(nullptr);

  fflush(stdout);
  int saved_stdout = dup(STDOUT_FILENO);
  int status = -1;
  {
    ErrorCapture capture(errors);
    end_process_hook = throw_process_end;
    try {
      run_generator(static_cast<int>(words.size()), argv.data());
    } catch (const ProcessEnd& end) {
      status = end.status;
    }
    end_process_hook = nullptr;
    reset_run_state();
  }
  restore_stdout(saved_stdout);
  return status;
}

}  // namespace gorm_fuzz
