// End-to-end harness: runs the built gorm in a fresh temporary directory with
// the files a case gives and reports everything the run left behind.
#ifndef GORM_TESTS_E2E_HARNESS_H
#define GORM_TESTS_E2E_HARNESS_H

#include <sys/types.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace gorm_test {

struct GormInput {
  std::vector<std::string> args;             // the words after the program name
  std::map<std::string, std::string> files;  // written first; a name ending in "/" is a directory
  std::map<std::string, std::string> symlinks;    // link name -> target, made before the run
  std::map<std::string, std::string> hard_links;  // link name -> a file written above
  std::vector<std::string> fifos;                 // FIFOs made before the run
  std::map<std::string, unsigned> modes;          // permission bits given to files above
  std::string stdin_text;                         // standard input of the run
  std::vector<int> closed_descriptors;            // of 0, 1 and 2: closed for the run
  bool with_skeletons = true;  // copy the bundled skeletons in and pass -S and -H first
  std::string argv0 = "gorm";  // first word of the command line, prefix of messages
  int umask = -1;              // the run's file mode creation mask; -1 keeps the harness's
  // The size a file of the run may grow to (RLIMIT_FSIZE), 0 for none. A
  // write past it fails with EFBIG, as on a full disk, unless
  // file_size_signal lets SIGXFSZ end the run.
  long file_size_limit = 0;
  bool file_size_signal = false;
  std::vector<int> ignored_signals;  // signals the run starts with ignored
  // Called while the run goes on with its process and directory (to read a
  // FIFO, watch the files, send a signal); the run is waited for afterwards.
  std::function<void(pid_t pid, const std::string& directory)> while_running;
  // More runs started at the same moment in the same directory: the words of
  // each after the skeleton options (the files above are shared).
  std::vector<std::vector<std::string>> more_runs;
};

struct GormRun {
  int status = -1;  // exit status; -1 when the process did not exit normally
  int signal = 0;   // terminating signal, 0 when it exited
  bool timed_out = false;
  std::string out;                           // standard output
  std::string err;                           // standard error
  std::map<std::string, std::string> files;  // every regular file in the directory afterwards
  std::map<std::string, unsigned> modes;     // the permission bits of each of them
  std::map<std::string, std::string> links;  // every symbolic link afterwards -> its target
  std::set<std::string> entries;             // every name in the directory afterwards, of any kind
  std::string directory;                     // where it ran (removed unless kept)
  std::set<std::string> written;             // files the harness put there itself
  std::vector<GormRun> more;                 // the status and messages of more_runs

  // Files present afterwards that the case did not write itself.
  std::vector<std::string> new_files() const;
};

// Runs gorm; the directory is removed afterwards unless keep_directory is set.
GormRun run_gorm(const GormInput& input, bool keep_directory = false);

// Runs gorm on `spec` as the file spec.l, with `args` before its name.
GormRun run_spec(const std::string& spec, std::vector<std::string> args = {});
// Standard error without the notice of the default scanner name.
std::string messages(const GormRun& run);
// A located message of spec.l as gorm writes it.
std::string at(int line, const std::string& message);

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
