/* json_alloc.h - the service's allocator, which the scanner allocates through. */
#ifndef JSON_ALLOC_H
#define JSON_ALLOC_H

#include <stddef.h>

void *yyalloc(size_t size);
void *yyrealloc(void *ptr, size_t size);
void yyfree(void *ptr);
long allocations_outstanding(void);
long allocations_made(void);

#endif
