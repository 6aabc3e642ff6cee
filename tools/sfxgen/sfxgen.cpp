// sfxgen: renders the game's music and sound effects from a recipe file.
//
//   sfxgen <recipes.json> <output dir> [name ...]
//
// Every sound in the "bgm" and "sfx" sections of the recipe file is written to
// <output dir>/bgm/<name>.wav or <output dir>/sfx/<name>.wav as 16-bit mono PCM
// at 22050 Hz. Giving names renders only those sounds. The output depends only
// on the recipe file: every random source is seeded from the recipe.
//
// The recipe format is described in tools/sfxgen/README.md.

#include "json.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <numbers>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace sfxgen {
namespace {

// Seconds become samples at this rate throughout, so 0.1 s is 2205 samples; writeWav also stores
// it in the header.
constexpr int kRate = 22050;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Being noreturn lets functions such as parseWave and Library::get end in a call to it without
// returning a value.
[[noreturn]] void fail(const std::string& why) { throw JsonError(why); }

// ---------------------------------------------------------------- voices

enum class Wave { Pulse, Triangle, Saw, Noise, MetalNoise };

// The defaults double as fallbacks: readVoiceFields changes only the fields a recipe gives, so
// altering one here changes the sound of recipes that leave it out.
struct Voice {
  Wave wave = Wave::Pulse;
  double duty = 0.5, dutyEnd = -1;  // dutyEnd < 0: no sweep
  double volume = 1.0;
  double attack = 0.002, decay = 0.0, sustain = 1.0, release = 0.02;
  double transpose = 0, detune = 0;  // semitones, cents
  double vibratoDepth = 0, vibratoRate = 5, vibratoDelay = 0;
  std::vector<double> arp;                           // semitone offsets cycled over the note
  double arpRate = 0.05;                             // seconds per arpeggio step
  bool arpLoop = true;                               // false: stop on the last offset
  double slide = 0, slideTime = -1, slideCurve = 1;  // semitones; slideTime < 0: whole gate
  double lowpass = 0, lowpassEnd = -1, highpass = 0;
  double gate = 1.0;           // fraction of a sequenced note that sounds
  // Must be set for layers and drums, which have no note to take a pitch from; instrument tracks
  // pass the pitch of each step instead.
  std::optional<double> freq;  // fixed pitch (layers and drum kits)
};

Wave parseWave(const Json& j) {
  const std::string& w = j.string();
  if (w == "pulse" || w == "square") return Wave::Pulse;
  if (w == "triangle") return Wave::Triangle;
  if (w == "saw") return Wave::Saw;
  if (w == "noise") return Wave::Noise;
  if (w == "metal") return Wave::MetalNoise;
  fail(j.where() + ": unknown wave \"" + w + "\" (pulse, square, triangle, saw, noise, metal)");
}

// Note names: C4 is middle C, A4 is 440 Hz; sharps '#', flats 'b'.
std::optional<double> parseNoteName(const std::string& s) {
  static const int base[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (s.size() < 2 || s[0] < 'A' || s[0] > 'G') return std::nullopt;
  // The table is indexed from 'A', but its values count semitones up from C, because octave
  // numbers change at C.
  int semis = base[s[0] - 'A'];
  size_t i = 1;
  if (s[i] == '#') {
    ++semis;
    ++i;
  } else if (s[i] == 'b') {
    --semis;
    ++i;
  }
  if (i >= s.size()) return std::nullopt;
  int octave = 0;
  bool neg = false;
  if (s[i] == '-') {
    neg = true;
    ++i;
  }
  if (i >= s.size()) return std::nullopt;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return std::nullopt;
    octave = octave * 10 + (s[i] - '0');
  }
  if (neg) octave = -octave;
  // A4 gives (4 + 1) * 12 + 9 = 69 and C4 gives 60. An accidental may cross the octave: Cb4 gives
  // 60 - 1 = 59, the same as B3.
  return (octave + 1) * 12 + semis;  // MIDI number
}

double midiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// A number is taken as hertz and a string as a note name, so 440 and "A4" give the same pitch.
double pitchOf(const Json& j) {
  if (j.isNumber()) return j.number();
  auto m = parseNoteName(j.string());
  if (!m) fail(j.where() + ": bad note name \"" + j.string() + "\"");
  return midiToHz(*m);
}

// Takes a chord name or a comma list of semitone offsets, so "maj" and "0,4,7" give the same
// result. Offsets may be fractional or negative.
std::vector<double> parseChord(const std::string& text, const std::string& where) {
  static const std::map<std::string, std::vector<double>> named = {
      {"maj", {0, 4, 7}},      {"min", {0, 3, 7}},      {"dim", {0, 3, 6}},      {"aug", {0, 4, 8}},
      {"sus2", {0, 2, 7}},     {"sus4", {0, 5, 7}},     {"pow", {0, 7}},         {"oct", {0, 12}},
      {"maj7", {0, 4, 7, 11}}, {"min7", {0, 3, 7, 10}}, {"dom7", {0, 4, 7, 10}},
  };
  if (auto it = named.find(text); it != named.end()) return it->second;
  std::vector<double> out;
  std::stringstream ss(text);
  std::string part;
  while (std::getline(ss, part, ',')) {
    char* end = nullptr;
    double v = std::strtod(part.c_str(), &end);
    // strtod stops at the first character it can't use, so anything left over, as in "4x", rejects
    // the chord, as does an empty entry between two commas.
    if (part.empty() || *end != '\0') fail(where + ": bad chord \"" + text + "\"");
    out.push_back(v);
  }
  if (out.empty()) fail(where + ": empty chord");
  return out;
}

// Overlays the given fields on `v`, which may already hold values from a "like" voice. It leaves
// unknown keys alone, because a layer object also carries keys such as "start" that its caller has
// yet to read.
void readVoiceFields(const Json& j, Voice& v) {
  if (auto* w = j.find("wave")) v.wave = parseWave(*w);
  v.duty = j.num("duty", v.duty);
  v.dutyEnd = j.num("dutyEnd", v.dutyEnd);
  v.volume = j.num("volume", v.volume);
  v.attack = j.num("attack", v.attack);
  v.decay = j.num("decay", v.decay);
  v.sustain = j.num("sustain", v.sustain);
  v.release = j.num("release", v.release);
  v.transpose = j.num("transpose", v.transpose);
  v.detune = j.num("detune", v.detune);
  v.vibratoDepth = j.num("vibratoDepth", v.vibratoDepth);
  v.vibratoRate = j.num("vibratoRate", v.vibratoRate);
  v.vibratoDelay = j.num("vibratoDelay", v.vibratoDelay);
  if (auto* a = j.find("arp")) {
    if (a->isString()) {
      v.arp = parseChord(a->string(), a->where());
    } else {
      v.arp.clear();
      for (const Json& x : a->array()) v.arp.push_back(x.number());
    }
  }
  v.arpRate = j.num("arpRate", v.arpRate);
  v.arpLoop = j.flag("arpLoop", v.arpLoop);
  v.slide = j.num("slide", v.slide);
  v.slideTime = j.num("slideTime", v.slideTime);
  v.slideCurve = j.num("slideCurve", v.slideCurve);
  v.lowpass = j.num("lowpass", v.lowpass);
  v.lowpassEnd = j.num("lowpassEnd", v.lowpassEnd);
  v.highpass = j.num("highpass", v.highpass);
  v.gate = j.num("gate", v.gate);
  if (auto* f = j.find("freq")) v.freq = pitchOf(*f);
  // Read after "freq", so "note" wins when both are given.
  if (auto* n = j.find("note")) v.freq = pitchOf(*n);
  if (auto* f = j.find("freqEnd")) {
    if (!v.freq) fail(j.where() + ": freqEnd needs freq or note");
    // Turns the end pitch into a slide in semitones and replaces any "slide" value: 440 to 880 Hz
    // gives 12, 440 to 220 Hz gives -12. It has to follow the reading of freq and note, which
    // supply the start pitch.
    v.slide = 12.0 * std::log2(pitchOf(*f) / *v.freq);
  }
  // The checks run on the merged voice, so inherited values are tested together with the new ones.
  if (v.duty <= 0 || v.duty >= 1) fail(j.where() + ": duty must be between 0 and 1");
  // Exactly -1 is let through because it is the default that means no sweep.
  if (v.dutyEnd >= 1 || (v.dutyEnd <= 0 && v.dutyEnd != -1)) fail(j.where() + ": dutyEnd must be between 0 and 1");
  if (v.arpRate <= 0) fail(j.where() + ": arpRate must be positive");
  if (v.sustain < 0 || v.sustain > 1) fail(j.where() + ": sustain must be between 0 and 1");
}

// Named voices: the file-wide "instruments" plus a piece's own, which win.
struct Library {
  std::map<std::string, Voice> global, local;

