// Table compression: the packed next/check table and the placement of rows
// in it, the deferred single-transition rows, the jam row, the fast table's
// rows, and the choice for each DFA state between its full row, the
// differences from a prototype, or the differences from a template, with the
// templates compressed by meta-equivalence classes at the end; then the
// finishing steps that leave the stores as the generated scanner reads them.
// Interface: compress/compress.h (init_table_store .. finish_fast_tables).
#include <cstring>
#include <vector>

#include "compress/compress.h"
#include "dfa/dfa.h"
#include "machines/machines.h"

TableStore::TableStore() {
  next_check_capacity = next_check_room = INITIAL_NEXT_CHECK_CAPACITY;
  allocate_table(next_entries, next_check_capacity);
  allocate_table(check_entries, next_check_capacity);
  template_capacity = INITIAL_TEMPLATE_CAPACITY;
  allocate_table(template_rows, template_capacity);
}

TableStore::~TableStore() { release_tables(next_entries, check_entries, template_rows); }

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

// note [First-fit search]
//
// The sparse-row search wants the lowest slot t from max(first_free, low) on
// with every slot t + offset free. Walking the table slot by slot from
// first_free costs the whole table per row when first_free is stuck below
// the rows' lowest symbols (slots under a row's low symbol can only be filled
// by rows with lower symbols), so the search reads a bitmap of free slots
// instead: one word tests 64 candidate slots at once, each further offset
// ANDs in the bitmap shifted by that offset, and a second bitmap of the words
// that still have a free bit skips the full stretches 4096 slots at a time.
// Slots are never freed, so a clear bit is always right; a set bit only says
// "maybe free": every candidate is confirmed against check_entries, and a
// slot found taken there has its bit cleared before the search goes on. The
// true first fit has every bit set, so no candidate below it is confirmed
// and none at it is skipped: the slot is the one the slot-by-slot walk finds.
//
// Rows of one shape (the same offsets) come back again and again, and the
// free slots they cannot use stay between first_free and the table's end.
// Since a slot taken stays taken, a base that did not fit a shape never fits
// it later: shape_fits keeps, per shape, a range of bases known not to fit
// (from the last search's start to its result), and a search of that shape
// starting inside the range starts at its end instead.

void grow_next_check(TableStore& tables) {
  int old_capacity = tables.next_check_capacity;
  grow_table_room(tables.next_check_capacity, tables.next_check_room, NEXT_CHECK_GROWTH,
                  tables.growths, tables.next_entries, tables.check_entries);
  memset(tables.check_entries + old_capacity, 0,
         static_cast<size_t>(tables.next_check_capacity - old_capacity) * sizeof(int));
}

