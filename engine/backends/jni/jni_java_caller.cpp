// Static Java calls through JNI: look the method up, check the arguments against its signature,
// call, convert the answer, and leave no local reference or pending exception behind.
#include "engine/backends/jni/jni_java_caller.h"

#include <algorithm>

#include "engine/services/log.h"

namespace engine {
namespace {

// A thread this caller attached is detached when it ends, so the VM can shut down cleanly.
struct AttachedThread {
  JavaVM* vm = nullptr;
  ~AttachedThread() {
    if (vm) vm->DetachCurrentThread();
  }
};
thread_local AttachedThread attachedThread;

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string describe(const std::string& classPath, const std::string& method,
                     const std::string& signature) {
  return classPath + "." + method + signature;
}

}  // namespace

JniJavaCaller::JniJavaCaller(JavaVM* vm, jobject classLoader) : vm_(vm) {
  if (!classLoader) return;
  JNIEnv* env = environment();
  if (!env) return;
  jclass loaderClass = env->FindClass("java/lang/ClassLoader");
  if (loaderClass) loadClass_ = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
  if (!loaderClass || !loadClass_ || !env->IsInstanceOf(classLoader, loaderClass)) {
    clearException(env, "the class loader given to the Java caller is not a java.lang.ClassLoader; "
                        "classes are looked up with FindClass instead");
    loadClass_ = nullptr;
  } else {
    loader_ = env->NewGlobalRef(classLoader);
  }
  if (loaderClass) env->DeleteLocalRef(loaderClass);
}

JniJavaCaller::~JniJavaCaller() {
  if (!loader_) return;
  // Only a thread the VM knows may release the reference; attaching one now, perhaps while the
  // VM shuts down, could fail or hang, and the VM frees its references when it ends anyway.
  void* env = nullptr;
  if (vm_->GetEnv(&env, JNI_VERSION_1_6) == JNI_OK) static_cast<JNIEnv*>(env)->DeleteGlobalRef(loader_);
}

jobject JniJavaCaller::classLoaderOf(JNIEnv* env, jclass cls) {
  if (!env || !cls) return nullptr;
  jclass classClass = env->FindClass("java/lang/Class");
  if (!classClass) {
    env->ExceptionClear();
    return nullptr;
  }
  jmethodID getLoader = env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
  jobject loader = getLoader ? env->CallObjectMethod(cls, getLoader) : nullptr;
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    loader = nullptr;
  }
  env->DeleteLocalRef(classClass);
  return loader;
}

jclass JniJavaCaller::findClass(JNIEnv* env, const std::string& classPath) {
  if (!loader_) return env->FindClass(classPath.c_str());
  // ClassLoader.loadClass takes the binary name: dots, not slashes.
  std::string dotted = classPath;
  std::replace(dotted.begin(), dotted.end(), '/', '.');
  jstring name = env->NewStringUTF(dotted.c_str());
  if (!name) return nullptr;
  jobject cls = env->CallObjectMethod(loader_, loadClass_, name);
  env->DeleteLocalRef(name);
  if (env->ExceptionCheck()) {
    if (cls) env->DeleteLocalRef(cls);
    return nullptr;
  }
  return static_cast<jclass>(cls);
}

JNIEnv* JniJavaCaller::environment() {
  if (!vm_) return nullptr;
  void* env = nullptr;
  jint status = vm_->GetEnv(&env, JNI_VERSION_1_6);
  if (status == JNI_OK) return static_cast<JNIEnv*>(env);
  if (status != JNI_EDETACHED) {
    warnOnce("Java VM refused this thread (GetEnv " + std::to_string(status) + "); Java calls do nothing");
    return nullptr;
  }
  JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("plumora-native"), nullptr};
  if (vm_->AttachCurrentThread(&env, &args) != JNI_OK) {
    warnOnce("could not attach a thread to the Java VM; its Java calls do nothing");
    return nullptr;
  }
  attachedThread.vm = vm_;
  return static_cast<JNIEnv*>(env);
}

bool JniJavaCaller::clearException(JNIEnv* env, const std::string& what) {
  if (!env->ExceptionCheck()) return false;
  env->ExceptionClear();
  warnOnce(what);
  return true;
}

