/*
 * Brings up the game's surroundings in a fixed order and takes them down again. The device step
 * fills process-wide state (paths, language, resource roots, stored settings, server address),
 * which the constructor's later steps read. After that come the screen size, the UI and HTTP
 * systems and the ads, and last either the first scene or a demo. The free functions work on
 * folders alone, so a caller can check the built content or store consent before a GameHost
 * exists.
 */
#include "app/game_host.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "app/demos.h"
#include "engine/assets/asset_kinds.h"
#include "engine/core/application.h"
#include "engine/core/camera.h"
#include "engine/core/files.h"
#include "engine/core/stored_settings.h"
#include "engine/prefab/scene_loader.h"
#include "engine/render/sprite_cache.h"
#include "engine/resources/resources.h"
#include "engine/ui/canvas.h"
#include "game/app/kit_services.h"
#include "game/autoplay/patient_play.h"
#include "game/base/server_address.h"
#include "game/intro/intro_script.h"
#include "game/intro/policy_popup.h"
#include "game/services/ky_application.h"
#include "game/services/ky_native_manager.h"
#include "game/services/ky_permission_notice.h"
#include "game/video_room/http_manager.h"

namespace app {
namespace {

// A variable that is set but empty counts as unset. XDG_DATA_HOME=/data gives /data/dentist; with
// neither variable the result is relative to the working directory.
std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/dentist";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/dentist";
  return "dentist-data";
}

void SetUpDevice(const Options& o) {
  using engine::Application;
  Application::SetHeadless(o.headless);
  Application::SetPersistentDataPath(o.dataDir.empty() ? DefaultDataDir() : o.dataDir);
  Application::SetDataPath(DENTIST_DATA_DIR);
  Application::SetVersion(DENTIST_VERSION);
  kytheon::util::KyNativeManager::SetCountryOverride(o.country);
  kytheon::util::KyNativeManager::SetLanguageOverride(o.lang);
  // Any other value, the empty one included, leaves the system language as it is.
  if (o.lang == "ko")
    Application::SetSystemLanguage(engine::SystemLanguage::Korean);
  else if (o.lang == "en")
    Application::SetSystemLanguage(engine::SystemLanguage::English);
  // Built-in resources: the content sources, then what the asset build made.
  const std::string built = BuiltContentDir(o);
  engine::Resources::SetRoots({DENTIST_DATA_DIR, built});
  engine::InstallEngineAssetKinds();
  engine::SpriteCache::Shared().ClearSearchFolders();
  engine::SpriteCache::Shared().AddSearchFolder(DENTIST_DATA_DIR);
  engine::SpriteCache::Shared().AddSearchFolder(built);
  // Both calls use the path set at the top of this function, and the folder is made before the
  // settings in it are opened.
  engine::MakeDirectories(Application::persistentDataPath());
  engine::StoredSettings::Open(Application::persistentDataPath());
  // Only once the kit's settings (its own link scheme) can be read.
  kytheon::util::KyDesktopApplication::SetDeeplinkURL(o.link);
  // Three cases: no server option loads the saved address, an empty one clears it, and any other
  // text becomes the address.
  if (!o.server)
    game::ServerAddress::LoadSaved();
  else if (o.server->empty())
    game::ServerAddress::Clear();
  else
    game::ServerAddress::Set(*o.server);
}

// Only demos need this camera made by hand: the game's start loads a scene instead.
void BuildBootScene() {
  engine::SceneObject* cam = engine::SceneObject::Create("Main Camera");
  cam->rect().SetLocalPosition({0, 0, -10});
  cam->Add<engine::Camera>();
}

}  // namespace

std::string BuiltContentDir(const Options& o) { return o.contentDir.empty() ? DENTIST_GENERATED_DIR : o.contentDir; }

