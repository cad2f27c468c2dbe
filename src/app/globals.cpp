// Storage and start-up values of the game's globals.
#include "src/app/globals.h"

#include <algorithm>

engine::Size ResolutionSize{0, 0};
float Device_Resosultion_Height = 0;
bool IsLevelOpen[10] = {};
engine::KeyValueStore* Level_[10] = {};
int level_count = 0;
int Sub_Level_Var = 0;
int open_check = 0;
// The decoration activity starts in its first stage unless the hub says otherwise.
int House_Making = 1;
int NextVar = 0;
float StoreiconadX = 0;
float StoreiconadY = 0;
unsigned int expression_sound = 0;
std::atomic<bool> LockManage{false};
VendrixRewardListener* vendrixRewardListener = nullptr;

UiButton* Main_Screen_Ui = nullptr;
UiButton* Level_Screen_Ui = nullptr;
UiButton* Sub_Level_Screen_Ui = nullptr;
UiButton* bathView_Ui = nullptr;
UiButton* EatingScene_Ui = nullptr;
UiButton* Sleeping_View_Ui = nullptr;
UiButton* Cookies_View_Ui = nullptr;
UiButton* Decoration_View_Ui = nullptr;
UiButton* Decoration_View_2_Ui = nullptr;
UiButton* Game_View_1_Ui = nullptr;
UiButton* Game_View_2_Ui = nullptr;
UiButton* Abacus_Ball_Counting_Ui = nullptr;
UiButton* ShadowMatching_Ui = nullptr;

void resetGlobalsForTest() {
  ResolutionSize = engine::Size{0, 0};
  Device_Resosultion_Height = 0;
  std::fill(std::begin(IsLevelOpen), std::end(IsLevelOpen), false);
  std::fill(std::begin(Level_), std::end(Level_), nullptr);
  level_count = 0;
  Sub_Level_Var = 0;
  open_check = 0;
  House_Making = 1;
  NextVar = 0;
  StoreiconadX = 0;
  StoreiconadY = 0;
  expression_sound = 0;
  LockManage = false;
  vendrixRewardListener = nullptr;
  for (UiButton** ui : {&Main_Screen_Ui, &Level_Screen_Ui, &Sub_Level_Screen_Ui, &bathView_Ui,
                        &EatingScene_Ui, &Sleeping_View_Ui, &Cookies_View_Ui, &Decoration_View_Ui,
                        &Decoration_View_2_Ui, &Game_View_1_Ui, &Game_View_2_Ui,
                        &Abacus_Ball_Counting_Ui, &ShadowMatching_Ui})
    *ui = nullptr;
}
