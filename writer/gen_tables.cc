// The table generators: the data arrays of the generated scanner, written
// from the finished DFA and table stores through the array writer.
// Interface: emit_equivalence_table, emit_full_accept_table,
// emit_compressed_tables, emit_fast_tables.
#include <algorithm>

#include "gormdefs.h"

namespace {

// Values above this no longer fit a short element of the generated tables.
constexpr int SHORT_LIMIT = 32766;

// Check values the fast generator puts into the packed table while it writes
// it: the end-of-buffer slot and the action slot of every state.
constexpr int FAST_EOB_SLOT = -1;
constexpr int FAST_ACTION_SLOT = -2;

// yy_accept value of every state of the compressed tables; kept for the rest
// of the run, like every other table.
int* accept_values = nullptr;

int end_of_buffer_action() { return rule_count + 1; }

const char* table_header(int largest) {
  return largest > SHORT_LIMIT ? LONG_ARRAY_HEADER : SHORT_ARRAY_HEADER;
}

// For a table of state numbers whose largest is `last_state`: a short holds
// them up to the jam state of a DFA of SHORT_LIMIT states. The templates are
// states too (past the jam state), so yy_def and yy_chk hold numbers up to
// the last template even when dfa_count is small.
const char* state_table_header(int last_state) { return table_header(last_state - 1); }

// Readable grid of the class of every character code, eight columns wide,
// read top to bottom.
void dump_equivalence_classes() {
  fputs("\n\nEquivalence Classes:\n\n", error_stream);
  int rows = CHAR_SET_SIZE / 8;
  for (int j = 0; j < rows; ++j) {
    for (int i = j; i < CHAR_SET_SIZE; i += rows)
      fprintf(error_stream, "%4s = %-2d ", printable_char_text(i), ec_prev[i]);
    fputc('\n', error_stream);
  }
}

// ------------------------------------------------------- compressed tables

// The yy_acclist value of accepting number e: the trailing bit is added to
// every number of a rule with variable trailing context except its heads.
int acclist_value(int e) {
  if (!options.has_variable_trailing_context) return e;
  if ((e & YY_TRAILING_HEAD_MASK) != 0 || e < 1 || e > rule_count) return e;
  return rule_kind[e] == RULE_VARIABLE_TRAILING ? e | YY_TRAILING_MASK : e;
}

void trace_accept_list(int s, int i) {
  if (!options.opt_trace) return;
  if (i == 1) fprintf(error_stream, "state # %d accepts: ", s);
  fprintf(error_stream, "[%d]", accept[s].list[i]);
  fputs(i < accept_count[s] ? ", " : "\n", error_stream);
}

// Writes yy_acclist, every state's accepting list back to back, and leaves
// in first_entry[s] the index of state s's first element; first_entry[N + 1]
// is the end of the last list.
void emit_accept_lists(int* first_entry) {
  int* eob_list;
  allocate_table(eob_list, 2);
  eob_list[0] = 0;
  eob_list[1] = end_of_buffer_action();
  accept[end_buffer_state].list = eob_list;
  accept_count[end_buffer_state] = 1;

  int list_entries = accept_entries > 1 ? accept_entries : 1;
  fprintf(files.code_file, SHORT_ARRAY_HEADER, "yy_acclist", list_entries + 1);
  int k = 1;
  for (int s = 1; s <= dfa_count; ++s) {
    first_entry[s] = k;
    for (int i = 1; i <= accept_count[s]; ++i, ++k) {
      emit_entry(acclist_value(accept[s].list[i]));
      trace_accept_list(s, i);
    }
  }
  first_entry[dfa_count + 1] = k;
  end_table();
}

// Writes yy_accept from the per-state values, the jam state's value and,
// with REJECT, a closing entry so that state s's list ends at [s + 1]. With
// REJECT the values are indexes into yy_acclist, which can outgrow a short.
void emit_accept_indexes(const int* values) {
  int n = dfa_count;
  int reject = options.uses_reject;
  int largest = 0;
  for (int s = 1; s <= n + 1; ++s) largest = std::max(largest, values[s]);
  fprintf(files.code_file, table_header(largest), "yy_accept", reject ? n + 3 : n + 2);
  for (int s = 1; s <= n; ++s) {
    if (!reject && options.opt_trace && values[s] != 0)
      fprintf(error_stream, "state # %d accepts: [%d]\n", s, values[s]);
    emit_entry(values[s]);
  }
  emit_entry(values[n + 1]);
  if (reject) emit_entry(values[n + 1]);
  end_table();
}

void emit_meta_table() {
  if (options.opt_trace) fputs("\n\nMeta-Equivalence Classes:\n", error_stream);
  fprintf(files.code_file, CHAR_ARRAY_HEADER, "yy_meta", ec_count + 1);
  for (int c = 1; c <= ec_count; ++c) {
    int m = meta_prev[c] < 0 ? -meta_prev[c] : meta_prev[c];
    if (options.opt_trace) fprintf(error_stream, "%d = %d\n", c, m);
    emit_entry(m);
  }
  end_table();
}

// note [Default links in the generated tables]
//
// The compressor leaves three kinds of default link: JAM_MARK for a row
// entered against nothing, minus t for a row entered against template t, and
// a state number for a row entered against a prototype state. The generated
// scanner knows only state numbers, so the jam marks become the jam state
// (and a row with no slot of its own gets the jam row's base), template t
// becomes state dfa_count + 1 + t, and the templates themselves default to
// the jam state. The stores are rewritten in place as yy_base is written.

// Writes yy_base and rewrites the default links; see note [Default links in
// the generated tables].
void emit_base_table(int last_row) {
  int n = dfa_count;
  fprintf(files.code_file, table_header(table_end), "yy_base", last_row + 1);
  for (int s = 1; s <= n; ++s) {
    int d = row_default[s];
    if (row_base[s] == JAM_MARK) row_base[s] = jam_base;
    if (d == JAM_MARK) {
      row_default[s] = jam_state;
    } else if (d < 0) {
      ++template_uses;
      row_default[s] = n - d + 1;
    }
    emit_entry(row_base[s]);
  }
  emit_entry(row_base[n + 1]);
  for (int i = n + 2; i <= last_row; ++i) {
    emit_entry(row_base[i]);
    row_default[i] = jam_state;
  }
  end_table();
}

void emit_default_table(int last_row) {
  const char* header =
      table_end > SHORT_LIMIT ? table_header(table_end) : state_table_header(last_row);
  fprintf(files.code_file, header, "yy_def", last_row + 1);
  for (int i = 1; i <= last_row; ++i) emit_entry(row_default[i]);
  end_table();
}

// An empty slot of the packed table leads to the jam state.
void emit_next_table() {
  fprintf(files.code_file, table_header(dfa_count), "yy_nxt", table_end + 1);
  for (int i = 1; i <= table_end; ++i) {
    if (next_entries[i] == 0 || check_entries[i] == 0) next_entries[i] = jam_state;
    emit_entry(next_entries[i]);
  }
  end_table();
}

void emit_check_table(int last_row) {
  fprintf(files.code_file, state_table_header(last_row), "yy_chk", table_end + 1);
  for (int i = 1; i <= table_end; ++i) {
    if (check_entries[i] == 0) ++empty_table_entries;
    emit_entry(check_entries[i]);
  }
  end_table();
}

// ------------------------------------------------------------- fast tables

// note [Fast table layout]
//
// Every slot of the packed table becomes one (verify, next) record. A state
// is addressed by its base b: the record at b - 1 holds its action number,
// the one at b its move on the end-of-buffer symbol, and the one at b + c
// its move on class c when its verify value is c. Moves are written as
// distances in records from the state's base to the target's base. After the
// table stands an end-of-buffer pseudo-state: its action slot carries the
// end-of-buffer action behind a verify value no class has, and its own
// end-of-buffer slot a verify value of 1, which the end-of-buffer symbol 0
// never matches. Every state's end-of-buffer slot points at it.

// Room for the pseudo-state: two slots past table_end, and row dfa_count + 1.
void make_room_for_pseudo_state() {
  while (next_check_capacity <= table_end + 2) grow_next_check();
  while (dfa_capacity <= dfa_count + 1) grow_dfa_store();
}

// Appends the pseudo-state and marks every state's two control slots; see
// note [Fast table layout].
void mark_fast_control_slots() {
  int n = dfa_count;
  row_base[n + 1] = table_end + 2;
  next_entries[table_end + 1] = end_of_buffer_action();
  check_entries[table_end + 1] = ec_count + 1;
  check_entries[table_end + 2] = 1;
  next_entries[table_end + 2] = 0;
  for (int s = 0; s <= n; ++s) {
    check_entries[row_base[s]] = FAST_EOB_SLOT;
    check_entries[row_base[s] - 1] = FAST_ACTION_SLOT;
    // State 0 is the all-zero row placed for the fast table; it accepts nothing.
    next_entries[row_base[s] - 1] = s == 0 ? 0 : accept[s].number;
  }
}

// The record of slot i; see note [Fast table layout].
void emit_fast_record(int i) {
  int c = check_entries[i];
  if (c == FAST_EOB_SLOT)
    emit_transition_pair(0, row_base[dfa_count + 1] - i);
  else if (c == FAST_ACTION_SLOT)
    emit_transition_pair(0, next_entries[i]);
  else if (c > ec_count || c == 0)
    emit_transition_pair(0, 0);
  else
    emit_transition_pair(c, row_base[next_entries[i]] - (i - c));
}

void emit_start_state_list() {
  int count = 2 * condition_count + 1;
  fprintf(files.code_file, START_STATE_LIST_HEADER, count);
  for (int i = 0; i < count; ++i)
    fprintf(files.code_file, "    &yy_transition[%d],\n", row_base[i]);
  end_table();
}

}  // namespace

