/* Interface of a scanner written by gorm.

   Each "%define WORD value" line of the specification becomes the line
   "#define YY_<name>_WORD value" just after this comment, with the
   scanner's name (%name, "lex" by default). The words:

   CLASS              when defined (its value does not matter), the scanner
                      is a C++ class; compiling it as C is an error. Each
                      object keeps the whole state of its scan, so objects
                      scan at the same time in different threads
   CLASS_NAME         the class name (default: the scanner name)
   INHERIT            the base-class clause after the class name, with its
                      colon, such as ": public TokenSource" (default: none)
   MEMBERS            extra member declarations at the end of the class,
                      public unless they say otherwise (default: none)
   CONSTRUCTOR_PARAM  the constructor's parameter list (default: void)
   CONSTRUCTOR_INIT   its member-initializer list, with its colon
                      (default: none)
   CONSTRUCTOR_CODE   statements run at the end of the constructor
                      (default: none)
   LEX                the name of the scanning routine (default: yylex; in
                      C with another scanner name, the name followed by
                      "lex")
   LEX_RETURN         its return type (default: int)
   LEX_PARAM          its parameter list (default: void)
   INPUT_CODE         the body of the routine that reads input for a stream
                      buffer: it may place up to max_size characters at buf
                      (a char *) and returns their number, 0 at the end of
                      the input, or a negative number for a read error
                      (default: read the buffer's FILE * or std::istream)
   OUTPUT_CODE        the body of the routine that ECHO calls: it writes the
                      size characters at text (a const char *) (default:
                      write them to yyout)
   INTERACTIVE        1: read stream input a line at a time; 0: always in
                      blocks (default: a line at a time from terminals and
                      pipes, where the platform can tell, else in blocks)
   WRAP               when defined, the scanner calls yywrap() at the end of
                      each input and the specification defines it; without
                      it the end of the input is the end (in a class,
                      yywrap is a virtual member returning 1)
   DEBUG              nonzero: compile the rule trace (-d sets it)
   DEBUG_INIT         the trace flag's first value (default: 1)
   EXTERN_C           when defined, the C interface has C linkage in C++ too,
                      for programs that mix C and C++ translation units
                      (default: the linkage of the language compiled)
   REENTRANT          when defined, as %option reentrant (BISON_BRIDGE and
                      BISON_LOCATIONS likewise: the generator reads them)
   EXTRA_TYPE         the type of yyextra in a reentrant scanner (default:
                      void *)

   The %option lines that change the runtime (noinput, nounput, main,
   noyyalloc, noyyrealloc, noyyfree, %array, yylineno, stack, noyywrap,
   reentrant, bison-bridge, bison-locations)
   become lines "#define YY_<name>_GORM_<WORD> 1" before the interface, in
   the code file and in a separate header.

   With the scanner name "lex" the C interface has the usual names: yylex,
   yytext, yyleng, yyin, yyout, yywrap, yyrestart, yy_create_buffer, and so
   on. With another name every global name carries it in place of "yy":
   %name calc gives calclex, calctext, calcin, calc_create_buffer, ...; so
   two scanners link into one program. Inside the scanner's own file the
   yy names stand for them, and in a class they are the members' names, so
   that actions are written the same way in every case. */
#include <stdio.h>
#ifdef __cplusplus
#include <iosfwd>
#endif
%% end of header section 1: the %define lines follow

/* The interface that the definitions section's code may use: the scanner's
   own file has it before that code, and again through this header, so it
   is compiled once. */
#ifndef YY_@_GORM_INTERFACE
#define YY_@_GORM_INTERFACE
#include <stdio.h>
#ifdef __cplusplus
#include <iosfwd>
#endif
#define YY_GORM_DEFAULT_NAME_lex 1

/* A global name of this scanner: the word after "yy" or after the name. */
#ifdef YY_GORM_DEFAULT_NAME_@
#define YY_@_GLOBAL(word) yy##word
#else
#define YY_@_GLOBAL(word) @##word
#endif

/* An input buffer; its record is private to the scanner. */
struct yy_@_buffer_state;
typedef struct yy_@_buffer_state *YY_@_BUFFER_STATE;
#if defined(YY_GORM_DEFAULT_NAME_@) && !defined(YY_BUFFER_STATE)
#define YY_BUFFER_STATE YY_@_BUFFER_STATE
#endif

