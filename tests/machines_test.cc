// Unit tests of the character-class store and the equivalence classes: class
// building and growth, the readable set listing, refinement of the partition
// (cross-checked against a brute-force reference), numbering from the lists
// or from a translation table, and the rewriting of classes in class numbers.
#include "machines/machines.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "driver/misc.h"
#include "gormdefs.h"
#include "report_text.h"

namespace {

// ------------------------------------------------------------ notation
//
// Character sets in the tables are written as their characters, "x-y" for a
// range and '#' for NUL: "ab#" is {a, b, NUL}, "\x01-\xff" every character
// but NUL.

std::vector<int> parse_members(const std::string& text) {
  std::vector<int> codes;
  for (size_t i = 0; i < text.size(); ++i) {
    int c = text[i] == '#' ? 0 : static_cast<unsigned char>(text[i]);
    if (i + 2 < text.size() && text[i + 1] == '-') {
      int last = static_cast<unsigned char>(text[i + 2]);
      for (int r = c; r <= last; ++r) codes.push_back(r);
      i += 2;
    } else {
      codes.push_back(c);
    }
  }
  return codes;
}

int slot_of_code(int code) { return code == 0 ? CHAR_SET_SIZE : code; }
int code_of_slot(int slot) { return slot == CHAR_SET_SIZE ? 0 : slot; }

// ------------------------------------------------------------ dumps

// "\000 a-c x": the codes of a set, consecutive ones as a range.
std::string runs_text(const std::vector<bool>& in) {
  std::string out;
  for (int c = 0; c < CHAR_SET_SIZE; ++c) {
    if (!in[c]) continue;
    int last = c;
    while (last + 1 < CHAR_SET_SIZE && in[last + 1]) ++last;
    if (!out.empty()) out += ' ';
    out += printable_char_text(c).text;
    if (last > c) out += std::string("-") + printable_char_text(last).text;
    c = last;
  }
  return out;
}

std::string listed_text(const std::vector<int>& set) {
  char* text = nullptr;
  size_t size = 0;
  FILE* stream = open_memstream(&text, &size);
  list_char_set(stream, set.data());
  fclose(stream);
  std::string out(text, size);
  free(text);
  return out;
}

// ------------------------------------------------------------ fixture

// Fresh stores per test, with equivalence classes on as by default.
class MachinesTest : public ::testing::Test {
 protected:
  void SetUp() override { link_initial_ecs(ecs, true); }

  // Fills a translation table as the "%t" reader does: rows numbered from 1,
  // the first character of row n gets n, the others -n, a character listed
  // again takes its latest entry. The table is malloc'd, as the reader's is:
  // the store frees it.
  void set_translation_codes(const std::vector<std::vector<int>>& rows) {
    free(ecs.translation_table);
    ecs.translation_table = static_cast<int*>(calloc(CHAR_SET_SIZE, sizeof(int)));
    ecs.translation_class_count = 0;
    for (const auto& row : rows) {
      int n = ++ecs.translation_class_count;
      bool first = true;
      for (int code : row) {
        ecs.translation_table[code] = first ? n : -n;
        first = false;
      }
    }
  }
  void set_translation_rows(const std::vector<std::string>& rows) {
    std::vector<std::vector<int>> codes;
    for (const std::string& row : rows) codes.push_back(parse_members(row));
    set_translation_codes(codes);
  }

  // A class of the given members, in the order the grammar leaves them:
  // ascending, NUL last.
  int make_class(const std::string& text) {
    int cls = new_class(classes);
    for (int code : parse_members(text)) add_to_class(classes, cls, code);
    sort_chars(classes.class_pool + classes.class_start[cls], classes.class_length[cls], 1);
    return cls;
  }

  void refine_by_class(int cls) {
    update_ecs_for_class(classes.class_pool + classes.class_start[cls], classes.class_length[cls],
                         ecs.ec_next, ecs.ec_prev, CHAR_SET_SIZE, CHAR_SET_SIZE,
                         ecs.position_marks);
  }

