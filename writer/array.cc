// The array writer: the one text layout of every integer array in the
// generated scanner, and the headers that open those arrays. Interface:
// emit_entry, flush_entries_line, end_table, emit_transition_pair,
// begin_full_table, emit_full_table_row and the *_ARRAY_HEADER formats; the
// writer's position in the array being written is the ArrayWriter.
#include "writer/writer.h"

#include <cstdio>
#include <cstring>

const char* const SHORT_ARRAY_HEADER = "static const short int %s[%d] =\n    {   0,\n";
const char* const STATE_ARRAY_HEADER = "static const yy_state_type %s[%d] =\n    {   0,\n";
const char* const TYPED_ARRAY_HEADER = "static const %s %s[%d] =\n    {   0,\n";
const char* const CHAR_ARRAY_HEADER = "static const YY_CHAR %s[%d] =\n    {   0,\n";
const char* const FULL_TABLE_HEADER = "static short int yy_nxt[][%d] =\n    {\n";
const char* const WIDE_FULL_TABLE_HEADER = "static int yy_nxt[][%d] =\n    {\n";
const char* const FAST_TABLE_HEADER =
    "static const struct yy_trans_info yy_transition[%d] =\n    {\n";
const char* const START_STATE_LIST_HEADER =
    "static const struct yy_trans_info *yy_start_state_list[%d] =\n    {\n";

namespace {

constexpr int ENTRIES_PER_LINE = 10;
constexpr int LINES_PER_GROUP = 10;
constexpr int PAIR_COLUMNS = 15;
constexpr int PAIR_LINE_LIMIT = 75;

// note [Element text]
// Full tables run to millions of elements, and writing each one through
// stdio (a separator, the padded number, line breaks: several calls per
// element) took about half of the run. Each call of the writer therefore
// builds its text in an ElementText, which formats integers itself, as "%*d"
// would, and hands the text to the stream when the call ends (or when the
// buffer is nearly full, so a row of any width fits). Compressed tables are
// written an element per call, so the text of one element is reserved at
// once and handed on without an fwrite call.
class ElementText {
 public:
  explicit ElementText(FILE* out) : out_(out) {}
  ElementText(const ElementText&) = delete;
  ElementText& operator=(const ElementText&) = delete;
  ~ElementText() { flush(); }

  // Every put below must follow a reserve that counted its characters: the
  // text of one element or pair is reserved at once, then stored unchecked.
  void reserve(size_t size) {
    if (used_ + size > CAPACITY) flush();
  }
  void put(char c) { text_[used_++] = c; }
  void put(const char* text) {
    for (const char* p = text; *p; ++p) put(*p);
  }
  // `value` right-aligned in at least `width` columns; a wider value takes
  // its own width, at most LARGEST_NUMBER.
  void put_padded(int value, int width) {
    char digits[16];
    char* end = digits + sizeof digits;
    char* p = end;
    unsigned magnitude =
        value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    do {
      *--p = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) *--p = '-';
    size_t length = static_cast<size_t>(end - p);
    for (size_t pad = length; pad < static_cast<size_t>(width); ++pad) put(' ');
    memcpy(text_ + used_, p, length);
    used_ += length;
  }

  static constexpr size_t LARGEST_NUMBER = 11;  // "-2147483648"

 private:
  static constexpr size_t CAPACITY = 8192;
  // A text this short (one element or one pair: most calls) goes into the
  // stream's buffer a character at a time, which costs less than an fwrite
  // call; a longer one in one fwrite.
  static constexpr size_t SHORT_TEXT = 32;

  void flush() {
    if (used_ <= SHORT_TEXT) {
      for (size_t i = 0; i < used_; ++i) putc_unlocked(text_[i], out_);
    } else {
      fwrite(text_, 1, used_, out_);
    }
    used_ = 0;
  }

