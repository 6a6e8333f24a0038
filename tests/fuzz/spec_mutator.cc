// See spec_mutator.h.
#include "spec_mutator.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace gorm_fuzz {
namespace {

using Random = std::minstd_rand;

// ------------------------------------------------------------ banks of text

// Definitions-section lines; the names and conditions they declare are the
// ones the rule bank and the pattern units use.
const char* const DEFINITION_LINES[] = {
    "D\t[0-9]",
    "L\t[a-zA-Z_]",
    "W\t[ \\t]+",
    "ID\t{L}({L}|{D})*",
    "HEX\t0[xX][0-9a-fA-F]+",
    "%s S",
    "%x X",
    "%s S X2",
    "%x COMMENT",
    "%name Fuzz",
    "%define LEX_PARAM int extra",
    "%define MEMBERS int count;",
    "%{\n#include <stdio.h>\nstatic int depth;\n%}",
    "%header{\nint shared_value;\n%}",
    "%t\n1 abc\n2 ABC\n3 0123456789\n%t",
    " static int indented;",
    "/* a comment */",
    "%used REJECT",
    "%unused yymore",
    "%p 3000",
    "%e 1200",
    "%%",
};

// Rules-section lines, each with its action.
const char* const RULE_LINES[] = {
    "[a-z]+\t{ return 1; }",
    "{D}+\tECHO;",
    "{ID}\t;",
    "a/b\t;",
    "(a|b)*/c\tREJECT;",
    "x+/y+\t;",
    "^x$\tyymore();",
    "<S>abc\tBEGIN(INITIAL);",
    "<X>.\tBEGIN(X);",
    "<S,X>\\n\t;",
    "<<EOF>>\treturn 0;",
    "<S><<EOF>>\tyyterminate();",
    "\"quoted\"\t|",
    "x{2,4}\t;",
    "y{3}\t;",
    "(ab){1,}\t;",
    "[^\\n]*\t;",
    ".|\\n\t;",
    "\\x41\\101\\0\t;",
    "[\\0-\\377]\t;",
    "[]a-]\t;",
    "[^]]\t;",
    "{W}\t/* blanks */",
    "\"/*\"\t{ BEGIN(COMMENT); }",
    "<COMMENT>\"*/\"\t{ BEGIN(INITIAL); }",
    "<COMMENT>.|\\n\t;",
    "abc\t{ yyless(1); }",
    "ab*c?\tREJECT;",
    "%{\n  int local = 0;\n%}",
    "  int indented_code;",
    "q\t{\n  ECHO;\n}",
    "%%",
};

// The third entry starts with "%%" yet stays user code, because sections_of stops counting at
// section 2. The empty entry becomes a blank line, since insert_text turns it into one empty
// piece.
const char* const USER_CODE_LINES[] = {
    "int main() { return 0; }",
    "/* user code */",
    "%% is plain text here",
    "",
};

// Several entries hide a brace in a comment, a character constant or a string, so finding the end
// of the action takes more than counting braces. The empty entry leaves a bare tab after the
// pattern, which mutate_rule does not replace by its default action.
const char* const ACTIONS[] = {
    ";",          "ECHO;",         "REJECT;",         "yymore();",     "|",
    "{ return 1; }", "BEGIN(S);",  "BEGIN(INITIAL);", "yyless(0);",   "{ ECHO; REJECT; }",
    "%{ int x; %}", "{ /* } */ }", "{ char c = '}'; }", "{ \"}\"; }", "",
};

// Pattern units: each is a whole unit of the pattern language.
const char* const UNITS[] = {
    "a",       "b",      "x",        "z",     "0",      ".",       "\\n",    "\\t",
    "\\x41",   "\\101",  "\\0",      "\\\\",  "\\.",    "[a-z]",   "[^a-z]", "[abc]",
    "[^\\n]",  "[\\0-\\377]", "[-a]", "[a-]", "\"ab\"", "\"\"",   "{D}",    "{L}",
    "{ID}",    "(a|b)",  "(ab)*",    "[[]",   "[]]",    "\\X7f",   "\\377",  "\"\\\"\"",
};

const char* const POSTFIX[] = {"*", "+", "?", "{2}", "{1,3}", "{2,}", "{0,2}", "{3,3}"};

// Each entry replaces the whole prefix that split_rule cut off, so the empty one removes a rule's
// conditions. S and X are the conditions declared by the "%s" and "%x" lines of the definition
// bank.
const char* const PREFIXES[] = {"", "<S>", "<X>", "<S,X>", "<INITIAL>", "^", "<S>^", "<X>^"};

const char* const TRAILS[] = {"$", "/a", "/[0-9]+", "/(a|b)*", "/\\n"};

// The empty entry stands for no table option; random_header tests for it before adding the blank.
const char* const TABLE_KINDS[] = {"",     "-Ce",  "-Cm",  "-C",   "-Cem", "-Cf",
                                   "-Cfe", "-CF",  "-CFe", "-f",   "-F"};
const char* const SWITCHES[] = {"-i", "-I", "-b", "-v", "-p", "-s", "-d", "-L", "-h"};

// N is deduced from the array, so a bank can gain entries without a count to update, and the
// divisor is never zero. The result refers into the bank itself.
template <typename T, size_t N>
const T& pick(const T (&bank)[N], Random& random) {
  return bank[random() % N];
}

// For n == 0 this draws nothing and returns 0, which is no valid index into an empty vector;
// callers that index with the result check for emptiness first. For a place to insert they pass
// the size plus one, so that the end can be chosen too.
size_t below(size_t n, Random& random) { return n == 0 ? 0 : random() % n; }

// ------------------------------------------------------------ the text model

struct Spec {
  std::string header;  // the "# ..." first line, or empty
  // The lines are held without their newline, and none contains one; insert_text keeps this true
  // by splitting what it inserts.
  std::vector<std::string> lines;
  // Whether the last line ends in a newline. render consults it for that line only, as all earlier
  // lines need their newline as separator.
  bool final_newline = true;
};

// Splits the bytes into header and lines, keeping blank lines. For example "# -Cf\na\n%%" gives
// the header "# -Cf", the lines "a" and "%%", and final_newline false.
Spec parse(const uint8_t* data, size_t size) {
  Spec spec;
  std::string text(reinterpret_cast<const char*>(data), size);
  // Empty input counts as terminated, so lines put into it later are written with a closing
  // newline.
  spec.final_newline = text.empty() || text.back() == '\n';
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    spec.lines.push_back(text.substr(at, end - at));
    // Without a final newline, end is text.size() and this steps one past it, which ends the loop.
    // With one, at lands exactly on text.size(), so no extra empty line is recorded.
    at = end + 1;
  }
  // Only the very first line can be the header; a later line starting with "#" stays an ordinary
  // line. The header leaves the vector, so line changes and section numbers never touch it.
  if (!spec.lines.empty() && !spec.lines[0].empty() && spec.lines[0][0] == '#') {
    spec.header = spec.lines[0];
    spec.lines.erase(spec.lines.begin());
  }
  return spec;
}

