// Vector drawings of the places and things of the activities: rooms, furniture, bath tools,
// foods and the mess, story props.
#include "svg.h"

namespace assetgen {

void registerSceneKinds(std::map<std::string, SvgDrawer>& table) {}

}  // namespace assetgen
