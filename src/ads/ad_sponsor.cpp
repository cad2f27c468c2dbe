// The app activity's sponsor pages.
#include "src/ads/ad_sponsor.h"

#include "src/ads/java_bridge.h"
#include "src/ads/java_classes.h"

engine::Scene* AdSponsor::createScene() {
  engine::Scene* scene = engine::Scene::create();
  if (!scene) return nullptr;
  if (AdSponsor* layer = AdSponsor::create()) scene->addChild(layer);
  return scene;
}

AdSponsor* AdSponsor::create() { return engine::make<AdSponsor>(); }

bool AdSponsor::init() { return engine::Layer::init(); }

void AdSponsor::showVideoSponsorAds() {
  ads::callJavaVoid(ads::kActivityJavaClass, "showVideoSponsorAdsMethod", "()V");
}

void AdSponsor::showSponsorAds() {
  ads::callJavaVoid(ads::kActivityJavaClass, "showSponsorAdsMethod", "()V");
}
