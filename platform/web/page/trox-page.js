// The show's page: loads the program (trox.js, trox.wasm) and the data its first scene needs
// with its progress shown (the rest comes while the show plays), checks the address and the
// site before it offers to start, waits for a click or a key (browsers allow sound only after
// one; one given while loading is kept), then runs the show
// with its picture on the canvas and its sound through an AudioWorklet. The address chooses the
// run (trox-address.js reads it):
//   ?b                the show's /B (Esc skips ahead to the next part)
//   ?scene=main.5     start at a scene (the show runs unseen and exact up to it)
//   ?until=main.8     end after a scene
//   ?loop             the show again when it ends
//   ?offline          deterministic: no sound, every frame 1/70 s of the music, as fast as the
//                     browser goes; &keep=F1,F2,... keeps those frames (palette indices and
//                     DAC) and &samples=A-B the samples of frames A to B for the page's tests;
//                     &frames=N ends after N frames.
// window.trox tells the page's state to tests and benchmarks.
'use strict';

(function () {
  const stage = document.getElementById('stage');
  const picture = document.getElementById('picture');
  const overlayCanvas = document.getElementById('overlay');
  const consoleText = document.getElementById('console');
  const start = document.getElementById('start');
  const startNote = document.getElementById('start-note');
  const loadingBar = document.getElementById('loading');
  const failure = document.getElementById('failure');
  const notice = document.getElementById('notice');
  const seekingBox = document.getElementById('seeking');
  const seekingText = document.getElementById('seeking-text');
  const seekingBar = document.getElementById('seeking-bar');
  const waitingBox = document.getElementById('waiting');
  const waitingText = document.getElementById('waiting-text');
  const waitingBar = document.getElementById('waiting-bar');
  const pictureContext = picture.getContext('2d');
  const overlayContext = overlayCanvas.getContext('2d');
  const offline = new URLSearchParams(location.search).has('offline');
  const controls = document.getElementById('controls');
  const playButton = document.getElementById('play');
  const timeline = document.getElementById('timeline');
  const elapsed = document.getElementById('elapsed');
  const clock = document.getElementById('clock');
  const muteButton = document.getElementById('mute');
  const volume = document.getElementById('volume');
  const help = document.getElementById('help');

  // What tests and benchmarks read.
  const trox = window.trox = {
    mode: offline ? 'offline' : 'live', loaded: false, started: false, done: false,
    exitCode: null, status: null, stdout: [], stderr: [], missingFiles: [], failure: null,
    frames: new Map(), samples: new Map(), audioDigest: null, audioFrames: 0,
    startedAt: 0, finishedAt: 0, screenshots: [], audio: null, underruns: 0, silent: false,
    loadedBytes: 0, totalBytes: 0, seeking: null, scenes: null, seeks: [], landings: [],
    waiting: null, fileWaits: [], firstPictureAt: 0,
  };
  let run = null; // the run the address asks for (trox-address.js)

  // The failure box: the reason first, then what the show said; it scrolls in any window.
  function showFailure(reason, detail) {
    trox.failure = reason;
    failure.textContent = '';
    const heading = document.createElement('p');
    heading.className = 'reason';
    heading.textContent = reason;
    failure.appendChild(heading);
    if (detail) {
      const more = document.createElement('pre');
      more.textContent = detail;
      failure.appendChild(more);
    }
    failure.hidden = false;
    start.hidden = true;
    seekingBox.hidden = true;
    failure.scrollTop = 0;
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

  // --- The sound: chunks of the music go to the worklet, which tells what it played. While the
  // audio context does not run (no output device, a browser that holds it back; headless
  // Firefox never starts one), the page takes the chunks itself at its own clock's pace and the
  // show plays in silence; once the context's clock moves, what is queued goes to the worklet
  // and is heard from there on.
  class AudioOutput {
    constructor(context, node) {
      this.context = context;
      this.node = node;
      this.rate = context ? context.sampleRate : 44100;
      this.reportFrames = 512;
      this.queued = 0;
      this.played = 0; // of what is queued now
      this.playedTotal = 0;
      this.epoch = 0;
      this.paused = true;
      this.live = false; // the worklet plays; else the page's clock takes the queue
      this.held = []; // while silent: the chunks queued, the first one partly taken
      this.read = 0; // frames of the first held chunk taken
      this.since = performance.now(); // the page's clock: taken since then
      this.taken = 0;
      this.contextTime = context ? context.currentTime : 0;
      this.heldReports = []; // reported while the show waits for a data file
      if (node) node.port.onmessage = (event) => this.report(event.data);
      this.timer = setInterval(() => this.tick(), 10);
    }
    queue(stereo) {
      const chunk = new Float32Array(stereo.length);
      for (let i = 0; i < stereo.length; ++i) chunk[i] = stereo[i] / 32768;
      this.queued += stereo.length / 2;
      if (!this.live) {
        this.held.push(chunk);
        return;
      }
      // A drop travels with the first chunk after it, so the worklet never runs dry between.
      this.node.port.postMessage({ chunk, clear: this.clearing, epoch: this.epoch }, [chunk.buffer]);
      this.clearing = false;
    }
    ahead() { return this.queued - this.played; }
    // How much music to keep queued: well over any pass or pause of a busy page while it is
    // seen, a second in a tab in the background, where the browser runs the page less promptly.
    target() { return document.hidden ? this.rate : 16384; }
    latencyFrames() {
      if (!this.live) return 128;
      const seconds = (this.context.baseLatency || 0) + (this.context.outputLatency || 0);
      return Math.round(seconds * this.rate) + 128;
    }
    pause(paused) {
      if (paused !== this.paused && !paused) this.restartClock();
      this.paused = paused;
      if (!this.live) return;
      this.node.port.postMessage({ paused, clear: this.clearing, epoch: this.epoch });
      this.clearing = false;
    }
    clear() {
      this.epoch += 1;
      this.clearing = true;
      this.queued = 0;
      this.played = 0;
      this.held = [];
      this.read = 0;
    }
    restartClock() {
      this.since = performance.now();
      this.taken = 0;
    }
    // Whether the context's clock moves now.
    contextRuns() {
      if (!this.context || !this.node || this.context.state !== 'running') return false;
      const now = this.context.currentTime;
      const moved = now > this.contextTime;
      this.contextTime = now;
      return moved;
    }
    // The page's clock takes what is due of the held chunks, as the worklet would play it; the
    // sound starts as soon as the context comes to life.
    tick() {
      if (this.live) return;
      if (this.contextRuns()) {
        this.goLive();
        return;
      }
      if (this.paused) return;
      const due = Math.floor((performance.now() - this.since) * this.rate / 1000) - this.taken;
      let take = 0;
      while (take < due && this.held.length > 0) {
        const available = this.held[0].length / 2 - this.read;
        const part = Math.min(available, due - take);
        take += part;
        this.read += part;
        if (this.read * 2 >= this.held[0].length) {
          this.held.shift();
          this.read = 0;
        }
      }
      // Run dry, the clock holds, as the worklet's does.
      if (take < due) this.restartClock();
      else this.taken += take;
      if (take > 0) this.report({ played: take, epoch: this.epoch, underruns: trox.underruns });
    }
    goLive() {
      this.live = true;
      this.node.port.postMessage({ clear: true, epoch: this.epoch, paused: this.paused });
      this.clearing = false;
      this.held.forEach((chunk, i) => {
        const rest = i === 0 ? chunk.slice(2 * this.read) : chunk;
        this.node.port.postMessage({ chunk: rest, epoch: this.epoch }, [rest.buffer]);
      });
      this.held = [];
      this.read = 0;
      trox.silent = false;
      tell('');
    }
    close() {
      clearInterval(this.timer);
      if (this.context) this.context.close().catch(() => {});
    }
    report(message) {
      trox.underruns = message.underruns;
      const stale = message.epoch !== this.epoch;
      if (!stale) this.played += message.played;
      this.playedTotal += message.played;
      // The show's clock moves on and the queue is topped up, even in a tab in the background,
      // where the browser holds back animation frames and timers but not these messages. While
      // the show waits for a data file (in the middle of a scene), it hears of it afterwards.
      if (fileWait) this.heldReports.push([message.played, stale ? 1 : 0]);
      else if (module) module._trox_web_audio_played(message.played, stale ? 1 : 0);
      wake();
    }
    deliverHeld() {
      if (fileWait || !module) return;
      for (const [played, stale] of this.heldReports.splice(0)) module._trox_web_audio_played(played, stale);
      wake();
    }
  }

  // The audio context and its worklet are made while the page loads (a browser may take a
  // while to open its output, better spent then than after the click), suspended until the
  // click or key that starts the show resumes them, as browsers ask.
  function makeAudioContext() {
    try {
      const context = new AudioContext({ sampleRate: 44100, latencyHint: 'interactive' });
      const worklet = Promise.race([context.audioWorklet.addModule('trox-audio.js'), delay(5000)
        .then(() => { throw new Error('the audio worklet did not load'); })]);
      worklet.catch(() => {});
      return { context, worklet };
    } catch (error) {
      trox.stderr.push('trox: no audio output (' + error + ')');
      return null;
    }
  }
  let madeAudio = null;

  // The audio output, at the click that starts the show; if the context's clock does not move
  // within half a second the show starts in silence.
  async function openAudio() {
    const made = madeAudio || makeAudioContext();
    madeAudio = null;
    let context = made ? made.context : null;
    let node = null;
    if (context) context.resume().catch(() => {});
    try {
      if (!made) throw new Error('the browser has no AudioContext');
      await made.worklet;
      node = new AudioWorkletNode(context, 'trox-output', {
        numberOfInputs: 0, outputChannelCount: [2], processorOptions: { reportFrames: 512 },
      });
      // The volume and mute of the page's controls.
      gain = context.createGain();
      node.connect(gain);
      gain.connect(context.destination);
      applyVolume();
    } catch (error) {
      trox.stderr.push('trox: no audio output (' + error + ')');
    }
    const output = new AudioOutput(context, node);
    for (let i = 0; i < 10 && !output.live; ++i) {
      await delay(50);
      if (output.contextRuns()) output.live = true;
    }
    if (!output.live) {
      trox.silent = true;
      tell(silentText);
    }
    return output;
  }
  function delay(milliseconds) {
    return new Promise((resolve) => setTimeout(resolve, milliseconds));
  }
  const silentText = 'No sound: the browser has not started its audio output. The show plays ' +
                     'silently, and its sound starts as soon as the browser allows it.';
  // One line over the picture ('' hides it).
  function tell(text) {
    notice.textContent = text;
    notice.hidden = text === '';
  }

  // --- What the program calls (platform/web/page_library.js).
  const page = {
    audio: null,
    wait(milliseconds, resume) {
      if (halted) return; // the show stops here
      wakeUp = resume;
      if (milliseconds < 0) {
        // A whole turn of the browser: timers, input and a paint run before the show goes on.
        wakeUp = null;
        setTimeout(resume, 0);
      } else if (milliseconds === 0) {
        yieldChannel.port2.postMessage(0);
      } else {
        timer = setTimeout(wake, milliseconds);
      }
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
      if (!trox.firstPictureAt) trox.firstPictureAt = performance.now();
      if (trox.seeking) {
        // The first picture after a seek, for the page's tests.
        trox.landingPicture = { width, height, rgba: rgba.slice() };
        endSeeking();
      }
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
    // The show runs unseen toward a scene: what is sought, and how far it has come, by the
    // scene list's times.
    seeking(caption, sceneId, frameCount) {
      const scenes = trox.scenes || [];
      const target = scenes.findIndex((s) => s.id === caption.split(' ')[0]);
      const here = scenes.findIndex((s) => s.id === sceneId);
      let done = 0;
      if (target > 0 && here >= 0) {
        const at = scenes[here].start + Math.min(frameCount, scenes[here].length);
        done = Math.min(1, at / scenes[target].start);
      }
      if (trox.seeking && trox.seeking.caption === caption) done = Math.max(done, trox.seeking.done);
      if (!trox.seeking || trox.seeking.caption !== caption) trox.seeks.push(caption);
      trox.seeking = { caption, done };
      seekingText.textContent = 'Going to ' + caption.replace(/\s+/, ' · ') + '…';
      seekingBar.value = done;
      seekingBox.hidden = false;
      stage.classList.add('dimmed');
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
    status(status) {
      trox.status = status;
      updateControls();
      if (landing) trox.landings.push({ scene: status.scene, showFrame: status.showFrame });
      landing = false;
    },
    keepsFrame(number) { return run.keep.has(number); },
    keepFrame(number, width, height, pixels, dac) {
      trox.frames.set(number, { width, height, pixels, dac });
    },
    keepSamples(number, take) {
      if (run.samples && number >= run.samples[0] && number <= run.samples[1])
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
      if (page.audio) {
        page.audio.pause(true);
        page.audio.close();
      }
      endSeeking();
      controls.hidden = true;
      stage.classList.remove('still');
      holdWakeLock(false);
      // What the show said, less the page's own bookkeeping.
      const said = trox.stdout.concat(trox.stderr.filter((line) => !/display frames dropped/.test(line)))
        .join('\n').trim();
      if (code !== 0) {
        showFailure('The show stopped with an error (exit code ' + code + ').', said);
      } else if (trox.stdout.some((line) => /RUN SETUP FIRST/.test(line))) {
        showFailure('The show did not start: its site has no sound settings (data/trox.cfg). ' +
                    'Whoever runs the site must add the data set’s trox.cfg.', said);
      } else if (!offline) {
        offerAgain();
      }
    },
  };

  // The end: the show again on a click or a key.
  function offerAgain() {
    startNote.textContent = 'The show is over. Click or press a key to see it again.';
    loadingBar.hidden = true;
    start.classList.add('over');
    start.hidden = false;
    trox.started = false;
  }

  let landing = false; // the next status is the first frame shown after a seek
  function endSeeking() {
    if (trox.seeking) landing = true;
    trox.seeking = null;
    seekingBox.hidden = true;
    stage.classList.remove('dimmed');
  }

  // --- Keys. The page takes only the keys the show or the page uses: its own (full screen; the
  // window's F1, P, F12, [ ], the chapter keys), which never reach the show, and Esc, which goes
  // to the show's keyboard filter as make and break codes (it ends a scene under ?b; the browser
  // still leaves full screen on it). No other key reaches the show, as none reaches it natively;
  // a key with Ctrl, Alt or Meta (but Alt+Enter), Tab and the other function keys stay the
  // browser's (reload, find, zoom, history, focus, full screen).
  const windowKeys = {
    F1: 1, p: 2, P: 2, Pause: 2, F12: 3, '[': 4, ']': 5,
    PageDown: 6, ArrowRight: 6, PageUp: 7, ArrowLeft: 7, Home: 8,
  };
  function browsersKey(event) {
    if (event.key === 'Enter' && event.altKey && !event.ctrlKey && !event.metaKey) return false;
    return event.ctrlKey || event.metaKey || event.altKey || event.key === 'Tab' ||
           (/^F\d+$/.test(event.key) && !(event.key in windowKeys));
  }
  function keyDown(event) {
    if (!trox.started || trox.done || browsersKey(event) || !module || fileWait) return;
    if (event.key === 'f' || event.key === 'F' || event.key === 'Enter') {
      if (event.key === 'Enter' && !event.altKey) return;
      if (!event.repeat) toggleFullscreen();
    } else if (event.key in windowKeys) {
      const steps = event.key === '[' || event.key === ']';
      if (!event.repeat || steps) module._trox_web_window_key(windowKeys[event.key]);
    } else if (event.key === '?' || event.key === 'h' || event.key === 'H') {
      if (!event.repeat) help.hidden = !help.hidden;
    } else if (event.key === 'Escape') {
      if (!help.hidden) help.hidden = true;
      if (!event.repeat) module._trox_web_key(0x01);
      wake();
      return;
    } else {
      return;
    }
    event.preventDefault();
    wake();
  }
  function keyUp(event) {
    if (trox.started && module && !fileWait && event.key === 'Escape') module._trox_web_key(0x81);
  }
  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else if (stage.requestFullscreen) {
      // A phone keeps the picture on its side while full screen.
      stage.requestFullscreen().then(() => {
        if (matchMedia('(pointer: coarse)').matches && screen.orientation && screen.orientation.lock)
          screen.orientation.lock('landscape').catch(() => {});
      }).catch(() => {});
    }
  }
  window.addEventListener('keydown', keyDown);
  window.addEventListener('keyup', keyUp);
  stage.addEventListener('dblclick', () => { if (trox.started) toggleFullscreen(); });
  document.addEventListener('fullscreenchange', placeOverlay);

  // --- The viewer's controls: a bar that comes with the mouse or a tap and goes after a few
  // seconds of stillness (the cursor with it in full screen): play and pause, the show's
  // timeline with its scenes as chapter marks, sound off and volume, a link to the moment
  // shown, help and full screen. A swipe on a touch screen is a chapter key.
  let gain = null;
  const settings = { volume: 1, muted: false };
  try {
    Object.assign(settings, JSON.parse(localStorage.getItem('trox-sound') || '{}'));
  } catch (error) { /* the defaults */ }
  volume.value = settings.volume;
  function applyVolume() {
    muteButton.classList.toggle('muted', settings.muted || settings.volume === 0);
    muteButton.title = settings.muted ? 'Sound on' : 'Sound off';
    muteButton.setAttribute('aria-label', muteButton.title);
    if (gain) gain.gain.value = settings.muted ? 0 : settings.volume;
    try { localStorage.setItem('trox-sound', JSON.stringify(settings)); } catch (error) { /* kept for this visit */ }
  }
  applyVolume();
  muteButton.addEventListener('click', () => { settings.muted = !settings.muted; applyVolume(); });
  volume.addEventListener('input', () => {
    settings.volume = Number(volume.value);
    settings.muted = false;
    applyVolume();
  });

  let stillTimer = 0;
  function showControls() {
    if (!trox.started || trox.done || offline) return;
    controls.hidden = false;
    stage.classList.remove('still');
    clearTimeout(stillTimer);
    stillTimer = setTimeout(() => {
      if (controls.matches(':hover') || controls.querySelector(':focus-visible') || !help.hidden) return showControls();
      controls.hidden = true;
      if (document.fullscreenElement) stage.classList.add('still');
    }, 3000);
  }
  stage.addEventListener('mousemove', showControls);

  // The show's length and its scenes' marks, from the scene list.
  function showEnd() {
    const last = trox.scenes[trox.scenes.length - 1];
    return last.start + last.length;
  }
  function placeMarks() {
    const end = showEnd();
    trox.scenes.forEach((scene, index) => {
      const mark = document.createElement('button');
      mark.type = 'button';
      mark.className = 'mark';
      mark.style.left = (100 * scene.start / end) + '%';
      mark.title = `${scene.id} · ${scene.title} (${TroxAddress.formatTime(scene.start)})`;
      mark.setAttribute('aria-label', mark.title);
      mark.addEventListener('click', (event) => {
        event.stopPropagation();
        goToScene(index);
      });
      timeline.appendChild(mark);
    });
  }
  // A click on the timeline between marks goes to the scene it falls in.
  timeline.addEventListener('click', (event) => {
    const box = timeline.getBoundingClientRect();
    const frame = (event.clientX - box.left) / box.width * showEnd();
    goToScene(Math.max(0, trox.scenes.filter((s) => s.start <= frame).length - 1));
  });

  // Exactly the scene's start, as the chapter keys reach it: forward the show runs on unseen
  // from where it is (a chapter key for each scene), back it starts again from its start.
  function goToScene(index) {
    if (!trox.started || trox.done || !module || fileWait) return;
    const sought = trox.seeking ? trox.scenes.findIndex((s) => s.id === trox.seeking.caption.split(' ')[0]) : -1;
    const here = sought >= 0 ? sought : trox.scenes.findIndex((s) => trox.status && s.id === trox.status.scene);
    if (here < 0) return;
    if (index <= here) module._trox_web_window_key(windowKeys.Home);
    for (let i = index <= here ? 0 : here; i < index; ++i) module._trox_web_window_key(windowKeys.PageDown);
    wake();
  }

  function updateControls() {
    if (!trox.status || !trox.scenes) return;
    const frame = trox.status.showFrame;
    elapsed.style.width = Math.min(100, 100 * frame / showEnd()) + '%';
    clock.textContent = TroxAddress.formatTime(frame).replace(/\.\d\d$/, '');
    const paused = trox.status.paused;
    playButton.textContent = paused ? '▶' : '❚❚';
    playButton.title = paused ? 'Play (P)' : 'Pause (P)';
    playButton.setAttribute('aria-label', paused ? 'Play' : 'Pause');
    holdWakeLock(!paused && !trox.done);
  }
  playButton.addEventListener('click', () => {
    if (module && trox.started && !trox.done && !fileWait) module._trox_web_window_key(windowKeys.p);
    wake();
  });
  document.getElementById('full').addEventListener('click', toggleFullscreen);
  document.getElementById('help-button').addEventListener('click', () => { help.hidden = !help.hidden; });
  document.getElementById('help-close').addEventListener('click', () => { help.hidden = true; });

  // A link to the moment shown: copied, and shown in the notice line.
  document.getElementById('share').addEventListener('click', () => {
    if (!trox.status) return;
    const params = new URLSearchParams(location.search);
    params.delete('scene');
    params.set('t', TroxAddress.formatTime(trox.status.showFrame));
    const link = location.origin + location.pathname + '?' + params.toString().replace(/%3A/g, ':');
    if (navigator.clipboard) navigator.clipboard.writeText(link).catch(() => {});
    tell('A link to this moment (copied): ' + link);
    setTimeout(() => { if (notice.textContent.includes(link)) tell(trox.silent ? silentText : ''); }, 8000);
  });

  // The screen stays awake while the show plays.
  let wakeLock = null;
  let wakeLockWanted = false;
  function holdWakeLock(want) {
    if (want === wakeLockWanted && (wakeLock || !want)) return;
    wakeLockWanted = want;
    if (want && !wakeLock && navigator.wakeLock && document.visibilityState === 'visible') {
      wakeLock = {};
      navigator.wakeLock.request('screen').then((lock) => {
        wakeLock = lock;
        lock.addEventListener('release', () => { if (wakeLock === lock) wakeLock = null; });
        if (!wakeLockWanted) lock.release().catch(() => {});
      }).catch(() => { wakeLock = null; });
    } else if (!want && wakeLock && wakeLock.release) {
      wakeLock.release().catch(() => {});
      wakeLock = null;
    }
  }
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'visible' && wakeLockWanted) {
      wakeLockWanted = false;
      holdWakeLock(true);
    }
  });

  // Touch: a tap shows the controls (and, held on its side, goes full screen); a swipe is a
  // chapter key.
  let touchStart = null;
  stage.addEventListener('touchstart', (event) => {
    if (event.touches.length === 1) touchStart = { x: event.touches[0].clientX, y: event.touches[0].clientY, at: performance.now() };
  }, { passive: true });
  stage.addEventListener('touchend', (event) => {
    if (!touchStart || !trox.started || trox.done || !module || fileWait || controls.contains(event.target)) return;
    const touch = event.changedTouches[0];
    const dx = touch.clientX - touchStart.x;
    const dy = touch.clientY - touchStart.y;
    touchStart = null;
    if (Math.abs(dx) > 60 && Math.abs(dx) > 2 * Math.abs(dy)) {
      module._trox_web_window_key(dx < 0 ? windowKeys.PageDown : windowKeys.PageUp);
      wake();
    } else if (Math.abs(dx) < 10 && Math.abs(dy) < 10) {
      showControls();
      if (innerWidth > innerHeight && !document.fullscreenElement) toggleFullscreen();
    }
  }, { passive: true });

  // --- Loading: the scene list, the program and the data set. data/index.txt lists each data
  // file with its size, its checksum and the scene that first reads it, in the order the show
  // opens them. The show starts once trox.wasm and the files its first scene needs are in (with
  // ?scene or ?t, every file up to that scene: the show runs unseen from its start); the rest is
  // fetched while it plays, in the show's order, each checked and written into the program's
  // files as it comes. A file the show opens before it has come is waited for, with the music
  // and the clock held and the page saying what it waits for; a file missing or damaged ends
  // the show in plain words, never read partly there.
  let module = null;
  const dataFiles = new Map(); // by lower-case name: { name, size, sum, rank, loaded, state, ... }
  const wasmFile = { name: 'trox.wasm', size: 0, loaded: 0 };
  let startFiles = [];
  const fetchQueue = [];
  let fetching = 0;
  const FetchesAtOnce = 2;
  let halted = false; // a data file failed: the show goes no further
  let fileWait = null; // the file the show waits for now
  let allFetched = null; // settles when every data file has come (or one failed)
  let everyFileCame = () => {};
  const megabytes = (n) => (n / 1e6).toFixed(1);
  function showProgress() {
    const needed = [wasmFile, ...startFiles];
    trox.totalBytes = needed.reduce((sum, file) => sum + Math.max(file.size, file.loaded), 0);
    const loaded = needed.reduce((sum, file) => sum + file.loaded, 0);
    const waiting = pending ? 'Starting as soon as it has loaded… ' : 'Loading… ';
    startNote.textContent = waiting + megabytes(loaded) + ' of ' + megabytes(trox.totalBytes) + ' MB';
    loadingBar.max = Math.max(trox.totalBytes, 1);
    loadingBar.value = loaded;
  }

  // Fetches Path into File's record, counting its bytes as they come. Throws a plain-words Error.
  async function fetchBytes(path, what, file) {
    let response;
    try {
      response = await fetch(path);
    } catch (error) {
      throw new Error(`${what} could not be fetched (the network failed: ${error.message}).`);
    }
    if (!response.ok) {
      throw new Error(response.status === 404 ? `${what} is missing from the site (${path} was not found).`
                                              : `${what} could not be fetched (${path}: HTTP ${response.status}).`);
    }
    if (!file.size) file.size = Number(response.headers.get('Content-Length')) || 0;
    const counted = (count) => {
      file.loaded += count;
      trox.loadedBytes += count;
      if (!trox.loaded) showProgress();
      if (fileWait === file) showWaiting();
    };
    if (!response.body || !response.body.getReader) {
      const bytes = new Uint8Array(await response.arrayBuffer());
      counted(bytes.length);
      return bytes;
    }
    const reader = response.body.getReader();
    const parts = [];
    let total = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      total += value.length;
      counted(value.length);
    }
    const bytes = new Uint8Array(total);
    let at = 0;
    for (const part of parts) {
      bytes.set(part, at);
      at += part.length;
    }
    return bytes;
  }

  // FNV-1a over Bytes, as the build sums up each data file in data/index.txt.
  function fnv1a(bytes) {
    let hash = 0x811c9dc5;
    for (let i = 0; i < bytes.length; ++i) hash = Math.imul(hash ^ bytes[i], 16777619);
    return hash >>> 0;
  }

  async function loadScenes() {
    const response = await fetch('scenes.txt').catch(() => null);
    const scenes = response && response.ok ? TroxAddress.parseScenes(await response.text()) : null;
    if (!scenes) throw new Error('The site is incomplete: its scene list (scenes.txt) is missing or damaged.');
    return scenes;
  }

  // The program: trox.wasm fetched here (so its bytes are counted and checked) and handed to
  // trox.js. The site carries it gzipped too (trox.wasm.gz, a third of its size), which the page
  // unpacks itself, so that a host that sends files as they are still sends few bytes.
  const unpacks = typeof DecompressionStream === 'function';
  async function fetchProgram() {
    const what = 'The program (trox.wasm)';
    let packed = null;
    if (unpacks) {
      try {
        packed = await fetchBytes('trox.wasm.gz', what, wasmFile);
      } catch (error) {
        if (!/missing from the site/.test(error.message)) throw error;
        wasmFile.size = 0; // a site without it: trox.wasm as it is
      }
    }
    if (!packed) return fetchBytes('trox.wasm', what, wasmFile);
    try {
      const stream = new Blob([packed]).stream().pipeThrough(new DecompressionStream('gzip'));
      return new Uint8Array(await new Response(stream).arrayBuffer());
    } catch (error) {
      return packed; // not whole: told as a damaged program below
    }
  }
  async function loadProgram() {
    if (typeof createTrox !== 'function') throw new Error('The site is incomplete: the program’s trox.js is missing or damaged.');
    const wasm = await fetchProgram();
    const magic = wasm.length >= 8 && wasm[0] === 0 && wasm[1] === 0x61 && wasm[2] === 0x73 && wasm[3] === 0x6d;
    if (!magic || !WebAssembly.validate(wasm))
      throw new Error(`The program (trox.wasm) on the site is damaged: ${wasm.length} bytes that are not a whole WebAssembly program. Whoever runs the site must copy it again.`);
    return createTrox({
      page,
      wasmBinary: wasm,
      print: (line) => { trox.stdout.push(line); consoleText.textContent += line + '\n'; },
      printErr: (line) => { trox.stderr.push(line); console.warn(line); },
    });
  }

  // One data file: fetched, checked against the index, and written into the program's files
  // (kept until the program is there).
  async function fetchDataFile(file) {
    file.state = 'fetching';
    fetching += 1;
    try {
      const bytes = await fetchBytes('data/' + encodeURIComponent(file.name), `The data file ${file.name}`, file);
      if (bytes.length !== file.size || fnv1a(bytes) !== file.sum)
        throw new Error(`The data file ${file.name} is damaged (${bytes.length} bytes, not the ${file.size} the site lists${bytes.length === file.size ? ', or different ones' : ''}).`);
      file.bytes = bytes;
      file.state = 'fetched';
      if (module) writeDataFile(file);
    } catch (error) {
      file.state = 'failed';
      trox.missingFiles.push(error.message);
      dataFailed(error.message);
    } finally {
      fetching -= 1;
      file.settle();
      fetchMore();
    }
  }
  // The files the start needs share the link with trox.wasm alone; the rest follow once the
  // show can start.
  let fetchingRest = false;
  function fetchMore() {
    while (!halted && fetching < FetchesAtOnce && fetchQueue.length > 0 && (fetchingRest || fetchQueue[0].needed))
      fetchDataFile(fetchQueue.shift());
    if (fetching === 0 && fetchQueue.length === 0) everyFileCame();
  }
  function writeDataFile(file) {
    module.FS.writeFile('/data/' + file.name, file.bytes);
    file.bytes = null;
    file.state = 'written';
    if (fileWait === file) endWaiting();
  }

  // Reads data/index.txt and starts fetching, in its order; resolves when the files the show's
  // start needs are in.
  async function loadData() {
    const index = await fetch('data/index.txt').catch(() => null);
    if (!index || !index.ok) throw new Error('The site is incomplete: the list of its data files (data/index.txt) is missing.');
    const startRank = Math.max(0, trox.scenes.findIndex((scene) => scene.id === run.scene));
    for (const line of (await index.text()).split('\n')) {
      const match = /^([A-Za-z0-9._-]+) (\d+) ([0-9a-f]{8})(?: (\S+))?$/.exec(line.trim());
      if (!match || match[1] === 'index.txt') continue;
      const rank = trox.scenes.findIndex((scene) => scene.id === match[4]);
      const file = { name: match[1], size: Number(match[2]), sum: parseInt(match[3], 16), loaded: 0,
                     state: 'queued', bytes: null };
      // The settings are read before the first scene, whatever the index says.
      file.needed = /^trox\.cfg$/i.test(file.name) || (rank >= 0 && rank <= startRank);
      file.done = new Promise((resolve) => { file.settle = resolve; });
      dataFiles.set(file.name.toLowerCase(), file);
      fetchQueue.push(file);
    }
    if (fetchQueue.length === 0) throw new Error('The site is damaged: its list of data files (data/index.txt) names none.');
    // What the start needs first, then the rest in the show's order.
    fetchQueue.sort((a, b) => b.needed - a.needed);
    startFiles = fetchQueue.filter((file) => file.needed);
    allFetched = new Promise((resolve) => { everyFileCame = resolve; });
    showProgress();
    fetchMore();
    await Promise.all(startFiles.map((file) => file.done));
    const failed = startFiles.filter((file) => file.state === 'failed').length;
    if (failed > 0) {
      throw new Error(failed === 1 ? trox.missingFiles[0]
        : `${failed} of the show’s data files are missing or damaged:\n` + trox.missingFiles.join('\n'));
    }
  }

  // What the program asks of its data files (platform/web/page_library.js).
  page.dataFileReady = (name) => {
    const file = dataFiles.get(name.toLowerCase());
    return !file || file.state === 'written';
  };
  page.waitDataFile = (name, resume) => {
    const file = dataFiles.get(name.toLowerCase());
    if (!file || file.state === 'written') {
      resume();
      return;
    }
    file.resume = resume;
    fileWait = file;
    // The music stands still while the show waits, as the show's clock does.
    if (page.audio) {
      file.audioWasPaused = page.audio.paused;
      page.audio.pause(true);
    }
    trox.fileWaits.push(file.name);
    showWaiting();
    // Asked for before its turn (a chapter jump ahead): fetched now.
    const queued = fetchQueue.indexOf(file);
    if (queued >= 0 && !halted) {
      fetchQueue.splice(queued, 1);
      fetchDataFile(file);
    }
  };
  function showWaiting() {
    const file = fileWait;
    const amount = (n) => (file.size >= 1e6 ? megabytes(n) + ' MB' : Math.round(n / 1e3) + ' kB');
    trox.waiting = { name: file.name, loaded: file.loaded, size: file.size };
    waitingText.textContent = `Waiting for the data file ${file.name}… ` +
      `${amount(file.loaded).replace(/ .*/, '')} of ${amount(file.size)}`;
    waitingBar.max = Math.max(file.size, 1);
    waitingBar.value = file.loaded;
    waitingBox.hidden = false;
    seekingBox.hidden = true; // a seek that waits shows the wait in its place
    stage.classList.add('dimmed');
  }
  function endWaiting() {
    const file = fileWait;
    fileWait = null;
    trox.waiting = null;
    waitingBox.hidden = true;
    if (trox.seeking) seekingBox.hidden = false;
    else stage.classList.remove('dimmed');
    const resume = file.resume;
    file.resume = null;
    if (page.audio && file.audioWasPaused === false) page.audio.pause(false);
    resume();
    // What the audio output reported meanwhile reaches the show at its next wait.
    setTimeout(() => { if (page.audio) page.audio.deliverHeld(); }, 0);
  }

  // A data file that cannot be had: the show stops where it is and the page says why.
  function dataFailed(message) {
    if (halted) return;
    halted = true;
    for (const file of fetchQueue.splice(0)) file.settle();
    everyFileCame();
    if (!trox.loaded) return; // the start tells it
    if (page.audio) {
      page.audio.pause(true);
      page.audio.close();
    }
    const started = trox.started;
    trox.done = true;
    controls.hidden = true;
    waitingBox.hidden = true;
    holdWakeLock(false);
    showFailure(started ? 'The show cannot go on.' : 'The show cannot start.',
                message + '\n\nThe site must be copied whole: the page, trox.js, trox.wasm, scenes.txt and data/.');
  }

  async function load() {
    try {
      trox.scenes = await loadScenes();
      placeMarks();
      run = TroxAddress.readAddress(location.search, trox.scenes);
      if (run.error) {
        showFailure('This address asks for something the show cannot do.', run.error);
        return false;
      }
      const [instance] = await Promise.all([loadProgram(), loadData()]);
      if (halted) throw new Error(trox.missingFiles.join('\n'));
      module = instance;
    } catch (error) {
      halted = true;
      const text = error && error.message ? error.message : String(error);
      showFailure('The show cannot start.', text + '\n\nThe site must be copied whole: the page, trox.js, trox.wasm, scenes.txt and data/.');
      return false;
    }
    module.FS.mkdir('/data');
    for (const file of dataFiles.values()) if (file.state === 'fetched') writeDataFile(file);
    trox.loaded = true;
    fetchingRest = true;
    fetchMore();
    return true;
  }

  // --- Starting: on a click or a key, even while loading (it is kept, and the show starts
  // when it is ready). The audio context is made in that click, as browsers ask.
  let pending = false;
  let audioOpening = null;
  function run0() {
    if (halted) return;
    trox.started = true;
    trox.status = null;
    start.hidden = true;
    start.classList.remove('over');
    trox.startedAt = performance.now();
    requestAnimationFrame(paint);
    module.callMain(run.args);
  }
  async function begin() {
    if (!offline) page.audio = trox.audio = await audioOpening;
    run0();
  }
  function wanted(event) {
    if (trox.started || !failure.hidden || (event.type === 'keydown' && browsersKey(event))) return;
    event.preventDefault();
    event.stopImmediatePropagation(); // the key that starts the show is not the show's
    if (trox.done) {
      // Again, as --loop does: the program runs anew from its start.
      trox.done = false;
      trox.exitCode = null;
      consoleText.textContent = '';
      audioOpening = null;
    }
    if (!offline && !audioOpening) audioOpening = openAudio();
    if (trox.loaded) {
      begin();
    } else if (!pending) {
      pending = true;
      showProgress();
    }
  }
  start.addEventListener('click', wanted);
  window.addEventListener('keydown', wanted, true);

  if (!offline && window.AudioContext && failure.hidden) madeAudio = makeAudioContext();
  // One that came before this script (index.html kept it).
  if (window.troxEarlyDone) window.troxEarlyDone();
  if (window.troxEarlyStart && failure.hidden) {
    wanted({ type: window.troxEarlyStart, preventDefault() {}, stopImmediatePropagation() {} });
  }
  load().then((ready) => {
    if (!ready || halted) return;
    // A second visit plays with the network off: the service worker keeps the site's files
    // (registered once they have all come: it takes them from the browser's cache then).
    if ('serviceWorker' in navigator && window.isSecureContext && !offline) {
      allFetched.then(() => {
        if (halted) return;
        navigator.serviceWorker.register('trox-offline.js').catch((error) => {
          console.info('The page works online only: ' + error.message);
        });
      });
    }
    loadingBar.hidden = true;
    if (offline) {
      run0();
    } else if (pending) {
      begin();
    } else {
      startNote.textContent = matchMedia('(pointer: coarse)').matches ? 'Tap to start'
                                                                      : 'Click or press a key to start';
    }
  });
})();
