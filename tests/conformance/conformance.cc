// Conformance with the POSIX regular-expression match vectors: every vector
// whose pattern the specification language can express becomes a scanner
// rule, and the scanner's first match of it over the vector's subject must be
// the vector's leftmost-longest match (or none, for a vector without match).
// Many vectors share one scanner, each rule under an exclusive start
// condition of its own. Usage: conformance --help.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "differential/pattern.h"
#include "differential/proc.h"

namespace gormdiff {
namespace {

#ifndef POSIX_VECTOR_DIR
// Fallback when the build names no directory. It is a relative path, so it resolves against the
// working directory; main reports a skip if nothing is there.
#define POSIX_VECTOR_DIR "posix-vectors"
#endif

// Defaults come from build macros, and of these only the data directory has a fallback above. main
// overwrites the fields while it parses the options; after that the other functions only read
// them.
struct Config {
  std::string data = POSIX_VECTOR_DIR;
  std::string gorm = GORM_BINARY;
  std::string skeleton_dir = GORM_SKELETON_SOURCE_DIR;
  std::string cc = SCANNER_CC;
  std::vector<std::string> kinds = kAllKinds;
  bool verbose = false;
  bool keep = false;
};

Config config;

// One test vector turned into a scanner rule.
struct Case {
  // The path is relative to the data directory. File and line make it unique for each case, and
  // Tally relies on that to count failed cases.
  std::string where;  // file:line
  std::string line;   // the vector as written
  Rule rule;
  RuleSet names;  // empty: the rule refers to no definitions
  bool case_insensitive = false;
  std::string subject;  // the input given to the scanner
  bool match = false;   // the vector expects a match ...
  int offset = 0;       // ... at this offset
  int length = 0;       // ... of this length
};

// The reason text itself is the key, so vectors group together only when their reasons are worded
// identically, flags included.
std::map<std::string, int> left_out;  // reason -> vectors
int vectors_read = 0;

void leave_out(const std::string& reason) { ++left_out[reason]; }

// Runs of tabs count as one separator, because a field is kept only when tab > at: "E\t\tab" gives
// {"E", "ab"}. Fields are therefore never empty, which lets make_case look at outcome[0] without a
// length check.
std::vector<std::string> split_tabs(const std::string& line) {
  std::vector<std::string> fields;
  size_t at = 0;
  while (at < line.size()) {
    size_t tab = line.find('\t', at);
    if (tab == std::string::npos) tab = line.size();
    if (tab > at) fields.push_back(line.substr(at, tab - at));
    at = tab + 1;
  }
  return fields;
}

// Returns -1 for anything that is not a hex digit, which expand_escapes uses to find the end of a
// \x escape.
int hex_value(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The "$" flag: C escapes in the pattern and the subject stand for bytes.
std::string expand_escapes(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // A backslash that is the last character has nothing to escape and is copied as it stands.
    if (s[i] != '\\' || i + 1 >= s.size()) {
      out += s[i];
      continue;
    }
    char c = s[++i];
    // Each letter sits at an even index with its byte right after it: 'n' is found at index 6 and
    // named[1] is the newline. The parity test rejects a hit on the byte half, as when a real
    // newline follows the backslash. The '\0' test is needed because strchr also finds the
    // terminator, at the even index 14, and named[1] would then lie past the array.
    static const char pairs[] = "a\ab\bf\fn\nr\rt\tv\v";
    const char* named = c != '\0' ? strchr(pairs, c) : nullptr;
    if (named != nullptr && (named - pairs) % 2 == 0) {
      out += named[1];
    } else if (c == 'x') {
      int v = 0, digits = 0;
      // Takes at most two digits: "\x4A1" becomes 4 * 16 + 10 = 74, 'J', followed by a plain '1'.
      // With no digit at all the result is a NUL byte, and make_case leaves such a vector out.
      while (digits < 2 && i + 1 < s.size() && hex_value(s[i + 1]) >= 0) {
        v = v * 16 + hex_value(s[++i]);
        ++digits;
      }
      out += static_cast<char>(v);
    } else if (c >= '0' && c <= '7') {
      // Takes up to three octal digits, the first already in c: "\101" gives 1, then 8, then 65,
      // which is 'A'.
      int v = c - '0', digits = 1;
      while (digits < 3 && i + 1 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '7') {
        v = v * 8 + (s[++i] - '0');
        ++digits;
      }
      out += static_cast<char>(v);
    } else if (c == '\\') {
      out += '\\';
    } else {
      // An unknown escape keeps its backslash, so that regex syntax such as "\(" still reaches
      // parse_posix intact.
      out += '\\';
      out += c;
    }
  }
  return out;
}

// Searches depth first and tests the node itself before its children.
bool contains(const Node& n, NodeKind kind) {
  if (n.kind == kind) return true;
  for (const Node& k : n.kids) {
    if (contains(k, kind)) return true;
  }
  return false;
}

// Removes a "^" that begins every way through the pattern (and a "$" that
// ends it), which the language writes once for the whole rule.
bool strip_edge(Node& n, NodeKind anchor, bool at_start) {
  // The anchor becomes an empty quoted node instead of vanishing, so a pattern that is nothing but
  // "^" still leaves a valid tree. The sequence case below removes the empty node again.
  if (n.kind == anchor) {
    n = Node();
    n.kind = kQuoted;  // the empty string
    return true;
  }
  if (n.kind == kGroup) return strip_edge(n.kids[0], anchor, at_start);
  // Only the outermost child can hold the anchor. For "^a" the children are {^, a}: the first
  // turns into the empty string and is erased, and the sequence that is left with one child is
  // replaced by that child. Node(n.kids[0]) makes a copy first, because assigning n from its own
  // child would destroy the source during the assignment.
  if (n.kind == kSeq && !n.kids.empty()) {
    Node& edge = at_start ? n.kids.front() : n.kids.back();
    if (!strip_edge(edge, anchor, at_start)) return false;
    if (edge.kind == kQuoted && edge.text.empty()) {
      n.kids.erase(at_start ? n.kids.begin() : n.kids.end() - 1);
      if (n.kids.size() == 1) n = Node(n.kids[0]);
    }
    return true;
  }
  if (n.kind == kAlt) {
    // Works on a copy so that the removal is all or nothing. In "^a|b" the first branch loses its
    // anchor but the second has none, so n stays as it was, and make_case later finds the
    // remaining "^" and leaves the vector out.
    Node copy = n;
    for (Node& branch : copy.kids) {
      if (!strip_edge(branch, anchor, at_start)) return false;
    }
    n = copy;
    return true;
  }
  // Other kinds, such as a repetition around an anchor, are not entered; their anchors stay in the
  // tree.
  return false;
}

// The four columns of a vector line, with any test label and opening brace already taken off the
// flags and "SAME" already replaced by the pattern it refers to.
struct Vector {
  std::string flags;
  std::string pattern;
  std::string subject;
  std::string outcome;
};

// Turns a vector into a case, or names why it is left out.
bool make_case(const Vector& v, Case& c, std::string& why) {
  // Valid outcomes are "NOMATCH" or a list of offset pairs; anything else is taken as the name of
  // an expected error.
  if (v.outcome != "NOMATCH" && v.outcome[0] != '(') {
    why = "expects an error (the pattern is invalid)";
    return false;
  }
  std::string flags = v.flags;
  // Flags with both B and E make the vector run once, as extended syntax.
  bool basic = flags.find('E') == std::string::npos;
  if (flags.find_first_of("BE") == std::string::npos) {
    why = "syntax other than basic or extended (flags " + flags + ")";
    return false;
  }
  // Digits pass this test but have no effect on the case.
  if (flags.find_first_not_of("BE$in0123456789") != std::string::npos) {
    why = "needs a regex(3) feature other than i, n and $ (flags " + flags + ")";
    return false;
  }
  bool expand = flags.find('$') != std::string::npos;
  bool newline_mode = flags.find('n') != std::string::npos;
  c.case_insensitive = flags.find('i') != std::string::npos;
  std::string pattern = expand ? expand_escapes(v.pattern) : v.pattern;
  // "NULL" is how a vector writes an empty subject, since split_tabs cannot return an empty field.
  c.subject = v.subject == "NULL" ? "" : (expand ? expand_escapes(v.subject) : v.subject);
  if (c.subject.find('\0') != std::string::npos || pattern.find('\0') != std::string::npos) {
    why = "holds a NUL byte";
    return false;
  }
  if (v.outcome[0] == '(') {
    int m = 0, n = 0;
    // Only the first pair, the whole match, is read; pairs for subexpressions are ignored.
    // "(2,5)(3,4)" gives offset 2 and length 3.
    if (sscanf(v.outcome.c_str(), "(%d,%d)", &m, &n) != 2) {
      why = "unreadable expected match";
      return false;
    }
    if (m == n) {
      why = "expects an empty match (a scanner never matches the empty string)";
      return false;
    }
    c.match = true;
    c.offset = m;
    c.length = n - m;
  }
  bool subject_newline = c.subject.find('\n') != std::string::npos;
  std::string error;
  Node tree = parse_posix(pattern, basic, newline_mode, subject_newline && !newline_mode, error);
  if (!error.empty()) {
    why = error;
    return false;
  }
  Rule& r = c.rule;
  // Both edges must be stripped before the test for remaining anchors. An anchor that strip_edge
  // could move into the rule's bol or eol flag is gone by then, so one still found sits where the
  // rule syntax cannot express it.
  r.bol = strip_edge(tree, kBol, true);
  r.eol = strip_edge(tree, kEol, false);
  if (contains(tree, kBol) || contains(tree, kEol)) {
    why = "anchor inside the pattern (the language writes ^ and $ only at a rule's ends)";
    return false;
  }
  if ((r.bol || r.eol) && subject_newline && !newline_mode) {
    why = "anchor with a newline in the subject (the language's ^ and $ work per line)";
    return false;
  }
  r.head = tree;
  // The expected length stays unchanged, as the added newline is not part of the match: "abc$" on
  // "abc" still expects offset 0 and length 3.
  if (r.eol) c.subject += "\n";  // the language's "$" is a following newline
  return true;
}

// Appends the usable vectors of one file to cases and counts the others by reason. The set of seen
// keys is shared by all files, so duplicates are found across them. A file that cannot be opened
// adds nothing.
void read_vectors(const std::string& path, std::vector<Case>& cases, std::set<std::string>& seen) {
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return;
  // Relies on path starting with the data directory and a slash, as collect_files builds it.
  std::string name = path.substr(config.data.size() + 1);
  char buf[8192];
  int line_number = 0;
  std::string previous_pattern;
  // A block's first vector decides for the rest: if make_case refuses it, the later vectors are
  // left out until a "}" line, even those that would be usable alone.
  bool in_block = false;
  bool block_used = false;
  bool block_opened = false;
  while (fgets(buf, sizeof buf, f)) {
    ++line_number;
    std::string line = buf;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields = split_tabs(line);
    if (fields.empty()) continue;
    std::string flags = fields[0];
    if (flags[0] == ':') {  // ":label:flags" names a test
      // ":label:E" becomes "E". Without a second colon the flags end up empty and the line is
      // skipped below.
      size_t end = flags.find(':', 1);
      flags = end == std::string::npos ? "" : flags.substr(end + 1);
    }
    if (flags == "}") {
      in_block = false;
      continue;
    }
    bool opens_block = !flags.empty() && flags[0] == '{';
    if (opens_block) flags = flags.substr(1);
    // Lines that start with another letter or have fewer than four fields are not taken as vectors
    // and do not enter vectors_read.
    if (flags.empty() || !strchr("BEASKLP", flags[0]) || fields.size() < 4) continue;
    ++vectors_read;
    Vector v{flags, fields[1] == "SAME" ? previous_pattern : fields[1], fields[2], fields[3]};
    // Updated even when the vector is then left out, so that a "SAME" on the next vector, or a
    // chain of them, finds the right pattern.
    previous_pattern = v.pattern;
    // Built from the text before escapes are expanded. The outcome is not part of the key.
    std::string key = std::string(flags.find('E') != std::string::npos ? "E" : "B") + flags + "\t" +
                      v.pattern + "\t" + v.subject;
    Case c;
    c.where = name + ":" + std::to_string(line_number);
    c.line = line;
    std::string why;
    // Runs before the duplicate check because block_used needs its result: a duplicate that opens
    // a block must not by itself disable the vectors after it.
    bool ok = make_case(v, c, why);
    if (opens_block) {
      in_block = true;
      block_opened = true;
      block_used = ok;
    } else if (in_block && block_opened && !block_used) {
      ok = false;
      why = "in an optional-feature block whose first vector was left out";
    }
    // The directories hold several copies of the same files.
    if (!seen.insert(key).second) {
      ok = false;
      why = "duplicate of an earlier vector (the same files come in several copies)";
    }
    if (!ok) {
      leave_out(why);
      if (config.verbose)
        printf("left out %s (%s): %s\n", c.where.c_str(), why.c_str(), line.c_str());
      continue;
    }
    cases.push_back(c);
  }
  fclose(f);
}

void collect_files(const std::string& dir, std::vector<std::string>& files) {
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  std::vector<std::string> names;
  while (struct dirent* e = readdir(d)) names.push_back(e->d_name);
  closedir(d);
  // readdir gives no fixed order. Sorting keeps case numbers, and the choice of which copy counts
  // as the duplicate, the same from run to run.
  std::sort(names.begin(), names.end());
  for (const std::string& n : names) {
    if (n == "." || n == "..") continue;
    std::string path = dir + "/" + n;
    struct stat st;
    if (stat(path.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      collect_files(path, files);
    } else if (n.size() > 4 && n.substr(n.size() - 4) == ".dat") {
      files.push_back(path);
    }
  }
}

// ---------------------------------------------------------------------------
// Scanners of many cases.

struct Batch {
  // Names the specification, the subject directory and the start of every generated file, so it
  // must differ between batches.
  std::string name;
  bool case_insensitive = false;
  bool variable_trailing = false;
  // Points into main's vector of cases, which must not grow or move while a batch is in use.
  std::vector<const Case*> cases;
};

// Cases are numbered from 1 here, in the subject file names and in the output, because yylex
// returns 0 at the end of input. The case at index 0 gets condition V1 and the action "return 1;".
std::string batch_spec(const Batch& b) {
  RuleSet set;
  std::vector<std::string> actions;
  for (size_t k = 0; k < b.cases.size(); ++k) {
    set.exclusive.push_back("V" + std::to_string(k + 1));
    Rule r = b.cases[k]->rule;
    r.conditions = {"V" + std::to_string(k + 1)};
    set.rules.push_back(r);
    actions.push_back("return " + std::to_string(k + 1) + ";");
  }
  // The leading 0 fills index 0, so the driver can index the conditions directly by case number.
  std::string driver = "#include <stdlib.h>\nstatic const int conformance_conditions[] = { 0";
  for (size_t k = 0; k < b.cases.size(); ++k) driver += ", V" + std::to_string(k + 1);
  driver += " };\n";
  // Each case: the subject from its own file, scanned from the case's
  // condition until its rule matches; the offset is the number of characters
  // the default rule echoed before.
  driver += "int main( int argc, char **argv )\n{\n    int k;\n    char path[4096];\n";
  driver += "    for ( k = 1; k <= " + std::to_string(b.cases.size()) + "; ++k )\n";
  // Text before the match goes to the memory stream in yyout, so its size is the match offset: for
  // the pattern "ab" on "xxab" as case 1 the line is "1 2 2". The fflush is needed before
  // echo_size is read, since open_memstream updates the size only on a flush or close. A file that
  // cannot be opened ends the program with status 2, which run_batch reports as a failure of the
  // whole batch.
  driver += R"(        {
        char *echo = 0;
        size_t echo_size = 0;
        FILE *input, *echo_stream;
        int rule;
        snprintf( path, sizeof path, "%s/%d", argv[1], k );
        input = fopen( path, "rb" );
        echo_stream = open_memstream( &echo, &echo_size );
        if ( ! input || ! echo_stream )
            return 2;
        yyout = echo_stream;
        yyrestart( input );
        BEGIN( conformance_conditions[k] );
        while ( (rule = yylex()) != 0 && rule != k )
            ;
        fflush( echo_stream );
        if ( rule == k )
            printf( "%d %lu %d\n", k, (unsigned long) echo_size, (int) yyleng );
        else
            printf( "%d NOMATCH\n", k );
        fclose( echo_stream );
        free( echo );
        fclose( input );
        }
    return 0;
}
)";
  return spec_text(set, actions, driver);
}