  // Runs what reading rules does to the partition: "[...]" is a class used in
  // a pattern, a single character (or '#') a transition on it; blank-separated.
  void apply_ops(const std::string& ops) {
    size_t i = 0;
    while (i < ops.size()) {
      size_t end = ops.find(' ', i);
      if (end == std::string::npos) end = ops.size();
      std::string token = ops.substr(i, end - i);
      i = end + 1;
      if (token.empty()) continue;
      if (token[0] == '[') {
        refine_by_class(make_class(token.substr(1, token.size() - 2)));
      } else {
        int code = token[0] == '#' ? 0 : static_cast<unsigned char>(token[0]);
        update_ecs_for_char(slot_of_code(code), ecs.ec_next, ecs.ec_prev);
      }
    }
  }

  // The partition during refinement, "{...} {...}" in order of first slots,
  // after checking that the links form ascending, mirrored lists covering
  // every slot exactly once.
  std::string partition_text() {
    std::vector<bool> seen(CHAR_SET_SIZE + 1);
    std::string out;
    for (int head = 1; head <= CHAR_SET_SIZE; ++head) {
      if (ecs.ec_prev[head] != 0) continue;
      std::vector<bool> in(CHAR_SET_SIZE);
      for (int s = head, before = 0; s != 0; before = s, s = ecs.ec_next[s]) {
        if (s < 1 || s > CHAR_SET_SIZE || seen[s] || ecs.ec_prev[s] != before || s <= before)
          return "broken links at slot " + std::to_string(s);
        seen[s] = true;
        in[code_of_slot(s)] = true;
      }
      out += (out.empty() ? "{" : " {") + runs_text(in) + "}";
    }
    for (int s = 1; s <= CHAR_SET_SIZE; ++s)
      if (!seen[s]) return "slot " + std::to_string(s) + " in no class";
    return out;
  }

  // The numbered classes by character code, "1={...} 2={...}".
  std::string numbered_text() {
    std::vector<std::vector<bool>> in(ecs.ec_count + 1, std::vector<bool>(CHAR_SET_SIZE));
    for (int c = 0; c < CHAR_SET_SIZE; ++c) {
      int k = abs(ecs.ec_prev[c]);
      if (k < 1 || k > ecs.ec_count) return "code " + std::to_string(c) + " has no class";
      in[k][c] = true;
    }
    std::string out;
    for (int k = 1; k <= ecs.ec_count; ++k)
      out += (k > 1 ? " " : "") + std::to_string(k) + "={" + runs_text(in[k]) + "}";
    return out;
  }

  // The characters that head their class (positive entry), in slot order.
  std::string heads_text() {
    std::string out;
    for (int s = 1; s <= CHAR_SET_SIZE; ++s) {
      int c = code_of_slot(s);
      if (ecs.ec_prev[c] > 0)
        out += (out.empty() ? "" : " ") + std::string(printable_char_text(c).text);
    }
    return out;
  }

  // Every class's stored members as numbers, classes separated by " | ".
  std::string classes_text() {
    std::string out;
    for (int n = 1; n <= classes.class_count; ++n) {
      if (n > 1) out += " |";
      for (int i = 0; i < classes.class_length[n]; ++i)
        out += " " + std::to_string(classes.class_pool[classes.class_start[n] + i]);
    }
    return out.empty() ? out : out.substr(1);
  }

