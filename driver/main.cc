// The run sequence of the generator: option parsing, opening and naming of
// every file, the initial state of the tables, the read-in framing, the
// switches the specification forces, the end of the run and its statistics.
// Interface: run_generator, start_run, read_specification, allocate_tables,
// resolve_derived_switches, finish_run, print_usage, write_statistics.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "gormdefs.h"

#ifndef GORM_SKELETON_DIR
// The value must be a string literal, because the two default paths below are made by joining it
// to a second literal at compile time: "/gorm" and "/gormskel.cc" become "/gorm/gormskel.cc".
#define GORM_SKELETON_DIR "/gorm"
#endif
#ifndef GORM_VERSION
#define GORM_VERSION "0.1.0"
#endif

const char* const VERSION_TEXT = GORM_VERSION;
const char* const DEFAULT_SKELETON_PATH = GORM_SKELETON_DIR "/gormskel.cc";
const char* const DEFAULT_HEADER_SKELETON_PATH = GORM_SKELETON_DIR "/gormskel.h";

GeneratorOptions options;
// A variable rather than a constant: start_run and the reset put it back to CHAR_SET_MAX, and the
// option scan can assign it.
int CHAR_SET_SIZE = CHAR_SET_MAX;
OutputFiles files;

// Points at argv[0] once a run has started, so it is borrowed and not freed; the reset returns it
// to the literal before the words of the run can go away.
const char* invoked_name = "gorm";
FILE* error_stream = stderr;
// Heap text owned by the run: start_run frees any earlier value before taking a new one, and the
// reset frees it and returns it to null.
char* run_start_text = nullptr;

namespace {

// Identity of the code file this run created, so that a failed run removes
// that regular file and nothing else (never a device, a FIFO or a file that
// replaced it meanwhile).
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool regular = false;
};
// Filled in by open_code_file and compared in remove_code_file. While `regular` is false, nothing
// is deleted.
FileIdentity code_file_identity;

// The header file name made from the code file name, owned by the run.
char* derived_header_path = nullptr;

// ------------------------------------------------------------ option parsing

int compression_option_seen = 0;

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
    "\t-t  : place result on stdout \n",
    "\t-v  : print statistics of generated scanner\n",
    "\t-o code_file  : set name of output code file\n",
    "\t-h [header_file]  : generate a separate header_file\n",
    "\t-g include_file  : name of header to include (default= same as -h)\n",
    "\t-?   : this help\n",
    "\tdefault =  -Cem\n",
};

// The first -C word clears the three switches below, and later -C words only add to it. So -C
// alone leaves both kinds of classes off, while -Ce -Cm ends with both on, the same as -Cem.
void apply_compression_letters(const char* letters) {
  if (!compression_option_seen) {
    options.opt_equiv_classes = 0;
    options.opt_meta_equiv_classes = 0;
    options.opt_full_table = 0;
    compression_option_seen = 1;
  }
  // An empty string is valid here: a bare -C runs no case and keeps just the effect of the
  // clearing above.
  for (; *letters; ++letters) switch (*letters) {
      case 'e': options.opt_equiv_classes = 1; break;
      case 'm': options.opt_meta_equiv_classes = 1; break;
      case 'f': options.opt_full_table = 1; break;
      case 'F': options.opt_fast_table = 1; break;
      default:
        fprintf(error_stream, "unknown -C option '%c'\n", *letters);
        print_usage(1);
    }
}

// A value letter takes the rest of its word and must open the word.
const char* value_of(const char* word, int position, char letter) {
  // Position 1 is the letter right after the dash. In -ofoo the o is at 1 and is accepted; in
  // -bofoo it is at 2 and is reported as "-o flag must be given separately".
  if (position != 1) {
    char message[] = "-? flag must be given separately";
    // Replaces the question mark in the message, which is why the message is a writable local
    // array and not a pointer to a literal.
    message[1] = letter;
    report_error(message);
  }
  // The result points into the argument word, so argv must outlive the options. A bare letter
  // gives an empty string, not null, and the next word is not consumed: with "-o out.cc" the value
  // is empty and out.cc becomes the first specification file.
  return word + 2;
}

