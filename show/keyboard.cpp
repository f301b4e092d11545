// The keyboard filter and the small key buffer the scenes test.
#include "show/keyboard.h"

#include <array>
#include <atomic>

#include "platform/platform.h"

bool AllowEscape = false;

namespace {
// A ring of waiting keys, as the BIOS kept them; one slot stays free to tell full from empty.
constexpr unsigned BufferSlots = 16;
std::array<uint8_t, BufferSlots> Keys{};
std::atomic<unsigned> Head{0}, Tail{0};
std::atomic<bool> Hooked{false};
std::atomic<bool> Arrived{false};
} // namespace

void HookKeyboard() {
    Hooked = true;
    SetKeyCallback(KeyboardFilter);
}
void UnhookKeyboard() {
    Hooked = false;
    SetKeyCallback(nullptr);
}

void KeyboardFilter(uint8_t scanCode) {
    if (!Hooked || scanCode != EscScanCode || !AllowEscape) return;
    const unsigned tail = Tail.load();
    const unsigned next = (tail + 1) % BufferSlots;
    if (next == Head.load()) return; // buffer full: the key is lost, as the BIOS would beep
    Keys[tail] = scanCode;
    Tail.store(next);
    Arrived = true;
}

bool KeyPressed() {
    return Head.load() != Tail.load();
}

uint8_t ReadKey() {
    const unsigned head = Head.load();
    if (head == Tail.load()) return 0;
    const uint8_t key = Keys[head];
    Head.store((head + 1) % BufferSlots);
    return key;
}

void EmptyKeyBuffer() {
    while (KeyPressed())
        ReadKey();
    Arrived = false;
}

bool KeyArrivedSinceEmptied() {
    return Arrived.load();
}
