// The run sequence of the generator over one run object: the command line,
// the opening and naming of every file, the read-in framing, the merged
// switches, the subset construction, the output, and the end of the run,
// whichever way it ends. Interface: run_generator, Run::read_context.
#include "driver/run.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "driver/misc.h"
#include "driver/skeleton_paths.h"

// note [Early ends]
// Every end of a run leaves through run_generator, which catches what the
// stages throw and ends the run as the report asks:
// - a user error (RunFailure::USER_ERROR) writes "<program>: <message>" and
//   finishes the run with status 1 (finish_run: the streams checked and
//   closed, the temporary action file deleted, the outputs written under
//   temporary names removed, the -b summary and the -v report written);
// - RunExit ends with its status: at once when the words are still being
//   read (the usage text), else through finish_run like a user error;
// - a fatal report (FATAL_ERROR, SCANNER_FATAL), also one made while a run
//   is finished, writes its text and abandons the run: every stream still
//   open is flushed and closed as the process's exit would leave it, and
//   every temporary file is removed (the action file and the outputs written
//   under temporary names; what went directly to a device, a FIFO or
//   standard output stays as far as it was written).
// Only a run that reaches the end of finish_run with status 0 renames its
// outputs over their final names (see note [Safe outputs] in
// driver/outputs.cc): a failed run never creates or changes a final name.
// The -v report of a run that ended early shows the stores as far as the
// run had come: capacities only once every file was open (the stores were
// sized then), the header's typed name until it was named, and equivalence
// classes forced by a %t table only once the classes were numbered.

ReadContext Run::read_context() {
  return ReadContext{reader, machines, facts, writer.skeleton, command_line, outputs, diag};
}