// -------------------------------------------------------------- interface

// Writes yy_ec, the class of every character code; NUL's class is not in it.
// The stored classes are made non-negative (and case-folded under -i).
void emit_equivalence_table() {
  const char* type = ec_count < CHAR_SET_SIZE ? "YY_CHAR" : "short";
  fprintf(files.code_file, TYPED_ARRAY_HEADER, type, "yy_ec", CHAR_SET_SIZE);
  for (int i = 1; i < CHAR_SET_SIZE; ++i) {
    if (options.opt_case_insensitive && i >= 'A' && i <= 'Z')
      ec_prev[i] = ec_prev[lowercase_char(i)];
    if (ec_prev[i] < 0) ec_prev[i] = -ec_prev[i];
    emit_entry(ec_prev[i]);
  }
  end_table();
  if (options.opt_trace) dump_equivalence_classes();
}

void emit_full_accept_table() {
  fprintf(files.code_file, SHORT_ARRAY_HEADER, "yy_accept", dfa_count + 1);
  accept[end_buffer_state].number = end_of_buffer_action();
  for (int s = 1; s <= dfa_count; ++s) {
    int rule = accept[s].number;
    emit_entry(rule);
    if (options.opt_trace && rule != 0)
      fprintf(error_stream, "state # %d accepts: [%d]\n", s, rule);
  }
  end_table();
  if (options.opt_equiv_classes) emit_equivalence_table();
}

