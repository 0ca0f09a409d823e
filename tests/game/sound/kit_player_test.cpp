// The app kit's pooled sound player.
#include "game/sound/audio_resource_manager.h"
#include "sound_fixture.h"

namespace sound_test {
namespace {

using kytheon::util::AudioResourceManager;
using kytheon::util::AudioSourceContainer;

// Plays clips through the kit's sound player, which draws its sources from a pool that exists only
// once a frame has run after the player was made. A source is taken for a sound and handed out
// again after the clip has played through, while looping music keeps its source until StopBGM
// takes the clip off. SetUp stores the same clip for English and Korean, so the path that starts
// tells which language was chosen.
class KitPlayerTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    Put("_common/sounds/res-en/btn", 0.3);
    Put("_common/sounds/res-ko/btn", 0.3);
    player = AudioResourceManager::Instance();
    ASSERT_NE(player, nullptr);
  }
  AudioSourceContainer* pool() const { return player->m_audioSourceContainer.get(); }
  AudioResourceManager* player = nullptr;
};

TEST_F(KitPlayerTest, WithoutAPoolNothingPlays) {
  EXPECT_EQ(player->PlaySound("_common/sounds/btn", 0.7f), nullptr) << "the pool is made when the player starts";
  EXPECT_EQ(engine::Log::Count("[Exception] Audio source container is null"), 1);
}

TEST_F(KitPlayerTest, SoundsTakeFreePooledSourcesAndGiveThemBackWhenPlayedThrough) {
  frames.Frame();
  ASSERT_NE(pool(), nullptr);
  EXPECT_EQ(pool()->object()->name(), "AudioSourceContainer");
  EXPECT_EQ(pool()->object()->parent(), player->object());

  engine::Application::SetSystemLanguage(engine::SystemLanguage::Korean);
  engine::SoundSource* a = player->PlaySound("_common/sounds/btn", 0.7f);
  ASSERT_NE(a, nullptr);
  EXPECT_FLOAT_EQ(a->volume(), 0.7f);
  EXPECT_FALSE(a->loop());
  ASSERT_EQ(rec.starts().size(), 1u);
  EXPECT_EQ(fs::path(rec.starts()[0].path), root / "_common/sounds/res-ko/btn.wav") << "the device's language copy";

  // No frame has run since the first sound, so its source is still playing and the pool has to
  // grow to two.
  engine::SoundSource* b = player->PlaySound("_common/sounds/btn", 0.7f);
  EXPECT_NE(a, b) << "a busy source is not handed out";
  EXPECT_EQ(pool()->GetAllAudioSoucre().size(), 2u);

  Run(0.5);  // both played through; the refresh frees them
  // Both sources are free, and the pool gives out the first one rather than growing.
  EXPECT_EQ(player->PlaySound("_common/sounds/btn", 1.f), a);
  EXPECT_EQ(pool()->GetAllAudioSoucre().size(), 2u);

  EXPECT_EQ(player->PlaySound(engine::SoundClipPtr(), 1.f), nullptr) << "no clip, nothing";
  EXPECT_EQ(player->PlaySound("_common/sounds/missing", 1.f), nullptr);
}

TEST_F(KitPlayerTest, MusicKeepsOnePooledSourceUntilStopped) {
  frames.Frame();
  player->PlayBGM("_common/sounds/btn", 0.4f);
  engine::SoundSource* music = player->m_bgmAudioSource.get();
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->loop());
  Run(1);
  EXPECT_TRUE(music->isPlaying()) << "a looping source stays busy";
  EXPECT_NE(player->PlaySound("_common/sounds/btn", 1.f), music);

  player->PauseBGM();
  EXPECT_FALSE(music->isPlaying());
  player->ResumeBGM();
  EXPECT_TRUE(music->isPlaying());

  player->StopBGM();
  EXPECT_EQ(music->clip(), nullptr);
  frames.Frame();
  // Half a second also lets the 0.3 s sound started beside the music end, so two sources are free
  // and the first one, the music's, is handed out.
  Run(0.5);
  EXPECT_EQ(player->PlaySound("_common/sounds/btn", 1.f), music) << "free again once its clip is off";
}

}  // namespace
}  // namespace sound_test
