// Skeleton copier and line directives. Interface: copy_code_skeleton_section,
// copy_header_skeleton_section, emit_line_directive.
#include "gormdefs.h"

// The section copier is not built yet: the skeletons are opened and checked
// by the run, and their sections are not copied.
void copy_code_skeleton_section() {}
void copy_header_skeleton_section() {}
void emit_line_directive(FILE*) {}
