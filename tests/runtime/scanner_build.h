// Generating, compiling and running scanners for the runtime tests: gorm runs
// through the end-to-end harness, the compilers and the scanners through the
// shell, the compilers in parallel.
#ifndef GORM_TESTS_RUNTIME_SCANNER_BUILD_H
#define GORM_TESTS_RUNTIME_SCANNER_BUILD_H

#include <map>
#include <string>
#include <vector>

namespace runtime_test {

enum class Language { C, Cxx };

// The compilers found on this machine, each with its language and whether
// it can build with the sanitizers.
struct Compiler {
  std::string command;  // "gcc", "clang++", ...
  Language language;
  bool sanitizers;
  std::string link_flags = "";  // for a sanitized link: a faster linker, where it works
};
const std::vector<Compiler>& compilers();
// The first compiler for a language whose name starts with `family`
// ("gcc"/"g++" or "clang"), or any compiler of the language; null if none.
const Compiler* find_compiler(Language language, const std::string& family);

// A directory with gorm's output for one specification and option set.
struct Generated {
  std::string directory;
  std::string options;
  std::string gorm_error;  // gorm's standard error
  bool ok = false;
};
// Runs gorm on `spec` (as spec.l) with the options, in a directory that stays
// until remove_generated; more files may be written beside the specification.
Generated generate(const std::string& spec, const std::string& options,
                   const std::map<std::string, std::string>& files = {});
void remove_generated(const Generated& generated);

// One compiler command in a directory; `binary` is empty for a compile-only
// check.
struct Build {
  std::string directory;
  std::string label;  // compiler, standard and table options, for messages
  std::string command;
  std::string binary;
  bool ok = false;
  std::string log;  // the compiler's messages
};
// A build of `sources` in the generated directory: with `binary`, linked and
// with the sanitizers; without, compiled only. `standard_index` picks the
// language standard from the compiler's list (rotating).
Build make_build(const Generated& generated, const Compiler& compiler, int standard_index,
                 const std::vector<std::string>& sources, const std::string& binary,
                 const std::string& optimisation);
// Runs the builds, several at a time.
void run_builds(std::vector<Build>& builds);

struct Execution {
  int status = -1;  // exit status, -1 when it did not exit normally
  std::string out;
  std::string err;
};
// Runs a built scanner on `input` (a file, or a pipe when `through_pipe`),
// with the sanitizers' leak check on; `arguments` go on the command line.
Execution execute(const Build& build, const std::string& input, bool through_pipe = false,
                  const std::string& arguments = "");

// Runs a built scanner with its standard input and output on pipes: writes
// each turn's text and waits up to `seconds` for its answer before the next.
// Returns "" when every answer came, else what went wrong.
struct Turn {
  std::string text;
  std::string answer;
};
// With `terminal`, standard input is a pseudo-terminal instead of a pipe.
std::string converse(const Build& build, const std::vector<Turn>& turns, int seconds,
                     bool terminal = false);

// Copies files of one generated directory into another.
void copy_files(const Generated& from, const Generated& to, const std::vector<std::string>& names);

// The sanitizers' report in a scanner's standard error, or "".
std::string sanitizer_report(const std::string& err);

}  // namespace runtime_test

#endif  // GORM_TESTS_RUNTIME_SCANNER_BUILD_H
