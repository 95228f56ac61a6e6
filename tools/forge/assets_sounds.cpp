// The fourteen sounds, synthesised: five gunshots of different weight, a suppressed shot, two
// bullet impacts, a body hit, an explosion, a bullet passing by, a can, a bouncing case and a
// cardboard box knocked over. 16-bit mono at 22050 Hz, each normalised to the same peak.
#include <algorithm>
#include <cmath>
#include <vector>

#include "asset_parts.h"
#include "asset_write.h"

namespace {

constexpr int RATE = 22050;
constexpr float TAU = 6.2831853f;
constexpr float PEAK = 0.89f;

using Wave = std::vector<float>;

Wave silence(float seconds) { return Wave(size_t(seconds * RATE), 0.0f); }

float noise(Rng& r) { return rng_unit(r) * 2.0f - 1.0f; }

// One-pole low-pass with a cut-off in Hz.
struct LowPass {
  float a, y = 0;
  explicit LowPass(float hz) : a(1.0f - std::exp(-TAU * hz / RATE)) {}
  float step(float x) { return y += a * (x - y); }
};

void normalise(Wave& w) {
  float peak = 0;
  for (float v : w) peak = std::fmax(peak, std::fabs(v));
  if (peak <= 0) return;
  for (float& v : w) v *= PEAK / peak;
  // A few milliseconds of fade at the end, so no sound stops with a click.
  const size_t fade = std::min(w.size(), size_t(RATE / 200));
  for (size_t i = 0; i < fade; ++i) w[w.size() - 1 - i] *= float(i) / fade;
}

struct Shot {
  float seconds;
  float body_hz;    // colour of the blast noise
  float decay;      // of the blast, per second
  float boom_hz;    // pitch of the low thump
  float boom;       // its strength
  float crack;      // the supersonic crack at the start
  float tail;       // echo after the blast
  uint32_t seed;
};

Wave gunshot(const Shot& s) {
  Wave w = silence(s.seconds);
  Rng rng{s.seed};
  LowPass body(s.body_hz), tail(s.body_hz * 0.35f), low(600);
  float phase = 0;
  for (size_t i = 0; i < w.size(); ++i) {
    float t = float(i) / RATE;
    float n = noise(rng);
    float blast = body.step(n) * std::exp(-t * s.decay) * 3.0f;
    float crack = t < 0.004f ? n * s.crack * (1.0f - t / 0.004f) : 0.0f;
    float hz = s.boom_hz * (1.0f + 1.5f * std::exp(-t * 40.0f));
    phase += TAU * hz / RATE;
    float boom = std::sin(phase) * std::exp(-t * s.decay * 0.7f) * s.boom;
    float echo = tail.step(n) * s.tail * std::exp(-t * 6.0f) * std::fmin(1.0f, t * 20.0f) * 4.0f;
    w[i] = low.step(blast + boom) * 0.3f + blast * 0.7f + crack + echo;
  }
  normalise(w);
  return w;
}

// A suppressed shot: a dull puff and the action cycling.
Wave suppressed_shot() {
  Wave w = silence(0.3f);
  Rng rng{21};
  LowPass puff(900), click(3000);
  for (size_t i = 0; i < w.size(); ++i) {
    float t = float(i) / RATE;
    float n = noise(rng);
    float v = puff.step(n) * std::exp(-t * 35.0f) * 3.0f;
    if (t > 0.045f && t < 0.06f) v += click.step(n) * 0.6f * std::exp(-(t - 0.045f) * 300.0f);
    if (t > 0.09f && t < 0.11f) v += click.step(n) * 0.5f * std::exp(-(t - 0.09f) * 300.0f);
    w[i] = v;
  }
  normalise(w);
  return w;
}

// A bullet striking a wall: a sharp knock with grit; `ring` adds the whine of a ricochet.
Wave impact(bool ring, uint32_t seed) {
  Wave w = silence(ring ? 0.45f : 0.22f);
  Rng rng{seed};
  LowPass grit(2500), knock(400);
  float phase = 0;
  for (size_t i = 0; i < w.size(); ++i) {
    float t = float(i) / RATE;
    float n = noise(rng);
    float v = grit.step(n) * std::exp(-t * 40.0f) * 2.0f + knock.step(n) * std::exp(-t * 25.0f) * 4.0f;
    if (ring) {
      float hz = 2600.0f - 1400.0f * std::fmin(1.0f, t / 0.4f);
      phase += TAU * hz / RATE;
      v += std::sin(phase) * 0.35f * std::exp(-t * 7.0f) * std::fmin(1.0f, t * 60.0f);
    }
    w[i] = v;
  }
  normalise(w);
  return w;
}

// A hit on a body: a low, wet thud.
Wave body_hit() {
  Wave w = silence(0.2f);
  Rng rng{31};
  LowPass thud(300), wet(1400);
  for (size_t i = 0; i < w.size(); ++i) {
    float t = float(i) / RATE;
    float n = noise(rng);
    w[i] = std::sin(TAU * 95.0f * t) * std::exp(-t * 28.0f) + thud.step(n) * 5.0f * std::exp(-t * 30.0f) +
           wet.step(n) * 0.5f * std::exp(-t * 60.0f);
  }
  normalise(w);
  return w;
}

Wave explosion() {
  Wave w = silence(1.8f);
  Rng rng{41};
  LowPass rumble(120), body(700), debris(3000);
  for (size_t i = 0; i < w.size(); ++i) {
    float t = float(i) / RATE;
    float n = noise(rng);
    float v = rumble.step(n) * 10.0f * std::exp(-t * 1.6f) + body.step(n) * 3.0f * std::exp(-t * 5.0f);
    v += std::sin(TAU * 45.0f * t) * 0.6f * std::exp(-t * 3.0f);
    if (t > 0.15f) v += debris.step(n) * 0.12f * std::exp(-(t - 0.15f) * 4.0f) * (rng_unit(rng) > 0.97f ? 4.0f : 0.3f);
    w[i] = v * std::fmin(1.0f, t * 400.0f);
  }
  normalise(w);
  return w;
}

// A bullet passing close by: a hiss that rises and falls in pitch.
Wave whiz() {
  Wave w = silence(0.35f);
  Rng rng{51};
  float lp = 0, lp2 = 0;
  for (size_t i = 0; i < w.size(); ++i) {
    float t = float(i) / RATE;
    float hz = 3500.0f - 2600.0f * (t / 0.35f);
    float a = 1.0f - std::exp(-TAU * hz / RATE);
    float n = noise(rng);
    lp += a * (n - lp);
    lp2 += a * 0.5f * (lp - lp2);
    float env = std::exp(-std::pow((t - 0.12f) / 0.07f, 2.0f));
    w[i] = (lp - lp2) * env;
  }
  normalise(w);
  return w;
}

// Struck metal with a few inharmonic partials: `base` sets the size of the object.
Wave metal(float seconds, float base, const float* partials, int count, float decay, uint32_t seed) {
  Wave w = silence(seconds);
  Rng rng{seed};
  LowPass tick(5000);
  for (size_t i = 0; i < w.size(); ++i) {
    float t = float(i) / RATE;
    float v = 0;
    for (int k = 0; k < count; ++k)
      v += std::sin(TAU * base * partials[k] * t) * std::exp(-t * decay * (1.0f + k * 0.6f)) / (1 + k);
    v += tick.step(noise(rng)) * std::exp(-t * 250.0f) * 2.0f;
    w[i] = v;
  }
  normalise(w);
  return w;
}

Wave can_hit() {
  const float partials[] = {1.0f, 2.32f, 3.97f, 5.41f};
  return metal(0.5f, 880.0f, partials, 4, 9.0f, 61);
}

// The case bouncing on a floor: two dull knocks.
Wave bounce() {
  const float partials[] = {1.0f, 1.7f, 2.9f};
  Wave one = metal(0.25f, 240.0f, partials, 3, 30.0f, 71);
  Wave w = silence(0.4f);
  for (size_t i = 0; i < one.size(); ++i) {
    w[i] += one[i];
    size_t j = i + size_t(0.12f * RATE);
    if (j < w.size()) w[j] += one[i] * 0.45f;
  }
  normalise(w);
  return w;
}

// Cardboard knocked over: a hollow, papery thump.
Wave cardboard() {
  Wave w = silence(0.3f);
  Rng rng{81};
  LowPass box(250), paper(1800);
  for (size_t i = 0; i < w.size(); ++i) {
    float t = float(i) / RATE;
    float n = noise(rng);
    w[i] = box.step(n) * 6.0f * std::exp(-t * 22.0f) + std::sin(TAU * 150.0f * t) * 0.4f * std::exp(-t * 30.0f) +
           paper.step(n) * 0.35f * std::exp(-t * 15.0f);
  }
  normalise(w);
  return w;
}

}  // namespace

