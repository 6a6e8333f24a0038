// Unit tests of the table generators: the exact text of yy_ec (element type,
// case folding), of the full table's yy_accept, of the compressed group with
// and without REJECT and variable trailing context, of the fast table and its
// start-state list, the element types at their boundaries, the stores as
// the finishing steps of the DFA, table and class stages leave them for the
// writer, and the trace dumps. The stores are set as those steps receive them
// and finished by them before the tables are written.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "capture.h"
#include "compress/compress.h"
#include "driver/misc.h"
#include "machines/machines.h"
#include "writer/writer.h"
#include "writer_stores.h"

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

// The header line of array `name` up to its "[", e.g. "static const int yy_nxt".
std::string header_of(const std::string& text, const std::string& name) {
  size_t at = text.find(" " + name + "[");
  if (at == std::string::npos) return "";
  size_t start = text.rfind('\n', at);
  start = start == std::string::npos ? 0 : start + 1;
  return text.substr(start, at + 1 + name.size() - start);
}

// Replaces the DFA store's arrays by ones of exactly `capacity` entries, as
// if the construction had never grown them; no state has a set or a list.
void resize_dfa_store(DfaStore& dfa, int capacity) {
  release_tables(dfa.row_base, dfa.row_default, dfa.set_size, dfa.accept_count, dfa.set_hash,
                 dfa.nfa_set, dfa.accept);
  dfa.dfa_capacity = capacity;
  allocate_table(dfa.row_base, capacity);
  allocate_table(dfa.row_default, capacity);
  allocate_table(dfa.set_size, capacity);
  allocate_table(dfa.accept_count, capacity);
  allocate_table(dfa.set_hash, capacity);
  allocate_table(dfa.nfa_set, capacity);
  allocate_table(dfa.accept, capacity);
  for (int s = 0; s < capacity; ++s) {
    dfa.row_base[s] = dfa.row_default[s] = 0;
    dfa.accept[s] = AcceptData{0, nullptr};
    dfa.accept_count[s] = 0;
    dfa.nfa_set[s] = nullptr;
  }
}

// The same for the packed next/check table; every slot starts free.
void resize_next_check(TableStore& tables, int capacity) {
  release_tables(tables.next_entries, tables.check_entries);
  tables.next_check_capacity = capacity;
  allocate_table(tables.next_entries, capacity);
  allocate_table(tables.check_entries, capacity);
  memset(tables.next_entries, 0, static_cast<size_t>(capacity) * sizeof(int));
  memset(tables.check_entries, 0, static_cast<size_t>(capacity) * sizeof(int));
}

// Fresh stores for every test (see writer_stores.h) and the array writer.
class GenTablesTest : public ::testing::Test, protected WriterStores {
 protected:
  ArrayWriter arrays;
  std::vector<std::vector<int>> lists;  // the accepting lists the tests give to states

  void SetUp() override {
    arrays.out = code.stream;
    resize_dfa_store(dfa, INITIAL_DFA_CAPACITY);
    resize_next_check(tables, INITIAL_NEXT_CHECK_CAPACITY);
    use_three_classes();
  }
  // The lists belong to the test, not to the store that frees its own.
  void TearDown() override {
    for (int s = 0; s < dfa.dfa_capacity; ++s) dfa.accept[s].list = nullptr;
  }

  // Signed classes of the codes 0 .. 15, entry 0 being NUL's; the codes 16 to
  // 255 take `rest`.
  void set_classes(const std::vector<int>& classes, int rest, int count) {
    for (int i = 0; i < CHAR_SET_SIZE; ++i)
      ecs.ec_prev[i] = i < static_cast<int>(classes.size()) ? classes[i] : rest;
    ecs.ec_count = count;
  }
  // Class 1: codes 1 to 9; class 2: '\n'; class 3: codes 11 to 255 and NUL.
  void use_three_classes() {
    set_classes({-3, 1, -1, -1, -1, -1, -1, -1, -1, -1, 2, 3, -3, -3, -3, -3}, -3, 3);
  }
  // The classes as yy_ec lists them (machines' finishing step).
  void fold_classes() { fold_equivalence_classes(ecs, switches.opt_case_insensitive != 0); }

  void set_small_dfa_accepting_numbers();
  void set_compressed_fixture();
  void set_reject_fixture();
  void set_jamming_dfa(int states, int end);
  void set_fast_fixture(int free_after);
};

// `count` one-digit elements of `value` on one line; `more` when another
// element follows.
std::string line_of(int value, int count, bool more) {
  std::string line = "    ";
  for (int i = 0; i < count; ++i) line += (i > 0 ? ",    " : "    ") + std::to_string(value);
  return line + (more ? ",\n" : "\n");
}

// The yy_ec table of codes 1 .. 255 whose first ten codes have their own
// line and every later code is in class `rest`: 25 full lines, a blank line
// after the tenth and the twentieth, and a last line of five.
std::string ec_table(const std::string& first_line, int rest) {
  std::string text = "static const YY_CHAR yy_ec[256] =\n    {   0,\n" + first_line;
  for (int line = 2; line <= 25; ++line) {
    text += line_of(rest, 10, true);
    if (line % 10 == 0) text += "\n";
  }
  return text + line_of(rest, 5, false) + "    } ;\n\n";
}

