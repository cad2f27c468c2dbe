/* The game as a host activity drives it: create it with the window's size, a data folder and the
 * asset pack (a folder or a ".zip"), step it once a frame, hand it touches in window pixels and
 * the back key, pause and resume it with the app, destroy it. Every call comes from the one
 * thread that created the game (the host's game thread). */
#ifndef PLUMORA_NATIVE_H
#define PLUMORA_NATIVE_H

#ifdef __cplusplus
extern "C" {
#endif

#define PLUMORA_API __attribute__((visibility("default")))

typedef struct PlumoraGame PlumoraGame;

enum PlumoraTouchPhase { PLUMORA_TOUCH_BEGAN = 0, PLUMORA_TOUCH_MOVED, PLUMORA_TOUCH_ENDED, PLUMORA_TOUCH_CANCELLED };

/* Null when the sizes are not positive or a folder is missing. `start_screen` may be null (the
 * start screen). */
PLUMORA_API PlumoraGame* plumora_create(int width_px, int height_px, const char* data_dir, const char* assets,
                                        const char* start_screen);
/* One frame of `seconds` (a long stall is taken as a quarter of a second). Returns 0 once the
 * game has ended (the child left through the exit popup), else 1. */
PLUMORA_API int plumora_frame(PlumoraGame* game, float seconds);
/* One finger: x, y in window pixels, origin top-left. Unknown phases are ignored. */
PLUMORA_API void plumora_touch(PlumoraGame* game, int phase, float x, float y);
PLUMORA_API void plumora_back(PlumoraGame* game);
PLUMORA_API void plumora_pause(PlumoraGame* game);  /* the app went to the background */
PLUMORA_API void plumora_resume(PlumoraGame* game); /* and came back */
PLUMORA_API void plumora_destroy(PlumoraGame* game);

/* For hosts' tests: the running screen's name (valid until the next call), and the centre of the
 * first node of that name in window pixels (returns 0 when there is none). */
PLUMORA_API const char* plumora_scene_name(PlumoraGame* game);
PLUMORA_API int plumora_node_centre(PlumoraGame* game, const char* name, float* x, float* y);

#ifdef __cplusplus
}
#endif

#endif