#ifndef YY_@_CLASS
/* Compiled as C++, the interface has C++ linkage, like a program's own
   declarations of it; %define EXTERN_C gives it C linkage, so that C and
   C++ translation units share a scanner compiled in either language. */
#if defined(__cplusplus) && defined(YY_@_EXTERN_C)
extern "C" {
#endif

#ifdef YY_@_GORM_REENTRANT
/* %option reentrant: the scanner's whole state lies in an object, made by
   yylex_init() (or yylex_init_extra(), after this section) and freed by
   yylex_destroy(); every routine takes it as its last argument. A program
   may declare the type too, guarded by the same macro. */
#ifndef YY_TYPEDEF_YY_SCANNER_T
#define YY_TYPEDEF_YY_SCANNER_T
typedef void *yyscan_t;
#endif
/* 0, or EINVAL when scanner is null, ENOMEM when there is no memory (errno
   tells the same). */
int YY_@_GLOBAL(lex_init)(yyscan_t *scanner);
/* Frees the scanner, its buffers and its stacks. */
int YY_@_GLOBAL(lex_destroy)(yyscan_t scanner);
void YY_@_GLOBAL(restart)(FILE *input_file, yyscan_t scanner);
YY_@_BUFFER_STATE YY_@_GLOBAL(_create_buffer)(FILE *file, int size, yyscan_t scanner);
YY_@_BUFFER_STATE YY_@_GLOBAL(_scan_string)(const char *text, yyscan_t scanner);
YY_@_BUFFER_STATE YY_@_GLOBAL(_scan_bytes)(const char *bytes, int size, yyscan_t scanner);
YY_@_BUFFER_STATE YY_@_GLOBAL(_scan_buffer)(char *base, size_t size, yyscan_t scanner);
void YY_@_GLOBAL(_switch_to_buffer)(YY_@_BUFFER_STATE buffer, yyscan_t scanner);
void YY_@_GLOBAL(_delete_buffer)(YY_@_BUFFER_STATE buffer, yyscan_t scanner);
void YY_@_GLOBAL(_flush_buffer)(YY_@_BUFFER_STATE buffer, yyscan_t scanner);
void YY_@_GLOBAL(push_buffer_state)(YY_@_BUFFER_STATE buffer, yyscan_t scanner);
void YY_@_GLOBAL(pop_buffer_state)(yyscan_t scanner);
#ifndef YY_@_GORM_NO_INPUT
int YY_@_GLOBAL(input)(yyscan_t scanner);
#endif
#ifndef YY_@_GORM_NO_UNPUT
void YY_@_GLOBAL(unput)(int c, yyscan_t scanner);
#endif
/* The scanner's variables; the column is the program's to keep. */
char *YY_@_GLOBAL(get_text)(yyscan_t scanner);
int YY_@_GLOBAL(get_leng)(yyscan_t scanner);
FILE *YY_@_GLOBAL(get_in)(yyscan_t scanner);
FILE *YY_@_GLOBAL(get_out)(yyscan_t scanner);
int YY_@_GLOBAL(get_lineno)(yyscan_t scanner);
int YY_@_GLOBAL(get_column)(yyscan_t scanner);
int YY_@_GLOBAL(get_debug)(yyscan_t scanner);
void YY_@_GLOBAL(set_in)(FILE *file, yyscan_t scanner);
void YY_@_GLOBAL(set_out)(FILE *file, yyscan_t scanner);
void YY_@_GLOBAL(set_lineno)(int line, yyscan_t scanner);
void YY_@_GLOBAL(set_column)(int column, yyscan_t scanner);
void YY_@_GLOBAL(set_debug)(int flag, yyscan_t scanner);
void *YY_@_GLOBAL(alloc)(size_t size, yyscan_t scanner);
void *YY_@_GLOBAL(realloc)(void *pointer, size_t size, yyscan_t scanner);
void YY_@_GLOBAL(free)(void *pointer, yyscan_t scanner);
#if defined(YY_@_WRAP)
int YY_@_GLOBAL(wrap)(yyscan_t scanner);
#elif !defined(YY_@_GORM_NO_WRAP)
#if defined(YY_@_GORM_SCANNER) && defined(__GNUC__) && defined(__ELF__)
#define YY_@_WEAK_WRAP
int YY_@_GLOBAL(wrap)(yyscan_t scanner) __attribute__((weak));
#else
int YY_@_GLOBAL(wrap)(yyscan_t scanner);
#endif
#endif
#ifdef YY_@_OUTPUT_CODE
void YY_@_GLOBAL(echo)(const char *text, int size, yyscan_t scanner);
#endif
#else /* the interface of a scanner with its state in the file */

/* The text of the current token (terminated by a NUL) and its length;
   %array makes the text an array of YYLMAX characters. */
#ifdef YY_@_GORM_TEXT_ARRAY
extern char YY_@_GLOBAL(text)[];
#else
extern char *YY_@_GLOBAL(text);
#endif
extern int YY_@_GLOBAL(leng);
/* The input of new buffers (standard input if not set) and the output of
   ECHO (standard output if not set). */
extern FILE *YY_@_GLOBAL(in);
extern FILE *YY_@_GLOBAL(out);
/* Nonzero while the rule trace (-d) writes to standard error. */
extern int YY_@_GLOBAL(lex_debug);
/* The input line the scanner is at, 1 at the start: with %option yylineno
   every match, input() and unput() keep it, else it is the program's. */
extern int YY_@_GLOBAL(lineno);

/* Starts reading a new input in the current buffer. */
void YY_@_GLOBAL(restart)(FILE *input_file);
/* Buffers: from a stream, read in pieces; from a copy of memory. */
YY_@_BUFFER_STATE YY_@_GLOBAL(_create_buffer)(FILE *file, int size);
YY_@_BUFFER_STATE YY_@_GLOBAL(_scan_string)(const char *text);
YY_@_BUFFER_STATE YY_@_GLOBAL(_scan_bytes)(const char *bytes, int size);
/* Scans the caller's memory in place: size bytes ending in two NULs that
   are not text (0 when they are missing); the memory stays the caller's. */
YY_@_BUFFER_STATE YY_@_GLOBAL(_scan_buffer)(char *base, size_t size);
void YY_@_GLOBAL(_switch_to_buffer)(YY_@_BUFFER_STATE buffer);
void YY_@_GLOBAL(_delete_buffer)(YY_@_BUFFER_STATE buffer);
void YY_@_GLOBAL(_flush_buffer)(YY_@_BUFFER_STATE buffer);
/* Frees the current buffer and returns the scanner to its first state. */
int YY_@_GLOBAL(lex_destroy)(void);
/* input(), unput(c) and yyless(n) of the actions (%option noinput and
   nounput leave the first two out). */
#ifndef YY_@_GORM_NO_INPUT
int YY_@_GLOBAL(input)(void);
#endif
#ifndef YY_@_GORM_NO_UNPUT
void YY_@_GLOBAL(unput)(int c);
#endif
void YY_@_GLOBAL(less)(int n);
/* The buffer stack: a push makes the buffer current and keeps the one it
   replaces; a pop deletes the current buffer and goes back to the one
   below (the current buffer is null when none is left). */
void YY_@_GLOBAL(push_buffer_state)(YY_@_BUFFER_STATE buffer);
void YY_@_GLOBAL(pop_buffer_state)(void);
/* The variables above through routines. */
char *YY_@_GLOBAL(get_text)(void);
int YY_@_GLOBAL(get_leng)(void);
FILE *YY_@_GLOBAL(get_in)(void);
FILE *YY_@_GLOBAL(get_out)(void);
int YY_@_GLOBAL(get_lineno)(void);
int YY_@_GLOBAL(get_debug)(void);
void YY_@_GLOBAL(set_in)(FILE *file);
void YY_@_GLOBAL(set_out)(FILE *file);
void YY_@_GLOBAL(set_lineno)(int line);
void YY_@_GLOBAL(set_debug)(int flag);
/* The scanner's memory comes and goes through these (%option noyyalloc,
   noyyrealloc, noyyfree: the program defines them). */
void *YY_@_GLOBAL(alloc)(size_t size);
void *YY_@_GLOBAL(realloc)(void *pointer, size_t size);
void YY_@_GLOBAL(free)(void *pointer);
/* At the end of each input, when the program defines it: nonzero ends the
   scan, 0 goes on with the input yywrap() chose. The scanner's own file
   refers to it weakly where the toolchain can (ELF with gcc or clang), so
   a program without it links; elsewhere it is called only with %define
   WRAP, which makes the program define it. %option noyywrap: no call. */
#if defined(YY_@_WRAP)
int YY_@_GLOBAL(wrap)(void);
#elif !defined(YY_@_GORM_NO_WRAP)
#if defined(YY_@_GORM_SCANNER) && defined(__GNUC__) && defined(__ELF__)
#define YY_@_WEAK_WRAP
int YY_@_GLOBAL(wrap)(void) __attribute__((weak));
#else
int YY_@_GLOBAL(wrap)(void);
#endif
#endif
#ifdef YY_@_OUTPUT_CODE
void YY_@_GLOBAL(echo)(const char *text, int size);
#endif
#endif /* YY_@_GORM_REENTRANT */

#if defined(__cplusplus) && defined(YY_@_EXTERN_C)
}
#endif

