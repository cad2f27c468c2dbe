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
  // The VM is not owned; it must outlive this caller and every thread that used it.
  explicit JniJavaCaller(JavaVM* vm);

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
  // The static method, or null with every pending exception cleared; cls is then released too.
  jmethodID lookUp(JNIEnv* env, const std::string& classPath, const std::string& method,
                   const std::string& signature, jclass* cls);
  // Clears a pending exception and says whether there was one.
  bool clearException(JNIEnv* env, const std::string& what);
  // One warning per distinct problem: a missing method is asked for every second by some screens.
  void warnOnce(const std::string& message);

  JavaVM* vm_;
  std::mutex warnedMutex_;
  std::set<std::string> warned_;
};

}  // namespace engine
