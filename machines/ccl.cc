// The character-class store: every bracketed class, the dot's class and the
// classes of name definitions, their members kept back to back in one pool.
// Interface: new_class, add_to_class, negate_class, list_char_set.
#include "gormdefs.h"

int class_count = 0;
int class_capacity = 0;
int* class_start = nullptr;
int* class_length = nullptr;
int* class_negated = nullptr;
unsigned char* class_pool = nullptr;
int pool_capacity = 0;
int class_reuses = 0;

// Classes are numbered from 1 and each one begins in the pool where the one
// before it ended, so only the newest class can still take members.
int new_class() {
  ++class_count;
  if (class_count >= class_capacity)
    grow_table(class_capacity, CLASS_GROWTH, class_start, class_length, class_negated);
  class_start[class_count] =
      class_count == 1 ? 0 : class_start[class_count - 1] + class_length[class_count - 1];
  class_length[class_count] = 0;
  class_negated[class_count] = 0;
  return class_count;
}

void add_to_class(int cls, int ch) {
  unsigned char member = static_cast<unsigned char>(ch);
  const unsigned char* members = class_pool + class_start[cls];
  for (int i = 0; i < class_length[cls]; ++i)
    if (members[i] == member) return;
  int position = class_start[cls] + class_length[cls];
  if (position >= pool_capacity) grow_table(pool_capacity, POOL_GROWTH, class_pool);
  class_pool[position] = member;
  ++class_length[cls];
}

// The class stays stored unnegated; its users complement it.
void negate_class(int cls) { class_negated[cls] = 1; }

// Writes the members of `set` (indexed by character code, nonzero = member)
// as "[ a-c  x ]": each run of consecutive codes between two blanks.
void list_char_set(FILE* stream, const int* set) {
  fputc('[', stream);
  for (int c = 0; c < CHAR_SET_SIZE; ++c) {
    if (!set[c]) continue;
    int last = c;
    while (last + 1 < CHAR_SET_SIZE && set[last + 1]) ++last;
    // printable_char_text reuses one buffer: write each form before the next.
    fprintf(stream, " %s", printable_char_text(c));
    if (last > c) fprintf(stream, "-%s", printable_char_text(last));
    fputc(' ', stream);
    c = last;
  }
  fputc(']', stream);
}

// The class store as before a run, its arrays released.
void reset_class_store() {
  release_tables(class_start, class_length, class_negated, class_pool);
  class_count = class_capacity = pool_capacity = class_reuses = 0;
}
