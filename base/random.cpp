// The program's one pseudo-random generator.
#include "base/random.h"

uint32_t RandomSeed = 0;

namespace {
void NextSeed() {
    // Unsigned arithmetic wraps, so the state is taken modulo 2^32.
    RandomSeed = RandomSeed * 134775813u + 1u;
}
} // namespace

uint16_t Random(uint16_t n) {
    NextSeed();
    // The top 32 bits of state times n lie in 0..n-1.
    return static_cast<uint16_t>((static_cast<uint64_t>(RandomSeed) * n) >> 32);
}

double RandomReal() {
    NextSeed();
    return static_cast<double>(RandomSeed) / 4294967296.0;
}