const std::string THREE_CLASS_EC =
    ec_table("        1,    1,    1,    1,    1,    1,    1,    1,    1,    2,\n", 3);

// The trace grid of the same classes; NUL's entry is shown as stored.
const char* const THREE_CLASS_GRID =
    "\n\nEquivalence Classes:\n\n"
    "\\000 = -3  ' ' = 3     @ = 3     ` = 3  \\200 = 3  \\240 = 3  \\300 = 3  \\340 = 3  \n"
    "\\001 = 1     ! = 3     A = 3     a = 3  \\201 = 3  \\241 = 3  \\301 = 3  \\341 = 3  \n"
    "\\002 = 1     \" = 3     B = 3     b = 3  \\202 = 3  \\242 = 3  \\302 = 3  \\342 = 3  \n"
    "\\003 = 1     # = 3     C = 3     c = 3  \\203 = 3  \\243 = 3  \\303 = 3  \\343 = 3  \n"
    "\\004 = 1     $ = 3     D = 3     d = 3  \\204 = 3  \\244 = 3  \\304 = 3  \\344 = 3  \n"
    "\\005 = 1     % = 3     E = 3     e = 3  \\205 = 3  \\245 = 3  \\305 = 3  \\345 = 3  \n"
    "\\006 = 1     & = 3     F = 3     f = 3  \\206 = 3  \\246 = 3  \\306 = 3  \\346 = 3  \n"
    "\\007 = 1     ' = 3     G = 3     g = 3  \\207 = 3  \\247 = 3  \\307 = 3  \\347 = 3  \n"
    "  \\b = 1     ( = 3     H = 3     h = 3  \\210 = 3  \\250 = 3  \\310 = 3  \\350 = 3  \n"
    "  \\t = 1     ) = 3     I = 3     i = 3  \\211 = 3  \\251 = 3  \\311 = 3  \\351 = 3  \n"
    "  \\n = 2     * = 3     J = 3     j = 3  \\212 = 3  \\252 = 3  \\312 = 3  \\352 = 3  \n"
    "\\013 = 3     + = 3     K = 3     k = 3  \\213 = 3  \\253 = 3  \\313 = 3  \\353 = 3  \n"
    "  \\f = 3     , = 3     L = 3     l = 3  \\214 = 3  \\254 = 3  \\314 = 3  \\354 = 3  \n"
    "  \\r = 3     - = 3     M = 3     m = 3  \\215 = 3  \\255 = 3  \\315 = 3  \\355 = 3  \n"
    "\\016 = 3     . = 3     N = 3     n = 3  \\216 = 3  \\256 = 3  \\316 = 3  \\356 = 3  \n"
    "\\017 = 3     / = 3     O = 3     o = 3  \\217 = 3  \\257 = 3  \\317 = 3  \\357 = 3  \n"
    "\\020 = 3     0 = 3     P = 3     p = 3  \\220 = 3  \\260 = 3  \\320 = 3  \\360 = 3  \n"
    "\\021 = 3     1 = 3     Q = 3     q = 3  \\221 = 3  \\261 = 3  \\321 = 3  \\361 = 3  \n"
    "\\022 = 3     2 = 3     R = 3     r = 3  \\222 = 3  \\262 = 3  \\322 = 3  \\362 = 3  \n"
    "\\023 = 3     3 = 3     S = 3     s = 3  \\223 = 3  \\263 = 3  \\323 = 3  \\363 = 3  \n"
    "\\024 = 3     4 = 3     T = 3     t = 3  \\224 = 3  \\264 = 3  \\324 = 3  \\364 = 3  \n"
    "\\025 = 3     5 = 3     U = 3     u = 3  \\225 = 3  \\265 = 3  \\325 = 3  \\365 = 3  \n"
    "\\026 = 3     6 = 3     V = 3     v = 3  \\226 = 3  \\266 = 3  \\326 = 3  \\366 = 3  \n"
    "\\027 = 3     7 = 3     W = 3     w = 3  \\227 = 3  \\267 = 3  \\327 = 3  \\367 = 3  \n"
    "\\030 = 3     8 = 3     X = 3     x = 3  \\230 = 3  \\270 = 3  \\330 = 3  \\370 = 3  \n"
    "\\031 = 3     9 = 3     Y = 3     y = 3  \\231 = 3  \\271 = 3  \\331 = 3  \\371 = 3  \n"
    "\\032 = 3     : = 3     Z = 3     z = 3  \\232 = 3  \\272 = 3  \\332 = 3  \\372 = 3  \n"
    "\\033 = 3     ; = 3     [ = 3     { = 3  \\233 = 3  \\273 = 3  \\333 = 3  \\373 = 3  \n"
    "\\034 = 3     < = 3     \\ = 3     | = 3  \\234 = 3  \\274 = 3  \\334 = 3  \\374 = 3  \n"
    "\\035 = 3     = = 3     ] = 3     } = 3  \\235 = 3  \\275 = 3  \\335 = 3  \\375 = 3  \n"
    "\\036 = 3     > = 3     ^ = 3     ~ = 3  \\236 = 3  \\276 = 3  \\336 = 3  \\376 = 3  \n"
    "\\037 = 3     ? = 3     _ = 3  \\177 = 3  \\237 = 3  \\277 = 3  \\337 = 3  \\377 = 3  \n";

