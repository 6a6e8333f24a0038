// The group runner of the runtime tests (see groups.h).
#include "runtime/groups.h"

#include <gtest/gtest.h>

namespace runtime_test {

const std::vector<std::string> kAllTables = {"", "-Ce", "-Cm", "-C", "-f", "-Cfe", "-F", "-CFe", "-G"};
// Specifications with REJECT run on this list, which leaves out the full and fast table options
// (-f, -F and their -C forms) that kAllTables has.
const std::vector<std::string> kCompressed = {"", "-Ce", "-Cm", "-C", "-I", "-Ce -I"};

// The text starts with a newline, so it can follow a specification that ends in a bare "%%".
const char* const kScanAll = R"(
int main(void)
{
	while ( yylex() )
		;
	yylex_destroy();
	return 0;
}
)";

Group group(std::string spec, std::vector<std::string> options, std::vector<Input> inputs) {
  // The values fill Group by position, so they must keep the order of its fields: as_c is true,
  // files is empty and gnu_compilers_only is false. Callers change these on the returned group.
  return {std::move(spec), std::move(options), std::move(inputs), true, {}, false};
}

// The explicit size keeps NUL bytes, where a conversion from the pointer alone would stop at the
// first one.
std::string bytes(const char* text, size_t size) { return std::string(text, size); }

// An input from a file, and the same through a pipe (read a line at a time).
Input from_file(const char* name, std::string text, std::string expected) {
  Input in;
  in.name = name;
  in.text = std::move(text);
  in.expected = std::move(expected);
  return in;
}
Input from_pipe(const char* name, std::string text, std::string expected) {
  Input in = from_file(name, std::move(text), std::move(expected));
  in.through_pipe = true;
  return in;
}
// An input that ends the scanner with `status` and the message `err`.
Input failing(const char* name, std::string text, std::string expected, int status,
              std::string err) {
  Input in = from_file(name, std::move(text), std::move(expected));
  in.status = status;
  in.err = std::move(err);
  return in;
}

// The builds of one generated scanner: each language with each compiler,
// the sanitized ones run, the others compiled only; the standards rotate
// with `index`.
namespace {
void add_builds(const Generated& g, const Group& group, int index, std::vector<Build>& builds) {
  auto add = [&](Language language, const char* family, const char* binary, const char* opt) {
    // A compiler that is not found adds no build, so a group runs with whichever ones are there.
    // An empty `binary` marks a build that is compiled but not run.
    const Compiler* c = runtime_test::find_compiler(language, family);
    if (c != nullptr)
      builds.push_back(runtime_test::make_build(g, *c, index, {"lex.yy.c"}, binary, opt));
  };
  if (group.gnu_compilers_only) {
    if (group.as_c)
      add(Language::C, "gcc", "scan_c", "-O2");
    else
      add(Language::Cxx, "g++", "scan_gxx", "-O2");
  } else if (group.as_c) {
    add(Language::C, "gcc", "scan_c", "-O2");
    add(Language::C, "clang", "", "-O2");
    add(Language::Cxx, "clang", "scan_cxx", "-O1");
    add(Language::Cxx, "g++", "", "-O2");
  } else {
    add(Language::Cxx, "g++", "scan_gxx", "-O2");
    add(Language::Cxx, "clang", "scan_cxx", "-O1");
  }
}

}  // namespace

void check_group(const Group& group) {
  // Without this a class group could end up with no builds and pass having run nothing. A failed
  // ASSERT returns from this function only, not from the calling test.
  ASSERT_NE(runtime_test::find_compiler(Language::Cxx, ""), nullptr) << "no C++ compiler";
  std::vector<Generated> generated;
  std::vector<Build> builds;
  int index = 0;
  for (const std::string& options : group.options) {
    Generated g = runtime_test::generate(group.spec, options, group.files);
    ASSERT_TRUE(g.ok) << "gorm " << options << ":\n" << g.gorm_error;
    // The index grows by one for each option set, so with three sets the builds get 0, 1 and 2.
    add_builds(g, group, index++, builds);
    generated.push_back(g);
  }
  runtime_test::run_builds(builds);
  for (const Build& b : builds) {
    EXPECT_TRUE(b.ok) << b.label << ":\n" << b.log.substr(0, 3000);
    // A failed build is already reported above, and the remaining builds still run.
    if (!b.ok || b.binary.empty()) continue;
    for (const Input& in : group.inputs) {
      Execution e = runtime_test::execute(b, in.text, in.through_pipe, in.arguments);
      std::string context = b.label + " on " + in.name;
      EXPECT_EQ(runtime_test::sanitizer_report(e.err), "") << context;
      EXPECT_EQ(e.status, in.status) << context << "\n" << e.err.substr(0, 2000);
      EXPECT_EQ(e.out, in.expected) << context;
      EXPECT_EQ(e.err, in.err) << context;
    }
  }
  // HasFailure covers the whole current test, so a failure in an earlier group of the same test
  // also keeps this group's directories for inspection.
  if (!::testing::Test::HasFailure())
    for (const Generated& g : generated) runtime_test::remove_generated(g);
}

std::vector<std::string> plus(std::vector<std::string> list, const std::vector<std::string>& more) {
  list.insert(list.end(), more.begin(), more.end());
  return list;
}

}  // namespace runtime_test
