// Section copying of the skeletons and the action file, #line directives and
// the scanner name; the copier's positions and the name are the SkeletonCopier.
// Interface: copy_action_section, copy_code_skeleton_section, the two with a
// LineHook (copy_action_section_seen, copy_code_skeleton_section_seen),
// copy_header_skeleton_section, emit_line_directive, set_scanner_name.
#include <sys/types.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "driver/report.h"
#include "writer/writer.h"

namespace {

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

// Whether the header output is a file of its own (-h), not the code file.
bool separate_header(const OutputFiles& outputs) {
  return outputs.header_file != nullptr && outputs.header_file != outputs.code_file;
}

int next_continuation_state(int state, int c) {
  if (c == '\\') return AFTER_BACKSLASH;
  if (c == '\n' && state == AFTER_BACKSLASH) return CONTINUED_LINE;
  if (c == '%' && state == CONTINUED_LINE) return CONTINUED_LINE;
  return 0;
}

// The continuation state after a line that does not end a section (text[0
// .. length - 1], its newline last if it has one). Inside such a line only
// its last two characters decide: no state before the line survives its
// first character, since the line starts after a newline or a section end.
int continuation_after_line(const char* text, size_t length) {
  char last = text[length - 1];
  if (last == '\\') return AFTER_BACKSLASH;
  if (last == '\n' && length >= 2 && text[length - 2] == '\\') return CONTINUED_LINE;
  return 0;
}

[[noreturn]] void report_early_substitution(FILE* message_stream, FILE* output, const int* line,
                                            const char* name) {
  fputs("@Undefined_name@", output);
  if (line != nullptr && name != nullptr)
    fprintf(message_stream, "bad skeleton: %s, line %d\n", name, *line);
  report_fatal("@ found in skeleton before %%name \n");
}

// One line of a source at a time, its newline included (none at the end of
// a source that lacks it). The buffer is the reader's and freed with it, also
// when a failure ends the run while a line is held.
struct LineReader {
  char* text = nullptr;
  size_t capacity = 0;
  LineReader() = default;
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;
  ~LineReader() { free(text); }
  // The length of the line read, or -1 at the end of the input.
  ssize_t read(FILE* input) { return getline(&text, &capacity, input); }
};

// Whether a line of the action file (text[0 .. length - 1]) is the mark
// that ends its first section.
bool is_action_section_end(const char* text, size_t length) {
  size_t text_length = strlen(ACTION_SECTION_TEXT);
  return length == text_length + 1 && text[0] == ACTION_SECTION_MARK &&
         memcmp(text + 1, ACTION_SECTION_TEXT, text_length) == 0;
}

// A section-ending line (text[0 .. length - 1], its mark first) written as a
// comment without its mark and its newline. The comment keeps a backslash
// continuation alive.
void write_section_end_comment(FILE* output, const char* text, size_t length, int state) {
  if (length > 0 && text[length - 1] == '\n') --length;
  fputs("/* ", output);
  fwrite(text + 1, 1, length - 1, output);
  fprintf(output, " */ %s\n", state == CONTINUED_LINE ? "\\" : "");
}

// note [Section copying]
// A source is copied one section at a time. In a skeleton a line whose
// first character is "%" ends a section, in the action file (whose code
// lines may start with "%") only its mark line does (see
// ACTION_SECTION_MARK); the line becomes a comment of its text after the
// first character; the end of the input also ends
// one, so copying past it yields empty sections. Skeleton text gets every "@"
// replaced by the scanner name, and a #line directive naming the skeleton line
// that follows, so the compiler reports positions in the skeleton. The
// continuation state remembers, across calls, that the line before a
// section end was continued with a backslash: the comment then carries the
// continuation on, and the next section starts without a directive, which
// cannot stand inside a continued line. A source without a line counter or
// file name (the action file) gets no directives. The source is read a line
// at a time and written in runs of the line between the "@"s: the skeletons
// are copied into every scanner, so a character at a time through stdio
// would be most of the cost of generating a small one.
void copy_skeleton_section(SkeletonCopier& copier, const CommandLine& command_line, FILE* input,
                           FILE* output, int* line, const char* name, int substitute, int* state,
                           bool action_file, LineHook* hook = nullptr) {
  if (command_line.opt_line_directives && line != nullptr && name != nullptr &&
      *state != CONTINUED_LINE)
    write_line_directive(output, *line, name);
  if (input == nullptr) return;
  LineReader reader;
  ssize_t read_length;
  long offset = hook != nullptr ? ftell(input) : 0;  // where the next line starts
  while ((read_length = reader.read(input)) > 0) {
    const char* text = reader.text;
    size_t length = static_cast<size_t>(read_length);
    bool section_end = action_file ? is_action_section_end(text, length) : text[0] == '%';
    if (hook != nullptr && !section_end) hook->before_line(output, offset, text, length);
    if (offset >= 0) offset += static_cast<long>(length);
    if (section_end) {
      *state = next_continuation_state(*state, '%');
      write_section_end_comment(output, text, length, *state);
      if (line != nullptr) ++*line;
      return;
    }
    *state = continuation_after_line(text, length);
    size_t written = 0;  // text[0 .. written - 1] is out
    const char* at;
    while (substitute &&
           (at = static_cast<const char*>(memchr(text + written, '@', length - written)))) {
      size_t i = static_cast<size_t>(at - text);
      fwrite(text + written, 1, i - written, output);
      written = i + 1;
      if (copier.scanner_name_set_count == 0)
        report_early_substitution(copier.message_stream, output, line, name);
      fputs(copier.scanner_name, output);
    }
    fwrite(text + written, 1, length - written, output);
    if (line != nullptr && text[length - 1] == '\n') ++*line;
  }
}

}  // namespace

