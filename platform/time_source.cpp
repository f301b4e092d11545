// The machine's steady clock.
#include "platform/time_source.h"

#include <chrono>
#include <thread>

namespace {
// Reads std::chrono::steady_clock, which never goes backwards, as nanoseconds since its own epoch;
// only differences between readings mean anything.
struct SteadyClock final : TimeSource {
    int64_t Now() override {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    void Sleep(int64_t nanoseconds) override {
        std::this_thread::sleep_for(std::chrono::nanoseconds(nanoseconds));
    }
};
} // namespace

TimeSource& SteadyTime() {
    // A function-local static: one clock, built on the first call and shared by every caller.
    static SteadyClock clock;
    return clock;
}
