// Progress lines of a long run; see driver/progress.h.
#include "driver/progress.h"

#include <chrono>

double monotonic_seconds() {
  using std::chrono::steady_clock;
  return std::chrono::duration<double>(steady_clock::now().time_since_epoch()).count();
}

void start_progress(Progress& progress, FILE* stream, const char* program_name) {
  progress.stream = stream;
  progress.program_name = program_name;
  // Counting the start as a line keeps a run shorter than a second silent.
  progress.last_line = progress.clock();
  progress.next_check = progress.check_interval;
}

void report_dfa_states(Progress& progress, int states) {
  if (progress.stream == nullptr) return;
  // Set before the time test, so a check that prints nothing also waits: at 256 states the next
  // clock reading comes at 512.
  progress.next_check = states + progress.check_interval;
  double now = progress.clock();
  if (now - progress.last_line < 1.0) return;
  progress.last_line = now;
  fprintf(progress.stream, "%s: %d DFA states made\n", progress.program_name, states);
  // Flushed so that a buffered stream shows the line while the run goes on.
  fflush(progress.stream);
}
