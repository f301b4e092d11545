// Shared frame of a composed module: instruments, channels, patterns and the order list.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "content/music/notation.h"
#include "content/music/s3m_writer.h"

namespace content::music {

// A point of the order list where a scene changes, for the timing report.
struct SceneMark {
    int position = 0;
    int row = 0;
    std::string what;
};

// A composed module with the scene marks it was written around.
struct Song {
    std::string fileName;
    Module module;
    std::vector<SceneMark> marks;
};

// Builds a module pattern by pattern; identical patterns share one slot.
class SongBuilder {
  public:
    SongBuilder(std::string title, int channels, uint8_t speed, uint8_t tempo);

    // Adds an instrument and returns its 1-based number.
    int Add(Sample sample, uint8_t volume);
    // Places a channel in the stereo field: 0 left, 0x40 centre, 0x80 right. The module sets
    // it with an X command at its start, which both players follow exactly (their readings
    // of the header's 16-step pan table differ by a decibel or more).
    void Pan(int channel, uint8_t pan);
    void MasterVolume(uint8_t volume) { module_.masterVolume = volume; }
    // Scales the data of every sample added from now on (0..1): the mix's headroom. Both
    // players follow it; libxmp's output does not follow the header's global or master volume.
    void SampleLevel(double level) { sampleLevel_ = level; }

    // An empty pattern with this module's channel count.
    Pattern Blank() const;
    // Appends a pattern to the order list.
    void Play(const Pattern& pattern);
    int Positions() const { return static_cast<int>(module_.orders.size()); }

    // The module, with its start setting speed, tempo and panning again, so that a loop back
    // to the start sounds as the first pass did.
    Module Finish() &&;

  private:
    Module module_;
    std::array<uint8_t, kMaxChannels> pans_{};
    std::vector<std::vector<uint8_t>> packed_;
    double sampleLevel_ = 1.0;
};

// Bass or other line built from the roots of a chord line: tokens "1" root, "3" third
// (minor or major as the chord has it), "5" fifth, "8" octave, "b7" minor seventh, "-5" the
// fifth below, each
// optionally followed by ":volume" and led by '~' to glide there; '-' holds, '.' rests. The
// pattern repeats over the chords.
std::vector<Event> RootLine(const std::vector<Chord>& chords, std::string_view pattern,
                            const Phrasing& phrasing, int low);

// A note event at a row (a single hit such as a crash), with an optional volume 0..64.
inline Event At(int row, int note, int volume = -1) {
    return Event{row, note, volume, 0, 0};
}

// Writes a command that acts on the whole module (speed A, tempo T) at a row, in the
// highest channel whose cell there has no command yet. Throws when the row has none free.
void PutGlobal(Pattern& pattern, int row, uint8_t command, uint8_t info);

Song ComposeSeele();
Song ComposeJust();
Song ComposeFasttree();
// The three modules in the order the show plays them.
std::vector<Song> ComposeAllSongs();

// A chord line holding each symbol for `stepsPerBar` steps: Bars("Am F") = "Am - - ... F - - ...".
std::string Bars(std::string_view symbols, int stepsPerBar = 16);
// Chords moved by `semitones`.
std::vector<Chord> TransposeChords(std::vector<Chord> chords, int semitones);
} // namespace content::music
