// "fasttree.s3m", the closing part's module: a warm 90 bpm shuffle in D major.
//
// Shaped on the closing part, which is timed by display frames: the credits scroll for about
// 77.7 s, two fades take 7.2 s, the title page fades in (3.6 s), holds 9 s and fades out
// (3.6 s): 101.1 s in all. Tempo plan: speed 6, tempo 180 (a row is 3672 samples, 83.3 ms,
// eight rows a beat, 5.33 s a pattern); the last bars before the resolution slow down
// (tempo 170, 160, 150) and the last chord stays at 150.
//   0-1   intro: piano and bells (where the loop lands)
//   2-5   the groove enters: lazy kick, brushed snare, shuffled hats, walking bass
//   6-9   the tune on the flute
//   10-11 a breath: the drums rest; bells and the pluck in the room
//   12-14 the lift, then the tune once more as the credits end (77.7 s)
//   15    the fades: the drums leave, the tune thins
//   16-17 the title page: piano and bells, then IV - V slowing into the resolution
//   18    the last chord (from about 96 s), faded out by about 100 s; then the loop
// Hats and shaker shuffle: their off-beat eighths come four ticks (two thirds of a row) late.
#include "content/music/song.h"
#include "content/music/songs/arrangement.h"
#include "content/music/songs/kit_library.h"
#include "content/music/synth.h"
#include "content/music/timing.h"

