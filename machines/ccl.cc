// The character-class store: every bracketed class, the dot's class and the
// classes of name definitions, their members kept back to back in one pool.
// Interface: the CharClassTable store, new_class, add_to_class, negate_class,
// list_char_set, find_posix_class, posix_class_name, posix_class_ranges.
#include <cstring>

#include "driver/misc.h"
#include "machines/machines.h"

CharClassTable::CharClassTable() {
  class_capacity = class_room = INITIAL_CLASS_CAPACITY;
  allocate_table(class_start, class_capacity);
  allocate_table(class_length, class_capacity);
  allocate_table(class_negated, class_capacity);
  pool_capacity = pool_room = INITIAL_POOL_CAPACITY;
  allocate_table(class_pool, pool_capacity);
}

CharClassTable::~CharClassTable() {
  release_tables(class_start, class_length, class_negated, class_pool);
}

// Classes are numbered from 1 and each one begins in the pool where the one
// before it ended, so only the newest class can still take members.
int new_class(CharClassTable& classes) {
  int n = ++classes.class_count;
  if (n >= classes.class_capacity)
    grow_table_room(classes.class_capacity, classes.class_room, CLASS_GROWTH, classes.growths,
                    classes.class_start, classes.class_length, classes.class_negated);
  classes.class_start[n] = n == 1 ? 0 : classes.class_start[n - 1] + classes.class_length[n - 1];
  classes.class_length[n] = 0;
  classes.class_negated[n] = 0;
  return n;
}

void add_to_class(CharClassTable& classes, int cls, int ch) {
  unsigned char member = static_cast<unsigned char>(ch);
  const unsigned char* members = classes.class_pool + classes.class_start[cls];
  for (int i = 0; i < classes.class_length[cls]; ++i)
    if (members[i] == member) return;
  int position = classes.class_start[cls] + classes.class_length[cls];
  if (position >= classes.pool_capacity)
    grow_table_room(classes.pool_capacity, classes.pool_room, POOL_GROWTH, classes.growths,
                    classes.class_pool);
  classes.class_pool[position] = member;
  ++classes.class_length[cls];
}

// The class stays stored unnegated; its users complement it.
void negate_class(CharClassTable& classes, int cls) { classes.class_negated[cls] = 1; }

// Writes the members of `set` (indexed by character code, nonzero = member)
// as "[ a-c  x ]": each run of consecutive codes between two blanks.
void list_char_set(FILE* stream, const int* set) {
  fputc('[', stream);
  for (int c = 0; c < CHAR_SET_SIZE; ++c) {
    if (!set[c]) continue;
    int last = c;
    while (last + 1 < CHAR_SET_SIZE && set[last + 1]) ++last;
    fprintf(stream, " %s", printable_char_text(c).text);
    if (last > c) fprintf(stream, "-%s", printable_char_text(last).text);
    fputc(' ', stream);
    c = last;
  }
  fputc(']', stream);
}

// note [POSIX classes]
// The named classes a bracket may hold ("[[:alpha:]_]"), with their members
// in the "C" locale as ascending ranges of character codes. One row per name;
// the reader looks names up here, and the unknown-name message and the
// trace read the same rows.
namespace {

struct PosixClass {
  const char* name;
  int ranges[9];  // lo, hi pairs, ascending, ended by -1
};

const PosixClass POSIX_CLASSES[] = {
    {"alpha", {'A', 'Z', 'a', 'z', -1}},
    {"digit", {'0', '9', -1}},
    {"alnum", {'0', '9', 'A', 'Z', 'a', 'z', -1}},
    {"upper", {'A', 'Z', -1}},
    {"lower", {'a', 'z', -1}},
    {"space", {'\t', '\r', ' ', ' ', -1}},
    {"blank", {'\t', '\t', ' ', ' ', -1}},
    {"punct", {'!', '/', ':', '@', '[', '`', '{', '~', -1}},
    {"print", {' ', '~', -1}},
    {"graph", {'!', '~', -1}},
    {"cntrl", {0, 0x1f, 0x7f, 0x7f, -1}},
    {"xdigit", {'0', '9', 'A', 'F', 'a', 'f', -1}},
};
constexpr int POSIX_CLASS_COUNT = sizeof POSIX_CLASSES / sizeof POSIX_CLASSES[0];

}  // namespace

int find_posix_class(const char* name, int length) {
  for (int i = 0; i < POSIX_CLASS_COUNT; ++i)
    if (static_cast<int>(strlen(POSIX_CLASSES[i].name)) == length &&
        strncmp(POSIX_CLASSES[i].name, name, static_cast<size_t>(length)) == 0)
      return i + 1;
  return 0;
}

const char* posix_class_name(int number) { return POSIX_CLASSES[number - 1].name; }

const int* posix_class_ranges(int number) { return POSIX_CLASSES[number - 1].ranges; }
