// The code matcher (-G): the DFA written as C code, one label per state, in
// place of the transition tables. What it reads is the DFA store's rows
// (DfaStore::code_rows), the classes and the switches of a ScannerSource.
// Interface: emit_code_tables, emit_code_match_loop, emit_code_step,
// emit_code_nul_step.
#ifndef GORM_WRITER_GEN_CODE_H
#define GORM_WRITER_GEN_CODE_H

#include "writer/writer.h"

// The definitions the code matcher needs besides its code: yy_accept, the
// states' moves as lists of byte ranges for the paths that are not the
// matching loop (the state recomputed at a refill, the NUL of the input),
// and yy_code_step, which looks a move up in those lists.
void emit_code_tables(const ScannerSource& source, ArrayWriter& arrays);

// The matching loop: the entry at the start states, the yy_match label
// (resumption in any state after a refill or a NUL of the input) and every
// state's code, ending at yy_find_action with yy_current_state and yy_cp
// where the full table's loop leaves them; see note [Code matcher].
void emit_code_match_loop(const ScannerSource& source, CodeWriter& code);

// One move on the character at yy_cp, NUL being a character, for the state
// recomputed over the matched text.
void emit_code_step(CodeWriter& code);

// The move on NUL from yy_current_state and the jam test (yy_is_jam).
void emit_code_nul_step(CodeWriter& code);

#endif  // GORM_WRITER_GEN_CODE_H
