/*
 * Synthesises two clips from sine waves and decaying noise, packs them as WAV bytes and writes
 * them to disk. Bake drives the work: Click and MusicLoop each sum their voices into a float
 * buffer, ToPcm levels that buffer to 16-bit samples, and Wav puts a 44-byte header in front.
 * Nothing is kept between calls. The noise comes from seeded generators, so the caller's seed
 * settles the music loop, while the click uses a fixed seed.
 */
#include "AudioBaker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Rng.h"

namespace baker {

namespace {

// WAV numbers are little-endian, so the low byte goes first whatever the host's byte order: 22050
// (0x5622) is stored as 22 56.
void Put16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(v & 255);
    out.push_back(v >> 8);
}
void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back((v >> (8 * i)) & 255);
}

// Scales the mix so that its loudest sample lands on gain, whatever the voices add up to: a peak
// of 2.0 with gain 0.8 becomes 0.8 * 32000 = 25600. The tiny start value of peak keeps a silent
// mix from dividing by zero.
std::vector<int16_t> ToPcm(const std::vector<float>& mix, float gain)
{
    float peak = 1e-6f;
    for (float v : mix)
        peak = std::max(peak, std::fabs(v));
    std::vector<int16_t> out(mix.size());
    for (size_t i = 0; i < mix.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(std::clamp(mix[i] / peak * gain, -1.0f, 1.0f) * 32000.0f));
    return out;
}

double NoteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

} // namespace

std::vector<uint8_t> AudioBaker::Wav(const std::vector<int16_t>& samples)
{
    std::vector<uint8_t> out;
    const uint32_t data = static_cast<uint32_t>(samples.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the fmt chunk and 8
    // for the data header make 36. The click's 1323 samples give 2646 data bytes and a size of
    // 2682.
    Put32(out, 36 + data);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, 1); // mono
    Put32(out, kSampleRate);
    // Bytes per second, then bytes per frame and bits per sample; all three follow from 16-bit
    // mono and have to change together.
    Put32(out, kSampleRate * 2);
    Put16(out, 2);
    Put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put32(out, data);
    for (int16_t s : samples)
        Put16(out, static_cast<uint16_t>(s));
    return out;
}

std::vector<int16_t> AudioBaker::Click()
{
    // a soft wooden tick: a fast-decaying pitched body plus a tiny noise transient
    const int n = kSampleRate * 60 / 1000;
    std::vector<float> mix(n);
    Rng rng(7);
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kSampleRate;
        // By 60 ms this slower decay is down to exp(-5.4), under half a percent, so the buffer can
        // end there without an audible cut.
        const double body = std::sin(2 * M_PI * 1750 * t) * std::exp(-t * 90) +
                            0.5 * std::sin(2 * M_PI * 3100 * t) * std::exp(-t * 140);
        const double noise = (rng.Unit() * 2 - 1) * std::exp(-t * 400) * 0.6;
        mix[i] = static_cast<float>(body + noise);
    }
    return ToPcm(mix, 0.8f);
}

