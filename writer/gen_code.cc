// The code matcher (-G): every DFA state's moves written as C code (a switch
// on the byte, or a few range tests where that is shorter), the entry at the
// start states and the resumption in any state, plus the small definitions
// the paths outside the loop read. Interface: emit_code_tables,
// emit_code_match_loop, emit_code_step, emit_code_nul_step (gen_code.h).
#include "writer/gen_code.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdlib>
#include <utility>
#include <vector>

// note [Code matcher]
//
// The code matcher makes the full table's moves and leaves the loop as the
// full table's loop does, so everything after the loop (the action lookup in
// yy_accept, the back-up to the last accepting state at yy_cp + 1, the
// end-of-buffer action, the recomputation at a refill) is the full table's.
//
// Each state s has a label yy_state<s>, entered with yy_cp at the character
// that led there; its code reads the next character with *++yy_cp and goes to
// the label of the target, or jams: yy_current_state = s with yy_cp at the
// character that did not fit, and on to yy_find_action. A NUL is the end of
// the buffer for every state, as the full table's column 0: yy_end_mark takes
// the end-of-buffer state past the NUL, and the end-of-buffer action tells a
// NUL of the input from the end of the text and makes the real NUL move
// through yy_code_step. A state without any move jams at once, without
// reading the character after it (an interactive scanner so never waits for
// it).
//
// A state records itself as the last accepting state only where that can be
// needed: it accepts, and some character leads from it to a state that does
// not (only a non-accepting state backs up, to the last accepting state it
// passed; an accepting successor records itself). The recomputation at a
// refill records every accepting state it passes, as the table scanners do.
//
// Entry: a token starts in a start state, through a switch of the start
// states only; yy_match, where the end-of-buffer action resumes with yy_cp at
// the next character, enters any state through a switch of all of them.
// Both step yy_cp back one place first, which stays inside the buffer: its
// first place holds the character before the text.
//
// Each state's moves are grouped by target; the most common target is the
// default, and the rest are maximal byte ranges. With at most IF_CHAIN_RANGES
// ranges the state tests them in turn, else it has a switch with one case
// list per target (case ranges are an extension of C). The paths outside the
// loop look a move up in yy_code_byte/yy_code_next: each state's byte ranges
// from yy_code_first[s], searched by halves.