  // Returns a reference into the maps, good only while the entry stays there; resolve copies it
  // before changing any field.
  const Voice& get(const std::string& name, const std::string& where) const {
    if (auto it = local.find(name); it != local.end()) return it->second;
    if (auto it = global.find(name); it != global.end()) return it->second;
    fail(where + ": unknown instrument \"" + name + "\"");
  }

  // A name, or an object of voice fields optionally starting from "like".
  Voice resolve(const Json& j) const {
    if (j.isString()) return get(j.string(), j.where());
    Voice v;
    // The base is copied whole before the object's own fields are laid over it, so the named
    // instrument itself stays unchanged.
    if (auto* base = j.find("like")) v = get(base->string(), base->where());
    readVoiceFields(j, v);
    return v;
  }
};

// ---------------------------------------------------------------- rendering one note

uint32_t mix32(uint32_t h, uint32_t v) {
  // The result depends on the order of the arguments, so nested calls can fold in a seed, a track
  // number and an event number in turn. Unsigned arithmetic wraps, which keeps the result the same
  // on each platform.
  h ^= v + 0x9e3779b9u + (h << 6) + (h >> 2);
  h ^= h >> 15;
  h *= 0x2c1b3c6du;
  h ^= h >> 12;
  return h;
}

// Supplies the default seed of a sound, so renaming a sound that has no "seed" can change its
// noise. Bytes are read as unsigned so the result doesn't depend on whether char is signed.
uint32_t hashName(const std::string& s) {
  uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

// Correction that rounds off a jump at phase 0 to reduce aliasing. `t` is the phase in 0..1 and
// `dt` the phase step per sample; the result is nonzero only within one step of the jump, going
// from +1 just before it to -1 just after.
double polyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// Level at time `t`: a linear attack, a curved decay to sustain, then a curved release once
// gateLen has passed. With decay 0.2 and sustain 0.5, halfway through the decay x is 0.5 and the
// level is 0.5 + 0.5 * 0.25 = 0.625.
double envelopeAt(const Voice& v, double t, double gateLen) {
  auto held = [&](double tt) {
    // Even a zero attack ramps over 1 ms, so the note doesn't start with a click.
    double a = std::max(v.attack, 0.001);
    if (tt < a) return tt / a;
    tt -= a;
    if (v.decay > 0 && tt < v.decay) {
      double x = 1.0 - tt / v.decay;
      return v.sustain + (1.0 - v.sustain) * x * x;
    }
    return v.sustain;
  };
  if (t < gateLen) return held(t);
  double r = std::max(v.release, 0.002);
  double x = (t - gateLen) / r;
  if (x >= 1.0) return 0.0;
  double y = 1.0 - x;
  // The release starts from the level reached when the gate closed, so a note shorter than its
  // attack fades from there without a jump.
  return held(gateLen) * y * y;
}

// Renders one note: `hz` is the base pitch, `gateLen` how long it is held in
// seconds; the release tail follows.
std::vector<float> renderNote(const Voice& v, double hz, double gateLen, uint32_t seed,
                              const std::vector<double>* arpOverride = nullptr) {
  // A chord written on a step replaces the voice's own arpeggio for that note; arpRate and arpLoop
  // still come from the voice.
  const std::vector<double>& arp = arpOverride ? *arpOverride : v.arp;
  // The 2 ms floor must match the one in envelopeAt, or the buffer would end before the release
  // reaches zero.
  double total = gateLen + std::max(v.release, 0.002);
  if (v.sustain == 0) total = std::min(total, std::max(v.attack, 0.001) + v.decay);  // silent after the decay
  size_t n = static_cast<size_t>(std::ceil(total * kRate));
  std::vector<float> out(n);

  double phase = 0;
  // Bit 0 is forced on because an all-zero register would shift in zeros for good and the noise
  // would stick at one level.
  uint32_t lfsr = (seed & 0x7fffu) | 1u;
  double noiseOut = (lfsr & 1u) ? 1.0 : -1.0;
  double lp = 0, hpState = 0;
  double slideTime = v.slideTime > 0 ? v.slideTime : std::max(gateLen, 0.001);
  double lpEnd = v.lowpassEnd > 0 ? v.lowpassEnd : v.lowpass;

  for (size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / kRate;
    double semis = v.transpose + v.detune / 100.0;
    if (!arp.empty()) {
      auto step = static_cast<size_t>(t / v.arpRate);
      // With offsets 0, 4, 7 and arpRate 0.05, the note at 0.16 s is on step 3: looping goes back
      // to offset 0, otherwise it stays on 7.
      semis += arp[v.arpLoop ? step % arp.size() : std::min(step, arp.size() - 1)];
    }
    if (v.slide != 0) {
      double x = std::min(1.0, t / slideTime);
      // The curve bends the slide in time: 12 semitones with curve 2 has moved only 12 * 0.25 = 3
      // semitones at the halfway point.
      semis += v.slide * std::pow(x, v.slideCurve);
    }
    if (v.vibratoDepth != 0 && t > v.vibratoDelay) {
      // Vibrato grows to full depth over 0.1 s after its delay, so the pitch doesn't lurch when it
      // starts.
      double ramp = std::min(1.0, (t - v.vibratoDelay) / 0.1);
      semis += v.vibratoDepth * ramp * std::sin(kTwoPi * v.vibratoRate * (t - v.vibratoDelay));
    }
    // Transpose, detune, arpeggio, slide and vibrato are summed in semitones first, so each one
    // shifts the pitch by the same interval whatever the base note.
    double f = hz * std::pow(2.0, semis / 12.0);
    // Capped at half a cycle per sample, the highest pitch the sample rate can carry.
    double dt = std::min(f / kRate, 0.5);

    double s = 0;
    switch (v.wave) {
      case Wave::Pulse: {
        double duty = v.duty;
        if (v.dutyEnd > 0) duty += (v.dutyEnd - v.duty) * std::min(1.0, t / std::max(gateLen, 0.001));
        // A pulse jumps twice per cycle: up at phase 0 and down at phase `duty`. The second
        // correction shifts the phase so that the falling edge lands on 0, and is subtracted
        // because the jump goes the other way.
        s = (phase < duty ? 1.0 : -1.0) + polyBlep(phase, dt) - polyBlep(std::fmod(phase + 1.0 - duty, 1.0), dt);
        // A pulse averages 2 * duty - 1, so at duty 0.25 the levels +1 and -1 become 1.5 and -0.5,
        // which average zero over a cycle.
        s -= 2.0 * duty - 1.0;  // keep narrow pulses centred
        break;
      }
      // Runs from 1 down to -1 and back with no jump, so it needs no polyBlep correction.
      case Wave::Triangle: s = 2.0 * std::abs(2.0 * phase - 1.0) - 1.0; break;
      case Wave::Saw: s = 2.0 * phase - 1.0 - polyBlep(phase, dt); break;
      case Wave::Noise:
      case Wave::MetalNoise: s = noiseOut; break;
    }

    if (v.wave == Wave::Noise || v.wave == Wave::MetalNoise) {
      // A 15-bit shift register clocked at the note's pitch; the short
      // tap gives the metallic, pitched variety.
      phase += f / kRate;
      // A loop, not a single test, because noise uses the uncapped frequency: above 22050 Hz the
      // register shifts more than once in some samples.
      while (phase >= 1.0) {
        phase -= 1.0;
        uint32_t tap = v.wave == Wave::MetalNoise ? 6 : 1;
        uint32_t bit = (lfsr ^ (lfsr >> tap)) & 1u;
        lfsr = (lfsr >> 1) | (bit << 14);
        noiseOut = (lfsr & 1u) ? 1.0 : -1.0;
      }
    } else {
      phase += dt;
      // One subtraction is enough because dt is at most 0.5.
      if (phase >= 1.0) phase -= 1.0;
    }

    if (v.lowpass > 0) {
      // The cutoff moves by equal ratios in equal times: from 4000 to 1000 Hz it passes 2000 Hz
      // halfway. The sweep spans the whole buffer, release included, unlike the duty sweep, which
      // ends with the gate.
      double fc = v.lowpass * std::pow(lpEnd / v.lowpass, std::min(1.0, t / total));
      // One-pole smoothing factor for the cutoff, which is held just below half the sample rate.
      double a = 1.0 - std::exp(-kTwoPi * std::min(fc, kRate * 0.49) / kRate);
      lp += a * (s - lp);
      s = lp;
    }
    if (v.highpass > 0) {
      double a = 1.0 - std::exp(-kTwoPi * std::min(v.highpass, kRate * 0.49) / kRate);
      // hpState follows the low part of the signal, and taking it away leaves the high part. This
      // runs after the lowpass, so both together pass a band.
      hpState += a * (s - hpState);
      s -= hpState;
    }
    out[i] = static_cast<float>(s * envelopeAt(v, t, gateLen) * v.volume);
  }
  return out;
}

// ---------------------------------------------------------------- sounds

struct Sound {
  std::string name;
  bool loop = false;
  uint32_t seed = 0;
  double normalize = 0.8;
  std::vector<float> mix;  // for loops, exactly one period

  // Adds `note` at sample `at`; a loop folds anything past its end back to
  // the start so the seam is as smooth as any other point.
  void add(const std::vector<float>& note, long at, double gain) {
    // A loop's mix must already have its full length here, as the folding divides by it. A
    // one-shot starts empty and grows with each note.
    if (loop) {
      long n = static_cast<long>(mix.size());
      for (size_t i = 0; i < note.size(); ++i) {
        // Adding n before the second % keeps the index in range for a negative start: with n =
        // 100, sample -5 lands on 95.
        long k = ((at + static_cast<long>(i)) % n + n) % n;
        mix[static_cast<size_t>(k)] += static_cast<float>(note[i] * gain);
      }
    } else {
      if (at < 0) at = 0;
      size_t end = static_cast<size_t>(at) + note.size();
      if (mix.size() < end) mix.resize(end, 0.0f);
      for (size_t i = 0; i < note.size(); ++i) mix[static_cast<size_t>(at) + i] += static_cast<float>(note[i] * gain);
    }
  }
};

// Free-timed layers: {"start", "length", voice fields, "repeat", ...}.
void renderLayers(const Json& layers, const Library& lib, Sound& snd) {
  // Counts rendered notes over all layers and repeats, not layers, so each note gets its own noise
  // seed.
  uint32_t idx = 0;
  for (const Json& L : layers.array()) {
    Voice v = lib.resolve(L);
    if (!v.freq) fail(L.where() + ": a layer needs freq or note");
    double start = L.num("start", 0.0);
    double length = L.num("length", 0.1);
    int repeat = static_cast<int>(L.num("repeat", 1));
    double every = L.num("repeatEvery", length);
    double rgain = L.num("repeatGain", 1.0);
    double rshift = L.num("repeatShift", 0.0);
    // Comes after the layer's timing keys as well as its voice fields have been read; any earlier
    // and valid keys such as "repeat" would be reported as unknown.
    L.rejectUnusedKeys();
    if (length <= 0) fail(L.where() + ": length must be positive");
    if (repeat < 1 || repeat > 64) fail(L.where() + ": repeat must be 1..64");
    double gain = 1.0;
    // Each repeat scales the one before, so repeatGain 0.5 gives 1, 0.5, 0.25, while repeatShift
    // adds up linearly: 2 gives 0, 2, 4 semitones.
    for (int r = 0; r < repeat; ++r, gain *= rgain) {
      Voice vr = v;
      vr.transpose += rshift * r;
      auto note = renderNote(vr, *v.freq, length, mix32(snd.seed, idx++ * 977u + static_cast<uint32_t>(r)));
      snd.add(note, std::lround((start + every * r) * kRate), gain);
    }
  }
}

// One slot in a track's grid. Only a Hit makes sound; a Hold directly after a Hit lengthens it,
// and a Rest ends that run of holds.
struct Step {
  enum Kind { Rest, Hold, Hit } kind = Rest;
  std::string token;  // note name or kit key
  std::optional<std::vector<double>> chord;
};

void expandTokens(const std::string& text, const std::map<std::string, std::string>& phrases, const std::string& where,
                  int depth, std::vector<Step>& out) {
  // Also stops a phrase that calls itself, directly or through others, which would otherwise
  // recurse without end.
  if (depth > 8) fail(where + ": phrases nest too deep");
  std::stringstream ss(text);
  std::string tok;
  while (ss >> tok) {
    if (tok == "|") continue;
    if (tok[0] == '@') {
      std::string name = tok.substr(1);
      int times = 1;
      if (auto star = name.find('*'); star != std::string::npos) {
        // The count is read before the name is cut at the star. "@riff*3" gives 3 and then looks
        // up "riff"; a count that isn't a number reads as 0 and is rejected below.
        times = std::atoi(name.c_str() + star + 1);
        name.resize(star);
        if (times < 1) fail(where + ": bad repeat in \"" + tok + "\"");
      }
      auto it = phrases.find(name);
      if (it == phrases.end()) fail(where + ": unknown phrase \"" + name + "\"");
      for (int i = 0; i < times; ++i) expandTokens(it->second, phrases, where, depth + 1, out);
      continue;
    }
    Step s;
    if (tok == ".")
      s.kind = Step::Rest;
    else if (tok == "-")
      s.kind = Step::Hold;
    else {
      s.kind = Step::Hit;
      auto colon = tok.find(':');
      // "C4:min" splits into token "C4" and chord "min". Without a colon the position is npos and
      // substr returns the whole token.
      s.token = tok.substr(0, colon);
      if (colon != std::string::npos) s.chord = parseChord(tok.substr(colon + 1), where);
    }
    out.push_back(std::move(s));
  }
}

std::string joinNotes(const Json& j) {
  if (j.isString()) return j.string();
  std::string all;
  // The added space keeps the last token of one line from merging with the first token of the
  // next.
  for (const Json& part : j.array()) all += part.string() + " ";
  return all;
}

// Step-sequenced tracks: {"bpm", "tracks", "phrases", "instruments", ...}.
void renderTracks(const Json& S, Library& lib, Sound& snd) {
  double bpm = S.num("bpm", 120);
  double stepsPerBeat = S.num("stepsPerBeat", 4);
  double swing = S.num("swing", 0.0);
  if (bpm <= 0 || stepsPerBeat <= 0) fail(S.where() + ": bpm and stepsPerBeat must be positive");
  // At 120 bpm with 4 steps per beat a step lasts 60 / 480 = 0.125 s.
  double stepSec = 60.0 / (bpm * stepsPerBeat);

  std::map<std::string, std::string> phrases;
  if (auto* p = S.find("phrases"))
    for (const auto& [k, v] : p->members()) phrases[k] = joinNotes(v);

  struct Track {
    std::vector<Step> steps;
    std::optional<Voice> voice;
    std::map<std::string, std::vector<Voice>> kit;
    double volume = 1, transpose = 0;
    std::string where;
  };
  std::vector<Track> tracks;
  // Called on the spot so that tj can be bound as a reference; fail doesn't return, so the pointer
  // is never null when dereferenced.
  const Json& tj = *[&] {
    auto* t = S.find("tracks");
    if (!t) fail(S.where() + ": needs tracks");
    return t;
  }();
  size_t longest = 0;
  for (const Json& T : tj.array()) {
    Track tr;
    tr.where = T.where();
    if (auto* ins = T.find("instrument")) {
      tr.voice = lib.resolve(*ins);
      // A plain name is a string and has no keys to check, and rejectUnusedKeys throws on anything
      // but an object.
      if (ins->isObject()) ins->rejectUnusedKeys();
    }
    if (auto* kit = T.find("kit")) {
      // A drum is one voice or a list of voices struck together.
      for (const auto& [k, v] : kit->members()) {
        std::vector<const Json*> parts;
        if (v.isArray())
          for (const Json& x : v.array()) parts.push_back(&x);
        else
          parts.push_back(&v);
        for (const Json* part : parts) {
          Voice voice = lib.resolve(*part);
          if (part->isObject()) part->rejectUnusedKeys();
          if (!voice.freq) fail(part->where() + ": a drum needs freq or note");
          tr.kit[k].push_back(voice);
        }
      }
    }
    // Both sides are equal exactly when a track has both an instrument and a kit, or neither. An
    // empty kit counts as none.
    if (tr.voice.has_value() == !tr.kit.empty()) fail(T.where() + ": give either instrument or kit");
    tr.volume = T.num("volume", 1.0);
    tr.transpose = T.num("transpose", 0.0);
    const Json* notes = T.find("notes");
    if (!notes) fail(T.where() + ": needs notes");
    expandTokens(joinNotes(*notes), phrases, T.where(), 0, tr.steps);
    T.rejectUnusedKeys();
    if (tr.steps.empty()) fail(T.where() + ": no steps");
    longest = std::max(longest, tr.steps.size());
    tracks.push_back(std::move(tr));
  }

  // The piece is as long as its longest track; shorter tracks repeat.
  size_t totalSteps = static_cast<size_t>(S.num("steps", static_cast<double>(longest)));
  // An uneven track still plays, cut off in its last round: in a 16-step piece a 6-step track runs
  // twice and then plays its first 4 steps.
  for (const Track& tr : tracks)
    if (totalSteps % tr.steps.size() != 0)
      std::cerr << "sfxgen: warning: " << tr.where << " has " << tr.steps.size()
                << " steps, which does not divide the piece's " << totalSteps << "\n";
  auto stepStart = [&](size_t i) {
    // Computed from the step number instead of adding up rounded steps, so rounding errors don't
    // pile up: a 0.125 s step is 2756.25 samples, yet step 4 falls exactly on 11025.
    double t = static_cast<double>(i) * stepSec;
    // Swing delays every second step by a fraction of a step: 0.2 moves step 1 from 0.125 s to
    // 0.15 s.
    if (i % 2 == 1) t += swing * stepSec;
    return std::lround(t * kRate);
  };
  if (snd.loop) {
    // The period has to be fixed before the first note is added, since Sound::add folds around it.
    // Sixteen steps of 0.125 s give 44100 samples.
    size_t n = static_cast<size_t>(std::lround(static_cast<double>(totalSteps) * stepSec * kRate));
    snd.mix.assign(n, 0.0f);
  }

  uint32_t eventId = 0;
  for (size_t ti = 0; ti < tracks.size(); ++ti) {
    const Track& tr = tracks[ti];
    for (size_t i = 0; i < totalSteps; ++i) {
      const Step& st = tr.steps[i % tr.steps.size()];
      if (st.kind != Step::Hit) continue;
      // eventId runs on across tracks, so adding or removing a hit changes the seed of each hit
      // after it. This is audible only in noise voices.
      uint32_t seed = mix32(mix32(snd.seed, static_cast<uint32_t>(ti) + 1u), eventId++);
      if (!tr.kit.empty()) {
        auto it = tr.kit.find(st.token);
        if (it == tr.kit.end()) fail(tr.where + ": \"" + st.token + "\" is not in the kit");
        uint32_t part = 0;
        for (const Voice& d : it->second) {
          double len = d.gate * stepSec;  // drums sound for `gate` steps, then release
          snd.add(renderNote(d, *d.freq, len, mix32(seed, part++)), stepStart(i), tr.volume);
        }
        continue;
      }
      auto midi = parseNoteName(st.token);
      if (!midi) fail(tr.where + ": bad note \"" + st.token + "\"");
      // Counts the hit plus the holds after it, so "C4 - - ." gives 3. The search wraps round the
      // track, so holds at its start extend a note at its end, and the totalSteps limit ends it
      // when nothing but holds follow.
      size_t held = 1;
      while (held < totalSteps && tr.steps[(i + held) % tr.steps.size()].kind == Step::Hold) ++held;
      const Voice& v = *tr.voice;
      // Measured between two step starts so that swing is included, then shortened by the gate: 3
      // steps of 0.125 s at gate 0.5 sound for 0.1875 s.
      double len = static_cast<double>(stepStart(i + held) - stepStart(i)) / kRate * v.gate;
      auto note = renderNote(v, midiToHz(*midi + tr.transpose), len, seed, st.chord ? &*st.chord : nullptr);
      snd.add(note, stepStart(i), tr.volume);
    }
  }
}

// Feedback echo. On a loop the delay line runs round the period until the
// feedback has died away, so the echoes of the end land on the start.
void applyEcho(const Json& E, Sound& snd) {
  double time = E.num("time", 0.25), fb = E.num("feedback", 0.3), mix = E.num("mix", 0.3);
  E.rejectUnusedKeys();
  // Feedback below 1 makes the echoes die away; the stricter limit also keeps the ring-out length
  // and the number of passes below moderate.
  if (time <= 0 || fb < 0 || fb >= 0.95) fail(E.where() + ": need time > 0 and 0 <= feedback < 0.95");
  // At least one sample, because with a delay of 0 each sample of the line would depend on itself.
  long d = std::max(1L, std::lround(time * kRate));
  std::vector<float>& x = snd.mix;
  if (!snd.loop) {
    // Room for the echoes to ring out (to about -60 dB).
    double rings = fb > 0 ? std::log(0.001) / std::log(fb) : 1.0;
    // Feedback 0.5 needs about 10 rounds to fall to a thousandth, so about 11 delay lengths are
    // added.
    x.resize(x.size() + static_cast<size_t>(d * (rings + 1)), 0.0f);
  }
  long n = static_cast<long>(x.size());
  std::vector<float> line(x.size(), 0.0f);
  int passes = 1;
  if (snd.loop) {
    double rings = fb > 0 ? std::log(1e-5) / std::log(fb) : 1.0;
    // With feedback 0.3, a delay of 5513 samples and a 44100-sample loop, rings is about 9.6,
    // which spans 1.2 periods, so 2 + 2 = 4 passes run.
    passes = 2 + static_cast<int>(std::ceil(rings * d / static_cast<double>(n)));
  }
  for (int p = 0; p < passes; ++p) {
    for (long i = 0; i < n; ++i) {
      long j = i - d;
      if (j < 0) {
        if (!snd.loop) continue;
        // The delay may be longer than the loop, so the index is wrapped with % instead of adding
        // n once.
        j = ((j % n) + n) % n;
      }
      // The line is fed from the dry sound, which stays untouched until the loop below mixes the
      // echoes in. On a loop, the first samples of a pass read what the previous pass left at the
      // end.
      line[static_cast<size_t>(i)] = x[static_cast<size_t>(j)] + static_cast<float>(fb) * line[static_cast<size_t>(j)];
    }
  }
  for (long i = 0; i < n; ++i) x[static_cast<size_t>(i)] += static_cast<float>(mix) * line[static_cast<size_t>(i)];
}

// Removes any offset; on a loop the filter is warmed up on one period first.
void blockDc(Sound& snd) {
  std::vector<float>& x = snd.mix;
  if (x.empty()) return;
  const double r = 0.995;
  // On a loop the sample before the first is the last one, so the filter sees no step at the seam.
  double prevIn = snd.loop ? x.back() : 0.0, prevOut = 0;
  std::vector<float> y(x.size());
  // On a loop the first two passes only settle prevOut; y is overwritten each time, and the last
  // pass is the one kept.
  for (int p = 0; p < (snd.loop ? 3 : 1); ++p) {
    for (size_t i = 0; i < x.size(); ++i) {
      // Passes changes between samples and lets a constant level decay: for a steady input the
      // first two terms cancel and the output shrinks by 0.995 per sample.
      double out = x[i] - prevIn + r * prevOut;
      prevIn = x[i];
      prevOut = out;
      y[i] = static_cast<float>(out);
    }
  }
  x = std::move(y);
}

std::vector<int16_t> finish(Sound& snd) {
  blockDc(snd);
  std::vector<float>& x = snd.mix;
  float peak = 0;
  for (float s : x) peak = std::max(peak, std::abs(s));
  // Also guards the division by peak below.
  if (peak <= 0) fail(snd.name + ": renders silent");
  // A loop is neither trimmed nor faded, since its length is the period and a fade would leave a
  // dip at the seam.
  if (!snd.loop) {
    // Drop the inaudible tail, then fade the last few milliseconds out.
    size_t end = x.size();
    while (end > 1 && std::abs(x[end - 1]) < peak * 1e-3f) --end;
    x.resize(end);
    // 22050 / 200 is 110 samples, about 5 ms. Counting from the end, sample 0 is multiplied by 0,
    // so the file ends at silence.
    size_t fade = std::min<size_t>(x.size(), kRate / 200);
    for (size_t i = 0; i < fade; ++i) x[x.size() - 1 - i] *= static_cast<float>(i) / fade;
  }
  // Scales the loudest sample to `normalize`, so 0.8 puts a peak at about 26214 of 32767.
  double gain = snd.normalize / peak;
  std::vector<int16_t> pcm(x.size());
  for (size_t i = 0; i < x.size(); ++i) {
    long v = std::lround(x[i] * gain * 32767.0);
    pcm[i] = static_cast<int16_t>(std::clamp(v, -32767L, 32767L));
  }
  return pcm;
}

void writeWav(const std::filesystem::path& path, const std::vector<int16_t>& pcm) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream f(path, std::ios::binary);
  if (!f) fail("cannot write " + path.string());
  // Bytes are written one at a time, lowest first, because WAV is little-endian whatever the
  // machine is.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) f.put(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  auto u16 = [&](uint16_t v) {
    f.put(static_cast<char>(v & 0xff));
    f.put(static_cast<char>(v >> 8));
  };
  uint32_t bytes = static_cast<uint32_t>(pcm.size() * 2);
  f.write("RIFF", 4);
  // The RIFF size leaves out its own 8-byte header: 44 header bytes less 8, plus the samples.
  u32(36 + bytes);
  f.write("WAVE", 4);
  f.write("fmt ", 4);
  u32(16);
  u16(1);
  // The two values of 1 are the format code for plain PCM and the channel count. The rate, byte
  // rate, bytes per frame and bits per sample that follow must agree with them if the format is
  // changed.
  u16(1);
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  f.write("data", 4);
  u32(bytes);
  for (int16_t s : pcm) u16(static_cast<uint16_t>(s));
  if (!f) fail("error writing " + path.string());
}

