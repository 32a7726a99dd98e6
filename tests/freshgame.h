// A case of the world-drawing tests: the game started afresh in a scratch
// directory with scripted input and a fixed clock, the map built by the first
// frame, and shut down when the case ends (the next starts it anew).
#pragma once
#include <gtest/gtest.h>
#include "config.h"
#include "game/game.h"
#include "menus_support.h"
#include "rtest.h"

class freshgame : public ::testing::Test {
protected:
    workdir dir;
    void SetUp() override {
        cfg = config();
        TestSetScripted(true);
        TestSetTime(12.5);
        init();
        render();  // the first update builds the map
    }
    void TearDown() override {
        if (!app.closed) close();
        app.closed = false;
    }
};
