// A compact text notation for tracks: melodies, drum lines, chord progressions, arpeggios.
#include "content/music/notation.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <stdexcept>

namespace content::music {
namespace {

// Splits on any whitespace and drops tokens that are exactly "|". A bar line must therefore stand
// apart: "a4 | - ." gives a4, -, . while "a4|" stays one token and later fails as a note.
std::vector<std::string_view> Tokens(std::string_view text) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        const size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        if (i > start && text.substr(start, i - start) != "|")
            out.push_back(text.substr(start, i - start));
    }
    return out;
}

// Marked noreturn so that parsers may end on a Fail call without a return value, as ParseChord
// does.
[[noreturn]] void Fail(std::string_view what, std::string_view token) {
    throw std::runtime_error(std::string(what) + ": '" + std::string(token) + "'");
}

// Case-insensitive natural-note letters as semitones above C; -1 for anything else, which every
// caller turns into a parse failure.
int PitchClass(char letter) {
    switch (std::tolower(static_cast<unsigned char>(letter))) {
    case 'c':
        return 0;
    case 'd':
        return 2;
    case 'e':
        return 4;
    case 'f':
        return 5;
    case 'g':
        return 7;
    case 'a':
        return 9;
    case 'b':
        return 11;
    default:
        return -1;
    }
}

// Guards against lines that run past the pattern: the first step whose start row reaches
// kRowsPerPattern throws.
void CheckRow(int row, std::string_view token) {
    if (row >= kRowsPerPattern) Fail("line longer than a pattern at", token);
}

// Calls `step`(character, row) for each character of a one-character-a-step line; spaces, bar
// lines and line breaks only help the reader.
template <typename Step> void ForSteps(std::string_view text, int rowsPerStep, Step step) {
    // Every remaining character takes one step, '.' included, so row = index × rowsPerStep. For
    // example, "X.x." at 4 rows a step puts X at row 0 and x at row 8.
    int index = 0;
    for (char c : text) {
        if (c == ' ' || c == '|' || c == '\n') continue;
        const int row = index++ * rowsPerStep;
        CheckRow(row, std::string_view(&c, 1));
        step(c, row);
    }
}

// Two rests (empty intervals, root 0) compare equal, so a run of rests counts as one held step in
// VoiceChords.
bool SameChord(const Chord& a, const Chord& b) {
    return a.root == b.root && a.intervals == b.intervals;
}

// All pitches from low to high whose pitch class belongs to the chord.
std::vector<int> ChordPitches(const Chord& chord, int low, int high) {
    // The double modulo keeps negative differences in 0..11. For example, Am (root 9, {0,3,7})
    // from 57 to 64 gives 57, 60 and 64.
    std::vector<int> out;
    for (int p = low; p <= high; ++p) {
        for (int iv : chord.intervals) {
            if (((p - chord.root - iv) % 12 + 12) % 12 == 0) {
                out.push_back(p);
                break;
            }
        }
    }
    return out;
}

