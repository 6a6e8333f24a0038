// Section copying of the skeletons and the action file, #line directives and
// the scanner name. Interface: copy_action_section, copy_code_skeleton_section,
// copy_header_skeleton_section, emit_line_directive, set_scanner_name.
#include <cstring>

#include "gormdefs.h"

char scanner_name[SCANNER_NAME_MAX + 1] = "lex";
int scanner_name_set_count = 0;

namespace {

// Per-source copy state: the skeleton line read next, and whether the last
// line copied was continued with a backslash (see note [Section copying]).
int code_skeleton_line = 1;
int header_skeleton_line = 1;
int code_continuation = 0;
int header_continuation = 0;
int action_continuation = 0;

constexpr int AFTER_BACKSLASH = -1;
constexpr int CONTINUED_LINE = 1;

// A file name inside the quotes of a directive: quote and backslash escaped,
// printable characters as they are, every other byte as three octal digits,
// so that no name can end the directive early or break its line.
void write_directive_file_name(FILE* output, const char* name) {
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p) {
    if (*p == '"' || *p == '\\')
      fprintf(output, "\\%c", *p);
    else if (*p >= 32 && *p <= 126)
      fputc(*p, output);
    else
      fprintf(output, "\\%03o", *p);
  }
}

void write_line_directive(FILE* output, int line, const char* name) {
  fprintf(output, "#line %d \"", line);
  write_directive_file_name(output, name);
  fprintf(output, "\"\n");
}

int next_continuation_state(int state, int c) {
  if (c == '\\') return AFTER_BACKSLASH;
  if (c == '\n' && state == AFTER_BACKSLASH) return CONTINUED_LINE;
  if (c == '%' && state == CONTINUED_LINE) return CONTINUED_LINE;
  return 0;
}

[[noreturn]] void report_early_substitution(FILE* output, const int* line, const char* name) {
  fputs("@Undefined_name@", output);
  if (line != nullptr && name != nullptr)
    fprintf(error_stream, "bad skeleton: %s, line %d\n", name, *line);
  report_fatal("@ found in skeleton before %%name \n");
}

// The rest of a section-ending line, written as a comment; the newline is
// consumed. The comment keeps a backslash continuation alive.
void write_section_end_comment(FILE* input, FILE* output, int state) {
  fputs("/* ", output);
  int c;
  while ((c = getc(input)) != EOF && c != '\n') fputc(c, output);
  fprintf(output, " */ %s\n", state == CONTINUED_LINE ? "\\" : "");
}

// note [Section copying]
// A source is copied one section at a time. A line whose first character is
// "%" ends a section and becomes a comment; the end of the input also ends
// one, so copying past it yields empty sections. Skeleton text gets every "@"
// replaced by the scanner name, and a #line directive naming the skeleton line
// that follows, so the compiler reports positions in the skeleton. The
// continuation state remembers, across calls, that the line before a
// section end was continued with a backslash: the comment then carries the
// continuation on, and the next section starts without a directive, which
// cannot stand inside a continued line. A source without a line counter or
// file name (the action file) gets no directives.
void copy_skeleton_section(FILE* input, FILE* output, int* line, const char* name, int substitute,
                           int* state) {
  if (options.opt_line_directives && line != nullptr && name != nullptr && *state != CONTINUED_LINE)
    write_line_directive(output, *line, name);
  if (input == nullptr) return;
  int column = 0;
  int c;
  while ((c = getc(input)) != EOF) {
    ++column;
    *state = next_continuation_state(*state, c);
    if (c == '@' && substitute) {
      if (scanner_name_set_count == 0) report_early_substitution(output, line, name);
      fputs(scanner_name, output);
    } else if (c == '\n') {
      fputc(c, output);
      column = 0;
      if (line != nullptr) ++*line;
    } else if (c == '%' && column == 1) {
      write_section_end_comment(input, output, *state);
      if (line != nullptr) ++*line;
      return;
    } else {
      fputc(c, output);
    }
  }
}

}  // namespace

void copy_action_section() {
  copy_skeleton_section(files.action_file, files.code_file, nullptr, nullptr, 0,
                        &action_continuation);
}

void copy_code_skeleton_section() {
  copy_skeleton_section(files.skeleton_file, files.code_file, &code_skeleton_line,
                        options.skeleton_path, 1, &code_continuation);
}

void copy_header_skeleton_section() {
  copy_skeleton_section(files.header_skeleton_file, files.header_file, &header_skeleton_line,
                        options.header_skeleton_path, 1, &header_continuation);
}

void emit_line_directive(FILE* output) {
  if (options.opt_line_directives && input_file_name != nullptr)
    write_line_directive(output, input_line_number, input_file_name);
}

// Fixes the scanner name once: from %name, or the default at the first
// %define or at the end of the definitions section. Then writes the defines
// that depend on the name and the first section of the header skeleton.
void set_scanner_name(const char* name) {
  if (name == nullptr) {
    if (scanner_name_set_count != 0) return;
    scanner_name_set_count = 1;
    fprintf(error_stream, "No %%name given before line %d . Assuming %%name %s\n",
            input_line_number, scanner_name);
  } else {
    if (scanner_name_set_count != 0) {
      report_syntax_error("Multiple %%name declaration");
      return;
    }
    size_t length = strnlen(name, SCANNER_NAME_MAX);
    memcpy(scanner_name, name, length);
    scanner_name[length] = '\0';
    ++scanner_name_set_count;
  }
  fprintf(files.code_file, "#define YY_%s_GORM_SCANNER\n", scanner_name);
  if (options.opt_debug_scanner)
    fprintf(files.header_file, "#define YY_%s_GORM_DEBUG\n", scanner_name);
  fprintf(files.header_file, "#define YY_%s_CHAR unsigned char\n", scanner_name);
  copy_header_skeleton_section();
}

// The copier's positions and the name as they are before a run; a run never
// calls this (its state lasts the whole run), the unit tests and
// reset_run_state do.
void reset_skeleton_state() {
  code_skeleton_line = header_skeleton_line = 1;
  code_continuation = header_continuation = action_continuation = 0;
  strcpy(scanner_name, "lex");
  scanner_name_set_count = 0;
}
