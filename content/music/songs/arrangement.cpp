// One pattern's arrangement as named parts, shared by the three compositions.
#include "content/music/songs/arrangement.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace content::music {
namespace {

constexpr uint8_t kRelease = 0x0A; // D0A: fade a lead note out within the row before a rest

std::vector<Event> Scaled(std::vector<Event> events, int percent) {
    for (Event& e : events)
        if (e.volume > 0) e.volume = std::clamp(e.volume * percent / 100, 1, 64);
    return events;
}

// Delays the notes `offset` rows past every multiple of `period` rows by `ticks` with a note
// delay (SDx): off-beat eighths for a swing, off-beat sixteenths for a shuffle.
std::vector<Event> Delayed(std::vector<Event> events, int period, int offset, int ticks) {
    if (ticks <= 0) return events;
    for (Event& e : events) {
        if (e.note >= 0 && e.row % period == offset && e.command == 0) {
            e.command = kCmdSpecial;
            e.info = static_cast<uint8_t>(0xD0 | std::min(ticks, 5));
        }
    }
    return events;
}

// The groove's feel: swung eighths, shuffled sixteenths.
std::vector<Event> Feel(std::vector<Event> events, const Parts& parts) {
    const int step = parts.step;
    return Delayed(Delayed(std::move(events), 4 * step, 2 * step, parts.swing), 2 * step, step,
                   parts.shuffle);
}

std::vector<Event> WithVolume(std::vector<Event> events, int volume) {
    for (Event& e : events)
        if (e.note >= 0 && e.volume < 0) e.volume = volume;
    return events;
}

// The deep impact on row 0 of the percussion channel. It is as low as the kick and sits in the
// middle with it: its cell centres the channel, which goes back to its own place with its next
// sound (or the row before, when that cell has a command already).
void PutBoom(Pattern& p, int instrument) {
    PutTrack(p, kPercCh, instrument, {Event{0, 60, 64, kCmdPanning, 0x40}});
    const auto cell = [&p](int row) -> Cell& {
        return p.rows[static_cast<size_t>(row)][static_cast<size_t>(kPercCh)];
    };
    int next = 1;
    while (next < kRowsPerPattern && cell(next).note == kNoNote)
        ++next;
    for (int row : {next, next - 1}) {
        if (row > 0 && row < kRowsPerPattern && cell(row).command == 0) {
            cell(row).command = kCmdPanning;
            cell(row).info = kStage[kPercCh];
            return;
        }
    }
    throw std::runtime_error("no room to pan the percussion channel back after the impact");
}

} // namespace

void SetStage(SongBuilder& song) {
    for (int ch = 0; ch < kChannelCount; ++ch)
        song.Pan(ch, kStage[static_cast<size_t>(ch)]);
}