// Chooses `voices` chord pitches in range, covering the chord's colour notes and moving
// least from `previous` (or sitting near the middle of the range when there is none).
std::vector<int> Voice(const Chord& chord, const std::vector<int>& previous, int voices, int low,
                       int high) {
    // Tries every combination of `voices` pitches from the pool, so the cost grows with C(pool
    // size, voices). Since the pool is ascending, each pick is in ascending order, low voice
    // first.
    const std::vector<int> pool = ChordPitches(chord, low, high);
    if (static_cast<int>(pool.size()) < voices) throw std::runtime_error("chord range too narrow");
    std::vector<int> best;
    // Starts above any reachable score, so the first combination always becomes the best; on a tie
    // the earlier combination is kept.
    double bestScore = 1e18;
    std::vector<int> pick(static_cast<size_t>(voices));
    const int n = static_cast<int>(pool.size());
    std::vector<bool> mask(static_cast<size_t>(n), false);
    // The mask starts with its leading `voices` entries set. prev_permutation then steps through
    // every other arrangement once and returns false after the last, which ends the loop.
    std::fill(mask.begin(), mask.begin() + voices, true);
    do {
        pick.clear();
        for (int i = 0; i < n; ++i)
            if (mask[static_cast<size_t>(i)]) pick.push_back(pool[static_cast<size_t>(i)]);
        double score = 0;
        // The penalty depends on the position in the interval list, which is why the quality table
        // puts the third second and the plain fifth last. A missing third costs 60, a missing root
        // 12 and any other note 25.
        for (size_t k = 0; k < chord.intervals.size(); ++k) {
            const int pc = (chord.root + chord.intervals[k]) % 12;
            const bool present =
                std::any_of(pick.begin(), pick.end(), [&](int p) { return p % 12 == pc; });
            // The third (second interval) matters most, then the colour notes, the root least.
            if (!present) score += k == 1 ? 60 : (k == 0 ? 12 : 25);
        }
        // Neighbouring voices closer than two semitones cost 30; wider than a sixth costs 4 per
        // extra semitone, so an octave gap adds 12.
        for (size_t k = 1; k < pick.size(); ++k) {
            const int gap = pick[k] - pick[k - 1];
            if (gap < 2) score += 30;
            if (gap > 9) score += 4 * (gap - 9);
        }
        // With a previous voicing of the same size, each voice costs 2 per semitone it moves.
        // Otherwise (the first chord), each pitch costs 0.5 per semitone from the middle of the
        // range.
        if (previous.size() == pick.size()) {
            for (size_t k = 0; k < pick.size(); ++k)
                score += 2.0 * std::abs(pick[k] - previous[k]);
        } else {
            const double mid = (low + high) / 2.0;
            for (int p : pick)
                score += 0.5 * std::abs(p - mid);
        }
        if (score < bestScore) {
            bestScore = score;
            best = pick;
        }
    } while (std::prev_permutation(mask.begin(), mask.end()));
    return best;
}

} // namespace

// Octave number minus one in the high nibble, semitone in the low one. MIDI 60 gives 0x40 and 69
// gives 0x49; only 12..119 fit.
uint8_t S3mNote(int midi) {
    if (midi < 12 || midi >= 12 * 10) throw std::runtime_error("note out of the S3M range");
    return static_cast<uint8_t>(((midi / 12 - 1) << 4) | (midi % 12));
}

// One letter, an optional # or b, then a single octave digit. "f#3" gives 54 and "Bb2" gives 46.
// The accidental may cross the octave: "cb4" gives 59. A 'b' counts as a flat only when a digit
// follows it, so "b3" is B3.
int ParseNote(std::string_view name) {
    if (name.size() < 2) Fail("bad note", name);
    int pc = PitchClass(name[0]);
    if (pc < 0) Fail("bad note", name);
    size_t i = 1;
    if (name[i] == '#') {
        ++pc;
        ++i;
    } else if (name[i] == 'b' && i + 1 < name.size()) {
        --pc;
        ++i;
    }
    if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i])))
        Fail("bad note", name);
    return (name[i] - '0' + 1) * 12 + pc;
}

// Unlike ParseNote, the root wraps into 0..11. The quality after the root must match a table name
// exactly and case-sensitively, so "Am7" parses and "AM7" fails.
Chord ParseChord(std::string_view symbol) {
    if (symbol.empty()) Fail("bad chord", symbol);
    Chord chord;
    chord.root = PitchClass(symbol[0]);
    if (chord.root < 0) Fail("bad chord", symbol);
    size_t i = 1;
    if (i < symbol.size() && symbol[i] == '#') {
        chord.root = (chord.root + 1) % 12;
        ++i;
    } else if (i < symbol.size() && symbol[i] == 'b') {
        chord.root = (chord.root + 11) % 12;
        ++i;
    }
    const std::string_view quality = symbol.substr(i);
    struct Quality {
        std::string_view name;
        std::vector<int> intervals;
    };
    // Each list holds the root, then the third (or the suspended or only other tone), then the
    // colour notes, and usually the fifth last, because Voice weighs a missing note by its
    // position here.
    static const std::vector<Quality> kQualities = {
        {"", {0, 4, 7}},          {"m", {0, 3, 7}},
        {"7", {0, 4, 7, 10}},     {"m7", {0, 3, 10, 7}},
        {"maj7", {0, 4, 11, 7}},  {"sus2", {0, 2, 7}},
        {"sus4", {0, 5, 7}},      {"add9", {0, 4, 2, 7}},
        {"madd9", {0, 3, 2, 7}},  {"m9", {0, 3, 10, 2, 7}},
        {"6", {0, 4, 9, 7}},      {"m6", {0, 3, 9, 7}},
        {"dim", {0, 3, 6}},       {"5", {0, 7}},
        {"9", {0, 4, 10, 2, 7}},  {"maj9", {0, 4, 11, 2, 7}},
        {"7sus4", {0, 5, 10, 7}},
    };
    for (const Quality& q : kQualities) {
        if (q.name == quality) {
            chord.intervals = q.intervals;
            return chord;
        }
    }
    Fail("bad chord", symbol);
}

