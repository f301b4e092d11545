// The functions the show's browser build imports from its page (declared in browser.h): each
// hands over to the page's script (page/trox-page.js), given to the module as Module.page.
mergeInto(LibraryManager.library, {
  trox_page_wait: function (milliseconds) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.page.wait(milliseconds, wakeUp);
    });
  },
  trox_page_data_file_ready: function (name) {
    return Module.page.dataFileReady(UTF8ToString(name)) ? 1 : 0;
  },
  trox_page_wait_data_file: function (name) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.page.waitDataFile(UTF8ToString(name), wakeUp);
    });
  },
  trox_page_display_mode: function (width, height) {
    Module.page.displayMode(width, height);
  },
  trox_page_picture: function (pixels, width, height) {
    Module.page.picture(HEAPU8.subarray(pixels, pixels + width * height * 4), width, height);
  },
  trox_page_overlay: function (pixels, width, height) {
    Module.page.overlay(pixels ? HEAPU8.subarray(pixels, pixels + width * height * 4) : null,
                        width, height);
  },
  trox_page_download: function (rgb, width, height, name) {
    Module.page.download(HEAPU8.subarray(rgb, rgb + width * height * 3), width, height,
                         UTF8ToString(name));
  },
  trox_page_status: function (scene, frameCount, position, row, showFrame, heardSample,
                              droppedFrames, paused) {
    Module.page.status({
      scene: UTF8ToString(scene), frameCount: frameCount >>> 0, position: position, row: row,
      showFrame: showFrame, heardSample: heardSample, droppedFrames: droppedFrames,
      paused: paused !== 0
    });
  },
  trox_page_seeking: function (caption, sceneId, frameCount) {
    Module.page.seeking(UTF8ToString(caption), UTF8ToString(sceneId), frameCount >>> 0);
  },
  trox_page_audio_rate: function () {
    return Module.page.audio ? Module.page.audio.rate : 0;
  },
  trox_page_audio_queue: function (stereo, frames) {
    Module.page.audio.queue(HEAP16.subarray(stereo >> 1, (stereo >> 1) + 2 * frames));
  },
  trox_page_audio_ahead: function () {
    return Module.page.audio ? Module.page.audio.ahead() : 0;
  },
  trox_page_audio_target: function () {
    return Module.page.audio ? Module.page.audio.target() : 0;
  },
  trox_page_audio_report_frames: function () {
    return Module.page.audio ? Module.page.audio.reportFrames : 0;
  },
  trox_page_audio_latency_frames: function () {
    return Module.page.audio ? Module.page.audio.latencyFrames() : 0;
  },
  trox_page_audio_pause: function (paused) {
    if (Module.page.audio) Module.page.audio.pause(paused !== 0);
  },
  trox_page_audio_clear: function () {
    if (Module.page.audio) Module.page.audio.clear();
  },
  trox_page_keeps_frame: function (number) {
    return Module.page.keepsFrame(number) ? 1 : 0;
  },
  trox_page_keep_frame: function (number, width, height, pixels, dac) {
    Module.page.keepFrame(number, width, height,
                          HEAPU8.slice(pixels, pixels + width * height),
                          HEAPU8.slice(dac, dac + 768));
  },
  trox_page_keep_samples: function (number, stereo, frames) {
    Module.page.keepSamples(number, function () {
      return HEAP16.slice(stereo >> 1, (stereo >> 1) + 2 * frames);
    });
  },
  trox_page_audio_digest: function (digest, frames) {
    Module.page.audioDigest(digest >>> 0, frames);
  },
  trox_page_finished: function (code) {
    Module.page.finished(code);
  },
});
