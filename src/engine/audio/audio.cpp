/*
 * Loads sound clips, working out their length from the file's own bytes, and plays them through
 * one of two backends. AudioSystem picks its backend when constructed: the mixer device if
 * InitAudio has already opened it, otherwise a recorder, so InitAudio has to come first. An
 * AudioSource holds one channel number and passes it along with its calls to that backend. It
 * opens the channel in Awake, or in Play if it has none, and gives it back in OnDestroy.
 */
#include "engine/audio/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/asset_cache.h"
#include "engine/assets.h"
#include "engine/log.h"

namespace engine {
namespace {

// Little-endian on any host. The cast keeps a top byte of 128 or more from being shifted into an
// int's sign bit.
uint32_t Le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }

// Seconds of sound from a RIFF/WAVE header: data bytes over bytes per second.
float WavLength(std::ifstream& in) {
  unsigned char riff[12];
  if (!in.read(reinterpret_cast<char*>(riff), 12) || std::memcmp(riff, "RIFF", 4) || std::memcmp(riff + 8, "WAVE", 4))
    return 0;
  uint32_t byteRate = 0;
  unsigned char hdr[8];
  while (in.read(reinterpret_cast<char*>(hdr), 8)) {
    uint32_t size = Le32(hdr + 4);
    if (!std::memcmp(hdr, "fmt ", 4)) {
      unsigned char fmt[16];
      if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) return 0;
      byteRate = Le32(fmt + 8);
      // Chunks are padded to an even length. Of an 18-byte fmt chunk, 16 bytes are read above and
      // 2 skipped here.
      in.seekg(size - 16 + (size & 1), std::ios::cur);
    } else if (!std::memcmp(hdr, "data", 4)) {
      // 88200 data bytes at 176400 bytes a second give 0.5 s. A data chunk met before fmt gives 0.
      return byteRate ? static_cast<float>(size) / static_cast<float>(byteRate) : 0.f;
    } else {
      in.seekg(size + (size & 1), std::ios::cur);
    }
  }
  return 0;
}

// Seconds of an Ogg Vorbis stream: the last page's granule position over the sample rate.
float OggLength(std::ifstream& in) {
  in.seekg(0, std::ios::end);
  std::streamoff size = in.tellg();
  std::vector<unsigned char> head(static_cast<size_t>(std::min<std::streamoff>(size, 4096)));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()))) return 0;
  uint32_t rate = 0;
  // The identification header is a byte of 1, "vorbis", 4 version bytes and a channel count, which
  // puts the rate at offset 12. The bound i + 16 keeps its four bytes inside the buffer.
  for (size_t i = 0; i + 16 <= head.size(); ++i)
    if (head[i] == 1 && !std::memcmp(&head[i + 1], "vorbis", 6)) {
      rate = Le32(&head[i + 12]);
      break;
    }
  if (!rate) return 0;
  // An Ogg page is at most 65307 bytes, so this much tail reaches back to the start of a page that
  // ends the file.
  std::streamoff tailSize = std::min<std::streamoff>(size, 65536);
  std::vector<unsigned char> tail(static_cast<size_t>(tailSize));
  in.clear();
  in.seekg(size - tailSize);
  if (!in.read(reinterpret_cast<char*>(tail.data()), tailSize)) return 0;
  // Walks backwards, so the first match is the last page. Starting short of the end keeps the
  // granule's bytes, 6 to 13 past the match, inside the buffer. A granule of 132300 at 44100 Hz
  // gives 3 s.
  for (size_t i = tail.size() >= 14 ? tail.size() - 14 : 0; i-- > 0;)
    if (!std::memcmp(&tail[i], "OggS", 4)) {
      uint64_t granule = 0;
      for (int b = 7; b >= 0; --b) granule = (granule << 8) | tail[i + 6 + b];
      return static_cast<float>(static_cast<double>(granule) / rate);
    }
  return 0;
}

AudioClipPtr LoadClip(const std::string& path) {
  std::string file;
  std::error_code ec;
  std::string ext = std::filesystem::path(path).extension().string();
  // A path that already names .wav or .ogg is taken as it is. With any other ending both are
  // appended in turn, WAV first, so "step.v2" tries "step.v2.wav".
  if (ext == ".wav" || ext == ".ogg") {
    if (std::filesystem::is_regular_file(Assets::PathFor(path, ""), ec)) file = Assets::PathFor(path, "");
  } else {
    for (const char* e : {".wav", ".ogg"})
      if (std::filesystem::is_regular_file(Assets::PathFor(path, e), ec)) {
        file = Assets::PathFor(path, e);
        break;
      }
  }
  // The cache keeps this null, so later requests for the path get it without another search or
  // warning until ClearCache().
  if (file.empty()) {
    Log::Warning("No sound at {}", path);
    return nullptr;
  }
  auto c = std::make_shared<AudioClip>();
  c->name = std::filesystem::path(file).stem().string();
  c->path = path;
  c->file = file;
  std::ifstream in(file, std::ios::binary);
  c->length = std::filesystem::path(file).extension() == ".ogg" ? OggLength(in) : WavLength(in);
  return c;
}

