// The array writer: the one text layout of every integer array in the
// generated scanner, and the headers that open those arrays. Interface:
// emit_entry, flush_entries_line, end_table, emit_transition_pair,
// begin_full_table, emit_full_table_row and the *_ARRAY_HEADER formats; the
// writer's position in the array being written is the ArrayWriter.
#include "writer/writer.h"

const char* const SHORT_ARRAY_HEADER = "static const short int %s[%d] =\n    {   0,\n";
const char* const LONG_ARRAY_HEADER = "static const long int %s[%d] =\n    {   0,\n";
const char* const STATE_ARRAY_HEADER = "static const yy_state_type %s[%d] =\n    {   0,\n";
const char* const TYPED_ARRAY_HEADER = "static const %s %s[%d] =\n    {   0,\n";
const char* const CHAR_ARRAY_HEADER = "static const YY_CHAR %s[%d] =\n    {   0,\n";
const char* const FULL_TABLE_HEADER = "static short int yy_nxt[][%d] =\n    {\n";
const char* const FAST_TABLE_HEADER =
    "static const struct yy_trans_info yy_transition[%d] =\n    {\n";
const char* const START_STATE_LIST_HEADER =
    "static const struct yy_trans_info *yy_start_state_list[%d] =\n    {\n";

namespace {

constexpr int ENTRIES_PER_LINE = 10;
constexpr int LINES_PER_GROUP = 10;
constexpr int PAIR_COLUMNS = 15;
constexpr int PAIR_LINE_LIMIT = 75;

// Writes `value` right-aligned in at least `width` columns, as "%*d" would:
// full tables run to millions of elements, and formatting them through
// fprintf took most of the run.
void write_padded(FILE* out, int value, int width) {
  char text[24];
  char* end = text + sizeof text;
  char* p = end;
  unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  do {
    *--p = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) *--p = '-';
  while (end - p < width) *--p = ' ';
  fwrite(p, 1, static_cast<size_t>(end - p), out);
}

}  // namespace

// note [Array layout]
//
// Elements are written ten to a line, each in five columns, the first after a
// four-blank indent and the others after a comma; a line that is followed by
// another element ends with a comma, so the last element of an array has
// none. Every tenth line of an array is followed by a blank line. The fast
// table's verify/next pairs are written five to a line instead, each ending
// with its own comma; its line count is not reset at a line break, so a blank
// line follows every tenth line since the last end_table.

void flush_entries_line(ArrayWriter& arrays) {
  fputc('\n', arrays.out);
  if (++arrays.lines_in_group >= LINES_PER_GROUP) {
    fputc('\n', arrays.out);
    arrays.lines_in_group = 0;
  }
  arrays.entries_on_line = 0;
}

// See note [Array layout].
void emit_entry(ArrayWriter& arrays, int value) {
  if (arrays.entries_on_line >= ENTRIES_PER_LINE) {
    fputc(',', arrays.out);
    flush_entries_line(arrays);
  }
  fputs(arrays.entries_on_line == 0 ? "    " : ",", arrays.out);
  ++arrays.entries_on_line;
  write_padded(arrays.out, value, 5);
}

void end_table(ArrayWriter& arrays) {
  if (arrays.entries_on_line > 0) flush_entries_line(arrays);
  fputs("    } ;\n\n", arrays.out);
  arrays.lines_in_group = 0;
  arrays.entries_on_line = 0;
}

// See note [Array layout].
void emit_transition_pair(ArrayWriter& arrays, int verify, int next) {
  write_padded(arrays.out, verify, 7);
  fputs(", ", arrays.out);
  write_padded(arrays.out, next, 5);
  fputc(',', arrays.out);
  arrays.entries_on_line += PAIR_COLUMNS;
  if (arrays.entries_on_line < PAIR_LINE_LIMIT) return;
  fputc('\n', arrays.out);
  if (++arrays.lines_in_group % LINES_PER_GROUP == 0) fputc('\n', arrays.out);
  arrays.entries_on_line = 0;
}

// note [Full transition table]
//
// The full table is one flat initializer of rows `width` wide: row 0 of
// zeros, then one row per DFA state in state order, written as each state is
// finished. Between rows both writer counters are set to their limits, so the
// next element ends the line with a comma and adds a blank line: every row
// starts on a fresh line after a blank line. Column 0 of a row is the move on
// the end-of-buffer symbol; column k is the move on class k, or minus the
// row's own state where there is none, which stops the generated matcher.

static void end_full_table_row(ArrayWriter& arrays) {
  arrays.entries_on_line = ENTRIES_PER_LINE;
  arrays.lines_in_group = LINES_PER_GROUP;
}

// Writes the header and the all-zero row of state 0; see note [Full transition table].
void begin_full_table(ArrayWriter& arrays, int width) {
  fprintf(arrays.out, FULL_TABLE_HEADER, width);
  for (int k = 0; k < width; ++k) emit_entry(arrays, 0);
  end_full_table_row(arrays);
}

// Writes state s's row from its transition vector (classes 1 .. width - 1);
// see note [Full transition table].
void emit_full_table_row(ArrayWriter& arrays, const int* vector, int s, int width,
                         int end_buffer_state) {
  emit_entry(arrays, s == end_buffer_state ? -s : end_buffer_state);
  for (int k = 1; k < width; ++k) emit_entry(arrays, vector[k] != 0 ? vector[k] : -s);
  end_full_table_row(arrays);
}
