// The reader stage: the specification scanner, the token reader, the grammar
// and its symbol tables. It reads the specification, builds the machines of
// its rules (machines/), writes section 1's code and the rule actions to the
// outputs, and records what the specification forces (driver/options.h).
// Interface: the routines at the end of this header.
#ifndef GORM_READER_READER_H
#define GORM_READER_READER_H

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "driver/options.h"
#include "driver/outputs.h"
#include "driver/report.h"
#include "gormdefs.h"
#include "machines/machines.h"
#include "unicode/unicode.h"

struct SkeletonCopier;  // writer/writer.h

namespace spec_scan {
enum ScanMode : int;  // the specification scanner's modes (reader/scan.h)
}

// Token codes of the specification scanner; single characters of a pattern
// are returned as their own code, the end of section 2 as -1, the end of the
// input as 0.
constexpr int TOK_CHAR = 258;            // token_value: character code
constexpr int TOK_NUMBER = 259;          // token_value: number of a repeat count
constexpr int TOK_SECTION_END = 260;     // the "%%" ending the definitions
constexpr int TOK_INCLUSIVE_DECL = 261;  // "%s"
constexpr int TOK_EXCLUSIVE_DECL = 262;  // "%x"
constexpr int TOK_BLANKS = 263;          // blanks inside a definitions line
constexpr int TOK_NAME = 264;            // text in token_name_text
constexpr int TOK_CACHED_CLASS = 265;    // token_value: class number
constexpr int TOK_EOF_RULE = 266;        // "<<EOF>>"
constexpr int TOK_POSIX_CLASS = 267;     // "[:alpha:]" in a bracket; token_value: its number
constexpr int TOK_SCOPE_OPEN = 268;      // the "<" of a "<A,B>{" line; its "{" line end is "{"
constexpr int TOK_SCOPE_CLOSE = 269;     // a "}" line that closes a start-condition scope
// "\p{...}" or "\P{...}" in UTF-8 mode; token_value: its index in GrammarState::token_sets.
constexpr int TOK_CODE_POINT_SET = 270;

// In UTF-8 mode a TOK_CHAR's value is a code point, or RAW_BYTE_TOKEN plus a
// byte 0x80..0xFF that a "\x" or octal escape names (one byte, not a code point).
constexpr int RAW_BYTE_TOKEN = 0x200000;

// Where the reader is in the specification; located messages and #line
// directives name it.
struct SpecPosition {
  const char* input_file_name = nullptr;  // "<stdin>" for standard input
  int input_line_number = 1;              // line being read
  int section_number = 1;                 // 1 definitions, 2 rules, 3 user code
};

// Chained hash tables of strings: one entry per key, never removed.
constexpr int SYMBOL_TABLE_SIZE = 101;  // buckets of a fixed table (add_symbol, find_symbol)
struct SymbolEntry {
  SymbolEntry* newer;         // entry added to the chain after this one, toward the head
  SymbolEntry* older;         // entry added before this one, nullptr for the last
  char* key;                  // owned copy (the condition table shares condition_name's)
  unsigned char* text_value;  // definition text of a name, else nullptr
  int number_value;           // condition or class number, 0 for a name
};
extern const SymbolEntry empty_symbol_entry;  // what every miss returns (constant)

// A keyed store that grows with its entries, so that a lookup stays one short
// chain however many keys there are (see note [Symbol index]).
struct SymbolIndex {
  SymbolEntry** buckets = nullptr;  // bucket_count chains, allocated on the first add
  int bucket_count = 0;             // a power of two, or 0 before the first add
  int entry_count = 0;
};

struct SymbolTables {
  SymbolIndex name_definitions;       // name -> definition text
  SymbolIndex start_condition_names;  // name -> condition number
  SymbolIndex class_cache;            // class text -> class number

  SymbolTables() = default;
  GORM_STORE_NOT_COPIED(SymbolTables);
  ~SymbolTables();  // frees the entries and the keys and texts they own
};

