// "fasttree.s3m", the closing part's module: a warm 90 bpm groove in D major under the credits.
//
// Tempo plan: speed 6, tempo 180: a row is 3672 samples at 44.1 kHz (83.3 ms), eight rows a
// beat, two bars a pattern; 20 positions last 106.6 s. The closing part is timed by frames
// (about 101 s); the last pattern rests on D and the order list loops back to the intro's
// piano and bells, so a longer stay loops without a seam. Hats and shaker shuffle:
// their off-beat eighths come four ticks (two thirds of a row) late.
#include "content/music/song.h"
#include "content/music/songs/arrangement.h"
#include "content/music/synth.h"

namespace content::music {
namespace {

constexpr std::string_view kKickLazy = "X.........x..... X.....x...x.....";
constexpr std::string_view kKickSoft = "X............... X...............";
constexpr std::string_view kSnareBack = "....X......g..X. ....X..g....X..g";
constexpr std::string_view kSnareFill = "....X......g..X. ....X..g..o.XgXX";
constexpr std::string_view kHats8 = "x.o.x.o.x.o.x.o. x.o.x.o.x.o.x.og";
constexpr std::string_view kHatsSoft = "o...o...o...o... o...o...o...o...";
constexpr std::string_view kShaker = "..x...x...x...x. ..x...x...x...x.";

constexpr std::string_view kBassWalk = "1 - - - - - 1 - 5 - - - 8 - 5 - ";
constexpr std::string_view kBassLong = "1 - - - - - - - - - - - - - - - ";
constexpr std::string_view kArpUp = "0 1 2 3 4 3 2 1";
constexpr std::string_view kArpSlow = "0 . 2 . 4 . 3 . 1 . 2 . 4 . 5 .";

const std::string kRoad1 = Bars("Gmaj7 A");
const std::string kRoad2 = Bars("F#m7 Bm7");
const std::string kLift1 = Bars("Em7 F#m7");
const std::string kLift2 = Bars("Gmaj7 A");
const std::string kHome = Bars("Gmaj7 A");
const std::string kRest = Bars("Dmaj7 Dmaj7");

constexpr std::string_view kBells1 =
    "d6 - - - - - - - a5 - - - - - - - | c#6 - - - - - - - e5 - - - - - - -";
constexpr std::string_view kBells2 =
    "c#6 - - - - - - - a5 - - - - - - - | b5 - - - - - - - f#5 - - - - - - -";
constexpr std::string_view kBellsEnd =
    "f#6 - - - - - - - e6 - - - - - - - | a5 - - - - - - - - - - - - - - -";
constexpr std::string_view kLeadL1 =
    "b5 - - - a5 - - - f#5 - - - d5 - - - | e5 - - - - - - - c#5 - - - a4 - - -";
constexpr std::string_view kLeadL2 =
    "c#5 - - - d5 - - - e5 - - - f#5 - - - | d5 - - - - - - - - - - - . . . .";
constexpr std::string_view kLeadL3 =
    "b5 - - - a5 - - - f#5 - - - a5 - - - | c#6 - - - - - - - b5 - - - a5 - - -";
constexpr std::string_view kLeadL4 =
    "a5 - - - - - - - f#5 - - - e5 - - - | f#5 - - - - - - - - - - - . . . .";
constexpr std::string_view kLeadM1 =
    "g5 - - - - - b5 - - - - - d6 - - - | c#6 - - - - - - - a5 - - - - - - -";
constexpr std::string_view kLeadM2 =
    "b5 - - - - - d6 - - - - - f#6 - - - | e6 - - - - - - - - - - - . . . .";
constexpr std::string_view kLeadM3 =
    "g5 - - - - - b5 - - - - - e6 - - - | f#6 - - - - - e6 - - - - - c#6 - - -";
constexpr std::string_view kLeadM4 =
    "d6 - - - - - b5 - - - - - g5 - - - | a5 - - - - - - - - - - - . . . .";

Kit MakeKit(SongBuilder& song) {
    Kit k;
    k.kick = song.Add(MakeKick("kick", {.startHz = 120,
                                        .endHz = 50,
                                        .sweepSec = 0.03,
                                        .decaySec = 0.2,
                                        .lengthSec = 0.4,
                                        .click = 0.15,
                                        .drive = 1.3,
                                        .seed = 31}),
                      60);
    k.snare = song.Add(MakeSnare("snare", {.bodyHz = 210,
                                           .bodyDecaySec = 0.04,
                                           .bodyLevel = 0.5,
                                           .noiseDecaySec = 0.11,
                                           .noiseLevel = 0.7,
                                           .noiseLowCutHz = 1200,
                                           .noiseHighCutHz = 7000,
                                           .claps = 0,
                                           .roomLevel = 0.45,
                                           .lengthSec = 0.45,
                                           .seed = 32}),
                       52);
    k.hat = song.Add(MakeMetal("hat", {.baseHz = 430,
                                       .noiseMix = 0.55,
                                       .lowCutHz = 7500,
                                       .decaySec = 0.025,
                                       .lengthSec = 0.1,
                                       .reversed = false,
                                       .seed = 33}),
                     34);
    k.openHat = song.Add(MakeMetal("shaker", {.baseHz = 500,
                                              .noiseMix = 0.95,
                                              .lowCutHz = 5000,
                                              .decaySec = 0.05,
                                              .lengthSec = 0.15,
                                              .reversed = false,
                                              .seed = 34}),
                         26);
    k.bass = song.Add(MakeTone("bass", {.baseMidi = 36,
                                        .rate = 11025,
                                        .osc = {{{Wave::kTriangle, 1, 0, 1.0},
                                                 {Wave::kSine, 1, 0, 1.0},
                                                 {Wave::kSaw, 1, 1.0, 0.25},
                                                 {Wave::kSine, 0, 0, 0}}},
                                        .cutoffHz = 500,
                                        .slope = 2,
                                        .attackCutoffHz = 1200,
                                        .filterDecaySec = 0.1,
                                        .attackSec = 0.006,
                                        .decaySec = 0.4,
                                        .sustain = 0.7,
                                        .loop = true,
                                        .lengthSec = 0.45,
                                        .loopSec = 1.0,
                                        .drive = 0.8}),
                      38);
    // A soft electric piano: sine and its octave, a touch of tine brightness at the hit.
    k.pad = song.Add(MakeTone("piano", {.baseMidi = 60,
                                        .rate = 16000,
                                        .osc = {{{Wave::kSine, 1, 0, 1.0},
                                                 {Wave::kTriangle, 1, 0.5, 0.5},
                                                 {Wave::kSine, 2, 1.0, 0.35},
                                                 {Wave::kSaw, 1, -0.5, 0.15}}},
                                        .cutoffHz = 1400,
                                        .slope = 2,
                                        .attackCutoffHz = 4000,
                                        .filterDecaySec = 0.08,
                                        .attackSec = 0.004,
                                        .decaySec = 0.7,
                                        .sustain = 0.35,
                                        .loop = true,
                                        .lengthSec = 1.2,
                                        .loopSec = 2.0,
                                        .drive = 0}),
                     52);
    k.lead = song.Add(MakeTone("flute", {.baseMidi = 72,
                                         .rate = 22050,
                                         .osc = {{{Wave::kTriangle, 1, 0, 1.0},
                                                  {Wave::kSquare, 1, 1.0, 0.25},
                                                  {Wave::kSine, 2, 0, 0.2},
                                                  {Wave::kSine, 0, 0, 0}}},
                                         .cutoffHz = 2400,
                                         .slope = 2,
                                         .attackCutoffHz = 3500,
                                         .filterDecaySec = 0.1,
                                         .attackSec = 0.03,
                                         .decaySec = 0.4,
                                         .sustain = 0.85,
                                         .loop = true,
                                         .lengthSec = 0.5,
                                         .loopSec = 1.0,
                                         .drive = 0}),
                      46);
    k.arp = song.Add(MakeTone("pluck", {.baseMidi = 72,
                                        .rate = 22050,
                                        .osc = {{{Wave::kTriangle, 1, 0, 1.0},
                                                 {Wave::kSquare, 1, 2.0, 0.4},
                                                 {Wave::kSine, 0, 0, 0},
                                                 {Wave::kSine, 0, 0, 0}}},
                                        .cutoffHz = 1400,
                                        .slope = 2,
                                        .attackCutoffHz = 4000,
                                        .filterDecaySec = 0.05,
                                        .attackSec = 0.002,
                                        .decaySec = 0.22,
                                        .sustain = 0,
                                        .loop = false,
                                        .lengthSec = 0.6,
                                        .loopSec = 0.5,
                                        .drive = 0}),
                     36);
    k.bell = song.Add(MakeBell("bell", {.baseMidi = 72,
                                        .rate = 22050,
                                        .ratios = {1.0, 2.0, 3.0, 4.2, 5.4, 6.8},
                                        .levels = {1.0, 0.45, 0.25, 0.15, 0.1, 0.05},
                                        .decaySec = 1.0,
                                        .lengthSec = 2.0}),
                      44);
    k.crash = song.Add(MakeMetal("ride", {.baseHz = 320,
                                          .noiseMix = 0.5,
                                          .lowCutHz = 4000,
                                          .decaySec = 0.6,
                                          .lengthSec = 1.8,
                                          .reversed = false,
                                          .seed = 35}),
                       34);
    k.reverse = song.Add(MakeMetal("reverse", {.baseHz = 320,
                                               .noiseMix = 0.6,
                                               .lowCutHz = 3000,
                                               .decaySec = 0.45,
                                               .lengthSec = 1.45,
                                               .reversed = true,
                                               .seed = 36}),
                         36);
    k.reverseRows = 17;
    return k;
}

} // namespace

Song ComposeFasttree() {
    SongBuilder song("fasttree", kChannelCount, 6, 180);
    song.MasterVolume(48);
    song.SampleLevel(0.85);
    const uint8_t pans[kChannelCount] = {7, 10, 7, 7, 4, 10, 7, 6, 12, 3, 8, 5};
    for (int ch = 0; ch < kChannelCount; ++ch)
        song.Pan(ch, pans[ch]);
    const Kit k = MakeKit(song);
    auto play = [&](const Parts& parts) { song.Play(Arrange(song, k, parts)); };

    // 0-1, intro: piano chords and bells (also where the loop lands).
    play({.chords = kRoad1, .bells = kBells1, .padVolume = 34});
    play({.chords = kRoad2, .bells = kBells2, .padVolume = 34, .reverse = true});
    // 2-5, the groove enters.
    for (int i = 0; i < 4; ++i) {
        play({.chords = i % 2 ? kRoad2 : kRoad1,
              .kick = kKickLazy,
              .snare = i == 3 ? kSnareFill : kSnareBack,
              .hats = kHats8,
              .bass = kBassWalk,
              .arp = i >= 2 ? kArpUp : std::string_view{},
              .padVolume = 30,
              .arpVolume = 18,
              .crash = i == 0,
              .swing = 4});
    }
    // 6-9, the tune.
    const std::string_view tuneA[4] = {kLeadL1, kLeadL2, kLeadL3, kLeadL4};
    for (int i = 0; i < 4; ++i) {
        play({.chords = i % 2 ? kRoad2 : kRoad1,
              .kick = kKickLazy,
              .snare = i == 3 ? kSnareFill : kSnareBack,
              .hats = kHats8,
              .perc = kShaker,
              .bass = kBassWalk,
              .lead = tuneA[i],
              .arp = kArpUp,
              .padVolume = 28,
              .arpVolume = 16,
              .crash = i == 0,
              .swing = 4});
    }
    // 10-11, a breath: piano, bells and the arpeggio.
    play({.chords = kRoad1,
          .kick = kKickSoft,
          .hats = kHatsSoft,
          .bass = kBassLong,
          .arp = kArpSlow,
          .bells = kBells1,
          .padVolume = 32,
          .arpVolume = 22,
          .swing = 4});
    play({.chords = kRoad2,
          .kick = kKickSoft,
          .hats = kHatsSoft,
          .bass = kBassLong,
          .arp = kArpSlow,
          .bells = kBells2,
          .padVolume = 32,
          .arpVolume = 22,
          .reverse = true,
          .swing = 4});
    // 12-15, the lift: a second tune climbing over ii-iii-IV-V.
    const std::string_view tuneB[4] = {kLeadM1, kLeadM2, kLeadM3, kLeadM4};
    for (int i = 0; i < 4; ++i) {
        play({.chords = i % 2 ? kLift2 : kLift1,
              .kick = kKickLazy,
              .snare = i == 3 ? kSnareFill : kSnareBack,
              .hats = kHats8,
              .perc = kShaker,
              .bass = kBassWalk,
              .lead = tuneB[i],
              .arp = kArpUp,
              .padVolume = 28,
              .arpVolume = 16,
              .crash = i == 0,
              .swing = 4});
    }
    // 16-17, the tune once more.
    play({.chords = kRoad1,
          .kick = kKickLazy,
          .snare = kSnareBack,
          .hats = kHats8,
          .perc = kShaker,
          .bass = kBassWalk,
          .lead = kLeadL3,
          .arp = kArpUp,
          .padVolume = 28,
          .arpVolume = 16,
          .crash = true,
          .swing = 4});
    play({.chords = kRoad2,
          .kick = kKickLazy,
          .snare = kSnareFill,
          .hats = kHats8,
          .perc = kShaker,
          .bass = kBassWalk,
          .lead = kLeadL4,
          .arp = kArpUp,
          .padVolume = 28,
          .arpVolume = 16,
          .swing = 4});
    // 18-19, home: the groove thins and the last pattern rests on D before the loop.
    play({.chords = kHome,
          .kick = kKickSoft,
          .hats = kHatsSoft,
          .bass = kBassLong,
          .arp = kArpSlow,
          .bells = kBellsEnd,
          .padVolume = 30,
          .arpVolume = 18,
          .crash = true,
          .swing = 4});
    play({.chords = kRest, .bass = kBassLong, .bells = kBells1, .padVolume = 30});

    Song out{"fasttree.s3m", std::move(song).Finish(), {}};
    out.marks = {{2, 0, "the groove enters"},
                 {6, 0, "the tune"},
                 {10, 0, "a breath"},
                 {12, 0, "the lift"},
                 {18, 0, "home"}};
    return out;
}

} // namespace content::music
