// The program's one pseudo-random generator (a 32-bit linear congruential generator).
#pragma once

#include <cstdint>

// The generator's state; 0 when the program starts. Scenes may set it to restart a sequence.
extern uint32_t RandomSeed;

// Advances the state and returns a whole number from 0 to N - 1 (N from 1 to 65535).
uint16_t Random(uint16_t n);

// Advances the state and returns a real number in [0, 1).
double RandomReal();
