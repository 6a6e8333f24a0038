// The switches of a run in two layers: the command line's, made by a pure
// parse of its words, and the facts the specification forces, recorded while
// it is read. The two are merged once, after the specification is read, into
// the Switches that every later stage reads and nothing changes afterwards.
// Interface: parse_command_line, merge_switches.
#ifndef GORM_DRIVER_OPTIONS_H
#define GORM_DRIVER_OPTIONS_H

#include <memory>
#include <string>
#include <vector>

#include "driver/report.h"

// Every command-line switch. Flags are 0 or 1; a text member that is nullptr
// was not given (texts point into the words given to parse_command_line,
// which the caller keeps for the whole run, or into the storage members).
struct CommandLine {
  int opt_full_table = 0;             // -f: full transition table
  int opt_fast_table = 0;             // -F: fast table of transition records
  int opt_code = 0;                   // -G: the matching loop as code, no transition tables
  int opt_equiv_classes = 1;          // equivalence classes
  int opt_meta_equiv_classes = 1;     // meta-equivalence classes
  int opt_interactive = 0;            // -I
  int opt_case_insensitive = 0;       // -i
  int opt_utf8 = 0;                   // -U: patterns are read as UTF-8 code points
  int opt_trace = 0;                  // -T: dumps and token trace on the message stream
  int opt_backtrack_report = 0;       // -b: write lex.backtrack
  int opt_performance_report = 0;     // -p
  int opt_suppress_default_echo = 0;  // -s
  int opt_statistics = 0;             // -v
  int opt_line_directives = 1;        // cleared by -L
  int opt_debug_scanner = 0;          // -d
  int opt_to_stdout = 0;              // -t
  // Runtime choices that only %option lines make (no command-line flag).
  int opt_yylineno = 0;         // yylineno counts the input's lines
  int opt_stack = 0;            // the start-condition stack (yy_push_state ...)
  int opt_main = 0;             // a main that scans until yylex returns 0
  int opt_yywrap = 1;           // 0 (noyywrap): the end of the input is the end, no yywrap call
  int opt_input = 1;            // 0 (noinput): no input()/yyinput routine is compiled
  int opt_unput = 1;            // 0 (nounput): no unput()/yyunput routine is compiled
  int opt_yyalloc = 1;          // 0 (noyyalloc): the program supplies yyalloc
  int opt_yyrealloc = 1;        // 0 (noyyrealloc): the program supplies yyrealloc
  int opt_yyfree = 1;           // 0 (noyyfree): the program supplies yyfree
  int opt_yytext_array = 0;     // %array: yytext is an array of the scanner's own
  int opt_reentrant = 0;        // the C scanner keeps all its state in a yyscan_t object
  int opt_bison_bridge = 0;     // yylex takes the semantic value of a pure bison parser
  int opt_bison_locations = 0;  // ... and its location (implies the bridge)
  const char* temp_directory = nullptr;        // -a
  const char* code_file_option = nullptr;      // -o exactly as typed ("" counts)
  const char* code_file_path = "lex.yy.c";     // the code file's name (-o when not empty)
  const char* header_file_option = nullptr;    // -h exactly as typed ("" asks for a derived name)
  const char* include_file_option = nullptr;   // -g exactly as typed
  const char* header_file_path = nullptr;      // -h; "" became the name derived from the code file
  const char* include_file_path = nullptr;     // -g; defaults to the header name
  const char* skeleton_path = nullptr;         // -S, else the code skeleton found
  const char* header_skeleton_path = nullptr;  // -H, else the header skeleton found
  std::vector<const char*> spec_files;         // the specification files, in order; none: stdin
  // -S and -H exactly as typed, for the -v report; the paths above are the
  // ones the run opens (driver/skeleton_paths.h finds those not given).
  const char* skeleton_option = nullptr;
  const char* header_skeleton_option = nullptr;
  // Storage of a derived header name, shared by every copy (a Switches is
  // one) so that header_file_path stays valid in each of them.
  std::shared_ptr<const std::string> derived_header_path;
  // Storage of the skeletons found without -S and -H (driver/skeleton_paths.h).
  std::shared_ptr<const std::string> located_skeleton_path;
  std::shared_ptr<const std::string> located_header_skeleton_path;
};