// StartConditionTable: per-condition arrays, conditions 1 .. condition_count.
struct StartConditionTable {
  int condition_count = 0;
  int condition_capacity = 0;
  char** condition_name = nullptr;   // owned copy of each condition's name
  int* start_machine = nullptr;      // machine of the condition's unanchored rules
  int* bol_start_machine = nullptr;  // machine of the condition's "^" rules
  int* is_exclusive = nullptr;       // declared with %x
  int* has_eof_rule = nullptr;       // an <<EOF>> rule was given
  int* rule_conditions = nullptr;    // conditions of the rule being read, 1 .. rule_condition_count
  int rule_condition_count = 0;
  int growths = 0;  // enlargements of these arrays

  StartConditionTable();  // the arrays at their initial capacity
  GORM_STORE_NOT_COPIED(StartConditionTable);
  ~StartConditionTable();  // the names too
};

// The specification scanner's input and mode (reader/scan.cc, scan_rules.cc).
struct SpecScanner {
  const char* const* remaining_input_files = nullptr;  // files left, the current one first
  int remaining_input_count = 0;                       // their number, the current one included
  int bar_action_seen = 0;                             // the last action was "|"
  int token_value = 0;                                 // value of the last token
  std::string token_name_text;                         // text of the last TOK_NAME

  // The input buffer and the file being read; see note [Input buffer] in
  // reader/scan.cc.
  unsigned char* buffer = nullptr;  // the buffer and its two end markers; made by the first request
  int buffer_size = 0;              // characters of text the buffer holds, the markers not counted
  int position = 0;                 // first unread character in buffer
  int data_end = 0;                 // end of the unread text in buffer
  int input_fd = 0;                 // descriptor of the file being read; 0 is standard input
  int file_exhausted = 0;           // the last read of the current file returned nothing
  int input_finished = 0;           // no input remains; every request returns 0
  int looked_past_end = 0;          // a pattern wanted text the buffer does not hold yet
  int next_file_opened = 0;         // the text at position is the first of a further file
  int last_consumed = '\n';         // the character before position; a newline at the start
  int utf8 = 0;                     // section 2 reads patterns as UTF-8 (-U, %option utf8)

  // The definitions whose expansions are still being read, innermost last;
  // see note [Expansions] in reader/scan.cc.
  struct Expansion {
    const unsigned char* definition;  // the definition's text, owned by the symbol tables
    int unread_after;                 // unread characters that follow its text
  };
  std::vector<Expansion> expansions;

  // The mode and the state that lives across the rows of one construct.
  spec_scan::ScanMode mode{};       // the mode whose rows are tried; DEFINITIONS first
  int brace_depth = 0;              // "{" "}" nesting of action text
  int code_is_indented = 0;         // per request: code block entered by an indented line
  int in_rule_code_block = 0;       // per request: section-2 code block on lines of its own
  int definition_seen = 0;          // the name definition line has given its text
  int definition_refused = 0;       // the definition line's text is not to be stored
  std::string definition_text;      // the definition line's text so far, trailing blanks included
  size_t definition_first_piece = 0;  // length of its first piece, the text defined at first
  int usage_mode = 0;               // per request: 1 in a %used line, 2 in a %unused line
  int new_translation_row = 0;      // per request: the next listed character starts its row
  int translation_row_refused = 0;  // per request: the row in hand is beyond the table
  int scope_depth = 0;              // start-condition scopes open in section 2
  int scope_list_open = 0;          // the list of a scope line is read; its "{" follows
  int prolog_mark_pending = 0;      // section 2's prolog ended; its mark waits for the first rule
  int header_text_written = 0;      // a %define or %header{ has written text for the header

  SpecScanner() = default;
  GORM_STORE_NOT_COPIED(SpecScanner);
  ~SpecScanner();  // frees the buffer and closes the file being read
};

struct ReadContext;

// The next token of the specification scanner (reader/scan.cc).
int next_spec_token(ReadContext& context);

// The token reader between the scanner and the grammar (reader/yylex.cc).
struct TokenReader {
  // Where tokens come from: next_spec_token, or a scripted source in tests
  // (which sets token_value and token_name_text too).
  int (*token_source)(ReadContext& context) = next_spec_token;
  int input_exhausted = 0;      // the end of input was seen; the source is not called again
  int trace_at_rule_start = 0;  // -T: the next token begins a rule line
};

