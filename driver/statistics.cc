// The -v report: the switches in force and how far each store of the run
// grew, written on the run's message stream when the run ends.
// Interface: write_statistics.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "driver/misc.h"
#include "driver/run.h"
#include "unicode/unicode.h"

namespace {

// The switches as the report shows them. A run that ended early shows them as
// far as it had come (see note [Early ends] in driver/run.cc).
void write_switches(FILE* out, const Run& run, bool equiv_classes) {
  const CommandLine& options = run.command_line;
  fprintf(out, "  scanner options: -");
  const struct {
    bool on;
    char letter;
  } switches[] = {
      {options.opt_backtrack_report != 0, 'b'},
      {options.opt_debug_scanner != 0, 'd'},
      {options.opt_code != 0, 'G'},
      {options.opt_interactive != 0, 'I'},
      {options.opt_case_insensitive != 0, 'i'},
      {options.opt_line_directives == 0, 'L'},
      {options.opt_performance_report != 0, 'p'},
      {options.opt_suppress_default_echo != 0, 's'},
      {options.opt_to_stdout != 0, 't'},
      {options.opt_trace != 0, 'T'},
      {options.opt_utf8 != 0, 'U'},
      {options.opt_statistics != 0, 'v'},
      {CHAR_SET_SIZE == 256, '8'},
  };
  for (const auto& s : switches)
    if (s.on) fputc(s.letter, out);
  fprintf(out, " -C");
  if (options.opt_full_table) fputc('f', out);
  if (options.opt_fast_table) fputc('F', out);
  if (equiv_classes) fputc('e', out);
  if (options.opt_meta_equiv_classes) fputc('m', out);
  if (options.code_file_option != nullptr) fprintf(out, " -o%s", options.code_file_option);
  bool named = run.stage >= Run::HEADER_NAMED;
  const char* header = named ? options.header_file_path : options.header_file_option;
  const char* include = named ? options.include_file_path : options.include_file_option;
  if (header != nullptr) {
    fprintf(out, " -h%s", header);
    if (include != nullptr && strcmp(include, header) != 0) fprintf(out, " -g%s", include);
  }
  // The skeletons as given, not as found without -S and -H.
  if (options.skeleton_option != nullptr && strcmp(options.skeleton_option, DEFAULT_SKELETON_PATH))
    fprintf(out, " -S%s", options.skeleton_option);
  if (options.header_skeleton_option != nullptr &&
      strcmp(options.header_skeleton_option, DEFAULT_HEADER_SKELETON_PATH))
    fprintf(out, " -H%s", options.header_skeleton_option);
  fputc('\n', out);
}

// Enlargements of every store's arrays together.
int total_growths(const Run& run) {
  return run.machines.classes.growths + run.machines.nfa.growths + run.machines.rules.growths +
         run.reader.conditions.growths + run.dfa.growths + run.tables.growths;
}

}  // namespace

