// Runs the generator inside the calling process through the library
// (gorm::run), as often as wanted: each run owns all of its state, so each
// starts as in a fresh process. Interface: run_in_process.
#ifndef GORM_TESTS_FUZZ_IN_PROCESS_H
#define GORM_TESTS_FUZZ_IN_PROCESS_H

#include <gorm/gorm.h>

#include <string>
#include <vector>

namespace gorm_fuzz {

// Runs gorm with the command line `args` (the program name first, which
// prefixes the messages) and returns the exit status the command would have.
// The messages are caught in `errors`, or go to standard error without it.
// `settings` gives the run's bounds; its program name is args[0].
int run_in_process(const std::vector<std::string>& args, std::string* errors = nullptr,
                   gorm::RunSettings settings = {});

}  // namespace gorm_fuzz

#endif  // GORM_TESTS_FUZZ_IN_PROCESS_H
