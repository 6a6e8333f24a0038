// The generator as a library: each call makes a run object of its own, points
// the run's message stream at the caller's std::ostream and runs it.
// Interface: gorm::run, gorm::remove_temporary_files (include/gorm/gorm.h).
#include <sys/types.h>

#include <cstdio>
#include <memory>
#include <new>

#include "driver/run.h"
#include "driver/signals.h"
#include "gorm/gorm.h"

namespace {

// The run writes its messages to a C stream; each write is handed to the
// caller's std::ostream at once. The stream is unbuffered, so the bytes reach
// the ostream in the order the run writes them.
ssize_t write_to_ostream(void* cookie, const char* bytes, size_t size) {
  std::ostream& out = *static_cast<std::ostream*>(cookie);
  out.write(bytes, static_cast<std::streamsize>(size));
  return out ? static_cast<ssize_t>(size) : -1;
}

struct CloseStream {
  void operator()(FILE* stream) const { fclose(stream); }
};
using MessageStream = std::unique_ptr<FILE, CloseStream>;

// A C stream over `messages` that neither reads, seeks nor closes it.
MessageStream open_message_stream(std::ostream& messages) {
  cookie_io_functions_t functions = {};
  functions.write = write_to_ostream;
  FILE* stream = fopencookie(&messages, "w", functions);
  if (stream != nullptr) setvbuf(stream, nullptr, _IONBF, 0);
  return MessageStream(stream);
}

}  // namespace

namespace gorm {

int run(const std::vector<std::string>& args, std::ostream& messages) {
  return run(args, messages, RunSettings{});
}

int run(const std::vector<std::string>& args, std::ostream& messages, const RunSettings& settings) {
  MessageStream stream = open_message_stream(messages);
  if (stream == nullptr) {
    messages << settings.program_name
             << ": fatal internal error, could not open the message stream\n";
    messages.flush();
    return 1;
  }
  // Declared after the stream, so that the run's stores and files are gone
  // before the stream closes, however the call ends. On the heap: the stores
  // hold large fixed arrays. The stores are sized when the run is made, so a
  // failure there, or memory running out in a container on the way, is
  // reported like any fatal error instead of leaving the call.
  Diagnostics diag;
  diag.stream = stream.get();
  diag.program_name = settings.program_name.c_str();
  int status = 1;
  try {
    auto state = std::make_unique<Run>();
    state->diag = diag;
    state->dfa.dfa_state_limit = settings.dfa_state_limit;
    state->dfa.dfa_set_word_limit = settings.dfa_set_word_limit;
    status = run_generator(*state, args);
  } catch (const RunFailure& failure) {
    status = write_failure(diag, failure);
  } catch (const std::bad_alloc&) {
    status = write_failure(diag, RunFailure{RunFailure::FATAL_ERROR, "memory allocation failed"});
  }
  stream.reset();
  messages.flush();
  return status;
}

void remove_temporary_files() { ::remove_temporary_files(); }

}  // namespace gorm
