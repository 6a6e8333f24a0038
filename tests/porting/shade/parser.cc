// parser.cc - token listing of the shader compiler (shadec --tokens).
#include <cstdio>
#include <iostream>
#include <string>

#include "tokens.hh"

// Lists tokens grouped by source line: pending collects them, and flush_line prints the group when
// the line number changes, before an error message and at the end.
int yylex();
extern char *yytext;
extern int yyleng;
extern int yylineno;

namespace {

std::string pending;
int pending_line;

void flush_line()
{
	if (!pending.empty())
		std::cout << pending_line << ":" << pending << '\n';
	pending.clear();
}

std::string describe(int token)
{
	static const char *const tags[] = {"P", "Q", "T", "K", "B", "I", "F", "N", "O", "E"};
	std::string text(yytext, static_cast<std::size_t>(yyleng));
	// Codes below PREPROCESSOR print as bare text; the others get the tag at their offset, so TYPE
	// (260) gives "T".
	if (token < PREPROCESSOR)
		return text;
	return std::string(tags[token - PREPROCESSOR]) + ":" + text;
}

} // namespace

void report_error(int line, const std::string &message)
{
	// Flushed first so the message follows the tokens already collected.
	flush_line();
	std::cout << "line " << line << ": " << message << '\n';
}

int main()
{
	while (int token = yylex()) {
		if (yylineno != pending_line)
			flush_line();
		pending_line = yylineno;
		pending += " " + describe(token);
	}
	flush_line();
	std::cout << "end at line " << yylineno << '\n';
	return 0;
}
