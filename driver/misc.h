// Small helpers shared by the stages: string copies, the time text, and the
// text and number routines of the reader, the automaton code and the table
// writer. None of them keeps state. Defined in driver/misc.cc.
#ifndef GORM_DRIVER_MISC_H
#define GORM_DRIVER_MISC_H

char* copy_string(const char* text);  // malloc'd copy; failure is fatal
unsigned char* copy_unsigned_string(const unsigned char* text);
char* current_time_text();  // malloc'd local time as "Fri Dec 25 22:01:59 2026"

int text_is_lowercase(const char* text);
int text_is_uppercase(const char* text);
int lowercase_char(int c);
void sort_ints_ascending(int* a, int n);
void sort_chars(unsigned char* v, int n, int nul_last);
int parse_decimal(const char* text);
int parse_octal(const char* text);
int parse_hex(const char* text);
int char_is_hex_digit(int c);
int decode_escape(const unsigned char* s);

// The text of character c in messages and dumps: "' '", "\\n", "a", "\\201".
struct PrintableChar {
  char text[8];
};
PrintableChar printable_char_text(int c);

#endif  // GORM_DRIVER_MISC_H
