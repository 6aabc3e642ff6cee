#pragma once
#include <vector>

#include "data/enums.h"
#include "engine/audio/audio.h"
#include "engine/signal.h"
#include "engine/ui/event_system.h"

// Sound effects, each the index of its clip. The order is ours to fix (only the
// first and the last are given): the actors' sounds, the magic elements, the
// interface sounds, then the sounds no operation plays yet.
QM_ENUM(SFX, PlayerAttack, PlayerHit, PlayerDead, MonsterAttack, MonsterDead, MonsterHit, FireCast, FireImpact,
        IceCast, IceImpact, LightningCast, LightningImpact, WindCast, WindImpact, Buff, Heal, Select, Open, Success,
        EarthCast, EarthImpact, WaterCast, WaterImpact, Curse, DropGold, Fail);

// The scene's music and sound effects: one looping music source and a fixed
// pool of effect channels.
class AudioManager : public engine::Component {
 public:
  using BGM = ::BGM;
  using SFX = ::SFX;

  // The scene's manager, set when it is created; read directly, never searched.
  static engine::Ref<AudioManager> instance;

  std::vector<engine::AudioClipPtr> bgmClips;  // index = BGM value
  float bgmVolume = 1;
  engine::AudioSource* bgmPlayer = nullptr;
  std::vector<engine::AudioClipPtr> sfxClips;  // index = SFX value
  float sfxVolume = 1;
  int channels = 8;
  std::vector<engine::AudioSource*> sfxPlayers;
  int channelIndex = 0;
  // Every effect asked for, before a channel is looked for (a busy pool drops
  // the sound, not the request).
  engine::Signal<SFX> sfxRequested;

  void Awake() override;
  void OnDestroy() override;

  void PlayBGM(BGM bgm);
  void PlaySFX(SFX sfx);
  void ChangeBgmVolume(float volume);
  void ChangeSfxVolume(float volume);

  // The clips of the sample pack, in enumeration order (assets/sounds).
  static std::vector<engine::AudioClipPtr> LoadBgmClips();
  static std::vector<engine::AudioClipPtr> LoadSfxClips();
  // Plays through the current manager when there is one (many callers run in
  // scenes or tests without sound).
  static void Play(SFX sfx);
};

// On a volume slider: a short confirmation sound when the slider is let go.
class SliderSFX : public engine::Component, public engine::IPointerUpHandler {
 public:
  void OnPointerUp(engine::PointerEventData& e) override;
};