// Each token is one step. A note starts a sounding state that holds ('-') extend and a rest ('.')
// ends with a cut. Continuation rows for arpeggio, vibrato and glide are pushed as extra
// command-only events.
std::vector<Event> ParseMelody(std::string_view text, const Phrasing& phrasing) {
    std::vector<Event> out;
    int step = 0;
    int startRow = -1; // row of the sounding note, -1 when silent
    int heldSteps = 0;
    uint8_t arpeggio = 0; // J info of the sounding note, 0 = none
    for (std::string_view token : Tokens(text)) {
        const int row = step * phrasing.rowsPerStep;
        CheckRow(row, token);
        const int stepEnd = std::min(row + phrasing.rowsPerStep, kRowsPerPattern);
        // Held rows repeat the arpeggio. Vibrato starts only at the second hold: at 2 rows a step,
        // "a4 - - ." puts vibrato on rows 4 and 5.
        if (token == "-") {
            if (startRow < 0) Fail("hold without a note", token);
            ++heldSteps;
            if (arpeggio != 0) {
                for (int r = row; r < stepEnd; ++r)
                    out.push_back({r, -1, -1, kCmdArpeggio, arpeggio});
            } else if (phrasing.vibrato != 0 && heldSteps >= 2) {
                for (int r = row; r < stepEnd; ++r)
                    out.push_back({r, -1, -1, kCmdVibrato, phrasing.vibrato});
            }
        } else if (token == ".") {
            // A rest while nothing sounds writes nothing.
            if (startRow >= 0) {
                if (phrasing.releaseSlide != 0 && row - 1 > startRow) {
                    // When the note lasted more than one row, its last row gets the release slide.
                    // A vibrato there becomes a vibrato-with-slide, an empty row gets a volume
                    // slide, and any other command on that row is left unchanged. In the trace
                    // above, row 5 becomes a vibrato slide.
                    auto last = std::find_if(out.begin(), out.end(),
                                             [&](const Event& e) { return e.row == row - 1; });
                    if (last != out.end() && last->command == kCmdVibrato) {
                        last->command = kCmdVibratoSlide;
                        last->info = phrasing.releaseSlide;
                    } else if (last == out.end()) {
                        out.push_back({row - 1, -1, -1, kCmdVolumeSlide, phrasing.releaseSlide});
                    }
                }
                out.push_back({row, kCut, -1, 0, 0});
            }
            startRow = -1;
        } else {
            Event e{row, 0, -1, 0, 0};
            std::string_view name = token;
            // A glide needs a sounding note to slide from; PutTrack then writes it without an
            // instrument.
            const bool glide = name.front() == '~';
            if (glide) {
                if (startRow < 0) Fail("glide without a sounding note", token);
                name.remove_prefix(1);
            }
            const size_t colon = name.find(':');
            if (colon != std::string_view::npos) {
                // The volume text goes through atoi, so non-digits read as 0 rather than failing.
                e.volume = std::atoi(std::string(name.substr(colon + 1)).c_str());
                if (e.volume < 0 || e.volume > 64) Fail("bad volume", token);
                name = name.substr(0, colon);
            }
            // Each new note clears the arpeggio, so holds after a plain note do not keep
            // arpeggiating.
            arpeggio = 0;
            const size_t caret = name.find('^');
            if (caret != std::string_view::npos) {
                const std::string_view steps = name.substr(caret + 1);
                if (steps.size() != 2 || !std::isxdigit(static_cast<unsigned char>(steps[0])) ||
                    !std::isxdigit(static_cast<unsigned char>(steps[1])))
                    Fail("bad arpeggio", token);
                // Two hex digits become the J info: "^37" gives 0x37.
                arpeggio = static_cast<uint8_t>(std::stoi(std::string(steps), nullptr, 16));
                name = name.substr(0, caret);
            }
            e.note = ParseNote(name);
            if (glide) {
                e.command = kCmdTonePortamento;
                e.info = phrasing.glide;
                // Keep gliding through the step: tone portamento works on its own rows only.
                for (int r = row + 1; r < stepEnd; ++r)
                    out.push_back({r, -1, -1, kCmdTonePortamento, 0});
            } else if (arpeggio != 0) {
                e.command = kCmdArpeggio;
                e.info = arpeggio;
                for (int r = row + 1; r < stepEnd; ++r)
                    out.push_back({r, -1, -1, kCmdArpeggio, arpeggio});
            }
            // The note itself is pushed after its continuation rows, so the list is not in row
            // order until the stable sort below. That sort keeps events on the same row in
            // insertion order.
            out.push_back(e);
            // A glide also becomes the sounding note, so a later hold or rest applies to it.
            startRow = row;
            heldSteps = 0;
        }
        ++step;
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const Event& a, const Event& b) { return a.row < b.row; });
    return out;
}

