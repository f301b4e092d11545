// Builds small S3M modules in code for tests: a few patterns of cells and one looped sample.
#pragma once

#include <cstdint>
#include <vector>

struct TestCell {
    int Row = 0;
    int Channel = 0;
    int Note = -1;      // octave << 4 | semitone; -1 none
    int Instrument = 0; // from 1; 0 none
    int Volume = -1;    // 0..64; -1 none
    int Command = 0;    // 1 = A .. 26 = Z; 0 none
    int Info = 0;
};

struct TestModule {
    int Speed = 6;
    int Tempo = 125;
    int Channels = 4;
    int SampleVolume = 48; // the instrument's default volume
    std::vector<int> Orders;
    std::vector<std::vector<TestCell>> Patterns;
};

std::vector<uint8_t> BuildS3m(const TestModule& module);
