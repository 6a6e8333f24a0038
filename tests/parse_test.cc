// Unit tests of the grammar, the token reader and rule completion. A scripted
// token source stands in for the specification scanner; each case is parsed
// over stores of its own, and a report says what the parse left behind: the
// result, the code and action output, the diagnostics and the machines of the
// start conditions, probed with a small reference simulation of the NFA.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "driver/options.h"
#include "driver/report.h"
#include "gormdefs.h"
#include "machines/machines.h"
#include "reader/reader.h"
#include "reader_stores.h"

namespace {

// ------------------------------------------------------------ token script
//
// A script is a list of words, one token each:
//   %s %x %%        the declaration keywords and the end of section 1
//   _               blanks of a declaration line
//   ;               "\n"; in section 2 a rule's action "act <line>\n" is
//                   copied on the next request, as the scanner would
//   ;|              "\n" ending a rule whose action is "|"
//   =Name           a name;  #5 a number;  @2 a reused class;  EOF <<EOF>>
//   END             the second "%%";  !300 a raw token code
//   'c  \9          the character c, the character with code 9
//   " $ ( ) ...     an operator character (a word of one such character)
//   abc             the characters a, b and c
// The end of the script is the end of input.

struct ScriptToken {
  int code;
  int value;
  std::string name;
  bool bar_action;
};

ScriptToken token(int code, int value = 0, const std::string& name = "", bool bar = false) {
  return ScriptToken{code, value, name, bar};
}

std::vector<ScriptToken> parse_script(const std::string& text) {
  std::vector<ScriptToken> tokens;
  std::istringstream words(text);
  std::string w;
  while (words >> w) {
    if (w == "%s") {
      tokens.push_back(token(TOK_INCLUSIVE_DECL));
    } else if (w == "%x") {
      tokens.push_back(token(TOK_EXCLUSIVE_DECL));
    } else if (w == "%%") {
      tokens.push_back(token(TOK_SECTION_END));
    } else if (w == "_") {
      tokens.push_back(token(TOK_BLANKS));
    } else if (w == ";") {
      tokens.push_back(token('\n'));
    } else if (w == ";|") {
      tokens.push_back(token('\n', 0, "", true));
    } else if (w == "EOF") {
      tokens.push_back(token(TOK_EOF_RULE));
    } else if (w == "END") {
      tokens.push_back(token(-1));
    } else if (w[0] == '=') {
      tokens.push_back(token(TOK_NAME, 0, w.substr(1)));
    } else if (w.size() > 1 && (w[0] == '#' || w[0] == '@' || w[0] == '!' || w[0] == '\\')) {
      int n = std::stoi(w.substr(1));
      int code = w[0] == '#' ? TOK_NUMBER : w[0] == '@' ? TOK_CACHED_CLASS : TOK_CHAR;
      tokens.push_back(w[0] == '!' ? token(n) : token(code, n));
    } else if (w[0] == '\'' && w.size() == 2) {
      tokens.push_back(token(TOK_CHAR, static_cast<unsigned char>(w[1])));
    } else if (w.size() == 1 && strchr("\"$()*+,-./<>?[\\]^{|}", w[0])) {
      tokens.push_back(token(w[0]));
    } else {
      for (char c : w) tokens.push_back(token(TOK_CHAR, static_cast<unsigned char>(c)));
    }
  }
  return tokens;
}

// Where the scripted source stands; every ParseRun starts a new one.
struct ScriptState {
  std::vector<ScriptToken> tokens;
  size_t position = 0;
  bool section_text_copied = false;
  bool line_end_pending = false;  // the line end of "%%" or of a rule is read next
  bool action_pending = false;    // a rule's action is copied next
  int source_calls = 0;
};
ScriptState script;

// Plays the scanner: sets token_value and token_name_text, counts lines and
// copies text at the moments the scanner does.
int scripted_token(ReadContext& ctx) {
  SpecPosition& position = ctx.reader.position;
  SpecScanner& scanner = ctx.reader.scanner;
  ++script.source_calls;
  if (!script.section_text_copied) fputs("copied from section 1\n", ctx.outputs.code_file);
  script.section_text_copied = true;
  if (script.action_pending)
    fprintf(ctx.outputs.action_file, "act %d\n", position.input_line_number);
  if (script.line_end_pending) ++position.input_line_number;
  script.action_pending = script.line_end_pending = false;
  if (script.position == script.tokens.size()) return 0;

  const ScriptToken& t = script.tokens[script.position++];
  scanner.token_value = t.value;
  snprintf(scanner.token_name_text, sizeof scanner.token_name_text, "%s", t.name.c_str());
  if (t.code == TOK_SECTION_END) {
    position.section_number = 2;
    script.line_end_pending = true;
  } else if (t.code == -1) {
    position.section_number = 3;
  } else if (t.code == '\n' && position.section_number == 1) {
    ++position.input_line_number;
  } else if (t.code == '\n') {
    scanner.bar_action_seen = t.bar_action;
    if (t.bar_action)
      ++position.input_line_number;
    else
      script.line_end_pending = script.action_pending = true;
  }
  return t.code;
}

// The stores of one parse; the outputs and the messages go to temporary files.
struct ParseRun : ReaderStores {
  ParseRun() {
    command_line.opt_line_directives = 0;
    link_initial_ecs(machines.ecs, command_line.opt_equiv_classes != 0);
    reader.position.input_file_name = "rules.l";
    outputs.code_file = tmpfile();
    outputs.header_file = tmpfile();
    outputs.action_file = tmpfile();
    diag.stream = tmpfile();
    script = ScriptState{};
    reader.tokens.token_source = scripted_token;
  }
  ~ParseRun() {
    for (FILE* f : {outputs.code_file, outputs.header_file, outputs.action_file, diag.stream})
      fclose(f);
    outputs.code_file = outputs.header_file = outputs.action_file = nullptr;
  }
};

// ------------------------------------------------------------ reading results

std::string read_back(FILE* stream) {
  fflush(stream);
  rewind(stream);
  std::string text;
  for (int c; (c = getc(stream)) != EOF;) text += static_cast<char>(c);
  return text;
}

std::string member_text(int c) {
  if (isgraph(c)) return std::string(1, static_cast<char>(c));
  char octal[16];
  snprintf(octal, sizeof octal, "\\%03o", c);
  return octal;
}

// Every class as "k:members", a caret marking a negated class.
std::string classes_text(const CharClassTable& classes) {
  std::string text;
  for (int k = 1; k <= classes.class_count; ++k) {
    text += (k > 1 ? " " : "") + std::to_string(k) + ":" + (classes.class_negated[k] ? "^" : "");
    for (int i = 0; i < classes.class_length[k]; ++i)
      text += member_text(classes.class_pool[classes.class_start[k] + i]);
  }
  return text;
}

// Every state as "n:symbol>out1,out2 aN kK", the accepting number and kind last.
std::string states_text(const NfaStore& nfa) {
  std::string text;
  for (int s = 1; s <= nfa.state_count; ++s) {
    int sym = nfa.transition_symbol[s];
    text += std::to_string(s) + ":" +
            (sym == EPSILON_SYMBOL ? "eps"
             : sym < 0             ? "c" + std::to_string(-sym)
                                   : member_text(sym));
    if (nfa.out1[s] != 0) text += ">" + std::to_string(nfa.out1[s]);
    if (nfa.out2[s] != 0) text += "," + std::to_string(nfa.out2[s]);
    if (nfa.accept_number[s] != 0) text += " a" + std::to_string(nfa.accept_number[s]);
    text += " k" + std::to_string(nfa.state_kind[s]) + "\n";
  }
  return text;
}

// Reference simulation: the accepting numbers reached from `start` after all
// of `input`, walking every path of the NFA.
bool symbol_matches(const CharClassTable& classes, int sym, int c) {
  if (sym >= 0) return sym == c;
  int k = -sym;
  const unsigned char* members = classes.class_pool + classes.class_start[k];
  const unsigned char* end = members + classes.class_length[k];
  bool member = std::find(members, end, c) != end;
  return member != (classes.class_negated[k] != 0);
}

std::set<int> epsilon_closure(const NfaStore& nfa, std::set<int> states) {
  std::vector<int> pending(states.begin(), states.end());
  while (!pending.empty()) {
    int s = pending.back();
    pending.pop_back();
    if (nfa.transition_symbol[s] != EPSILON_SYMBOL) continue;
    for (int t : {nfa.out1[s], nfa.out2[s]})
      if (t != 0 && states.insert(t).second) pending.push_back(t);
  }
  return states;
}

std::string accepts_after(const Machines& machines, int start, const std::string& input) {
  const NfaStore& nfa = machines.nfa;
  std::set<int> states = epsilon_closure(nfa, {start});
  for (char ch : input) {
    int c = ch == '~' ? '\n' : static_cast<unsigned char>(ch);
    std::set<int> next;
    for (int s : states)
      if (nfa.transition_symbol[s] != EPSILON_SYMBOL && nfa.out1[s] != 0 &&
          symbol_matches(machines.classes, nfa.transition_symbol[s], c))
        next.insert(nfa.out1[s]);
    states = epsilon_closure(nfa, next);
  }
  std::set<int> accepts;
  for (int s : states)
    if (nfa.accept_number[s] != 0) accepts.insert(nfa.accept_number[s]);
  std::string text;
  for (int a : accepts)
    text += (text.empty() ? "" : ",") + (a & HEAD_ACCEPT_FLAG
                                             ? "h" + std::to_string(a - HEAD_ACCEPT_FLAG)
                                             : std::to_string(a));
  return text.empty() ? "-" : text;
}

// A probe "[Cond[^]:]input=accepts" asks what the (line-start) machine of a
// condition, INITIAL by default, accepts after the input; "~" is a newline.
std::string probe_result(const ParseRun& run, const std::string& probe) {
  std::string head = probe.substr(0, probe.find('='));
  std::string condition = "INITIAL", input = head;
  size_t colon = head.find(':');
  if (colon != std::string::npos) {
    condition = head.substr(0, colon);
    input = head.substr(colon + 1);
  }
  bool anchored = !condition.empty() && condition.back() == '^';
  if (anchored) condition.pop_back();
  int c = find_start_condition(run.reader.symbols, condition.c_str());
  if (c == 0) return head + "=undeclared";
  const StartConditionTable& conditions = run.reader.conditions;
  return head + "=" +
         accepts_after(run.machines,
                       anchored ? conditions.bol_start_machine[c] : conditions.start_machine[c],
                       input);
}

// ------------------------------------------------------------ cases

struct ParseCase {
  const char* name;
  const char* flags;  // p: -p, i: -i, s: -s, T: -T, L: line directives
  std::string script;
  int result;                                         // of parse_specification
  int syntax_error;                                   // the reader's syntax_error_seen afterwards
  std::optional<std::string> actions;                 // the action file
  std::string diagnostics;                            // the message stream
  std::string probes = "";                            // blank-separated probes
  std::optional<std::string> code = std::nullopt;     // the code output
  std::optional<std::string> classes = std::nullopt;  // classes_text()
  std::optional<std::string> states = std::nullopt;   // states_text()
};

// The report both sides write: checked parts only.
std::string report(const ParseCase& c, int result, int syntax_error, const std::string& actions,
                   const std::string& diagnostics, const std::string& probes,
                   const std::string& code, const std::string& classes, const std::string& states) {
  std::string text = "result " + std::to_string(result) + ", syntax error " +
                     std::to_string(syntax_error) + "\n--- diagnostics\n" + diagnostics;
  if (c.actions) text += "\n--- actions\n" + actions;
  if (!c.probes.empty()) text += "\n--- probes\n" + probes;
  if (c.code) text += "\n--- code\n" + code;
  if (c.classes) text += "\n--- classes\n" + classes;
  if (c.states) text += "\n--- states\n" + states;
  return text;
}

std::string expected_report(const ParseCase& c) {
  std::string probes;
  std::istringstream words(c.probes);
  for (std::string p; words >> p;) probes += p + "\n";
  return report(c, c.result, c.syntax_error, c.actions.value_or(""), c.diagnostics, probes,
                c.code.value_or(""), c.classes.value_or(""), c.states.value_or(""));
}

std::string run_case(const ParseCase& c) {
  ParseRun run;
  CommandLine& command_line = run.command_line;
  for (const char* f = c.flags; *f; ++f) switch (*f) {
      case 'p': command_line.opt_performance_report = 1; break;
      case 'i': command_line.opt_case_insensitive = 1; break;
      case 's': command_line.opt_suppress_default_echo = 1; break;
      case 'T': command_line.opt_trace = 1; break;
      case 'L': command_line.opt_line_directives = 1; break;
    }
  script.tokens = parse_script(c.script);
  int result = parse_specification(run.ctx);

  std::string probes;
  std::istringstream words(c.probes);
  for (std::string p; words >> p;) probes += probe_result(run, p) + "\n";
  return report(c, result, run.reader.syntax_error_seen, read_back(run.outputs.action_file),
                read_back(run.diag.stream), probes, read_back(run.outputs.code_file),
                classes_text(run.machines.classes), states_text(run.machines.nfa));
}

std::string repeated(const std::string& word, int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += word + " ";
  return text;
}

const std::string ECHO_RULE = "ECHO;\n\tYY_BREAK\n";

std::string give_back(const std::string& middle) {
  return "*yy_cp = yy_hold_char; /* undo effects of setting up yytext */\n" + middle +
         "\nYY_DO_BEFORE_ACTION; /* set up yytext again */\n";
}

std::string at(int line, const std::string& message) {
  return "\"rules.l\", line " + std::to_string(line) + ": " + message + "\n";
}

// What a rule whose text can be empty once its trailing context is given
// back gets: a warning at its line, and code that keeps one character.
std::string empty_text_warning(int line) {
  return at(line,
            "warning - trailing context can leave the rule's text empty; the text then keeps the "
            "first character of the trailing context");
}
const std::string KEEP_ONE =
    "if ( yy_cp == yy_bp ) /* empty text: keep one character of the trail */\n{\n"
    "*yy_cp = yy_hold_char; /* undo effects of setting up yytext */\n"
    "yy_c_buf_p = ++yy_cp;\nYY_DO_BEFORE_ACTION; /* set up yytext again */\n}\n";

// An error rule that ends in `error` is reduced again for every token that
// recovery discards, so its message comes once more per discarded token.
std::string times(int n, const std::string& text) {
  std::string all;
  for (int i = 0; i < n; ++i) all += text;
  return all;
}

class ParseTest : public ::testing::Test {
 protected:
  // Each case is parsed over stores of its own, see the file comment.
  void expect_case(const ParseCase& c) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(run_case(c), expected_report(c));
  }
};

