// Coloured one-line reports on standard output, filtered by a fixed level.
#pragma once

struct ErrorLevel {
    int value;
};

// The verbosity; 1 at run time: warning, error and fatal lines are shown.
extern ErrorLevel level;

void echo(const char *info, ...);
void warning(const char *info, ...);
void error(const char *info, ...);
void success(const char *info, ...);
void message(const char *info, ...);
void fatal(const char *info, ...);
void startup(const char *game, const char *version);

// Whether a line written now to standard output carries its colour codes:
// always on Linux; on Windows when the output is a console that takes them
// (its virtual-terminal mode, turned on here), plain text into a file or pipe.
// One implementation per system: term_posix.cpp, term_windows.cpp.
bool termcolours();

// Makes standard output send each line as it is written, even into a file
// or pipe (term.cpp calls it before the first line).
void sendlinesatonce();

// Shows a reason the game cannot go on where a player without a terminal sees
// it: a message box on Windows (a GUI program there has no terminal); nothing
// on Linux, where the terminal and the launcher show the logged line.
void alert(const char *title, const char *text);
// A message for the player from the command line (the options' list, or why
// the game will not start), as one block of text: on standard output, or on
// standard error for a refusal. Where the player cannot see those (a Windows
// program started from the desktop), also in a message box; in the browser
// also on the page.
void tellplayer(const char *text, bool refusal);
