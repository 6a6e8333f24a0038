// Table compression: the packed next/check table and the placement of rows
// in it, the deferred single-transition rows, the jam row, the fast table's
// rows, and the choice for each DFA state between its full row, the
// differences from a prototype, or the differences from a template, with the
// templates compressed by meta-equivalence classes at the end.
// Interface: init_table_store, compress_state, compress_templates,
// place_entry, push_single_transition, place_single_transition,
// make_jam_entry, place_fast_row (and the helpers declared beside them).
#include <cstring>
#include <initializer_list>
#include <vector>

#include "gormdefs.h"

int next_check_capacity = 0;
int* next_entries = nullptr;
int* check_entries = nullptr;
int template_capacity = 0;
int* template_rows = nullptr;
int prototype_count = 0;
int proto_head = 0, proto_tail = 1;
int single_top = 0;
int table_end = 0;
int template_count = 0;
int meta_class_count = 0;
int next_check_peak = 0;

int first_free = 1;
int single_state[SINGLE_STACK_SIZE];
int single_symbol[SINGLE_STACK_SIZE];
int single_target[SINGLE_STACK_SIZE];
int single_default[SINGLE_STACK_SIZE];
int jam_state = 0, jam_base = 0;
int meta_next[CHAR_SET_MAX + 1];
int meta_prev[CHAR_SET_MAX + 1];
int proto_after[PROTO_SLOTS];
int proto_before[PROTO_SLOTS];
int proto_owner[PROTO_SLOTS];
int proto_common_target[PROTO_SLOTS];
int proto_vectors[PROTO_VECTOR_ENTRIES];

// ------------------------------------------------------------ the packed table

// note [Packed table]
//
// A row is the set of significant entries of a state's vector: with default
// link d, entry i is significant unless it is SAME_AS_PROTOTYPE, or 0 while d
// is JAM_MARK (a 0 before a real default must be stored: it hides the
// default's move). Placing a row chooses a base b so that every significant
// symbol i lands on a free slot b + i; the slot then holds the target in
// next_entries and the owning state in check_entries (0 = free).
//
// Sparse rows (at most 15% of the symbols significant) search for holes from
// first_free, the lowest slot known to be free; the first candidate slot is
// the one for the row's lowest symbol, never below that symbol, so the base
// is never negative. Dense rows are appended after table_end without a search.
// Rows with a single significant entry are deferred and, after every other
// row, each put into the first free slot from the front; the stack holds 499
// of them, a later one is placed at once. Slot 0 is never used by a row, and
// a slot once taken is never freed, so first_free only moves forward.

void grow_next_check() {
  int old_capacity = next_check_capacity;
  grow_table(next_check_capacity, NEXT_CHECK_GROWTH, next_entries, check_entries);
  memset(check_entries + old_capacity, 0,
         static_cast<size_t>(next_check_capacity - old_capacity) * sizeof(int));
}

namespace {

// Grows the table until slot `slot` exists.
void ensure_slot(int slot) {
  while (next_check_capacity <= slot) grow_next_check();
}

// The first slot from t on that is free, or the capacity when none is left.
int skip_used_slots(int t) {
  while (t < next_check_capacity && check_entries[t] != 0) ++t;
  return t;
}

bool significant(int entry, int d) {
  return entry != SAME_AS_PROTOTYPE && (entry != 0 || d != JAM_MARK);
}

// The offsets from `low` of the significant entries low .. high, in order.
std::vector<int> significant_offsets;

// Whether every significant entry fits with entry low at slot t.
bool row_fits(int t) {
  for (int offset : significant_offsets)
    if (check_entries[t + offset] != 0) return false;
  return true;
}

// The slot for entry low of a sparse row; see note [Packed table]. Only the
// significant entries are tried at each candidate slot: a sparse row has few
// of them, and rows are tried at every free slot of a growing table.
int find_sparse_slot(const int* vector, int low, int high, int d) {
  significant_offsets.clear();
  for (int i = low; i <= high; ++i)
    if (significant(vector[i], d)) significant_offsets.push_back(i - low);
  int t = first_free;
  while (t < low) t = skip_used_slots(t + 1);
  ensure_slot(t + high - low + 1);
  while (!row_fits(t)) {
    t = skip_used_slots(t + 1);
    ensure_slot(t + high - low + 1);
  }
  return t;
}

}  // namespace

