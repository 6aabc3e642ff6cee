#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/world.h"

namespace engine {

// A sound file under assets/ (WAV or OGG), loaded by resource path.
struct AudioClip {
  std::string name;  // file name without extension
  std::string path;  // resource path it was loaded by
  std::string file;  // file on disk
  float length = 0;  // seconds; 0 when the header could not be read
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

struct AudioClips {
  // "sounds/sfx/Select" finds Select.wav or Select.ogg; null (and a warning) when missing.
  static AudioClipPtr Load(const std::string& path);
  static void ClearCache();
};

// What plays sounds: one channel per source.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual int OpenChannel() = 0;
  virtual void CloseChannel(int channel) = 0;
  // label: who asked (the source's object), kept by the recording backend.
  virtual void Play(int channel, const AudioClip& clip, bool loop, float volume, const std::string& label) = 0;
  virtual void Stop(int channel) = 0;
  virtual void SetVolume(int channel, float volume) = 0;
  virtual bool IsPlaying(int channel) const = 0;
  // Once a frame, with the real time in seconds.
  virtual void Update(double now) {}
};

// The headless backend: plays nothing, remembers everything. A one-shot sound
// ends once its clip's length of real time has passed (unless autoFinish is
// off) or when a test finishes it; a looping one plays until stopped.
class RecordingAudioBackend : public AudioBackend {
 public:
  struct Played {
    int channel;
    std::string clip;   // clip name
    std::string label;  // the source's object name
    bool loop;
    float volume;
    double at;  // real time
  };
  bool autoFinish = true;
  std::function<double()> clock;  // real time for the log; Update's time when unset

  int OpenChannel() override;
  void CloseChannel(int channel) override;
  void Play(int channel, const AudioClip& clip, bool loop, float volume, const std::string& label) override;
  void Stop(int channel) override;
  void SetVolume(int channel, float volume) override;
  bool IsPlaying(int channel) const override;
  void Update(double now) override;

  const std::vector<Played>& played() const { return played_; }
  void ClearLog() { played_.clear(); }
  // Ends the sound on a channel (as if it had run out).
  void Finish(int channel);
  void FinishAll();
  float Volume(int channel) const;
  std::vector<std::string> PlayingClips() const;  // by channel

 private:
  struct Channel {
    bool open = false;
    bool playing = false;
    bool loop = false;
    float volume = 1;
    double endsAt = 0;  // 0: no known end
    std::string clip;
  };
  std::vector<Channel> channels_;
  std::vector<Played> played_;
  double now_ = 0;
};

// The audio of one world: the shared mixer device once InitAudio opened it,
// otherwise a recording backend of its own.
class AudioSystem : public EngineSystem {
 public:
  AudioSystem();
  AudioBackend& backend() { return *backend_; }
  RecordingAudioBackend* recorder() { return recorder_; }
  void EndFrame() override;

 private:
  std::shared_ptr<AudioBackend> backend_;
  RecordingAudioBackend* recorder_ = nullptr;
};

// Plays a clip on its own mixer channel.
class AudioSource : public Component {
 public:
  AudioClipPtr clip;
  bool loop = false;
  bool playOnAwake = true;  // plays the clip when switched on; code that starts its own sounds turns it off

  float volume() const { return volume_; }
  // 0..1; also changes a sound that is playing.
  void SetVolume(float v);
  // From the start, also when already playing.
  void Play();
  void Stop();
  bool isPlaying() const;
  int channel() const { return channel_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  AudioBackend* Backend() const;
  float volume_ = 1;
  int channel_ = -1;
};

// Opens the sound device through SDL_mixer; headless runs keep the recording
// backend and never touch a device. ShutdownAudio halts and closes it.
bool InitAudio(bool headless);
void ShutdownAudio();

}  // namespace engine
