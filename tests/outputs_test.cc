// Unit tests of the driver's handling of the run's files: the temporary
// action file switched from writing to reading (and the fatal reports when
// that switch fails), outputs opened under temporary names or directly, the
// same-file test, the umask, and the registry of temporary names that the
// signal handlers empty.
#include "driver/outputs.h"

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "driver/report.h"
#include "driver/signals.h"
#include "gorm/gorm.h"

namespace {

// An action file as the driver makes it (mkstemp, then a stream written to),
// holding "act 1\n"; the OutputFiles delete it at the end.
void make_action_file(OutputFiles& outputs) {
  int fd = create_temporary_file("/tmp/gorm_outputs_testXXXXXX", outputs.action_file_name);
  ASSERT_GE(fd, 0);
  outputs.action_file = fdopen(fd, "w");
  ASSERT_NE(outputs.action_file, nullptr);
  fputs("act 1\n", outputs.action_file);
}

TEST(ActionFileSwitch, ReopensForReadingOrEndsTheRunAsFatal) {
  const struct {
    const char* name;
    void (*spoil)(OutputFiles& outputs);  // what goes wrong before the switch
    const char* failure;                  // the fatal report's message, or nullptr
  } cases[] = {
      {"written in full", [](OutputFiles&) {}, nullptr},
      // A stream that failed a write reports the write error.
      {"a write failed",
       [](OutputFiles& outputs) {
         fclose(outputs.action_file);
         outputs.action_file = fopen("/dev/null", "r");
         fputc('x', outputs.action_file);
       },
       "error occurred when writing temporary action file"},
      // A stream whose descriptor is gone cannot be closed.
      {"the close failed",
       [](OutputFiles& outputs) {
         fflush(outputs.action_file);
         close(fileno(outputs.action_file));
       },
       "error occurred when closing temporary action file"},
      // A path that is gone cannot be reopened for reading.
      {"the file was removed",
       [](OutputFiles& outputs) { unlink(outputs.action_file_name.path.c_str()); },
       "could not re-open temporary action file"},
  };
  for (const auto& c : cases) {
    OutputFiles outputs;
    make_action_file(outputs);
    c.spoil(outputs);
    try {
      reopen_action_file_for_reading(outputs);
      EXPECT_EQ(c.failure, nullptr) << c.name << ": no report";
      ASSERT_NE(outputs.action_file, nullptr) << c.name;
      char line[16] = "";
      EXPECT_NE(fgets(line, sizeof line, outputs.action_file), nullptr) << c.name;
      EXPECT_STREQ(line, "act 1\n") << c.name;
    } catch (const RunFailure& failure) {
      ASSERT_NE(c.failure, nullptr) << c.name << ": " << failure.message;
      EXPECT_EQ(failure.kind, RunFailure::FATAL_ERROR) << c.name;
      EXPECT_EQ(failure.message, c.failure) << c.name;
    }
  }
}

namespace fs = std::filesystem;

// A directory of its own for a test, removed afterwards.
class Scratch {
 public:
  Scratch() {
    std::string name = (fs::temp_directory_path() / "gorm-outputs-XXXXXX").string();
    if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    dir_ = name;
  }
  ~Scratch() { fs::remove_all(dir_); }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  void write(const std::string& name, const std::string& text) const {
    std::ofstream(path(name), std::ios::binary) << text;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Every name in the directory.
  std::vector<std::string> names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::string dir_;
};

bool exists(const std::string& path) {
  struct stat file;
  return lstat(path.c_str(), &file) == 0;
}

// A regular file, a new name or a link at the final name: the output goes to
// a new file beside it, registered for the signal handlers, and reaches the
// final name only when committed, replacing a link without writing through
// it; removing it instead leaves the final name as it was.
TEST(OutputFile, RegularOrNewNamesAreWrittenUnderATemporaryName) {
  struct {
    const char* name;
    void (*set_up)(const Scratch& scratch);  // what is at "out.c" before
    bool commit;
  } cases[] = {
      {"new name", [](const Scratch&) {}, true},
      {"new name, removed", [](const Scratch&) {}, false},
      {"regular file", [](const Scratch& s) { s.write("out.c", "old\n"); }, true},
      {"regular file, removed", [](const Scratch& s) { s.write("out.c", "old\n"); }, false},
      {"symbolic link",
       [](const Scratch& s) {
         s.write("target", "old\n");
         fs::create_symlink("target", s.path("out.c"));
       },
       true},
      {"hard link",
       [](const Scratch& s) {
         s.write("target", "old\n");
         fs::create_hard_link(s.path("target"), s.path("out.c"));
       },
       true},
  };
  for (const auto& c : cases) {
    Scratch scratch;
    c.set_up(scratch);
    const std::vector<std::string> before = scratch.names();
    const std::string old_text = scratch.read("out.c");
    TemporaryFile temporary;
    FILE* stream = open_output_file(scratch.path("out.c").c_str(), temporary);
    ASSERT_NE(stream, nullptr) << c.name;
    EXPECT_EQ(fs::path(temporary.path).parent_path(), fs::path(scratch.path("out.c")).parent_path())
        << c.name;
    EXPECT_EQ(temporary.final_path, scratch.path("out.c")) << c.name;
    EXPECT_NE(temporary.registry_slot, NO_REGISTRY_SLOT) << c.name;
    fputs("new\n", stream);
    fclose(stream);
    EXPECT_EQ(scratch.read("out.c"), old_text) << c.name << ": written before the end";
    std::string temporary_path = temporary.path;
    if (c.commit) {
      EXPECT_TRUE(commit_temporary_file(temporary)) << c.name;
      EXPECT_EQ(scratch.read("out.c"), "new\n") << c.name;
      EXPECT_FALSE(fs::is_symlink(scratch.path("out.c"))) << c.name;
    } else {
      EXPECT_TRUE(remove_temporary_file(temporary)) << c.name;
      EXPECT_EQ(scratch.names(), before) << c.name;
    }
    EXPECT_FALSE(exists(temporary_path)) << c.name;
    EXPECT_TRUE(temporary.path.empty()) << c.name;
    EXPECT_EQ(temporary.registry_slot, NO_REGISTRY_SLOT) << c.name;
    if (exists(scratch.path("target"))) {
      EXPECT_EQ(scratch.read("target"), "old\n") << c.name;
    }
  }
}

// Anything that is not a regular file is opened directly, as a plain open for
// writing would; a name of one of the process's descriptors stands for the
// descriptor's file, even a regular one, which is emptied as such an open
// empties it. Where the file cannot be opened, no temporary file is left.
TEST(OutputFile, OtherDestinationsAreWrittenDirectly) {
  Scratch scratch;
  fs::create_directory(scratch.path("dir"));
  scratch.write("regular", "previous text\n");
  int fd = open(scratch.path("regular").c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  const std::string by_descriptor[] = {"/proc/self/fd/" + std::to_string(fd),
                                       "/dev/fd/" + std::to_string(fd)};
  for (const std::string& name : by_descriptor) {
    TemporaryFile temporary;
    FILE* stream = open_output_file(name.c_str(), temporary);
    ASSERT_NE(stream, nullptr) << name;
    EXPECT_TRUE(temporary.path.empty()) << name;
    fputs("by descriptor\n", stream);
    fclose(stream);
    EXPECT_EQ(scratch.read("regular"), "by descriptor\n") << name;
  }
  close(fd);
  TemporaryFile null_temporary;
  FILE* null_stream = open_output_file("/dev/null", null_temporary);
  ASSERT_NE(null_stream, nullptr);
  EXPECT_TRUE(null_temporary.path.empty());
  fclose(null_stream);
  struct {
    std::string path;
    int error;
  } failures[] = {
      {scratch.path("dir"), EISDIR},
      {scratch.path("dir/"), EISDIR},
      {scratch.path("none/out.c"), ENOENT},
      {scratch.path("regular/out.c"), ENOTDIR},
  };
  for (const auto& failure : failures) {
    TemporaryFile temporary;
    errno = 0;
    EXPECT_EQ(open_output_file(failure.path.c_str(), temporary), nullptr) << failure.path;
    EXPECT_EQ(errno, failure.error) << failure.path;
    EXPECT_TRUE(temporary.path.empty()) << failure.path;
  }
  EXPECT_EQ(scratch.names(), (std::vector<std::string>{"dir", "regular"}));
}

// A file the user may not write is not replaced, as it would not be
// rewritten in place: the open fails and the file stays.
TEST(OutputFile, ReadOnlyFileIsNotReplaced) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write every file";
  Scratch scratch;
  scratch.write("out.c", "old\n");
  fs::permissions(scratch.path("out.c"), fs::perms::owner_read);
  TemporaryFile temporary;
  errno = 0;
  EXPECT_EQ(open_output_file(scratch.path("out.c").c_str(), temporary), nullptr);
  EXPECT_EQ(errno, EACCES);
  EXPECT_EQ(scratch.read("out.c"), "old\n");
  EXPECT_EQ(scratch.names(), std::vector<std::string>{"out.c"});
}

TEST(OutputFile, SameFileByIdentityOrByResolvedName) {
  Scratch scratch;
  fs::create_directory(scratch.path("sub"));
  scratch.write("x.c", "x\n");
  scratch.write("y.c", "y\n");
  fs::create_symlink("x.c", scratch.path("link.c"));
  fs::create_hard_link(scratch.path("x.c"), scratch.path("hard.c"));
  struct {
    std::string first, second;
    bool same;
  } cases[] = {
      {"x.c", "x.c", true},
      {"x.c", "./x.c", true},
      {"x.c", "sub/../x.c", true},
      {"x.c", "link.c", true},
      {"x.c", "hard.c", true},
      {"x.c", "y.c", false},
      {"new.c", "new.c", true},
      {"new.c", "./sub/../new.c", true},
      {"new.c", "sub/new.c", false},
      {"new.c", "x.c", false},
      {"none/new.c", "none/new.c", true},
  };
  for (const auto& c : cases) {
    std::string first = scratch.path(c.first), second = scratch.path(c.second);
    EXPECT_EQ(same_output_file(first.c_str(), second.c_str()), c.same)
        << c.first << " and " << c.second;
  }
}

TEST(OutputFile, UmaskIsReadWithoutChangingIt) {
  for (mode_t mask : {022, 027, 0, 077}) {
    mode_t saved = umask(mask);
    EXPECT_EQ(current_umask(), mask);
    EXPECT_EQ(umask(saved), mask) << "the umask was changed";
  }
}

// ------------------------------------------------------------ the registry

// The handlers' removal unlinks exactly the registered names; a name taken
// out is left alone, and the registry still holds its entries afterwards.
TEST(TemporaryFileRegistry, RemovalUnlinksOnlyRegisteredNames) {
  Scratch scratch;
  for (const char* name : {"a", "b", "c"}) scratch.write(name, "text\n");
  int a = register_temporary_file(scratch.path("a").c_str());
  int b = register_temporary_file(scratch.path("b").c_str());
  ASSERT_NE(a, NO_REGISTRY_SLOT);
  ASSERT_NE(b, NO_REGISTRY_SLOT);
  EXPECT_NE(a, b);
  unregister_temporary_file(b);
  gorm::remove_temporary_files();
  EXPECT_EQ(scratch.names(), (std::vector<std::string>{"b", "c"}));
  scratch.write("a", "again\n");
  remove_temporary_files();
  EXPECT_EQ(scratch.names(), (std::vector<std::string>{"b", "c"}));
  unregister_temporary_file(a);
  unregister_temporary_file(NO_REGISTRY_SLOT);
}

// Every slot can be taken (no run left one taken), one more cannot, and a run
// with no slot to spare still removes its own temporary files.
TEST(TemporaryFileRegistry, FullRegistry) {
  std::vector<int> slots;
  for (int i = 0; i < TEMPORARY_FILE_SLOTS; ++i) {
    int slot = register_temporary_file("/nonexistent/gorm-registry-test");
    ASSERT_NE(slot, NO_REGISTRY_SLOT) << "slot " << i << " of " << TEMPORARY_FILE_SLOTS;
    slots.push_back(slot);
  }
  EXPECT_EQ(register_temporary_file("/nonexistent/one-more"), NO_REGISTRY_SLOT);
  Scratch scratch;
  TemporaryFile temporary;
  FILE* stream = open_output_file(scratch.path("out.c").c_str(), temporary);
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(temporary.registry_slot, NO_REGISTRY_SLOT);
  fclose(stream);
  EXPECT_TRUE(remove_temporary_file(temporary));
  EXPECT_TRUE(scratch.names().empty());
  for (int slot : slots) unregister_temporary_file(slot);
}

// A run through the library removes the temporary files it made when it
// fails, takes its names out of the registry, and leaves the process's
// signal handling as it found it.
TEST(TemporaryFileRegistry, LibraryRunLeavesSignalsAndRegistryAlone) {
  Scratch scratch;
  scratch.write("spec.l", "%%\n");
  struct sigaction mine = {};
  mine.sa_handler = [](int) {};
  sigemptyset(&mine.sa_mask);
  struct sigaction saved[2];
  sigaction(SIGTERM, &mine, &saved[0]);
  sigaction(SIGINT, nullptr, &saved[1]);
  std::ostringstream messages;
  // The code file, the header file and lex.backtrack are opened before the
  // missing code skeleton ends the run.
  int status = gorm::run({"-S" + scratch.path("none.cc"), "-H/dev/null", "-a" + scratch.path(""),
                          "-o" + scratch.path("out.c"), "-h", "-b", scratch.path("spec.l")},
                         messages);
  EXPECT_EQ(status, 1);
  EXPECT_NE(messages.str().find("can't open skeleton file"), std::string::npos) << messages.str();
  EXPECT_EQ(scratch.names(), std::vector<std::string>{"spec.l"});
  struct sigaction now;
  sigaction(SIGTERM, nullptr, &now);
  EXPECT_EQ(now.sa_handler, mine.sa_handler);
  sigaction(SIGINT, nullptr, &now);
  EXPECT_EQ(now.sa_handler, saved[1].sa_handler);
  sigaction(SIGTERM, &saved[0], nullptr);
  std::vector<int> slots;
  for (int slot; (slot = register_temporary_file("/nonexistent/x")) != NO_REGISTRY_SLOT;)
    slots.push_back(slot);
  EXPECT_EQ(slots.size(), static_cast<size_t>(TEMPORARY_FILE_SLOTS));
  for (int slot : slots) unregister_temporary_file(slot);
}

}  // namespace
