// Whole-output tests. Every NAME.l in tests/golden is run through gorm with
// the two fixture skeletons of that directory, and the code file must equal
// NAME.out byte for byte (and the header file NAME.h.out, for a run that
// writes one). The first line of NAME.l is a comment holding the options of
// the run, "/* gorm: OPTIONS */"; the runner adds -Sskel.cc -Hskel.h and the
// specification's name.
//
// The fixture skeletons hold one marker line per section (/* S1 */ to
// /* S13 @ */, /* H1 @ */ to /* H4 */), so that every generated piece is seen
// after the section it belongs to. The marker of code section 2 ends in a
// backslash, as the real text-setup macro does, so the section-ending comment
// carries the continuation and section 3 starts without a #line directive.
//
// Regenerating: run the test with GORM_GOLDEN_UPDATE=1 in the environment,
//   GORM_GOLDEN_UPDATE=1 tests/gorm_e2e_tests --gtest_filter='Golden/*'
// and it writes the actual output into the .out files (and removes a stale
// .h.out) instead of comparing; those cases are reported as skipped. Review
// every changed line before keeping it: an expected file is only as right as
// the review that made it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "e2e/harness.h"

namespace {

namespace fs = std::filesystem;
using gorm_test::GormInput;
using gorm_test::GormRun;
using gorm_test::run_gorm;

const char* const kCodeFile = "lex.yy.c";
const char* const kHeaderFile = "lex.yy.h";
const char* const kCodeSkeleton = "skel.cc";
const char* const kHeaderSkeleton = "skel.h";

fs::path golden_dir() { return fs::path(GORM_SOURCE_DIR) / "tests" / "golden"; }

bool update_mode() {
  const char* value = std::getenv("GORM_GOLDEN_UPDATE");
  return value != nullptr && std::string(value) == "1";
}

std::string read_golden(const std::string& name) {
  std::ifstream in(golden_dir() / name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void write_golden(const std::string& name, const std::string& text) {
  std::ofstream out(golden_dir() / name, std::ios::binary);
  out << text;
  ASSERT_TRUE(out.good()) << "cannot write " << (golden_dir() / name);
}

// The names of the cases, NAME for every NAME.l, in sorted order.
std::vector<std::string> case_names() {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(golden_dir(), error), end; !error && it != end;
       it.increment(error))
    if (it->path().extension() == ".l") names.push_back(it->path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The option words of the first line, "/* gorm: OPTIONS */".
bool read_options(const std::string& spec, std::vector<std::string>& words) {
  const std::string prefix = "/* gorm:";
  const std::string suffix = "*/";
  std::string line = spec.substr(0, spec.find('\n'));
  if (line.compare(0, prefix.size(), prefix) != 0 || line.size() < prefix.size() + suffix.size() ||
      line.compare(line.size() - suffix.size(), suffix.size(), suffix) != 0)
    return false;
  std::istringstream rest(line.substr(prefix.size(), line.size() - prefix.size() - suffix.size()));
  for (std::string word; rest >> word;) words.push_back(word);
  return true;
}

// ------------------------------------------------------------ the diff

struct Lines {
  std::vector<std::string> text;
  bool ends_with_newline = true;
};

Lines split_lines(const std::string& text) {
  Lines lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      lines.text.push_back(text.substr(start));
      lines.ends_with_newline = false;
      break;
    }
    lines.text.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// A line as cat -A shows it, so that tabs and trailing blanks are visible.
std::string visible(const std::string& line) {
  std::string out;
  for (unsigned char c : line) {
    if (c == '\t') {
      out += "^I";
    } else if (c < 32 || c == 127) {
      out += '^';
      out += static_cast<char>(c ^ 0x40);
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "$";
}

struct Edit {
  char kind;                          // ' ' both, '-' expected only, '+' actual only
  size_t expected_line, actual_line;  // 0-based positions before this edit
};

// The shortest edit script between the two line lists, by a longest common
// subsequence table (the files are a few hundred lines long).
std::vector<Edit> edit_script(const std::vector<std::string>& a,
                              const std::vector<std::string>& b) {
  size_t n = a.size(), m = b.size();
  std::vector<std::vector<int>> common(n + 1, std::vector<int>(m + 1, 0));
  for (size_t i = n; i-- > 0;)
    for (size_t j = m; j-- > 0;)
      common[i][j] =
          a[i] == b[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
  std::vector<Edit> edits;
  size_t i = 0, j = 0;
  while (i < n || j < m) {
    if (i < n && j < m && a[i] == b[j]) {
      edits.push_back({' ', i++, j++});
    } else if (i < n && (j == m || common[i + 1][j] >= common[i][j + 1])) {
      edits.push_back({'-', i++, j});
    } else {
      edits.push_back({'+', i, j++});
    }
  }
  return edits;
}

// Hunks of a unified diff with three lines of context.
std::string unified_diff(const std::string& expected, const std::string& actual) {
  constexpr size_t kContext = 3;
  Lines a = split_lines(expected), b = split_lines(actual);
  std::vector<Edit> edits = edit_script(a.text, b.text);
  std::ostringstream out;
  out << "--- expected\n+++ actual\n(tabs shown as ^I, line ends as $)\n";
  size_t k = 0;
  while (k < edits.size()) {
    if (edits[k].kind == ' ') {
      ++k;
      continue;
    }
    size_t first = k >= kContext ? k - kContext : 0;
    size_t last = k;  // one past the hunk's last edit
    for (size_t gap = 0; last < edits.size() && gap <= 2 * kContext; ++last)
      gap = edits[last].kind == ' ' ? gap + 1 : 0;
    while (last > k && edits[last - 1].kind == ' ') --last;
    last = std::min(edits.size(), last + kContext);
    size_t removed = 0, added = 0;
    for (size_t e = first; e < last; ++e) {
      if (edits[e].kind != '+') ++removed;
      if (edits[e].kind != '-') ++added;
    }
    out << "@@ -" << edits[first].expected_line + 1 << "," << removed << " +"
        << edits[first].actual_line + 1 << "," << added << " @@\n";
    for (size_t e = first; e < last; ++e) {
      const std::string& line =
          edits[e].kind == '+' ? b.text[edits[e].actual_line] : a.text[edits[e].expected_line];
      out << edits[e].kind << visible(line) << "\n";
    }
    k = last;
  }
  if (a.ends_with_newline != b.ends_with_newline)
    out << (a.ends_with_newline ? "actual" : "expected") << " has no newline at its end\n";
  return out.str();
}

// ------------------------------------------------------------ the cases

// Compares one output file of the run with its expected file, or rewrites
// the expected file in update mode. A missing output and a missing expected
// file are both failures unless neither exists.
void check_output(const GormRun& run, const std::string& produced, const std::string& expected) {
  auto found = run.files.find(produced);
  bool exists = fs::exists(golden_dir() / expected);
  if (update_mode()) {
    if (found != run.files.end())
      write_golden(expected, found->second);
    else if (exists)
      fs::remove(golden_dir() / expected);
    return;
  }
  if (found == run.files.end()) {
    EXPECT_FALSE(exists) << "the run wrote no " << produced << ", but " << expected << " exists";
    return;
  }
  if (!exists) {
    ADD_FAILURE() << "the run wrote " << produced << ", but there is no " << expected;
    return;
  }
  std::string want = read_golden(expected);
  if (found->second != want)
    ADD_FAILURE() << produced << " differs from " << expected << ":\n"
                  << unified_diff(want, found->second);
}

class Golden : public ::testing::TestWithParam<std::string> {};

TEST_P(Golden, OutputMatchesExpectedFiles) {
  const std::string spec_name = GetParam() + ".l";
  GormInput input;
  input.with_skeletons = false;
  input.files[spec_name] = read_golden(spec_name);
  input.files[kCodeSkeleton] = read_golden(kCodeSkeleton);
  input.files[kHeaderSkeleton] = read_golden(kHeaderSkeleton);
  ASSERT_TRUE(read_options(input.files[spec_name], input.args))
      << spec_name << " does not start with a line \"/* gorm: OPTIONS */\"";
  input.args.push_back(std::string("-S") + kCodeSkeleton);
  input.args.push_back(std::string("-H") + kHeaderSkeleton);
  input.args.push_back(spec_name);

  GormRun run = run_gorm(input);
  ASSERT_FALSE(run.timed_out);
  ASSERT_EQ(run.signal, 0) << run.err;
  ASSERT_EQ(run.status, 0) << run.err;
  for (const std::string& name : run.new_files())
    EXPECT_TRUE(name == kCodeFile || name == kHeaderFile) << "unexpected file " << name;
  check_output(run, kCodeFile, GetParam() + ".out");
  check_output(run, kHeaderFile, GetParam() + ".h.out");
  if (update_mode()) GTEST_SKIP() << "expected files of " << GetParam() << " rewritten";
}

std::string case_label(const ::testing::TestParamInfo<std::string>& info) {
  std::string label = info.param;
  for (char& c : label)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return label;
}

INSTANTIATE_TEST_SUITE_P(Golden, Golden, ::testing::ValuesIn(case_names()), case_label);

}  // namespace