bool forge_sounds() {
  // clang-format off
  //                 seconds body_hz decay boom_hz boom  crack tail  seed
  const Shot pistol   {0.45f, 3200.0f, 22.0f, 140.0f, 0.6f, 0.8f, 0.25f, 1};
  const Shot rifle    {0.9f,  2400.0f, 14.0f, 90.0f,  1.0f, 1.0f, 0.45f, 2};
  const Shot magnum   {0.9f,  1500.0f, 10.0f, 70.0f,  1.4f, 0.6f, 0.5f,  3};
  const Shot carbine  {0.6f,  2900.0f, 18.0f, 110.0f, 0.8f, 0.9f, 0.35f, 4};
  const Shot assault  {0.7f,  2100.0f, 16.0f, 100.0f, 0.9f, 1.1f, 0.4f,  5};
  // clang-format on
  bool ok = true;
  ok &= write_wav16("data/sound/bang1.wav", gunshot(pistol), RATE);
  ok &= write_wav16("data/sound/bang2.wav", gunshot(rifle), RATE);
  ok &= write_wav16("data/sound/bang3.wav", gunshot(magnum), RATE);
  ok &= write_wav16("data/sound/bang4.wav", gunshot(carbine), RATE);
  ok &= write_wav16("data/sound/hit1.wav", impact(false, 11), RATE);
  ok &= write_wav16("data/sound/hit2.wav", body_hit(), RATE);
  ok &= write_wav16("data/sound/hit3.wav", impact(true, 12), RATE);
  ok &= write_wav16("data/sound/bang.wav", explosion(), RATE);
  ok &= write_wav16("data/sound/hyu.wav", whiz(), RATE);
  ok &= write_wav16("data/sound/ka.wav", suppressed_shot(), RATE);
  ok &= write_wav16("data/sound/can.wav", can_hit(), RATE);
  ok &= write_wav16("data/sound/cco.wav", bounce(), RATE);
  ok &= write_wav16("data/sound/dan.wav", cardboard(), RATE);
  ok &= write_wav16("data/sound/bang5.wav", gunshot(assault), RATE);
  return ok;
}
