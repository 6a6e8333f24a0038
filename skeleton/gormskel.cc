/* A scanner written by gorm from a lex-style specification.

   The text below is gorm's code skeleton: gorm copies it section by section
   and puts its tables, its matching code and the specification's actions
   between the sections. The runtime here reads the input into a buffer in
   pieces: the buffer's first place holds the character before the text (so
   that a rule anchored with ^ knows whether a line begins there), then come
   the characters read, then two NULs that mark the end of the buffer. The
   matcher takes a NUL for the end of the buffer; the end-of-buffer action
   then decides whether it was a NUL of the input, the end of the text read
   so far (the buffer is refilled, keeping the token begun), or the end of
   the input. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <errno.h>
#include <limits.h>
#include <stddef.h>
#ifdef __cplusplus
#include <istream>
#include <ostream>
#endif
#if defined(__unix__) || defined(__unix) || (defined(__APPLE__) && defined(__MACH__))
/* Where the platform can tell, terminals and pipes are read a line at a
   time, so that tokens come as soon as a line is typed. */
#include <unistd.h>
#include <sys/stat.h>
#define YY_GORM_POSIX 1
#if !defined(__cplusplus) && !defined(fileno)
/* A POSIX routine that the strict ISO C modes do not declare; where the
   headers declare it too, this second declaration is no fault. */
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wredundant-decls"
#endif
int fileno(FILE *stream);
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
#endif
#endif

/* The interface follows this section, before the definitions section's
   code, which may use it; in this file the yy names of the interface stand
   for the scanner's own. */
#define YY_GORM_DEFAULT_NAME_lex 1
#if !defined(YY_@_CLASS) && !defined(YY_GORM_DEFAULT_NAME_@)
#define yylex YY_@_LEX
#define yytext YY_@_GLOBAL(text)
#define yyleng YY_@_GLOBAL(leng)
#define yyin YY_@_GLOBAL(in)
#define yyout YY_@_GLOBAL(out)
#define yywrap YY_@_GLOBAL(wrap)
#define yyrestart YY_@_GLOBAL(restart)
#define yy_create_buffer YY_@_GLOBAL(_create_buffer)
#define yy_scan_string YY_@_GLOBAL(_scan_string)
#define yy_scan_bytes YY_@_GLOBAL(_scan_bytes)
#define yy_scan_buffer YY_@_GLOBAL(_scan_buffer)
#define yy_switch_to_buffer YY_@_GLOBAL(_switch_to_buffer)
#define yy_delete_buffer YY_@_GLOBAL(_delete_buffer)
#define yy_flush_buffer YY_@_GLOBAL(_flush_buffer)
#define yylex_destroy YY_@_GLOBAL(lex_destroy)
#define yylex_debug YY_@_GLOBAL(lex_debug)
#define yylineno YY_@_GLOBAL(lineno)
#define yypush_buffer_state YY_@_GLOBAL(push_buffer_state)
#define yypop_buffer_state YY_@_GLOBAL(pop_buffer_state)
#define yyget_text YY_@_GLOBAL(get_text)
#define yyget_leng YY_@_GLOBAL(get_leng)
#define yyget_in YY_@_GLOBAL(get_in)
#define yyget_out YY_@_GLOBAL(get_out)
#define yyget_lineno YY_@_GLOBAL(get_lineno)
#define yyget_debug YY_@_GLOBAL(get_debug)
#define yyset_in YY_@_GLOBAL(set_in)
#define yyset_out YY_@_GLOBAL(set_out)
#define yyset_lineno YY_@_GLOBAL(set_lineno)
#define yyset_debug YY_@_GLOBAL(set_debug)
#define yyinput YY_@_GLOBAL(input)
#define yyunput YY_@_GLOBAL(unput)
#define yyless YY_@_GLOBAL(less)
#define yyecho YY_@_GLOBAL(echo)
#define yyalloc YY_@_GLOBAL(alloc)
#define yyrealloc YY_@_GLOBAL(realloc)
#define yyfree YY_@_GLOBAL(free)
#define yylex_init YY_@_GLOBAL(lex_init)
#define yylex_init_extra YY_@_GLOBAL(lex_init_extra)
#define yyget_extra YY_@_GLOBAL(get_extra)
#define yyset_extra YY_@_GLOBAL(set_extra)
#define yyget_column YY_@_GLOBAL(get_column)
#define yyset_column YY_@_GLOBAL(set_column)
#define yyget_lval YY_@_GLOBAL(get_lval)
#define yyset_lval YY_@_GLOBAL(set_lval)
#define yyget_lloc YY_@_GLOBAL(get_lloc)
#define yyset_lloc YY_@_GLOBAL(set_lloc)
#endif
#undef YY_BUFFER_STATE
#define YY_BUFFER_STATE YY_@_BUFFER_STATE

/* A reentrant C scanner keeps its whole state in one object, which every
   routine takes as its last parameter, yyscanner; the names of the state
   stand for the object's fields (note [Scanner object]). In the other
   scanners the parameter macros are empty, and a class has its members. */
#if defined(YY_@_GORM_REENTRANT) && !defined(YY_@_CLASS)
#define YY_@_C_OBJECT 1
#define YY_@_ONLY_PARAM yyscan_t yyscanner
#define YY_@_LAST_PARAM , yyscan_t yyscanner
#define YY_@_ONLY_ARG yyscanner
#define YY_@_LAST_ARG , yyscanner
#define YY_@_USE_SCANNER (void) yyscanner;
#else
#define YY_@_ONLY_PARAM void
#define YY_@_LAST_PARAM
#define YY_@_ONLY_ARG
#define YY_@_LAST_ARG
#define YY_@_USE_SCANNER
#endif

/* Room for text in a new buffer. */
#ifndef YY_BUF_SIZE
#define YY_BUF_SIZE 16384
#endif
/* The buffer being read, 0 before the first is made, and the start
   condition (as BEGIN sets it). */
#define YY_CURRENT_BUFFER yy_current_buffer
#define BEGIN yy_start = 1 + 2 *
#define YY_START ((yy_start - 1) / 2)
#if !defined(YY_@_CLASS) && !defined(YY_@_C_OBJECT)
static struct yy_@_buffer_state *yy_current_buffer = (struct yy_@_buffer_state *) 0;
static int yy_start = 1;
#endif

/* The definitions section's code may declare parts of the interface again
   (a redundant declaration is no fault there), and a full transition table
   (-f) comes before the second section, written row after row in one flat
   list of numbers. */
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-braces"
#pragma GCC diagnostic ignored "-Wredundant-decls"
#endif
%% end of section 1: the definitions section's code follows
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#if defined(YY_@_CLASS) && defined(YY_DECL)
#error "a scanner class takes its scanning routine from %define LEX, LEX_RETURN and LEX_PARAM, not from YY_DECL"
#endif

/* The program's extra data in a reentrant scanner's object. */
#if defined(YY_@_C_OBJECT) && !defined(YY_EXTRA_TYPE)
#define YY_EXTRA_TYPE YY_@_EXTRA_TYPE
#endif

/* Routines of the runtime: members of the class, or routines of this file
   (the interface ones global, the others static). */
#ifdef YY_@_CLASS
#define YY_@_MEMBER(name) YY_@_CLASS_NAME::name
#define YY_@_INTERNAL
#else
#define YY_@_MEMBER(name) name
#define YY_@_INTERNAL static
#endif
/* A routine that only some actions call (YY_@_INTERNAL otherwise). */
#if !defined(YY_@_CLASS) && defined(__GNUC__)
#define YY_@_OPTIONAL static __attribute__((unused))
#else
#define YY_@_OPTIONAL YY_@_INTERNAL
#endif

/* The most read at once. */
#ifndef YY_READ_BUF_SIZE
#define YY_READ_BUF_SIZE 8192
#endif
#define YY_END_OF_BUFFER_CHAR 0
#define YY_NULL 0
/* Names that specifications written for other tools use in their own
   YY_INPUT and YY_FATAL_ERROR: the size type and the status a fatal
   scanner error exits with. */
typedef size_t yy_size_t;
#ifndef YY_EXIT_FAILURE
#define YY_EXIT_FAILURE 1
#endif

/* For the actions. */
#define YY_STATE_EOF(state) (YY_END_OF_BUFFER + (state) + 1)
#define YY_NEW_FILE yyrestart( yyin YY_@_LAST_ARG )
#define YY_FLUSH_BUFFER yy_flush_buffer( yy_current_buffer YY_@_LAST_ARG )
#define YYSTATE YY_START
/* Whether the next token starts a line (as a ^ rule sees it). */
#define YY_AT_BOL() (yy_c_buf_p ? yy_c_buf_p[-1] == '\n' : 1)
#define yy_set_bol(at_bol) yy_set_line_start( at_bol YY_@_LAST_ARG )
#define yy_set_interactive(is_interactive) yy_set_buffer_interactive( is_interactive YY_@_LAST_ARG )
#ifndef YY_@_GORM_NO_INPUT
#define input() yyinput( YY_@_ONLY_ARG )
#endif
#ifndef YY_@_GORM_NO_UNPUT
#define unput(c) yyunput( c YY_@_LAST_ARG )
#endif
#ifdef YY_@_C_OBJECT
#undef yyless
#define yyless(n) yy_@_less( n, yyscanner )
#endif
#ifndef YY_BREAK
#define YY_BREAK break;
#endif
#ifndef yyterminate
#define yyterminate() return YY_NULL
#endif
#ifndef YY_USER_INIT
#define YY_USER_INIT
#endif
#ifndef ECHO
#if defined(YY_@_CLASS)
#define ECHO yy_write_output( yytext, yyleng )
#elif defined(YY_@_OUTPUT_CODE)
#define ECHO yyecho( yytext, yyleng YY_@_LAST_ARG )
#else
#define ECHO (void) fwrite( yytext, (size_t) yyleng, 1, yyout )
#endif
#endif
#ifndef YY_FATAL_ERROR
#ifdef YY_@_CLASS
#define YY_FATAL_ERROR(message) yy_fatal_error( message )
#else
#define YY_FATAL_ERROR(message) yy_@_fatal_error( message )
#define YY_@_OWN_FATAL_ERROR
#endif
#endif
/* Fills buf with at most max_size characters of a stream buffer's input;
   result is their number, 0 at the end of the input. */
#ifndef YY_INPUT
#ifdef YY_@_CLASS
#define YY_INPUT(buf, result, max_size) ((result) = yy_read_input( (buf), (max_size) ))
#else
#define YY_INPUT(buf, result, max_size) ((result) = yy_@_read_input( (buf), (max_size) YY_@_LAST_ARG ))
#define YY_@_OWN_INPUT
#endif
#endif
/* At the end of an input: whether the scan ends (see yywrap in the
   interface; %option noyywrap leaves the member of a class uncalled too). */
#if defined(YY_@_WRAP) || (defined(YY_@_CLASS) && !defined(YY_@_GORM_NO_WRAP))
#define YY_@_AT_END() yywrap( YY_@_ONLY_ARG )
#elif defined(YY_@_WEAK_WRAP)
#define YY_@_AT_END() (yywrap ? yywrap( YY_@_ONLY_ARG ) : 1)
#else
#define YY_@_AT_END() 1
#endif
#ifndef YY_DECL
#ifdef YY_@_CLASS
#define YY_DECL YY_@_LEX_RETURN YY_@_CLASS_NAME::YY_@_LEX(YY_@_LEX_PARAM)
#else
#define YY_DECL YY_@_LEX_RETURN YY_@_LEX(YY_@_LEX_PARAM)
#endif
#endif

