// Shared constants of the generator and the growable-array templates every
// store uses. Each store itself is a struct in the header of the stage that
// owns it; this header holds no state.
#ifndef GORM_GORMDEFS_H
#define GORM_GORMDEFS_H

#include <climits>
#include <cstdio>
#include <cstdlib>

// ---------------------------------------------------------------- constants

constexpr int CHAR_SET_MAX = 256;      // largest input character set; sizes fixed arrays
constexpr int CHAR_SET_SIZE = CHAR_SET_MAX;  // the input character set (-8 names it again)
constexpr int EPSILON_SYMBOL = 257;
// The temporary action file is split into its two sections at the one line
// ACTION_SECTION_MARK followed by ACTION_SECTION_TEXT, not at any line that
// starts with "%" as a skeleton is: action code and the code before the
// first rule may have lines of their own that start with "%" (a "%" operator
// continuing an expression, "%:" for "#"), or even with a NUL, and those
// must be copied. The text after the mark becomes the scanner's comment
// "/* % end of prolog */".
constexpr char ACTION_SECTION_MARK = '\0';
constexpr const char* ACTION_SECTION_TEXT = "% end of prolog\n";    // transition symbol of an epsilon NFA state
// Rule numbers, with the end-of-buffer action after the last, must leave room
// in an int for the two trailing-context flags of the accepting lists, which
// take the two bits above the largest accepting number (note [Trailing
// masks] in writer/gen_tables.cc).
constexpr int MAX_RULES = (1 << 29) - 2;
// The most NFA states a run may make: each per-state array then still fits
// one allocation of at most INT_MAX bytes.
constexpr int MAX_NFA_STATES = 1 << 29;
// Added to a rule's number where the NFA and the DFA keep the accepting number
// of a variable-trail head: above every rule number, so heads sort after the
// rules in an accepting list. The scanner gets the run's own head flag.
constexpr int HEAD_ACCEPT_FLAG = 1 << 30;
// Default link that stands for the jam state until the tables are finished;
// a link to template t is -t, so the mark lies below every template number.
constexpr int JAM_MARK = -(1 << 30);
constexpr int SAME_AS_PROTOTYPE = -1;   // unchanged entry of a difference vector
constexpr int NO_EC_LINK = -32767;      // ec_next of a slot when classes are off: no link
constexpr int MESSAGE_BUFFER_SIZE = 5120;  // bound of every formatted diagnostic

// Initial capacities and growth increments of the growable tables.
constexpr int INITIAL_CLASS_CAPACITY = 100, CLASS_GROWTH = 100;
constexpr int INITIAL_POOL_CAPACITY = 500, POOL_GROWTH = 250;
constexpr int INITIAL_STATE_CAPACITY = 2000, STATE_GROWTH = 1000;
constexpr int INITIAL_RULE_CAPACITY = 100, RULE_GROWTH = 100;
constexpr int INITIAL_CONDITION_CAPACITY = 40, CONDITION_GROWTH = 40;
constexpr int INITIAL_DFA_CAPACITY = 1000, DFA_GROWTH = 1000;
constexpr int INITIAL_CLOSURE_CAPACITY = 750, CLOSURE_GROWTH = 750;
constexpr int INITIAL_NEXT_CHECK_CAPACITY = 2000, NEXT_CHECK_GROWTH = 2000;
constexpr int INITIAL_TEMPLATE_CAPACITY = 2500, TEMPLATE_GROWTH = 2500;

// ------------------------------------------------------- growable arrays

// Blocks of count * size bytes; a request of less than one byte, one whose
// size does not fit an int, or a failed allocation is a fatal error (thrown,
// see driver/report.h). Defined in driver/misc.cc.
void* allocate_array(int count, int size);
void* grow_array(void* block, int count, int size);

// Typed front ends of the growable-array routines. Every store allocates its
// parallel arrays with allocate_table and enlarges them together with
// grow_table, which adds the store's increment to its capacity and counts one
// growth in the store's own counter however many arrays the store has; the
// statistics add the counters of all stores.
template <typename T>
void allocate_table(T*& array, int capacity) {
  array = static_cast<T*>(allocate_array(capacity, static_cast<int>(sizeof(T))));
}
template <typename... T>
void grow_table(int& capacity, int increment, int& growths, T*&... arrays) {
  capacity += increment;
  ++growths;
  ((arrays = static_cast<T*>(grow_array(arrays, capacity, static_cast<int>(sizeof(T))))),
   ...);
}

// note [Reserved room]
//
// A store whose capacity grows by a fixed step (the -v report shows the
// capacities and counts the growths) keeps its blocks larger than that:
// grow_table_room adds the step to the capacity and counts the growth as
// grow_table does, but enlarges the blocks only when the capacity passes
// their room, and then by half the room at least, so that a store of
// millions of entries is not copied thousands of times over.
inline int room_for(int room, int capacity) {
  int wider = room <= INT_MAX / 8 * 2 ? room + room / 2 : INT_MAX / 4;  // keeps room * 4 an int
  return capacity > wider ? capacity : wider;
}
template <typename... T>
void grow_table_room(int& capacity, int& room, int increment, int& growths, T*&... arrays) {
  capacity += increment;
  ++growths;
  if (capacity <= room) return;
  room = room_for(room, capacity);
  ((arrays = static_cast<T*>(grow_array(arrays, room, static_cast<int>(sizeof(T))))), ...);
}

// Frees the arrays of a store and leaves the pointers empty.
template <typename... T>
void release_tables(T*&... arrays) {
  ((free(arrays), arrays = nullptr), ...);
}

// A store owns raw arrays: it is made once per run and never copied.
#define GORM_STORE_NOT_COPIED(Store) \
  Store(const Store&) = delete;      \
  Store& operator=(const Store&) = delete

#endif  // GORM_GORMDEFS_H
