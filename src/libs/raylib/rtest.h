// Test seam of our platform layer (not part of raylib): lets a test drive the
// real frame loop update by update with scripted input and no frame pacing.
// Scripted events are queued and applied at the input poll inside EndDrawing,
// exactly where real window events would arrive, so IsKeyPressed and friends
// behave as they do for a player. The flight recorder uses the same seam: a
// recording is the list of frames (rframe.h) each poll applied, and a replay
// queues them back one frame at a time.
#ifndef RTEST_H
#define RTEST_H

#include <stdbool.h>
#include "rframe.h"

#if defined(__cplusplus)
extern "C" {
#endif

// On: window events no longer change key/mouse state (only scripted events do)
// and EndDrawing never waits for the target frame time.
void TestSetScripted(bool enabled);
bool TestIsScripted(void);

void TestKeyDown(int key);
void TestKeyUp(int key);
void TestMouseMove(float x, float y);
void TestMouseButton(int button, bool down);
// As if the window's close button had been clicked.
void TestRequestClose(void);

// Sets the value GetTime() returns while scripted (< 0: the real clock again).
// It paces frames too, and the next poll latches it for the observer.
void TestSetTime(double seconds);

// One frame of a replay: its events, applied at the next poll, and the clock
// that poll latches (< 0: the real clock).
void TestQueueFrame(const FrameEvent *events, int count, long long clockMicroseconds);
// The clock GetTime() returns until the first poll (a replay's start).
void TestStartClock(long long clockMicroseconds);
// Told what every poll applied, scripted or not (null: no one).
void TestSetFrameObserver(FrameObserver observer, void *user);
// Replaces the flags SetConfigFlags gathered (which only adds them up, as
// raylib's does), for the next InitWindow.
void TestSetConfigFlags(unsigned int flags);
// Sets the refresh rate every monitor reports (< 0: the real one again).
void TestSetMonitorRefreshRate(int hz);
// The last value given to SetTargetFPS and the frames completed by EndDrawing.
int TestGetTargetFPS(void);
unsigned long long TestGetFrameCount(void);

#if defined(__cplusplus)
}
#endif

#endif
