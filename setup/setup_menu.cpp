// The terminal menu.
#include "setup/setup_menu.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>

namespace {
// Keys come one by one and unseen while it lives; the terminal is as it was afterwards.
struct RawTerminal {
    // Saved is restored by the destructor only when Changed is set, that is, only when tcsetattr
    // succeeded. Input that is not a terminal is left alone.
    termios Saved{};
    bool Changed = false;
    RawTerminal() {
        if (tcgetattr(STDIN_FILENO, &Saved) != 0) return;
        termios raw = Saved;
        // Without ICANON each byte arrives without waiting for Enter, and without ECHO keys are
        // not printed. VMIN 1 with VTIME 0 makes a read wait for one byte.
        raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        Changed = tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0;
    }
    ~RawTerminal() {
        if (Changed) tcsetattr(STDIN_FILENO, TCSANOW, &Saved);
    }
    // A copy would restore the saved settings a second time when it ends.
    RawTerminal(const RawTerminal&) = delete;
    RawTerminal& operator=(const RawTerminal&) = delete;
};

// One byte of input; nothing at its end, or when Wait milliseconds pass (a negative Wait
// waits for ever).
std::optional<char> ReadByte(int wait) {
    pollfd in{STDIN_FILENO, POLLIN, 0};
    // A timeout (0) and a poll error (negative) both give nothing, as does a read at the end of
    // input.
    if (poll(&in, 1, wait) <= 0) return std::nullopt;
    char c = 0;
    if (read(STDIN_FILENO, &c, 1) != 1) return std::nullopt;
    return c;
}

enum class Key { Up, Down, Enter, Leave, Digit, Other, End };

// Digit is zero-based: the key '3' sets it to 2. End means the input ended.
Key ReadKey(int& digit) {
    const std::optional<char> c = ReadByte(-1);
    if (!c) return Key::End;
    if (*c == '\n' || *c == '\r') return Key::Enter;
    if (*c == 'q' || *c == 'Q') return Key::Leave;
    if (*c == 'k') return Key::Up;
    if (*c == 'j') return Key::Down;
    if (*c >= '1' && *c <= '9') {
        digit = *c - '1';
        return Key::Digit;
    }
    if (*c != 27) return Key::Other;
    // Esc alone leaves; Esc [ A and Esc [ B are the arrow keys.
    const std::optional<char> bracket = ReadByte(50);
    if (!bracket) return Key::Leave;
    const std::optional<char> code = ReadByte(50);
    if (*bracket == '[' && code && *code == 'A') return Key::Up;
    if (*bracket == '[' && code && *code == 'B') return Key::Down;
    return Key::Other;
}

// Each line is cleared (\r, then erase to its end) before it is written. The marker shows Current,
// and the numbers count from 1, matching the digit keys.
void Draw(const std::vector<std::string>& lines, size_t current) {
    for (size_t i = 0; i < lines.size(); ++i)
        std::printf("\r\x1b[K  %s %zu. %s\n", i == current ? ">" : " ", i + 1, lines[i].c_str());
    std::fflush(stdout);
}
} // namespace

// Returns the chosen index, or nothing for an empty list, q or Esc, or the end of input. An
// out-of-range Current starts at 0.
std::optional<size_t> AskChoice(const std::string& title, const std::vector<std::string>& lines,
                                size_t current) {
    if (lines.empty()) return std::nullopt;
    RawTerminal raw;
    std::printf("%s\n", title.c_str());
    if (current >= lines.size()) current = 0;
    Draw(lines, current);
    while (true) {
        int digit = 0;
        switch (ReadKey(digit)) {
        case Key::Up:
            // Up from the first line wraps to the last, and Down from the last wraps to the first.
            current = current == 0 ? lines.size() - 1 : current - 1;
            break;
        case Key::Down:
            current = (current + 1) % lines.size();
            break;
        case Key::Enter:
            return current;
        case Key::Digit:
            // Only 1 to 9 are digit keys, so later lines are reached with the arrows alone. The
            // menu is redrawn before returning so that the pick shows.
            if (static_cast<size_t>(digit) < lines.size()) {
                current = static_cast<size_t>(digit);
                std::printf("\x1b[%zuA", lines.size());
                Draw(lines, current);
                return current;
            }
            break;
        case Key::Leave:
        case Key::End:
            return std::nullopt;
        case Key::Other:
            break;
        }
        // Draw ends each line with a newline, so moving up lines.size() lines returns to the
        // menu's first line.
        std::printf("\x1b[%zuA", lines.size()); // back to the first line, to draw again
        Draw(lines, current);
    }
}
