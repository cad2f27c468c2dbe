// The Java side for tests: records every static call and answers string methods from a
// script, so a screen's advert calls can be checked without a JVM.
#pragma once
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/services/java_caller.h"

namespace engine {

struct JavaCall {
  std::string classPath;
  std::string method;
  std::string signature;
  std::vector<int> intArgs;
  bool returnsString = false;
  bool found = true;  // false when the method was scripted as missing
  std::optional<std::string> result;  // what a string call returned
};

class RecordingJavaCaller final : public JavaCaller {
 public:
  void callStaticVoid(const std::string& classPath, const std::string& method,
                      const std::string& signature, const std::vector<int>& intArgs) override;
  std::optional<std::string> callStaticString(const std::string& classPath,
                                              const std::string& method,
                                              const std::string& signature) override;
  std::optional<std::string> callStaticStringWithArgs(const std::string& classPath,
                                                      const std::string& method,
                                                      const std::string& signature,
                                                      const std::vector<int>& intArgs) override;

  // Every later call of `method` (in any class) returns `value`.
  void answer(const std::string& method, std::string value);
  // The next call of `method` returns `value`; queued answers come before the standing one.
  void answerOnce(const std::string& method, std::string value);
  // The method cannot be found: void calls do nothing and string calls return nullopt.
  // A method never scripted behaves the same way for string calls.
  void setMissing(const std::string& method);
  void clearScript();

  const std::vector<JavaCall>& calls() const { return calls_; }
  void clearCalls() { calls_.clear(); }
  std::vector<JavaCall> callsTo(const std::string& method) const;
  size_t count(const std::string& method) const;
  // A signature that does not fit the arguments warns once per method and is counted here.
  unsigned signatureMismatches() const { return mismatches_; }

 private:
  void check(const JavaCall& call);
  std::map<std::string, std::string> answers_;
  std::map<std::string, std::deque<std::string>> queued_;
  std::set<std::string> missing_;
  std::set<std::string> warned_;
  std::vector<JavaCall> calls_;
  unsigned mismatches_ = 0;
};

}  // namespace engine
