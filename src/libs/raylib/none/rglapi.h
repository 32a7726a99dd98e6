// The `none` dialect, for a backend without GL (null/): the desktop dialect's
// function pointers, which nothing ever loads. The core makes no GL call when
// the window has no context, and rlgl's calls all check for one first, so a
// pointer left null is never called; one that were would crash, as raylib
// would without a context.
#ifndef RGLAPI_H
#define RGLAPI_H

#include "../gl33/rglapi_pointers.h"

#endif
