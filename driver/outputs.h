// The files of a run: the outputs the writers write to, the inputs they copy
// from, and what the clean-up needs to know about them. The driver opens and
// closes them (driver/run.cc, with the file routines of driver/outputs.cc);
// every other stage only writes through the streams it is given.
#ifndef GORM_DRIVER_OUTPUTS_H
#define GORM_DRIVER_OUTPUTS_H

#include <cstdio>
#include <string>

#include "driver/signals.h"

// A file of the run under a temporary name: the action file, or an output
// written beside its final name until the run succeeds (see note [Safe
// outputs] in driver/outputs.cc). While the file exists its name is in the
// process's signal registry (driver/signals.h).
struct TemporaryFile {
  std::string path;        // the temporary name; empty when there is none
  std::string final_path;  // the name it takes when the run succeeds; "" for the action file
  int registry_slot = NO_REGISTRY_SLOT;  // its entry in the signal registry
};

struct OutputFiles {
  FILE* code_file = nullptr;             // the code file, or standard output with -t
  FILE* header_file = nullptr;           // separate header file, or code_file
  FILE* skeleton_file = nullptr;         // code skeleton, read section by section
  FILE* header_skeleton_file = nullptr;  // header skeleton
  FILE* action_file = nullptr;           // temporary action file: written while reading, then read
  TemporaryFile action_file_name;        // its unique name, empty until the file exists
  FILE* backtrack_file = nullptr;        // lex.backtrack with -b
  // The outputs written under temporary names; a name stays empty for an
  // output that is not written, goes to standard output or is written
  // directly (a device, a FIFO, a terminal).
  TemporaryFile code_temporary;
  TemporaryFile header_temporary;
  TemporaryFile backtrack_temporary;
  // While the definitions section is read, code_file (and header_file when
  // it is the code file) is a memory stream over definitions_text, and the
  // code file proper waits in held_code_file; see note [Code file start] in
  // driver/run.cc. held_code_file is nullptr otherwise.
  FILE* held_code_file = nullptr;
  FILE* held_definitions = nullptr;  // the memory stream, open until drop_held_code
  char* definitions_text = nullptr;  // the memory stream's text, owned
  size_t definitions_size = 0;       // its length once the stream is flushed

  OutputFiles() = default;
  OutputFiles(const OutputFiles&) = delete;
  OutputFiles& operator=(const OutputFiles&) = delete;
  ~OutputFiles();  // closes what is still open and removes every temporary file left
};

// The file routines of the driver (driver/outputs.cc).
// Makes the code file (and a header that is the code file) a memory stream,
// holding the code file back; see note [Code file start] in driver/run.cc.
void hold_code_file(OutputFiles& outputs);
// Gives the code file back to code_file and header_file and flushes the
// memory stream: the text written to it is in definitions_text, of
// definitions_size bytes, until drop_held_code is called. Nothing when no
// code file is held.
void release_code_file(OutputFiles& outputs);
// Closes the memory stream and frees its text; the code file is given back
// if it was still held.
void drop_held_code(OutputFiles& outputs);
// Ends the writing of the action file and opens it again for reading.
void reopen_action_file_for_reading(OutputFiles& outputs);
// Opens the output `path` for writing as note [Safe outputs] says: a regular
// file or a new name under a temporary name recorded in `temporary`, anything
// else directly. nullptr when it cannot be created (errno says why).
FILE* open_output_file(const char* path, TemporaryFile& temporary);
// Creates a file from a mkstemp template (owner-only, a fresh name) and
// enters its name in the registry; the descriptor, or -1.
int create_temporary_file(std::string name_template, TemporaryFile& temporary);
// Renames a written temporary file over its final name; false when that fails.
bool commit_temporary_file(TemporaryFile& temporary);
// Removes a temporary file that is still there; false when the unlink failed.
bool remove_temporary_file(TemporaryFile& temporary);
// Whether two output names lead to one file: the same device and inode where
// both exist, the same resolved name where neither does.
bool same_output_file(const char* first, const char* second);
// The file mode creation mask, read without changing it where the system allows.
unsigned current_umask();

#endif  // GORM_DRIVER_OUTPUTS_H
