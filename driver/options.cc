// The switches of a run: the pure parse of the command line's words (with
// the names of the run's files that follow from them alone) and the merge
// with what the specification forces. Interface: parse_command_line,
// parse_command_line_into, merge_switches.
#include "driver/options.h"

#include <cstdio>
#include <cstring>

#ifndef GORM_SKELETON_DIR
#define GORM_SKELETON_DIR "/gorm"
#endif
#ifndef GORM_VERSION
#define GORM_VERSION "0.1.0"
#endif

const char* const VERSION_TEXT = GORM_VERSION;
const char* const DEFAULT_SKELETON_PATH = GORM_SKELETON_DIR "/gormskel.cc";
const char* const DEFAULT_HEADER_SKELETON_PATH = GORM_SKELETON_DIR "/gormskel.h";

namespace {

// ------------------------------------------------------------ option parsing

const char* const USAGE_LINES[] = {
    "Options : \n",
    "\t-a dir_path  : directory path for temporary files\n",
    "\t-b  : generate backtracking information to lex.backtrack\n",
    "\t-c  : compressed table, no equiv., no meta equiv.classes\n",
    "\t-C  : compressed table, no equiv., no meta equiv.classes\n",
    "\t-Ce : compressed table, with equivalence classes\n",
    "\t-Cem: compressed table, with equivalence and meta equiv. classes\n",
    "\t-Cm: compressed table, with meta equivalence classes\n",
    "\t-CF :  alternate fast table\n",
    "\t-Cf :  full table\n",
    "\t-CFe : alternate fast table, with equivalence classes\n",
    "\t-Cfe : full table, with equivalence classes\n",
    "\t-F  : fast table\n",
    "\t-G  : matching loop as code (no transition tables)\n",
    "\t-f  : full (not compressed) table\n",
    "\t-d  : generate debugging scanner\n",
    "\t-I  : generate interactive scanner\n",
    "\t-i  : generate case-insensitive scanner\n",
    "\t-L  : supress #line directives\n",
    "\t-p  : generate performance report to stderr\n",
    "\t-S skeleton_path : file path for skeleton file\n",
    "\t-H header_skeleton_path : file path for header skeleton file\n",
    "\t-s  : suppress echo of unmatched scanner input to stdout\n",
    "\t-T  : run gorm in trace mode\n",
    "\t-U  : read patterns as UTF-8: classes, '.' and strings match code points\n",
    "\t-t  : place result on stdout \n",
    "\t-v  : print statistics of generated scanner\n",
    "\t-o code_file  : set name of output code file\n",
    "\t-h [header_file]  : generate a separate header_file\n",
    "\t-g include_file  : name of header to include (default= same as -h)\n",
    "\t-?   : this help\n",
    "\tdefault =  -Cem\n",
};

// The usage text, as -? and --help show it.
void write_usage(FILE* out) {
  fprintf(out, "Syntax  :  gorm  [options...] inp_file\n");
  fprintf(out, "Function: scanner generator for table-driven lexical analysers C/C++  V%s\n",
          VERSION_TEXT);
  for (const char* line : USAGE_LINES) fputs(line, out);
}

// Writes the usage text to the message stream and ends the run with `status`.
[[noreturn]] void print_usage(const Diagnostics& diag, int status) {
  write_usage(diag.stream);
  throw RunExit{status};
}

// The answer to --help or --version, on standard output (the process's, also
// for a run in a library, as with -t); the run ends with status 0 once it is
// written, 1 when standard output could not take it.
[[noreturn]] void answer_on_standard_output(const Diagnostics& diag, bool version) {
  if (version)
    printf("gorm %s\n", VERSION_TEXT);
  else
    write_usage(stdout);
  if (fflush(stdout) != 0 || ferror(stdout)) {
    clearerr(stdout);
    fprintf(diag.stream, "%s: error occurred when writing standard output\n", diag.program_name);
    throw RunExit{1};
  }
  throw RunExit{0};
}

// The parse in progress: the switches read so far and whether a -C word was
// seen (the first one clears the default classes and the full table).
struct OptionScan {
  CommandLine& options;
  const Diagnostics& diag;
  int compression_option_seen = 0;
};

// A word of two dashes: --help, --version, or an unknown option.
[[noreturn]] void scan_long_option(OptionScan& scan, const char* word) {
  if (strcmp(word, "--help") == 0) answer_on_standard_output(scan.diag, false);
  if (strcmp(word, "--version") == 0) answer_on_standard_output(scan.diag, true);
  fprintf(scan.diag.stream, "unknown option '%s'\n", word);
  print_usage(scan.diag, 1);
}

void apply_compression_letters(OptionScan& scan, const char* letters) {
  CommandLine& options = scan.options;
  if (!scan.compression_option_seen) {
    options.opt_equiv_classes = 0;
    options.opt_meta_equiv_classes = 0;
    options.opt_full_table = 0;
    scan.compression_option_seen = 1;
  }
  for (; *letters; ++letters) switch (*letters) {
      case 'e': options.opt_equiv_classes = 1; break;
      case 'm': options.opt_meta_equiv_classes = 1; break;
      case 'f': options.opt_full_table = 1; break;
      case 'F': options.opt_fast_table = 1; break;
      default:
        fprintf(scan.diag.stream, "unknown -C option '%c'\n", *letters);
        print_usage(scan.diag, 1);
    }
}

// A value letter takes the rest of its word and must open the word.
const char* value_of(const char* word, int position, char letter) {
  if (position != 1) {
    char message[] = "-? flag must be given separately";
    message[1] = letter;
    report_error(message);
  }
  return word + 2;
}

// Handles one option word; letters that take a value end the word.
void scan_option_word(OptionScan& scan, const char* word) {
  CommandLine& options = scan.options;
  for (int position = 1; word[position]; ++position) {
    char letter = word[position];
    switch (letter) {
      case 'a': options.temp_directory = value_of(word, position, 'a'); return;
      case 'g':
        options.include_file_option = options.include_file_path = value_of(word, position, 'g');
        return;
      case 'h':
        options.header_file_option = options.header_file_path = value_of(word, position, 'h');
        return;
      case 'H':
        options.header_skeleton_option = options.header_skeleton_path =
            value_of(word, position, 'H');
        return;
      case 'o': options.code_file_option = value_of(word, position, 'o'); return;
      case 'S':
        options.skeleton_option = options.skeleton_path = value_of(word, position, 'S');
        return;
      case 'c':
        fprintf(scan.diag.stream,
                "%s: Assuming use of deprecated -c flag is really intended to be -C\n",
                scan.diag.program_name);
        [[fallthrough]];
      case 'C': apply_compression_letters(scan, value_of(word, position, 'C')); return;
      case 'b': options.opt_backtrack_report = 1; break;
      case 'd': options.opt_debug_scanner = 1; break;
      case 'f':
      case 'F':
        (letter == 'f' ? options.opt_full_table : options.opt_fast_table) = 1;
        options.opt_equiv_classes = 0;
        options.opt_meta_equiv_classes = 0;
        break;
      case 'G': options.opt_code = 1; break;
      case 'i': options.opt_case_insensitive = 1; break;
      case 'I': options.opt_interactive = 1; break;
      case 'L': options.opt_line_directives = 0; break;
      case 'n': break;
      case 'p': options.opt_performance_report = 1; break;
      case 's': options.opt_suppress_default_echo = 1; break;
      case 't': options.opt_to_stdout = 1; break;
      case 'T': options.opt_trace = 1; break;
      case 'U': options.opt_utf8 = 1; break;
      case 'v': options.opt_statistics = 1; break;
      case '8': break;  // the character set always has 256 codes
      case '?': print_usage(scan.diag, 0);
      default: fprintf(scan.diag.stream, "unknown flag '%c'\n", letter); print_usage(scan.diag, 1);
    }
  }
}

void check_option_conflicts(const CommandLine& options) {
  bool table = options.opt_full_table || options.opt_fast_table;
  if (table && options.opt_meta_equiv_classes)
    report_error("full table and -Cm don't make sense together");
  if (table && options.opt_interactive)
    report_error("full table and -I are (currently) incompatible");
  if (options.opt_full_table && options.opt_fast_table)
    report_error("full table and -F are mutually exclusive");
  // -G writes the moves as code: a table kind would have nothing to say.
  if (table && options.opt_code) report_error("full table and -G are mutually exclusive");
  if (options.opt_to_stdout && options.code_file_option != nullptr)
    report_error("-t (generate to stdout) and -o (generate to file) are mutually exclusive");
}

// ---------------------------------------------------------------- naming

// Endings cut from the code file name before ".h" is appended.
const char* const HEADER_EXTENSIONS[] = {".c", ".cc", ".cpp", ".cxx", ".C", ".CPP", ".CXX", ".CC"};

std::string derived_header_name(const char* code_path) {
  std::string name = code_path;
  for (const char* ending : HEADER_EXTENSIONS) {
    size_t ending_length = strlen(ending);
    if (name.size() > ending_length &&
        name.compare(name.size() - ending_length, ending_length, ending) == 0) {
      name.resize(name.size() - ending_length);
      break;
    }
  }
  return name + ".h";
}

// The files the words name: the code file (-o when not empty), the header
// (named after the code file when -h has no name), the header name the code
// file includes (the header's unless -g gives one), the skeletons.
void name_files(CommandLine& options) {
  if (options.skeleton_path == nullptr) options.skeleton_path = DEFAULT_SKELETON_PATH;
  if (options.header_skeleton_path == nullptr)
    options.header_skeleton_path = DEFAULT_HEADER_SKELETON_PATH;
  if (options.code_file_option != nullptr && options.code_file_option[0] != '\0')
    options.code_file_path = options.code_file_option;
  if (options.header_file_path == nullptr) return;
  if (options.header_file_path[0] == '\0') {
    options.derived_header_path =
        std::make_shared<const std::string>(derived_header_name(options.code_file_path));
    options.header_file_path = options.derived_header_path->c_str();
  }
  if (options.include_file_path == nullptr) options.include_file_path = options.header_file_path;
}

}  // namespace