Pattern Arrange(const SongBuilder& song, const Kit& kit, const Parts& parts) {
    Pattern p = song.Blank();
    const int step = parts.step;
    std::vector<Event> arpLine; // what the arpeggio channel plays, with its instrument
    int arpInstrument = 0;
    const int drumStep = parts.drumStep > 0 ? parts.drumStep : step;
    if (!parts.kick.empty()) PutTrack(p, kKickCh, kit.kick, ParseDrums(parts.kick, drumStep));
    if (!parts.roll.empty()) {
        PutTrack(p, kSnareCh, kit.snare, Scaled(ParseDrums(parts.roll, 1), parts.snareVolumeScale));
    } else if (!parts.snare.empty()) {
        PutTrack(p, kSnareCh, kit.snare,
                 Feel(Scaled(ParseDrums(parts.snare, drumStep), parts.snareVolumeScale), parts));
    }
    if (!parts.toms.empty())
        PutTrack(p, kTomCh, kit.tom, Feel(ParseToms(parts.toms, drumStep, kit.tomNotes), parts));
    if (!parts.chop.empty())
        PutTrack(p, kLoopCh, kit.loop,
                 WithVolume(ParseChop(parts.chop, step, kit.loopUnits), parts.chopVolume));
    if (!parts.hats.empty()) {
        PutTrack(p, kHatCh, kit.hat,
                 Feel(Scaled(ParseDrums(parts.hats, step), parts.hatVolumeScale), parts));
    }
    if (!parts.perc.empty()) {
        PutTrack(p, kPercCh, parts.percIsClap ? kit.clap : kit.openHat,
                 Feel(Scaled(ParseDrums(parts.perc, step),
                             parts.percIsClap ? 100 : parts.hatVolumeScale),
                      parts));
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
            const Phrasing bassPhrasing{step, 0, 0x09, parts.bassGlide};
            std::vector<Event> bass = RootLine(chords, parts.bass, bassPhrasing, parts.bassLow);
            if (parts.bassVolume >= 0) bass = WithVolume(std::move(bass), parts.bassVolume);
            PutTrack(p, kBassCh, kit.bass, bass);
        }
        if (!parts.arp.empty()) {
            arpLine = Arpeggiate(chords, parts.arp, step, parts.arpLow, parts.arpVolume);
            arpInstrument = kit.arp;
            PutTrack(p, kArpCh, kit.arp, arpLine);
        }
    }
    // Bells, the counter-melody and the lead's echo share the arpeggio channel (when it has
    // no arpeggio) and the echo channel, in that order of need.
    std::vector<int> spare;
    if (parts.arp.empty()) spare.push_back(kArpCh);
    spare.push_back(kEchoCh);
    const auto take = [&spare](bool required) {
        if (spare.empty()) {
            if (required) throw std::runtime_error("no free channel for bells or counter");
            return -1;
        }
        const int ch = spare.front();
        spare.erase(spare.begin());
        return ch;
    };
    const Phrasing plain{step, 0, 0};
    const auto melody = [&](std::string_view line, int instrument, int volume) {
        const int ch = take(true);
        std::vector<Event> events =
            WithVolume(Transpose(ParseMelody(line, plain), parts.transpose), volume);
        PutTrack(p, ch, instrument, events);
        if (ch == kArpCh) {
            arpLine = std::move(events);
            arpInstrument = instrument;
        }
    };
    if (!parts.bells.empty()) melody(parts.bells, kit.bell, parts.bellVolume);
    if (!parts.counter.empty())
        melody(parts.counter, kit.counter != 0 ? kit.counter : kit.pad, parts.counterVolume);
    if (!parts.lead.empty()) {
        const Phrasing leadPhrasing{step, parts.leadVibrato, kRelease, parts.leadGlide};
        const std::vector<Event> lead = WithVolume(
            Transpose(ParseMelody(parts.lead, leadPhrasing), parts.transpose), parts.leadVolume);
        PutTrack(p, kLeadCh, kit.lead, lead);
        // A dotted-eighth echo, quieter, on its own channel panned away from the lead.
        const int echo = parts.leadEcho ? take(false) : -1;
        if (echo >= 0) PutTrack(p, echo, kit.lead, Echo(lead, 3 * step, 38, parts.leadVolume));
    }
    // The arpeggio channel sits right; where the echo channel (left) is still free, it answers
    // that line a dotted eighth later, so a lone pluck or bell line is heard from both sides.
    if (arpInstrument != 0 && std::find(spare.begin(), spare.end(), kEchoCh) != spare.end())
        PutTrack(p, kEchoCh, arpInstrument, Echo(arpLine, 3 * step, 45));
    if (!parts.stabs.empty())
        PutTrack(p, kPercCh, kit.stab,
                 ParseDrums(parts.stabs, step, kit.stabNote + parts.transpose));
    if (parts.crash) PutTrack(p, kFxCh, kit.crash, {At(0, 60, 40)});
    if (parts.boom) PutBoom(p, kit.boom);
    if (parts.riser) PutTrack(p, kFxCh, kit.riser, {At(kRowsPerPattern / 2, 60, 40)});
    if (parts.reverse) {
        // The reversed cymbal is about 1.45 s long: start it so it peaks at the next pattern.
        const int rows = kit.reverseRows;
        PutTrack(p, kFxCh, kit.reverse, {At(kRowsPerPattern - rows, 60, 44)});
    }
    // Held voices (looped samples) from the pattern before stop where this pattern gives
    // their channel nothing to play.
    for (int ch : {kBassCh, kPadACh, kPadBCh, kPadCCh, kLeadCh, kEchoCh, kArpCh}) {
        bool used = false;
        for (const auto& row : p.rows)
            used = used || row[static_cast<size_t>(ch)].note != kNoNote;
        if (!used) p.rows[0][static_cast<size_t>(ch)].note = kNoteCut;
    }
    if (parts.speed > 0) PutGlobal(p, 0, kCmdSpeed, static_cast<uint8_t>(parts.speed));
    if (parts.tempo > 0) PutGlobal(p, 0, kCmdTempo, static_cast<uint8_t>(parts.tempo));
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
