/*
 * Tests the audio manager against a recording backend, which notes what was played, on which
 * channel and at what volume, instead of making sound. Most cases start from the Sound fixture,
 * which opens a fresh settings folder, fills in the manager's channels and clips, and then lets it
 * wake. With automatic finishing off, a channel stays busy until a test calls FinishAll.
 */
#include "ui/audio_manager.h"

#include <gtest/gtest.h>

#include "platform/settings.h"
#include "platform/temp_folder.h"
#include "support/harness.h"

namespace {

struct Sound {
  // Declared before the world, so the folder outlives it.
  platform::TempFolder dir;
  testing_support::TestWorld tw;
  AudioManager* audio = nullptr;
  engine::RecordingAudioBackend* rec = nullptr;

  explicit Sound(int channels = 4) {
    platform::Settings::Open(dir.str());
    rec = tw.world().GetSystem<engine::AudioSystem>().recorder();
    rec->autoFinish = false;  // the test ends sounds itself
    tw.world().BeginAwakeBatch();  // fields are set before the manager wakes, as in a scene
    auto* go = tw.world().CreateGameObject("Audio");
    audio = go->AddComponent<AudioManager>();
    audio->channels = channels;
    audio->bgmClips = AudioManager::LoadBgmClips();
    audio->sfxClips = AudioManager::LoadSfxClips();
    tw.world().EndAwakeBatch();
  }
  // Translates an index into sfxPlayers to the backend's channel number, which is what the
  // recorded plays carry.
  int Channel(int i) const { return audio->sfxPlayers[i]->channel(); }
};

TEST(AudioManager, EffectsCycleThroughFreeChannelsAndDropWhenAllAreBusy) {
  Sound s;
  ASSERT_EQ(AudioManager::instance.get(), s.audio);
  for (int i = 0; i < 5; ++i) s.audio->PlaySFX(SFX::MonsterHit);
  int plays = 0;
  for (auto& p : s.rec->played())
    if (p.clip == "MonsterHit") ++plays;
  EXPECT_EQ(plays, 4);  // the fifth found every channel busy
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(s.audio->sfxPlayers[i]->isPlaying());
  // The four accepted effects took players 0 to 3, and the dropped fifth left the index on 3.
  EXPECT_EQ(s.audio->channelIndex, 3);

  // Channel 2 used last, 2 and 3 busy: the next effect takes channel 0.
  s.rec->FinishAll();
  s.audio->channelIndex = 2;
  // The search starts at the last used channel itself, not the one after it: 2 is free again and
  // is taken, the next effect moves on to 3, and the third wraps round to 0.
  s.audio->PlaySFX(SFX::Select);
  s.audio->PlaySFX(SFX::Select);  // 2 busy now -> 3
  EXPECT_EQ(s.audio->channelIndex, 3);
  s.audio->PlaySFX(SFX::Open);
  EXPECT_EQ(s.audio->channelIndex, 0);
  EXPECT_EQ(s.rec->played().back().clip, "Open");
  EXPECT_EQ(s.rec->played().back().channel, s.Channel(0));
}

TEST(AudioManager, VolumesApplyAtOnceAndMusicRestarts) {
  Sound s;
  s.audio->PlayBGM(BGM::Town);
  s.audio->PlaySFX(SFX::Heal);
  s.audio->ChangeSfxVolume(0);
  // The volume is read on all effect channels, including those that have not played anything.
  for (auto* p : s.audio->sfxPlayers) EXPECT_FLOAT_EQ(s.rec->Volume(p->channel()), 0.0f);
  s.audio->ChangeBgmVolume(0.5f);
  EXPECT_FLOAT_EQ(s.rec->Volume(s.audio->bgmPlayer->channel()), 0.5f);

  // Music that goes on playing and music that restarts look alike, so the restart is proved by one
  // more recorded play.
  size_t before = s.rec->played().size();
  s.audio->PlayBGM(BGM::Town);  // already playing: starts again
  ASSERT_EQ(s.rec->played().size(), before + 1);
  EXPECT_EQ(s.rec->played().back().clip, "Town");
  EXPECT_TRUE(s.rec->played().back().loop);
}

TEST(AudioManager, StoredVolumesAreReadFromTheSettingsWhateverCreatedFirst) {
  platform::TempFolder dir;
  platform::Settings::Open(dir.str());
  // A decimal comma must read like a decimal point, so this gives 0.25.
  platform::Settings::Instance().SetString("BgmVolume", "0,25");
  platform::Settings::Instance().SetString("SfxVolume", "0.75");
  testing_support::TestWorld tw;
  // The settings are written before the manager exists, because this case checks what it picks up
  // on waking.
  auto* audio = tw.world().CreateGameObject("Audio")->AddComponent<AudioManager>();
  EXPECT_FLOAT_EQ(audio->bgmVolume, 0.25f);
  EXPECT_FLOAT_EQ(audio->sfxVolume, 0.75f);
}

TEST(AudioManager, ReleasedSliderConfirmsWithSuccess) {
  Sound s;
  auto* slider = s.tw.world().CreateGameObject("Slider")->AddComponent<SliderSFX>();
  engine::PointerEventData e;
  // The handler is called directly; no layout or pointer is involved.
  slider->OnPointerUp(e);
  EXPECT_TRUE(s.tw.Logged("Slider released!"));
  ASSERT_FALSE(s.rec->played().empty());
  EXPECT_EQ(s.rec->played().back().clip, "Success");
}

TEST(AudioManager, EveryClipOfThePackLoads) {
  for (auto& c : AudioManager::LoadBgmClips()) EXPECT_TRUE(c);
  auto sfx = AudioManager::LoadSfxClips();
  ASSERT_EQ(sfx.size(), 26u);
  // The clips are in the order of the SFX enum, so the index names the clip that failed to load.
  for (size_t i = 0; i < sfx.size(); ++i) EXPECT_TRUE(sfx[i]) << kEnumNames<SFX>[i];
  EXPECT_EQ(kEnumNames<SFX>.front(), "PlayerAttack");
  EXPECT_EQ(kEnumNames<SFX>.back(), "Fail");
}

}  // namespace