/* An input buffer. The text read sits at yy_ch_buf[1 .. yy_n_chars], after
   the character that came before it and followed by two end marks and one
   more place, which an interactive matcher (-I) may look at after the
   marks before it backs up. */
#define YY_@_EXTRA_PLACES 4
/* Puts back the character that the end mark of a buffer scanned in the
   caller's memory replaces (note [Scanning in place]). */
#define YY_@_RESTORE_PLACE(b) \
	(((YY_CHAR *) (b)->yy_memory)[(b)->yy_memory_size - 1] = (b)->yy_place_hold)
struct yy_@_buffer_state
	{
	YY_CHAR *yy_ch_buf;
	YY_CHAR *yy_buf_pos;		/* the scan position while not current */
	int yy_buf_size;		/* room for text */
	int yy_buf_chars;		/* text in the buffer while not current */
	FILE *yy_input_file;		/* the input, a stream ... */
#ifdef __cplusplus
	std::istream *yy_input_stream;	/* ... or a C++ stream ... */
#endif
	char *yy_memory;		/* ... or a copy of memory, read in pieces */
	size_t yy_memory_size;
	size_t yy_memory_read;
	int yy_from_memory;
	int yy_caller_memory;		/* yy_memory is the caller's (yy_scan_buffer) */
	YY_CHAR *yy_own_buf;		/* while yy_ch_buf lies in the caller's memory: */
	int yy_own_size;		/* the scanner's own buffer, kept for a flush */
	YY_CHAR yy_place_hold;		/* and the text's last character (see yy_go_in_place) */
	int yy_is_interactive;		/* read a line at a time */
	int yy_at_eof;			/* the input is exhausted */
	};

#if defined(YY_@_GORM_TEXT_ARRAY) && !defined(YY_@_CLASS)
/* %array: yytext is an array of YYLMAX characters for the program (in a
   reentrant scanner, of the scanner object); in this file the name stands
   for the token's place in the buffer, and the text is copied into the
   array after every match and yyless(). */
#ifndef YYLMAX
#define YYLMAX 8192
#endif
#ifndef YY_@_C_OBJECT
char yytext[YYLMAX];
static char *const yy_@_text_array = yytext;
static char *yy_@_text_pointer;
#undef yytext
#define yytext yy_@_text_pointer
#endif
#define YY_@_COPY_TEXT() yy_@_copy_text( YY_@_ONLY_ARG )
#else
#define YY_@_COPY_TEXT() ((void) 0)
#endif

#if !defined(YY_@_CLASS) && !defined(YY_@_C_OBJECT)
#ifndef YY_@_GORM_TEXT_ARRAY
char *yytext;
#endif
int yyleng;
FILE *yyin = (FILE *) 0;
FILE *yyout = (FILE *) 0;
int yylex_debug = YY_@_DEBUG_INIT;
int yylineno = 1;

/* The scan: the token's start (before any yymore() text), the scan
   position, the character that the NUL after yytext replaces, the text in
   the current buffer. */
static YY_CHAR *yy___text = (YY_CHAR *) 0;
static YY_CHAR *yy_c_buf_p = (YY_CHAR *) 0;
static YY_CHAR yy_hold_char;
static YY_CHAR yy_no_buffer[YY_@_EXTRA_PLACES];
static int yy_n_chars;
static int yy_init = 1;
static int yy_did_buffer_switch_on_eof;
/* yytext after input() or unput(): a copy, since the buffer changes. */
static char *yy_text_copy = (char *) 0;
static int yy_text_copy_size = 0;
/* The buffers that yypush_buffer_state() put below the current one, and
   the start conditions of yy_push_state(). */
static YY_@_BUFFER_STATE *yy_buffer_stack = (YY_@_BUFFER_STATE *) 0;
static int yy_buffer_stack_depth = 0;
static int yy_buffer_stack_size = 0;
#ifdef YY_@_GORM_STACK
static int *yy_start_stack = (int *) 0;
static int yy_start_stack_depth = 0;
static int yy_start_stack_size = 0;
#endif
#endif

#ifndef YY_@_CLASS
static int yy_get_next_buffer( YY_@_ONLY_PARAM );
static int yy_read_text( char *yy_buf, int yy_max_size YY_@_LAST_PARAM );
static int yy_make_room( int yy_size YY_@_LAST_PARAM );
static void yy_load_buffer_state( YY_@_ONLY_PARAM );
static void yy_init_buffer( YY_@_BUFFER_STATE yy_buffer YY_@_LAST_PARAM );
static YY_@_BUFFER_STATE yy_new_buffer( int yy_size YY_@_LAST_PARAM );
static int yy_go_in_place( YY_@_ONLY_PARAM );
static void yy_detach_text( YY_@_ONLY_PARAM );
#ifdef YY_@_OWN_INPUT
static int yy_@_read_input( char *yy_buf, int yy_max_size YY_@_LAST_PARAM );
#endif
#ifdef YY_@_C_OBJECT
YY_@_OPTIONAL void yy_@_less( int yy_n, yyscan_t yyscanner );
#endif
#endif
#define yy___leng yyleng

#ifdef YY_@_OWN_FATAL_ERROR
static void yy_@_fatal_error( const char *yy_message )
	{
	(void) fprintf( stderr, "%s\n", yy_message );
	exit( YY_EXIT_FAILURE );
	}
#endif

/* Sets up the token from yy_bp to yy_cp as yytext and yyleng: a NUL is put
   after it, keeping the character it replaces in yy_hold_char. */
#define YY_DO_BEFORE_ACTION \
	yy___text = yy_bp; \
%% end of section 2: the text-setup macro goes on
	yy_hold_char = *yy_cp; \
	*yy_cp = '\0'; \
	yy_c_buf_p = yy_cp; \
	yytext = (char *) yy___text; \
	YY_@_COPY_TEXT(); \
	YY_@_LINES_OF_MATCH()

/* What the refill of a buffer found. */
#define YY_EOB_CONTINUE_SCAN 0
#define YY_EOB_END_OF_FILE 1
#define YY_EOB_LAST_MATCH 2

/* The tables, and the variables of the matcher that go with them. The
   backing-up variables are declared even when REJECT keeps a state stack
   instead; they are left unused then. The records of a fast table (-F)
   are written as one flat list of numbers. */
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-variable"
#pragma GCC diagnostic ignored "-Wmissing-braces"
#endif
#ifdef __cplusplus
namespace {
#endif
%% end of section 3: the tables follow

#ifdef YY_@_C_OBJECT
/* note [Scanner object]
   The object behind a yyscan_t holds everything a scan changes: the
   interface's variables, the scan position, the buffers and the stacks,
   the matcher's back-up and REJECT state, yymore()'s state, and the
   program's extra, value and location. Each name of that state stands for
   the field of the object that yyscanner points to, so the runtime and the
   actions are written as in a scanner whose state lies in the file; the
   matcher keeps its hot variables in locals all the same. The REJECT state
   stack is the object's and grows with its buffers (note [State stack]). */
struct yy_@_scanner
	{
	char *yy_yytext;
	int yy_yyleng;
	FILE *yy_yyin;
	FILE *yy_yyout;
	int yy_yylex_debug;
	int yy_yylineno;
	int yycolumn;
	YY_EXTRA_TYPE yyextra;
#if defined(YY_@_GORM_BISON_BRIDGE) || defined(YY_@_GORM_BISON_LOCATIONS)
	YYSTYPE *yylval;
#endif
#ifdef YY_@_GORM_BISON_LOCATIONS
	YYLTYPE *yylloc;
#endif
#ifdef YY_@_GORM_TEXT_ARRAY
	char yy_text_array[YYLMAX];
#endif
	struct yy_@_buffer_state *yy_current_buffer;
	int yy_start;
	YY_CHAR *yy___text;
	YY_CHAR *yy_c_buf_p;
	YY_CHAR yy_hold_char;
	YY_CHAR yy_no_buffer[YY_@_EXTRA_PLACES];
	int yy_n_chars;
	int yy_init;
	int yy_did_buffer_switch_on_eof;
	char *yy_text_copy;
	int yy_text_copy_size;
	YY_@_BUFFER_STATE *yy_buffer_stack;
	int yy_buffer_stack_depth;
	int yy_buffer_stack_size;
	int *yy_start_stack;
	int yy_start_stack_depth;
	int yy_start_stack_size;
	yy_state_type yy_last_accepting_state;
	YY_CHAR *yy_last_accepting_cpos;
	int *yy_state_buf;
	int *yy_state_ptr;
	int *yy_full_state;
	int yy_state_buf_size;
	int yy_state_first[8];
	YY_CHAR *yy_full_match;
	int yy_lp;
	int yy_full_lp;
	int yy_looking_for_trail_begin;
	int yy_more_flag;
	int yy_doing_yy_more;
	int yy_more_len;
	};
#endif
#ifdef __cplusplus
}
#endif
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#ifdef YY_@_C_OBJECT
#define YY_@_G ((struct yy_@_scanner *) yyscanner)
#undef yytext
#undef yyleng
#undef yyin
#undef yyout
#undef yylex_debug
#undef yylineno
#define yytext (YY_@_G->yy_yytext)
#define yyleng (YY_@_G->yy_yyleng)
#define yyin (YY_@_G->yy_yyin)
#define yyout (YY_@_G->yy_yyout)
#define yylex_debug (YY_@_G->yy_yylex_debug)
#define yylineno (YY_@_G->yy_yylineno)
#define yycolumn (YY_@_G->yycolumn)
#define yyextra (YY_@_G->yyextra)
#if defined(YY_@_GORM_BISON_BRIDGE) || defined(YY_@_GORM_BISON_LOCATIONS)
#define yylval (YY_@_G->yylval)
#endif
#ifdef YY_@_GORM_BISON_LOCATIONS
#define yylloc (YY_@_G->yylloc)
#endif
#ifdef YY_@_GORM_TEXT_ARRAY
#define yy_@_text_array (YY_@_G->yy_text_array)
#endif
#define yy_current_buffer (YY_@_G->yy_current_buffer)
#define yy_start (YY_@_G->yy_start)
#define yy___text (YY_@_G->yy___text)
#define yy_c_buf_p (YY_@_G->yy_c_buf_p)
#define yy_hold_char (YY_@_G->yy_hold_char)
#define yy_no_buffer (YY_@_G->yy_no_buffer)
#define yy_n_chars (YY_@_G->yy_n_chars)
#define yy_init (YY_@_G->yy_init)
#define yy_did_buffer_switch_on_eof (YY_@_G->yy_did_buffer_switch_on_eof)
#define yy_text_copy (YY_@_G->yy_text_copy)
#define yy_text_copy_size (YY_@_G->yy_text_copy_size)
#define yy_buffer_stack (YY_@_G->yy_buffer_stack)
#define yy_buffer_stack_depth (YY_@_G->yy_buffer_stack_depth)
#define yy_buffer_stack_size (YY_@_G->yy_buffer_stack_size)
#define yy_start_stack (YY_@_G->yy_start_stack)
#define yy_start_stack_depth (YY_@_G->yy_start_stack_depth)
#define yy_start_stack_size (YY_@_G->yy_start_stack_size)
#define yy_last_accepting_state (YY_@_G->yy_last_accepting_state)
#define yy_last_accepting_cpos (YY_@_G->yy_last_accepting_cpos)
#define yy_state_buf (YY_@_G->yy_state_buf)
#define yy_state_ptr (YY_@_G->yy_state_ptr)
#define yy_full_state (YY_@_G->yy_full_state)
#define yy_state_buf_size (YY_@_G->yy_state_buf_size)
#define yy_state_first (YY_@_G->yy_state_first)
#define yy_full_match (YY_@_G->yy_full_match)
#define yy_lp (YY_@_G->yy_lp)
#define yy_full_lp (YY_@_G->yy_full_lp)
#define yy_looking_for_trail_begin (YY_@_G->yy_looking_for_trail_begin)
#endif

