// The show itself: the opening, the main part and the closing, one after the other.
#include "show/run_show.h"

#include "show/closing/closing_part.h"
#include "show/keyboard.h"
#include "show/main/main_part.h"
#include "show/opening/opening_part.h"

void RunShow(ShowPart first) {
    HookKeyboard();
    if (first <= ShowPart::Opening) OpeningPart();
    if (first <= ShowPart::Main) MainPart();
    ClosingPart();
    UnhookKeyboard();
}
