// Whole runs over specifications with faults the reader has to catch: each
// ends with its located message and status 1 and leaves no code file behind,
// since a code file is left only when it is complete. A rule whose text can
// be empty once its trailing context is given back is warned about at its
// line, and the run succeeds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/harness.h"

namespace {

using gorm_test::at;
using gorm_test::GormInput;
using gorm_test::GormRun;
using gorm_test::messages;
using gorm_test::run_gorm;
using gorm_test::run_spec;

struct FaultCase {
  const char* name;
  std::string spec;
  std::string err;  // standard error, the scanner-name notice left out
};

void expect_failed_run(const FaultCase& c) {
  GormRun run = run_spec(c.spec);
  SCOPED_TRACE(c.name);
  EXPECT_FALSE(run.timed_out);
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(messages(run), c.err);
  EXPECT_EQ(run.new_files(), std::vector<std::string>{}) << "a code file was left behind";
  EXPECT_EQ(run.out, "");
}

TEST(ReaderFaults, ConditionDeclaredTwiceFailsTheRun) {
  const FaultCase cases[] = {
      {"inclusive then exclusive", "%s A B\n%x A\n%%\n<A>a  x\n",
       at(2, "start condition A declared twice")},
      {"twice on one line", "%x Q Q\n%%\n<Q>a  x\n<Q><<EOF>>  y\n",
       at(1, "start condition Q declared twice")},
      {"INITIAL is declared already", "%s INITIAL\n%%\na  x\n",
       at(1, "start condition INITIAL declared twice")},
  };
  for (const FaultCase& c : cases) expect_failed_run(c);
}

TEST(ReaderFaults, EndOfInputInsideAnActionFailsTheRun) {
  const std::string eof = "EOF encountered inside an action";
  const FaultCase cases[] = {
      {"%{ action closed on its own line", "%%\na  %{ x; %}\nb  y\n%%\nint u;\n", at(6, eof)},
      {"%{ action closed after an identifier", "%%\na  %{ ECHO %}\nb  y\n", at(4, eof)},
      {"%{ action never closed", "%%\na  %{\nECHO;\n", at(4, eof)},
      {"%{ block of section 2 never closed", "%%\n%{\nint x;\nb  y\n", at(5, eof)},
      {"%{ block of section 2 closed on its own line", "%%\n%{ int x; %}\nb  y\n", at(4, eof)},
      {"open braces", "%%\na  { if (x) {\nb  y\n", at(4, eof)},
      {"open comment", "%%\na  { /* x\nb  y\n", at(4, eof)},
      {"open string", "%%\na  { s = \"x\nb  y\n", at(4, eof)},
      {"last action line without a line end", "%%\na  x", at(2, eof)},
  };
  for (const FaultCase& c : cases) expect_failed_run(c);
}

TEST(ReaderFaults, OpenBracketExpressionFailsTheRun) {
  const FaultCase cases[] = {
      {"range not closed before the action", "%%\n[a-z  x\nb  y\n", at(2, "missing ]")},
      {"a ] first is a member", "%%\n[]  x\n", at(2, "missing ]")},
      {"also after the caret", "%%\nb  y\n[^]  x\n", at(3, "missing ]")},
      {"through a definition", "D [0-9\n%%\n{D}+  x\n", at(3, "missing ]")},
  };
  for (const FaultCase& c : cases) expect_failed_run(c);
}

// The counterparts that are sound: the run succeeds with its code file.
TEST(ReaderFaults, ClosedCounterpartsSucceed) {
  const std::string warning =
      "warning - trailing context can leave the rule's text empty; the text then keeps the first "
      "character of the trailing context";
  const struct {
    const char* name;
    std::string spec;
    std::string err;
  } cases[] = {
      {"%{ action closed at a line start", "%%\na  %{ x;\n  %} dropped\nb  y\n", ""},
      {"a ] first in a class", "%%\n[]a]  x\n[^]]  y\n", ""},
      {"heads that can be empty are warned about",
       "%%\nab/cd  x\n\"bbb\"?$  x\n\\n*/\\n  y\na*/b+  z\n",
       at(3, warning) + at(4, warning) + at(5, warning)},
  };
  for (const auto& c : cases) {
    GormRun run = run_spec(c.spec);
    SCOPED_TRACE(c.name);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(messages(run), c.err);
    EXPECT_EQ(run.new_files(), std::vector<std::string>{"lex.yy.c"});
  }
}

}  // namespace