#ifdef __cplusplus
/* C++ streams as input: C++ routines, also where a program includes this
   header inside an extern "C" block (as C++ programs include the headers
   of C libraries). */
extern "C++" {
#ifdef YY_@_GORM_REENTRANT
void YY_@_GLOBAL(restart)(std::istream &input_stream, yyscan_t scanner);
YY_@_BUFFER_STATE YY_@_GLOBAL(_create_buffer)(std::istream &stream, int size, yyscan_t scanner);
#else
void YY_@_GLOBAL(restart)(std::istream &input_stream);
YY_@_BUFFER_STATE YY_@_GLOBAL(_create_buffer)(std::istream &stream, int size);
#endif
}
#endif
#endif /* the C interface */
#endif /* YY_@_GORM_INTERFACE */
%% end of header section 2: the scanning routine and the class follow

/* The defaults of the %define words. With %define EXTERN_C, a scanning
   routine of the default type has C linkage like the rest of the C
   interface (one with its own type or YY_DECL keeps the linkage of the
   language). */
#if !defined(YY_@_LEX_RETURN) && !defined(YY_@_LEX_PARAM) && !defined(YY_DECL)
#define YY_@_LEX_HAS_C_LINKAGE
#endif
/* A reentrant scanning routine takes the scanner last, after the value and
   the location of a pure bison parser with bison-bridge and
   bison-locations (the program declares YYSTYPE and YYLTYPE before this
   header: the parser's header does). */
