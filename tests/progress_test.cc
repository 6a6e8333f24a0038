// Unit tests of the progress lines: a fake clock stands for the time, so the
// once-a-second rule is tried without waiting.
#include "driver/progress.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "capture.h"

namespace {

// The fake clock: the time every reading returns, and the readings made.
double fake_now = 0;
int clock_readings = 0;
double fake_clock() {
  ++clock_readings;
  return fake_now;
}

// A progress started at time 0 with the fake clock.
struct Started {
  Capture lines;
  Progress progress;
  explicit Started(int interval) {
    fake_now = 0;
    clock_readings = 0;
    progress.clock = fake_clock;
    progress.check_interval = interval;
    start_progress(progress, lines.stream, "./bin/gorm");
  }
};

TEST(Progress, AtMostOneLineASecondAfterTheFirstSecond) {
  const struct {
    const char* name;
    std::vector<std::pair<int, double>> made;  // states made so far, at that time
    std::string lines;
  } cases[] = {
      {"a run under a second", {{1, 0.2}, {2, 0.5}, {3, 0.999}}, ""},
      {"a line a second",
       {{1, 1.0}, {2, 1.5}, {3, 1.99}, {4, 2.0}, {5, 5.0}, {6, 5.2}},
       "./bin/gorm: 1 DFA states made\n./bin/gorm: 4 DFA states made\n"
       "./bin/gorm: 5 DFA states made\n"},
      {"a second counts from the last line, not in whole seconds",
       {{1, 1.7}, {2, 2.5}, {3, 2.7}},
       "./bin/gorm: 1 DFA states made\n./bin/gorm: 3 DFA states made\n"},
  };
  for (const auto& c : cases) {
    Started run(1);
    for (const auto& [states, now] : c.made) {
      fake_now = now;
      note_dfa_states(&run.progress, states);
    }
    EXPECT_EQ(c.lines, run.lines.text()) << c.name;
  }
}

TEST(Progress, ReadsTheClockOnlyEveryIntervalOfStates) {
  Started run(4);
  fake_now = 10;
  for (int states = 1; states <= 13; ++states) note_dfa_states(&run.progress, states);
  EXPECT_EQ(4, clock_readings);  // the start, then at 4, 8 and 12 states
  EXPECT_EQ("./bin/gorm: 4 DFA states made\n", run.lines.text());
}

TEST(Progress, NothingWithoutAStart) {
  clock_readings = 0;
  Progress progress;
  progress.clock = fake_clock;
  note_dfa_states(&progress, 5000);
  note_dfa_states(nullptr, 5000);
  EXPECT_EQ(0, clock_readings);
}

}  // namespace
