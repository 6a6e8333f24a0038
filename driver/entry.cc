// The gorm command: runs the generator library on the command line's words.
// Messages go to standard error, prefixed by the name the command was called
// by; the run's status is the exit status. The command, not the library,
// handles the signals that end a process: it removes the run's temporary
// files first (driver/signals.h).
#include <fcntl.h>
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "driver/signals.h"
#include "gorm/gorm.h"

namespace {

// Standard output or error closed by the caller would be the first
// descriptors the run's own files get, and the code (-t) or the messages
// would be written into those files. A closed one is held by /dev/null open
// for reading only: writing to it fails as writing to a closed descriptor
// does, and no file of the run can take its number. Standard input stays as
// it is: the run itself refuses to read it when it is closed.
void hold_closed_output_descriptors() {
  for (int fd : {STDOUT_FILENO, STDERR_FILENO}) {
    if (fcntl(fd, F_GETFD) != -1) continue;
    int held = open("/dev/null", O_RDONLY);
    if (held >= 0 && held != fd) {
      dup2(held, fd);
      close(held);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  hold_closed_output_descriptors();
  install_signal_cleanup();
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) words.push_back(argv[i]);
  gorm::RunSettings settings;
  if (argc > 0 && argv[0] != nullptr) settings.program_name = argv[0];
  // Standard error is not tied to standard output here: flushing the code
  // (written to standard output with -t) before every message would change
  // how the two interleave when they share a file.
  std::cerr.tie(nullptr);
  return gorm::run(words, std::cerr, settings);
}