TEST_F(ParseTest, DeclarationsConditionsAndDefaultRule) {
  const ParseCase cases[] = {
      {"empty specification: only the default rule", "", "%%", 0, 0, "case 1:\n" + ECHO_RULE, "",
       "x=1 ~=1 xy=-", "#define INITIAL 0\ncopied from section 1\n"},
      {"default rule without echo", "s", "%%", 0, 0,
       "case 1:\nYY_FATAL_ERROR( \"gorm scanner jammed\" );\n\tYY_BREAK\n", ""},
      {"a rule joins the inclusive conditions, the default rule all", "",
       "%s _ =A _ =B ; %x _ =X ; %% a ; < =X > b ;", 0, 0,
       "case 1:\nact 4\ncase 2:\nact 5\ncase 3:\n" + ECHO_RULE, "",
       "a=1,3 A:a=1,3 B:a=1,3 X:a=3 X:b=2,3 b=3",
       "#define INITIAL 0\ncopied from section 1\n#define A 1\n#define B 2\n#define X 3\n"},
      {"undeclared names are left out of a prefix and fail the run", "",
       "%s _ =A ; %% < =A , =Q > a ; < =Q > b ;", 0, 1, std::nullopt,
       at(3, "undeclared start condition Q") + at(4, "undeclared start condition Q"),
       "A:a=1,3 a=3 A:b=3 b=3"},
      {"a condition listed many times is kept once", "",
       "%s _ =A ; %% < " + repeated("=A ,", 59) + "=A > a ;", 0, 0, std::nullopt, "",
       "A:a=1,2 a=2"},
      {"end-of-file rules", "",
       "%s _ =A ; %x _ =X ; %% < =X > EOF ; EOF ; < =A > EOF ; EOF ; < =X , =X > EOF ;", 0, 0,
       "case YY_STATE_EOF(X):\nact 4\ncase YY_STATE_EOF(INITIAL):\ncase YY_STATE_EOF(A):\n"
       "act 5\nact 6\nact 7\nact 8\ncase 6:\n" +
           ECHO_RULE,
       at(6, "multiple <<EOF>> rules for start condition A") +
           at(7, "warning - all start conditions already have <<EOF>> rules") +
           at(8, "multiple <<EOF>> rules for start condition X")},
      {"anchored rules join the line-start machines; -p remarks once", "p",
       "%s _ =A ; %x _ =X ; %% ^ ab ; ^ cd ; < =X > ^ ef ;", 0, 0, std::nullopt,
       at(4, "'^' operator results in sub-optimal performance"),
       "INITIAL^:ab=1 ab=- A^:ab=1 X^:ab=- X^:ef=3 INITIAL^:ef=- INITIAL^:cd=2"},
      {"line directives follow case labels", "L", "%% a ; EOF ;", 0, 0,
       "case 1:\n#line 2 \"rules.l\"\nact 2\ncase YY_STATE_EOF(INITIAL):\n#line 3 \"rules.l\"\n"
       "act 3\ncase 3:\n#line 4 \"rules.l\"\n" +
           ECHO_RULE,
       ""},
      {"the second %% ends the rules", "", "%% a ; END", 0, 0,
       "case 1:\nact 2\ncase 2:\n" + ECHO_RULE, "", "a=1,2"},
  };
  for (const ParseCase& c : cases) expect_case(c);
}

