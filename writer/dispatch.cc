// The rule actions of the action switch: copied as they are for most
// scanners, and in blocks of 1,024 action numbers for a scanner of more rules
// than 8,191, so that compilers lower the switch in about linear time.
// Interface: copy_rule_actions, copy_action_switch_end (writer/writer.h).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "driver/report.h"
#include "writer/writer.h"

namespace {

// More rules than this get the blocked dispatch (the most rules a scanner
// could have before there was no fixed limit); up to it the switch is the one
// case a rule it always was.
constexpr int BLOCKED_DISPATCH_RULES = 8191;

const char* const RULE_LABEL_TEXT = "case ";
const char* const EOF_LABEL_TEXT = "case YY_STATE_EOF(";
// The skeleton's default case of the action switch: its label line, and a
// text of the line after it.
const char* const DEFAULT_LINE = "\tdefault:\n";
const char* const NO_ACTION_TEXT = "no action found";

bool is_line(const char* text, size_t length, const char* line) {
  return length == strlen(line) && memcmp(text, line, length) == 0;
}
bool holds(const char* text, size_t length, const char* part) {
  size_t n = strlen(part);
  for (size_t i = 0; i + n <= length; ++i)
    if (memcmp(text + i, part, n) == 0) return true;
  return false;
}

[[noreturn]] void report_lost_label() {
  report_fatal("could not find the case labels in the temporary action file");
}

// note [Blocked dispatch]
// gcc lowers a switch of one case a rule in time quadratic in the number of
// cases (its clustering of cases into jump tables), so a scanner of 100,000
// rules took minutes to compile. Past BLOCKED_DISPATCH_RULES rules the rule
// actions move into the default case of the skeleton's switch on yy_act,
// which the skeleton otherwise ends with the fatal error of an unknown
// action:
//     default:
//         if ( yy_act > 0 && yy_act < YY_END_OF_BUFFER )
//             {
//             switch ( yy_act >> ACTION_BLOCK_SHIFT )      the block
//                 {
//                 case 0: switch ( yy_act ) { actions 1 .. 1023 } break;
//                 case 1: switch ( yy_act ) { actions 1024 .. 2047 } break;
//                 ...
//                 }
//             break;
//             }
//         YY_FATAL_ERROR( ... no action found ... );
// Each switch is small or dense, and a token costs one indirect jump more.
// Blocks of 1,024 numbers took gcc less time than blocks of 256 (fewer
// switches to convert into lookup tables) and about as long as 4,096.
// The action text is copied unchanged, only lines are written between its
// lines. Rules joined by "|" fall through from one label to the next, so a
// block begins only at a label that no action text falls into (the action
// before it is not "|": the reader ends every other action with YY_BREAK,
// and tells which labels open a block, see note_rule_label). A label left
// in the block of an earlier number (the tail of a long "|" group) gets a C
// label of its own, yy_rule_N, and a "case N: goto yy_rule_N;" in the switch
// of its own block. The end-of-file labels written among the rules are
// reached from the skeleton's switch by "case YY_STATE_EOF(S): goto
// yy_eof_S;" before the end-of-file cases without rules. A break written in
// an action leaves the block's switch, and the break after each switch
// leaves the next one, so it still ends the action switch; return, continue,
// goto and REJECT's jump back to the rule lookup are unchanged. The labels
// are found by the offsets the reader recorded, never by their text, which
// an action may hold as well. Where those offsets are not known, or a
// skeleton has no such default case, the switch stays one case a rule.
class BlockedDispatch final : public LineHook {
 public:
  BlockedDispatch(const ActionLabels& labels, int rule_count)
      : labels_(labels),
        rule_count_(rule_count),
        jumps_(static_cast<size_t>(rule_count >> ACTION_BLOCK_SHIFT) + 1),
        opened_(jumps_.size(), false) {}

  void open(FILE* output) {
    fputs("\t\tif ( yy_act > 0 && yy_act < YY_END_OF_BUFFER )\n\t\t\t{\n", output);
    fprintf(output, "\t\t\tswitch ( yy_act >> %d )\n\t\t\t\t{\n", ACTION_BLOCK_SHIFT);
    open_block(output, 0);
  }

  void before_line(FILE* output, long offset, const char* text, size_t length) override {
    if (next_ == labels_.count) return;
    if (offset < 0 || labels_.offset[next_] < offset) report_lost_label();
    if (labels_.offset[next_] == offset) label_line(output, labels_.kind[next_++], text, length);
  }

  void close(FILE* output) {
    if (next_ != labels_.count) report_lost_label();
    close_block(output);
    for (size_t b = 0; b < jumps_.size(); ++b) {
      if (opened_[b] || jumps_[b].empty()) continue;
      open_block(output, static_cast<int>(b));
      close_block(output);
    }
    fputs("\t\t\t\t}\n\t\t\tbreak;\n\t\t\t}\n", output);
  }

 private:
  void open_block(FILE* output, int block) {
    block_ = block;
    opened_[static_cast<size_t>(block)] = true;
    fprintf(output, "\t\t\t\tcase %d:\n\t\t\t\tswitch ( yy_act )\n\t\t\t\t\t{\n", block);
  }

