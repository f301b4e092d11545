// One pattern's arrangement as named parts, shared by the three compositions.
#pragma once

#include <string_view>

#include "content/music/song.h"

namespace content::music {

// The channel roles every composition uses, in channel order.
enum Channel : int {
    kKickCh,
    kHatCh,
    kSnareCh,
    kBassCh,
    kPadACh,
    kPadBCh,
    kPadCCh,
    kLeadCh,
    kEchoCh,
    kArpCh,
    kFxCh,
    kPercCh,
    kChannelCount
};

// Instrument numbers of a kit (1-based, 0 = the song has no such sound).
struct Kit {
    int kick = 0, snare = 0, hat = 0, openHat = 0, bass = 0, pad = 0, lead = 0, arp = 0;
    int crash = 0, riser = 0, reverse = 0, boom = 0, clap = 0, bell = 0, stab = 0;
    int reverseRows = 20; // rows the reversed cymbal takes to swell
    int stabNote = 60;    // note that plays the stab at its recorded pitch
};

// What plays in one 64-row pattern. Lines use the notation of notation.h; empty = silent.
// Chord, bass, arpeggio and drum lines step by `step` rows; `roll` steps by one row.
struct Parts {
    std::string_view chords{}; // chord line, e.g. Bars("Am F")
    std::string_view kick{};
    std::string_view snare{}; // the accent channel: hits X, ghosts g
    std::string_view roll{};  // replaces `snare` with a one-row-per-step line (fills, rolls)
    std::string_view hats{};
    std::string_view perc{};  // second percussion voice (open hat or clap, see percIsClap)
    std::string_view bass{};  // root line, see RootLine
    std::string_view lead{};  // melody
    std::string_view arp{};   // arpeggio over the chords
    std::string_view bells{}; // melody for the bell (on the arpeggio channel when no arp)
    std::string_view stabs{}; // chord stabs, a drum line on the percussion channel
    int padVolume = 24;       // 0 = no pads
    int arpVolume = 22;
    int leadVolume = 46;
    int hatVolumeScale = 130; // percent (volumes stop at 64)
    bool percIsClap = false;
    bool crash = false;   // crash on row 0
    bool boom = false;    // deep impact on row 0 (percussion channel)
    bool riser = false;   // noise riser from row 32 to the end
    bool reverse = false; // reversed cymbal swelling into the next pattern
    int transpose = 0;    // semitones for every pitched part
    int step = 2;         // rows per step (a sixteenth note)
    int bassLow = 33;     // lowest bass root (A1)
    int padLow = 55, padHigh = 74;
    int arpLow = 57;
    int speed = 0; // speed command on row 0 (0 = none)
    int swing = 0; // ticks the off-beat eighths of hats and percussion are late, 0..5
    int fade = 0;  // from row 8, pads, bass and lead fade by this much a row (fine slide), 0..14
};

// Builds the pattern for these parts with this kit.
Pattern Arrange(const SongBuilder& song, const Kit& kit, const Parts& parts);

} // namespace content::music
