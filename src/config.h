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

    config();
    void load();
    void save();
};

extern const char *const savefile;  // constant-initialised: read during static construction
extern config cfg;
