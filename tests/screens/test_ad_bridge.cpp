// The ad bridge against a recording Java side: the names and signatures of every call, "YES"
// taken exactly, the banner height read like a stream reads an int, and the icon rectangle in
// window pixels truncated toward zero.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <thread>

#include "engine/services/recording_java_caller.h"
#include "src/ads/ad_sponsor.h"
#include "src/ads/java_classes.h"
#include "src/ads/vendrix.h"
#include "src/app/globals.h"
#include "tests/support/engine_fixture.h"

extern "C" void PLUMORA_AD_NATIVE(VendrixOnRewardADLoaded)(void*, void*);
extern "C" void PLUMORA_AD_NATIVE(VendrixOnRewardAdFailedToLoad)(void*, void*);
extern "C" void PLUMORA_AD_NATIVE(VendrixOnUserEarnedReward)(void*, void*);

namespace {

constexpr const char* kAd = ads::kAdJavaClass;
constexpr const char* kActivity = ads::kActivityJavaClass;

class AdBridgeTest : public testing_support::EngineTest {
 protected:
  AdBridgeTest() {
    services.java = &java;
    resetGlobalsForTest();
  }
  ~AdBridgeTest() override { resetGlobalsForTest(); }

  void onPhone(float width, float height) {
    director.setFrameSize({width, height});
    director.setDesignResolutionSize({768, 1024});
  }
  std::vector<int> lastIconRect() {
    std::vector<engine::JavaCall> calls = java.callsTo("showIconAd");
    if (calls.empty()) return {};
    EXPECT_EQ(calls.back().classPath, kAd);
    EXPECT_EQ(calls.back().signature, "(IIII)V");
    return calls.back().intArgs;
  }

