// Starts the contract tests' Java VM and binds the game's native callbacks to the test ad class
// by their exported names, so a misspelt export fails here as it would on the phone.
#include "jvm.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "src/ads/java_classes.h"

namespace contract {
namespace {

[[noreturn]] void die(const std::string& why) {
  std::fprintf(stderr, "contract test set-up failed: %s\n", why.c_str());
  std::abort();
}

std::mutex vmOutputMutex;
std::string vmOutput;

// Everything the VM prints passes here, so that tests can see -Xcheck:jni's complaints.
jint JNICALL captureVmOutput(FILE* stream, const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  char line[2048];
  std::vsnprintf(line, sizeof line, format, copy);
  va_end(copy);
  {
    std::lock_guard<std::mutex> lock(vmOutputMutex);
    vmOutput += line;
  }
  return std::vfprintf(stream, format, args);
}

void bindNativeCallbacks(JNIEnv* env) {
  jclass cls = env->FindClass(ads::kAdJavaClass);
  if (!cls) die(std::string("test class ") + ads::kAdJavaClass + " missing from " PLUMORA_JAVA_CLASSES);
  std::vector<JNINativeMethod> natives;
  for (const char* method :
       {"VendrixOnRewardADLoaded", "VendrixOnRewardAdFailedToLoad", "VendrixOnUserEarnedReward"}) {
    std::string symbol = jniShortName(ads::kAdJavaClass, method);
    void* fn = dlsym(RTLD_DEFAULT, symbol.c_str());
    if (!fn) die("the game exports no " + symbol);
    natives.push_back({const_cast<char*>(method), const_cast<char*>("()V"), fn});
  }
  if (env->RegisterNatives(cls, natives.data(), static_cast<jint>(natives.size())) != JNI_OK) {
    env->ExceptionDescribe();
    die("the test ad class does not declare the three native callbacks");
  }
  env->DeleteLocalRef(cls);
}

JavaVM* startVm() {
  std::string classPath = std::string("-Djava.class.path=") + PLUMORA_JAVA_CLASSES;
  // -Xrs keeps the VM off the process's signal handlers (the sanitizers own them); -Xcheck:jni
  // makes the VM itself complain about any misuse of JNI by the caller under test.
  // A small serial heap: ctest starts one VM per test, many at once, on a shared machine.
  JavaVMOption options[] = {
      {const_cast<char*>(classPath.c_str()), nullptr},
      {const_cast<char*>("-Xrs"), nullptr},
      {const_cast<char*>("-Xcheck:jni"), nullptr},
      {const_cast<char*>("-Xmx64m"), nullptr},
      {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
      {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&captureVmOutput)}};
  JavaVMInitArgs args{};
  args.version = JNI_VERSION_10;
  args.nOptions = sizeof options / sizeof options[0];
  args.options = options;
  args.ignoreUnrecognized = JNI_FALSE;
  JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;
  jint status = JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args);
  if (status != JNI_OK) die("JNI_CreateJavaVM returned " + std::to_string(status));
  bindNativeCallbacks(env);
  return vm;
}

jclass findTestClass(JNIEnv* env, const char* classPath) {
  jclass cls = env->FindClass(classPath);
  if (!cls) {
    env->ExceptionClear();
    ADD_FAILURE() << "test class " << classPath << " not found";
  }
  return cls;
}

}  // namespace

JavaVM* testVm() {
  static JavaVM* vm = startVm();
  return vm;
}

JNIEnv* testEnv() {
  void* env = nullptr;
  if (testVm()->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) die("the test thread is not attached");
  return static_cast<JNIEnv*>(env);
}

std::string takeVmOutput() {
  std::lock_guard<std::mutex> lock(vmOutputMutex);
  std::string out;
  out.swap(vmOutput);
  return out;
}

std::string takeCalls(const char* classPath) {
  JNIEnv* env = testEnv();
  jclass cls = findTestClass(env, classPath);
  if (!cls) return "<no class>";
  jmethodID take = env->GetStaticMethodID(cls, "takeCalls", "()Ljava/lang/String;");
  auto text = static_cast<jstring>(env->CallStaticObjectMethod(cls, take));
  env->DeleteLocalRef(cls);
  if (env->ExceptionCheck() || !text) {
    env->ExceptionClear();
    ADD_FAILURE() << classPath << ".takeCalls failed";
    return "<failed>";
  }
  const char* chars = env->GetStringUTFChars(text, nullptr);
  std::string out(chars);
  env->ReleaseStringUTFChars(text, chars);
  env->DeleteLocalRef(text);
  return out;
}

void setStaticString(const char* classPath, const char* field, std::optional<std::string> value) {
  JNIEnv* env = testEnv();
  jclass cls = findTestClass(env, classPath);
  if (!cls) return;
  jfieldID id = env->GetStaticFieldID(cls, field, "Ljava/lang/String;");
  ASSERT_NE(id, nullptr) << field;
  jstring text = value ? env->NewStringUTF(value->c_str()) : nullptr;
  env->SetStaticObjectField(cls, id, text);
  if (text) env->DeleteLocalRef(text);
  env->DeleteLocalRef(cls);
}

void callJava(const char* classPath, const char* method) {
  JNIEnv* env = testEnv();
  jclass cls = findTestClass(env, classPath);
  if (!cls) return;
  jmethodID id = env->GetStaticMethodID(cls, method, "()V");
  ASSERT_NE(id, nullptr) << method;
  env->CallStaticVoidMethod(cls, id);
  if (env->ExceptionCheck()) {
    env->ExceptionDescribe();
    ADD_FAILURE() << classPath << "." << method << " threw";
  }
  env->DeleteLocalRef(cls);
}

std::string jniShortName(const std::string& classPath, const std::string& method) {
  std::string name = "Java_";
  for (char c : classPath) {
    if (c == '/') name += '_';
    else if (c == '_') name += "_1";
    else name += c;
  }
  return name + "_" + method;
}

}  // namespace contract