#if defined(YY_@_GORM_REENTRANT) && !defined(YY_@_CLASS)
#ifdef YY_@_LEX_PARAM
#error "a reentrant scanner takes its parameters from bison-bridge and bison-locations, not from %define LEX_PARAM"
#endif
#if defined(YY_@_GORM_BISON_LOCATIONS)
#define YY_@_LEX_PARAM YYSTYPE *yylval_param, YYLTYPE *yylloc_param, yyscan_t yyscanner
#elif defined(YY_@_GORM_BISON_BRIDGE)
#define YY_@_LEX_PARAM YYSTYPE *yylval_param, yyscan_t yyscanner
#else
#define YY_@_LEX_PARAM yyscan_t yyscanner
#endif
#endif
#if defined(YY_@_GORM_DEBUG) && !defined(YY_@_DEBUG)
#define YY_@_DEBUG 1
#endif
#ifndef YY_@_DEBUG
#define YY_@_DEBUG 0
#endif
#ifndef YY_@_DEBUG_INIT
#define YY_@_DEBUG_INIT 1
#endif
#ifndef YY_@_LEX_RETURN
#define YY_@_LEX_RETURN int
#endif
#ifndef YY_@_LEX_PARAM
#define YY_@_LEX_PARAM void
#endif

#ifndef YY_@_CLASS

#ifndef YY_@_LEX
#define YY_@_LEX YY_@_GLOBAL(lex)
#endif

#ifdef YY_@_GORM_REENTRANT
/* The type of the program's extra data in the scanner: %option extra-type,
   or in the scanner's own file a YY_EXTRA_TYPE of the definitions section's
   code; else void *. Under the default name it is YY_EXTRA_TYPE for the
   program too. */
