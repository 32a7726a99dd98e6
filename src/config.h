// The settings record and its file "save.cfg".
#pragma once
#include <string>

class config {
public:
    bool healthsleep = false;
    bool healthbreak = false;
    bool internalres = true;
    bool scale = true;
    bool crtmode = false;
    short viewdistance = 1;
    short fov = 80;
    short resolution = 1;
    std::string itemserver;
    bool firstlaunch = true;
    // The out-of-range gr.fov last reported (none yet: a value no short
    // holds), so the file's second read at start-up does not repeat it.
    int reportedfov = -100000;

    config();
    void load();
    void save();
    // For a replay: the settings from a recorded "save.cfg" text, and from
    // then on the player's file is neither read nor written.
    void loadtext(const std::string &text);
    static bool replaying;

private:
    // One line of the file.
    void setting(const std::string &line);
    // Puts an unusable field of view back to the default, with a warning.
    void checkfov();
};

extern const char *const savefile;  // constant-initialised: read during static construction
extern config cfg;