// Writes, in this order, yy_acclist (REJECT only), yy_accept, yy_ec, yy_meta,
// yy_base, yy_def, yy_nxt and yy_chk. The jam state is dfa_count + 1 and the
// templates follow it.
void emit_compressed_tables() {
  int n = dfa_count;
  allocate_table(accept_values, dfa_capacity > n + 2 ? dfa_capacity : n + 2);
  int* values = accept_values;
  empty_table_entries = 0;
  // The matcher's backing-up code is always wanted with compressed tables.
  ++backtrack_state_count;

  if (options.uses_reject) {
    emit_accept_lists(values);
  } else {
    accept[end_buffer_state].number = end_of_buffer_action();
    for (int s = 1; s <= n; ++s) values[s] = accept[s].number;
    values[n + 1] = 0;
  }
  emit_accept_indexes(values);
  if (options.opt_equiv_classes) emit_equivalence_table();
  if (options.opt_meta_equiv_classes) emit_meta_table();

  int last_row = n + template_count;
  emit_base_table(last_row);
  emit_default_table(last_row);
  emit_next_table();
  emit_check_table(last_row);
}

// Writes yy_transition, yy_start_state_list and yy_ec; see note [Fast table
// layout].
void emit_fast_tables() {
  make_room_for_pseudo_state();
  // Every slot and both pseudo-state records must fit, also with one class.
  int records = table_end + ec_count + 1;
  if (records < table_end + 3) records = table_end + 3;
  fprintf(files.code_file, FAST_TABLE_HEADER, records);
  mark_fast_control_slots();
  for (int i = 0; i <= table_end; ++i) emit_fast_record(i);
  emit_transition_pair(check_entries[table_end + 1], next_entries[table_end + 1]);
  emit_transition_pair(check_entries[table_end + 2], next_entries[table_end + 2]);
  // The closing stands right after the last record; the writer's counters
  // carry on into the start-state list, whose end_table ends a pending line.
  fputs("    };\n", files.code_file);
  fputs("\n", files.code_file);
  emit_start_state_list();
  if (options.opt_equiv_classes) emit_equivalence_table();
}

// The generators' work table released, as before a run.
void reset_table_generators() { release_tables(accept_values); }