// Reads an "instruments" object into `into`; entries may build on earlier ones.
void readInstruments(const Json* ins, Library& lib, std::map<std::string, Voice>& into) {
  if (!ins) return;
  for (const auto& [k, v] : ins->members()) {
    // `into` is one of lib's own maps, so each stored entry is at once visible to the "like" of
    // the next; an entry can't build on one listed after it.
    Voice voice = lib.resolve(v);
    v.rejectUnusedKeys();
    into[k] = voice;
  }
}

std::vector<int16_t> renderSound(const std::string& name, const Json& S, bool loopByDefault, Library lib) {
  // `lib` is a copy, so a sound's own instruments don't leak into the next sound.
  lib.local.clear();
  readInstruments(S.find("instruments"), lib, lib.local);
  Sound snd;
  snd.name = name;
  snd.loop = S.flag("loop", loopByDefault);
  snd.seed = static_cast<uint32_t>(S.num("seed", static_cast<double>(hashName(name))));
  // The default level follows the section through loopByDefault, not the "loop" flag, so a looping
  // sound under "sfx" still gets 0.8.
  snd.normalize = S.num("normalize", loopByDefault ? 0.7 : 0.8);
  if (snd.normalize <= 0 || snd.normalize > 0.99) fail(S.where() + ": normalize must be in (0, 0.99]");
  bool any = false;
  if (S.has("tracks")) {
    // Tracks run before layers because on a loop they set the length of the mix, into which the
    // layers are then folded.
    renderTracks(S, lib, snd);
    any = true;
  }
  if (auto* layers = S.find("layers")) {
    // Needed only when no tracks have fixed the period. With tracks, "length" is left unread and
    // rejectUnusedKeys reports it.
    if (snd.loop && snd.mix.empty()) {
      double len = S.num("length", 0);
      if (len <= 0) fail(S.where() + ": a looping sound of layers needs length");
      snd.mix.assign(static_cast<size_t>(std::lround(len * kRate)), 0.0f);
    }
    renderLayers(*layers, lib, snd);
    any = true;
  }
  if (!any) fail(S.where() + ": needs layers or tracks");
  if (auto* e = S.find("echo")) applyEcho(*e, snd);
  // Must stay after all the reads above. A key that belongs to a branch not taken, such as "bpm"
  // without "tracks", is reported as unknown too.
  S.rejectUnusedKeys();
  return finish(snd);
}