// What the grammar knows of the lengths of the rule being read; see note
// [Rule lengths] in reader/parse.y.
struct RuleLengthState {
  int unit_count = 0;              // units (bytes) of the current part of the pattern
  int variable_length = 0;         // the current part can match different lengths
  int head_length = 0;             // fixed length of the head, 0 if variable or unknown
  int trail_length = 0;            // fixed length of the trail, 0 otherwise
  int variable_trailing_rule = 0;  // head and trail both vary
  int trailing_context_seen = 0;   // a "/" or "$" was read
  int follows_bar_action = 0;      // the previous rule's action was "|"
  int head_matches_empty = 0;      // the part before the trailing context can be empty
  int trailing_context_line = 0;   // line of the "/" or "$"
  int end_of_line_state = 0;       // NFA state of the newline of "$", 0 if none
};

// The grammar's own state while a specification is parsed (reader/parse.y).
struct GrammarState {
  RuleLengthState lengths;    // of the rule being read; cleared when a rule begins
  int declare_exclusive = 0;  // the "%s"/"%x" line being read declares exclusive conditions
  int dot_class = 0;          // class of every character but newline, for "."
  int dot_class_created = 0;  // dot_class exists
  int class_in_order = 0;     // members of the class being read arrived ascending
  int last_class_char = 0;    // last member (or range end) added to that class
  int rule_first_state = 0;   // NFA states after this one were made for the rule being read
  // UTF-8 mode (reader/utf8_patterns.cc): the sets of the TOK_CODE_POINT_SET
  // tokens with their texts, the code points and raw bytes of the class being
  // read, and the classes already made for byte ranges.
  struct NamedSet {
    CodePointSet set;   // the property's code points
    bool complemented;  // written \P{...}
    std::string text;
  };
  std::vector<NamedSet> token_sets;
  CodePointSet class_code_points;
  std::vector<int> class_raw_bytes;
  std::map<std::vector<int>, int> byte_classes;  // the members of a byte class, its number
  // The start-condition scopes open in section 2, innermost last: the
  // conditions of each (those of the scopes around it included) and the line
  // that opened it.
  std::vector<std::vector<int>> scope_conditions;
  std::vector<int> scope_lines;
  // The parser's stacks once they outgrew their first entries, so that a run
  // ended inside the parser (a report thrown from a rule action) still frees
  // them: the parser frees them only when it returns. It holds at most two
  // at a time, while it moves them; an empty slot is nullptr.
  void* grown_stacks[2] = {};

  GrammarState() = default;
  GORM_STORE_NOT_COPIED(GrammarState);
  ~GrammarState();  // frees the stacks still held
};

// Every store of the reader stage.
struct Reader {
  SpecPosition position;
  SpecScanner scanner;
  TokenReader tokens;
  SymbolTables symbols;
  StartConditionTable conditions;
  GrammarState grammar;
  int syntax_error_seen = 0;  // a syntax error was reported: the run fails after reading
  std::string top_code;       // the %top blocks in order, each after its line directive
  // Called once, when the definitions section ends at its "%%" with the
  // scanner name fixed: the driver starts the code file there (note [Code
  // file start] in driver/run.cc). Empty in reader tests without a driver.
  std::function<void()> definitions_read;
  // Called right before that, while the scanner name may still be open: the
  // driver merges the %option settings into the run's switches there (note
  // [Two layers of options] in driver/options.cc). Empty in reader tests.
  std::function<void()> options_read;
  // Called when an %option names the header file (in the facts' options) and
  // no header was given on the command line: the driver opens it there.
  std::function<void()> header_file_named;
};

// What reading a specification touches: the reader's own stores, the
// machines it builds, the facts it records and the skeleton copier whose
// name it fixes; the command line, the outputs and the message stream it
// only reads or writes through.
struct ReadContext {
  Reader& reader;
  Machines& machines;
  SpecificationFacts& facts;
  SkeletonCopier& skeleton;
  const CommandLine& command_line;
  const OutputFiles& outputs;
  const Diagnostics& diag;
};

