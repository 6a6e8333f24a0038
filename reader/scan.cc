// The specification scanner: the input files read one after another, the
// input position shared with the diagnostics, and the reader state the run
// sequence resets. Interface: open_spec_input, advance_input_file.
#include "gormdefs.h"

const char* input_file_name = nullptr;
int input_line_number = 1;
int section_number = 1;
int bar_action_seen = 0;
int remaining_input_count = 0;
char** remaining_input_files = nullptr;
int* translation_table = nullptr;
int translation_class_count = 0;

namespace {
FILE* spec_input = nullptr;  // the specification file being read
}

void open_spec_input(const char* path) {
  if (path == nullptr) {
    input_file_name = "<stdin>";
    spec_input = stdin;
    return;
  }
  input_file_name = path;
  spec_input = fopen(path, "r");
  if (spec_input == nullptr) report_error_str("can't open %s", path);
}

int advance_input_file() {
  if (--remaining_input_count <= 0) return 0;
  ++remaining_input_files;
  open_spec_input(remaining_input_files[0]);
  return 1;
}
