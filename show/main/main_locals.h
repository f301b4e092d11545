// The main part's shared locals and its scenes, on "just.s3m".
#pragma once

#include <cstdint>

#include "assets/font.h"
#include "engine3d/object3d.h"
#include "show/main/main_formulas.h"
#include "sound/music.h"

// What the main part's scenes share.
struct MainLocals {
    ModuleHandle* MainModule = nullptr;            // "just.s3m"
    Object3D TroxObject, TabletObject, KnotObject; // loaded at the part's start
    PlayerInfoRecord* Info = nullptr;              // PlayerInfo as fetched by PlayerGetInfo
    uint32_t FrameTime = 0;                        // FrameCount taken once per pass
    FontRecord MainFont;                           // "qim.fnt", loaded by the greetings scene

    // The triangles.
    double SpinAngle = 0.0; // radians, once per pass
    int16_t SwayX = 0;      // the twin triangles' centre less (160, 100): within 64 across,
    int16_t SwayY = 0;      // 42 down
    uint32_t SwayStart = 0; // FrameCount when the sway began
    uint16_t BarLevel = 0;  // channel 2's volume meter this pass, 0..64

    // The greeting and the orbit dots.
    uint16_t WordRow = 0; // rows since position 20 began, wrapping before it
    double OrbitX = 0.0;  // the point that steers the orbit, within 3 of 0
    double OrbitY = 0.0;

    // The scattered words.
    uint16_t LastHalfFrame = 0; // FrameCount div 2 at the last pass
    int16_t WordChance = 0;     // rows since position 40 began, from the previous fetch

    // The two objects over the water.
    RowDirectionTable RowDirection{}; // 1 or -1 by pattern row
    int16_t LastDirection = 0;        // RowDirection at the last re-tint
    int32_t TurnPhase = 0;            // the water's angle, 1/100 radian
    uint32_t LastFrame = 0;           // FrameCount at the previous pass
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

// The set-up steps of scenes 3, 7 and 8 (their first steps; the generator's previews run them
// too).
void SetUpRipplingGreets(MainLocals& main);
void SetUpScatteredWords(MainLocals& main);
void SetUpTwoObjects(MainLocals& main);