namespace {

// Grows the table until slot `slot` exists.
void ensure_slot(TableStore& tables, int slot) {
  while (tables.next_check_capacity <= slot) grow_next_check(tables);
}

// The first slot from t on that is free, or the capacity when none is left.
int skip_used_slots(const TableStore& tables, int t) {
  while (t < tables.next_check_capacity && tables.check_entries[t] != 0) ++t;
  return t;
}

bool significant(int entry, int d) {
  return entry != SAME_AS_PROTOTYPE && (entry != 0 || d != JAM_MARK);
}

constexpr uint64_t ALL_OPEN = ~uint64_t{0};

// Word w of the free-slot bitmap; words past its end are all open.
uint64_t open_word(const TableStore& tables, size_t w) {
  return w < tables.open_slots.size() ? tables.open_slots[w] : ALL_OPEN;
}

// The bits of slots p .. p + 63, slot p in bit 0.
uint64_t open_bits_from(const TableStore& tables, size_t p) {
  size_t w = p / 64, shift = p % 64;
  if (shift == 0) return open_word(tables, w);
  return open_word(tables, w) >> shift | open_word(tables, w + 1) << (64 - shift);
}

// Marks slot `slot` taken in the bitmap, extending it with open words.
void close_slot(TableStore& tables, size_t slot) {
  size_t w = slot / 64;
  if (w >= tables.open_slots.size()) {
    size_t old_words = tables.open_slots.size();
    tables.open_slots.resize(w + 1, ALL_OPEN);
    tables.open_words.resize(w / 64 + 1, 0);
    for (size_t i = old_words; i <= w; ++i) tables.open_words[i / 64] |= uint64_t{1} << (i % 64);
  }
  uint64_t& word = tables.open_slots[w];
  word &= ~(uint64_t{1} << (slot % 64));
  if (word == 0) tables.open_words[w / 64] &= ~(uint64_t{1} << (w % 64));
}

// The first word from w on with an open bit.
size_t next_open_word(const TableStore& tables, size_t w) {
  size_t words = tables.open_slots.size();
  for (size_t s = w / 64; s < tables.open_words.size(); ++s) {
    uint64_t m = tables.open_words[s];
    if (s == w / 64) m &= ALL_OPEN << (w % 64);
    if (m == 0) continue;
    size_t found = s * 64 + static_cast<size_t>(__builtin_ctzll(m));
    if (found < words) return found;
    break;
  }
  return w > words ? w : words;
}

// The lowest slot from `from` on where the bitmap shows every offset of the
// row open; see note [First-fit search].
size_t open_candidate(const TableStore& tables, size_t from) {
  const std::vector<int>& offsets = tables.significant_offsets;
  size_t w = from / 64;
  uint64_t mask = ALL_OPEN << (from % 64);
  for (;; ++w, mask = ALL_OPEN) {
    uint64_t m = open_word(tables, w) & mask;
    if (m == 0) {
      w = next_open_word(tables, w + 1) - 1;
      continue;
    }
    for (size_t k = 1; k < offsets.size() && m != 0; ++k)
      m &= open_bits_from(tables, w * 64 + static_cast<size_t>(offsets[k]));
    if (m != 0) return w * 64 + static_cast<size_t>(__builtin_ctzll(m));
  }
}

// The first offset of the row whose slot is taken with the row at t, or -1.
int taken_offset(const TableStore& tables, size_t t) {
  const std::vector<int>& offsets = tables.significant_offsets;
  for (size_t k = 0; k < offsets.size(); ++k) {
    size_t slot = t + static_cast<size_t>(offsets[k]);
    if (slot < static_cast<size_t>(tables.next_check_capacity) && tables.check_entries[slot] != 0)
      return static_cast<int>(k);
  }
  return -1;
}

// The slot for entry low of a sparse row: the first t from max(first_free,
// low) on where every significant entry finds a free slot. See notes
// [Packed table] and [First-fit search].
int find_sparse_slot(TableStore& tables, const int* vector, int low, int high, int d) {
  tables.significant_offsets.clear();
  for (int i = low; i <= high; ++i)
    if (significant(vector[i], d)) tables.significant_offsets.push_back(i - low);
  size_t t = static_cast<size_t>(tables.first_free > low ? tables.first_free : low);
  tables.row_shape.clear();
  for (size_t k = 1; k < tables.significant_offsets.size(); ++k) {
    unsigned offset = static_cast<unsigned>(tables.significant_offsets[k]);
    tables.row_shape += static_cast<char>(offset & 0xff);
    tables.row_shape += static_cast<char>(offset >> 8 & 0xff);
  }
  TableStore::ShapeFit& fit = tables.shape_fits[tables.row_shape];
  size_t from = t;
  if (fit.from <= t && t < fit.below) from = fit.from, t = fit.below;
  for (;;) {
    t = open_candidate(tables, t);
    int k = taken_offset(tables, t);
    if (k < 0) break;
    close_slot(tables, t + static_cast<size_t>(tables.significant_offsets[k]));
  }
  fit.from = from;
  fit.below = t;
  ensure_slot(tables, static_cast<int>(t) + high - low + 1);
  return static_cast<int>(t);
}

}  // namespace

