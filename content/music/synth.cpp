// Instrument synthesis: drums from noise and envelopes, pitched tones from additive stacks.
#include "content/music/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace content::music {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// Only MakeSnare uses this fixed rate; every other maker takes its rate from its params.
constexpr int kDrumRate = 22050;
// The table holds kSineSize + 1 entries, so interpolating at idx + 1 never runs past the end.
constexpr int kSineSize = 4096;

// Deterministic white noise in -1..1 (xorshift32).
struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed * 2654435761u + 0x9E3779B9u) {
        // A zero state would make xorshift return zero forever, so it is forced to 1.
        if (state == 0) state = 1;
    }
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The state is never zero, so the result spans from just above -1 to just below 1.
        // Dividing by 2^31 maps the 32-bit state onto a width of 2.
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    }
};

// RBJ biquad; coefficients may change every sample.
struct Biquad {
    // The default coefficients pass input through unchanged until a Set call.
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    // The history of the last two inputs and outputs is kept across Set calls. A filter retuned
    // every sample therefore glides rather than restarting.
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    // Every coefficient is divided by a0, so Run can use the difference equation with a0 taken as
    // 1.
    void Set(double cb0, double cb1, double cb2, double a0, double ca1, double ca2) {
        b0 = cb0 / a0;
        b1 = cb1 / a0;
        b2 = cb2 / a0;
        a1 = ca1 / a0;
        a2 = ca2 / a0;
    }
    void HighPass(double hz, double rate, double q) {
        // w is the cutoff in radians per sample. Alpha grows as q falls, which widens the response
        // around the cutoff.
        const double w = kTwoPi * hz / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
        Set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
    }
    void LowPass(double hz, double rate, double q) {
        const double w = kTwoPi * hz / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
        Set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
    }
    void BandPass(double hz, double rate, double q) {
        const double w = kTwoPi * hz / rate, alpha = std::sin(w) / (2 * q);
        // With b0 = alpha this is the band-pass form whose peak gain at hz is 1, whatever q is.
        Set(alpha, 0, -alpha, 1 + alpha, -2 * std::cos(w), 1 - alpha);
    }
    double Run(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

const std::vector<double>& SineTable() {
    // The table is built once, on the first call, and holds one full sine cycle. The extra last
    // entry closes the cycle for interpolation.
    static const std::vector<double> table = [] {
        std::vector<double> t(kSineSize + 1);
        for (int i = 0; i <= kSineSize; ++i)
            t[static_cast<size_t>(i)] = std::sin(kTwoPi * i / kSineSize);
        return t;
    }();
    return table;
}

// Fades the last `sec` seconds to zero so an unlooped sample ends without a click.
void FadeTail(std::vector<double>& wave, int rate, double sec) {
    // n is capped at the wave's length, and a zero duration leaves the wave untouched. The last
    // sample is multiplied by 0 and the sample n from the end by (n-1)/n. For example, 0.01 s at
    // 22050 Hz fades the last 220 samples.
    const size_t n = std::min(wave.size(), static_cast<size_t>(sec * rate));
    for (size_t i = 0; i < n; ++i)
        wave[wave.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(n);
}

// Converts to 16-bit with the peak at 90% of full scale; the mean is removed first.
Sample Finish(const std::string& name, std::vector<double> wave, int rate, double c2spd,
              bool removeDc) {
    if (removeDc && !wave.empty()) {
        double mean = 0;
        for (double v : wave)
            mean += v;
        mean /= static_cast<double>(wave.size());
        for (double& v : wave)
            v -= mean;
        // Keep the ends at silence after the shift.
        wave.front() = 0;
        // Subtracting the mean moves both ends off zero. The first sample was zeroed just above,
        // and the last 3 ms are faded back to zero here.
        FadeTail(wave, rate, 0.003);
    }
    // Starting above zero means an all-silent wave divides cleanly and comes out as zeros.
    double peak = 1e-9;
    for (double v : wave)
        peak = std::max(peak, std::abs(v));
    Sample s;
    s.name = name;
    s.data.reserve(wave.size());
    for (double v : wave)
        s.data.push_back(static_cast<int16_t>(std::lround(v / peak * 29490.0)));
    s.c2spd = static_cast<uint32_t>(std::lround(c2spd));
    // The check runs after conversion, so a rate outside 1000..65535 throws only once the work is
    // done.
    if (s.c2spd < 1000 || s.c2spd > 65535 || rate < 1000)
        throw std::runtime_error("sample rate out of range: " + name);
    return s;
}

size_t Samples(double sec, int rate) {
    // Rounds to the nearest sample and never returns less than 1. For example, 0.01 s at 22050 Hz
    // is 220.5, which rounds to 221, and a zero or negative duration still yields one sample.
    return static_cast<size_t>(std::max(1.0, std::round(sec * rate)));
}

double Rms(const std::vector<double>& wave) {
    double sum = 0;
    for (double v : wave)
        sum += v * v;
    // The divisor is clamped to 1, so an empty wave has an RMS of 0 instead of NaN.
    return std::sqrt(sum / static_cast<double>(std::max<size_t>(1, wave.size())));
}

// Echo: a feedback delay whose repeats grow darker.
std::vector<double> EchoOf(const std::vector<double>& dry, int rate, const Tail& t) {
    std::vector<double> wet(dry.size(), 0.0);
    // The delay is at least one sample, so wet[i - delay] is always already computed. If it
    // reaches the wave's length, the echo stays silent.
    const size_t delay = Samples(t.echoSec, rate);
    // This is a one-pole low-pass coefficient for about 3500 Hz. Each repeat passes through it
    // once more, which is why later echoes are darker.
    const double a = std::exp(-kTwoPi * 3500.0 / rate);
    double low = 0;
    for (size_t i = delay; i < dry.size(); ++i) {
        // The input is the dry sound delayed by one period plus the delayed wet signal scaled by
        // echoFeedback. A feedback below 1 makes the repeats shrink.
        low = (1 - a) * (dry[i - delay] + t.echoFeedback * wet[i - delay]) + a * low;
        wet[i] = low;
    }
    return wet;
}

// Room: four damped feedback combs in parallel, then two allpasses in series; the wet sound
// is scaled to `roomMix` of the dry sound's level.
std::vector<double> RoomOf(const std::vector<double>& dry, int rate, const Tail& t) {
    static constexpr std::array<double, 4> kCombSec{0.0297, 0.0371, 0.0411, 0.0437};
    static constexpr std::array<double, 2> kAllpassSec{0.0050, 0.0017};
    std::vector<double> wet(dry.size(), 0.0);
    // This is the coefficient of the one-pole low-pass in each comb's feedback path. A higher
    // roomHighCutHz gives a smaller damp and a brighter room.
    const double damp = std::exp(-kTwoPi * t.roomHighCutHz / rate);
    for (double sec : kCombSec) {
        std::vector<double> line(Samples(sec, rate), 0.0);
        // After roomSec / sec trips around the line the gain is 10^-3, a drop of 60 dB at roomSec.
        // For example, sec 0.0297 with roomSec 1.5 gives a feedback of about 0.872.
        const double feedback = std::pow(10.0, -3.0 * sec / t.roomSec);
        double low = 0;
        size_t at = 0;
        for (size_t i = 0; i < dry.size(); ++i) {
            // The line is a ring buffer: the oldest value is read before the slot is overwritten,
            // giving a delay of exactly the line's length.
            const double out = line[at];
            low = (1 - damp) * out + damp * low;
            line[at] = dry[i] + low * feedback;
            at = at + 1 == line.size() ? 0 : at + 1;
            wet[i] += out;
        }
    }
    for (double sec : kAllpassSec) {
        std::vector<double> line(Samples(sec, rate), 0.0);
        size_t at = 0;
        for (double& v : wet) {
            const double delayed = line[at];
            const double in = v + 0.6 * delayed;
            line[at] = in;
            // This is a Schroeder allpass with gain 0.6, which smears the comb echoes in time
            // without colouring their level.
            v = delayed - 0.6 * in;
            at = at + 1 == line.size() ? 0 : at + 1;
        }
    }
    // The wet sound is scaled so its RMS is roomMix times the dry RMS. The 1e-12 floor keeps a
    // silent wet sound from dividing by zero.
    const double scale = t.roomMix * Rms(dry) / std::max(1e-12, Rms(wet));
    for (double& v : wet)
        v *= scale;
    return wet;
}

// Renders a tail into an unlooped sound, `lengthSec` longer than the dry sound.
void ApplyTail(std::vector<double>& wave, int rate, const Tail& t) {
    // With both effects off, the wave is returned unchanged and lengthSec is ignored; it is not
    // even lengthened.
    if (t.roomSec <= 0 && t.echoSec <= 0) return;
    // The wave is padded with silence so the echoes and reverb have room to ring out.
    wave.resize(wave.size() + static_cast<size_t>(std::round(t.lengthSec * rate)), 0.0);
    std::vector<double> out = wave;
    // The echo is computed from the dry wave, but the room is computed from out, which already
    // holds the echo. The echoes are therefore reverberated too.
    if (t.echoSec > 0) {
        const std::vector<double> echo = EchoOf(wave, rate, t);
        for (size_t i = 0; i < out.size(); ++i)
            out[i] += t.echoMix * echo[i];
    }
    if (t.roomSec > 0) {
        const std::vector<double> room = RoomOf(out, rate, t);
        for (size_t i = 0; i < out.size(); ++i)
            out[i] += room[i];
    }
    wave = std::move(out);
    // The fade is the smaller of 0.15 s and lengthSec / 3 + 0.01. For example, a lengthSec of 0.3
    // gives 0.11 s, while 1.0 gives 0.15 s.
    FadeTail(wave, rate, std::min(0.15, t.lengthSec / 3 + 0.01));
}

} // namespace

double NoteHz(double midi) {
    // MIDI note 69 is 440 Hz, with 12 notes per octave; note 60 gives about 261.63 Hz.
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

Sample MakeKick(const std::string& name, const KickParams& p) {
    const int rate = p.rate;
    std::vector<double> wave(Samples(p.lengthSec, rate));
    Noise noise(p.seed);
    Biquad clickFilter, dcFilter;
    // Capping the click filter at 0.3 × rate keeps its cutoff below Nyquist at low rates. At rates
    // of 8334 Hz and above it stays at 2500 Hz.
    clickFilter.HighPass(std::min(2500.0, 0.3 * rate), rate, 0.7);
    dcFilter.HighPass(24, rate, 0.6);
    for (size_t i = 0; i < wave.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // The phase is the integral of a frequency that falls exponentially from startHz toward
        // endHz. The pitch therefore glides without any phase jump.
        const double phase = kTwoPi * (p.endHz * t + (p.startHz - p.endHz) * p.sweepSec *
                                                         (1 - std::exp(-t / p.sweepSec)));
        const double attack = std::min(1.0, t / 0.0015);
        const double body = std::sin(phase) * std::exp(-t / p.decaySec) * attack;
        const double click = clickFilter.Run(noise.Next()) * std::exp(-t / 0.004) * p.click;
        // Dividing by tanh(drive) maps an input of 1 back to 1 while rounding the peaks. The 24 Hz
        // high-pass then removes the offset left by the asymmetric click.
        wave[i] = dcFilter.Run(std::tanh(p.drive * (body + click)) / std::tanh(p.drive));
    }
    FadeTail(wave, rate, 0.03);
    ApplyTail(wave, rate, p.tail);
    return Finish(name, std::move(wave), rate, rate, false);
}

Sample MakeSnare(const std::string& name, const SnareParams& p) {
    const int rate = kDrumRate;
    std::vector<double> wave(Samples(p.lengthSec, rate));
    Noise noise(p.seed);
    Biquad high, low, roomFilter;
    high.HighPass(p.noiseLowCutHz, rate, 0.7);
    low.LowPass(p.noiseHighCutHz, rate, 0.7);
    roomFilter.BandPass(1800, rate, 0.6);
    // The main hit follows the claps. For example, 3 claps at 11 ms spacing put it at 0.033 s, and
    // 0 claps put it at 0.
    const double hitAt = 0.011 * p.claps;
    for (size_t i = 0; i < wave.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        double noiseEnv = 0;
        for (int c = 0; c < p.claps; ++c) {
            const double u = t - 0.011 * c;
            // Each clap adds a 4 ms exponential burst once its start time has passed.
            if (u >= 0) noiseEnv += std::exp(-u / 0.004) * 0.8;
        }
        const double u = t - hitAt;
        double body = 0;
        if (u >= 0) {
            noiseEnv += std::exp(-u / p.noiseDecaySec) * std::min(1.0, u / 0.001);
            body =
                (std::sin(kTwoPi * p.bodyHz * u) + 0.5 * std::sin(kTwoPi * p.bodyHz * 1.63 * u)) *
                std::exp(-u / p.bodyDecaySec) * p.bodyLevel;
        }
        const double n = noise.Next();
        const double shaped = low.Run(high.Run(n)) * noiseEnv * p.noiseLevel;
        // The room envelope is zero before the hit, rises over about 10 ms, and decays over about
        // 140 ms.
        const double roomEnv = u >= 0 ? (1 - std::exp(-u / 0.01)) * std::exp(-u / 0.14) : 0;
        // The same noise value n feeds both the shaped path and the room band-pass, so the two
        // paths carry one noise source.
        const double room = roomFilter.Run(n) * roomEnv * p.roomLevel * 2;
        // A tanh soft clip with a gain of 1.2 keeps the summed layers within -1..1.
        wave[i] = std::tanh(1.2 * (body + shaped + room));
    }
    FadeTail(wave, rate, 0.04);
    ApplyTail(wave, rate, p.tail);
    return Finish(name, std::move(wave), rate, rate, true);
}

Sample MakeMetal(const std::string& name, const MetalParams& p) {
    const int rate = p.rate;
    static constexpr std::array<double, 6> kRatios{1.0, 1.4471, 1.6170, 1.9265, 2.5028, 2.6637};
    static constexpr std::array<double, 5> kPing{1.0, 1.503, 2.017, 2.749, 3.413};
    std::vector<double> wave(Samples(p.lengthSec, rate));
    Noise noise(p.seed);
    Biquad high1, high2, split;
    high1.HighPass(p.lowCutHz, rate, 0.7);
    high2.HighPass(p.lowCutHz, rate, 0.7);
    split.HighPass(std::min(8000.0, 0.4 * rate), rate, 0.7);
    const double pingDecay = p.decaySec * 1.6;
    for (size_t i = 0; i < wave.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        std::array<double, 6> square{};
        for (size_t k = 0; k < kRatios.size(); ++k)
            square[k] = std::fmod(t * p.baseHz * kRatios[k], 1.0) < 0.5 ? 1.0 : -1.0;
        double plain = 0;
        for (double v : square)
            plain += v;
        // Multiplying pairs of ±1 squares acts as ring modulation. The average of three products
        // can only be -1, -1/3, 1/3 or 1.
        const double ringed =
            (square[0] * square[3] + square[1] * square[4] + square[2] * square[5]) / 3;
        const double metal = plain / 6 * (1 - p.ring) + ringed * p.ring;
        const double raw = metal * (1 - p.noiseMix) + noise.Next() * p.noiseMix;
        const double attack = std::min(1.0, t / 0.0008);
        // Two identical high-passes in series give a steeper low cut than one.
        const double x = high2.Run(high1.Run(raw));
        const double top = split.Run(x);
        double v = (x - top) * std::exp(-t / p.decaySec) +
                   top * std::exp(-t / (p.decaySec * std::max(1.0, p.shimmer)));
        v *= attack;
        if (p.pingHz > 0) {
            double ping = 0;
            for (size_t k = 0; k < kPing.size(); ++k)
                if (p.pingHz * kPing[k] < 0.45 * rate)
                    ping += std::sin(kTwoPi * p.pingHz * kPing[k] * t) /
                            (1.0 + 0.5 * static_cast<double>(k));
            v += ping * p.pingLevel * std::exp(-t / pingDecay) * attack;
        }
        wave[i] = v;
    }
    // The upper band rings long: fade the last third so a cymbal never stops short.
    FadeTail(wave, rate, p.lengthSec / 3);
    ApplyTail(wave, rate, p.tail);
    // Reversing puts the decayed end first. The new end, which was the onset, gets a 4 ms fade,
    // and the new start gets a 50 ms linear fade-in.
    if (p.reversed) {
        std::reverse(wave.begin(), wave.end());
        FadeTail(wave, rate, 0.004);
        const size_t n = std::min(wave.size(), Samples(0.05, rate));
        for (size_t i = 0; i < n; ++i)
            wave[i] *= static_cast<double>(i) / static_cast<double>(n);
    }
    return Finish(name, std::move(wave), rate, rate, true);
}

Sample MakeSweep(const std::string& name, const SweepParams& p) {
    const int rate = p.rate;
    std::vector<double> wave(Samples(p.lengthSec, rate));
    Noise noise(p.seed);
    Biquad band1, band2;
    // Q runs from 0.7 at zero resonance to 6.7 at a resonance of 1.
    const double q = 0.7 + 6 * p.resonance;
    for (size_t i = 0; i < wave.size(); ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(wave.size());
        // The frequency glides exponentially. For example, a sweep from 200 to 3200 Hz is at 800
        // Hz halfway through.
        const double hz = p.fromHz * std::pow(p.toHz / p.fromHz, x);
        band1.BandPass(hz, rate, q);
        band2.BandPass(hz, rate, q);
        // The level grows quadratically on an upward sweep and falls quadratically on a downward
        // one. Equal from and to frequencies take the falling branch.
        const double env = p.toHz > p.fromHz ? x * x : (1 - x) * (1 - x);
        // The x * 40 ramp reaches full level after 2.5% of the length.
        wave[i] = band2.Run(band1.Run(noise.Next())) * env * std::min(1.0, x * 40);
    }
    FadeTail(wave, rate, 0.01);
    return Finish(name, std::move(wave), rate, rate, true);
}

Sample MakeTone(const std::string& name, const ToneParams& p) {
    const int rate = p.rate;
    const std::vector<double>& sine = SineTable();
    // The brightness is updated every kBlock samples; a loop of whole blocks keeps that
    // update grid, and so the loop, periodic.
    constexpr uint64_t kBlock = 32;
    const uint64_t loopLen =
        std::max<uint64_t>(kBlock, (Samples(p.loopSec, rate) + kBlock / 2) / kBlock * kBlock);
    const double baseHz = NoteHz(p.baseMidi);
    const uint64_t baseCycles = std::max<uint64_t>(
        1, static_cast<uint64_t>(std::llround(baseHz * static_cast<double>(loopLen) / rate)));
    // The base pitch is snapped so the loop holds a whole number of cycles. For example, 440 Hz at
    // 22050 Hz over 992 samples gives 19.8 cycles, which rounds to 20, so actualHz is about 444.56
    // Hz.
    const double actualHz = static_cast<double>(baseCycles) * rate / static_cast<double>(loopLen);
    const double nyquist = 0.45 * rate;

    // Per oscillator, per harmonic: a phase step in 1/loopLen cycles. At the note's own pitch
    // the step is a whole number, so the loop holds whole cycles and is exactly periodic; a
    // pitch envelope scales the steps only before the loop.
    struct Partial {
        double step;
        // The phase is measured in 1/loopLen cycles and is kept below loopLen.
        double phase = 0;
        double amp;    // waveform amplitude of this harmonic
        double hz;     // its frequency
        double weight; // brightness weight, updated block by block
    };
    std::vector<Partial> partials;
    // This is the highest pitch factor the drop reaches. Harmonics are cut with it, so they stay
    // below the limit even while bent. A negative drop is clamped to a factor of 1.
    const double topBend = std::pow(2.0, std::max(0.0, p.pitchDropSemis) / 12);
    for (const Osc& o : p.osc) {
        if (o.level <= 0) continue;
        const double cycles = static_cast<double>(baseCycles) * o.ratio +
                              o.beatHz * static_cast<double>(loopLen) / rate;
        const uint64_t n = std::max<uint64_t>(1, static_cast<uint64_t>(std::llround(cycles)));
        const double hz = static_cast<double>(n) * rate / static_cast<double>(loopLen);
        for (uint64_t k = 1; static_cast<double>(k) * hz * topBend < nyquist; ++k) {
            double amp = 0;
            switch (o.wave) {
            case Wave::kSaw:
                amp = (k % 2 ? 1.0 : -1.0) / static_cast<double>(k);
                break;
            case Wave::kSquare:
                amp = k % 2 ? 1.0 / static_cast<double>(k) : 0;
                break;
            case Wave::kTriangle:
                // The triangle uses odd harmonics at 1/k², with signs alternating: k = 1 is
                // positive, 3 negative, 5 positive.
                amp = k % 2 ? ((k / 2) % 2 ? -1.0 : 1.0) / static_cast<double>(k * k) : 0;
                break;
            case Wave::kSine:
                amp = k == 1 ? 1.0 : 0;
                break;
            }
            if (amp == 0) continue;
            // Reducing k·n modulo loopLen leaves the sine unchanged, since the phase wraps anyway.
            // It keeps the step below one loop, so the wrap loop usually runs at most once.
            partials.push_back({static_cast<double>((k * n) % loopLen), 0, amp * o.level,
                                static_cast<double>(k) * hz, 0});
        }
    }
    // Low-pass brightness with an optional resonant peak at the cutoff.
    const auto weightAt = [&](double cutoff, double hz) {
        const double octaves = std::log2(hz / cutoff) / 0.3;
        // The response falls as 1/(1 + (f/fc)^slope), which is 0.5 at the cutoff. The resonance
        // adds a Gaussian bump in octaves that drops to e^-1 at 0.3 octaves from the cutoff.
        return 1.0 / (1.0 + std::pow(hz / cutoff, p.slope)) +
               p.resonance * 0.5 * std::exp(-octaves * octaves);
    };

    const size_t head = Samples(p.lengthSec, rate);
    // A looped tone gets two loop lengths after the head. This leaves room to search for a start
    // point and still keep one whole loop.
    const size_t total = p.loop ? head + 2 * static_cast<size_t>(loopLen) : head;
    std::vector<double> wave(total);
    std::vector<double> envelope(total);
    const size_t fadeFrom = head * 7 / 10;
    const double loopLength = static_cast<double>(loopLen);
    for (size_t i = 0; i < total; ++i) {
        const double t = static_cast<double>(i) / rate;
        // Envelope terms that must vanish by the head's end for looped tones.
        double settle = 1.0;
        if (p.loop && i >= fadeFrom) {
            settle = i >= head
                         ? 0.0
                         : static_cast<double>(head - i) / static_cast<double>(head - fadeFrom);
        }
        if (i % kBlock == 0) {
            double cutoff = p.cutoffHz;
            if (p.attackCutoffHz > 0)
                cutoff +=
                    (p.attackCutoffHz - p.cutoffHz) * std::exp(-t / p.filterDecaySec) * settle;
            if (p.sweepCycles > 0 && p.sweepOctaves > 0) {
                const double swing = std::sin(kTwoPi * p.sweepCycles *
                                              static_cast<double>(i % loopLen) / loopLength);
                cutoff *= std::pow(2.0, p.sweepOctaves * swing);
            }
            for (Partial& part : partials)
                part.weight = weightAt(cutoff, part.hz);
        }
        const double bend = p.pitchDropSemis * std::exp(-t / p.pitchDecaySec) * settle;
        // Below the threshold the pitch is exactly 1.0. The unscaled whole-number steps are then
        // used, which keeps the loop periodic.
        const double pitch = std::abs(bend) > 1e-6 ? std::pow(2.0, bend / 12) : 1.0;
        double v = 0;
        for (Partial& part : partials) {
            // The phase divided by loopLen is the fraction of a cycle, and scaling it to the table
            // size gives the position. Because the phase is below loopLen, idx + 1 is at most
            // kSineSize.
            const double pos = part.phase / loopLength * kSineSize;
            const size_t idx = static_cast<size_t>(pos);
            const double frac = pos - static_cast<double>(idx);
            v += (sine[idx] + (sine[idx + 1] - sine[idx]) * frac) * part.amp * part.weight;
            part.phase += pitch == 1.0 ? part.step : part.step * pitch;
            while (part.phase >= loopLength)
                part.phase -= loopLength;
        }
        double env;
        if (p.loop) {
            const double fall = t < p.attackSec ? 1.0 : std::exp(-(t - p.attackSec) / p.decaySec);
            // The looped level decays from 1 toward sustain, and settle forces the decaying part
            // to zero by the end of the head. The loop therefore holds a constant sustain level.
            env = p.sustain + (1 - p.sustain) * fall * settle;
            if (t < p.attackSec) env *= t / p.attackSec;
        } else {
            // An unlooped tone ramps up linearly, then decays toward zero with no sustain.
            env = t < p.attackSec ? t / p.attackSec : std::exp(-(t - p.attackSec) / p.decaySec);
        }
        wave[i] = v * env;
        envelope[i] = env;
    }
    if (p.drive > 0) {
        for (double& v : wave)
            v = std::tanh(p.drive * v);
        // Saturating a lopsided wave leaves an offset; take it out in proportion to the
        // envelope, so the attack still starts from zero and the loop stays periodic.
        const size_t from = p.loop ? head : 0;
        double mean = 0, level = 0;
        for (size_t i = from; i < total; ++i) {
            mean += wave[i];
            level += envelope[i];
        }
        if (level > 0) {
            // This is the offset per unit of envelope. Subtracting it scaled by the envelope
            // removes the offset where the level is steady and leaves silence where the envelope
            // is zero.
            const double perLevel = mean / level;
            for (size_t i = 0; i < total; ++i)
                wave[i] -= perLevel * envelope[i];
        }
    }
    // A gentle high-pass takes out what offset the brighter, saturated attack still carries;
    // its transient is long gone by the loop, which stays periodic.
    {
        const double a = std::exp(-kTwoPi * 15.0 / rate);
        double previousIn = 0, previousOut = 0;
        for (double& v : wave) {
            // This is a one-pole DC blocker, y = a · (previous y + x − previous x), with its
            // corner near 15 Hz.
            const double out = a * (previousOut + v - previousIn);
            previousIn = v;
            previousOut = out;
            v = out;
        }
    }
    Sample s;
    if (p.loop) {
        // Start the loop on the gentlest upward zero crossing inside the periodic part.
        size_t start = head;
        double gentlest = 1e18;
        // The search spans one cycle of actualHz plus one sample, or the loop, whichever is
        // shorter. If no upward crossing is found, the start stays at head.
        const size_t period = static_cast<size_t>(std::ceil(rate / actualHz)) + 1;
        for (size_t i = head + 1; i < head + std::min<size_t>(period, loopLen); ++i) {
            const double step = std::abs(wave[i - 1]) + std::abs(wave[i]);
            if (wave[i - 1] < 0 && wave[i] >= 0 && step < gentlest) {
                start = i;
                gentlest = step;
            }
        }
        // Exactly one loop is kept after the chosen start, and the rest of the second loop is
        // dropped. A looped tone gets no fade and no tail.
        wave.resize(start + static_cast<size_t>(loopLen));
        // At this playback rate the tone sounds at NoteHz(60). For example, 444.56 Hz recorded at
        // 22050 Hz gives about 12977.
        s = Finish(name, std::move(wave), rate, rate * NoteHz(60) / actualHz, false);
        s.loopStart = static_cast<uint32_t>(start);
        s.loopEnd = static_cast<uint32_t>(start + loopLen);
    } else {
        FadeTail(wave, rate, 0.02);
        ApplyTail(wave, rate, p.tail);
        s = Finish(name, std::move(wave), rate, rate * NoteHz(60) / actualHz, false);
    }
    return s;
}

Sample MakeBell(const std::string& name, const BellParams& p) {
    const int rate = p.rate;
    const double hz = NoteHz(p.baseMidi);
    std::vector<double> wave(Samples(p.lengthSec, rate));
    for (size_t i = 0; i < wave.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        double v = 0;
        for (size_t k = 0; k < p.ratios.size(); ++k) {
            if (p.ratios[k] * hz >= 0.45 * rate) continue;
            // Higher-indexed partials die sooner. Partial k decays over decaySec / (1 + 0.9k), so
            // k = 1 lasts about half as long as k = 0.
            const double decay = p.decaySec / (1.0 + 0.9 * static_cast<double>(k));
            // levels is indexed in step with ratios, so it needs at least as many entries.
            v += std::sin(kTwoPi * p.ratios[k] * hz * t) * p.levels[k] * std::exp(-t / decay);
        }
        wave[i] = v * std::min(1.0, t / 0.002);
    }
    FadeTail(wave, rate, 0.05);
    ApplyTail(wave, rate, p.tail);
    // Because the bell's pitch is not snapped to a loop, the exact note frequency sets its rate.
    return Finish(name, std::move(wave), rate, rate * NoteHz(60) / hz, true);
}

Sample MixDown(const std::string& name, const std::vector<Hit>& hits, size_t length, int rate,
               uint32_t c2spd, const Tail& tail) {
    std::vector<double> wave(length, 0.0);
    for (const Hit& hit : hits) {
        // Every hit must point to a sample whose c2spd equals the mix rate. Any other hit throws
        // before anything is summed.
        if (hit.sample == nullptr || hit.sample->c2spd != static_cast<uint32_t>(rate))
            throw std::runtime_error("mix-down of a sound at another rate: " + name);
        const std::vector<int16_t>& data = hit.sample->data;
        for (size_t i = 0; i < data.size() && hit.at + i < length; ++i)
            wave[hit.at + i] += data[i] / 32768.0 * hit.gain;
    }
    FadeTail(wave, rate, 0.004);
    ApplyTail(wave, rate, tail);
    // The mix is rendered at rate but stored with the separately given c2spd.
    return Finish(name, std::move(wave), rate, c2spd, false);
}

} // namespace content::music
