// The text a test expects of a failure: what the run's entry point writes
// for the report a call throws.
#ifndef GORM_TESTS_REPORT_TEXT_H
#define GORM_TESTS_REPORT_TEXT_H

#include <string>

#include "capture.h"
#include "driver/report.h"

// What the run's entry point writes for the failure that `call` throws (see
// driver/report.h), or "returned" when it throws none.
template <typename Call>
std::string reported(Call call) {
  try {
    call();
  } catch (const RunFailure& failure) {
    Capture text;
    write_failure(Diagnostics{text.stream, "gorm"}, failure);
    return text.text();
  }
  return "returned";
}

#endif  // GORM_TESTS_REPORT_TEXT_H