// Enters the row of state s: `vector` over symbols 1 .. w with default link d
// and n significant entries. See note [Packed table].
void place_entry(TableStore& tables, DfaStore& dfa, const int* vector, int w, int s, int d, int n) {
  int low = 1;
  if (n > 0)
    while (low <= w && !significant(vector[low], d)) ++low;
  if (n == 0 || low > w) {  // nothing to store: every move is the default's
    dfa.row_base[s] = d == JAM_MARK ? JAM_MARK : 0;
    dfa.row_default[s] = d;
    return;
  }
  if (n == 1) {
    push_single_transition(tables, dfa, s, low, vector[low], d);
    return;
  }
  int high = w;
  while (!significant(vector[high], d)) --high;
  int t = 100 * n <= 15 * w ? find_sparse_slot(tables, vector, low, high, d)
                            : (tables.table_end + 1 > low ? tables.table_end + 1 : low);
  int base = t - low;
  int last = base + high;
  ensure_slot(tables, last + 1);
  dfa.row_base[s] = base;
  dfa.row_default[s] = d;
  for (int i = low; i <= high; ++i) {
    if (!significant(vector[i], d)) continue;
    tables.next_entries[base + i] = vector[i];
    tables.check_entries[base + i] = s;
    close_slot(tables, static_cast<size_t>(base + i));
  }
  if (tables.first_free == t) tables.first_free = skip_used_slots(tables, t + 1);
  if (last > tables.table_end) tables.table_end = last;
}

void push_single_transition(TableStore& tables, DfaStore& dfa, int s, int sym, int target, int d) {
  if (tables.single_top >= SINGLE_STACK_SIZE - 1) {
    place_single_transition(tables, dfa, s, sym, target, d);
    return;
  }
  int top = ++tables.single_top;
  tables.single_state[top] = s;
  tables.single_symbol[top] = sym;
  tables.single_target[top] = target;
  tables.single_default[top] = d;
}

// Puts state s's one entry into the first free slot that gives it a base of
// at least 0.
void place_single_transition(TableStore& tables, DfaStore& dfa, int s, int sym, int target, int d) {
  int& free_slot = tables.first_free;
  if (free_slot < sym) free_slot = sym;
  ensure_slot(tables, free_slot);
  while (tables.check_entries[free_slot] != 0) {
    ++free_slot;
    ensure_slot(tables, free_slot);
  }
  dfa.row_base[s] = free_slot - sym;
  dfa.row_default[s] = d;
  tables.check_entries[free_slot] = s;
  tables.next_entries[free_slot] = target;
  close_slot(tables, static_cast<size_t>(free_slot));
  if (free_slot > tables.table_end) tables.table_end = free_slot;
  ++free_slot;
  ensure_slot(tables, free_slot);
}

// The jam state's row, after every other row: the end-of-buffer state on
// symbol 0 and no state on every class. It is counted with the templates.
void make_jam_entry(TableStore& tables, DfaStore& dfa) {
  int symbols = tables.symbol_count;
  int jam = tables.jam_state = dfa.dfa_count + 1;
  while (dfa.dfa_capacity <= jam) grow_dfa_store(dfa);
  int end = ++tables.table_end;
  ensure_slot(tables, end + symbols);
  tables.next_entries[end] = dfa.end_buffer_state;
  tables.check_entries[end] = jam;
  for (int i = 1; i <= symbols; ++i) {
    tables.next_entries[end + i] = 0;
    tables.check_entries[end + i] = jam;
  }
  tables.jam_base = end;
  dfa.row_base[jam] = tables.jam_base;
  dfa.row_default[jam] = 0;
  tables.table_end += symbols;
  ++tables.template_count;
}

// ------------------------------------------------------------ the fast table

// note [Fast table rows]
//
// A fast-table row at base t owns the two control slots t - 1 and t (marked
// 1 here, filled by finish_fast_tables) and slot t + i for each symbol i it
// moves on, whose check entry holds i itself. Rows with more than 4 moves
// search from near the end of the table, the others from first_free; the
// search only moves forward until the control slots and every move slot are
// free.

namespace {

int find_space_for_row(TableStore& tables, const int* vector, int n) {
  int symbols = tables.symbol_count;
  // The symbols the row moves on: a candidate base is tested on these alone.
  std::vector<int>& moves = tables.significant_offsets;
  moves.clear();
  for (int i = 1; i <= symbols; ++i)
    if (vector[i] != 0) moves.push_back(i);
  int t;
  if (n > 4) {
    if (tables.table_end < 2) return 1;
    t = tables.table_end - symbols;
    if (t < 1) t = 1;  // the control slot t - 1 must exist
  } else {
    t = tables.first_free;
  }
  for (;;) {
    ensure_slot(tables, t + symbols);
    const int* check = tables.check_entries;
    if (check[t - 1] != 0) {
      t += 1;
      continue;
    }
    if (check[t] != 0) {
      t += 2;
      continue;
    }
    if (n <= 4) tables.first_free = t + 1;
    size_t k = 0;
    while (k < moves.size() && check[t + moves[k]] == 0) ++k;
    if (k == moves.size()) return t;
    t += 1;
  }
}

}  // namespace