// The header always gets its newline, even when no lines follow it.
std::string render(const Spec& spec) {
  std::string text;
  if (!spec.header.empty()) text += spec.header + "\n";
  for (size_t i = 0; i < spec.lines.size(); ++i) {
    text += spec.lines[i];
    if (i + 1 < spec.lines.size() || spec.final_newline) text += "\n";
  }
  return text;
}

// A prefix test, so "%%" followed by other text counts as well. An empty or one-character line
// compares unequal rather than failing, because position 0 is valid in any string.
bool is_section_line(const std::string& line) { return line.compare(0, 2, "%%") == 0; }

// Section of every line: 0 definitions, 1 rules, 2 user code; a "%%" line
// belongs to the section it ends.
std::vector<int> sections_of(const Spec& spec) {
  std::vector<int> section;
  int current = 0;
  for (const std::string& line : spec.lines) {
    // Recorded before the counter moves, which gives a "%%" line the number of the section it
    // closes: "D [0-9]", "%%", "a ;", "%%", "x" get 0, 0, 1, 1, 2.
    section.push_back(current);
    // The cap at 2 keeps later "%%" lines inside the user code.
    if (is_section_line(line) && current < 2) ++current;
  }
  return section;
}

// Makes sure the specification has its first "%%" (and, for the user code, the
// second) and returns the line range [first, last) of section s.
std::pair<size_t, size_t> section_range(Spec& spec, int s) {
  int separators = 0;
  for (const std::string& line : spec.lines)
    if (is_section_line(line)) ++separators;
  // This can append lines to spec, so indices and section numbers that depend on the line count
  // must be taken after the call. With the single line "D [0-9]" and s = 1, a "%%" is added and
  // the result is {2, 2}: an empty range right after it.
  while (separators < s) {
    spec.lines.push_back("%%");
    ++separators;
  }
  std::vector<int> section = sections_of(spec);
  // Both start at the end of the file. That is the right answer for a section without lines, and
  // for the last one present, which no later section cuts off.
  size_t first = spec.lines.size(), last = spec.lines.size();
  for (size_t i = 0; i < section.size(); ++i) {
    if (section[i] == s && first == spec.lines.size()) first = i;
    if (section[i] > s) {
      last = i;
      break;
    }
  }
  if (first > last) first = last;
  // The "%%" line that ends section s stays where it is.
  if (last > first && s < 2 && is_section_line(spec.lines[last - 1])) --last;
  return {first, last};
}

