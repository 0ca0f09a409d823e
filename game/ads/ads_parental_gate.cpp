/*
 * Builds a gate page from its asset for one question, ties the page's answer to clean-up and then
 * to the caller's callback, and registers that same path with the ad network. The objects made for
 * a question are held through engine::Ref and checked again when the answer comes.
 */
#include "game/ads/ads_parental_gate.h"

#include <memory>

#include "engine/ads/ad_network.h"
#include "engine/ads/ad_views.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/prefab/prefab.h"
#include "game/services/parental_gate.h"

namespace game {

void AdsParentalGate::Ask(engine::SceneObject* over, std::function<void(bool)> answer) {
  // Without an overlay to sit in, the question gets a canvas of its own.
  engine::SceneObject* host = over;
  // Stays null when the caller supplied an overlay, so the clean-up below can't destroy an object
  // that belongs to the caller.
  engine::Ref<engine::SceneObject> ownCanvas;
  if (!host) {
    host = engine::adview::MakeCanvas("AdsParentalGate", engine::kAdGateSortingOrder, true);
    ownCanvas = host;
  }
  engine::LoadResult<engine::SceneObject*> made = engine::InstantiatePrefab(kGatePrefab, host);
  ParentalGate* gate = made ? made.value()->Get<ParentalGate>() : nullptr;
  if (!gate) {
    engine::Log::Error(std::string("Ads: no parental gate (") +
                       (made ? "the page has no ParentalGate" : made.error().message()) + "); the link stays closed");
    if (made) made.value()->Destroy();
    if (engine::SceneObject* c = ownCanvas.get()) c->Destroy();
    answer(false);
    return;
  }
  engine::Ref<engine::SceneObject> gateObject(made.value());
  gate->Show([gateObject, ownCanvas, answer = std::move(answer)](bool passed) {
    if (engine::SceneObject* g = gateObject.get()) g->Destroy();
    // Both Destroy calls come before answer, so the gate is already being removed when the caller
    // acts on the result.
    if (engine::SceneObject* c = ownCanvas.get()) c->Destroy();
    answer(passed);
  });
}

void AdsParentalGate::Install(engine::AdNetwork& network) {
  // The link's address is ignored: each one gets the same question.
  network.SetLinkGate([](engine::SceneObject* over, const std::string&, std::function<void(bool)> answer) {
    Ask(over, std::move(answer));
  });
}

}  // namespace game
