// Time for the backends: a monotonic clock in nanoseconds and a way to let time pass, so that
// a test can drive a clock of its own where the machine's would be.
#pragma once

#include <cstdint>

struct TimeSource {
    virtual ~TimeSource() = default;
    virtual int64_t Now() = 0;
    virtual void Sleep(int64_t nanoseconds) = 0;
};

// The machine's steady clock.
TimeSource& SteadyTime();
