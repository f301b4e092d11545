// "just.s3m", the main part's module: big beat at 103 bpm in A minor, climbing to B minor.
//
// Tempo plan: speed 6, tempo 206 throughout: a row is 3210 samples at 44.1 kHz (72.8 ms),
// eight rows a beat, two bars a pattern. Sections change where the scenes change, each with
// its own groove; channel 2's snare hits and ghosts drive the colour pulse of 9-28:
//   0-8   triangles: pads, then the pluck, then a four-on-the-floor kick and bass; a roll
//   9-18  the hook over a big-beat break (kick and snare with ghosts); stop-time at 17
//   19-28 greetings: the second theme over a shuffled two-step and a chopped drum loop
//   29-33 orbit dots: the breakdown, no drums, the melody in the room; a pulse builds at 33
//   34-39 the cross: half time, toms and an acid bass that glides; call and answer
//   40-44 the knot: the hook returns over a house groove, off-beat bass and open hats
//   45-49 scattered words: broken beats on the chopped loop; the drop at 48, a build at 49
//   50-54 the objects: the second theme at full power over the drive break
//   55-62 mirror-bright objects: the hook a tone higher in B minor, double time from 59
//   63-65 the outro and the last chord (the scene ends at 65 row 33)
#include <cmath>

#include "content/music/song.h"
#include "content/music/songs/arrangement.h"
#include "content/music/songs/kit_library.h"
#include "content/music/synth.h"
#include "content/music/timing.h"