TEST_F(ParseTest, PatternsAndTheirErrors) {
  const ParseCase cases[] = {
      {"operators", "", "%% ( a | bc ) + d ? ;", 0, 0, std::nullopt, "",
       "a=1,2 abc=1 bca=1 bcad=1 ad=1 add=- d=2"},
      {"a{0,3}", "", "%% a { #0 , #3 } ;", 0, 0, std::nullopt, "", "=1 a=1,2 aa=1 aaa=1 aaaa=-"},
      {"bad repeats stand for their operand", "",
       "%% a { #0 , #0 } ; b { #3 , #2 } ; c { #0 , } ; d { #0 } ; e { #2 , } ; f { #2 } ;", 0, 1,
       std::nullopt,
       at(2, "bad iteration values") + at(3, "bad iteration values") +
           at(4, "iteration value must be positive") + at(5, "iteration value must be positive"),
       "a=1,7 aa=- b=2,7 c=3,7 d=4,7 e=7 ee=5 eee=5 f=7 ff=6 fff=-"},
      {"classes are sorted when out of order; a reversed range is refused", "",
       "%% [ 'z 'a ] ; [ ^ \\0 'b ] ; [ 'a - 'c 'b ] ; [ 'z - 'a ] x ;", 0, 1, std::nullopt,
       at(5, "negative range in character class"), "z=1,2,5 a=1,2,3,5 b=3,5 zx=-", std::nullopt,
       "1:az 2:^b\\000 3:abc 4: 5:^"},
      {"case-insensitive characters, ranges and quoted text", "i", "%% A [ 'A - 'Z ] ; \" 'B \" ;",
       0, 0, std::nullopt, "", "ab=1 aB=- Ab=- b=2,3 B=3", std::nullopt,
       "1:abcdefghijklmnopqrstuvwxyz 2:^"},
      {"trailing context used twice", "", "%% a / b $ ; a / b / c ;", 0, 1, std::nullopt,
       at(2, "trailing context used twice") + times(3, at(3, "unrecognized rule"))},
      {"an unrecognized rule gets no case label", "", "%% ) a ; b ;", 0, 1,
       "act 2\ncase 2:\nact 3\ncase 3:\n" + ECHO_RULE, times(3, at(2, "unrecognized rule")),
       "b=2,3"},
      {"bad start condition lists", "", "%s _ , ; %% < > a ;", 0, 1, std::nullopt,
       times(2, at(1, "bad start condition list")) + at(3, "bad start condition list"), "a=2"},
      {"section 1 resumes after a bad line", "", "%x ; %% a ;", 0, 1, std::nullopt,
       at(2, "unknown error processing section 1"), "a=1,2"},
      {"premature EOF supplies the %%", "", "%s _ =A ;", 0, 1, "case 1:\n" + ECHO_RULE,
       at(2, "premature EOF"), "", "#define INITIAL 0\ncopied from section 1\n#define A 1\n"},
      {"premature EOF inside a declaration cannot recover", "", "%s _", 1, 1, std::nullopt,
       at(1, "premature EOF") + times(2, at(1, "bad start condition list"))},
      {"a bad rule at the end of input cannot recover", "", "%% a )", 1, 1, std::nullopt,
       times(2, at(2, "unrecognized rule"))},
      {"deep nesting grows the stacks", "",
       "%% " + repeated("(", 9000) + "a " + repeated(")", 9000) + ";", 0, 0, std::nullopt, "",
       "a=1,2"},
      {"nesting beyond 10000 entries", "", "%% " + repeated("(", 10001) + "a", 2, 0, std::nullopt,
       ""},
  };
  for (const ParseCase& c : cases) expect_case(c);
}

