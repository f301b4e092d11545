// The farewell text.
#include "program/exit_text.h"

#include "platform/platform.h"

void ShowExitText(std::ostream& out) {
    out << "Starting De-Toxification Process:\n";
    out << "De-Zembrizing" << std::flush;
    // Each dot is flushed before the 200 ms delay, so the eleven show one by one over about 2.2 s.
    for (int dot = 0; dot < 11; ++dot) {
        out << '.' << std::flush;
        Platform().Delay(200);
    }
    out << "Done.\n";
    out << "Have a nice withdrawl...\n" << std::flush;
}
