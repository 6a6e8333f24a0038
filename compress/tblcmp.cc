// The packed next/check table, prototypes and templates.
#include "gormdefs.h"

int next_check_capacity = 0;
int* next_entries = nullptr;
int* check_entries = nullptr;
int template_capacity = 0;
int* template_rows = nullptr;
int prototype_count = 0;
int proto_head = 0, proto_tail = 1;
int single_top = 0;
int table_end = 0;
int template_count = 0;
int meta_class_count = 0;
int next_check_peak = 0;
