// The progress line an offline render draws on a terminal: how far, how fast and how long
// is left.
#pragma once

#include <cstdint>

class ProgressBar {
  public:
    // Draws on standard error when Enabled. EstimatedFrames is the show frame the render is
    // expected to end at (0: unknown, then no bar and no time left are shown).
    ProgressBar(bool enabled, uint64_t estimatedFrames)
        : Enabled(enabled), Estimated(estimatedFrames) {}
    // Show frame Frame has been rendered; draws now and then.
    void Update(uint64_t frame);
    // The render ended: draws the line complete (with its last frame) and ends it, once.
    void End();

  private:
    void Draw(bool done);

    bool Enabled;
    uint64_t Estimated;
    bool Started = false;
    bool Ended = false;
    uint64_t FirstFrame = 0; // the first frame rendered
    uint64_t Frame = 0;      // frames rendered up to here
    int64_t StartedAt = 0;   // steady clock, nanoseconds
    int64_t DrawnAt = 0;
};
