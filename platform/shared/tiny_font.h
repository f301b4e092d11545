// A tiny bitmap font (5 x 7 pixels, capitals, digits and a little punctuation) and the small
// ARGB canvas it draws on: what the window's overlay writes its text with.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// Width x Height pixels of 0xAARRGGBB, rows top down.
struct Canvas {
    int Width = 0;
    int Height = 0;
    std::vector<uint32_t> Pixels;
};

inline constexpr int GlyphWidth = 5, GlyphHeight = 7;
inline constexpr int GlyphAdvance = GlyphWidth + 1; // a column of space between letters

// Makes Canvas Width x Height, every pixel Colour.
void ResetCanvas(Canvas& canvas, int width, int height, uint32_t colour);
// Fills a rectangle, clipped to the canvas.
void FillRect(Canvas& canvas, int x, int y, int width, int height, uint32_t colour);
// Draws Text with its top left corner at (X, Y), clipped to the canvas. Small letters are drawn
// as capitals; a character the font lacks is drawn as "?". Returns the width drawn.
int DrawText(Canvas& canvas, int x, int y, std::string_view text, uint32_t colour);
// The width Text takes.
int TextWidth(std::string_view text);
