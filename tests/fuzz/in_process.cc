// See in_process.h.
#include "in_process.h"

#include <iostream>
#include <sstream>

namespace gorm_fuzz {

int run_in_process(const std::vector<std::string>& args, std::string* errors,
                   gorm::RunSettings settings) {
  std::vector<std::string> words;
  if (!args.empty()) {
    // settings is a by-value copy, so the caller's object keeps its own program name. With empty
    // args the given name stays and no words are passed.
    settings.program_name = args[0];
    words.assign(args.begin() + 1, args.end());
  }
  if (errors == nullptr) return gorm::run(words, std::cerr, settings);
  std::ostringstream messages;
  int status = gorm::run(words, messages, settings);
  *errors = messages.str();
  return status;
}

}  // namespace gorm_fuzz
