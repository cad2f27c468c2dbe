// The ad bridge: each Vendrix operation is one static call on the ad class of the Java side, and
// the three native callbacks through which that side reports rewarded-advert events.
#include "src/ads/vendrix.h"

#include <climits>
#include <cmath>
#include <locale>
#include <mutex>
#include <sstream>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/scheduler.h"
#include "src/ads/java_bridge.h"
#include "src/ads/java_classes.h"
#include "src/app/globals.h"

namespace {

constexpr char kVoid[] = "()V";
constexpr char kString[] = "()Ljava/lang/String;";

void callAd(const char* method, const char* signature = kVoid, const std::vector<int>& args = {}) {
  ads::callJavaVoid(ads::kAdJavaClass, method, signature, args);
}

// Exactly "YES": the Java side's own spelling of "loaded"; anything else, a missing method
// included, means not loaded.
bool askLoaded(const char* method) {
  std::optional<std::string> answer = ads::callJavaString(ads::kAdJavaClass, method, kString);
  return answer && *answer == "YES";
}

// Reads an int the way a standard input stream does: leading white space skipped, an optional
// sign, digits up to the first other character; 0 when no digits can be read, and the limit of
// int when the digits overflow it. The classic locale keeps digit grouping out of the way.
int readIntLikeAStream(const std::string& text) {
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  int value = 0;
  in >> value;
  return value;
}

// Truncation toward zero, clamped to int: a rectangle far outside the window (or a NaN from a
// broken layout) must not turn into undefined behaviour on its way to Java.
int truncateToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(v);
}

// Design units to window pixels, the way the phone converts a node's box to screen coordinates:
// exact fit scales each axis on its own, and the window's y runs downward from its top edge.
void sendIconRect(float x, float y, float w, float h) {
  engine::Director* director = engine::Director::get();
  if (!director) return;
  const engine::Size frame = director->getFrameSize();
  const engine::Size design = director->getWinSize();
  if (design.width <= 0 || design.height <= 0) return;
  const double sx = static_cast<double>(frame.width) / design.width;
  const double sy = static_cast<double>(frame.height) / design.height;
  const double left = (static_cast<double>(x) - w / 2.0) * sx;
  const double top = (design.height - (static_cast<double>(y) + h / 2.0)) * sy;
  callAd("showIconAd", "(IIII)V",
         {truncateToInt(left), truncateToInt(top), truncateToInt(w * sx), truncateToInt(h * sy)});
}

// --- rewarded-advert events ---------------------------------------------------------------

enum class RewardEvent { Loaded, FailedToLoad, Earned };

constexpr char kRewardPumpKey[] = "vendrix_reward_events";
// Rewarded adverts load a handful of times per session; a queue this long means nobody drains.
constexpr size_t kMaxQueuedEvents = 64;

std::mutex queueMutex;
std::vector<RewardEvent> queuedEvents;
// The thread that registered a listener: the game thread, where listeners may touch the scene.
std::atomic<std::thread::id> gameThread{};

void deliver(RewardEvent event) {
  VendrixRewardListener* listener = vendrixRewardListener;
  if (!listener) return;
  switch (event) {
    case RewardEvent::Loaded: listener->onRewardADLoaded(); break;
    case RewardEvent::FailedToLoad: listener->onRewardAdFailedToLoad(); break;
    case RewardEvent::Earned: listener->onUserEarnedReward(); break;
  }
}

// Java reports on whatever thread its advert SDK uses. On the game thread the listener hears at
// once; from any other thread the event waits for the game thread's next frame, because a
// listener may touch the scene graph and the registration is not guarded by a lock.
void reportFromJava(RewardEvent event) {
  const std::thread::id game = gameThread.load();
  if (game == std::thread::id{}) return;  // no listener was ever registered: nobody to tell
  if (std::this_thread::get_id() == game) {
    Vendrix::deliverQueuedRewardEvents();  // keep the events in the order they happened
    deliver(event);
    return;
  }
  std::lock_guard<std::mutex> lock(queueMutex);
  if (queuedEvents.size() < kMaxQueuedEvents) queuedEvents.push_back(event);
}

}  // namespace