// Must match the driver's printf formats character for character: case 3 at offset 2 with length 4
// reads "3 2 4".
std::string expected_line(size_t k, const Case& c) {
  if (!c.match) return std::to_string(k) + " NOMATCH";
  return std::to_string(k) + " " + std::to_string(c.offset) + " " + std::to_string(c.length);
}

bool full_or_fast(const std::string& kind) { return kind.find_first_of("fF") != std::string::npos; }

// A case that fails under three table kinds adds three to failed but one entry to failed_cases, so
// the two numbers answer different questions.
struct Tally {
  int runs = 0;    // case x table kind checks
  int failed = 0;  // of them
  std::set<std::string> failed_cases;
};

// Subjects and specification are written once; each table kind then generates, compiles and runs
// its own scanner from them. The commands run in dir, which is why they use relative names.
void run_batch(const Batch& b, const std::string& dir, Tally& tally) {
  std::string subjects = dir + "/" + b.name;
  mkdir(subjects.c_str(), 0755);
  for (size_t k = 0; k < b.cases.size(); ++k) {
    write_file(subjects + "/" + std::to_string(k + 1), b.cases[k]->subject);
  }
  std::string spec = b.name + ".l";
  write_file(dir + "/" + spec, batch_spec(b));
  for (const std::string& kind : config.kinds) {
    if (b.variable_trailing && full_or_fast(kind)) continue;  // refused by design
    std::string label = b.name + " " + (kind.empty() ? "-Cem" : kind);
    // The kind is part of the file name, so the scanners of one batch do not overwrite each other
    // and can all be inspected after --keep.
    std::string code = b.name + (kind.empty() ? "-Cem" : kind) + ".c";
    std::vector<std::string> g = {config.gorm, "-S" + config.skeleton_dir + "/gormskel.cc",
                                  "-H" + config.skeleton_dir + "/gormskel.h"};
    if (!kind.empty()) g.push_back(kind);
    if (b.case_insensitive) g.push_back("-i");
    g.push_back("-o" + code);
    g.push_back(spec);
    // When no scanner output can be had, every case of the batch counts as run and failed for this
    // kind, which keeps the totals consistent.
    auto fail_all = [&](const std::string& what) {
      printf("FAILED %s: %s\n", label.c_str(), what.c_str());
      for (const Case* c : b.cases) tally.failed_cases.insert(c->where);
      tally.runs += static_cast<int>(b.cases.size());
      tally.failed += static_cast<int>(b.cases.size());
    };
    ProcResult r = run_command(g, dir, 300);
    if (!r.ok()) {
      fail_all("gorm " + r.describe() + "\n" + r.err.substr(0, 2000));
      continue;
    }
    std::string binary = code.substr(0, code.size() - 2);
    r = run_command({config.cc, "-D_GNU_SOURCE", "-w", "-O0", code, "-o", binary}, dir, 300);
    if (!r.ok()) {
      fail_all(config.cc + " " + r.describe() + "\n" + r.err.substr(0, 2000));
      continue;
    }
    r = run_command({"./" + binary, b.name}, dir, 120);
    if (!r.ok()) {
      fail_all("scanner " + r.describe() + "\n" + r.err.substr(0, 2000));
      continue;
    }
    std::vector<std::string> lines;
    // Collects only lines that end in a newline; unfinished text at the end is dropped.
    for (size_t at = 0, nl; (nl = r.out.find('\n', at)) != std::string::npos; at = nl + 1) {
      lines.push_back(r.out.substr(at, nl - at));
    }
    for (size_t k = 0; k < b.cases.size(); ++k) {
      ++tally.runs;
      std::string want = expected_line(k + 1, *b.cases[k]);
      // Output is matched by position, one line per case. A missing line becomes "(nothing)",
      // which equals no expected line and so counts as a failure.
      std::string got = k < lines.size() ? lines[k] : "(nothing)";
      if (got == want) continue;
      ++tally.failed;
      tally.failed_cases.insert(b.cases[k]->where);
      printf(
          "FAILED %s: %s: %s\n    rule: %s\n    expected \"%s\", scanner printed \"%s\" "
          "(case, offset, length)\n",
          label.c_str(), b.cases[k]->where.c_str(), b.cases[k]->line.c_str(),
          spec_rule_pattern(b.cases[k]->rule).c_str(), want.c_str(), got.c_str());
    }
  }
}

