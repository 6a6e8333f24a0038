// The writer stage: the skeleton copier (sections of the code and header
// skeletons and of the action file, #line directives, the scanner name), the
// array writer (the text layout of every table), the table generators and
// the generated matcher code, assembled into the code file. The writers only
// write outputs: every store they read is finished before they run.
// Interface: the routines at the end of this header.
#ifndef GORM_WRITER_WRITER_H
#define GORM_WRITER_WRITER_H

#include <cstdio>
#include <string>

#include "compress/compress.h"
#include "dfa/dfa.h"
#include "driver/options.h"
#include "driver/outputs.h"
#include "driver/report.h"
#include "machines/machines.h"
#include "reader/reader.h"

// Formats of the array headers (name and element count; all but the full and
// fast tables also write element 0).
extern const char* const SHORT_ARRAY_HEADER;       // "short int" array: name, count
extern const char* const STATE_ARRAY_HEADER;       // yy_state_type array: name, count
extern const char* const TYPED_ARRAY_HEADER;       // element type, name, count
extern const char* const CHAR_ARRAY_HEADER;        // YY_CHAR array: name, count
extern const char* const FULL_TABLE_HEADER;        // yy_nxt[][width]: width
extern const char* const WIDE_FULL_TABLE_HEADER;   // the same of int elements: width
extern const char* const FAST_TABLE_HEADER;        // yy_transition: count
extern const char* const START_STATE_LIST_HEADER;  // yy_start_state_list: count

// The array writer's position in the table being written (writer/array.cc).
struct ArrayWriter {
  FILE* out = nullptr;      // the code file
  int entries_on_line = 0;  // elements on the current line
  int lines_in_group = 0;   // lines since the last blank line
};

constexpr int SCANNER_NAME_MAX = 255;  // longest scanner name; a longer %name is cut

// The skeleton copier's positions and the scanner name (writer/skel.cc).
struct SkeletonCopier {
  // Per-source copy state: the skeleton line read next, and whether the last
  // line copied was continued with a backslash (see note [Section copying]).
  int code_skeleton_line = 1;
  int header_skeleton_line = 1;
  int code_continuation = 0;
  int header_continuation = 0;
  int action_continuation = 0;
  char scanner_name[SCANNER_NAME_MAX + 1] = "lex";  // replaces "@" in the skeletons
  int scanner_name_set_count = 0;                   // 0 until the scanner name is fixed, then 1
  // The %define lines read so far, each with its #line directive, for the
  // code file's start (see note [Define lines]).
  std::string define_lines;
  // Where the remark on a skeleton that uses "@" before the name is fixed
  // goes: the run's message stream (Diagnostics::stream), set by the driver.
  FILE* message_stream = stderr;
};

// Indented lines of generated code (writer/gen.cc): level n is n * 4
// columns, eight columns written as a tab.
struct CodeWriter {
  FILE* out = nullptr;  // the code file
  int code_indent = 0;  // level of the next indented line
};

// Every store of the writer stage.
struct Writer {
  ArrayWriter arrays;
  SkeletonCopier skeleton;
  CodeWriter code;
  bool blocked_actions = false;  // the actions go in blocks (writer/dispatch.cc)
};

// The two flags of the accepting lists of a scanner with variable trailing
// context, chosen for the run from its rule count (see note [Trailing masks]
// in writer/gen_tables.cc): `trailing` marks an entry of a variable
// trailing-context rule, `head` the entry of such a rule's head.
struct TrailingMasks {
  int trailing = 0;
  int head = 0;
};

// What writing the scanner reads: every finished store of the run.
struct ScannerSource {
  const Switches& switches;
  const EquivalenceClasses& ecs;
  const RuleTable& rules;
  const StartConditionTable& conditions;
  const SpecPosition& position;
  const DfaStore& dfa;
  const TableStore& tables;
  const OutputFiles& outputs;  // the action file is open for reading
  const Diagnostics& diag;
};

// ------------------------------------------------------------ writer/skel.cc
// The next section of the action file, the code skeleton or the header
// skeleton, to the code file (the header file for the header skeleton); see
// note [Section copying]. A "@" before the name is fixed is a fatal error.
void copy_action_section(SkeletonCopier& copier, const CommandLine& command_line,
                         const OutputFiles& outputs);
// Sees every line of a section before it is copied (the section's ending
// line aside): `offset` is where the line starts in its source; the hook may
// write to `output` first. Where the source's position cannot be read, every
// offset is -1.
struct LineHook {
  virtual void before_line(FILE* output, long offset, const char* text, size_t length) = 0;

 protected:
  ~LineHook() = default;
};
// copy_action_section and copy_code_skeleton_section with every line shown
// to `hook`.
void copy_action_section_seen(SkeletonCopier& copier, const CommandLine& command_line,
                              const OutputFiles& outputs, LineHook& hook);
void copy_code_skeleton_section_seen(SkeletonCopier& copier, const CommandLine& command_line,
                                     const OutputFiles& outputs, LineHook& hook);
void copy_code_skeleton_section(SkeletonCopier& copier, const CommandLine& command_line,
                                const OutputFiles& outputs);
void copy_header_skeleton_section(SkeletonCopier& copier, const CommandLine& command_line,
                                  const OutputFiles& outputs);
// A #line directive naming the specification at `position` (none with -L or
// without a file name).
void emit_line_directive(FILE* output, const CommandLine& command_line,
                         const SpecPosition& position);
