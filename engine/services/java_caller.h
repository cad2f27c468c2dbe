// Static Java method calls by class path, method name and JNI signature.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace engine {

class JavaCaller {
 public:
  virtual ~JavaCaller() = default;
  // Does nothing when the class or method cannot be found.
  virtual void callStaticVoid(const std::string& classPath, const std::string& method,
                              const std::string& signature, const std::vector<int>& intArgs) = 0;
  // Empty optional when the class or method cannot be found, so callers can tell that apart
  // from an empty string.
  virtual std::optional<std::string> callStaticString(const std::string& classPath,
                                                      const std::string& method,
                                                      const std::string& signature) = 0;
  // As callStaticString, with int arguments for signatures such as "(I)Ljava/lang/String;".
  // An implementation that cannot pass arguments answers as a missing method would.
  virtual std::optional<std::string> callStaticStringWithArgs(const std::string& classPath,
                                                              const std::string& method,
                                                              const std::string& signature,
                                                              const std::vector<int>& intArgs) {
    if (intArgs.empty()) return callStaticString(classPath, method, signature);
    return std::nullopt;
  }
};

// What is wrong with calling a method of JNI `signature` with `intArgs` int arguments and a
// void (or, with `returnsString`, a java.lang.String) result; empty when they agree. Real JNI
// reads the arguments by the signature, so a mismatch there reads garbage: callers check first.
std::string jniSignatureMismatch(const std::string& signature, size_t intArgs,
                                 bool returnsString);

}  // namespace engine