void JniJavaCaller::warnOnce(const std::string& message) {
  {
    std::lock_guard<std::mutex> lock(warnedMutex_);
    if (!warned_.insert(message).second) return;
  }
  warn(message);
}

jmethodID JniJavaCaller::lookUp(JNIEnv* env, const std::string& classPath,
                                const std::string& method, const std::string& signature,
                                jclass* cls) {
  *cls = findClass(env, classPath);
  if (!*cls) {
    clearException(env, "Java class " + classPath + " not found (expected as a path such as "
                            "com/example/Name); the call does nothing");
    return nullptr;
  }
  jmethodID id = env->GetStaticMethodID(*cls, method.c_str(), signature.c_str());
  if (!id) {
    clearException(env, "static Java method " + describe(classPath, method, signature) +
                            " not found; the call does nothing");
    env->DeleteLocalRef(*cls);
    *cls = nullptr;
  }
  return id;
}

void JniJavaCaller::callStaticVoid(const std::string& classPath, const std::string& method,
                                   const std::string& signature, const std::vector<int>& intArgs) {
  // Only ints can be passed, and JNI reads the arguments by the signature: a mismatch would be
  // undefined behaviour inside the VM, so it never gets there.
  std::string mismatch = jniSignatureMismatch(signature, intArgs.size(), false);
  if (!mismatch.empty()) {
    warnOnce("Java call " + describe(classPath, method, signature) + ": the signature " +
             mismatch + "; the call does nothing");
    return;
  }
  JNIEnv* env = environment();
  if (!env) return;
  jclass cls = nullptr;
  jmethodID id = lookUp(env, classPath, method, signature, &cls);
  if (!id) return;
  std::vector<jvalue> args(intArgs.size());
  for (size_t i = 0; i < intArgs.size(); ++i) args[i].i = intArgs[i];
  env->CallStaticVoidMethodA(cls, id, args.data());
  clearException(env, "Java method " + describe(classPath, method, signature) + " threw; ignored");
  env->DeleteLocalRef(cls);
}

std::optional<std::string> JniJavaCaller::callStaticString(const std::string& classPath,
                                                           const std::string& method,
                                                           const std::string& signature) {
  return callStaticString(classPath, method, signature, {});
}

std::optional<std::string> JniJavaCaller::callStaticString(const std::string& classPath,
                                                           const std::string& method,
                                                           const std::string& signature,
                                                           const std::vector<int>& intArgs) {
  std::string mismatch = jniSignatureMismatch(signature, intArgs.size(), true);
  if (!mismatch.empty()) {
    warnOnce("Java call " + describe(classPath, method, signature) + ": the signature " +
             mismatch + "; there is no answer");
    return std::nullopt;
  }
  JNIEnv* env = environment();
  if (!env) return std::nullopt;
  jclass cls = nullptr;
  jmethodID id = lookUp(env, classPath, method, signature, &cls);
  if (!id) return std::nullopt;
  std::vector<jvalue> args(intArgs.size());
  for (size_t i = 0; i < intArgs.size(); ++i) args[i].i = intArgs[i];
  jobject answer = env->CallStaticObjectMethodA(cls, id, args.data());
  std::optional<std::string> text;
  if (clearException(env, "Java method " + describe(classPath, method, signature) +
                              " threw; there is no answer")) {
    if (answer) env->DeleteLocalRef(answer);
  } else {
    // A null String is a Java side bug, read as the empty answer rather than dereferenced.
    text = toUtf8(env, static_cast<jstring>(answer));
    if (answer) env->DeleteLocalRef(answer);
  }
  env->DeleteLocalRef(cls);
  return text;
}

std::string JniJavaCaller::toUtf8(JNIEnv* env, jstring text) {
  if (!text) return {};
  jsize length = env->GetStringLength(text);
  std::u16string units(static_cast<size_t>(length), u'\0');
  if (length > 0) env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
  std::string out;
  out.reserve(units.size());
  for (size_t i = 0; i < units.size(); ++i) {
    char32_t c = units[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    appendUtf8(out, c);
  }
  return out;
}

}  // namespace engine
