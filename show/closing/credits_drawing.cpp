// The closing part's text on the 640 x 480 screen.
#include "show/closing/credits_drawing.h"

#include <algorithm>

#include "assets/vesa_text.h"
#include "show/closing/closing_formulas.h"
#include "show/closing/credit_lines.h"

void DrawCreditLines(uint16_t scrollPos, const FontRecord& font) {
    const CreditLineRange range = CreditLinesAt(scrollPos);
    // The scroll ends before ScrollPos reaches the line past the table; the bound only keeps
    // a scroll position beyond the end from reading past it.
    const int last = std::min<int>(range.Last, CreditRowCount);
    for (int n = range.First; n <= last; ++n) {
        const std::string_view text = CreditLines[static_cast<size_t>(n - 1)];
        const int x = CentredTextX(CreditsCentreColumn, TextWidth(text, font));
        // Clipped, unlike the old unclipped call: lines cross the top and bottom edges as they
        // scroll, and a line wider than the column would run on into the next screen row.
        VesaDrawTextRows(static_cast<int16_t>(x), static_cast<int16_t>(CreditLineTop(n, scrollPos)),
                         text, font, true);
    }
}

void DrawTitleLines(const FontRecord& font) {
    const int count = static_cast<int>(TitleLines.size());
    for (int i = 0; i < count; ++i) {
        const std::string_view text = TitleLines[static_cast<size_t>(i)];
        const int x = CentredTextX(TitleCentreColumn, TextWidth(text, font));
        const int top = TitleLineTop(i, count, font.LastRow + 1);
        VesaDrawText(static_cast<int16_t>(x), static_cast<int16_t>(top), text, font, true);
    }
}
