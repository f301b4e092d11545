// Start times of order positions and rows, as the players step a module without jumps.
#include "content/music/timing.h"

#include <stdexcept>

namespace content::music {

long long RowStartSamples(const Module& module, int position, int row) {
    // Position may equal the order count, meaning the end of the list.
    if (position < 0 || position > static_cast<int>(module.orders.size()) || row < 0 ||
        row >= kRowsPerPattern)
        throw std::out_of_range("position or row outside the module");
    int speed = module.initialSpeed;
    int tempo = module.initialTempo;
    long long samples = 0;
    // Stops at the list's end or at an end-of-orders marker; positions past a marker all share its
    // start.
    for (int pos = 0; pos <= position && pos < static_cast<int>(module.orders.size()); ++pos) {
        const uint8_t index = module.orders[static_cast<size_t>(pos)];
        if (index == kEndOfOrders) break;
        const Pattern& pattern = module.patterns.at(index);
        const int rows = pos == position ? row : kRowsPerPattern;
        for (int r = 0; r < rows; ++r) {
            for (int ch = 0; ch < pattern.channels; ++ch) {
                const Cell& cell = pattern.rows[static_cast<size_t>(r)][static_cast<size_t>(ch)];
                // Commands change the length of their own row; speed 0 and tempos below 0x20 keep
                // the old value.
                if (cell.command == kCmdSpeed && cell.info != 0) speed = cell.info;
                if (cell.command == kCmdTempo && cell.info >= 0x20) tempo = cell.info;
            }
            // Tempo 125: a tick is 44100 * 5 / 2 / 125 = 882 samples, and a row at speed 6 is
            // 5292; integer division drops each tick's fraction.
            samples += static_cast<long long>(speed) * (kMixRate * 5 / 2 / tempo);
        }
    }
    return samples;
}

double RowStartSeconds(const Module& module, int position, int row) {
    return static_cast<double>(RowStartSamples(module, position, row)) / kMixRate;
}

double ModuleSeconds(const Module& module) {
    return RowStartSeconds(module, static_cast<int>(module.orders.size()), 0);
}

} // namespace content::music
