#pragma once
// Connects the pages, the ads and the game flow to the app-services kit: the
// ads and the home-button interstitial read the kit's remote configuration,
// and the cross-promotion's events go to the kit's analytics.
namespace game {

// Once at start-up, before the first scene.
void InstallKitServices();

}  // namespace game
