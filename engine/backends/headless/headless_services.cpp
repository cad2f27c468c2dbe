// The headless service bundle.
#include "engine/backends/headless/headless_services.h"

namespace engine {

HeadlessServices::HeadlessServices(std::string assetRoot, std::string storeFolder)
    // Real art in the pack's override folder wins over the generated file of the same name.
    : files_(makeAssetLookup(assetRoot)), audio_(files_.get()), textures_(*files_), fonts_(*files_) {
  if (storeFolder.empty()) {
    auto mem = std::make_unique<MemoryStore>();
    memoryStore_ = mem.get();
    store_ = std::move(mem);
  } else {
    store_ = std::make_unique<FileStore>(std::move(storeFolder));
  }
  services_.audio = &audio_;
  services_.store = store_.get();
  services_.files = files_.get();
  services_.textures = &textures_;
  services_.random = &random_;
  services_.java = &java_;
  services_.fonts = &fonts_;
}

}  // namespace engine
