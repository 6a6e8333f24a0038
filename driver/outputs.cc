// The files of a run as the driver handles them: outputs written under
// temporary names and renamed into place when the run succeeds, the action
// file, and the end of every file however the run ends. Interface: the
// destructor of OutputFiles, reopen_action_file_for_reading,
// open_output_file, create_temporary_file, commit_temporary_file,
// remove_temporary_file, same_output_file, current_umask.
#include "driver/outputs.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/magic.h>
#include <sys/vfs.h>
#endif

#include <cstring>

#include "driver/report.h"

// note [Safe outputs]
// The code file, the header file and lex.backtrack are never written under
// their final names when those are regular files or do not exist yet. The
// run creates a new file beside the final name, in the same directory, with
// mkstemp (a fresh name opened exclusively: no link is followed and nothing
// that exists is truncated), writes it, and renames it over the final name
// only when the whole run has succeeded; a run that fails in any way removes
// it instead, and so do the signal handlers of the gorm command (note
// [Temporary files and signals] in driver/signals.cc). A rename within one
// directory replaces the name in one step, so:
// - the final name keeps the previous file, byte for byte, until a complete
//   new one takes its place: a failed run, a full disk or a signal never
//   leaves a partial file there, and of two runs writing the same output at
//   once one complete output stays, never a mixture;
// - a symbolic link or a hard link at the final name is replaced by the new
//   file; the file it led to is never written.
// The new file gets the permission bits of the regular file it replaces (and
// its owner and group where the run may give them), as an in-place rewrite
// would leave them; a new name, or one that was a link, gets what a plain
// creation gives: 0666 less the umask. A file the user may not write (a
// read-only one) is not replaced: the run fails as an in-place rewrite would.
// Anything else at the final name is written directly, as a plain open for
// writing does, and is never replaced or removed: a device (/dev/null), a
// FIFO, a terminal, a directory (whose open fails), and the names of the
// process's own descriptors (/dev/stdout, /dev/fd/1, /proc/self/fd/1), which
// stand for whatever the descriptor is open on.