// Handles one option word; letters that take a value end the word.
void scan_option_word(const char* word) {
  // Letters without a value can share a word, so -bdv sets three switches. The cases that take a
  // value return instead of breaking, since the rest of the word has been used up.
  for (int position = 1; word[position]; ++position) {
    char letter = word[position];
    switch (letter) {
      case 'a': options.temp_directory = value_of(word, position, 'a'); return;
      case 'g': options.include_file_path = value_of(word, position, 'g'); return;
      case 'h': options.header_file_path = value_of(word, position, 'h'); return;
      case 'H': options.header_skeleton_path = value_of(word, position, 'H'); return;
      case 'o': options.code_file_option = value_of(word, position, 'o'); return;
      case 'S': options.skeleton_path = value_of(word, position, 'S'); return;
      case 'c':
        fprintf(error_stream,
                "%s: Assuming use of deprecated -c flag is really intended to be -C\n",
                invoked_name);
        // From here -c is handled exactly as -C, so -cem sets the same switches as -Cem, and a
        // misplaced c is reported under the letter C.
        [[fallthrough]];
      case 'C': apply_compression_letters(value_of(word, position, 'C')); return;
      case 'b': options.opt_backtrack_report = 1; break;
      case 'd': options.opt_debug_scanner = 1; break;
      case 'f':
      case 'F':
        (letter == 'f' ? options.opt_full_table : options.opt_fast_table) = 1;
        // Both class switches go off because -f and -F ask for a table without classes. Words act
        // from left to right, so -Cem -f ends with e and m off.
        options.opt_equiv_classes = 0;
        options.opt_meta_equiv_classes = 0;
        break;
      case 'i': options.opt_case_insensitive = 1; break;
      case 'I': options.opt_interactive = 1; break;
      case 'L': options.opt_line_directives = 0; break;
      // Accepted without any effect, so a command line that carries -n is not refused as having an
      // unknown flag.
      case 'n': break;
      case 'p': options.opt_performance_report = 1; break;
      case 's': options.opt_suppress_default_echo = 1; break;
      case 't': options.opt_to_stdout = 1; break;
      case 'T': options.opt_trace = 1; break;
      case 'v': options.opt_statistics = 1; break;
      case '8': CHAR_SET_SIZE = CHAR_SET_MAX; break;
      // There is no break: the case relies on print_usage ending the process, since control would
      // otherwise run on into the unknown flag message.
      case '?': print_usage(0);
      default:
        fprintf(error_stream, "unknown flag '%c'\n", letter);
        print_usage(1);
    }
  }
}

// Runs after every option word has been scanned, so the outcome depends on the final switches and
// not on the word that set them. For example, -Cfm is refused, while -f alone passes the first
// test because it turned the meta classes off.
void check_option_conflicts() {
  bool table = options.opt_full_table || options.opt_fast_table;
  if (table && options.opt_meta_equiv_classes)
    report_error("full table and -Cm don't make sense together");
  if (table && options.opt_interactive)
    report_error("full table and -I are (currently) incompatible");
  if (options.opt_full_table && options.opt_fast_table)
    report_error("full table and -F are mutually exclusive");
  // Tests for null and not for an empty value, so even a bare -o conflicts with -t.
  if (options.opt_to_stdout && options.code_file_option != nullptr)
    report_error("-t (generate to stdout) and -o (generate to file) are mutually exclusive");
}

// Scans the option words; returns the index of the first specification file.
int scan_options(int argc, char** argv) {
  // Starts at 1 to skip the program name. For "gorm -b scan.l -v" the result is 2: scanning stops
  // at scan.l, and the later -v is counted as an input file, not as an option.
  int i = 1;
  for (; i < argc; ++i) {
    const char* word = argv[i];
    // A lone "-" also ends the options and is left in place as the first input name.
    if (word[0] != '-' || word[1] == '\0') break;
    scan_option_word(word);
  }
  check_option_conflicts();
  // Defaults are filled in after the scan, so null means that the option was not given. Later
  // code, such as the stat calls in refuse_input_as_output, depends on both skeleton paths being
  // set.
  if (options.skeleton_path == nullptr) options.skeleton_path = DEFAULT_SKELETON_PATH;
  if (options.header_skeleton_path == nullptr)
    options.header_skeleton_path = DEFAULT_HEADER_SKELETON_PATH;
  return i;
}

// ---------------------------------------------------------------- files

