// convert.cc - the unit converter: one query per line on standard input.
#include <cstdio>
#include <iostream>
#include <map>
#include <string>

extern "C" {
#include "units_lex.h"
}
#include "units_tokens.h"

namespace {

// The size of each unit in the base unit of its dimension.
const std::map<std::string, std::pair<std::string, double>> units = {
	{"m", {"length", 1.0}},       {"km", {"length", 1000.0}},
	{"mi", {"length", 1609.344}}, {"ft", {"length", 0.3048}},
	{"s", {"time", 1.0}},         {"h", {"time", 3600.0}},
	{"m/s", {"speed", 1.0}},      {"km/h", {"speed", 1000.0 / 3600.0}},
};

void answer(double value, const std::string &from, const std::string &to)
{
	auto f = units.find(from), t = units.find(to);
	if (f == units.end() || t == units.end()) {
		std::cout << "unknown unit " << (f == units.end() ? from : to) << '\n';
		return;
	}
	if (f->second.first != t->second.first) {
		std::cout << "cannot convert " << f->second.first << " to " << t->second.first << '\n';
		return;
	}
	char text[64];
	std::snprintf(text, sizeof text, "%.6g", value * f->second.second / t->second.second);
	std::cout << text << ' ' << to << '\n';
}

} // namespace

int main()
{
	int token;
	std::string from, to;
	double value = 0;
	int state = 0;  // what the query has so far: 0 nothing, 1 number, 2 unit, 3 "in", 4 target

	while ((token = yylex()) != 0) {
		if (token == U_END) {
			if (state == 4)
				answer(value, from, to);
			else if (state != 0)
				std::cout << "incomplete query\n";
			state = 0;
		} else if (state == 0 && token == U_NUMBER) {
			value = units_number;
			state = 1;
		} else if (state == 1 && token == U_UNIT) {
			from = yytext;
			state = 2;
		} else if (state == 2 && token == U_IN) {
			state = 3;
		} else if (state == 3 && token == U_UNIT) {
			to = yytext;
			state = 4;
		} else {
			state = 5;
		}
	}
	yylex_destroy();
	return 0;
}
