// Coloured log lines: the prefix and suffix are glued around the caller's
// format so each line goes out in a single printf.
#include "term.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "crash.h"

ErrorLevel level = {1};

#define ESC "\x1b"
#define RESET ESC "[0m\n"

// Standard output is fully buffered when it is not a terminal (a file, a
// pipe, a launcher's journal): a crash would lose the lines still waiting in
// the buffer, often the ones that tell what led up to it. Each line goes out
// as it is written; set before the first line goes out.
static void linebuffered() {
    static const bool done = (sendlinesatonce(), true);
    (void)done;
}

// Only called once the level test has passed, so filtered calls never build a string.
// Without colours a line keeps only its newline (every suffix ends in one).
static void emit(const char *prefix, const char *info, const char *suffix, va_list args) {
    linebuffered();
    const bool colours = termcolours();
    std::string format = colours ? prefix : "";
    format += info;
    format += colours ? suffix : "\n";
    // A copy for a crash report (the last lines before a crash tell most).
    char line[512];
    va_list copy;
    va_copy(copy, args);
    vsnprintf(line, sizeof(line), info, copy);
    va_end(copy);
    crash::logline(line, strlen(line));
    vprintf(format.c_str(), args);
}

// One line function: level test first, then one formatted write.
#define LINE(name, shown, prefix, suffix) \
    void name(const char *info, ...) {    \
        if (!(shown)) return;             \
        va_list args;                     \
        va_start(args, info);             \
        emit(prefix, info, suffix, args); \
        va_end(args);                     \
    }

LINE(echo, level.value == 4, "", "\n")
LINE(warning, level.value >= 1, ESC "[33m", RESET)
LINE(error, level.value >= 0, ESC "[1m" ESC "[31m", RESET)
LINE(success, level.value >= 2, ESC "[32m", RESET)
LINE(message, level.value >= 3, ESC "[1m" ESC "[37m", RESET)
LINE(fatal, true, ESC "[1m" ESC "[37m" ESC "[41m", RESET)

void startup(const char *game, const char *version) {
    echo("%s %s", game, version);
    warning("be warned that");
    error("ERRORS MIGHT OCCUR!!!");
    success("but dont worry");
    message("this is not an error");
}
