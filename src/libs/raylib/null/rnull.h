// The null backend's own seam (not part of raylib): what a real backend would
// receive from the system, queued here and handed to the core at the next
// poll through the same Core*Event calls; and what a real window would show,
// read back. Null backend builds only.
#ifndef RNULL_H
#define RNULL_H

#include <stdbool.h>

#if defined(__cplusplus)
extern "C" {
#endif

// Events the next poll delivers, in order. `action`: 0 released, 1 pressed,
// 2 repeated (rplatform.h); `locked`: a lock key's lock is on after it.
void NullQueueKey(int key, int action, bool locked);
void NullQueueMouseButton(int button, bool down);
void NullQueueMouseMove(float x, float y);
// The window is resized (by the player or the window manager).
void NullQueueResize(int width, int height);
// The window's close button.
void NullQueueClose(void);

// The next InitWindow fails, logging `reason` as a backend says why.
void NullRefuseNextWindow(const char *reason);

// What the window shows: its title, its icon's size (0 x 0: the system's
// own), the swap interval last asked for, and frames presented since it opened.
const char *NullWindowTitle(void);
void NullWindowIconSize(int *width, int *height);
int NullSwapInterval(void);
// The swap interval drops to 0, as a driver's new video mode may drop it.
void NullDropSwapInterval(void);
int NullFramesPresented(void);

#if defined(__cplusplus)
}
#endif

#endif
