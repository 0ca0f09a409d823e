#pragma once
// The plain values of the ads layer: ad formats, errors, requests and their
// configuration, banner sizes and positions, ad values and rewards.
//
// The ads layer serves "house ads": friendly posters of our own described in
// an inventory file (see ad_inventory.h). It is shaped like a mobile ads
// service so that the game's ads manager talks to it the way it would talk to
// any ad network: a request configuration, ad objects that load with a
// request and raise events, and failures that look like a network without
// fill when there is nothing to show.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen, Native };
const char* AdFormatName(AdFormat format);

// Why a load or a show failed.
enum class AdErrorCode {
  InternalError = 0,
  InvalidRequest = 1,  // an empty ad-unit id, an ad already destroyed
  NetworkError = 2,    // the inventory or a picture could not be fetched
  NoFill = 3,          // the inventory has nothing for this format
  NotReady = 10,       // shown before it loaded (or after it was destroyed)
  AlreadyShown = 11,   // a full-screen ad shows once
  AnotherAdShowing = 12,
};

struct AdError {
  AdErrorCode code = AdErrorCode::InternalError;
  std::string message;
  // "NoFill (3): no ad for interstitial"
  std::string ToString() const;
};

// How requests are to be treated when the user is a child. The ads layer
// records the tag on every request; the game sets it to True before asking.
enum class ChildDirectedTag { Unspecified, False, True };

struct RequestConfiguration {
  ChildDirectedTag tagForChildDirectedTreatment = ChildDirectedTag::Unspecified;
};

// One ad request. Every load takes a new one.
struct AdRequest {
  std::vector<std::string> keywords;
};

// What the network was asked for, as it recorded it.
struct AdRequestRecord {
  AdFormat format = AdFormat::Banner;
  std::string unitId;
  ChildDirectedTag childDirected = ChildDirectedTag::Unspecified;
  std::vector<std::string> keywords;
  uint64_t frame = 0;  // the runtime's frame count when asked
};

enum class AdOrientation { Landscape, Portrait };

// A banner's size in screen pixels.
struct AdSize {
  int width = 0;
  int height = 0;

  // A banner spanning `width` pixels whose height suits that width: a
  // sixteenth of it on a landscape screen, a sixth on a portrait one, kept
  // between 50 and 160 pixels.
  static AdSize AnchoredAdaptive(AdOrientation orientation, int width);
  // The same for the current screen's orientation (landscape when there is no runtime).
  static AdSize CurrentOrientationAnchoredAdaptive(int width);
  bool operator==(const AdSize&) const = default;
};

// Where a banner sits on the screen.
enum class AdPosition { Top, Bottom, Center };

// What an impression earned. House ads earn nothing, so the value is 0.
struct AdValue {
  int64_t valueMicros = 0;
  std::string currencyCode;
};

// What a rewarded ad grants once watched.
struct AdReward {
  std::string type;
  int amount = 0;
};

}  // namespace engine
