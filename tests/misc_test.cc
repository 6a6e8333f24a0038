// Unit tests of the base layer: failure reports, growable arrays, copies,
// the time text and the text and number helpers.
#include "driver/misc.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "capture.h"
#include "driver/report.h"
#include "gormdefs.h"

namespace {

// How a report ends a run: the status and everything written on the message
// stream of a run whose program name is "./bin/gorm"; status -1 when the
// call returned.
struct RunEnd {
  int status;
  std::string text;
};

// Runs the call against a private message stream. Only a RunFailure is caught, and write_failure
// both writes its line to that stream and supplies the status. A call that returns normally gives
// -1, so a test expecting status 1 also fails when no report was raised.
RunEnd end_of(const std::function<void()>& call) {
  Capture messages;
  Diagnostics diag{messages.stream, "./bin/gorm"};
  try {
    call();
  } catch (const RunFailure& failure) {
    // The failure must be written before the text is read; until then the stream lacks the report
    // line.
    int status = write_failure(diag, failure);
    return {status, messages.text()};
  }
  return {-1, messages.text()};
}

// Reports without an argument print their text as it stands, so "100%% sure" keeps both percent
// signs, while the int and str forms substitute their value.
TEST(Reports, EndTheRunWithTheirExactLine) {
  const struct {
    std::function<void()> call;
    const char* text;
  } cases[] = {
      {[] { report_error("100%% sure"); }, "./bin/gorm: 100%% sure\n"},
      {[] { report_fatal("50%% done"); }, "./bin/gorm: fatal internal error, 50%% done\n"},
      {[] { report_error_int("too many rules (> %d)!", 8191); },
       "./bin/gorm: too many rules (> 8191)!\n"},
      {[] { report_error_str("can't open %s", "x.l"); }, "./bin/gorm: can't open x.l\n"},
      // The specification scanner's own failures are their message alone.
      {[] { report_scanner_fatal("gorm scanner jammed"); }, "gorm scanner jammed\n"},
  };
  for (const auto& c : cases) {
    RunEnd end = end_of(c.call);
    EXPECT_EQ(end.status, 1) << c.text;
    EXPECT_EQ(end.text, c.text);
  }
}

TEST(Reports, OverlongFormattedMessageIsCutToTheBuffer) {
  std::string name(3 * MESSAGE_BUFFER_SIZE, 'n');
  // One byte of the buffer goes to the terminator and 11 to "can't open ", which leaves
  // MESSAGE_BUFFER_SIZE - 12 of the name. The program name prefix and the newline come on top and
  // do not count against the buffer.
  std::string cut(MESSAGE_BUFFER_SIZE - 1 - strlen("can't open "), 'n');
  RunEnd end = end_of([&name] { report_error_str("can't open %s", name.c_str()); });
  EXPECT_EQ(end.status, 1);
  EXPECT_EQ(end.text, "./bin/gorm: can't open " + cut + "\n");
}

TEST(Allocation, RefusesEmptyAndNegativeRequests) {
  struct {
    int count, size;
  } empty[] = {{0, 4}, {-3, 4}, {4, 0}};
  for (const auto& c : empty) {
    RunEnd end = end_of([&c] { allocate_array(c.count, c.size); });
    EXPECT_EQ(end.status, 1);
    EXPECT_EQ(end.text,
              "./bin/gorm: fatal internal error, request for < 1 byte in allocate_array()\n");
    void* block = allocate_array(8, 4);
    // The refused request must leave the block allocated, as this test still frees it below.
    end = end_of([&c, block] { grow_array(block, c.count, c.size); });
    EXPECT_EQ(end.status, 1);
    EXPECT_EQ(end.text,
              "./bin/gorm: fatal internal error, attempt to increase array size by less than 1 "
              "byte\n");
    free(block);
  }
}

// The product is 2^33, whose low 32 bits are zero. A wrapped size would therefore be reported as a
// request for less than 1 byte, so the exact message tells the two outcomes apart.
TEST(Allocation, OversizedRequestIsAnAllocationFailureNotAWrap) {
  // 0x40000000 * 8 overflows 32 bits; it must never turn into a small block.
  RunEnd end = end_of([] { allocate_array(0x40000000, 8); });
  EXPECT_EQ(end.status, 1);
  EXPECT_EQ(end.text,
            "./bin/gorm: fatal internal error, memory allocation failed in allocate_array()\n");
  void* block = allocate_array(8, 4);
  end = end_of([block] { grow_array(block, 0x40000000, 8); });
  EXPECT_EQ(end.status, 1);
  EXPECT_EQ(end.text, "./bin/gorm: fatal internal error, attempt to increase array size failed\n");
  free(block);
}

TEST(Allocation, GrowTableKeepsContentsAndCountsOneGrowthPerTable) {
  int capacity = 4;
  int* first = nullptr;
  char* second = nullptr;
  allocate_table(first, capacity);
  allocate_table(second, capacity);
  for (int i = 0; i < 4; ++i) first[i] = 10 * i, second[i] = static_cast<char>('a' + i);
  int growths = 0;
  // One call grows both arrays from 4 to 4 + 6 = 10 elements and counts a single growth, because
  // they share one capacity. Index 9 is then the last valid element of each.
  grow_table(capacity, 6, growths, first, second);
  EXPECT_EQ(capacity, 10);
  EXPECT_EQ(growths, 1);
  first[9] = 99;
  second[9] = 'z';
  EXPECT_EQ(first[3], 30);
  EXPECT_EQ(second[3], 'd');
  release_tables(first, second);
}

TEST(Copies, StringCopiesAreOwnedAndExact) {
  const char* empty = "";
  char* copy = copy_string(empty);
  // This compares addresses, not contents: even an empty text gets its own block, which the caller
  // frees.
  EXPECT_NE(copy, empty);
  EXPECT_STREQ(copy, "");
  const unsigned char high[] = {'a', 0x80, 0xff, 0};
  unsigned char* high_copy = copy_unsigned_string(high);
  // The size of 4 includes the terminator, so bytes above 127 and the closing zero are both
  // checked.
  EXPECT_EQ(memcmp(high_copy, high, sizeof high), 0);
  free(copy);
  free(high_copy);
}

TEST(Copies, TimeTextIsTwentyFourCharacters) {
  char* text = current_time_text();
  // A trailing newline would make the length 25. The assertion stops the test before the fixed
  // positions are read from a shorter text.
  ASSERT_EQ(strlen(text), 24u);
  EXPECT_EQ(text[3], ' ');
  EXPECT_EQ(text[13], ':');
  EXPECT_EQ(text[16], ':');
  free(text);
}

// An empty text counts as both lower and upper case. A digit or a byte above 127 makes both
// answers 0.
TEST(TextHelpers, AllLowerCaseAndAllUpperCaseTexts) {
  struct {
    const char* text;
    int lower, upper;
  } cases[] = {
      {"", 1, 1}, {"yymore", 1, 0}, {"REJECT", 0, 1}, {"Reject", 0, 0},
      {"a1", 0, 0}, {"ab\xe9", 0, 0}, {"AB\xc9", 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text_is_lowercase(c.text), c.lower) << c.text;
    EXPECT_EQ(text_is_uppercase(c.text), c.upper) << c.text;
  }
  // Results are cut to one byte: 300 - 256 = 44. The case test looks at the whole value first, so
  // 0x141 yields 0x41 and is not lowered to 0x61.
  struct {
    int in, out;
  } lower[] = {{65, 97}, {90, 122}, {97, 97}, {64, 64}, {200, 200}, {300, 44}, {0x141, 0x41}};
  for (const auto& c : lower) EXPECT_EQ(lowercase_char(c.in), c.out) << c.in;
}

TEST(TextHelpers, SortIntsUsesElementsOneToN) {
  int a[] = {-7, 3, 1, 2, 9};
  sort_ints_ascending(a, 3);
  EXPECT_EQ((std::vector<int>(a, a + 5)), (std::vector<int>{-7, 1, 2, 3, 9}));
  // Element 0 lies outside the sorted range, so the leading 5 stays put even though it is the
  // largest. Counts of 1 and 0 change nothing.
  int b[] = {5, 2, 1};
  sort_ints_ascending(b, 1);
  sort_ints_ascending(b, 0);
  EXPECT_EQ((std::vector<int>(b, b + 3)), (std::vector<int>{5, 2, 1}));
  int c[] = {0, 5, 4, 3, 2, 1, 0, 5};
  sort_ints_ascending(c, 7);
  EXPECT_EQ((std::vector<int>(c, c + 8)), (std::vector<int>{0, 0, 1, 2, 3, 4, 5, 5}));
}

// Unlike the integer sort, this one starts at element 0. Bytes compare as unsigned, so 128 follows
// 7, and with nul_last set the zeros go even after 255.
TEST(TextHelpers, SortCharsWithAndWithoutNulLast) {
  struct {
    std::vector<unsigned char> in;
    int nul_last;
    std::vector<unsigned char> out;
  } cases[] = {
      {{0, 98, 97}, 1, {97, 98, 0}},
      {{0, 98, 97}, 0, {0, 97, 98}},
      {{255, 0, 128, 1, 0, 7}, 1, {1, 7, 128, 255, 0, 0}},
      {{255, 0, 128, 1, 0, 7}, 0, {0, 0, 1, 7, 128, 255}},
      {{42}, 1, {42}},
  };
  for (auto& c : cases) {
    std::vector<unsigned char> v = c.in;
    sort_chars(v.data(), static_cast<int>(v.size()), c.nul_last);
    EXPECT_EQ(v, c.out);
  }
}

// Parsing stops at the first character that is not a digit of the base: "178" reads octal 17,
// which is 15, and "1fz" reads 1 * 16 + 15 = 31. Without a leading digit the result is 0, the same
// as for a real zero.
TEST(TextHelpers, NumberParsing) {
  EXPECT_EQ(parse_decimal("  42x"), 42);
  EXPECT_EQ(parse_decimal("-5"), -5);
  EXPECT_EQ(parse_decimal("x"), 0);
  EXPECT_EQ(parse_decimal(""), 0);
  EXPECT_EQ(parse_octal("178"), 15);
  EXPECT_EQ(parse_octal("9"), 0);
  EXPECT_EQ(parse_hex("1fz"), 31);
  EXPECT_EQ(parse_hex("g"), 0);
  for (int c : {'0', '9', 'a', 'f', 'A', 'F'}) EXPECT_EQ(char_is_hex_digit(c), 1) << c;
  for (int c : {int{'g'}, int{'G'}, int{'x'}, int{' '}, 0, 200}) EXPECT_EQ(char_is_hex_digit(c), 0) << c;
}

// Octal and hex values keep their low byte: \777 is 511 and gives 255, and \x1ff takes all three
// digits and gives 0xff. \18 ends before the 8, and \x0x41 ends at the second x. An unknown letter
// stands for itself, as does the capital X.
TEST(TextHelpers, DecodeEscape) {
  struct {
    const char* text;
    int value;
  } cases[] = {
      {"\\a", 7},     {"\\b", 8},     {"\\f", 12},   {"\\n", 10},   {"\\r", 13},
      {"\\t", 9},     {"\\v", 11},    {"\\101", 65}, {"\\18", 1},   {"\\0", 0},
      {"\\777", 255}, {"\\x41", 65},  {"\\x", 0},    {"\\xg", 0},   {"\\X41", 'X'},
      {"\\\\", 92},   {"\\\"", '"'},  {"\\x1ff", 0xff}, {"\\x0x41", 0}, {"\\q", 'q'},
      {"\\\xe9", 0xe9},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(decode_escape(reinterpret_cast<const unsigned char*>(text.c_str())), c.value)
        << c.text;
    EXPECT_EQ(text, c.text) << "the caller's text must stay unchanged";
  }
}

// A space is quoted so that it stays visible. Control codes without a letter form here, and codes
// from 127 up, become three octal digits: 11 is 1 * 8 + 3, hence \013.
TEST(TextHelpers, PrintableCharText) {
  struct {
    int code;
    const char* text;
  } cases[] = {
      {65, "A"},      {33, "!"},      {126, "~"},     {32, "' '"},    {8, "\\b"},
      {9, "\\t"},     {10, "\\n"},    {12, "\\f"},    {13, "\\r"},    {0, "\\000"},
      {11, "\\013"},  {31, "\\037"},  {127, "\\177"}, {128, "\\200"}, {255, "\\377"},
  };
  for (const auto& c : cases) EXPECT_STREQ(printable_char_text(c.code).text, c.text) << c.code;
}

}  // namespace