namespace content::music {
namespace {

constexpr int kTempo = 206;

// Drums, one character a sixteenth (two rows), two bars a line.
constexpr std::string_view kKickFour = "X...X...X...X... X...X...X...X...";
constexpr std::string_view kKickBreak = "X......x..X..... X......x..X...x.";
constexpr std::string_view kKickDrive = "X......x..X...x. X......x..X.x.x.";
constexpr std::string_view kKickTwoStep = "X.....x...X..... X.x.......X...x.";
constexpr std::string_view kKickHalf = "X.........x..... X.........x...x.";
constexpr std::string_view kKickPulse = "X.......X....... X.......X.......";
constexpr std::string_view kKickBroken = "X..x......X..x.. X.....x.x.....x.";
constexpr std::string_view kKickStop = "X............... ................";
constexpr std::string_view kSnareBack = "....X..g.g..X..g ....X..g.g..X..g";
constexpr std::string_view kSnareFill = "....X..g.g..X..g ....X..g.gX.XgXX";
constexpr std::string_view kSnareTwoStep = "....X..g..g.X..g ....X.g..g..X.gg";
constexpr std::string_view kSnareTwoFill = "....X..g..g.X..g ....X.g.XgX.XXXX";
constexpr std::string_view kSnareHalf = "........X......g ........X....g.g";
constexpr std::string_view kSnareBroken = "....X...g..gX... ..g.X..g...gX.g.";
constexpr std::string_view kSnareGhosts = "..g...g...g...g. ..g...g...g.g.gg";
// Double time, one character a row: a 206 bpm break over the 103 bpm hook.
constexpr std::string_view kKickDouble =
    "X.........X..... X.........X..... X.........X..... X.....x...X...x.";
constexpr std::string_view kSnareDouble =
    "....X..g.g..X..g ....X..g.g..X..g ....X..g.g..X..g ....X..g.gX.XgXX";
constexpr std::string_view kHats16 = "xgogxgogxgogxgog xgogxgogxgogxgog";
constexpr std::string_view kHats8 = "x.o.x.o.x.o.x.o. x.o.x.o.x.o.x.o.";
constexpr std::string_view kHatsSoft = "o.g.o.g.o.g.o.g. o.g.o.g.o.g.o.gg";
constexpr std::string_view kHatsHouse = "x.x.x.x.x.x.x.x. x.x.x.x.x.x.xxxx";
constexpr std::string_view kOpenOff = "..x...x...x...x. ..x...x...x...x.";
constexpr std::string_view kOpenEnd = "................ ..............x.";
constexpr std::string_view kClapBack = "....x.......x... ....x.......x...";
// Rolls, one character a row: ghosts growing into full hits.
constexpr std::string_view kRollBuild =
    "g...g...g...g...o...o...o...o...o.o.o.o.x.x.x.x.x.x.x.x.xxxxXXXX";
constexpr std::string_view kRollShort =
    "....X..g.g..X..g....X..g.g..X..g....X..g.g..X..go.o.x.x.xxxxXXXX";
// Toms and the chopped loop, one character a sixteenth.
constexpr std::string_view kTomsHalf = "....h.....m..... ....h.....m.l.L.";
constexpr std::string_view kTomsFill = "................ ........H.HhM.mL";
constexpr std::string_view kTomsRun = "................ ....HhH.MmM.LlLL";
constexpr std::string_view kChopStraight = "0.......0....... 0.......0.......";
constexpr std::string_view kChopTwoStep = "0.......0....... 0.......0..3.67.";
constexpr std::string_view kChopBroken = "0...4...0..3..6. 0...4.6.2...0.77";
constexpr std::string_view kChopStutter = "0.......0....... 0.0.0.0.00004444";

// Bass over the chord roots, one bar (sixteen steps) repeated.
constexpr std::string_view kBassTresillo = "1 - - 1 - - 8 - 1 - . 1 - 5 - . ";
constexpr std::string_view kBassTresilloGlide = "1 - - 1 - - ~8 - 1 - . 1 - 5 ~8 - ";
constexpr std::string_view kBassDrive = "1 - 1 8 . 1 . 1 - 1 . 8 1 - 5 8";
constexpr std::string_view kBassDisco = "1 . 8 . 1 . 8 ~5 1 . 8 . 1 ~b7 ~8 . ";
constexpr std::string_view kBassAcid = "1 1 ~8 1 b7 1 ~5 1 1 8 1 ~b7 1 5 ~8 1 ";
constexpr std::string_view kBassHouse = ". . 1 . . . 1 . . . 1 . . . 8 . ";
constexpr std::string_view kBassBroken = "1 - . 1 . . 8 . 1 - ~5 . . 1 ~8 . ";
constexpr std::string_view kBassStop = "1 - - - - - - - . . . . . . . . ";
// One root held through the pattern, for last chords.
constexpr std::string_view kBassHold =
    "1 - - - - - - - - - - - - - - - | - - - - - - - - - - - - - - - -";
constexpr std::string_view kBassLong = "1 - - - - - - - - - - - 5 - - - ";
constexpr std::string_view kBassHalf = "1 - - - - - 1 - - - 8 - 5 - - . ";

constexpr std::string_view kArpRoll = "0 2 1 3 2 4 3 5";
constexpr std::string_view kArpWide = "0 3 1 4 2 5 1 4";
constexpr std::string_view kArpSparse = "0 . . 3 . . 5 . 4 . . 2 . . 1 .";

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
    "e5 - - e5 - - d5 - e5 - - g5 - - ~a5 - | c6 - - - - - a5 - g5 - - - e5 - - .";
constexpr std::string_view kHookA2 =
    "e5 - - e5 - - d5 - e5 - - g5 - - c6 - | b5 - - - - - - - a5 - g5 - ~d5 - - .";
constexpr std::string_view kHookA3 =
    "e5 - - e5 - - d5 - e5 - - g5 - - ~a5 - | c6 - - - - - a5 - g5 - - - a5 - ~c6 -";
constexpr std::string_view kHookA4 =
    "e6 - - d6 - - c6 - b5 - - g5 - - e5 - | d5 - - - ~e5 - - - - - - - . . . .";
// The second theme: long notes over F G Em Am.
constexpr std::string_view kSongB1 =
    "a5 - - - - - c6 - - - - - f6 - ~e6 - | d6 - - - - - - - b5 - - - g5 - - .";
constexpr std::string_view kSongB2 =
    "g5 - - - - - b5 - - - - - e6 - ~d6 - | c6 - - - - - - - - - - - . . . .";
constexpr std::string_view kSongB3 =
    "a5 - - - - - c6 - - - - - f6 - ~e6 - | d6 - - - - - g6 - - - - - f6 - ~e6 -";
constexpr std::string_view kSongB4 =
    "e6 - - - - - d6 - - - b5 - - - g5 - | a5 - - - - - - - - - - - - - . .";
// The middle eight: a rising question and its answer.
constexpr std::string_view kCallC1 =
    "a4 - - - d5 - - - f5 - - - e5 - ~d5 - | e5 - - - - - - - c5 - - - - - - .";
constexpr std::string_view kCallC2 =
    "d5 - - - f5 - - - a5 - - - g5 - ~f5 - | g5 - - - - - - - e5 - - - - - - .";
constexpr std::string_view kCallC3 =
    "a5 - - - d6 - - - f6 - - - e6 - ~d6 - | e6 - - - - - - - c6 - - - - - - .";
constexpr std::string_view kCallC4 =
    "d6 - - - f6 - - - a6 - - - g6 - f6 - | g6 - - - e6 - - - c6 - - - d6 - ~e6 -";
// The answers on the pad, as tracker arpeggios (J) over Dm7 Am7 | Bbmaj7 C.
constexpr std::string_view kAnswer1 =
    ". . . . . . . . . . . . . . . . | . . . . . . . . a4^37 - - - - - - -";
constexpr std::string_view kAnswer2 =
    ". . . . . . . . . . . . . . . . | . . . . . . . . g4^49 - - - - - - -";
// The breakdown: slow notes over the falling chords.
constexpr std::string_view kSlowD1 =
    "a5 - - - - - - - - - - - - - - - | g5 - - - - - - - - - - - b5 - - -";
constexpr std::string_view kSlowD2 =
    "a5 - - - - - - - - - - - - - - - | e5 - - - - - - - - - - - . . . .";
constexpr std::string_view kSlowD3 =
    "c6 - - - - - - - - - - - ~a5 - - - | b5 - - - - - - - d6 - - - - - - -";
constexpr std::string_view kSlowD4 =
    "b5 - - - - - - - - - - - g5 - - - | a5 - - - - - - - - - - - . . . .";
// The drop at 48: the pad's shimmer over Em7 Am.
constexpr std::string_view kShimmer =
    "g4^47 - - - - - - - - - - - - - - - | a4^37 - - - - - - - - - - - - - - -";
constexpr std::string_view kLastNote =
    "a5 - - - - - - - - - - - - - - - | - - - - - - - - . . . . . . . .";

// A two-beat loop of hats, open hats and ghost snares with shuffled off-beats, on a grid of
// slices of 13 x 256 samples so that sample offsets cut it on the beat.
Sample MakeTopLoop(const Sample& hat, const Sample& openHat, const Sample& snare,
                   const Sample& clap, int sliceUnits) {
    const size_t slice = static_cast<size_t>(sliceUnits) * 256;
    const size_t late = slice / 4; // the off-beat sixteenths come a quarter slice late
    std::vector<Hit> hits;
    const double hatLevels[8] = {0.9, 0.45, 0.7, 0.5, 0.9, 0.45, 0.6, 0.55};
    for (size_t s = 0; s < 8; ++s) {
        const size_t at = s * slice + (s % 2 ? late : 0);
        hits.push_back({s == 2 || s == 6 ? &openHat : &hat, at, hatLevels[s]});
    }
    hits.push_back({&snare, 3 * slice + late, 0.3});
    hits.push_back({&clap, 4 * slice, 0.45});
    hits.push_back({&snare, 7 * slice + late, 0.22});
    // The loop plays at the module's tempo: a slice lasts two rows.
    const double sliceSec = 2 * SecondsPerRow(6, kTempo);
    return MixDown("loop", hits, 8 * slice, 22050,
                   static_cast<uint32_t>(std::lround(static_cast<double>(slice) / sliceSec)));
}

Kit MakeKit(SongBuilder& song) {
    const double row = SecondsPerRow(6, kTempo);
    Kit k;
    k.kick = song.Add(MakeKick("kick", {.startHz = 170,
                                        .endHz = 50,
                                        .sweepSec = 0.03,
                                        .decaySec = 0.22,
                                        .lengthSec = 0.42,
                                        .click = 0.4,
                                        .drive = 2.2,
                                        .seed = 11}),
                      64);
    const Sample snare = MakeSnare(
        "snare",
        {.bodyHz = 195,
         .bodyDecaySec = 0.045,
         .bodyLevel = 0.7,
         .noiseDecaySec = 0.12,
         .noiseLevel = 0.95,
         .noiseLowCutHz = 900,
         .noiseHighCutHz = 9500,
         .claps = 0,
         .roomLevel = 0.2,
         .lengthSec = 0.3,
         .seed = 12,
         .tail = {.lengthSec = 0.35, .roomSec = 0.7, .roomMix = 0.35, .roomHighCutHz = 6000}});
    k.snare = song.Add(snare, 64);
    const Sample hat = MakeMetal("hat", {.baseHz = 410,
                                         .noiseMix = 0.35,
                                         .ring = 0.5,
                                         .lowCutHz = 7000,
                                         .decaySec = 0.028,
                                         .shimmer = 1.6,
                                         .lengthSec = 0.12,
                                         .seed = 13});
    k.hat = song.Add(hat, 40);
    const Sample openHat = MakeMetal("open hat", {.baseHz = 410,
                                                  .noiseMix = 0.35,
                                                  .ring = 0.55,
                                                  .lowCutHz = 6000,
                                                  .decaySec = 0.15,
                                                  .shimmer = 1.7,
                                                  .lengthSec = 0.45,
                                                  .seed = 14});
    k.openHat = song.Add(openHat, 30);
    const Sample clap = MakeSnare(
        "clap",
        {.bodyHz = 0,
         .bodyDecaySec = 0.01,
         .bodyLevel = 0,
         .noiseDecaySec = 0.085,
         .noiseLevel = 1.0,
         .noiseLowCutHz = 1000,
         .noiseHighCutHz = 6500,
         .claps = 3,
         .roomLevel = 0.2,
         .lengthSec = 0.3,
         .seed = 19,
         .tail = {.lengthSec = 0.4, .roomSec = 0.9, .roomMix = 0.45, .roomHighCutHz = 5000}});
    k.clap = song.Add(clap, 40);
    k.loop = song.Add(MakeTopLoop(hat, openHat, snare, clap, k.loopUnits), 40);
    k.tom = song.Add(
        MakeKick(
            "tom",
            {.startHz = 230,
             .endHz = 118,
             .sweepSec = 0.05,
             .decaySec = 0.22,
             .lengthSec = 0.4,
             .click = 0.2,
             .drive = 1.4,
             .seed = 20,
             .tail = {.lengthSec = 0.35, .roomSec = 0.8, .roomMix = 0.35, .roomHighCutHz = 3500}}),
        50);
    k.tomNotes = {65, 60, 53};
    // An acid bass: saws through a resonant filter that snaps shut after the hit.
    k.bass = song.Add(MakeTone("bass", {.baseMidi = 36,
                                        .rate = 11025,
                                        .osc = {{{Wave::kSaw, 1, 0, 1.0},
                                                 {Wave::kSaw, 1, 1.0, 0.7},
                                                 {Wave::kSine, 1, 0, 1.1},
                                                 {Wave::kSine, 0, 0, 0}}},
                                        .cutoffHz = 480,
                                        .slope = 2.5,
                                        .attackCutoffHz = 2800,
                                        .filterDecaySec = 0.06,
                                        .attackSec = 0.003,
                                        .decaySec = 0.25,
                                        .sustain = 0.75,
                                        .loop = true,
                                        .lengthSec = 0.4,
                                        .loopSec = 1.0,
                                        .drive = 1.2,
                                        .resonance = 1.0,
                                        .pitchDropSemis = 2,
                                        .pitchDecaySec = 0.01}),
                      44);
    // Detuned saws whose brightness breathes twice in the loop.
    k.pad = song.Add(MakeTone("pad", {.baseMidi = 60,
                                      .rate = 14000,
                                      .osc = {{{Wave::kSaw, 1, 0, 1.0},
                                               {Wave::kSaw, 1, 1.0, 0.9},
                                               {Wave::kSaw, 1, -1.5, 0.8},
                                               {Wave::kTriangle, 2, 0.5, 0.5}}},
                                      .cutoffHz = 1400,
                                      .slope = 2,
                                      .attackCutoffHz = 0,
                                      .filterDecaySec = 0.1,
                                      .attackSec = 0.18,
                                      .decaySec = 0.5,
                                      .sustain = 0.85,
                                      .loop = true,
                                      .lengthSec = 0.6,
                                      .loopSec = 2.0,
                                      .drive = 0,
                                      .resonance = 0.4,
                                      .sweepCycles = 2,
                                      .sweepOctaves = 0.5}),
                     48);
    k.lead = song.Add(MakeTone("lead", {.baseMidi = 72,
                                        .rate = 22050,
                                        .osc = {{{Wave::kSaw, 1, 0, 1.0},
                                                 {Wave::kSquare, 1, 1.0, 0.6},
                                                 {Wave::kSaw, 2, -1.0, 0.25},
                                                 {Wave::kSine, 1, 0, 0}}},
                                        .cutoffHz = 3000,
                                        .slope = 2,
                                        .attackCutoffHz = 7000,
                                        .filterDecaySec = 0.1,
                                        .attackSec = 0.008,
                                        .decaySec = 0.35,
                                        .sustain = 0.8,
                                        .loop = true,
                                        .lengthSec = 0.45,
                                        .loopSec = 1.0,
                                        .drive = 0.8,
                                        .resonance = 0.5,
                                        .pitchDropSemis = 0.4,
                                        .pitchDecaySec = 0.03}),
                      50);
    ToneParams pluck = Pluck(row);
    pluck.osc[0] = {Wave::kSaw, 1, 0, 1.0};
    pluck.osc[1] = {Wave::kSquare, 1, 2.0, 0.7};
    pluck.cutoffHz = 900;
    pluck.attackCutoffHz = 6000;
    pluck.decaySec = 0.16;
    pluck.lengthSec = 0.4;
    pluck.resonance = 0.6;
    pluck.tail.lengthSec = 0.7;
    pluck.tail.roomSec = 0.8;
    pluck.tail.roomHighCutHz = 5000;
    k.arp = song.Add(MakeTone("pluck", pluck), 44);
    k.crash = song.Add(MakeMetal("crash", Crash(15)), 44);
    k.reverse = song.Add(MakeMetal("reverse", ReverseCymbal(16)), 44);
    k.reverseRows = 20;
    k.riser = song.Add(MakeSweep("riser", Riser(17)), 40);
    k.boom = song.Add(MakeKick("boom", {.startHz = 110,
                                        .endHz = 36,
                                        .sweepSec = 0.08,
                                        .decaySec = 0.7,
                                        .lengthSec = 1.5,
                                        .click = 0.2,
                                        .drive = 1.5,
                                        .seed = 18,
                                        .rate = 11025}),
                      64);
    return k;
}

} // namespace

Song ComposeJust() {
    SongBuilder song("just", kChannelCount, 6, kTempo);
    song.MasterVolume(48);
    song.SampleLevel(0.85);
    SetStage(song);
    const Kit k = MakeKit(song);
    auto play = [&](const Parts& parts) { song.Play(Arrange(song, k, parts)); };
    const std::string* themeA[2] = {&kThemeA1, &kThemeA2};
    const std::string* themeB[2] = {&kThemeB1, &kThemeB2};
    const std::string_view hooks[4] = {kHookA1, kHookA2, kHookA3, kHookA4};
    const std::string_view songs[4] = {kSongB1, kSongB2, kSongB3, kSongB4};

    // 0-8, scene 1: the intro gathers: pads, then the pluck, then kick and bass; a roll at 8.
    play({.chords = kThemeA1, .bass = kBassLong, .padVolume = 34, .bassVolume = 26});
    play({.chords = kThemeA2,
          .bass = kBassLong,
          .padVolume = 34,
          .bassVolume = 26,
          .reverse = true});
    play({.chords = kThemeA1,
          .hats = kHatsSoft,
          .bass = kBassLong,
          .arp = kArpRoll,
          .padVolume = 30,
          .arpVolume = 26,
          .bassVolume = 32});
    play({.chords = kThemeA2,
          .hats = kHatsSoft,
          .toms = kTomsFill,
          .bass = kBassLong,
          .arp = kArpRoll,
          .padVolume = 30,
          .arpVolume = 26,
          .bassVolume = 32,
          .riser = true});
    play({.chords = kThemeA1,
          .kick = kKickFour,
          .hats = kHats8,
          .bass = kBassHalf,
          .arp = kArpRoll,
          .padVolume = 28,
          .crash = true});
    play({.chords = kThemeA2,
          .kick = kKickFour,
          .hats = kHats8,
          .bass = kBassHalf,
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
          .toms = kTomsRun,
          .bass = kBassTresillo,
          .arp = kArpRoll,
          .padVolume = 26,
          .riser = true});

    // 9-18, scene 2: the hook over the big-beat break; stop-time at 17, a roll at 18.
    for (int i = 0; i < 8; ++i) {
        const bool stop = i == 7;
        play({.chords = *themeA[i % 2],
              .kick = stop ? kKickStop : kKickBreak,
              .snare = i == 6 ? kSnareFill : kSnareBack,
              .hats = stop ? kHatsSoft : kHats16,
              .perc = kOpenEnd,
              .toms = i == 3 ? kTomsFill : std::string_view{},
              .bass = stop ? kBassStop : (i >= 4 ? kBassTresilloGlide : kBassTresillo),
              .lead = hooks[i % 4],
              .arp = i >= 4 ? kArpRoll : std::string_view{},
              .padVolume = stop ? 28 : 18,
              .arpVolume = 16,
              .crash = i == 0 || i == 4,
              .boom = i == 0});
    }
    play({.chords = kThemeB1,
          .kick = kKickBreak,
          .snare = kSnareBack,
          .hats = kHats16,
          .bass = kBassDrive,
          .arp = kArpWide,
          .arpVolume = 24,
          .crash = true});
    play({.chords = kThemeB2,
          .kick = kKickDrive,
          .roll = kRollBuild,
          .hats = kHats16,
          .toms = kTomsRun,
          .bass = kBassDrive,
          .arp = kArpWide,
          .arpVolume = 24,
          .riser = true});

    // 19-28, scene 3 (the greetings): the second theme over a shuffled two-step and the
    // chopped loop; a roll into 29.
    for (int i = 0; i < 8; ++i) {
        play({.chords = *themeB[i % 2],
              .kick = kKickTwoStep,
              .snare = i % 4 == 3 ? kSnareTwoFill : kSnareTwoStep,
              .perc = i >= 4 ? kClapBack : std::string_view{},
              .chop = i % 4 == 3 ? kChopTwoStep : kChopStraight,
              .bass = kBassDisco,
              .lead = songs[i % 4],
              .arp = i >= 2 ? kArpWide : std::string_view{},
              .padVolume = 16,
              .arpVolume = 14,
              .chopVolume = 44,
              .percIsClap = true,
              .crash = i == 0 || i == 4,
              .boom = i == 0,
              .shuffle = 2});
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
          .toms = kTomsRun,
          .bass = kBassTresillo,
          .lead = kHookA2,
          .arp = kArpRoll,
          .arpVolume = 18,
          .riser = true});

