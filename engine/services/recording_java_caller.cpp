// Recording Java caller and the JNI signature check shared by every Java caller.
#include "engine/services/recording_java_caller.h"

#include <algorithm>

#include "engine/services/log.h"

namespace engine {

std::string jniSignatureMismatch(const std::string& signature, size_t intArgs,
                                 bool returnsString) {
  if (signature.empty() || signature[0] != '(') return "does not start with '('";
  size_t close = signature.find(')');
  if (close == std::string::npos) return "has no ')'";
  std::string params = signature.substr(1, close - 1);
  std::string result = signature.substr(close + 1);
  // Only int parameters can be passed by these calls.
  if (params.find_first_not_of('I') != std::string::npos)
    return "takes parameters other than int";
  if (params.size() != intArgs)
    return "takes " + std::to_string(params.size()) + " int arguments, not " +
           std::to_string(intArgs);
  const char* want = returnsString ? "Ljava/lang/String;" : "V";
  if (result != want) return std::string("does not return ") + (returnsString ? "a String" : "void");
  return {};
}

void RecordingJavaCaller::check(const JavaCall& call) {
  std::string why = jniSignatureMismatch(call.signature, call.intArgs.size(), call.returnsString);
  if (why.empty()) return;
  ++mismatches_;
  if (!warned_.insert(call.method).second) return;
  warn("Java call " + call.classPath + "." + call.method + " with signature \"" +
       call.signature + "\": the signature " + why + "; a real JVM would misread the call");
}

void RecordingJavaCaller::callStaticVoid(const std::string& classPath, const std::string& method,
                                         const std::string& signature,
                                         const std::vector<int>& intArgs) {
  JavaCall call;
  call.classPath = classPath;
  call.method = method;
  call.signature = signature;
  call.intArgs = intArgs;
  call.found = !missing_.count(method);
  check(call);
  calls_.push_back(std::move(call));
}

std::optional<std::string> RecordingJavaCaller::callStaticString(const std::string& classPath,
                                                                 const std::string& method,
                                                                 const std::string& signature) {
  return callStaticStringWithArgs(classPath, method, signature, {});
}

std::optional<std::string> RecordingJavaCaller::callStaticStringWithArgs(const std::string& classPath,
                                                                         const std::string& method,
                                                                         const std::string& signature,
                                                                         const std::vector<int>& intArgs) {
  JavaCall call;
  call.intArgs = intArgs;
  call.classPath = classPath;
  call.method = method;
  call.signature = signature;
  call.returnsString = true;
  call.found = !missing_.count(method);
  if (call.found) {
    if (auto q = queued_.find(method); q != queued_.end() && !q->second.empty()) {
      call.result = std::move(q->second.front());
      q->second.pop_front();
    } else if (auto a = answers_.find(method); a != answers_.end()) {
      call.result = a->second;
    } else {
      call.found = false;  // nothing scripted: as if the Java side had no such method
    }
  }
  check(call);
  calls_.push_back(call);
  return call.result;
}

void RecordingJavaCaller::answer(const std::string& method, std::string value) {
  missing_.erase(method);
  answers_[method] = std::move(value);
}

void RecordingJavaCaller::answerOnce(const std::string& method, std::string value) {
  missing_.erase(method);
  queued_[method].push_back(std::move(value));
}

void RecordingJavaCaller::setMissing(const std::string& method) {
  answers_.erase(method);
  queued_.erase(method);
  missing_.insert(method);
}

void RecordingJavaCaller::clearScript() {
  answers_.clear();
  queued_.clear();
  missing_.clear();
}

std::vector<JavaCall> RecordingJavaCaller::callsTo(const std::string& method) const {
  std::vector<JavaCall> out;
  for (const auto& c : calls_)
    if (c.method == method) out.push_back(c);
  return out;
}

size_t RecordingJavaCaller::count(const std::string& method) const {
  return size_t(std::count_if(calls_.begin(), calls_.end(),
                              [&](const JavaCall& c) { return c.method == method; }));
}

}  // namespace engine