#if defined(YY_@_GORM_TEXT_ARRAY) && !defined(YY_@_CLASS)
static void yy_@_copy_text( YY_@_ONLY_PARAM )
	{
	if ( yyleng >= YYLMAX )
		YY_FATAL_ERROR( "token too large, exceeds YYLMAX" );
	else
		(void) memcpy( yy_@_text_array, yytext, (size_t) yyleng + 1 );
	}
#endif

/* The type of the matcher's current state: a state number as wide as a
   pointer, so that the tables are indexed with it as it stands (an int
   index is sign-extended again at every step); the state of a fast table
   is a pointer already. */
#if defined(__cplusplus)
template <typename T> struct yy_@_match_state { typedef ptrdiff_t type; };
template <typename T> struct yy_@_match_state<T *> { typedef T *type; };
#define YY_@_MATCH_STATE yy_@_match_state<yy_state_type>::type
#elif defined(__GNUC__)
/* (the call inside __typeof__ only names its result type; it is not made) */
#define YY_@_MATCH_STATE __typeof__( YY_@_PREVIOUS_STATE() + (ptrdiff_t) 0 )
#else
#define YY_@_MATCH_STATE yy_state_type
#endif

/* Whether the matcher keeps the state stack of REJECT: the REJECT macro is
   then more than the name that catches a missed REJECT. */
#define YY_@_STRING_OF(text) #text
#define YY_@_STRING(text) YY_@_STRING_OF(text)
#define YY_@_REJECTING (sizeof( YY_@_STRING(REJECT) ) > sizeof( "reject_used_but_not_detected" ))
/* Whether that stack bounds the buffers: the file's stack is an array of
   YY_BUF_SIZE + 2 states, so no buffer holds more than YY_BUF_SIZE - 1
   characters of text; an object's stack grows with its buffer (note [State
   stack]). */
#if defined(YY_@_CLASS) || defined(YY_@_C_OBJECT)
#define YY_@_STATE_STACK_GROWS 1
#define YY_@_STATES_BOUND_BUFFERS 0
#else
#define YY_@_STATES_BOUND_BUFFERS YY_@_REJECTING
/* A buffer holds one character at least, whose token takes four states
   (the start, the character, the end mark, the jam): the file's stack of
   YY_BUF_SIZE + 2 states needs a YY_BUF_SIZE of 2 or more. */
typedef char yy_@_REJECT_needs_a_YY_BUF_SIZE_of_2_or_more[YY_@_REJECTING && (YY_BUF_SIZE) < 2 ? -1 : 1];
#endif

/* Whether yymore() is in use: its text adjustment is more than 0. */
#define yy_doing_yy_more 1
#define yy_more_len 1
#if YY_MORE_ADJ
#define YY_@_USES_YYMORE 1
#else
#define YY_@_USES_YYMORE 0
#endif
#undef yy_doing_yy_more
#undef yy_more_len
#ifdef YY_@_C_OBJECT
#define yy_more_flag (YY_@_G->yy_more_flag)
#define yy_doing_yy_more (YY_@_G->yy_doing_yy_more)
#define yy_more_len (YY_@_G->yy_more_len)
#endif
#ifdef YY_@_CLASS
/* Each object keeps its own yymore() state. */
#define yy_more_flag yy_more_pending
#define yy_doing_yy_more yy_more_doing
#define yy_more_len yy_more_length
#endif

/* The current state after the text from the token's start to yy_c_buf_p,
   and the state after a NUL from a given state (0 when the NUL jams). */
#ifdef YY_@_CLASS
template <> yy_state_type YY_@_CLASS_NAME::yy_get_previous_state<yy_state_type>();
template <> yy_state_type YY_@_CLASS_NAME::yy_try_NUL_trans<yy_state_type>( yy_state_type );
#define YY_@_PREVIOUS_STATE() yy_get_previous_state<yy_state_type>()
#define YY_@_NUL_TRANS(state) yy_try_NUL_trans<yy_state_type>( state )
#define YY_@_PREVIOUS_STATE_HEAD template <> yy_state_type YY_@_CLASS_NAME::yy_get_previous_state<yy_state_type>()
#define YY_@_NUL_TRANS_HEAD template <> yy_state_type YY_@_CLASS_NAME::yy_try_NUL_trans<yy_state_type>
#else
static yy_state_type yy_get_previous_state( YY_@_ONLY_PARAM );
static yy_state_type yy_try_NUL_trans( yy_state_type yy_current_state YY_@_LAST_PARAM );
#define YY_@_PREVIOUS_STATE() yy_get_previous_state( YY_@_ONLY_ARG )
#define YY_@_NUL_TRANS(state) yy_try_NUL_trans( state YY_@_LAST_ARG )
#define YY_@_PREVIOUS_STATE_HEAD static yy_state_type yy_get_previous_state( YY_@_ONLY_PARAM )
#define YY_@_NUL_TRANS_HEAD static yy_state_type yy_try_NUL_trans
#endif

#if YY_@_DEBUG != 0
/* The rule trace: each match, with the rule's line and the text. */
static void yy_@_trace( int yy_act, const char *yy_text, int yy_size )
	{
	if ( yy_act == 0 )
		(void) fputs( "-- backing up\n", stderr );
	else if ( yy_act < YY_END_OF_BUFFER - 1 )
		(void) fprintf( stderr, "-- rule at line %d matched \"", (int) yy_rule_linenum[yy_act] );
	else if ( yy_act == YY_END_OF_BUFFER - 1 )
		(void) fputs( "-- default rule matched \"", stderr );
	else if ( yy_act == YY_END_OF_BUFFER )
		return;
	else
		(void) fputs( "-- end of file\n", stderr );
	if ( yy_act != 0 && yy_act < YY_END_OF_BUFFER )
		{
		(void) fwrite( yy_text, 1, (size_t) yy_size, stderr );
		(void) fputs( "\"\n", stderr );
		}
	}
#endif

/* The room of a stack of elements of element_size bytes that holds size
   now and has to grow: the size doubled (at least 8), 0 when that does not
   fit in memory sizes. */
static int yy_@_grown_size( int yy_size, size_t yy_element_size )
	{
	int yy_more_room = yy_size < 8 ? 8 : yy_size;

	if ( yy_size > INT_MAX - yy_more_room ||
	     (size_t) (yy_size + yy_more_room) > ((size_t) -1) / yy_element_size )
		return 0;
	return yy_size + yy_more_room;
	}

#ifdef YY_@_STATE_STACK_GROWS
/* note [State stack]
   With REJECT the matcher pushes a state for each character it takes: the
   start state, one per character of the token, one at each end mark and
   the jam; so the stack needs a place for each place of the buffer. In an
   object the stack grows with the buffers: whenever a buffer becomes
   current or grows, the stack makes room for its text and
   YY_@_STATE_MARGIN states more. The first room is an array of the object,
   enough for the empty text of no buffer, so that no buffer at all is
   always a state the scanner can fall back to. A grown stack keeps its
   states, and the places kept in it (yy_state_ptr, yy_full_state) move
   with them. */
#define YY_@_STATE_MARGIN (YY_@_EXTRA_PLACES + 2)
YY_@_INTERNAL int YY_@_MEMBER(yy_state_stack_room)( int yy_size YY_@_LAST_PARAM )
	{
	int *yy_grown;
	size_t yy_room;

	if ( ! YY_@_REJECTING || yy_size <= yy_state_buf_size - YY_@_STATE_MARGIN )
		return 1;
	if ( yy_size > INT_MAX - YY_@_STATE_MARGIN ||
	     (size_t) (yy_size + YY_@_STATE_MARGIN) > ((size_t) -1) / sizeof( int ) )
		return 0;
	yy_room = (size_t) (yy_size + YY_@_STATE_MARGIN);
	yy_grown = (int *) yyalloc( yy_room * sizeof( int ) YY_@_LAST_ARG );
	if ( ! yy_grown )
		return 0;
	(void) memcpy( yy_grown, yy_state_buf, (size_t) yy_state_buf_size * sizeof( int ) );
	yy_state_ptr = yy_grown + (yy_state_ptr - yy_state_buf);
	yy_full_state = yy_grown + (yy_full_state - yy_state_buf);
	if ( yy_state_buf != yy_state_first )
		yyfree( yy_state_buf YY_@_LAST_ARG );
	yy_state_buf = yy_grown;
	yy_state_buf_size = yy_size + YY_@_STATE_MARGIN;
	return 1;
	}
#endif

#ifdef YY_@_GORM_LINENO
/* note [Line counting]
   yylineno counts the newlines the scan has consumed. Each setup of a
   match's text (YY_DO_BEFORE_ACTION) counts those of the text, for the
   rules whose text can hold one (the table yy_rule_newline), less any
   yymore() text, which was counted with its own match; it first takes back
   what an earlier setup of the same token counted, so a trailing context
   given back, a back-up and REJECT leave only the final text counted.
   yyless() takes back the newlines of the text it returns to the input,
   input() counts the newline it reads and unput() the one it puts back.
   A buffer switch or yyrestart() changes nothing: yylineno is the
   program's to set for a new input. */
static int yy_@_newlines( const char *yy_from, int yy_size )
	{
	int yy_count = 0;

	for ( ; yy_size > 0; --yy_size )
		if ( *yy_from++ == '\n' )
			++yy_count;
	return yy_count;
	}
#define YY_@_LINES_OF_MATCH() \
	yylineno -= yy_match_lines; \
	yy_match_lines = yy_rule_newline[yy_act] ? \
		yy_@_newlines( yytext + YY_MORE_ADJ, yyleng - YY_MORE_ADJ ) : 0; \
	yylineno += yy_match_lines
#else
#define YY_@_LINES_OF_MATCH() (void) 0
#endif

/* A current buffer for the routines that act on it before the first scan:
   made from yyin like the scan's own; 0 when there is no memory. */
YY_@_OPTIONAL int YY_@_MEMBER(yy_ensure_buffer)( YY_@_ONLY_PARAM )
	{
	if ( ! yy_current_buffer )
		{
		if ( ! yyin )
			yyin = stdin;
		yy_current_buffer = yy_create_buffer( yyin, YY_BUF_SIZE YY_@_LAST_ARG );
		yy_load_buffer_state( YY_@_ONLY_ARG );
		}
	return yy_current_buffer != (YY_@_BUFFER_STATE) 0;
	}

/* yy_set_bol(at_bol): the next token starts a line, or not. The mark is the
   character before the scan position, which is yytext's last while yytext
   lies in the buffer; so yytext becomes a copy first. */
