// What both fuzz targets share: a private working directory, the option
// words an input selects, the bounds that keep one input's run short, and
// the in-process run of one specification.
#ifndef GORM_TESTS_FUZZ_FUZZ_COMMON_H
#define GORM_TESTS_FUZZ_FUZZ_COMMON_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace gorm_fuzz {

// A line of this text splits the input into specification files read one
// after another (at most four); the line itself is in neither.
constexpr const char* FILE_BREAK = "#next file\n";
// A header word that feeds a one-file specification through standard input.
constexpr const char* STDIN_WORD = "stdin";

// Makes the private directory (once).
void initialize();

// The option words of a flag byte: bits 0-2 choose the table kind, the others
// switch groups of options on.
std::vector<std::string> flags_from_byte(unsigned char flags);

// The option words of a first line "# words...": only option words that
// neither name files nor write to standard output are kept, and STDIN_WORD.
std::vector<std::string> flags_from_header(const std::string& line);

// Runs gorm on `spec` with the option words in the private directory (the
// code, header and backtracking files land there and are removed after),
// within the run bounds, and returns the exit status. See FILE_BREAK and
// STDIN_WORD.
int run_spec(const uint8_t* spec, size_t size, const std::vector<std::string>& flags);

// Counts runs and successful runs; with GORM_FUZZ_STATS set in the
// environment the figures are printed when the process ends.
void count_run(int status);

}  // namespace gorm_fuzz

#endif  // GORM_TESTS_FUZZ_FUZZ_COMMON_H