// ------------------------------------------------------------ yy_ec

TEST_F(GenTablesTest, EquivalenceTableWritesAbsoluteClassesFromCodeOne) {
  fold_classes();
  emit_equivalence_table(source, arrays);
  EXPECT_EQ(code.text(), THREE_CLASS_EC);
  for (int i = 1; i < CHAR_SET_SIZE; ++i) EXPECT_GT(ecs.ec_prev[i], 0) << i;
  EXPECT_EQ(ecs.ec_prev[0], -3);  // NUL's entry is neither written nor changed
  EXPECT_EQ(errors.text(), "");
}

TEST_F(GenTablesTest, EquivalenceTableTypeDependsOnWhetherEveryCodeHasItsOwnClass) {
  struct Case {
    int count;
    const char* header;
  } cases[] = {
      {256, "static const short yy_ec"},
      {255, "static const YY_CHAR yy_ec"},
      {1, "static const YY_CHAR yy_ec"},
  };
  for (const Case& c : cases) {
    Capture out;
    arrays.out = out.stream;
    ecs.ec_count = c.count;
    emit_equivalence_table(source, arrays);
    EXPECT_EQ(header_of(out.text(), "yy_ec"), c.header) << c.count;
  }
}

TEST_F(GenTablesTest, CaseInsensitiveUpperCaseLettersTakeTheLowerCaseClasses) {
  for (int fold = 0; fold <= 1; ++fold) {
    Capture out;
    arrays.out = out.stream;
    switches.opt_case_insensitive = fold;
    // Every code its own class; the lower-case letters stored negative, as
    // members that follow their class's first code would be.
    for (int i = 0; i < 256; ++i) ecs.ec_prev[i] = (i >= 'a' && i <= 'z') ? -i : i;
    ecs.ec_count = 255;
    fold_classes();
    emit_equivalence_table(source, arrays);
    std::vector<int> ec = elements_of(out.text(), "yy_ec");
    ASSERT_EQ(ec.size(), 256u);
    for (int c = 'A'; c <= 'Z'; ++c) {
      int lower = c + 'a' - 'A';
      EXPECT_EQ(ec[c], fold ? lower : c) << static_cast<char>(c);
      EXPECT_EQ(ecs.ec_prev[c], ec[c]);
      EXPECT_EQ(ec[lower], lower);
    }
    EXPECT_EQ(ec['@'], '@');
    EXPECT_EQ(ec['['], '[');
  }
}

TEST_F(GenTablesTest, EquivalenceTraceIsAGridOfEightColumns) {
  switches.opt_trace = 1;
  fold_classes();
  emit_equivalence_table(source, arrays);
  EXPECT_EQ(errors.text(), THREE_CLASS_GRID);
}

// ------------------------------------------------------ full-table yy_accept

// States 1 and 2 start, 3 is the end-of-buffer state, 4 accepts rule 1 and 5
// the default rule 2. As the construction leaves them, the end-of-buffer
// state accepts the end-of-buffer action 3.
void GenTablesTest::set_small_dfa_accepting_numbers() {
  dfa.dfa_count = 5;
  dfa.end_buffer_state = 3;
  rules.rule_count = 2;
  int numbers[] = {0, 0, 0, 3, 1, 2};
  for (int s = 1; s <= 5; ++s) dfa.accept[s].number = numbers[s];
}

TEST_F(GenTablesTest, FullAcceptTableGivesTheEndOfBufferStateItsAction) {
  set_small_dfa_accepting_numbers();
  const std::string accept_table =
      "static const short int yy_accept[6] =\n    {   0,\n"
      "        0,    0,    3,    1,    2\n"
      "    } ;\n\n";
  for (int classes = 0; classes <= 1; ++classes) {
    Capture out;
    arrays.out = out.stream;
    switches.opt_equiv_classes = classes;
    use_three_classes();
    fold_classes();
    emit_full_accept_table(source, arrays);
    EXPECT_EQ(out.text(), accept_table + (classes ? THREE_CLASS_EC : "")) << classes;
    EXPECT_EQ(dfa.accept[3].number, 3);
  }
}

// Rule numbers past a short make the full table's yy_accept one of ints.
TEST_F(GenTablesTest, FullAcceptTableOfIntsPastTheShortLimit) {
  struct Case {
    int rule;
    const char* header;
  } cases[] = {{32767, "static const short int yy_accept"}, {32768, "static const int yy_accept"}};
  for (const Case& c : cases) {
    Capture out;
    arrays.out = out.stream;
    set_small_dfa_accepting_numbers();
    switches.opt_equiv_classes = 0;
    dfa.accept[5].number = c.rule;
    emit_full_accept_table(source, arrays);
    EXPECT_EQ(header_of(out.text(), "yy_accept"), c.header) << c.rule;
    EXPECT_EQ(elements_of(out.text(), "yy_accept").back(), c.rule) << c.rule;
  }
}

