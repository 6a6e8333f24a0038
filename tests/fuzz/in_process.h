// Runs the generator inside the calling process, as often as wanted: the run
// ends through end_process_hook instead of exit(), and every store is reset
// afterwards, so each run starts as in a fresh process.
#ifndef GORM_TESTS_FUZZ_IN_PROCESS_H
#define GORM_TESTS_FUZZ_IN_PROCESS_H

#include <string>
#include <vector>

namespace gorm_fuzz {

// Runs gorm with the command line `args` (the program name first) in the
// current directory and returns the exit status the process would have had.
// Standard output, which the run reopens onto its code file, is given back
// afterwards. With `errors`, the run's standard error is captured there.
int run_in_process(const std::vector<std::string>& args, std::string* errors = nullptr);

}  // namespace gorm_fuzz

#endif  // GORM_TESTS_FUZZ_IN_PROCESS_H
