// The closing part's arithmetic: the credits' scroll, which lines a pass draws and where, the
// picture's palette tone during the scroll, and the title page's layout.
#pragma once

#include <algorithm>
#include <cstdint>

// Credit lines are this many pixels apart and centred on this column.
inline constexpr int CreditLineSpacing = 45;
inline constexpr int CreditsCentreColumn = 530;
// The title page's lines are centred on this column.
inline constexpr int TitleCentreColumn = 320;

// The credit lines a pass draws, First to Last (line n shows credit row n - 1). None when Last
// is below First, as at ScrollPos 0..44.
struct CreditLineRange {
    uint16_t First = 1;
    uint16_t Last = 0;
};

// Line n has entered at the bottom edge once ScrollPos reaches 45 n; from ScrollPos 520 on,
// lines whose top has passed row -84 are dropped.
inline CreditLineRange CreditLinesAt(uint16_t scrollPos) {
    CreditLineRange range;
    range.Last = static_cast<uint16_t>(scrollPos / CreditLineSpacing);
    if (scrollPos >= 520)
        range.First = static_cast<uint16_t>(std::max(1, (scrollPos - 520) / CreditLineSpacing));
    return range;
}

// The screen row of credit line N's top at ScrollPos: row 480 (just below the screen) when
// ScrollPos = 45 n, one row higher per unit of ScrollPos.
inline int CreditLineTop(int line, uint16_t scrollPos) {
    return CreditLineSpacing * line + 480 - scrollPos;
}

// The left column of a text Width pixels wide centred on column Centre.
inline int CentredTextX(int centre, int width) {
    return centre - width / 2;
}

// What a credits pass does to the picture's palette: while ScrollPos is below 127 the picture
// rises out of black in grey (brightness ScrollPos div 2); from 128 to 254 its colour comes in
// at full brightness (saturation 2 (ScrollPos - 128)); at 127 and from 255 on it is left as
// it is (Set false).
struct PictureTone {
    bool Set = false;
    uint8_t Saturation = 0;
    uint8_t Brightness = 0;
};

inline PictureTone CreditsPictureTone(uint16_t scrollPos) {
    if (scrollPos < 127) return {true, 0, static_cast<uint8_t>(scrollPos / 2)};
    if (scrollPos > 127 && scrollPos < 255)
        return {true, static_cast<uint8_t>(2 * (scrollPos - 128)), 63};
    return {};
}

// The row of the top of title line Index (0..Count - 1): the lines are 45 pixels apart and
// centred as a block on the 480 rows; Rows is the font's glyph height (LastRow + 1).
inline int TitleLineTop(int index, int count, int rows) {
    const int blockHeight = CreditLineSpacing * (count - 1) + rows;
    return (480 - blockHeight) / 2 + CreditLineSpacing * index;
}