void usage() {
  printf(
      "usage: conformance [options]\n"
      "  --data DIR            the posix-vectors directory\n"
      "  --kinds K,K,...       table kinds (default: all eight; 'default' for -Cem)\n"
      "  --gorm PATH --skeleton-dir DIR --cc CC\n"
      "  --verbose             list every vector left out\n"
      "  --keep                keep the work directory\n");
}

}  // namespace
}  // namespace gormdiff

int main(int argc, char** argv) {
  using namespace gormdiff;
  // gorm may be built with AddressSanitizer; its runs are checked for leaks.
  setenv("ASAN_OPTIONS", "detect_leaks=1", 0);
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Moves i past the value it returns, so the loop does not read the value as an option. An
    // option at the end of the line without its value exits with status 2.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        fprintf(stderr, "conformance: %s needs a value\n", a.c_str());
        exit(2);
      }
      return argv[++i];
    };
    if (a == "--data") {
      config.data = value();
    } else if (a == "--kinds") {
      config.kinds = parse_kinds(value());
    } else if (a == "--gorm") {
      config.gorm = value();
    } else if (a == "--skeleton-dir") {
      config.skeleton_dir = value();
    } else if (a == "--cc") {
      config.cc = value();
    } else if (a == "--verbose") {
      config.verbose = true;
    } else if (a == "--keep") {
      config.keep = true;
    } else {
      usage();
      return a == "--help" ? 0 : 2;
    }
  }
  struct stat st;
  if (stat(config.data.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    printf("conformance: the POSIX match vectors are not at %s; skipped\n", config.data.c_str());
    // Status 77 is the convention by which test harnesses such as Automake's recognise a skipped
    // test.
    return 77;
  }
  auto start = std::chrono::steady_clock::now();
  std::vector<std::string> files;
  collect_files(config.data, files);
  std::vector<Case> cases;
  std::set<std::string> seen;
  size_t files_read = 0;
  for (const std::string& f : files) {
    if (f.size() >= 15 && f.substr(f.size() - 15) == "categorize.dat") {
      continue;  // reports an engine's behaviour category; holds no pass/fail vectors
    }
    read_vectors(f, cases, seen);
    ++files_read;
  }
  // Variable trailing context (none of the vectors has it) is refused by
  // full and fast tables; -i applies to a whole scanner.
  std::vector<Batch> batches(4);
  // Bit 0 of the index stands for -i and bit 1 for variable trailing context, giving "batch",
  // "batch-i", "batch-vtc" and "batch-vtc-i".
  for (int b = 0; b < 4; ++b) {
    batches[b].case_insensitive = (b & 1) != 0;
    batches[b].variable_trailing = (b & 2) != 0;
    batches[b].name = std::string("batch") + (b & 2 ? "-vtc" : "") + (b & 1 ? "-i" : "");
  }
  // Starts only after all files are read: the batches keep the addresses of the elements, and a
  // later push_back could move them.
  for (const Case& c : cases) {
    RuleSet alone;
    alone.rules.push_back(c.rule);
    bool vtc = variable_trailing_rule(alone, 0);
    // Must use the same bits as the loop above: a case-insensitive rule with variable trailing
    // context goes to index 1 + 2 = 3.
    batches[(c.case_insensitive ? 1 : 0) + (vtc ? 2 : 0)].cases.push_back(&c);
  }
  std::string dir = make_temp_directory("gorm-conformance-");
  Tally tally;
  for (const Batch& b : batches) {
    if (!b.cases.empty()) run_batch(b, dir, tally);
  }
  if (!config.keep) remove_tree(dir);
  int with_match = 0;
  for (const Case& c : cases) with_match += c.match ? 1 : 0;
  int left = 0;
  for (const auto& [reason, n] : left_out) left += n;
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  printf(
      "conformance: %d vectors read from %zu files (categorize.dat left out: it holds no "
      "pass/fail vectors)\n",
      vectors_read, files_read);
  // The passed count subtracts distinct failed cases, not failed checks, so a case passes only if
  // no table kind it ran under disagreed.
  printf(
      "  used: %zu (%d expect a match, %zu expect none), %zu passed in every table kind; "
      "%d case x table-kind checks, %d failed\n",
      cases.size(), with_match, cases.size() - with_match, cases.size() - tally.failed_cases.size(),
      tally.runs, tally.failed);
  printf("  left out: %d\n", left);
  for (const auto& [reason, n] : left_out) printf("    %4d  %s\n", n, reason.c_str());
  printf("  (%.0f s)\n", seconds);
  printf("%zu passed, %zu failed\n", cases.size() - tally.failed_cases.size(),
         tally.failed_cases.size());
  return tally.failed_cases.empty() ? 0 : 1;
}
