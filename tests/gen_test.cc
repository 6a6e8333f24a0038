// Unit tests of the matcher code fragments and the output assembly: the
// indentation of generated lines, each fragment's text for every option set
// that changes it, and the order in which the assembly interleaves skeleton
// sections, generated pieces, the action file and the user code.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "capture.h"
#include "compress/compress.h"
#include "driver/misc.h"
#include "reader/reader.h"
#include "writer/writer.h"
#include "writer_stores.h"

namespace {

using FragmentWriter = void (*)(const ScannerSource& source, CodeWriter& code);

// One row of a fragment table: the words apply_flags reads, the level to start at, the function
// under test and the exact text it must write. An empty expected text means that the options
// suppress the fragment.
struct FragmentCase {
  const char* flags;
  // This is both the level set before the call and the level required after it, so a writer that
  // changes the level for good cannot be tested through this struct.
  int level;
  FragmentWriter writer;
  std::string expected;
};

// Fresh stores for every test (see writer_stores.h) and the writer.
class GenTest : public ::testing::Test, protected WriterStores {
 protected:
  // The test framework builds a new fixture object for each test, so the level and stream left in
  // the writer by one test never reach the next.
  Writer writer;
  int nul_moves[16] = {};  // stands for an existing NUL transition table

  void SetUp() override {
    // The output files and the code writer hold separate stream pointers; both are aimed at the
    // one capture so that text written through either lands in the same place and in sequence.
    outputs.code_file = code.stream;
    writer.code.out = code.stream;
    // The tests number states without making their sets or accept lists:
    // the store's destructor must find none to free.
    memset(dfa.nfa_set, 0, static_cast<size_t>(dfa.dfa_capacity) * sizeof(int*));
    memset(dfa.accept, 0, static_cast<size_t>(dfa.dfa_capacity) * sizeof(AcceptData));
    // The numbers here are all different, so a number in an expected text tells which store it
    // came from: 5 is the class used for NUL, 11 ends the compressed loop, 77 ends the interactive
    // one, and 12, the first template, follows from the 10 states and the jam state after them.
    dfa.dfa_count = 10;
    ecs.nul_class = 5;
    tables.jam_state = 11;
    tables.jam_base = 77;
  }
  // The test's streams and NUL table are its own, not the stores'.
  void TearDown() override {
    // This hook runs before the fixture's members and bases are destroyed, so the stores are torn
    // down holding null here instead of the address of nul_moves, which is a plain array inside
    // the fixture.
    dfa.nul_target = nullptr;
    outputs.code_file = outputs.header_file = nullptr;
  }