namespace {

constexpr int END_MARK_MOVE = -1;    // the move on NUL inside the loop: the end-of-buffer path
constexpr int IF_CHAIN_RANGES = 3;   // the most ranges off the default tested with ifs
constexpr int CASES_PER_LINE = 8;    // case labels on one line of a switch
constexpr int MOVE_TEXT_SIZE = 96;   // room for the text of one move
constexpr int BYTE_TEXT_SIZE = 16;   // room for a byte as a case label

void code_line(CodeWriter& code, const char* format, ...) {
  write_indent(code);
  va_list args;
  va_start(args, format);
  vfprintf(code.out, format, args);
  va_end(args);
  fputc('\n', code.out);
}

void plain_line(FILE* out, const char* text) {
  fputs(text, out);
  fputc('\n', out);
}

// The moves of state s on every byte (0 for none); byte 0 gets the move on a
// NUL of the input.
void state_moves(const ScannerSource& source, int s, int* moves) {
  const DfaStore& dfa = source.dfa;
  const int* row = &dfa.code_rows[static_cast<size_t>(s - 1) * dfa.code_row_width];
  moves[0] = row[source.ecs.nul_class];
  for (int b = 1; b < CHAR_SET_SIZE; ++b) moves[b] = row[std::abs(source.ecs.ec_prev[b])];
}

bool has_moves(const int* moves) {
  for (int b = 0; b < CHAR_SET_SIZE; ++b)
    if (moves[b] != 0) return true;
  return false;
}

// see note [Code matcher]: an accepting state that can lead to one that does not.
bool records_acceptance(const ScannerSource& source, int s, const int* moves) {
  const DfaStore& dfa = source.dfa;
  if (dfa.backtrack_state_count == 0 || dfa.accept[s].number == 0) return false;
  for (int b = 1; b < CHAR_SET_SIZE; ++b)
    if (moves[b] > 0 && dfa.accept[moves[b]].number == 0) return true;
  return false;
}

// The text of a move from state s: to a label, or the jam.
void move_text(int s, int move, char* text) {
  if (move > 0)
    snprintf(text, MOVE_TEXT_SIZE, "goto yy_state%d;", move);
  else if (move == END_MARK_MOVE)
    snprintf(text, MOVE_TEXT_SIZE, "goto yy_end_mark;");
  else
    snprintf(text, MOVE_TEXT_SIZE, "{ yy_current_state = %d; goto yy_find_action; }", s);
}

// A byte as a case label or an operand: letters and digits as characters.
void byte_text(int b, char* text) {
  if (b < 128 && isalnum(b))
    snprintf(text, BYTE_TEXT_SIZE, "'%c'", b);
  else
    snprintf(text, BYTE_TEXT_SIZE, "%d", b);
}

// The test of *yy_cp against bytes lo .. hi, never one that always holds.
void range_test(int lo, int hi, char* text, size_t size) {
  char low[BYTE_TEXT_SIZE], high[BYTE_TEXT_SIZE];
  byte_text(lo, low);
  byte_text(hi, high);
  if (lo == hi)
    snprintf(text, size, "*yy_cp == %s", low);
  else if (lo == 0)
    snprintf(text, size, "*yy_cp <= %s", high);
  else if (hi == CHAR_SET_SIZE - 1)
    snprintf(text, size, "*yy_cp >= %s", low);
  else
    snprintf(text, size, "*yy_cp >= %s && *yy_cp <= %s", low, high);
}

struct Range {
  int lo, hi, move;
};

// The most common move other than the end mark (of equal counts, the one
// of the lowest byte); by_move gets the (move, byte) pairs, sorted.
int default_move(const int* moves, std::vector<std::pair<int, int>>& by_move) {
  by_move.clear();
  for (int b = 0; b < CHAR_SET_SIZE; ++b) by_move.push_back({moves[b], b});
  std::sort(by_move.begin(), by_move.end());
  int best = 0, best_count = 0, best_first = CHAR_SET_SIZE;
  for (size_t i = 0; i < by_move.size();) {
    size_t j = i;
    while (j < by_move.size() && by_move[j].first == by_move[i].first) ++j;
    int count = static_cast<int>(j - i);
    int first = by_move[i].second;
    if (by_move[i].first != END_MARK_MOVE &&
        (count > best_count || (count == best_count && first < best_first))) {
      best = by_move[i].first;
      best_count = count;
      best_first = first;
    }
    i = j;
  }
  return best;
}

void collect_ranges(const int* moves, int fallback, std::vector<Range>& ranges) {
  ranges.clear();
  for (int b = 0; b < CHAR_SET_SIZE; ++b) {
    if (moves[b] == fallback) continue;
    if (!ranges.empty() && ranges.back().hi == b - 1 && ranges.back().move == moves[b])
      ranges.back().hi = b;
    else
      ranges.push_back({b, b, moves[b]});
  }
}

void emit_range_tests(CodeWriter& code, int s, const std::vector<Range>& ranges, int fallback) {
  char test[4 * BYTE_TEXT_SIZE + 32], text[MOVE_TEXT_SIZE];
  code_line(code, "++yy_cp;");
  for (const Range& range : ranges) {
    range_test(range.lo, range.hi, test, sizeof test);
    move_text(s, range.move, text);
    code_line(code, "if ( %s ) %s", test, text);
  }
  move_text(s, fallback, text);
  if (fallback > 0 || fallback == END_MARK_MOVE) {
    code_line(code, "%s", text);
  } else {
    code_line(code, "yy_current_state = %d;", s);
    code_line(code, "goto yy_find_action;");
  }
}

// One case list per move other than the default, in the order of their
// first bytes.
void emit_switch(CodeWriter& code, int s, int fallback,
                 const std::vector<std::pair<int, int>>& by_move) {
  std::vector<std::pair<int, int>> groups;  // (first byte, first index in by_move)
  for (size_t i = 0; i < by_move.size(); ++i)
    if (by_move[i].first != fallback && (i == 0 || by_move[i - 1].first != by_move[i].first))
      groups.push_back({by_move[i].second, static_cast<int>(i)});
  std::sort(groups.begin(), groups.end());
  char text[MOVE_TEXT_SIZE], label[BYTE_TEXT_SIZE];
  code_line(code, "switch ( *++yy_cp )");
  ++code.code_indent;
  code_line(code, "{");
  for (const std::pair<int, int>& group : groups) {
    int move = by_move[static_cast<size_t>(group.second)].first;
    int on_line = 0;
    for (size_t i = static_cast<size_t>(group.second);
         i < by_move.size() && by_move[i].first == move; ++i) {
      if (on_line == 0) write_indent(code);
      byte_text(by_move[i].second, label);
      fprintf(code.out, on_line == 0 ? "case %s:" : " case %s:", label);
      if (++on_line == CASES_PER_LINE) {
        fputc('\n', code.out);
        on_line = 0;
      }
    }
    if (on_line != 0) fputc('\n', code.out);
    ++code.code_indent;
    move_text(s, move, text);
    code_line(code, "%s", text);
    --code.code_indent;
  }
  code_line(code, "default:");
  ++code.code_indent;
  if (fallback > 0 || fallback == END_MARK_MOVE) {
    move_text(s, fallback, text);
    code_line(code, "%s", text);
  } else {
    code_line(code, "yy_current_state = %d;", s);
    code_line(code, "goto yy_find_action;");
  }
  --code.code_indent;
  code_line(code, "}");
  --code.code_indent;
}

// The code of state s; returns whether it goes to yy_end_mark.
bool emit_state(const ScannerSource& source, CodeWriter& code, int s,
                std::vector<std::pair<int, int>>& by_move, std::vector<Range>& ranges) {
  int moves[CHAR_SET_SIZE];
  state_moves(source, s, moves);
  fprintf(code.out, "yy_state%d:\n", s);
  if (!has_moves(moves)) {
    code_line(code, "++yy_cp;");
    code_line(code, "yy_current_state = %d;", s);
    code_line(code, "goto yy_find_action;");
    return false;
  }
  if (records_acceptance(source, s, moves)) {
    code_line(code, "yy_last_accepting_state = %d;", s);
    code_line(code, "yy_last_accepting_cpos = yy_cp;");
  }
  moves[0] = END_MARK_MOVE;
  int fallback = default_move(moves, by_move);
  collect_ranges(moves, fallback, ranges);
  if (static_cast<int>(ranges.size()) <= IF_CHAIN_RANGES)
    emit_range_tests(code, s, ranges, fallback);
  else
    emit_switch(code, s, fallback, by_move);
  return true;
}

// A switch from yy_current_state to the labels of states first .. last
// (the end-of-buffer state has none); any other state goes to `otherwise`.
void emit_dispatch(const ScannerSource& source, CodeWriter& code, int first, int last,
                   const char* otherwise) {
  code_line(code, "switch ( yy_current_state )");
  ++code.code_indent;
  code_line(code, "{");
  for (int s = first; s <= last; ++s)
    if (s != source.dfa.end_buffer_state) code_line(code, "case %d: goto yy_state%d;", s, s);
  code_line(code, "default: %s", otherwise);
  code_line(code, "}");
  --code.code_indent;
}

void write_array(ArrayWriter& arrays, const char* type, const char* name,
                 const std::vector<int>& values) {
  fprintf(arrays.out, TYPED_ARRAY_HEADER, type, name, static_cast<int>(values.size()) + 1);
  for (int v : values) emit_entry(arrays, v);
  end_table(arrays);
}

const char* const CODE_STEP_LINES[] = {
    "/* The move of state yy_from on byte yy_byte (NUL a character), 0 for none,",
    "   for the paths outside the matching loop, which makes the same moves in",
    "   code: the ranges of each state are searched by halves. */",
    "static yy_state_type yy_code_step( yy_state_type yy_from, int yy_byte )",
    "\t{",
    "\tint yy_low = yy_code_first[yy_from];",
    "\tint yy_high = yy_code_first[yy_from + 1] - 1;",
    "",
    "\twhile ( yy_low < yy_high )",
    "\t\t{",
    "\t\tint yy_middle = (yy_low + yy_high + 1) / 2;",
    "",
    "\t\tif ( yy_code_byte[yy_middle] <= yy_byte )",
    "\t\t\tyy_low = yy_middle;",
    "\t\telse",
    "\t\t\tyy_high = yy_middle - 1;",
    "\t\t}",
    "\treturn yy_code_next[yy_low];",
    "\t}",
    "",
};

}  // namespace

