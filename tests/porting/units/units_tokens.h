/* units_tokens.h - tokens of the unit converter's scanner (C and C++). */
#ifndef UNITS_TOKENS_H
#define UNITS_TOKENS_H

enum units_token { U_NUMBER = 1, U_UNIT, U_IN, U_END, U_BAD };

#ifdef __cplusplus
extern "C" {
#endif
extern double units_number;
#ifdef __cplusplus
}
#endif

#endif