  void apply_flags(const std::string& flags);
  void check_fragments(const std::vector<FragmentCase>& cases);
};

// Sets the switches and stores the fragments read from a list of words:
// full, fast (else compressed), ec, meta, interactive, reject,
// reject_in_actions, vtc, bol, bt (backtracking states exist), nul (a NUL
// transition table exists).
void GenTest::apply_flags(const std::string& flags) {
  // Starting from a fresh Switches keeps one case's options from leaking into the next, since
  // check_fragments calls this repeatedly on the same fixture.
  switches = Switches{};
  // Both class options are cleared after the reset, so they are off unless "ec" or "meta" is
  // named, whatever value a default Switches gives them.
  switches.opt_equiv_classes = switches.opt_meta_equiv_classes = 0;
  // These two live in the DFA store, not in the switches, so the reset above does not touch them
  // and they need clearing on their own.
  dfa.backtrack_state_count = 0;
  dfa.nul_target = nullptr;
  // Each word is paired with the address of the int it turns on, so a new option needs only a new
  // row. A null address marks a word that is accepted but sets no int: "compressed" just names the
  // state in which neither full nor fast is set.
  const struct {
    const char* word;
    int* flag;
  } words_and_flags[] = {
      {"full", &switches.opt_full_table},
      {"fast", &switches.opt_fast_table},
      {"compressed", nullptr},
      {"ec", &switches.opt_equiv_classes},
      {"meta", &switches.opt_meta_equiv_classes},
      {"interactive", &switches.opt_interactive},
      {"reject", &switches.uses_reject},
      {"reject_in_actions", &switches.reject_in_actions},
      {"vtc", &switches.has_variable_trailing_context},
      {"bol", &switches.beginning_of_line_used},
      {"bt", &dfa.backtrack_state_count},
      {"nul", nullptr},  // sets nul_target below
  };
  std::istringstream words(flags);
  for (std::string w; words >> w;) {
    bool known = false;
    for (const auto& s : words_and_flags) {
      if (w != s.word) continue;
      // Recorded before the null test below, so that "compressed" and "nul", which have no int to
      // set, still count as known words.
      known = true;
      // For "bt" the int is a count and not a switch; 1 stands for one backtracking state, which
      // is enough to make the count nonzero.
      if (s.flag != nullptr) *s.flag = 1;
    }
    if (w == "nul") dfa.nul_target = nul_moves;
    // This records a failure without stopping, so a misspelt word in a case fails the test by name
    // instead of silently testing another option set.
    if (!known) ADD_FAILURE() << "unknown flag " << w;
  }
}

// Each writer is run at `level` and must leave the level as it found it.
void GenTest::check_fragments(const std::vector<FragmentCase>& cases) {
  for (const FragmentCase& c : cases) {
    // A capture for each case keeps the texts apart, so the comparison below sees only what this
    // case wrote.
    Capture out;
    // The stream belongs to this pass's capture, so the writer has to be pointed at the new one
    // before each call.
    writer.code.out = out.stream;
    // The options must be in place before the writer runs, because the same source object is
    // handed to every case and the differing texts come from the stores set here.
    apply_flags(c.flags);
    writer.code.code_indent = c.level;
    c.writer(source, writer.code);
    // The flags are added to the message because all rows share this line; the checks do not stop
    // the loop, so the rows after a failing one are still tried.
    EXPECT_EQ(out.text(), c.expected) << c.flags;
    EXPECT_EQ(writer.code.code_indent, c.level) << c.flags;
  }
}

// ------------------------------------------------------------ indentation

TEST_F(GenTest, LevelsAreFourColumnsWithTabsForEachEight) {
  // Level 3 is 12 columns, one tab and four spaces; level 7 is 28 columns, three tabs and four
  // spaces. Odd levels therefore end in four spaces and even ones in a tab, or in nothing at level
  // 0.
  const struct {
    int level;
    const char* indent;
  } cases[] = {{0, ""}, {1, "    "}, {2, "\t"}, {3, "\t    "}, {4, "\t\t"}, {7, "\t\t\t    "}};
  for (const auto& c : cases) {
    Capture out;
    CodeWriter lines{out.stream, c.level};
    // Writes the indent and no newline, so the next call's indent follows on the same line. That
    // is why the expected text begins with the indent twice.
    write_indent(lines);
    indent_line(lines, "x;");
    // indent_line ends the line itself, so an argument that already ends in a newline leaves an
    // empty line behind it, with no indent on it.
    indent_line(lines, "y;\n");
    indent_line_with_arg(lines, "f(%s);", "arg");
    std::string in = c.indent;
    EXPECT_EQ(out.text(), in + in + "x;\n" + in + "y;\n\n" + in + "f(arg);\n") << c.level;
  }
}

// ---------------------------------------------------------- the fragments

// The backtracking check written at level 0 and at level 1, both forms.
const std::string kCheck0 =
    "if ( yy_accept[yy_current_state] )\n"
    "    {\n"
    "    yy_last_accepting_state = yy_current_state;\n"
    "    yy_last_accepting_cpos = yy_cp;\n"
    "    }\n";
// This is not kCheck0 with four spaces put before each line: the body moves from level 1 to level
// 2, where its eight columns become one tab. The two texts are therefore written out separately.
const std::string kCheck1 =
    "    if ( yy_accept[yy_current_state] )\n"
    "\t{\n"
    "\tyy_last_accepting_state = yy_current_state;\n"
    "\tyy_last_accepting_cpos = yy_cp;\n"
    "\t}\n";
// With the fast tables yy_current_state is a pointer into the transition array, and the entry just
// before it holds the accepting action. Only the condition differs from kCheck0; the two saved
// variables are the same.
const std::string kFastCheck0 =
    "if ( yy_current_state[-1].yy_nxt )\n"
    "    {\n"
    "    yy_last_accepting_state = yy_current_state;\n"
    "    yy_last_accepting_cpos = yy_cp;\n"
    "    }\n";
// The level 1 form is the one that appears inside a loop body or under the jam test, as in
// MatchLoop and NulStep.
const std::string kFastCheck1 =
    "    if ( yy_current_state[-1].yy_nxt )\n"
    "\t{\n"
    "\tyy_last_accepting_state = yy_current_state;\n"
    "\tyy_last_accepting_cpos = yy_cp;\n"
    "\t}\n";

// The rule-list walk with variable trailing context, at level 0; the three
// lines between head and tail are written when the actions use REJECT.
const std::string kTrailingWalkHead =
    "yy_current_state = *--yy_state_ptr;\n"
    "yy_lp = yy_accept[yy_current_state];\n"
    "find_rule: /* we branch to this label when backtracking */\n"
    "for ( ; ; ) /* until we find what rule we matched */\n"
    "    {\n"
    "    if ( yy_lp && yy_lp < yy_accept[yy_current_state + 1] )\n"
    "\t{\n"
    "\tyy_act = yy_acclist[yy_lp];\n"
    "\tif ( yy_act & YY_TRAILING_HEAD_MASK ||\n"
    "\t     yy_looking_for_trail_begin )\n"
    "\t    {\n"
    "\t    if ( yy_act == yy_looking_for_trail_begin )\n"
    "\t\t{\n"
    "\t\tyy_looking_for_trail_begin = 0;\n"
    "\t\tyy_act &= ~YY_TRAILING_HEAD_MASK;\n"
    "\t\tbreak;\n"
    "\t\t}\n"
    "\t    }\n"
    "\telse if ( yy_act & YY_TRAILING_MASK )\n"
    "\t    {\n"
    "\t    yy_looking_for_trail_begin = yy_act & ~YY_TRAILING_MASK;\n"
    "\t    yy_looking_for_trail_begin |= YY_TRAILING_HEAD_MASK;\n";
// They go inside the YY_TRAILING_MASK branch, which does not break out of the loop. They record
// the position, the state pointer and the list index, the three things the REJECT macro restores
// before it goes back to find_rule.
const std::string kTrailingWalkRejectLines =
    "\t    yy_full_match = yy_cp;\n"
    "\t    yy_full_state = yy_state_ptr;\n"
    "\t    yy_full_lp = yy_lp;\n";
// The masks are 0x2000 and 0x4000 in the assembled scanner. A list entry 0x2005 sets
// yy_looking_for_trail_begin to 0x4005 and the walk goes on; other entries are then passed over
// until 0x4005 is met, where the head bit is removed and yy_act becomes 5. When a state's list is
// used up, the tail drops one character and pops the previous state.
const std::string kTrailingWalkTail =
    "\t    }\n"
    "\telse\n"
    "\t    {\n"
    "\t    yy_full_match = yy_cp;\n"
    "\t    yy_full_state = yy_state_ptr;\n"
    "\t    yy_full_lp = yy_lp;\n"
    "\t    break;\n"
    "\t    }\n"
    "\t++yy_lp;\n"
    "\tgoto find_rule;\n"
    "\t}\n"
    "    --yy_cp;\n"
    "    yy_current_state = *--yy_state_ptr;\n"
    "    yy_lp = yy_accept[yy_current_state];\n"
    "    }\n";

// Adapts emit_compressed_step to the two-argument FragmentWriter type. The third argument is the
// expression copied into the declaration of yy_c, so "X" shows up there unchanged.
void step_on_x(const ScannerSource& source, CodeWriter& code) {
  emit_compressed_step(source, code, "X");
}
// The 0 asks for a step that does not treat NUL specially: even with a NUL transition table
// present the text reads the class straight from *yy_cp.
void plain_state_step(const ScannerSource& source, CodeWriter& code) {
  emit_state_step(source, code, 0);
}
// The 1 asks for the NUL case to be handled, either by a branch to yy_NUL_trans if that table
// exists or by a conditional that yields class 5 when *yy_cp is zero.
void nul_aware_state_step(const ScannerSource& source, CodeWriter& code) {
  emit_state_step(source, code, 1);
}

// Two conditions suppress the check: no backtracking states, as in the "full" row, and REJECT, as
// in the last row, even though "bt" is set there. With REJECT the scanner keeps a stack of states
// instead of one last accepting state.
TEST_F(GenTest, BacktrackCheck) {
  check_fragments({
      {"compressed bt", 0, emit_backtrack_check, kCheck0},
      {"full bt", 1, emit_backtrack_check, kCheck1},
      {"fast bt", 0, emit_backtrack_check, kFastCheck0},
      {"full", 0, emit_backtrack_check, ""},
      {"compressed reject bt", 0, emit_backtrack_check, ""},
  });
}

TEST_F(GenTest, BackupActionSetsLevelsThreeThenZero) {
  // The case label and its statements stand at level 3, which is 12 columns, whatever level the
  // writer was called at.
  const std::string body =
      "\t    case 0: /* must backtrack */\n"
      "\t    /* undo the effects of YY_DO_BEFORE_ACTION */\n"
      "\t    *yy_cp = yy_hold_char;\n";
  const std::string tail =
      "\t    yy_current_state = yy_last_accepting_state;\n"
      "\t    goto yy_find_action;\n"
      "\n";
  // The +1 depends on when the check saves yy_cp. The full and fast loops save it after the move
  // but before stepping yy_cp: for a match of two characters at 0 and 1 they save 1, and the end
  // is 2. The compressed loop checks before the move, when yy_cp is already past the matched text,
  // so it saves 2 itself.
  const struct {
    const char* flags;
    std::string expected;
    int level_after;
  } cases[] = {
      {"compressed bt", body + "\t    yy_cp = yy_last_accepting_cpos;\n" + tail, 0},
      {"full bt", body + "\t    yy_cp = yy_last_accepting_cpos + 1;\n" + tail, 0},
      {"fast bt", body + "\t    yy_cp = yy_last_accepting_cpos + 1;\n" + tail, 0},
      {"fast", "", 5},
      {"compressed reject bt", "", 5},
  };
  for (const auto& c : cases) {
    Capture out;
    writer.code.out = out.stream;
    apply_flags(c.flags);
    // The starting level 5 differs from both 3 and 0, so an untouched level can be told from one
    // that was set. If the fragment is written the level ends at 0; if it is suppressed the level
    // stays 5.
    writer.code.code_indent = 5;
    emit_backtrack_action(source, writer.code);
    EXPECT_EQ(out.text(), c.expected) << c.flags;
    EXPECT_EQ(writer.code.code_indent, c.level_after) << c.flags;
  }
}

// The list walk is chosen by REJECT; trailing context without it gets the plain yy_accept lookup.
// Within the walk, trailing context adds the mask handling, and REJECT in the actions adds the
// three saving lines.
TEST_F(GenTest, ActionLookup) {
  check_fragments({
      {"fast", 0, emit_action_lookup, "yy_act = yy_current_state[-1].yy_nxt;\n"},
      {"full", 0, emit_action_lookup, "yy_act = yy_accept[yy_current_state];\n"},
      {"compressed vtc", 0, emit_action_lookup, "yy_act = yy_accept[yy_current_state];\n"},
      // The label stands at column 0 whatever the level.
      {"compressed reject", 1, emit_action_lookup,
       "    yy_current_state = *--yy_state_ptr;\n"
       "    yy_lp = yy_accept[yy_current_state];\n"
       "find_rule: /* we branch to this label when backtracking */\n"
       "    for ( ; ; ) /* until we find what rule we matched */\n"
       "\t{\n"
       "\tif ( yy_lp && yy_lp < yy_accept[yy_current_state + 1] )\n"
       "\t    {\n"
       "\t    yy_act = yy_acclist[yy_lp];\n"
       "\t\t{\n"
       "\t\tyy_full_match = yy_cp;\n"
       "\t\tbreak;\n"
       "\t\t}\n"
       "\t    }\n"
       "\t--yy_cp;\n"
       "\tyy_current_state = *--yy_state_ptr;\n"
       "\tyy_lp = yy_accept[yy_current_state];\n"
       "\t}\n"},
      {"compressed reject vtc reject_in_actions", 0, emit_action_lookup,
       kTrailingWalkHead + kTrailingWalkRejectLines + kTrailingWalkTail},
      {"compressed reject vtc", 0, emit_action_lookup, kTrailingWalkHead + kTrailingWalkTail},
  });
}

// The step follows yy_def until yy_chk confirms that the entry belongs to the state. With meta
// classes a state of 12 or more is a template, and yy_c is then mapped through yy_meta before the
// next probe. The backtracking check comes before the search, while yy_current_state is still the
// state being left.
TEST_F(GenTest, CompressedStep) {
  check_fragments({
      // 10 DFA states: the jam state is 11, the first template 12.
      {"compressed meta bt", 0, step_on_x,
       "register YY_CHAR yy_c = X;\n" + kCheck0 +
           "while ( yy_chk[yy_base[yy_current_state] + yy_c] != yy_current_state )\n"
           "    {\n"
           "    yy_current_state = yy_def[yy_current_state];\n"
           "    if ( yy_current_state >= 12 )\n"
           "\tyy_c = yy_meta[yy_c];\n"
           "    }\n"
           "yy_current_state = yy_nxt[yy_base[yy_current_state] + yy_c];\n"},
      {"compressed reject bt", 0, step_on_x,
       "register YY_CHAR yy_c = X;\n"
       "while ( yy_chk[yy_base[yy_current_state] + yy_c] != yy_current_state )\n"
       "    {\n"
       "    yy_current_state = yy_def[yy_current_state];\n"
       "    }\n"
       "yy_current_state = yy_nxt[yy_base[yy_current_state] + yy_c];\n"},
  });
}

TEST_F(GenTest, MatchLoop) {
  // The fast loop declares variables of its own, so its text opens a block here, and each fast
  // case must close it with a final brace at level 0.
  const std::string fast_head =
      "{\n"
      "register const struct yy_trans_info *yy_trans_info;\n"
      "\n"
      "register YY_CHAR yy_c;\n"
      "\n";
  // This part holds only the search and the move. The declaration of yy_c and the check differ
  // between the cases and are spelled out in front of it.
  const std::string compressed_step_at_1 =
      "    while ( yy_chk[yy_base[yy_current_state] + yy_c] != yy_current_state )\n"
      "\t{\n"
      "\tyy_current_state = yy_def[yy_current_state];\n"
      "\t}\n"
      "    yy_current_state = yy_nxt[yy_base[yy_current_state] + yy_c];\n";
  // Each kind of table ends its loop differently. Full stops on an entry that is not positive and
  // negates it, so -3 goes on as state 3. Fast stops when yy_verify does not match. Compressed
  // stops in state 11 and restores the last accepting state; interactive tests yy_base against 77
  // and restores nothing here. With REJECT each state is pushed instead, and emit_action_lookup
  // pops them.
  check_fragments({
      {"full ec bt", 0, emit_match_loop,
       "while ( (yy_current_state = yy_nxt[yy_current_state][yy_ec[*yy_cp]]) > 0 )\n"
       "    {\n" +
           kCheck1 +
           "\n"
           "    ++yy_cp;\n"
           "    }\n"
           "\n"
           "yy_current_state = -yy_current_state;\n"},
      {"full", 0, emit_match_loop,
       "while ( (yy_current_state = yy_nxt[yy_current_state][*yy_cp]) > 0 )\n"
       "    ++yy_cp;\n"
       "\n"
       "yy_current_state = -yy_current_state;\n"},
      {"fast ec bt", 0, emit_match_loop,
       fast_head +
           "for ( yy_c = yy_ec[*yy_cp];\n"
           "      (yy_trans_info = &yy_current_state[yy_c])->yy_verify == yy_c;\n"
           "      yy_c = yy_ec[*++yy_cp] )\n"
           "    {\n"
           "    yy_current_state += yy_trans_info->yy_nxt;\n"
           "\n" +
           kFastCheck1 +
           "    }\n"
           "}\n"},
      {"fast", 0, emit_match_loop,
       fast_head + "for ( yy_c = *yy_cp;\n"
                   "      (yy_trans_info = &yy_current_state[yy_c])->yy_verify == yy_c;\n"
                   "      yy_c = *++yy_cp )\n"
                   "    yy_current_state += yy_trans_info->yy_nxt;\n"
                   "}\n"},
      {"compressed ec bt", 0, emit_match_loop,
       "do\n"
       "    {\n"
       "    register YY_CHAR yy_c = yy_ec[*yy_cp];\n" +
           kCheck1 + compressed_step_at_1 +
           "    ++yy_cp;\n"
           "    }\n"
           "while ( yy_current_state != 11 );\n"
           "yy_cp = yy_last_accepting_cpos;\n"
           "yy_current_state = yy_last_accepting_state;\n"},
      {"compressed interactive bt", 0, emit_match_loop,
       "do\n"
       "    {\n"
       "    register YY_CHAR yy_c = *yy_cp;\n" +
           kCheck1 + compressed_step_at_1 +
           "    ++yy_cp;\n"
           "    }\n"
           "while ( yy_base[yy_current_state] != 77 );\n"},
      {"compressed reject bt", 0, emit_match_loop,
       "do\n"
       "    {\n"
       "    register YY_CHAR yy_c = *yy_cp;\n" +
           compressed_step_at_1 +
           "    *yy_state_ptr++ = yy_current_state;\n"
           "    ++yy_cp;\n"
           "    }\n"
           "while ( yy_current_state != 11 );\n"},
  });
}

TEST_F(GenTest, StateStep) {
  // Here the step stands at level 0 without the check, which would otherwise come between the
  // declaration of yy_c and this search.
  const std::string compressed_step_on_x =
      "while ( yy_chk[yy_base[yy_current_state] + yy_c] != yy_current_state )\n"
      "    {\n"
      "    yy_current_state = yy_def[yy_current_state];\n"
      "    }\n"
      "yy_current_state = yy_nxt[yy_base[yy_current_state] + yy_c];\n";
  // Full and fast tables test the state after the move, compressed ones before it. With compressed
  // tables and a NUL table the check therefore appears twice: ahead of the if, where the
  // yy_NUL_trans branch is covered, and again inside the other branch as part of the ordinary
  // step.
  check_fragments({
      {"full ec bt", 0, plain_state_step,
       "yy_current_state = yy_nxt[yy_current_state][yy_ec[*yy_cp]];\n" + kCheck0},
      {"full bt nul", 0, nul_aware_state_step,
       "if ( *yy_cp )\n"
       "    {\n"
       "    yy_current_state = yy_nxt[yy_current_state][*yy_cp];\n"
       "    }\n"
       "else\n"
       "    yy_current_state = yy_NUL_trans[yy_current_state];\n" +
           kCheck0},
      {"fast ec", 0, nul_aware_state_step,
       "yy_current_state += yy_current_state[(*yy_cp ? yy_ec[*yy_cp] : 5)].yy_nxt;\n"},
      {"fast bt", 0, plain_state_step,
       "yy_current_state += yy_current_state[*yy_cp].yy_nxt;\n" + kFastCheck0},
      {"compressed reject", 0, nul_aware_state_step,
       "register YY_CHAR yy_c = (*yy_cp ? *yy_cp : 5);\n" + compressed_step_on_x +
           "*yy_state_ptr++ = yy_current_state;\n"},
      {"compressed ec nul", 0, plain_state_step,
       "register YY_CHAR yy_c = yy_ec[*yy_cp];\n" + compressed_step_on_x},
      {"compressed bt nul", 0, nul_aware_state_step,
       kCheck0 +
           "if ( *yy_cp )\n"
           "    {\n"
           "    register YY_CHAR yy_c = *yy_cp;\n" +
           kCheck1 +
           "    while ( yy_chk[yy_base[yy_current_state] + yy_c] != yy_current_state )\n"
           "\t{\n"
           "\tyy_current_state = yy_def[yy_current_state];\n"
           "\t}\n"
           "    yy_current_state = yy_nxt[yy_base[yy_current_state] + yy_c];\n"
           "    }\n"
           "else\n"
           "    yy_current_state = yy_NUL_trans[yy_current_state];\n"},
  });
}

TEST_F(GenTest, NulStep) {
  // Usable only where no backtracking check is written, since that check stands right after the
  // declaration. The "compressed bt" row spells its step out for this reason.
  const std::string compressed_step_on_5 =
      "register YY_CHAR yy_c = 5;\n"
      "while ( yy_chk[yy_base[yy_current_state] + yy_c] != yy_current_state )\n"
      "    {\n"
      "    yy_current_state = yy_def[yy_current_state];\n"
      "    }\n"
      "yy_current_state = yy_nxt[yy_base[yy_current_state] + yy_c];\n";
  // yy_cp is declared only in the rows whose text contains the check, because the check saves it.
  // The jam test follows the source of the new state: 0 from yy_NUL_trans, 0 or less from the full
  // table, a yy_verify mismatch for fast, and state 11 for compressed. For full and fast the check
  // follows the move and must be skipped after a jam.
  check_fragments({
      {"full nul bt", 0, emit_nul_step,
       "register YY_CHAR *yy_cp = yy_c_buf_p;\n"
       "\n"
       "yy_current_state = yy_NUL_trans[yy_current_state];\n"
       "yy_is_jam = (yy_current_state == 0);\n"
       "\n"
       "if ( ! yy_is_jam )\n"
       "    {\n" +
           kCheck1 + "    }\n"},
      {"full", 0, emit_nul_step,
       "\n"
       "yy_current_state = yy_nxt[yy_current_state][5];\n"
       "yy_is_jam = (yy_current_state <= 0);\n"},
      {"fast bt", 0, emit_nul_step,
       "register YY_CHAR *yy_cp = yy_c_buf_p;\n"
       "\n"
       "register int yy_c = 5;\n"
       "register const struct yy_trans_info *yy_trans_info;\n"
       "\n"
       "yy_trans_info = &yy_current_state[yy_c];\n"
       "yy_current_state += yy_trans_info->yy_nxt;\n"
       "yy_is_jam = (yy_trans_info->yy_verify != yy_c);\n"
       "\n"
       "if ( ! yy_is_jam )\n"
       "    {\n" +
           kFastCheck1 + "    }\n"},
      {"compressed bt", 0, emit_nul_step,
       "register YY_CHAR *yy_cp = yy_c_buf_p;\n"
       "\n"
       "register YY_CHAR yy_c = 5;\n" +
           kCheck0 +
           "while ( yy_chk[yy_base[yy_current_state] + yy_c] != yy_current_state )\n"
           "    {\n"
           "    yy_current_state = yy_def[yy_current_state];\n"
           "    }\n"
           "yy_current_state = yy_nxt[yy_base[yy_current_state] + yy_c];\n"
           "yy_is_jam = (yy_current_state == 11);\n"},
      {"compressed reject bt", 0, emit_nul_step,
       "\n" + compressed_step_on_5 +
           "*yy_state_ptr++ = yy_current_state;\n"
           "yy_is_jam = (yy_current_state == 11);\n"},
      {"compressed nul bt", 0, emit_nul_step,
       "register YY_CHAR *yy_cp = yy_c_buf_p;\n"
       "\n" +
           kCheck0 +
           "yy_current_state = yy_NUL_trans[yy_current_state];\n"
           "yy_is_jam = (yy_current_state == 0);\n"},
      {"compressed nul reject bt", 0, emit_nul_step,
       "\n"
       "yy_current_state = yy_NUL_trans[yy_current_state];\n"
       "yy_is_jam = (yy_current_state == 0);\n"
       "*yy_state_ptr++ = yy_current_state;\n"},
  });
}

TEST_F(GenTest, InitialState) {
  // A line start selects the state after the plain one: the fast form adds 1 to the list index,
  // the others increment the state number. REJECT also resets the stack pointer and pushes the
  // first state, so the later pops have a bottom entry to reach.
  check_fragments({
      {"fast bol", 0, emit_initial_state,
       "yy_current_state = yy_start_state_list[yy_start + (yy_bp[-1] == '\\n' ? 1 : 0)];\n"},
      {"fast", 0, emit_initial_state, "yy_current_state = yy_start_state_list[yy_start];\n"},
      {"full", 0, emit_initial_state, "yy_current_state = yy_start;\n"},
      {"compressed bol reject", 0, emit_initial_state,
       "yy_current_state = yy_start;\n"
       "if ( yy_bp[-1] == '\\n' )\n"
       "    ++yy_current_state;\n"
       "yy_state_ptr = yy_state_buf;\n"
       "*yy_state_ptr++ = yy_current_state;\n"},
  });
}

// ---------------------------------------------------------- the assembly

// A code skeleton of 13 sections, each holding one marker line.
std::string marked_skeleton() {
  std::string text;
  for (int n = 1; n <= 13; ++n)
    text += "SECTION " + std::to_string(n) + "\n%% end " + std::to_string(n) + "\n";
  return text;
}

std::string temp_file(const std::string& text) {
  // This must be a writable array and not a pointer to a literal, because mkstemp overwrites the
  // six X characters with the name it chose.
  char path[] = "/tmp/gorm_gen_testXXXXXX";
  int fd = mkstemp(path);
  // The descriptor is tested first, so nothing is written after a failed mkstemp, and a short
  // write counts as a failure too. The cast gives both sides the signed type that write returns.
  if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
    ADD_FAILURE() << "cannot write " << path;
  close(fd);
  // The return copies the array into a string, so the name outlives this function. The file stays
  // on disk until the caller unlinks it, which AssemblyTest does in TearDown.
  return path;
}

FILE* input_of(const std::string& text) {
  // A file from tmpfile disappears when it is closed, so the caller has only to close it.
  FILE* f = tmpfile();
  fputs(text.c_str(), f);
  // Writing leaves the position at the end; without the rewind the reader would meet end of file
  // at once.
  rewind(f);
  return f;
}

// A whole run from the read-in on, with the stores of a tiny DFA set by
// hand as the DFA stage leaves them: three states, state 3 the end-of-buffer
// state, one rule of line 4 and the default rule, the conditions INITIAL and
// QUOTE. The specification "%%\n%%\nUSER CODE\n" is read by a reader with
// stores of its own, which copies the user code after the assembly as the
// driver has it do.
class AssemblyTest : public GenTest {
 protected:
  Capture before;  // everything written before the assembly
  // Kept for two uses after read_in: the expected #line before the user code names this path, and
  // TearDown removes the file.
  std::string spec_path;
  // A member and not a local of read_in, because the scanner is given a pointer to this array and
  // keeps being used when assemble() copies the user code.
  const char* spec_files[1] = {nullptr};
  Reader reader;
  Machines machines;
  SpecificationFacts facts;

