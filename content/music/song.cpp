// Shared frame of a composed module: instruments, channels, patterns and the order list.
#include "content/music/song.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace content::music {

// Every one of the kMaxChannels channels starts centred, not only the first `channels`, so pans_
// and the header table are filled for all 16. A pan of 0x40 becomes header step (64 × 15 + 64) /
// 128 = 8.
SongBuilder::SongBuilder(std::string title, int channels, uint8_t speed, uint8_t tempo) {
    module_.title = std::move(title);
    module_.channels = channels;
    module_.initialSpeed = speed;
    module_.initialTempo = tempo;
    for (int ch = 0; ch < kMaxChannels; ++ch)
        Pan(ch, 0x40);
}

// Overrides the sample's own volume and scales each data value by the level set at the time of the
// call, rounded: at 0.95, a value of 10000 becomes 9500. The returned number is the count after
// the push, so the first sample is instrument 1.
int SongBuilder::Add(Sample sample, uint8_t volume) {
    sample.volume = volume;
    for (int16_t& v : sample.data)
        v = static_cast<int16_t>(std::lround(v * sampleLevel_));
    module_.samples.push_back(std::move(sample));
    return static_cast<int>(module_.samples.size());
}

void SongBuilder::Pan(int channel, uint8_t pan) {
    // Only 0..0x80 is accepted, and the channel index goes through at(), which throws for anything
    // outside 0..15.
    if (pan > 0x80) throw std::runtime_error("pan beyond the right edge");
    // pans_ keeps the X-command value that Finish writes. The header step rounds pan × 15 / 128 to
    // the nearest step and caps it at 15: 0x1C gives 3, 0x64 gives 12 and 0x80 gives 15.
    pans_.at(static_cast<size_t>(channel)) = pan;
    // The header's table in 16 steps, for players that read only that: 8 is libxmp's centre.
    module_.pan.at(static_cast<size_t>(channel)) =
        static_cast<uint8_t>(std::min(15, (pan * 15 + 0x40) / 0x80));
}

Pattern SongBuilder::Blank() const {
    Pattern p;
    p.channels = module_.channels;
    return p;
}

// Patterns are compared by their packed bytes, so two that pack alike share one slot. packed_ and
// module_.patterns grow together, which keeps their slot numbers equal. Both copies are taken
// here, so a change made to the pattern after this call is not seen.
void SongBuilder::Play(const Pattern& pattern) {
    std::vector<uint8_t> bytes = PackPattern(pattern);
    auto found = std::find(packed_.begin(), packed_.end(), bytes);
    // When nothing matches, index is the old size, which is the slot the push below creates; the
    // very first pattern is therefore always slot 0.
    size_t index = static_cast<size_t>(found - packed_.begin());
    if (found == packed_.end()) {
        packed_.push_back(std::move(bytes));
        module_.patterns.push_back(pattern);
    }
    // 0xFF is kEndOfOrders and 0xFE is kept out as well, so at most 254 distinct patterns fit
    // (slots 0..253).
    if (index >= 0xFE) throw std::runtime_error("too many patterns");
    module_.orders.push_back(static_cast<uint8_t>(index));
}

// Scans from the highest channel down and takes the first cell with no command, even one that
// holds a note. The row goes through at(), so a row outside 0..63 throws.
void PutGlobal(Pattern& pattern, int row, uint8_t command, uint8_t info) {
    for (int ch = pattern.channels - 1; ch >= 0; --ch) {
        Cell& cell = pattern.rows.at(static_cast<size_t>(row))[static_cast<size_t>(ch)];
        if (cell.command == 0) {
            cell.command = command;
            cell.info = info;
            return;
        }
    }
    throw std::runtime_error("no free command slot for a global command");
}

// Rvalue-qualified: it moves module_ out and uses the builder up. The first order is always slot
// 0, so every other order position that plays slot 0 gets the same added commands.
Module SongBuilder::Finish() && {
    if (module_.orders.empty()) throw std::runtime_error("a module without orders");
    Pattern& first = module_.patterns.at(module_.orders.front());
    // Speed and tempo first, in cells that play no note, then each channel's panning in its
    // first free cell before its first note.
    const auto hasGlobal = [&](uint8_t command) {
        for (int ch = 0; ch < first.channels; ++ch)
            if (first.rows[0][static_cast<size_t>(ch)].command == command) return true;
        return false;
    };
    // A speed or tempo already on row 0, for example from a PutGlobal, is kept. Otherwise the
    // command goes in the highest row-0 cell that has neither a command nor a note, and the loop
    // throws when no such cell is left.
    for (auto [command, info] :
         {std::pair{kCmdSpeed, module_.initialSpeed}, std::pair{kCmdTempo, module_.initialTempo}}) {
        if (hasGlobal(command)) continue;
        int free = -1;
        for (int ch = first.channels - 1; ch >= 0 && free < 0; --ch) {
            const Cell& cell = first.rows[0][static_cast<size_t>(ch)];
            if (cell.command == 0 && cell.note == kNoNote) free = ch;
        }
        if (free < 0) throw std::runtime_error("no room for the start's speed and tempo");
        first.rows[0][static_cast<size_t>(free)].command = command;
        first.rows[0][static_cast<size_t>(free)].info = info;
    }
    // Panning walks each channel down from row 0 and takes the first cell without a command, which
    // may be the row of the channel's first note. A channel with no note and no free cell in all
    // 64 rows throws.
    for (int ch = 0; ch < first.channels; ++ch) {
        bool placed = false;
        for (auto& row : first.rows) {
            Cell& cell = row[static_cast<size_t>(ch)];
            if (cell.command == 0) {
                cell.command = kCmdPanning;
                cell.info = pans_[static_cast<size_t>(ch)];
                placed = true;
                break;
            }
            // A note in a cell whose command slot is taken ends the search, because a pan placed
            // after it would miss the channel's first sound.
            if (cell.note != kNoNote) break;
        }
        if (!placed) throw std::runtime_error("no room to pan a channel at the start");
    }
    return std::move(module_);
}