// Enters the row of state s: `vector` over symbols 1 .. w with default link d
// and n significant entries. See note [Packed table].
void place_entry(const int* vector, int w, int s, int d, int n) {
  int low = 1;
  if (n > 0)
    while (low <= w && !significant(vector[low], d)) ++low;
  if (n == 0 || low > w) {  // nothing to store: every move is the default's
    row_base[s] = d == JAM_MARK ? JAM_MARK : 0;
    row_default[s] = d;
    return;
  }
  if (n == 1) {
    push_single_transition(s, low, vector[low], d);
    return;
  }
  int high = w;
  while (!significant(vector[high], d)) --high;
  int t = 100 * n <= 15 * w ? find_sparse_slot(vector, low, high, d)
                            : (table_end + 1 > low ? table_end + 1 : low);
  int base = t - low;
  int last = base + high;
  ensure_slot(last + 1);
  row_base[s] = base;
  row_default[s] = d;
  for (int i = low; i <= high; ++i) {
    if (!significant(vector[i], d)) continue;
    next_entries[base + i] = vector[i];
    check_entries[base + i] = s;
  }
  if (first_free == t) first_free = skip_used_slots(t + 1);
  if (last > table_end) table_end = last;
}

void push_single_transition(int s, int sym, int target, int d) {
  if (single_top >= SINGLE_STACK_SIZE - 1) {
    place_single_transition(s, sym, target, d);
    return;
  }
  ++single_top;
  single_state[single_top] = s;
  single_symbol[single_top] = sym;
  single_target[single_top] = target;
  single_default[single_top] = d;
}

// Puts state s's one entry into the first free slot that gives it a base of
// at least 0.
void place_single_transition(int s, int sym, int target, int d) {
  if (first_free < sym) first_free = sym;
  ensure_slot(first_free);
  while (check_entries[first_free] != 0) {
    ++first_free;
    ensure_slot(first_free);
  }
  row_base[s] = first_free - sym;
  row_default[s] = d;
  check_entries[first_free] = s;
  next_entries[first_free] = target;
  if (first_free > table_end) table_end = first_free;
  ++first_free;
  ensure_slot(first_free);
}

// The jam state's row, after every other row: the end-of-buffer state on
// symbol 0 and no state on every class. It is counted with the templates.
void make_jam_entry() {
  jam_state = dfa_count + 1;
  while (dfa_capacity <= jam_state) grow_dfa_store();
  ++table_end;
  ensure_slot(table_end + ec_count);
  next_entries[table_end] = end_buffer_state;
  check_entries[table_end] = jam_state;
  for (int i = 1; i <= ec_count; ++i) {
    next_entries[table_end + i] = 0;
    check_entries[table_end + i] = jam_state;
  }
  jam_base = table_end;
  row_base[jam_state] = jam_base;
  row_default[jam_state] = 0;
  table_end += ec_count;
  ++template_count;
}

// ------------------------------------------------------------ the fast table

// note [Fast table rows]
//
// A fast-table row at base t owns the two control slots t - 1 and t (marked
// 1 here, filled by the table generator) and slot t + i for each symbol i it
// moves on, whose check entry holds i itself. Rows with more than 4 moves
// search from near the end of the table, the others from first_free; the
// search only moves forward until the control slots and every move slot are
// free.

int find_space_for_row(const int* vector, int n) {
  int t;
  if (n > 4) {
    if (table_end < 2) return 1;
    t = table_end - ec_count;
    if (t < 1) t = 1;  // the control slot t - 1 must exist
  } else {
    t = first_free;
  }
  for (;;) {
    ensure_slot(t + ec_count);
    if (check_entries[t - 1] != 0) {
      t += 1;
      continue;
    }
    if (check_entries[t] != 0) {
      t += 2;
      continue;
    }
    if (n <= 4) first_free = t + 1;
    int i = 1;
    while (i <= ec_count && (vector[i] == 0 || check_entries[t + i] == 0)) ++i;
    if (i > ec_count) return t;
    t += 1;
  }
}

// See note [Fast table rows].
void place_fast_row(const int* vector, int s, int n) {
  int t = find_space_for_row(vector, n);
  row_base[s] = t;
  check_entries[t - 1] = 1;
  check_entries[t] = 1;
  for (int i = 1; i <= ec_count; ++i) {
    if (vector[i] == 0) continue;
    check_entries[t + i] = i;
    next_entries[t + i] = vector[i];
  }
  if (t + ec_count > table_end) table_end = t + ec_count;
}

// ---------------------------------------------------- prototypes and templates

