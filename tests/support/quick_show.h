// A show whose music passes quickly: every module a row of one tick, so that every scene that
// waits for a position is over in seconds, with the default pictures and small stand-ins.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// A module of Orders orders whose patterns last 64 ticks (speed 1, tempo 250), a note on
// channel 2 at row 0 and another on channel 0 at row 32.
std::vector<uint8_t> QuickModule(int orders, int note);

// A fresh data folder called Name: quick modules, small cubes for the objects, the default
// pictures and fonts, and for the closing part a one-glyph font and a two-pixel picture.
std::filesystem::path QuickShowData(const std::string& name);