  FILE* out_;
  size_t used_ = 0;
  char text_[CAPACITY];
};

// The most an element adds: the comma and the line and group ends before it,
// its indent or comma, and its number in five columns or wider.
constexpr size_t LARGEST_ENTRY = 3 + 4 + ElementText::LARGEST_NUMBER;
// The most a pair adds: two numbers, ", " and ",", and a line and group end.
constexpr size_t LARGEST_PAIR = 2 * ElementText::LARGEST_NUMBER + 3 + 2;

// note [Array layout]
//
// Elements are written ten to a line, each in five columns, the first after a
// four-blank indent and the others after a comma; a line that is followed by
// another element ends with a comma, so the last element of an array has
// none. Every tenth line of an array is followed by a blank line. The fast
// table's verify/next pairs are written five to a line instead, each ending
// with its own comma; its line count is not reset at a line break, so a blank
// line follows every tenth line since the last end_table.

// Reserved by the caller: two characters.
void end_line(ArrayWriter& arrays, ElementText& text) {
  text.put('\n');
  if (++arrays.lines_in_group >= LINES_PER_GROUP) {
    text.put('\n');
    arrays.lines_in_group = 0;
  }
  arrays.entries_on_line = 0;
}

void put_entry(ArrayWriter& arrays, ElementText& text, int value) {
  text.reserve(LARGEST_ENTRY);
  if (arrays.entries_on_line >= ENTRIES_PER_LINE) {
    text.put(',');
    end_line(arrays, text);
  }
  text.put(arrays.entries_on_line == 0 ? "    " : ",");
  ++arrays.entries_on_line;
  text.put_padded(value, 5);
}

}  // namespace

void flush_entries_line(ArrayWriter& arrays) {
  ElementText text(arrays.out);
  text.reserve(2);
  end_line(arrays, text);
}

// See note [Array layout].
void emit_entry(ArrayWriter& arrays, int value) {
  ElementText text(arrays.out);
  put_entry(arrays, text, value);
}

void end_table(ArrayWriter& arrays) {
  ElementText text(arrays.out);
  text.reserve(2 + 9);
  if (arrays.entries_on_line > 0) end_line(arrays, text);
  text.put("    } ;\n\n");
  arrays.lines_in_group = 0;
  arrays.entries_on_line = 0;
}

// See note [Array layout].
void emit_transition_pair(ArrayWriter& arrays, int verify, int next) {
  ElementText text(arrays.out);
  text.reserve(LARGEST_PAIR);
  text.put_padded(verify, 7);
  text.put(", ");
  text.put_padded(next, 5);
  text.put(',');
  arrays.entries_on_line += PAIR_COLUMNS;
  if (arrays.entries_on_line < PAIR_LINE_LIMIT) return;
  text.put('\n');
  if (++arrays.lines_in_group % LINES_PER_GROUP == 0) text.put('\n');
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
// The elements are short while every state number fits one, else int; the
// subset construction, which knows the number only at its end, holds the
// rows aside until then (see note [Held full-table rows] in dfa/dfa.cc).

constexpr int FULL_TABLE_SHORT_LIMIT = 32766;  // the largest state number of short rows

static void end_full_table_row(ArrayWriter& arrays) {
  arrays.entries_on_line = ENTRIES_PER_LINE;
  arrays.lines_in_group = LINES_PER_GROUP;
}

// Writes the header and the all-zero row of state 0; see note [Full transition table].
void begin_full_table(ArrayWriter& arrays, int width) {
  fprintf(arrays.out, FULL_TABLE_HEADER, width);
  begin_full_table_rows(arrays, width);
}

void begin_full_table_rows(ArrayWriter& arrays, int width) {
  ElementText text(arrays.out);
  for (int k = 0; k < width; ++k) put_entry(arrays, text, 0);
  end_full_table_row(arrays);
}

// Every element is a state number or its negation.
void write_full_table_header(FILE* out, int width, int largest_state) {
  fprintf(out, largest_state <= FULL_TABLE_SHORT_LIMIT ? FULL_TABLE_HEADER : WIDE_FULL_TABLE_HEADER,
          width);
}

// Writes state s's row from its transition vector (classes 1 .. width - 1);
// see note [Full transition table].
void emit_full_table_row(ArrayWriter& arrays, const int* vector, int s, int width,
                         int end_buffer_state) {
  ElementText text(arrays.out);
  put_entry(arrays, text, s == end_buffer_state ? -s : end_buffer_state);
  for (int k = 1; k < width; ++k) put_entry(arrays, text, vector[k] != 0 ? vector[k] : -s);
  end_full_table_row(arrays);
}
