// Terminals on Linux show the colour codes; files keep them as they are.
#if !defined(_WIN32)
#include "term.h"

bool termcolours() { return true; }

void alert(const char *, const char *) {}
#endif
