// The browser side of the platform layer (rweb.js); web build only.
#ifndef RWEB_H
#define RWEB_H

#if defined(__cplusplus)
extern "C" {
#endif

void rwebInit(void);
// Sizes the canvas to the page's viewport; nonzero when the size changed.
int rwebFitCanvas(int *width, int *height);
int rwebScreenWidth(void);
int rwebScreenHeight(void);
// Sleeps (through Asyncify) until the browser's next animation frame.
void rwebWaitFrame(void);
int rwebCloseRequested(void);
void rwebToggleFullscreen(void);
int rwebIsFullscreen(void);
void rwebOfferDownload(const char *path);
void rwebShowEnded(void);
void rwebShowNoGraphics(void);

#if defined(__cplusplus)
}
#endif

#endif