#ifndef YY_@_EXTRA_TYPE
#if defined(YY_@_GORM_SCANNER) && defined(YY_EXTRA_TYPE)
#define YY_@_EXTRA_TYPE YY_EXTRA_TYPE
#else
#define YY_@_EXTRA_TYPE void *
#endif
#endif
#if defined(YY_GORM_DEFAULT_NAME_@) && !defined(YY_EXTRA_TYPE)
#define YY_EXTRA_TYPE YY_@_EXTRA_TYPE
#endif
#if defined(__cplusplus) && defined(YY_@_EXTERN_C)
extern "C" {
#endif
int YY_@_GLOBAL(lex_init_extra)(YY_@_EXTRA_TYPE extra, yyscan_t *scanner);
YY_@_EXTRA_TYPE YY_@_GLOBAL(get_extra)(yyscan_t scanner);
void YY_@_GLOBAL(set_extra)(YY_@_EXTRA_TYPE extra, yyscan_t scanner);
#if defined(YY_@_GORM_BISON_BRIDGE) || defined(YY_@_GORM_BISON_LOCATIONS)
YYSTYPE *YY_@_GLOBAL(get_lval)(yyscan_t scanner);
void YY_@_GLOBAL(set_lval)(YYSTYPE *value, yyscan_t scanner);
#endif
#ifdef YY_@_GORM_BISON_LOCATIONS
YYLTYPE *YY_@_GLOBAL(get_lloc)(yyscan_t scanner);
void YY_@_GLOBAL(set_lloc)(YYLTYPE *location, yyscan_t scanner);
#endif
#if defined(__cplusplus) && defined(YY_@_EXTERN_C)
}
#endif
#endif

/* The scanning routine: the next token, 0 at the end of the input. */
#if defined(__cplusplus) && defined(YY_@_EXTERN_C) && defined(YY_@_LEX_HAS_C_LINKAGE)
extern "C" YY_@_LEX_RETURN YY_@_LEX(YY_@_LEX_PARAM);
#elif defined(YY_DECL)
YY_DECL;
#else
YY_@_LEX_RETURN YY_@_LEX(YY_@_LEX_PARAM);
#endif

#else /* the scanner class */

#ifndef __cplusplus
#error "%define CLASS makes the scanner a C++ class; compile it as C++"
#endif
#ifndef YY_@_LEX
#define YY_@_LEX yylex
#endif
#ifndef YY_@_CLASS_NAME
#define YY_@_CLASS_NAME @
#endif
#ifndef YY_@_INHERIT
#define YY_@_INHERIT
#endif
#ifndef YY_@_MEMBERS
#define YY_@_MEMBERS
#endif
#ifndef YY_@_CONSTRUCTOR_PARAM
#define YY_@_CONSTRUCTOR_PARAM void
#endif
#ifndef YY_@_CONSTRUCTOR_INIT
#define YY_@_CONSTRUCTOR_INIT
#endif
#ifndef YY_@_CONSTRUCTOR_CODE
#define YY_@_CONSTRUCTOR_CODE
#endif

#include <stddef.h>

/* A matcher state kept in the object: a state number, or the record of a
   fast table (-F) that the state stands at. The tables define the state's
   type after this header, so the slot takes either. */
struct yy_@_state_slot
    {
    ptrdiff_t yy_number;
    const void *yy_record;
    void operator=( ptrdiff_t yy_state ) { yy_number = yy_state; }
    template <class yy_record_t> void operator=( yy_record_t *yy_state ) { yy_record = yy_state; }
    operator ptrdiff_t() const { return yy_number; }
    template <class yy_record_t> operator yy_record_t *() const
        { return static_cast<yy_record_t *>( yy_record ); }
    };

class YY_@_CLASS_NAME YY_@_INHERIT
{
public:
    YY_@_CLASS_NAME(YY_@_CONSTRUCTOR_PARAM) YY_@_CONSTRUCTOR_INIT
        {
        yy_initialize();
        YY_@_CONSTRUCTOR_CODE
        }
    /* Deletes the current buffer; the others are the caller's. */
    virtual ~YY_@_CLASS_NAME();

    /* The scanning routine: the next token, 0 at the end of the input. */
    YY_@_LEX_RETURN YY_@_LEX(YY_@_LEX_PARAM);

    char *yytext;       /* the current token, terminated by a NUL */
    int yyleng;         /* its length */
    FILE *yyin;         /* input of new buffers (standard input if 0) */
    FILE *yyout;        /* output of ECHO (standard output if 0) */
    int yylex_debug;    /* nonzero: the rule trace (-d) is written */
    int yylineno;       /* the input line (counted with %option yylineno) */