  engine::RecordingJavaCaller java;
};

TEST_F(AdBridgeTest, EachOperationIsOneCallOfItsJavaMethod) {
  onPhone(1080, 1920);
  struct Case {
    std::function<void()> call;
    const char* classPath;
    const char* method;
    const char* signature;
    std::vector<int> args;
  } cases[] = {
      {[] { Vendrix::showBannerAdsTop(); }, kAd, "bannerAdTop", "()V", {}},
      {[] { Vendrix::showBannerAdsBottom(); }, kAd, "bannerAdBottom", "()V", {}},
      {[] { Vendrix::hideBannerAds(); }, kAd, "hideBanner", "()V", {}},
      {[] { Vendrix::showInterstitialAds(); }, kAd, "interstitialAd", "()V", {}},
      {[] { Vendrix::showRectangleBanner(Vendrix::RECT_BANNER_CENTER); }, kAd,
       "showRectangleBanner", "(I)V", {1}},
      {[] { Vendrix::hideRectangleBanner(); }, kAd, "rectangleBannerHide", "()V", {}},
      {[] { Vendrix::showIconAd(384, 512, 100, 100); }, kAd, "showIconAd", "(IIII)V",
       {469, 866, 140, 187}},
      {[] { Vendrix::hideIconAd(); }, kAd, "showIconAd", "(IIII)V", {0, 1920, 0, 0}},
      {[] { Vendrix::isIconADLoaded(); }, kAd, "isIconLoaded", "()Ljava/lang/String;", {}},
      {[] { Vendrix::ShowOverlayAD(); }, kAd, "ShowAlertAD", "()V", {}},
      {[] { Vendrix::isOverlayADLoaded(); }, kAd, "isAlertLoaded", "()Ljava/lang/String;", {}},
      {[] { Vendrix::showMoreApps(); }, kAd, "moreApps", "()V", {}},
      {[] { Vendrix::showRewardAds(); }, kAd, "RewardVideoAD", "()V", {}},
      {[] { Vendrix::getBannerHeight(); }, kAd, "bannerHeight", "()Ljava/lang/String;", {}},
      {[] { AdSponsor::showVideoSponsorAds(); }, kActivity, "showVideoSponsorAdsMethod", "()V", {}},
      {[] { AdSponsor::showSponsorAds(); }, kActivity, "showSponsorAdsMethod", "()V", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    java.clearCalls();
    c.call();
    ASSERT_EQ(java.calls().size(), 1u);
    const engine::JavaCall& call = java.calls()[0];
    EXPECT_EQ(call.classPath, c.classPath);
    EXPECT_EQ(call.method, c.method);
    EXPECT_EQ(call.signature, c.signature);
    EXPECT_EQ(call.intArgs, c.args);
  }
}

TEST_F(AdBridgeTest, LoadedMeansExactlyYes) {
  struct Case {
    const char* answer;
    bool loaded;
  } cases[] = {{"YES", true},   {"YES\n", false}, {"Yes", false}, {"yes", false}, {"", false},
               {" YES", false}, {"YESS", false},  {"NO", false},  {"1", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    java.answer("isIconLoaded", c.answer);
    java.answer("isAlertLoaded", c.answer);
    EXPECT_EQ(Vendrix::isIconADLoaded(), c.loaded);
    EXPECT_EQ(Vendrix::isOverlayADLoaded(), c.loaded);
  }
}

TEST_F(AdBridgeTest, LevelNameComesFromTheActivity) {
  java.answer("Show_Level_call", "Niveau 4 \xE2\x9C\x93");
  EXPECT_EQ(Vendrix::Show_Level_No(4), "Niveau 4 \xE2\x9C\x93");
  ASSERT_EQ(java.calls().size(), 1u);
  EXPECT_EQ(java.calls()[0].classPath, kActivity);
  EXPECT_EQ(java.calls()[0].signature, "(I)Ljava/lang/String;");
  EXPECT_EQ(java.calls()[0].intArgs, (std::vector<int>{4}));
  EXPECT_EQ(java.signatureMismatches(), 0u);
}

TEST_F(AdBridgeTest, MissingJavaMethodsMeanNoAdvertAndNoBanner) {
  for (const char* m : {"isIconLoaded", "isAlertLoaded", "bannerHeight", "Show_Level_call"})
    java.setMissing(m);
  EXPECT_FALSE(Vendrix::isIconADLoaded());
  EXPECT_FALSE(Vendrix::isOverlayADLoaded());
  EXPECT_EQ(Vendrix::getBannerHeight(), 0);
  EXPECT_EQ(Vendrix::Show_Level_No(2), "");
}

TEST_F(AdBridgeTest, BannerHeightIsReadLikeAStreamReadsAnInt) {
  struct Case {
    const char* answer;
    int height;
  } cases[] = {
      {"150", 150},          {"96px", 96},          {"  150", 150},        {"\t\n 42", 42},
      {"", 0},               {"abc", 0},            {"px96", 0},           {"21", 21},
      {"+21", 21},           {"-7", -7},            {"12.9", 12},          {"0x1F", 0},
      {"2147483647", INT_MAX}, {"2147483648", INT_MAX}, {"99999999999999999999", INT_MAX},
      {"-2147483648", INT_MIN}, {"-2147483649", INT_MIN}, {"1,000", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.answer + "\"");
    java.answer("bannerHeight", c.answer);
    EXPECT_EQ(Vendrix::getBannerHeight(), c.height);
  }
}

TEST_F(AdBridgeTest, IconRectangleIsInWindowPixelsTruncatedTowardZero) {
  struct Case {
    float frameW, frameH;
    float x, y, w, h;
    std::vector<int> sent;  // left, top (from the window's top edge), width, height
  } cases[] = {
      // The bath's icon on a 1080 × 1920 phone: 899.72, 489.36, 140.63, 187.5.
      {1080, 1920, 689.8f, 713.01f, 100, 100, {899, 489, 140, 187}},
      // The title screen's icon on 720 × 1280: 36.375, 326.24, 93.75, 125.
      {720, 1280, 88.8f, 713.01f, 100, 100, {36, 326, 93, 125}},
      // A window the size of the design space: no scaling, only the y flip.
      {768, 1024, 384, 512, 100, 100, {334, 462, 100, 100}},
      // Past the left and top edges: −0.5 and −0.75 truncate to 0, not down to −1.
      {768, 1024, 49.5f, 974.75f, 100, 100, {0, 0, 100, 100}},
      {768, 1024, 10, 1000, 100, 100, {-40, -26, 100, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frameW << "x" << c.frameH << " at " << c.x << "," << c.y);
    onPhone(c.frameW, c.frameH);
    Vendrix::showIconAd(c.x, c.y, c.w, c.h);
    EXPECT_EQ(lastIconRect(), c.sent);
  }
}

// A broken layout must not become undefined behaviour on the way to Java.
TEST_F(AdBridgeTest, IconRectangleOutsideIntRangeIsClamped) {
  onPhone(768, 1024);
  Vendrix::showIconAd(1e12f, -1e12f, 100, NAN);
  EXPECT_EQ(lastIconRect(), (std::vector<int>{INT_MAX, 0, 100, 0}));
  Vendrix::showIconAd(-1e12f, 1e12f, 100, 100);
  EXPECT_EQ(lastIconRect(), (std::vector<int>{INT_MIN, INT_MIN, 100, 100}));
}

TEST_F(AdBridgeTest, HideIconAdSendsTheEmptyRectangleAtTheBottomLeft) {
  for (float height : {1024.f, 1920.f, 1280.f, 2340.f}) {
    onPhone(1080, height);
    Vendrix::hideIconAd();
    EXPECT_EQ(lastIconRect(), (std::vector<int>{0, static_cast<int>(height), 0, 0}));
  }
}

TEST_F(AdBridgeTest, NoCallMismatchesItsSignature) {
  Vendrix::showRectangleBanner(1);
  Vendrix::showIconAd(1, 2, 3, 4);
  Vendrix::hideIconAd();
  Vendrix::getBannerHeight();
  EXPECT_EQ(java.signatureMismatches(), 0u);
}

TEST(AdBridgeWithoutJava, CallsDoNothingAndQueriesSayNo) {
  Vendrix::showBannerAdsTop();
  Vendrix::hideIconAd();
  EXPECT_FALSE(Vendrix::isIconADLoaded());
  EXPECT_EQ(Vendrix::getBannerHeight(), 0);
  EXPECT_EQ(Vendrix::Show_Level_No(3), "");

  engine::Services noJava;
  engine::Director director(noJava);
  Vendrix::showIconAd(384, 512, 100, 100);
  EXPECT_FALSE(Vendrix::isOverlayADLoaded());
  EXPECT_EQ(Vendrix::getBannerHeight(), 0);
}

TEST_F(AdBridgeTest, SponsorSceneHoldsOneEmptyLayer) {
  engine::Scene* scene = AdSponsor::createScene();
  ASSERT_NE(scene, nullptr);
  ASSERT_EQ(scene->getChildren().size(), 1u);
  auto* layer = dynamic_cast<AdSponsor*>(scene->getChildren()[0]);
  ASSERT_NE(layer, nullptr);
  EXPECT_TRUE(layer->getChildren().empty());
  EXPECT_TRUE(java.calls().empty());
}

struct RecordingListener : VendrixRewardListener {
  std::vector<std::string> events;
  std::vector<std::thread::id> threads;
  void note(const char* e) {
    events.push_back(e);
    threads.push_back(std::this_thread::get_id());
  }
  void onRewardADLoaded() override { note("loaded"); }
  void onRewardAdFailedToLoad() override { note("failed"); }
  void onUserEarnedReward() override { note("earned"); }
};

void reportAll() {
  PLUMORA_AD_NATIVE(VendrixOnRewardADLoaded)(nullptr, nullptr);
  PLUMORA_AD_NATIVE(VendrixOnRewardAdFailedToLoad)(nullptr, nullptr);
  PLUMORA_AD_NATIVE(VendrixOnUserEarnedReward)(nullptr, nullptr);
}

TEST_F(AdBridgeTest, RewardEventsReachOnlyTheRegisteredListener) {
  RecordingListener first, second;
  Vendrix::setVendrixRewardListener(&first);
  Vendrix::setVendrixRewardListener(&second);
  reportAll();
  EXPECT_TRUE(first.events.empty());
  EXPECT_EQ(second.events, (std::vector<std::string>{"loaded", "failed", "earned"}));
  Vendrix::removeVendrixRewardListener();
  LockManage = false;
  reportAll();
  EXPECT_EQ(second.events.size(), 3u);
  EXPECT_TRUE(LockManage);
}

// An advert SDK's own thread must not run the listener beside the game loop.
TEST_F(AdBridgeTest, RewardEventsFromAnotherThreadWaitForTheNextFrame) {
  RecordingListener listener;
  Vendrix::setVendrixRewardListener(&listener);
  std::thread(reportAll).join();
  EXPECT_TRUE(LockManage);
  EXPECT_TRUE(listener.events.empty());
  runner.frames(1);
  EXPECT_EQ(listener.events, (std::vector<std::string>{"loaded", "failed", "earned"}));
  for (std::thread::id t : listener.threads) EXPECT_EQ(t, std::this_thread::get_id());
  runner.frames(1);
  EXPECT_EQ(listener.events.size(), 3u);
  Vendrix::removeVendrixRewardListener();
}

TEST(Globals, ResetRestoresTheStartValues) {
  level_count = 5;
  Sub_Level_Var = 1;
  open_check = 1;
  House_Making = 2;
  NextVar = 3;
  StoreiconadX = 1;
  StoreiconadY = 2;
  expression_sound = 9;
  LockManage = true;
  IsLevelOpen[4] = true;
  Device_Resosultion_Height = 1920;
  ResolutionSize = {1080, 1920};
  bathView_Ui = static_cast<UiButton*>(static_cast<void*>(&level_count));  // never dereferenced
  resetGlobalsForTest();
  EXPECT_EQ(level_count, 0);
  EXPECT_EQ(Sub_Level_Var, 0);
  EXPECT_EQ(open_check, 0);
  EXPECT_EQ(House_Making, 1);
  EXPECT_EQ(NextVar, 0);
  EXPECT_EQ(StoreiconadX, 0);
  EXPECT_EQ(StoreiconadY, 0);
  EXPECT_EQ(expression_sound, 0u);
  EXPECT_FALSE(LockManage);
  EXPECT_FALSE(IsLevelOpen[4]);
  EXPECT_EQ(Device_Resosultion_Height, 0);
  EXPECT_EQ(ResolutionSize, engine::Size(0, 0));
  EXPECT_EQ(bathView_Ui, nullptr);
}

}  // namespace