// Inserts text before line `at`, which may equal the number of lines. A bank entry such as "%{\n
// int local = 0;\n%}" becomes three lines, so later mutations can move or delete each on its own.
void insert_text(Spec& spec, size_t at, const std::string& text) {
  std::vector<std::string> pieces;
  size_t from = 0;
  for (;;) {
    size_t end = text.find('\n', from);
    pieces.push_back(text.substr(from, end == std::string::npos ? std::string::npos : end - from));
    if (end == std::string::npos) break;
    from = end + 1;
  }
  spec.lines.insert(spec.lines.begin() + static_cast<std::ptrdiff_t>(at), pieces.begin(),
                    pieces.end());
}

// ------------------------------------------------------------ rule lines

bool is_rule_line(const std::string& line) {
  // A leading blank marks indented code or the continuation of an action, not a pattern. The test
  // sees one line alone, so a "}" in the first column that closes a longer action passes too.
  if (line.empty() || line[0] == ' ' || line[0] == '\t' || line[0] == '\f') return false;
  return line[0] != '%';
}

// Splits a rule line into its condition prefix, its pattern and the rest (the
// blanks and the action).
struct RuleParts {
  // The three strings joined in this order give back the line exactly; the action keeps its
  // leading blanks, which separate it from the pattern.
  std::string prefix, pattern, action;
};

// Finds the first blank outside quotes, classes and escapes. "<S>^abc\t;" splits into "<S>",
// "^abc" and "\t;". The line must not be empty, which is_rule_line ensures for the callers.
RuleParts split_rule(const std::string& line) {
  RuleParts parts;
  size_t at = 0;
  // "<<EOF>>" starts like a condition list but is the pattern itself; looking for ">" there would
  // cut it in two.
  if (line[0] == '<' && line.compare(0, 7, "<<EOF>>") != 0) {
    size_t close = line.find('>');
    if (close != std::string::npos) at = close + 1;
  }
  parts.prefix = line.substr(0, at);
  size_t start = at;
  bool in_quote = false, in_class = false;
  while (at < line.size()) {
    char c = line[at];
    // Tested before the quote and class states, so an escaped quote, bracket or blank neither ends
    // nor opens anything.
    if (c == '\\') {
      at += 2;
      continue;
    }
    if (in_quote) {
      if (c == '"') in_quote = false;
    } else if (in_class) {
      if (c == ']') in_class = false;
    } else if (c == '"') {
      in_quote = true;
    } else if (c == '[') {
      in_class = true;
      if (at + 1 < line.size() && line[at + 1] == '^') ++at;
      // A "]" directly after "[" or "[^" is a member, not the end. In "[^]]" this steps onto the
      // first "]", the increment below moves past it, and the second one closes the class.
      if (at + 1 < line.size() && line[at + 1] == ']') ++at;
    } else if (c == ' ' || c == '\t') {
      break;
    }
    ++at;
  }
  // A backslash as the last character moves `at` one past the end, where substr would throw.
  if (at > line.size()) at = line.size();
  parts.pattern = line.substr(start, at - start);
  parts.action = line.substr(at);
  return parts;
}

