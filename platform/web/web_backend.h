// The browser's backends: the live page (a canvas, Web Audio through an AudioWorklet, a frame
// clock that follows the audio heard) and the deterministic one the page's tests and benchmark
// run (every frame 1/70 s of the music, as offline, with chosen frames and samples kept for
// the page).
#pragma once

#include <cstdint>
#include <memory>

#include "platform/platform.h"

// The live page. Its own keys (the page hands them over through trox_web_window_key): F1 the
// overlay, P or Pause to pause, F12 the frame shown as a PNG download.
std::unique_ptr<PlatformBackend> MakeWebLiveBackend();
// The deterministic page: as fast as the browser runs it, repeatable bit for bit; it ends the
// show after MaxFrames frames (0 never).
std::unique_ptr<PlatformBackend> MakeWebExactBackend(uint64_t maxFrames);
