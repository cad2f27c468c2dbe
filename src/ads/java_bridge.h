// The one road from the ad classes to Java: the running director's Java caller. Without a
// director or a caller (early start-up, some tests) a call does nothing and a query has no answer.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/services/java_caller.h"
#include "engine/services/services.h"

namespace ads {

inline engine::JavaCaller* javaCaller() {
  engine::Director* director = engine::Director::get();
  return director ? director->services().java : nullptr;
}

inline void callJavaVoid(const char* classPath, const char* method, const char* signature,
                         const std::vector<int>& intArgs = {}) {
  if (engine::JavaCaller* java = javaCaller())
    java->callStaticVoid(classPath, method, signature, intArgs);
}

inline std::optional<std::string> callJavaString(const char* classPath, const char* method,
                                                 const char* signature,
                                                 const std::vector<int>& intArgs = {}) {
  if (engine::JavaCaller* java = javaCaller())
    return java->callStaticStringWithArgs(classPath, method, signature, intArgs);
  return std::nullopt;
}

}  // namespace ads
