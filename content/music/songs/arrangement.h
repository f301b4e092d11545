// One pattern's arrangement as named parts, shared by the three compositions.
#pragma once

#include <array>
#include <string_view>

#include "content/music/song.h"

namespace content::music {

// The channel roles every composition uses, in channel order.
enum Channel : int {
    kKickCh,
    kHatCh,
    kSnareCh, // the accent channel: the show's colour pulses follow its volume
    kBassCh,
    kPadACh,
    kPadBCh,
    kPadCCh,
    kLeadCh,
    kEchoCh,
    kArpCh,
    kFxCh,
    kPercCh,
    kTomCh,
    kLoopCh,
    kChannelCount
};

// Where each channel sits in the stereo field (X command scale, 0x40 centre). Kick, snare,
// bass, lead and the effects sit in the middle; every other sound has a partner of about the
// same weight on the other side, so the mix stays centred.
inline constexpr std::array<uint8_t, kChannelCount> kStage = {
    0x40, // kick
    0x54, // hats, a little right
    0x40, // snare
    0x40, // bass
    0x1C, // pad, low voice, left
    0x64, // pad, middle voice, right
    0x40, // pad, top voice
    0x40, // lead
    0x20, // lead echo, left
    0x60, // arpeggio, right
    0x40, // crash, riser
    0x2C, // percussion (open hat, clap, stabs), left against the hats
    0x40, // toms
    0x4C, // drum loop
};

// Instrument numbers of a kit (1-based, 0 = the song has no such sound).
struct Kit {
    int kick = 0, snare = 0, hat = 0, openHat = 0, bass = 0, pad = 0, lead = 0, arp = 0;
    int crash = 0, riser = 0, reverse = 0, boom = 0, clap = 0, bell = 0, stab = 0, tom = 0;
    int loop = 0;                            // a drum loop chopped with sample offsets
    int counter = 0;                         // the second melody's instrument, 0 = the pad
    int loopUnits = 13;                      // offset units (256 samples) per slice of the loop
    int reverseRows = 20;                    // rows the reversed cymbal takes to swell
    int stabNote = 60;                       // note that plays the stab at its recorded pitch
    std::array<int, 3> tomNotes{67, 62, 55}; // high, middle and low tom
};

// What plays in one 64-row pattern. Lines use the notation of notation.h; empty = silent.
// Chord, bass, arpeggio and drum lines step by `step` rows (kick, snare and toms by
// `drumStep` when it is set); `roll` steps by one row.
struct Parts {
    std::string_view chords{}; // chord line, e.g. Bars("Am F")
    std::string_view kick{};
    std::string_view snare{}; // the accent channel: hits X, ghosts g
    std::string_view roll{};  // replaces `snare` with a one-row-per-step line (fills, rolls)
    std::string_view hats{};
    std::string_view perc{};    // second percussion voice (open hat or clap, see percIsClap)
    std::string_view toms{};    // H M L loud high, middle, low tom; h m l soft; '.' nothing
    std::string_view chop{};    // slices of the drum loop, see ParseChop
    std::string_view bass{};    // root line, see RootLine
    std::string_view lead{};    // melody
    std::string_view arp{};     // arpeggio over the chords
    std::string_view bells{};   // melody for the bell (on the arpeggio channel when no arp)
    std::string_view stabs{};   // chord stabs, a drum line on the percussion channel
    std::string_view counter{}; // a second melody (the kit's counter instrument)
    int padVolume = 24;         // 0 = no pads
    int arpVolume = 22;
    int leadVolume = 46;
    int bassVolume = -1; // -1 = the sample's own
    int bellVolume = 40;
    int chopVolume = 40;
    int counterVolume = 30;
    int hatVolumeScale = 130; // percent (volumes stop at 64)
    int snareVolumeScale = 100;
    bool percIsClap = false;
    bool leadEcho = true; // a dotted-eighth echo of the lead on its own channel
    bool crash = false;   // crash on row 0
    bool boom = false;    // deep impact on row 0 (percussion channel)
    bool riser = false;   // noise riser from row 32 to the end
    bool reverse = false; // reversed cymbal swelling into the next pattern
    int transpose = 0;    // semitones for every pitched part
    int step = 2;         // rows per step (a sixteenth note)
    int drumStep = 0;     // rows per step of kick, snare and toms (1 = double time), 0 = step
    int bassLow = 33;     // lowest bass root (A1)
    int padLow = 55, padHigh = 74;
    int arpLow = 57;
    uint8_t leadGlide = 0x03;   // tone portamento speed of "~" lead notes (a tone in ~4 ticks)
    uint8_t bassGlide = 0x0A;   // an octave in about a row at E2
    uint8_t leadVibrato = 0x42; // H info on held lead notes
    int speed = 0;              // speed command on row 0 (0 = none)
    int tempo = 0;              // tempo command on row 0 (0 = none)
    int swing = 0;   // ticks the off-beat eighths of hats, snare, toms and percussion are late
    int shuffle = 0; // ticks their off-beat sixteenths are late (0..5 at speed 6)
    int fade = 0;    // from row 8, pads, bass and lead fade by this much a row (fine slide), 0..14
};

// Builds the pattern for these parts with this kit.
Pattern Arrange(const SongBuilder& song, const Kit& kit, const Parts& parts);

// Places the whole module's stage (kStage) with the song's builder.
void SetStage(SongBuilder& song);

} // namespace content::music
