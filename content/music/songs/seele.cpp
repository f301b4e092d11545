// "seele.s3m", the opening part's module: E minor, dark and cinematic, 100 bpm.
//
// Tempo plan: speed 6 throughout, eight rows a beat, two bars a pattern. Positions 0-3 (the
// title scroll) at tempo 218: a row is 3030 samples (68.7 ms), so position 3's last row
// starts 255 rows in, at display frame 1226.4, as the 640-pixel strip's end reaches the
// screen's right edge. From position 4 tempo 200: a row is 3306 samples (75.0 ms, 100 bpm).
//
// Sections change where the scenes change, each with its own groove:
//   0-3   title scroll: pads and bells in a large room, a heartbeat from 2, a tom swell
//   4-5   logo: stabs as "An" (row 16) and "Production" (row 48) come and go, timpani toms
//   6-9   doe: half-time trip-hop under the theme, shuffled hats, a sub bass that glides;
//         the logo flies off at 7; the drums drop out at 9 row 48 for the water (9 row 51)
//   10-11 water: the breakdown, bells and a sparse pluck in the room, arpeggio shimmer
//   12-14 the shape: rolling toms in 3-3-2 over shaker and an octave bass; a roll at 14
//   15-18 mask: a stomping kick, claps and a metallic ride over a sixteenth acid ostinato
//   19-21 lit mask: the theme at full power over a shuffled breakbeat
//   22    the end: one chord that rings out; the scene ends at row 33
#include "content/music/song.h"
#include "content/music/songs/arrangement.h"
#include "content/music/songs/kit_library.h"
#include "content/music/synth.h"
#include "content/music/timing.h"

