// The table generators: the data arrays of the generated scanner, formatted
// from the finished DFA, table and class stores through the array writer
// (they change no store). Interface: emit_equivalence_table,
// emit_full_accept_table, emit_compressed_tables, emit_fast_tables.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "driver/misc.h"
#include "writer/writer.h"

namespace {

// note [Element types]
// The matching loop of the compressed tables is one chain of dependent
// loads: yy_base[state] + class indexes yy_chk and yy_nxt, whose element is
// the next state. yy_base is written as a long int, so on a 64-bit target
// the sum is formed at the width of the index without a sign extension on
// the chain; a 32-bit base (or a short one) is sign-extended at every step.
// The state arrays (yy_def, yy_nxt, yy_chk) and yy_accept hold numbers of
// zero and up and take the narrowest type of the table below that holds
// every value: an unsigned short while they fit one (the tables stay small
// in the cache, and an unsigned element is zero-extended by the load
// itself), an int past that (a state number is an int in the scanner
// anyway, and twice as many elements fit the cache as with 64-bit ones).
// A negative value would take a signed short, or an int. Measured on the
// benchmark tokenizer and on a scanner of 131,000 states; the figures are in
// bench/README.md.
struct ElementType {
  const char* name;
  int lowest, highest;
};
constexpr ElementType STATE_ELEMENT_TYPES[] = {
    {"unsigned short int", 0, 65535},
    {"short int", -32766, 32766},
    {"int", INT_MIN, INT_MAX},
};
const char* const BASE_ELEMENT_TYPE = "long int";

// The narrowest element type holding values[first .. last] (and the 0 of
// element 0).
const char* state_element_type(const int* values, int first, int last) {
  int lowest = 0;
  int highest = 0;
  for (int i = first; i <= last; ++i) {
    lowest = std::min(lowest, values[i]);
    highest = std::max(highest, values[i]);
  }
  for (const ElementType& type : STATE_ELEMENT_TYPES)
    if (lowest >= type.lowest && highest <= type.highest) return type.name;
  return STATE_ELEMENT_TYPES[std::size(STATE_ELEMENT_TYPES) - 1].name;
}

// Readable grid of the class of every character code, eight columns wide,
// read top to bottom.
void dump_equivalence_classes(FILE* stream, const EquivalenceClasses& ecs) {
  fputs("\n\nEquivalence Classes:\n\n", stream);
  int rows = CHAR_SET_SIZE / 8;
  for (int j = 0; j < rows; ++j) {
    for (int i = j; i < CHAR_SET_SIZE; i += rows)
      fprintf(stream, "%4s = %-2d ", printable_char_text(i).text, ecs.ec_prev[i]);
    fputc('\n', stream);
  }
}

// ------------------------------------------------------- compressed tables

// The yy_acclist value of accepting number e: the trailing bit is added to
// every number of a rule with variable trailing context except its heads.
int acclist_value(const Switches& switches, const RuleTable& rules, const TrailingMasks& masks,
                  int e) {
  if ((e & HEAD_ACCEPT_FLAG) != 0) return scanner_accepting_number(masks, e);
  if (!switches.has_variable_trailing_context || e < 1 || e > rules.rule_count) return e;
  return rules.rule_kind[e] == RULE_VARIABLE_TRAILING ? e | masks.trailing : e;
}

void trace_accept_list(FILE* stream, const DfaStore& dfa, const TrailingMasks& masks, int s,
                       int i) {
  if (i == 1) fprintf(stream, "state # %d accepts: ", s);
  fprintf(stream, "[%d]", scanner_accepting_number(masks, dfa.accept[s].list[i]));
  fputs(i < dfa.accept_count[s] ? ", " : "\n", stream);
}

// Writes yy_acclist, every state's accepting list back to back, and leaves
// in first_entry[s] the index of state s's first element; first_entry[N + 1]
// is the end of the last list.
void emit_accept_lists(const ScannerSource& source, const TrailingMasks& masks,
                       ArrayWriter& arrays, std::vector<int>& first_entry) {
  const DfaStore& dfa = source.dfa;
  int list_entries = dfa.accept_entries > 1 ? dfa.accept_entries : 1;
  std::vector<int> values;
  values.reserve(static_cast<size_t>(list_entries));
  int largest = 0;
  int k = 1;
  for (int s = 1; s <= dfa.dfa_count; ++s) {
    first_entry[s] = k;
    for (int i = 1; i <= dfa.accept_count[s]; ++i, ++k) {
      values.push_back(acclist_value(source.switches, source.rules, masks, dfa.accept[s].list[i]));
      largest = std::max(largest, values.back());
    }
  }
  first_entry[dfa.dfa_count + 1] = k;
  fprintf(arrays.out, TYPED_ARRAY_HEADER, short_element_type(largest), "yy_acclist",
          list_entries + 1);
  size_t next = 0;
  for (int s = 1; s <= dfa.dfa_count; ++s) {
    for (int i = 1; i <= dfa.accept_count[s]; ++i) {
      emit_entry(arrays, values[next++]);
      if (source.switches.opt_trace) trace_accept_list(source.diag.stream, dfa, masks, s, i);
    }
  }
  end_table(arrays);
}

// Writes yy_accept from the per-state values, the jam state's value and,
// with REJECT, a closing entry so that state s's list ends at [s + 1]. With
// REJECT the values are indexes into yy_acclist, which can outgrow a short
// (see note [Element types]).
void emit_accept_indexes(const ScannerSource& source, ArrayWriter& arrays,
                         const std::vector<int>& values) {
  int n = source.dfa.dfa_count;
  int reject = source.switches.uses_reject;
  fprintf(arrays.out, TYPED_ARRAY_HEADER, state_element_type(values.data(), 1, n + 1), "yy_accept",
          reject ? n + 3 : n + 2);
  for (int s = 1; s <= n; ++s) {
    if (!reject && source.switches.opt_trace && values[s] != 0)
      fprintf(source.diag.stream, "state # %d accepts: [%d]\n", s, values[s]);
    emit_entry(arrays, values[s]);
  }
  emit_entry(arrays, values[n + 1]);
  if (reject) emit_entry(arrays, values[n + 1]);
  end_table(arrays);
}

// yy_meta, the meta class of every class. With 256 classes, each a meta
// class of its own, the last entry (NUL's class) is 256, which a YY_CHAR does
// not hold; the table is then made of shorts, as yy_ec is then.
void emit_meta_table(const ScannerSource& source, ArrayWriter& arrays) {
  bool trace = source.switches.opt_trace != 0;
  if (trace) fputs("\n\nMeta-Equivalence Classes:\n", source.diag.stream);
  int classes = source.ecs.ec_count;
  std::vector<int> meta(static_cast<size_t>(classes) + 1, 0);
  for (int c = 1; c <= classes; ++c) meta[c] = std::abs(source.tables.meta_prev[c]);
  int largest = *std::max_element(meta.begin(), meta.end());
  fprintf(arrays.out, TYPED_ARRAY_HEADER, largest < CHAR_SET_SIZE ? "YY_CHAR" : "short", "yy_meta",
          classes + 1);
  for (int c = 1; c <= classes; ++c) {
    if (trace) fprintf(source.diag.stream, "%d = %d\n", c, meta[c]);
    emit_entry(arrays, meta[c]);
  }
  end_table(arrays);
}

// Writes yy_base of the states, the jam row and the templates; the stores
// hold finished default links (see note [Default links in the generated
// tables] in compress/tblcmp.cc).
// yy_base is always long (see note [Element types]).
void emit_base_table(const DfaStore& dfa, ArrayWriter& arrays, int last_row) {
  fprintf(arrays.out, TYPED_ARRAY_HEADER, BASE_ELEMENT_TYPE, "yy_base", last_row + 1);
  for (int s = 1; s <= last_row; ++s) emit_entry(arrays, dfa.row_base[s]);
  end_table(arrays);
}

void emit_default_table(const DfaStore& dfa, ArrayWriter& arrays, int last_row) {
  fprintf(arrays.out, TYPED_ARRAY_HEADER, state_element_type(dfa.row_default, 1, last_row),
          "yy_def", last_row + 1);
  for (int i = 1; i <= last_row; ++i) emit_entry(arrays, dfa.row_default[i]);
  end_table(arrays);
}

// An empty slot of the packed table leads to the jam state (so finished).
void emit_next_table(const TableStore& tables, ArrayWriter& arrays) {
  fprintf(arrays.out, TYPED_ARRAY_HEADER,
          state_element_type(tables.next_entries, 1, tables.table_end), "yy_nxt",
          tables.table_end + 1);
  for (int i = 1; i <= tables.table_end; ++i) emit_entry(arrays, tables.next_entries[i]);
  end_table(arrays);
}

void emit_check_table(const TableStore& tables, ArrayWriter& arrays) {
  fprintf(arrays.out, TYPED_ARRAY_HEADER,
          state_element_type(tables.check_entries, 1, tables.table_end), "yy_chk",
          tables.table_end + 1);
  for (int i = 1; i <= tables.table_end; ++i) emit_entry(arrays, tables.check_entries[i]);
  end_table(arrays);
}

// ------------------------------------------------------------- fast tables

// The record of slot i; see note [Fast table layout] in compress/tblcmp.cc,
// whose finish_fast_tables has marked the control slots and added the
// end-of-buffer pseudo-state.
void emit_fast_record(const DfaStore& dfa, const TableStore& tables, int classes,
                      ArrayWriter& arrays, int i) {
  int c = tables.check_entries[i];
  if (c == FAST_EOB_SLOT)
    emit_transition_pair(arrays, 0, dfa.row_base[dfa.dfa_count + 1] - i);
  else if (c == FAST_ACTION_SLOT)
    emit_transition_pair(arrays, 0, tables.next_entries[i]);
  else if (c > classes || c == 0)
    emit_transition_pair(arrays, 0, 0);
  else
    emit_transition_pair(arrays, c, dfa.row_base[tables.next_entries[i]] - (i - c));
}

void emit_start_state_list(const DfaStore& dfa, const StartConditionTable& conditions,
                           ArrayWriter& arrays) {
  int count = 2 * conditions.condition_count + 1;
  fprintf(arrays.out, START_STATE_LIST_HEADER, count);
  for (int i = 0; i < count; ++i) fprintf(arrays.out, "    &yy_transition[%d],\n", dfa.row_base[i]);
  end_table(arrays);
}

}  // namespace

