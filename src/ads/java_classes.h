// Where the app's Java side lives: the class paths every ad call names, and the exported names
// of the three native callbacks, which JNI forms from the ad class path.
#pragma once

namespace ads {

// Implements the Vendrix calls and declares the rewarded-advert native callbacks.
inline constexpr char kAdJavaClass[] = "com/plumora/ads/VendrixAds";
// The app's activity: sponsor pages and the level-number query.
inline constexpr char kActivityJavaClass[] = "com/plumora/app/AppActivity";

}  // namespace ads

// JNI looks a native method up as Java_<class path, '/' as '_'>_<method>. The token below has to
// spell kAdJavaClass that way; vendrix_native.cpp checks the two agree when it compiles.
#define PLUMORA_AD_NATIVE(method) Java_com_plumora_ads_VendrixAds_##method
