// Progress lines of a long run: with -v, a run that lasts more than a second
// says on the message stream how many DFA states it has made, at most once a
// second ("gorm: 131072 DFA states made"). The clock is the caller's choice
// (a monotonic one by default), so that the rule can be tried without
// waiting. Interface: Progress, start_progress, note_dfa_states.
#ifndef GORM_DRIVER_PROGRESS_H
#define GORM_DRIVER_PROGRESS_H

#include <cstdio>

// Seconds on a clock that never goes back (its zero is of no meaning).
double monotonic_seconds();

struct Progress {
  double (*clock)() = monotonic_seconds;
  int check_interval = 256;    // states made between two readings of the clock
  FILE* stream = nullptr;      // where the lines go; nullptr until started
  const char* program_name = "gorm";
  double last_line = 0;        // when the last line was written, or the run started
  int next_check = 0;          // the state count at which the clock is read next
};

// Starts counting the run's time now. Lines go to `stream`, each prefixed
// with `program_name`.
void start_progress(Progress& progress, FILE* stream, const char* program_name);

// Writes the progress line for `states` DFA states made when a second has
// passed since the start or the last line. Cheap to call for every state: the
// clock is read only every check_interval states.
void report_dfa_states(Progress& progress, int states);
inline void note_dfa_states(Progress* progress, int states) {
  if (progress != nullptr && states >= progress->next_check) report_dfa_states(*progress, states);
}

#endif  // GORM_DRIVER_PROGRESS_H
