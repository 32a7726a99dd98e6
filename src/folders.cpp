// Finding the game's folder and the one it writes into.
#include "folders.h"

#include <string>
#include <vector>

#include "osfile.h"
#include "term.h"

namespace {

// An empty path is refused without asking the file system, so "" never counts as holding res/.
bool holdsres(const std::string &dir) {
    return !dir.empty() && osfile::isdirectory(osfile::joinpath(dir, "res").c_str());
}

// This run's folders (a function's own static: settlefolders runs while
// global objects are being constructed, in whatever order their files come).
gamefolders &thisrun() {
    static gamefolders folders;
    return folders;
}

// Where the two places looked in were, for the message when neither holds res/.
struct lookedin {
    std::string working, program;
};
lookedin &looked() {
    static lookedin places;
    return places;
}

}  // namespace

// The working directory wins when both it and the program's folder hold res/. When neither does,
// every field stays "", and elsewhere() is false because write and game are equal.
gamefolders findfolders(const std::string &working, const std::string &program, const std::string &user) {
    gamefolders f;
    if (holdsres(working)) f.game = working;
    else if (holdsres(program)) f.game = program;
    else return f;
    // write starts as the game's folder, so elsewhere() stays false both when that folder takes
    // files and when no folder of the player's can be had.
    f.write = f.game;
    osfile::result r = osfile::canwritein(f.game);
    if (r) return f;
    f.readonly = r.reason;
    // The player's folder is tried in order: named, made, writable. Only the first failure's
    // reason is kept, and write changes only when all three pass.
    if (user.empty()) f.nouserfolder = "the system names no folder for it";
    else if (osfile::result made = osfile::makedirectories(user); !made) f.nouserfolder = made.reason;
    else if (osfile::result ok = osfile::canwritein(user); !ok) f.nouserfolder = ok.reason;
    else f.write = user;
    return f;
}

const gamefolders &settlefolders() {
    static bool settled = false;
    if (settled) return thisrun();
    // settled is set before the work starts, so a call made while it runs gets the still-default
    // folders.
    settled = true;
    lookedin &places = looked();
    places.working = osfile::workingdirectory();
    places.program = osfile::programdirectory();
    gamefolders f = findfolders(places.working, places.program, osfile::userdatadirectory("quarnvale"));
    // Moving into the game's folder lets assets load by relative names. If the move fails, game is
    // cleared, so checkfolders later reports the data as missing.
    if (!f.game.empty() && f.game != places.working && !osfile::changedirectory(f.game)) f.game.clear();
    return thisrun() = f;
}

std::string startfolder() {
    const gamefolders &f = settlefolders();
    // Unmoved, the working directory is still the player's (a test program
    // may have moved it since on purpose).
    return !f.game.empty() && f.game != looked().working ? looked().working : std::string();
}

std::string writepath(const char *name) {
    // Reads the stored folders without settling them, so before settlefolders runs, name comes
    // back unchanged.
    const gamefolders &f = thisrun();
    return f.elsewhere() ? osfile::joinpath(f.write, name) : std::string(name);
}

std::string settingspath(const char *name) {
    const std::string written = writepath(name);
    // With no written copy yet, for example on the first run after the game's folder became
    // read-only, the game folder's save.cfg is read instead.
    return osfile::exists(written.c_str()) ? written : std::string(name);
}

bool checkfolders() {
    if (!settlefolders().game.empty()) return true;
    const lookedin &places = looked();
    // When the program's folder is unknown or is the working directory, only one place is named,
    // so the same folder is not listed twice.
    const std::string where = places.program.empty() || places.program == places.working
                                  ? "in " + places.working
                                  : "in " + places.working + " or beside the program in " + places.program;
    const std::string text = "the game's data is missing: there is no res folder " + where +
                             ". Unpack the whole archive, keep the res folder beside the program, and start the "
                             "game from there.";
    error("%s", text.c_str());
    alert("Quarnvale could not start", text.c_str());
    return false;
}

void reportfolders() {
    const gamefolders &f = thisrun();
    // The first warning covers files moved elsewhere. The second covers a read-only folder with
    // nowhere else to write, where readonly is set but write still equals game.
    if (f.elsewhere())
        warning("the game's folder %s is read-only (%s): save.cfg, tilemap.bmp and screenshots go to %s",
                f.game.c_str(), f.readonly.c_str(), f.write.c_str());
    else if (!f.readonly.empty())
        warning(
            "the game's folder %s is read-only (%s) and no folder of your own could be made (%s): save.cfg, "
            "tilemap.bmp and screenshots cannot be kept",
            f.game.c_str(), f.readonly.c_str(), f.nouserfolder.c_str());
    if (f.game.empty()) return;
    // Leftovers are cleared from wherever files are written, which is the player's folder when
    // elsewhere() is true.
    for (const std::string &name : osfile::removeleftovers(f.write))
        warning("removed %s, left by a run that ended while writing", osfile::joinpath(f.write, name).c_str());
}
