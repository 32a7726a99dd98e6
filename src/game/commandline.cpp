// The options table and the reading of the command line.
#include "game/commandline.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "game/mapfile.h"
#include "folders.h"
#include "osfile.h"

namespace {

constexpr int mapsize = 1024;

// Takes an option's argument (nullptr: an optional one left out) into the
// options; returns "" or why it is refused.
typedef std::string (*takefunc)(launchoptions &, const char *argument);

struct option {
    const char *name;
    // nullptr: none; "[NAME]": may be left out; "NAME": required
    const char *argument;
    const char *help;
    takefunc take;
};

std::string takemap(launchoptions &o, const char *file) {
    if (o.source != mapsource::drawn) return "--map and --generate each choose the world: give one of them";
    // Found where the player was when they gave it, wherever the game runs.
    o.mapfile = osfile::absolute(file, startfolder());
    Image img;
    std::string why = readmapfile(o.mapfile.c_str(), mapsize, img);
    UnloadImage(img);
    if (!why.empty()) return why;
    o.source = mapsource::file;
    return "";
}

std::string takeseed(launchoptions &o, const char *seed) {
    if (o.source != mapsource::drawn) return "--map and --generate each choose the world: give one of them";
    o.source = mapsource::generated;
    if (seed == nullptr) return "";
    char *end = nullptr;
    errno = 0;
    const long n = strtol(seed, &end, 10);
    // Any value of the world number's type.
    using limits = std::numeric_limits<decltype(o.seed)>;
    if (*seed == '\0' || *end != '\0' || errno != 0 || n < limits::min() || n > limits::max() ||
        isspace((unsigned char)*seed))
        return std::string("the world number is a whole number from -32768 to 32767, not \"") + seed + "\"";
    o.seed = (decltype(o.seed))n;
    return "";
}

#ifdef QUARNVALE_FLIGHT_RECORDER
// Files the player names are found (or made) where they were when they named them.
template <std::string flightrec::options::*field>
std::string takepath(launchoptions &o, const char *file) {
    o.recorder.*field = osfile::absolute(file, startfolder());
    return "";
}

std::string takeuntil(launchoptions &o, const char *frame) {
    char *end = nullptr;
    errno = 0;
    const long long n = strtoll(frame, &end, 10);
    if (!isdigit((unsigned char)*frame) || *end != '\0' || errno != 0)
        return std::string("--until needs a frame number, not \"") + frame + "\"";
    o.recorder.until = n;
    return "";
}
#endif

// Read before every other option (readcommandline).
std::string takehelp(launchoptions &, const char *) { return ""; }

const option options[] = {
    {"--map", "FILE", "play FILE as the map: a 1024 x 1024 8-bit grey PNG, one tile id per pixel (see docs/maps.md)",
     takemap},
    {"--generate", "[SEED]", "play the generated world number SEED, -32768 to 32767 (0 when left out)", takeseed},
#ifdef QUARNVALE_FLIGHT_RECORDER
    {"--record", "FILE", "write a recording of this run to FILE at its end (see docs/reliability.md)",
     takepath<&flightrec::options::record>},
    {"--replay", "FILE", "play the recording FILE back frame for frame and check where it ends",
     takepath<&flightrec::options::replay>},
    {"--until", "N", "with --replay: stop after frame N", takeuntil},
    {"--screenshot", "OUT.png", "with --replay: save the last frame drawn as OUT.png",
     takepath<&flightrec::options::screenshot>},
#endif
    {"--help", nullptr, "show this list and quit", takehelp},
};

bool optional(const option &o) { return o.argument != nullptr && o.argument[0] == '['; }

const option *find(const std::string &name) {
    for (const option &o : options)
        if (name == o.name) return &o;
    return nullptr;
}

// Whether a word is an option's name rather than a value.
bool optionword(const std::string &word) { return word.size() > 2 && word.compare(0, 2, "--") == 0; }

commandline refused(const std::string &why, bool withlist) {
    commandline c;
    c.stop = true;
    c.exitcode = refusedexit;
    c.text = "quarnvale: " + why + '\n';
    if (withlist) c.text += '\n' + optionlist();
    return c;
}

// Words of text in lines that fit beside the option names (one screen is 80 columns).
std::string wrapped(const std::string &text, size_t indent, size_t width) {
    std::string out, line;
    size_t from = 0;
    while (from < text.size()) {
        size_t to = text.find(' ', from);
        if (to == std::string::npos) to = text.size();
        const std::string word = text.substr(from, to - from);
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            out += line + "\n" + std::string(indent, ' ');
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        from = to + 1;
    }
    return out + line + "\n";
}

}  // namespace

std::string optionlist() {
    const size_t column = 20, width = 80;
    std::string text =
        "Usage: quarnvale [OPTION]... [FILE]\n"
        "Plays quarnvale; with no option, in the drawn world (res/images/coolworld.png).\n\n";
    auto row = [&](std::string left, const char *help) {
        left = "  " + left;
        left += left.size() < column ? std::string(column - left.size(), ' ') : "\n" + std::string(column, ' ');
        text += left + wrapped(help, column, width - column);
    };
    for (const option &o : options) row(std::string(o.name) + (o.argument ? std::string(" ") + o.argument : ""), o.help);
    row("FILE", "the same as --map FILE (what dropping an image onto the program gives)");
    return text;
}

commandline readcommandline(const std::vector<std::string> &args) {
    commandline c;
    // Asked for the list, the player gets it whatever else the line holds.
    for (const std::string &word : args)
        if (word == "--help") {
            c.stop = true;
            c.text = optionlist();
            return c;
        }
    std::vector<const option *> seen;
    for (size_t i = 0; i < args.size(); i++) {
        const std::string &word = args[i];
        // A bare name is a map, as when a file is dropped onto the program.
        const bool bare = word.empty() || word[0] != '-';
        const option *o = find(bare ? "--map" : word);
        if (o == nullptr) return refused("unknown option \"" + word + "\"", true);
        for (const option *s : seen)
            if (s == o) return refused(std::string(o->name) + " is given twice", false);
        seen.push_back(o);

        const char *argument = nullptr;
        if (bare) {
            argument = word.c_str();
        } else if (o->argument != nullptr) {
            if (i + 1 < args.size() && !optionword(args[i + 1])) argument = args[++i].c_str();
            else if (!optional(*o)) return refused(std::string(o->name) + " needs " + o->argument, true);
        }
        const std::string why = o->take(c.options, argument);
        if (!why.empty()) return refused(why, false);
    }
#ifdef QUARNVALE_FLIGHT_RECORDER
    const std::string why = flightrec::checkoptions(c.options.recorder);
    if (!why.empty()) return refused(why, false);
#endif
    return c;
}