// -------------------------------------------------------------- interface

// yy_acclist, the full table's yy_accept and yy_rule_linenum hold numbers of
// zero and up (rule numbers, flagged ones, line numbers); they are short ints
// while every value fits one, as they always were, and ints past that.
const char* short_element_type(int largest_value) {
  return largest_value <= SHRT_MAX ? "short int" : "int";
}

// note [Trailing masks]
// With variable trailing context the accepting lists carry two flags beside
// the accepting numbers: one on the entries of a variable trailing-context
// rule, one on the entry of such a rule's head. The numbers run up to the
// end-of-buffer action, rule_count + 1. While that stays below 0x2000 the
// flags are 0x2000 and 0x4000, as scanners have always had them; past that
// they take the lowest power of two above the largest accepting number and
// the next one, so a flagged entry never looks like a number, nor a number
// like a flag. The scanner reads both from its YY_TRAILING_MASK and
// YY_TRAILING_HEAD_MASK definitions. MAX_RULES keeps the head flag and a rule
// number within an int.
TrailingMasks choose_trailing_masks(int largest_accepting_number) {
  TrailingMasks masks;
  masks.trailing = 0x2000;
  while (masks.trailing <= largest_accepting_number) masks.trailing <<= 1;
  masks.head = masks.trailing << 1;
  return masks;
}

