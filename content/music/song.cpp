// Shared frame of a composed module: instruments, channels, patterns and the order list.
#include "content/music/song.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace content::music {

SongBuilder::SongBuilder(std::string title, int channels, uint8_t speed, uint8_t tempo) {
    module_.title = std::move(title);
    module_.channels = channels;
    module_.initialSpeed = speed;
    module_.initialTempo = tempo;
    for (int ch = 0; ch < kMaxChannels; ++ch)
        module_.pan[static_cast<size_t>(ch)] = 7;
}

int SongBuilder::Add(Sample sample, uint8_t volume) {
    sample.volume = volume;
    for (int16_t& v : sample.data)
        v = static_cast<int16_t>(std::lround(v * sampleLevel_));
    module_.samples.push_back(std::move(sample));
    return static_cast<int>(module_.samples.size());
}

void SongBuilder::Pan(int channel, uint8_t pan) {
    module_.pan.at(static_cast<size_t>(channel)) = pan;
}

Pattern SongBuilder::Blank() const {
    Pattern p;
    p.channels = module_.channels;
    return p;
}

void SongBuilder::Play(const Pattern& pattern) {
    std::vector<uint8_t> bytes = PackPattern(pattern);
    auto found = std::find(packed_.begin(), packed_.end(), bytes);
    size_t index = static_cast<size_t>(found - packed_.begin());
    if (found == packed_.end()) {
        packed_.push_back(std::move(bytes));
        module_.patterns.push_back(pattern);
    }
    if (index >= 0xFE) throw std::runtime_error("too many patterns");
    module_.orders.push_back(static_cast<uint8_t>(index));
}

Module SongBuilder::Finish() && {
    return std::move(module_);
}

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
        if (token == "-" || token == "." || chord.intervals.empty()) {
            line += chord.intervals.empty() ? ". " : token + " ";
            continue;
        }
        const size_t colon = token.find(':');
        const std::string degree = token.substr(0, colon);
        int root = low + ((chord.root - low) % 12 + 12) % 12;
        int offset = 0;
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
        line += std::string(kNames[midi % 12]) + std::to_string(midi / 12 - 1);
        if (colon != std::string::npos) line += token.substr(colon);
        line += ' ';
    }
    return ParseMelody(line, phrasing);
}

} // namespace content::music

namespace content::music {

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
    for (Chord& c : chords)
        c.root = ((c.root + semitones) % 12 + 12) % 12;
    return chords;
}

} // namespace content::music
