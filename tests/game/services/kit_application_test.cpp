// The kit's application object on the desktop: the platform answers, the
// device queries, the settings asset and the content bookkeeping, each on
// the real objects over a temporary data folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/stored_settings.h"
#include "engine/resources/resources.h"
#include "game/base/server_address.h"
#include "game/services/ky_application.h"
#include "game/services/ky_list_data_manager.h"
#include "game/services/ky_native_manager.h"
#include "game/services/ky_setting_app_info.h"

namespace {

namespace fs = std::filesystem;
using kytheon::util::AndroidPlatform;
using kytheon::util::IKyApplication;
using kytheon::util::KyApplication;
using kytheon::util::KyDesktopApplication;
using kytheon::util::KyListDataManager;
using kytheon::util::KyNativeManager;
using kytheon::util::KyPermissionDefine;
using kytheon::util::KyProjectAppSettings;
using kytheon::util::KySceneNavigationContainer;
using kytheon::util::KySettingAppInfomation;

// Sets an environment variable for the life of the object.
class EnvVar {
 public:
  EnvVar(const char* name, const std::string& value) : name_(name) {
    // The old value is copied before setenv runs, because the pointer from getenv may not outlive
    // the change.
    if (const char* v = std::getenv(name)) saved_ = v;
    ::setenv(name, value.c_str(), 1);
  }
  ~EnvVar() {
    // A variable that was unset is removed again, not set to an empty text, since programs can
    // tell the two apart.
    if (saved_)
      ::setenv(name_, saved_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  // Just the pointer is kept, so the name must outlive the object; the tests pass literals.
  const char* name_;
  std::optional<std::string> saved_;
};

// Gives a test an empty data folder with settings opened in it, and puts the process-wide state
// back afterwards. It makes no Runtime, so a test that needs a scene or a screen size creates its
// own.
class KitApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    dir_ = fs::temp_directory_path() / ("kit-app-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    engine::MakeDirectories(dir_.string());
    // The data path is set and the folder made before the settings open there.
    engine::Application::SetPersistentDataPath(dir_.string());
    engine::StoredSettings::Open(dir_.string());
  }
  void TearDown() override {
    // All of this state is static. The hooks and the platform a test installs refer to locals of
    // its body, which are gone by now, so they are taken off before anything can call them.
    KyNativeManager::ResetForTests();
    KyDesktopApplication::SetFreeSpaceSource(nullptr);
    KyDesktopApplication::SetDeeplinkURL("");
    KyApplication::SetPlatform(nullptr);
    // Assigns a default-built object over the shared settings, which undoes a loaded asset as well
    // as single fields changed by a test.
    KySettingAppInfomation::Instance() = {};
    game::ServerAddress::ResetForTests();
    engine::Application::SetPlatform(engine::Platform::Desktop);
    engine::Application::SetHeadless(true);
    engine::StoredSettings::Open("");
    fs::remove_all(dir_);
    engine::Log::SetEcho(true);
  }
  // Makes the parent folders first, as opening a file does not. The temporary stream closes at the
  // end of the statement, so the text is on disk when the call returns.
  void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  fs::path dir_;
};

TEST_F(KitApplicationTest, TheDesktopGrantsEverythingButNotificationsAndIsNeverInTestMode) {
  KyDesktopApplication desktop;
  EXPECT_EQ(desktop.GetDataPath(), dir_.string() + "/DLC/gals/");
  EXPECT_FALSE(desktop.IsTestMode());
  EXPECT_FALSE(desktop.IsTestModeNonMessage());
  for (KyPermissionDefine p : {KyPermissionDefine::Camera, KyPermissionDefine::Mic, KyPermissionDefine::StorageWrite,
                               KyPermissionDefine::StorageRead, KyPermissionDefine::Notification,
                               KyPermissionDefine::DeviceConnect, KyPermissionDefine::Network}) {
    const bool notification = p == KyPermissionDefine::Notification;
    // Counting tells "no answer" from "answered no". For notifications the callback is not called
    // at all and granted keeps its false; the other permissions answer once, before
    // PermissionCheck returns.
    int answers = 0;
    bool granted = false;
    desktop.PermissionCheck(p, [&](bool g) {
      ++answers;
      granted = g;
    });
    EXPECT_EQ(answers, notification ? 0 : 1) << int(p);
    EXPECT_EQ(granted, !notification) << int(p);
    EXPECT_EQ(desktop.IsPermission(p), !notification) << int(p);
  }
}

TEST_F(KitApplicationTest, TheApplicationObjectStartsOnTheDesktopPlatform) {
  engine::Runtime rt;
  KyApplication::InitApplication();
  EXPECT_TRUE(engine::Log::Contains("kytheon.util.KyApplication is init."));
  KyApplication* app = KyApplication::Instance();
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(app->application, nullptr) << "set when it starts";
  // The first frame starts the object, and that is when it takes the platform in use. With none
  // set by the test, this is the desktop one.
  rt.Step(1.f / 60.f);
  EXPECT_EQ(app->application, &KyApplication::Platform());
  EXPECT_NE(dynamic_cast<KyDesktopApplication*>(app->application), nullptr);
}

TEST_F(KitApplicationTest, FreeSpaceMustBeMoreThanTwiceTheSize) {
  struct Case {
    uint64_t free, size;
    bool enough;
  };
  // UINT64_MAX / 2 is 2^63 - 1, and twice that is one less than the free space, so it fits. One
  // more gives 2^63, whose double is 2^64 and wraps to 0 in 64 bits, so a plain comparison with
  // size * 2 would wrongly say yes.
  const Case cases[] = {
      {200, 100, false},  // exactly twice
      {201, 100, true},
      {0, 0, false},
      {1, 0, true},
      {UINT64_MAX, UINT64_MAX / 2, true},
      {UINT64_MAX, UINT64_MAX / 2 + 1, false},  // twice would wrap round to a small number
  };
  KyDesktopApplication desktop;
  std::string asked;
  for (const Case& c : cases) {
    // Replaced in each round. The lambda refers to the case at hand and notes the folder it is
    // asked about, which must be the data folder.
    KyDesktopApplication::SetFreeSpaceSource([&](const std::string& folder) {
      asked = folder;
      return c.free;
    });
    EXPECT_EQ(desktop.CheckAvailableStorageSpace(c.size), c.enough) << c.free << " free for " << c.size;
  }
  EXPECT_EQ(asked, dir_.string());
  // The real figure of the data folder's disk (other programs write to it
  // meanwhile, so the checks keep a wide margin on either side).
  KyDesktopApplication::SetFreeSpaceSource(nullptr);
  const uint64_t free = KyDesktopApplication::FreeSpaceOf(dir_.string());
  // Above 4, so that a quarter is at least 1. With 100 free, a size of 25 needs more than 50 and
  // passes by far, while a size of 100 needs more than 200.
  ASSERT_GT(free, 4u);
  EXPECT_TRUE(desktop.CheckAvailableStorageSpace(free / 4));
  EXPECT_FALSE(desktop.CheckAvailableStorageSpace(free));
  // A folder that does not exist counts as having no space. Even a size of 0 is then refused, as 0
  // is not more than 0.
  EXPECT_EQ(KyDesktopApplication::FreeSpaceOf((dir_ / "missing").string()), 0u);
}

TEST_F(KitApplicationTest, OnlyLinksOfTheGamesOwnSchemeAreKept) {
  struct Case {
    const char* link;
    bool kept;
  };
  // The scheme is compared without regard to case, and the two slashes are not required. It must
  // match as a whole, so "kydentistx" is another scheme. A space, a control character or a leading
  // dash rules a link out.
  const Case cases[] = {
      {"kydentist://open?patient=lion", true},
      {"KyDentist:open", true},
      {"https://example.org/", false},
      {"kydentistx://open", false},
      {"kydentist://a b", false},
      {"kydentist://a\x01", false},
      {"-kydentist://open", false},
  };
  KyDesktopApplication desktop;
  for (const Case& c : cases) {
    EXPECT_EQ(KyDesktopApplication::SetDeeplinkURL(c.link), c.kept) << c.link;
    // A refused link also clears the one kept before it: after the two good links, the third case
    // must read back as empty.
    EXPECT_EQ(desktop.GetDeeplinkURL(), c.kept ? c.link : "") << c.link;
  }
  EXPECT_TRUE(engine::Log::Contains("not one of its own"));
}

TEST_F(KitApplicationTest, LanguageAndOsVersionOfTheDesktop) {
  struct Locale {
    const char* locale;
    const char* language;
  };
  // The language is what stands before the region, the character set or the "@" part. "C" and
  // "POSIX" name no language and give an empty code.
  const Locale locales[] = {{"ko_KR.UTF-8", "ko"}, {"en_US", "en"}, {"de@euro", "de"}, {"C", ""},
                            {"POSIX", ""},         {"C.UTF-8", ""}, {"", ""}};
  for (const Locale& l : locales) EXPECT_EQ(KyNativeManager::LanguageOfLocale(l.locale), l.language) << l.locale;
  {
    // LC_ALL ranks above the other locale variables, so the machine's own language cannot change
    // the result. The old value comes back at the end of the block.
    EnvVar all("LC_ALL", "ko_KR.UTF-8");
    EXPECT_EQ(KyNativeManager::GetLanguageCodeFromNative(), "ko");
    // Set while LC_ALL still says Korean, which shows that the override ranks first.
    KyNativeManager::SetLanguageOverride("en");
    EXPECT_EQ(KyNativeManager::GetLanguageCodeFromNative(), "en") << "--lang wins";
  }

  struct Release {
    const char* text;
    const char* version;
  };
  // The value may stand in quotes or not. A text without a VERSION_ID line gives an empty version,
  // even if it has other ID lines.
  const Release releases[] = {
      {"PRETTY_NAME=\"Some Linux 12\"\nVERSION_ID=\"12\"\nID=some\n", "12"},
      {"VERSION_ID=22.04\n", "22.04"},
      {"ID=rolling\n", ""},
      {"", ""},
  };
  for (const Release& r : releases) EXPECT_EQ(KyNativeManager::OsVersionOf(r.text), r.version) << r.text;
  EXPECT_FALSE(KyNativeManager::GetOsVersion().empty());

  const std::string model = KyNativeManager::GetDeviceModel();
  EXPECT_FALSE(model.empty());
  // char may be signed, and the bytes of a UTF-8 text above 0x7F would then be negative and fail.
  // The cast leaves control characters as the ones that fail.
  for (char c : model) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << model;
}

TEST_F(KitApplicationTest, AnAppCountsAsInstalledWhenADesktopEntryHandlesItsScheme) {
  // Both variables point into the test's folder, so the programs installed on the machine play no
  // part.
  EnvVar home("XDG_DATA_HOME", (dir_ / "home").string());
  EnvVar dirs("XDG_DATA_DIRS", (dir_ / "system").string());
  // The handler is the second entry of a list, so the whole MimeType value has to be searched.
  Write(dir_ / "home/applications/chat.desktop",
        "[Desktop Entry]\nName=Chat\nExec=chat %u\nMimeType=text/plain;x-scheme-handler/kychat;\n");
  // Differs in three ways that must not matter: it lies in a subfolder, its capitals differ, and
  // the list has no closing semicolon.
  Write(dir_ / "system/applications/vendor/paint.desktop",
        "[Desktop Entry]\nName=Paint\nMimeType=X-Scheme-Handler/KyPaint\n");
  Write(dir_ / "system/applications/notes.txt", "MimeType=x-scheme-handler/kynotes;\n");  // not a desktop entry
  // The line is commented out in the entry, so it does not count.
  Write(dir_ / "system/applications/music.desktop", "[Desktop Entry]\n# MimeType=x-scheme-handler/kymusic;\n");
  struct Case {
    const char* link;
    bool installed;
  };
  // A link and a bare scheme are both accepted. "kydentist" has no entry here and still counts,
  // being the game's own scheme. "kychat-x" is not found under "kychat", because schemes are
  // compared whole.
  const Case cases[] = {
      {"kychat://room/1", true}, {"kychat", true},       {"kypaint://", true},  {"kydentist://open", true},
      {"kynotes://", false},     {"kymusic://", false},  {"kyvideo://", false}, {"", false},
      {"://nothing", false},     {"kychat-x://", false},
  };
  for (const Case& c : cases) EXPECT_EQ(KyNativeManager::DetectAppInstalled(c.link), c.installed) << c.link;
}

TEST_F(KitApplicationTest, LinksOpenThroughTheLauncherOnlyWhenWellFormedAndWithAWindow) {
  EnvVar home("XDG_DATA_HOME", (dir_ / "home").string());
  EnvVar dirs("XDG_DATA_DIRS", (dir_ / "system").string());
  Write(dir_ / "home/applications/chat.desktop", "[Desktop Entry]\nMimeType=x-scheme-handler/kychat;\n");
  std::vector<std::string> launched;
  // Records the links in place of starting a program, and reports success.
  KyNativeManager::SetLauncher([&](const std::string& url) {
    launched.push_back(url);
    return true;
  });
  // Links are opened only outside headless mode. TearDown turns headless back on.
  engine::Application::SetHeadless(false);
  struct Case {
    const char* link;
    bool opened;
  };
  // Three of the refused links name the installed "kychat", so it is their form that stops them: a
  // space, a line break and a leading dash.
  const Case cases[] = {
      {"kychat://room/1", true},  {"kyvideo://clip", false},  // nothing handles it
      {"kychat://room 1", false}, {"kychat://room\n--help", false}, {"--kychat://room", false},
  };
  for (const Case& c : cases) EXPECT_EQ(KyNativeManager::DetectAppInstalledAndOpen(c.link), c.opened) << c.link;
  EXPECT_EQ(launched, std::vector<std::string>{"kychat://room/1"});

  // The same kind of link that opened before is now refused, with the launcher still in place, so
  // headless mode alone makes the difference.
  engine::Application::SetHeadless(true);
  EXPECT_FALSE(KyNativeManager::DetectAppInstalledAndOpen("kychat://room/2"));
  EXPECT_EQ(launched.size(), 1u) << "a headless run only logs";
  EXPECT_TRUE(engine::Log::Contains("Headless: not opening kychat://room/2"));
}

TEST_F(KitApplicationTest, TheMoreAppsPageIsOnTheServer) {
  std::vector<std::string> launched;
  KyNativeManager::SetLauncher([&](const std::string& url) {
    launched.push_back(url);
    return true;
  });
  engine::Application::SetHeadless(false);
  // The launcher is set and headless mode is off, which leaves the missing server as the one
  // reason not to open.
  EXPECT_FALSE(KyApplication::OpenMoreApps()) << "no server: nothing opens";
  ASSERT_TRUE(game::ServerAddress::Set("http://127.0.0.1:8080/kit"));
  EXPECT_TRUE(KyApplication::OpenMoreApps());
  // The page name is added after the server's own path, so "/kit" is kept and joined with a single
  // slash.
  EXPECT_EQ(launched, std::vector<std::string>{"http://127.0.0.1:8080/kit/moreapps"});
}

TEST_F(KitApplicationTest, TheSettingsAssetIsReadAndADamagedOneKeepsTheBuiltInValues) {
  KyProjectAppSettings s;
  std::string error;
  ASSERT_TRUE(KySettingAppInfomation::Parse(
      R"({"RequireCamera": true, "AppURLScheme": "kytest", "appId_amazon": "amz", "AndroidPlatform": 1})", s, error));
  EXPECT_TRUE(s.RequireCamera);
  EXPECT_TRUE(s.RequireInternet) << "fields left out keep their defaults";
  EXPECT_EQ(s.AppURLScheme, "kytest");
  EXPECT_EQ(s.androidPlatform, AndroidPlatform::Amazon);

  struct Bad {
    const char* text;
    const char* error;
  };
  // The texts that are no object share one message, while a wrong field is named in its own. The
  // second text lacks its closing brace.
  const Bad bad[] = {
      {"[1, 2]", "not a JSON object"},
      {"{\"MuteEventLog\": 1", "not a JSON object"},
      {R"({"MuteEventLog": "yes"})", "\"MuteEventLog\" is not true or false"},
      {R"({"AppName": 3})", "\"AppName\" is not a text"},
      {R"({"AndroidPlatform": 2})", "\"AndroidPlatform\" is neither 0 (Google) nor 1 (Amazon)"},
  };
  for (const Bad& b : bad) {
    KyProjectAppSettings kept;
    // A mark that differs from the default. If it survives, the refused text did not replace the
    // caller's settings with fresh ones.
    kept.AppName = "kept";
    EXPECT_FALSE(KySettingAppInfomation::Parse(b.text, kept, error)) << b.text;
    EXPECT_EQ(error, b.error) << b.text;
    EXPECT_EQ(kept.AppName, "kept") << b.text;
  }

  // The shipped asset, by name through the resources.
  engine::Resources::SetRoots({DENTIST_SOURCE_DIR "/assets"});
  ASSERT_TRUE(KySettingAppInfomation::Load());
  // These are the values of the real asset in the source tree, so changing them there means
  // changing them here.
  EXPECT_EQ(KySettingAppInfomation::Instance().AppURLScheme, "kydentist");
  EXPECT_EQ(KySettingAppInfomation::GetAppId(), "dentist");
  EXPECT_EQ(KySettingAppInfomation::GetstoreId(), "com.kytheon.dentist");
  // A damaged asset: logged, the built-in values hold.
  Write(dir_ / "assets/KySettingAppInfo.json", R"({"AppName": false})");
  // With the temporary folder as the one root, the same asset name now finds the damaged copy and
  // not the shipped one.
  engine::Resources::SetRoots({(dir_ / "assets").string()});
  // A failed Load keeps what is in memory at that moment. It does not go back to the defaults, or
  // this mark would be lost.
  KySettingAppInfomation::Instance().AppName = "changed";
  EXPECT_FALSE(KySettingAppInfomation::Load());
  EXPECT_EQ(KySettingAppInfomation::Instance().AppName, "changed");
  EXPECT_TRUE(engine::Log::Contains("The kit settings \"KySettingAppInfo\" are damaged"));
  // A missing asset also returns false, but it is logged in other words than a damaged one, so the
  // two can be told apart.
  engine::Resources::SetRoots({(dir_ / "none").string()});
  EXPECT_FALSE(KySettingAppInfomation::Load());
  EXPECT_TRUE(engine::Log::Contains("No kit settings \"KySettingAppInfo\""));
  // TearDown does not touch the resource roots, so they are put back here.
  engine::Resources::ResetForTests();
}

TEST_F(KitApplicationTest, AppAndStoreIdsFollowThePlatformAndTheStore) {
  // A reference to the shared settings, so the values set here are the ones the static getters
  // read.
  KyProjectAppSettings& s = KySettingAppInfomation::Instance();
  s.appId_amazon = "a-app";
  s.appId_googlemarket = "g-app";
  s.appId_appstore = "i-app";
  s.storeId_amazon = "a-store";
  s.storeId_googlemarket = "g-store";
  struct Case {
    engine::Platform platform;
    AndroidPlatform store;
    const char *appId, *storeId;
  };
  // The app id looks at the store on Android and is the App Store one elsewhere. The store id
  // follows the store setting on every platform, so iOS with Amazon gives "i-app" but "a-store".
  const Case cases[] = {
      {engine::Platform::Desktop, AndroidPlatform::Google, "i-app", "g-store"},
      {engine::Platform::Android, AndroidPlatform::Google, "g-app", "g-store"},
      {engine::Platform::Android, AndroidPlatform::Amazon, "a-app", "a-store"},
      {engine::Platform::IOS, AndroidPlatform::Amazon, "i-app", "a-store"},
  };
  for (const Case& c : cases) {
    engine::Application::SetPlatform(c.platform);
    s.androidPlatform = c.store;
    EXPECT_EQ(KySettingAppInfomation::GetAppId(), c.appId);
    EXPECT_EQ(KySettingAppInfomation::GetstoreId(), c.storeId);
    EXPECT_EQ(KySettingAppInfomation::GetCurrentAndroidPlatform(), c.store);
  }
}

// A platform whose test flag is given, or whose asking fails.
class FakePlatform : public KyDesktopApplication {
 public:
  // Live is the default, and the test changes the mode between calls. Everything but the test flag
  // is answered by the desktop platform.
  enum class Mode { Live, Test, Fails } mode = Mode::Live;
  bool IsTestMode() override {
    if (mode == Mode::Fails) throw std::runtime_error("no answer");
    return mode == Mode::Test;
  }
};

TEST_F(KitApplicationTest, ThePatchAddressFallsBackToProductionWhenTheTestFlagFails) {
  engine::Runtime rt;
  FakePlatform platform;
  // Passed by address, so the object has to live as long as it is in use. TearDown takes it off.
  KyApplication::SetPlatform(&platform);
  EXPECT_EQ(KySettingAppInfomation::GetPatcherUrl(), "") << "no server: no address";
  ASSERT_TRUE(game::ServerAddress::Set("http://127.0.0.1:8080"));
  struct Case {
    FakePlatform::Mode mode;
    int width, height;
    const char* url;
  };
  // Phone or tablet goes with the shorter side in these cases: 1000 and 1080 give a phone, 1200 a
  // tablet, upright or not. Test mode leaves "/app" out of the path, and a failing flag gives the
  // same path as Live.
  const Case cases[] = {
      {FakePlatform::Mode::Live, 1080, 1920, "http://127.0.0.1:8080/app/version/dentist_phone"},
      {FakePlatform::Mode::Live, 1200, 1920, "http://127.0.0.1:8080/app/version/dentist_tablet"},
      {FakePlatform::Mode::Test, 1000, 1200, "http://127.0.0.1:8080/version/dentist_phone"},
      {FakePlatform::Mode::Fails, 1920, 1200, "http://127.0.0.1:8080/app/version/dentist_tablet"},
  };
  for (const Case& c : cases) {
    platform.mode = c.mode;
    rt.SetScreenSize(c.width, c.height);
    EXPECT_EQ(KySettingAppInfomation::GetPatcherUrl(), c.url);
    // The address is also left in the static member, for readers that do not call the getter.
    EXPECT_EQ(KySettingAppInfomation::patcherUrl, c.url);
  }
  // The exception is caught inside GetPatcherUrl and its text goes to the log, so a failing
  // platform does not stop the caller.
  EXPECT_TRUE(engine::Log::Contains("GetPatcherUrl: no answer"));
}

TEST_F(KitApplicationTest, ContentPathsAndTheirStoredRecords) {
  // The paths and the storage keys below are built from these two static names, so they are set
  // before the first call.
  KyListDataManager::activityName = "games";
  KyListDataManager::contentsName = "teeth";
  // The kind of resource comes last. The common path leaves out both names, the activity paths put
  // in "games", and the contents path adds "teeth" after it.
  EXPECT_EQ(KyListDataManager::GetResourceCommonBasePath("images"), "_common/images/");
  EXPECT_EQ(KyListDataManager::GetActivityResourceCommonBasePath("sounds"), "gamescenes/games/_common/sounds/");
  EXPECT_EQ(KyListDataManager::GetResourcePath("images"), "gamescenes/games/images/");
  EXPECT_EQ(KyListDataManager::GetResourceContentsPath("prefabs"), "gamescenes/games/teeth/prefabs/");
  EXPECT_EQ(KyListDataManager::GetCommonPopupPath("images"), "_common/_ui/popup/images/");

  EXPECT_TRUE(KyListDataManager::IsGameFirstRun());
  EXPECT_EQ(KyListDataManager::nContentsIndex(), 0);
  // Records that the first run has happened: it stores 1, and IsGameFirstRun is false from then
  // on.
  KyListDataManager::SetGameFirstRun();
  KyListDataManager::SetContentsIndex(4);
  KySceneNavigationContainer::Excute("teeth", 2);
  // A second call with the same name replaces the index, so 3 remains and not 2.
  KySceneNavigationContainer::Excute("teeth", 3);
  EXPECT_FALSE(KyListDataManager::IsGameFirstRun());
  EXPECT_EQ(KyListDataManager::nContentsIndex(), 4);
  EXPECT_EQ(KySceneNavigationContainer::Dictionary().at("teeth"), 3);

  // Saved at once, under the keys other builds of the kit read.
  engine::StoredSettings onDisk(engine::StoredSettings::FileIn(dir_.string()));
  // A second settings object that reads the file itself, so a value held only in memory would show
  // up as missing.
  onDisk.Load();
  // The key is made of the activity name, the content name and an ending, so renaming either one
  // loses the stored record.
  EXPECT_EQ(onDisk.GetInt("games_teeth_firstrun"), 1);
  EXPECT_EQ(onDisk.GetInt("games_teeth_index"), 4);
  EXPECT_EQ(onDisk.GetInt("SceneIndex_teeth"), 3);
  // The names and the dictionary are static and not covered by TearDown, so they are emptied for
  // the tests that follow.
  KyListDataManager::activityName.clear();
  KyListDataManager::contentsName.clear();
  KySceneNavigationContainer::Dictionary().clear();
}

}  // namespace
