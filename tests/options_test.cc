// Unit tests of the switches the specification forces, resolved after
// reading: directives, the -p remarks and the conflicts with -f and -F.
#include <gtest/gtest.h>

#include <string>

#include "gormdefs.h"

namespace {

struct DerivedCase {
  const char* name;
  GeneratorOptions given;
  int uses_yymore, uses_reject, reject_in_actions;
  const char* remarks;  // what -p writes
};

GeneratorOptions with(void (*set)(GeneratorOptions&)) {
  GeneratorOptions o;
  set(o);
  return o;
}

class DerivedSwitches : public ::testing::Test {
 protected:
  void SetUp() override {
    invoked_name = "gorm";
    error_stream = stderr;
  }
};

TEST_F(DerivedSwitches, DirectivesOverrideWhatTheReaderDetected) {
  const DerivedCase cases[] = {
      {"silent keeps detection", with([](GeneratorOptions& o) { o.uses_yymore = 1; }), 1, 0, 0,
       ""},
      {"declared yymore used", with([](GeneratorOptions& o) { o.yymore_directive = 1; }), 1, 0, 0,
       ""},
      {"declared yymore unused",
       with([](GeneratorOptions& o) { o.uses_yymore = 1, o.yymore_directive = 2; }), 0, 0, 0, ""},
      {"declared REJECT unused",
       with([](GeneratorOptions& o) { o.uses_reject = 1, o.reject_directive = 2; }), 0, 0, 0, ""},
      {"REJECT unused but variable trailing context",
       with([](GeneratorOptions& o) {
         o.uses_reject = 1, o.reject_directive = 2, o.has_variable_trailing_context = 1;
       }),
       0, 1, 0, ""},
      {"REJECT used", with([](GeneratorOptions& o) { o.reject_directive = 1; }), 0, 1, 1, ""},
      {"all remarks in order",
       with([](GeneratorOptions& o) {
         o.opt_performance_report = 1, o.opt_interactive = 1, o.uses_yymore = 1,
         o.uses_reject = 1, o.has_variable_trailing_context = 1;
       }),
       1, 1, 1,
       "-I (interactive) entails a minor performance penalty\n"
       "yymore() entails a minor performance penalty\n"
       "REJECT entails a large performance penalty\n"
       "Variable trailing context rules entail a large performance penalty\n"},
      {"trailing context alone is not REJECT in the remarks",
       with([](GeneratorOptions& o) {
         o.opt_performance_report = 1, o.has_variable_trailing_context = 1;
       }),
       0, 1, 0, "Variable trailing context rules entail a large performance penalty\n"},
  };
  for (const auto& c : cases) {
    options = c.given;
    ::testing::internal::CaptureStderr();
    resolve_derived_switches();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.remarks) << c.name;
    EXPECT_EQ(options.uses_yymore, c.uses_yymore) << c.name;
    EXPECT_EQ(options.uses_reject, c.uses_reject) << c.name;
    EXPECT_EQ(options.reject_in_actions, c.reject_in_actions) << c.name;
  }
}

using DerivedSwitchesDeathTest = DerivedSwitches;

TEST_F(DerivedSwitchesDeathTest, RejectMachineryConflictsWithFullAndFastTables) {
  struct {
    GeneratorOptions given;
    const char* message;
  } cases[] = {
      {with([](GeneratorOptions& o) { o.opt_full_table = 1, o.uses_reject = 1; }),
       "REJECT cannot be used with -f or -F"},
      {with([](GeneratorOptions& o) {
         o.opt_fast_table = 1, o.uses_reject = 1, o.has_variable_trailing_context = 1;
       }),
       "REJECT cannot be used with -f or -F"},
      {with([](GeneratorOptions& o) { o.opt_fast_table = 1, o.has_variable_trailing_context = 1; }),
       "variable trailing context rules cannot be used with -f or -F"},
      {with([](GeneratorOptions& o) { o.opt_full_table = 1, o.reject_directive = 1; }),
       "REJECT cannot be used with -f or -F"},
  };
  for (const auto& c : cases) {
    options = c.given;
    EXPECT_EXIT(resolve_derived_switches(), ::testing::ExitedWithCode(1),
                std::string("^gorm: ") + c.message + "\n$");
  }
  options = with([](GeneratorOptions& o) {
    o.opt_full_table = 1, o.uses_reject = 1, o.reject_directive = 2;
  });
  resolve_derived_switches();  // declared unused: no conflict
  EXPECT_EQ(options.uses_reject, 0);
}

}  // namespace