// An output must never be written over one of the run's inputs: a run that
// would truncate its own specification or skeleton ends before opening it.
void refuse_input_as_output(const char* path, const char* format) {
  struct stat out;
  // A path that does not exist yet has nothing to lose, and a device or pipe is not truncated by
  // opening it, so only an existing regular file is compared.
  if (stat(path, &out) != 0 || !S_ISREG(out.st_mode)) return;
  // Device and inode together identify a file, so another spelling of the path, a hard link or a
  // symbolic link to an input is recognised where comparing names would miss it.
  auto same = [&out](const struct stat& in) {
    return in.st_dev == out.st_dev && in.st_ino == out.st_ino;
  };
  struct stat in;
  for (int i = 0; i < remaining_input_count; ++i)
    if (stat(remaining_input_files[i], &in) == 0 && same(in)) report_error_str(format, path);
  // Standard input counts as an input only when no file was named, as in a run whose input is
  // redirected from the very file it would write.
  if (remaining_input_count == 0 && fstat(STDIN_FILENO, &in) == 0 && same(in))
    report_error_str(format, path);
  if (stat(options.skeleton_path, &in) == 0 && same(in)) report_error_str(format, path);
  if (stat(options.header_skeleton_path, &in) == 0 && same(in))
    report_error_str(format, path);
}

void open_code_file() {
  // A bare -o leaves the default path already held in files.code_file_path.
  if (options.code_file_option != nullptr && options.code_file_option[0] != '\0')
    files.code_file_path = options.code_file_option;
  // Must come before the freopen, whose "w" mode truncates the file at once.
  refuse_input_as_output(files.code_file_path, "code file %s is also an input file");
  // Standard output itself becomes the code file, so the rest of the run writes to stdout whether
  // or not -t was given. Anything printed to stdout from here on lands in the generated code.
  if (freopen(files.code_file_path, "w", stdout) == nullptr)
    report_error_str("could not create %s", files.code_file_path);
  files.code_file = stdout;
  files.code_file_created = 1;
  struct stat created;
  // Asks the open descriptor and not the path, so the identity is that of the file actually
  // opened. If the call fails, `regular` stays false and a failing run leaves the file in place.
  if (fstat(fileno(stdout), &created) == 0) {
    code_file_identity.device = created.st_dev;
    code_file_identity.inode = created.st_ino;
    code_file_identity.regular = S_ISREG(created.st_mode);
  }
}

// Endings cut from the code file name before ".h" is appended.
const char* const HEADER_EXTENSIONS[] = {".c", ".cc", ".cpp", ".cxx", ".C", ".CPP", ".CXX", ".CC"};

char* derived_header_name(const char* code_path) {
  size_t length = strlen(code_path);
  // The three extra bytes hold ".h" and the terminating zero, which is enough even when no ending
  // is cut.
  char* name = static_cast<char*>(allocate_array(static_cast<int>(length) + 3, 1));
  memcpy(name, code_path, length + 1);
  for (const char* ending : HEADER_EXTENSIONS) {
    size_t ending_length = strlen(ending);
    // The comparison is case-sensitive and needs at least one character before the ending. For
    // "scan.cc" the length is 7, ".c" does not match the last two characters, ".cc" matches at
    // offset 4, and the result is "scan.h". A name that is just ".cc" is kept whole and becomes
    // ".cc.h".
    if (length > ending_length && strcmp(name + length - ending_length, ending) == 0) {
      name[length - ending_length] = '\0';
      break;
    }
  }
  strcat(name, ".h");
  return name;
}

void open_header_file() {
  if (options.header_file_path == nullptr) {
    // Without -h both names refer to one stream, so code that closes the header must first check
    // that it is not the code file, or the stream would be closed twice.
    files.header_file = files.code_file;
    return;
  }
  if (options.header_file_path[0] == '\0') {
    // A bare -h takes its name from the code file, so the code path must be settled first. The
    // separate pointer records that this name is on the heap and must be freed, unlike a name that
    // points into argv.
    derived_header_path = derived_header_name(files.code_file_path);
    options.header_file_path = derived_header_path;
  }
  // Done after the name is derived, so that a missing -g picks up the derived name and not the
  // empty option value.
  if (options.include_file_path == nullptr) options.include_file_path = options.header_file_path;
  refuse_input_as_output(options.header_file_path, "header file %s is also an input file");
  files.header_file = fopen(options.header_file_path, "w");
  if (files.header_file == nullptr)
    report_error_str("can't open header file %s", options.header_file_path);
}

void open_backtrack_file() {
  if (!options.opt_backtrack_report) return;
  refuse_input_as_output("lex.backtrack", "backtracking file %s is also an input file");
  files.backtrack_file = fopen("lex.backtrack", "w");
  if (files.backtrack_file == nullptr) report_error("could not create lex.backtrack");
}