std::string MissingBuiltContent(const std::string& dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const bool voices = fs::is_regular_file(fs::path(dir) / "audio-manifest.tsv", ec);
  bool videos = false;
  // The error code overloads keep a missing folder from throwing: the iterator's constructor sets
  // ec and the loop ends at once, which counts as no videos. Opening the folder also resets
  // whatever the check above left in ec.
  for (fs::directory_iterator it(fs::path(dir) / "Videos", ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".mp4") {
      videos = true;
      break;
    }
  if (voices && videos) return "";
  // Reached only when at least one kind is missing, so the last branch means the voices are there
  // and the videos are not.
  std::string what = !voices && !videos ? "voices, effects, music and videos"
                     : !voices          ? "voices, effects and music"
                                        : "videos";
  return "the game's built content (" + what + ") is missing from " + dir + ": make it with `ninja -C " +
         DENTIST_BUILD_DIR + " assets` (./dev run does it)";
}

void StoreConsentForTests(const std::string& dataDir) {
  engine::MakeDirectories(dataDir);
  // A settings object of its own on that folder's file, separate from the shared one SetUpDevice
  // opens.
  engine::StoredSettings settings(engine::StoredSettings::FileIn(dataDir));
  settings.Load();
  settings.SetInt(game::PolicyPopup::kAgreeKey, 1);
  settings.SetInt(kytheon::util::KyPermissionNotice::kStoredKey, 1);
  settings.Save();
}

GameHost::GameHost(const Options& options) : options_(options) {
  SetUpDevice(options_);
  FitScreen({options_.screenWidth, options_.screenHeight});
  ui_ = std::make_unique<engine::UiSystem>(runtime_);
  runtime_.AddSystem(&http_);
  game::HttpManager::SetClient(&http_);
  // Takes the roots SetUpDevice stored, so it has to come after that call.
  runtime_.SetSceneSource(engine::MakeSceneSource(engine::Resources::roots()));
  engine::AdNetworkOptions adOptions;
  adOptions.inventoryFile = engine::AdNetwork::ShippedInventoryFile();
  adOptions.http = &http_;
  ads_ = std::make_unique<engine::AdNetwork>(runtime_, adOptions);
  if (options_.demo.empty()) {
    // The game: the intro scene loads at the end of the first frame; it
    // starts the ads, asks for consent on a first start and hands over to
    // the main scene.
    game::InstallKitServices();
    game::IntroScript::SkipVideoThisRun(options_.skipIntro);
    runtime_.LoadScene(kFirstScene);
  } else {
    BuildBootScene();
    // The constructor still completes for an unknown demo; the text in error_ is what makes ok()
    // false.
    if (!BuildDemo(options_.demo, runtime_)) error_ = "the " + options_.demo + " demo is not built into this program";
  }
}

// Quits before saving, so that settings changed while quitting are saved too. The client is
// unhooked here because http_ is destroyed right after this body, while HttpManager would keep its
// pointer.
GameHost::~GameHost() {
  if (!runtime_.quitting()) runtime_.Quit();
  engine::StoredSettings::Get().Save();
  game::HttpManager::SetClient(nullptr);
  runtime_.RemoveSystem(&http_);
}

glm::ivec2 GameHost::FitScreen(glm::ivec2 screen, engine::Renderer* renderer, int maxHeight) {
  glm::ivec2 play = engine::ClampPlayArea(screen);
  if (play.x <= 0 || play.y <= 0) return {runtime_.screenWidth(), runtime_.screenHeight()};  // minimised: as it was
  // Width shrinks by the same factor as height: 2560x1440 with maxHeight 720 becomes 1280x720. The
  // floor of 1 keeps a very narrow area from rounding to zero width.
  if (maxHeight > 0 && play.y > maxHeight)
    play = {std::max(1, int(std::lround(double(play.x) * maxHeight / play.y))), maxHeight};
  runtime_.SetScreenSize(play.x, play.y);
  if (renderer) renderer->SetLogicalSize(play.x, play.y);
  return play;
}

glm::vec2 GameHost::ScreenPointOf(const engine::SceneObject& object) { return game::autoplay::ScreenPointOf(object); }

}  // namespace app