YY_@_OPTIONAL void YY_@_MEMBER(yy_set_line_start)( int yy_at_bol YY_@_LAST_PARAM )
	{
	if ( ! yy_ensure_buffer( YY_@_ONLY_ARG ) )
		return;
	yy_detach_text( YY_@_ONLY_ARG );
	yy_c_buf_p[-1] = (YY_CHAR) (yy_at_bol ? '\n' : ' ');
	}

/* yy_set_interactive(is_interactive): the current buffer is read a line
   at a time, or in blocks. */
YY_@_OPTIONAL void YY_@_MEMBER(yy_set_buffer_interactive)( int yy_is_interactive YY_@_LAST_PARAM )
	{
	if ( yy_ensure_buffer( YY_@_ONLY_ARG ) )
		yy_current_buffer->yy_is_interactive = yy_is_interactive;
	}

#ifdef YY_@_GORM_STACK
/* The start-condition stack: yy_push_state() enters a condition and keeps
   the current one, yy_pop_state() goes back to it, yy_top_state() names
   it. */
YY_@_OPTIONAL void YY_@_MEMBER(yy_push_state)( int yy_new_state YY_@_LAST_PARAM )
	{
	if ( yy_start_stack_depth == yy_start_stack_size )
		{
		int yy_room = yy_@_grown_size( yy_start_stack_size, sizeof( int ) );
		void *yy_grown = yy_room ? yyrealloc( yy_start_stack, (size_t) yy_room * sizeof( int ) YY_@_LAST_ARG ) : 0;

		if ( ! yy_grown )
			{
			YY_FATAL_ERROR( "out of memory expanding start-condition stack" );
			return;
			}
		yy_start_stack = (int *) yy_grown;
		yy_start_stack_size = yy_room;
		}
	yy_start_stack[yy_start_stack_depth++] = YY_START;
	BEGIN yy_new_state;
	}

YY_@_OPTIONAL void YY_@_MEMBER(yy_pop_state)( YY_@_ONLY_PARAM )
	{
	if ( yy_start_stack_depth <= 0 )
		{
		YY_FATAL_ERROR( "start-condition stack underflow" );
		return;
		}
	BEGIN yy_start_stack[--yy_start_stack_depth];
	}

YY_@_OPTIONAL int YY_@_MEMBER(yy_top_state)( YY_@_ONLY_PARAM )
	{
	if ( yy_start_stack_depth <= 0 )
		{
		YY_FATAL_ERROR( "start-condition stack underflow" );
		return YY_START;
		}
	return yy_start_stack[yy_start_stack_depth - 1];
	}
#endif

/* The generated matcher declares its variables with "register", which
   C++17 took out of the language, and its actions may fall through; a
   scanner declared to use REJECT whose actions never do leaves the label
   REJECT jumps to unused. */
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wregister"
#pragma clang diagnostic ignored "-Wdeprecated-register"
#pragma clang diagnostic ignored "-Wunused-label"
#elif defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-label"
#if __GNUC__ >= 7
#ifdef __cplusplus
#pragma GCC diagnostic ignored "-Wregister"
#endif
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#endif
#endif

/* The scanning routine. */
YY_DECL
	{
	YY_@_MATCH_STATE yy_current_state;
	YY_CHAR *yy_cp, *yy_bp;
	int yy_act;
#ifdef YY_@_GORM_LINENO
	int yy_match_lines = 0;	/* the newlines counted in the token's text */
#endif
#if defined(YY_@_C_OBJECT) && (defined(YY_@_GORM_BISON_BRIDGE) || defined(YY_@_GORM_BISON_LOCATIONS))
	yylval = yylval_param;
#endif
#if defined(YY_@_C_OBJECT) && defined(YY_@_GORM_BISON_LOCATIONS)
	yylloc = yylloc_param;
#endif

%% end of section 4: the rules section's own code follows

	if ( yy_init )
		{
		yy_init = 0;
		YY_USER_INIT;
		if ( ! yyin )
			yyin = stdin;
		if ( ! yyout )
			yyout = stdout;
		if ( ! yy_current_buffer )
			{
			yy_current_buffer = yy_create_buffer( yyin, YY_BUF_SIZE YY_@_LAST_ARG );
			yy_load_buffer_state( YY_@_ONLY_ARG );
			}
		}

	for ( ; ; )	/* one token each time round */
		{
%% end of section 5
		yy_cp = yy_c_buf_p;
		/* the character that ended the last token's text */
		*yy_cp = yy_hold_char;
		/* the token starts here (yymore() text lies before it) */
		yy_bp = yy_cp;
#ifdef YY_@_GORM_LINENO
		yy_match_lines = 0;
#endif

%% end of section 6: the start state and the matching loop follow

yy_find_action:
%% end of section 7: the rule lookup follows

		YY_DO_BEFORE_ACTION;
#ifdef YY_USER_ACTION
		if ( yy_act != 0 && yy_act < YY_END_OF_BUFFER )
			{
			YY_USER_ACTION
			}
#endif
#if YY_@_DEBUG != 0
		if ( yylex_debug )
			yy_@_trace( yy_act, yytext, yyleng );
#endif

do_action:	/* the end-of-file actions come in here */
		switch ( yy_act )
			{
%% end of section 8: the actions follow

	case YY_END_OF_BUFFER:
		{
		/* the token's text before the end mark, with any yymore() text */
		int yy_matched = (int) (yy_cp - yy___text) - 1;

		*yy_cp = yy_hold_char;
		if ( ! yy_current_buffer )
			{ /* the current buffer was deleted: go on with a new one */
			if ( ! yyin )
				yyin = stdin;
			yy_current_buffer = yy_create_buffer( yyin, YY_BUF_SIZE YY_@_LAST_ARG );
			yy_load_buffer_state( YY_@_ONLY_ARG );
			break;
			}

		if ( yy_c_buf_p <= &yy_current_buffer->yy_ch_buf[yy_n_chars + 1] )
			{ /* a NUL of the input, not the end of the buffer */
			yy_state_type yy_next_state;

			yy_c_buf_p = yy___text + yy_matched;
			yy_current_state = YY_@_PREVIOUS_STATE();
			yy_next_state = YY_@_NUL_TRANS( yy_current_state );
			yy_bp = yy___text + YY_MORE_ADJ;
			if ( yy_next_state )
				{ /* the NUL goes on the match */
				yy_cp = ++yy_c_buf_p;
				yy_current_state = yy_next_state;
				goto yy_match;
				}

			/* the match ends before the NUL (the state stack of REJECT
			   holds the jam as well) */
			if ( ! YY_@_REJECTING )
				yy_cp = yy_c_buf_p;
%% end of section 9: the back-up to the last accepting state follows
			goto yy_find_action;
			}

		switch ( yy_get_next_buffer( YY_@_ONLY_ARG ) )
			{
			case YY_EOB_END_OF_FILE:
				yy_did_buffer_switch_on_eof = 0;
				if ( YY_@_AT_END() )
					{
					/* stay at the end mark, so that later calls
					   come to the end again */
					yy_c_buf_p = yy___text + YY_MORE_ADJ;
					yy_hold_char = *yy_c_buf_p;
					yy_act = YY_STATE_EOF( YY_START );
#if YY_@_DEBUG != 0
					if ( yylex_debug )
						yy_@_trace( yy_act, yytext, 0 );
#endif
					goto do_action;
					}
				if ( ! yy_did_buffer_switch_on_eof )
					YY_NEW_FILE;
				break;

			case YY_EOB_CONTINUE_SCAN:
				yy_c_buf_p = yy___text + yy_matched;
				yy_current_state = YY_@_PREVIOUS_STATE();
				yy_cp = yy_c_buf_p;
				yy_bp = yy___text + YY_MORE_ADJ;
				goto yy_match;

			case YY_EOB_LAST_MATCH:
				yy_c_buf_p = &yy_current_buffer->yy_ch_buf[yy_n_chars + 1];
				yy_current_state = YY_@_PREVIOUS_STATE();
				yy_cp = yy_c_buf_p;
				yy_bp = yy___text + YY_MORE_ADJ;
				goto yy_find_action;
			}
		break;
		}

	default:
		YY_FATAL_ERROR( "fatal gorm scanner internal error--no action found" );
		yyterminate();
			} /* the switch on yy_act */
		} /* the scanning loop */
	}

/* The state after the text from yy___text (less any yymore() text) to
   yy_c_buf_p: the matcher's state was lost at the end mark. */
YY_@_PREVIOUS_STATE_HEAD
	{
	YY_@_MATCH_STATE yy_current_state;
	YY_CHAR *yy_cp;

%% end of section 10: the start state follows
    for ( yy_cp = yy___text + YY_MORE_ADJ; yy_cp < yy_c_buf_p; ++yy_cp )
		{
%% end of section 11: one transition follows
		}

	return yy_current_state;
	}

/* The state after a NUL from yy_current_state, 0 when the NUL jams. */
YY_@_NUL_TRANS_HEAD( yy_state_type yy_current_state YY_@_LAST_PARAM )
	{
	int yy_is_jam;
	YY_@_USE_SCANNER
%% end of section 12: the NUL transition follows

	return yy_is_jam ? 0 : yy_current_state;
	}

/* Refills the current buffer when the matcher (or input()) reached its end
   mark, with yy_c_buf_p just after the mark. The text from yy___text on
   and the character before it move to the front; then as much is read as
   fits, in pieces of YY_READ_BUF_SIZE (more once a long token has made the
   buffer grow). A token that fills the buffer makes it grow, except where
   the state stack of REJECT bounds the buffers (see
   YY_@_STATES_BOUND_BUFFERS). */
YY_@_INTERNAL int YY_@_MEMBER(yy_get_next_buffer)( YY_@_ONLY_PARAM )
	{
	YY_@_BUFFER_STATE yy_b = yy_current_buffer;
	int yy_matched = (int) (yy_c_buf_p - yy___text) - 1;
	int yy_attached = yytext == (char *) yy___text;
	int yy_kept, yy_room, yy_got;

	if ( yy_c_buf_p > &yy_b->yy_ch_buf[yy_n_chars + 2] )
		YY_FATAL_ERROR( "fatal gorm scanner internal error--end of buffer missed" );

	if ( ! yy_b->yy_at_eof && yy_go_in_place( YY_@_ONLY_ARG ) )
		return YY_EOB_CONTINUE_SCAN;
	if ( ! yy_b->yy_at_eof )
		{
		YY_CHAR *yy_from = yy___text - 1;

		yy_kept = (int) (&yy_b->yy_ch_buf[yy_n_chars + 1] - yy_from);
		if ( yy_from != yy_b->yy_ch_buf )
			(void) memmove( yy_b->yy_ch_buf, yy_from, (size_t) yy_kept );
		yy_n_chars = yy_kept - 1;
		yy___text = yy_b->yy_ch_buf + 1;
		yy_c_buf_p = yy___text + yy_matched + 1;
		if ( yy_attached )
			yytext = (char *) yy___text;

		yy_room = yy_b->yy_buf_size - yy_n_chars;
		if ( yy_room <= 0 && ! (yy_b->yy_from_memory && yy_b->yy_memory_read == yy_b->yy_memory_size) )
			{
			if ( YY_@_STATES_BOUND_BUFFERS || ! yy_make_room( yy_b->yy_buf_size + 1 YY_@_LAST_ARG ) )
				{
				YY_FATAL_ERROR( "fatal error - scanner input buffer overflow" );
				yy_b->yy_at_eof = 1;
				return YY_EOB_END_OF_FILE;
				}
			yy_b = yy_current_buffer;
			yy_room = yy_b->yy_buf_size - yy_n_chars;
			}
		if ( ! yy_b->yy_from_memory )
			{ /* pieces of YY_READ_BUF_SIZE, or as long as the text kept */
			int yy_most = yy_n_chars > YY_READ_BUF_SIZE ? yy_n_chars : YY_READ_BUF_SIZE;

			if ( yy_room > yy_most )
				yy_room = yy_most;
			}

		yy_got = yy_room > 0 ? yy_read_text( (char *) &yy_b->yy_ch_buf[yy_n_chars + 1], yy_room YY_@_LAST_ARG ) : 0;
		if ( yy_got < 0 )
			{
			YY_FATAL_ERROR( "read() in gorm scanner failed" );
			yy_got = 0;
			}
		yy_n_chars += yy_got;
		yy_b->yy_ch_buf[yy_n_chars + 1] = YY_END_OF_BUFFER_CHAR;
		yy_b->yy_ch_buf[yy_n_chars + 2] = YY_END_OF_BUFFER_CHAR;
		yy_b->yy_ch_buf[yy_n_chars + 3] = YY_END_OF_BUFFER_CHAR;
		if ( yy_got > 0 )
			return YY_EOB_CONTINUE_SCAN;
		yy_b->yy_at_eof = 1;
		}

	/* nothing more to read: the end, or the last token */
	return yy_matched == YY_MORE_ADJ ? YY_EOB_END_OF_FILE : YY_EOB_LAST_MATCH;
	}

