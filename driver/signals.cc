// The registry of temporary file names that a signal handler can remove, and
// the gorm command's handlers. Interface: register_temporary_file,
// unregister_temporary_file, remove_temporary_files, install_signal_cleanup.
#include "driver/signals.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

// note [Temporary files and signals]
// A run writes its outputs under temporary names and its actions to a
// temporary file; a signal that ends the process must not leave them behind.
// A signal handler gets nothing but the signal's number: it cannot reach the
// run objects, which live on the stacks and heaps of the runs. So the names
// are kept in the one piece of state of the generator that is process-wide
// rather than a run's own: a fixed table of slots, each an atomic pointer to
// a name (a private copy) or null. A run enters a name right after creating
// the file and takes it out right after renaming or removing the file; the
// handler reads the slots and unlinks what they name, which needs no lock, no
// allocation and nothing but async-signal-safe calls. The pointers are
// lock-free atomics, so the handler sees a whole name or none. A name is
// freed only after its slot was cleared, so in a single-threaded program
// (the gorm command) the handler never reads a freed name. In a host program
// whose other threads go on while its handler runs, a run finishing at that
// moment may free a name the handler is reading: such a program should call
// gorm::remove_temporary_files only once its runs' threads are stopped.
std::atomic<char*> temporary_names[TEMPORARY_FILE_SLOTS];
static_assert(std::atomic<char*>::is_always_lock_free, "the registry's slots must be lock-free");

// The signals whose default action ends the process and that a user or the
// system sends to a running generator.
constexpr int CLEANUP_SIGNALS[] = {SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGTERM, SIGXFSZ};

extern "C" void remove_temporary_files_and_reraise(int signal_number) {
  remove_temporary_files();
  // The signal is blocked while its handler runs; with the default action
  // back in place it ends the process as soon as the handler returns, with
  // the status the signal gives.
  struct sigaction default_action;
  memset(&default_action, 0, sizeof default_action);
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(signal_number, &default_action, nullptr);
  raise(signal_number);
}

}  // namespace

int register_temporary_file(const char* path) {
  size_t size = strlen(path) + 1;
  char* copy = static_cast<char*>(malloc(size));
  if (copy == nullptr) return NO_REGISTRY_SLOT;
  memcpy(copy, path, size);
  for (int slot = 0; slot < TEMPORARY_FILE_SLOTS; ++slot) {
    char* empty = nullptr;
    if (temporary_names[slot].compare_exchange_strong(empty, copy)) return slot;
  }
  free(copy);
  return NO_REGISTRY_SLOT;
}

void unregister_temporary_file(int slot) {
  if (slot < 0 || slot >= TEMPORARY_FILE_SLOTS) return;
  free(temporary_names[slot].exchange(nullptr));
}

void remove_temporary_files() {
  for (std::atomic<char*>& slot : temporary_names) {
    const char* name = slot.load();
    if (name != nullptr) unlink(name);
  }
}

void install_signal_cleanup() {
  struct sigaction cleanup;
  memset(&cleanup, 0, sizeof cleanup);
  cleanup.sa_handler = remove_temporary_files_and_reraise;
  // One cleanup at a time: the other signals wait until the first has ended
  // the process.
  sigemptyset(&cleanup.sa_mask);
  for (int signal_number : CLEANUP_SIGNALS) sigaddset(&cleanup.sa_mask, signal_number);
  for (int signal_number : CLEANUP_SIGNALS) {
    struct sigaction current;
    if (sigaction(signal_number, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
    sigaction(signal_number, &cleanup, nullptr);
  }
}