// The units of a pattern: escapes, quoted strings, classes, braces and single
// characters.
std::vector<std::string> units_of(const std::string& pattern) {
  // Joining the units gives the pattern back unchanged. Each unit has at least one character, so
  // the loop always advances; operators and parentheses are units of their own.
  std::vector<std::string> units;
  size_t at = 0;
  while (at < pattern.size()) {
    size_t end = at + 1;
    char c = pattern[at];
    if (c == '\\') {
      // The backslash and its character, then up to two more hexadecimal digits: "\x41b" gives
      // "\x41" and "b", and "\101" stays whole. Letters a to f after "\n" are taken along in the
      // same way.
      end = at + 2;
      while (end < pattern.size() && end < at + 4 && isxdigit(static_cast<unsigned char>(pattern[end])))
        ++end;
    } else if (c == '"') {
      end = pattern.find('"', at + 1);
      // An unclosed quote takes the rest of the pattern as one unit, as an unclosed brace does
      // below.
      end = end == std::string::npos ? pattern.size() : end + 1;
    } else if (c == '[') {
      end = at + 1;
      if (end < pattern.size() && pattern[end] == '^') ++end;
      if (end < pattern.size() && pattern[end] == ']') ++end;
      while (end < pattern.size() && pattern[end] != ']') end += pattern[end] == '\\' ? 2 : 1;
      // The added one takes in the closing "]". The minimum covers a class that never closes, and
      // a final backslash whose two-character step went past the end.
      end = std::min(end + 1, pattern.size());
    } else if (c == '{') {
      // Covers both a definition's name, "{D}", and a repeat count, "{2,4}".
      end = pattern.find('}', at);
      end = end == std::string::npos ? pattern.size() : end + 1;
    }
    end = std::min(end, pattern.size());
    units.push_back(pattern.substr(at, end - at));
    at = end;
  }
  return units;
}

std::string join(const std::vector<std::string>& units) {
  std::string text;
  for (const std::string& u : units) text += u;
  return text;
}

std::string random_unit(Random& random) {
  std::string unit = pick(UNITS, random);
  if (random() % 4 == 0) unit += pick(POSTFIX, random);
  return unit;
}

// One change to a pattern, unit by unit.
std::string mutate_pattern(const std::string& pattern, Random& random) {
  // Working on units keeps a change from cutting an escape, a class or a string in half. The cases
  // are equally likely, and some leave the pattern as it was, for instance when it has too few
  // units.
  std::vector<std::string> units = units_of(pattern);
  size_t n = units.size();
  switch (random() % 8) {
    case 0:  // insert a unit
      units.insert(units.begin() + static_cast<std::ptrdiff_t>(below(n + 1, random)),
                   random_unit(random));
      break;
    case 1:  // delete a unit
      if (n > 1) units.erase(units.begin() + static_cast<std::ptrdiff_t>(below(n, random)));
      break;
    case 2:  // replace a unit
      if (n > 0) units[below(n, random)] = random_unit(random);
      break;
    case 3:  // a postfix operator after a unit
      if (n > 0) units[below(n, random)] += pick(POSTFIX, random);
      break;
    case 4: {  // group a run of units, maybe as one side of an alternation
      if (n == 0) break;
      // The run is [from, to) and holds at least one unit: with n = 4 and from = 1, `to` lies
      // between 2 and 4.
      size_t from = below(n, random), to = from + 1 + below(n - from, random);
      // The closing side goes in first, so that index `from` is still right for the opening one.
      // With a, b, c, d, from = 1 and to = 3, the result is a(bc)d.
      units.insert(units.begin() + static_cast<std::ptrdiff_t>(to),
                   random() % 2 ? ")" : "|" + random_unit(random) + ")");
      units.insert(units.begin() + static_cast<std::ptrdiff_t>(from), "(");
      // The two insertions have moved ")" to index to + 1, so to + 2 is the place right behind it
      // and the operator applies to the whole group.
      if (random() % 3 == 0) units.insert(units.begin() + static_cast<std::ptrdiff_t>(to + 2), pick(POSTFIX, random));
      break;
    }
    case 5:  // trailing context or an end-of-line anchor
      units.push_back(pick(TRAILS, random));
      break;
    case 6: {  // a unit deep inside groups (the parser's stacks grow)
      if (n == 0 || random() % 4 != 0) break;
      // The depth is 1 to 400, with as many closing as opening parentheses. Together with the
      // one-in-four test above, this comes up in about one of 32 calls.
      size_t i = below(n, random), depth = 1 + below(400, random);
      units[i] = std::string(depth, '(') + units[i] + std::string(depth, ')');
      break;
    }
    default:  // swap two units
      if (n > 1) std::swap(units[below(n, random)], units[below(n, random)]);
      break;
  }
  std::string result = join(units);
  // With an empty pattern, a rule without a prefix would start with the blank before its action
  // and no longer be a rule line.
  return result.empty() ? "a" : result;
}

