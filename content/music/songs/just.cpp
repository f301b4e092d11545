// "just.s3m", the main part's module: big-beat at 103 bpm in A minor, climbing to B minor.
//
// Tempo plan: speed 6, tempo 206 throughout: a row is 3210 samples at 44.1 kHz (72.8 ms),
// eight rows a beat, two bars a pattern. Sections change where the scenes change
// (positions 9, 19, 29, 34, 40, 45, 50), each reached through a build.
#include "content/music/song.h"
#include "content/music/songs/arrangement.h"
#include "content/music/synth.h"

namespace content::music {
namespace {

// Drums, one character a sixteenth (two rows), two bars a line.
constexpr std::string_view kKickFour = "X...X...X...X... X...X...X...X...";
constexpr std::string_view kKickBreak = "X......x..X..... X......x..X...x.";
constexpr std::string_view kKickDrive = "X......x..X...x. X......x..X.x.x.";
constexpr std::string_view kKickHalf = "X.........x..... X.........x...x.";
constexpr std::string_view kKickPulse = "X.......X....... X.......X.......";
constexpr std::string_view kSnareBack = "....X..g.g..X..g ....X..g.g..X..g";
constexpr std::string_view kSnareFill = "....X..g.g..X..g ....X..g.gX.XgXX";
constexpr std::string_view kSnareHalf = "........X......g ........X....g.g";
constexpr std::string_view kHats16 = "xgogxgogxgogxgog xgogxgogxgogxgog";
constexpr std::string_view kHats8 = "x.o.x.o.x.o.x.o. x.o.x.o.x.o.x.o.";
constexpr std::string_view kHatsSoft = "o.g.o.g.o.g.o.g. o.g.o.g.o.g.o.gg";
constexpr std::string_view kOpenOff = "..x...x...x...x. ..x...x...x...x.";
constexpr std::string_view kOpenEnd = "................ ..............x.";
constexpr std::string_view kClapBack = "....x.......x... ....x.......x...";
// Rolls, one character a row: ghosts growing into full hits.
constexpr std::string_view kRollBuild =
    "g...g...g...g...o...o...o...o...o.o.o.o.x.x.x.x.x.x.x.x.xxxxXXXX";
constexpr std::string_view kRollShort =
    "....X..g.g..X..g....X..g.g..X..g....X..g.g..X..go.o.x.x.xxxxXXXX";

// Bass rhythms over the chord roots, one bar (sixteen steps) repeated.
constexpr std::string_view kBassTresillo = "1 - - 1 - - 8 - 1 - . 1 - 5 - . ";
constexpr std::string_view kBassDrive = "1 - 1 8 . 1 . 1 - 1 . 8 1 - 5 8";
// One root held through the pattern, for last chords.
constexpr std::string_view kBassHold =
    "1 - - - - - - - - - - - - - - - | - - - - - - - - - - - - - - - -";
constexpr std::string_view kBassLong = "1 - - - - - - - - - - - 5 - - - ";
constexpr std::string_view kBassHalf = "1 - - - - - 1 - - - 8 - 5 - - . ";

constexpr std::string_view kArpRoll = "0 2 1 3 2 4 3 5";
constexpr std::string_view kArpWide = "0 3 1 4 2 5 1 4";

// Harmony, one chord a bar.
const std::string kThemeA1 = Bars("Am Fmaj7");
const std::string kThemeA2 = Bars("C G");
const std::string kThemeB1 = Bars("F G");
const std::string kThemeB2 = Bars("Em7 Am");
const std::string kThemeC1 = Bars("Dm7 Am7");
const std::string kThemeC2 = Bars("Bbmaj7 C");
const std::string kBreak1 = Bars("Fmaj7 Em7");
const std::string kBreak2 = Bars("Dm7 Am");
const std::string kBreak3 = Bars("Fmaj7 G");
const std::string kBreak4 = Bars("Em7 Am");
const std::string kFinal = Bars("Am Am");

// The hook: a 3-3-2 rhythm climbing to the chord's colour note.
constexpr std::string_view kHookA1 =
    "e5 - - e5 - - d5 - e5 - - g5 - - a5 - | c6 - - - - - a5 - g5 - - - e5 - - .";
constexpr std::string_view kHookA2 =
    "e5 - - e5 - - d5 - e5 - - g5 - - c6 - | b5 - - - - - - - a5 - g5 - d5 - - .";
constexpr std::string_view kHookA3 =
    "e5 - - e5 - - d5 - e5 - - g5 - - a5 - | c6 - - - - - a5 - g5 - - - a5 - c6 -";
constexpr std::string_view kHookA4 =
    "e6 - - d6 - - c6 - b5 - - g5 - - e5 - | d5 - - - e5 - - - - - - - . . . .";
// The second theme: long notes over F G Em Am.
constexpr std::string_view kSongB1 =
    "a5 - - - - - c6 - - - - - f6 - e6 - | d6 - - - - - - - b5 - - - g5 - - .";
constexpr std::string_view kSongB2 =
    "g5 - - - - - b5 - - - - - e6 - d6 - | c6 - - - - - - - - - - - . . . .";
constexpr std::string_view kSongB3 =
    "a5 - - - - - c6 - - - - - f6 - e6 - | d6 - - - - - g6 - - - - - f6 - e6 -";
constexpr std::string_view kSongB4 =
    "e6 - - - - - d6 - - - b5 - - - g5 - | a5 - - - - - - - - - - - - - . .";
// The middle eight: a rising question and its answer.
constexpr std::string_view kCallC1 =
    "a4 - - - d5 - - - f5 - - - e5 - d5 - | e5 - - - - - - - c5 - - - - - - .";
constexpr std::string_view kCallC2 =
    "d5 - - - f5 - - - a5 - - - g5 - f5 - | g5 - - - - - - - e5 - - - - - - .";
constexpr std::string_view kCallC3 =
    "a5 - - - d6 - - - f6 - - - e6 - d6 - | e6 - - - - - - - c6 - - - - - - .";
constexpr std::string_view kCallC4 =
    "d6 - - - f6 - - - a6 - - - g6 - f6 - | g6 - - - e6 - - - c6 - - - d6 - e6 -";
// The breakdown: slow notes over the falling chords.
constexpr std::string_view kSlowD1 =
    "a5 - - - - - - - - - - - - - - - | g5 - - - - - - - - - - - b5 - - -";
constexpr std::string_view kSlowD2 =
    "a5 - - - - - - - - - - - - - - - | e5 - - - - - - - - - - - . . . .";
constexpr std::string_view kSlowD3 =
    "c6 - - - - - - - - - - - a5 - - - | b5 - - - - - - - d6 - - - - - - -";
constexpr std::string_view kSlowD4 =
    "b5 - - - - - - - - - - - g5 - - - | a5 - - - - - - - - - - - . . . .";
constexpr std::string_view kLastNote =
    "a5 - - - - - - - - - - - - - - - | - - - - - - - - . . . . . . . .";

Kit MakeKit(SongBuilder& song) {
    Kit k;
    k.kick = song.Add(MakeKick("kick", {.startHz = 165,
                                        .endHz = 49,
                                        .sweepSec = 0.035,
                                        .decaySec = 0.24,
                                        .lengthSec = 0.45,
                                        .click = 0.35,
                                        .drive = 2.0,
                                        .seed = 11}),
                      64);
    k.snare = song.Add(MakeSnare("snare", {.bodyHz = 190,
                                           .bodyDecaySec = 0.05,
                                           .bodyLevel = 0.7,
                                           .noiseDecaySec = 0.13,
                                           .noiseLevel = 0.9,
                                           .noiseLowCutHz = 800,
                                           .noiseHighCutHz = 9000,
                                           .claps = 0,
                                           .roomLevel = 0.25,
                                           .lengthSec = 0.4,
                                           .seed = 12}),
                       64);
    k.hat = song.Add(MakeMetal("hat", {.baseHz = 410,
                                       .noiseMix = 0.45,
                                       .lowCutHz = 7000,
                                       .decaySec = 0.028,
                                       .lengthSec = 0.12,
                                       .reversed = false,
                                       .seed = 13}),
                     40);
    k.openHat = song.Add(MakeMetal("open hat", {.baseHz = 410,
                                                .noiseMix = 0.45,
                                                .lowCutHz = 6500,
                                                .decaySec = 0.16,
                                                .lengthSec = 0.45,
                                                .reversed = false,
                                                .seed = 14}),
                         32);
    k.bass = song.Add(MakeTone("bass", {.baseMidi = 36,
                                        .rate = 11025,
                                        .osc = {{{Wave::kSaw, 1, 0, 1.0},
                                                 {Wave::kSaw, 1, 1.0, 0.7},
                                                 {Wave::kSine, 0.5, 0, 0.0},
                                                 {Wave::kSine, 1, 0, 1.2}}},
                                        .cutoffHz = 520,
                                        .slope = 2.5,
                                        .attackCutoffHz = 2600,
                                        .filterDecaySec = 0.07,
                                        .attackSec = 0.003,
                                        .decaySec = 0.25,
                                        .sustain = 0.75,
                                        .loop = true,
                                        .lengthSec = 0.4,
                                        .loopSec = 1.0,
                                        .drive = 1.2}),
                      44);
    k.pad = song.Add(MakeTone("pad", {.baseMidi = 60,
                                      .rate = 16000,
                                      .osc = {{{Wave::kSaw, 1, 0, 1.0},
                                               {Wave::kSaw, 1, 1.0, 0.9},
                                               {Wave::kSaw, 1, -1.5, 0.8},
                                               {Wave::kTriangle, 2, 0.5, 0.5}}},
                                      .cutoffHz = 1500,
                                      .slope = 2,
                                      .attackCutoffHz = 0,
                                      .filterDecaySec = 0.1,
                                      .attackSec = 0.18,
                                      .decaySec = 0.5,
                                      .sustain = 0.85,
                                      .loop = true,
                                      .lengthSec = 0.6,
                                      .loopSec = 2.0,
                                      .drive = 0}),
                     48);
    k.lead = song.Add(MakeTone("lead", {.baseMidi = 72,
                                        .rate = 22050,
                                        .osc = {{{Wave::kSaw, 1, 0, 1.0},
                                                 {Wave::kSquare, 1, 1.0, 0.6},
                                                 {Wave::kSaw, 2, -1.0, 0.25},
                                                 {Wave::kSine, 1, 0, 0}}},
                                        .cutoffHz = 3200,
                                        .slope = 2,
                                        .attackCutoffHz = 7000,
                                        .filterDecaySec = 0.12,
                                        .attackSec = 0.008,
                                        .decaySec = 0.35,
                                        .sustain = 0.8,
                                        .loop = true,
                                        .lengthSec = 0.45,
                                        .loopSec = 1.0,
                                        .drive = 0.8}),
                      50);
    k.arp = song.Add(MakeTone("pluck", {.baseMidi = 72,
                                        .rate = 22050,
                                        .osc = {{{Wave::kSaw, 1, 0, 1.0},
                                                 {Wave::kSquare, 1, 2.0, 0.7},
                                                 {Wave::kSine, 0, 0, 0},
                                                 {Wave::kSine, 0, 0, 0}}},
                                        .cutoffHz = 900,
                                        .slope = 2,
                                        .attackCutoffHz = 6000,
                                        .filterDecaySec = 0.06,
                                        .attackSec = 0.002,
                                        .decaySec = 0.16,
                                        .sustain = 0,
                                        .loop = false,
                                        .lengthSec = 0.55,
                                        .loopSec = 0.5,
                                        .drive = 0}),
                     44);
    k.crash = song.Add(MakeMetal("crash", {.baseHz = 290,
                                           .noiseMix = 0.6,
                                           .lowCutHz = 3500,
                                           .decaySec = 0.65,
                                           .lengthSec = 1.9,
                                           .reversed = false,
                                           .seed = 15}),
                       44);
    k.reverse = song.Add(MakeMetal("reverse", {.baseHz = 290,
                                               .noiseMix = 0.6,
                                               .lowCutHz = 3000,
                                               .decaySec = 0.45,
                                               .lengthSec = 1.45,
                                               .reversed = true,
                                               .seed = 16}),
                         44);
    k.reverseRows = 20;
    k.riser = song.Add(
        MakeSweep("riser",
                  {.fromHz = 400, .toHz = 7000, .lengthSec = 2.3, .resonance = 0.5, .seed = 17}),
        40);
    k.boom = song.Add(MakeKick("boom", {.startHz = 110,
                                        .endHz = 36,
                                        .sweepSec = 0.08,
                                        .decaySec = 0.7,
                                        .lengthSec = 1.5,
                                        .click = 0.2,
                                        .drive = 1.5,
                                        .seed = 18}),
                      64);
    k.clap = song.Add(MakeSnare("clap", {.bodyHz = 0,
                                         .bodyDecaySec = 0.01,
                                         .bodyLevel = 0,
                                         .noiseDecaySec = 0.09,
                                         .noiseLevel = 1.0,
                                         .noiseLowCutHz = 1000,
                                         .noiseHighCutHz = 6000,
                                         .claps = 3,
                                         .roomLevel = 0.3,
                                         .lengthSec = 0.35,
                                         .seed = 19}),
                      40);
    return k;
}

} // namespace

Song ComposeJust() {
    SongBuilder song("just", kChannelCount, 6, 206);
    song.MasterVolume(48);
    song.SampleLevel(0.85);
    const uint8_t pans[kChannelCount] = {7, 10, 7, 7, 3, 11, 7, 6, 12, 4, 8, 9};
    for (int ch = 0; ch < kChannelCount; ++ch)
        song.Pan(ch, pans[ch]);
    const Kit k = MakeKit(song);
    auto play = [&](const Parts& parts) { song.Play(Arrange(song, k, parts)); };

    // 0-8, scene 1: the intro gathers: pads, then the arpeggio, then kick and bass; a roll at 8.
    play({.chords = kThemeA1, .padVolume = 34});
    play({.chords = kThemeA2, .padVolume = 34, .reverse = true});
    play(
        {.chords = kThemeA1, .hats = kHatsSoft, .arp = kArpRoll, .padVolume = 30, .arpVolume = 26});
    play({.chords = kThemeA2,
          .hats = kHatsSoft,
          .arp = kArpRoll,
          .padVolume = 30,
          .arpVolume = 26,
          .riser = true});
    play({.chords = kThemeA1,
          .kick = kKickFour,
          .hats = kHats8,
          .bass = kBassLong,
          .arp = kArpRoll,
          .padVolume = 28,
          .crash = true});
    play({.chords = kThemeA2,
          .kick = kKickFour,
          .hats = kHats8,
          .bass = kBassLong,
          .arp = kArpRoll,
          .padVolume = 28});
    play({.chords = kThemeA1,
          .kick = kKickFour,
          .hats = kHats16,
          .perc = kOpenOff,
          .bass = kBassTresillo,
          .arp = kArpRoll,
          .padVolume = 26});
    play({.chords = kThemeA2,
          .kick = kKickFour,
          .hats = kHats16,
          .perc = kOpenOff,
          .bass = kBassTresillo,
          .arp = kArpRoll,
          .padVolume = 26,
          .reverse = true});
    play({.chords = kThemeA1,
          .kick = kKickFour,
          .roll = kRollBuild,
          .hats = kHats16,
          .bass = kBassTresillo,
          .arp = kArpRoll,
          .padVolume = 26,
          .riser = true});

    // 9-18, scene 2: the hook over the big-beat groove; the snare's hits and ghosts drive the
    // pulse.
    const std::string_view hooks[4] = {kHookA1, kHookA2, kHookA3, kHookA4};
    const std::string* themeA[2] = {&kThemeA1, &kThemeA2};
    for (int i = 0; i < 8; ++i) {
        play({.chords = *themeA[i % 2],
              .kick = kKickBreak,
              .snare = i == 7 ? kSnareFill : kSnareBack,
              .hats = kHats16,
              .perc = kOpenEnd,
              .bass = kBassTresillo,
              .lead = hooks[i % 4],
              .arp = i >= 4 ? kArpRoll : std::string_view{},
              .arpVolume = 18,
              .crash = i == 0,
              .boom = i == 0});
    }
    play({.chords = kThemeB1,
          .kick = kKickBreak,
          .snare = kSnareBack,
          .hats = kHats16,
          .bass = kBassDrive,
          .arp = kArpWide,
          .arpVolume = 26,
          .crash = true});
    play({.chords = kThemeB2,
          .kick = kKickDrive,
          .roll = kRollBuild,
          .hats = kHats16,
          .bass = kBassDrive,
          .arp = kArpWide,
          .arpVolume = 26,
          .riser = true});

    // 19-28, scene 3 (the greetings): the second theme, more drive; a roll into 29.
    const std::string_view songs[4] = {kSongB1, kSongB2, kSongB3, kSongB4};
    const std::string* themeB[2] = {&kThemeB1, &kThemeB2};
    for (int i = 0; i < 8; ++i) {
        play({.chords = *themeB[i % 2],
              .kick = kKickDrive,
              .snare = i % 4 == 3 ? kSnareFill : kSnareBack,
              .hats = kHats16,
              .perc = i >= 4 ? kOpenOff : kOpenEnd,
              .bass = kBassDrive,
              .lead = songs[i % 4],
              .arp = kArpWide,
              .arpVolume = 16,
              .crash = i == 0,
              .boom = i == 0});
    }
    play({.chords = kThemeA1,
          .kick = kKickDrive,
          .snare = kSnareFill,
          .hats = kHats16,
          .perc = kOpenOff,
          .bass = kBassTresillo,
          .lead = kHookA1,
          .arp = kArpRoll,
          .arpVolume = 18});
    play({.chords = kThemeA2,
          .kick = kKickFour,
          .roll = kRollShort,
          .hats = kHats16,
          .bass = kBassTresillo,
          .lead = kHookA2,
          .arp = kArpRoll,
          .arpVolume = 18,
          .riser = true});

    // 29-33, scene 4 (orbit dots): the breakdown, no drums, slow melody.
    play({.chords = kBreak1,
          .bass = kBassLong,
          .lead = kSlowD1,
          .arp = kArpWide,
          .padVolume = 32,
          .arpVolume = 20,
          .leadVolume = 38,
          .crash = true,
          .boom = true});
    play({.chords = kBreak2,
          .bass = kBassLong,
          .lead = kSlowD2,
          .arp = kArpWide,
          .padVolume = 32,
          .arpVolume = 20,
          .leadVolume = 38});
    play({.chords = kBreak3,
          .bass = kBassLong,
          .lead = kSlowD3,
          .arp = kArpWide,
          .padVolume = 32,
          .arpVolume = 20,
          .leadVolume = 38});
    play({.chords = kBreak4,
          .hats = kHatsSoft,
          .bass = kBassLong,
          .lead = kSlowD4,
          .arp = kArpWide,
          .padVolume = 32,
          .arpVolume = 22,
          .leadVolume = 38});
    play({.chords = kBreak3,
          .kick = kKickPulse,
          .hats = kHatsSoft,
          .bass = kBassLong,
          .arp = kArpRoll,
          .padVolume = 32,
          .arpVolume = 24,
          .riser = true});

    // 34-39, scene 5 (the cross): half-time middle eight, building to the return of the hook.
    const std::string_view calls[4] = {kCallC1, kCallC2, kCallC3, kCallC4};
    const std::string* themeC[2] = {&kThemeC1, &kThemeC2};
    for (int i = 0; i < 4; ++i) {
        play({.chords = *themeC[i % 2],
              .kick = kKickHalf,
              .snare = kSnareHalf,
              .hats = kHats8,
              .bass = kBassHalf,
              .lead = calls[i],
              .arp = kArpRoll,
              .arpVolume = 20,
              .crash = i == 0});
    }
    play({.chords = kThemeC1,
          .kick = kKickBreak,
          .snare = kSnareBack,
          .hats = kHats16,
          .bass = kBassDrive,
          .lead = kCallC3,
          .arp = kArpRoll,
          .arpVolume = 20});
    play({.chords = kThemeC2,
          .kick = kKickFour,
          .roll = kRollBuild,
          .hats = kHats16,
          .bass = kBassDrive,
          .lead = kCallC4,
          .arp = kArpRoll,
          .arpVolume = 22,
          .riser = true});

    // 40-44, scene 6 (the knot): the hook returns in full.
    for (int i = 0; i < 5; ++i) {
        const bool last = i == 4;
        play({.chords = *themeA[i % 2],
              .kick = kKickDrive,
              .snare = last ? std::string_view{} : kSnareBack,
              .roll = last ? kRollShort : std::string_view{},
              .hats = kHats16,
              .perc = kOpenOff,
              .bass = kBassTresillo,
              .lead = hooks[i % 4],
              .arp = kArpRoll,
              .arpVolume = 18,
              .crash = i == 0,
              .boom = i == 0,
              .riser = last});
    }

    // 45-49, scene 7 (scattered words): the second theme over broken beats; it thins out at 48.
    for (int i = 0; i < 3; ++i) {
        play({.chords = *themeB[i % 2],
              .kick = kKickBreak,
              .snare = kSnareBack,
              .hats = kHats8,
              .perc = kClapBack,
              .bass = kBassTresillo,
              .lead = songs[i],
              .arp = kArpWide,
              .arpVolume = 22,
              .percIsClap = true,
              .crash = i == 0});
    }
    play({.chords = kThemeB2,
          .hats = kHatsSoft,
          .bass = kBassLong,
          .lead = kSongB4,
          .arp = kArpWide,
          .padVolume = 30,
          .arpVolume = 22});
    play({.chords = kThemeB1,
          .kick = kKickFour,
          .roll = kRollBuild,
          .hats = kHats16,
          .bass = kBassDrive,
          .arp = kArpRoll,
          .arpVolume = 24,
          .riser = true});

    // 50-54, scene 8 (the objects): the second theme at full power.
    for (int i = 0; i < 5; ++i) {
        const bool last = i == 4;
        play({.chords = *themeB[i % 2],
              .kick = kKickDrive,
              .snare = last ? std::string_view{} : kSnareBack,
              .roll = last ? kRollShort : std::string_view{},
              .hats = kHats16,
              .perc = kClapBack,
              .bass = kBassDrive,
              .lead = last ? kSongB1 : songs[i % 4],
              .arp = kArpWide,
              .arpVolume = 18,
              .percIsClap = true,
              .crash = i == 0,
              .boom = i == 0,
              .riser = last});
    }

    // 55-62: the hook a tone higher, in B minor, as the objects turn mirror-bright.
    for (int i = 0; i < 8; ++i) {
        play({.chords = *themeA[i % 2],
              .kick = kKickDrive,
              .snare = i == 7 ? kSnareFill : kSnareBack,
              .hats = kHats16,
              .perc = kOpenOff,
              .bass = kBassTresillo,
              .lead = hooks[i % 4],
              .arp = kArpRoll,
              .arpVolume = 20,
              .leadVolume = 50,
              .crash = i == 0 || i == 4,
              .boom = i == 0,
              .transpose = 2});
    }
    // 63-65: the outro and the last chord; the scene ends at 65 row 33.
    play({.chords = kThemeA1,
          .kick = kKickBreak,
          .snare = kSnareBack,
          .hats = kHats8,
          .bass = kBassTresillo,
          .lead = kHookA3,
          .arp = kArpRoll,
          .arpVolume = 18,
          .transpose = 2});
    play({.chords = kThemeA2,
          .kick = kKickPulse,
          .roll = kRollShort,
          .bass = kBassLong,
          .lead = kHookA4,
          .arp = kArpRoll,
          .arpVolume = 18,
          .transpose = 2});
    play({.chords = kFinal,
          .bass = kBassHold,
          .lead = kLastNote,
          .padVolume = 34,
          .crash = true,
          .boom = true,
          .transpose = 2,
          .fade = 2});

    Song out{"just.s3m", std::move(song).Finish(), {}};
    out.marks = {{9, 0, "scene 2: triangles pulse with channel 2"},
                 {19, 0, "scene 3: greetings (words from position 20)"},
                 {29, 0, "scene 4: orbit dots"},
                 {34, 0, "scene 5: wavy cross"},
                 {40, 0, "scene 6: the knot"},
                 {45, 0, "scene 7: scattered words"},
                 {50, 0, "scene 8: the objects"},
                 {55, 0, "objects turn environment-mapped"},
                 {65, 33, "end of the main part"}};
    return out;
}

} // namespace content::music
