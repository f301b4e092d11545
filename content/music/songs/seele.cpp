// "seele.s3m", the opening part's module: E minor, a slow bell intro, then a breakbeat theme.
//
// Tempo plan: tempo 206 throughout; speed 8 for positions 0-3 (a row is 4280 samples,
// 97 ms: the title scroll) and speed 6 from position 4 (3210 samples, 72.8 ms), eight rows a
// beat. Sections change where the scenes change: 4 (logo, stabs on rows 16 and 48 as the
// words come and go), 6 (doe), 7 (the logo flies off), 9 row 48 (water), 12 (the shape), 15
// (mask), 19 (lit mask) and 22 (the end, row 33).
#include "content/music/song.h"
#include "content/music/songs/arrangement.h"
#include "content/music/synth.h"

namespace content::music {
namespace {

constexpr std::string_view kKickPulse = "X.......X....... X.......X.......";
constexpr std::string_view kKickBreak = "X......x..X..... X......x..X...x.";
constexpr std::string_view kKickBreakCut = "X......x..X..... X......x";
constexpr std::string_view kKickHalf = "X.........x..... X.........x...x.";
constexpr std::string_view kKickStabs = "........X....... ........X.......";
constexpr std::string_view kSnareBack = "....X..g.g..X..g ....X..g.g..X..g";
constexpr std::string_view kSnareFill = "....X..g.g..X..g ....X..g.gX.XgXX";
constexpr std::string_view kSnareCut = "....X..g.g..X..g ....X..g";
constexpr std::string_view kSnareHalf = "........X......g ........X....g.g";
constexpr std::string_view kHats16 = "xgogxgogxgogxgog xgogxgogxgogxgog";
constexpr std::string_view kHatsCut = "xgogxgogxgogxgog xgogxgog";
constexpr std::string_view kHats8 = "x.o.x.o.x.o.x.o. x.o.x.o.x.o.x.o.";
constexpr std::string_view kHatsSoft = "o.g.o.g.o.g.o.g. o.g.o.g.o.g.o.gg";
constexpr std::string_view kClapBack = "....x.......x... ....x.......x...";
constexpr std::string_view kStabs = "........X....... ........X.......";
constexpr std::string_view kRollBuild =
    "g...g...g...g...o...o...o...o...o.o.o.o.x.x.x.x.x.x.x.x.xxxxXXXX";

constexpr std::string_view kBassTresillo = "1 - - 1 - - 8 - 1 - . 1 - 5 - . ";
// One root held through the pattern, for last chords.
constexpr std::string_view kBassHold =
    "1 - - - - - - - - - - - - - - - | - - - - - - - - - - - - - - - -";
constexpr std::string_view kBassLong = "1 - - - - - - - - - - - 5 - - - ";
constexpr std::string_view kBassHalf = "1 - - - - - 1 - - - 8 - 5 - - . ";
constexpr std::string_view kBassCut =
    "1 - - 1 - - 8 - 1 - . 1 - 5 - . | 1 - - 1 - - 8 - . . . . . . . .";
constexpr std::string_view kArpRoll = "0 2 1 3 2 4 3 5";
constexpr std::string_view kArpSlow = "0 . 2 . 1 . 3 . 2 . 4 . 3 . 1 .";

const std::string kIntro1 = Bars("Em Cmaj7");
const std::string kIntro2 = Bars("Am7 B7sus4");
const std::string kHold = Bars("Em Em");
const std::string kTheme1 = Bars("Em C");
const std::string kTheme2 = Bars("G D");
const std::string kTheme4 = Bars("Am B7");
const std::string kWater1 = Bars("Cmaj7 D");
const std::string kWater2 = Bars("Bm7 Em");
const std::string kMask1 = Bars("Am Em");
const std::string kMask2 = Bars("Fmaj7 B7");
const std::string kEnd = Bars("Emadd9 Emadd9");

// The intro's bells, then the theme: a falling answer to a rising question.
constexpr std::string_view kBellI1 =
    "e5 - - - g5 - - - b5 - - - - - - - | - - - - d6 - - - c6 - - - b5 - - -";
constexpr std::string_view kBellI2 =
    "c6 - - - - - - - b5 - - - a5 - - - | f#5 - - - - - - - e5 - - - - - - -";
constexpr std::string_view kBellI3 =
    "e6 - - - d6 - - - b5 - - - g5 - - - | b5 - - - - - - - e6 - - - g6 - - -";
constexpr std::string_view kBellI4 =
    "e6 - - - - - - - c6 - - - a5 - - - | b5 - - - - - - - f#5 - - - - - - -";
constexpr std::string_view kThemeT1 =
    "b4 - - e5 - - g5 - f#5 - - e5 - - d5 - | e5 - - - - - - - . . b4 - c5 - d5 -";
constexpr std::string_view kThemeT2 =
    "g5 - - - - - f#5 - - - - - d5 - - - | a5 - - - - - - - f#5 - - - . . . .";
constexpr std::string_view kThemeT3 =
    "b5 - - b5 - - a5 - g5 - - e5 - - g5 - | g5 - - - - - e5 - - - - - c5 - d5 -";
constexpr std::string_view kThemeT4 =
    "e5 - - - - - c5 - - - - - a4 - - - | b4 - - - - - - - d#5 - - - f#5 - - -";
constexpr std::string_view kThemeT4Cut =
    "e5 - - - - - c5 - - - - - a4 - - - | b4 - - - - - - - . . . . . . . .";
constexpr std::string_view kWaterPickup =
    ". . . . . . . . . . . . . . . . | . . . . . . . . g5 - - - b5 - - -";
constexpr std::string_view kBellK1 =
    "g5 - - - b5 - - - e6 - - - d6 - - - | f#6 - - - - - - - d6 - - - a5 - - -";
constexpr std::string_view kBellK2 =
    "d6 - - - - - - - b5 - - - f#5 - - - | g5 - - - - - - - - - - - b5 - - -";
constexpr std::string_view kLeadK1 =
    "e5 - - - - - - - - - - - - - - - | f#5 - - - - - - - a5 - - - - - - -";
constexpr std::string_view kLeadK2 =
    "f#5 - - - - - - - d5 - - - - - - - | e5 - - - - - - - - - - - . . . .";
constexpr std::string_view kMaskM1 =
    "a4 - - - c5 - - - e5 - - - - - d5 - | b4 - - - - - - - g4 - - - - - - -";
constexpr std::string_view kMaskM2 =
    "a4 - - - c5 - - - f5 - - - e5 - - - | d#5 - - - - - - - f#5 - - - b5 - - -";
constexpr std::string_view kLastNote =
    "e5 - - - - - - - - - - - - - - - | - - - - - - - - - - - - - - - -";

Kit MakeKit(SongBuilder& song) {
    Kit k;
    k.kick = song.Add(MakeKick("kick", {.startHz = 150,
                                        .endHz = 46,
                                        .sweepSec = 0.04,
                                        .decaySec = 0.26,
                                        .lengthSec = 0.5,
                                        .click = 0.25,
                                        .drive = 1.8,
                                        .seed = 21}),
                      64);
    k.snare = song.Add(MakeSnare("snare", {.bodyHz = 175,
                                           .bodyDecaySec = 0.06,
                                           .bodyLevel = 0.65,
                                           .noiseDecaySec = 0.15,
                                           .noiseLevel = 0.85,
                                           .noiseLowCutHz = 700,
                                           .noiseHighCutHz = 8000,
                                           .claps = 0,
                                           .roomLevel = 0.35,
                                           .lengthSec = 0.45,
                                           .seed = 22}),
                       60);
    k.hat = song.Add(MakeMetal("hat", {.baseHz = 380,
                                       .noiseMix = 0.5,
                                       .lowCutHz = 7000,
                                       .decaySec = 0.03,
                                       .lengthSec = 0.12,
                                       .reversed = false,
                                       .seed = 23}),
                     40);
    k.bass = song.Add(MakeTone("bass", {.baseMidi = 36,
                                        .rate = 11025,
                                        .osc = {{{Wave::kSaw, 1, 0, 1.0},
                                                 {Wave::kSquare, 1, 1.0, 0.5},
                                                 {Wave::kSine, 1, 0, 1.2},
                                                 {Wave::kSine, 0, 0, 0}}},
                                        .cutoffHz = 450,
                                        .slope = 2.5,
                                        .attackCutoffHz = 2000,
                                        .filterDecaySec = 0.08,
                                        .attackSec = 0.004,
                                        .decaySec = 0.3,
                                        .sustain = 0.75,
                                        .loop = true,
                                        .lengthSec = 0.4,
                                        .loopSec = 1.0,
                                        .drive = 1.0}),
                      44);
    k.pad = song.Add(MakeTone("pad", {.baseMidi = 60,
                                      .rate = 16000,
                                      .osc = {{{Wave::kSaw, 1, 0, 1.0},
                                               {Wave::kSaw, 1, 0.5, 0.9},
                                               {Wave::kSquare, 1, -1.0, 0.6},
                                               {Wave::kSine, 2, 0.5, 0.5}}},
                                      .cutoffHz = 1200,
                                      .slope = 2,
                                      .attackCutoffHz = 0,
                                      .filterDecaySec = 0.1,
                                      .attackSec = 0.35,
                                      .decaySec = 0.6,
                                      .sustain = 0.9,
                                      .loop = true,
                                      .lengthSec = 0.9,
                                      .loopSec = 2.0,
                                      .drive = 0}),
                     48);
    k.lead = song.Add(MakeTone("lead", {.baseMidi = 72,
                                        .rate = 22050,
                                        .osc = {{{Wave::kSquare, 1, 0, 1.0},
                                                 {Wave::kSaw, 1, 1.5, 0.6},
                                                 {Wave::kSine, 2, 0, 0.3},
                                                 {Wave::kSine, 0, 0, 0}}},
                                        .cutoffHz = 2600,
                                        .slope = 2,
                                        .attackCutoffHz = 5000,
                                        .filterDecaySec = 0.1,
                                        .attackSec = 0.012,
                                        .decaySec = 0.4,
                                        .sustain = 0.8,
                                        .loop = true,
                                        .lengthSec = 0.5,
                                        .loopSec = 1.0,
                                        .drive = 0.6}),
                      48);
    k.arp = song.Add(MakeTone("pluck", {.baseMidi = 72,
                                        .rate = 22050,
                                        .osc = {{{Wave::kTriangle, 1, 0, 1.0},
                                                 {Wave::kSaw, 1, 2.0, 0.5},
                                                 {Wave::kSine, 0, 0, 0},
                                                 {Wave::kSine, 0, 0, 0}}},
                                        .cutoffHz = 1200,
                                        .slope = 2,
                                        .attackCutoffHz = 5000,
                                        .filterDecaySec = 0.05,
                                        .attackSec = 0.002,
                                        .decaySec = 0.2,
                                        .sustain = 0,
                                        .loop = false,
                                        .lengthSec = 0.6,
                                        .loopSec = 0.5,
                                        .drive = 0}),
                     40);
    k.bell = song.Add(MakeBell("bell", {.baseMidi = 72,
                                        .rate = 22050,
                                        .ratios = {1.0, 2.0, 3.0, 4.2, 5.4, 6.8},
                                        .levels = {1.0, 0.5, 0.3, 0.2, 0.12, 0.08},
                                        .decaySec = 0.8,
                                        .lengthSec = 1.8}),
                      48);
    k.stab = song.Add(MakeTone("stab", {.baseMidi = 52,
                                        .rate = 22050,
                                        .osc = {{{Wave::kSaw, 1, 0, 1.0},
                                                 {Wave::kSaw, 1.5, 0, 0.8},
                                                 {Wave::kSaw, 2.3784, 0, 0.7},
                                                 {Wave::kSaw, 2, 1.0, 0.8}}},
                                        .cutoffHz = 900,
                                        .slope = 2,
                                        .attackCutoffHz = 5000,
                                        .filterDecaySec = 0.15,
                                        .attackSec = 0.003,
                                        .decaySec = 0.35,
                                        .sustain = 0,
                                        .loop = false,
                                        .lengthSec = 1.0,
                                        .loopSec = 1.0,
                                        .drive = 1.2}),
                      56);
    k.stabNote = 52; // the stab holds an E minor chord on E3
    k.crash = song.Add(MakeMetal("crash", {.baseHz = 270,
                                           .noiseMix = 0.65,
                                           .lowCutHz = 3500,
                                           .decaySec = 0.7,
                                           .lengthSec = 2.0,
                                           .reversed = false,
                                           .seed = 25}),
                       44);
    k.reverse = song.Add(MakeMetal("reverse", {.baseHz = 270,
                                               .noiseMix = 0.6,
                                               .lowCutHz = 3000,
                                               .decaySec = 0.45,
                                               .lengthSec = 1.45,
                                               .reversed = true,
                                               .seed = 26}),
                         44);
    k.reverseRows = 20;
    k.riser = song.Add(
        MakeSweep("riser",
                  {.fromHz = 300, .toHz = 6000, .lengthSec = 2.3, .resonance = 0.5, .seed = 27}),
        40);
    k.boom = song.Add(MakeKick("boom", {.startHz = 100,
                                        .endHz = 34,
                                        .sweepSec = 0.09,
                                        .decaySec = 0.8,
                                        .lengthSec = 1.6,
                                        .click = 0.15,
                                        .drive = 1.5,
                                        .seed = 28}),
                      64);
    k.clap = song.Add(MakeSnare("clap", {.bodyHz = 0,
                                         .bodyDecaySec = 0.01,
                                         .bodyLevel = 0,
                                         .noiseDecaySec = 0.1,
                                         .noiseLevel = 1.0,
                                         .noiseLowCutHz = 1000,
                                         .noiseHighCutHz = 6000,
                                         .claps = 3,
                                         .roomLevel = 0.3,
                                         .lengthSec = 0.35,
                                         .seed = 29}),
                      36);
    return k;
}

} // namespace

Song ComposeSeele() {
    SongBuilder song("seele", kChannelCount, 8, 206);
    song.MasterVolume(48);
    song.SampleLevel(0.85);
    const uint8_t pans[kChannelCount] = {7, 10, 7, 7, 3, 11, 7, 6, 12, 4, 8, 9};
    for (int ch = 0; ch < kChannelCount; ++ch)
        song.Pan(ch, pans[ch]);
    const Kit k = MakeKit(song);
    auto play = [&](const Parts& parts) { song.Play(Arrange(song, k, parts)); };

    // 0-3, the title scroll, slow rows: pads and bells, then the arpeggio and a heartbeat.
    play({.chords = kIntro1, .bells = kBellI1, .padVolume = 30, .speed = 8});
    play({.chords = kIntro2, .bells = kBellI2, .padVolume = 30});
    play({.chords = kIntro1,
          .kick = kKickPulse,
          .arp = kArpSlow,
          .bells = kBellI3,
          .padVolume = 30,
          .arpVolume = 22});
    play({.chords = kIntro2,
          .kick = kKickPulse,
          .arp = kArpSlow,
          .bells = kBellI4,
          .padVolume = 30,
          .arpVolume = 22,
          .reverse = true});
    // 4-5, the logo: faster rows; stabs as "An" (row 16) and "Production" (row 48) come and go.
    play({.chords = kHold,
          .kick = kKickStabs,
          .hats = kHatsSoft,
          .bass = kBassLong,
          .arp = kArpRoll,
          .stabs = kStabs,
          .padVolume = 28,
          .arpVolume = 20,
          .crash = true,
          .speed = 6});
    play({.chords = kIntro1,
          .kick = kKickStabs,
          .roll = kRollBuild,
          .hats = kHats8,
          .bass = kBassLong,
          .arp = kArpRoll,
          .stabs = kStabs,
          .padVolume = 28,
          .arpVolume = 20,
          .riser = true});
    // 6-9, the doe: the theme over a breakbeat; the logo flies off at 7; the drums drop at 9
    // row 48.
    play({.chords = kTheme1,
          .kick = kKickBreak,
          .snare = kSnareBack,
          .hats = kHats16,
          .bass = kBassTresillo,
          .lead = kThemeT1,
          .arp = kArpRoll,
          .arpVolume = 16,
          .crash = true,
          .boom = true});
    play({.chords = kTheme2,
          .kick = kKickBreak,
          .snare = kSnareBack,
          .hats = kHats16,
          .bass = kBassTresillo,
          .lead = kThemeT2,
          .arp = kArpRoll,
          .arpVolume = 16,
          .crash = true});
    play({.chords = kTheme1,
          .kick = kKickBreak,
          .snare = kSnareFill,
          .hats = kHats16,
          .bass = kBassTresillo,
          .lead = kThemeT3,
          .arp = kArpRoll,
          .arpVolume = 16});
    play({.chords = kTheme4,
          .kick = kKickBreakCut,
          .snare = kSnareCut,
          .hats = kHatsCut,
          .bass = kBassCut,
          .lead = kThemeT4Cut,
          .bells = kWaterPickup,
          .padVolume = 30});
    // 10-14, the water: bells and the arpeggio float; drums and bass join as the shape appears
    // (12).
    play({.chords = kWater1,
          .hats = kHatsSoft,
          .arp = kArpSlow,
          .bells = kBellK1,
          .padVolume = 30,
          .arpVolume = 22,
          .hatVolumeScale = 90});
    play({.chords = kWater2,
          .hats = kHatsSoft,
          .arp = kArpSlow,
          .bells = kBellK2,
          .padVolume = 30,
          .arpVolume = 22,
          .hatVolumeScale = 90});
    play({.chords = kWater1,
          .kick = kKickHalf,
          .snare = kSnareHalf,
          .hats = kHats8,
          .bass = kBassHalf,
          .lead = kLeadK1,
          .arp = kArpRoll,
          .padVolume = 26,
          .arpVolume = 18,
          .crash = true});
    play({.chords = kWater2,
          .kick = kKickHalf,
          .snare = kSnareHalf,
          .hats = kHats8,
          .bass = kBassHalf,
          .lead = kLeadK2,
          .arp = kArpRoll,
          .padVolume = 26,
          .arpVolume = 18});
    play({.chords = kWater1,
          .kick = kKickBreak,
          .roll = kRollBuild,
          .hats = kHats16,
          .bass = kBassHalf,
          .lead = kLeadK1,
          .arp = kArpRoll,
          .padVolume = 26,
          .arpVolume = 18,
          .riser = true});
    // 15-18, the mask: darker, the shutter opens at 15 and the mask rises through 18.
    play({.chords = kMask1,
          .kick = kKickHalf,
          .snare = kSnareHalf,
          .hats = kHats8,
          .bass = kBassTresillo,
          .lead = kMaskM1,
          .padVolume = 28,
          .crash = true,
          .boom = true});
    play({.chords = kMask2,
          .kick = kKickHalf,
          .snare = kSnareHalf,
          .hats = kHats8,
          .bass = kBassTresillo,
          .lead = kMaskM2,
          .padVolume = 28});
    play({.chords = kMask1,
          .kick = kKickBreak,
          .snare = kSnareBack,
          .hats = kHats16,
          .bass = kBassTresillo,
          .lead = kMaskM1,
          .arp = kArpRoll,
          .padVolume = 26,
          .arpVolume = 18});
    play({.chords = kMask2,
          .kick = kKickBreak,
          .roll = kRollBuild,
          .hats = kHats16,
          .bass = kBassTresillo,
          .lead = kMaskM2,
          .arp = kArpRoll,
          .padVolume = 26,
          .arpVolume = 18,
          .riser = true});
    // 19-21, the lit mask: the theme at full power, resolving into the end.
    play({.chords = kTheme1,
          .kick = kKickBreak,
          .snare = kSnareBack,
          .hats = kHats16,
          .perc = kClapBack,
          .bass = kBassTresillo,
          .lead = kThemeT1,
          .arp = kArpRoll,
          .arpVolume = 18,
          .percIsClap = true,
          .crash = true,
          .boom = true});
    play({.chords = kTheme2,
          .kick = kKickBreak,
          .snare = kSnareBack,
          .hats = kHats16,
          .perc = kClapBack,
          .bass = kBassTresillo,
          .lead = kThemeT2,
          .arp = kArpRoll,
          .arpVolume = 18,
          .percIsClap = true});
    play({.chords = kTheme4,
          .kick = kKickBreak,
          .snare = kSnareFill,
          .hats = kHats16,
          .perc = kClapBack,
          .bass = kBassTresillo,
          .lead = kThemeT4,
          .arp = kArpRoll,
          .arpVolume = 18,
          .percIsClap = true,
          .reverse = true});
    // 22, the end: one chord that dies away; the scene ends at row 33.
    play({.chords = kEnd,
          .bass = kBassHold,
          .lead = kLastNote,
          .padVolume = 34,
          .crash = true,
          .boom = true,
          .fade = 2});

    Song out{"seele.s3m", std::move(song).Finish(), {}};
    out.marks = {{4, 0, "scene 3: the logo (faster rows from here)"},
                 {6, 0, "scene 4: the doe"},
                 {9, 51, "scene 5: the water kaleidoscope"},
                 {12, 0, "the shape appears"},
                 {15, 0, "scene 6: the mask"},
                 {19, 0, "scene 7: the lit mask"},
                 {22, 0, "scene 8: the flight into the picture"},
                 {22, 33, "end of the opening"}};
    return out;
}

} // namespace content::music