// See note [Fast table rows].
void place_fast_row(TableStore& tables, DfaStore& dfa, const int* vector, int s, int n) {
  int symbols = tables.symbol_count;
  int t = find_space_for_row(tables, vector, n);
  dfa.row_base[s] = t;
  tables.check_entries[t - 1] = 1;
  tables.check_entries[t] = 1;
  for (int i = 1; i <= symbols; ++i) {
    if (vector[i] == 0) continue;
    tables.check_entries[t + i] = i;
    tables.next_entries[t + i] = vector[i];
  }
  if (t + symbols > tables.table_end) tables.table_end = t + symbols;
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

const int* saved_vector(const TableStore& tables, int p) {
  return tables.proto_vectors + (p - 1) * tables.symbol_count;
}

int diff_against_prototype(const TableStore& tables, const int* vector, int p, int* out) {
  const int* saved = saved_vector(tables, p);
  int count = 0;
  for (int i = 1; i <= tables.symbol_count; ++i) {
    if (saved[i] == vector[i]) {
      out[i] = SAME_AS_PROTOTYPE;
    } else {
      out[i] = vector[i];
      ++count;
    }
  }
  return count;
}

}  // namespace

void init_table_store(TableStore& tables, int symbol_count, bool meta_classes) {
  tables.symbol_count = symbol_count;
  tables.meta_classes = meta_classes;
  memset(tables.check_entries, 0, static_cast<size_t>(tables.next_check_capacity) * sizeof(int));
  tables.table_end = 0;
  tables.first_free = 1;
  tables.template_count = 0;
  tables.single_top = 0;
  tables.open_slots.clear();
  tables.open_words.clear();
  tables.shape_fits.clear();
  if (!meta_classes) return;
  for (int i = 1; i <= symbol_count; ++i) {
    tables.meta_prev[i] = i - 1;
    tables.meta_next[i] = i < symbol_count ? i + 1 : 0;
  }
}

// Records a prototype in a fresh slot while there is room, else in the least
// recently used one; it becomes the most recently used.
void add_prototype(TableStore& tables, const int* vector, int owner, int common) {
  int symbols = tables.symbol_count;
  int slot;
  int count = ++tables.prototype_count;
  if (count > PROTO_SLOT_LIMIT || count * symbols >= PROTO_VECTOR_ENTRIES) {
    slot = tables.proto_tail;
    tables.proto_tail = tables.proto_before[slot];
    tables.proto_after[tables.proto_tail] = 0;
  } else {
    slot = count;
  }
  tables.proto_after[slot] = tables.proto_head;
  tables.proto_before[slot] = 0;
  if (tables.proto_head != 0) tables.proto_before[tables.proto_head] = slot;
  tables.proto_head = slot;
  tables.proto_owner[slot] = owner;
  tables.proto_common_target[slot] = common;
  memcpy(tables.proto_vectors + (slot - 1) * symbols + 1, vector + 1,
         static_cast<size_t>(symbols) * sizeof(int));
}

void move_prototype_to_front(TableStore& tables, int p) {
  int* after = tables.proto_after;
  int* before = tables.proto_before;
  if (p == tables.proto_head) return;
  if (p == tables.proto_tail) tables.proto_tail = before[p];
  after[before[p]] = after[p];
  if (after[p] != 0) before[after[p]] = before[p];
  before[p] = 0;
  after[p] = tables.proto_head;
  before[tables.proto_head] = p;
  tables.proto_head = p;
}