// The action file is created by mkstemp: owner-only, never a guessable name.
void open_action_file() {
  const char* directory = options.temp_directory != nullptr ? options.temp_directory : "/tmp";
  std::string name_template = std::string(directory) + "/gormXXXXXX";
  // mkstemp changes the template in place, so the readable form is kept aside.
  const std::string shown = name_template;  // for the message if creation fails
  int fd = mkstemp(&name_template[0]);
  if (fd < 0) report_error_str("can't open temporary action file %s", shown.c_str());
  char* path = copy_string(name_template.c_str());
  // Recorded before fdopen is tried, so that the file can still be found and deleted if that call
  // fails.
  files.action_file_path = path;
  files.action_file = fdopen(fd, "w");
  if (files.action_file == nullptr) {
    // No stream owns the descriptor at this point, so it has to be closed directly.
    close(fd);
    report_error_str("can't open temporary action file %s", path);
  }
}

// Lines and sections count from 1, the rest mostly from 0. start_run calls this before it links
// the classes and allocates the tables; class_count and condition_count are zeroed in start_run
// itself.
void reset_counters() {
  input_line_number = 1;
  section_number = 1;
  rule_count = state_count = dfa_count = 0;
  ec_count = array_growths = epsilon_states = double_epsilon_transitions = 0;
  transition_pairs = set_words = unique_transitions = duplicate_transitions = 0;
  hash_collisions = hash_collisions_saved = equal_dfas = accept_entries = 0;
  backtrack_state_count = 0;
  prototype_count = single_top = proto_head = 0;
  proto_tail = 1;
  template_uses = 0;
  entries_on_line = lines_in_group = 0;
}

// ---------------------------------------------------------------- the end

// Checks a stream's error state and closes it; the first failure ends the
// process. A failing code output takes its partial file with it.
void check_and_close(FILE*& stream, const char* write_message, const char* close_message,
                     void (*before_fatal)() = nullptr) {
  // A null stream was never opened or is already closed. This lets finish_run pass every stream
  // without knowing how far the run got.
  if (stream == nullptr) return;
  const char* failure = nullptr;
  // The flush brings out errors still hidden in the buffer, and ferror catches one from an earlier
  // write. The close is checked as well, because some file systems report a failed write only
  // then.
  if (fflush(stream) != 0 || ferror(stream)) failure = write_message;
  if (failure == nullptr && fclose(stream) != 0) failure = close_message;
  // The stream is taken by reference and cleared before anything is reported, so a later cleanup
  // does not close it again.
  stream = nullptr;
  if (failure == nullptr) return;
  // Has to come before the report, because the report ends the process.
  if (before_fatal != nullptr) before_fatal();
  report_fatal(failure);
}

void remove_code_file() {
  if (!files.code_file_created || !code_file_identity.regular) return;
  // Cleared before the deletion is tried, so a second call returns at once.
  files.code_file_created = 0;
  struct stat now;
  // lstat does not follow links, so a symbolic link at the path is not a regular file here and is
  // left alone. The device and inode must also still match what open_code_file recorded.
  if (lstat(files.code_file_path, &now) != 0 || !S_ISREG(now.st_mode) ||
      now.st_dev != code_file_identity.device || now.st_ino != code_file_identity.inode)
    return;
  if (unlink(files.code_file_path) != 0) report_fatal("error occurred when deleting output file");
}

void close_code_output(int status) {
  // A failed run that created no code file, for instance one with -t, leaves standard output
  // untouched. A successful run goes on in either case, so with -t standard output is checked and
  // closed too.
  if (status != 0 && !files.code_file_created) return;
  // A local copy, because check_and_close sets the pointer it is given to null and stdout itself
  // must not be changed.
  FILE* code = stdout;
  check_and_close(code, "error occurred when writing output file",
                  "error occurred when closing output file", remove_code_file);
  files.code_file = nullptr;
  // Without -h the header shares the stream just closed, so its pointer has to be dropped as well.
  if (files.header_file == stdout) files.header_file = nullptr;
  if (status != 0) remove_code_file();
}

void write_backtrack_summary() {
  if (!options.opt_backtrack_report || files.backtrack_file == nullptr) return;
  // The count is given only for full and fast tables; with compressed tables any nonzero count
  // gives the same fixed sentence.
  if (backtrack_state_count == 0)
    fprintf(files.backtrack_file, "No backtracking.\n");
  else if (options.opt_full_table || options.opt_fast_table)
    fprintf(files.backtrack_file, "%d backtracking (non-accepting) states.\n",
            backtrack_state_count);
  else
    fprintf(files.backtrack_file, "Compressed tables always backtrack.\n");
  check_and_close(files.backtrack_file, "error occurred when writing backtracking file",
                  "error occurred when closing backtracking file");
}

}  // namespace

