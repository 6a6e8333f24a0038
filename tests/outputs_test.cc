// Unit tests of the driver's handling of the run's files: the temporary
// action file switched from writing to reading, and the fatal reports when
// that switch fails.
#include "driver/outputs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "driver/report.h"

namespace {

// An action file as the driver makes it (mkstemp, then a stream written to),
// holding "act 1\n"; the OutputFiles delete it at the end.
void make_action_file(OutputFiles& outputs) {
  char path[] = "/tmp/gorm_outputs_testXXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  outputs.action_file_path = path;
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
       [](OutputFiles& outputs) { unlink(outputs.action_file_path.c_str()); },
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

}  // namespace
