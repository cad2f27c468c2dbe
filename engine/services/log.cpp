#include "engine/services/log.h"

#include <cstdio>

namespace engine {
namespace {
std::function<void(const std::string&)>& sink() {
  static std::function<void(const std::string&)> s;
  return s;
}
unsigned& counter() {
  static unsigned n = 0;
  return n;
}
}  // namespace

void warn(const std::string& message) {
  ++counter();
  if (sink()) {
    sink()(message);
  } else {
    std::fprintf(stderr, "warning: %s\n", message.c_str());
  }
}

void setWarningSink(std::function<void(const std::string&)> s) { sink() = std::move(s); }
unsigned warningCount() { return counter(); }

}  // namespace engine