// ------------------------------------------------------------ interface

void print_usage(int status) {
  fprintf(error_stream, "Syntax  :  gorm  [options...] inp_file\n");
  fprintf(error_stream, "Function: scanner generator for table-driven lexical analysers C/C++  V%s\n",
          VERSION_TEXT);
  for (const char* line : USAGE_LINES) fputs(line, error_stream);
  end_process(status);
}

// Takes a run from the command line to open files and empty tables. The order matters: options
// come before any file is opened, so a refused command line leaves nothing behind, and the code
// file comes before the header, which may share its stream or derive its name.
void start_run(int argc, char** argv) {
  options = GeneratorOptions{};
  compression_option_seen = 0;
  syntax_error_seen = 0;
  bar_action_seen = 0;
  CHAR_SET_SIZE = CHAR_SET_MAX;
  error_stream = stderr;
  free(run_start_text);
  run_start_text = current_time_text();
  if (argc > 0 && argv[0] != nullptr) invoked_name = argv[0];

  int first_file = scan_options(argc, argv);
  // Both values must be set before open_code_file, which compares its path with these inputs. For
  // "gorm -b scan.l" argc is 3 and first_file is 2, which leaves one input.
  remaining_input_count = argc - first_file;
  remaining_input_files = argv + first_file;

  if (!options.opt_to_stdout) {
    open_code_file();
  } else {
    files.code_file = stdout;
  }
  // Null stands for no file named on the command line.
  open_spec_input(remaining_input_count > 0 ? remaining_input_files[0] : nullptr);

  files.header_skeleton_file = fopen(options.header_skeleton_path, "r");
  if (files.header_skeleton_file == nullptr)
    report_error_str("can't open skeleton header file %s", options.header_skeleton_path);
  open_header_file();
  open_backtrack_file();

  class_count = 0;
  condition_count = 0;
  files.skeleton_file = fopen(options.skeleton_path, "r");
  if (files.skeleton_file == nullptr)
    report_error_str("can't open skeleton file %s", options.skeleton_path);
  // Opened last of the files, so a failure to open one of the others leaves no temporary file to
  // delete.
  open_action_file();

  reset_counters();
  link_initial_ecs();
  allocate_tables();
}

// Arrays allocated with the same capacity are parallel, indexed by the same state, rule, condition
// or class. Code that enlarges one must enlarge the whole group, and a new array of a group
// belongs here with the others.
void allocate_tables() {
  state_capacity = INITIAL_STATE_CAPACITY;
  allocate_table(lowest_state, state_capacity);
  allocate_table(highest_state, state_capacity);
  allocate_table(final_state, state_capacity);
  allocate_table(transition_symbol, state_capacity);
  allocate_table(out1, state_capacity);
  allocate_table(out2, state_capacity);
  allocate_table(accept_number, state_capacity);
  allocate_table(rule_of_state, state_capacity);
  allocate_table(state_kind, state_capacity);

  rule_capacity = INITIAL_RULE_CAPACITY;
  allocate_table(rule_kind, rule_capacity);
  allocate_table(rule_line, rule_capacity);

  condition_capacity = INITIAL_CONDITION_CAPACITY;
  allocate_table(condition_name, condition_capacity);
  allocate_table(start_machine, condition_capacity);
  allocate_table(bol_start_machine, condition_capacity);
  allocate_table(is_exclusive, condition_capacity);
  allocate_table(has_eof_rule, condition_capacity);
  allocate_table(rule_conditions, condition_capacity);

  class_capacity = INITIAL_CLASS_CAPACITY;
  allocate_table(class_start, class_capacity);
  allocate_table(class_length, class_capacity);
  allocate_table(class_negated, class_capacity);
  pool_capacity = INITIAL_POOL_CAPACITY;
  allocate_table(class_pool, pool_capacity);

  // Only the starting size is set here; no table is allocated for it in this function.
  closure_capacity = INITIAL_CLOSURE_CAPACITY;

  next_check_capacity = INITIAL_NEXT_CHECK_CAPACITY;
  // These two are read as pairs at the same index, so they share one capacity.
  allocate_table(next_entries, next_check_capacity);
  allocate_table(check_entries, next_check_capacity);
  template_capacity = INITIAL_TEMPLATE_CAPACITY;
  allocate_table(template_rows, template_capacity);

  dfa_capacity = INITIAL_DFA_CAPACITY;
  allocate_table(row_base, dfa_capacity);
  allocate_table(row_default, dfa_capacity);
  allocate_table(set_size, dfa_capacity);
  allocate_table(accept_count, dfa_capacity);
  allocate_table(set_hash, dfa_capacity);
  allocate_table(nfa_set, dfa_capacity);
  allocate_table(accept, dfa_capacity);
}