void Vendrix::showBannerAdsTop() { callAd("bannerAdTop"); }
void Vendrix::showBannerAdsBottom() { callAd("bannerAdBottom"); }
void Vendrix::hideBannerAds() { callAd("hideBanner"); }
void Vendrix::showInterstitialAds() { callAd("interstitialAd"); }
void Vendrix::showRectangleBanner(int pos) { callAd("showRectangleBanner", "(I)V", {pos}); }
void Vendrix::hideRectangleBanner() { callAd("rectangleBannerHide"); }
void Vendrix::showIconAd(float x, float y, float w, float h) { sendIconRect(x, y, w, h); }
void Vendrix::hideIconAd() { sendIconRect(0, 0, 0, 0); }
bool Vendrix::isIconADLoaded() { return askLoaded("isIconLoaded"); }
void Vendrix::ShowOverlayAD() { callAd("ShowAlertAD"); }
bool Vendrix::isOverlayADLoaded() { return askLoaded("isAlertLoaded"); }
void Vendrix::showMoreApps() { callAd("moreApps"); }
void Vendrix::showRewardAds() { callAd("RewardVideoAD"); }

int Vendrix::getBannerHeight() {
  std::optional<std::string> answer = ads::callJavaString(ads::kAdJavaClass, "bannerHeight", kString);
  return answer ? readIntLikeAStream(*answer) : 0;
}

std::string Vendrix::Show_Level_No(int n) {
  return ads::callJavaString(ads::kActivityJavaClass, "Show_Level_call", "(I)Ljava/lang/String;", {n})
      .value_or(std::string{});
}

void Vendrix::setVendrixRewardListener(VendrixRewardListener* listener) {
  vendrixRewardListener = listener;
  gameThread = std::this_thread::get_id();
  if (engine::Director* director = engine::Director::get()) {
    engine::Scheduler& scheduler = director->scheduler();
    if (!scheduler.isScheduled(nullptr, kRewardPumpKey))
      scheduler.schedule(nullptr, [](float) { Vendrix::deliverQueuedRewardEvents(); },
                         kRewardPumpKey, 0, engine::Scheduler::kRepeatForever, 0);
  }
}

void Vendrix::removeVendrixRewardListener() { vendrixRewardListener = nullptr; }

void Vendrix::deliverQueuedRewardEvents() {
  std::vector<RewardEvent> events;
  {
    std::lock_guard<std::mutex> lock(queueMutex);
    events.swap(queuedEvents);
  }
  for (RewardEvent event : events) deliver(event);
}

// --- the native callbacks -------------------------------------------------------------------

namespace {

// JNI's short name for a native method: "Java_", the class path with '/' as '_', '_', the
// method. Underscores and other characters would need escapes, so the class path may not use them.
constexpr bool spellsJniName(std::string_view classPath, std::string_view method,
                             std::string_view symbol) {
  std::string_view prefix = "Java_";
  if (symbol.substr(0, prefix.size()) != prefix) return false;
  symbol.remove_prefix(prefix.size());
  if (symbol.size() != classPath.size() + 1 + method.size()) return false;
  for (size_t i = 0; i < classPath.size(); ++i) {
    char c = classPath[i];
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (c == '/' ? symbol[i] != '_' : (!plain || symbol[i] != c)) return false;
  }
  return symbol[classPath.size()] == '_' && symbol.substr(classPath.size() + 1) == method;
}

#define PLUMORA_STRINGIFY_(x) #x
#define PLUMORA_STRINGIFY(x) PLUMORA_STRINGIFY_(x)
static_assert(spellsJniName(ads::kAdJavaClass, "VendrixOnRewardADLoaded",
                            PLUMORA_STRINGIFY(PLUMORA_AD_NATIVE(VendrixOnRewardADLoaded))),
              "PLUMORA_AD_NATIVE must spell kAdJavaClass as JNI names it");

}  // namespace

// JNIEnv* and jclass/jobject are plain pointers in the JNI calling convention, so the game links
// without jni.h; whether Java declares the methods static or not, the second argument is unused.
#define PLUMORA_EXPORT extern "C" __attribute__((visibility("default")))

PLUMORA_EXPORT void PLUMORA_AD_NATIVE(VendrixOnRewardADLoaded)(void* /*env*/, void* /*self*/) {
  LockManage = true;
  reportFromJava(RewardEvent::Loaded);
}

PLUMORA_EXPORT void PLUMORA_AD_NATIVE(VendrixOnRewardAdFailedToLoad)(void* /*env*/, void* /*self*/) {
  reportFromJava(RewardEvent::FailedToLoad);
}

PLUMORA_EXPORT void PLUMORA_AD_NATIVE(VendrixOnUserEarnedReward)(void* /*env*/, void* /*self*/) {
  reportFromJava(RewardEvent::Earned);
}