// The position in "Xxog" sets the volume: 64, 48, 32 or 16. Every hit uses the same note.
std::vector<Event> ParseDrums(std::string_view text, int rowsPerStep, int note) {
    std::vector<Event> out;
    ForSteps(text, rowsPerStep, [&](char c, int row) {
        const std::string_view kinds = "Xxog";
        const size_t kind = kinds.find(c);
        if (kind != std::string_view::npos)
            out.push_back({row, note, static_cast<int>(64 - 16 * kind), 0, 0});
        else if (c != '.')
            Fail("bad drum step", std::string_view(&c, 1));
    });
    return out;
}

// kind % 3 picks the note (H and h use notes[0], L and l notes[2]); upper case plays at volume 60,
// lower case at 34.
std::vector<Event> ParseToms(std::string_view text, int rowsPerStep,
                             const std::array<int, 3>& notes) {
    std::vector<Event> out;
    ForSteps(text, rowsPerStep, [&](char c, int row) {
        const std::string_view kinds = "HMLhml";
        const size_t kind = kinds.find(c);
        if (kind != std::string_view::npos)
            out.push_back({row, notes[kind % 3], kind < 3 ? 60 : 34, 0, 0});
        else if (c != '.')
            Fail("bad tom step", std::string_view(&c, 1));
    });
    return out;
}

// Only lower-case hex digits are slices. Slice × unitsPerSlice becomes the offset info: at 16
// units a slice, 'a' gives 160 and 'f' gives 240. Anything above 255 throws.
std::vector<Event> ParseChop(std::string_view text, int rowsPerStep, int unitsPerSlice, int note) {
    std::vector<Event> out;
    ForSteps(text, rowsPerStep, [&](char c, int row) {
        if (c == '.') return;
        if (!std::isxdigit(static_cast<unsigned char>(c)) ||
            std::isupper(static_cast<unsigned char>(c)))
            Fail("bad slice", std::string_view(&c, 1));
        const int slice = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : c - 'a' + 10;
        const int units = slice * unitsPerSlice;
        if (units > 255) Fail("slice beyond the offset range", std::string_view(&c, 1));
        // Offset 0 is left out: an O00 would repeat the last offset in Scream Tracker.
        out.push_back({row, note, -1, static_cast<uint8_t>(units > 0 ? kCmdOffset : 0),
                       static_cast<uint8_t>(units)});
    });
    return out;
}

// Holds copy the previous entry, rests included, so "- Am" fails but ". -" gives two rests.
std::vector<Chord> ParseChordLine(std::string_view text) {
    std::vector<Chord> out;
    for (std::string_view token : Tokens(text)) {
        if (token == "-") {
            if (out.empty()) Fail("hold without a chord", token);
            out.push_back(out.back());
        } else if (token == ".") {
            out.push_back(Chord{});
        } else {
            out.push_back(ParseChord(token));
        }
    }
    return out;
}

