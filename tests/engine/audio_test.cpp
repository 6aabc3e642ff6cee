/*
 * Builds tiny sound files in a temporary asset folder and checks how clips load and how
 * AudioSource components play them. Nothing is heard: the test world's audio backend records each
 * start and tracks what is still playing as game time is stepped. The fixture writes the files and
 * redirects the asset root, tests create sources through it, and the recorder is then asked for
 * history, volume and running clips.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/assets.h"
#include "engine/audio/audio.h"
#include "support/harness.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Writes the low byte first, as RIFF and Ogg need, whatever the host's byte order: 22050 is 0x5622
// and becomes 22 56 00 00.
void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void Put16(std::string& s, uint16_t v) {
  s.push_back(static_cast<char>(v & 0xff));
  s.push_back(static_cast<char>(v >> 8));
}

// 16-bit mono PCM of the given length, with a chunk before the format to skip.
std::string Wav(float seconds, uint32_t rate = 22050) {
  // The cast cuts to whole samples before doubling, so the byte count stays even. 0.25 s at 22050
  // Hz gives 5512 samples and 11024 bytes, a hair under 0.25 s, which the length check tolerates.
  uint32_t bytes = static_cast<uint32_t>(seconds * rate) * 2;
  std::string s = "RIFF";
  // Counts what follows this field: "WAVE" (4), the LIST chunk (8 + 4), the format chunk (8 + 16),
  // the data header (8) and the samples. For 11024 bytes of samples that is 11072.
  Put32(s, 4 + 12 + 8 + 16 + 8 + bytes);
  s += "WAVE";
  s += "LIST";
  Put32(s, 4);
  s += "INFO";
  s += "fmt ";
  Put32(s, 16);
  Put16(s, 1);
  Put16(s, 1);
  Put32(s, rate);
  Put32(s, rate * 2);
  Put16(s, 2);
  Put16(s, 16);
  s += "data";
  Put32(s, bytes);
  s.append(bytes, '\0');
  return s;
}

// An Ogg stream reduced to what tells its length: the Vorbis identification
// header and a last page carrying the final sample position.
std::string Ogg(uint64_t samples, uint32_t rate) {
  // Builds one page. An empty packet marks the last page of the stream, any other the first. The
  // size is written as a single segment byte, so a packet must stay under 255 bytes; the
  // identification header has 30. The twelve zero bytes cover serial number, sequence number and
  // checksum.
  auto page = [](uint64_t granule, const std::string& packet) {
    std::string p = "OggS";
    p.push_back(0);
    p.push_back(packet.empty() ? 4 : 2);
    for (int i = 0; i < 8; ++i) p.push_back(static_cast<char>((granule >> (8 * i)) & 0xff));
    p.append(12, '\0');
    p.push_back(packet.empty() ? 0 : 1);
    if (!packet.empty()) p.push_back(static_cast<char>(packet.size()));
    return p + packet;
  };
  std::string id = "\x01vorbis";
  Put32(id, 0);
  id.push_back(1);
  Put32(id, rate);
  id.append(12, '\0');
  id.push_back(static_cast<char>(0xb8));
  id.push_back(1);
  // The filler keeps the last page from directly following the first, so a reader has to search
  // for it. The length is its position over the rate: 132300 / 44100 = 3 s.
  return page(0, id) + std::string(300, 'x') + page(samples, "");
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedRoot = Assets::Root();
    root = std::filesystem::temp_directory_path() / ("qm_audio_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "sounds");
    auto write = [this](const std::string& name, const std::string& bytes) {
      std::ofstream(root / "sounds" / name, std::ios::binary) << bytes;
    };
    write("Select.wav", Wav(0.25f));
    write("Theme.ogg", Ogg(3 * 44100, 44100));
    write("Both.wav", Wav(1));
    write("Both.ogg", Ogg(44100, 44100));
    Assets::SetRoot(root.string());
    // Tests reuse the same clip paths, so clips cached under an earlier root must go.
    AudioClips::ClearCache();
  }
  void TearDown() override {
    AudioClips::ClearCache();
    Assets::SetRoot(savedRoot);
    std::filesystem::remove_all(root);
  }
  // The batch holds Awake back until clip and playOnAwake are set. Without it Awake would run
  // inside AddComponent, too early to see either.
  AudioSource* Source(const std::string& name, const std::string& clip, bool playOnAwake = false) {
    World& w = tw.world();
    w.BeginAwakeBatch();
    auto* s = w.CreateGameObject(name)->AddComponent<AudioSource>();
    s->clip = AudioClips::Load(clip);
    s->playOnAwake = playOnAwake;
    w.EndAwakeBatch();
    return s;
  }
  RecordingAudioBackend& rec() { return *tw.world().GetSystem<AudioSystem>().recorder(); }

  std::string savedRoot;
  std::filesystem::path root;
  TestWorld tw;
};

// Paths are relative to the asset root. Without an extension the .wav is preferred when both
// exist; with one, exactly that file is taken.
TEST_F(AudioTest, ClipsLoadByPathWithTheirLength) {
  struct Case {
    const char* path;
    const char* file;  // empty: no clip
    float length;
  };
  std::vector<Case> cases = {
      {"sounds/Select", "Select.wav", 0.25f}, {"sounds/Theme", "Theme.ogg", 3.f},
      {"sounds/Both", "Both.wav", 1.f},       {"sounds/Both.ogg", "Both.ogg", 1.f},
      {"sounds/Missing", "", 0},              {"Select", "", 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto clip = AudioClips::Load(c.path);
    if (!*c.file) {
      EXPECT_EQ(clip, nullptr);
      continue;
    }
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(std::filesystem::path(clip->file).filename(), c.file);
    EXPECT_NEAR(clip->length, c.length, 1e-3f);
  }
  EXPECT_EQ(AudioClips::Load("sounds/Select"), AudioClips::Load("sounds/Select")) << "cached";
}

TEST_F(AudioTest, RecorderKeepsWhatPlayedAndWhatStillPlays) {
  auto* music = Source("BgmPlayer", "sounds/Theme");
  music->loop = true;
  music->SetVolume(0.5f);
  auto* sfx = Source("SfxPlayer", "sounds/Select");
  EXPECT_NE(music->channel(), sfx->channel()) << "one channel per source";
  EXPECT_TRUE(rec().played().empty()) << "nothing plays on its own";

  music->Play();
  sfx->Play();
  EXPECT_TRUE(music->isPlaying());
  EXPECT_TRUE(sfx->isPlaying());
  ASSERT_EQ(rec().played().size(), 2u);
  EXPECT_EQ(rec().played()[0].clip, "Theme");
  EXPECT_EQ(rec().played()[0].label, "BgmPlayer");
  EXPECT_TRUE(rec().played()[0].loop);
  EXPECT_FLOAT_EQ(rec().played()[0].volume, 0.5f);

  music->SetVolume(0);  // reaches the playing sound at once
  EXPECT_FLOAT_EQ(rec().Volume(music->channel()), 0.f);

  // 0.2 s is within the 0.25 s clip and 0.3 s is past it.
  tw.StepSeconds(0.2);
  EXPECT_TRUE(sfx->isPlaying());
  tw.StepSeconds(0.1);
  EXPECT_FALSE(sfx->isPlaying()) << "the effect ran its 0.25 s";
  tw.StepSeconds(5);
  EXPECT_TRUE(music->isPlaying()) << "looping music plays on";
  EXPECT_EQ(rec().PlayingClips(), (std::vector<std::string>{"Theme"}));

  sfx->Play();
  rec().Finish(sfx->channel());  // a test may end a sound itself
  EXPECT_FALSE(sfx->isPlaying());
  music->Play();  // from the start again
  // The history only grows: two starts at first, then one more for each source. Restarting music
  // that is still playing counts as well.
  EXPECT_EQ(rec().played().size(), 4u);
  EXPECT_TRUE(music->isPlaying());
  music->Stop();
  EXPECT_FALSE(music->isPlaying());
}

TEST_F(AudioTest, SourcesStopWithTheirObjectAndFreeTheirChannel) {
  auto* a = Source("A", "sounds/Theme", /*playOnAwake=*/true);
  auto* b = Source("B", "sounds/Theme");
  EXPECT_TRUE(a->isPlaying()) << "played when it woke";
  EXPECT_FALSE(b->isPlaying());
  a->gameObject()->SetActive(false);
  EXPECT_FALSE(a->isPlaying());
  a->Play();
  EXPECT_FALSE(a->isPlaying()) << "a switched-off source stays silent";
  a->gameObject()->SetActive(true);
  EXPECT_TRUE(a->isPlaying()) << "play on awake plays again when switched back on";
  // Read before Destroy, since the source is gone after the step.
  int freed = a->channel();
  Destroy(a->gameObject());
  tw.Step();
  auto* c = Source("C", "sounds/Select");
  EXPECT_EQ(c->channel(), freed);
  c->Play();
  EXPECT_EQ(rec().played().back().label, "C");
}

}  // namespace