  void SetUp() override {
    // The base must go first: it aims the code file at the code capture, and the lines below then
    // override that and some of its store values.
    GenTest::SetUp();
    switches.opt_equiv_classes = switches.opt_meta_equiv_classes = 0;
    // This name is what the expected #line lines quote; the skeleton text itself comes from
    // marked_skeleton().
    switches.skeleton_path = "skel.cc";
    // Output made during the read-in goes to a separate capture, so that it cannot satisfy a
    // search of the assembled text. read_in switches the code file over at its end.
    outputs.code_file = outputs.header_file = before.stream;
    set_up_tiny_dfa();
  }
  void TearDown() override {
    // Both files are opened by read_in and owned by the test. They are set to null after closing
    // so that nothing later can close them a second time.
    for (FILE** f : {&outputs.skeleton_file, &outputs.action_file})
      if (*f != nullptr) fclose(*f), *f = nullptr;
    unlink(spec_path.c_str());
    // The base runs last and clears the code and header pointers, which refer to captures' streams
    // and must not be closed here.
    GenTest::TearDown();
  }

  ReadContext read_context() {
    // Built anew for each use over the same reader, so the context made in assemble() carries on
    // where the token loop of read_in stopped.
    return ReadContext{reader, machines, facts, writer.skeleton, switches, outputs, diag};
  }

