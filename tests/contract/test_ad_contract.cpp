// The ad bridge end to end through real JNI: every Vendrix and AdSponsor operation lands on the
// Java method it names with the arguments it should, the answers are read as the game expects,
// and the three rewarded-advert callbacks come back from Java to the listener.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "engine/backends/headless/headless_runner.h"
#include "engine/backends/jni/jni_java_caller.h"
#include "engine/core/director.h"
#include "engine/services/services.h"
#include "jvm.h"
#include "src/ads/ad_sponsor.h"
#include "src/ads/java_classes.h"
#include "src/ads/vendrix.h"
#include "src/app/globals.h"

namespace {

using contract::callJava;
using contract::setStaticString;
using contract::takeCalls;
using contract::testVm;

constexpr const char* kAd = ads::kAdJavaClass;
constexpr const char* kActivity = ads::kActivityJavaClass;

class AdContractTest : public ::testing::Test {
 protected:
  AdContractTest() {
    services.java = &caller;
    // A 1080 × 1920 phone showing the 768 × 1024 design space stretched to fit.
    director.setFrameSize({1080, 1920});
    director.setDesignResolutionSize({768, 1024});
    resetGlobalsForTest();
    takeCalls(kAd);
    takeCalls(kActivity);
    contract::takeVmOutput();
  }
  ~AdContractTest() override {
    std::string vm = contract::takeVmOutput();
    EXPECT_EQ(vm.find("WARNING"), std::string::npos) << "the VM saw JNI misused:\n" << vm;
    Vendrix::removeVendrixRewardListener();
    resetGlobalsForTest();
  }
  engine::JniJavaCaller caller{testVm()};
  engine::Services services;
  engine::Director director{services};
  engine::HeadlessRunner runner{director};
};

TEST_F(AdContractTest, EachOperationCallsItsJavaMethod) {
  struct Case {
    const char* name;
    std::function<void()> call;
    const char* classPath;
    const char* recorded;
  } cases[] = {
      {"showBannerAdsTop", [] { Vendrix::showBannerAdsTop(); }, kAd, "bannerAdTop"},
      {"showBannerAdsBottom", [] { Vendrix::showBannerAdsBottom(); }, kAd, "bannerAdBottom"},
      {"hideBannerAds", [] { Vendrix::hideBannerAds(); }, kAd, "hideBanner"},
      {"showInterstitialAds", [] { Vendrix::showInterstitialAds(); }, kAd, "interstitialAd"},
      {"showRectangleBanner", [] { Vendrix::showRectangleBanner(1); }, kAd, "showRectangleBanner 1"},
      {"hideRectangleBanner", [] { Vendrix::hideRectangleBanner(); }, kAd, "rectangleBannerHide"},
      {"ShowOverlayAD", [] { Vendrix::ShowOverlayAD(); }, kAd, "ShowAlertAD"},
      {"showMoreApps", [] { Vendrix::showMoreApps(); }, kAd, "moreApps"},
      {"showRewardAds", [] { Vendrix::showRewardAds(); }, kAd, "RewardVideoAD"},
      {"isIconADLoaded", [] { Vendrix::isIconADLoaded(); }, kAd, "isIconLoaded"},
      {"isOverlayADLoaded", [] { Vendrix::isOverlayADLoaded(); }, kAd, "isAlertLoaded"},
      {"getBannerHeight", [] { Vendrix::getBannerHeight(); }, kAd, "bannerHeight"},
      // Centre (689.8, 713.01), 100 × 100: left 639.8 × 1080/768, top (1024 − 763.01) × 1920/1024.
      {"showIconAd", [] { Vendrix::showIconAd(689.8f, 713.01f, 100, 100); }, kAd,
       "showIconAd 899 489 140 187"},
      // The empty rectangle at the bottom-left corner, as the Java side expects for "remove".
      {"hideIconAd", [] { Vendrix::hideIconAd(); }, kAd, "showIconAd 0 1920 0 0"},
      {"showVideoSponsorAds", [] { AdSponsor::showVideoSponsorAds(); }, kActivity,
       "showVideoSponsorAdsMethod"},
      {"showSponsorAds", [] { AdSponsor::showSponsorAds(); }, kActivity, "showSponsorAdsMethod"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.call();
    EXPECT_EQ(takeCalls(c.classPath), c.recorded);
    EXPECT_EQ(takeCalls(c.classPath == kAd ? kActivity : kAd), "");
  }
}

TEST_F(AdContractTest, LoadedMeansExactlyYes) {
  struct Case {
    std::optional<std::string> answer;
    bool loaded;
  } cases[] = {{"YES", true}, {"YES\n", false}, {"Yes", false}, {"yes", false},
               {"", false},   {" YES", false},  {std::nullopt, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer.value_or("<null>"));
    setStaticString(kAd, "iconLoadedAnswer", c.answer);
    setStaticString(kAd, "alertLoadedAnswer", c.answer);
    EXPECT_EQ(Vendrix::isIconADLoaded(), c.loaded);
    EXPECT_EQ(Vendrix::isOverlayADLoaded(), c.loaded);
  }
}

TEST_F(AdContractTest, BannerHeightIsReadLikeAnInt) {
  struct Case {
    std::optional<std::string> answer;
    int height;
  } cases[] = {{"150", 150}, {"96px", 96}, {"  150", 150}, {"", 0},
               {"abc", 0},   {"21", 21},   {std::nullopt, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer.value_or("<null>"));
    setStaticString(kAd, "bannerHeightAnswer", c.answer);
    EXPECT_EQ(Vendrix::getBannerHeight(), c.height);
  }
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

TEST_F(AdContractTest, CallbacksFromJavaReachTheListener) {
  RecordingListener listener;
  Vendrix::setVendrixRewardListener(&listener);
  callJava(kAd, "reportFailedToLoad");
  EXPECT_FALSE(LockManage);
  callJava(kAd, "reportLoaded");
  EXPECT_TRUE(LockManage);
  callJava(kAd, "reportEarned");
  EXPECT_EQ(listener.events, (std::vector<std::string>{"failed", "loaded", "earned"}));
}

TEST_F(AdContractTest, SecondListenerReplacesTheFirst) {
  RecordingListener first, second;
  Vendrix::setVendrixRewardListener(&first);
  Vendrix::setVendrixRewardListener(&second);
  callJava(kAd, "reportEarned");
  EXPECT_TRUE(first.events.empty());
  EXPECT_EQ(second.events, (std::vector<std::string>{"earned"}));
}

TEST_F(AdContractTest, WithoutListenerOnlyLoadedLeavesATrace) {
  RecordingListener listener;
  Vendrix::setVendrixRewardListener(&listener);
  Vendrix::removeVendrixRewardListener();
  callJava(kAd, "reportFailedToLoad");
  callJava(kAd, "reportEarned");
  EXPECT_FALSE(LockManage);
  callJava(kAd, "reportLoaded");
  EXPECT_TRUE(LockManage);
  EXPECT_TRUE(listener.events.empty());
}

// Advert SDKs report on threads of their own; the listener must still hear on the game thread,
// where it may touch the scene, and in the order the events happened.
TEST_F(AdContractTest, CallbacksFromAnotherThreadArriveOnTheGameThread) {
  RecordingListener listener;
  Vendrix::setVendrixRewardListener(&listener);
  callJava(kAd, "reportAllFromAnotherThread");
  EXPECT_TRUE(LockManage);
  EXPECT_TRUE(listener.events.empty());
  runner.frames(1);
  EXPECT_EQ(listener.events, (std::vector<std::string>{"loaded", "failed", "earned"}));
  for (std::thread::id t : listener.threads) EXPECT_EQ(t, std::this_thread::get_id());
}

}  // namespace