  // The jumps into the open block, and the end of its switch.
  void close_block(FILE* output) {
    for (int rule : jumps_[static_cast<size_t>(block_)])
      fprintf(output, "\t\t\t\t\tcase %d: goto yy_rule_%d;\n", rule, rule);
    fputs("\t\t\t\t\t}\n\t\t\t\tbreak;\n", output);
  }

  void label_line(FILE* output, unsigned char kind, const char* text, size_t length) {
    if (kind == LABEL_OF_EOF) {
      size_t prefix = strlen(EOF_LABEL_TEXT);
      if (length <= prefix || memcmp(text, EOF_LABEL_TEXT, prefix) != 0) report_lost_label();
      const char* name = text + prefix;
      const char* end = static_cast<const char*>(memchr(name, ')', length - prefix));
      if (end == nullptr) report_lost_label();
      fputs("yy_eof_", output);
      fwrite(name, 1, static_cast<size_t>(end - name), output);
      fputs(":\n", output);
      return;
    }
    size_t prefix = strlen(RULE_LABEL_TEXT);
    if (length <= prefix || memcmp(text, RULE_LABEL_TEXT, prefix) != 0) report_lost_label();
    int rule = atoi(text + prefix);
    int block = rule >> ACTION_BLOCK_SHIFT;
    if (rule < 1 || rule > rule_count_ || block <= block_) report_lost_label();
    if (kind == LABEL_OPENS_BLOCK) {
      close_block(output);
      open_block(output, block);
      return;
    }
    jumps_[static_cast<size_t>(block)].push_back(rule);
    fprintf(output, "yy_rule_%d:\n", rule);
  }

  const ActionLabels& labels_;
  int rule_count_;
  int next_ = 0;             // the next label of labels_ to come
  int block_ = 0;  // the block whose switch is open
  std::vector<std::vector<int>> jumps_;  // of each block: the rules it jumps to
  std::vector<bool> opened_;             // of each block: its switch is written
};

// Copies the code skeleton's section and writes the blocks after its default
// line of the action switch.
class SwitchEndCopy final : public LineHook {
 public:
  SwitchEndCopy(const ScannerSource& source, Writer& writer) : source_(source), writer_(writer) {}

  void before_line(FILE* output, long, const char* text, size_t length) override {
    if (after_default_ && !written_ && holds(text, length, NO_ACTION_TEXT)) {
      written_ = true;
      BlockedDispatch dispatch(source_.rules.labels, source_.rules.rule_count);
      dispatch.open(output);
      copy_action_section_seen(writer_.skeleton, source_.switches, source_.outputs, dispatch);
      dispatch.close(output);
    }
    after_default_ = is_line(text, length, DEFAULT_LINE);
  }

  bool written() const { return written_; }

 private:
  const ScannerSource& source_;
  Writer& writer_;
  bool after_default_ = false;
  bool written_ = false;
};

// Whether the code skeleton's next two sections (up to the end of the action
// switch) hold its default case; the skeleton is read ahead and set back.
bool skeleton_has_default_case(FILE* skeleton) {
  if (skeleton == nullptr) return false;
  long at = ftell(skeleton);
  if (at < 0) return false;
  char* line = nullptr;
  size_t capacity = 0;
  ssize_t length;
  int sections = 0;
  bool after_default = false, found = false;
  while (!found && sections < 2 && (length = getline(&line, &capacity, skeleton)) > 0) {
    size_t n = static_cast<size_t>(length);
    if (line[0] == '%') ++sections;
    found = after_default && holds(line, n, NO_ACTION_TEXT);
    after_default = is_line(line, n, DEFAULT_LINE);
  }
  free(line);
  clearerr(skeleton);
  return fseek(skeleton, at, SEEK_SET) == 0 && found;
}

void write_eof_jumps(const StartConditionTable& conditions, FILE* output) {
  for (int c = 1; c <= conditions.condition_count; ++c) {
    if (!conditions.has_eof_rule[c]) continue;
    const char* name = conditions.condition_name[c];
    fprintf(output, "\tcase YY_STATE_EOF(%s): goto yy_eof_%s;\n", name, name);
  }
}

}  // namespace

void copy_rule_actions(const ScannerSource& source, Writer& writer) {
  const RuleTable& rules = source.rules;
  writer.blocked_actions = rules.rule_count > BLOCKED_DISPATCH_RULES && rules.labels.valid &&
                           skeleton_has_default_case(source.outputs.skeleton_file);
  if (!writer.blocked_actions) {
    copy_action_section(writer.skeleton, source.switches, source.outputs);
    return;
  }
  write_eof_jumps(source.conditions, source.outputs.code_file);
}

void copy_action_switch_end(const ScannerSource& source, Writer& writer) {
  if (!writer.blocked_actions) {
    copy_code_skeleton_section(writer.skeleton, source.switches, source.outputs);
    return;
  }
  SwitchEndCopy copy(source, writer);
  copy_code_skeleton_section_seen(writer.skeleton, source.switches, source.outputs, copy);
  if (!copy.written()) report_lost_label();
}
