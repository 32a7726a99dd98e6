// Terminals on Linux show the colour codes; files keep them as they are.
#include "term.h"

#include <cstdio>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

bool termcolours() { return true; }

void sendlinesatonce() { setvbuf(stdout, nullptr, _IOLBF, BUFSIZ); }

void alert(const char *, const char *) {}

void tellplayer(const char *text, bool refusal) {
    FILE *stream = refusal ? stderr : stdout;
    fputs(text, stream);
    fflush(stream);
#if defined(__EMSCRIPTEN__)
    // The page shows it in place of the game (index.html).
    EM_ASM({
        if (typeof quarnvaleRefused === 'function') quarnvaleRefused(UTF8ToString($0));
    }, text);
#endif
}
