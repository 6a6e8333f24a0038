// Unit tests of the table compressor: placement of rows in the packed
// next/check table (empty, single-entry, sparse and dense rows, growth, the
// jam row), fast-table rows, the choice between full rows, prototypes and
// templates at each percentage boundary, the prototype queue, the
// meta-equivalence classes, cross-checked against brute-force references,
// and the finishing steps that leave the tables as the generated scanner
// reads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "compress/compress.h"
#include "dfa/dfa.h"
#include "gormdefs.h"

namespace {

using Vector = std::vector<int>;  // a transition vector; entry 0 unused

// A vector over symbols 1 .. targets.size().
Vector vec(const std::vector<int>& targets) {
  Vector v(1, 0);
  v.insert(v.end(), targets.begin(), targets.end());
  return v;
}

// Fresh stores for every test (SetUp); a case that needs empty stores calls
// SetUp again, and use_symbols starts the compressor afresh as a run does.
class TblcmpTest : public ::testing::Test {
 protected:
  std::unique_ptr<DfaStore> dfa;
  std::unique_ptr<TableStore> tables;
  bool meta_classes = true;  // what use_symbols starts the compressor with

  void SetUp() override {
    dfa = std::make_unique<DfaStore>();
    // The tests number states without making their sets or accept lists:
    // the store's destructor must find none to free.
    memset(dfa->nfa_set, 0, static_cast<size_t>(dfa->dfa_capacity) * sizeof(int*));
    memset(dfa->accept, 0, static_cast<size_t>(dfa->dfa_capacity) * sizeof(AcceptData));
    tables = std::make_unique<TableStore>();
    memset(tables->next_entries, 0, static_cast<size_t>(tables->next_check_capacity) * sizeof(int));
    meta_classes = true;
    use_symbols(10);
  }

  // A fresh compressor over `symbols` symbols, as a run starts it.
  void use_symbols(int symbols) {
    tables->prototype_count = 0;
    tables->proto_head = 0;
    tables->proto_tail = 1;
    init_table_store(*tables, symbols, meta_classes);
  }

  // Enlargements of both stores' arrays, as the statistics count them.
  int growths() const { return dfa->growths + tables->growths; }

  void mark_used(std::initializer_list<int> slots) {
    for (int slot : slots) tables->check_entries[slot] = 99;
  }

  // The used slots of the packed table, "slot:owner>next" in slot order.
  std::string used_slots() const {
    std::string out;
    for (int i = 0; i < tables->next_check_capacity; ++i) {
      if (tables->check_entries[i] == 0) continue;
      if (!out.empty()) out += ' ';
      out += std::to_string(i) + ":" + std::to_string(tables->check_entries[i]) + ">" +
             std::to_string(tables->next_entries[i]);
    }
    return out;
  }

  // The prototype owners from the most recently used on, after checking that
  // the queue's links mirror each other and end at proto_tail.
  std::string queue_owners() const {
    std::string out;
    int before = 0, last = 0;
    for (int p = tables->proto_head; p != 0; before = p, p = tables->proto_after[p]) {
      if (p < 1 || p >= PROTO_SLOTS || tables->proto_before[p] != before) return "broken links";
      out += (out.empty() ? "" : " ") + std::to_string(tables->proto_owner[p]);
      last = p;
    }
    if (tables->proto_head != 0 && last != tables->proto_tail) return "tail is not the last slot";
    return out;
  }

  // What the subset construction hands over for a state: its number of moves
  // and the target that occurs most often, the first one seen on a tie.
  void enter(const Vector& v, int s) {
    std::map<int, int> frequency;
    int n = 0, common = 0, freq = 0;
    for (int i = 1; i <= tables->symbol_count; ++i) {
      if (v[i] == 0) continue;
      ++n;
      if (++frequency[v[i]] > freq) {
        freq = frequency[v[i]];
        common = v[i];
      }
    }
    compress_state(*tables, *dfa, v.data(), s, n, common, freq);
  }

  // The default link of state s, whether its row is placed or still deferred.
  int default_of(int s) const {
    for (int i = tables->single_top; i > 0; --i)
      if (tables->single_state[i] == s) return tables->single_default[i];
    return dfa->row_default[s];
  }

  // Drains the deferred rows and enters the jam row, as the DFA stage does
  // after the last state.
  void finish_tables() {
    compress_templates(*tables, *dfa);
    for (int& top = tables->single_top; top > 0; --top)
      place_single_transition(*tables, *dfa, tables->single_state[top], tables->single_symbol[top],
                              tables->single_target[top], tables->single_default[top]);
    make_jam_entry(*tables, *dfa);
  }

  // The move of state s on symbol c read back from the compressed tables,
  // the way the generated scanner follows default links; 0 = no move.
  int lookup(int s, int c) {
    for (int hops = 0; hops < 1000; ++hops) {
      int b = dfa->row_base[s];
      if (b != JAM_MARK) {
        EXPECT_LE(b + c, tables->table_end) << "state " << s << " symbol " << c;
        if (b + c <= tables->table_end && tables->check_entries[b + c] == s)
          return tables->next_entries[b + c];
      }
      int d = dfa->row_default[s];
      if (d == JAM_MARK) return 0;
      if (d < 0) {
        s = dfa->dfa_count + 1 - d;
        if (tables->meta_classes) c = abs(tables->meta_prev[c]);
      } else {
        s = d;
      }
    }
    ADD_FAILURE() << "default links loop";
    return -1;
  }