  ::CharClassTable classes;
  ::EquivalenceClasses ecs;
};

using CharClassTable = MachinesTest;
using CharClassListing = MachinesTest;
using EquivalenceClasses = MachinesTest;
using TranslationClasses = MachinesTest;
using TranslationClassesFailure = MachinesTest;

// Rows of one character each for the codes first .. last.
std::vector<std::vector<int>> one_row_per_char(int first, int last) {
  std::vector<std::vector<int>> rows;
  for (int c = first; c <= last; ++c) rows.push_back({c});
  return rows;
}

// ------------------------------------------------------ character classes

TEST_F(CharClassTable, MembersAreKeptOnceAndClassesFollowEachOther) {
  int first = new_class(classes);
  for (int ch : {98, 97, 98, 0, 0xff, 0xff, 97, 0}) add_to_class(classes, first, ch);
  negate_class(classes, first);
  int second = new_class(classes);
  add_to_class(classes, second, 'x');

  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  EXPECT_EQ(classes_text(), "98 97 0 255 | 120");
  EXPECT_EQ(classes.class_start[2], 4);
  EXPECT_EQ(classes.class_negated[1], 1);
  EXPECT_EQ(classes.class_negated[2], 0);
  EXPECT_EQ(classes.growths, 0);
}

TEST_F(CharClassTable, PoolGrowsByOneStepWhenItsLastByteIsTaken) {
  int first = make_class("\x01-\xfa");  // 250 members
  make_class("\x01-\xfa");              // the pool is now exactly full
  EXPECT_EQ(classes.pool_capacity, 500);
  EXPECT_EQ(classes.growths, 0);

  int third = new_class(classes);
  add_to_class(classes, third, 'q');
  EXPECT_EQ(classes.pool_capacity, 750);
  EXPECT_EQ(classes.growths, 1);
  EXPECT_EQ(classes.class_start[third], 500);
  EXPECT_EQ(classes.class_pool[500], 'q');
  EXPECT_EQ(classes.class_pool[classes.class_start[first] + 249], 0xfa);
  for (int ch = 'r'; ch <= 'z'; ++ch) add_to_class(classes, third, ch);  // the new room is usable
  EXPECT_EQ(classes.growths, 1);
}

TEST_F(CharClassTable, HeadersGrowWhenTheCountReachesTheCapacity) {
  struct {
    int classes, capacity, growths;
  } cases[] = {{99, 100, 0}, {100, 200, 1}, {199, 200, 1}, {200, 300, 2}};
  for (const auto& c : cases) {
    while (classes.class_count < c.classes)
      add_to_class(classes, new_class(classes), 'a' + classes.class_count % 26);
    EXPECT_EQ(classes.class_capacity, c.capacity) << c.classes << " classes";
    EXPECT_EQ(classes.growths, c.growths) << c.classes << " classes";
  }
  EXPECT_EQ(classes.class_start[200], 199);
  EXPECT_EQ(classes.class_length[200], 1);
}

TEST_F(CharClassListing, RunsAreWrittenBetweenBlanks) {
  struct {
    const char* members;
    const char* expected;
  } cases[] = {
      {"", "[]"},
      {"a-cx", "[ a-c  x ]"},
      {"ace", "[ a  c  e ]"},
      {"#\x01-\xff", "[ \\000-\\377 ]"},
      {"#", "[ \\000 ]"},
      {"#\x01", "[ \\000-\\001 ]"},
      {"\xff", "[ \\377 ]"},
      {" !", "[ ' '-! ]"},
      {"\t\n", "[ \\t-\\n ]"},
  };
  for (const auto& c : cases) {
    std::vector<int> set(CHAR_SET_SIZE, 0);
    for (int code : parse_members(c.members)) set[code] = 7;  // any nonzero value
    EXPECT_EQ(listed_text(set), c.expected) << "members \"" << c.members << "\"";
  }
}

// -------------------------------------------------- equivalence classes

TEST_F(EquivalenceClasses, RefinementSplitsEveryClassTheSetCuts) {
  struct {
    const char* ops;
    const char* partition;
  } cases[] = {
      {"", "{\\000-\\377}"},
      {"[ab#]", "{\\001-` c-\\377} {\\000 a-b}"},
      {"a b", "{\\000-` c-\\377} {a} {b}"},
      {"# a", "{\\001-` b-\\377} {a} {\\000}"},
      {"[a-c] b", "{\\000-` d-\\377} {a c} {b}"},
      {"[a-c] [b-d]", "{\\000-` e-\\377} {a} {b-c} {d}"},
      {"[b-d] [a-c]", "{\\000-` e-\\377} {a} {b-c} {d}"},
      {"[a-c] [a-c] [a-c]", "{\\000-` d-\\377} {a-c}"},
      {"[ac] [bd]", "{\\000-` e-\\377} {a c} {b d}"},
      // b and NUL are in the set but in different classes.
      {"[a#] [b#]", "{\\001-` c-\\377} {a} {b} {\\000}"},
      // The set meets several classes; b and d share the remainder of one.
      {"a c e [a-e]", "{\\000-` f-\\377} {a} {b d} {c} {e}"},
      // The first slot, the last character and NUL.
      {"[\x01\xff#]", "{\\000-\\001 \\377} {\\002-\\376}"},
      {"[#\x01-\xff]", "{\\000-\\377}"},
  };
  for (const auto& c : cases) {
    link_initial_ecs(ecs, true);
    classes.class_count = 0;
    apply_ops(c.ops);
    EXPECT_EQ(partition_text(), c.partition) << "ops \"" << c.ops << "\"";
  }
}

// Random sequences of transitions and classes over characters near the
// boundaries of the slot range, against the partition by membership pattern:
// two characters must share a class exactly when every set treated them
// alike. Numbering and conversion are checked against the same reference.
TEST_F(EquivalenceClasses, RefinementAgreesWithMembershipPatterns) {
  const std::vector<int> alphabet = {0, 1, 2, 3, 'a', 'b', 'c', 'd', 'e', 'f', 254, 255};
  std::mt19937 random(20240611);
  for (int trial = 0; trial < 400; ++trial) {
    link_initial_ecs(ecs, true);
    classes.class_count = 0;
    std::vector<std::string> pattern(CHAR_SET_SIZE + 1);
    std::vector<std::vector<int>> class_slots;
    std::string ops;
    int op_count = 1 + static_cast<int>(random() % 8);
    for (int op = 0; op < op_count; ++op) {
      std::vector<bool> in(CHAR_SET_SIZE + 1);
      if (random() % 3 == 0) {
        int code = alphabet[random() % alphabet.size()];
        in[slot_of_code(code)] = true;
        update_ecs_for_char(slot_of_code(code), ecs.ec_next, ecs.ec_prev);
        ops += " " + std::to_string(code);
      } else {
        int cls = new_class(classes);
        for (int code : alphabet) {
          if (random() % 2 == 0) continue;
          add_to_class(classes, cls, code);
          in[slot_of_code(code)] = true;
        }
        if (classes.class_length[cls] == 0) {
          add_to_class(classes, cls, 'c');
          in[static_cast<int>('c')] = true;
        }
        sort_chars(classes.class_pool + classes.class_start[cls], classes.class_length[cls], 1);
        refine_by_class(cls);
        class_slots.emplace_back();
        ops += " [";
        for (int s = 1; s <= CHAR_SET_SIZE; ++s) {
          if (!in[s]) continue;
          class_slots.back().push_back(s);
          ops += " " + std::to_string(code_of_slot(s));
        }
        ops += " ]";
      }
      for (int s = 1; s <= CHAR_SET_SIZE; ++s) pattern[s] += in[s] ? '1' : '0';
    }
    SCOPED_TRACE("trial " + std::to_string(trial) + ":" + ops);

    std::map<std::string, int> number_of;  // pattern -> class, by first slot
    std::vector<int> class_of(CHAR_SET_SIZE + 1);
    std::vector<std::vector<bool>> members(1);
    for (int s = 1; s <= CHAR_SET_SIZE; ++s) {
      auto found = number_of.emplace(pattern[s], static_cast<int>(number_of.size()) + 1);
      class_of[s] = found.first->second;
      if (found.second) members.emplace_back(CHAR_SET_SIZE);
      members[class_of[s]][code_of_slot(s)] = true;
    }
    std::string partition, numbered;
    for (size_t k = 1; k < members.size(); ++k) {
      partition += (k > 1 ? " {" : "{") + runs_text(members[k]) + "}";
      numbered += (k > 1 ? " " : "") + std::to_string(k) + "={" + runs_text(members[k]) + "}";
    }
    std::string converted;
    for (const auto& slots : class_slots) {
      std::vector<bool> used(members.size());
      for (int s : slots) used[class_of[s]] = true;
      converted += converted.empty() ? "" : " |";
      for (size_t k = 1; k < used.size(); ++k)
        if (used[k]) converted += " " + std::to_string(k);
    }
    if (!converted.empty()) converted = converted.substr(1);

    ASSERT_EQ(partition_text(), partition);
    finish_equivalence_classes(ecs, classes, true);
    ASSERT_EQ(numbered_text(), numbered);
    ASSERT_EQ(classes_text(), converted);
  }
}

// The list routines also serve lists shorter than the character set, whose
// members are plain slot numbers (no NUL stand-in).
TEST_F(EquivalenceClasses, ListRoutinesWorkOnShorterLists) {
  struct {
    std::vector<std::vector<unsigned char>> sets;
    int count;
    const char* numbers;
  } cases[] = {
      {{}, 1, "1 -1 -1 -1 -1 -1"},
      {{{2, 4, 5}}, 2, "1 2 -1 -2 -2 -1"},
      {{{2, 4, 5}, {1, 5}}, 4, "1 2 3 -2 4 -3"},
      {{{6}}, 2, "1 -1 -1 -1 -1 2"},
  };
  for (const auto& c : cases) {
    int next[7] = {0, 2, 3, 4, 5, 6, 0};
    int prev[7] = {0, 0, 1, 2, 3, 4, 5};
    unsigned char marks[CHAR_SET_MAX] = {};  // the caller's, as the compressor's are
    for (const auto& set : c.sets)
      update_ecs_for_class(set.data(), static_cast<int>(set.size()), next, prev, 6, 0, marks);
    EXPECT_EQ(number_ecs(next, prev, 6), c.count);
    std::string numbers;
    for (int s = 1; s <= 6; ++s) numbers += (s > 1 ? " " : "") + std::to_string(prev[s]);
    EXPECT_EQ(numbers, c.numbers);
  }
}

TEST_F(EquivalenceClasses, NumberingFollowsFirstSlotsAndRewritesClasses) {
  struct {
    const char* ops;
    const char* numbered;
    const char* heads;
    int nul_class;
    const char* classes;
  } cases[] = {
      {"", "1={\\000-\\377}", "\\001", 1, ""},
      {"a b", "1={\\000-` c-\\377} 2={a} 3={b}", "\\001 a b", 1, ""},
      {"#", "1={\\001-\\377} 2={\\000}", "\\001 \\000", 2, ""},
      {"[ab#]", "1={\\001-` c-\\377} 2={\\000 a-b}", "\\001 a", 2, "2"},
      {"[ab#] a", "1={\\001-` c-\\377} 2={a} 3={\\000 b}", "\\001 a b", 3, "2 3"},
      {"[a-c] [b-d]", "1={\\000-` e-\\377} 2={a} 3={b-c} 4={d}", "\\001 a b d", 1, "2 3 | 3 4"},
      {"[\x01-\xff]", "1={\\001-\\377} 2={\\000}", "\\001 \\000", 2, "1"},
  };
  for (const auto& c : cases) {
    link_initial_ecs(ecs, true);
    classes.class_count = 0;
    apply_ops(c.ops);
    finish_equivalence_classes(ecs, classes, true);
    SCOPED_TRACE(std::string("ops \"") + c.ops + "\"");
    EXPECT_EQ(numbered_text(), c.numbered);
    EXPECT_EQ(heads_text(), c.heads);
    EXPECT_EQ(ecs.nul_class, c.nul_class);
    EXPECT_EQ(ecs.ec_prev[0], ecs.ec_prev[CHAR_SET_SIZE]);
    EXPECT_EQ(classes_text(), c.classes);
  }
}

// With every character apart, NUL's class is 256, which a one-byte member
// stores as 0, the value that stands for nul_class.
TEST_F(EquivalenceClasses, NulClassOfTheFullCharacterSetIsStoredAsZero) {
  for (int s = 1; s <= CHAR_SET_SIZE; ++s) update_ecs_for_char(s, ecs.ec_next, ecs.ec_prev);
  make_class("a#");
  finish_equivalence_classes(ecs, classes, true);
  EXPECT_EQ(ecs.ec_count, 256);
  EXPECT_EQ(ecs.nul_class, 256);
  EXPECT_EQ(ecs.ec_prev[static_cast<int>('a')], 97);
  EXPECT_EQ(classes_text(), "97 0");
}

TEST_F(EquivalenceClasses, WithClassesOffEveryCharacterIsItsOwnSymbol) {
  link_initial_ecs(ecs, false);
  make_class("ab#");
  finish_equivalence_classes(ecs, classes, false);
  EXPECT_EQ(ecs.ec_count, CHAR_SET_SIZE);
  EXPECT_EQ(ecs.nul_class, CHAR_SET_SIZE);
  EXPECT_EQ(ecs.ec_prev[0], CHAR_SET_SIZE);
  for (int s = 1; s <= CHAR_SET_SIZE; ++s) {
    ASSERT_EQ(ecs.ec_prev[s], s);
    ASSERT_EQ(ecs.ec_next[s], NO_EC_LINK);
  }
  EXPECT_EQ(classes_text(), "97 98 0");  // members stay character codes
}

// ------------------------------------------------------ translation tables

TEST_F(TranslationClasses, RowsGiveTheClassesAndNulAlwaysGetsOne) {
  struct {
    const char* what;
    std::vector<std::string> rows;
    const char* numbered;
    int nul_entry;  // ec_prev[0]: +k if NUL heads class k, else -k
    const char* heads;
    std::vector<std::string> classes;
    const char* converted;
  } cases[] = {
      {"NUL alone in its row: a class after the rows and the unlisted class",
       {"ab", "#"},
       "1={a-b} 2={} 3={\\001-` c-\\377} 4={\\000}",
       4,
       "\\001 a \\000",
       {"c#"},
       "3 4"},
      {"NUL first of its row: the lowest other member heads the row",
       {"#yx"},
       "1={\\000 x-y} 2={\\001-w z-\\377}",
       -1,
       "\\001 x",
       {},
       ""},
      {"NUL later in its row: the row keeps its first character as head",
       {"x#y"},
       "1={\\000 x-y} 2={\\001-w z-\\377}",
       -1,
       "\\001 x",
       {"xy#"},
       "1"},
      {"NUL's row lost its first character to a later row",
       {"xy#", "x"},
       "1={\\000 y} 2={x} 3={\\001-w z-\\377}",
       -1,
       "\\001 x y",
       {},
       ""},
      {"NUL unlisted: it joins the unlisted characters",
       {"ab"},
       "1={a-b} 2={\\000-` c-\\377}",
       -2,
       "\\001 a",
       {"a#"},
       "1 2"},
      {"NUL the only unlisted character: the unlisted class is made for it",
       {"\x01-\xff"},
       "1={\\001-\\377} 2={\\000}",
       2,
       "\\001 \\000",
       {},
       ""},
      {"a row listed out of code order converts to one member",
       {"ba"},
       "1={a-b} 2={\\000-` c-\\377}",
       -2,
       "\\001 b",
       {"ab", "a-c"},
       "1 | 1 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    link_initial_ecs(ecs, true);
    classes.class_count = 0;
    for (const std::string& members : c.classes) make_class(members);
    set_translation_rows(c.rows);
    // With classes off: a translation table defines them all the same.
    finish_equivalence_classes(ecs, classes, false);
    EXPECT_EQ(numbered_text(), c.numbered);
    EXPECT_EQ(ecs.ec_count, ecs.translation_class_count);
    EXPECT_EQ(ecs.ec_prev[0], c.nul_entry);
    EXPECT_EQ(ecs.nul_class, abs(c.nul_entry));
    EXPECT_EQ(heads_text(), c.heads);
    EXPECT_EQ(classes_text(), c.converted);
  }
}

TEST_F(TranslationClasses, ExactlyAsManyClassesAsCharactersIsAllowed) {
  std::vector<std::vector<std::vector<int>>> tables = {
      one_row_per_char(1, 255),  // NUL unlisted and alone: class 256
      one_row_per_char(1, 253),  // 253 rows, NUL alone (254), unlisted 255, NUL 256
  };
  tables[1].push_back({0});
  for (const auto& rows : tables) {
    set_translation_codes(rows);
    finish_equivalence_classes(ecs, classes, true);
    EXPECT_EQ(ecs.ec_count, 256);
    EXPECT_EQ(ecs.nul_class, 256);
  }
}

TEST_F(TranslationClassesFailure, MoreClassesThanCharactersAreFatal) {
  std::vector<std::vector<std::vector<int>>> tables = {
      one_row_per_char(1, 255),            // and NUL alone in row 256: 257
      one_row_per_char(1, 254),            // NUL alone, unlisted \377: 257
      std::vector<std::vector<int>>(257),  // empty rows, NUL unlisted: 258
  };
  tables[0].push_back({0});
  tables[1].push_back({0});
  for (const auto& rows : tables) {
    set_translation_codes(rows);
    EXPECT_EQ(reported([&] { finish_equivalence_classes(ecs, classes, true); }),
              "gorm: fatal internal error, too many %t classes!\n");
  }
}

}  // namespace