namespace {

// The directory part of a name: "." for a bare name, "/" for one in the root.
std::string directory_of(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Whether `path`, or a link on the way from it to its file, lies in the
// process file system, where names stand for open descriptors.
bool is_descriptor_name(const std::string& path) {
#ifdef __linux__
  std::string name = path;
  for (int hop = 0; hop < 40; ++hop) {
    struct statfs system;
    if (statfs(directory_of(name).c_str(), &system) == 0 && system.f_type == PROC_SUPER_MAGIC)
      return true;
    char target[PATH_MAX];
    ssize_t length = readlink(name.c_str(), target, sizeof target - 1);
    if (length < 0) return false;
    target[length] = '\0';
    name = target[0] == '/' ? std::string(target) : directory_of(name) + "/" + target;
  }
#else
  (void)path;
#endif
  return false;
}

// Whether the output is written directly rather than under a temporary name.
bool writes_directly(const std::string& path) {
  if (!path.empty() && path.back() == '/') return true;  // only a directory can be meant
  struct stat file;
  if (stat(path.c_str(), &file) == 0 && !S_ISREG(file.st_mode)) return true;
  return is_descriptor_name(path);
}

// Opens a destination that is not a regular file as a plain open for writing
// would (a descriptor's name that stands for a regular file is emptied, as
// that open empties it); -1 when it cannot be opened, -2 when the name has
// become a regular file meanwhile and takes the temporary route.
int open_directly(const std::string& path) {
  int fd;
  do fd = open(path.c_str(), O_WRONLY | O_NOCTTY);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  struct stat file;
  if (fstat(fd, &file) != 0 || !S_ISREG(file.st_mode)) return fd;
  if (!is_descriptor_name(path)) {
    close(fd);
    return -2;
  }
  if (ftruncate(fd, 0) == 0) return fd;
  int error = errno;
  close(fd);
  errno = error;
  return -1;
}

// Gives a new temporary file the mode (and owner) note [Safe outputs] says.
bool set_output_mode(int fd, const std::string& final_path) {
  struct stat previous;
  if (lstat(final_path.c_str(), &previous) != 0 || !S_ISREG(previous.st_mode))
    return fchmod(fd, 0666 & ~current_umask()) == 0;
  if (previous.st_uid != geteuid() || previous.st_gid != getegid()) {
    // Where the owner cannot be given, the group may still be.
    if (fchown(fd, previous.st_uid, previous.st_gid) != 0)
      (void)!fchown(fd, static_cast<uid_t>(-1), previous.st_gid);
  }
  return fchmod(fd, previous.st_mode & 0777) == 0;
}

// Creates the temporary file of the output `path` beside it: "<path>.gormXXXXXX",
// or "<directory>/gormXXXXXX" when the longer name is too long.
int create_beside(const std::string& path, TemporaryFile& temporary) {
  int fd = create_temporary_file(path + ".gormXXXXXX", temporary);
  if (fd < 0 && errno == ENAMETOOLONG)
    fd = create_temporary_file(directory_of(path) + "/gormXXXXXX", temporary);
  return fd;
}

// Whether the existing file at `path` may be written: one that may not (a
// read-only file) is not replaced either, the run fails as an in-place
// rewrite would. The open neither truncates nor waits (a name that has just
// become a FIFO).
bool may_replace(const std::string& path) {
  struct stat file;
  if (stat(path.c_str(), &file) != 0 || !S_ISREG(file.st_mode)) return true;
  int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return false;
  close(fd);
  return true;
}

FILE* open_under_temporary_name(const std::string& path, TemporaryFile& temporary) {
  if (!may_replace(path)) return nullptr;
  int fd = create_beside(path, temporary);
  if (fd < 0) return nullptr;
  FILE* stream = set_output_mode(fd, path) ? fdopen(fd, "w") : nullptr;
  if (stream == nullptr) {
    int error = errno;
    close(fd);
    remove_temporary_file(temporary);
    errno = error;
    return nullptr;
  }
  temporary.final_path = path;
  return stream;
}

// The name a missing output would get: its directory resolved, then its last part.
std::string resolved_name(const std::string& path) {
  size_t slash = path.rfind('/');
  std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
  char* resolved = realpath(directory_of(path).c_str(), nullptr);
  if (resolved == nullptr) return path;
  std::string name = std::string(resolved) + "/" + last;
  free(resolved);
  return name;
}

void close_stream(FILE* stream) {
  if (stream != nullptr && stream != stdout && stream != stderr) fclose(stream);
}

}  // namespace

// ------------------------------------------------------------ interface

OutputFiles::~OutputFiles() {
  drop_held_code(*this);
  close_stream(action_file);
  close_stream(skeleton_file);
  close_stream(backtrack_file);
  if (header_file != code_file) close_stream(header_file);
  close_stream(header_skeleton_file);
  close_stream(code_file);
  for (TemporaryFile* temporary :
       {&action_file_name, &code_temporary, &header_temporary, &backtrack_temporary})
    remove_temporary_file(*temporary);
}

void hold_code_file(OutputFiles& outputs) {
  FILE* memory = open_memstream(&outputs.definitions_text, &outputs.definitions_size);
  if (memory == nullptr) report_fatal("dynamic memory failure holding the code file");
  outputs.held_definitions = memory;
  outputs.held_code_file = outputs.code_file;
  if (outputs.header_file == outputs.code_file) outputs.header_file = memory;
  outputs.code_file = memory;
}

// The memory stream stays open (it owns the text) until drop_held_code; a
// flush makes definitions_text and definitions_size show what was written.
void release_code_file(OutputFiles& outputs) {
  if (outputs.held_code_file == nullptr) return;
  FILE* memory = outputs.code_file;
  if (outputs.header_file == memory) outputs.header_file = outputs.held_code_file;
  outputs.code_file = outputs.held_code_file;
  outputs.held_code_file = nullptr;
  if (fflush(memory) != 0) report_fatal("dynamic memory failure holding the code file");
}

void drop_held_code(OutputFiles& outputs) {
  if (outputs.held_code_file != nullptr) {
    if (outputs.header_file == outputs.code_file) outputs.header_file = outputs.held_code_file;
    outputs.code_file = outputs.held_code_file;
    outputs.held_code_file = nullptr;
  }
  if (outputs.held_definitions != nullptr) fclose(outputs.held_definitions);
  outputs.held_definitions = nullptr;
  free(outputs.definitions_text);
  outputs.definitions_text = nullptr;
  outputs.definitions_size = 0;
}

// The reader has written the action file; from here on it is read back.
void reopen_action_file_for_reading(OutputFiles& outputs) {
  FILE* written = outputs.action_file;
  if (fflush(written) != 0 || ferror(written))
    report_fatal("error occurred when writing temporary action file");
  outputs.action_file = nullptr;
  if (fclose(written) != 0) report_fatal("error occurred when closing temporary action file");
  outputs.action_file = fopen(outputs.action_file_name.path.c_str(), "r");
  if (outputs.action_file == nullptr) report_fatal("could not re-open temporary action file");
}

FILE* open_output_file(const char* path, TemporaryFile& temporary) {
  std::string name = path;
  if (writes_directly(name)) {
    int fd = open_directly(name);
    if (fd == -1) return nullptr;
    if (fd >= 0) {
      FILE* stream = fdopen(fd, "w");
      if (stream == nullptr) close(fd);
      return stream;
    }
  }
  return open_under_temporary_name(name, temporary);
}

int create_temporary_file(std::string name_template, TemporaryFile& temporary) {
  int fd = mkstemp(&name_template[0]);
  if (fd < 0) return -1;
  temporary.path = name_template;
  temporary.registry_slot = register_temporary_file(temporary.path.c_str());
  return fd;
}

namespace {
// The temporary name is gone (renamed or removed): out of the registry.
void forget_temporary_file(TemporaryFile& temporary) {
  unregister_temporary_file(temporary.registry_slot);
  temporary.registry_slot = NO_REGISTRY_SLOT;
  temporary.path.clear();
}
}  // namespace

bool commit_temporary_file(TemporaryFile& temporary) {
  if (temporary.path.empty()) return true;
  if (rename(temporary.path.c_str(), temporary.final_path.c_str()) != 0) return false;
  // Out of the registry only once renamed: a signal in between unlinks a
  // name that is gone already.
  forget_temporary_file(temporary);
  return true;
}

bool remove_temporary_file(TemporaryFile& temporary) {
  if (temporary.path.empty()) return true;
  bool removed = unlink(temporary.path.c_str()) == 0;
  forget_temporary_file(temporary);
  return removed;
}

bool same_output_file(const char* first, const char* second) {
  struct stat a, b;
  bool first_exists = stat(first, &a) == 0, second_exists = stat(second, &b) == 0;
  if (first_exists && second_exists) return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
  if (first_exists || second_exists) return false;
  return resolved_name(first) == resolved_name(second);
}

unsigned current_umask() {
#ifdef __linux__
  // The process's umask as the kernel reports it (Linux 4.7 and later).
  if (FILE* status = fopen("/proc/self/status", "r")) {
    char line[256];
    unsigned mask = 0;
    bool found = false;
    while (!found && fgets(line, sizeof line, status) != nullptr)
      found = sscanf(line, "Umask: %o", &mask) == 1;
    fclose(status);
    if (found) return mask;
  }
#endif
  // Elsewhere the mask can only be read by setting it: umask is
  // process-wide, so this races with files created meanwhile in other threads.
  mode_t mask = umask(0);
  umask(mask);
  return mask;
}