// The %option vocabulary (reader/option_words.cc): one row per word.
enum class OptionKind {
  SWITCH,       // sets `field` to `value`; its "no" form, where allowed, to the other value
  TABLE,        // a table kind, as its -f or -F: sets `field` and clears both equivalence-class switches
  DIRECTIVE,    // a used (1) or unused (2) directive of `directive`; "no" declares it unused
  MACRO,        // stands for the %define of `macro_word` as `macro_value`
  MACRO_VALUE,  // ="text": stands for the %define of `macro_word` as the text
  PREFIX,       // ="name": the scanner name, as %name
  CODE_FILE,    // ="path": the code file, as -o
  HEADER_FILE,  // ="path": a separate header file, as -h
  CLASS_NAME,   // ="Name": the scanner class and its name (%define CLASS, CLASS_NAME)
  NO_EFFECT,    // accepted; gorm already behaves so
  UNSUPPORTED,  // known, not available: refused as unrecognized
};
struct OptionWord {
  const char* name;
  OptionKind kind;
  int negatable;                       // a "no" form exists
  int CommandLine::*field;             // SWITCH
  int value;                           // SWITCH: what the word itself gives
  int SpecificationFacts::*directive;  // DIRECTIVE
  const char* macro_word;              // MACRO
  const char* macro_value;             // MACRO
};
extern const OptionWord OPTION_WORDS[];
extern const int OPTION_WORD_COUNT;
// The row of `name` (exactly as written, without a "no" prefix), or nullptr.
const OptionWord* find_option_word(const char* name, size_t length);
// Whether the option takes a ="value".
bool option_takes_value(const OptionWord& word);

// ------------------------------------------------------------ interface

// Opens `path` (nullptr: standard input) as the file being read.
void open_spec_input(Reader& reader, const char* path);
// Parses the whole specification (sections 1 and 2): 0 accepted, 1 not
// resumable after a syntax error, 2 the parser's stacks would overflow.
int parse_specification(ReadContext& context);
// Copies section 3 to the code file: the scanner's final call, made once the
// generated code before it is written.
void copy_user_code(ReadContext& context);

// Located messages: "\"<file>\", line <n>: <message>".
void report_located(const Diagnostics& diag, const SpecPosition& position, const char* message);
void report_located_str(const Diagnostics& diag, const SpecPosition& position, const char* format,
                        const char* text);  // cut at MESSAGE_BUFFER_SIZE
// A located message that makes the run fail once the specification is read.
void report_syntax_error(Reader& reader, const Diagnostics& diag, const char* message);

// ------------------------------------------------------------ within the stage
// The routines the reader's files call across one another (and its tests).

// reader/yylex.cc: the next token for the grammar, from token_source.
int read_token(ReadContext& context);

// reader/sym.cc: the generic tables; see note [Symbol chains].
int hash_name(const char* key, int size);
// Adds key (taken over) unless it is there already: 0 added, -1 refused.
int add_symbol(char* key, unsigned char* text_value, int number_value, SymbolEntry** table,
               int size);
const SymbolEntry* find_symbol(const char* key, SymbolEntry* const* table, int size);
// The same on a SymbolIndex, which grows as keys are added.
int index_add(SymbolIndex& index, char* key, unsigned char* text_value, int number_value);
const SymbolEntry* index_find(const SymbolIndex& index, const char* key);

// reader/sym.cc: the reader's tables.
// 0 (reported) when the name has a definition already.
int define_name(Reader& reader, const Diagnostics& diag, const char* name,
                const unsigned char* definition);
// The defined name's text becomes a copy of `definition`.
void redefine_name(SymbolTables& symbols, const char* name, const unsigned char* definition);
const unsigned char* lookup_name(const SymbolTables& symbols,
                                 const char* name);  // nullptr if never defined
void cache_class(SymbolTables& symbols, const unsigned char* text, int class_number);
int find_cached_class(const SymbolTables& symbols, const unsigned char* text);  // 0 if not cached
// Writes the condition's define line to the code file and makes its machines.
void declare_start_condition(ReadContext& context, const char* name, int exclusive);
int find_start_condition(const SymbolTables& symbols, const char* name);  // 0 if never declared
void ignore_parser_message(const char* message);

// reader/rules.cc: makes the current rule's machine accept and writes its
// case label and any code that gives trailing context back to the input into
// the action file. `empty_text_line`: 0, or the line of a trailing context
// whose head can match the empty string (the rule is warned about there).
void complete_rule(ReadContext& context, int machine, int variable_trailing, int head_length,
                   int trail_length, int empty_text_line);

#endif  // GORM_READER_READER_H
