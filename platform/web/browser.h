// The page the browser build runs in, as the backends see it: the functions the page's script
// provides (platform/web/page_library.js) and the browser's clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/display_frame.h"
#include "platform/time_source.h"

extern "C" {
// Lets the browser run until Milliseconds have passed or the page has news (audio played, a
// frame painted), whichever comes first; 0 only yields (a message's turn), below 0 lets the
// browser take a whole turn (its timers, input, a paint). The show's stack is kept meanwhile.
void trox_page_wait(double milliseconds);
// Whether data file Name (as the show spells it) is whole in the page's files, or one the site
// does not list (the show then meets it missing, as ever); 0 while the page still fetches it.
int trox_page_data_file_ready(const char* name);
// Waits until the page has data file Name whole in its files. A file whose fetch fails ends the
// show on the page, and the wait never returns.
void trox_page_wait_data_file(const char* name);
// The display mode: Width x Height palette pictures, or 0 x 0 for the text console.
void trox_page_display_mode(int width, int height);
// The latest picture: Width x Height RGBA bytes at Pixels, shown at the next paint.
void trox_page_picture(const uint8_t* pixels, int width, int height);
// The overlay over the picture (Width x Height RGBA bytes), or none when Pixels is null.
void trox_page_overlay(const uint8_t* pixels, int width, int height);
// Offers Frame's RGB picture (Width x Height) as a PNG download named Name.
void trox_page_download(const uint8_t* rgb, int width, int height, const char* name);
// Where the show is, for the page and its tests (HeardSample counts the samples the output
// played).
void trox_page_status(const char* scene, uint32_t frameCount, int position, int row,
                      double showFrame, double heardSample, double droppedFrames, int paused);
// A seek runs unseen toward Caption (the scene sought, its id first); the show is in scene
// SceneId ("" between scenes), FrameCount frames into it.
void trox_page_seeking(const char* caption, const char* sceneId, uint32_t frameCount);

// The audio output: the rate its context runs at (0: the page has no audio).
int trox_page_audio_rate();
// Queues Frames stereo frames of 16-bit samples for the output.
void trox_page_audio_queue(const int16_t* stereo, int frames);
// Frames queued and not yet played, and how many the page wants queued.
int trox_page_audio_ahead();
int trox_page_audio_target();
// How many frames of audio the output takes between two reports, and its latency in frames.
int trox_page_audio_report_frames();
int trox_page_audio_latency_frames();
// Stops or restarts the output taking samples (the queue is kept).
void trox_page_audio_pause(int paused);
// Drops what is queued (a new source starts).
void trox_page_audio_clear();

// Deterministic runs: whether show frame Number is kept for the page, and keeping it (indexed
// pixels and the 256-colour DAC); the samples of a frame, kept when the page asked for them.
int trox_page_keeps_frame(double number);
void trox_page_keep_frame(double number, int width, int height, const uint8_t* pixels,
                          const uint8_t* dac);
void trox_page_keep_samples(double number, const int16_t* stereo, int frames);
}

// The data hook of the browser build: the page fetches the data files while the show plays, so
// a file the show opens before it has arrived is waited for (the page tells the visitor what it
// waits for), with the live page's clock and music held meanwhile, never read partly there.
void WaitForDataFile(const std::string& name);
// Holds the live page's clock and music while the show waits for a file (true), and lets them
// go on (false); set by the live backend while it is installed.
extern void (*HoldForDataFile)(bool hold);

// The browser's monotonic clock (performance.now), waiting through trox_page_wait.
TimeSource& BrowserTime();

// Writes Frame through its DAC as RGBA bytes into Out (Width x Height x 4 bytes).
void ToCanvasPixels(const DisplayFrame& frame, uint8_t* out);
