// The temporary files of the runs going on in this process, kept where a
// signal handler can reach them, and the gorm command's handlers that remove
// them before the signal ends the process. Interface: register_temporary_file,
// unregister_temporary_file, remove_temporary_files, install_signal_cleanup
// (driver/signals.cc).
#ifndef GORM_DRIVER_SIGNALS_H
#define GORM_DRIVER_SIGNALS_H

// A slot of the registry, or none: a file whose name found no free slot is
// still removed by its run, only not by a signal handler.
constexpr int NO_REGISTRY_SLOT = -1;
// How many temporary names the registry holds at once (a run has at most
// four: the action file, the code file, the header file, lex.backtrack).
constexpr int TEMPORARY_FILE_SLOTS = 256;

// Enters a copy of `path` in the registry; returns its slot or NO_REGISTRY_SLOT.
int register_temporary_file(const char* path);
// Takes the name out of the registry (after the file was renamed or removed).
void unregister_temporary_file(int slot);
// Unlinks every registered name. Async-signal-safe: it only reads the slots
// and calls unlink; it leaves the registry as it is.
void remove_temporary_files();
// The gorm command's handlers of the signals that end a process (hang-up,
// interrupt, quit, broken pipe, termination, file size limit): each removes
// the temporary files and ends the process by the same signal with its
// default action. A signal that was ignored when gorm started stays ignored.
// The library never calls this.
void install_signal_cleanup();

#endif  // GORM_DRIVER_SIGNALS_H