TEST_F(GenTablesTest, FullAcceptTraceListsTheAcceptingStates) {
  set_small_dfa_accepting_numbers();
  switches.opt_trace = 1;
  switches.opt_equiv_classes = 0;
  emit_full_accept_table(source, arrays);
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
// The construction has counted the backing up that compressed tables always
// have; the tests run the finishing steps of the table and class stages.
void GenTablesTest::set_compressed_fixture() {
  set_small_dfa_accepting_numbers();
  dfa.backtrack_state_count = 1;
  int bases[] = {0, 0, JAM_MARK, 2, JAM_MARK, 3, 8, 4};
  int defaults[] = {0, -1, 1, JAM_MARK, JAM_MARK, JAM_MARK, 0, JAM_MARK};
  for (int s = 1; s <= 7; ++s) {
    dfa.row_base[s] = bases[s];
    dfa.row_default[s] = defaults[s];
  }
  tables.template_count = 2;
  tables.jam_state = 6;
  tables.jam_base = 8;
  tables.table_end = 11;
  int checks[] = {0, 1, 3, 0, 5, 7, 7, 0, 6, 6, 6, 6};
  int nexts[] = {0, 4, 0, 99, 5, 4, 4, 0, 3, 0, 0, 0};
  for (int i = 0; i <= 11; ++i) {
    tables.check_entries[i] = checks[i];
    tables.next_entries[i] = nexts[i];
  }
  tables.meta_prev[1] = 1;
  tables.meta_prev[2] = -1;
  tables.meta_prev[3] = 2;
}

const char* const COMPRESSED_ACCEPT =
    "static const unsigned short int yy_accept[7] =\n    {   0,\n"
    "        0,    0,    3,    1,    2,    0\n"
    "    } ;\n\n";

const char* const COMPRESSED_ROWS =
    "static const long int yy_base[8] =\n    {   0,\n"
    "        0,    8,    2,    8,    3,    8,    4\n"
    "    } ;\n\n"
    "static const unsigned short int yy_def[8] =\n    {   0,\n"
    "        7,    1,    6,    6,    6,    0,    6\n"
    "    } ;\n\n"
    "static const unsigned short int yy_nxt[12] =\n    {   0,\n"
    "        4,    6,    6,    5,    4,    4,    6,    3,    6,    6,\n"
    "        6\n"
    "    } ;\n\n"
    "static const unsigned short int yy_chk[12] =\n    {   0,\n"
    "        1,    3,    0,    5,    7,    7,    0,    6,    6,    6,\n"
    "        6\n"
    "    } ;\n\n";

TEST_F(GenTablesTest, CompressedTablesWithoutReject) {
  set_compressed_fixture();
  finish_compressed_tables(tables, dfa);
  fold_classes();
  emit_compressed_tables(source, choose_trailing_masks(rules), arrays);
  EXPECT_EQ(code.text(), std::string(COMPRESSED_ACCEPT) + THREE_CLASS_EC +
                             "static const YY_CHAR yy_meta[4] =\n    {   0,\n"
                             "        1,    1,    2\n"
                             "    } ;\n\n" +
                             COMPRESSED_ROWS);
  EXPECT_EQ(tables.template_uses, 1);
  EXPECT_EQ(tables.empty_table_entries, 2);
  EXPECT_EQ(dfa.backtrack_state_count, 1);
  EXPECT_EQ(errors.text(), "");
}

TEST_F(GenTablesTest, FinishedStoresHoldWhatTheScannerReads) {
  set_compressed_fixture();
  finish_compressed_tables(tables, dfa);
  fold_classes();
  emit_compressed_tables(source, choose_trailing_masks(rules), arrays);
  std::vector<int> bases, defaults, nexts;
  for (int s = 1; s <= 7; ++s) {
    bases.push_back(dfa.row_base[s]);
    defaults.push_back(dfa.row_default[s]);
  }
  for (int i = 1; i <= 11; ++i) nexts.push_back(tables.next_entries[i]);
  EXPECT_EQ(bases, (std::vector<int>{0, 8, 2, 8, 3, 8, 4}));
  EXPECT_EQ(defaults, (std::vector<int>{7, 1, 6, 6, 6, 0, 6}));
  EXPECT_EQ(nexts, (std::vector<int>{4, 6, 6, 5, 4, 4, 6, 3, 6, 6, 6}));
  EXPECT_EQ(dfa.accept[3].number, 3);
  EXPECT_EQ(ecs.ec_prev[2], 1);
}

// Without the class tables the classes are neither written nor changed.
TEST_F(GenTablesTest, CompressedTablesLeaveOutDisabledClassTables) {
  set_compressed_fixture();
  switches.opt_equiv_classes = 0;
  switches.opt_meta_equiv_classes = 0;
  finish_compressed_tables(tables, dfa);
  emit_compressed_tables(source, choose_trailing_masks(rules), arrays);
  EXPECT_EQ(code.text(), std::string(COMPRESSED_ACCEPT) + COMPRESSED_ROWS);
  EXPECT_EQ(ecs.ec_prev[2], -1);
}

// yy_meta holds meta class 256 only with 256 classes, each a meta class of
// its own: a YY_CHAR does not hold it, so such a table is made of shorts; with
// the last two classes in one meta class it stays YY_CHAR.
TEST_F(GenTablesTest, MetaTableOfShortsOnlyForMetaClass256) {
  struct Case {
    int last_meta;
    const char* header;
  } cases[] = {{256, "static const short yy_meta"}, {-255, "static const YY_CHAR yy_meta"}};
  for (const Case& c : cases) {
    set_compressed_fixture();
    switches.opt_equiv_classes = 0;
    ecs.ec_count = CHAR_SET_SIZE;
    for (int k = 1; k < CHAR_SET_SIZE; ++k) tables.meta_prev[k] = k;
    tables.meta_prev[CHAR_SET_SIZE] = c.last_meta;
    finish_compressed_tables(tables, dfa);
    size_t start = code.text().size();
    emit_compressed_tables(source, choose_trailing_masks(rules), arrays);
    std::string text = code.text().substr(start);
    EXPECT_EQ(header_of(text, "yy_meta"), c.header) << c.last_meta;
    std::vector<int> meta = elements_of(text, "yy_meta");
    ASSERT_EQ(meta.size(), 257u) << c.last_meta;
    EXPECT_EQ(meta[255], 255) << c.last_meta;
    EXPECT_EQ(meta[256], abs(c.last_meta)) << c.last_meta;
  }
}

// With REJECT: rule 2 has variable trailing context, rule 3 is the default
// rule; state 4 accepts rules 1 and 2, state 5 the head of rule 2 and rule 3,
// and the end-of-buffer state 3 the end-of-buffer action 4.
void GenTablesTest::set_reject_fixture() {
  set_compressed_fixture();
  switches.uses_reject = 1;
  rules.rule_count = 3;
  rules.rule_kind[1] = RULE_NORMAL;
  rules.rule_kind[2] = RULE_VARIABLE_TRAILING;
  rules.rule_kind[3] = RULE_NORMAL;
  lists = {{0, 4}, {0, 1, 2}, {0, 2 | HEAD_ACCEPT_FLAG, 3}};
  for (int s = 3; s <= 5; ++s) {
    dfa.accept[s].number = 0;
    dfa.accept[s].list = lists[s - 3].data();
    dfa.accept_count[s] = static_cast<int>(lists[s - 3].size()) - 1;
  }
  dfa.accept_entries = 5;  // four numbers and the end-of-buffer action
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
    arrays.out = out.stream;
    set_reject_fixture();
    switches.has_variable_trailing_context = c.variable_trailing;
    switches.opt_equiv_classes = 0;
    switches.opt_meta_equiv_classes = 0;
    finish_compressed_tables(tables, dfa);
    emit_compressed_tables(source, choose_trailing_masks(rules), arrays);
    EXPECT_EQ(out.text(), std::string("static const short int yy_acclist[6] =\n    {   0,\n") +
                              c.acclist_line +
                              "    } ;\n\n"
                              "static const unsigned short int yy_accept[8] =\n    {   0,\n"
                              "        1,    1,    1,    2,    4,    6,    6\n"
                              "    } ;\n\n" +
                              COMPRESSED_ROWS)
        << c.variable_trailing;
    EXPECT_EQ(dfa.accept_count[3], 1);
    EXPECT_EQ(dfa.accept[3].list[1], 4);
  }
}