// ------------------------------------------------------------ interface

void parse_command_line_into(CommandLine& command_line, const std::vector<std::string>& words,
                             const Diagnostics& diag) {
  OptionScan scan{command_line, diag};
  size_t i = 0;
  for (; i < words.size(); ++i) {
    const char* word = words[i].c_str();
    if (word[0] != '-' || word[1] == '\0') break;
    if (word[1] == '-') scan_long_option(scan, word);
    scan_option_word(scan, word);
  }
  check_option_conflicts(command_line);
  for (; i < words.size(); ++i) command_line.spec_files.push_back(words[i].c_str());
  name_files(command_line);
}

// note [Two layers of options]
// The command line's switches are parsed before the specification is read;
// its %option lines only record what they set (SpecificationOptions). At the
// end of the definitions section the records are merged once: a switch the
// command line turned away from its default keeps the command line's value,
// and so does a file name it gave (-t keeps the code on standard output);
// everything else takes the value of the last option that set it. A header
// file named by an option is the exception: it is opened where the option
// stands (note [Files named by options] in driver/run.cc). The merged switches then go through the
// same conflict checks as the words, so a conflict between an option and the command line (or
// between two options) reads like one between two words.
void apply_specification_options(CommandLine& command_line, const SpecificationOptions& options) {
  const CommandLine typed = command_line;
  const CommandLine defaults;
  for (const SpecificationOptions::SwitchSetting& setting : options.switches)
    if (typed.*setting.field == defaults.*setting.field)
      command_line.*setting.field = setting.value;
  if (options.code_file_given && typed.code_file_option == nullptr && !typed.opt_to_stdout) {
    command_line.code_file_option = options.code_file.c_str();
    command_line.code_file_path = command_line.code_file_option;
  }
  check_option_conflicts(command_line);
}

