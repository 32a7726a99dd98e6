// What the platform tells the game during one frame (not part of raylib): the
// events applied at the frame's input poll and the clock the next frame reads.
// A test script, a recording and a replay are all lists of these.
#ifndef RFRAME_H
#define RFRAME_H

#if defined(__cplusplus)
extern "C" {
#endif

enum FrameEventKind {
    FRAME_KEY = 0,         // code: key; value: 0 released, 1 pressed, 2 repeated; locked: lock key on after it
    FRAME_BUTTON = 1,      // code: mouse button; value: 0 up, 1 down
    FRAME_MOVE = 2,        // x, y: mouse position
    FRAME_RESIZE = 3,      // code x value: the new window (framebuffer) size
    FRAME_FULLSCREEN = 4,  // value: 1 fullscreen now, 0 windowed
    FRAME_CLOSE = 5,       // the window's close button (or the exit key)
    FRAME_EVENT_KINDS = 6
};

typedef struct FrameEvent {
    int kind;
    int code;
    int value;
    int locked;
    float x, y;
} FrameEvent;

// Told after every input poll: the events it applied, in order, and the clock
// (whole microseconds) GetTime returns until the next poll.
typedef void (*FrameObserver)(const FrameEvent *events, int count, long long clockMicroseconds, void *user);

#if defined(__cplusplus)
}
#endif

#endif
