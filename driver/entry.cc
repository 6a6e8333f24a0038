// Process entry point: the whole run lives in the core library so that the
// tests can link it.
#include "gormdefs.h"

int main(int argc, char** argv) { return run_generator(argc, argv); }
