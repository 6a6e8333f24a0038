// Unit tests of the table generators: the exact text of yy_ec (element type,
// case folding), of the full table's yy_accept, of the compressed group with
// and without REJECT and variable trailing context, of the fast table and its
// start-state list, the short/long headers at their boundary, the rewriting
// of the stores, and the trace dumps. Most cases use a 16-code character set
// so that every expected text stays small.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "capture.h"
#include "gormdefs.h"

namespace {

// The integer elements of array `name` in `text`, element 0 included.
std::vector<int> elements_of(const std::string& text, const std::string& name) {
  std::vector<int> values;
  size_t at = text.find(" " + name + "[");
  if (at == std::string::npos) return values;
  at = text.find('{', at) + 1;
  size_t end = text.find("} ;", at);
  const char* p = text.c_str() + at;
  const char* stop = text.c_str() + end;
  while (p < stop) {
    char* next;
    long v = strtol(p, &next, 10);
    if (next == p) {
      ++p;
      continue;
    }
    values.push_back(static_cast<int>(v));
    p = next;
  }
  return values;
}

// The header line of array `name` up to its "[", e.g. "static const short int yy_nxt".
std::string header_of(const std::string& text, const std::string& name) {
  size_t at = text.find(" " + name + "[");
  if (at == std::string::npos) return "";
  size_t start = text.rfind('\n', at);
  start = start == std::string::npos ? 0 : start + 1;
  return text.substr(start, at + 1 + name.size() - start);
}

// Replaces the DFA store by one of exactly `capacity` entries, as if the
// construction had never grown it.
void allocate_dfa_store(int capacity) {
  dfa_capacity = capacity;
  allocate_table(row_base, capacity);
  allocate_table(row_default, capacity);
  allocate_table(set_size, capacity);
  allocate_table(accept_count, capacity);
  allocate_table(set_hash, capacity);
  allocate_table(nfa_set, capacity);
  allocate_table(accept, capacity);
  for (int s = 0; s < capacity; ++s) {
    accept[s] = AcceptData{0, nullptr};
    accept_count[s] = 0;
  }
}

// The same for the packed next/check table; every slot starts free.
void allocate_next_check(int capacity) {
  next_check_capacity = capacity;
  allocate_table(next_entries, capacity);
  allocate_table(check_entries, capacity);
  memset(next_entries, 0, static_cast<size_t>(capacity) * sizeof(int));
  memset(check_entries, 0, static_cast<size_t>(capacity) * sizeof(int));
}

class GenTablesTest : public ::testing::Test {
 protected:
  Capture code, errors;

  void SetUp() override {
    invoked_name = "gorm";
    error_stream = errors.stream;
    CHAR_SET_SIZE = 16;
    options = GeneratorOptions{};
    files = OutputFiles{};
    files.code_file = code.stream;
    allocate_tables();
    allocate_dfa_store(INITIAL_DFA_CAPACITY);
    allocate_next_check(INITIAL_NEXT_CHECK_CAPACITY);
    entries_on_line = lines_in_group = 0;
    template_uses = empty_table_entries = backtrack_state_count = 0;
    array_growths = 0;
    memset(meta_prev, 0, sizeof meta_prev);
    use_three_classes();
  }
  void TearDown() override {
    files = OutputFiles{};
    error_stream = stderr;
    CHAR_SET_SIZE = 256;
  }

