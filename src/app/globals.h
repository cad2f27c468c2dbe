// The game's process-wide state: what outlives a screen (the chain's next activity, the popup
// flag, the stored icon position, each screen's overlay) and what the ad side reports back.
#pragma once
#include <atomic>

#include "engine/core/geometry.h"

namespace engine {
class KeyValueStore;
}
class UiButton;
class VendrixRewardListener;

// Window size in device pixels, taken at launch before the design size replaces it.
extern engine::Size ResolutionSize;
extern float Device_Resosultion_Height;

// Entry n (2..7) mirrors the stored flag "level<n>"; entries 0, 1, 8 and 9 stay unused.
extern bool IsLevelOpen[10];
// Entry n is the store through which "level<n>" is written; all filled entries are the one store.
extern engine::KeyValueStore* Level_[10];

// Hub number of the activity the interstitial screen opens next.
extern int level_count;
// 1 while a learning mini-game runs, so the exit popup knows which hub to go back to.
extern int Sub_Level_Var;
// 1 while the exit popup is open; screens then ignore the back key and new touches.
extern int open_check;
// Which house decoration stage runs: 1 first, 2 second.
extern int House_Making;
extern int NextVar;
// Design position where a screen last placed the icon advert, for the exit popup to restore it.
extern float StoreiconadX;
extern float StoreiconadY;
// Effect id of the bedtime baby's current expression sound.
extern unsigned int expression_sound;
// Set when the ad side reports a loaded rewarded advert. Atomic because that report may arrive
// on a Java thread while the game thread runs; it is still one byte.
extern std::atomic<bool> LockManage;
// The one registered receiver of rewarded-advert events; not owned.
extern VendrixRewardListener* vendrixRewardListener;

// Each screen's icon-advert overlay; owned by that screen's scene graph.
extern UiButton* Main_Screen_Ui;
extern UiButton* Level_Screen_Ui;
extern UiButton* Sub_Level_Screen_Ui;
extern UiButton* bathView_Ui;
extern UiButton* EatingScene_Ui;
extern UiButton* Sleeping_View_Ui;
extern UiButton* Cookies_View_Ui;
extern UiButton* Decoration_View_Ui;
extern UiButton* Decoration_View_2_Ui;
extern UiButton* Game_View_1_Ui;
extern UiButton* Game_View_2_Ui;
extern UiButton* Abacus_Ball_Counting_Ui;
extern UiButton* ShadowMatching_Ui;

// Puts every global back to its start-up value; tests run many screens in one process.
void resetGlobalsForTest();
