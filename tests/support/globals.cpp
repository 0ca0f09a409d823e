/*
 * Puts the process-wide state of engine and game back to a known start, so that one test's
 * leftovers do not reach the next. Hooks and handlers are replaced by empty ones.
 */
#include "tests/support/globals.h"

#include "engine/audio/sound_mixer.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/device/vibration.h"
#include "engine/prefab/asset_resolver.h"
#include "engine/resources/resources.h"
#include "game/ads/ads_kit.h"
#include "game/base/asset_loader.h"
#include "game/base/msg.h"
#include "game/base/server_address.h"
#include "game/base/singleton.h"
#include "game/hospital/hospital_kit.h"
#include "game/services/ky_language_manager.h"
#include "game/util/date_time.h"

namespace test_support {

void ResetGlobals() {
  engine::Log::SetEcho(false);
  engine::Log::Clear();
  engine::Application::ResetForTests();
  game::ResetSingletonsForTests();
  game::Msg::Cleanup();
  engine::Resources::ResetForTests();
  engine::AssetResolver::Global().ClearCache();
  game::AssetLoader::ResetForTests();
  kytheon::util::KyLanguageManager::ResetForTests();
  game::ServerAddress::ResetForTests();
  // An earlier test may have installed functions that capture its own objects, which are gone by
  // now.
  game::AdsKit::SetReader(nullptr);
  game::AdsKit::SetEventSink(nullptr);
  game::HospitalKit::SetHandlers({});
  kytheon::util::SetClockForTests(nullptr);
  engine::Vibration::ResetForTests();
  // The shared mixer is set up anew here, not recreated: it goes headless and follows game time,
  // so sounds advance with the stepped frames.
  engine::SoundMixer& mixer = engine::SoundMixer::Shared();
  mixer.SetHeadless(true);
  mixer.SetClock(engine::PlaybackClock::GameTime);
}

}  // namespace test_support
