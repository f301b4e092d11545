// A compact text notation for tracks: melodies, drum lines, chord progressions, arpeggios.
//
// Every line is a sequence of steps of `rowsPerStep` pattern rows. Spaces separate melody
// tokens; bar lines '|' are ignored everywhere and only help the reader.
//
//   Melody:  "a4 - c5 - e5:40 - - ."   note (C4 = middle C), optional ":volume" 0..64,
//            '-' holds the previous note a step longer, '.' rests (the note is released).
//            "~e5" glides from the sounding note to e5 (tone portamento), "a4^37" plays the
//            note as a tracker arpeggio (root, +3, +7 semitones) for as long as it is held.
//   Drums:   "X...x...X.g.x..."        one character per step: X 64, x 48, o 32, g 16 (ghost),
//            '.' nothing; spaces are ignored.
//   Toms:    "L..M..H.l..m..h."        one character per step: H M L loud high, middle, low
//            tom, h m l soft, '.' nothing.
//   Chords:  "Am7 - - - Fmaj7 - - -"   chord symbols, '-' holds, '.' rests.
//   Arp:     "0 1 2 1 3 2 1 2"          indices into the current chord's notes, low to high,
//            '.' a rest step; played over a chord line of the same step size.
//   Chop:    "0 1 2 3 0 1 6 7"          slices of a drum loop, one character a step: 0..9 and
//            a..f start the loop at that slice (sample offset), '.' lets it run on.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "content/music/s3m_writer.h"

namespace content::music {

// One cell written at a row of a track. note: MIDI number, or kCut, or -1 for none.
struct Event {
    int row = 0;
    int note = -1;
    int volume = -1; // 0..64, -1 = the sample's default
    uint8_t command = 0;
    uint8_t info = 0;
};
inline constexpr int kCut = -2;

// How melody notes are shaped into pattern commands.
struct Phrasing {
    int rowsPerStep = 2;
    uint8_t vibrato = 0; // H command info used on held rows after the first held step, 0 = none
    uint8_t releaseSlide = 0; // D0x info on a note's last row before a rest, 0 = none
    uint8_t glide = 0x04;     // G command info of "~" notes (tone portamento speed)
};

// A chord: its notes as pitch classes above the root, and the root as MIDI pitch class.
struct Chord {
    int root = 0;               // 0 = C .. 11 = B
    std::vector<int> intervals; // semitones above the root, first is 0
};

// Parses a chord symbol such as "C", "Am7", "F#m", "Bbmaj7", "Gsus4", "Dm9", "E7". Throws on
// an unknown symbol.
Chord ParseChord(std::string_view symbol);

// Parses a note name such as "c4", "f#3", "Bb2" into a MIDI number. Throws on bad input.
int ParseNote(std::string_view name);

std::vector<Event> ParseMelody(std::string_view text, const Phrasing& phrasing);
std::vector<Event> ParseDrums(std::string_view text, int rowsPerStep, int note = 60);

// Toms: H M L a loud high, middle or low tom (notes[0..2]), h m l a soft one, '.' nothing.
std::vector<Event> ParseToms(std::string_view text, int rowsPerStep,
                             const std::array<int, 3>& notes);

// A chopped drum loop: slice k starts the sample k x `unitsPerSlice` x 256 samples in.
std::vector<Event> ParseChop(std::string_view text, int rowsPerStep, int unitsPerSlice,
                             int note = 60);

// One chord per step (holds repeat the previous chord, rests are empty chords).
std::vector<Chord> ParseChordLine(std::string_view text);

// Voices each chord of a line with `voices` notes within [low, high], each voice moving as
// little as possible; returns one melody event list per voice (notes on chord changes).
std::vector<std::vector<Event>> VoiceChords(const std::vector<Chord>& chords, int rowsPerStep,
                                            int voices, int low, int high, int volume = -1);

// Plays an arpeggio pattern (repeated as needed) over a chord line: index i picks the i-th
// chord note counted upward from `low`.
std::vector<Event> Arpeggiate(const std::vector<Chord>& chords, std::string_view pattern,
                              int rowsPerStep, int low, int volume = -1);

// A copy of `events` delayed by `rows` rows at `percent` of their volume (`defaultVolume` for
// events without one); events pushed past the pattern's end are dropped.
std::vector<Event> Echo(const std::vector<Event>& events, int rows, int percent,
                        int defaultVolume = 64);

// Transposes every note by `semitones`.
std::vector<Event> Transpose(std::vector<Event> events, int semitones);

// Converts a MIDI note (C4 = 60) to the S3M note byte (octave << 4 | semitone).
uint8_t S3mNote(int midi);

// Writes events into one channel of a pattern with the given 1-based instrument. Notes that
// glide (tone portamento) carry no instrument, so the sounding sample goes on.
void PutTrack(Pattern& pattern, int channel, int instrument, const std::vector<Event>& events);

} // namespace content::music