void emit_code_tables(const ScannerSource& source, ArrayWriter& arrays) {
  emit_accept_number_table(source, arrays);
  const DfaStore& dfa = source.dfa;
  std::vector<int> first, bytes, next;
  int moves[CHAR_SET_SIZE];
  for (int s = 1; s <= dfa.dfa_count; ++s) {
    first.push_back(static_cast<int>(bytes.size()) + 1);
    state_moves(source, s, moves);
    for (int b = 0; b < CHAR_SET_SIZE; ++b) {
      if (b > 0 && moves[b] == moves[b - 1]) continue;
      bytes.push_back(b);
      next.push_back(moves[b]);
    }
  }
  first.push_back(static_cast<int>(bytes.size()) + 1);
  write_array(arrays, short_element_type(first.back()), "yy_code_first", first);
  write_array(arrays, "YY_CHAR", "yy_code_byte", bytes);
  write_array(arrays, short_element_type(dfa.dfa_count), "yy_code_next", next);
  for (const char* line : CODE_STEP_LINES) plain_line(arrays.out, line);
}

// See note [Code matcher].
void emit_code_match_loop(const ScannerSource& source, CodeWriter& code) {
  const DfaStore& dfa = source.dfa;
  int start_states = 2 * source.conditions.condition_count;
  code_line(code, "--yy_cp;\t/* a state's code reads the character after yy_cp */");
  emit_dispatch(source, code, 1, start_states, "goto yy_resume;");
  plain_line(code.out, "yy_match:");
  code_line(code, "--yy_cp;");
  plain_line(code.out, "yy_resume:");
  emit_dispatch(source, code, 1, dfa.dfa_count, "++yy_cp; goto yy_find_action;");
  std::vector<std::pair<int, int>> by_move;
  std::vector<Range> ranges;
  bool end_mark_used = false;
  for (int s = 1; s <= dfa.dfa_count; ++s)
    if (s != dfa.end_buffer_state && emit_state(source, code, s, by_move, ranges))
      end_mark_used = true;
  if (!end_mark_used) return;
  plain_line(code.out, "yy_end_mark:");
  code_line(code, "++yy_cp;");
  code_line(code, "yy_current_state = %d;", dfa.end_buffer_state);
  code_line(code, "goto yy_find_action;");
}

void emit_code_step(CodeWriter& code) {
  code_line(code, "yy_current_state = yy_code_step( yy_current_state, *yy_cp );");
}

void emit_code_nul_step(CodeWriter& code) {
  code_line(code, "yy_current_state = yy_code_step( yy_current_state, 0 );");
  code_line(code, "yy_is_jam = (yy_current_state == 0);");
}
