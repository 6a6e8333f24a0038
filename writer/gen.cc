// Table generators, matcher fragments and the assembly of the output.
// Interface: assemble_output.
#include "gormdefs.h"

int template_uses = 0;
int empty_table_entries = 0;
int entries_on_line = 0;
int lines_in_group = 0;

// The output assembly is not built yet; the code file ends after the read-in.
void assemble_output() {}
