// Equivalence classes: the partition of the input characters into groups that
// no pattern tells apart, refined while the rules are read, then numbered
// (from the computed lists or from a translation table) and applied to the
// character classes. The list routines are generic over a pair of link arrays
// so that the table compressor can build meta-equivalence classes with them.
// Interface: the list routines, link_initial_ecs, finish_equivalence_classes
// and fold_equivalence_classes (see machines/machines.h).
#include <algorithm>

#include "driver/misc.h"
#include "driver/report.h"
#include "machines/machines.h"

// The %t table is the reader's malloc'd copy; the store owns it.
EquivalenceClasses::~EquivalenceClasses() { release_tables(translation_table); }

// note [Equivalence-class lists]
//
// Each class is a doubly linked list of slots in ascending slot order: next[s]
// is the following slot of s's class (0 at the end), prev[s] the preceding one
// (0 for the first slot). Slot c is character c for c = 1 .. CHAR_SET_SIZE - 1
// and slot CHAR_SET_SIZE stands for NUL, so NUL sorts after every other
// character; slot 0 is no list member. Everything starts as one class.
//
// A single character is split off by unlinking its slot. A set of slots (a
// character class) splits every class it cuts in one pass over the set's
// members, which must be ascending by slot (NUL, stored as 0, last):
//   - take the lowest member m not yet placed; it heads a new class;
//   - walk the slots after m in m's old class. Because both the list and the
//     members are ascending, one cursor over the members decides for each
//     slot whether it is in the set: a slot in the set is appended to the new
//     class and its member position is marked as placed; any other slot is
//     appended to what stays of the old class, linked behind m's predecessor;
//   - close both lists and go on with the next unmarked member, clearing the
//     marks passed over on the way (the marks are the caller's array, all
//     clear between calls: EquivalenceClasses::position_marks for the
//     character classes, the table store's own for the meta classes).
// Each class cut by the set ends as the part inside the set and the part
// outside it, both still ascending; every slot and member is visited once per
// list it belongs to, so a set costs its size plus the length of the lists it
// touches.
//
// Numbering turns prev into signed class numbers: +k on the first slot of
// class k, -k on every other slot; classes are numbered in order of their first
// slots. After numbering prev[0] receives NUL's entry, so that a character code
// indexes the table directly.

namespace {

// The slot a class member stands for: a stored 0 is NUL when the caller gives
// NUL a slot.
int member_slot(unsigned char member, int nul_value) {
  return member == 0 && nul_value != 0 ? nul_value : member;
}

// Moves the member cursor *j to slot i of the set's members. Returns whether i
// is an unplaced member, marking it placed in `marks` (one per member
// position; a set holds at most one member per character); the cursor then
// rests on it.
bool take_member(const unsigned char* members, int count, int nul_value, int i, int* j,
                 unsigned char* marks) {
  for (; *j < count; ++*j) {
    int v = member_slot(members[*j], nul_value);
    if (v > i) return false;
    if (v == i && !marks[*j]) {
      marks[*j] = 1;
      return true;
    }
  }
  return false;
}

// Splits the class of members[p] into the part inside the set and the rest;
// see note [Equivalence-class lists].
void split_class(const unsigned char* members, int count, int p, int* next, int* prev, int limit,
                 int nul_value, unsigned char* marks) {
  int m = member_slot(members[p], nul_value);
  int old_tail = prev[m];
  int new_tail = m;
  int j = p + 1;
  for (int i = next[m]; i != 0 && i <= limit; i = next[i]) {
    if (take_member(members, count, nul_value, i, &j, marks)) {
      prev[i] = new_tail;
      next[new_tail] = i;
      new_tail = i;
    } else {
      prev[i] = old_tail;
      if (old_tail != 0) next[old_tail] = i;
      old_tail = i;
    }
  }
  // old_tail is 0 only when m headed its class and no slot after m stayed
  // behind: then there is no remainder to close.
  if (old_tail != 0) {
    prev[m] = 0;
    next[old_tail] = 0;
  }
  next[new_tail] = 0;
}

}  // namespace

