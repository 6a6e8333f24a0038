// Running a command with its output captured and a time limit, small file
// helpers, and the settings shared by the differential tester and the
// conformance runner.
#ifndef GORM_TESTS_DIFFERENTIAL_PROC_H
#define GORM_TESTS_DIFFERENTIAL_PROC_H

#include <string>
#include <vector>

// Where the tools find gorm, the skeletons and the C compiler unless the
// build or the command line says otherwise.
#ifndef GORM_BINARY
#define GORM_BINARY "gorm"
#endif
#ifndef GORM_SKELETON_SOURCE_DIR
#define GORM_SKELETON_SOURCE_DIR "skeleton"
#endif
#ifndef SCANNER_CC
#define SCANNER_CC "cc"
#endif

namespace gormdiff {

// The table kinds every scanner is generated with; "" is the default (-Cem).
// Inline, so that it is made before the tools' settings copy it at start-up
// (between files the order of start-up is not fixed: a definition in proc.cc
// came after them and left every tool with no table kind at all).
inline const std::vector<std::string> kAllKinds = {"",     "-Ce", "-Cm",  "-C", "-f",
                                                   "-Cfe", "-F",  "-CFe", "-G"};

// The kinds of a comma-separated --kinds value; "default" stands for "".
std::vector<std::string> parse_kinds(const std::string& list);

struct ProcResult {
  int status = -1;  // exit status, -1 when the process did not exit
  int signal = 0;   // terminating signal
  bool timed_out = false;
  std::string out;  // standard output
  std::string err;  // standard error
  bool ok() const { return status == 0 && signal == 0 && !timed_out; }
  std::string describe() const;  // "exit 1", "signal 11", "timed out"
};

// Runs argv[0] (searched in PATH) in `directory` with standard input from
// /dev/null; kills it after `timeout_seconds`.
ProcResult run_command(const std::vector<std::string>& argv, const std::string& directory,
                       int timeout_seconds);

bool write_file(const std::string& path, const std::string& text);
bool read_file(const std::string& path, std::string& text);
std::string make_temp_directory(const std::string& prefix);
void remove_tree(const std::string& path);

// A single-quoted shell word for printf that writes the bytes back exactly.
std::string shell_printf_word(const std::string& bytes);

}  // namespace gormdiff

#endif  // GORM_TESTS_DIFFERENTIAL_PROC_H