// Half of the draws change the pattern unit by unit; the others replace the prefix, replace the
// action or join two patterns. `rules` must not be empty, and it may contain the line itself.
std::string mutate_rule(const std::string& line, const std::vector<std::string>& rules,
                        Random& random) {
  RuleParts parts = split_rule(line);
  switch (random() % 6) {
    case 0:
      parts.prefix = pick(PREFIXES, random);
      // The new prefix may bring its own "^". For "^x$" and the prefix "<S>^", dropping the
      // pattern's anchor gives "<S>^x$" instead of a doubled one.
      if (!parts.prefix.empty() && parts.prefix.back() == '^' && !parts.pattern.empty() &&
          parts.pattern[0] == '^')
        parts.pattern.erase(0, 1);
      break;
    case 1:
      // Without the tab, the action's text would be read as part of the pattern.
      parts.action = std::string("\t") + pick(ACTIONS, random);
      break;
    case 2: {  // combine with the pattern of another rule
      const std::string& other = rules[below(rules.size(), random)];
      std::string with = split_rule(other).pattern;
      // The end-of-file pattern cannot be part of a larger one, so a plain character takes its
      // place.
      if (with.empty() || with == "<<EOF>>") with = "b";
      static const char* const JOINS[] = {"", "|", "/"};
      const char* how = pick(JOINS, random);
      // Only the alternation is put in parentheses: "ab" and "c" become "(ab|c)", "abc" or "ab/c".
      parts.pattern = std::string(*how == '|' ? "(" : "") + parts.pattern + how + with +
                      (*how == '|' ? ")" : "");
      break;
    }
    default:
      parts.pattern = mutate_pattern(parts.pattern, random);
      break;
  }
  // A line without any blank has no action, so "abc" comes out as "abc\t;".
  if (parts.action.empty()) parts.action = "\t;";
  return parts.prefix + parts.pattern + parts.action;
}

// A definition "name text": its text is a pattern too.
std::string mutate_definition(const std::string& line, Random& random) {
  // The name and the blanks after it are kept: in "D\t[0-9]" only "[0-9]" is changed, so uses of
  // {D} still find their definition. A name alone is returned as it is, and a name followed only
  // by blanks gets a new unit as its text.
  size_t blank = line.find_first_of(" \t");
  if (blank == std::string::npos) return line;
  size_t text = line.find_first_not_of(" \t", blank);
  if (text == std::string::npos) return line + " " + random_unit(random);
  return line.substr(0, text) + mutate_pattern(line.substr(text), random);
}

// Leaves out directives, indented code, comments and blank lines by their first character.
bool is_definition_line(const std::string& line) {
  return !line.empty() && (isalpha(static_cast<unsigned char>(line[0])) || line[0] == '_');
}

// ------------------------------------------------------------ the operators