TrailingMasks choose_trailing_masks(const RuleTable& rules) {
  return choose_trailing_masks(rules.rule_count + 1);
}

int scanner_accepting_number(const TrailingMasks& masks, int e) {
  return (e & HEAD_ACCEPT_FLAG) != 0 ? (e & ~HEAD_ACCEPT_FLAG) | masks.head : e;
}

// Writes yy_ec, the class of every character code; NUL's class is not in it.
// The classes are stored as the table lists them (fold_equivalence_classes).
void emit_equivalence_table(const ScannerSource& source, ArrayWriter& arrays) {
  const EquivalenceClasses& ecs = source.ecs;
  const char* type = ecs.ec_count < CHAR_SET_SIZE ? "YY_CHAR" : "short";
  fprintf(arrays.out, TYPED_ARRAY_HEADER, type, "yy_ec", CHAR_SET_SIZE);
  for (int i = 1; i < CHAR_SET_SIZE; ++i) emit_entry(arrays, ecs.ec_prev[i]);
  end_table(arrays);
  if (source.switches.opt_trace) dump_equivalence_classes(source.diag.stream, ecs);
}

// The end-of-buffer state accepts the end-of-buffer action (build_dfa).
void emit_full_accept_table(const ScannerSource& source, ArrayWriter& arrays) {
  const DfaStore& dfa = source.dfa;
  int largest = 0;
  for (int s = 1; s <= dfa.dfa_count; ++s) largest = std::max(largest, dfa.accept[s].number);
  fprintf(arrays.out, TYPED_ARRAY_HEADER, short_element_type(largest), "yy_accept",
          dfa.dfa_count + 1);
  for (int s = 1; s <= dfa.dfa_count; ++s) {
    int rule = dfa.accept[s].number;
    emit_entry(arrays, rule);
    if (source.switches.opt_trace && rule != 0)
      fprintf(source.diag.stream, "state # %d accepts: [%d]\n", s, rule);
  }
  end_table(arrays);
  if (source.switches.opt_equiv_classes) emit_equivalence_table(source, arrays);
}