  void set_up_tiny_dfa() {
    dfa.dfa_count = 3;
    dfa.end_buffer_state = 3;
    // The loop runs to 4, one past the three DFA states, because the jam state 4 needs valid
    // entries as well.
    for (int s = 1; s <= 4; ++s) {
      // State 2 accepts rule 1, the end-of-buffer state the end-of-buffer action.
      dfa.accept[s] = AcceptData{s == 2 ? 1 : s == 3 ? 3 : 0, nullptr};
      dfa.accept_count[s] = 0;
      dfa.row_base[s] = 1;
      dfa.row_default[s] = JAM_MARK;
    }
    // No state has an accept list here, in line with the null list pointers above; the REJECT test
    // puts in a list of its own.
    dfa.accept_entries = 0;
    ecs.ec_count = 2;
    for (int c = 0; c <= CHAR_SET_MAX; ++c) ecs.ec_prev[c] = 1;
    tables.meta_prev[1] = tables.meta_prev[2] = 1;
    // Replaces the 11 and 77 of GenTest, which is why the assembled loop ends with "!= 4" and the
    // NUL step tests for "== 4".
    tables.jam_state = 4;
    tables.jam_base = 3;
    dfa.row_base[4] = tables.jam_base;
    tables.template_count = 1;
    tables.table_end = 2;
    tables.next_entries[1] = 2, tables.check_entries[1] = 1;
    tables.next_entries[2] = 0, tables.check_entries[2] = 0;
    // Rule 1 and the default rule. The end-of-buffer action is the number after them, 3, which is
    // the value state 3 accepts and the one expected in YY_END_OF_BUFFER.
    rules.rule_count = 2;
    // Only rule 1 gets a line number; the expected table has two entries, a 0 in front and this
    // one.
    rules.rule_line[1] = 4;
    rules.rule_kind[1] = rules.rule_kind[2] = RULE_NORMAL;
    conditions.condition_count = 2;
    conditions.condition_name[1] = copy_string("INITIAL");
    conditions.condition_name[2] = copy_string("QUOTE");
    // A condition with no end-of-file rule of its own gets a YY_STATE_EOF label that calls
    // yyterminate(). Tests set these to 1 to suppress that label.
    conditions.has_eof_rule[1] = conditions.has_eof_rule[2] = 0;
    // Replaces GenTest's 5, so the NUL steps in the assembled text show 2.
    ecs.nul_class = 2;
    dfa.backtrack_state_count = 1;  // the compressed tables always back up
    dfa.nul_target = nullptr;
  }

