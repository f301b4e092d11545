// The raw command and info of every pattern cell of an S3M file, as the file stores them
// (the player library rewrites several commands, and the player record reports them raw).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

struct S3mCell {
    uint8_t Command = 0; // 1 = A .. 26 = Z; 0 none
    uint8_t Info = 0;
};

struct S3mCells {
    int Patterns = 0;
    // Patterns x 64 rows x 32 channels.
    std::vector<S3mCell> Cells;

    S3mCell At(int pattern, int row, int channel) const;
};

// Reads the cells of an S3M file; anything malformed (not S3M, pointers past the end, packed
// rows that overrun) reads as empty cells from that point on. Never reads outside Bytes.
S3mCells ReadS3mCells(std::span<const uint8_t> bytes);