namespace {
// The guard of a separate header: the last path component with every
// character other than a letter or digit written as "_", at most 31 long.
void write_header_guard() {
  // Room for 31 characters and the terminating zero.
  char guard[32];
  int length = 0;
  for (const char* p = options.header_file_path; *p; ++p) {
    char c = *p;
    if (c == '/') {
      // Every slash starts the name again, so only the last component remains: "out/my-scan.h"
      // gives my_scan_h and the macro GORM_HEADER_my_scan_h.
      length = 0;
      continue;
    }
    bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    // Characters beyond the limit are dropped but the loop goes on, because a later slash may
    // still start a new component.
    if (length < 31) guard[length++] = keep ? c : '_';
  }
  guard[length] = '\0';
  fprintf(files.header_file, "#ifndef GORM_HEADER_%s\n", guard);
  fprintf(files.header_file, "#define GORM_HEADER_%s\n", guard);
}
}  // namespace

void read_specification() {
  // Set by -h, and by now open_header_file has replaced an empty value with the derived name, so
  // write_header_guard has a real path to work on.
  bool separate_header = options.header_file_path != nullptr;
  if (separate_header) write_header_guard();
  // Written ahead of the copied skeleton section, so that the definition is in effect for
  // everything after it in the code file.
  if (options.opt_debug_scanner) fprintf(files.code_file, "#define GORM_DEBUG\n");
  fprintf(files.code_file, "#define YY_CHAR %s\n", "unsigned char");
  copy_code_skeleton_section();
  emit_line_directive(files.code_file);
  // A nonzero result means that parsing was given up. Syntax errors noted in syntax_error_seen are
  // handled separately by run_generator.
  if (parse_specification() != 0) {
    report_located("fatal parse error");
    finish_run(1);
  }
  finish_equivalence_classes();
  emit_line_directive(files.header_file);
  if (separate_header) fprintf(files.header_file, "#endif\n");
  copy_header_skeleton_section();
}

// A directive value of 1 forces the feature on, 2 forces it off, and any other value keeps what
// was already found. It must run after the specification is read, when the directives are known,
// and before the tables are built.
void resolve_derived_switches() {
  if (options.yymore_directive == 1) options.uses_yymore = 1;
  if (options.yymore_directive == 2) options.uses_yymore = 0;
  if (options.reject_directive == 1) options.uses_reject = 1;
  if (options.reject_directive == 2) options.uses_reject = 0;
  // Reported before variable trailing context switches uses_reject on below, so such a rule gets
  // its own line and not the REJECT line as well.
  if (options.opt_performance_report) {
    if (options.opt_interactive)
      fprintf(error_stream, "-I (interactive) entails a minor performance penalty\n");
    if (options.uses_yymore)
      fprintf(error_stream, "yymore() entails a minor performance penalty\n");
    if (options.uses_reject) fprintf(error_stream, "REJECT entails a large performance penalty\n");
    if (options.has_variable_trailing_context)
      fprintf(error_stream, "Variable trailing context rules entail a large performance penalty\n");
  }
  // Remembers that REJECT was wanted for its own sake before the next line can set the same switch
  // for another reason. With only variable trailing context and -f, reject_in_actions is not set
  // here, and the message names the trailing context.
  if (options.uses_reject) options.reject_in_actions = 1;
  if (options.has_variable_trailing_context) options.uses_reject = 1;
  if ((options.opt_full_table || options.opt_fast_table) && options.uses_reject)
    report_error(options.reject_in_actions
                     ? "REJECT cannot be used with -f or -F"
                     : "variable trailing context rules cannot be used with -f or -F");
}

// Closes inputs and side files first, then the code output, then writes the reports. It serves
// failed runs too, so each step accepts a file that was never opened.
void finish_run(int status) {
  check_and_close(files.skeleton_file, "error occurred when writing skeleton file",
                  "error occurred when closing skeleton file");
  check_and_close(files.header_skeleton_file, "error occurred when writing header skeleton file",
                  "error occurred when closing haeder skeleton file");
  check_and_close(files.action_file, "error occurred when writing temporary action file",
                  "error occurred when closing temporary action file");
  // A header that shares the code stream is left for close_code_output.
  if (files.header_file != files.code_file && files.header_file != stdout)
    check_and_close(files.header_file, "error occurred when writing header file",
                    "error occurred when closing header file");
  if (files.action_file_path != nullptr) {
    char* path = files.action_file_path;
    // Forgotten before the deletion is tried, so that cleanup after a failure does not delete or
    // free it a second time. The result of unlink is kept until the path has been freed, since the
    // report does not come back.
    files.action_file_path = nullptr;
    bool deleted = unlink(path) == 0;
    free(path);
    if (!deleted) report_fatal("error occurred when deleting temporary action file");
  }
  // A successful run is only successful if its code output was written in
  // full, so the code output is checked and closed in both cases.
  close_code_output(status);
  write_backtrack_summary();
  if (options.opt_statistics) write_statistics();
  end_process(status);
}

