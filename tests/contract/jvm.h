// The one Java VM of a contract test process, started from the JDK's libjvm with the test's Java
// classes on its class path and the game's exported native callbacks bound to the ad class.
#pragma once
#include <jni.h>

#include <optional>
#include <string>

namespace contract {

// Started on first use; a process can hold one VM only, so every test shares it.
JavaVM* testVm();
// The calling thread's environment (the test thread created the VM, so it is attached).
JNIEnv* testEnv();

// What the VM printed since the last take; -Xcheck:jni reports misuse of JNI there.
std::string takeVmOutput();

// The calls a test Java class recorded since the last take, one per line.
std::string takeCalls(const char* classPath);
// Sets a static String field of a test Java class; nullopt stores null.
void setStaticString(const char* classPath, const char* field, std::optional<std::string> value);
// Calls a static ()V method of a test Java class and fails the test if it throws.
void callJava(const char* classPath, const char* method);

// The short JNI name of a native method, as the VM looks it up in native libraries.
std::string jniShortName(const std::string& classPath, const std::string& method);

}  // namespace contract