    void yyrestart(FILE *input_file);
    void yyrestart(std::istream &input_stream);
    YY_@_BUFFER_STATE yy_create_buffer(FILE *file, int size);
    YY_@_BUFFER_STATE yy_create_buffer(std::istream &stream, int size);
    YY_@_BUFFER_STATE yy_scan_string(const char *text);
    YY_@_BUFFER_STATE yy_scan_bytes(const char *bytes, int size);
    YY_@_BUFFER_STATE yy_scan_buffer(char *base, size_t size);
    void yy_switch_to_buffer(YY_@_BUFFER_STATE buffer);
    void yy_delete_buffer(YY_@_BUFFER_STATE buffer);
    void yy_flush_buffer(YY_@_BUFFER_STATE buffer);
    YY_@_BUFFER_STATE yy_current_buffer_state() const { return yy_current_buffer; }
#ifndef YY_@_GORM_NO_INPUT
    int yyinput();
#endif
    void yyunput(int c);
    void yyless(int n);
    void yypush_buffer_state(YY_@_BUFFER_STATE buffer);
    void yypop_buffer_state();
    /* The start-condition stack (%option stack). */
    void yy_push_state(int new_state);
    void yy_pop_state();
    int yy_top_state();
    /* yy_set_bol() and yy_set_interactive() of the actions. */
    void yy_set_line_start(int at_bol);
    void yy_set_buffer_interactive(int is_interactive);
    /* The object's memory (%option noyyalloc ...: the program's). */
    void *yyalloc(size_t size);
    void *yyrealloc(void *pointer, size_t size);
    void yyfree(void *pointer);
    /* The start condition (as BEGIN sets it), for code outside actions. */
    int yy_start_condition() const { return (yy_start - 1) / 2; }
    void yy_begin(int yy_condition) { yy_start = 1 + 2 * yy_condition; }

    /* At the end of each input: nonzero ends the scan. */
    virtual int yywrap();

protected:
    /* Reads up to max_size characters of a stream buffer's input. */
    virtual int yy_read_input(char *buf, int max_size);
    /* Writes the text of ECHO. */
    virtual void yy_write_output(const char *text, int size);
    /* Reports a condition the scanner cannot go on from; the default
       writes the message and ends the process. */
    virtual void yy_fatal_error(const char *message);

    /* The state of the scan. */
    YY_@_CHAR *yy___text;
    YY_@_CHAR *yy_c_buf_p;
    YY_@_CHAR yy_hold_char;
    YY_@_CHAR yy_no_buffer[4];
    int yy_n_chars;
    int yy_start;
    int yy_init;
    int yy_did_buffer_switch_on_eof;
    int yy_more_pending;
    int yy_more_doing;
    int yy_more_length;
    YY_@_BUFFER_STATE yy_current_buffer;
    char *yy_text_copy;
    int yy_text_copy_size;
    YY_@_BUFFER_STATE *yy_buffer_stack;
    int yy_buffer_stack_depth;
    int yy_buffer_stack_size;
    int *yy_start_stack;
    int yy_start_stack_depth;
    int yy_start_stack_size;
    /* The matcher's work: REJECT's stack of the states the token went
       through (it grows with the buffer; its first room is yy_state_first),
       the place in the stack, text and accepting list the walk for a rule
       resumes at, the variable trailing context it looks for, and the last
       accepting state and position to back up to. */
    int *yy_state_buf;
    int *yy_state_ptr;
    int yy_state_buf_size;
    int yy_state_first[8];
    YY_@_CHAR *yy_full_match;
    int yy_lp;
    int yy_looking_for_trail_begin;
    int yy_full_lp;
    int *yy_full_state;
    yy_@_state_slot yy_last_accepting_state;
    YY_@_CHAR *yy_last_accepting_cpos;

private:
    void yy_initialize();
    int yy_get_next_buffer();
    int yy_read_text(char *buf, int max_size);
    int yy_make_room(int size);
    void yy_load_buffer_state();
    void yy_init_buffer(YY_@_BUFFER_STATE buffer);
    YY_@_BUFFER_STATE yy_new_buffer(int size);
    int yy_go_in_place();
    void yy_detach_text();
    int yy_ensure_buffer();
    int yy_state_stack_room(int size);
    template <class yy_state_t> yy_state_t yy_get_previous_state();
    template <class yy_state_t> yy_state_t yy_try_NUL_trans(yy_state_t yy_current_state);
    YY_@_CLASS_NAME(const YY_@_CLASS_NAME &);
    YY_@_CLASS_NAME &operator=(const YY_@_CLASS_NAME &);

public:
    YY_@_MEMBERS
};

#endif /* the scanner class */
%% end of header section 3
/* end of the scanner interface */
%% end of header section 4