// Tokens are split on spaces and bar lines, so '|' only helps reading. Chord s takes token s mod
// the token count, so a 16-token pattern repeats every 16 chords.
std::vector<Event> RootLine(const std::vector<Chord>& chords, std::string_view pattern,
                            const Phrasing& phrasing, int low) {
    // Translate degrees into note names step by step, then let the melody parser shape them.
    std::vector<std::string> tokens;
    size_t i = 0;
    while (i < pattern.size()) {
        while (i < pattern.size() && (pattern[i] == ' ' || pattern[i] == '|'))
            ++i;
        const size_t start = i;
        while (i < pattern.size() && pattern[i] != ' ' && pattern[i] != '|')
            ++i;
        if (i > start) tokens.emplace_back(pattern.substr(start, i - start));
    }
    if (tokens.empty()) throw std::runtime_error("empty root line");
    static const char* kNames[12] = {"c",  "c#", "d",  "d#", "e",  "f",
                                     "f#", "g",  "g#", "a",  "a#", "b"};
    std::string line;
    for (size_t s = 0; s < chords.size(); ++s) {
        const std::string& token = tokens[s % tokens.size()];
        const Chord& chord = chords[s];
        // A chord with no intervals always gives a rest, whatever the token; '-' and '.' pass
        // through to the melody parser unchanged.
        if (token == "-" || token == "." || chord.intervals.empty()) {
            line += chord.intervals.empty() ? ". " : token + " ";
            continue;
        }
        const bool glide = token.front() == '~';
        const std::string plain = glide ? token.substr(1) : token;
        const size_t colon = plain.find(':');
        const std::string degree = plain.substr(0, colon);
        // Places the chord's pitch class in the octave from low upward. With low 33 and root 7, (7
        // − 33) % 12 is −2 in C++, and the +12 and second % give 10, so root is 43, G2.
        int root = low + ((chord.root - low) % 12 + 12) % 12;
        int offset = 0;
        // The third is minor when the chord holds interval 3, and major otherwise.
        if (degree == "1")
            offset = 0;
        else if (degree == "3")
            offset = std::find(chord.intervals.begin(), chord.intervals.end(), 3) !=
                             chord.intervals.end()
                         ? 3
                         : 4;
        else if (degree == "5")
            offset = 7;
        else if (degree == "8")
            offset = 12;
        else if (degree == "b7")
            offset = 10;
        else if (degree == "-5")
            offset = -5;
        else
            throw std::runtime_error("bad degree: " + token);
        const int midi = root + offset;
        if (glide) line += '~';
        // Turns the MIDI number into a note name: 43 gives "g" and octave 43 / 12 − 1 = 2, so
        // "g2"; a "-5" on that root gives 38, "d2". The ':volume' suffix and the leading '~' carry
        // over unchanged.
        line += std::string(kNames[midi % 12]) + std::to_string(midi / 12 - 1);
        if (colon != std::string::npos) line += plain.substr(colon);
        line += ' ';
    }
    return ParseMelody(line, phrasing);
}

} // namespace content::music

namespace content::music {

// Each space-separated symbol is followed by stepsPerBar − 1 holds and a bar line. A '.' is
// followed by rests instead, so a silent bar stays silent: Bars("Am .", 3) gives "Am - - | . . . |
// ". The loop stops at trailing spaces, and an empty input gives an empty string.
std::string Bars(std::string_view symbols, int stepsPerBar) {
    std::string out;
    size_t i = 0;
    while (i < symbols.size()) {
        while (i < symbols.size() && symbols[i] == ' ')
            ++i;
        const size_t start = i;
        while (i < symbols.size() && symbols[i] != ' ')
            ++i;
        if (i == start) break;
        out += std::string(symbols.substr(start, i - start));
        const bool rest = symbols.substr(start, i - start) == ".";
        for (int s = 1; s < stepsPerBar; ++s)
            out += rest ? " ." : " -";
        out += " | ";
    }
    return out;
}

std::vector<Chord> TransposeChords(std::vector<Chord> chords, int semitones) {
    // Roots wrap into 0..11 in both directions: root 2 moved by −5 gives −3 % 12 = −3, then 9.
    for (Chord& c : chords)
        c.root = ((c.root + semitones) % 12 + 12) % 12;
    return chords;
}

} // namespace content::music