// The -v report: the options in force and how far each table grew.
void write_statistics() {
  FILE* out = error_stream;
  fprintf(out, "%s version %s usage statistics:\n", invoked_name, VERSION_TEXT);
  // current_time_text returns heap text that the caller frees.
  char* end_text = current_time_text();
  fprintf(out, "  started at %s, finished at %s\n", run_start_text ? run_start_text : "",
          end_text);
  free(end_text);

  fprintf(out, "  scanner options: -");
  // Pairs each switch with its option letter, so the line reads like a command line. L is
  // inverted: it is shown when line directives are off.
  const struct {
    bool on;
    char letter;
  } switches[] = {
      {options.opt_backtrack_report != 0, 'b'},  {options.opt_debug_scanner != 0, 'd'},
      {options.opt_interactive != 0, 'I'},       {options.opt_case_insensitive != 0, 'i'},
      {options.opt_line_directives == 0, 'L'},   {options.opt_performance_report != 0, 'p'},
      {options.opt_suppress_default_echo != 0, 's'}, {options.opt_to_stdout != 0, 't'},
      {options.opt_trace != 0, 'T'},             {options.opt_statistics != 0, 'v'},
      {CHAR_SET_SIZE == 256, '8'},
  };
  for (const auto& s : switches)
    if (s.on) fputc(s.letter, out);
  fprintf(out, " -C");
  if (options.opt_full_table) fputc('f', out);
  if (options.opt_fast_table) fputc('F', out);
  if (options.opt_equiv_classes) fputc('e', out);
  if (options.opt_meta_equiv_classes) fputc('m', out);
  if (options.code_file_option != nullptr) fprintf(out, " -o%s", options.code_file_option);
  if (options.header_file_path != nullptr) {
    fprintf(out, " -h%s", options.header_file_path);
    // The -g name is shown only when it differs from the header name, because open_header_file
    // copies the header name into it when -g is missing.
    if (options.include_file_path != nullptr &&
        strcmp(options.include_file_path, options.header_file_path) != 0)
      fprintf(out, " -g%s", options.include_file_path);
  }
  if (options.skeleton_path != nullptr && strcmp(options.skeleton_path, DEFAULT_SKELETON_PATH))
    fprintf(out, " -S%s", options.skeleton_path);
  if (options.header_skeleton_path != nullptr &&
      strcmp(options.header_skeleton_path, DEFAULT_HEADER_SKELETON_PATH))
    fprintf(out, " -H%s", options.header_skeleton_path);
  fputc('\n', out);

  fprintf(out, "  %d/%d NFA states\n", state_count, state_capacity);
  fprintf(out, "  %d/%d DFA states (%d words)\n", dfa_count, dfa_capacity, set_words);
  // The default rule is not counted; a run that ended before it was added
  // has no rules at all rather than minus one.
  fprintf(out, "  %d rules\n", rule_count > 0 ? rule_count - 1 : 0);
  if (backtrack_state_count == 0)
    fprintf(out, "  No backtracking\n");
  else if (options.opt_full_table || options.opt_fast_table)
    fprintf(out, "  %d backtracking (non-accepting) states\n", backtrack_state_count);
  else
    fprintf(out, "  compressed tables always backtrack\n");
  if (options.beginning_of_line_used) fprintf(out, "  Beginning-of-line patterns used\n");
  fprintf(out, "  %d/%d start conditions\n", condition_count, condition_capacity);
  fprintf(out, "  %d epsilon states, %d double epsilon states\n", epsilon_states,
          double_epsilon_transitions);
  // Guards the lookup below, which reads the class at index class_count. The words used are where
  // that last class starts plus its length: a start of 40 and a length of 5 give 45.
  if (class_count == 0)
    fprintf(out, "  no character classes\n");
  else
    fprintf(out, "  %d/%d character classes needed %d/%d words of storage, %d reused\n",
            class_count, class_capacity, class_start[class_count] + class_length[class_count],
            pool_capacity, class_reuses);
  fprintf(out, "  %d state/nextstate pairs created\n", transition_pairs);
  fprintf(out, "  %d/%d unique/duplicate transitions\n", unique_transitions,
          duplicate_transitions);

  int total;
  if (options.opt_full_table) {
    // A full table has one entry for each state and class: 50 states and 20 classes make 1000.
    total = dfa_count * ec_count;
    fprintf(out, "  %d table entries\n", total);
  } else {
    // Doubled because the rows are a base and default pair and the entries a next and check pair.
    // With 50 states, 3 templates and a table_end of 400 the total is 2 * 453 = 906.
    total = 2 * (dfa_count + template_count + table_end);
    fprintf(out, "  %d/%d base-def entries created\n", dfa_count + template_count, dfa_capacity);
    fprintf(out, "  %d/%d (peak %d) nxt-chk entries created\n", table_end, next_check_capacity,
            next_check_peak);
    fprintf(out, "  %d/%d (peak %d) template nxt-chk entries created\n",
            template_count * meta_class_count, template_capacity, template_count * ec_count);
    fprintf(out, "  %d empty table entries\n", empty_table_entries);
    fprintf(out, "  %d protos created\n", prototype_count);
    fprintf(out, "  %d templates created, %d uses\n", template_count, template_uses);
  }
  if (options.opt_equiv_classes) {
    // The class map needs one entry per character, and the meta class map below one per
    // equivalence class.
    total += CHAR_SET_SIZE;
    fprintf(out, "  %d/%d equivalence classes created\n", ec_count, CHAR_SET_SIZE);
  }
  if (options.opt_meta_equiv_classes) {
    total += ec_count;
    fprintf(out, "  %d/%d meta-equivalence classes created\n", meta_class_count, CHAR_SET_SIZE);
  }
  fprintf(out, "  %d (%d saved) hash collisions, %d DFAs equal\n", hash_collisions,
          hash_collisions_saved, equal_dfas);
  fprintf(out, "  %d sets of reallocations needed\n", array_growths);
  fprintf(out, "  %d total table entries needed\n", total);
}