CommandLine parse_command_line(const std::vector<std::string>& words, const Diagnostics& diag) {
  CommandLine command_line;
  parse_command_line_into(command_line, words, diag);
  return command_line;
}

Switches merge_switches(const CommandLine& command_line, const SpecificationFacts& facts,
                        const Diagnostics& diag) {
  Switches options;
  static_cast<CommandLine&>(options) = command_line;
  // A %t table defines the classes: they are equivalence classes whatever
  // the command line says.
  if (facts.translation_table_given) options.opt_equiv_classes = 1;
  options.uses_yymore = facts.yymore_seen ? 1 : 0;
  options.uses_reject = facts.reject_seen ? 1 : 0;
  options.has_variable_trailing_context = facts.has_variable_trailing_context;
  options.beginning_of_line_used = facts.beginning_of_line_used;
  options.class_scanner = facts.class_defined;

  if (facts.yymore_directive == 1) options.uses_yymore = 1;
  if (facts.yymore_directive == 2) options.uses_yymore = 0;
  if (facts.reject_directive == 1) options.uses_reject = 1;
  if (facts.reject_directive == 2) options.uses_reject = 0;
  if (options.opt_performance_report) {
    if (options.opt_interactive)
      fprintf(diag.stream, "-I (interactive) entails a minor performance penalty\n");
    if (options.uses_yymore) fprintf(diag.stream, "yymore() entails a minor performance penalty\n");
    if (options.uses_reject) fprintf(diag.stream, "REJECT entails a large performance penalty\n");
    if (options.has_variable_trailing_context)
      fprintf(diag.stream, "Variable trailing context rules entail a large performance penalty\n");
  }
  if (options.uses_reject) options.reject_in_actions = 1;
  if (options.has_variable_trailing_context) options.uses_reject = 1;
  if ((options.opt_full_table || options.opt_fast_table) && options.uses_reject)
    report_error(options.reject_in_actions
                     ? "REJECT cannot be used with -f or -F"
                     : "variable trailing context rules cannot be used with -f or -F");
  // The code matcher keeps no history of the states it passed, which both
  // need to find the match again.
  if (options.opt_code && options.uses_reject)
    report_error(options.reject_in_actions
                     ? "REJECT cannot be used with -G"
                     : "variable trailing context rules cannot be used with -G");
  return options;
}
