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
// states (yy_token_start). The end-of-buffer action resumes at yy_match with
// yy_cp at the next character: after a NUL of the input, in the state the
// NUL led to, through a switch of those states; after a refill, by reading
// the text again from the start of the match (yy_bp), which makes the same
// moves and passes any NUL of the input the same way. A switch of every
// state would be the compiler's largest piece of work in a scanner of
// thousands of states; the text read again costs what the recomputation of
// the state at a refill costs anyway. Each entry steps yy_cp back one place
// first, which stays inside the buffer: its first place holds the character
// before the text.
//
// Each state's moves are grouped by target; the most common target is the
// default, and the rest are maximal byte ranges. With at most IF_CHAIN_RANGES
// ranges the state tests them in turn, else it has a switch with one case
// list per target (case ranges are an extension of C). The paths outside the
// loop look a move up in yy_code_byte/yy_code_next: each state's byte ranges
// from yy_code_first[s], searched by halves.

namespace {

constexpr int END_MARK_MOVE = -1;   // the move on NUL inside the loop: the end-of-buffer path
constexpr int IF_CHAIN_RANGES = 3;  // the most ranges off the default tested with ifs
constexpr int CASES_PER_LINE = 8;   // case labels on one line of a switch
constexpr int MOVE_TEXT_SIZE = 96;  // room for the text of one move
constexpr int BYTE_TEXT_SIZE = 16;  // room for a byte as a case label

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

// The statement of a move from state s: to a label, or the jam (with
// `state_set`, yy_current_state holds s already).
void move_text(int s, int move, bool state_set, char* text) {
  if (move > 0)
    snprintf(text, MOVE_TEXT_SIZE, "goto yy_state%d;", move);
  else if (move == END_MARK_MOVE)
    snprintf(text, MOVE_TEXT_SIZE, "goto yy_end_mark;");
  else if (state_set)
    snprintf(text, MOVE_TEXT_SIZE, "goto yy_find_action;");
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

// The tests of one state: the bytes it tests with their moves, and the
// statement for every other byte.
struct StateTests {
  std::vector<std::pair<int, int>> cases;  // (move, byte) of each byte tested, sorted
  std::vector<Range> ranges;               // the bytes tested as maximal ranges of one move
  char fallback[MOVE_TEXT_SIZE];           // the statement for the bytes not tested
};

// The bytes b with tested[b], into tests.cases and tests.ranges.
void collect_tests(const int* moves, const bool* tested, StateTests& tests) {
  tests.cases.clear();
  tests.ranges.clear();
  for (int b = 0; b < CHAR_SET_SIZE; ++b) {
    if (!tested[b]) continue;
    tests.cases.push_back({moves[b], b});
    Range* last = tests.ranges.empty() ? nullptr : &tests.ranges.back();
    if (last != nullptr && last->hi == b - 1 && last->move == moves[b])
      last->hi = b;
    else
      tests.ranges.push_back({b, b, moves[b]});
  }
  std::sort(tests.cases.begin(), tests.cases.end());
}

// The most common move other than the end mark (of equal counts, the one
// of the lowest byte).
int default_move(const int* moves) {
  std::vector<std::pair<int, int>> by_move;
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

void emit_range_tests(CodeWriter& code, int s, bool state_set, const StateTests& tests) {
  char test[4 * BYTE_TEXT_SIZE + 32], text[MOVE_TEXT_SIZE];
  for (const Range& range : tests.ranges) {
    range_test(range.lo, range.hi, test, sizeof test);
    move_text(s, range.move, state_set, text);
    code_line(code, "if ( %s ) %s", test, text);
  }
  code_line(code, "%s", tests.fallback);
}

// One case list per move, in the order of their first bytes.
void emit_switch(CodeWriter& code, int s, bool state_set, const StateTests& tests) {
  const std::vector<std::pair<int, int>>& cases = tests.cases;
  std::vector<std::pair<int, size_t>> groups;  // (first byte, first index in cases)
  for (size_t i = 0; i < cases.size(); ++i)
    if (i == 0 || cases[i - 1].first != cases[i].first) groups.push_back({cases[i].second, i});
  std::sort(groups.begin(), groups.end());
  char text[MOVE_TEXT_SIZE], label[BYTE_TEXT_SIZE];
  code_line(code, "switch ( *yy_cp )");
  ++code.code_indent;
  code_line(code, "{");
  for (const std::pair<int, size_t>& group : groups) {
    int move = cases[group.second].first;
    int on_line = 0;
    for (size_t i = group.second; i < cases.size() && cases[i].first == move; ++i) {
      if (on_line == 0) write_indent(code);
      byte_text(cases[i].second, label);
      fprintf(code.out, on_line == 0 ? "case %s:" : " case %s:", label);
      if (++on_line == CASES_PER_LINE) {
        fputc('\n', code.out);
        on_line = 0;
      }
    }
    if (on_line != 0) fputc('\n', code.out);
    ++code.code_indent;
    move_text(s, move, state_set, text);
    code_line(code, "%s", text);
    --code.code_indent;
  }
  code_line(code, "default:");
  ++code.code_indent;
  code_line(code, "%s", tests.fallback);
  --code.code_indent;
  code_line(code, "}");
  --code.code_indent;
}

// note [Shared tests]
// Many states make the moves of another state on most bytes: in a keyword
// scanner every state inside a keyword goes on as the identifier state does
// except on the keyword's next letter. Such a state s tests only the bytes
// where it differs from its base t and goes on to t's tests (the label
// yy_test<t>) for the others, which keeps the code of a large vocabulary
// small enough to compile in seconds. A jam in t's tests must stop in s, so
// both s and t set yy_current_state before their tests; the action lookup
// reads nothing else of the state. The base of s is its most common target
// other than itself, taken when it differs on at most MAX_BASE_DIFFERENCES
// bytes and on fewer than s's own tests would cover; a base has no base of
// its own, so no chain of bases is ever walked.
constexpr int MAX_BASE_DIFFERENCES = 24;

struct CodePlan {
  std::vector<int> base;      // per state: the state whose tests it goes on to, 0 for none
  std::vector<char> is_base;  // per state: some state goes on to its tests
};

// The most common positive target of `moves` other than s, 0 if none.
int common_target(int s, const int* moves) {
  std::vector<int> targets;
  for (int b = 1; b < CHAR_SET_SIZE; ++b)
    if (moves[b] > 0 && moves[b] != s) targets.push_back(moves[b]);
  std::sort(targets.begin(), targets.end());
  int best = 0, best_count = 0;
  for (size_t i = 0; i < targets.size();) {
    size_t j = i;
    while (j < targets.size() && targets[j] == targets[i]) ++j;
    if (static_cast<int>(j - i) > best_count) {
      best = targets[i];
      best_count = static_cast<int>(j - i);
    }
    i = j;
  }
  return best;
}

int differences(const int* a, const int* b) {
  int count = 0;
  for (int c = 1; c < CHAR_SET_SIZE; ++c)
    if (a[c] != b[c]) ++count;
  return count;
}

int own_tests(const int* moves) {
  int fallback = default_move(moves), count = 0;
  for (int b = 1; b < CHAR_SET_SIZE; ++b)
    if (moves[b] != fallback) ++count;
  return count;
}

void plan_bases(const ScannerSource& source, CodePlan& plan) {
  const DfaStore& dfa = source.dfa;
  plan.base.assign(static_cast<size_t>(dfa.dfa_count) + 1, 0);
  plan.is_base.assign(static_cast<size_t>(dfa.dfa_count) + 1, 0);
  int moves[CHAR_SET_SIZE], base_moves[CHAR_SET_SIZE];
  for (int s = 1; s <= dfa.dfa_count; ++s) {
    if (s == dfa.end_buffer_state || plan.is_base[s]) continue;
    state_moves(source, s, moves);
    int t = common_target(s, moves);
    if (t == 0 || plan.base[t] != 0) continue;
    state_moves(source, t, base_moves);
    if (!has_moves(base_moves)) continue;
    int count = differences(moves, base_moves);
    if (count > MAX_BASE_DIFFERENCES || count >= own_tests(moves)) continue;
    plan.base[s] = t;
    plan.is_base[t] = 1;
  }
}

// note [Skipping ahead]
// A state that moves to itself on every byte but a few (the body of a
// comment or a string, a run of blanks) looks for the next of those bytes
// with yy_code_skip before its tests: sixteen bytes at a time with SSE2,
// eight at a time elsewhere (a byte of a word is zero where the word equals
// the byte searched for). NUL is always among them, the end mark of the
// buffer; the search reads whole blocks only up to the end of the buffer's
// text (yy_ch_buf + yy_n_chars + 1), so it never reads past the buffer,
// and the tests take the bytes after the last whole block one at a time.
// Such a state records its acceptance after the skip, at the last byte it
// passed.
constexpr int MAX_SKIP_BYTES = 4;  // NUL and three more

// The bytes other than NUL on which s leaves itself, when s skips ahead.
bool skip_bytes(int s, const int* moves, const CodePlan& plan, std::vector<int>& bytes) {
  bytes.clear();
  if (plan.base[static_cast<size_t>(s)] != 0) return false;
  for (int b = 1; b < CHAR_SET_SIZE; ++b) {
    if (moves[b] == s) continue;
    if (static_cast<int>(bytes.size()) == MAX_SKIP_BYTES - 1) return false;
    bytes.push_back(b);
  }
  return true;
}

bool any_state_skips(const ScannerSource& source, const CodePlan& plan) {
  int moves[CHAR_SET_SIZE];
  std::vector<int> bytes;
  for (int s = 1; s <= source.dfa.dfa_count; ++s) {
    if (s == source.dfa.end_buffer_state) continue;
    state_moves(source, s, moves);
    if (skip_bytes(s, moves, plan, bytes)) return true;
  }
  return false;
}

void emit_acceptance(CodeWriter& code, int s, const char* position) {
  code_line(code, "yy_last_accepting_state = %d;", s);
  code_line(code, "yy_last_accepting_cpos = %s;", position);
}

// The code of state s; returns whether it goes to yy_end_mark.
bool emit_state(const ScannerSource& source, const CodePlan& plan, CodeWriter& code, int s,
                StateTests& tests) {
  int moves[CHAR_SET_SIZE];
  state_moves(source, s, moves);
  fprintf(code.out, "yy_state%d:\n", s);
  if (!has_moves(moves)) {
    code_line(code, "++yy_cp;");
    code_line(code, "yy_current_state = %d;", s);
    code_line(code, "goto yy_find_action;");
    return false;
  }
  std::vector<int> skipped;
  bool skips = skip_bytes(s, moves, plan, skipped);
  bool records = records_acceptance(source, s, moves);
  if (records && !skips) emit_acceptance(code, s, "yy_cp");
  int t = plan.base[static_cast<size_t>(s)];
  bool state_set = t != 0 || plan.is_base[static_cast<size_t>(s)];
  if (state_set) code_line(code, "yy_current_state = %d;", s);
  code_line(code, "++yy_cp;");
  if (skips) {
    while (skipped.size() < MAX_SKIP_BYTES - 1) skipped.push_back(skipped.empty() ? 0 : skipped[0]);
    code_line(code,
              "yy_cp = yy_code_skip( yy_cp, yy_current_buffer->yy_ch_buf + yy_n_chars + 1, %d, "
              "%d, %d );",
              skipped[0], skipped[1], skipped[2]);
    if (records) emit_acceptance(code, s, "yy_cp - 1");
  }
  if (plan.is_base[static_cast<size_t>(s)]) fprintf(code.out, "yy_test%d:\n", s);
  bool tested[CHAR_SET_SIZE];
  if (t != 0) {
    int base_moves[CHAR_SET_SIZE];
    state_moves(source, t, base_moves);
    for (int b = 0; b < CHAR_SET_SIZE; ++b) tested[b] = b != 0 && moves[b] != base_moves[b];
    snprintf(tests.fallback, MOVE_TEXT_SIZE, "goto yy_test%d;", t);
  } else {
    moves[0] = END_MARK_MOVE;
    int fallback = default_move(moves);
    for (int b = 0; b < CHAR_SET_SIZE; ++b) tested[b] = moves[b] != fallback;
    move_text(s, fallback, state_set, tests.fallback);
  }
  moves[0] = END_MARK_MOVE;
  collect_tests(moves, tested, tests);
  if (static_cast<int>(tests.ranges.size()) <= IF_CHAIN_RANGES)
    emit_range_tests(code, s, state_set, tests);
  else
    emit_switch(code, s, state_set, tests);
  return t == 0;
}

// A switch from yy_current_state to the labels of `states`, stepping yy_cp
// back first; any other state goes on after the switch.
void emit_dispatch(CodeWriter& code, const std::vector<int>& states) {
  if (states.empty()) return;
  code_line(code, "switch ( yy_current_state )");
  ++code.code_indent;
  code_line(code, "{");
  for (int s : states) code_line(code, "case %d: --yy_cp; goto yy_state%d;", s, s);
  code_line(code, "default: break;");
  code_line(code, "}");
  --code.code_indent;
}

// The states a NUL of the input leads to, in order.
std::vector<int> nul_targets(const ScannerSource& source) {
  const DfaStore& dfa = source.dfa;
  std::vector<char> marked(static_cast<size_t>(dfa.dfa_count) + 1, 0);
  for (int s = 1; s <= dfa.dfa_count; ++s) {
    int target =
        dfa.code_rows[static_cast<size_t>(s - 1) * dfa.code_row_width + source.ecs.nul_class];
    if (target > 0) marked[static_cast<size_t>(target)] = 1;
  }
  std::vector<int> states;
  for (int s = 1; s <= dfa.dfa_count; ++s)
    if (marked[static_cast<size_t>(s)]) states.push_back(s);
  return states;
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

const char* const CODE_SKIP_LINES[] = {
    "#if defined(__SSE2__)",
    "#include <emmintrin.h>",
    "#endif",
    "/* The first place from yy_p on that holds NUL, yy_a, yy_b or yy_c, looked",
    "   for in whole blocks that end at yy_end at the latest; where none holds",
    "   one, the place after the last block. Inlined where the compiler allows",
    "   it: a call inside the matching loop would cost the loop its registers. */",
    "#if defined(__GNUC__)",
    "__inline__ __attribute__((always_inline))",
    "#endif",
    "static YY_CHAR *yy_code_skip( YY_CHAR *yy_p, const YY_CHAR *yy_end, int yy_a, int yy_b,",
    "\tint yy_c )",
    "\t{",
    "#if defined(__SSE2__)",
    "\tconst __m128i yy_zero = _mm_setzero_si128();",
    "\tconst __m128i yy_va = _mm_set1_epi8( (char) yy_a );",
    "\tconst __m128i yy_vb = _mm_set1_epi8( (char) yy_b );",
    "\tconst __m128i yy_vc = _mm_set1_epi8( (char) yy_c );",
    "",
    "\twhile ( yy_end - yy_p >= 16 )",
    "\t\t{",
    "\t\t__m128i yy_v = _mm_loadu_si128( (const __m128i *) yy_p );",
    "\t\tint yy_hits = _mm_movemask_epi8( _mm_or_si128(",
    "\t\t\t_mm_or_si128( _mm_cmpeq_epi8( yy_v, yy_zero ), _mm_cmpeq_epi8( yy_v, yy_va ) ),",
    "\t\t\t_mm_or_si128( _mm_cmpeq_epi8( yy_v, yy_vb ), _mm_cmpeq_epi8( yy_v, yy_vc ) ) ) );",
    "",
    "\t\tif ( yy_hits )",
    "\t\t\t{",
    "#if defined(__GNUC__)",
    "\t\t\treturn yy_p + __builtin_ctz( (unsigned int) yy_hits );",
    "#else",
    "\t\t\twhile ( ! (yy_hits & 1) )",
    "\t\t\t\t{",
    "\t\t\t\tyy_hits >>= 1;",
    "\t\t\t\t++yy_p;",
    "\t\t\t\t}",
    "\t\t\treturn yy_p;",
    "#endif",
    "\t\t\t}",
    "\t\tyy_p += 16;",
    "\t\t}",
    "#else",
    "\t/* a byte of x - ones & ~x & highs is set where a byte of x is zero */",
    "\tconst unsigned long long yy_ones = 0x0101010101010101ULL;",
    "\tconst unsigned long long yy_highs = 0x8080808080808080ULL;",
    "\tconst unsigned long long yy_wa = yy_ones * (unsigned char) yy_a;",
    "\tconst unsigned long long yy_wb = yy_ones * (unsigned char) yy_b;",
    "\tconst unsigned long long yy_wc = yy_ones * (unsigned char) yy_c;",
    "",
    "\twhile ( yy_end - yy_p >= 8 )",
    "\t\t{",
    "\t\tunsigned long long yy_w, yy_x, yy_hits;",
    "",
    "\t\tmemcpy( &yy_w, yy_p, 8 );",
    "\t\tyy_hits = (yy_w - yy_ones) & ~yy_w;",
    "\t\tyy_x = yy_w ^ yy_wa;",
    "\t\tyy_hits |= (yy_x - yy_ones) & ~yy_x;",
    "\t\tyy_x = yy_w ^ yy_wb;",
    "\t\tyy_hits |= (yy_x - yy_ones) & ~yy_x;",
    "\t\tyy_x = yy_w ^ yy_wc;",
    "\t\tyy_hits |= (yy_x - yy_ones) & ~yy_x;",
    "\t\tif ( yy_hits & yy_highs )",
    "\t\t\tbreak;\t/* the state's tests find the byte */",
    "\t\tyy_p += 8;",
    "\t\t}",
    "#endif",
    "\treturn yy_p;",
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
  CodePlan plan;
  plan_bases(source, plan);
  if (any_state_skips(source, plan))
    for (const char* line : CODE_SKIP_LINES) plain_line(arrays.out, line);
}

// See note [Code matcher].
void emit_code_match_loop(const ScannerSource& source, CodeWriter& code) {
  const DfaStore& dfa = source.dfa;
  std::vector<int> start_states;
  for (int s = 1; s <= 2 * source.conditions.condition_count; ++s) start_states.push_back(s);
  plain_line(code.out, "yy_token_start:");
  emit_dispatch(code, start_states);
  code_line(code, "goto yy_find_action;");
  plain_line(code.out, "yy_match:");
  emit_dispatch(code, nul_targets(source));
  code_line(code, "yy_cp = yy_bp;\t/* the text is read again from the start of the match */");
  emit_initial_state(source, code);
  code_line(code, "goto yy_token_start;");
  CodePlan plan;
  plan_bases(source, plan);
  StateTests tests;
  bool end_mark_used = false;
  for (int s = 1; s <= dfa.dfa_count; ++s)
    if (s != dfa.end_buffer_state && emit_state(source, plan, code, s, tests)) end_mark_used = true;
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