    // 29-33, scene 4 (orbit dots): the breakdown: no drums, the slow melody in the room.
    play({.chords = kBreak1,
          .lead = kSlowD1,
          .arp = kArpSparse,
          .padVolume = 16,
          .arpVolume = 12,
          .leadVolume = 22,
          .boom = true});
    play({.chords = kBreak2,
          .lead = kSlowD2,
          .arp = kArpSparse,
          .padVolume = 16,
          .arpVolume = 12,
          .leadVolume = 22});
    play({.chords = kBreak3,
          .bass = kBassLong,
          .lead = kSlowD3,
          .arp = kArpSparse,
          .padVolume = 16,
          .arpVolume = 12,
          .leadVolume = 22,
          .bassVolume = 22});
    play({.chords = kBreak4,
          .hats = kHatsSoft,
          .bass = kBassLong,
          .lead = kSlowD4,
          .arp = kArpSparse,
          .padVolume = 18,
          .arpVolume = 12,
          .leadVolume = 22,
          .bassVolume = 24,
          .hatVolumeScale = 70});
    play({.chords = kBreak3,
          .kick = kKickPulse,
          .hats = kHatsSoft,
          .bass = kBassLong,
          .arp = kArpRoll,
          .padVolume = 30,
          .arpVolume = 22,
          .riser = true});

