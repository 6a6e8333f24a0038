/* asm.h - what the assembler's scanner and its driver share. */
#ifndef ASM_H
#define ASM_H

enum asm_token {
	T_LABEL = 1, T_DIRECTIVE, T_REGISTER, T_IDENT, T_IMMEDIATE,
	T_NUMBER, T_STRING, T_PUNCT, T_NEWLINE
};

/* The file being read, for messages. */
extern const char *asm_file;

/* The next source file of the command line, NULL after the last. */
const char *asm_next_file(void);

void asm_error(const char *message);

#endif