// See note [Prototypes and templates].
void make_template(TableStore& tables, DfaStore& dfa, const int* vector, int s, int common) {
  int symbols = tables.symbol_count;
  int k = ++tables.template_count;
  int b = k * symbols;
  while (b + symbols >= tables.template_capacity)
    grow_table(tables.template_capacity, TEMPLATE_GROWTH, tables.growths, tables.template_rows);
  int moves = 0;
  for (int i = 1; i <= symbols; ++i) {
    if (vector[i] == 0) {
      tables.template_rows[b + i] = 0;
    } else {
      tables.template_rows[b + i] = common;
      // Symbols are 1 .. 256; the highest, 256, is kept as byte 0 and sorts
      // last, which is how the class-list routines store a slot given as
      // their NUL value.
      tables.template_symbols[moves++] = static_cast<unsigned char>(i);
    }
  }
  if (tables.meta_classes)
    update_ecs_for_class(tables.template_symbols, moves, tables.meta_next, tables.meta_prev,
                         symbols, symbols, tables.meta_marks);
  add_prototype(tables, tables.template_rows + b, -k, common);
  int count = diff_against_prototype(tables, vector, tables.proto_head, tables.template_difference);
  place_entry(tables, dfa, tables.template_difference, symbols, s, -k, count);
}

