// Symbol tables of the reader and its located diagnostics.
// Interface: report_located, report_syntax_error, the start-condition table.
#include "gormdefs.h"

int syntax_error_seen = 0;

int condition_count = 0;
int condition_capacity = 0;
char** condition_name = nullptr;
int* start_machine = nullptr;
int* bol_start_machine = nullptr;
int* is_exclusive = nullptr;
int* has_eof_rule = nullptr;
int* rule_conditions = nullptr;
int rule_condition_count = 0;

void report_located(const char* message) {
  fprintf(error_stream, "\"%s\", line %d: %s\n", input_file_name, input_line_number, message);
}

void report_syntax_error(const char* message) {
  syntax_error_seen = 1;
  report_located(message);
}