  // Signed classes of the codes 0 .. 15, entry 0 being NUL's.
  void set_classes(const std::vector<int>& classes, int count) {
    for (int i = 0; i < static_cast<int>(classes.size()); ++i) ec_prev[i] = classes[i];
    ec_count = count;
  }
  // Class 1: codes 1 to 9; class 2: '\n'; class 3: codes 11 to 15 and NUL.
  void use_three_classes() {
    set_classes({-3, 1, -1, -1, -1, -1, -1, -1, -1, -1, 2, 3, -3, -3, -3, -3}, 3);
  }
};

const char* const THREE_CLASS_EC =
    "static const YY_CHAR yy_ec[16] =\n    {   0,\n"
    "        1,    1,    1,    1,    1,    1,    1,    1,    1,    2,\n"
    "        3,    3,    3,    3,    3\n"
    "    } ;\n\n";

// The trace grid of the same classes; NUL's entry is shown as stored.
const char* const THREE_CLASS_GRID =
    "\n\nEquivalence Classes:\n\n"
    "\\000 = -3 \\002 = 1  \\004 = 1  \\006 = 1    \\b = 1    \\n = 2    \\f = 3  "
    "\\016 = 3  \n"
    "\\001 = 1  \\003 = 1  \\005 = 1  \\007 = 1    \\t = 1  \\013 = 3    \\r = 3  "
    "\\017 = 3  \n";

// ------------------------------------------------------------ yy_ec

TEST_F(GenTablesTest, EquivalenceTableWritesAbsoluteClassesFromCodeOne) {
  emit_equivalence_table();
  EXPECT_EQ(code.text(), THREE_CLASS_EC);
  for (int i = 1; i < 16; ++i) EXPECT_GT(ec_prev[i], 0) << i;
  EXPECT_EQ(ec_prev[0], -3);  // NUL's entry is neither written nor changed
  EXPECT_EQ(errors.text(), "");
}

TEST_F(GenTablesTest, EquivalenceTableTypeDependsOnWhetherEveryCodeHasItsOwnClass) {
  struct Case {
    int count;
    const char* header;
  } cases[] = {
      {16, "static const short yy_ec"},
      {15, "static const YY_CHAR yy_ec"},
      {1, "static const YY_CHAR yy_ec"},
  };
  for (const Case& c : cases) {
    Capture out;
    files.code_file = out.stream;
    ec_count = c.count;
    emit_equivalence_table();
    EXPECT_EQ(header_of(out.text(), "yy_ec"), c.header) << c.count;
  }
}

TEST_F(GenTablesTest, CaseInsensitiveUpperCaseLettersTakeTheLowerCaseClasses) {
  for (int fold = 0; fold <= 1; ++fold) {
    Capture out;
    files.code_file = out.stream;
    CHAR_SET_SIZE = 256;
    options.opt_case_insensitive = fold;
    // Every code its own class; the lower-case letters stored negative, as
    // members that follow their class's first code would be.
    for (int i = 0; i < 256; ++i) ec_prev[i] = (i >= 'a' && i <= 'z') ? -i : i;
    ec_count = 255;
    emit_equivalence_table();
    std::vector<int> ec = elements_of(out.text(), "yy_ec");
    ASSERT_EQ(ec.size(), 256u);
    for (int c = 'A'; c <= 'Z'; ++c) {
      int lower = c + 'a' - 'A';
      EXPECT_EQ(ec[c], fold ? lower : c) << static_cast<char>(c);
      EXPECT_EQ(ec_prev[c], ec[c]);
      EXPECT_EQ(ec[lower], lower);
    }
    EXPECT_EQ(ec['@'], '@');
    EXPECT_EQ(ec['['], '[');
  }
}

TEST_F(GenTablesTest, EquivalenceTraceIsAGridOfEightColumns) {
  options.opt_trace = 1;
  emit_equivalence_table();
  EXPECT_EQ(errors.text(), THREE_CLASS_GRID);
}

// ------------------------------------------------------ full-table yy_accept

// States 1 and 2 start, 3 is the end-of-buffer state, 4 accepts rule 1 and 5
// the default rule 2.
void set_small_dfa_accepting_numbers() {
  dfa_count = 5;
  end_buffer_state = 3;
  rule_count = 2;
  int numbers[] = {0, 0, 0, 0, 1, 2};
  for (int s = 1; s <= 5; ++s) accept[s].number = numbers[s];
}

TEST_F(GenTablesTest, FullAcceptTableGivesTheEndOfBufferStateItsAction) {
  set_small_dfa_accepting_numbers();
  const std::string accept_table =
      "static const short int yy_accept[6] =\n    {   0,\n"
      "        0,    0,    3,    1,    2\n"
      "    } ;\n\n";
  for (int classes = 0; classes <= 1; ++classes) {
    Capture out;
    files.code_file = out.stream;
    options.opt_equiv_classes = classes;
    use_three_classes();
    emit_full_accept_table();
    EXPECT_EQ(out.text(), accept_table + (classes ? THREE_CLASS_EC : "")) << classes;
    EXPECT_EQ(accept[3].number, 3);
  }
}

TEST_F(GenTablesTest, FullAcceptTraceListsTheAcceptingStates) {
  set_small_dfa_accepting_numbers();
  options.opt_trace = 1;
  options.opt_equiv_classes = 0;
  emit_full_accept_table();
  EXPECT_EQ(errors.text(),
            "state # 3 accepts: [3]\nstate # 4 accepts: [1]\nstate # 5 accepts: [2]\n");
}

// ------------------------------------------------------ compressed tables

// note [Compressed fixture]
//
// Five states over three classes, one template and the jam row, as the
// compressor leaves them: jam state 6 with its row at 8 .. 11, template 1 as
// state 7.
//   state 1: base 0, default template 1     slot 1: 1 > 4
//   state 2: no slot, default state 1
//   state 3: end of buffer, base 2          slot 2: 3 > 0 (its one slot)
//   state 4: no slot, no default            slot 3: free (a stale next 99)
//   state 5: base 3                         slot 4: 5 > 5
//   template: base 4, on meta classes 1, 2  slots 5, 6: 7 > 4
//                                           slot 7: free
//   jam: base 8                             slots 8 .. 11: 6 > 3, 0, 0, 0
// Meta classes: classes 1 and 2 form meta class 1, class 3 meta class 2.
void set_compressed_fixture() {
  set_small_dfa_accepting_numbers();
  int bases[] = {0, 0, JAM_MARK, 2, JAM_MARK, 3, 8, 4};
  int defaults[] = {0, -1, 1, JAM_MARK, JAM_MARK, JAM_MARK, 0, JAM_MARK};
  for (int s = 1; s <= 7; ++s) {
    row_base[s] = bases[s];
    row_default[s] = defaults[s];
  }
  template_count = 2;
  jam_state = 6;
  jam_base = 8;
  table_end = 11;
  int checks[] = {0, 1, 3, 0, 5, 7, 7, 0, 6, 6, 6, 6};
  int nexts[] = {0, 4, 0, 99, 5, 4, 4, 0, 3, 0, 0, 0};
  for (int i = 0; i <= 11; ++i) {
    check_entries[i] = checks[i];
    next_entries[i] = nexts[i];
  }
  meta_prev[1] = 1;
  meta_prev[2] = -1;
  meta_prev[3] = 2;
}

const char* const COMPRESSED_ACCEPT =
    "static const short int yy_accept[7] =\n    {   0,\n"
    "        0,    0,    3,    1,    2,    0\n"
    "    } ;\n\n";

const char* const COMPRESSED_ROWS =
    "static const short int yy_base[8] =\n    {   0,\n"
    "        0,    8,    2,    8,    3,    8,    4\n"
    "    } ;\n\n"
    "static const short int yy_def[8] =\n    {   0,\n"
    "        7,    1,    6,    6,    6,    0,    6\n"
    "    } ;\n\n"
    "static const short int yy_nxt[12] =\n    {   0,\n"
    "        4,    6,    6,    5,    4,    4,    6,    3,    6,    6,\n"
    "        6\n"
    "    } ;\n\n"
    "static const short int yy_chk[12] =\n    {   0,\n"
    "        1,    3,    0,    5,    7,    7,    0,    6,    6,    6,\n"
    "        6\n"
    "    } ;\n\n";

TEST_F(GenTablesTest, CompressedTablesWithoutReject) {
  set_compressed_fixture();
  emit_compressed_tables();
  EXPECT_EQ(code.text(), std::string(COMPRESSED_ACCEPT) + THREE_CLASS_EC +
                             "static const YY_CHAR yy_meta[4] =\n    {   0,\n"
                             "        1,    1,    2\n"
                             "    } ;\n\n" +
                             COMPRESSED_ROWS);
  EXPECT_EQ(template_uses, 1);
  EXPECT_EQ(empty_table_entries, 2);
  EXPECT_EQ(backtrack_state_count, 1);
  EXPECT_EQ(errors.text(), "");
}

TEST_F(GenTablesTest, CompressedTablesRewriteTheStoresForTheScanner) {
  set_compressed_fixture();
  emit_compressed_tables();
  std::vector<int> bases, defaults, nexts;
  for (int s = 1; s <= 7; ++s) {
    bases.push_back(row_base[s]);
    defaults.push_back(row_default[s]);
  }
  for (int i = 1; i <= 11; ++i) nexts.push_back(next_entries[i]);
  EXPECT_EQ(bases, (std::vector<int>{0, 8, 2, 8, 3, 8, 4}));
  EXPECT_EQ(defaults, (std::vector<int>{7, 1, 6, 6, 6, 0, 6}));
  EXPECT_EQ(nexts, (std::vector<int>{4, 6, 6, 5, 4, 4, 6, 3, 6, 6, 6}));
  EXPECT_EQ(accept[3].number, 3);
  EXPECT_EQ(ec_prev[2], 1);
}

TEST_F(GenTablesTest, CompressedTablesLeaveOutDisabledClassTables) {
  set_compressed_fixture();
  options.opt_equiv_classes = 0;
  options.opt_meta_equiv_classes = 0;
  emit_compressed_tables();
  EXPECT_EQ(code.text(), std::string(COMPRESSED_ACCEPT) + COMPRESSED_ROWS);
  EXPECT_EQ(ec_prev[2], -1);
}

// With REJECT: rule 2 has variable trailing context, rule 3 is the default
// rule; state 4 accepts rules 1 and 2, state 5 the head of rule 2 and rule 3.
void set_reject_fixture(std::vector<std::vector<int>>& lists) {
  set_compressed_fixture();
  options.uses_reject = 1;
  rule_count = 3;
  rule_kind[1] = RULE_NORMAL;
  rule_kind[2] = RULE_VARIABLE_TRAILING;
  rule_kind[3] = RULE_NORMAL;
  lists = {{0, 1, 2}, {0, 2 | YY_TRAILING_HEAD_MASK, 3}};
  for (int s = 4; s <= 5; ++s) {
    accept[s].number = 0;
    accept[s].list = lists[s - 4].data();
    accept_count[s] = 2;
  }
  accept_entries = 5;  // four numbers and the end-of-buffer action
}

TEST_F(GenTablesTest, CompressedTablesWithReject) {
  struct Case {
    int variable_trailing;
    const char* acclist_line;
  } cases[] = {
      // The end-of-buffer action 4 lies past the rules and stays as it is;
      // 8194 is rule 2 with the trailing bit, 16386 its head, unchanged.
      {1, "        4,    1, 8194,16386,    3\n"},
      {0, "        4,    1,    2,16386,    3\n"},
  };
  for (const Case& c : cases) {
    Capture out;
    files.code_file = out.stream;
    std::vector<std::vector<int>> lists;
    set_reject_fixture(lists);
    options.has_variable_trailing_context = c.variable_trailing;
    options.opt_equiv_classes = 0;
    options.opt_meta_equiv_classes = 0;
    emit_compressed_tables();
    EXPECT_EQ(out.text(), std::string("static const short int yy_acclist[6] =\n    {   0,\n") +
                              c.acclist_line +
                              "    } ;\n\n"
                              "static const short int yy_accept[8] =\n    {   0,\n"
                              "        1,    1,    1,    2,    4,    6,    6\n"
                              "    } ;\n\n" +
                              COMPRESSED_ROWS)
        << c.variable_trailing;
    EXPECT_EQ(accept_count[3], 1);
    EXPECT_EQ(accept[3].list[1], 4);
  }
}

// With REJECT, yy_accept holds indexes into yy_acclist: past the short limit
// they take the long type instead of wrapping around.
TEST_F(GenTablesTest, AcceptIndexesPastTheShortLimitAreLong) {
  struct Case {
    int list_size;  // entries of state 4; the end of the last list is 4 more
    const char* header;
  } cases[] = {
      {32762, "static const short int yy_accept"},
      {32763, "static const long int yy_accept"},
  };
  for (const Case& c : cases) {
    Capture out;
    files.code_file = out.stream;
    std::vector<std::vector<int>> lists;
    set_reject_fixture(lists);
    std::vector<int> long_list(c.list_size + 1, 1);
    accept[4].list = long_list.data();
    accept_count[4] = c.list_size;
    accept_entries = c.list_size + 3;
    options.opt_equiv_classes = 0;
    options.opt_meta_equiv_classes = 0;
    emit_compressed_tables();
    std::string text = out.text();
    EXPECT_EQ(header_of(text, "yy_accept"), c.header) << c.list_size;
    EXPECT_EQ(elements_of(text, "yy_accept"),
              (std::vector<int>{0, 1, 1, 1, 2, c.list_size + 2, c.list_size + 4,
                                c.list_size + 4}))
        << c.list_size;
  }
}

TEST_F(GenTablesTest, AcceptListOfAScannerWithNoAcceptingNumbers) {
  set_compressed_fixture();
  options.uses_reject = 1;
  for (int s = 1; s <= 5; ++s) accept[s] = AcceptData{0, nullptr};
  accept_entries = 0;
  options.opt_equiv_classes = 0;
  options.opt_meta_equiv_classes = 0;
  emit_compressed_tables();
  EXPECT_EQ(code.text(), std::string("static const short int yy_acclist[2] =\n    {   0,\n"
                                     "        3\n"
                                     "    } ;\n\n"
                                     "static const short int yy_accept[8] =\n    {   0,\n"
                                     "        1,    1,    1,    2,    2,    2,    2\n"
                                     "    } ;\n\n") +
                             COMPRESSED_ROWS);
}

TEST_F(GenTablesTest, CompressedTraceDumps) {
  set_compressed_fixture();
  options.opt_trace = 1;
  emit_compressed_tables();
  EXPECT_EQ(
      errors.text(),
      std::string("state # 3 accepts: [3]\nstate # 4 accepts: [1]\nstate # 5 accepts: [2]\n") +
          THREE_CLASS_GRID + "\n\nMeta-Equivalence Classes:\n1 = 1\n2 = 1\n3 = 2\n");
}

TEST_F(GenTablesTest, RejectTraceShowsTheNumbersAsStored) {
  std::vector<std::vector<int>> lists;
  set_reject_fixture(lists);
  options.has_variable_trailing_context = 1;
  options.opt_trace = 1;
  options.opt_equiv_classes = 0;
  options.opt_meta_equiv_classes = 0;
  emit_compressed_tables();
  EXPECT_EQ(errors.text(),
            "state # 3 accepts: [4]\n"
            "state # 4 accepts: [1], [2]\n"
            "state # 5 accepts: [16386], [3]\n");
}

// A compressed scanner of `states` states that all jam, whose packed table
// ends at `end`: only the array headers matter.
void set_jamming_dfa(int states, int end, int templates = 1) {
  allocate_dfa_store(states + templates + 10);
  allocate_next_check(end + 10);
  dfa_count = states;
  end_buffer_state = 1;
  rule_count = 1;
  for (int s = 1; s <= states; ++s) row_base[s] = row_default[s] = JAM_MARK;
  jam_state = states + 1;
  jam_base = 1;
  row_base[jam_state] = jam_base;
  row_default[jam_state] = 0;
  template_count = templates;
  table_end = end;
}

// yy_base holds offsets into the packed table, yy_nxt states of the DFA, and
// yy_def and yy_chk state numbers that run on through the templates.
TEST_F(GenTablesTest, LongHeadersOnlyAboveTheShortLimit) {
  const char* const base = "short int";
  const char* const small = "short int";
  const char* const large = "long int";
  struct Case {
    int states, end, templates;
    const char *base, *def, *nxt, *chk;
  } cases[] = {
      {5, 32766, 1, base, small, small, small},
      {5, 32767, 1, large, large, small, small},
      {32766, 20, 1, base, small, small, small},
      {32767, 20, 1, base, large, large, large},
      {20000, 20, 12767, base, small, small, small},
      {20000, 20, 12768, base, large, small, large},
  };
  options.opt_equiv_classes = 0;
  options.opt_meta_equiv_classes = 0;
  for (const Case& c : cases) {
    Capture out;
    files.code_file = out.stream;
    set_jamming_dfa(c.states, c.end, c.templates);
    emit_compressed_tables();
    std::string text = out.text();
    std::string where = std::to_string(c.states) + " states, end " + std::to_string(c.end) + ", " +
                        std::to_string(c.templates) + " templates";
    EXPECT_EQ(header_of(text, "yy_accept"), "static const short int yy_accept") << where;
    const std::pair<const char*, const char*> expected[] = {
        {"yy_base", c.base}, {"yy_def", c.def}, {"yy_nxt", c.nxt}, {"yy_chk", c.chk}};
    for (const auto& [name, type] : expected)
      EXPECT_EQ(header_of(text, name), std::string("static const ") + type + " " + name)
          << where;
    EXPECT_EQ(elements_of(text, "yy_chk").size(), static_cast<size_t>(c.end + 1)) << where;
    EXPECT_EQ(elements_of(text, "yy_accept").size(), static_cast<size_t>(c.states + 2)) << where;
  }
}

// ------------------------------------------------------------ fast tables

// note [Fast fixture]
//
// Two classes, one start condition, rules 1 and 2 (E = 3). State 1 moves to
// 3 on class 1 and to 4 on class 2, state 2 to 4 on class 2; states 3 and 4
// accept rules 1 and 2. Rows as the fast placement lays them out (C: the
// reserved control slots, later action and end-of-buffer slot):
//   state 0 base 1 (C 0, 1)      state 1 base 3 (C 2, 3; 4: 1>3, 5: 2>4)
//   state 2 base 7 (C 6, 7; 9: 2>4; 8 free)
//   state 3 base 11 (C 10, 11)   state 4 base 13 (C 12, 13)   14, 15 free
// `free_after` more free slots follow. Both stores are exactly full, so the
// generator has to make room for the end-of-buffer pseudo-state.
void set_fast_fixture(int free_after) {
  int end = 15 + free_after;
  allocate_dfa_store(5);
  allocate_next_check(end + 1);
  options.opt_fast_table = 1;
  options.opt_equiv_classes = 0;
  ec_count = 2;
  condition_count = 1;
  rule_count = 2;
  dfa_count = 4;
  end_buffer_state = 0;
  int bases[] = {1, 3, 7, 11, 13};
  int numbers[] = {0, 0, 0, 1, 2};
  for (int s = 0; s <= 4; ++s) {
    row_base[s] = bases[s];
    accept[s].number = numbers[s];
  }
  accept[0].number = 12345;  // never set by the construction: state 0 accepts nothing
  for (int slot : {0, 1, 2, 3, 6, 7, 10, 11, 12, 13}) check_entries[slot] = 1;
  check_entries[4] = 1, next_entries[4] = 3;
  check_entries[5] = 2, next_entries[5] = 4;
  check_entries[9] = 2, next_entries[9] = 4;
  table_end = end;
}

const char* const FAST_START_LIST =
    "static const struct yy_trans_info *yy_start_state_list[3] =\n    {\n"
    "    &yy_transition[1],\n"
    "    &yy_transition[3],\n"
    "    &yy_transition[7],\n";

TEST_F(GenTablesTest, FastTableWithAPartialLastLine) {
  set_fast_fixture(0);
  emit_fast_tables();
  EXPECT_EQ(code.text(),
            std::string("static const struct yy_trans_info yy_transition[18] =\n    {\n"
                        "      0,     0,      0,    16,      0,     0,      0,    14,"
                        "      1,     8,\n"
                        "      2,    10,      0,     0,      0,    10,      0,     0,"
                        "      2,     6,\n"
                        "      0,     1,      0,     6,      0,     2,      0,     4,"
                        "      0,     0,\n"
                        "      0,     0,      3,     3,      1,     0,    };\n"
                        "\n") +
                FAST_START_LIST +
                "\n"
                "    } ;\n\n");
  EXPECT_GE(next_check_capacity, 18);
  EXPECT_GT(dfa_capacity, 5);
  EXPECT_EQ(row_base[5], 17);
}

TEST_F(GenTablesTest, FastTableWithAFullLastLine) {
  set_fast_fixture(2);
  emit_fast_tables();
  EXPECT_EQ(code.text(),
            std::string("static const struct yy_trans_info yy_transition[20] =\n    {\n"
                        "      0,     0,      0,    18,      0,     0,      0,    16,"
                        "      1,     8,\n"
                        "      2,    10,      0,     0,      0,    12,      0,     0,"
                        "      2,     6,\n"
                        "      0,     1,      0,     8,      0,     2,      0,     6,"
                        "      0,     0,\n"
                        "      0,     0,      0,     0,      0,     0,      3,     3,"
                        "      1,     0,\n"
                        "    };\n"
                        "\n") +
                FAST_START_LIST + "    } ;\n\n");
}

// The pending pair line is ended by the start-state list's end_table, which
// adds the blank line of a tenth line.
TEST_F(GenTablesTest, FastTableTenthPairLineEndsWithABlankLine) {
  set_fast_fixture(30);  // 48 records: nine full lines and three pairs
  emit_fast_tables();
  std::string text = code.text();
  std::string tail = "    &yy_transition[7],\n\n\n    } ;\n\n";
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  EXPECT_NE(text.find("yy_transition[48]"), std::string::npos);
}

TEST_F(GenTablesTest, FastTableEndsWithTheEquivalenceTable) {
  set_fast_fixture(0);
  options.opt_equiv_classes = 1;
  set_classes({-2, 1, -1, -1, -1, -1, -1, -1, -1, -1, 2, -2, -2, -2, -2, -2}, 2);
  emit_fast_tables();
  std::string tail = std::string(FAST_START_LIST) + "\n    } ;\n\n" +
                     "static const YY_CHAR yy_ec[16] =\n    {   0,\n"
                     "        1,    1,    1,    1,    1,    1,    1,    1,    1,    2,\n"
                     "        2,    2,    2,    2,    2\n"
                     "    } ;\n\n";
  std::string text = code.text();
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

// With a single class the declared size table_end + ec_count + 1 would be one
// record short of the two pseudo-state records.
TEST_F(GenTablesTest, FastTableDeclaresEveryRecordItWrites) {
  // State 0 at 1; states 1 and 2 move to 3 on the one class; 3 accepts rule 1.
  allocate_dfa_store(4);
  allocate_next_check(11);
  options.opt_equiv_classes = 0;
  ec_count = 1;
  condition_count = 1;
  rule_count = 1;
  dfa_count = 3;
  int bases[] = {1, 3, 6, 9};
  for (int s = 0; s <= 3; ++s) {
    row_base[s] = bases[s];
    accept[s].number = s == 3 ? 1 : 0;
  }
  for (int slot : {0, 1, 2, 3, 5, 6, 8, 9}) check_entries[slot] = 1;
  check_entries[4] = 1, next_entries[4] = 3;
  check_entries[7] = 1, next_entries[7] = 3;
  table_end = 10;
  emit_fast_tables();
  EXPECT_EQ(code.text(),
            "static const struct yy_trans_info yy_transition[13] =\n    {\n"
            "      0,     0,      0,    11,      0,     0,      0,     9,      1,     6,\n"
            "      0,     0,      0,     6,      1,     3,      0,     1,      0,     3,\n"
            "      0,     0,      2,     2,      1,     0,    };\n"
            "\n"
            "static const struct yy_trans_info *yy_start_state_list[3] =\n    {\n"
            "    &yy_transition[1],\n"
            "    &yy_transition[3],\n"
            "    &yy_transition[6],\n"
            "\n"
            "    } ;\n\n");
}

}  // namespace
