// The groups of the runtime tests: a specification, the option sets it is
// generated with and the inputs every scanner runs on; check_group generates,
// builds (C and C++, gcc and clang) and runs them all.
#ifndef GORM_TESTS_RUNTIME_GROUPS_H
#define GORM_TESTS_RUNTIME_GROUPS_H

#include <map>
#include <string>
#include <vector>

#include "runtime/scanner_build.h"

namespace runtime_test {

extern const std::vector<std::string> kAllTables;
extern const std::vector<std::string> kCompressed;
// A C main that scans standard input to the end and frees the scanner.
extern const char* const kScanAll;

struct Input {
  const char* name;
  std::string text;      // standard input
  std::string expected;  // standard output
  int status = 0;
  std::string err;  // standard error, compared exactly
  bool through_pipe = false;
  std::string arguments;
};

// A specification, the option sets it is generated with (one scanner each)
// and the inputs every scanner runs on.
struct Group {
  std::string spec;
  std::vector<std::string> options;
  std::vector<Input> inputs;
  bool as_c;                                 // false: the scanner is C++ only (a class)
  std::map<std::string, std::string> files;  // written beside the specification
  // Built with gcc alone (g++ where the group is C++ only): clang's
  // optimizer takes minutes over a scanner of thousands of rules, and such a
  // scanner's C++ build adds nothing the small groups do not cover.
  bool gnu_compilers_only = false;
};

Group group(std::string spec, std::vector<std::string> options, std::vector<Input> inputs);
std::string bytes(const char* text, size_t size);
// An input from a file, and the same through a pipe (read a line at a time).
Input from_file(const char* name, std::string text, std::string expected);
Input from_pipe(const char* name, std::string text, std::string expected);
// An input that ends the scanner with `status` and the message `err`.
Input failing(const char* name, std::string text, std::string expected, int status,
              std::string err);
// Generates, builds and runs the group; failures are reported through
// GoogleTest. The generated directories are removed when all went well.
void check_group(const Group& group);
std::vector<std::string> plus(std::vector<std::string> list, const std::vector<std::string>& more);

}  // namespace runtime_test

#endif  // GORM_TESTS_RUNTIME_GROUPS_H