// note [Prototypes and templates]
//
// A state with few moves (under 15% of the symbols) is entered as it is,
// against the jam state. Any other state is compared with the prototypes,
// recently entered states kept in a queue ordered by recency (at most 49, and
// at most 2000 saved entries in all). Prototypes recorded with the state's
// most common target are tried first when that target covers more than half
// of the moves; otherwise the head of the queue. Only when the first
// candidate differs in more than 10% of the moves is the rest of the queue
// searched for a closer one. A prototype that differs in at most half of the
// moves becomes the state's default, and only the differing entries are
// stored (the others marked SAME_AS_PROTOTYPE); a state that differs from it
// in 20% or more becomes a prototype itself. A state close to no prototype
// whose common target covers at least 60% of its moves makes a template: a
// row that holds the common target on every symbol the state moves on; the
// template becomes a prototype, the state's default, and the state stores
// its differences from it. Any other such state becomes a prototype and is
// entered in full. Every test compares 100 times one count with p times
// another, in integers.
//
// Templates are kept at full width until every state is entered. Each
// template's set of symbols refines the meta-equivalence classes, so all
// symbols of a meta class hold the same entry in every template, and the
// templates are finally entered with one entry per meta class.

namespace {

constexpr int PROTO_SLOT_LIMIT = PROTO_SLOTS - 1;  // highest slot in use

// Difference vectors of compress_state (the current best and the candidate)
// and of make_template, over symbols 1 .. ec_count.
int difference_a[CHAR_SET_MAX + 1];
int difference_b[CHAR_SET_MAX + 1];
int template_difference[CHAR_SET_MAX + 1];
int meta_vector[CHAR_SET_MAX + 1];             // a template at meta-class width
unsigned char template_symbols[CHAR_SET_MAX];  // symbols a template moves on

const int* saved_vector(int p) { return proto_vectors + (p - 1) * ec_count; }

}  // namespace

void init_table_store() {
  memset(check_entries, 0, static_cast<size_t>(next_check_capacity) * sizeof(int));
  table_end = 0;
  first_free = 1;
  template_count = 0;
  single_top = 0;
  if (!options.opt_meta_equiv_classes) return;
  for (int i = 1; i <= ec_count; ++i) {
    meta_prev[i] = i - 1;
    meta_next[i] = i < ec_count ? i + 1 : 0;
  }
}

int diff_against_prototype(const int* vector, int p, int* out) {
  const int* saved = saved_vector(p);
  int count = 0;
  for (int i = 1; i <= ec_count; ++i) {
    if (saved[i] == vector[i]) {
      out[i] = SAME_AS_PROTOTYPE;
    } else {
      out[i] = vector[i];
      ++count;
    }
  }
  return count;
}

// Records a prototype in a fresh slot while there is room, else in the least
// recently used one; it becomes the most recently used.
void add_prototype(const int* vector, int owner, int common) {
  int slot;
  ++prototype_count;
  if (prototype_count > PROTO_SLOT_LIMIT || prototype_count * ec_count >= PROTO_VECTOR_ENTRIES) {
    slot = proto_tail;
    proto_tail = proto_before[slot];
    proto_after[proto_tail] = 0;
  } else {
    slot = prototype_count;
  }
  proto_after[slot] = proto_head;
  proto_before[slot] = 0;
  if (proto_head != 0) proto_before[proto_head] = slot;
  proto_head = slot;
  proto_owner[slot] = owner;
  proto_common_target[slot] = common;
  memcpy(proto_vectors + (slot - 1) * ec_count + 1, vector + 1,
         static_cast<size_t>(ec_count) * sizeof(int));
}

void move_prototype_to_front(int p) {
  if (p == proto_head) return;
  if (p == proto_tail) proto_tail = proto_before[p];
  proto_after[proto_before[p]] = proto_after[p];
  if (proto_after[p] != 0) proto_before[proto_after[p]] = proto_before[p];
  proto_before[p] = 0;
  proto_after[p] = proto_head;
  proto_before[proto_head] = p;
  proto_head = p;
}

// See note [Prototypes and templates].
void make_template(const int* vector, int s, int common) {
  ++template_count;
  int b = template_count * ec_count;
  while (b + ec_count >= template_capacity)
    grow_table(template_capacity, TEMPLATE_GROWTH, template_rows);
  int moves = 0;
  for (int i = 1; i <= ec_count; ++i) {
    if (vector[i] == 0) {
      template_rows[b + i] = 0;
    } else {
      template_rows[b + i] = common;
      // Symbols are 1 .. 256; the highest, 256, is kept as byte 0 and sorts
      // last, which is how the class-list routines store a slot given as
      // their NUL value.
      template_symbols[moves++] = static_cast<unsigned char>(i);
    }
  }
  if (options.opt_meta_equiv_classes)
    update_ecs_for_class(template_symbols, moves, meta_next, meta_prev, ec_count, ec_count);
  add_prototype(template_rows + b, -template_count, common);
  int count = diff_against_prototype(vector, proto_head, template_difference);
  place_entry(template_difference, ec_count, s, -template_count, count);
}