AssetCache<AudioClip>& ClipCache() {
  static AssetCache<AudioClip> cache(LoadClip);
  return cache;
}

}  // namespace

AudioClipPtr AudioClips::Load(const std::string& path) { return ClipCache().Get(path); }

void AudioClips::ClearCache() { ClipCache().Clear(); }

// ---- recording backend ----

int RecordingAudioBackend::OpenChannel() {
  for (size_t i = 0; i < channels_.size(); ++i)
    if (!channels_[i].open) {
      channels_[i] = Channel{};
      channels_[i].open = true;
      return static_cast<int>(i);
    }
  channels_.push_back(Channel{});
  channels_.back().open = true;
  return static_cast<int>(channels_.size() - 1);
}

// Resets the slot but leaves it in the vector, since channel numbers are indexes that other
// sources still hold.
void RecordingAudioBackend::CloseChannel(int ch) {
  if (ch >= 0 && ch < static_cast<int>(channels_.size())) channels_[ch] = Channel{};
}

void RecordingAudioBackend::Play(int ch, const AudioClip& clip, bool loop, float volume, const std::string& label) {
  if (ch < 0 || ch >= static_cast<int>(channels_.size())) return;
  // now_ is otherwise set by Update() at the end of a frame, so a sound started mid-frame takes a
  // fresh time here.
  if (clock) now_ = clock();
  Channel& c = channels_[ch];
  c.playing = true;
  c.loop = loop;
  c.volume = volume;
  c.clip = clip.name;
  // Zero marks a sound that Update() won't end by itself: a loop, or a clip of unknown length. A
  // 0.5 s one-shot begun at 1000 ends at 1000.5.
  c.endsAt = (!loop && clip.length > 0) ? now_ + clip.length : 0;
  played_.push_back({ch, clip.name, label, loop, volume, now_});
}

void RecordingAudioBackend::Stop(int ch) { Finish(ch); }

void RecordingAudioBackend::SetVolume(int ch, float volume) {
  if (ch >= 0 && ch < static_cast<int>(channels_.size())) channels_[ch].volume = volume;
}

bool RecordingAudioBackend::IsPlaying(int ch) const {
  return ch >= 0 && ch < static_cast<int>(channels_.size()) && channels_[ch].playing;
}

void RecordingAudioBackend::Update(double now) {
  now_ = now;
  if (!autoFinish) return;
  // The tolerance ends a sound on the expected frame when summed frame times fall a hair short.
  for (auto& c : channels_)
    if (c.playing && c.endsAt > 0 && now + 1e-9 >= c.endsAt) c.playing = false;
}

void RecordingAudioBackend::Finish(int ch) {
  if (ch >= 0 && ch < static_cast<int>(channels_.size())) channels_[ch].playing = false;
}

void RecordingAudioBackend::FinishAll() {
  for (auto& c : channels_) c.playing = false;
}

float RecordingAudioBackend::Volume(int ch) const {
  return ch >= 0 && ch < static_cast<int>(channels_.size()) ? channels_[ch].volume : 0.f;
}

std::vector<std::string> RecordingAudioBackend::PlayingClips() const {
  std::vector<std::string> out;
  for (auto& c : channels_)
    if (c.playing) out.push_back(c.clip);
  return out;
}

// ---- SDL_mixer backend ----

namespace {

// Channel numbers here are SDL_mixer's own. Once Close() has run, the playback calls do nothing,
// so sources may outlive the device.
class MixerAudioBackend : public AudioBackend {
 public:
  bool Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      Log::Warning("No audio: {}", SDL_GetError());
      return false;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      Log::Warning("No audio device: {}", Mix_GetError());
      Mix_Quit();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    allocated_ = Mix_AllocateChannels(16);
    open_ = true;
    return true;
  }