// Fixes the scanner name (nullptr keeps the current one, "lex" by default; a
// longer name is cut at SCANNER_NAME_MAX), sets scanner_name_set_count to 1
// and writes the header's defines that depend on the name and the first
// section of the header skeleton. The reader decides when: once, at %name, the first
// %define or the end of section 1; the remark on an assumed name and the
// error on a second %name are the reader's.
void set_scanner_name(SkeletonCopier& copier, const CommandLine& command_line,
                      const OutputFiles& outputs, const char* name);

// A %define line of the definitions section: "#define YY_<name>_<word> "
// after its #line directive, then the value's text as it is read. Both are
// recorded in define_lines and written to the header output when it is a
// separate file (see note [Define lines]).
void begin_define_line(SkeletonCopier& copier, const CommandLine& command_line,
                       const OutputFiles& outputs, const SpecPosition& position,
                       const unsigned char* word, int length);
void add_define_text(SkeletonCopier& copier, const OutputFiles& outputs, const unsigned char* text,
                     int length);
// The next header-skeleton section (the interface the definitions section's
// code may use) to the code file, and to the header when it is a separate
// file; see note [Interface section].
void copy_interface_section(SkeletonCopier& copier, const CommandLine& command_line,
                            const OutputFiles& outputs);

// The macros that carry the run's runtime choices (the %option words that
// change the scanner's code) into the code file; written once the
// definitions section has been read and the scanner name is fixed, before
// the first code-skeleton section. Writes nothing when every choice has its
// default, so such a scanner is what it always was.
void write_option_macros(FILE* output, const CommandLine& settings, const SkeletonCopier& copier);

// ------------------------------------------------------------ writer/array.cc
void emit_entry(ArrayWriter& arrays, int value);
void flush_entries_line(ArrayWriter& arrays);
void end_table(ArrayWriter& arrays);
void emit_transition_pair(ArrayWriter& arrays, int verify, int next);
void begin_full_table(ArrayWriter& arrays, int width);  // header and state 0's row
void begin_full_table_rows(ArrayWriter& arrays, int width);  // state 0's row alone
// The header of a full table whose state numbers go up to largest_state:
// short elements while they hold it, else int.
void write_full_table_header(FILE* out, int width, int largest_state);
// State s's row; `end_buffer_state` is the DFA's.
void emit_full_table_row(ArrayWriter& arrays, const int* vector, int s, int width,
                         int end_buffer_state);

// ------------------------------------------------------------ writer/gen_tables.cc
// The data tables of the generated scanner, formatted from the finished
// stores through the array writer; with -T the dumps go to the message stream.
// They write, in turn: yy_ec; the full table's yy_accept and yy_ec; the
// compressed tables yy_acclist .. yy_chk; the fast table's yy_transition,
// yy_start_state_list and yy_ec.
void emit_equivalence_table(const ScannerSource& source, ArrayWriter& arrays);
void emit_full_accept_table(const ScannerSource& source, ArrayWriter& arrays);
// yy_accept alone: the lowest accepting number of every state (the full
// table's and the code matcher's).
void emit_accept_number_table(const ScannerSource& source, ArrayWriter& arrays);
// The element type of an array of values 0 .. largest_value that was always
// "short int": that while the values fit, "int" past.
const char* short_element_type(int largest_value);
void emit_compressed_tables(const ScannerSource& source, const TrailingMasks& masks,
                            ArrayWriter& arrays);
// The masks of a scanner whose largest accepting number (the end-of-buffer
// action) is `largest_accepting_number`.
TrailingMasks choose_trailing_masks(int largest_accepting_number);
TrailingMasks choose_trailing_masks(const RuleTable& rules);
// Accepting number `e` of the DFA as the scanner writes it: a head carries
// the run's head flag in place of HEAD_ACCEPT_FLAG.
int scanner_accepting_number(const TrailingMasks& masks, int e);
void emit_fast_tables(const ScannerSource& source, ArrayWriter& arrays);

// ------------------------------------------------------------ writer/gen.cc
// Lines of generated code at code.code_indent, and the fragments of the
// matching engine, each written at code_indent and leaving it as found
// (emit_backtrack_action sets it to 0 when it writes the back-up case).
void write_indent(CodeWriter& code);
void indent_line(CodeWriter& code, const char* text);
void indent_line_with_arg(CodeWriter& code, const char* format, const char* text);
void emit_backtrack_check(const ScannerSource& source, CodeWriter& code);
void emit_backtrack_action(const ScannerSource& source, CodeWriter& code);
void emit_action_lookup(const ScannerSource& source, CodeWriter& code);
void emit_compressed_step(const ScannerSource& source, CodeWriter& code, const char* char_expr);
void emit_match_loop(const ScannerSource& source, CodeWriter& code);
void emit_state_step(const ScannerSource& source, CodeWriter& code, int nul_aware);
void emit_nul_step(const ScannerSource& source, CodeWriter& code);
void emit_initial_state(const ScannerSource& source, CodeWriter& code);

// ------------------------------------------------------------ writer/dispatch.cc
// The rule actions of the action file (its second section) into the action
// switch, and the code skeleton's section that holds the switch's end. A
// scanner with thousands of rules gets its actions in blocks inside the
// switch's default case (see note [Blocked dispatch]): copy_rule_actions then
// writes only the jumps to the end-of-file actions, and the section copy
// writes the blocks.
void copy_rule_actions(const ScannerSource& source, Writer& writer);
void copy_action_switch_end(const ScannerSource& source, Writer& writer);

// Writes the code file from the end of section 1 to the start of section 3
// (the driver then has the reader copy section 3); see note [Output assembly].
// The action file must be open for reading in source.outputs.
void assemble_output(const ScannerSource& source, Writer& writer);

#endif  // GORM_WRITER_WRITER_H