int run(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: sfxgen <recipes.json> <output dir> [name ...]\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "sfxgen: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::stringstream buf;
  buf << in.rdbuf();
  Json root = Json::parse(buf.str());
  std::filesystem::path outDir = argv[2];
  // An empty set means that no names were given and all sounds are rendered.
  std::set<std::string> only(argv + 3, argv + argc);
  std::set<std::string> seen;
  Library lib;
  readInstruments(root.find("instruments"), lib, lib.global);

  for (const char* section : {"bgm", "sfx"})
    if (const Json* sec = root.find(section))
      for (const auto& [name, recipe] : sec->members()) {
        // Entries starting with '_' are notes. They stay out of `seen`, which is how the render
        // loop below knows to skip them.
        if (!name.empty() && name[0] == '_') continue;
        // Names become file names: keep them to plain letters and digits.
        if (name.empty() ||
            name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-") !=
                std::string::npos)
          fail(recipe.where() + ": bad sound name");
        seen.insert(name);
      }
  // All names and top-level keys are checked before anything is rendered, so a mistyped name or
  // section stops the run with no file written.
  root.rejectUnusedKeys();
  for (const auto& n : only)
    if (!seen.count(n)) fail("no sound named \"" + n + "\"");

  // A recipe's contents are checked only when it is rendered, so an error in a later sound leaves
  // the files before it on disk, and sounds left out by name go unchecked.
  size_t written = 0, totalBytes = 0;
  for (const char* section : {"bgm", "sfx"}) {
    const Json* sec = root.find(section);
    if (!sec) continue;
    for (const auto& [name, recipe] : sec->members()) {
      if (!seen.count(name)) continue;
      if (!only.empty() && !only.count(name)) continue;
      auto pcm = renderSound(name, recipe, std::string(section) == "bgm", lib);
      auto path = outDir / section / (name + ".wav");
      writeWav(path, pcm);
      // 44 is the size of the header that writeWav puts before the samples.
      size_t bytes = 44 + pcm.size() * 2;
      totalBytes += bytes;
      ++written;
      std::printf("%-28s %7.3f s %8zu bytes\n", (std::string(section) + "/" + name + ".wav").c_str(),
                  static_cast<double>(pcm.size()) / kRate, bytes);
    }
  }
  std::printf("%zu files, %zu bytes\n", written, totalBytes);
  return 0;
}

}  // namespace
}  // namespace sfxgen

int main(int argc, char** argv) {
  // Errors from recipes, files and the standard library all arrive here as exceptions and end in
  // exit code 1; wrong usage returns 2 from run.
  try {
    return sfxgen::run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "sfxgen: " << e.what() << "\n";
    return 1;
  }
}