TEST_F(ParseTest, TrailingContextGiveBack) {
  const std::string after_rule_2 = "act 2\ncase 2:\n" + ECHO_RULE;
  const ParseCase cases[] = {
      {"abc/def", "", "%% abc / def ;", 0, 0,
       "case 1:\n" + give_back("yy_c_buf_p = yy_cp = yy_bp + 3;") + after_rule_2, "",
       "abcdef=1 abc=-"},
      {"a*/def", "", "%% a * / def ;", 0, 0,
       "case 1:\n" + give_back("yy_c_buf_p = yy_cp -= 3;") + KEEP_ONE + after_rule_2,
       empty_text_warning(2), "aadef=1 def=1"},
      {"abc/d*", "", "%% abc / d * ;", 0, 0,
       "case 1:\n" + give_back("yy_c_buf_p = yy_cp = yy_bp + 3;") + after_rule_2, "",
       "abc=1 abcdd=1"},
      {"a*/b* is variable; its line is before the | action", "p", "%% a * / b * ;| x ;", 0, 0,
       "case 1:\n" + KEEP_ONE + "case 2:\nact 3\ncase 3:\n" + ECHO_RULE,
       "Variable trailing context rule at line 2\n" + empty_text_warning(2),
       "=1,h1 aa=1,h1 ab=1 b=1,3 x=2,3"},
      {"a{2}/b counts as a variable head", "", "%% a { #2 } / b ;", 0, 0,
       "case 1:\n" + give_back("yy_c_buf_p = yy_cp -= 1;") + after_rule_2, "", "aab=1 ab=-"},
      {"abc$", "", "%% abc $ ;", 0, 0,
       "case 1:\n" + give_back("yy_c_buf_p = yy_cp = yy_bp + 3;") + after_rule_2, "",
       "abc~=1 abc=-"},
      {"a*$ gives back the newline though its head varies", "p", "%% a * $ ;", 0, 0,
       "case 1:\n" + give_back("yy_c_buf_p = yy_cp -= 1;") + KEEP_ONE + after_rule_2,
       empty_text_warning(2), "aa~=1 aa=-"},
      {"so does a head that can match the newline itself", "", "%% . [ ^ Z ] | [ ^ Z ] $ ;", 0, 0,
       "case 1:\n" + give_back("yy_c_buf_p = yy_cp -= 1;") + after_rule_2, "", "z~=1 z~~=1"},
      {"classes, quoted characters and dots count one each", "", "%% a + / [ 'x ] \" yz \" . @1 ;",
       0, 0, "case 1:\n" + give_back("yy_c_buf_p = yy_cp -= 5;") + after_rule_2, "", "axyzqx=1",
       std::nullopt, "1:x 2:^\\012 3:^"},
  };
  for (const ParseCase& c : cases) expect_case(c);
}