/* Reads more text for the current buffer: from its copy of memory, or
   through YY_INPUT. */
YY_@_INTERNAL int YY_@_MEMBER(yy_read_text)( char *yy_buf, int yy_max_size YY_@_LAST_PARAM )
	{
	YY_@_BUFFER_STATE yy_b = yy_current_buffer;
	int yy_result;

	if ( yy_b->yy_from_memory )
		{
		size_t yy_left = yy_b->yy_memory_size - yy_b->yy_memory_read;

		if ( yy_left > (size_t) yy_max_size )
			yy_left = (size_t) yy_max_size;
		if ( yy_left > 0 )
			(void) memcpy( yy_buf, yy_b->yy_memory + yy_b->yy_memory_read, yy_left );
		yy_b->yy_memory_read += yy_left;
		return (int) yy_left;
		}
	YY_INPUT( yy_buf, yy_result, yy_max_size );
	return yy_result;
	}

/* The standard input routine: a line at a time from interactive input,
   else as much as there is. The body of %define INPUT_CODE takes the
   parameters' documented names. */
#if defined(YY_@_CLASS)
#define YY_@_READ_INPUT_HEAD int YY_@_MEMBER(yy_read_input)
#elif defined(YY_@_OWN_INPUT)
#define YY_@_READ_INPUT_HEAD static int yy_@_read_input
#endif
#if defined(YY_@_CLASS) || defined(YY_@_OWN_INPUT)
#ifdef YY_@_INPUT_CODE
YY_@_READ_INPUT_HEAD( char *buf, int max_size YY_@_LAST_PARAM )
	{
	YY_@_USE_SCANNER
	YY_@_INPUT_CODE
	}
#else
YY_@_READ_INPUT_HEAD( char *yy_buf, int yy_max_size YY_@_LAST_PARAM )
	{
	YY_@_BUFFER_STATE yy_b = yy_current_buffer;
	int yy_n = 0;

#ifdef __cplusplus
	if ( yy_b->yy_input_stream )
		{
		std::istream &yy_istream = *yy_b->yy_input_stream;
		std::streambuf *yy_sb = yy_istream.rdbuf();

		if ( ! yy_sb )
			return 0;
		if ( yy_istream.tie() )
			yy_istream.tie()->flush();
		if ( ! yy_b->yy_is_interactive )
			{
			return (int) yy_sb->sgetn( yy_buf, yy_max_size );
			}
		/* what the stream has at hand, waiting only for the first
		   character, and not past a newline */
		while ( yy_n < yy_max_size )
			{
			int yy_c;

			if ( yy_n > 0 && yy_sb->in_avail() <= 0 )
				break;
			yy_c = yy_sb->sbumpc();
			if ( yy_c == std::istream::traits_type::eof() )
				break;
			yy_buf[yy_n++] = (char) yy_c;
			if ( yy_c == '\n' )
				break;
			}
		return yy_n;
		}
#endif
	if ( ! yy_b->yy_input_file )
		return 0;
	if ( yy_b->yy_is_interactive )
		{
		while ( yy_n < yy_max_size )
			{
			int yy_c = getc( yy_b->yy_input_file );

			if ( yy_c == EOF )
				{
				if ( ! ferror( yy_b->yy_input_file ) )
					break;
#ifdef EINTR
				if ( errno == EINTR )
					{ /* a signal came: wait on */
					clearerr( yy_b->yy_input_file );
					errno = 0;
					if ( yy_n == 0 )
						continue;
					break;
					}
#endif
				return yy_n > 0 ? yy_n : -1;
				}
			yy_buf[yy_n++] = (char) yy_c;
			if ( yy_c == '\n' )
				break;
			}
		return yy_n;
		}
	for ( ; ; )
		{
		yy_n = (int) fread( yy_buf, 1, (size_t) yy_max_size, yy_b->yy_input_file );
		if ( yy_n > 0 || ! ferror( yy_b->yy_input_file ) )
			return yy_n;
#ifdef EINTR
		if ( errno == EINTR )
			{
			clearerr( yy_b->yy_input_file );
			errno = 0;
			continue;
			}
#endif
		return -1;
		}
	}
#endif
#endif

/* Whether a stream is read a line at a time. */
static int yy_@_interactive( FILE *yy_file )
	{
#if defined(YY_@_INTERACTIVE)
	(void) yy_file;
	return YY_@_INTERACTIVE;
#elif defined(YY_GORM_POSIX)
	struct stat yy_st;
	int yy_fd = yy_file ? fileno( yy_file ) : -1;

	if ( yy_fd < 0 )
		return 0;
	if ( isatty( yy_fd ) )
		return 1;
	return fstat( yy_fd, &yy_st ) == 0 && ! S_ISREG( yy_st.st_mode );
#else
	(void) yy_file;
	return 0;
#endif
	}

/* Makes room for at least size characters of text in the current buffer
   (by doubling); 0 when it cannot. */
YY_@_INTERNAL int YY_@_MEMBER(yy_make_room)( int yy_size YY_@_LAST_PARAM )
	{
	YY_@_BUFFER_STATE yy_b = yy_current_buffer;
	YY_CHAR *yy_grown;
	int yy_attached = yytext == (char *) yy___text;
	int yy_new_size = yy_b->yy_buf_size;

	while ( yy_new_size < yy_size )
		{
		if ( yy_new_size > (INT_MAX - YY_@_EXTRA_PLACES) / 2 )
			return 0;
		yy_new_size *= 2;
		}
#ifdef YY_@_STATE_STACK_GROWS
	if ( ! yy_state_stack_room( yy_new_size YY_@_LAST_ARG ) )
		return 0;
#endif
	yy_grown = (YY_CHAR *) yyalloc( (size_t) yy_new_size + YY_@_EXTRA_PLACES YY_@_LAST_ARG );
	if ( ! yy_grown )
		return 0;
	(void) memcpy( yy_grown, yy_b->yy_ch_buf, (size_t) yy_n_chars + YY_@_EXTRA_PLACES );
	yy___text = yy_grown + (yy___text - yy_b->yy_ch_buf);
	yy_c_buf_p = yy_grown + (yy_c_buf_p - yy_b->yy_ch_buf);
	if ( yy_attached )
		yytext = (char *) yy___text;
	if ( yy_b->yy_own_buf )
		{
		YY_@_RESTORE_PLACE( yy_b );
		yyfree( yy_b->yy_own_buf YY_@_LAST_ARG );
		yy_b->yy_own_buf = (YY_CHAR *) 0;
		}
	else
		yyfree( yy_b->yy_ch_buf YY_@_LAST_ARG );
	yy_b->yy_ch_buf = yy_grown;
	yy_b->yy_buf_size = yy_new_size;
	return 1;
	}

/* Makes the current buffer's saved position the scanner's. */
YY_@_INTERNAL void YY_@_MEMBER(yy_load_buffer_state)( YY_@_ONLY_PARAM )
	{
	YY_@_BUFFER_STATE yy_b = yy_current_buffer;

#ifdef YY_@_STATE_STACK_GROWS
	if ( yy_b && ! yy_state_stack_room( yy_b->yy_buf_size YY_@_LAST_ARG ) )
		{ /* no room for the buffer's states: scan no buffer (the buffer
		     stays the caller's, or is lost with the memory) */
		YY_FATAL_ERROR( "out of memory expanding REJECT state stack" );
		yy_current_buffer = yy_b = (YY_@_BUFFER_STATE) 0;
		}
#endif
	if ( ! yy_b )
		{ /* no buffer: an empty text that reaches the end mark at once */
		yy_no_buffer[0] = '\n';
		yy_no_buffer[1] = yy_no_buffer[2] = yy_no_buffer[3] = YY_END_OF_BUFFER_CHAR;
		yy_c_buf_p = &yy_no_buffer[1];
		yy_n_chars = 0;
		}
	else
		{
		yy_n_chars = yy_b->yy_buf_chars;
		yy_c_buf_p = yy_b->yy_buf_pos;
		if ( yy_b->yy_input_file )
			yyin = yy_b->yy_input_file;
		}
	yy___text = yy_c_buf_p;
	yy_hold_char = *yy_c_buf_p;
	}

/* Empties a buffer; its input starts at the beginning of a line. */
YY_@_INTERNAL void YY_@_MEMBER(yy_init_buffer)( YY_@_BUFFER_STATE yy_b YY_@_LAST_PARAM )
	{
	YY_@_USE_SCANNER
	if ( yy_b->yy_own_buf )
		{ /* back from the caller's memory */
		YY_@_RESTORE_PLACE( yy_b );
		yy_b->yy_ch_buf = yy_b->yy_own_buf;
		yy_b->yy_buf_size = yy_b->yy_own_size;
		yy_b->yy_own_buf = (YY_CHAR *) 0;
		}
	yy_b->yy_buf_chars = 0;
	yy_b->yy_ch_buf[0] = '\n';
	yy_b->yy_ch_buf[1] = yy_b->yy_ch_buf[2] = yy_b->yy_ch_buf[3] = YY_END_OF_BUFFER_CHAR;
	yy_b->yy_buf_pos = &yy_b->yy_ch_buf[1];
	yy_b->yy_at_eof = 0;
	}

