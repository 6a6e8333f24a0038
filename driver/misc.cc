// The base layer every stage calls: the reports that end a run (thrown to
// the run's entry point, see driver/report.h), the growable arrays, string
// copies and the time text; then the small text and number helpers shared by
// the reader, the automaton code and the table writer. Nothing here keeps
// state.
#include "driver/misc.h"

#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "driver/report.h"
#include "gormdefs.h"

// ------------------------------------------------------------------ reports

void report_error(const char* message) { throw RunFailure{RunFailure::USER_ERROR, message}; }

void report_fatal(const char* message) { throw RunFailure{RunFailure::FATAL_ERROR, message}; }

void report_scanner_fatal(const char* message) {
  throw RunFailure{RunFailure::SCANNER_FATAL, message};
}

int write_failure(const Diagnostics& diag, const RunFailure& failure) {
  switch (failure.kind) {
    case RunFailure::USER_ERROR:
      fprintf(diag.stream, "%s: %s\n", diag.program_name, failure.message.c_str());
      break;
    case RunFailure::FATAL_ERROR:
      fprintf(diag.stream, "%s: fatal internal error, %s\n", diag.program_name,
              failure.message.c_str());
      break;
    case RunFailure::SCANNER_FATAL: fprintf(diag.stream, "%s\n", failure.message.c_str()); break;
  }
  return 1;
}

namespace {

// Formats into a bounded buffer: a longer message is cut, never overflowed.
[[noreturn]] void report_formatted(const char* format, ...) {
  char buffer[MESSAGE_BUFFER_SIZE];
  va_list args;
  va_start(args, format);
  vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  report_error(buffer);
}

// count * size in bytes, or -1 when the product does not fit an int: such a
// request is reported like an allocation failure, never wrapped around.
long long byte_count(int count, int size) {
  long long bytes = static_cast<long long>(count) * size;
  return bytes > INT_MAX ? -1 : bytes;
}

}  // namespace

void report_error_int(const char* format, int value) {
  report_formatted(format, value);
}

void report_error_str(const char* format, const char* text) {
  report_formatted(format, text);
}

// ------------------------------------------------------------ memory

void* allocate_array(int count, int size) {
  long long bytes = byte_count(count, size);
  if (bytes == 0 || (bytes < 0 && (count <= 0 || size <= 0)))
    report_fatal("request for < 1 byte in allocate_array()");
  void* block = bytes > 0 ? malloc(static_cast<size_t>(bytes)) : nullptr;
  if (block == nullptr) report_fatal("memory allocation failed in allocate_array()");
  return block;
}

void* grow_array(void* block, int count, int size) {
  long long bytes = byte_count(count, size);
  if (bytes == 0 || (bytes < 0 && (count <= 0 || size <= 0)))
    report_fatal("attempt to increase array size by less than 1 byte");
  void* grown = bytes > 0 ? realloc(block, static_cast<size_t>(bytes)) : nullptr;
  if (grown == nullptr) report_fatal("attempt to increase array size failed");
  return grown;
}

char* copy_string(const char* text) {
  size_t length = strlen(text);
  char* copy = static_cast<char*>(malloc(length + 1));
  if (copy == nullptr) report_fatal("dynamic memory failure in copy_string()");
  memcpy(copy, text, length + 1);
  return copy;
}

unsigned char* copy_unsigned_string(const unsigned char* text) {
  size_t length = strlen(reinterpret_cast<const char*>(text));
  auto* copy = static_cast<unsigned char*>(malloc(length + 1));
  if (copy == nullptr) report_fatal("dynamic memory failure in copy_unsigned_string()");
  memcpy(copy, text, length + 1);
  return copy;
}

char* current_time_text() {
  time_t now = time(nullptr);
  struct tm local;
  char calendar[64];
  localtime_r(&now, &local);
  asctime_r(&local, calendar);
  char* text = copy_string(calendar);
  text[24] = '\0';  // drop the newline
  return text;
}

// ------------------------------------------------------- text helpers

// Classification is plain ASCII: codes of 128 and above are neither letters
// nor digits, whatever the locale says.
namespace {
bool is_lower(int c) { return c >= 'a' && c <= 'z'; }
bool is_upper(int c) { return c >= 'A' && c <= 'Z'; }
bool is_digit(int c) { return c >= '0' && c <= '9'; }
}  // namespace

