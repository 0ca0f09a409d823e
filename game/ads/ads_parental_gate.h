#pragma once
// AdsParentalGate: the grown-ups' question asked before an ad or the
// cross-promotion leaves the game for a browser or a store. It is the main
// page's parental gate (ParentalGate), made afresh from its page asset for
// each question: inside a full-screen ad's overlay when the link comes from
// one (so it shows above the ad), otherwise on a top canvas of its own, and
// removed once answered.
//
// Install() hands it to the ad network as its link gate.
#include <functional>
#include <string>

namespace engine {
class SceneObject;
class AdNetwork;
}  // namespace engine

namespace game {

class AdsParentalGate {
 public:
  // The gate's page asset.
  static constexpr const char* kGatePrefab = "pages/MainPageParentalGate";

  // Asks; `answer(passed)` runs exactly once (false at once when the gate
  // can't be made, so no link ever opens without it).
  static void Ask(engine::SceneObject* over, std::function<void(bool passed)> answer);
  // Makes the network ask this gate before any ad link opens.
  static void Install(engine::AdNetwork& network);
};

}  // namespace game
