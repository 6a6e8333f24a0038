// The gorm command: runs the generator library on the command line's words.
// Messages go to standard error, prefixed by the name the command was called
// by; the run's status is the exit status.
#include <iostream>
#include <string>
#include <vector>

#include "gorm/gorm.h"

int main(int argc, char** argv) {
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