// Which heads can match the empty string, so that giving the trailing
// context back could leave an empty text: those rules are warned about and
// keep one character; every other rule's code stays as it was.
TEST_F(ParseTest, TrailingContextThatCanLeaveTheTextEmpty) {
  const std::string fixed_trail = give_back("yy_c_buf_p = yy_cp -= 1;");
  const std::string fixed_head = give_back("yy_c_buf_p = yy_cp = yy_bp + 2;");
  const std::string after_rule_2 = "act 2\ncase 2:\n" + ECHO_RULE;
  const struct {
    const char* name;
    std::string script;
    std::string give_back;  // the code before the action
    bool warned;
  } cases[] = {
      {"optional", "%% a ? / b ;", fixed_trail, true},
      {"star", "%% a * / b ;", fixed_trail, true},
      {"plus", "%% a + / b ;", fixed_trail, false},
      {"empty quoted string", "%% \" \" / b ;", fixed_trail, true},
      {"quoted string made optional", "%% \" xy \" ? $ ;", fixed_trail, true},
      {"alternative that can be empty", "%% ( a | \" \" ) / b ;", fixed_trail, true},
      {"alternatives that cannot", "%% ( a | cd ) / b ;", fixed_trail, false},
      {"sequence of optional parts", "%% a ? [ 'x ] * ( c ? ) + / b ;", fixed_trail, true},
      {"sequence with one required part", "%% a ? [ 'x ] * . c ? / b ;", fixed_trail, false},
      {"closure of a closure", "%% ( a * ) + $ ;", fixed_trail, true},
      {"repeat from zero", "%% a { #0 , #3 } / b ;", fixed_trail, true},
      {"repeat from one", "%% a { #1 , #3 } / b ;", fixed_trail, false},
      {"fixed head", "%% ab / c * ;", fixed_head, false},
      {"empty trailing context gives nothing back", "%% a * / \" \" ;", "", false},
      {"variable head and trail", "%% a * / b + ;", "", true},
      {"variable trail after an empty string", "%% \" \" / b + ;", "", true},
      {"variable parts, head not empty", "%% a + / b + ;", "", false},
  };
  for (const auto& c : cases) {
    std::string actions = "case 1:\n" + c.give_back + (c.warned ? KEEP_ONE : "") + after_rule_2;
    expect_case({c.name, "", c.script, 0, 0, actions, c.warned ? empty_text_warning(2) : ""});
  }
}

