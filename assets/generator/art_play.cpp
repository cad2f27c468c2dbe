// Vector drawings of what the child presses and plays with: buttons, the hubs' frames, balloons,
// the abacus, the vehicles and their shadows, the decoration's tiles.
#include "svg.h"

namespace assetgen {

void registerPlayKinds(std::map<std::string, SvgDrawer>& table) {}

}  // namespace assetgen