    // 34-39, scene 5 (the cross): half time, toms and the acid bass; the pad answers.
    const std::string* themeC[2] = {&kThemeC1, &kThemeC2};
    const std::string_view calls[4] = {kCallC1, kCallC2, kCallC3, kCallC4};
    const std::string_view answers[2] = {kAnswer1, kAnswer2};
    for (int i = 0; i < 4; ++i) {
        play({.chords = *themeC[i % 2],
              .kick = kKickHalf,
              .snare = kSnareHalf,
              .hats = kHats8,
              .toms = kTomsHalf,
              .bass = kBassAcid,
              .lead = calls[i],
              .counter = answers[i % 2],
              .padVolume = 16,
              .counterVolume = 24,
              .leadEcho = false,
              .crash = i == 0,
              .boom = i == 0});
    }
    play({.chords = kThemeC1,
          .kick = kKickBreak,
          .snare = kSnareBack,
          .hats = kHats16,
          .bass = kBassAcid,
          .lead = kCallC3,
          .arp = kArpRoll,
          .arpVolume = 18});
    play({.chords = kThemeC2,
          .kick = kKickFour,
          .roll = kRollBuild,
          .hats = kHats16,
          .toms = kTomsRun,
          .bass = kBassDrive,
          .lead = kCallC4,
          .arp = kArpRoll,
          .arpVolume = 20,
          .riser = true});