TEST_F(ParseTest, TrailingContextAfterBarAction) {
  const std::string warning =
      "gorm: warning - trailing context rule at line 3 made variable because\n"
      "      of preceding '|' action\n";
  const std::string actions = "case 1:\ncase 2:\nact 3\ncase 3:\n" + ECHO_RULE;
  const ParseCase cases[] = {
      {"fixed trailing context is made variable", "p", "%% x ;| abc / def ;", 0, 0, actions,
       warning + "Variable trailing context rule at line 3\n", "abc=h2 abcdef=2"},
      {"so is an end-of-line anchor", "", "%% x ;| abc $ ;", 0, 0, actions, warning,
       "abc=h2 abc~=2"},
      {"no warning when both parts vary already", "", "%% x ;| a * / b * ;", 0, 0,
       "case 1:\ncase 2:\n" + KEEP_ONE + "act 3\ncase 3:\n" + ECHO_RULE, empty_text_warning(3),
       "aa=2,h2"},
      {"an end-of-line anchor with a head that can be empty, warned at its line", "",
       "%% x ;| a * $ ;", 0, 0, "case 1:\ncase 2:\n" + KEEP_ONE + "act 3\ncase 3:\n" + ECHO_RULE,
       empty_text_warning(3), "aa=h2 aa~=2 ~=2,3"},
  };
  for (const ParseCase& c : cases) expect_case(c);
}

// A report thrown from a rule action ends the parse while the parser holds
// grown stacks; the grammar's state keeps them, and its destructor frees them.
TEST_F(ParseTest, FailureInsideAnActionLeavesTheStacksToTheStore) {
  ParseRun run;
  run.machines.nfa.max_states = 32000;  // reached quickly
  script.tokens = parse_script("%% " + repeated("(", 300) + "a { #40000 } ;");
  try {
    parse_specification(run.ctx);
    ADD_FAILURE() << "the parse did not fail";
  } catch (const RunFailure& failure) {
    EXPECT_EQ(failure.kind, RunFailure::USER_ERROR);
    EXPECT_EQ(failure.message, "input rules are too complicated (>= 32000 NFA states)");
  }
  EXPECT_NE(run.reader.grammar.grown_stacks[0], nullptr);
}

// The states of a/b in creation order: the trail is made of trailing-context
// states except where it begins, and the rule accepts at its new final state.
TEST_F(ParseTest, TrailingContextStates) {
  const std::string actions =
      "case 1:\n" + give_back("yy_c_buf_p = yy_cp = yy_bp + 1;") + "act 2\ncase 2:\n" + ECHO_RULE;
  ParseCase c = {"a/b", "", "%% a / b ;", 0, 0, actions, ""};
  c.states =
      "1:eps k1\n2:eps k1\n3:a>4 k1\n4:b>5 k1\n5:eps a1 k2\n6:eps>1,3 k1\n7:c1>8 k1\n8:eps a2 k1\n"
      "9:eps>6,7 k1\n";
  expect_case(c);
}

// Rule lines are numbered one ahead: each rule has started before its first
// token is read. A tab and a quoted star are written as escapes.
TEST_F(ParseTest, TokenTrace) {
  const std::string script_text = "%s _ =A ; %% < =A > a \" \\9 '* \" ; [ 'b ] @1 . ;";
  const std::string trace = "%s 'A'\n%%\n2\t<'A'>a\"\\011\\*\"\n3\t[b][1].\n4\tEnd Marker";
  expect_case({"trace", "T", script_text, 0, 0, std::nullopt, trace});
}