  // Copies the code skeleton's first section as the driver does and reads the
  // specification's first two sections as the grammar would, with the rule
  // actions given as the action file's text after the prolog; the action
  // file is then read from its start, as the driver reopens it.
  void read_in(const std::string& actions) {
    outputs.skeleton_file = input_of(marked_skeleton());
    // This consumes section 1 while the code file is still the earlier capture, so the assembled
    // text checked by the tests begins with section 2.
    copy_code_skeleton_section(writer.skeleton, switches, outputs);
    spec_path = temp_file("%%\n%%\nUSER CODE\n");
    spec_files[0] = spec_path.c_str();
    reader.scanner.remaining_input_files = spec_files;
    reader.scanner.remaining_input_count = 1;
    open_spec_input(reader, spec_path.c_str());
    outputs.action_file = tmpfile();
    fputs("PROLOG\n", outputs.action_file);
    ReadContext context = read_context();
    // The tokens themselves are not needed; the loop is run for what reading does to the reader,
    // and a token of 0 ends it, with the user code still unread.
    while (next_spec_token(context) > 0) {
    }
    // Appended only after the loop, so anything written to the action file while reading stands
    // between the prolog and the actions.
    fputs(actions.c_str(), outputs.action_file);
    // Besides going back to the start, this is the repositioning that C requires between writing
    // and reading the same stream.
    rewind(outputs.action_file);
    // Taken over after the last token, so the line number is the one where reading stopped, which
    // the #line after section 13 uses.
    position = reader.position;
    outputs.code_file = code.stream;
  }

