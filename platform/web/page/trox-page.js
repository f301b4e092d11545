// The show's page: loads the program (trox.js, trox.wasm) and the data set, waits for a click
// or a key (browsers allow sound only after one), then runs the show with its picture on the
// canvas and its sound through an AudioWorklet. The address chooses the run:
//   ?b                the show's /B (Esc skips ahead to the next part)
//   ?scene=main.5     start at a scene (the show runs unseen and exact up to it)
//   ?until=main.8     end after a scene
//   ?offline          deterministic: no sound, every frame 1/70 s of the music, as fast as the
//                     browser goes; &keep=F1,F2,... keeps those frames (palette indices and
//                     DAC) and &samples=A-B the samples of frames A to B for the page's tests;
//                     &frames=N ends after N frames.
// window.trox tells the page's state to tests and benchmarks.
'use strict';

(function () {
  const params = new URLSearchParams(location.search);
  const offline = params.has('offline');
  const stage = document.getElementById('stage');
  const picture = document.getElementById('picture');
  const overlayCanvas = document.getElementById('overlay');
  const consoleText = document.getElementById('console');
  const start = document.getElementById('start');
  const startNote = document.getElementById('start-note');
  const failure = document.getElementById('failure');
  const pictureContext = picture.getContext('2d');
  const overlayContext = overlayCanvas.getContext('2d');

  // What tests and benchmarks read.
  const trox = window.trox = {
    mode: offline ? 'offline' : 'live', loaded: false, started: false, done: false,
    exitCode: null, status: null, stdout: [], stderr: [], missingFiles: [],
    frames: new Map(), samples: new Map(), audioDigest: null, audioFrames: 0,
    startedAt: 0, finishedAt: 0, screenshots: [], audio: null, underruns: 0,
  };

  // Numbers in the address: a list of frames, and a range A-B.
  function frameList(text) {
    const frames = new Set();
    for (const part of (text || '').split(',')) if (/^\d+$/.test(part)) frames.add(Number(part));
    return frames;
  }
  const keptFrames = frameList(params.get('keep'));
  const sampleRange = /^(\d+)-(\d+)$/.exec(params.get('samples') || '');

  // The command line the show runs with.
  function commandLine() {
    const args = [];
    if (params.has('b')) args.push('/B');
    args.push('--data', '/data');
    if (offline) args.push('--offline');
    if (offline && /^\d+$/.test(params.get('frames') || '')) args.push('--max-frames', params.get('frames'));
    for (const name of ['scene', 'until']) {
      if (params.has(name)) args.push('--' + name, params.get(name));
    }
    return args;
  }

  function showFailure(text) {
    failure.textContent = text;
    failure.hidden = false;
    start.hidden = true;
  }

  // --- The picture: the latest frame the show handed over, painted at the display's rate.
  let image = null;
  let pictureDirty = false;
  function paint() {
    if (pictureDirty && image) {
      pictureContext.putImageData(image, 0, 0);
      pictureDirty = false;
    }
    wake();
    requestAnimationFrame(paint);
  }

  function placeOverlay() {
    const box = picture.getBoundingClientRect();
    const stageBox = stage.getBoundingClientRect();
    // One overlay pixel for every 360 rows of the picture, at least one, as the window does.
    const scale = Math.max(1, Math.floor(box.height / 360));
    overlayCanvas.style.left = (box.left - stageBox.left + 4 * scale) + 'px';
    overlayCanvas.style.top = (box.top - stageBox.top + 4 * scale) + 'px';
    overlayCanvas.style.width = overlayCanvas.width * scale + 'px';
    overlayCanvas.style.height = overlayCanvas.height * scale + 'px';
  }
  window.addEventListener('resize', placeOverlay);

  // --- The show's waits: the page runs until the time passes or there is news.
  let wakeUp = null;
  let timer = 0;
  const yieldChannel = new MessageChannel();
  yieldChannel.port1.onmessage = () => wake();
  function wake() {
    if (!wakeUp) return;
    const resume = wakeUp;
    wakeUp = null;
    clearTimeout(timer);
    resume();
  }

  // --- The sound: chunks of the music go to the worklet, which tells what it played.
  class AudioOutput {
    constructor(context, node) {
      this.context = context;
      this.node = node;
      this.rate = context.sampleRate;
      this.reportFrames = 512;
      this.queued = 0;
      this.played = 0; // of what is queued now
      this.playedTotal = 0;
      this.epoch = 0;
      node.port.onmessage = (event) => this.report(event.data);
    }
    queue(stereo) {
      const chunk = new Float32Array(stereo.length);
      for (let i = 0; i < stereo.length; ++i) chunk[i] = stereo[i] / 32768;
      // A drop travels with the first chunk after it, so the worklet never runs dry between.
      this.node.port.postMessage({ chunk, clear: this.clearing, epoch: this.epoch }, [chunk.buffer]);
      this.clearing = false;
      this.queued += stereo.length / 2;
    }
    ahead() { return this.queued - this.played; }
    // How much music to keep queued: well over any pass or pause of a busy page while it is
    // seen, a second in a tab in the background, where the browser runs the page less promptly.
    target() { return document.hidden ? this.rate : 16384; }
    latencyFrames() {
      const seconds = (this.context.baseLatency || 0) + (this.context.outputLatency || 0);
      return Math.round(seconds * this.rate) + 128;
    }
    pause(paused) {
      this.node.port.postMessage({ paused, clear: this.clearing, epoch: this.epoch });
      this.clearing = false;
    }
    clear() {
      this.epoch += 1;
      this.clearing = true;
      this.queued = 0;
      this.played = 0;
    }
    report(message) {
      trox.underruns = message.underruns;
      const stale = message.epoch !== this.epoch;
      if (!stale) this.played += message.played;
      this.playedTotal += message.played;
      // The show's clock moves on and the queue is topped up, even in a tab in the background,
      // where the browser holds back animation frames and timers but not these messages.
      if (module) module._trox_web_audio_played(message.played, stale ? 1 : 0);
      wake();
    }
  }

  async function openAudio() {
    try {
      const context = new AudioContext({ sampleRate: 44100, latencyHint: 'interactive' });
      await context.audioWorklet.addModule('trox-audio.js');
      const node = new AudioWorkletNode(context, 'trox-output', {
        numberOfInputs: 0, outputChannelCount: [2], processorOptions: { reportFrames: 512 },
      });
      node.connect(context.destination);
      await context.resume();
      return new AudioOutput(context, node);
    } catch (error) {
      trox.stderr.push('trox: no audio output (' + error + '); the show plays in silence');
      return null;
    }
  }

  // --- What the program calls (platform/web/page_library.js).
  const page = {
    audio: null,
    wait(milliseconds, resume) {
      wakeUp = resume;
      if (milliseconds <= 0) yieldChannel.port2.postMessage(0);
      else timer = setTimeout(wake, milliseconds);
    },
    displayMode(width, height) {
      const text = width === 0 || height === 0;
      picture.hidden = text;
      consoleText.hidden = !text;
      if (text) overlayCanvas.hidden = true;
    },
    picture(rgba, width, height) {
      if (!image || image.width !== width || image.height !== height) {
        picture.width = width;
        picture.height = height;
        image = new ImageData(width, height);
      }
      image.data.set(rgba);
      pictureDirty = true;
    },
    overlay(rgba, width, height) {
      if (!rgba) {
        overlayCanvas.hidden = true;
        return;
      }
      if (overlayCanvas.width !== width || overlayCanvas.height !== height) {
        overlayCanvas.width = width;
        overlayCanvas.height = height;
      }
      const panel = new ImageData(width, height);
      panel.data.set(rgba);
      overlayContext.putImageData(panel, 0, 0);
      overlayCanvas.hidden = false;
      placeOverlay();
    },
    download(rgb, width, height, name) {
      const canvas = document.createElement('canvas');
      canvas.width = width;
      canvas.height = height;
      const shot = new ImageData(width, height);
      for (let i = 0, j = 0; i < rgb.length; i += 3, j += 4) {
        shot.data[j] = rgb[i];
        shot.data[j + 1] = rgb[i + 1];
        shot.data[j + 2] = rgb[i + 2];
        shot.data[j + 3] = 255;
      }
      canvas.getContext('2d').putImageData(shot, 0, 0);
      canvas.toBlob((blob) => {
        const link = document.createElement('a');
        link.href = URL.createObjectURL(blob);
        link.download = name;
        link.click();
        setTimeout(() => URL.revokeObjectURL(link.href), 10000);
        trox.screenshots.push(name);
      }, 'image/png');
    },
    status(status) { trox.status = status; },
    keepsFrame(number) { return keptFrames.has(number); },
    keepFrame(number, width, height, pixels, dac) {
      trox.frames.set(number, { width, height, pixels, dac });
    },
    keepSamples(number, take) {
      if (sampleRange && number >= Number(sampleRange[1]) && number <= Number(sampleRange[2]))
        trox.samples.set(number, take());
    },
    audioDigest(digest, frames) {
      trox.audioDigest = digest;
      trox.audioFrames = frames;
    },
    finished(code) {
      trox.done = true;
      trox.exitCode = code;
      trox.finishedAt = performance.now();
      if (page.audio) page.audio.pause(true);
      if (code !== 0) {
        let text = 'The show stopped.\n\n' + trox.stdout.concat(trox.stderr).join('\n');
        if (trox.missingFiles.length > 0)
          text += '\n\nThese data files could not be loaded: ' + trox.missingFiles.join(', ');
        showFailure(text);
      }
    },
  };

  // --- Keys: the page's own (full screen, and the window's F1, P, F12) never reach the show;
  // the others go to its keyboard filter as make and break codes.
  const windowKeys = { F1: 1, p: 2, P: 2, Pause: 2, F12: 3 };
  function keyDown(event) {
    if (!trox.started) return;
    if (((event.key === 'f' || event.key === 'F') && !event.ctrlKey && !event.metaKey &&
         !event.altKey) || (event.key === 'Enter' && event.altKey)) {
      if (!event.repeat) toggleFullscreen();
    } else if (event.key in windowKeys && !event.ctrlKey && !event.metaKey && !event.altKey) {
      if (!event.repeat && module) module._trox_web_window_key(windowKeys[event.key]);
    } else if (event.key === 'Escape') {
      if (!event.repeat && module) module._trox_web_key(0x01);
    } else if (module) {
      module._trox_web_key(0x02);
    }
    event.preventDefault();
    wake();
  }
  function keyUp(event) {
    if (!trox.started || !module) return;
    const own = event.key in windowKeys || event.key === 'f' || event.key === 'F' ||
                (event.key === 'Enter' && event.altKey);
    if (!own) module._trox_web_key(event.key === 'Escape' ? 0x81 : 0x82);
    event.preventDefault();
  }
  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else stage.requestFullscreen().catch(() => {});
  }
  window.addEventListener('keydown', keyDown);
  window.addEventListener('keyup', keyUp);
  stage.addEventListener('dblclick', () => { if (trox.started) toggleFullscreen(); });
  document.addEventListener('fullscreenchange', placeOverlay);

  // --- Loading: the program and every file of the data set (data/index.txt lists them).
  let module = null;
  const dataFiles = new Map();
  async function loadData() {
    const index = await fetch('data/index.txt');
    if (!index.ok) throw new Error('data/index.txt could not be loaded (' + index.status + ')');
    const names = (await index.text()).split('\n').map((line) => line.trim())
      .filter((name) => /^[A-Za-z0-9._-]+$/.test(name) && name !== 'index.txt');
    await Promise.all(names.map(async (name) => {
      try {
        const response = await fetch('data/' + encodeURIComponent(name));
        if (!response.ok) throw new Error(String(response.status));
        dataFiles.set(name, new Uint8Array(await response.arrayBuffer()));
      } catch (error) {
        // The show itself tells what it misses, as it would with the file gone from its folder.
        trox.missingFiles.push('data/' + name + ' (' + error.message + ')');
      }
    }));
  }

  async function load() {
    try {
      const [instance] = await Promise.all([
        createTrox({
          page,
          print: (line) => { trox.stdout.push(line); consoleText.textContent += line + '\n'; },
          printErr: (line) => { trox.stderr.push(line); console.warn(line); },
        }),
        loadData(),
      ]);
      module = instance;
    } catch (error) {
      showFailure('The show could not be loaded: ' + (error && error.message ? error.message : error));
      return false;
    }
    module.FS.mkdir('/data');
    for (const [name, bytes] of dataFiles) module.FS.writeFile('/data/' + name, bytes);
    trox.loaded = true;
    return true;
  }

  async function run() {
    trox.started = true;
    start.hidden = true;
    if (!offline) {
      page.audio = trox.audio = await openAudio();
    }
    trox.startedAt = performance.now();
    requestAnimationFrame(paint);
    module.callMain(commandLine());
  }

  load().then((ready) => {
    if (!ready) return;
    if (offline) {
      run();
      return;
    }
    startNote.textContent = 'Click or press a key to start';
    const begin = (event) => {
      if (trox.started) return;
      event.preventDefault();
      event.stopImmediatePropagation(); // the key that starts the show is not the show's
      start.removeEventListener('click', begin);
      window.removeEventListener('keydown', begin, true);
      run();
    };
    start.addEventListener('click', begin);
    window.addEventListener('keydown', begin, true);
  });
})();
