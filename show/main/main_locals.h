// The main part's shared locals and its scenes, on "just.s3m".
#pragma once

#include <cstdint>

#include "assets/font.h"
#include "sound/music.h"

// What the main part's scenes share.
struct MainLocals {
    PlayerInfoRecord* Info = nullptr; // PlayerInfo as fetched by PlayerGetInfo
    uint32_t FrameTime = 0;           // FrameCount taken once per pass
    FontRecord MainFont;              // "qim.fnt", loaded by the greetings scene
};

// The scenes, in the order they run (triangle_scenes, greets_dots_scenes, cross_knot_scenes,
// words_objects_scenes).
void SpinningTriangle(MainLocals& main);
void TwinTriangles(MainLocals& main);
void RipplingGreets(MainLocals& main);
void OrbitDotCloud(MainLocals& main);
void WavyCross(MainLocals& main);
void Knot(MainLocals& main);
void ScatteredWords(MainLocals& main);
void TwoObjects(MainLocals& main);