  // The assembly with the stores as the driver hands them over, and the
  // user code the reader copies after it.
  void assemble() {
    // The compressed tables need this finishing step before they are written out; the full and
    // fast forms go straight to the assembly.
    if (!switches.opt_full_table && !switches.opt_fast_table) finish_compressed_tables(tables, dfa);
    assemble_output(source, writer);
    // The user code has to be copied after assemble_output, since both write to the same stream
    // and it must be the last thing there.
    ReadContext context = read_context();
    copy_user_code(context);
  }

  // Each piece must follow the one before it in the code output.
  void expect_in_order(const std::vector<std::string>& pieces) {
    // Other text may stand between two pieces, but within one piece the match is exact. Two parts
    // that must touch therefore have to be given as a single string.
    std::string text = code.text();
    size_t at = 0;
    for (const std::string& piece : pieces) {
      size_t found = text.find(piece, at);
      // The assertion leaves only this helper, so checks that a test makes after calling it still
      // run.
      ASSERT_NE(found, std::string::npos)
          << "missing after offset " << at << ": " << piece << "\nin:\n"
          << text;
      // Moving past the whole piece keeps matches from overlapping and makes a repeated text count
      // as a new occurrence: the second "yy_current_state = yy_start;" has to be found after
      // section 10.
      at = found + piece.size();
    }
  }
};

// A rule past line 32767 makes the debugging scanner's line table one of
// ints; a short would have wrapped the line number around.
TEST_F(AssemblyTest, RuleLineTableOfIntsPastTheShortLimit) {
  rules.rule_line[1] = 40000;
  read_in("case 1:\nACTION ONE\n");
  assemble();
  expect_in_order({"#if YY_lex_DEBUG != 0\n"
                   "static const int yy_rule_linenum[2] =\n"
                   "    {   0,\n"
                   "    40000\n"
                   "    } ;\n\n"});
}

TEST_F(AssemblyTest, CompressedPiecesFollowTheirSections) {
  read_in("case 1:\nACTION ONE\n");
  // Read before assemble(), so the line expected after section 13 rests on the value that read_in
  // stored.
  int spec_line = position.input_line_number;
  assemble();
  // The back-up case leaves the indentation level at 0, so the two end-of-file labels stand at
  // column 0 and yyterminate() at level 1. Elsewhere each fragment takes the level of its place in
  // the skeleton: 2 for the match loop, 7 for the lines after section 9.
  expect_in_order({
      "SECTION 2\n",
      "\tyy___leng = yy_cp - yy_bp; \\\n",
      "SECTION 3\n",
      "#define YY_END_OF_BUFFER 3\ntypedef int yy_state_type;\n",
      "yy_accept[",
      "yy_base[",
      "yy_chk[",
      "static yy_state_type yy_last_accepting_state;\n"
      "static YY_CHAR *yy_last_accepting_cpos;\n\n",
      "#if YY_lex_DEBUG != 0\n"
      "static const short int yy_rule_linenum[2] =\n"
      "    {   0,\n"
      "        4\n"
      "    } ;\n\n"
      "#endif\n"
      "/* the intent behind this definition is that it'll catch\n"
      " * any uses of REJECT which gorm missed\n"
      " */\n"
      "#define REJECT reject_used_but_not_detected\n"
      "#define yymore() yymore_used_but_not_detected\n"
      "#define YY_MORE_ADJ 0\n",
      "SECTION 4\n",
      "PROLOG\n",
      "/* % end of prolog */ \n",
      "SECTION 5\n",
      "/* % end 5 */ \n#line 11 \"skel.cc\"\nSECTION 6\n",
      "\tyy_current_state = yy_start;\nyy_match:\n\tdo\n",
      "\twhile ( yy_current_state != 4 );\n",
      "SECTION 7\n",
      "\tyy_act = yy_accept[yy_current_state];\n",
      "SECTION 8\n",
      "\t    case 0: /* must backtrack */\n",
      "\t    goto yy_find_action;\n\n"
      "case 1:\nACTION ONE\n"
      "case YY_STATE_EOF(INITIAL):\ncase YY_STATE_EOF(QUOTE):\n    yyterminate();\n",
      "SECTION 9\n",
      "\t\t\t    yy_cp = yy_last_accepting_cpos;\n"
      "\t\t\t    yy_current_state = yy_last_accepting_state;\n",
      "SECTION 10\n",
      "    yy_current_state = yy_start;\n",
      "SECTION 11\n",
      "\tregister YY_CHAR yy_c = (*yy_cp ? *yy_cp : 2);\n",
      "SECTION 12\n",
      "    register YY_CHAR *yy_cp = yy_c_buf_p;\n\n    register YY_CHAR yy_c = 2;\n",
      "    yy_is_jam = (yy_current_state == 4);\n",
      "SECTION 13\n/* % end 13 */ \n#line " + std::to_string(spec_line) + " \"" + spec_path +
          "\"\n",
  });
  std::string text = code.text();
  // The expected ending is 11 characters long: nine for the words and one for each newline. The
  // leading newline shows that the user code starts on a line of its own.
  EXPECT_EQ(text.substr(text.size() - 11), "\nUSER CODE\n");
}

// Without a back-up case the end-of-file labels stay at the level the
// actions' switch is written at; yymore and the anchor add their lines.
TEST_F(AssemblyTest, FullTableWithoutBackupYymoreAndAnchor) {
  // The switches are set before read_in and assemble(), which both use them; with the full table
  // assemble() also leaves out finish_compressed_tables.
  switches.opt_full_table = 1;
  switches.uses_yymore = 1;
  switches.beginning_of_line_used = 1;
  dfa.backtrack_state_count = 0;  // no state of this full table backs up
  // INITIAL brings its own end-of-file action in the text below, so only QUOTE is left to receive
  // the yyterminate() label.
  conditions.has_eof_rule[1] = 1;
  read_in("case 1:\nACTION ONE\ncase YY_STATE_EOF(INITIAL):\nEOF ACTION\n");
  assemble();
  // The label for QUOTE stands at level 3 and its statement at level 4, because no back-up case
  // has reset the level. After section 9 yy_cp comes from yy_c_buf_p, as there is no saved
  // accepting position, and section 10 declares yy_bp because the line-start test reads yy_bp[-1].
  expect_in_order({
      "SECTION 2\n",
      "\tyy___text -= yy_more_len; \\\n\tyy___leng = yy_cp - yy___text; \\\n",
      "SECTION 3\n",
      "#define YY_END_OF_BUFFER 3\ntypedef int yy_state_type;\n",
      "yy_accept[",
      "#define REJECT reject_used_but_not_detected\n"
      "static int yy_more_flag = 0;\n"
      "static int yy_doing_yy_more = 0;\n"
      "static int yy_more_len = 0;\n"
      "#define yymore() { yy_more_flag = 1; }\n"
      "#define YY_MORE_ADJ (yy_doing_yy_more ? yy_more_len : 0)\n",
      "SECTION 4\n",
      "SECTION 5\n",
      "\tyy_more_len = 0;\n"
      "\tyy_doing_yy_more = yy_more_flag;\n"
      "\tif ( yy_doing_yy_more )\n"
      "\t    {\n"
      "\t    yy_more_len = yy___leng;\n"
      "\t    yy_more_flag = 0;\n"
      "\t    }\n",
      "SECTION 6\n",
      "\tyy_current_state = yy_start;\n\tif ( yy_bp[-1] == '\\n' )\n",
      "yy_match:\n\twhile ( (yy_current_state = yy_nxt[yy_current_state][*yy_cp]) > 0 )\n",
      "SECTION 8\n/* % end 8 */ \n"
      "case 1:\nACTION ONE\ncase YY_STATE_EOF(INITIAL):\nEOF ACTION\n"
      "\t    case YY_STATE_EOF(QUOTE):\n\t\tyyterminate();\n",
      "SECTION 9\n",
      "\t\t\t    yy_cp = yy_c_buf_p;\n",
      "SECTION 10\n",
      "    register YY_CHAR *yy_bp = yy___text + YY_MORE_ADJ;\n\n"
      "    yy_current_state = yy_start;\n",
      "SECTION 11\n",
      "\tyy_current_state = yy_nxt[yy_current_state][(*yy_cp ? *yy_cp : 2)];\n",
      "SECTION 12\n",
      "\n    yy_current_state = yy_nxt[yy_current_state][2];\n",
      "SECTION 13\n",
      "USER CODE\n",
  });
  // Searches the whole text, so neither the declarations nor any use of the saved state and
  // position may appear.
  EXPECT_EQ(code.text().find("yy_last_accepting"), std::string::npos);
}

// REJECT forced by variable trailing context: the state stack, the masks,
// the restore lines of the REJECT macro; no back-up case, no resumption lines
// after section 9.
TEST_F(AssemblyTest, RejectWithTrailingContextAndOwnEofRules) {
  // The backtracking count stays at the 1 set by set_up_tiny_dfa, so the missing back-up case
  // shows that REJECT alone suppresses it.
  switches.uses_reject = 1;
  switches.has_variable_trailing_context = 1;
  conditions.has_eof_rule[1] = conditions.has_eof_rule[2] = 1;
  // With REJECT the end-of-buffer state accepts through its list.
  std::vector<int> end_of_buffer_list = {0, 3};
  // The list belongs to the local vector and is only lent to the store. Its count is 1 and the
  // rule number stands at index 1, with index 0 as filler; 3 is the end-of-buffer action.
  dfa.accept[3] = AcceptData{0, end_of_buffer_list.data()};
  dfa.accept_count[3] = 1;
  read_in("case 1:\nACTION ONE\n");
  assemble();
  // Taken back before the store is destroyed, because its destructor frees accept lists and this
  // memory is the vector's.
  dfa.accept[3].list = nullptr;
  // The last piece runs unbroken from section 8 to section 10, so it also proves that nothing is
  // inserted between the action and section 9, or after section 9. No end-of-file labels appear
  // because both conditions have rules of their own.
  expect_in_order({
      "SECTION 3\n",
      "yy_acclist[",
      "yy_accept[",
      "#endif\n"
      "static yy_state_type yy_state_buf[YY_BUF_SIZE + 2], *yy_state_ptr;\n"
      "static YY_CHAR *yy_full_match;\n"
      "static int yy_lp;\n"
      "static int yy_looking_for_trail_begin = 0;\n"
      "static int yy_full_lp;\n"
      "static int *yy_full_state;\n"
      "#define YY_TRAILING_MASK 0x2000\n"
      "#define YY_TRAILING_HEAD_MASK 0x4000\n"
      "#define REJECT \\\n"
      "{ \\\n"
      "*yy_cp = yy_hold_char; /* undo effects of setting up yytext */ \\\n"
      "yy_cp = yy_full_match; /* restore poss. backed-over text */ \\\n"
      "yy_lp = yy_full_lp; /* restore orig. accepting pos. */ \\\n"
      "yy_state_ptr = yy_full_state; /* restore orig. state */ \\\n"
      "yy_current_state = *yy_state_ptr; /* restore curr. state */ \\\n"
      "++yy_lp; \\\n"
      "goto find_rule; \\\n"
      "}\n",
      "SECTION 7\n",
      "find_rule: /* we branch to this label when backtracking */\n",
      "SECTION 8\n/* % end 8 */ \ncase 1:\nACTION ONE\n#line 17 \"skel.cc\"\nSECTION 9\n"
      "/* % end 9 */ \n#line 19 \"skel.cc\"\nSECTION 10\n",
  });
  EXPECT_EQ(code.text().find("case 0:"), std::string::npos);
}

}  // namespace