// The trailing masks stay 0x2000 and 0x4000 while every accepting number (up
// to the end-of-buffer action) lies below 0x2000, then take the two bits
// above the largest; the largest rule count still leaves a rule number with
// the head flag inside an int.
TEST_F(GenTablesTest, TrailingMasksClearTheLargestAcceptingNumber) {
  struct Case {
    int largest;
    int trailing, head;
  } cases[] = {
      {1, 0x2000, 0x4000},          {8191, 0x2000, 0x4000},         {8192, 0x4000, 0x8000},
      {16383, 0x4000, 0x8000},      {16384, 0x8000, 0x10000},       {100001, 0x20000, 0x40000},
      {MAX_RULES + 1, 1 << 29, 1 << 30},
  };
  for (const Case& c : cases) {
    TrailingMasks masks = choose_trailing_masks(c.largest);
    EXPECT_EQ(masks.trailing, c.trailing) << c.largest;
    EXPECT_EQ(masks.head, c.head) << c.largest;
  }
  TrailingMasks widest = choose_trailing_masks(MAX_RULES + 1);
  EXPECT_GT(MAX_RULES | widest.head, 0);
  EXPECT_EQ(scanner_accepting_number(widest, 7 | HEAD_ACCEPT_FLAG), 7 | (1 << 30));
  EXPECT_EQ(scanner_accepting_number(widest, 7), 7);
}