/* A buffer with room for size characters of text and no input yet. */
YY_@_INTERNAL YY_@_BUFFER_STATE YY_@_MEMBER(yy_new_buffer)( int yy_size YY_@_LAST_PARAM )
	{
	YY_@_BUFFER_STATE yy_b;

	if ( YY_@_STATES_BOUND_BUFFERS && yy_size > YY_BUF_SIZE - 1 )
		yy_size = YY_BUF_SIZE - 1;
	if ( yy_size < 1 )
		yy_size = 1;
	yy_b = (YY_@_BUFFER_STATE) yyalloc( sizeof( struct yy_@_buffer_state ) YY_@_LAST_ARG );
	if ( yy_b )
		{
		yy_b->yy_ch_buf = (YY_CHAR *) yyalloc( (size_t) yy_size + YY_@_EXTRA_PLACES YY_@_LAST_ARG );
		if ( ! yy_b->yy_ch_buf )
			{
			yyfree( yy_b YY_@_LAST_ARG );
			yy_b = (YY_@_BUFFER_STATE) 0;
			}
		}
	if ( ! yy_b )
		{
		YY_FATAL_ERROR( "out of dynamic memory in YY_@_CREATE_BUFFER()" );
		return yy_b;
		}
	yy_b->yy_buf_size = yy_size;
	yy_b->yy_input_file = (FILE *) 0;
#ifdef __cplusplus
	yy_b->yy_input_stream = (std::istream *) 0;
#endif
	yy_b->yy_memory = (char *) 0;
	yy_b->yy_memory_size = yy_b->yy_memory_read = 0;
	yy_b->yy_from_memory = 0;
	yy_b->yy_caller_memory = 0;
	yy_b->yy_own_buf = (YY_CHAR *) 0;
	yy_b->yy_own_size = 0;
	yy_b->yy_is_interactive = 0;
	yy_init_buffer( yy_b YY_@_LAST_ARG );
	return yy_b;
	}

/* yytext after input() or unput() in an action: a copy of the token, since
   the text in the buffer changes. */
YY_@_INTERNAL void YY_@_MEMBER(yy_detach_text)( YY_@_ONLY_PARAM )
	{
	if ( yytext != (char *) yy___text )
		return;
	if ( yyleng >= yy_text_copy_size )
		{
		int yy_size = yyleng + 64;
		char *yy_copy = (char *) yyrealloc( yy_text_copy, (size_t) yy_size YY_@_LAST_ARG );

		if ( ! yy_copy )
			{
			YY_FATAL_ERROR( "out of dynamic memory in yyunput()" );
			return;
			}
		yy_text_copy = yy_copy;
		yy_text_copy_size = yy_size;
		}
	if ( yyleng > 0 )
		(void) memcpy( yy_text_copy, yytext, (size_t) yyleng );
	yy_text_copy[yyleng] = '\0';
	yytext = yy_text_copy;
	yy___text = yy_c_buf_p;
#if YY_@_USES_YYMORE
	/* the text before the next token is no longer the token's */
	yy_more_flag = 0;
#endif
	}

YY_@_BUFFER_STATE YY_@_MEMBER(yy_create_buffer)( FILE *yy_file, int yy_size YY_@_LAST_PARAM )
	{
	YY_@_BUFFER_STATE yy_b = yy_new_buffer( yy_size YY_@_LAST_ARG );

	if ( yy_b )
		{
		yy_b->yy_input_file = yy_file;
		yy_b->yy_is_interactive = yy_@_interactive( yy_file );
		}
	return yy_b;
	}

#ifdef __cplusplus
YY_@_BUFFER_STATE YY_@_MEMBER(yy_create_buffer)( std::istream &yy_stream, int yy_size YY_@_LAST_PARAM )
	{
	YY_@_BUFFER_STATE yy_b = yy_new_buffer( yy_size YY_@_LAST_ARG );

	if ( yy_b )
		{
		yy_b->yy_input_stream = &yy_stream;
#ifdef YY_@_INTERACTIVE
		yy_b->yy_is_interactive = YY_@_INTERACTIVE;
#else
		yy_b->yy_is_interactive = 1;
#endif
		}
	return yy_b;
	}
#endif

/* A buffer over a copy of size bytes; it needs no further input. */
YY_@_BUFFER_STATE YY_@_MEMBER(yy_scan_bytes)( const char *yy_bytes, int yy_size YY_@_LAST_PARAM )
	{
	YY_@_BUFFER_STATE yy_b;

	if ( yy_size < 0 )
		yy_size = 0;
	yy_b = yy_new_buffer( yy_size < INT_MAX ? yy_size + 1 : yy_size YY_@_LAST_ARG );
	if ( ! yy_b )
		return yy_b;
	if ( yy_size <= yy_b->yy_buf_size )
		{
		if ( yy_size > 0 )
			(void) memcpy( &yy_b->yy_ch_buf[1], yy_bytes, (size_t) yy_size );
		yy_b->yy_buf_chars = yy_size;
		yy_b->yy_ch_buf[yy_size + 1] = yy_b->yy_ch_buf[yy_size + 2] = yy_b->yy_ch_buf[yy_size + 3] = YY_END_OF_BUFFER_CHAR;
		yy_b->yy_at_eof = 1;
		yy_b->yy_from_memory = 1;
		}
	else
		{ /* more than the state stack of REJECT allows at once */
		yy_b->yy_memory = (char *) yyalloc( (size_t) yy_size YY_@_LAST_ARG );
		if ( ! yy_b->yy_memory )
			{
			yyfree( yy_b->yy_ch_buf YY_@_LAST_ARG );
			yyfree( yy_b YY_@_LAST_ARG );
			YY_FATAL_ERROR( "out of dynamic memory in YY_@_CREATE_BUFFER()" );
			return (YY_@_BUFFER_STATE) 0;
			}
		(void) memcpy( yy_b->yy_memory, yy_bytes, (size_t) yy_size );
		yy_b->yy_memory_size = (size_t) yy_size;
		yy_b->yy_from_memory = 1;
		}
	yy_switch_to_buffer( yy_b YY_@_LAST_ARG );
	return yy_b;
	}

/* A buffer over the caller's memory: size bytes whose last two are NULs
   that are not part of the text. The text is scanned where it lies (the
   scanner puts a NUL after each token there while it is current, and input()
   or unput() may change it); the memory stays the caller's. 0 when the last
   two bytes are not NULs. note [Scanning in place] */
YY_@_BUFFER_STATE YY_@_MEMBER(yy_scan_buffer)( char *yy_memory, yy_size_t yy_size YY_@_LAST_PARAM )
	{
	YY_@_BUFFER_STATE yy_b;

	if ( ! yy_memory || yy_size < 2 || yy_memory[yy_size - 2] || yy_memory[yy_size - 1] ||
	     yy_size - 2 > (yy_size_t) (INT_MAX - YY_@_EXTRA_PLACES) )
		return (YY_@_BUFFER_STATE) 0;
	yy_b = yy_new_buffer( 64 YY_@_LAST_ARG );
	if ( ! yy_b )
		return yy_b;
	yy_b->yy_memory = yy_memory;
	yy_b->yy_memory_size = yy_size - 2;
	yy_b->yy_from_memory = 1;
	yy_b->yy_caller_memory = 1;
	yy_switch_to_buffer( yy_b YY_@_LAST_ARG );
	return yy_b;
	}

/* note [Scanning in place]
   A buffer keeps the character before its text in front of it (a rule
   anchored with ^ looks there) and, after the text, two end marks and one
   more place that an interactive matcher may read. The caller's memory has
   nothing before its first byte and only the two NULs after its last. So a
   buffer from yy_scan_buffer() starts as an ordinary one that reads the
   caller's memory in pieces. At the first refill that finds the character
   before the token inside the caller's memory (and at least two characters
   still unread), the scan moves there: the text kept (which input() or
   unput() may have changed) is written back in its place, yy_ch_buf points
   at the character before the token, and the text's last character gives
   way to the first end mark, the caller's NULs being the second and the
   place after it; the buffer's own storage is kept. At that end mark the
   character is put back, the token begun moves to the own storage and the
   last character is read there as before. With REJECT the state stack
   bounds a buffer, so such a scanner keeps reading in pieces. */
YY_@_INTERNAL int YY_@_MEMBER(yy_go_in_place)( YY_@_ONLY_PARAM )
	{
	YY_@_BUFFER_STATE yy_b = yy_current_buffer;
	YY_CHAR *yy_from = yy___text - 1;
	int yy_matched = (int) (yy_c_buf_p - yy___text) - 1;
	int yy_attached = yytext == (char *) yy___text;
	size_t yy_kept = (size_t) (&yy_b->yy_ch_buf[yy_n_chars + 1] - yy_from);
	YY_CHAR *yy_memory = (YY_CHAR *) yy_b->yy_memory;
	YY_CHAR *yy_place;

	if ( yy_b->yy_own_buf )
		{ /* at the end mark in the caller's memory: back to the own storage */
		YY_@_RESTORE_PLACE( yy_b );
		yy_place = yy_b->yy_own_buf;
		if ( (size_t) yy_b->yy_own_size < yy_kept )
			{
			yy_place = (YY_CHAR *) yyalloc( yy_kept + YY_@_EXTRA_PLACES YY_@_LAST_ARG );
			if ( ! yy_place )
				{
				YY_FATAL_ERROR( "out of dynamic memory in yy_scan_buffer()" );
				return 0;
				}
			yyfree( yy_b->yy_own_buf YY_@_LAST_ARG );
			yy_b->yy_own_size = (int) yy_kept;
			}
		(void) memcpy( yy_place, yy_from, yy_kept );
		yy_b->yy_own_buf = (YY_CHAR *) 0;
		yy_b->yy_buf_size = yy_b->yy_own_size;
		yy_n_chars = (int) yy_kept - 1;
		}
	else
		{
		if ( YY_@_REJECTING || ! yy_b->yy_caller_memory ||
		     yy_b->yy_memory_size - yy_b->yy_memory_read < 2 || yy_kept > yy_b->yy_memory_read )
			return 0;
		yy_place = yy_memory + (yy_b->yy_memory_read - yy_kept);
		(void) memmove( yy_place, yy_from, yy_kept );
		yy_b->yy_own_buf = yy_b->yy_ch_buf;
		yy_b->yy_own_size = yy_b->yy_buf_size;
		yy_b->yy_memory_read = yy_b->yy_memory_size - 1;
		yy_b->yy_place_hold = yy_memory[yy_b->yy_memory_read];
		yy_n_chars = (int) (&yy_memory[yy_b->yy_memory_read] - yy_place) - 1;
		yy_b->yy_buf_size = yy_n_chars;
		}
	yy_b->yy_ch_buf = yy_place;
	yy_place[yy_n_chars + 1] = yy_place[yy_n_chars + 2] = yy_place[yy_n_chars + 3] = YY_END_OF_BUFFER_CHAR;
	yy___text = yy_place + 1;
	yy_c_buf_p = yy___text + yy_matched + 1;
	if ( yy_attached )
		yytext = (char *) yy___text;
	return yy_b->yy_own_buf != (YY_CHAR *) 0;
	}

YY_@_BUFFER_STATE YY_@_MEMBER(yy_scan_string)( const char *yy_text YY_@_LAST_PARAM )
	{
	size_t yy_size = strlen( yy_text );

	return yy_scan_bytes( yy_text, yy_size < (size_t) INT_MAX ? (int) yy_size : INT_MAX YY_@_LAST_ARG );
	}

/* Drops what a buffer holds and whatever input it still had. */
void YY_@_MEMBER(yy_flush_buffer)( YY_@_BUFFER_STATE yy_b YY_@_LAST_PARAM )
	{
	if ( ! yy_b )
		return;
	yy_init_buffer( yy_b YY_@_LAST_ARG );
	if ( yy_b->yy_from_memory )
		yy_b->yy_memory_read = yy_b->yy_memory_size;
	if ( yy_b == yy_current_buffer )
		yy_load_buffer_state( YY_@_ONLY_ARG );
	}

