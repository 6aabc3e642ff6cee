#include "ui/audio_manager.h"

#include "data/database_manager.h"
#include "engine/log.h"
#include "engine/world.h"
#include "platform/settings.h"

engine::Ref<AudioManager> AudioManager::instance;

namespace {
// Read from the stored settings directly, so it does not matter whether the
// data manager of the scene was created before this object.
float StoredVolume(const char* key) {
  auto& s = platform::Settings::Instance();
  if (!s.HasKey(key)) return 1.0f;
  return ParseStoredFraction(s.GetString(key)).value_or(1.0f);
}
}  // namespace

std::vector<engine::AudioClipPtr> AudioManager::LoadBgmClips() {
  std::vector<engine::AudioClipPtr> clips;
  for (auto name : kEnumNames<BGM>) clips.push_back(engine::AudioClips::Load("sounds/bgm/" + std::string(name)));
  return clips;
}

std::vector<engine::AudioClipPtr> AudioManager::LoadSfxClips() {
  std::vector<engine::AudioClipPtr> clips;
  for (auto name : kEnumNames<SFX>) clips.push_back(engine::AudioClips::Load("sounds/sfx/" + std::string(name)));
  return clips;
}

void AudioManager::Awake() {
  instance = this;
  bgmVolume = StoredVolume("BgmVolume");
  sfxVolume = StoredVolume("SfxVolume");

  auto& world = engine::World::Current();
  auto* bgmObject = world.CreateGameObject("BgmPlayer", transform());
  bgmPlayer = bgmObject->AddComponent<engine::AudioSource>();
  bgmPlayer->playOnAwake = false;
  bgmPlayer->loop = true;
  bgmPlayer->SetVolume(bgmVolume);
  if (!bgmClips.empty()) bgmPlayer->clip = bgmClips[0];

  auto* sfxObject = world.CreateGameObject("SfxPlayer", transform());
  sfxPlayers.clear();
  for (int i = 0; i < channels; ++i) {
    auto* source = sfxObject->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->SetVolume(sfxVolume);
    sfxPlayers.push_back(source);
  }
}

void AudioManager::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

void AudioManager::PlayBGM(BGM bgm) {
  auto i = static_cast<size_t>(bgm);
  if (!bgmPlayer || i >= bgmClips.size() || !bgmClips[i]) return;
  bgmPlayer->clip = bgmClips[i];
  bgmPlayer->Play();  // from the start, also when this clip was already playing
}

void AudioManager::PlaySFX(SFX sfx) {
  sfxRequested.Invoke(sfx);
  auto i = static_cast<size_t>(sfx);
  int n = static_cast<int>(sfxPlayers.size());
  if (i >= sfxClips.size() || !sfxClips[i] || n == 0) return;
  // Start at the channel used last: it is busy, so new effects cycle through the pool.
  for (int k = 0; k < n; ++k) {
    int c = (k + channelIndex) % n;
    if (sfxPlayers[c]->isPlaying()) continue;
    sfxPlayers[c]->clip = sfxClips[i];
    sfxPlayers[c]->Play();
    channelIndex = c;
    return;
  }
  // Every channel busy: the effect is dropped.
}

void AudioManager::ChangeBgmVolume(float volume) {
  bgmVolume = volume;
  if (bgmPlayer) bgmPlayer->SetVolume(volume);
}

void AudioManager::ChangeSfxVolume(float volume) {
  sfxVolume = volume;
  for (auto* p : sfxPlayers) p->SetVolume(volume);
}

void AudioManager::Play(SFX sfx) {
  if (auto* m = instance.get()) m->PlaySFX(sfx);
}

void SliderSFX::OnPointerUp(engine::PointerEventData&) {
  engine::Log::Info("Slider released!");
  AudioManager::Play(SFX::Success);
}