int text_is_lowercase(const char* text) {
  for (; *text; ++text)
    if (!is_lower(static_cast<unsigned char>(*text))) return 0;
  return 1;
}

int text_is_uppercase(const char* text) {
  for (; *text; ++text)
    if (!is_upper(static_cast<unsigned char>(*text))) return 0;
  return 1;
}

int lowercase_char(int c) {
  if (is_upper(c)) c += 'a' - 'A';
  return c & 0xff;
}

// Exchange sort by passes over a[1 .. n]; the sets it sorts are small and
// equal elements keep their order.
void sort_ints_ascending(int* a, int n) {
  for (int m = n; m >= 2; --m)
    for (int i = 1; i < m; ++i)
      if (a[i] > a[i + 1]) {
        int t = a[i];
        a[i] = a[i + 1];
        a[i + 1] = t;
      }
}

// Shell sort of v[0 .. n-1] by unsigned value; with nul_last a zero byte
// sorts after every other value (character classes keep NUL last).
void sort_chars(unsigned char* v, int n, int nul_last) {
  auto in_order = [nul_last](unsigned char low, unsigned char high) {
    if (nul_last) {
      if (high == 0) return true;
      if (low == 0) return false;
    }
    return low <= high;
  };
  for (int gap = n / 2; gap > 0; gap /= 2)
    for (int i = gap; i < n; ++i)
      for (int j = i - gap; j >= 0 && !in_order(v[j], v[j + gap]); j -= gap) {
        unsigned char t = v[j];
        v[j] = v[j + gap];
        v[j + gap] = t;
      }
}

namespace {
int scan_number(const char* text, const char* format) {
  int value = 0;
  if (sscanf(text, format, &value) != 1) return 0;
  return value;
}
}  // namespace

int parse_decimal(const char* text) { return scan_number(text, "%d"); }
int parse_octal(const char* text) { return scan_number(text, "%o"); }
int parse_hex(const char* text) { return scan_number(text, "%x"); }

int char_is_hex_digit(int c) {
  if (is_digit(c)) return 1;
  int lower = lowercase_char(c);
  return lower >= 'a' && lower <= 'f' ? 1 : 0;
}

namespace {
// Converts the digit run of s that `in_run` accepts, starting at s[0], with
// `parse`; the run is copied out so that the caller's text stays untouched.
int convert_run(const unsigned char* s, bool (*in_run)(int), int (*parse)(const char*)) {
  size_t length = 0;
  while (s[length] && in_run(s[length])) ++length;
  char* run = static_cast<char*>(allocate_array(static_cast<int>(length) + 1, 1));
  memcpy(run, s, length);
  run[length] = '\0';
  int value = parse(run);
  free(run);
  return value & 0xff;
}
bool digit_in_run(int c) { return is_digit(c); }
bool hex_in_run(int c) { return char_is_hex_digit(c) != 0; }
}  // namespace

int decode_escape(const unsigned char* s) {
  switch (s[1]) {
    case 'a': return 7;
    case 'b': return 8;
    case 'f': return 12;
    case 'n': return 10;
    case 'r': return 13;
    case 't': return 9;
    case 'v': return 11;
    case 'x': return convert_run(s + 2, hex_in_run, parse_hex);
    default:
      if (is_digit(s[1])) return convert_run(s + 1, digit_in_run, parse_octal);
      return s[1];
  }
}

PrintableChar printable_char_text(int c) {
  PrintableChar printable = {};
  const char* fixed = nullptr;
  switch (c) {
    case ' ': fixed = "' '"; break;
    case '\b': fixed = "\\b"; break;
    case '\t': fixed = "\\t"; break;
    case '\n': fixed = "\\n"; break;
    case '\f': fixed = "\\f"; break;
    case '\r': fixed = "\\r"; break;
    default: break;
  }
  if (fixed != nullptr)
    strcpy(printable.text, fixed);
  else if (c > ' ' && c < 127)
    printable.text[0] = static_cast<char>(c);
  else
    snprintf(printable.text, sizeof printable.text, "\\%.3o", static_cast<unsigned>(c) & 0777u);
  return printable;
}