namespace {

// The prototype closest to `vector`, searched from `from` to the end of the
// queue; *best and *count hold the best so far and *current its difference
// vector, which the search keeps in one of the two difference buffers.
void search_prototypes(TableStore& tables, const int* vector, int from, int* best, int* count,
                       int** current) {
  for (int p = from; p != 0; p = tables.proto_after[p]) {
    int* candidate = *current == tables.difference_a ? tables.difference_b : tables.difference_a;
    int c = diff_against_prototype(tables, vector, p, candidate);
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
void compress_state(TableStore& tables, DfaStore& dfa, const int* vector, int s, int n, int common,
                    int freq) {
  int symbols = tables.symbol_count;
  if (100 * n < 15 * symbols) {
    place_entry(tables, dfa, vector, symbols, s, JAM_MARK, n);
    return;
  }
  int best = tables.proto_head;
  int count = n;
  int* current = nullptr;  // best's difference vector, once computed
  if (100 * freq > 50 * n) {
    for (int p = tables.proto_head; p != 0; p = tables.proto_after[p]) {
      if (tables.proto_common_target[p] != common) continue;
      best = p;
      count = diff_against_prototype(tables, vector, p, tables.difference_a);
      current = tables.difference_a;
      break;
    }
  } else {
    common = 0;
    if (tables.proto_head != 0) {
      count = diff_against_prototype(tables, vector, tables.proto_head, tables.difference_a);
      current = tables.difference_a;
    }
  }
  if (100 * count > 10 * n && best != 0)
    search_prototypes(tables, vector, current != nullptr ? tables.proto_after[best] : best, &best,
                      &count, &current);
  if (100 * count > 50 * n) {
    if (100 * freq >= 60 * n) {
      make_template(tables, dfa, vector, s, common);
    } else {
      add_prototype(tables, vector, s, common);
      place_entry(tables, dfa, vector, symbols, s, JAM_MARK, n);
    }
    return;
  }
  place_entry(tables, dfa, current, symbols, s, tables.proto_owner[best], count);
  if (100 * count >= 20 * n) add_prototype(tables, vector, s, common);
  move_prototype_to_front(tables, best);
}

// Enters the templates at meta-class width after the last DFA state; see
// note [Prototypes and templates].
void compress_templates(TableStore& tables, DfaStore& dfa) {
  int symbols = tables.symbol_count;
  tables.next_check_peak = tables.template_count * symbols + tables.table_end;
  tables.meta_class_count =
      tables.meta_classes ? number_ecs(tables.meta_next, tables.meta_prev, symbols) : symbols;
  while (dfa.dfa_capacity <= dfa.dfa_count + tables.template_count + 1) grow_dfa_store(dfa);
  int* meta_vector = tables.meta_vector;
  for (int k = 1; k <= tables.template_count; ++k) {
    const int* row = tables.template_rows + k * symbols;
    int moves = 0;
    for (int j = 1; j <= symbols; ++j) {
      if (tables.meta_classes) {
        if (tables.meta_prev[j] <= 0) continue;
        meta_vector[tables.meta_prev[j]] = row[j];
      } else {
        meta_vector[j] = row[j];
      }
      if (row[j] > 0) ++moves;
    }
    place_entry(tables, dfa, meta_vector, tables.meta_class_count, dfa.dfa_count + 1 + k, JAM_MARK,
                moves);
  }
}

// ------------------------------------------------------------ finishing

// note [Default links in the generated tables]
//
// The compressor leaves three kinds of default link: JAM_MARK for a row
// entered against nothing, minus t for a row entered against template t, and
// a state number for a row entered against a prototype state. The generated
// scanner knows only state numbers, so the jam marks become the jam state
// (and a row with no slot of its own gets the jam row's base), template t
// becomes state dfa_count + 1 + t, and the templates themselves default to
// the jam state. An empty slot of the packed table leads to the jam state.
// finish_compressed_tables rewrites the stores so, once every row is placed.

// See note [Default links in the generated tables]. The rows are the DFA
// states 1 .. dfa_count, the jam row dfa_count + 1 and the templates after it.
void finish_compressed_tables(TableStore& tables, DfaStore& dfa) {
  int n = dfa.dfa_count;
  int last_row = n + tables.template_count;
  int jam = tables.jam_state;
  tables.empty_table_entries = 0;
  for (int s = 1; s <= n; ++s) {
    int d = dfa.row_default[s];
    if (dfa.row_base[s] == JAM_MARK) dfa.row_base[s] = tables.jam_base;
    if (d == JAM_MARK) {
      dfa.row_default[s] = jam;
    } else if (d < 0) {
      ++tables.template_uses;
      dfa.row_default[s] = n - d + 1;
    }
  }
  for (int i = n + 2; i <= last_row; ++i) dfa.row_default[i] = jam;
  for (int i = 1; i <= tables.table_end; ++i) {
    if (tables.check_entries[i] == 0 || tables.next_entries[i] == 0) tables.next_entries[i] = jam;
    if (tables.check_entries[i] == 0) ++tables.empty_table_entries;
  }
}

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
// finish_fast_tables adds the pseudo-state and marks every state's control
// slots FAST_EOB_SLOT and FAST_ACTION_SLOT; the writer makes the records.
//
// The matcher indexes records b - 1 .. b + symbol_count from a state at base
// b, whatever the input: b + c for the class c of any byte, and the NUL class
// (the highest class when NUL has one of its own) in the NUL step. Every
// row is placed with all of b .. b + symbol_count inside table_end. The
// pseudo-state is indexed the same way: the matcher enters it on a NUL (the
// end-of-buffer mark or a NUL of the input) and reads the byte after it
// before it stops, so it reads pseudo-state base + c for that byte's class.
// The table therefore ends with the pseudo-state's whole row, records
// table_end + 3 .. table_end + 2 + symbol_count, all non-matching (verify 0,
// which no class 1 .. symbol_count has): fast_table_records counts them, and
// the writer declares them without writing them, so they stay zero.

namespace {

// Room for the pseudo-state: two slots past table_end, and row dfa_count + 1.
void make_room_for_pseudo_state(TableStore& tables, DfaStore& dfa) {
  while (tables.next_check_capacity <= tables.table_end + 2) grow_next_check(tables);
  while (dfa.dfa_capacity <= dfa.dfa_count + 1) grow_dfa_store(dfa);
}

// Appends the pseudo-state and marks every state's two control slots; see
// note [Fast table layout].
void mark_fast_control_slots(TableStore& tables, DfaStore& dfa, int end_of_buffer_action) {
  int n = dfa.dfa_count;
  int end = tables.table_end;
  int* next = tables.next_entries;
  int* check = tables.check_entries;
  dfa.row_base[n + 1] = end + 2;
  next[end + 1] = end_of_buffer_action;
  check[end + 1] = tables.symbol_count + 1;
  check[end + 2] = 1;
  next[end + 2] = 0;
  for (int s = 0; s <= n; ++s) {
    check[dfa.row_base[s]] = FAST_EOB_SLOT;
    check[dfa.row_base[s] - 1] = FAST_ACTION_SLOT;
    // State 0 is the all-zero row placed for the fast table; it accepts nothing.
    next[dfa.row_base[s] - 1] = s == 0 ? 0 : dfa.accept[s].number;
  }
}

}  // namespace

// See note [Fast table layout].
void finish_fast_tables(TableStore& tables, DfaStore& dfa, int end_of_buffer_action) {
  make_room_for_pseudo_state(tables, dfa);
  mark_fast_control_slots(tables, dfa, end_of_buffer_action);
}

// The pseudo-state's base table_end + 2 and its row of symbol_count more
// records; see note [Fast table layout].
int fast_table_records(const TableStore& tables) {
  return tables.table_end + 2 + tables.symbol_count + 1;
}
