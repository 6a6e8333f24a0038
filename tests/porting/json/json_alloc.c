/* json_alloc.c - the allocator of the service: counts what is live. */
#include <stdlib.h>

#include "json_alloc.h"

/* Wraps malloc, realloc and free, counting live blocks in outstanding and successful allocations
   and resizes in made. */
static long outstanding, made;

void *yyalloc(size_t size)
{
	void *p = malloc(size);
	if (p != NULL) {
		outstanding++;
		made++;
	}
	return p;
}

void *yyrealloc(void *ptr, size_t size)
{
	void *p = realloc(ptr, size);
	/* Only a NULL ptr makes a new block; a resize keeps the live count. */
	if (p != NULL && ptr == NULL)
		outstanding++;
	if (p != NULL)
		made++;
	return p;
}

void yyfree(void *ptr)
{
	if (ptr != NULL) {
		outstanding--;
		free(ptr);
	}
}

long allocations_outstanding(void)
{
	return outstanding;
}

long allocations_made(void)
{
	return made;
}
