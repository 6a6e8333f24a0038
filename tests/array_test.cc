// Unit tests of the array writer: the element layout with its line and group
// breaks, the verify/next pair layout, the number text against printf, the
// array headers and the text of the full transition table.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "capture.h"
#include "writer/writer.h"

namespace {

class ArrayTest : public ::testing::Test {
 protected:
  Capture code;
  ArrayWriter arrays;  // a fresh writer at the start of a line and a group

  void SetUp() override { arrays.out = code.stream; }

  // The text of one array: `values` written element by element, then closed.
  std::string array_of(const std::vector<int>& values) {
    for (int v : values) emit_entry(arrays, v);
    end_table(arrays);
    return code.text();
  }
};

// A line of ten elements of value 7, with the comma that a following
// element adds.
std::string sevens_line(bool more) {
  std::string line = "    ";
  for (int i = 0; i < 10; ++i) line += (i > 0 ? "," : "") + std::string("    7");
  return line + (more ? ",\n" : "\n");
}

TEST_F(ArrayTest, ElementLayout) {
  struct Case {
    const char* name;
    std::vector<int> values;
    std::string expected;
  } cases[] = {
      {"no elements", {}, "    } ;\n\n"},
      {"one", {5}, "        5\n    } ;\n\n"},
      {"exactly ten",
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
       "        1,    2,    3,    4,    5,    6,    7,    8,    9,   10\n    } ;\n\n"},
      {"eleven",
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
       "        1,    2,    3,    4,    5,    6,    7,    8,    9,   10,\n"
       "       11\n    } ;\n\n"},
      {"wide values keep their width and still count",
       {-32766, 123456, 0, 0, 0, 0, 0, 0, 0, 0, -1},
       "    -32766,123456,    0,    0,    0,    0,    0,    0,    0,    0,\n"
       "       -1\n    } ;\n\n"},
  };
  for (const Case& c : cases) {
    Capture out;
    arrays.out = out.stream;
    for (int v : c.values) emit_entry(arrays, v);
    end_table(arrays);
    EXPECT_EQ(out.text(), c.expected) << c.name;
    EXPECT_EQ(arrays.entries_on_line, 0) << c.name;
    EXPECT_EQ(arrays.lines_in_group, 0) << c.name;
  }
}

TEST_F(ArrayTest, BlankLineAfterEveryTenthLine) {
  std::string expected;
  for (int line = 1; line <= 21; ++line) {
    expected += sevens_line(true);
    if (line % 10 == 0) expected += "\n";
  }
  expected += "        7\n    } ;\n\n";
  EXPECT_EQ(array_of(std::vector<int>(211, 7)), expected);
}

// A full last line of the tenth line ends the group before the closing line.
TEST_F(ArrayTest, ArrayEndingOnTheTenthLine) {
  std::string expected;
  for (int line = 1; line <= 10; ++line) expected += sevens_line(line < 10);
  expected += "\n    } ;\n\n";
  EXPECT_EQ(array_of(std::vector<int>(100, 7)), expected);
}

// The group count starts again with every array: five lines and then six
// make no blank line.
TEST_F(ArrayTest, GroupCountRestartsWithEachArray) {
  for (int v = 0; v < 50; ++v) emit_entry(arrays, 7);
  end_table(arrays);
  for (int v = 0; v < 60; ++v) emit_entry(arrays, 7);
  end_table(arrays);
  std::string expected;
  for (int line = 1; line <= 5; ++line) expected += sevens_line(line < 5);
  expected += "    } ;\n\n";
  for (int line = 1; line <= 6; ++line) expected += sevens_line(line < 6);
  expected += "    } ;\n\n";
  EXPECT_EQ(code.text(), expected);
}

TEST_F(ArrayTest, FlushEndsTheLineOnly) {
  emit_entry(arrays, 1);
  flush_entries_line(arrays);
  emit_entry(arrays, 2);
  end_table(arrays);
  EXPECT_EQ(code.text(), "        1\n        2\n    } ;\n\n");
}

// Five pairs to a line; a blank line after every tenth pair line since the
// last end_table, the count surviving the line breaks.
TEST_F(ArrayTest, TransitionPairLayout) {
  const std::string pair = "      1,     2,";
  const std::string line = pair + pair + pair + pair + pair + "\n";
  for (int i = 0; i < 5 * 21 + 2; ++i) emit_transition_pair(arrays, 1, 2);
  std::string expected;
  for (int n = 1; n <= 21; ++n) expected += line + (n % 10 == 0 ? "\n" : "");
  expected += "      1,     2,      1,     2,";
  EXPECT_EQ(code.text(), expected);
  EXPECT_EQ(arrays.entries_on_line, 30);
  EXPECT_EQ(arrays.lines_in_group, 21);
}

TEST_F(ArrayTest, PairValuesWiderThanTheirColumns) {
  emit_transition_pair(arrays, -2, 123456);
  emit_transition_pair(arrays, 12345678, -7);
  EXPECT_EQ(code.text(), "     -2, 123456,12345678,    -7,");
}

std::string printed(const char* format, int a, int b = 0) {
  char text[64];
  snprintf(text, sizeof text, format, a, b);
  return text;
}

const int kEdgeValues[] = {INT_MIN, INT_MIN + 1, -1000000000, -123456, -100000, -99999, -32766,
                           -10000,  -9999,       -1000,       -999,    -10,     -9,     -1,
                           0,       1,           9,           10,      9999,    10000,  99999,
                           100000,  1000000000,  INT_MAX - 1, INT_MAX};

// Elements and pairs are formatted without printf; the text must be what
// "%5d" and "%7d" give, down to the widest negative value.
TEST_F(ArrayTest, NumbersAsPrintfWritesThem) {
  for (int v : kEdgeValues) {
    Capture entry, pair;
    ArrayWriter fresh;
    fresh.out = entry.stream;
    emit_entry(fresh, v);
    EXPECT_EQ(entry.text(), printed("    %5d", v)) << v;
    fresh.out = pair.stream;
    emit_transition_pair(fresh, v, -(v / 3));
    EXPECT_EQ(pair.text(), printed("%7d, %5d,", v, -(v / 3))) << v;
  }
}

TEST_F(ArrayTest, HeaderTexts) {
  struct Case {
    std::string written, expected;
  } cases[] = {
      {[] {
         Capture out;
         fprintf(out.stream, SHORT_ARRAY_HEADER, "yy_accept", 12);
         return out.text();
       }(),
       "static const short int yy_accept[12] =\n    {   0,\n"},
      {[] {
         Capture out;
         fprintf(out.stream, STATE_ARRAY_HEADER, "yy_NUL_trans", 9);
         return out.text();
       }(),
       "static const yy_state_type yy_NUL_trans[9] =\n    {   0,\n"},
      {[] {
         Capture out;
         fprintf(out.stream, TYPED_ARRAY_HEADER, "short", "yy_ec", 256);
         return out.text();
       }(),
       "static const short yy_ec[256] =\n    {   0,\n"},
      {[] {
         Capture out;
         fprintf(out.stream, CHAR_ARRAY_HEADER, "yy_meta", 5);
         return out.text();
       }(),
       "static const YY_CHAR yy_meta[5] =\n    {   0,\n"},
      {[] {
         Capture out;
         fprintf(out.stream, FULL_TABLE_HEADER, 3);
         return out.text();
       }(),
       "static short int yy_nxt[][3] =\n    {\n"},
      {[] {
         Capture out;
         fprintf(out.stream, FAST_TABLE_HEADER, 30);
         return out.text();
       }(),
       "static const struct yy_trans_info yy_transition[30] =\n    {\n"},
      {[] {
         Capture out;
         fprintf(out.stream, START_STATE_LIST_HEADER, 3);
         return out.text();
       }(),
       "static const struct yy_trans_info *yy_start_state_list[3] =\n    {\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.written, c.expected);
}

// Rows of width 3: the end-of-buffer column and classes 1 and 2. State 3 is
// the end-of-buffer state; a missing move reads as minus the row's state.
TEST_F(ArrayTest, FullTransitionTable) {
  const int end_buffer_state = 3;
  begin_full_table(arrays, 3);
  int row1[] = {0, 2, 0};
  int row3[] = {0, 0, 0};
  emit_full_table_row(arrays, row1, 1, 3, end_buffer_state);
  emit_full_table_row(arrays, row3, 3, 3, end_buffer_state);
  end_table(arrays);
  EXPECT_EQ(code.text(),
            "static short int yy_nxt[][3] =\n    {\n"
            "        0,    0,    0,\n\n"
            "        3,    2,   -1,\n\n"
            "       -3,   -3,   -3\n\n"
            "    } ;\n\n");
}

// A row wider than a line wraps like any array, and the next row still
// starts after a blank line.
TEST_F(ArrayTest, FullTableRowsWiderThanALine) {
  const int end_buffer_state = 5;
  begin_full_table(arrays, 12);
  int row[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  emit_full_table_row(arrays, row, 2, 12, end_buffer_state);
  end_table(arrays);
  EXPECT_EQ(code.text(),
            "static short int yy_nxt[][12] =\n    {\n"
            "        0,    0,    0,    0,    0,    0,    0,    0,    0,    0,\n"
            "        0,    0,\n\n"
            "        5,    1,    2,    3,    4,    5,    6,    7,    8,    9,\n"
            "       10,   11\n\n"
            "    } ;\n\n");
}

// A row far longer than the writer's own buffer, of the widest numbers,
// comes out whole and in order, like any array written through printf.
TEST_F(ArrayTest, FullTableRowOfWideNumbers) {
  const int width = 3001, state = 7;
  std::vector<int> row(width);
  for (int k = 1; k < width; ++k) row[k] = kEdgeValues[k % (sizeof kEdgeValues / sizeof(int))];
  begin_full_table(arrays, width);
  Capture out;
  arrays.out = out.stream;
  emit_full_table_row(arrays, row.data(), state, width, 1);
  end_table(arrays);

  std::string expected = ",\n\n    " + printed("%5d", 1);
  for (int k = 1; k < width; ++k) {
    int v = row[k] != 0 ? row[k] : -state;
    expected += (k % 10 == 0 ? ",\n" : ",") + std::string(k % 10 == 0 ? "    " : "");
    if (k % 100 == 0) expected.insert(expected.size() - 4, "\n");
    expected += printed("%5d", v);
  }
  expected += "\n\n    } ;\n\n";
  EXPECT_EQ(out.text(), expected);
}

}  // namespace
