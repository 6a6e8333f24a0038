// Whole runs of the faults the fuzz targets found, each with the sound
// behaviour it has now. The reproducers themselves are in regress/ and run
// through the targets' entries.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/harness.h"

namespace {

struct Finding {
  const char* name;
  std::vector<std::string> args;
  std::string spec;
  int status;
  std::vector<std::string> messages;  // each must appear on the error stream
};

// A name used inside its own definition, directly or through other names,
// expanded without end until the push-back buffer overflowed; with a class
// in the definition every expansion rescanned the whole buffer, so a few
// hundred bytes took seconds. Now the reference is refused. Names used many
// times, side by side and nested, still expand.
const Finding FINDINGS[] = {
    {"self_reference", {}, "D\ta{D}\n%%\n{D}\t;\n", 1,
     {"\"spec.l\", line 3: {name} used inside its own definition"}},
    {"mutual_reference", {}, "A\tx{B}\nB\t[y-z]{A}\n%%\n{A}\t;\n", 1,
     {"\"spec.l\", line 4: {name} used inside its own definition"}},
    {"self_reference_after_class", {}, "D\t[_a-{D}\n%%\nq{D}\t;\n", 1,
     {"{name} used inside its own definition"}},
    {"names_used_again_and_nested", {},
     "A\ta\nB\t{A}{A}\nC\t{B}|{A}{B}\n%%\n{C}{C}/{B}\t;\n{A}\t;\n", 0, {}},
};

// A finding prints as its name: the default prints the struct's bytes, which
// hold pointers and change from run to run.
void PrintTo(const Finding& f, std::ostream* out) { *out << f.name; }

class FuzzFinding : public ::testing::TestWithParam<Finding> {};

TEST_P(FuzzFinding, EndsSoundly) {
  const Finding& f = GetParam();
  gorm_test::GormInput input;
  input.args = f.args;
  input.args.push_back("spec.l");
  input.files["spec.l"] = f.spec;
  gorm_test::GormRun run = gorm_test::run_gorm(input);
  EXPECT_FALSE(run.timed_out);
  EXPECT_EQ(run.status, f.status) << run.err;
  for (const std::string& message : f.messages)
    EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("fatal"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("overflow"), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Findings, FuzzFinding, ::testing::ValuesIn(FINDINGS),
                         [](const ::testing::TestParamInfo<Finding>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