  // open_ makes a second call, as from the destructor after ShutdownAudio(), do nothing. Playback
  // halts before the chunks are freed because the mixer plays from their memory.
  void Close() {
    if (!open_) return;
    open_ = false;
    Mix_HaltChannel(-1);
    for (auto& [file, chunk] : chunks_)
      if (chunk) Mix_FreeChunk(chunk);
    chunks_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  ~MixerAudioBackend() override { Close(); }

  int OpenChannel() override {
    for (size_t i = 0; i < used_.size(); ++i)
      if (!used_[i]) {
        used_[i] = true;
        return static_cast<int>(i);
      }
    used_.push_back(true);
    int ch = static_cast<int>(used_.size() - 1);
    // Grows by doubling: with 16 allocated, a 17th source gets channel 16, and max(32, 17) asks
    // for 32.
    if (open_ && ch >= allocated_) allocated_ = Mix_AllocateChannels(std::max(allocated_ * 2, ch + 1));
    return ch;
  }

  void CloseChannel(int ch) override {
    if (ch < 0 || ch >= static_cast<int>(used_.size())) return;
    // Halted before release, so the next source given this number doesn't inherit a running sound.
    Stop(ch);
    used_[ch] = false;
  }

  void Play(int ch, const AudioClip& clip, bool loop, float volume, const std::string&) override {
    if (!open_ || ch < 0) return;
    Mix_Chunk* chunk = Chunk(clip.file);
    if (!chunk) return;
    Mix_Volume(ch, ToMix(volume));
    Mix_PlayChannel(ch, chunk, loop ? -1 : 0);
  }

  void Stop(int ch) override {
    if (open_ && ch >= 0) Mix_HaltChannel(ch);
  }

  void SetVolume(int ch, float volume) override {
    if (open_ && ch >= 0) Mix_Volume(ch, ToMix(volume));
  }

  bool IsPlaying(int ch) const override { return open_ && ch >= 0 && Mix_Playing(ch) != 0; }

 private:
  // Rounds to the mixer's 0..128 scale: 0.7 gives 89.6, plus 0.5 is 90.1, cut to 90.
  static int ToMix(float v) { return static_cast<int>(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f); }

  Mix_Chunk* Chunk(const std::string& file) {
    auto it = chunks_.find(file);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* c = Mix_LoadWAV(file.c_str());
    if (!c) Log::Warning("Cannot load sound {}: {}", file, Mix_GetError());
    // A failed load is stored as null too, so the file is neither retried nor warned about again.
    chunks_[file] = c;
    return c;
  }

  bool open_ = false;
  int allocated_ = 0;
  std::vector<bool> used_;
  std::map<std::string, Mix_Chunk*> chunks_;
};

std::shared_ptr<MixerAudioBackend>& Mixer() {
  static std::shared_ptr<MixerAudioBackend> m;
  return m;
}

}  // namespace

bool InitAudio(bool headless) {
  if (headless) return false;
  if (Mixer()) return true;
  auto m = std::make_shared<MixerAudioBackend>();
  if (!m->Open()) return false;
  Mixer() = m;
  return true;
}

void ShutdownAudio() {
  // Sources still alive keep the backend object, which plays nothing once closed.
  if (auto& m = Mixer()) m->Close();
  Mixer().reset();
}

// ---- AudioSystem ----

AudioSystem::AudioSystem() {
  if (auto& m = Mixer()) {
    backend_ = m;
  } else {
    auto r = std::make_shared<RecordingAudioBackend>();
    r->clock = [] {
      World* w = World::CurrentOrNull();
      return w ? w->realtimeSinceStartup() : 0.0;
    };
    recorder_ = r.get();
    backend_ = r;
  }
}

void AudioSystem::EndFrame() {
  if (World* w = World::CurrentOrNull()) backend_->Update(w->realtimeSinceStartup());
}

// ---- AudioSource ----

AudioBackend* AudioSource::Backend() const { return &gameObject()->world()->GetSystem<AudioSystem>().backend(); }

void AudioSource::SetVolume(float v) {
  volume_ = std::clamp(v, 0.f, 1.f);
  if (channel_ >= 0) Backend()->SetVolume(channel_, volume_);
}

void AudioSource::Play() {
  if (!clip) return;
  if (!isActiveAndEnabled()) {
    Log::Warning("Cannot play a switched-off audio source on {}", name());
    return;
  }
  AudioBackend* b = Backend();
  if (channel_ < 0) channel_ = b->OpenChannel();
  b->Play(channel_, *clip, loop, volume_, gameObject()->name);
}

void AudioSource::Stop() {
  if (channel_ >= 0) Backend()->Stop(channel_);
}

bool AudioSource::isPlaying() const { return channel_ >= 0 && Backend()->IsPlaying(channel_); }

void AudioSource::Awake() { channel_ = Backend()->OpenChannel(); }

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
  // FindSystem rather than GetSystem: during teardown the audio system may already be gone, and
  // the null check then skips the close.
  if (channel_ >= 0)
    if (auto* s = gameObject()->world()->FindSystem<AudioSystem>()) s->backend().CloseChannel(channel_);
  channel_ = -1;
}

}  // namespace engine