extern const char* const VERSION_TEXT;                  // the version the usage text shows
extern const char* const DEFAULT_SKELETON_PATH;         // code skeleton without -S
extern const char* const DEFAULT_HEADER_SKELETON_PATH;  // header skeleton without -H

// What the %option lines of the specification set, recorded by the reader
// in the order of the lines and merged into the command line's switches once,
// at the end of the definitions section (apply_specification_options).
struct SpecificationOptions {
  struct SwitchSetting {
    int CommandLine::*field;  // the switch
    int value;                // what the option gives it
  };
  std::vector<SwitchSetting> switches;  // a later setting of a switch replaces an earlier one
  int prefix_given = 0;                 // prefix=: the scanner name, prefix
  std::string prefix;
  int code_file_given = 0;  // outfile=: code_file
  std::string code_file;
  // header-file=: header_file. The driver opens it when the option is read,
  // unless the command line gave a header.
  int header_file_given = 0;
  std::string header_file;
  // Macros the options stand for (%define words), in order; a later one of a
  // word replaces an earlier one.
  struct Macro {
    std::string word;
    std::string value;
  };
  std::vector<Macro> macros;
};

// What the specification forces, recorded by the reader.
struct SpecificationFacts {
  int yymore_directive = 0;  // %used/%unused yymore: 1 declared used, 2 declared unused, 0 silent
  int reject_directive = 0;  // the same for REJECT
  int yymore_seen = 0;       // yymore appears in an action
  int reject_seen = 0;       // REJECT appears in an action
  int has_variable_trailing_context = 0;  // a rule has variable trailing context
  int beginning_of_line_used = 0;         // a rule is anchored with "^"
  int translation_table_given = 0;        // a %t table defines the classes
  int class_defined = 0;                  // %define CLASS (or an option for it): a C++ class
  int lex_param_defined = 0;              // %define LEX_PARAM
  SpecificationOptions options;           // the %option lines
};

// The switches every stage after the reader reads: the command line with the
// facts folded in. Made once by merge_switches.
struct Switches : CommandLine {
  int uses_yymore = 0;
  int uses_reject = 0;        // REJECT or variable trailing context: the REJECT machinery
  int reject_in_actions = 0;  // REJECT itself is used (before trailing context is folded in)
  int has_variable_trailing_context = 0;
  int beginning_of_line_used = 0;
  int class_scanner = 0;  // the scanner is a C++ class (%define CLASS)
};

// Reads the option words (the words up to the first that is not an option;
// the rest name the specification files) and names the files of the run: the
// code file, a derived header name, the include name, the default skeletons.
// Errors in the words are thrown as reports (driver/report.h); a request for
// the usage text (-?, --help, an unknown flag or option) or for the version
// (--version) writes it and throws RunExit; --help and --version write to
// standard output, everything else to the message stream. The
// deprecated -c is remarked on the message stream. The texts of the result
// point into `words`.
CommandLine parse_command_line(const std::vector<std::string>& words, const Diagnostics& diag);
// The same into `command_line`, which holds the switches read so far when a
// report is thrown (the -v report of such a run shows them).
void parse_command_line_into(CommandLine& command_line, const std::vector<std::string>& words,
                             const Diagnostics& diag);

// Merges what the specification's %option lines set into `command_line`: a
// switch or file name the command line gave keeps its value, every other one
// takes the specification's; the texts then point into `options`, which must
// live as long as the result. The merged switches get the command line's
// conflict checks (a report is thrown as for the words).
void apply_specification_options(CommandLine& command_line, const SpecificationOptions& options);

// Folds the facts into the command line's switches; writes the -p remarks and
// refuses REJECT or variable trailing context with -f, -F and -G.
Switches merge_switches(const CommandLine& command_line, const SpecificationFacts& facts,
                        const Diagnostics& diag);

#endif  // GORM_DRIVER_OPTIONS_H