namespace {

// The prototype closest to `vector`, searched from `from` to the end of the
// queue; *best and *count hold the best so far and *current its difference
// vector, which the search keeps in one of the two difference buffers.
void search_prototypes(const int* vector, int from, int* best, int* count, int** current) {
  for (int p = from; p != 0; p = proto_after[p]) {
    int* candidate = *current == difference_a ? difference_b : difference_a;
    int c = diff_against_prototype(vector, p, candidate);
    if (c < *count) {
      *best = p;
      *count = c;
      *current = candidate;
    }
  }
}

}  // namespace

// Enters state s: n moves, `common` the most common target with `freq`
// occurrences. See note [Prototypes and templates].
void compress_state(const int* vector, int s, int n, int common, int freq) {
  if (100 * n < 15 * ec_count) {
    place_entry(vector, ec_count, s, JAM_MARK, n);
    return;
  }
  int best = proto_head;
  int count = n;
  int* current = nullptr;  // best's difference vector, once computed
  if (100 * freq > 50 * n) {
    for (int p = proto_head; p != 0; p = proto_after[p]) {
      if (proto_common_target[p] != common) continue;
      best = p;
      count = diff_against_prototype(vector, p, difference_a);
      current = difference_a;
      break;
    }
  } else {
    common = 0;
    if (proto_head != 0) {
      count = diff_against_prototype(vector, proto_head, difference_a);
      current = difference_a;
    }
  }
  if (100 * count > 10 * n && best != 0)
    search_prototypes(vector, current != nullptr ? proto_after[best] : best, &best, &count,
                      &current);
  if (100 * count > 50 * n) {
    if (100 * freq >= 60 * n) {
      make_template(vector, s, common);
    } else {
      add_prototype(vector, s, common);
      place_entry(vector, ec_count, s, JAM_MARK, n);
    }
    return;
  }
  place_entry(current, ec_count, s, proto_owner[best], count);
  if (100 * count >= 20 * n) add_prototype(vector, s, common);
  move_prototype_to_front(best);
}

// Enters the templates at meta-class width after the last DFA state; see
// note [Prototypes and templates].
void compress_templates() {
  next_check_peak = template_count * ec_count + table_end;
  meta_class_count =
      options.opt_meta_equiv_classes ? number_ecs(meta_next, meta_prev, ec_count) : ec_count;
  while (dfa_capacity <= dfa_count + template_count + 1) grow_dfa_store();
  for (int k = 1; k <= template_count; ++k) {
    const int* row = template_rows + k * ec_count;
    int moves = 0;
    for (int j = 1; j <= ec_count; ++j) {
      if (options.opt_meta_equiv_classes) {
        if (meta_prev[j] <= 0) continue;
        meta_vector[meta_prev[j]] = row[j];
      } else {
        meta_vector[j] = row[j];
      }
      if (row[j] > 0) ++moves;
    }
    place_entry(meta_vector, meta_class_count, dfa_count + 1 + k, JAM_MARK, moves);
  }
}

// ------------------------------------------------------------ reset

// The table store as before a run, its arrays released and every work area
// cleared as in a fresh process.
void reset_table_store() {
  release_tables(next_entries, check_entries, template_rows);
  significant_offsets = std::vector<int>();
  next_check_capacity = template_capacity = 0;
  prototype_count = proto_head = single_top = table_end = template_count = 0;
  proto_tail = 1;
  meta_class_count = next_check_peak = 0;
  first_free = 1;
  jam_state = jam_base = 0;
  for (int* area : {single_state, single_symbol, single_target, single_default})
    memset(area, 0, SINGLE_STACK_SIZE * sizeof(int));
  for (int* area : {meta_next, meta_prev, difference_a, difference_b, template_difference,
                    meta_vector})
    memset(area, 0, (CHAR_SET_MAX + 1) * sizeof(int));
  for (int* area : {proto_after, proto_before, proto_owner, proto_common_target})
    memset(area, 0, PROTO_SLOTS * sizeof(int));
  memset(proto_vectors, 0, sizeof proto_vectors);
  memset(template_symbols, 0, sizeof template_symbols);
}
