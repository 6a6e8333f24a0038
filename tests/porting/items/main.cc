// main.cc - the item database compiler: reads the database on standard
// input and the built-in patch, prints one line per item.
#include <iostream>
#include <sstream>
#include <string>

#include "item_lexer.hh"
#include "item_tokens.hh"

namespace {

// Prints one line per item block with a recursive-descent parser over ItemLexer. The constructor
// reads the first token; after that token_, text_ and line_ describe a single token of lookahead,
// which only next() replaces. Errors are printed and parsing carries on. main runs a separate
// lexer and parser for standard input and then for the built-in patch.
class Parser {
public:
	explicit Parser(ItemLexer &lexer) : lexer_(lexer) { next(); }

	void parse_database()
	{
		while (token_ != 0)
			parse_item();
	}

private:
	void next()
	{
		token_ = lexer_.yylex();
		// Copied because the lexer reuses its text buffer for the next token.
		text_.assign(lexer_.yytext, static_cast<std::size_t>(lexer_.yyleng));
		line_ = lexer_.yylineno;
	}

	void error(const std::string &message)
	{
		std::cout << "line " << line_ << ": " << message << '\n';
	}

	// On a mismatch the token stays current, so the caller can still examine it.
	bool expect(int token, const char *what)
	{
		if (token_ == token) {
			next();
			return true;
		}
		error(std::string("expected ") + what);
		return false;
	}

	static std::string unquote(const std::string &quoted)
	{
		std::string text;
		// Leaves out the outer quotes and keeps the character after a backslash as it is: the six
		// characters "a\"b" give a"b.
		for (std::size_t i = 1; i + 1 < quoted.size(); i++) {
			if (quoted[i] == '\\')
				i++;
			text += quoted[i];
		}
		return text;
	}

	std::string parse_value()
	{
		std::string value;
		if (token_ == NUMBER || token_ == NAME) {
			value = text_;
			next();
		} else if (token_ == STRING) {
			value = unquote(text_);
			next();
		} else if (token_ == '[') {
			next();
			value = "[";
			while (token_ != ']' && token_ != 0) {
				value += parse_value();
				if (token_ == ',') {
					value += ",";
					next();
				}
			}
			expect(']', "]");
			value += "]";
		} else {
			error(token_ == UNTERMINATED ? "unterminated string" : "expected a value");
			// Consuming the unusable token keeps the list loop above moving forward.
			next();
			value = "?";
		}
		return value;
	}

	void parse_item()
	{
		if (token_ != KEYWORD) {
			error("expected item, weapon or armour");
			next();
			return;
		}
		// Saved before next() replaces them; the item is reported with the line of its keyword.
		std::string kind = text_;
		int line = line_;
		next();
		if (token_ != STRING) {
			error("expected the item's name");
			return;
		}
		std::string name = unquote(text_);
		next();
		if (!expect('{', "{"))
			return;
		std::string fields;
		while (token_ == NAME) {
			std::string key = text_;
			next();
			if (!expect('=', "="))
				continue;
			fields += " " + key + "=" + parse_value();
		}
		expect('}', "}");
		std::cout << kind << " " << name << " (line " << line << "):" << fields << '\n';
	}

	ItemLexer &lexer_;
	int token_ = 0;
	int line_ = 0;
	std::string text_;
};

} // namespace

int main()
{
	ItemLexer database;
	database.yyrestart(std::cin);
	Parser(database).parse_database();

	std::istringstream patch("# built-in patch\nitem \"Torch\" {\n  light = 3\n}\n");
	ItemLexer patch_lexer;
	patch_lexer.yyrestart(patch);
	Parser(patch_lexer).parse_database();
	return 0;
}
