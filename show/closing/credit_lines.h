// The texts of the closing part: the scrolling credits and the title page.
#pragma once

#include <array>
#include <string_view>

// The credits, one row per line, top to bottom; line n of the scroll shows row n - 1. The
// rows after the last name are empty: they keep the scroll going until the last line is gone.
inline constexpr int CreditRowCount = 61;
extern const std::array<std::string_view, CreditRowCount> CreditLines;

// The title page, top to bottom: the show's name in quotes, the copyright, the reservation.
extern const std::array<std::string_view, 3> TitleLines;