// The -v report: the options in force and how far each table grew.
void write_statistics(const Run& run) {
  FILE* out = run.diag.stream;
  const CommandLine& options = run.command_line;
  fprintf(out, "%s version %s usage statistics:\n", run.diag.program_name, VERSION_TEXT);
  char* end_text = current_time_text();
  fprintf(out, "  started at %s, finished at %s\n", run.start_time_text.c_str(), end_text);
  free(end_text);

  // A %t table switches the classes on once they are numbered.
  bool equiv_classes = options.opt_equiv_classes != 0 ||
                       (run.stage >= Run::CLASSES_NUMBERED && run.facts.translation_table_given);
  write_switches(out, run, equiv_classes);
  // UTF-8 scanners take their classes from the Unicode data in use.
  if (options.opt_utf8) fprintf(out, "  Unicode %s data (ICU)\n", unicode_version().c_str());

  // The stores had no capacity before every file was open.
  bool sized = run.stage >= Run::READING;
  auto capacity = [sized](int value) { return sized ? value : 0; };
  const NfaStore& nfa = run.machines.nfa;
  const CharClassTable& classes = run.machines.classes;
  const StartConditionTable& conditions = run.reader.conditions;
  const DfaStore& dfa = run.dfa;
  const TableStore& tables = run.tables;
  int ec_count = run.machines.ecs.ec_count;
  int rule_count = run.machines.rules.rule_count;

  fprintf(out, "  %d/%d NFA states\n", nfa.state_count, capacity(nfa.state_capacity));
  fprintf(out, "  %d/%d DFA states (%lld words)\n", dfa.dfa_count, capacity(dfa.dfa_capacity),
          dfa.set_words);
  // The default rule is not counted; a run that ended before it was added
  // has no rules at all rather than minus one.
  fprintf(out, "  %d rules\n", rule_count > 0 ? rule_count - 1 : 0);
  if (dfa.backtrack_state_count == 0)
    fprintf(out, "  No backtracking\n");
  else if (options.opt_full_table || options.opt_fast_table || options.opt_code)
    fprintf(out, "  %d backtracking (non-accepting) states\n", dfa.backtrack_state_count);
  else
    fprintf(out, "  compressed tables always backtrack\n");
  if (run.facts.beginning_of_line_used) fprintf(out, "  Beginning-of-line patterns used\n");
  fprintf(out, "  %d/%d start conditions\n", conditions.condition_count,
          capacity(conditions.condition_capacity));
  fprintf(out, "  %d epsilon states, %d double epsilon states\n", nfa.epsilon_states,
          nfa.double_epsilon_transitions);
  if (classes.class_count == 0)
    fprintf(out, "  no character classes\n");
  else
    fprintf(out, "  %d/%d character classes needed %d/%d words of storage, %d reused\n",
            classes.class_count, capacity(classes.class_capacity),
            classes.class_start[classes.class_count] + classes.class_length[classes.class_count],
            capacity(classes.pool_capacity), classes.class_reuses);
  fprintf(out, "  %lld state/nextstate pairs created\n", dfa.transition_pairs);
  fprintf(out, "  %lld/%lld unique/duplicate transitions\n", dfa.unique_transitions,
          dfa.duplicate_transitions);

  long long total;  // a full table of a large DFA passes an int
  if (options.opt_full_table) {
    total = static_cast<long long>(dfa.dfa_count) * ec_count;
    fprintf(out, "  %lld table entries\n", total);
  } else {
    total = 2 * (static_cast<long long>(dfa.dfa_count) + tables.template_count + tables.table_end);
    fprintf(out, "  %d/%d base-def entries created\n", dfa.dfa_count + tables.template_count,
            capacity(dfa.dfa_capacity));
    fprintf(out, "  %d/%d (peak %d) nxt-chk entries created\n", tables.table_end,
            capacity(tables.next_check_capacity), tables.next_check_peak);
    fprintf(out, "  %d/%d (peak %d) template nxt-chk entries created\n",
            tables.template_count * tables.meta_class_count, capacity(tables.template_capacity),
            tables.template_count * ec_count);
    fprintf(out, "  %d empty table entries\n", tables.empty_table_entries);
    fprintf(out, "  %d protos created\n", tables.prototype_count);
    fprintf(out, "  %d templates created, %d uses\n", tables.template_count, tables.template_uses);
  }
  if (equiv_classes) {
    total += CHAR_SET_SIZE;
    fprintf(out, "  %d/%d equivalence classes created\n", ec_count, CHAR_SET_SIZE);
  }
  if (options.opt_meta_equiv_classes) {
    total += ec_count;
    fprintf(out, "  %d/%d meta-equivalence classes created\n", tables.meta_class_count,
            CHAR_SET_SIZE);
  }
  fprintf(out, "  %lld (%lld saved) hash collisions, %lld DFAs equal\n", dfa.hash_collisions,
          dfa.hash_collisions_saved, dfa.equal_dfas);
  fprintf(out, "  %d sets of reallocations needed\n", total_growths(run));
  fprintf(out, "  %lld total table entries needed\n", total);
}
