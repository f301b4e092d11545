// The keyboard filter: without "/B" no key reaches the show; with it, only Esc does.
#pragma once

#include <cstdint>

// True when the first command-line parameter is exactly "/B".
extern bool AllowEscape;

inline constexpr uint8_t EscScanCode = 0x01;

// Starts and stops filtering: the platform's key events reach the filter, and through it the
// show's key buffer, only while hooked.
void HookKeyboard();
void UnhookKeyboard();
// Takes one scan code from the platform (make codes 0x01..0x7F, release codes with bit 7 set).
// Only the make code of Esc passes, and only when AllowEscape is set; it is put into the key
// buffer. Every other code is discarded.
void KeyboardFilter(uint8_t scanCode);
// True when a key waits in the key buffer (the key stays waiting).
bool KeyPressed();
// Takes the oldest waiting key out of the buffer and returns its scan code (0 if none waits).
uint8_t ReadKey();
// Empties the key buffer and forgets that any key came (the show's reset).
void EmptyKeyBuffer();
// True when a key has reached the key buffer since it was last emptied by EmptyKeyBuffer.
bool KeyArrivedSinceEmptied();
