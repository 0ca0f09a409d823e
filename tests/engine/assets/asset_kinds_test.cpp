/*
 * Checks that asset references written as resource paths in JSON turn into loaded assets, first in
 * a plain record and then in a prefab's component fields. Each test sets the shared resource roots
 * and installs the asset kinds before it parses, because parsing is what looks the paths up. A
 * path that leads nowhere therefore has to fail the parse, instead of leaving an empty reference
 * to be found later.
 */
#include "engine/assets/asset_kinds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/sound_clip.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/prefab/prefab.h"
#include "engine/prefab/type_registry.h"
#include "engine/render/texture.h"
#include "engine/resources/resources.h"
#include "engine/ui/image.h"

namespace {

struct Card {
  std::string title;
  engine::AssetRef<engine::Sprite> face;
  engine::AssetRef<engine::SoundClip> call;
  engine::AssetRef<engine::VideoClip> film;
};

}  // namespace

ENGINE_RECORD(Card) {
  type.Field("title", &Card::title).Field("face", &Card::face).Field("call", &Card::call).Field("film", &Card::film);
}

namespace {

TEST(AssetKindsTest, RecordsNameSpritesSoundsAndVideosByResourcePath) {
  engine::Log::SetEcho(false);
  namespace fs = std::filesystem;
  // The process id keeps two runs on one machine out of each other's directory.
  fs::path root = fs::temp_directory_path() / ("asset-kinds-" + std::to_string(::getpid()));
  fs::create_directories(root / "faces");
  fs::copy_file(fs::path(DENTIST_SOURCE_DIR) / "assets/demo/tooth.svg", root / "faces/tooth.svg",
                fs::copy_options::overwrite_existing);
  fs::create_directories(root / "calls");
  // Needs sox on the path. The single quotes keep a temporary path with spaces in one piece for
  // the shell.
  ASSERT_EQ(std::system(("sox -n -r 22050 -b 16 -c 1 '" + (root / "calls/hello.wav").string() +
                         "' synth 0.5 sine 440 2>/dev/null")
                            .c_str()),
            0);
  fs::create_directories(root / "films");
  std::ofstream(root / "films/intro.mp4") << "not decoded until played";

  engine::Resources::SetRoots({root.string()});
  engine::InstallEngineAssetKinds();
  // The paths carry no file endings: "faces/tooth" has to find tooth.svg and "calls/hello" has to
  // find hello.wav.
  auto r = engine::ParseRecord<Card>(
      R"({"record": "Card", "fields": {"title": "hi", "face": "faces/tooth", "call": "calls/hello", "film": "films/intro"}})",
      "card.json");
  ASSERT_TRUE(r.ok()) << r.error().message();
  // Refers into the parse result, so r has to outlive c.
  const Card& c = *r.value();
  ASSERT_TRUE(c.face);
  EXPECT_GT(c.face->size.x, 0);
  ASSERT_TRUE(c.call);
  EXPECT_NEAR(c.call->length(), 0.5, 0.01);
  ASSERT_TRUE(c.film);
  // Compared as paths, not strings, so a doubled separator makes no difference.
  EXPECT_EQ(fs::path(c.film->path), root / "films/intro.mp4");

  auto missing = engine::ParseRecord<Card>(R"({"record": "Card", "fields": {"face": "faces/none"}})", "bad.json");
  EXPECT_FALSE(missing.ok());
  fs::remove_all(root);
}

// A raw image's picture named in content (an erase mask's dirt): shown when
// the image wakes, at the picture's own size when asked, else at the size the
// content gives; a picture that isn't there is a fault of the document.
TEST(AssetKindsTest, ARawImageShowsThePictureContentNames) {
  engine::Log::SetEcho(false);
  engine::Runtime rt;
  engine::Resources::SetRoots({std::string(DENTIST_SOURCE_DIR) + "/assets"});
  engine::InstallEngineAssetKinds();
  // One picture is named with its ending and one without, and both have to resolve.
  auto p = engine::Prefab::Parse(R"({"prefab": 1, "root": {"name": "Masks", "children": [
      {"name": "Native", "rect": {"sizeDelta": [10, 10]},
       "components": [{"type": "RawImage", "fields": {"picture": "demo/tooth.svg", "pictureNativeSize": true}}]},
      {"name": "Given", "rect": {"sizeDelta": [10, 10]},
       "components": [{"type": "RawImage", "fields": {"picture": "demo/tooth"}}]}]}})",
                                 "masks.json");
  ASSERT_TRUE(p.ok()) << p.error().message();
  // No frame is stepped before the checks, so the textures must already be set when Instantiate
  // returns.
  engine::SceneObject* masks = p.value()->Instantiate();
  auto* native = masks->FindPath("Native")->Get<engine::RawImage>();
  auto* given = masks->FindPath("Given")->Get<engine::RawImage>();
  ASSERT_TRUE(native->picture);
  ASSERT_TRUE(native->texture);
  EXPECT_EQ(native->texture, native->picture->texture);
  EXPECT_EQ(native->rect().sizeDelta(), glm::vec2(native->texture->size()));
  // The content asks for 10 by 10, so a wider texture shows that the native size really replaced
  // it.
  EXPECT_GT(native->texture->width(), 10);
  EXPECT_EQ(given->texture, given->picture->texture);
  EXPECT_EQ(given->rect().sizeDelta(), glm::vec2(10, 10));

  auto missing = engine::Prefab::Parse(
      R"({"prefab": 1, "root": {"name": "Mask", "components": [{"type": "RawImage", "fields": {"picture": "demo/none"}}]}})",
      "missing.json");
  ASSERT_FALSE(missing.ok());
  // The message has to name the field at fault, so an author can find it.
  EXPECT_NE(missing.error().message().find("picture"), std::string::npos) << missing.error().message();
}

}  // namespace
