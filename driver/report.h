// How a run reports: the message stream every stage writes its remarks to,
// and the reports that end a run. A report that ends the run does not return:
// it throws, and the run's entry point (driver/run.cc) writes the message,
// cleans up and returns the status. Nothing below the driver ends the process.
#ifndef GORM_DRIVER_REPORT_H
#define GORM_DRIVER_REPORT_H

#include <cstdio>
#include <string>

// Where a run's messages go and how they are prefixed.
struct Diagnostics {
  FILE* stream = stderr;              // every message of the run; the caller's stream
  const char* program_name = "gorm";  // prefix of the driver's messages
};

// A run that ends early. The entry point writes `message` as its kind says:
//   USER_ERROR     "<program>: <message>", then the normal clean-up, status 1;
//   FATAL_ERROR    "<program>: fatal internal error, <message>", status 1;
//   SCANNER_FATAL  "<message>" alone (the specification scanner's own
//                  failures), status 1.
// The two fatal kinds skip the checks and summaries of the clean-up: the
// streams are closed as they stand and every temporary file is deleted (the
// outputs written under temporary names too), so only outputs written
// directly (standard output, a device, a FIFO) keep what was written.
struct RunFailure {
  enum Kind { USER_ERROR, FATAL_ERROR, SCANNER_FATAL };
  Kind kind;
  std::string message;
};

// A run that ends with `status` and nothing more to say: its messages are
// written already (the usage text, or syntax errors reported on the way).
// Thrown while the words are read (the usage text) it ends the run at once;
// later the run is finished as after a user error.
struct RunExit {
  int status;
};

[[noreturn]] void report_error(const char* message);
[[noreturn]] void report_error_int(const char* format, int value);  // cut at MESSAGE_BUFFER_SIZE
[[noreturn]] void report_error_str(const char* format, const char* text);
[[noreturn]] void report_fatal(const char* message);
[[noreturn]] void report_scanner_fatal(const char* message);

// Writes a failure's message on diag's stream as the run's entry point does
// (see RunFailure) and returns the status such a run ends with.
int write_failure(const Diagnostics& diag, const RunFailure& failure);

#endif  // GORM_DRIVER_REPORT_H
