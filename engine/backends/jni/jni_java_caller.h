// The Java caller of a real JVM: static method calls through JNI, from any thread, with every
// failure (missing class or method, a Java exception, a null answer) turned into "no answer".
#pragma once
#include <jni.h>

#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/services/java_caller.h"

namespace engine {

class JniJavaCaller final : public JavaCaller {
 public:
  // The VM is not owned; it must outlive this caller and every thread that used it. With a
  // `classLoader` (a java.lang.ClassLoader; a global reference to it is kept), classes are loaded
  // through it: on Android, FindClass from a thread that Java never saw searches only the system
  // classes, never the app's own, so the loader is captured when the library is loaded.
  explicit JniJavaCaller(JavaVM* vm, jobject classLoader = nullptr);
  ~JniJavaCaller() override;
  JniJavaCaller(const JniJavaCaller&) = delete;
  JniJavaCaller& operator=(const JniJavaCaller&) = delete;

  // The class loader of `cls` as a new local reference (null for the boot loader or on error).
  static jobject classLoaderOf(JNIEnv* env, jclass cls);

  void callStaticVoid(const std::string& classPath, const std::string& method,
                      const std::string& signature, const std::vector<int>& intArgs) override;
  std::optional<std::string> callStaticString(const std::string& classPath,
                                              const std::string& method,
                                              const std::string& signature) override;
  std::optional<std::string> callStaticStringWithArgs(const std::string& classPath,
                                                      const std::string& method,
                                                      const std::string& signature,
                                                      const std::vector<int>& intArgs) override {
    return callStaticString(classPath, method, signature, intArgs);
  }
  // As above with int arguments, for methods such as "(I)Ljava/lang/String;".
  std::optional<std::string> callStaticString(const std::string& classPath,
                                              const std::string& method,
                                              const std::string& signature,
                                              const std::vector<int>& intArgs);

  // Java's UTF-16 text as UTF-8. JNI's own "UTF" is modified UTF-8 (NUL as two bytes, emoji as
  // two three-byte halves), which other code would misread; unpaired halves become U+FFFD.
  static std::string toUtf8(JNIEnv* env, jstring text);

 private:
  // The calling thread's environment; a thread the VM does not know is attached for its life.
  JNIEnv* environment();
  // The class, through the captured loader when there is one; null with an exception pending
  // when it is not found.
  jclass findClass(JNIEnv* env, const std::string& classPath);
  // The static method, or null with every pending exception cleared; cls is then released too.
  jmethodID lookUp(JNIEnv* env, const std::string& classPath, const std::string& method,
                   const std::string& signature, jclass* cls);
  // Clears a pending exception and says whether there was one.
  bool clearException(JNIEnv* env, const std::string& what);
  // One warning per distinct problem: a missing method is asked for every second by some screens.
  void warnOnce(const std::string& message);

  JavaVM* vm_;
  jobject loader_ = nullptr;       // global reference, or null to use FindClass
  jmethodID loadClass_ = nullptr;  // java.lang.ClassLoader.loadClass(String)
  std::mutex warnedMutex_;
  std::set<std::string> warned_;
};

}  // namespace engine