void YY_@_MEMBER(yy_switch_to_buffer)( YY_@_BUFFER_STATE yy_b YY_@_LAST_PARAM )
	{
	if ( yy_current_buffer == yy_b || ! yy_b )
		return;
	if ( yy_current_buffer )
		{
		*yy_c_buf_p = yy_hold_char;
		yy_current_buffer->yy_buf_pos = yy_c_buf_p;
		yy_current_buffer->yy_buf_chars = yy_n_chars;
		}
	yy_current_buffer = yy_b;
	yy_load_buffer_state( YY_@_ONLY_ARG );
	/* tells the end-of-input code that yywrap() (or the end-of-file
	   action) chose the next input */
	yy_did_buffer_switch_on_eof = 1;
	}

void YY_@_MEMBER(yy_delete_buffer)( YY_@_BUFFER_STATE yy_b YY_@_LAST_PARAM )
	{
	if ( ! yy_b )
		return;
	if ( yy_b == yy_current_buffer )
		{
		int yy_attached = yytext == (char *) yy___text;

		yy_current_buffer = (YY_@_BUFFER_STATE) 0;
		yy_load_buffer_state( YY_@_ONLY_ARG );
		if ( yy_attached )
			{ /* yytext is the empty text of no buffer now */
			yytext = (char *) yy___text;
			yyleng = 0;
			}
		}
	if ( ! yy_b->yy_caller_memory )
		yyfree( yy_b->yy_memory YY_@_LAST_ARG );
	if ( yy_b->yy_own_buf )
		{
		YY_@_RESTORE_PLACE( yy_b );
		yyfree( yy_b->yy_own_buf YY_@_LAST_ARG );
		}
	else
		yyfree( yy_b->yy_ch_buf YY_@_LAST_ARG );
	yyfree( yy_b YY_@_LAST_ARG );
	}

/* A new input in the current buffer (made when there is none). Called
   from yywrap(), it chooses the next input. */
void YY_@_MEMBER(yyrestart)( FILE *yy_file YY_@_LAST_PARAM )
	{
	YY_@_BUFFER_STATE yy_b = yy_current_buffer;

	yy_did_buffer_switch_on_eof = 1;
	if ( ! yy_b )
		{
		if ( ! yy_file )
			yy_file = stdin;
		yy_current_buffer = yy_create_buffer( yy_file, YY_BUF_SIZE YY_@_LAST_ARG );
		yy_load_buffer_state( YY_@_ONLY_ARG );
		return;
		}
	yy_init_buffer( yy_b YY_@_LAST_ARG );
	if ( ! yy_b->yy_caller_memory )
		yyfree( yy_b->yy_memory YY_@_LAST_ARG );
	yy_b->yy_memory = (char *) 0;
	yy_b->yy_from_memory = yy_b->yy_caller_memory = 0;
	yy_b->yy_input_file = yy_file;
#ifdef __cplusplus
	yy_b->yy_input_stream = (std::istream *) 0;
#endif
	yy_b->yy_is_interactive = yy_@_interactive( yy_file );
	yy_load_buffer_state( YY_@_ONLY_ARG );
	}

#ifdef __cplusplus
void YY_@_MEMBER(yyrestart)( std::istream &yy_stream YY_@_LAST_PARAM )
	{
	YY_@_BUFFER_STATE yy_b = yy_current_buffer;

	yy_did_buffer_switch_on_eof = 1;
	if ( ! yy_b )
		{
		yy_current_buffer = yy_create_buffer( yy_stream, YY_BUF_SIZE YY_@_LAST_ARG );
		yy_load_buffer_state( YY_@_ONLY_ARG );
		return;
		}
	yyrestart( (FILE *) 0 YY_@_LAST_ARG );
	yy_b->yy_input_stream = &yy_stream;
#ifdef YY_@_INTERACTIVE
	yy_b->yy_is_interactive = YY_@_INTERACTIVE;
#else
	yy_b->yy_is_interactive = 1;
#endif
	}
#endif

#ifndef YY_@_GORM_NO_INPUT
/* input() of the actions: the next character, EOF at the end of the
   input. yytext stays the token's text. */
int YY_@_MEMBER(yyinput)( YY_@_ONLY_PARAM )
	{
	int yy_c;

	if ( ! yy_current_buffer )
		{
		if ( ! yyin )
			yyin = stdin;
		yy_current_buffer = yy_create_buffer( yyin, YY_BUF_SIZE YY_@_LAST_ARG );
		yy_load_buffer_state( YY_@_ONLY_ARG );
		if ( ! yy_current_buffer )
			return EOF;
		}
	yy_detach_text( YY_@_ONLY_ARG );
	*yy_c_buf_p = yy_hold_char;
	if ( *yy_c_buf_p == YY_END_OF_BUFFER_CHAR &&
	     yy_c_buf_p >= &yy_current_buffer->yy_ch_buf[yy_n_chars + 1] )
		{ /* the end mark: read on, keeping only the character before */
		yy___text = yy_c_buf_p++;
		if ( yy_get_next_buffer( YY_@_ONLY_ARG ) != YY_EOB_CONTINUE_SCAN )
			{
			yy_c_buf_p = yy___text;
			yy_hold_char = *yy_c_buf_p;
			return EOF;
			}
		yy_c_buf_p = yy___text;
		}
	yy_c = *yy_c_buf_p++;
	yy_hold_char = *yy_c_buf_p;
	yy___text = yy_c_buf_p;
#ifdef YY_@_GORM_LINENO
	if ( yy_c == '\n' )
		++yylineno;
#endif
	return yy_c;
	}

#endif

/* unput(c) of the actions: c is the next character read. yytext stays the
   token's text. With %option nounput the routine is yyless's own. */
#if defined(YY_@_GORM_NO_UNPUT) && !defined(YY_@_CLASS)
#undef yyunput
#define yyunput yy_@_put_back
#define YY_@_UNPUT_HEAD static void yyunput
#else
#define YY_@_UNPUT_HEAD void YY_@_MEMBER(yyunput)
#endif
YY_@_UNPUT_HEAD( int yy_c YY_@_LAST_PARAM )
	{
	YY_@_BUFFER_STATE yy_b = yy_current_buffer;

	if ( ! yy_b )
		{
		if ( ! yyin )
			yyin = stdin;
		yy_current_buffer = yy_b = yy_create_buffer( yyin, YY_BUF_SIZE YY_@_LAST_ARG );
		yy_load_buffer_state( YY_@_ONLY_ARG );
		if ( ! yy_b )
			return;
		}
	yy_detach_text( YY_@_ONLY_ARG );
	*yy_c_buf_p = yy_hold_char;
	if ( yy_c_buf_p < yy_b->yy_ch_buf + 2 )
		{ /* no room before the text: move it up */
		int yy_shift = yy_b->yy_buf_size - yy_n_chars;

		if ( yy_shift < 1 )
			{
			if ( YY_@_STATES_BOUND_BUFFERS || ! yy_make_room( yy_b->yy_buf_size + 1 YY_@_LAST_ARG ) )
				{
				YY_FATAL_ERROR( "gorm scanner push-back overflow" );
				return;
				}
			yy_b = yy_current_buffer;
			yy_shift = yy_b->yy_buf_size - yy_n_chars;
			}
		(void) memmove( yy_b->yy_ch_buf + yy_shift, yy_b->yy_ch_buf, (size_t) yy_n_chars + YY_@_EXTRA_PLACES );
		yy_n_chars += yy_shift;
		yy_c_buf_p += yy_shift;
		}
	/* the character before the next token is still the one read last */
	yy_c_buf_p[-2] = yy_c_buf_p[-1];
	*--yy_c_buf_p = (YY_CHAR) yy_c;
	yy_hold_char = (YY_CHAR) yy_c;
	yy___text = yy_c_buf_p;
#ifdef YY_@_GORM_LINENO
	if ( yy_c == '\n' )
		--yylineno;
#endif
	}

/* yyless(n) of the actions: all but the first n characters of the token
   go back to the input. A reentrant scanner's yyless(n) is a macro that
   passes the scanner on to a routine of this file. */
#ifdef YY_@_C_OBJECT
#define YY_@_LESS_HEAD YY_@_OPTIONAL void yy_@_less
#else
#define YY_@_LESS_HEAD void YY_@_MEMBER(yyless)
#endif
YY_@_LESS_HEAD( int yy_n YY_@_LAST_PARAM )
	{
	if ( ! yy_c_buf_p )
		return;
	if ( yy_n < 0 )
		yy_n = 0;
	if ( yy_n > yyleng )
		yy_n = yyleng;
	if ( yytext == (char *) yy___text )
		{
#ifdef YY_@_GORM_LINENO
		yylineno -= yy_@_newlines( yytext + yy_n, yyleng - yy_n );
#endif
		*yy_c_buf_p = yy_hold_char;
		yy_c_buf_p = yy___text + yy_n;
		yy_hold_char = *yy_c_buf_p;
		*yy_c_buf_p = '\0';
		}
	else
		{ /* after input() or unput(): give the characters back one by one */
		int yy_i;

		for ( yy_i = yyleng - 1; yy_i >= yy_n; --yy_i )
			yyunput( (unsigned char) yytext[yy_i] YY_@_LAST_ARG );
		yytext[yy_n] = '\0';
		}
	yyleng = yy_n;
	YY_@_COPY_TEXT();
	}

void YY_@_MEMBER(yypush_buffer_state)( YY_@_BUFFER_STATE yy_buffer YY_@_LAST_PARAM )
	{
	if ( ! yy_buffer || yy_buffer == yy_current_buffer )
		return;
	if ( yy_current_buffer )
		{
		if ( yy_buffer_stack_depth == yy_buffer_stack_size )
			{
			int yy_room = yy_@_grown_size( yy_buffer_stack_size, sizeof( YY_@_BUFFER_STATE ) );
			void *yy_grown = yy_room ? yyrealloc( yy_buffer_stack,
				(size_t) yy_room * sizeof( YY_@_BUFFER_STATE ) YY_@_LAST_ARG ) : 0;

			if ( ! yy_grown )
				{
				YY_FATAL_ERROR( "out of dynamic memory in yypush_buffer_state()" );
				return;
				}
			yy_buffer_stack = (YY_@_BUFFER_STATE *) yy_grown;
			yy_buffer_stack_size = yy_room;
			}
		yy_buffer_stack[yy_buffer_stack_depth++] = yy_current_buffer;
		}
	yy_switch_to_buffer( yy_buffer YY_@_LAST_ARG );
	}

void YY_@_MEMBER(yypop_buffer_state)( YY_@_ONLY_PARAM )
	{
	yy_delete_buffer( yy_current_buffer YY_@_LAST_ARG );
	if ( yy_buffer_stack_depth > 0 )
		{
		yy_current_buffer = yy_buffer_stack[--yy_buffer_stack_depth];
		yy_load_buffer_state( YY_@_ONLY_ARG );
		yy_did_buffer_switch_on_eof = 1;
		}
	}

/* The scanner's memory comes and goes through these routines; with
   %option noyyalloc, noyyrealloc or noyyfree the program supplies the
   routine (yyrealloc of 0 allocates, yyfree of 0 does nothing). */
