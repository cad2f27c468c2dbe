// One-line warnings. Each names the file or value, what was expected and what happens instead.
#pragma once
#include <functional>
#include <string>

namespace engine {

// Writes "warning: MESSAGE" to standard error, or to the installed sink (tests capture it).
void warn(const std::string& message);
void setWarningSink(std::function<void(const std::string&)> sink);
// How many warnings were issued since start (tests check that a load was clean).
unsigned warningCount();

}  // namespace engine