std::vector<std::vector<Event>> VoiceChords(const std::vector<Chord>& chords, int rowsPerStep,
                                            int voices, int low, int high, int volume) {
    // Steps equal to the one before are skipped, so a held chord writes nothing. A rest cuts every
    // voice only when something sounds. `previous` survives the rest, so the next chord is voiced
    // close to the one before the rest.
    std::vector<std::vector<Event>> out(static_cast<size_t>(voices));
    std::vector<int> previous;
    bool sounding = false;
    for (size_t s = 0; s < chords.size(); ++s) {
        const int row = static_cast<int>(s) * rowsPerStep;
        CheckRow(row, "chord");
        const Chord& chord = chords[s];
        if (s > 0 && SameChord(chord, chords[s - 1])) continue;
        if (chord.intervals.empty()) {
            if (sounding)
                for (auto& track : out)
                    track.push_back({row, kCut, -1, 0, 0});
            sounding = false;
            continue;
        }
        const std::vector<int> notes = Voice(chord, previous, voices, low, high);
        for (size_t v = 0; v < notes.size(); ++v) {
            // While a chord sounds, only voices whose pitch changed are struck again; after a rest
            // all voices strike.
            if (!sounding || previous.size() != notes.size() || previous[v] != notes[v])
                out[v].push_back({row, notes[v], volume, 0, 0});
        }
        previous = notes;
        sounding = true;
    }
    return out;
}

// The pattern's tokens are cycled over the chord steps: four tokens over eight steps play twice.
// Unlike VoiceChords, a held chord is struck again on every step.
std::vector<Event> Arpeggiate(const std::vector<Chord>& chords, std::string_view pattern,
                              int rowsPerStep, int low, int volume) {
    const std::vector<std::string_view> steps = Tokens(pattern);
    if (steps.empty()) Fail("empty arpeggio", pattern);
    std::vector<Event> out;
    for (size_t s = 0; s < chords.size(); ++s) {
        const std::string_view token = steps[s % steps.size()];
        if (token == "." || chords[s].intervals.empty()) continue;
        // A non-numeric token reads as index 0. Pitches come from three octaves above `low`,
        // lowest first.
        const int index = std::atoi(std::string(token).c_str());
        const std::vector<int> pitches = ChordPitches(chords[s], low, low + 36);
        if (index < 0 || index >= static_cast<int>(pitches.size()))
            Fail("arpeggio index out of range", token);
        const int row = static_cast<int>(s) * rowsPerStep;
        CheckRow(row, token);
        out.push_back({row, pitches[static_cast<size_t>(index)], volume, 0, 0});
    }
    return out;
}

// Only note events get their volume scaled: with no volume, default 64 at 50 % gives 32. Events
// carrying neither note, volume nor command are dropped. Cuts and volume-only events are kept.
std::vector<Event> Echo(const std::vector<Event>& events, int rows, int percent,
                        int defaultVolume) {
    std::vector<Event> out;
    for (Event e : events) {
        e.row += rows;
        if (e.row >= kRowsPerPattern) continue;
        if (e.note >= 0) e.volume = (e.volume < 0 ? defaultVolume : e.volume) * percent / 100;
        if (e.command == 0 && e.note == -1 && e.volume < 0) continue;
        out.push_back(e);
    }
    return out;
}

// Cuts (kCut) and empty events (-1) are negative and stay untouched.
std::vector<Event> Transpose(std::vector<Event> events, int semitones) {
    for (Event& e : events)
        if (e.note >= 0) e.note += semitones;
    return events;
}

// Events write into the pattern in list order, and a later event on the same row overwrites only
// the fields it sets. Command-only events therefore add to a note already in the cell. A cut
// clears the instrument.
void PutTrack(Pattern& pattern, int channel, int instrument, const std::vector<Event>& events) {
    if (channel < 0 || channel >= pattern.channels)
        throw std::runtime_error("channel out of range");
    for (const Event& e : events) {
        if (e.row < 0 || e.row >= kRowsPerPattern) throw std::runtime_error("row out of range");
        Cell& cell = pattern.rows[static_cast<size_t>(e.row)][static_cast<size_t>(channel)];
        if (e.note >= 0) {
            cell.note = S3mNote(e.note);
            cell.instrument =
                e.command == kCmdTonePortamento ? 0 : static_cast<uint8_t>(instrument);
        } else if (e.note == kCut) {
            cell.note = kNoteCut;
            cell.instrument = 0;
        }
        if (e.volume >= 0) cell.volume = static_cast<int8_t>(e.volume);
        if (e.command != 0) {
            cell.command = e.command;
            cell.info = e.info;
        }
    }
}

} // namespace content::music
