// End-to-end harness: runs the built gorm in a fresh temporary directory with
// the files a case gives and reports everything the run left behind.
#ifndef GORM_TESTS_E2E_HARNESS_H
#define GORM_TESTS_E2E_HARNESS_H

#include <map>
#include <set>
#include <string>
#include <vector>

namespace gorm_test {

struct GormInput {
  std::vector<std::string> args;              // the words after the program name
  std::map<std::string, std::string> files;   // written first; a name ending in "/" is a directory
  std::map<std::string, std::string> symlinks;  // link name -> target, made before the run
  std::string stdin_text;                     // standard input of the run
  bool with_skeletons = true;  // copy the bundled skeletons in and pass -S and -H first
  std::string argv0 = "gorm";  // first word of the command line, prefix of messages
};

struct GormRun {
  int status = -1;    // exit status; -1 when the process did not exit normally
  int signal = 0;     // terminating signal, 0 when it exited
  bool timed_out = false;
  std::string out;    // standard output
  std::string err;    // standard error
  std::map<std::string, std::string> files;  // every regular file in the directory afterwards
  std::string directory;                      // where it ran (removed unless kept)
  std::set<std::string> written;              // files the harness put there itself

  // Files present afterwards that the case did not write itself.
  std::vector<std::string> new_files() const;
};

// Runs gorm; the directory is removed afterwards unless keep_directory is set.
GormRun run_gorm(const GormInput& input, bool keep_directory = false);

// Names of the bundled skeleton copies that with_skeletons puts in place.
extern const char* const kCodeSkeleton;
extern const char* const kHeaderSkeleton;

// The text of a file of the source tree, relative to its root.
std::string read_source_file(const std::string& relative_path);

// The whole contents of a file, byte for byte; empty when it cannot be read.
std::string read_file(const std::string& path);
// Writes `text` as the whole file, making its directory first.
void write_file(const std::string& path, const std::string& text);

}  // namespace gorm_test

#endif  // GORM_TESTS_E2E_HARNESS_H