// See note [Equivalence-class lists].
void update_ecs_for_char(int slot, int* next, int* prev) {
  if (next[slot] != 0) prev[next[slot]] = prev[slot];
  if (prev[slot] != 0) next[prev[slot]] = next[slot];
  next[slot] = 0;
  prev[slot] = 0;
}

// See note [Equivalence-class lists]. `limit` is the highest valid slot and
// `nul_value` the slot a member 0 stands for (0 when members are plain slots);
// `marks` holds CHAR_SET_MAX clear member marks and is left clear.
void update_ecs_for_class(const unsigned char* members, int count, int* next, int* prev, int limit,
                          int nul_value, unsigned char* marks) {
  int p = 0;
  while (p < count) {
    split_class(members, count, p, next, prev, limit, nul_value, marks);
    for (++p; p < count && marks[p]; ++p) marks[p] = 0;
  }
}

// See note [Equivalence-class lists]. Returns the number of classes.
int number_ecs(int* next, int* prev, int size) {
  int k = 0;
  for (int s = 1; s <= size; ++s) {
    if (prev[s] != 0) continue;
    prev[s] = ++k;
    for (int i = next[s]; i != 0; i = next[i]) prev[i] = -k;
  }
  return k;
}

// ------------------------------------------------------- translation tables

namespace {

// NUL's class when the translation table lists NUL in row n = |entry|.
// NUL joins its row whenever another character of the row is left: the row
// keeps a first character with +n (when NUL was the row's first character, its
// lowest-coded other member takes +n) and NUL gets -n. NUL's slot is the last,
// so, as with computed classes, NUL heads a class only when it is alone in it,
// which the DFA stage relies on when it gives NUL a table of its own.
// Returns 0 when NUL is alone in its row.
int nul_row_class(int* table, int entry) {
  int n = entry < 0 ? -entry : entry;
  int mate = 0;
  for (int c = 1; c < CHAR_SET_SIZE; ++c) {
    if (table[c] == n) return -n;
    if (table[c] == -n && mate == 0) mate = c;
  }
  if (mate == 0) return 0;
  table[mate] = n;
  return -n;
}

// Enters rows and the class of unlisted characters into ec_prev[1 ..
// CHAR_SET_SIZE - 1]. Returns the number of the unlisted class, 0 if every
// character is listed.
int number_listed_characters(EquivalenceClasses& ecs) {
  int unlisted = 0;
  for (int c = 1; c < CHAR_SET_SIZE; ++c) {
    int entry = ecs.translation_table[c];
    if (entry != 0) {
      ecs.ec_prev[c] = entry;
    } else if (unlisted == 0) {
      unlisted = ++ecs.translation_class_count;
      ecs.ec_prev[c] = unlisted;
    } else {
      ecs.ec_prev[c] = -unlisted;
    }
  }
  return unlisted;
}

}  // namespace

// The classes a "%t" table imposes: one per row, in row order, then one for
// the characters no row lists. NUL stays in its row unless it is alone there,
// and then gets a class after all others; a NUL that no row lists belongs with
// the other unlisted characters (in a class of its own when there are none).
// NUL's class goes to the NUL slot, ec_prev[CHAR_SET_SIZE], as with number_ecs.
// The classes added to the rows are counted in translation_class_count.
int number_translation_classes(EquivalenceClasses& ecs) {
  int entry = ecs.translation_table[0];
  int nul = entry != 0 ? nul_row_class(ecs.translation_table, entry) : 0;
  int unlisted = number_listed_characters(ecs);
  if (nul == 0) nul = entry == 0 && unlisted != 0 ? -unlisted : ++ecs.translation_class_count;
  // Class numbers must fit the DFA's symbol range and the one-byte class
  // members, however many rows the table has.
  if (ecs.translation_class_count > CHAR_SET_SIZE) report_fatal("too many %t classes!");
  ecs.ec_prev[CHAR_SET_SIZE] = nul;
  return ecs.translation_class_count;
}

