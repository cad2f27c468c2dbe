// The library's Java face: JNI_OnLoad keeps the VM and the class loader of the app's classes, and
// the native methods of com.plumora.app.PlumoraNative forward to the C API. The ad callbacks that
// Java calls back (VendrixAds' three natives) are the game's own, exported from src/ads.
#include <jni.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/backends/jni/jni_java_caller.h"
#include "engine/services/log.h"
#include "platform/native/plumora_native.h"
#include "src/ads/vendrix.h"

namespace native_host {
namespace {

JavaVM* loadedVm = nullptr;
// Opens the warning when JNI_OnLoad finds no loader to keep; in capitals, so that it stands out
// among the lower-case warnings and a host's test can fail on it (tests/contract does).
constexpr char kLoaderNotCaptured[] = "APP CLASS LOADER NOT CAPTURED";
// Made when the library loads and ended when it unloads; never by a static destructor, which
// would run after the VM has gone at process exit.
engine::JniJavaCaller* javaCaller = nullptr;

// What reached the game of the rewarded-advert events, each marked with the thread it reached:
// hosts' tests check that events fired on an advert SDK's thread arrive on the game thread.
class RewardRecorder final : public VendrixRewardListener {
 public:
  void onRewardADLoaded() override { note("loaded"); }
  void onRewardAdFailedToLoad() override { note("failed"); }
  void onUserEarnedReward() override { note("earned"); }
  void setGameThread() { game_ = std::this_thread::get_id(); }
  std::string take() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string all;
    all.swap(log_);
    return all;
  }

 private:
  void note(const char* event) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!log_.empty()) log_ += ' ';
    log_ += event;
    log_ += std::this_thread::get_id() == game_ ? "@game" : "@other";
  }
  std::mutex mutex_;
  std::string log_;
  std::thread::id game_;
};
RewardRecorder rewardRecorder;

std::string text(JNIEnv* env, jstring s) {
  if (!s) return {};
  const char* chars = env->GetStringUTFChars(s, nullptr);
  std::string out = chars ? chars : "";
  if (chars) env->ReleaseStringUTFChars(s, chars);
  return out;
}

PlumoraGame* game(jlong handle) { return reinterpret_cast<PlumoraGame*>(static_cast<intptr_t>(handle)); }

}  // namespace

engine::JavaCaller* hostJavaCaller() { return javaCaller; }

}  // namespace native_host

using namespace native_host;

#define PLUMORA_HOST_NATIVE(method) Java_com_plumora_app_PlumoraNative_##method

extern "C" {

// Called on the thread that runs System.load(), whose FindClass still sees the loading class's
// own loader: the one moment the app's class loader can be found for threads that Java never saw.
JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
  JNIEnv* env = nullptr;
  if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
  loadedVm = vm;
  jobject loader = nullptr;
  if (jclass host = env->FindClass("com/plumora/app/PlumoraNative")) {
    loader = engine::JniJavaCaller::classLoaderOf(env, host);
    env->DeleteLocalRef(host);
  } else {
    env->ExceptionClear();
    // The game still runs, but every call from a thread Java never saw (an advert SDK's) would
    // silently find no class: say so in words a host's log check can look for.
    engine::warn(std::string(kLoaderNotCaptured) +
                 ": JNI_OnLoad could not find com.plumora.app.PlumoraNative through the class loader that "
                 "called System.load; Java classes are looked up with FindClass instead, which a thread "
                 "that Java never saw cannot use to find the app's classes");
  }
  delete javaCaller;
  javaCaller = new engine::JniJavaCaller(vm, loader);
  if (loader) env->DeleteLocalRef(loader);
  return JNI_VERSION_1_6;
}

JNIEXPORT void JNI_OnUnload(JavaVM*, void*) {
  delete javaCaller;
  javaCaller = nullptr;
}

JNIEXPORT jlong JNICALL PLUMORA_HOST_NATIVE(create)(JNIEnv* env, jclass, jint width, jint height, jstring dataDir,
                                                   jstring assets, jstring start) {
  const std::string data = text(env, dataDir), pack = text(env, assets), first = text(env, start);
  PlumoraGame* g = plumora_create(width, height, data.c_str(), pack.c_str(), first.empty() ? nullptr : first.c_str());
  if (g) {
    rewardRecorder.setGameThread();
    Vendrix::setVendrixRewardListener(&rewardRecorder);
  }
  return static_cast<jlong>(reinterpret_cast<intptr_t>(g));
}

JNIEXPORT jboolean JNICALL PLUMORA_HOST_NATIVE(frame)(JNIEnv*, jclass, jlong g, jfloat seconds) {
  return plumora_frame(game(g), seconds) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL PLUMORA_HOST_NATIVE(touch)(JNIEnv*, jclass, jlong g, jint phase, jfloat x, jfloat y) {
  plumora_touch(game(g), phase, x, y);
}

JNIEXPORT void JNICALL PLUMORA_HOST_NATIVE(back)(JNIEnv*, jclass, jlong g) { plumora_back(game(g)); }
JNIEXPORT void JNICALL PLUMORA_HOST_NATIVE(pause)(JNIEnv*, jclass, jlong g) { plumora_pause(game(g)); }
JNIEXPORT void JNICALL PLUMORA_HOST_NATIVE(resume)(JNIEnv*, jclass, jlong g) { plumora_resume(game(g)); }

JNIEXPORT void JNICALL PLUMORA_HOST_NATIVE(destroy)(JNIEnv*, jclass, jlong g) {
  Vendrix::removeVendrixRewardListener();
  plumora_destroy(game(g));
}

JNIEXPORT jstring JNICALL PLUMORA_HOST_NATIVE(sceneName)(JNIEnv* env, jclass, jlong g) {
  return env->NewStringUTF(plumora_scene_name(game(g)));
}

JNIEXPORT jfloatArray JNICALL PLUMORA_HOST_NATIVE(nodeCentre)(JNIEnv* env, jclass, jlong g, jstring name) {
  float xy[2];
  const std::string n = text(env, name);
  if (!plumora_node_centre(game(g), n.c_str(), &xy[0], &xy[1])) return nullptr;
  jfloatArray out = env->NewFloatArray(2);
  if (out) env->SetFloatArrayRegion(out, 0, 2, xy);
  return out;
}

JNIEXPORT jstring JNICALL PLUMORA_HOST_NATIVE(rewardEvents)(JNIEnv* env, jclass, jlong) {
  return env->NewStringUTF(rewardRecorder.take().c_str());
}

}  // extern "C"
