// Instrument synthesis: drums from noise and envelopes, pitched tones from additive stacks.
//
// Every instrument is a parameter block (what a song stores) turned into an S3M sample by a
// pure function; noise takes an explicit seed, so the same block always gives the same bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "content/music/s3m_writer.h"

namespace content::music {

// A reverberant tail rendered into an unlooped sample after its dry sound: a small room
// (parallel feedback combs with damping, then two allpasses) and an optional echo.
struct Tail {
    double lengthSec = 0;        // silence added after the dry sound for the tail to ring in
    double roomSec = 0;          // time for the room to fall by 60 dB, 0 = no room
    double roomMix = 0.3;        // room level against the dry sound
    double roomHighCutHz = 5000; // damping inside the room: darker as it dies
    double echoSec = 0;          // echo delay, 0 = no echo
    double echoFeedback = 0.35;  // each repeat this much of the one before
    double echoMix = 0.35;       // first repeat against the dry sound
};

// Bass drum: a sine swept down in pitch, a click, soft saturation.
struct KickParams {
    double startHz = 150;   // pitch at the hit
    double endHz = 48;      // pitch the sweep settles on
    double sweepSec = 0.04; // time constant of the pitch fall
    double decaySec = 0.22; // time constant of the amplitude fall
    double lengthSec = 0.5; // sample length
    double click = 0.3;     // level of the noise click, 0..1
    double drive = 1.5;     // tanh drive, 1 = gentle
    uint32_t seed = 1;
    Tail tail{};      // toms ring in the room; the kick stays dry
    int rate = 22050; // a deep boom needs no more than 11025
};

// Snare, clap or hand drum: a pitched body and filtered noise with their own decays.
struct SnareParams {
    double bodyHz = 185;        // pitch of the body
    double bodyDecaySec = 0.05; // time constant of the body
    double bodyLevel = 0.6;
    double noiseDecaySec = 0.12;
    double noiseLevel = 0.8;
    double noiseLowCutHz = 900;   // one-pole high-pass on the noise
    double noiseHighCutHz = 9000; // one-pole low-pass on the noise
    int claps = 0;                // extra short noise bursts before the hit (clap), 0..4
    double roomLevel = 0.15;      // short diffuse tail level, 0..1
    double lengthSec = 0.35;
    uint32_t seed = 2;
    Tail tail{};
};

// Hi-hat or cymbal: six square waves at inharmonic ratios, ring-modulated in pairs for the
// clang, with noise for the wash and an optional ping of sine partials (a ride's bell),
// high-passed; the upper band rings on longer than the body.
struct MetalParams {
    double baseHz = 330;    // lowest square
    double noiseMix = 0.5;  // 0 = only metal, 1 = only noise
    double ring = 0.5;      // share of the ring-modulated pairs in the metal, 0..1
    double lowCutHz = 6000; // high-pass corner
    double decaySec = 0.04; // amplitude time constant of the body
    double shimmer = 1.0;   // the band above 8 kHz decays this many times slower, >= 1
    double pingHz = 0;      // fundamental of the ping partials, 0 = none
    double pingLevel = 0.3;
    double lengthSec = 0.15;
    int rate = 22050;      // hats sparkle more at a higher rate; long cymbals cost more
    bool reversed = false; // played backwards: a swell into a hit
    uint32_t seed = 3;
    Tail tail{};
};

// Rising or falling filtered noise (a sweep for transitions).
struct SweepParams {
    double fromHz = 300; // band centre at the start
    double toHz = 6000;  // band centre at the end
    double lengthSec = 2.0;
    double resonance = 0.4; // 0..0.95, band narrowness
    uint32_t seed = 4;
    int rate = 22050;
};

enum class Wave { kSaw, kSquare, kTriangle, kSine };

// One oscillator of a stack. Its pitch is the tone's pitch times `ratio`, plus `beatHz`.
struct Osc {
    Wave wave = Wave::kSaw;
    double ratio = 1.0;  // 0.5 = octave below, 2 = octave above
    double beatHz = 0.0; // detune against the first oscillator, in Hz of beating
    double level = 1.0;
};

// A pitched tone from an additive oscillator stack with a low-pass brightness curve.
// Looped tones hold their sustain in a loop whose length holds a whole number of cycles
// of every oscillator, so the loop is seamless; the loop starts on a zero crossing.
struct ToneParams {
    int baseMidi = 60;        // the note the sample is recorded at (60 = C-4 in patterns)
    int rate = 22050;         // sample rate in Hz
    std::array<Osc, 4> osc{}; // oscillators; level 0 = unused
    double cutoffHz = 3000;   // sustain brightness: harmonic weight 1 / (1 + (f / cutoff)^slope)
    double slope = 2;
    double attackCutoffHz = 0; // brightness at the hit, falling to cutoffHz (0 = none)
    double filterDecaySec = 0.1;
    double attackSec = 0.005;  // amplitude rise
    double decaySec = 0.2;     // time constant of the fall to the sustain level
    double sustain = 1.0;      // 0..1 of the peak
    bool loop = true;          // false: the tone decays to silence within lengthSec
    double lengthSec = 1.0;    // head length before the loop, or the whole length
    double loopSec = 0.5;      // approximate loop length
    double drive = 0;          // tanh saturation, 0 = none
    double resonance = 0;      // a peak at the cutoff, 0 = none, 1 = about +6 dB
    double pitchDropSemis = 0; // the pitch starts this much above the note and falls to it
    double pitchDecaySec = 0.02;
    int sweepCycles = 0;     // slow swings of the cutoff within the loop (looped tones), 0 = none
    double sweepOctaves = 0; // how far each swing moves the cutoff up and down
    Tail tail{};             // unlooped tones only
};

// Inharmonic decaying partials (bell, glass).
struct BellParams {
    int baseMidi = 72;
    int rate = 22050;
    std::array<double, 6> ratios{1.0, 2.0, 2.76, 4.07, 5.4, 8.93};
    std::array<double, 6> levels{1.0, 0.6, 0.45, 0.25, 0.2, 0.1};
    double decaySec = 0.9; // time constant of the fundamental; partial i decays faster
    double lengthSec = 2.0;
    Tail tail{};
};

Sample MakeKick(const std::string& name, const KickParams& p);
Sample MakeSnare(const std::string& name, const SnareParams& p);
Sample MakeMetal(const std::string& name, const MetalParams& p);
Sample MakeSweep(const std::string& name, const SweepParams& p);
Sample MakeTone(const std::string& name, const ToneParams& p);
Sample MakeBell(const std::string& name, const BellParams& p);

// One sound placed in a mix-down: a finished drum sample at a sample offset.
struct Hit {
    const Sample* sample = nullptr;
    size_t at = 0;
    double gain = 1.0;
};
// Mixes finished drum samples, all recorded at `rate`, into one unlooped sample of `length`
// samples that plays back at `c2spd` (a drum loop whose slices sit on the 256-sample grid of
// sample offsets).
Sample MixDown(const std::string& name, const std::vector<Hit>& hits, size_t length, int rate,
               uint32_t c2spd, const Tail& tail = {});

// Frequency in Hz of a MIDI note number (69 = A 440 Hz).
double NoteHz(double midi);

} // namespace content::music
