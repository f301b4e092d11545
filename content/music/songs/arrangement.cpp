// One pattern's arrangement as named parts, shared by the three compositions.
#include "content/music/songs/arrangement.h"

#include <algorithm>

namespace content::music {
namespace {

constexpr uint8_t kLeadVibrato = 0x42; // H42: gentle vibrato on held lead notes
constexpr uint8_t kRelease = 0x0A;     // D0A: fade a lead note out within the row before a rest
constexpr uint8_t kCmdSpeed = 1;       // A
constexpr uint8_t kCmdVolumeSlide = 4; // D
constexpr uint8_t kCmdSpecial = 19;    // S

std::vector<Event> Scaled(std::vector<Event> events, int percent) {
    for (Event& e : events)
        if (e.volume > 0) e.volume = std::clamp(e.volume * percent / 100, 1, 64);
    return events;
}

// Delays every off-beat eighth by `ticks` with a note delay (SDx): a shuffle.
std::vector<Event> Swung(std::vector<Event> events, int step, int ticks) {
    if (ticks <= 0) return events;
    for (Event& e : events) {
        if (e.note >= 0 && e.row % (4 * step) == 2 * step) {
            e.command = kCmdSpecial;
            e.info = static_cast<uint8_t>(0xD0 | std::min(ticks, 5));
        }
    }
    return events;
}

std::vector<Event> WithVolume(std::vector<Event> events, int volume) {
    for (Event& e : events)
        if (e.note >= 0 && e.volume < 0) e.volume = volume;
    return events;
}

} // namespace

Pattern Arrange(const SongBuilder& song, const Kit& kit, const Parts& parts) {
    Pattern p = song.Blank();
    const int step = parts.step;
    if (!parts.kick.empty()) PutTrack(p, kKickCh, kit.kick, ParseDrums(parts.kick, step));
    if (!parts.roll.empty()) {
        PutTrack(p, kSnareCh, kit.snare, ParseDrums(parts.roll, 1));
    } else if (!parts.snare.empty()) {
        PutTrack(p, kSnareCh, kit.snare, ParseDrums(parts.snare, step));
    }
    if (!parts.hats.empty()) {
        PutTrack(
            p, kHatCh, kit.hat,
            Swung(Scaled(ParseDrums(parts.hats, step), parts.hatVolumeScale), step, parts.swing));
    }
    if (!parts.perc.empty()) {
        PutTrack(p, kPercCh, parts.percIsClap ? kit.clap : kit.openHat,
                 Swung(Scaled(ParseDrums(parts.perc, step),
                              parts.percIsClap ? 100 : parts.hatVolumeScale),
                       step, parts.swing));
    }

    if (!parts.chords.empty()) {
        const std::vector<Chord> chords =
            TransposeChords(ParseChordLine(parts.chords), parts.transpose);
        if (parts.padVolume > 0) {
            const auto voices =
                VoiceChords(chords, step, 3, parts.padLow, parts.padHigh, parts.padVolume);
            PutTrack(p, kPadACh, kit.pad, voices[0]);
            PutTrack(p, kPadBCh, kit.pad, voices[1]);
            PutTrack(p, kPadCCh, kit.pad, voices[2]);
        }
        if (!parts.bass.empty()) {
            Phrasing bassPhrasing{step, 0, 0x09};
            PutTrack(p, kBassCh, kit.bass,
                     RootLine(chords, parts.bass, bassPhrasing, parts.bassLow));
        }
        if (!parts.arp.empty())
            PutTrack(p, kArpCh, kit.arp,
                     Arpeggiate(chords, parts.arp, step, parts.arpLow, parts.arpVolume));
    }
    if (!parts.bells.empty()) {
        const Phrasing plain{step, 0, 0};
        PutTrack(p, parts.arp.empty() ? kArpCh : kEchoCh, kit.bell,
                 WithVolume(Transpose(ParseMelody(parts.bells, plain), parts.transpose), 40));
    }
    if (!parts.lead.empty()) {
        const Phrasing leadPhrasing{step, kLeadVibrato, kRelease};
        const std::vector<Event> lead = WithVolume(
            Transpose(ParseMelody(parts.lead, leadPhrasing), parts.transpose), parts.leadVolume);
        PutTrack(p, kLeadCh, kit.lead, lead);
        if (parts.bells.empty() || parts.arp.empty()) {
            // A dotted-eighth echo, quieter, on its own channel panned away from the lead.
            PutTrack(p, kEchoCh, kit.lead, Echo(lead, 3 * step, 38, parts.leadVolume));
        }
    }
    if (!parts.stabs.empty())
        PutTrack(p, kPercCh, kit.stab,
                 ParseDrums(parts.stabs, step, kit.stabNote + parts.transpose));
    if (parts.crash) PutTrack(p, kFxCh, kit.crash, {At(0, 60, 40)});
    if (parts.boom) PutTrack(p, kPercCh, kit.boom, {At(0, 60, 64)});
    if (parts.riser) PutTrack(p, kFxCh, kit.riser, {At(kRowsPerPattern / 2, 60, 40)});
    if (parts.reverse) {
        // The reversed cymbal is about 1.45 s long: start it so it peaks at the next pattern.
        const int rows = kit.reverseRows;
        PutTrack(p, kFxCh, kit.reverse, {At(kRowsPerPattern - rows, 60, 44)});
    }
    if (parts.speed > 0)
        PutTrack(p, kFxCh, 0, {{0, -1, -1, kCmdSpeed, static_cast<uint8_t>(parts.speed)}});
    if (parts.fade > 0) {
        for (int ch : {kBassCh, kPadACh, kPadBCh, kPadCCh, kLeadCh, kEchoCh}) {
            for (int row = 8; row < kRowsPerPattern; ++row) {
                Cell& cell = p.rows[static_cast<size_t>(row)][static_cast<size_t>(ch)];
                if (cell.command == 0 && cell.note == kNoNote) {
                    cell.command = kCmdVolumeSlide;
                    cell.info = static_cast<uint8_t>(0xF0 | std::min(parts.fade, 14));
                }
            }
        }
    }
    return p;
}

} // namespace content::music