namespace content::music {
namespace {

// Only the first four positions play at this tempo. The builder starts with it, and the first logo
// pattern sets kTempo; no later Parts sets a tempo again.
constexpr int kTitleTempo = 218;
// At speed 6 and this tempo a row is 75 ms, and eight rows a beat give 600 ms a beat, which is 100
// bpm.
constexpr int kTempo = 200;

// Drums, one character a sixteenth (two rows), two bars a line.
constexpr std::string_view kHeart = "X..x............ X..x............";
// Matches kHeart except for two extra hits at sixteenths 12 and 14 of the second bar. At two rows
// a sixteenth those are rows 56 and 60, just before the logo.
constexpr std::string_view kHeartLate = "X..x............ X..x........x.x.";
// Kick hits at sixteenths 0, 8 and 24, rows 0, 16 and 48. That puts one under each stab in kStabs.
constexpr std::string_view kKickStabs = "X.......X....... ........X.......";
constexpr std::string_view kTripKick = "X......x..X..... X.........x..x..";
// Each cut pattern is 24 sixteenths long, a full bar plus half of the next. That is 48 rows,
// ending where the marks put "the drums drop out" at position 9.
constexpr std::string_view kTripKickCut = "X......x..X..... X.......";
constexpr std::string_view kTripSnare = "........X......g ........X...g..g";
// Same first bar as kTripSnare; the second bar's last sixteenths become a fill into position 9.
constexpr std::string_view kTripSnareFill = "........X......g ........X.g.XgXX";
constexpr std::string_view kTripSnareCut = "........X......g ........";
constexpr std::string_view kTripHats = "x.ogx.ogx.ogx.og x.ogx.ogx.ogx.og";
// Half a bar shorter than kTripHats, so the hats stop with the kick and snare.
constexpr std::string_view kTripHatsCut = "x.ogx.ogx.ogx.og x.ogx.og";
// Only a few kicks, leaving room for the 3-3-2 toms over the shaker.
constexpr std::string_view kWaterKick = "X............... X.........x.....";
constexpr std::string_view kShaker = "gxogoxgxgxogoxgx gxogoxgxgxogoxgo";
// Kicks on every beat plus off-sixteenth pushes, with extra hits closing the second bar.
constexpr std::string_view kStompKick = "X.....x.X.....x. X.....x.X...x.x.";
// Claps on sixteenths 4 and 12 of each bar, the second and fourth beats.
constexpr std::string_view kClap = "....X.......X... ....X.......X...";
constexpr std::string_view kRide = "x.o.x.o.x.o.x.o. x.o.x.o.x.o.x.oo";
constexpr std::string_view kBreakKick = "X..x..x...X..... X..x..x...X...x.";
constexpr std::string_view kBreakSnare = "....X..g.g..X..g ....X..g.g..X.gg";
// Same as kBreakSnare until halfway through the second bar, where a run of hits fills into the
// next position.
constexpr std::string_view kBreakFill = "....X..g.g..X..g ....X..gXgXgXXXX";
constexpr std::string_view kHats16 = "xgogxgogxgogxgog xgogxgogxgogxgog";
// Rolls, one character a row: ghosts growing into full hits.
constexpr std::string_view kRollBuild =
    "g...g...g...g...o...o...o...o...o.o.o.o.x.x.x.x.x.x.x.x.xxxxXXXX";

// Toms, one character a sixteenth.
constexpr std::string_view kTomSwell = "................ ........l.lmmhHH";
// Timpani hits at rows 0, 16 and 48, in step with kKickStabs.
constexpr std::string_view kTimpani = "L.......L....... ........L.......";
// First bar as kTimpani; the second bar rolls from low through mid to high toms into the doe.
constexpr std::string_view kTimpaniRoll = "L.......L....... L.L.L.M.M.M.HHHH";
constexpr std::string_view kTomFill = "................ ............HhMm";
// Hits fall three, three and two sixteenths apart within each half bar: L, M, H, then l, m, h.
constexpr std::string_view kTomWater = "L..M..H.l..m..h. L..M..H.l..m.Hh";
// Same first bar as kTomWater; the second bar packs in more hits as the roll at position 14
// builds.
constexpr std::string_view kTomWaterRoll = "L..M..H.l..m..h. L.LMM.HHl.lmmhhH";
constexpr std::string_view kTomStomp = "..h...m...h...m. ..h...m...h.m.l.";
// Stabs at sixteenths 8 and 24, rows 16 and 48, where "An" and "Production" appear.
constexpr std::string_view kStabs = "........X....... ........X.......";

// Bass over the chord roots, one bar (sixteen steps) repeated.
constexpr std::string_view kBassDrone = "1 - - - - - - - - - - - - - - - ";
constexpr std::string_view kBassPulse = "1 - - - - - - - 1 - - - 5 - - - ";
constexpr std::string_view kBassGlide = "1 - - - - - - 1 ~8 - 1 - - - ~5 - ";
// Two bars split by "|". The second bar plays to its eighth step, then rests from step nine,
// sixteenth 24, row 48, as the drums cut.
constexpr std::string_view kBassGlideCut =
    "1 - - - - - - 1 ~8 - 1 - - - ~5 - | 1 - - - - - - 1 . . . . . . . .";
constexpr std::string_view kBassOctaves = "1 . 8 . 1 . 8 1 . 1 8 . 1 . 8 . ";
constexpr std::string_view kBassAcid = "1 1 8 1 1 b7 1 5 1 1 8 1 ~b7 - 5 8 ";
constexpr std::string_view kBassBreak = "1 - - 1 - - 8 - 1 - ~5 - 1 - b7 ~8 ";
// One note held across both bars of the closing chord.
constexpr std::string_view kBassHold =
    "1 - - - - - - - - - - - - - - - | - - - - - - - - - - - - - - - -";
constexpr std::string_view kArpSlow = "0 . . 2 . . 4 . 3 . . 1 . . 2 .";
constexpr std::string_view kArpRoll = "0 2 1 3 2 4 3 5";

// Harmony, one chord a bar.
const std::string kIntro1 = Bars("Emadd9 Cmaj7");
const std::string kIntro2 = Bars("Am7 B7sus4");
const std::string kLogo1 = Bars("Em Em");
const std::string kLogo2 = Bars("Cmaj7 B7sus4");
const std::string kTheme1 = Bars("Em C");
const std::string kTheme2 = Bars("G D");
const std::string kTheme4 = Bars("Am B7");
const std::string kWater1 = Bars("Cmaj7 D");
const std::string kWater2 = Bars("Bm7 Em");
const std::string kMask1 = Bars("Am Em");
const std::string kMask2 = Bars("Fmaj7 B7");
// The same chord twice, so the last pattern holds one chord for both bars.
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
    "b4 - - e5 - - g5 - ~f#5 - - e5 - - d5 - | ~e5 - - - - - - - . . b4 - c5 - d5 -";
constexpr std::string_view kThemeT2 =
    "g5 - - - - - ~f#5 - - - - - d5 - - - | a5 - - - - - ~b5 - ~a5 - f#5 - . . . .";
constexpr std::string_view kThemeT3 =
    "b5 - - b5 - - a5 - g5 - - e5 - - g5 - | ~a5 - - ~g5 - - e5 - - - - - c5 - d5 -";
constexpr std::string_view kThemeT4 =
    "e5 - - - - - c5 - - - - - a4 - - - | b4 - - - - - - - d#5 - - - ~f#5 - - -";
// kThemeT4's first bar, with the second bar resting from step nine in step with the other cut
// parts.
constexpr std::string_view kThemeT4Cut =
    "e5 - - - - - c5 - - - - - a4 - - - | b4 - - - - - - - . . . . . . . .";
// Silent until the second bar's ninth step, row 48. The bells come in as the drums and lead cut,
// just before the water at row 51.
constexpr std::string_view kWaterPickup =
    ". . . . . . . . . . . . . . . . | . . . . . . . . g5 - - - b5 - - -";
constexpr std::string_view kBellK1 =
    "g5 - - - b5 - - - e6 - - - d6 - - - | f#6 - - - - - - - d6 - - - a5 - - -";
constexpr std::string_view kBellK2 =
    "d6 - - - - - - - b5 - - - f#5 - - - | g5 - - - - - - - - - - - b5 - - -";
// The shimmer over the water: held pad notes played as tracker arpeggios (J): a minor
// third and fifth over Cmaj7, a major chord's inversion over D, D major over Bm7, E minor.
constexpr std::string_view kShimmer1 =
    "e5^37 - - - - - - - - - - - - - - - | f#5^38 - - - - - - - - - - - - - - -";
constexpr std::string_view kShimmer2 =
    "d5^47 - - - - - - - - - - - - - - - | e5^37 - - - - - - - - - - - - - - -";
constexpr std::string_view kLeadK1 =
    "e5 - - - - - - - - - - - - - ~d5 - | f#5 - - - - - - - a5 - - - - - ~g5 -";
constexpr std::string_view kLeadK2 =
    "f#5 - - - - - - - d5 - - - - - ~c#5 - | ~d5 - - - - - ~e5 - - - - - . . . .";
constexpr std::string_view kMaskM1 =
    "a4 - - - c5 - - - e5 - - - - - d5 - | b4 - - - - - - - g4 - - - - - ~a4 -";
constexpr std::string_view kMaskM2 =
    "a4 - - - c5 - - - f5 - - - e5 - - - | d#5 - - - - - - - f#5 - - - b5 - ~a5 -";
// One note, e5, held through both bars of the last position.
constexpr std::string_view kLastNote =
    "e5 - - - - - - - - - - - - - - - | - - - - - - - - - - - - - - - -";

// Builds each instrument from synth parameters, hands it to song.Add and keeps the returned value
// in the Kit that Arrange reads. The seele-specific versions of the library sounds are made by
// copying the library struct and overriding a few fields before adding.
Kit MakeKit(SongBuilder& song) {
    // Echo times below are computed from this tempo-200 row of 75 ms. During the title positions,
    // with 68.7 ms rows, the pluck's 0.225 s echo lands about 3.3 rows after the note rather than
    // on a row.
    const double row = SecondsPerRow(6, kTempo); // from position 4
    Kit k;
    // Pitch falls from 125 to 43 Hz in 50 ms, with drive for weight.
    k.kick = song.Add(MakeKick("kick", {.startHz = 125,
                                        .endHz = 43,
                                        .sweepSec = 0.05,
                                        .decaySec = 0.3,
                                        .lengthSec = 0.55,
                                        .click = 0.2,
                                        .drive = 1.7,
                                        .seed = 21}),
                      64);
    // Pitched body at 172 Hz under band-limited noise, with a room tail longer than the hit
    // itself.
    k.snare = song.Add(
        MakeSnare(
            "snare",
            {.bodyHz = 172,
             .bodyDecaySec = 0.07,
             .bodyLevel = 0.7,
             .noiseDecaySec = 0.16,
             .noiseLevel = 0.8,
             .noiseLowCutHz = 600,
             .noiseHighCutHz = 7000,
             .claps = 0,
             .roomLevel = 0.2,
             .lengthSec = 0.35,
             .seed = 22,
             .tail = {.lengthSec = 0.75, .roomSec = 1.6, .roomMix = 0.55, .roomHighCutHz = 4500}}),
        58);
    // Very short 30 ms decay with a 7000 Hz low cut, at a 32000 rate, the highest in this kit.
    k.hat = song.Add(MakeMetal("hat", {.baseHz = 420,
                                       .noiseMix = 0.35,
                                       .ring = 0.6,
                                       .lowCutHz = 7000,
                                       .decaySec = 0.03,
                                       .shimmer = 1.8,
                                       .lengthSec = 0.12,
                                       .rate = 32000,
                                       .seed = 23}),
                     38);
    // A longer 0.3 s decay than the hat, plus a 2650 Hz ping on top of the metal.
    k.openHat = song.Add(MakeMetal("ride", {.baseHz = 370,
                                            .noiseMix = 0.3,
                                            .ring = 0.7,
                                            .lowCutHz = 2500,
                                            .decaySec = 0.3,
                                            .shimmer = 1.6,
                                            .pingHz = 2650,
                                            .pingLevel = 0.35,
                                            .lengthSec = 0.7,
                                            .seed = 30}),
                         30);
    // Built as a kick with a higher, shorter pitch fall, 190 to 104 Hz, and its own room tail.
    k.tom = song.Add(
        MakeKick(
            "tom",
            {.startHz = 190,
             .endHz = 104,
             .sweepSec = 0.06,
             .decaySec = 0.3,
             .lengthSec = 0.5,
             .click = 0.12,
             .drive = 1.3,
             .seed = 31,
             .tail = {.lengthSec = 0.5, .roomSec = 1.2, .roomMix = 0.4, .roomHighCutHz = 3000}}),
        52);
    k.tomNotes = {66, 61, 54};
    // Looped with sustain 0.75 so notes held over a whole bar, as in kBassDrone, keep sounding.
    // The low 11025 rate suits its 380 Hz cutoff.
    k.bass = song.Add(MakeTone("bass", {.baseMidi = 36,
                                        .rate = 11025,
                                        .osc = {{{Wave::kSine, 1, 0, 1.3},
                                                 {Wave::kTriangle, 1, 0.7, 0.6},
                                                 {Wave::kSaw, 1, -0.4, 0.45},
                                                 {Wave::kSine, 0, 0, 0}}},
                                        .cutoffHz = 380,
                                        .slope = 2.5,
                                        .attackCutoffHz = 1600,
                                        .filterDecaySec = 0.07,
                                        .attackSec = 0.004,
                                        .decaySec = 0.35,
                                        .sustain = 0.75,
                                        .loop = true,
                                        .lengthSec = 0.4,
                                        .loopSec = 1.0,
                                        .drive = 0.9,
                                        .resonance = 0.5,
                                        .pitchDropSemis = 5,
                                        .pitchDecaySec = 0.012}),
                      48);
    // A dark choir of detuned saws whose brightness swells and ebbs twice in its loop.
    k.pad = song.Add(MakeTone("pad", {.baseMidi = 60,
                                      .rate = 12000,
                                      .osc = {{{Wave::kSaw, 1, 0, 1.0},
                                               {Wave::kSaw, 1, 0.5, 0.9},
                                               {Wave::kSaw, 1, -0.75, 0.8},
                                               {Wave::kTriangle, 0.5, 0.25, 0.6}}},
                                      .cutoffHz = 900,
                                      .slope = 2,
                                      .attackCutoffHz = 0,
                                      .filterDecaySec = 0.1,
                                      .attackSec = 0.4,
                                      .decaySec = 0.6,
                                      .sustain = 0.9,
                                      .loop = true,
                                      .lengthSec = 0.9,
                                      .loopSec = 4.0,
                                      .drive = 0,
                                      .resonance = 0.6,
                                      .sweepCycles = 2,
                                      .sweepOctaves = 0.7}),
                     48);
    // Looped with sustain 0.8 for the long theme notes, with a bright 5500 Hz attack filtered down
    // to 2200 Hz.
    k.lead = song.Add(MakeTone("lead", {.baseMidi = 72,
                                        .rate = 22050,
                                        .osc = {{{Wave::kSquare, 1, 0, 1.0},
                                                 {Wave::kSaw, 1, 1.5, 0.6},
                                                 {Wave::kSine, 2, 0, 0.25},
                                                 {Wave::kSine, 0, 0, 0}}},
                                        .cutoffHz = 2200,
                                        .slope = 2,
                                        .attackCutoffHz = 5500,
                                        .filterDecaySec = 0.12,
                                        .attackSec = 0.012,
                                        .decaySec = 0.4,
                                        .sustain = 0.8,
                                        .loop = true,
                                        .lengthSec = 0.45,
                                        .loopSec = 0.75,
                                        .drive = 0.6,
                                        .resonance = 0.7}),
                      48);
    // Starts from the shared pluck and changes only this song's sound. A saw replaces the square
    // as second oscillator. A darker 1100 Hz cutoff sits under a brighter 5000 Hz attack. A longer
    // tail gets more echo feedback and mix. The three-row echo from the library is kept.
    ToneParams pluck = Pluck(row);
    pluck.osc[1] = {Wave::kSaw, 1, 2.0, 0.5};
    pluck.cutoffHz = 1100;
    pluck.attackCutoffHz = 5000;
    pluck.resonance = 0.4;
    pluck.tail.lengthSec = 0.9;
    pluck.tail.echoFeedback = 0.4;
    pluck.tail.echoMix = 0.45;
    k.arp = song.Add(MakeTone("pluck", pluck), 40);
    // Used exactly as the library defines it.
    k.bell = song.Add(MakeBell("bell", Bell(row)), 48);
    // The echo is four rows, 0.3 s at 75 ms, between the pluck's three and the bell's six.
    k.stab = song.Add(MakeTone("stab", {.baseMidi = 52,
                                        .rate = 16000,
                                        .osc = {{{Wave::kSaw, 1, 0, 1.0},
                                                 {Wave::kSaw, 1.5, 0.7, 0.8},
                                                 {Wave::kSaw, 2.3784, 0, 0.7},
                                                 {Wave::kSaw, 2, 1.0, 0.8}}},
                                        .cutoffHz = 800,
                                        .slope = 2,
                                        .attackCutoffHz = 5000,
                                        .filterDecaySec = 0.12,
                                        .attackSec = 0.003,
                                        .decaySec = 0.3,
                                        .sustain = 0,
                                        .loop = false,
                                        .lengthSec = 0.8,
                                        .loopSec = 1.0,
                                        .drive = 1.2,
                                        .resonance = 0.5,
                                        .tail = {.lengthSec = 1.0,
                                                 .roomSec = 1.8,
                                                 .roomMix = 0.5,
                                                 .roomHighCutHz = 3500,
                                                 .echoSec = 4 * row,
                                                 .echoFeedback = 0.35,
                                                 .echoMix = 0.4}}),
                      56);
    k.stabNote = 52; // the stab holds an E minor chord on E3
    // Lower and longer than the library crash: 300 Hz, 0.75 s decay, 2.2 s length against 310,
    // 0.65 and 1.9.
    MetalParams crash = Crash(25);
    crash.baseHz = 300;
    crash.lowCutHz = 2800;
    crash.decaySec = 0.75;
    crash.lengthSec = 2.2;
    k.crash = song.Add(MakeMetal("crash", crash), 42);
    // Lowers base and low cut to sit under this song's crash, keeping the library's 1.45 s length.
    MetalParams reverse = ReverseCymbal(26);
    reverse.baseHz = 300;
    reverse.lowCutHz = 2500;
    k.reverse = song.Add(MakeMetal("reverse", reverse), 44);
    // 1.45 s of sample at 75 ms a row is about 19.3 rows, so 19 whole rows.
    k.reverseRows = 19;
    // Starts lower and stops lower than the library riser. Its 2.4 s span is exactly 32 rows of 75
    // ms, one bar.
    SweepParams riser = Riser(27);
    riser.fromHz = 250;
    riser.toHz = 6000;
    riser.lengthSec = 2.4;
    k.riser = song.Add(MakeSweep("riser", riser), 40);
    // A deep pitch fall, 95 to 33 Hz, ringing 1.6 s at the low 11025 rate.
    k.boom = song.Add(MakeKick("boom", {.startHz = 95,
                                        .endHz = 33,
                                        .sweepSec = 0.09,
                                        .decaySec = 0.8,
                                        .lengthSec = 1.6,
                                        .click = 0.1,
                                        .drive = 1.5,
                                        .seed = 28,
                                        .rate = 11025}),
                      64);
    // Body level and frequency are zero, so only the band-passed noise sounds, as three claps.
    k.clap = song.Add(
        MakeSnare(
            "clap",
            {.bodyHz = 0,
             .bodyDecaySec = 0.01,
             .bodyLevel = 0,
             .noiseDecaySec = 0.08,
             .noiseLevel = 1.0,
             .noiseLowCutHz = 1100,
             .noiseHighCutHz = 6500,
             .claps = 3,
             .roomLevel = 0.2,
             .lengthSec = 0.3,
             .seed = 29,
             .tail = {.lengthSec = 0.5, .roomSec = 1.0, .roomMix = 0.45, .roomHighCutHz = 5000}}),
        40);
    // Every Kit field this song's patterns use has been set above.
    return k;
}

} // namespace

// Builds the whole module: a builder at the title tempo, the kit, then one play call per order
// position. Finish turns the builder into the data the Song carries, and scene marks are added
// last.
Song ComposeSeele() {
    // Speed 6 stays fixed for the whole song; only the tempo changes, at position 4.
    SongBuilder song("seele", kChannelCount, 6, kTitleTempo);
    song.MasterVolume(48);
    song.SampleLevel(0.85);
    SetStage(song);
    const Kit k = MakeKit(song);
    // Captures song and the kit by reference, and arranges one Parts into a pattern that the
    // builder plays. Counting the calls below, one per position, gives the numbering 0 to 22 that
    // the header and the marks use.
    auto play = [&](const Parts& parts) { song.Play(Arrange(song, k, parts)); };

    // 0-3, the title scroll: pads and bells in a large room; a heartbeat from 2; the toms
    // swell into the logo.
    play({.chords = kIntro1,
          .bass = kBassDrone,
          .bells = kBellI1,
          .padVolume = 30,
          .bassVolume = 30});
    play({.chords = kIntro2,
          .bass = kBassDrone,
          .bells = kBellI2,
          .padVolume = 32,
          .bassVolume = 30});
    // The heartbeat kick and slow pluck join at position 2. Pad and bass volumes step up from the
    // first two positions.
    play({.chords = kIntro1,
          .kick = kHeart,
          .bass = kBassDrone,
          .arp = kArpSlow,
          .bells = kBellI3,
          .padVolume = 32,
          .arpVolume = 24,
          .bassVolume = 34});
    // The reverse flag swells into the logo's first crash at position 4.
    play({.chords = kIntro2,
          .kick = kHeartLate,
          .toms = kTomSwell,
          .bass = kBassDrone,
          .arp = kArpSlow,
          .bells = kBellI4,
          .padVolume = 34,
          .arpVolume = 24,
          .bassVolume = 34,
          .reverse = true});
    // 4-5, the logo: row 16 and 48 stabs as "An" and "Production" appear, then go.
    play({.chords = kLogo1,
          .kick = kKickStabs,
          .toms = kTimpani,
          .bass = kBassPulse,
          .stabs = kStabs,
          .padVolume = 28,
          .crash = true,
          .tempo = kTempo});
    // Roll, timpani roll and riser together build into the doe. The snare used for the roll is
    // scaled to 80.
    play({.chords = kLogo2,
          .kick = kKickStabs,
          .roll = kRollBuild,
          .toms = kTimpaniRoll,
          .bass = kBassPulse,
          .stabs = kStabs,
          .padVolume = 30,
          .snareVolumeScale = 80,
          .riser = true});
    // 6-9, the doe: the theme over a half-time trip-hop groove with shuffled sixteenths.
    const Parts doe{.chords = kTheme1,
                    .kick = kTripKick,
                    .snare = kTripSnare,
                    .hats = kTripHats,
                    .bass = kBassGlide,
                    .lead = kThemeT1,
                    .arp = kArpRoll,
                    .padVolume = 20,
                    .arpVolume = 14,
                    .hatVolumeScale = 110,
                    .crash = true,
                    .boom = true,
                    .shuffle = 2};
    // doe is const and serves as the template for positions 7 and 8. Its copies keep the shuffle,
    // hat scale, arp and pad settings.
    play(doe);
    Parts flyOff = doe; // the logo flies off
    flyOff.chords = kTheme2;
    flyOff.lead = kThemeT2;
    flyOff.boom = false;
    // flyOff keeps doe's crash, so a crash also marks the logo flying off at position 7. The tom
    // fill closes that pattern.
    flyOff.toms = kTomFill;
    play(flyOff);
    // Back to kTheme1's chords with the third phrase; crash and boom off, and a snare fill leads
    // into the cut.
    Parts doe3 = doe;
    doe3.lead = kThemeT3;
    doe3.snare = kTripSnareFill;
    doe3.crash = doe3.boom = false;
    play(doe3);
    // A fresh Parts, not a copy, so arp, crash and boom fall back to their defaults. Shuffle 2 is
    // set again for the cut parts.
    play({.chords = kTheme4,
          .kick = kTripKickCut,
          .snare = kTripSnareCut,
          .hats = kTripHatsCut,
          .bass = kBassGlideCut,
          .lead = kThemeT4Cut,
          .bells = kWaterPickup,
          .padVolume = 26,
          .shuffle = 2});
    // 10-11, the water: the breakdown; a sparse pluck and bells ring in the room.
    play({.chords = kWater1,
          .bass = kBassDrone,
          .arp = kArpSlow,
          .bells = kBellK1,
          .padVolume = 24,
          .arpVolume = 18,
          .bassVolume = 24,
          .bellVolume = 30});
    // The arp drops out here; the shimmer counter melody carries the held chords instead.
    play({.chords = kWater2,
          .bass = kBassDrone,
          .bells = kBellK2,
          .counter = kShimmer2,
          .padVolume = 24,
          .bassVolume = 24,
          .bellVolume = 30,
          .counterVolume = 18});
    // 12-14, the shape: rolling toms in 3-3-2 over a shaker; the lead joins; a roll at 14.
    const Parts shape{.chords = kWater1,
                      .kick = kWaterKick,
                      .hats = kShaker,
                      .toms = kTomWater,
                      .bass = kBassOctaves,
                      .lead = kLeadK1,
                      .counter = kShimmer1,
                      .padVolume = 22,
                      .counterVolume = 14,
                      .hatVolumeScale = 70,
                      .crash = true,
                      .shuffle = 1};
    // Shuffle drops to 1 and the hats, here the shaker, are scaled to 70.
    play(shape);
    Parts shape2 = shape;
    shape2.chords = kWater2;
    shape2.lead = kLeadK2;
    shape2.counter = kShimmer2;
    shape2.crash = false;
    play(shape2);
    // Copied from shape, not shape2, so position 14 returns to kWater1 and kLeadK1. A roll, denser
    // toms and the riser are added.
    Parts build = shape;
    build.roll = kRollBuild;
    build.toms = kTomWaterRoll;
    build.crash = false;
    build.riser = true;
    build.snareVolumeScale = 85;
    play(build);
    // 15-18, the mask: the shutter opens over a stomp, claps, a metallic ride and an acid
    // ostinato; the mask rises through 18.
    const Parts mask{.chords = kMask1,
                     .kick = kStompKick,
                     .hats = kRide,
                     .perc = kClap,
                     .toms = kTomStomp,
                     .bass = kBassAcid,
                     .lead = kMaskM1,
                     .padVolume = 24,
                     .hatVolumeScale = 100,
                     .percIsClap = true,
                     .crash = true,
                     .boom = true,
                     .bassGlide = 0x18};
    // Glide on the acid bass is set only here and copied into every mask variant.
    play(mask);
    Parts mask2 = mask;
    mask2.chords = kMask2;
    mask2.lead = kMaskM2;
    mask2.crash = mask2.boom = false;
    play(mask2);
    // Copied from mask, so position 17 repeats the first mask chords and melody with the arp
    // rolling on top.
    Parts mask3 = mask;
    mask3.arp = kArpRoll;
    mask3.arpVolume = 16;
    mask3.boom = false;
    play(mask3);
    // Copied from mask2, so position 18 keeps Fmaj7 and B7 and adds the roll and riser into the
    // lit mask.
    Parts rise = mask2;
    rise.arp = kArpRoll;
    rise.arpVolume = 16;
    rise.roll = kRollBuild;
    rise.riser = true;
    play(rise);
    // 19-21, the lit mask: the theme at full power over a shuffled breakbeat.
    const Parts lit{.chords = kTheme1,
                    .kick = kBreakKick,
                    .snare = kBreakSnare,
                    .hats = kHats16,
                    .perc = kClap,
                    .bass = kBassBreak,
                    .lead = kThemeT1,
                    .arp = kArpRoll,
                    .arpVolume = 16,
                    .hatVolumeScale = 110,
                    .percIsClap = true,
                    .crash = true,
                    .boom = true,
                    .shuffle = 1};
    // No padVolume is set for the lit section, unlike the ones before.
    play(lit);
    Parts lit2 = lit;
    lit2.chords = kTheme2;
    lit2.lead = kThemeT2;
    lit2.crash = lit2.boom = false;
    lit2.toms = kTomFill;
    play(lit2);
    // The reverse cymbal and snare fill at position 21 swell into the final chord's crash.
    Parts lit3 = lit;
    lit3.chords = kTheme4;
    lit3.lead = kThemeT4;
    lit3.snare = kBreakFill;
    lit3.crash = lit3.boom = false;
    lit3.reverse = true;
    play(lit3);
    // 22, the end: one chord that rings out; the scene ends at row 33.
    play({.chords = kEnd,
          .bass = kBassHold,
          .lead = kLastNote,
          .bells = kBellI1,
          .padVolume = 34,
          .crash = true,
          .boom = true,
          .fade = 2});

    // song is moved into Finish, so the builder is not used again after this line.
    Song out{"seele.s3m", std::move(song).Finish(), {}};
    // With 64 rows a pattern, row 63 is position 3's last row, 255 rows in. The position 9 marks
    // at rows 48 and 51 match where the cut parts stop and the water pickup leads in.
    out.marks = {{3, 63, "scene 2 ends: the title strip has passed"},
                 {4, 0, "scene 3: the logo (tempo 200 from here)"},
                 {6, 0, "scene 4: the doe"},
                 {7, 0, "the logo flies off"},
                 {9, 48, "the drums drop out"},
                 {9, 51, "scene 5: the water kaleidoscope"},
                 {12, 0, "the shape appears"},
                 {15, 0, "scene 6: the mask"},
                 {19, 0, "scene 7: the lit mask"},
                 {22, 0, "scene 8: the flight into the picture"},
                 {22, 33, "end of the opening"}};
    // Only out.marks was filled after construction; the rest comes from the finished builder.
    return out;
}

} // namespace content::music
