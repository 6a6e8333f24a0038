// The locality layout of large compressed tables: once every row is placed
// and the tables are finished, the DFA states are renumbered in depth-first
// order of their own moves and the rows are placed again in that order, so
// that the path a match takes through a large, tree-shaped DFA reads
// neighbouring table entries. Interface: lay_out_for_locality
// (compress/compress.h).
#include <algorithm>
#include <vector>

#include "compress/compress.h"
#include "dfa/dfa.h"

// note [Locality layout]
//
// The subset construction numbers states in the order it meets them, which
// is breadth first: the states of one keyword lie a level apart, each in
// another part of every per-state array, and the packer's first fit puts a
// one-move row into whatever hole is lowest, anywhere in the table. While
// the tables fit the caches that costs nothing; a DFA of hundreds of
// thousands of states makes every character of a match a few cache misses.
//
// Past LOCALITY_LAYOUT_STATES states the finished tables are rewritten:
//   - new numbers: the first HOT_STATES states (the start states, the
//     end-of-buffer state and the shallowest states after them, those every
//     match passes through) keep their breadth-first numbers, so their
//     entries stay together and in the caches; the others are numbered in
//     preorder of a depth-first walk over each state's own moves (the slots
//     it owns, in symbol order), from the kept states in order, so that a
//     state's first successor on its own row comes right after it and a
//     chain of single moves gets consecutive numbers; states no walk
//     reaches follow in their old order. The start states must keep their
//     numbers anyway (the scanner computes them from yy_start, and the jam
//     row names the end-of-buffer state). The jam state and the templates
//     keep their numbers, which lie past the states.
//   - new placement: the rows are placed again in the new order (the
//     templates after the states), each at the lowest base whose slots are
//     free within a window of PLACEMENT_WINDOW slots below the end of what
//     is placed, or else right at that end; a row then lands next to the
//     rows placed just before it, and the window still fills the holes
//     that wide rows leave. The jam row goes last, at the very end, so that
//     every base plus any class stays within the table, as before.
// Every state number in the stores is mapped: the per-state arrays are
// permuted, and the next, check and default entries and the NUL moves take
// the new numbers. The scanner's code does not change; only the numbers in
// its tables do. A row with no slot of its own keeps its base (0, or the
// jam row's base, which then is the new one).

namespace {

constexpr int PLACEMENT_WINDOW = 64;
// Kept in breadth-first order: their yy_accept and yy_base entries take
// about 240 KB, within a core's second-level cache.
constexpr int HOT_STATES = 20000;

// The slots each row owns, as (offset from the row's base, slot) pairs in
// offset order, rows 1 .. last_row.
struct OwnEntries {
  std::vector<int> first;  // row r's entries are first[r] .. first[r + 1] - 1
  std::vector<int> offset, slot;
};

OwnEntries collect_own_entries(const TableStore& tables, const DfaStore& dfa, int last_row) {
  OwnEntries own;
  own.first.assign(static_cast<size_t>(last_row) + 2, 0);
  for (int i = 1; i <= tables.table_end; ++i) {
    int owner = tables.check_entries[i];
    if (owner >= 1 && owner <= last_row) ++own.first[static_cast<size_t>(owner) + 1];
  }
  for (int r = 1; r <= last_row + 1; ++r) own.first[r] += own.first[r - 1];
  std::vector<int> fill(own.first.begin(), own.first.end());
  own.offset.resize(static_cast<size_t>(own.first[static_cast<size_t>(last_row) + 1]));
  own.slot.resize(own.offset.size());
  // Slots ascend, so every row's entries come out in offset order.
  for (int i = 1; i <= tables.table_end; ++i) {
    int owner = tables.check_entries[i];
    if (owner < 1 || owner > last_row) continue;
    int k = fill[static_cast<size_t>(owner)]++;
    own.offset[static_cast<size_t>(k)] = i - dfa.row_base[owner];
    own.slot[static_cast<size_t>(k)] = i;
  }
  return own;
}

// new_number[old] for rows 0 .. last_row; see note [Locality layout].
std::vector<int> locality_numbering(const TableStore& tables, const DfaStore& dfa,
                                    const OwnEntries& own, int last_row) {
  int n = dfa.dfa_count;
  int fixed = std::min(std::max(dfa.end_buffer_state, HOT_STATES), n);
  std::vector<int> new_number(static_cast<size_t>(last_row) + 1, 0);
  for (int r = 0; r <= last_row; ++r) new_number[static_cast<size_t>(r)] = r > n ? r : 0;
  for (int s = 1; s <= fixed; ++s) new_number[static_cast<size_t>(s)] = s;
  int next = fixed;
  std::vector<int> stack;
  auto push_moves = [&](int s) {
    for (int k = own.first[s + 1] - 1; k >= own.first[s]; --k) {
      int target = tables.next_entries[own.slot[static_cast<size_t>(k)]];
      if (target > fixed && target <= n && new_number[static_cast<size_t>(target)] == 0)
        stack.push_back(target);
    }
  };
  auto walk_from = [&](int root) {
    while (!stack.empty()) stack.pop_back();
    if (root > fixed)
      stack.push_back(root);
    else
      push_moves(root);
    while (!stack.empty()) {
      int s = stack.back();
      stack.pop_back();
      if (new_number[static_cast<size_t>(s)] != 0) continue;
      new_number[static_cast<size_t>(s)] = ++next;
      push_moves(s);
    }
  };
  for (int s = 1; s <= fixed; ++s) walk_from(s);
  for (int s = fixed + 1; s <= n; ++s)
    if (new_number[static_cast<size_t>(s)] == 0) walk_from(s);
  return new_number;
}

// The packed table being rebuilt: check 0 marks a free slot.
struct Placement {
  std::vector<int> next, check;
  int end = 0;  // highest slot in use
  void reserve(int slot) {
    if (static_cast<size_t>(slot) < check.size()) return;
    size_t size = std::max(static_cast<size_t>(slot) + 1, check.size() * 2);
    next.resize(size, 0);
    check.resize(size, 0);
  }
  bool fits(const OwnEntries& own, int row, int base) const {
    for (int k = own.first[row]; k < own.first[row + 1]; ++k) {
      size_t slot = static_cast<size_t>(base + own.offset[static_cast<size_t>(k)]);
      if (slot < check.size() && check[slot] != 0) return false;
    }
    return true;
  }
};

// The lowest base within the window that fits the row, else the one that
// puts its first entry right after the end; see note [Locality layout].
int near_fit(const Placement& table, const OwnEntries& own, int row) {
  int low = own.offset[static_cast<size_t>(own.first[row])];
  int last = table.end + 1 - low;  // fits: every slot after the end is free
  int base = std::max(std::max(0, 1 - low), last - PLACEMENT_WINDOW);
  for (; base < last; ++base)
    if (table.fits(own, row, base)) return base;
  return std::max(base, 0);
}

void place_row(Placement& table, const TableStore& tables, const OwnEntries& own,
               const std::vector<int>& new_number, int row, int base) {
  int owner = new_number[static_cast<size_t>(row)];
  for (int k = own.first[row]; k < own.first[row + 1]; ++k) {
    int slot = base + own.offset[static_cast<size_t>(k)];
    table.reserve(slot + 1);
    table.check[static_cast<size_t>(slot)] = owner;
    table.next[static_cast<size_t>(slot)] =
        new_number[static_cast<size_t>(tables.next_entries[own.slot[static_cast<size_t>(k)]])];
    table.end = std::max(table.end, slot);
  }
}

template <typename T>
void permute(T* values, const std::vector<int>& new_number, int n) {
  std::vector<T> old(values + 1, values + n + 1);
  for (int s = 1; s <= n; ++s)
    values[new_number[static_cast<size_t>(s)]] = old[static_cast<size_t>(s) - 1];
}

// Moves every per-state array of the DFA store to the new numbers.
void renumber_states(DfaStore& dfa, const std::vector<int>& new_number) {
  int n = dfa.dfa_count;
  permute(dfa.accept, new_number, n);
  permute(dfa.accept_count, new_number, n);
  permute(dfa.nfa_set, new_number, n);
  permute(dfa.set_size, new_number, n);
  permute(dfa.set_hash, new_number, n);
  if (dfa.nul_target == nullptr) return;
  permute(dfa.nul_target, new_number, n);
  for (int s = 1; s <= n; ++s)
    dfa.nul_target[s] = new_number[static_cast<size_t>(dfa.nul_target[s])];
}

}  // namespace

