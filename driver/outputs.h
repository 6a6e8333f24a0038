// The files of a run: the outputs the writers write to, the inputs they copy
// from, and what the clean-up needs to know about them. The driver opens and
// closes them (driver/run.cc); every other stage only writes through the
// streams it is given.
#ifndef GORM_DRIVER_OUTPUTS_H
#define GORM_DRIVER_OUTPUTS_H

#include <sys/types.h>

#include <cstdio>
#include <string>

struct OutputFiles {
  FILE* code_file = nullptr;            // the code file, or standard output with -t
  FILE* header_file = nullptr;          // separate header file, or code_file
  FILE* skeleton_file = nullptr;        // code skeleton, read section by section
  FILE* header_skeleton_file = nullptr; // header skeleton
  FILE* action_file = nullptr;          // temporary action file: written while reading, then read
  std::string action_file_path;         // its unique name, empty until the file exists
  FILE* backtrack_file = nullptr;       // lex.backtrack with -b
  // Identity of the code file this run created, so that a failed run removes
  // that regular file and nothing else (never a device, a FIFO or a file that
  // replaced it meanwhile).
  int code_file_created = 0;
  dev_t code_device = 0;
  ino_t code_inode = 0;
  bool code_regular = false;

  OutputFiles() = default;
  OutputFiles(const OutputFiles&) = delete;
  OutputFiles& operator=(const OutputFiles&) = delete;
  ~OutputFiles();  // closes what is still open and deletes the temporary action file
};

// Ends the writing of the action file and opens it again for reading (driver/run.cc).
void reopen_action_file_for_reading(OutputFiles& outputs);

#endif  // GORM_DRIVER_OUTPUTS_H