void copy_action_section(SkeletonCopier& copier, const CommandLine& command_line,
                         const OutputFiles& outputs) {
  copy_skeleton_section(copier, command_line, outputs.action_file, outputs.code_file, nullptr,
                        nullptr, 0, &copier.action_continuation, true);
}

void copy_action_section_seen(SkeletonCopier& copier, const CommandLine& command_line,
                              const OutputFiles& outputs, LineHook& hook) {
  copy_skeleton_section(copier, command_line, outputs.action_file, outputs.code_file, nullptr,
                        nullptr, 0, &copier.action_continuation, true, &hook);
}

void copy_code_skeleton_section(SkeletonCopier& copier, const CommandLine& command_line,
                                const OutputFiles& outputs) {
  copy_skeleton_section(copier, command_line, outputs.skeleton_file, outputs.code_file,
                        &copier.code_skeleton_line, command_line.skeleton_path, 1,
                        &copier.code_continuation, false);
}

void copy_code_skeleton_section_seen(SkeletonCopier& copier, const CommandLine& command_line,
                                     const OutputFiles& outputs, LineHook& hook) {
  copy_skeleton_section(copier, command_line, outputs.skeleton_file, outputs.code_file,
                        &copier.code_skeleton_line, command_line.skeleton_path, 1,
                        &copier.code_continuation, false, &hook);
}

void copy_header_skeleton_section(SkeletonCopier& copier, const CommandLine& command_line,
                                  const OutputFiles& outputs) {
  copy_skeleton_section(copier, command_line, outputs.header_skeleton_file, outputs.header_file,
                        &copier.header_skeleton_line, command_line.header_skeleton_path, 1,
                        &copier.header_continuation, false);
}

void emit_line_directive(FILE* output, const CommandLine& command_line,
                         const SpecPosition& position) {
  if (command_line.opt_line_directives && position.input_file_name != nullptr)
    write_line_directive(output, position.input_line_number, position.input_file_name);
}

// Fixes the scanner name: `name` cut at SCANNER_NAME_MAX characters, or the
// current one ("lex" unless set before) when it is nullptr. Then writes the header's
// defines that depend on the name and the first section of the header
// skeleton. Whether and when to call it is the reader's decision: once, at
// %name, the first %define or the end of the definitions section; the reader
// also writes the remark on an assumed name and refuses a second %name.
void set_scanner_name(SkeletonCopier& copier, const CommandLine& command_line,
                      const OutputFiles& outputs, const char* name) {
  if (name != nullptr) {
    size_t length = strnlen(name, SCANNER_NAME_MAX);
    memcpy(copier.scanner_name, name, length);
    copier.scanner_name[length] = '\0';
  }
  copier.scanner_name_set_count = 1;
  if (command_line.opt_debug_scanner)
    fprintf(outputs.header_file, "#define YY_%s_GORM_DEBUG\n", copier.scanner_name);
  fprintf(outputs.header_file, "#define YY_%s_CHAR unsigned char\n", copier.scanner_name);
  copy_header_skeleton_section(copier, command_line, outputs);
}

