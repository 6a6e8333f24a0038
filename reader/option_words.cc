// The %option vocabulary: one declarative row per word, saying what the word
// sets (a command-line switch, a used/unused directive, a %define macro, a
// file or the scanner name). The reader (reader/scan.cc) reads %option lines
// against it; the message for an unknown word and the documentation come
// from the same list. Interface: OPTION_WORDS, find_option_word,
// option_takes_value.
#include <cstring>

#include "reader/reader.h"

namespace {

constexpr int NEGATABLE = 1;

constexpr OptionWord switch_word(const char* name, int CommandLine::*field, int value,
                                 int negatable = NEGATABLE) {
  return {name, OptionKind::SWITCH, negatable, field, value, nullptr, nullptr, nullptr};
}
constexpr OptionWord table_word(const char* name, int CommandLine::*field) {
  return {name, OptionKind::TABLE, 0, field, 1, nullptr, nullptr, nullptr};
}
constexpr OptionWord directive_word(const char* name, int SpecificationFacts::*directive) {
  return {name, OptionKind::DIRECTIVE, NEGATABLE, nullptr, 0, directive, nullptr, nullptr};
}
constexpr OptionWord macro_word(const char* name, const char* word, const char* value) {
  return {name, OptionKind::MACRO, 0, nullptr, 0, nullptr, word, value};
}
constexpr OptionWord value_macro_word(const char* name, const char* word) {
  return {name, OptionKind::MACRO_VALUE, 0, nullptr, 0, nullptr, word, nullptr};
}
constexpr OptionWord value_word(const char* name, OptionKind kind) {
  return {name, kind, 0, nullptr, 0, nullptr, nullptr, nullptr};
}
constexpr OptionWord plain_word(const char* name, OptionKind kind, int negatable = 0) {
  return {name, kind, negatable, nullptr, 0, nullptr, nullptr, nullptr};
}

}  // namespace

