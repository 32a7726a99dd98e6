// Where the game reads its assets and writes its files: the game's folder
// (the one holding res/) and the folder it writes save.cfg, tilemap.bmp and
// screenshots into.
#pragma once
#include <string>

struct gamefolders {
    // The working directory when it holds res/, else the program's own folder
    // when that does; "" when neither does.
    std::string game;
    // The game's folder when a file can be made there; otherwise the player's
    // own folder for the game (made if need be), or the game's folder again
    // when that cannot be had either (writes then fail with their warnings).
    std::string write;
    // Why the game's folder takes no files ("" when it does).
    std::string readonly;
    // Why the player's own folder could not be had ("" when it was not needed or was had).
    std::string nouserfolder;

    // Whether files go somewhere other than the game's folder.
    bool elsewhere() const { return write != game; }
};

// Works out the folders from the working directory, the program's folder and
// the player's own folder for the game (any may be ""). Makes the player's
// folder only when the game's folder takes no files.
gamefolders findfolders(const std::string &working, const std::string &program, const std::string &user);

// This run's folders: found once from the working directory, the program's
// folder and the system's per-user data folder, and the game's folder made
// the working directory, so assets are read from there by their relative
// names. Runs before any global object reads a file; says nothing itself.
const gamefolders &settlefolders();

// The working directory the game was started in when settlefolders moved to
// the game's folder (paths the player gives are relative to it); "" when it
// did not move, so the working directory is still the player's.
std::string startfolder();

// Where a file the game writes goes: name itself (relative to the game's
// folder) unless files go elsewhere.
std::string writepath(const char *name);

// Where save.cfg is read from: the written one when files go elsewhere and
// one is there already, otherwise the game folder's.
std::string settingspath(const char *name);

// Tells the player, in words they can act on, that the game's data is
// missing (the terminal, and a message box on Windows). Returns false then;
// true when the game's folder was found. Said once per run.
bool checkfolders();

// Says once where the files go when it is not the game's folder, and removes
// the temporary files that writes cut short by a crash left there.
void reportfolders();