// At 8190 rules the end-of-buffer action is 8191 and the list keeps today's
// flags and short elements; one rule more makes it 8192, which the trailing
// flag 0x2000 would turn into a trailing entry of rule 0 (the walk would then
// hunt for a head that no state has): the flags move up and the elements
// widen to hold the head flag. The trace shows heads with the run's flag.
TEST_F(GenTablesTest, AcceptListFlagsMoveWhenTheEndOfBufferActionReachesThem) {
  struct Case {
    int rule_count;
    const char* acclist;
    const char* trace_of_state_5;
  } cases[] = {
      {8190,
       "static const short int yy_acclist[6] =\n    {   0,\n"
       "     8191,    1, 8194,16386,    3\n",
       "state # 5 accepts: [16386], [3]\n"},
      {8191,
       "static const int yy_acclist[6] =\n    {   0,\n"
       "     8192,    1,16386,32770,    3\n",
       "state # 5 accepts: [32770], [3]\n"},
  };
  for (const Case& c : cases) {
    Capture out;
    arrays.out = out.stream;
    size_t trace_start = errors.text().size();
    set_reject_fixture();
    rules.rule_count = c.rule_count;
    std::vector<int> end_of_buffer = {0, c.rule_count + 1};
    dfa.accept[3].list = end_of_buffer.data();
    switches.opt_trace = 1;
    switches.has_variable_trailing_context = 1;
    switches.opt_equiv_classes = 0;
    switches.opt_meta_equiv_classes = 0;
    finish_compressed_tables(tables, dfa);
    emit_compressed_tables(source, choose_trailing_masks(rules), arrays);
    EXPECT_EQ(out.text().substr(0, strlen(c.acclist)), c.acclist) << c.rule_count;
    std::string trace = errors.text().substr(trace_start);
    EXPECT_NE(trace.find(c.trace_of_state_5), std::string::npos) << c.rule_count << trace;
  }
}

// With REJECT, yy_accept holds indexes into yy_acclist: past the unsigned
// short limit they take ints instead of wrapping around.
TEST_F(GenTablesTest, AcceptIndexesPastTheUnsignedShortLimitAreInts) {
  struct Case {
    int list_size;  // entries of state 4; the end of the last list is 4 more
    const char* header;
  } cases[] = {
      {65531, "static const unsigned short int yy_accept"},
      {65532, "static const int yy_accept"},
  };
  for (const Case& c : cases) {
    Capture out;
    arrays.out = out.stream;
    set_reject_fixture();
    std::vector<int> long_list(c.list_size + 1, 1);
    dfa.accept[4].list = long_list.data();
    dfa.accept_count[4] = c.list_size;
    dfa.accept_entries = c.list_size + 3;
    switches.opt_equiv_classes = 0;
    switches.opt_meta_equiv_classes = 0;
    finish_compressed_tables(tables, dfa);
    emit_compressed_tables(source, choose_trailing_masks(rules), arrays);
    std::string text = out.text();
    EXPECT_EQ(header_of(text, "yy_accept"), c.header) << c.list_size;
    EXPECT_EQ(elements_of(text, "yy_accept"),
              (std::vector<int>{0, 1, 1, 1, 2, c.list_size + 2, c.list_size + 4, c.list_size + 4}))
        << c.list_size;
  }
}

// Only the end-of-buffer state has a list, of the end-of-buffer action 3.
TEST_F(GenTablesTest, AcceptListOfAScannerWithNoAcceptingNumbers) {
  set_compressed_fixture();
  switches.uses_reject = 1;
  for (int s = 1; s <= 5; ++s) dfa.accept[s] = AcceptData{0, nullptr};
  lists = {{0, 3}};
  dfa.accept[3].list = lists[0].data();
  dfa.accept_count[3] = 1;
  dfa.accept_entries = 0;
  switches.opt_equiv_classes = 0;
  switches.opt_meta_equiv_classes = 0;
  finish_compressed_tables(tables, dfa);
  emit_compressed_tables(source, choose_trailing_masks(rules), arrays);
  EXPECT_EQ(code.text(), std::string("static const short int yy_acclist[2] =\n    {   0,\n"
                                     "        3\n"
                                     "    } ;\n\n"
                                     "static const unsigned short int yy_accept[8] =\n    {   0,\n"
                                     "        1,    1,    1,    2,    2,    2,    2\n"
                                     "    } ;\n\n") +
                             COMPRESSED_ROWS);
}

TEST_F(GenTablesTest, CompressedTraceDumps) {
  set_compressed_fixture();
  switches.opt_trace = 1;
  finish_compressed_tables(tables, dfa);
  fold_classes();
  emit_compressed_tables(source, choose_trailing_masks(rules), arrays);
  EXPECT_EQ(
      errors.text(),
      std::string("state # 3 accepts: [3]\nstate # 4 accepts: [1]\nstate # 5 accepts: [2]\n") +
          THREE_CLASS_GRID + "\n\nMeta-Equivalence Classes:\n1 = 1\n2 = 1\n3 = 2\n");
}