const OptionWord OPTION_WORDS[] = {
    // The scanner and its files.
    value_word("prefix", OptionKind::PREFIX),
    value_word("outfile", OptionKind::CODE_FILE),
    value_word("header-file", OptionKind::HEADER_FILE),
    // The table and matcher switches of the command line.
    table_word("full", &CommandLine::opt_full_table),
    table_word("fast", &CommandLine::opt_fast_table),
    switch_word("code", &CommandLine::opt_code, 1),
    switch_word("ecs", &CommandLine::opt_equiv_classes, 1),
    switch_word("meta-ecs", &CommandLine::opt_meta_equiv_classes, 1),
    switch_word("case-insensitive", &CommandLine::opt_case_insensitive, 1),
    switch_word("caseless", &CommandLine::opt_case_insensitive, 1),
    switch_word("case-sensitive", &CommandLine::opt_case_insensitive, 0, 0),
    switch_word("default", &CommandLine::opt_suppress_default_echo, 0),
    switch_word("interactive", &CommandLine::opt_interactive, 1),
    switch_word("batch", &CommandLine::opt_interactive, 0, 0),
    macro_word("always-interactive", "INTERACTIVE", "1"),
    macro_word("never-interactive", "INTERACTIVE", "0"),
    switch_word("debug", &CommandLine::opt_debug_scanner, 1),
    switch_word("perf-report", &CommandLine::opt_performance_report, 1),
    switch_word("verbose", &CommandLine::opt_statistics, 1),
    switch_word("backup", &CommandLine::opt_backtrack_report, 1),
    plain_word("8bit", OptionKind::NO_EFFECT),
    // Patterns read as UTF-8 code points (-U).
    switch_word("utf8", &CommandLine::opt_utf8, 1),
    switch_word("unicode", &CommandLine::opt_utf8, 1),
    plain_word("warn", OptionKind::NO_EFFECT, NEGATABLE),
    // Choices gorm's scanners make already: yyin and yyout stand for standard
    // input and output until set; the platform headers are included only
    // where the platform has them.
    plain_word("stdinit", OptionKind::NO_EFFECT, NEGATABLE),
    plain_word("unistd", OptionKind::NO_EFFECT, NEGATABLE),
    // What the actions use.
    directive_word("yymore", &SpecificationFacts::yymore_directive),
    directive_word("reject", &SpecificationFacts::reject_directive),
    // The runtime.
    switch_word("yywrap", &CommandLine::opt_yywrap, 1),
    switch_word("input", &CommandLine::opt_input, 1),
    switch_word("unput", &CommandLine::opt_unput, 1),
    switch_word("yylineno", &CommandLine::opt_yylineno, 1),
    switch_word("stack", &CommandLine::opt_stack, 1),
    switch_word("main", &CommandLine::opt_main, 1),
    switch_word("array", &CommandLine::opt_yytext_array, 1, 0),
    switch_word("pointer", &CommandLine::opt_yytext_array, 0, 0),
    switch_word("yyalloc", &CommandLine::opt_yyalloc, 1),
    switch_word("yyrealloc", &CommandLine::opt_yyrealloc, 1),
    switch_word("yyfree", &CommandLine::opt_yyfree, 1),
    // Single routines of the interface: every one is compiled, as an unused
    // global routine costs nothing and draws no warning.
    plain_word("yy_push_state", OptionKind::NO_EFFECT, NEGATABLE),
    plain_word("yy_pop_state", OptionKind::NO_EFFECT, NEGATABLE),
    plain_word("yy_top_state", OptionKind::NO_EFFECT, NEGATABLE),
    plain_word("yy_scan_buffer", OptionKind::NO_EFFECT, NEGATABLE),
    plain_word("yy_scan_bytes", OptionKind::NO_EFFECT, NEGATABLE),
    plain_word("yy_scan_string", OptionKind::NO_EFFECT, NEGATABLE),
    plain_word("yyget_text", OptionKind::NO_EFFECT, NEGATABLE),
    plain_word("yyget_leng", OptionKind::NO_EFFECT, NEGATABLE),
    plain_word("yyget_in", OptionKind::NO_EFFECT, NEGATABLE),
    plain_word("yyget_out", OptionKind::NO_EFFECT, NEGATABLE),
    plain_word("yyget_lineno", OptionKind::NO_EFFECT, NEGATABLE),
    plain_word("yyget_debug", OptionKind::NO_EFFECT, NEGATABLE),
    plain_word("yyset_in", OptionKind::NO_EFFECT, NEGATABLE),
    plain_word("yyset_out", OptionKind::NO_EFFECT, NEGATABLE),
    plain_word("yyset_lineno", OptionKind::NO_EFFECT, NEGATABLE),
    plain_word("yyset_debug", OptionKind::NO_EFFECT, NEGATABLE),
    // The C++ class interface.
    macro_word("c++", "CLASS", "1"),
    value_word("yyclass", OptionKind::CLASS_NAME),
    // The reentrant interface and its bison bridge (a scanner class holds its
    // state in its objects already: there the words change nothing).
    switch_word("reentrant", &CommandLine::opt_reentrant, 1),
    switch_word("bison-bridge", &CommandLine::opt_bison_bridge, 1),
    switch_word("bison-locations", &CommandLine::opt_bison_locations, 1),
    value_macro_word("extra-type", "EXTRA_TYPE"),
};
const int OPTION_WORD_COUNT = static_cast<int>(sizeof OPTION_WORDS / sizeof OPTION_WORDS[0]);

const OptionWord* find_option_word(const char* name, size_t length) {
  for (const OptionWord& word : OPTION_WORDS)
    if (strlen(word.name) == length && memcmp(word.name, name, length) == 0) return &word;
  return nullptr;
}

bool option_takes_value(const OptionWord& word) {
  switch (word.kind) {
    case OptionKind::PREFIX:
    case OptionKind::CODE_FILE:
    case OptionKind::HEADER_FILE:
    case OptionKind::CLASS_NAME:
    case OptionKind::MACRO_VALUE: return true;
    default: return false;
  }
}