namespace {

// ---------------------------------------------------------------- files

// An output must never be written over one of the run's inputs: a run that
// would truncate its own specification or skeleton ends before opening it.
void refuse_input_as_output(const CommandLine& command_line, const char* path, const char* format) {
  struct stat out;
  if (stat(path, &out) != 0 || !S_ISREG(out.st_mode)) return;
  auto same = [&out](const struct stat& in) {
    return in.st_dev == out.st_dev && in.st_ino == out.st_ino;
  };
  struct stat in;
  for (const char* file : command_line.spec_files)
    if (stat(file, &in) == 0 && same(in)) report_error_str(format, path);
  if (command_line.spec_files.empty() && fstat(STDIN_FILENO, &in) == 0 && same(in))
    report_error_str(format, path);
  if (stat(command_line.skeleton_path, &in) == 0 && same(in)) report_error_str(format, path);
  if (stat(command_line.header_skeleton_path, &in) == 0 && same(in)) report_error_str(format, path);
}

// Two outputs must never be one file: each would truncate or replace what
// the other wrote. The check is made before any output is opened.
void refuse_shared_outputs(const CommandLine& command_line) {
  const char* code = command_line.opt_to_stdout ? nullptr : command_line.code_file_path;
  const char* header = command_line.header_file_path;
  const char* backtrack = command_line.opt_backtrack_report ? "lex.backtrack" : nullptr;
  if (code != nullptr && header != nullptr && same_output_file(code, header))
    report_error_str("header file %s is also the code file", header);
  if (code != nullptr && backtrack != nullptr && same_output_file(code, backtrack))
    report_error_str("backtracking file %s is also the code file", backtrack);
  if (header != nullptr && backtrack != nullptr && same_output_file(header, backtrack))
    report_error_str("backtracking file %s is also the header file", backtrack);
}

// The code file is a stream of the run's own, so that runs in different
// threads never share one. Every output is opened as note [Safe outputs]
// (driver/outputs.cc) says.
void open_code_file(const CommandLine& command_line, OutputFiles& outputs) {
  const char* path = command_line.code_file_path;
  refuse_input_as_output(command_line, path, "code file %s is also an input file");
  outputs.code_file = open_output_file(path, outputs.code_temporary);
  if (outputs.code_file == nullptr) report_error_str("could not create %s", path);
}

void open_header_file(const CommandLine& command_line, OutputFiles& outputs) {
  const char* path = command_line.header_file_path;
  if (path == nullptr) {
    outputs.header_file = outputs.code_file;
    return;
  }
  refuse_input_as_output(command_line, path, "header file %s is also an input file");
  outputs.header_file = open_output_file(path, outputs.header_temporary);
  if (outputs.header_file == nullptr) report_error_str("can't open header file %s", path);
}

void open_backtrack_file(const CommandLine& command_line, OutputFiles& outputs) {
  if (!command_line.opt_backtrack_report) return;
  refuse_input_as_output(command_line, "lex.backtrack",
                         "backtracking file %s is also an input file");
  outputs.backtrack_file = open_output_file("lex.backtrack", outputs.backtrack_temporary);
  if (outputs.backtrack_file == nullptr) report_error("could not create lex.backtrack");
}

// The action file is created by mkstemp: owner-only, never a guessable name.
void open_action_file(const CommandLine& command_line, OutputFiles& outputs) {
  const char* directory =
      command_line.temp_directory != nullptr ? command_line.temp_directory : "/tmp";
  std::string name_template = std::string(directory) + "/gormXXXXXX";
  int fd = create_temporary_file(name_template, outputs.action_file_name);
  if (fd < 0) report_error_str("can't open temporary action file %s", name_template.c_str());
  outputs.action_file = fdopen(fd, "w");
  if (outputs.action_file == nullptr) {
    close(fd);
    report_error_str("can't open temporary action file %s", outputs.action_file_name.path.c_str());
  }
}

// Whether standard input is open. With descriptor 0 closed, the first file
// the run opens would get it, and reading "standard input" would read that
// file; so this is asked before the run opens anything.
bool standard_input_open() { return fcntl(STDIN_FILENO, F_GETFD) != -1 || errno != EBADF; }

// The first specification file, or standard input when none is named.
void open_first_input(Run& run, bool stdin_open) {
  SpecScanner& scanner = run.reader.scanner;
  if (scanner.remaining_input_count == 0 && !stdin_open) report_error("standard input is not open");
  open_spec_input(run.reader,
                  scanner.remaining_input_count > 0 ? scanner.remaining_input_files[0] : nullptr);
}

// Opens every file of the run in the order their messages have always come
// in, then gives the stores their start: the equivalence lists linked.
void open_files(Run& run) {
  const CommandLine& command_line = run.command_line;
  OutputFiles& outputs = run.outputs;
  SpecScanner& scanner = run.reader.scanner;
  scanner.remaining_input_files = command_line.spec_files.data();
  scanner.remaining_input_count = static_cast<int>(command_line.spec_files.size());
  bool stdin_open = standard_input_open();

  refuse_shared_outputs(command_line);
  if (!command_line.opt_to_stdout)
    open_code_file(command_line, outputs);
  else
    outputs.code_file = stdout;
  run.writer.arrays.out = run.writer.code.out = outputs.code_file;
  run.writer.skeleton.message_stream = run.diag.stream;
  open_first_input(run, stdin_open);

  outputs.header_skeleton_file = fopen(command_line.header_skeleton_path, "r");
  if (outputs.header_skeleton_file == nullptr)
    report_error_str("can't open skeleton header file %s", command_line.header_skeleton_path);
  run.stage = Run::HEADER_NAMED;
  open_header_file(command_line, outputs);
  open_backtrack_file(command_line, outputs);

  outputs.skeleton_file = fopen(command_line.skeleton_path, "r");
  if (outputs.skeleton_file == nullptr)
    report_error_str("can't open skeleton file %s", command_line.skeleton_path);
  open_action_file(command_line, outputs);

  link_initial_ecs(run.machines.ecs, command_line.opt_equiv_classes != 0);
  run.stage = Run::READING;
}

// ------------------------------------------------------------ the run

// The guard of a separate header: the last path component with every
// character other than a letter or digit written as "_", at most 31 long.
void write_header_guard(const char* header_path, FILE* header) {
  char guard[32];
  int length = 0;
  for (const char* p = header_path; *p; ++p) {
    char c = *p;
    if (c == '/') {
      length = 0;
      continue;
    }
    bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (length < 31) guard[length++] = keep ? c : '_';
  }
  guard[length] = '\0';
  fprintf(header, "#ifndef GORM_HEADER_%s\n", guard);
  fprintf(header, "#define GORM_HEADER_%s\n", guard);
}

// note [Code file start]
// The code file begins with what depends on the whole definitions section,
// in this order: the %top blocks (before anything gorm writes), the driver's
// defines, the scanner's name define, the %define lines, the option macros,
// the first code-skeleton section and the interface section of the header
// skeleton (see note [Interface section] in writer/skel.cc), so that the
// definitions section's code, which follows, may use the interface. A
// separate header gets the option macros and the interface section too. So
// while that section is read,
// everything written to the code file (and to a header that is the code
// file) goes to a memory stream instead (hold_code_file), and when the
// section ends at its "%%" the start is written, then the held text
// (start_code_file). A run that fails before that point writes nothing to
// the code file: the held text is dropped on every way out of the run.

// note [Files named by options]
// An %option may name the run's files differently from the command line.
// The code file is held while the definitions are read (note [Code file
// start]), so when outfile= names another one at the end of the section, the
// new file is opened and the one made for the command line's name is given up
// unwritten (its temporary name removed). A header named by header-file= is
// opened where the option stands, before any text for the header. With
// backup, lex.backtrack is opened at the end of the section; it is written
// only later. Each new name goes through the same checks as the command
// line's (an input or another output refused).

// The code file an outfile= option names, in place of the held one.
void follow_code_file_option(Run& run, const char* opened_path) {
  const CommandLine& command_line = run.command_line;
  OutputFiles& outputs = run.outputs;
  const char* path = command_line.code_file_path;
  if (command_line.opt_to_stdout || strcmp(path, opened_path) == 0) return;
  refuse_shared_outputs(command_line);
  refuse_input_as_output(command_line, path, "code file %s is also an input file");
  TemporaryFile temporary;
  FILE* file = open_output_file(path, temporary);
  if (file == nullptr) report_error_str("could not create %s", path);
  fclose(outputs.held_code_file);
  remove_temporary_file(outputs.code_temporary);
  outputs.code_temporary = temporary;
  outputs.held_code_file = run.writer.arrays.out = run.writer.code.out = file;
}

// The switches and files after the %option lines are merged in.
void settle_specification_options(Run& run) {
  std::string opened_code_path = run.command_line.code_file_path;
  int equiv_classes = run.command_line.opt_equiv_classes;
  apply_specification_options(run.command_line, run.facts.options);
  // No character class is read before this point, so the classes start
  // afresh when an option turned the equivalence classes on or off.
  if (run.command_line.opt_equiv_classes != equiv_classes)
    link_initial_ecs(run.machines.ecs, run.command_line.opt_equiv_classes != 0);
  follow_code_file_option(run, opened_code_path.c_str());
  if (run.command_line.opt_backtrack_report && run.outputs.backtrack_file == nullptr) {
    refuse_shared_outputs(run.command_line);
    open_backtrack_file(run.command_line, run.outputs);
  }
}

// The header a header-file= option names (no -h was given).
void open_option_header(Run& run) {
  CommandLine& command_line = run.command_line;
  const char* path = run.facts.options.header_file.c_str();
  command_line.header_file_option = command_line.header_file_path = path;
  if (command_line.include_file_option == nullptr) command_line.include_file_path = path;
  refuse_shared_outputs(command_line);
  open_header_file(command_line, run.outputs);
  write_header_guard(path, run.outputs.header_file);
}

// The start of the code file, then the text held while section 1 was read.
void start_code_file(Run& run) {
  OutputFiles& outputs = run.outputs;
  if (outputs.held_code_file == nullptr) return;
  release_code_file(outputs);
  const CommandLine& settings = run.command_line;
  FILE* code = outputs.code_file;
  fwrite(run.reader.top_code.data(), 1, run.reader.top_code.size(), code);
  SkeletonCopier& skeleton = run.writer.skeleton;
  if (settings.opt_debug_scanner) fprintf(code, "#define GORM_DEBUG\n");
  fprintf(code, "#define YY_CHAR %s\n", "unsigned char");
  fprintf(code, "#define YY_%s_GORM_SCANNER\n", skeleton.scanner_name);
  fputs(skeleton.define_lines.c_str(), code);
  write_option_macros(code, settings, skeleton);
  if (outputs.header_file != code) write_option_macros(outputs.header_file, settings, skeleton);
  copy_code_skeleton_section(skeleton, settings, outputs);
  copy_interface_section(skeleton, settings, outputs);
  fwrite(outputs.definitions_text, 1, outputs.definitions_size, code);
  drop_held_code(outputs);
}

// Sections 1 and 2 of the specification, framed by the first skeleton
// sections of the code and the header file. A parse that cannot go on ends
// the run here.
void read_specification(Run& run) {
  const CommandLine& command_line = run.command_line;
  OutputFiles& outputs = run.outputs;
  if (command_line.header_file_path != nullptr)
    write_header_guard(command_line.header_file_path, outputs.header_file);
  hold_code_file(outputs);
  emit_line_directive(outputs.code_file, command_line, run.reader.position);
  ReadContext context = run.read_context();
  run.reader.options_read = [&run] { settle_specification_options(run); };
  run.reader.header_file_named = [&run] { open_option_header(run); };
  run.reader.definitions_read = [&run] { start_code_file(run); };
  int parsed = parse_specification(context);
  // Section 1 that ends with the input has no "%%": a syntax error was
  // reported and the run fails with the held text dropped.
  if (!run.reader.syntax_error_seen) start_code_file(run);
  if (parsed != 0) {
    report_located(run.diag, run.reader.position, "fatal parse error");
    throw RunExit{1};
  }
  finish_equivalence_classes(run.machines.ecs, run.machines.classes,
                             command_line.opt_equiv_classes != 0);
  run.stage = Run::CLASSES_NUMBERED;
  emit_line_directive(outputs.header_file, command_line, run.reader.position);
  if (command_line.header_file_path != nullptr) fprintf(outputs.header_file, "#endif\n");
  copy_header_skeleton_section(run.writer.skeleton, command_line, outputs);
}

std::string time_text() {
  char* text = current_time_text();
  std::string copy = text;
  free(text);
  return copy;
}

// The run from its words to the end of the code file; every early end throws.
void generate(Run& run, const std::vector<std::string>& words) {
  run.start_time_text = time_text();
  run.words = words;
  parse_command_line_into(run.command_line, run.words, run.diag);
  if (run.command_line.opt_statistics) {
    start_progress(run.progress, run.diag.stream, run.diag.program_name);
    run.dfa.progress = &run.progress;
  }
  locate_skeletons(run.command_line);
  run.stage = Run::OPENING_FILES;
  open_files(run);
  read_specification(run);
  if (run.reader.syntax_error_seen) throw RunExit{1};

  run.switches = merge_switches(run.command_line, run.facts, run.diag);
  Machines& machines = run.machines;
  DfaInputs inputs{machines.nfa,   machines.classes, machines.ecs, run.reader.conditions,
                   machines.rules, run.switches,     run.diag,     run.outputs.backtrack_file};
  build_dfa(inputs, run.dfa, run.tables, run.writer.arrays);
  if (run.switches.opt_equiv_classes)
    fold_equivalence_classes(machines.ecs, run.switches.opt_case_insensitive != 0);
  reopen_action_file_for_reading(run.outputs);
  ScannerSource source{run.switches,
                       machines.ecs,
                       machines.rules,
                       run.reader.conditions,
                       run.reader.position,
                       run.dfa,
                       run.tables,
                       run.outputs,
                       run.diag};
  assemble_output(source, run.writer);
  ReadContext context = run.read_context();
  copy_user_code(context);
}

// ---------------------------------------------------------------- the end

// Checks a stream's error state and closes it; returns the failure message,
// or nullptr when the stream was written and closed without error.
const char* close_checked(FILE*& stream, const char* write_message, const char* close_message) {
  if (stream == nullptr) return nullptr;
  const char* failure = nullptr;
  if (fflush(stream) != 0 || ferror(stream)) failure = write_message;
  if (fclose(stream) != 0 && failure == nullptr) failure = close_message;
  stream = nullptr;
  return failure;
}

void check_and_close(FILE*& stream, const char* write_message, const char* close_message) {
  if (const char* failure = close_checked(stream, write_message, close_message))
    report_fatal(failure);
}

// A successful run is only successful if its code output was written in
// full, so a code file is checked in both cases (a failure is fatal, and
// abandoning the run removes the partial file). Standard output (-t) is the
// caller's: it is flushed and checked, never closed, and a failed run leaves
// it as far as it got.
void close_code_output(OutputFiles& outputs, int status) {
  if (status != 0 && outputs.code_file == stdout) return;
  // Without -h the header is the code stream itself: it goes with it.
  if (outputs.header_file == outputs.code_file) outputs.header_file = nullptr;
  const char* write_message = "error occurred when writing output file";
  if (outputs.code_file == stdout) {
    outputs.code_file = nullptr;
    if (fflush(stdout) != 0 || ferror(stdout)) report_fatal(write_message);
  } else {
    check_and_close(outputs.code_file, write_message, "error occurred when closing output file");
  }
}

// The end of the outputs written under temporary names: renamed over their
// final names when the run succeeded, the code file last (a build that sees
// a new code file finds its header new too); removed when it failed.
void settle_outputs(OutputFiles& outputs, int status) {
  if (status != 0) {
    remove_temporary_file(outputs.header_temporary);
    remove_temporary_file(outputs.backtrack_temporary);
    if (!remove_temporary_file(outputs.code_temporary))
      report_fatal("error occurred when deleting output file");
    return;
  }
  if (!commit_temporary_file(outputs.header_temporary))
    report_fatal("error occurred when renaming header file");
  if (!commit_temporary_file(outputs.backtrack_temporary))
    report_fatal("error occurred when renaming backtracking file");
  if (!commit_temporary_file(outputs.code_temporary))
    report_fatal("error occurred when renaming output file");
}

void write_backtrack_summary(const Run& run, FILE*& backtrack_file) {
  const CommandLine& command_line = run.command_line;
  if (!command_line.opt_backtrack_report || backtrack_file == nullptr) return;
  int states = run.dfa.backtrack_state_count;
  if (states == 0)
    fprintf(backtrack_file, "No backtracking.\n");
  else if (command_line.opt_full_table || command_line.opt_fast_table || command_line.opt_code)
    fprintf(backtrack_file, "%d backtracking (non-accepting) states.\n", states);
  else
    fprintf(backtrack_file, "Compressed tables always backtrack.\n");
  check_and_close(backtrack_file, "error occurred when writing backtracking file",
                  "error occurred when closing backtracking file");
}

// The end of a run that got to its end or failed with a user error; a
// failure on the way is a fatal report that stops the remaining steps.
int finish_run(Run& run, int status) {
  OutputFiles& outputs = run.outputs;
  drop_held_code(outputs);
  check_and_close(outputs.skeleton_file, "error occurred when writing skeleton file",
                  "error occurred when closing skeleton file");
  check_and_close(outputs.header_skeleton_file, "error occurred when writing header skeleton file",
                  "error occurred when closing haeder skeleton file");
  check_and_close(outputs.action_file, "error occurred when writing temporary action file",
                  "error occurred when closing temporary action file");
  if (outputs.header_file != outputs.code_file && outputs.header_file != stdout)
    check_and_close(outputs.header_file, "error occurred when writing header file",
                    "error occurred when closing header file");
  if (!remove_temporary_file(outputs.action_file_name))
    report_fatal("error occurred when deleting temporary action file");
  close_code_output(outputs, status);
  write_backtrack_summary(run, outputs.backtrack_file);
  settle_outputs(outputs, status);
  if (run.command_line.opt_statistics) write_statistics(run);
  // A failed run's code on standard output is as far as it got.
  if (outputs.code_file == stdout) {
    fflush(stdout);
    outputs.code_file = nullptr;
  }
  if (outputs.header_file == stdout) outputs.header_file = nullptr;
  return status;
}

void close_quietly(FILE*& stream) {
  if (stream != nullptr) fclose(stream);
  stream = nullptr;
}

// The end of a run after a fatal report: no checks and no summaries. The
// streams are flushed and closed, the newest first as the process's exit
// did, so that outputs sharing a file end as they always have; then every
// temporary file goes.
void abandon_run(Run& run) {
  OutputFiles& outputs = run.outputs;
  drop_held_code(outputs);
  close_quietly(outputs.action_file);
  close_quietly(outputs.skeleton_file);
  close_quietly(outputs.backtrack_file);
  if (outputs.header_file != outputs.code_file && outputs.header_file != stdout)
    close_quietly(outputs.header_file);
  outputs.header_file = nullptr;
  close_quietly(outputs.header_skeleton_file);
  if (outputs.code_file == stdout)
    fflush(stdout);
  else
    close_quietly(outputs.code_file);
  outputs.code_file = nullptr;
  for (TemporaryFile* temporary : {&outputs.action_file_name, &outputs.code_temporary,
                                   &outputs.header_temporary, &outputs.backtrack_temporary})
    remove_temporary_file(*temporary);
}

}  // namespace

// ------------------------------------------------------------ interface

// See note [Early ends].
int run_generator(Run& run, const std::vector<std::string>& words) {
  try {
    int status = 0;
    try {
      generate(run, words);
    } catch (const RunExit& exit) {
      if (run.stage == Run::PARSING_WORDS) return exit.status;
      status = exit.status;
    } catch (const RunFailure& failure) {
      if (failure.kind != RunFailure::USER_ERROR) throw;
      status = write_failure(run.diag, failure);
    }
    return finish_run(run, status);
  } catch (const RunFailure& failure) {
    int status = write_failure(run.diag, failure);
    abandon_run(run);
    return status;
  }
}