// note [Define lines]
// The code file's start needs the %define lines before anything of the
// skeleton (the interface depends on CLASS, EXTERN_C ...), but they are read
// while the code file is held. So each is recorded as it is read, with its
// #line directive, and start_code_file writes the record first; a separate
// header gets the lines where they are read, as before.
void begin_define_line(SkeletonCopier& copier, const CommandLine& command_line,
                       const OutputFiles& outputs, const SpecPosition& position,
                       const unsigned char* word, int length) {
  char* text = nullptr;
  size_t size = 0;
  FILE* line = open_memstream(&text, &size);
  if (line == nullptr) report_fatal("dynamic memory failure recording a macro line");
  emit_line_directive(line, command_line, position);
  fprintf(line, "#define YY_%s_", copier.scanner_name);
  fwrite(word, 1, static_cast<size_t>(length), line);
  fputc(' ', line);
  fclose(line);
  add_define_text(copier, outputs, reinterpret_cast<const unsigned char*>(text),
                  static_cast<int>(size));
  free(text);
}

void add_define_text(SkeletonCopier& copier, const OutputFiles& outputs, const unsigned char* text,
                     int length) {
  if (length <= 0) return;
  copier.define_lines.append(reinterpret_cast<const char*>(text), static_cast<size_t>(length));
  if (separate_header(outputs)) fwrite(text, 1, static_cast<size_t>(length), outputs.header_file);
}

// note [Interface section]
// The interface that does not depend on the definitions section's code (the
// buffer type, the C interface but the scanning routine) is one section of
// the header skeleton. The code file takes it before that code, so that the
// code may use it; a separate header takes it too (the code file includes
// that header later: a guard in the section keeps it from being compiled
// twice). The section is copied once, into memory, and written to both.
void copy_interface_section(SkeletonCopier& copier, const CommandLine& command_line,
                            const OutputFiles& outputs) {
  char* text = nullptr;
  size_t size = 0;
  FILE* memory = open_memstream(&text, &size);
  if (memory == nullptr) report_fatal("dynamic memory failure copying the interface");
  copy_skeleton_section(copier, command_line, outputs.header_skeleton_file, memory,
                        &copier.header_skeleton_line, command_line.header_skeleton_path, 1,
                        &copier.header_continuation, false);
  fclose(memory);
  fwrite(text, 1, size, outputs.code_file);
  if (separate_header(outputs)) fwrite(text, 1, size, outputs.header_file);
  free(text);
}

// note [Option macros]
// The runtime choices of %option lines reach the skeletons as macros named
// YY_<name>_GORM_<WORD>, one per choice that differs from the default: the
// skeletons test them with #ifdef. A scanner with every default gets none.
namespace {
struct OptionMacro {
  int CommandLine::*setting;
  int when;          // the value that writes the macro
  const char* word;  // YY_<name>_GORM_<word>
};
const OptionMacro OPTION_MACROS[] = {
    {&CommandLine::opt_yylineno, 1, "LINENO"},
    {&CommandLine::opt_stack, 1, "STACK"},
    {&CommandLine::opt_yywrap, 0, "NO_WRAP"},
    {&CommandLine::opt_input, 0, "NO_INPUT"},
    {&CommandLine::opt_unput, 0, "NO_UNPUT"},
    {&CommandLine::opt_main, 1, "MAIN"},
    {&CommandLine::opt_yyalloc, 0, "USER_ALLOC"},
    {&CommandLine::opt_yyrealloc, 0, "USER_REALLOC"},
    {&CommandLine::opt_yyfree, 0, "USER_FREE"},
    {&CommandLine::opt_yytext_array, 1, "TEXT_ARRAY"},
    {&CommandLine::opt_reentrant, 1, "REENTRANT"},
    {&CommandLine::opt_bison_bridge, 1, "BISON_BRIDGE"},
    {&CommandLine::opt_bison_locations, 1, "BISON_LOCATIONS"},
};
}  // namespace

void write_option_macros(FILE* output, const CommandLine& settings, const SkeletonCopier& copier) {
  for (const OptionMacro& macro : OPTION_MACROS)
    if (settings.*macro.setting == macro.when)
      fprintf(output, "#define YY_%s_GORM_%s 1\n", copier.scanner_name, macro.word);
}