// Has no return statement: each path ends in finish_run, which ends the process with the status.
int run_generator(int argc, char** argv) {
  start_run(argc, argv);
  read_specification();
  // Parsing can reach the end with syntax errors noted along the way. Stopping here keeps the
  // automaton from being built from a faulty specification, and status 1 removes the code file.
  if (syntax_error_seen) finish_run(1);
  resolve_derived_switches();
  build_dfa();
  assemble_output();
  finish_run(0);
}

// ------------------------------------------------------------ reset

// The driver's part of reset_run_state: the streams the run left open are
// closed (a run that ended early, or by a fatal report, still holds some),
// the temporary action file is deleted, and the options and file set are as
// before the first run.
void reset_driver_state() {
  FILE** streams[] = {&files.skeleton_file, &files.header_skeleton_file, &files.action_file,
                      &files.backtrack_file};
  for (FILE** stream : streams)
    if (*stream != nullptr) fclose(*stream);
  // The header is closed only when it has a stream of its own; standard output stays open.
  if (files.header_file != nullptr && files.header_file != files.code_file &&
      files.header_file != stdout)
    fclose(files.header_file);
  if (files.action_file_path != nullptr) {
    unlink(files.action_file_path);
    free(files.action_file_path);
  }
  files = OutputFiles{};
  // Null unless the name was derived, and free accepts null. options.header_file_path may still
  // point at this text, so the options are cleared right after.
  free(derived_header_path);
  derived_header_path = nullptr;
  free(run_start_text);
  run_start_text = nullptr;
  options = GeneratorOptions{};
  compression_option_seen = 0;
  code_file_identity = FileIdentity{};
  CHAR_SET_SIZE = CHAR_SET_MAX;
  invoked_name = "gorm";
  error_stream = stderr;
  array_growths = 0;
}

// Brings each part back to its starting state so that another run can follow in the same process.
// A part that gains state lasting beyond a run needs its reset called from here.
void reset_run_state() {
  reset_driver_state();
  reset_spec_scanner();
  reset_token_reader();
  reset_parser_state();
  reset_symbol_tables();
  reset_class_store();
  reset_equivalence_classes();
  reset_nfa_store();
  reset_dfa_store();
  reset_table_store();
  reset_array_writer();
  reset_table_generators();
  reset_code_writer();
  reset_skeleton_state();
}