namespace content::music {
namespace {

// Feeds both the builder's initial tempo and SecondsPerRow in MakeKit, so the pluck and bell
// presets are sized for the row length the module starts at. The cadence's later tempo drops leave
// the samples unchanged.
constexpr int kTempo = 180;

// Drum lines hold 32 step symbols in two halves of 16, and at the default step of 2 rows they fill
// the 64-row pattern. kKickLazy plays in the groove, the tune and position 14, kKickSoft only in
// the fades, and kKickLift only in the lift.
constexpr std::string_view kKickLazy = "X.........x..... X.....x...x.....";
constexpr std::string_view kKickSoft = "X............... X...............";
constexpr std::string_view kKickLift = "X.......x.x..... X.......x...x...";
// Under swing 4, a hit is late when its row is 4 past a multiple of 8. The X at symbol 14 lands on
// row 28, and 28 % 8 = 4, so it gets SD4; the X at symbol 4 (row 8) stays on the beat.
constexpr std::string_view kSnareBack = "....X......g..X. ....X..g....X..g";
// Same as kSnareBack except for the last eight symbols, which add the fill. The groove and tune
// loops pick it for every fourth pattern, and position 14 uses it throughout.
constexpr std::string_view kSnareFill = "....X......g..X. ....X..g..o.XgXX";
constexpr std::string_view kSnareLift = "....X..g....X..g ....X..g..g.X.gg";
// Every 'o' sits at symbol 2 mod 4, on rows 4, 12, 20 and so on, so the swing delays exactly those
// hits and leaves the 'x' on the beat. The hat channel scales them all by hatVolumeScale (130 % by
// default, capped at 64).
constexpr std::string_view kHats8 = "x.o.x.o.x.o.x.o. x.o.x.o.x.o.x.og";
constexpr std::string_view kHatsSoft = "o...o...o...o... o...o...o...o...";
// A hat-channel line like the others: Arrange plays it with the kit's hat instrument, not with the
// "ride" sample stored as the crash.
constexpr std::string_view kRide = "x.o.x.o.x.o.x.o. x.o.x.o.x.o.x.o.";
// Every hit is at symbol 2 mod 4, so under swing 4 all of them are late. It plays on the
// percussion channel through the kit's openHat, which in this song is the shaker.
constexpr std::string_view kShaker = "..x...x...x...x. ..x...x...x...x.";
// Sixteenths throughout. Only the 'o' symbols (2 mod 4) are swung; the odd symbols would move only
// with a shuffle, which this song never sets.
constexpr std::string_view kShaker16 = "gxoxgxoxgxoxgxox gxoxgxoxgxoxgxox";
// The soft high, middle and low toms land on symbols 26, 28 and 30, which are rows 52, 56 and 60.
// Under swing 4 the first and last are delayed, since 52 and 60 are 4 past a multiple of 8; the
// middle one is not.
constexpr std::string_view kTomsFill = "................ ..........h.m.l.";

// Root lines have 16 tokens against a two-bar chord line of 32 steps, so RootLine plays them once
// per bar. Over Gmaj7 with bassLow 33, the root is G2 (43), '5' is D3 (50) and '8' is G3 (55).
constexpr std::string_view kBassWalk = "1 - - - - - 1 - 5 - - - 8 - 5 - ";
// '~5' glides to the fifth at the bass phrasing's speed, parts.bassGlide. '3' takes the chord's
// own minor or major third.
constexpr std::string_view kBassSkip = "1 - - 1 - - 5 - 8 - - ~5 - - 3 - ";
// kBassLong strikes the root at each bar's start and holds it. kBassHold has 32 tokens, so its
// root sounds once and is held across both bars of the last chord.
constexpr std::string_view kBassLong = "1 - - - - - - - - - - - - - - - ";
constexpr std::string_view kBassHold =
    "1 - - - - - - - - - - - - - - - | - - - - - - - - - - - - - - - -";
constexpr std::string_view kArpUp = "0 1 2 3 4 3 2 1";
constexpr std::string_view kArpSlow = "0 . 2 . 4 . 3 . 1 . 2 . 4 . 5 .";

// Bars builds these at run time, which is why they are std::string: two symbols of 16 steps each
// make 32 steps × 2 rows, one pattern. Parts keeps string_views into them, and those views stay
// valid because these strings live for the whole program.
const std::string kRoad1 = Bars("Gmaj7 A");
const std::string kRoad2 = Bars("F#m7 Bm7");
const std::string kLift1 = Bars("Em7 F#m7");
const std::string kLift2 = Bars("Gmaj7 A");
// kCadence keeps IV but suspends the V, and kHome stays on the tonic D for both bars.
const std::string kCadence = Bars("Gmaj7 A7sus4");
const std::string kHome = Bars("Dmaj9 Dmaj9");

// Melody lines are two bars of 16 steps split by '|'. A note with seven holds lasts 8 steps, which
// is 16 rows or half a bar.
constexpr std::string_view kBells1 =
    "d6 - - - - - - - a5 - - - - - - - | c#6 - - - - - - - e5 - - - - - - -";
constexpr std::string_view kBells2 =
    "c#6 - - - - - - - a5 - - - - - - - | b5 - - - - - - - f#5 - - - - - - -";
// '~f#6' falls on step 28, row 56, the same row as the cadence's tempo 150 command.
constexpr std::string_view kBellsCadence =
    "b5 - - - - - - - d6 - - - - - - - | e6 - - - - - - - g6 - - - ~f#6 - - -";
// The second bar is all holds, so a6 rings from step 8 to the pattern's end, 24 steps or 48 rows.
constexpr std::string_view kBellsHome =
    "f#6 - - - - - - - a6 - - - - - - - | - - - - - - - - - - - - - - - -";
// In tuneA, kLeadL1 runs into kLeadL2 and kLeadL3 into kLeadL4, so only the second line of each
// pair ends on four rest steps (8 rows).
constexpr std::string_view kLeadL1 =
    "b5 - - - a5 - - - f#5 - - - d5 - - - | e5 - - - - - - - c#5 - - - a4 - - -";
constexpr std::string_view kLeadL2 =
    "c#5 - - - d5 - - - e5 - - - ~f#5 - - - | d5 - - - - - - - - - - - . . . .";
constexpr std::string_view kLeadL3 =
    "b5 - - - a5 - - - f#5 - - - a5 - - - | c#6 - - - - - - - b5 - - - ~a5 - - -";
constexpr std::string_view kLeadL4 =
    "a5 - - - - - - - f#5 - - - e5 - - - | f#5 - - - - - - - - - - - . . . .";
// The second tune moves in notes of 6, 6 and 4 steps (12, 12 and 8 rows) against the first tune's
// 4-step notes.
constexpr std::string_view kLeadM1 =
    "g5 - - - - - b5 - - - - - d6 - - - | c#6 - - - - - - - a5 - - - - - - -";
constexpr std::string_view kLeadM2 =
    "b5 - - - - - d6 - - - - - f#6 - - - | ~e6 - - - - - - - - - - - . . . .";
constexpr std::string_view kLeadM3 =
    "g5 - - - - - b5 - - - - - e6 - - - | f#6 - - - - - e6 - - - - - c#6 - - -";
constexpr std::string_view kLeadM4 =
    "d6 - - - - - b5 - - - - - g5 - - - | a5 - - - - - - - - - - - . . . .";
// Plays in the fades at leadVolume 34 instead of 46, and its held c#5 ends on four rest steps
// before the title page.
constexpr std::string_view kLeadThin =
    "f#5 - - - - - - - e5 - - - d5 - - - | c#5 - - - - - - - - - - - . . . .";

// Instrument numbers follow the order of the Add calls, from 1 for the kick to 12 for the tom. Kit
// carries them, so reordering these calls changes the numbers but not the sounds the patterns
// play. riser, boom, clap, stab, loop and counter stay 0, and no Parts in this song asks for those
// sounds.
Kit MakeKit(SongBuilder& song) {
    // Seconds per row at speed 6 and this tempo, handed to the Pluck and Bell presets, which take
    // the row length.
    const double row = SecondsPerRow(6, kTempo);
    Kit k;
    // The second argument of each Add becomes the sample's default volume, 0..64.
    k.kick = song.Add(MakeKick("kick", {.startHz = 115,
                                        .endHz = 50,
                                        .sweepSec = 0.03,
                                        .decaySec = 0.2,
                                        .lengthSec = 0.4,
                                        .click = 0.12,
                                        .drive = 1.3,
                                        .seed = 31}),
                      60);
    // A brushed snare: little body, a soft wide noise and a warm room.
    k.snare = song.Add(
        MakeSnare(
            "snare",
            {.bodyHz = 210,
             .bodyDecaySec = 0.035,
             .bodyLevel = 0.4,
             .noiseDecaySec = 0.13,
             .noiseLevel = 0.7,
             .noiseLowCutHz = 1400,
             .noiseHighCutHz = 7000,
             .claps = 0,
             .roomLevel = 0.3,
             .lengthSec = 0.3,
             .seed = 32,
             .tail = {.lengthSec = 0.5, .roomSec = 1.1, .roomMix = 0.45, .roomHighCutHz = 4500}}),
        50);
    k.hat = song.Add(MakeMetal("hat", {.baseHz = 430,
                                       .noiseMix = 0.45,
                                       .ring = 0.4,
                                       .lowCutHz = 7500,
                                       .decaySec = 0.025,
                                       .shimmer = 1.5,
                                       .lengthSec = 0.1,
                                       .rate = 32000,
                                       .seed = 33}),
                     32);
    // Stored as openHat because Arrange plays kit.openHat on the percussion channel whenever
    // percIsClap is false, which it never is in this song.
    k.openHat = song.Add(MakeMetal("shaker", {.baseHz = 500,
                                              .noiseMix = 0.95,
                                              .ring = 0,
                                              .lowCutHz = 5000,
                                              .decaySec = 0.05,
                                              .lengthSec = 0.15,
                                              .seed = 34}),
                         26);
    // A looped bass, so a held root keeps sounding. Arrange cuts it in any later pattern that
    // gives the bass channel nothing: position 16 cuts the bass held from position 15, and
    // position 0 cuts the last chord's bass when the module loops.
    k.bass = song.Add(MakeTone("bass", {.baseMidi = 36,
                                        .rate = 11025,
                                        .osc = {{{Wave::kTriangle, 1, 0, 1.0},
                                                 {Wave::kSine, 1, 0, 1.0},
                                                 {Wave::kSaw, 1, 1.0, 0.25},
                                                 {Wave::kSine, 0, 0, 0}}},
                                        .cutoffHz = 500,
                                        .slope = 2,
                                        .attackCutoffHz = 1400,
                                        .filterDecaySec = 0.08,
                                        .attackSec = 0.006,
                                        .decaySec = 0.4,
                                        .sustain = 0.7,
                                        .loop = true,
                                        .lengthSec = 0.45,
                                        .loopSec = 1.0,
                                        .drive = 0.8,
                                        .pitchDropSemis = 1.5,
                                        .pitchDecaySec = 0.015}),
                      40);
    // A soft electric piano: sine and its octave, a bright tine at the hit, a slow tremble.
    k.pad = song.Add(MakeTone("piano", {.baseMidi = 60,
                                        .rate = 16000,
                                        .osc = {{{Wave::kSine, 1, 0, 1.0},
                                                 {Wave::kTriangle, 1, 0.5, 0.5},
                                                 {Wave::kSine, 2, 1.0, 0.35},
                                                 {Wave::kSine, 7, 0, 0.12}}},
                                        .cutoffHz = 1400,
                                        .slope = 2,
                                        .attackCutoffHz = 5000,
                                        .filterDecaySec = 0.06,
                                        .attackSec = 0.004,
                                        .decaySec = 0.7,
                                        .sustain = 0.35,
                                        .loop = true,
                                        .lengthSec = 1.2,
                                        .loopSec = 2.0,
                                        .drive = 0,
                                        .pitchDropSemis = 0.15,
                                        .pitchDecaySec = 0.05}),
                     52);
    // The lead sits on kLeadCh at the centre. Its echo goes to kEchoCh 6 rows (three steps) later
    // at a lower volume.
    k.lead = song.Add(MakeTone("flute", {.baseMidi = 72,
                                         .rate = 22050,
                                         .osc = {{{Wave::kTriangle, 1, 0, 1.0},
                                                  {Wave::kSquare, 1, 1.0, 0.2},
                                                  {Wave::kSine, 2, 0, 0.2},
                                                  {Wave::kSine, 0, 0, 0}}},
                                         .cutoffHz = 2400,
                                         .slope = 2,
                                         .attackCutoffHz = 3500,
                                         .filterDecaySec = 0.1,
                                         .attackSec = 0.035,
                                         .decaySec = 0.4,
                                         .sustain = 0.85,
                                         .loop = true,
                                         .lengthSec = 0.5,
                                         .loopSec = 1.0,
                                         .drive = 0,
                                         .pitchDropSemis = -0.3,
                                         .pitchDecaySec = 0.04}),
                      46);
    // Plays the arpeggio lines. In positions 4 and 5, which have no lead or bells, the echo
    // channel stays free, so the pluck's line is answered there 6 rows later.
    k.arp = song.Add(MakeTone("pluck", Pluck(row)), 36);
    // The bell preset is taken for this row length and then lengthened, with a 1 s decay in a 1.8
    // s sample and a 2 s room with an echo tail.
    BellParams bell = Bell(row);
    bell.levels = {1.0, 0.45, 0.25, 0.15, 0.1, 0.05};
    bell.decaySec = 1.0;
    bell.lengthSec = 1.8;
    bell.tail.roomSec = 2.0;
    bell.tail.roomMix = 0.45;
    bell.tail.echoFeedback = 0.3;
    bell.tail.echoMix = 0.3;
    // Bells go on the arpeggio channel when a pattern has no arp, and on the echo channel
    // otherwise. In positions 10 and 11 they therefore take the echo channel, and the pluck gets
    // no echo.
    k.bell = song.Add(MakeBell("bell", bell), 44);
    // Stored as the crash, so .crash = true plays this ride sample at row 0 of the effects
    // channel, at volume 40.
    k.crash = song.Add(MakeMetal("ride", {.baseHz = 340,
                                          .noiseMix = 0.3,
                                          .ring = 0.7,
                                          .lowCutHz = 3000,
                                          .decaySec = 0.6,
                                          .shimmer = 1.6,
                                          .pingHz = 2900,
                                          .pingLevel = 0.4,
                                          .lengthSec = 1.8,
                                          .seed = 35}),
                       32);
    // With reverseRows 17, Arrange starts the reversed cymbal at row 64 − 17 = 47, so in positions
    // 1, 11 and 17 it swells into the pattern that follows.
    MetalParams reverse = ReverseCymbal(36);
    reverse.baseHz = 320;
    reverse.noiseMix = 0.5;
    k.reverse = song.Add(MakeMetal("reverse", reverse), 36);
    k.reverseRows = 17;
    // A second kick voice, tuned higher, serves as the tom. tomNotes below lower each of the
    // default notes 67, 62 and 55 by three semitones.
    k.tom = song.Add(
        MakeKick(
            "tom",
            {.startHz = 200,
             .endHz = 120,
             .sweepSec = 0.05,
             .decaySec = 0.25,
             .lengthSec = 0.4,
             .click = 0.05,
             .drive = 1.1,
             .seed = 37,
             .tail = {.lengthSec = 0.4, .roomSec = 1.0, .roomMix = 0.4, .roomHighCutHz = 3000}}),
        40);
    k.tomNotes = {64, 59, 52};
    return k;
}

} // namespace

// No Parts below changes step or transpose, so each pattern is 32 steps of 2 rows and every line
// plays at its written pitch. The song fills 19 order positions, 0 to 18.
Song ComposeFasttree() {
    SongBuilder song("fasttree", kChannelCount, 6, kTempo);
    song.MasterVolume(48);
    // Set before MakeKit because the level reaches only samples added after it; this way every
    // instrument is scaled to 0.95.
    song.SampleLevel(0.95);
    // The stage goes in before Finish, which reads pans_ for the X commands it writes at the
    // start.
    SetStage(song);
    const Kit k = MakeKit(song);
    // Arrange uses the builder only for its channel count. Play then stores the pattern, or reuses
    // an identical one.
    auto play = [&](const Parts& parts) { song.Play(Arrange(song, k, parts)); };

    // 0-1, intro: piano chords and bells (also where the loop lands).
    play({.chords = kRoad1, .bells = kBells1, .padVolume = 34});
    // Its reversed cymbal swells into position 2, where the groove starts with a crash.
    play({.chords = kRoad2,
          .bass = kBassLong,
          .bells = kBells2,
          .padVolume = 34,
          .bassVolume = 30,
          .reverse = true});
    // 2-5, the groove enters.
    for (int i = 0; i < 4; ++i) {
        // Four patterns make one cycle of road1, road2, road1, road2, and the fill on i == 3 leads
        // into the tune at position 6.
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
    // The tune follows the same cycle. The skipping bass joins for its second phrase, and the tom
    // fill closes that phrase.
    for (int i = 0; i < 4; ++i) {
        play({.chords = i % 2 ? kRoad2 : kRoad1,
              .kick = kKickLazy,
              .snare = i == 3 ? kSnareFill : kSnareBack,
              .hats = kHats8,
              .perc = kShaker,
              .toms = i == 3 ? kTomsFill : std::string_view{},
              .bass = i >= 2 ? kBassSkip : kBassWalk,
              .lead = tuneA[i],
              .arp = kArpUp,
              .padVolume = 28,
              .arpVolume = 16,
              .crash = i == 0,
              .swing = 4});
    }
    // 10-11, a breath: the drums rest; piano, bells and the pluck ring in the room.
    play({.chords = kRoad1,
          .bass = kBassLong,
          .arp = kArpSlow,
          .bells = kBells1,
          .padVolume = 20,
          .arpVolume = 14,
          .bassVolume = 22,
          .bellVolume = 28});
    // Hats at 80 % scale bring the pulse back quietly (a hit of volume 40 plays at 32), and the
    // reversed cymbal swells into the lift at position 12.
    play({.chords = kRoad2,
          .hats = kHatsSoft,
          .bass = kBassLong,
          .arp = kArpSlow,
          .bells = kBells2,
          .padVolume = 20,
          .arpVolume = 14,
          .bassVolume = 24,
          .bellVolume = 28,
          .hatVolumeScale = 80,
          .reverse = true,
          .swing = 4});
    // 12-13, the lift: a second tune climbing over ii-iii-IV-V on the ride.
    const std::string_view tuneB[2] = {kLeadM1, kLeadM2};
    // The lift plays kLift1 then kLift2 with kLeadM1 and kLeadM2 as one phrase, and the crash
    // marks only its first pattern.
    for (int i = 0; i < 2; ++i) {
        play({.chords = i % 2 ? kLift2 : kLift1,
              .kick = kKickLift,
              .snare = kSnareLift,
              .hats = kRide,
              .perc = kShaker16,
              .bass = kBassSkip,
              .lead = tuneB[i],
              .arp = kArpUp,
              .padVolume = 28,
              .arpVolume = 16,
              .hatVolumeScale = 90,
              .crash = i == 0,
              .swing = 4});
    }
    // 14, the tune once more as the credits end.
    play({.chords = kRoad1,
          .kick = kKickLazy,
          .snare = kSnareFill,
          .hats = kHats8,
          .perc = kShaker,
          .bass = kBassWalk,
          .lead = kLeadL3,
          .arp = kArpUp,
          .padVolume = 28,
          .arpVolume = 16,
          .crash = true,
          .swing = 4});
    // 15, the fades: the drums leave and the tune thins.
    play({.chords = kRoad2,
          .kick = kKickSoft,
          .hats = kHatsSoft,
          .bass = kBassLong,
          .lead = kLeadThin,
          .padVolume = 26,
          .leadVolume = 34,
          .bassVolume = 30,
          .hatVolumeScale = 70,
          .swing = 4});
    // 16-17, the title page: piano and bells, then IV - V slowing into the resolution.
    play({.chords = kLift1, .bells = kBells2, .padVolume = 28, .bellVolume = 34});
    // Arranged on its own because its tempo commands have to be written before Play, which packs
    // and stores the pattern at the time of the call.
    Pattern cadence = Arrange(song, k,
                              {.chords = kCadence,
                               .bass = kBassLong,
                               .bells = kBellsCadence,
                               .padVolume = 30,
                               .bassVolume = 30,
                               .bellVolume = 36,
                               .reverse = true});
    // PutGlobal takes the highest channel with a free command at these rows; here that is the loop
    // channel, which this song leaves empty. Rows grow from 83.3 ms to 6 × 2.5 / 170 = 88.2 ms at
    // row 40, 93.75 ms at tempo 160 and 100 ms at tempo 150.
    PutGlobal(cadence, 40, kCmdTempo, 170);
    PutGlobal(cadence, 48, kCmdTempo, 160);
    // Tempo 150 stays through position 18, which sets none. The T180 that Finish places on row 0
    // of position 0 brings the loop back to the starting pace.
    PutGlobal(cadence, 56, kCmdTempo, 150);
    // In position 18, fade 1 writes DF1 into each free cell of the bass, pad, lead and echo
    // channels from row 8, lowering volume by one unit per row. A voice at 32 with no new note is
    // therefore silent 32 rows later, while the bells on the arpeggio channel are not faded.
    song.Play(cadence);
    // 18, the last chord: it rings from about 96 s and has faded by about 100 s.
    play({.chords = kHome,
          .bass = kBassHold,
          .bells = kBellsHome,
          .padVolume = 32,
          .bassVolume = 34,
          .bellVolume = 36,
          .crash = true,
          .fade = 1});

    // Finish uses up the builder, so it must come after the last Play; marks stay empty until they
    // are assigned below.
    Song out{"fasttree.s3m", std::move(song).Finish(), {}};
    // Mark positions count order entries, and row 0 is each pattern's start. They are written by
    // hand, so adding or removing a pattern before a mark shifts the position it should have.
    out.marks = {{2, 0, "the groove enters"},
                 {6, 0, "the tune"},
                 {10, 0, "a breath"},
                 {12, 0, "the lift"},
                 {15, 0, "the fades (the credits end at 77.7 s)"},
                 {16, 0, "the title page (from 84.9 s)"},
                 {18, 0, "the last chord (the part ends at 101.1 s)"}};
    return out;
}

} // namespace content::music