TEST_F(GenTablesTest, RejectTraceShowsTheNumbersAsStored) {
  set_reject_fixture();
  switches.has_variable_trailing_context = 1;
  switches.opt_trace = 1;
  switches.opt_equiv_classes = 0;
  switches.opt_meta_equiv_classes = 0;
  finish_compressed_tables(tables, dfa);
  emit_compressed_tables(source, choose_trailing_masks(rules), arrays);
  EXPECT_EQ(errors.text(),
            "state # 3 accepts: [4]\n"
            "state # 4 accepts: [1], [2]\n"
            "state # 5 accepts: [16386], [3]\n");
}

// A compressed scanner of `states` states that all jam, whose packed table
// ends at `end` (no template but the jam entry): only the array headers
// matter.
void GenTablesTest::set_jamming_dfa(int states, int end) {
  resize_dfa_store(dfa, states + 11);
  resize_next_check(tables, end + 10);
  dfa.dfa_count = states;
  dfa.end_buffer_state = 1;
  rules.rule_count = 1;
  for (int s = 1; s <= states; ++s) dfa.row_base[s] = dfa.row_default[s] = JAM_MARK;
  dfa.accept[1].number = 2;  // the end-of-buffer action
  tables.jam_state = states + 1;
  tables.jam_base = 1;
  dfa.row_base[tables.jam_state] = tables.jam_base;
  dfa.row_default[tables.jam_state] = 0;
  tables.template_count = 1;
  tables.table_end = end;
}

// yy_base is long whatever its values; yy_def and yy_nxt hold the jam state,
// one past the last state, and take ints once it passes the unsigned short
// limit; the size of the packed table does not matter.
TEST_F(GenTablesTest, StateArraysTakeIntsOnlyPastTheUnsignedShortLimit) {
  const char* const small = "unsigned short int";
  const char* const large = "int";
  struct Case {
    int states, end;
    const char *def, *nxt;
  } cases[] = {
      {5, 70000, small, small},
      {65534, 20, small, small},
      {65535, 20, large, large},
  };
  switches.opt_equiv_classes = 0;
  switches.opt_meta_equiv_classes = 0;
  for (const Case& c : cases) {
    Capture out;
    arrays.out = out.stream;
    set_jamming_dfa(c.states, c.end);
    finish_compressed_tables(tables, dfa);
    emit_compressed_tables(source, choose_trailing_masks(rules), arrays);
    std::string text = out.text();
    std::string where = std::to_string(c.states) + " states, end " + std::to_string(c.end);
    const std::pair<const char*, const char*> expected[] = {{"yy_accept", small},
                                                            {"yy_base", "long int"},
                                                            {"yy_def", c.def},
                                                            {"yy_nxt", c.nxt},
                                                            {"yy_chk", small}};
    for (const auto& [name, type] : expected)
      EXPECT_EQ(header_of(text, name), std::string("static const ") + type + " " + name) << where;
    EXPECT_EQ(elements_of(text, "yy_nxt").back(), c.states + 1) << where;
    EXPECT_EQ(elements_of(text, "yy_chk").size(), static_cast<size_t>(c.end + 1)) << where;
    EXPECT_EQ(elements_of(text, "yy_accept").size(), static_cast<size_t>(c.states + 2)) << where;
  }
}