// Codes the grammar has no use for are traced all the same.
TEST_F(ParseTest, TraceOfOddTokens) {
  ParseRun run;
  run.command_line.opt_trace = 1;
  run.reader.position.section_number = 2;
  run.machines.rules.rule_count = 4;
  run.reader.tokens.trace_at_rule_start = 1;
  script.tokens = parse_script("!300 \\255 \\ '$ ;");
  std::vector<int> codes;
  for (int t = 1; t != 0;) codes.push_back(t = read_token(run.ctx));
  EXPECT_EQ(codes, (std::vector<int>{300, TOK_CHAR, '\\', TOK_CHAR, '\n', 0}));
  EXPECT_EQ(read_back(run.diag.stream),
            "5\t*Something Weird* - tok: 300 val: 0\n\\377\\\\$\n5\tEnd Marker");
}

// The token reader alone: after the end of section 2 the scanner is not
// asked again, and every request gives the end of input.
TEST_F(ParseTest, EndOfInputIsDeliveredOnce) {
  ParseRun run;
  script.tokens = parse_script("a END");
  run.reader.position.section_number = 2;
  EXPECT_EQ(read_token(run.ctx), TOK_CHAR);
  EXPECT_EQ(read_token(run.ctx), 0);
  EXPECT_EQ(run.reader.position.section_number, 3);
  EXPECT_EQ(read_token(run.ctx), 0);
  EXPECT_EQ(read_token(run.ctx), 0);
  EXPECT_EQ(script.source_calls, 2);
  EXPECT_EQ(run.reader.syntax_error_seen, 0);
}

// ------------------------------------------------------------ read from text
//
// The pattern forms read by the real specification scanner and the grammar
// together, from a specification file.

struct TextRun : ParseRun {
  std::string path;
  int result = 0;
  explicit TextRun(const std::string& spec, bool caseless = false) {
    command_line.opt_case_insensitive = caseless;
    char name[] = "/tmp/gorm_parse_testXXXXXX";
    int fd = mkstemp(name);
    path = name;
    if (fd < 0 || write(fd, spec.data(), spec.size()) != static_cast<ssize_t>(spec.size()))
      ADD_FAILURE() << "cannot write " << path;
    close(fd);
    reader.tokens.token_source = next_spec_token;
    open_spec_input(reader, path.c_str());
    result = parse_specification(ctx);
  }
  ~TextRun() { unlink(path.c_str()); }
  // The diagnostics with the file called spec.l, without the notice of the
  // default scanner name.
  std::string messages() {
    std::string text = read_back(diag.stream);
    for (size_t at; (at = text.find(path)) != std::string::npos;)
      text.replace(at, path.size(), "spec.l");
    size_t at = text.find("No %name given");
    if (at != std::string::npos) text.erase(at, text.find('\n', at) + 1 - at);
    return text;
  }
  std::string probes(const std::string& list) {
    std::string text;
    std::istringstream words(list);
    for (std::string p; words >> p;) text += (text.empty() ? "" : " ") + probe_result(*this, p);
    return text;
  }
};

// Each malformed form is a located message that fails the run, and reading
// goes on after it.
TEST_F(ParseTest, BadPatternFormsAreLocatedErrors) {
  struct Case {
    std::string spec;
    std::string messages;
  } cases[] = {
      {"%%\na  x\n[[:foo:]b]  y\n", "\"spec.l\", line 3: unknown character class [:foo:]\n"},
      {"%%\n[[:Alpha:]]  y\n", "\"spec.l\", line 2: unknown character class [:Alpha:]\n"},
      {"%%\n[[:alpha]  y\n", "\"spec.l\", line 2: missing :] after [:alpha\n"},
      {"%%\n[[:alpha\n", "\"spec.l\", line 2: missing ]\n\"spec.l\", line 2: missing ]\n"},
      {"%%\n[a-[:digit:]]  y\n", "\"spec.l\", line 2: [:digit:] cannot be an end of a range\n"},
      {"%%\n[[:digit:]-z]  y\n", "\"spec.l\", line 2: [:digit:] cannot be an end of a range\n"},
      {"%x A\n%%\na  x\n<A>{\n  b  y\n", "\"spec.l\", line 4: start condition scope not closed\n"},
      {"%x A\n%%\n<A>{\n<A>{\nb  y\n}\n%%\n",
       "\"spec.l\", line 3: start condition scope not closed\n"},
      {"%%\na  x\n}\nb  y\n", "\"spec.l\", line 3: '}' closes no start condition scope\n"},
      {"%x A\n%%\n<A>{\n}\n  }\n}", "\"spec.l\", line 6: '}' closes no start condition scope\n"},
      {"%%\n<B>{\na  x\n}\n", "\"spec.l\", line 2: undeclared start condition B\n"},
  };
  for (const Case& c : cases) {
    TextRun run(c.spec);
    EXPECT_EQ(run.messages(), c.messages) << c.spec;
    EXPECT_EQ(run.reader.syntax_error_seen, 1) << c.spec;
  }
}