    // 40-44, scene 6 (the knot): the hook returns over a house groove.
    for (int i = 0; i < 5; ++i) {
        const bool last = i == 4;
        play({.chords = *themeA[i % 2],
              .kick = kKickFour,
              .snare = last ? std::string_view{} : kSnareGhosts,
              .roll = last ? kRollShort : std::string_view{},
              .hats = kHatsHouse,
              .perc = kOpenOff,
              .bass = kBassHouse,
              .lead = hooks[i % 4],
              .arp = kArpRoll,
              .arpVolume = 16,
              .hatVolumeScale = 100,
              .snareVolumeScale = last ? 100 : 80,
              .crash = i == 0,
              .boom = i == 0,
              .riser = last});
    }

    // 45-49, scene 7 (scattered words): broken beats on the chopped loop; the words fade
    // during 48 and the music drops with them; a build at 49.
    for (int i = 0; i < 3; ++i) {
        play({.chords = *themeB[i % 2],
              .kick = kKickBroken,
              .snare = kSnareBroken,
              .perc = kClapBack,
              .chop = i == 2 ? kChopStutter : kChopBroken,
              .bass = kBassBroken,
              .lead = songs[i],
              .arp = kArpWide,
              .padVolume = 16,
              .arpVolume = 16,
              .chopVolume = 46,
              .percIsClap = true,
              .crash = i == 0});
    }
    play({.chords = kThemeB2, .counter = kShimmer, .padVolume = 14, .counterVolume = 14});
    play({.chords = kThemeB1,
          .kick = kKickFour,
          .roll = kRollBuild,
          .hats = kHats16,
          .toms = kTomsRun,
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
              .chop = kChopStraight,
              .bass = kBassDrive,
              .lead = last ? kSongB1 : songs[i % 4],
              .arp = kArpWide,
              .arpVolume = 16,
              .chopVolume = 30,
              .percIsClap = true,
              .crash = i == 0,
              .boom = i == 0,
              .riser = last});
    }

    // 55-62: the hook a tone higher, in B minor, as the objects turn mirror-bright: the
    // break goes double time in the second half.
    for (int i = 0; i < 8; ++i) {
        const bool twice = i >= 4;
        play({.chords = *themeA[i % 2],
              .kick = twice ? kKickDouble : kKickDrive,
              .snare = twice ? kSnareDouble : (i == 3 ? kSnareFill : kSnareBack),
              .hats = kHats16,
              .perc = kOpenOff,
              .bass = kBassTresilloGlide,
              .lead = hooks[i % 4],
              .arp = kArpRoll,
              .arpVolume = 18,
              .leadVolume = 50,
              .crash = i == 0 || i == 4,
              .boom = i == 0,
              .transpose = 2,
              .drumStep = twice ? 1 : 0});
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
          .toms = kTomsFill,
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
                 {48, 0, "the words fade: the drop"},
                 {50, 0, "scene 8: the objects"},
                 {55, 0, "objects turn environment-mapped"},
                 {65, 33, "end of the main part"}};
    return out;
}

} // namespace content::music
