// Which of the two programs is being compiled. The demo's code is compiled once per build,
// each in a namespace of its own, so one binary (the capture tool) can hold both.
#pragma once

#if defined(TRILU_MOD) == defined(TRILU_VOX)
#error "define exactly one of TRILU_MOD (trilumod) and TRILU_VOX (triluxor)"
#endif

#ifdef TRILU_MOD
#define DEMO_NS trilumod
#define DEMO_VERSION "1.50"
#else
#define DEMO_NS triluxor
#define DEMO_VERSION "1.20"
#endif
