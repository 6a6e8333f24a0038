// Runs the generator of the installed package in-process on the command
// line's words, as the gorm command does: gorm::library and its one header.
// The messages are caught in a string and then written to standard error.
#include <gorm/gorm.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) words.push_back(argv[i]);
  gorm::RunSettings settings;
  if (argc > 0) settings.program_name = argv[0];
  std::ostringstream messages;
  int status = gorm::run(words, messages, settings);
  std::cerr << messages.str();
  return status;
}
