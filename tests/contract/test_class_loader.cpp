// The Java caller on a thread that Java never saw, as an advert or audio thread of the game is
// on a phone: FindClass there only searches the system classes, so an app's classes must come
// through the class loader captured when the library was loaded.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>

#include "engine/backends/jni/jni_java_caller.h"
#include "jvm.h"

namespace {

constexpr char kProbe[] = "com/plumora/loaderonly/LoaderProbe";

// A new java.net.URLClassLoader over the probe's folder, with no parent but the boot loader, and
// the probe class loaded through it (a global reference; the caller deletes it).
jobject appClassLoader(JNIEnv* env) {
  jclass fileClass = env->FindClass("java/io/File");
  jmethodID fileInit = env->GetMethodID(fileClass, "<init>", "(Ljava/lang/String;)V");
  jstring dir = env->NewStringUTF(PLUMORA_LOADER_CLASSES);
  jobject file = env->NewObject(fileClass, fileInit, dir);
  jmethodID toUri = env->GetMethodID(fileClass, "toURI", "()Ljava/net/URI;");
  jobject uri = env->CallObjectMethod(file, toUri);
  jclass uriClass = env->FindClass("java/net/URI");
  jobject url = env->CallObjectMethod(uri, env->GetMethodID(uriClass, "toURL", "()Ljava/net/URL;"));
  jclass urlClass = env->FindClass("java/net/URL");
  jobjectArray urls = env->NewObjectArray(1, urlClass, url);
  jclass loaderClass = env->FindClass("java/net/URLClassLoader");
  jmethodID loaderInit = env->GetMethodID(loaderClass, "<init>", "([Ljava/net/URL;Ljava/lang/ClassLoader;)V");
  jobject loader = env->NewObject(loaderClass, loaderInit, urls, nullptr);
  EXPECT_FALSE(env->ExceptionCheck());
  env->ExceptionClear();
  jobject global = env->NewGlobalRef(loader);
  for (jobject local : {static_cast<jobject>(fileClass), static_cast<jobject>(dir), file, uri,
                        static_cast<jobject>(uriClass), url, static_cast<jobject>(urlClass),
                        static_cast<jobject>(urls), static_cast<jobject>(loaderClass), loader})
    env->DeleteLocalRef(local);
  return global;
}

// Runs `work` on a thread created here, which the VM meets for the first time.
template <class Work>
void onNativeThread(Work work) {
  std::thread t(work);
  t.join();
}

TEST(JavaCallerClassLoader, FindsTheAppsClassesFromANativeThreadOnlyThroughTheCapturedLoader) {
  JNIEnv* env = contract::testEnv();
  jobject loader = appClassLoader(env);
  ASSERT_NE(loader, nullptr);
  contract::takeVmOutput();

  // Without the loader, as FindClass did before: the class is invisible from a native thread.
  std::optional<std::string> plain = std::string("untouched");
  onNativeThread([&] {
    engine::JniJavaCaller caller(contract::testVm());
    plain = caller.callStaticString(kProbe, "answer", "()Ljava/lang/String;");
  });
  EXPECT_EQ(plain, std::nullopt);

  // With it: the calls reach the class the app's loader defined, from the same kind of thread.
  std::optional<std::string> answer;
  onNativeThread([&] {
    engine::JniJavaCaller caller(contract::testVm(), loader);
    caller.callStaticVoid(kProbe, "poke", "(I)V", {3});
    caller.callStaticVoid(kProbe, "poke", "(I)V", {4});
    answer = caller.callStaticString(kProbe, "answer", "()Ljava/lang/String;");
  });
  EXPECT_EQ(answer, std::optional<std::string>("probe 7"));
  EXPECT_EQ(contract::takeVmOutput().find("WARNING"), std::string::npos);
  env->DeleteGlobalRef(loader);
}

TEST(JavaCallerClassLoader, AnObjectThatIsNoClassLoaderFallsBackToFindClass) {
  JNIEnv* env = contract::testEnv();
  jstring notALoader = env->NewStringUTF("not a loader");
  engine::JniJavaCaller caller(contract::testVm(), notALoader);
  // The test classes are on the VM's class path, so FindClass still finds them.
  caller.callStaticVoid("com/plumora/ads/VendrixAds", "moreApps", "()V", {});
  EXPECT_EQ(contract::takeCalls("com/plumora/ads/VendrixAds"), "moreApps");
  env->DeleteLocalRef(notALoader);
}

}  // namespace
