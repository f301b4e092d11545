// The show's audio output in the browser: an AudioWorklet that plays the stereo chunks the page
// queues (the music mixed ahead by the show) and reports every so many frames played, so that
// the show's frame clock follows the sound heard. It plays silence while paused or when the
// queue runs dry; frames of silence are not reported, so the clock then holds.
class TroxOutput extends AudioWorkletProcessor {
  constructor(options) {
    super();
    this.reportFrames = options.processorOptions.reportFrames;
    this.chunks = []; // Float32Array chunks, stereo interleaved
    this.read = 0; // frames of the first chunk already played
    this.paused = true;
    this.epoch = 0; // counts clears, so the page can tell reports of an old queue
    this.played = 0; // frames played since the last report
    this.underruns = 0;
    this.port.onmessage = (event) => {
      const message = event.data;
      if (message.clear) {
        // What was played of the old queue still counts for the clock.
        if (this.played > 0) this.port.postMessage({ played: this.played, epoch: this.epoch, underruns: this.underruns });
        this.chunks = [];
        this.read = 0;
        this.played = 0;
        this.epoch = message.epoch;
      }
      if (message.chunk) this.chunks.push(message.chunk);
      if ('paused' in message) this.paused = message.paused;
    };
  }

  process(inputs, outputs) {
    const left = outputs[0][0];
    const right = outputs[0][1] || left;
    const frames = left.length;
    let done = 0;
    while (!this.paused && done < frames && this.chunks.length > 0) {
      const chunk = this.chunks[0];
      const available = chunk.length / 2 - this.read;
      const take = Math.min(available, frames - done);
      for (let i = 0; i < take; ++i) {
        left[done + i] = chunk[2 * (this.read + i)];
        right[done + i] = chunk[2 * (this.read + i) + 1];
      }
      done += take;
      this.read += take;
      if (this.read * 2 >= chunk.length) {
        this.chunks.shift();
        this.read = 0;
      }
    }
    if (!this.paused && done < frames) this.underruns += 1;
    left.fill(0, done);
    if (right !== left) right.fill(0, done);
    this.played += done;
    if (this.played >= this.reportFrames) {
      this.port.postMessage({ played: this.played, epoch: this.epoch, underruns: this.underruns });
      this.played = 0;
    }
    return true;
  }
}

registerProcessor('trox-output', TroxOutput);