std::string random_header(Random& random) {
  // The leading "#" is what lets parse recognize the line as the header again in a later round.
  std::string header = "#";
  std::string kind = pick(TABLE_KINDS, random);
  if (!kind.empty()) header += " " + kind;
  for (const char* s : SWITCHES)
    if (random() % 5 == 0) header += std::string(" ") + s;
  if (random() % 16 == 0) header += " -T";
  if (random() % 12 == 0) header += std::string(" ") + pick(TABLE_KINDS, random);  // conflicts
  if (random() % 8 == 0) header += " stdin";
  return header;
}

// Indices of the lines of section s for which `want` holds.
template <typename Want>
std::vector<size_t> lines_where(const Spec& spec, int s, Want want) {
  // The indices are in ascending order and hold only until a line is inserted or erased.
  std::vector<int> section = sections_of(spec);
  std::vector<size_t> found;
  for (size_t i = 0; i < spec.lines.size(); ++i)
    if (section[i] == s && !is_section_line(spec.lines[i]) && want(spec.lines[i]))
      found.push_back(i);
  return found;
}

// Inside the switch, return means the change was made, while break means it did not apply and
// leads to the inserted rule at the end. Three of the twelve draws reach the default case, which
// makes changing a rule the most frequent operation.
void mutate_once(Spec& spec, Random& random) {
  switch (random() % 12) {
    case 0:
      spec.header = random_header(random);
      return;
    case 1: {  // duplicate a line
      if (spec.lines.empty()) break;
      size_t i = below(spec.lines.size(), random);
      spec.lines.insert(spec.lines.begin() + static_cast<std::ptrdiff_t>(i), spec.lines[i]);
      return;
    }
    case 2: {  // delete a line (a section line only rarely)
      if (spec.lines.empty()) break;
      size_t i = below(spec.lines.size(), random);
      // Losing a "%%" merges two sections and changes what all the lines after it mean, so seven
      // out of eight such picks are turned down.
      if (is_section_line(spec.lines[i]) && random() % 8 != 0) break;
      spec.lines.erase(spec.lines.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
    case 3: {  // swap two lines of one section
      std::vector<int> section = sections_of(spec);
      if (spec.lines.size() < 2) break;
      size_t i = below(spec.lines.size(), random), j = below(spec.lines.size(), random);
      // Neither line may be a separator; swapping one would move the border between sections.
      if (section[i] != section[j] || is_section_line(spec.lines[i]) ||
          is_section_line(spec.lines[j]))
        break;
      std::swap(spec.lines[i], spec.lines[j]);
      return;
    }
    case 4: {  // a definition from the bank
      auto range = section_range(spec, 0);
      insert_text(spec, range.first + below(range.second - range.first + 1, random),
                  pick(DEFINITION_LINES, random));
      return;
    }
    case 5:
    case 6: {  // a rule from the bank
      // The range comes first because section_range may add the missing "%%". The draw covers
      // second - first + 1 places, so the rule can also go right after the last one, before the
      // closing "%%".
      auto range = section_range(spec, 1);
      insert_text(spec, range.first + below(range.second - range.first + 1, random),
                  pick(RULE_LINES, random));
      return;
    }
    case 7: {  // user code from the bank, or a point where the next file begins
      // This marker may land in any section, even in the middle of a rule. At the top of a
      // specification without a header, the next parse takes it as the header.
      if (random() % 4 == 0) {
        insert_text(spec, below(spec.lines.size() + 1, random), "#next file");
        return;
      }
      auto range = section_range(spec, 2);
      insert_text(spec, range.first + below(range.second - range.first + 1, random),
                  pick(USER_CODE_LINES, random));
      return;
    }
    case 8: {  // change a definition's text
      std::vector<size_t> found = lines_where(spec, 0, is_definition_line);
      if (found.empty()) break;
      size_t i = found[below(found.size(), random)];
      spec.lines[i] = mutate_definition(spec.lines[i], random);
      return;
    }
    default: {  // change a rule
      std::vector<size_t> found = lines_where(spec, 1, is_rule_line);
      if (found.empty()) break;
      std::vector<std::string> rules;
      // Copies, so the partner pattern that mutate_rule picks does not depend on the line being
      // replaced.
      for (size_t i : found) rules.push_back(spec.lines[i]);
      size_t i = found[below(found.size(), random)];
      spec.lines[i] = mutate_rule(spec.lines[i], rules, random);
      return;
    }
  }
  // The chosen change did not apply: put in a rule instead.
  auto range = section_range(spec, 1);
  insert_text(spec, range.first + below(range.second - range.first + 1, random),
              pick(RULE_LINES, random));
}

// All or nothing: text that is too long is not cut, and `out` stays untouched. Empty text also
// returns 0, so callers treat both as having no result.
size_t store(const std::string& text, uint8_t* out, size_t max_size) {
  if (text.size() > max_size) return 0;
  memcpy(out, text.data(), text.size());
  return text.size();
}

}  // namespace

size_t mutate_spec(uint8_t* data, size_t size, size_t max_size, unsigned seed,
                   ByteMutator byte_mutator) {
  // The choices made here follow from the seed alone, which makes a run repeatable; seeds 0 and 1
  // give the same sequence.
  Random random(seed == 0 ? 1 : seed);
  // A share of byte-level changes finds what the line model cannot express.
  if (byte_mutator != nullptr && random() % 10 == 0) return byte_mutator(data, size, max_size);

  // A copy of the input, needed because store writes over `data`.
  Spec original = parse(data, size);
  for (int attempt = 0; attempt < 4; ++attempt) {
    // Starts from the parsed input again, so changes that made the text too long do not pile up
    // over the four attempts.
    Spec spec = original;
    int changes = 1 + static_cast<int>(random() % 3);
    for (int i = 0; i < changes; ++i) mutate_once(spec, random);
    size_t n = store(render(spec), data, max_size);
    if (n > 0) return n;
  }
  // Nothing fitting was made: drop a line instead, which always shrinks.
  if (!original.lines.empty())
    original.lines.erase(original.lines.begin() +
                         static_cast<std::ptrdiff_t>(below(original.lines.size(), random)));
  size_t n = store(render(original), data, max_size);
  // When this store fails too, nothing has been written to `data`, and the input itself is
  // returned, limited to max_size.
  return n > 0 ? n : std::min(size, max_size);
}

size_t cross_over_specs(const uint8_t* a, size_t a_size, const uint8_t* b, size_t b_size,
                        uint8_t* out, size_t max_out, unsigned seed) {
  // The result follows a's lines in order. From b come about half of its definitions and some of
  // its rules, never its user code. If a has no "%%", nothing but possibly the header is taken
  // from b.
  Random random(seed == 0 ? 1 : seed);
  Spec first = parse(a, a_size), second = parse(b, b_size);
  std::vector<int> first_sections = sections_of(first), second_sections = sections_of(second);
  Spec mixed;
  // Either header may be chosen, and choosing an input without one leaves the result without
  // options.
  mixed.header = random() % 2 ? first.header : second.header;
  std::vector<std::string> rules_of_second;
  for (size_t i = 0; i < second.lines.size(); ++i)
    if (second_sections[i] == 1 && !is_section_line(second.lines[i]))
      rules_of_second.push_back(second.lines[i]);
  bool second_definitions_added = false;
  for (size_t i = 0; i < first.lines.size(); ++i) {
    const std::string& line = first.lines[i];
    if (first_sections[i] == 0 && is_section_line(line) && !second_definitions_added) {
      // The definitions of b go before a's first "%%", so b's rules find them.
      for (size_t j = 0; j < second.lines.size(); ++j)
        if (second_sections[j] == 0 && !is_section_line(second.lines[j]) && random() % 2)
          mixed.lines.push_back(second.lines[j]);
      second_definitions_added = true;
    }
    // Comes after the definitions of b, so a's "%%" still closes the joint definitions section.
    mixed.lines.push_back(line);
    if (first_sections[i] == 1 && !rules_of_second.empty() && random() % 3 == 0)
      mixed.lines.push_back(rules_of_second[below(rules_of_second.size(), random)]);
  }
  // Returns 0 when the mix does not fit or is empty. The text ends in a newline whatever the
  // inputs did, as mixed keeps the default of final_newline.
  return store(render(mixed), out, max_out);
}

}  // namespace gorm_fuzz