#ifndef YY_@_GORM_USER_ALLOC
void *YY_@_MEMBER(yyalloc)( size_t yy_size YY_@_LAST_PARAM )
	{
	YY_@_USE_SCANNER
	return malloc( yy_size );
	}
#endif
#ifndef YY_@_GORM_USER_REALLOC
void *YY_@_MEMBER(yyrealloc)( void *yy_pointer, size_t yy_size YY_@_LAST_PARAM )
	{
	YY_@_USE_SCANNER
	return realloc( yy_pointer, yy_size );
	}
#endif
#ifndef YY_@_GORM_USER_FREE
void YY_@_MEMBER(yyfree)( void *yy_pointer YY_@_LAST_PARAM )
	{
	YY_@_USE_SCANNER
	free( yy_pointer );
	}
#endif

#ifdef YY_@_CLASS
void YY_@_MEMBER(yy_initialize)( void )
	{
	yytext = (char *) 0;
	yyleng = 0;
	yyin = (FILE *) 0;
	yyout = (FILE *) 0;
	yylex_debug = YY_@_DEBUG_INIT;
	yy___text = yy_c_buf_p = (YY_CHAR *) 0;
	yy_hold_char = 0;
	yy_n_chars = 0;
	yy_start = 1;
	yy_init = 1;
	yy_did_buffer_switch_on_eof = 0;
	yy_more_pending = yy_more_doing = yy_more_length = 0;
	yy_current_buffer = (YY_@_BUFFER_STATE) 0;
	yy_text_copy = (char *) 0;
	yy_text_copy_size = 0;
	yylineno = 1;
	yy_buffer_stack = (YY_@_BUFFER_STATE *) 0;
	yy_buffer_stack_depth = yy_buffer_stack_size = 0;
	yy_start_stack = (int *) 0;
	yy_start_stack_depth = yy_start_stack_size = 0;
	yy_state_buf = yy_state_ptr = yy_full_state = yy_state_first;
	yy_state_buf_size = (int) (sizeof yy_state_first / sizeof *yy_state_first);
	yy_full_match = (YY_CHAR *) 0;
	yy_lp = yy_looking_for_trail_begin = yy_full_lp = 0;
	yy_last_accepting_state.yy_number = 0;
	yy_last_accepting_state.yy_record = 0;
	yy_last_accepting_cpos = (YY_CHAR *) 0;
	}

YY_@_CLASS_NAME::~YY_@_CLASS_NAME()
	{
	yy_delete_buffer( yy_current_buffer );
	while ( yy_buffer_stack_depth > 0 )
		yy_delete_buffer( yy_buffer_stack[--yy_buffer_stack_depth] );
	yyfree( yy_buffer_stack );
	yyfree( yy_start_stack );
	yyfree( yy_text_copy );
	if ( yy_state_buf != yy_state_first )
		yyfree( yy_state_buf );
	}

int YY_@_MEMBER(yywrap)( void )
	{
	return 1;
	}

#ifdef YY_@_OUTPUT_CODE
void YY_@_MEMBER(yy_write_output)( const char *text, int size )
	{
	YY_@_OUTPUT_CODE
	}
#else
void YY_@_MEMBER(yy_write_output)( const char *yy_text, int yy_size )
	{
	(void) fwrite( yy_text, (size_t) yy_size, 1, yyout ? yyout : stdout );
	}
#endif

void YY_@_MEMBER(yy_fatal_error)( const char *yy_message )
	{
	(void) fprintf( stderr, "%s\n", yy_message );
	exit( YY_EXIT_FAILURE );
	}
#elif defined(YY_@_C_OBJECT)
/* A new scanner object in *yy_scanner: 0, EINVAL when there is no place
   for it, ENOMEM when there is no memory (errno tells the same). The
   object is allocated through yyalloc with a scanner that holds only the
   extra, so that a program's allocator may use it. */
static int yy_@_new_scanner( YY_EXTRA_TYPE *yy_extra, yyscan_t *yy_scanner )
	{
	struct yy_@_scanner yy_first;
	yyscan_t yyscanner;

	if ( ! yy_scanner )
		{
		errno = EINVAL;
		return EINVAL;
		}
	*yy_scanner = (yyscan_t) 0;
	(void) memset( &yy_first, 0, sizeof( yy_first ) );
	yyscanner = (yyscan_t) &yy_first;
	if ( yy_extra )
		yyextra = *yy_extra;
	yyscanner = yyalloc( sizeof( struct yy_@_scanner ), yyscanner );
	if ( ! yyscanner )
		{
		errno = ENOMEM;
		return ENOMEM;
		}
	(void) memcpy( yyscanner, &yy_first, sizeof( yy_first ) );
	yy_start = 1;
	yy_init = 1;
	yylineno = 1;
	yylex_debug = YY_@_DEBUG_INIT;
	yy_state_buf = yy_state_ptr = yy_full_state = yy_state_first;
	yy_state_buf_size = (int) (sizeof yy_state_first / sizeof *yy_state_first);
	*yy_scanner = yyscanner;
	return 0;
	}

int yylex_init( yyscan_t *yy_scanner )
	{
	return yy_@_new_scanner( (YY_EXTRA_TYPE *) 0, yy_scanner );
	}

int yylex_init_extra( YY_EXTRA_TYPE yy_extra, yyscan_t *yy_scanner )
	{
	return yy_@_new_scanner( &yy_extra, yy_scanner );
	}

/* Frees the scanner: its current buffer, the buffers pushed below it, its
   stacks and the object itself. */
int yylex_destroy( yyscan_t yyscanner )
	{
	if ( ! yyscanner )
		return EINVAL;
	yy_delete_buffer( yy_current_buffer, yyscanner );
	while ( yy_buffer_stack_depth > 0 )
		yy_delete_buffer( yy_buffer_stack[--yy_buffer_stack_depth], yyscanner );
	yyfree( yy_buffer_stack, yyscanner );
	yyfree( yy_start_stack, yyscanner );
	yyfree( yy_text_copy, yyscanner );
	if ( yy_state_buf != yy_state_first )
		yyfree( yy_state_buf, yyscanner );
	yyfree( yyscanner, yyscanner );
	return 0;
	}

YY_EXTRA_TYPE yyget_extra( yyscan_t yyscanner ) { return yyextra; }
char *yyget_text( yyscan_t yyscanner ) { return yytext; }
int yyget_leng( yyscan_t yyscanner ) { return yyleng; }
FILE *yyget_in( yyscan_t yyscanner ) { return yyin; }
FILE *yyget_out( yyscan_t yyscanner ) { return yyout; }
int yyget_lineno( yyscan_t yyscanner ) { return yylineno; }
int yyget_column( yyscan_t yyscanner ) { return yycolumn; }
int yyget_debug( yyscan_t yyscanner ) { return yylex_debug; }
void yyset_extra( YY_EXTRA_TYPE yy_extra, yyscan_t yyscanner ) { yyextra = yy_extra; }
void yyset_in( FILE *yy_file, yyscan_t yyscanner ) { yyin = yy_file; }
void yyset_out( FILE *yy_file, yyscan_t yyscanner ) { yyout = yy_file; }
void yyset_lineno( int yy_line, yyscan_t yyscanner ) { yylineno = yy_line; }
void yyset_column( int yy_column, yyscan_t yyscanner ) { yycolumn = yy_column; }
void yyset_debug( int yy_flag, yyscan_t yyscanner ) { yylex_debug = yy_flag; }
#if defined(YY_@_GORM_BISON_BRIDGE) || defined(YY_@_GORM_BISON_LOCATIONS)
YYSTYPE *yyget_lval( yyscan_t yyscanner ) { return yylval; }
void yyset_lval( YYSTYPE *yy_lval, yyscan_t yyscanner ) { yylval = yy_lval; }
#endif
#ifdef YY_@_GORM_BISON_LOCATIONS
YYLTYPE *yyget_lloc( yyscan_t yyscanner ) { return yylloc; }
void yyset_lloc( YYLTYPE *yy_lloc, yyscan_t yyscanner ) { yylloc = yy_lloc; }
#endif

#ifdef YY_@_OUTPUT_CODE
void yyecho( const char *text, int size, yyscan_t yyscanner )
	{
	YY_@_USE_SCANNER
	YY_@_OUTPUT_CODE
	}
#endif
#else
/* Frees the current buffer and returns the scanner to where it started. */
int yylex_destroy( void )
	{
	yy_delete_buffer( yy_current_buffer );
	while ( yy_buffer_stack_depth > 0 )
		yy_delete_buffer( yy_buffer_stack[--yy_buffer_stack_depth] );
	yyfree( yy_buffer_stack );
	yy_buffer_stack = (YY_@_BUFFER_STATE *) 0;
	yy_buffer_stack_size = 0;
#ifdef YY_@_GORM_STACK
	yyfree( yy_start_stack );
	yy_start_stack = (int *) 0;
	yy_start_stack_depth = yy_start_stack_size = 0;
#endif
	yylineno = 1;
	yyfree( yy_text_copy );
	yy_text_copy = (char *) 0;
	yy_text_copy_size = 0;
	yytext = (char *) 0;
	yyleng = 0;
	yy___text = yy_c_buf_p = (YY_CHAR *) 0;
	yyin = yyout = (FILE *) 0;
	yy_start = 1;
	yy_init = 1;
	return 0;
	}

char *yyget_text( void ) { return yytext; }
int yyget_leng( void ) { return yyleng; }
FILE *yyget_in( void ) { return yyin; }
FILE *yyget_out( void ) { return yyout; }
int yyget_lineno( void ) { return yylineno; }
int yyget_debug( void ) { return yylex_debug; }
void yyset_in( FILE *yy_file ) { yyin = yy_file; }
void yyset_out( FILE *yy_file ) { yyout = yy_file; }
void yyset_lineno( int yy_line ) { yylineno = yy_line; }
void yyset_debug( int yy_flag ) { yylex_debug = yy_flag; }

#ifdef YY_@_OUTPUT_CODE
void yyecho( const char *text, int size )
	{
	YY_@_OUTPUT_CODE
	}
#endif
#endif

#if defined(__clang__)
#pragma clang diagnostic pop
#elif defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
#ifdef YY_@_GORM_MAIN
/* %option main: the program scans its standard input to the end. */
int main( void )
	{
#if defined(YY_@_CLASS)
	YY_@_CLASS_NAME yy_scanner;

	while ( yy_scanner.YY_@_LEX() != 0 )
		;
#elif defined(YY_@_C_OBJECT)
	yyscan_t yy_scanner;
#if defined(YY_@_GORM_BISON_BRIDGE) || defined(YY_@_GORM_BISON_LOCATIONS)
	YYSTYPE yy_value;
#endif
#ifdef YY_@_GORM_BISON_LOCATIONS
	YYLTYPE yy_location;
#endif

	if ( yylex_init( &yy_scanner ) != 0 )
		return YY_EXIT_FAILURE;
#if defined(YY_@_GORM_BISON_LOCATIONS)
	while ( yylex( &yy_value, &yy_location, yy_scanner ) != 0 )
		;
#elif defined(YY_@_GORM_BISON_BRIDGE)
	while ( yylex( &yy_value, yy_scanner ) != 0 )
		;
#else
	while ( yylex( yy_scanner ) != 0 )
		;
#endif
	yylex_destroy( yy_scanner );
#else
	while ( yylex() != 0 )
		;
	yylex_destroy();
#endif
	return 0;
	}
#endif
%% end of section 13: the user code follows