// See note [Locality layout].
void lay_out_for_locality(TableStore& tables, DfaStore& dfa) {
  int n = dfa.dfa_count;
  int jam = tables.jam_state;
  int last_row = n + tables.template_count;
  OwnEntries own = collect_own_entries(tables, dfa, last_row);
  std::vector<int> new_number = locality_numbering(tables, dfa, own, last_row);
  std::vector<int> old_number(static_cast<size_t>(last_row) + 1, 0);
  for (int r = 1; r <= last_row; ++r) old_number[static_cast<size_t>(new_number[r])] = r;

  Placement table;
  table.reserve(tables.table_end + 1);
  std::vector<int> base(static_cast<size_t>(last_row) + 1, 0);
  for (int t = 1; t <= last_row; ++t) {
    int r = old_number[static_cast<size_t>(t)];
    if (r == jam || own.first[r] == own.first[r + 1]) continue;
    base[static_cast<size_t>(t)] = near_fit(table, own, r);
    place_row(table, tables, own, new_number, r, base[static_cast<size_t>(t)]);
  }
  int jam_base = table.end + 1;
  place_row(table, tables, own, new_number, jam, jam_base);

  // Rows without slots of their own keep base 0 or take the jam row's base.
  std::vector<int> old_base(dfa.row_base, dfa.row_base + last_row + 1);
  std::vector<int> old_default(dfa.row_default, dfa.row_default + last_row + 1);
  for (int t = 1; t <= last_row; ++t) {
    int r = old_number[static_cast<size_t>(t)];
    bool no_slots = own.first[r] == own.first[r + 1];
    if (r == jam)
      dfa.row_base[t] = jam_base;
    else if (no_slots)
      dfa.row_base[t] = old_base[static_cast<size_t>(r)] == tables.jam_base
                            ? jam_base
                            : old_base[static_cast<size_t>(r)];
    else
      dfa.row_base[t] = base[static_cast<size_t>(t)];
    dfa.row_default[t] = new_number[static_cast<size_t>(old_default[static_cast<size_t>(r)])];
  }
  renumber_states(dfa, new_number);

  while (tables.next_check_capacity <= table.end + 1) grow_next_check(tables);
  tables.empty_table_entries = 0;
  for (int i = 1; i <= table.end; ++i) {
    int owner = table.check[static_cast<size_t>(i)];
    tables.check_entries[i] = owner;
    tables.next_entries[i] = owner == 0 ? jam : table.next[static_cast<size_t>(i)];
    if (owner == 0) ++tables.empty_table_entries;
  }
  for (int i = table.end + 1; i <= tables.table_end; ++i) tables.check_entries[i] = 0;
  tables.table_end = table.end;
  tables.jam_base = jam_base;
}