// Each of the state arrays and yy_accept takes its type from its own values:
// one value past the unsigned short range widens that array alone, to an int
// above it and to a signed short below zero, and is written as it is.
TEST_F(GenTablesTest, OneValueWidensItsOwnArrayOnly) {
  struct Target {
    const char* name;
    int* element;  // in the finished stores
    int index;     // of that element in the written array
  };
  struct Width {
    int value;
    const char* type;
  } widths[] = {{65535, "unsigned short int"}, {65536, "int"}, {-1, "short int"}};
  switches.opt_equiv_classes = 0;
  switches.opt_meta_equiv_classes = 0;
  for (int t = 0; t < 4; ++t) {
    for (const Width& w : widths) {
      Capture out;
      arrays.out = out.stream;
      set_compressed_fixture();
      finish_compressed_tables(tables, dfa);
      const Target targets[] = {{"yy_accept", &dfa.accept[4].number, 4},
                                {"yy_def", &dfa.row_default[2], 2},
                                {"yy_nxt", &tables.next_entries[3], 3},
                                {"yy_chk", &tables.check_entries[7], 7}};
      *targets[t].element = w.value;
      emit_compressed_tables(source, choose_trailing_masks(rules), arrays);
      std::string text = out.text();
      for (const Target& other : targets) {
        std::string type = &other == &targets[t] ? w.type : "unsigned short int";
        EXPECT_EQ(header_of(text, other.name), "static const " + type + " " + other.name)
            << targets[t].name << " = " << w.value;
      }
      EXPECT_EQ(elements_of(text, targets[t].name)[targets[t].index], w.value) << targets[t].name;
      EXPECT_EQ(header_of(text, "yy_base"), "static const long int yy_base");
    }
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
// finishing step has to make room for the end-of-buffer pseudo-state.
void GenTablesTest::set_fast_fixture(int free_after) {
  int end = 15 + free_after;
  resize_dfa_store(dfa, 5);
  resize_next_check(tables, end + 1);
  switches.opt_fast_table = 1;
  switches.opt_equiv_classes = 0;
  ecs.ec_count = tables.symbol_count = 2;  // the table stage works over the classes
  conditions.condition_count = 1;
  conditions.condition_name[1] = copy_string("INITIAL");
  rules.rule_count = 2;
  dfa.dfa_count = 4;
  dfa.end_buffer_state = 0;
  int bases[] = {1, 3, 7, 11, 13};
  int numbers[] = {0, 0, 0, 1, 2};
  for (int s = 0; s <= 4; ++s) {
    dfa.row_base[s] = bases[s];
    dfa.accept[s].number = numbers[s];
  }
  dfa.accept[0].number = 12345;  // never set by the construction: state 0 accepts nothing
  for (int slot : {0, 1, 2, 3, 6, 7, 10, 11, 12, 13}) tables.check_entries[slot] = 1;
  tables.check_entries[4] = 1, tables.next_entries[4] = 3;
  tables.check_entries[5] = 2, tables.next_entries[5] = 4;
  tables.check_entries[9] = 2, tables.next_entries[9] = 4;
  tables.table_end = end;
}

const char* const FAST_START_LIST =
    "static const struct yy_trans_info *yy_start_state_list[3] =\n    {\n"
    "    &yy_transition[1],\n"
    "    &yy_transition[3],\n"
    "    &yy_transition[7],\n";

TEST_F(GenTablesTest, FastTableWithAPartialLastLine) {
  set_fast_fixture(0);
  finish_fast_tables(tables, dfa, rules.rule_count + 1);
  emit_fast_tables(source, arrays);
  EXPECT_EQ(code.text(),
            std::string("static const struct yy_trans_info yy_transition[20] =\n    {\n"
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
  EXPECT_GE(tables.next_check_capacity, 18);
  EXPECT_GT(dfa.dfa_capacity, 5);
  EXPECT_EQ(dfa.row_base[5], 17);
}

TEST_F(GenTablesTest, FastTableWithAFullLastLine) {
  set_fast_fixture(2);
  finish_fast_tables(tables, dfa, rules.rule_count + 1);
  emit_fast_tables(source, arrays);
  EXPECT_EQ(code.text(),
            std::string("static const struct yy_trans_info yy_transition[22] =\n    {\n"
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
  set_fast_fixture(30);  // 48 records written: nine full lines and three pairs
  finish_fast_tables(tables, dfa, rules.rule_count + 1);
  emit_fast_tables(source, arrays);
  std::string text = code.text();
  std::string tail = "    &yy_transition[7],\n\n\n    } ;\n\n";
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  EXPECT_NE(text.find("yy_transition[50]"), std::string::npos);
}

TEST_F(GenTablesTest, FastTableEndsWithTheEquivalenceTable) {
  set_fast_fixture(0);
  switches.opt_equiv_classes = 1;
  set_classes({-2, 1, -1, -1, -1, -1, -1, -1, -1, -1, 2, -2, -2, -2, -2, -2}, -2, 2);
  finish_fast_tables(tables, dfa, rules.rule_count + 1);
  fold_classes();
  emit_fast_tables(source, arrays);
  std::string tail =
      std::string(FAST_START_LIST) + "\n    } ;\n\n" +
      ec_table("        1,    1,    1,    1,    1,    1,    1,    1,    1,    2,\n", 2);
  std::string text = code.text();
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

// The declared size holds every record written and the rest of the
// pseudo-state's row, which the matcher reads after a NUL and the initializer
// leaves zero: with a single class the pseudo-state at 12 is read at 13.
TEST_F(GenTablesTest, FastTableDeclaresEveryRecordItWrites) {
  // State 0 at 1; states 1 and 2 move to 3 on the one class; 3 accepts rule 1.
  resize_dfa_store(dfa, 4);
  resize_next_check(tables, 11);
  switches.opt_equiv_classes = 0;
  ecs.ec_count = tables.symbol_count = 1;  // the table stage works over the classes
  conditions.condition_count = 1;
  conditions.condition_name[1] = copy_string("INITIAL");
  rules.rule_count = 1;
  dfa.dfa_count = 3;
  int bases[] = {1, 3, 6, 9};
  for (int s = 0; s <= 3; ++s) {
    dfa.row_base[s] = bases[s];
    dfa.accept[s].number = s == 3 ? 1 : 0;
  }
  for (int slot : {0, 1, 2, 3, 5, 6, 8, 9}) tables.check_entries[slot] = 1;
  tables.check_entries[4] = 1, tables.next_entries[4] = 3;
  tables.check_entries[7] = 1, tables.next_entries[7] = 3;
  tables.table_end = 10;
  finish_fast_tables(tables, dfa, rules.rule_count + 1);
  emit_fast_tables(source, arrays);
  EXPECT_EQ(code.text(),
            "static const struct yy_trans_info yy_transition[14] =\n    {\n"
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