// Writes, in this order, yy_acclist (REJECT only), yy_accept, yy_ec, yy_meta,
// yy_base, yy_def, yy_nxt and yy_chk. The jam state is dfa_count + 1 and the
// templates follow it.
void emit_compressed_tables(const ScannerSource& source, const TrailingMasks& masks,
                            ArrayWriter& arrays) {
  const DfaStore& dfa = source.dfa;
  int n = dfa.dfa_count;
  // yy_accept's value of every state and of the jam state, entries 1 .. n + 1.
  std::vector<int> accept_values(static_cast<size_t>(n) + 2, 0);
  if (source.switches.uses_reject) {
    emit_accept_lists(source, masks, arrays, accept_values);
  } else {
    for (int s = 1; s <= n; ++s) accept_values[s] = dfa.accept[s].number;
    accept_values[n + 1] = 0;
  }
  emit_accept_indexes(source, arrays, accept_values);
  if (source.switches.opt_equiv_classes) emit_equivalence_table(source, arrays);
  if (source.switches.opt_meta_equiv_classes) emit_meta_table(source, arrays);

  int last_row = n + source.tables.template_count;
  emit_base_table(dfa, arrays, last_row);
  emit_default_table(dfa, arrays, last_row);
  emit_next_table(source.tables, arrays);
  emit_check_table(source.tables, arrays);
}

// Writes yy_transition, yy_start_state_list and yy_ec; see note [Fast table
// layout] in compress/tblcmp.cc.
void emit_fast_tables(const ScannerSource& source, ArrayWriter& arrays) {
  const TableStore& tables = source.tables;
  int end = tables.table_end;
  // The declared size covers the rest of the pseudo-state's row too, which
  // the matcher reads after a NUL: the initializer leaves those records
  // zero, a verify value no class matches.
  int records = fast_table_records(tables);
  fprintf(arrays.out, FAST_TABLE_HEADER, records);
  for (int i = 0; i <= end; ++i)
    emit_fast_record(source.dfa, tables, source.ecs.ec_count, arrays, i);
  emit_transition_pair(arrays, tables.check_entries[end + 1], tables.next_entries[end + 1]);
  emit_transition_pair(arrays, tables.check_entries[end + 2], tables.next_entries[end + 2]);
  // The closing stands right after the last record; the writer's counters
  // carry on into the start-state list, whose end_table ends a pending line.
  fputs("    };\n", arrays.out);
  fputs("\n", arrays.out);
  emit_start_state_list(source.dfa, source.conditions, arrays);
  if (source.switches.opt_equiv_classes) emit_equivalence_table(source, arrays);
}