std::vector<int16_t> AudioBaker::MusicLoop(uint64_t seed)
{
    // 8 bars of slow minor swing at 84 bpm: walking bass, soft minor-seventh pads, brushed snare, a sparse vibraphone.
    const double bpm = 84, beat = 60.0 / bpm;
    const int bars = 8, beatsPerBar = 4;
    const int n = static_cast<int>(bars * beatsPerBar * beat * kSampleRate);
    std::vector<float> mix(n, 0.0f);
    Rng rng(seed, "music");
    // chord roots per bar (A minor: Am7 Dm7 E7 Am7 | Fmaj7 Dm7 E7 Am7)
    static const int roots[bars] = {57, 50, 52, 57, 53, 50, 52, 57};
    static const int third[bars] = {3, 3, 4, 3, 4, 3, 4, 3};
    static const int seventh[bars] = {10, 10, 10, 10, 11, 10, 10, 10};
    // Adds one voice to the mix. The voice gets the time since its own start and is called once
    // per sample in order, which the noise voices need because each call draws the next random
    // number.
    auto add = [&](double start, double length, auto&& voice) {
        const int s0 = static_cast<int>(start * kSampleRate);
        const int len = static_cast<int>(length * kSampleRate);
        for (int i = 0; i < len; ++i) {
            const int idx = (s0 + i) % n; // tails wrap round so the loop joins without a seam
            mix[idx] += static_cast<float>(voice(double(i) / kSampleRate));
        }
    };
    for (int bar = 0; bar < bars; ++bar) {
        const double t0 = bar * beatsPerBar * beat;
        const int root = roots[bar];
        // pad: root, third, fifth, seventh an octave up, slow attack
        for (int iv : {0, third[bar], 7, seventh[bar]}) {
            const double f = NoteHz(root + 12 + iv);
            // The pad outlasts its bar by 0.6 s, so its tail covers the 0.4 s attack of the next
            // chord.
            add(t0, beatsPerBar * beat + 0.6, [=](double t) {
                const double env = std::min(1.0, t / 0.4) * std::exp(-t * 0.35);
                return 0.05 * env * (std::sin(2 * M_PI * f * t) + 0.3 * std::sin(2 * M_PI * 2 * f * t + 0.7));
            });
        }
        // walking bass, one note per beat
        const int walk[4] = {0, third[bar], 7, (bar % 2) ? 5 : 10};
        for (int b = 0; b < beatsPerBar; ++b) {
            const double f = NoteHz(root - 12 + walk[b]);
            add(t0 + b * beat, beat * 0.95, [=](double t) {
                const double env = std::exp(-t * 3.2) * std::min(1.0, t / 0.01);
                return 0.32 * env * (std::sin(2 * M_PI * f * t) + 0.25 * std::sin(2 * M_PI * 2 * f * t));
            });
        }
        // brushes on 2 and 4, ride swing on every beat
        for (int b = 0; b < beatsPerBar; ++b) {
            const bool backbeat = (b % 2) == 1;
            // Each hit gets its own generator, so the length of a hit does not shift the later
            // draws from rng.
            const uint64_t noiseSeed = rng.Next();
            add(t0 + b * beat, 0.25, [=, noise = Rng(noiseSeed)](double t) mutable {
                return (backbeat ? 0.07 : 0.025) * (noise.Unit() * 2 - 1) * std::exp(-t * (backbeat ? 16 : 30));
            });
            const uint64_t swingSeed = rng.Next();
            add(t0 + (b + 0.66) * beat, 0.12, [=, noise = Rng(swingSeed)](double t) mutable {
                return 0.018 * (noise.Unit() * 2 - 1) * std::exp(-t * 45);
            });
        }
        // vibraphone: a few chord tones on the off-beats
        for (int k = 0; k < 3; ++k) {
            if (!rng.Chance(0.7))
                continue;
            static const int scale[5] = {0, 3, 7, 10, 12};
            // Roots above 55 drop an octave, which keeps the lowest tone between 69 and 77: 57
            // gives 57 + 24 - 12 = 69, 53 gives 77.
            const double f = NoteHz(root + 24 + scale[rng.Int(0, 4)] - (root > 55 ? 12 : 0));
            const double at = t0 + (rng.Int(0, 7) * 0.5 + 0.33) * beat;
            add(at, 1.6, [=](double t) {
                const double trem = 1.0 + 0.25 * std::sin(2 * M_PI * 5.5 * t);
                return 0.09 * std::exp(-t * 2.2) * trem *
                       (std::sin(2 * M_PI * f * t) + 0.1 * std::sin(2 * M_PI * 4 * f * t));
            });
        }
    }
    return ToPcm(mix, 0.7f);
}

bool AudioBaker::Bake(const std::string& dir, uint64_t seed, std::string& error)
{
    // Both clips are synthesised before any file is opened. The folder must already exist, since
    // fopen does not create it.
    const struct {
        const char* name;
        std::vector<int16_t> samples;
    } clips[] = {{"click.wav", Click()}, {"music_loop.wav", MusicLoop(seed)}};
    for (const auto& clip : clips) {
        const std::vector<uint8_t> bytes = Wav(clip.samples);
        const std::string path = dir + "/" + clip.name;
        FILE* f = std::fopen(path.c_str(), "wb");
        // The first failure ends the run, so click.wav may already be written when the loop fails.
        if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
            if (f)
                std::fclose(f);
            error = "cannot write " + path;
            return false;
        }
        std::fclose(f);
    }
    return true;
}

} // namespace baker
