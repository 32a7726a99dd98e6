// The game's folder and the one it writes into: res/ in the working directory
// or beside the program, and the player's own folder when the game's folder
// takes no files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "folders.h"
#include "osfile.h"
#include "scratchdir.h"

namespace fs = std::filesystem;

namespace {

class folders : public scratchtest {
protected:
    // A folder below the scratch directory, with res/ in it when asked.
    std::string folder(const std::string &name, bool withres) {
        fs::create_directories(dir / name);
        if (withres) fs::create_directory(dir / name / "res");
        return (dir / name).string();
    }
};

// What findfolders gives, worked out in a child process that cannot write to
// the scratch directory (root gives up its rights there: the directory
// permissions alone do not stop root).
std::string asreader(const std::string &working, const std::string &program, const std::string &user) {
    int out[2];
    if (pipe(out) != 0) return "no pipe";
    pid_t child = fork();
    if (child == 0) {
        close(out[0]);
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
        gamefolders f = findfolders(working, program, user);
        std::string text = "game=" + f.game + " write=" + f.write + " readonly=" + (f.readonly.empty() ? "" : "yes") +
                           " nouser=" + (f.nouserfolder.empty() ? "" : "yes");
        ssize_t n = write(out[1], text.data(), text.size());
        _exit(n == (ssize_t)text.size() ? 0 : 3);
    }
    close(out[1]);
    std::string text;
    char chunk[512];
    for (ssize_t n; (n = read(out[0], chunk, sizeof chunk)) > 0;) text.append(chunk, (size_t)n);
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : "child failed: " + text;
}

}  // namespace

// The working directory wins when it holds res/; the program's folder is the
// fallback; with neither, no game folder (and nothing made anywhere).
TEST_F(folders, res_is_looked_for_in_the_working_directory_then_beside_the_program) {
    const std::string withres = folder("here", true), beside = folder("program", true), bare = folder("bare", false),
                      user = (dir / "user" / "quarnvale").string();
    struct row {
        const char *name;
        std::string working, program, game;
    };
    const row rows[] = {
        {"both hold res: the working directory", withres, beside, withres},
        {"only the working directory", withres, bare, withres},
        {"only beside the program", bare, beside, beside},
        {"the program's folder unknown", withres, "", withres},
        {"neither", bare, bare, ""},
        {"neither, the program's folder unknown", bare, "", ""},
        {"a file named res is no folder", folder("fileres", false), bare, ""},
    };
    scratchdir::write((dir / "fileres" / "res").string(), "not a folder");
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        gamefolders f = findfolders(r.working, r.program, user);
        EXPECT_EQ(f.game, r.game);
        EXPECT_EQ(f.write, r.game);
        EXPECT_FALSE(f.elsewhere());
        EXPECT_EQ(f.readonly, "");
    }
    EXPECT_FALSE(fs::exists(dir / "user")) << "the player's folder is made only when it is needed";
    // The check for a writable folder leaves nothing behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(withres), fs::directory_iterator()), 1);
}

// A game folder that takes no files sends them to the player's own folder,
// made with its parents, readable by the player alone; when that cannot be
// made either, files stay aimed at the game's folder and the reason is kept.
TEST_F(folders, a_read_only_game_folder_writes_into_the_players_folder) {
    const std::string game = folder("game", true);
    fs::permissions(dir / "game", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // Only the player's base folder is open to the reader.
    fs::create_directories(dir / "home");
    fs::permissions(dir / "home", fs::perms::all);
    const std::string user = (dir / "home" / ".local" / "share" / "quarnvale").string();

    EXPECT_EQ(asreader(game, "", user), "game=" + game + " write=" + user + " readonly=yes nouser=");
    ASSERT_TRUE(fs::is_directory(user));
    EXPECT_EQ(fs::status(user).permissions() & fs::perms::all, fs::perms::owner_all);
    // Made already: found again as it is.
    EXPECT_EQ(asreader(game, "", user), "game=" + game + " write=" + user + " readonly=yes nouser=");

    scratchdir::write((dir / "home" / "blocked").string(), "a file where a folder should be");
    const std::string blocked = (dir / "home" / "blocked" / "quarnvale").string();
    EXPECT_EQ(asreader(game, "", blocked), "game=" + game + " write=" + game + " readonly=yes nouser=yes");
    EXPECT_EQ(asreader(game, "", ""), "game=" + game + " write=" + game + " readonly=yes nouser=yes");
    // A writable game folder never makes the player's folder.
    fs::remove_all(dir / "home" / ".local");
    EXPECT_EQ(findfolders(folder("open", true), "", user).write, (dir / "open").string());
    EXPECT_FALSE(fs::exists(dir / "home" / ".local"));
    fs::permissions(dir / "game", fs::perms::owner_all);
}

// The player's folder is the launcher's: an absolute XDG_DATA_HOME, else
// ~/.local/share; a relative XDG_DATA_HOME counts as unset.
TEST(folders_user, the_players_folder_is_the_launchers) {
    const char *oldxdg = getenv("XDG_DATA_HOME"), *oldhome = getenv("HOME");
    const std::string keptxdg = oldxdg ? oldxdg : "", kepthome = oldhome ? oldhome : "";
    struct row {
        const char *xdg, *home, *expect;  // nullptr: unset
    };
    const row rows[] = {
        {"/data", "/home/p", "/data/quarnvale"},
        {"/data/", "/home/p", "/data/quarnvale"},
        {nullptr, "/home/p", "/home/p/.local/share/quarnvale"},
        {"", "/home/p", "/home/p/.local/share/quarnvale"},
        {"relative/data", "/home/p", "/home/p/.local/share/quarnvale"},
        {nullptr, nullptr, ""},
        {nullptr, "relative", ""},
        {"/data", nullptr, "/data/quarnvale"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(std::string("XDG_DATA_HOME=") + (r.xdg ? r.xdg : "(unset)") +
                     " HOME=" + (r.home ? r.home : "(unset)"));
        if (r.xdg) setenv("XDG_DATA_HOME", r.xdg, 1);
        else unsetenv("XDG_DATA_HOME");
        if (r.home) setenv("HOME", r.home, 1);
        else unsetenv("HOME");
        EXPECT_EQ(osfile::userdatadirectory("quarnvale"), r.expect);
    }
    if (oldxdg) setenv("XDG_DATA_HOME", keptxdg.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    if (oldhome) setenv("HOME", kepthome.c_str(), 1);
    else unsetenv("HOME");
}
