// The show itself: the opening, the main part and the closing, one after the other.
#include "show/run_show.h"

#include "show/closing/closing_part.h"
#include "show/keyboard.h"
#include "show/main/main_part.h"
#include "show/opening/opening_part.h"

namespace {
struct PartEntry {
    ShowPart Part;
    void (*Run)();
};
constexpr PartEntry Parts[] = {
    {ShowPart::Opening, OpeningPart},
    {ShowPart::Main, MainPart},
    {ShowPart::Closing, ClosingPart},
};
} // namespace

void RunShow(ShowPart first) {
    HookKeyboard();
    for (const PartEntry& part : Parts) {
        if (part.Part < first) continue;
        if (part.Part > first) PassPartStart(part.Part);
        part.Run();
    }
    UnhookKeyboard();
}
