// Things that live in the world; the player is the only one.
#pragma once
#include <string>
#include <vector>
#include "raylib.h"

class data {
public:
    std::string path;
    data();
    ~data();
};

class playerstats : public data {
public:
    float health = 1.0f;
    float stamina = 1.0f;
    float mana = 1.0f;
    float energy = 1.0f;
    float fatigue = 1.0f;
    float radioactivity = 1.0f;
    float xp = 1.0f;
    playerstats();
};

class entity {
public:
    std::string name;
    std::string desc;
    int qx = 0, qz = 0;
    float x = 0, y = 0, z = 0;
    float yaw = 0;
    float pitch = 0, roll = 0;
    int id = 0;
    char frames = 0;
    char frame = 0;
    char sides = 0, framepside = 0;
    bool singlesprite = false;
    std::vector<Texture *> fs;

    entity();
    ~entity();
    void init();
};

// The player sprite, shared by every entity; width -1 until loaded.
struct entitysprites {
    Texture2D singletex = {0, -1, 0, 0, 0};
};
extern entitysprites sprites;
// Read while the world is constructed, before main.
inline constexpr const char *defaultplayer = "res/defaultplayer/";