// ------------------------------------------------------------- the run

// Rewrites every class's members in place as class numbers. With computed
// classes each class used in a pattern has refined the partition, so each of
// its equivalence classes shows exactly one first slot among its members and
// the other slots can be dropped; the result stays ascending. A translation
// table need not agree with the classes, so there each class number is kept
// once and the members are sorted afterwards.
void convert_classes_to_ecs(CharClassTable& classes, const EquivalenceClasses& ecs) {
  for (int n = 1; n <= classes.class_count; ++n) {
    unsigned char* members = classes.class_pool + classes.class_start[n];
    int length = 0;
    for (int i = 0; i < classes.class_length[n]; ++i) {
      int k = ecs.ec_prev[members[i]];
      if (ecs.translation_table == nullptr) {
        if (k > 0) members[length++] = static_cast<unsigned char>(k);
        continue;
      }
      if (k < 0) k = -k;
      bool seen = false;
      for (int w = 0; w < length && !seen; ++w) seen = members[w] == static_cast<unsigned char>(k);
      if (!seen) members[length++] = static_cast<unsigned char>(k);
    }
    // Rows of a translation table need not follow character order, and every
    // user of class members relies on ascending members.
    if (ecs.translation_table != nullptr) std::sort(members, members + length);
    classes.class_length[n] = length;
  }
}

// With equivalence classes, every slot starts in one class; without, every
// slot is its own symbol and the forward links are unused.
void link_initial_ecs(EquivalenceClasses& ecs, bool equiv_classes) {
  ecs.ec_next[0] = 0;
  ecs.ec_prev[0] = 0;
  for (int c = 1; c <= CHAR_SET_SIZE; ++c) {
    if (equiv_classes) {
      ecs.ec_prev[c] = c - 1;
      ecs.ec_next[c] = c < CHAR_SET_SIZE ? c + 1 : 0;
    } else {
      ecs.ec_prev[c] = c;
      ecs.ec_next[c] = NO_EC_LINK;
    }
  }
}

// Numbers the classes once the specification is read. From here on the DFA
// symbol of character code ch is |ec_prev[ch]|. A translation table defines
// the classes whatever `equiv_classes` says (the merged switches turn
// equivalence classes on when a table is given).
void finish_equivalence_classes(EquivalenceClasses& ecs, CharClassTable& classes,
                                bool equiv_classes) {
  bool classes_used = equiv_classes || ecs.translation_table != nullptr;
  if (ecs.translation_table != nullptr) {
    ecs.ec_count = number_translation_classes(ecs);
  } else if (equiv_classes) {
    ecs.ec_count = number_ecs(ecs.ec_next, ecs.ec_prev, CHAR_SET_SIZE);
  } else {
    ecs.ec_count = CHAR_SET_SIZE;
  }
  ecs.ec_prev[0] = ecs.ec_prev[CHAR_SET_SIZE];
  ecs.nul_class = ecs.ec_prev[0] < 0 ? -ecs.ec_prev[0] : ecs.ec_prev[0];
  if (classes_used) convert_classes_to_ecs(classes, ecs);
}

// Rewrites the numbered classes of codes 1 .. CHAR_SET_SIZE - 1 in place as
// the yy_ec table lists them: under -i each upper-case letter takes the class
// of its lower-case letter (still signed, as that letter comes later), then
// every entry loses its sign.
void fold_equivalence_classes(EquivalenceClasses& ecs, bool case_insensitive) {
  for (int i = 1; i < CHAR_SET_SIZE; ++i) {
    if (case_insensitive && i >= 'A' && i <= 'Z') ecs.ec_prev[i] = ecs.ec_prev[lowercase_char(i)];
    if (ecs.ec_prev[i] < 0) ecs.ec_prev[i] = -ecs.ec_prev[i];
  }
}