  // The same from the finished tables, exactly as the generated scanner
  // reads yy_base, yy_chk, yy_def, yy_meta and yy_nxt: the defaults are
  // state numbers, a template's class is its meta class, and no move leads
  // to the jam state.
  int scanner_move(int s, int c) {
    for (int hops = 0; hops < 1000; ++hops) {
      int slot = dfa->row_base[s] + c;
      if (slot < 0 || slot > tables->table_end) {
        ADD_FAILURE() << "slot " << slot << " of state " << s << " outside the table";
        return -1;
      }
      if (tables->check_entries[slot] == s) return tables->next_entries[slot];
      s = dfa->row_default[s];
      if (tables->meta_classes && s >= dfa->dfa_count + 2) c = abs(tables->meta_prev[c]);
    }
    ADD_FAILURE() << "default links loop";
    return -1;
  }
};

// ------------------------------------------------------------ placement

TEST_F(TblcmpTest, RowsWithNothingToStoreUseNoSlot) {
  struct Case {
    const char* name;
    Vector v;
    int d, n, base;
  } cases[] = {
      {"no moves, jam default", vec({0, 0, 0}), JAM_MARK, 0, JAM_MARK},
      {"no differences, real default", vec({-1, -1, -1}), 4, 0, 0},
      {"count says 2 but nothing differs", vec({-1, -1, -1}), 4, 2, 0},
  };
  for (const Case& c : cases) {
    place_entry(*tables, *dfa, c.v.data(), 3, 1, c.d, c.n);
    EXPECT_EQ(dfa->row_base[1], c.base) << c.name;
    EXPECT_EQ(dfa->row_default[1], c.d) << c.name;
    EXPECT_EQ(used_slots(), "") << c.name;
    EXPECT_EQ(tables->single_top, 0) << c.name;
  }
}

// A significant 0 before a real default is stored, hiding the default's move.
TEST_F(TblcmpTest, ZeroBeforeARealDefaultIsStored) {
  place_entry(*tables, *dfa, vec({0, -1, 5, -1, 0, 0, -1, -1, -1, -1}).data(), 10, 2, 1, 4);
  EXPECT_EQ(used_slots(), "1:2>0 3:2>5 5:2>0 6:2>0");
  EXPECT_EQ(dfa->row_base[2], 0);
  EXPECT_EQ(tables->table_end, 6);
  EXPECT_EQ(tables->first_free, 2);
}

TEST_F(TblcmpTest, SingleEntryIsDeferredThenPlacedFromItsSymbol) {
  place_entry(*tables, *dfa, vec({0, 0, 9, 0}).data(), 4, 1, JAM_MARK, 1);
  ASSERT_EQ(tables->single_top, 1);
  EXPECT_EQ(used_slots(), "");
  EXPECT_EQ(tables->single_state[1], 1);
  EXPECT_EQ(tables->single_symbol[1], 3);
  EXPECT_EQ(tables->single_target[1], 9);
  EXPECT_EQ(tables->single_default[1], JAM_MARK);

  mark_used({3});
  place_single_transition(*tables, *dfa, 1, 3, 9, JAM_MARK);
  EXPECT_EQ(dfa->row_base[1], 1);  // slot 3 was taken: slot 4, base 4 - 3
  EXPECT_EQ(dfa->row_default[1], JAM_MARK);
  EXPECT_EQ(used_slots(), "3:99>0 4:1>9");
  EXPECT_EQ(tables->first_free, 5);
  EXPECT_EQ(tables->table_end, 4);

  // The end-of-buffer state: symbol 0, its slot at its own base.
  place_single_transition(*tables, *dfa, 2, 0, 0, JAM_MARK);
  EXPECT_EQ(dfa->row_base[2], 5);
  EXPECT_EQ(tables->check_entries[5], 2);
  EXPECT_EQ(tables->first_free, 6);
}

TEST_F(TblcmpTest, FiveHundredthDeferredEntryIsPlacedAtOnce) {
  for (int s = 1; s <= 499; ++s) push_single_transition(*tables, *dfa, s, 1, 7, JAM_MARK);
  EXPECT_EQ(tables->single_top, 499);
  EXPECT_EQ(used_slots(), "");
  push_single_transition(*tables, *dfa, 500, 2, 8, JAM_MARK);
  EXPECT_EQ(tables->single_top, 499);
  EXPECT_EQ(used_slots(), "2:500>8");
  EXPECT_EQ(dfa->row_base[500], 0);
  EXPECT_EQ(tables->single_state[499], 499);
}

// Entries on symbols 2, 5 and 9 of 20 (3 of 20 is sparse). Slot 9 blocks the
// first candidate at its last entry, slot 6 the second at its middle one: the
// test restarts from the lowest entry each time.
TEST_F(TblcmpTest, SparseRowSearchesHolesAndRestartsAfterAConflict) {
  Vector v(21, 0);
  v[2] = 1, v[5] = 2, v[9] = 3;
  mark_used({6, 9});
  place_entry(*tables, *dfa, v.data(), 20, 4, JAM_MARK, 3);
  EXPECT_EQ(dfa->row_base[4], 2);
  EXPECT_EQ(used_slots(), "4:4>1 6:99>0 7:4>2 9:99>0 11:4>3");
  EXPECT_EQ(tables->first_free, 1);  // the search started there; slot 1 is still free
  EXPECT_EQ(tables->table_end, 11);
}

// The lowest base the plain slot-by-slot first-fit finds for a sparse row
// with its entries on `symbols` (ascending): from max(first_free, lowest
// symbol) on, every entry on a free slot (slots past the capacity are free).
int plain_first_fit_base(const TableStore& tables, const std::vector<int>& symbols) {
  auto free_slot = [&](int slot) {
    return slot >= tables.next_check_capacity || tables.check_entries[slot] == 0;
  };
  int low = symbols.front();
  for (int t = std::max(tables.first_free, low);; ++t) {
    bool fits = true;
    for (int sym : symbols) fits = fits && free_slot(t + sym - low);
    if (fits) return t - low;
  }
}

// Random sparse rows over 256 symbols, from a small pool of shapes so that
// shapes come back (with other lowest symbols too), mixed with slots taken
// behind the search's back and single entries that move first_free: every
// row lands where the plain first-fit puts it, across table growth.
TEST_F(TblcmpTest, SparseRowsLandOnThePlainFirstFit) {
  for (unsigned seed = 1; seed <= 4; ++seed) {
    SetUp();
    use_symbols(256);
    std::mt19937 random(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    std::vector<std::vector<int>> shapes;  // offsets from the lowest entry, 0 first
    for (int k = 0; k < 6; ++k) {
      std::set<int> offsets = {0};
      int entries = pick(2, seed % 2 ? 4 : 12), spread = pick(entries, 120);
      while (static_cast<int>(offsets.size()) < entries) offsets.insert(pick(1, spread));
      shapes.emplace_back(offsets.begin(), offsets.end());
    }
    for (int step = 0; step < 1500; ++step) {
      int s = 1 + step % 200, what = pick(0, 9);
      if (what == 0) {
        mark_used({pick(1, std::min(tables->table_end + 300, tables->next_check_capacity - 1))});
        continue;
      }
      if (what == 1) {
        place_single_transition(*tables, *dfa, s, pick(1, 256), 7, JAM_MARK);
        continue;
      }
      const std::vector<int>& shape = shapes[pick(0, static_cast<int>(shapes.size()) - 1)];
      int low = pick(1, 256 - shape.back());
      std::vector<int> symbols;
      Vector v(257, 0);
      for (int offset : shape) symbols.push_back(low + offset), v[low + offset] = 3;
      int expected = plain_first_fit_base(*tables, symbols);
      place_entry(*tables, *dfa, v.data(), 256, s, JAM_MARK, static_cast<int>(symbols.size()));
      ASSERT_EQ(dfa->row_base[s], expected) << "seed " << seed << " step " << step;
      for (int sym : symbols) ASSERT_EQ(tables->check_entries[expected + sym], s);
    }
    EXPECT_GT(tables->next_check_capacity, INITIAL_NEXT_CHECK_CAPACITY) << "seed " << seed;
  }
}

// One entry more (4 of 20) makes the row dense: appended after table_end
// (or at its lowest symbol when that lies further), holes or not.
TEST_F(TblcmpTest, DenseRowGoesAfterTableEnd) {
  struct Case {
    int low, end_before, base, first_free_after;
  } cases[] = {{1, 10, 10, 1}, {15, 10, 0, 1}, {1, 0, 0, 5}};
  for (const Case& c : cases) {
    use_symbols(20);
    tables->table_end = c.end_before;
    if (c.end_before > 0) mark_used({c.end_before});
    Vector v(21, 0);
    for (int i = c.low; i < c.low + 4; ++i) v[i] = i;
    place_entry(*tables, *dfa, v.data(), 20, 3, JAM_MARK, 4);
    EXPECT_EQ(dfa->row_base[3], c.base) << c.low << " " << c.end_before;
    EXPECT_EQ(tables->table_end, c.base + c.low + 3) << c.low << " " << c.end_before;
    EXPECT_EQ(tables->first_free, c.first_free_after) << c.low << " " << c.end_before;
  }
}

TEST_F(TblcmpTest, TableGrowsWhenItsLastSlotIsReached) {
  struct Case {
    const char* name;
    int end_before, capacity;
  } cases[] = {{"last slot 1998", 1988, 2000}, {"last slot 1999", 1989, 4000}};
  for (const Case& c : cases) {
    SetUp();
    tables->table_end = c.end_before;
    Vector v(11, 5);
    place_entry(*tables, *dfa, v.data(), 10, 1, JAM_MARK, 10);
    EXPECT_EQ(tables->next_check_capacity, c.capacity) << c.name;
    EXPECT_EQ(growths(), c.capacity == 2000 ? 0 : 1) << c.name;
    EXPECT_EQ(tables->check_entries[c.end_before + 10], 1) << c.name;
    for (int i = c.end_before + 11; i < tables->next_check_capacity; ++i)
      ASSERT_EQ(tables->check_entries[i], 0) << c.name << " slot " << i;
  }
}

TEST_F(TblcmpTest, SingleEntryInTheLastSlotGrowsTheTable) {
  tables->first_free = 1999;
  place_single_transition(*tables, *dfa, 1, 1, 4, JAM_MARK);
  EXPECT_EQ(dfa->row_base[1], 1998);
  EXPECT_EQ(tables->first_free, 2000);
  EXPECT_EQ(tables->next_check_capacity, 4000);
  EXPECT_EQ(growths(), 1);
  EXPECT_EQ(used_slots(), "1999:1>4");
}

TEST_F(TblcmpTest, JamRowComesLast) {
  use_symbols(4);
  dfa->dfa_count = 5;
  dfa->end_buffer_state = 3;
  tables->table_end = 7;
  tables->template_count = 2;
  make_jam_entry(*tables, *dfa);
  EXPECT_EQ(tables->jam_state, 6);
  EXPECT_EQ(tables->jam_base, 8);
  EXPECT_EQ(dfa->row_base[6], 8);
  EXPECT_EQ(dfa->row_default[6], 0);
  EXPECT_EQ(used_slots(), "8:6>3 9:6>0 10:6>0 11:6>0 12:6>0");
  EXPECT_EQ(tables->table_end, 12);
  EXPECT_EQ(tables->template_count, 3);
}

// The jam row's last slot is table_end + 1 + symbol_count; it must exist even
// when that is exactly the old capacity.
TEST_F(TblcmpTest, JamRowAtTheEndOfTheTableGrowsIt) {
  use_symbols(4);
  dfa->dfa_count = 1;
  tables->table_end = 1995;
  make_jam_entry(*tables, *dfa);
  EXPECT_EQ(tables->next_check_capacity, 4000);
  EXPECT_EQ(tables->table_end, 2000);
  EXPECT_EQ(tables->check_entries[2000], 2);
}

// ------------------------------------------------------------ fast table

// State 0's empty row takes slots 0 and 1; a row of 2 moves searches from
// first_free, one of 5 from table_end - symbol_count, each skipping slots whose
// control pair or moves are taken.
TEST_F(TblcmpTest, FastRowsReserveControlSlots) {
  use_symbols(6);
  Vector zero(7, 0);
  place_fast_row(*tables, *dfa, zero.data(), 0, 0);
  EXPECT_EQ(dfa->row_base[0], 1);
  EXPECT_EQ(tables->table_end, 7);
  EXPECT_EQ(tables->first_free, 2);

  place_fast_row(*tables, *dfa, vec({11, 0, 13, 0, 0, 0}).data(), 1, 2);
  EXPECT_EQ(dfa->row_base[1], 3);
  EXPECT_EQ(tables->first_free, 4);
  EXPECT_EQ(tables->table_end, 9);

  place_fast_row(*tables, *dfa, vec({21, 22, 23, 24, 25, 0}).data(), 2, 5);
  EXPECT_EQ(dfa->row_base[2], 8);
  EXPECT_EQ(tables->table_end, 14);
  EXPECT_EQ(used_slots(),
            "0:1>0 1:1>0 2:1>0 3:1>0 4:1>11 6:3>13 7:1>0 8:1>0 9:1>21 10:2>22 "
            "11:3>23 12:4>24 13:5>25");
}

TEST_F(TblcmpTest, FastRowsNeverShareASlot) {
  std::mt19937 random(7);
  for (int symbols : {1, 5, 64, 256}) {
    use_symbols(symbols);
    Vector zero(symbols + 1, 0);
    place_fast_row(*tables, *dfa, zero.data(), 0, 0);
    std::vector<Vector> rows(1, zero);
    for (int s = 1; s < 400; ++s) {
      Vector v(symbols + 1, 0);
      int n = 0;
      int density = static_cast<int>(random() % 4);
      for (int i = 1; i <= symbols; ++i)
        if (static_cast<int>(random() % 8) < density)
          v[i] = 1 + static_cast<int>(random() % 400), ++n;
      place_fast_row(*tables, *dfa, v.data(), s, n);
      rows.push_back(v);
    }
    std::set<int> claimed;
    for (int s = 0; s < 400; ++s) {
      int t = dfa->row_base[s];
      ASSERT_TRUE(claimed.insert(t - 1).second && claimed.insert(t).second) << symbols << " " << s;
      ASSERT_EQ(tables->check_entries[t - 1], 1);
      ASSERT_EQ(tables->check_entries[t], 1);
      ASSERT_LE(t + symbols, tables->table_end);
      for (int i = 1; i <= symbols; ++i) {
        if (rows[s][i] == 0) continue;
        ASSERT_TRUE(claimed.insert(t + i).second) << symbols << " " << s << " " << i;
        ASSERT_EQ(tables->check_entries[t + i], i);
        ASSERT_EQ(tables->next_entries[t + i], rows[s][i]);
      }
    }
  }
}

// The fast table finished: every state's control slots marked, its action
// slot holding its accepting number (state 0 accepts nothing), and the
// end-of-buffer pseudo-state after table_end; the table grows only when the
// pseudo-state's second slot would be its last.
TEST_F(TblcmpTest, FinishedFastTableHasControlSlotsAndThePseudoState) {
  struct Case {
    int table_end, capacity;
  } cases[] = {{14, 2000}, {1997, 2000}, {1998, 4000}};
  for (const Case& c : cases) {
    SetUp();
    use_symbols(6);
    Vector zero(7, 0);
    place_fast_row(*tables, *dfa, zero.data(), 0, 0);                          // base 1
    place_fast_row(*tables, *dfa, vec({11, 0, 13, 0, 0, 0}).data(), 1, 2);     // base 3
    place_fast_row(*tables, *dfa, vec({21, 22, 23, 24, 25, 0}).data(), 2, 5);  // base 8
    dfa->dfa_count = 2;
    dfa->accept[0].number = 12345;  // never set by the construction
    dfa->accept[2].number = 4;
    tables->table_end = c.table_end;
    finish_fast_tables(*tables, *dfa, 9);
    int end = c.table_end;
    EXPECT_EQ(tables->next_check_capacity, c.capacity) << end;
    EXPECT_EQ(tables->table_end, end);
    EXPECT_EQ(dfa->row_base[3], end + 2) << end;
    EXPECT_EQ(used_slots(),
              "0:-2>0 1:-1>0 2:-2>0 3:-1>0 4:1>11 6:3>13 7:-2>4 8:-1>0 9:1>21 "
              "10:2>22 11:3>23 12:4>24 13:5>25 " +
                  std::to_string(end + 1) + ":7>9 " + std::to_string(end + 2) + ":1>0")
        << end;
  }
}

// Every record the fast matcher can index lies inside the declared table:
// from any state, the pseudo-state included, the action slot b - 1 and b + c
// for every class c of a byte and the NUL class; the pseudo-state's row past
// its two control slots lies past the written records (so it stays zero and
// matches no class), and nothing past it is declared.
TEST_F(TblcmpTest, FastTableHoldsEveryRecordTheMatcherReads) {
  std::mt19937 random(11);
  for (int symbols : {1, 2, 7, 64, 256}) {
    SetUp();
    use_symbols(symbols);
    Vector zero(symbols + 1, 0);
    place_fast_row(*tables, *dfa, zero.data(), 0, 0);
    int states = 60;
    for (int s = 1; s <= states; ++s) {
      Vector v(symbols + 1, 0);
      int n = 0;
      for (int i = 1; i <= symbols; ++i)
        if (random() % 3 == 0) v[i] = 1 + static_cast<int>(random() % states), ++n;
      place_fast_row(*tables, *dfa, v.data(), s, n);
    }
    dfa->dfa_count = states;
    finish_fast_tables(*tables, *dfa, 5);
    int records = fast_table_records(*tables);
    int pseudo = dfa->row_base[states + 1];
    EXPECT_EQ(pseudo, tables->table_end + 2) << symbols;
    EXPECT_EQ(records, pseudo + symbols + 1) << symbols;
    for (int s = 0; s <= states + 1; ++s) {
      EXPECT_GE(dfa->row_base[s] - 1, 0) << symbols << " state " << s;
      EXPECT_LT(dfa->row_base[s] + symbols, records) << symbols << " state " << s;
    }
  }
}

// ------------------------------------------------------------ compress_state

// A state's moves on symbols 1 .. n: `freq` of them to state 7, the others
// to distinct states; the queue is empty.
TEST_F(TblcmpTest, HowAStateIsEnteredAtEachBoundary) {
  enum Kind { DIRECT, PROTOTYPE, TEMPLATE };
  struct Case {
    int symbols, n, freq;
    Kind kind;
    int recorded_common;
  } cases[] = {
      {256, 1, 1, DIRECT, 0},      // 100 < 15 * 256
      {20, 2, 2, DIRECT, 0},       // 200 < 300
      {20, 3, 1, PROTOTYPE, 0},    // 300 is not below 300
      {10, 2, 1, PROTOTYPE, 0},    // 200 >= 150; half covered: common forgotten
      {10, 4, 2, PROTOTYPE, 0},    // exactly half covered: common forgotten
      {20, 20, 11, PROTOTYPE, 7},  // 55%
      {20, 20, 12, TEMPLATE, 7},   // exactly 60%
      {10, 5, 3, TEMPLATE, 7},     // exactly 60%
      {20, 3, 3, TEMPLATE, 7},
  };
  for (const Case& c : cases) {
    SetUp();
    use_symbols(c.symbols);
    Vector v(c.symbols + 1, 0);
    for (int i = 1; i <= c.n; ++i) v[i] = i <= c.freq ? 7 : 100 + i;
    enter(v, 1);
    std::string name =
        std::to_string(c.symbols) + "/" + std::to_string(c.n) + "/" + std::to_string(c.freq);
    EXPECT_EQ(tables->template_count, c.kind == TEMPLATE ? 1 : 0) << name;
    EXPECT_EQ(tables->prototype_count, c.kind == DIRECT ? 0 : 1) << name;
    EXPECT_EQ(default_of(1), c.kind == TEMPLATE ? -1 : JAM_MARK) << name;
    EXPECT_EQ(tables->single_top, c.kind == DIRECT && c.n == 1 ? 1 : 0) << name;
    if (c.kind != DIRECT) {
      EXPECT_EQ(tables->proto_common_target[tables->proto_head], c.recorded_common) << name;
      EXPECT_EQ(tables->proto_owner[tables->proto_head], c.kind == TEMPLATE ? -1 : 1) << name;
    }
    if (c.kind == TEMPLATE) {
      for (int i = 1; i <= c.symbols; ++i)
        EXPECT_EQ(tables->template_rows[c.symbols + i], i <= c.n ? 7 : 0)
            << name << " symbol " << i;
    }
  }
}

// State 3 moves on all 10 symbols to distinct targets, so no common target
// counts. The queue holds A (state 1, older) and C (state 2, head), each
// differing from state 3 in the given number of symbols.
TEST_F(TblcmpTest, PrototypeChoiceAtEachBoundary) {
  struct Case {
    int c_diff, a_diff, expected_default;
    const char* queue_after;  // owners, most recent first; 3 = state 3 itself
  } cases[] = {
      {1, 0, 2, "2 1"},           // 10% from the head: no further search
      {2, 0, 1, "1 2"},           // 20%: the search finds A
      {2, 2, 2, "2 3 1"},         // a tie keeps the head; 20% makes a prototype
      {5, 6, 2, "2 3 1"},         // exactly 50% is close enough
      {6, 6, JAM_MARK, "3 2 1"},  // no prototype close enough
  };
  for (const Case& c : cases) {
    SetUp();
    Vector state = vec({11, 12, 13, 14, 15, 16, 17, 18, 19, 20});
    Vector a = state, head = state;
    for (int i = 0; i < c.a_diff; ++i) a[10 - i] = 50 + i;
    for (int i = 0; i < c.c_diff; ++i) head[1 + i] = 60 + i;
    add_prototype(*tables, a.data(), 1, 0);
    add_prototype(*tables, head.data(), 2, 0);
    enter(state, 3);
    std::string name = std::to_string(c.c_diff) + "/" + std::to_string(c.a_diff);
    EXPECT_EQ(default_of(3), c.expected_default) << name;
    EXPECT_EQ(queue_owners(), c.queue_after) << name;
  }
}

// With a common target covering more than half of the moves, the first
// prototype recorded with that target is tried first and kept when it is
// within 10%, although the head matches exactly; at exactly half it is not
// looked for.
TEST_F(TblcmpTest, CommonTargetChoosesThePrototype) {
  struct Case {
    int freq, expected_default;
  } cases[] = {{6, 1}, {5, 2}};
  for (const Case& c : cases) {
    SetUp();
    Vector state(11, 0);
    for (int i = 1; i <= 10; ++i) state[i] = i <= c.freq ? 7 : 20 + i;
    Vector a = state;
    a[10] = 99;
    add_prototype(*tables, a.data(), 1, 7);
    add_prototype(*tables, state.data(), 2, 0);
    enter(state, 3);
    EXPECT_EQ(default_of(3), c.expected_default) << c.freq;
  }
}

// ------------------------------------------------------------ prototype queue

TEST_F(TblcmpTest, PrototypeQueueReplacesTheLeastRecentlyUsed) {
  struct Case {
    int symbols, slots;
  } cases[] = {{10, 49}, {200, 9}, {256, 7}, {1, 49}};
  for (const Case& c : cases) {
    use_symbols(c.symbols);
    Vector v(c.symbols + 1, 0);
    for (int owner = 1; owner <= c.slots + 1; ++owner) {
      v[1] = owner;
      add_prototype(*tables, v.data(), owner, 0);
    }
    // Owners from `newest` down to 4, as queue_owners writes them.
    auto older = [](int newest) {
      std::string text;
      for (int owner = newest; owner >= 4; --owner) text += " " + std::to_string(owner);
      return text;
    };
    EXPECT_EQ(tables->prototype_count, c.slots + 1) << c.symbols;
    EXPECT_EQ(tables->proto_head, 1) << c.symbols;  // the oldest slot was reused
    EXPECT_EQ(queue_owners(), std::to_string(c.slots + 1) + older(c.slots) + " 3 2") << c.symbols;
    EXPECT_EQ(tables->proto_vectors[1], c.slots + 1) << c.symbols;  // slot 1's saved vector

    // Using the oldest one makes the next oldest the one replaced.
    move_prototype_to_front(*tables, tables->proto_tail);  // owner 2
    add_prototype(*tables, v.data(), 100, 0);
    EXPECT_EQ(queue_owners(), "100 2" + older(c.slots + 1)) << c.symbols;
  }
}

TEST_F(TblcmpTest, MoveToFront) {
  struct Case {
    int owner;
    const char* queue_after;
  } cases[] = {{4, "4 3 2 1"}, {3, "3 4 2 1"}, {2, "2 4 3 1"}, {1, "1 4 3 2"}};
  for (const Case& c : cases) {
    use_symbols(10);
    Vector v(11, 0);
    for (int owner = 1; owner <= 4; ++owner) add_prototype(*tables, v.data(), owner, 0);
    move_prototype_to_front(*tables, c.owner);  // slot numbers equal owners here
    EXPECT_EQ(queue_owners(), c.queue_after) << c.owner;
  }
}

// ------------------------------------------------------------ templates

// State 1 moves on the odd symbols, three of five to state 7: a template of
// 7 on the odd symbols, from which the state differs on symbols 7 and 9.
class TemplateTest : public TblcmpTest {
 protected:
  void make_one_template() {
    dfa->dfa_count = 1;
    enter(vec({7, 0, 7, 0, 7, 0, 8, 0, 9, 0}), 1);
    ASSERT_EQ(tables->template_count, 1);
    EXPECT_EQ(dfa->row_default[1], -1);
    EXPECT_EQ(used_slots(), "7:1>8 9:1>9");
  }
};

TEST_F(TemplateTest, MetaClassesNarrowTheTemplates) {
  make_one_template();
  compress_templates(*tables, *dfa);
  EXPECT_EQ(tables->meta_class_count, 2);
  EXPECT_EQ(tables->next_check_peak, 10 + 9);
  int expected_meta[] = {0, 1, 2, -1, -2, -1, -2, -1, -2, -1, -2};
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(tables->meta_prev[i], expected_meta[i]) << i;
  // The template, state 3, has one entry at meta width: 7 on class 1.
  ASSERT_EQ(tables->single_top, 1);
  EXPECT_EQ(tables->single_state[1], 3);
  EXPECT_EQ(tables->single_symbol[1], 1);
  EXPECT_EQ(tables->single_target[1], 7);
}

TEST_F(TemplateTest, WithoutMetaClassesTemplatesKeepFullWidth) {
  tables->meta_classes = 0;
  make_one_template();
  compress_templates(*tables, *dfa);
  EXPECT_EQ(tables->meta_class_count, 10);
  EXPECT_EQ(dfa->row_base[3], 9);
  EXPECT_EQ(used_slots(), "7:1>8 9:1>9 10:3>7 12:3>7 14:3>7 16:3>7 18:3>7");
}

// Symbol 256 in a template: it joins symbol 1's meta class, then a second
// template separates them.
TEST_F(TblcmpTest, MetaClassesOverAll256Symbols) {
  use_symbols(256);
  dfa->dfa_count = 2;
  Vector first(257, 0), second(257, 0);
  first[1] = first[256] = 5;
  second[2] = second[256] = 5;
  make_template(*tables, *dfa, first.data(), 1, 5);
  make_template(*tables, *dfa, second.data(), 2, 5);
  compress_templates(*tables, *dfa);
  EXPECT_EQ(tables->meta_class_count, 4);
  EXPECT_EQ(tables->meta_prev[1], 1);
  EXPECT_EQ(tables->meta_prev[2], 2);
  EXPECT_EQ(tables->meta_prev[3], 3);
  EXPECT_EQ(tables->meta_prev[255], -3);
  EXPECT_EQ(tables->meta_prev[256], 4);
  // Template k is state dfa_count + 1 + k, entered over the 4 classes.
  for (int k = 1; k <= 2; ++k) {
    int s = dfa->dfa_count + 1 + k, b = dfa->row_base[s];
    EXPECT_EQ(tables->check_entries[b + k], s) << k;
    EXPECT_EQ(tables->check_entries[b + 4], s) << k;
    EXPECT_NE(tables->check_entries[b + 3 - k], s) << k;
  }
}

// Brute force: two symbols share a meta class exactly when every template
// treats them alike, and classes are numbered in order of their first symbol.
TEST_F(TblcmpTest, MetaClassesMatchTheTemplatesSymbolSets) {
  std::mt19937 random(11);
  for (int symbols : {256, 255, 7}) {
    use_symbols(symbols);
    dfa->dfa_count = 40;
    std::vector<std::string> signature(symbols + 1);
    for (int t = 1; t <= 12; ++t) {
      Vector v(symbols + 1, 0);
      int n = 0;
      for (int i = 1; i <= symbols; ++i)
        if (random() % 3 == 0 || i == symbols) v[i] = 3, ++n;
      make_template(*tables, *dfa, v.data(), t, 3);
      for (int i = 1; i <= symbols; ++i) signature[i] += v[i] != 0 ? '1' : '0';
    }
    compress_templates(*tables, *dfa);
    std::map<std::string, int> class_of;
    for (int i = 1; i <= symbols; ++i) {
      auto found = class_of.find(signature[i]);
      if (found == class_of.end()) {
        int k = static_cast<int>(class_of.size()) + 1;
        class_of[signature[i]] = k;
        ASSERT_EQ(tables->meta_prev[i], k) << symbols << " symbol " << i;
      } else {
        ASSERT_EQ(tables->meta_prev[i], -found->second) << symbols << " symbol " << i;
      }
    }
    EXPECT_EQ(tables->meta_class_count, static_cast<int>(class_of.size())) << symbols;
  }
}

TEST_F(TblcmpTest, RoomForTemplatesGrowsTheDfaStore) {
  dfa->dfa_count = 998;
  enter(vec({7, 7, 7, 7, 7, 7, 0, 0, 0, 0}), 998);
  ASSERT_EQ(tables->template_count, 1);
  compress_templates(*tables, *dfa);
  EXPECT_EQ(dfa->dfa_capacity, 2000);
  EXPECT_EQ(growths(), 1);
  make_jam_entry(*tables, *dfa);
  EXPECT_EQ(tables->jam_state, 999);
  EXPECT_EQ(tables->template_count, 2);  // the jam row counts with the templates
}

TEST_F(TblcmpTest, TemplateRowsGrow) {
  use_symbols(256);
  Vector v(257, 0);
  for (int i = 1; i <= 200; ++i) v[i] = 9;
  dfa->dfa_count = 20;
  for (int s = 1; s <= 8; ++s) make_template(*tables, *dfa, v.data(), s, 9);
  EXPECT_EQ(tables->template_capacity, 2500);    // template 8 ends at entry 2303
  make_template(*tables, *dfa, v.data(), 9, 9);  // and template 9 would end at 2559
  EXPECT_EQ(tables->template_capacity, 5000);
  EXPECT_EQ(growths(), 1);
  EXPECT_EQ(tables->template_rows[9 * 256 + 200], 9);
  EXPECT_EQ(tables->template_rows[9 * 256 + 201], 0);
}

// ------------------------------------------------------------ round trip

// Random DFAs of families of similar states, compressed and finished as a
// run does; every move is read back through bases, defaults and templates,
// then once more as the generated scanner reads the finished tables, whose
// counts of template uses and empty slots must match the compressed ones.
TEST_F(TblcmpTest, EveryMoveSurvivesCompression) {
  struct Case {
    int symbols, states, meta, single_percent;
  } cases[] = {
      {1, 50, 1, 30},   {3, 200, 1, 30},   {10, 400, 1, 30},  {10, 400, 0, 30},
      {64, 600, 1, 30}, {256, 600, 1, 20}, {256, 600, 0, 20}, {256, 900, 1, 90},
  };
  std::mt19937 random(5);
  for (const Case& c : cases) {
    SetUp();
    meta_classes = c.meta;
    use_symbols(c.symbols);
    dfa->dfa_count = c.states;
    dfa->end_buffer_state = 1;
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::vector<Vector> families(6, Vector(c.symbols + 1, 0));
    for (Vector& f : families)
      for (int i = 1; i <= c.symbols; ++i) f[i] = pick(3) == 0 ? 0 : 1 + pick(c.states);
    std::vector<Vector> rows(c.states + 1, Vector(c.symbols + 1, 0));
    push_single_transition(*tables, *dfa, 1, 0, 0, JAM_MARK);
    for (int s = 2; s <= c.states; ++s) {
      Vector& v = rows[s];
      int kind = pick(100);
      if (kind < c.single_percent) {
        v[1 + pick(c.symbols)] = 1 + pick(c.states);
      } else if (kind < c.single_percent + 35) {
        v = families[pick(6)];
        for (int changes = pick(4); changes > 0; --changes) v[1 + pick(c.symbols)] = pick(c.states);
      } else if (kind < 95) {
        int common = 1 + pick(c.states);
        for (int i = 1; i <= c.symbols; ++i)
          v[i] = pick(4) == 0 ? 0 : pick(5) == 0 ? 1 + pick(c.states) : common;
      }
      enter(v, s);
    }
    finish_tables();
    std::string name = std::to_string(c.symbols) + "/" + std::to_string(c.states);
    EXPECT_EQ(tables->check_entries[dfa->row_base[1]], 1)
        << name;  // the end-of-buffer state's slot
    EXPECT_EQ(tables->next_entries[dfa->row_base[1]], 0) << name;
    for (int s = 2; s <= c.states; ++s)
      for (int i = 1; i <= c.symbols; ++i)
        ASSERT_EQ(lookup(s, i), rows[s][i]) << name << " state " << s << " symbol " << i;

    int template_uses = 0, empty_slots = 0;
    for (int s = 1; s <= c.states; ++s) {
      int d = dfa->row_default[s];
      template_uses += d < 0 && d != JAM_MARK;  // a template's default, not the jam mark
    }
    for (int i = 1; i <= tables->table_end; ++i) empty_slots += tables->check_entries[i] == 0;
    tables->empty_table_entries = -1;  // finishing counts afresh
    finish_compressed_tables(*tables, *dfa);
    EXPECT_EQ(tables->template_uses, template_uses) << name;
    EXPECT_EQ(tables->empty_table_entries, empty_slots) << name;
    int jam = tables->jam_state;
    for (int s = 2; s <= c.states; ++s)
      for (int i = 1; i <= c.symbols; ++i)
        ASSERT_EQ(scanner_move(s, i), rows[s][i] != 0 ? rows[s][i] : jam)
            << name << " state " << s << " symbol " << i;
  }
}

}  // namespace