// Scopes give their rules their conditions, those of the scopes around them
// and the rules' own; <*> is every condition, exclusive ones too. Rules 1 ..
// 6 below, and 7, the default rule, in every condition.
TEST_F(ParseTest, ScopesAndEveryConditionPrefix) {
  TextRun run(
      "%s I\n%x X Y\n%%\n"
      "<X>{\n"
      "  a  one\n"
      "  <Y>{\n"
      "    b  two\n"
      "    <I>c  three\n"
      "  }\n"
      "  d  four\n"
      "}\n"
      "<*>e  five\n"
      "f  six\n");
  EXPECT_EQ(run.messages(), "");
  EXPECT_EQ(run.result, 0);
  EXPECT_EQ(
      run.probes("X:a Y:a X:b Y:b I:b X:c Y:c I:c INITIAL:c X:d Y:d"),
      "X:a=1,7 Y:a=7 X:b=2,7 Y:b=2,7 I:b=7 X:c=3,7 Y:c=3,7 I:c=3,7 INITIAL:c=7 X:d=4,7 Y:d=7");
  EXPECT_EQ(run.probes("INITIAL:e I:e X:e Y:e INITIAL:f I:f X:f Y:f"),
            "INITIAL:e=5,7 I:e=5,7 X:e=5,7 Y:e=5,7 INITIAL:f=6,7 I:f=6,7 X:f=7 Y:f=7");
}

// End-of-file rules: in a scope they take its conditions; <*> takes all.
TEST_F(ParseTest, EndOfFileRulesInScopesAndForEveryCondition) {
  TextRun scoped("%x A B\n%%\n<A,B>{\n  <<EOF>>  done\n}\n<<EOF>>  rest\n");
  std::string actions = read_back(scoped.outputs.action_file);
  EXPECT_NE(actions.find("case YY_STATE_EOF(A):\ncase YY_STATE_EOF(B):\n"), std::string::npos)
      << actions;
  EXPECT_NE(actions.find("case YY_STATE_EOF(INITIAL):\n"), std::string::npos) << actions;
  EXPECT_EQ(scoped.messages(), "");
  TextRun every("%x A\n%s B\n%%\n<*><<EOF>>  done\n");
  actions = read_back(every.outputs.action_file);
  EXPECT_NE(actions.find("case YY_STATE_EOF(INITIAL):\ncase YY_STATE_EOF(A):\n"
                         "case YY_STATE_EOF(B):\n"),
            std::string::npos)
      << actions;
}

// A rule counts lines only when a match can consume a newline: the
// trailing context it gives back does not count, unless the head can be
// empty and the text keeps the trail's first character. The default rule
// (any character) can.
TEST_F(ParseTest, RulesThatCanConsumeANewline) {
  struct Case {
    const char* pattern;
    int newline;
  } cases[] = {
      {"a\\n", 1},        {".", 0},     {"[^a]", 1},         {"[^\\n]+", 0}, {"[[:space:]]", 1},
      {"[[:blank:]]", 0}, {"x$", 0},    {"x*$", 1},          {"a/b\\n", 0},  {"(a|\\n)b", 1},
      {"\"a\\nb\"", 1},   {"{NL}x", 1}, {"[^[:print:]]", 1}, {"x{2,3}", 0},
  };
  for (const Case& c : cases) {
    TextRun run(std::string("NL \\n\n%%\n") + c.pattern + "  x\n");
    const RuleTable& rules = run.machines.rules;
    ASSERT_EQ(rules.rule_count, 2) << c.pattern;
    EXPECT_EQ(rules.rule_newline[1], c.newline) << c.pattern;
    EXPECT_EQ(rules.rule_newline[2], 1) << c.pattern;
  }
}

// A class text is cached before the grammar makes its class; when a syntax
// error throws the tokens away, a later use of the text names a class that
// was never made, and the rule's newline check must not read it.
TEST_F(ParseTest, NewlineCheckAfterAClassLostToASyntaxError) {
  TextRun run("%%\n)[b]  x\n[b]  y\n");
  EXPECT_EQ(run.reader.syntax_error_seen, 1);
  EXPECT_EQ(run.machines.rules.rule_newline[run.machines.rules.rule_count], 1);
}

// With -i the letters of a named class fold to lower case like any others,
// so [:upper:] holds the same letters as [:lower:].
TEST_F(ParseTest, NamedClassMembers) {
  TextRun plain("%%\n[[:xdigit:]]  x\n[^[:blank:]-]  y\n");
  EXPECT_EQ(classes_text(plain.machines.classes), "1:0123456789ABCDEFabcdef 2:^\\011\\040- 3:^");
  TextRun caseless("%%\n[[:upper:]]  x\n", true);
  EXPECT_EQ(classes_text(caseless.machines.classes), "1:abcdefghijklmnopqrstuvwxyz 2:^");
}

}  // namespace
