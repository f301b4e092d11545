// The show's page in real browsers (Debian's Chromium and Firefox ESR): its deterministic run
// gives the frames and the sound of the native offline run bit for bit; live, the picture and
// the music advance together with the audio clock (or, where the browser starts no audio
// output, as headless Firefox here, in silence by the page's clock, saying so); keys reach the
// show only with ?b; a missing data file is told on the page. Usage: node page_test.js SITE REFERENCE, where REFERENCE holds the native run's
// frames/ (every 50th, --raw), show.wav and timeline.txt (--timeline-frames).
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const h = require('./harness');
const TroxAddress = require('../../platform/web/page/trox-address.js');

const [site, reference] = process.argv.slice(2).map((p) => path.resolve(p));
const FrameStep = 50; // the native run wrote every 50th frame
const SamplesPerFrame = 630;

const results = [];
let engine = '';
function check(name, failures) {
  name = `${engine}: ${name}`;
  results.push({ name, failures });
  if (failures.length === 0) console.log(`ok - ${name}`);
  else console.log(`not ok - ${name}\n  ${failures.slice(0, 8).join('\n  ')}`);
}

// Each scene's span on the native timeline, and a few frames the native run wrote inside it.
function sceneFrames(timeline) {
  const scenes = [];
  for (const line of timeline) {
    if (line.event === 'begin') scenes.push({ scene: line.scene, begin: line.frame, end: null });
    if (line.event === 'end') scenes[scenes.length - 1].end = line.frame;
  }
  const last = timeline[timeline.length - 1].frame;
  for (const s of scenes) {
    if (s.end === null) s.end = last;
    const first = Math.ceil((s.begin + 1) / FrameStep) * FrameStep;
    const middle = Math.floor((s.begin + s.end) / 2 / FrameStep) * FrameStep;
    s.frames = [...new Set([first, middle])].filter((f) => f > s.begin && f < s.end);
  }
  return scenes;
}

function fromBase64(text) { return Buffer.from(text, 'base64'); }

// What an offline run in Page kept, its frames and samples in base64 (fromBase64 reads them back),
// with its exit code, the whole sound's digest, its length and whether a wait is still shown.
function readOfflineRun(page) {
  return page.evaluate(() => {
    const base64 = (bytes) => {
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000)
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      return btoa(text);
    };
    const frames = {};
    for (const [n, f] of trox.frames)
      frames[n] = { width: f.width, height: f.height, pixels: base64(f.pixels), dac: base64(f.dac) };
    const samples = {};
    for (const [n, s] of trox.samples) samples[n] = base64(new Uint8Array(s.buffer, s.byteOffset, s.byteLength));
    return { exitCode: trox.exitCode, frames, samples, digest: trox.audioDigest,
             audioFrames: trox.audioFrames, seconds: (trox.finishedAt - trox.startedAt) / 1000,
             waiting: !document.getElementById('waiting').hidden };
  });
}

// A kept frame of the page (palette indices and 6-bit DAC) against the native PNG of the same
// show frame: every pixel's colour must be the DAC entry its index names.
function compareFrame(number, kept, failures) {
  const png = h.readPng(path.join(reference, 'frames', `frame_${String(number).padStart(6, '0')}.png`));
  if (png.width !== kept.width || png.height !== kept.height) {
    failures.push(`frame ${number}: ${kept.width}x${kept.height} in the page, ${png.width}x${png.height} natively`);
    return;
  }
  const pixels = fromBase64(kept.pixels);
  const dac = fromBase64(kept.dac);
  const expand = (c) => ((c & 63) << 2) | ((c & 63) >> 4);
  for (let i = 0; i < pixels.length; ++i) {
    for (let c = 0; c < 3; ++c) {
      if (expand(dac[3 * pixels[i] + c]) !== png.rgb[3 * i + c]) {
        failures.push(`frame ${number}: pixel (${i % kept.width}, ${Math.floor(i / kept.width)}) differs`);
        return;
      }
    }
  }
}

async function testExactness(browser, base, timeline) {
  const failures = [];
  const scenes = sceneFrames(timeline);
  const keep = scenes.flatMap((s) => s.frames);
  // A stretch of sound inside the main part's music, and the first frames of the show.
  const audioFrom = scenes.find((s) => s.scene === 'main.5').begin;
  const audioTo = audioFrom + 350;
  const page = await browser.newPage();
  await page.goto(`${base}?offline&keep=${keep.join(',')}&samples=${audioFrom}-${audioTo}`);
  await h.waitForEnd(page, 600);
  const run = await readOfflineRun(page);
  await page.close();
  if (run.exitCode !== 0) failures.push(`the deterministic run ended with exit code ${run.exitCode}`);

  for (const s of scenes) {
    if (s.frames.length === 0) failures.push(`${s.scene}: no frame to compare`);
    for (const number of s.frames) {
      if (!(number in run.frames)) failures.push(`${s.scene}: frame ${number} was not kept`);
      else compareFrame(number, run.frames[number], failures);
    }
  }

  const wav = h.readWavData(path.join(reference, 'show.wav'));
  if (run.audioFrames * 4 !== wav.length)
    failures.push(`the sound is ${run.audioFrames} frames long in the page, ${wav.length / 4} natively`);
  for (let n = audioFrom; n <= audioTo; ++n) {
    const mine = run.samples[n] ? fromBase64(run.samples[n]) : null;
    const theirs = wav.subarray(n * SamplesPerFrame * 4, (n + 1) * SamplesPerFrame * 4);
    if (!mine || Buffer.compare(mine, theirs) !== 0) {
      failures.push(`the samples of frame ${n} differ from the native run's`);
      break;
    }
  }
  if (run.digest !== h.fnv1a(wav)) failures.push('the whole run\'s sound differs from the native run\'s');
  check(`deterministic run: ${keep.length} frames of ${scenes.length} scenes, ${audioTo - audioFrom + 1} frames of samples and the whole sound as natively (${run.seconds.toFixed(1)} s)`, failures);
}

// Opens the live page and starts it with a click, as a person would.
async function openLive(browser, url) {
  const page = await browser.newPage();
  await page.goto(url);
  await h.waitFor(page, () => trox.loaded, 60);
  await page.click('#start');
  await h.waitFor(page, () => trox.status !== null, 60);
  return page;
}

function liveSample(page) {
  return page.evaluate(() => ({
    audioSeconds: trox.audio && trox.audio.context ? trox.audio.context.currentTime : null,
    pageSeconds: performance.now() / 1000,
    silent: trox.silent,
    notice: document.getElementById('notice').hidden ? '' : document.getElementById('notice').innerText,
    played: trox.audio ? trox.audio.playedTotal : 0,
    rate: trox.audio ? trox.audio.rate : 0,
    // The output's latency, by which a module's start is heard later than it is mixed.
    leadFrames: trox.audio ? trox.audio.latencyFrames() : 0,
    underruns: trox.underruns,
    status: trox.status,
  }));
}

async function testLive(browser, base, timeline) {
  const failures = [];
  const page = await openLive(browser, base);
  // The offline run's passes by FrameCount (a frame dropped live still counts; FrameCount starts
  // again in some scenes, so a pass is also told by how far into the show it is).
  const byCount = new Map();
  for (const line of timeline) {
    if (line.event !== 'frame') continue;
    if (!byCount.has(line.frameCount)) byCount.set(line.frameCount, []);
    byCount.get(line.frameCount).push(line);
  }
  const samples = [];
  for (let i = 0; i <= 22; ++i) {
    samples.push(await liveSample(page));
    await h.sleep(1000);
  }
  const first = samples[1];
  const last = samples[samples.length - 1];
  if (first.rate === 0) failures.push('the page has no audio output');
  // Headless Firefox starts no audio output here: the page plays in silence by its own clock
  // and says so; Chromium's output runs.
  const silent = engine === 'firefox';
  if (last.silent !== silent) failures.push(`the page ${last.silent ? 'plays in silence' : 'has sound'}`);
  if (silent !== /No sound/.test(last.notice)) failures.push(`the page says: ${JSON.stringify(last.notice)}`);
  const audioSeconds = silent ? last.pageSeconds - first.pageSeconds : last.audioSeconds - first.audioSeconds;
  const heardSeconds = (last.status.heardSample - first.status.heardSample) / last.rate;
  const frames = last.status.showFrame - first.status.showFrame;
  const counted = frames + last.status.droppedFrames - first.status.droppedFrames;
  if (!(audioSeconds >= 20)) failures.push(`the ${silent ? 'page' : 'audio'} clock ran ${audioSeconds} s, not 20`);
  // The sound heard keeps pace with the audio clock, and the passes with the sound.
  if (Math.abs(heardSeconds - audioSeconds) > 0.1 * audioSeconds)
    failures.push(`${heardSeconds.toFixed(2)} s of music heard in ${audioSeconds.toFixed(2)} s of the audio clock`);
  if (Math.abs(counted / heardSeconds - 70) > 1)
    failures.push(`${counted} frames in ${heardSeconds.toFixed(2)} s of music heard: not 70 a second`);
  for (const s of samples.slice(1)) {
    // The picture never runs ahead of the sound: what is heard was played.
    const played = s.played;
    if (s.status.heardSample > played + s.rate * 0.05)
      failures.push(`heard sample ${s.status.heardSample} is ahead of the ${played} played`);
    // The music position the show read at this pass is the one the offline run read at the
    // same FrameCount, give or take how late a module's start is heard live: the output's
    // latency, and the rest of the pass that started it (the page mixes between passes).
    const fc = s.status.frameCount;
    const lead = Math.ceil((s.leadFrames + 0.15 * s.rate) / SamplesPerFrame);
    let near = false;
    for (let f = fc - lead; f <= fc + 2 && !near; ++f) {
      const shown = s.status.showFrame + s.status.droppedFrames;
      near = (byCount.get(f) || []).some((line) => Math.abs(line.frame - shown) < 100 &&
        line.position === s.status.position && line.row === s.status.row);
    }
    if (!near)
      failures.push(`at FrameCount ${fc} the music is at ${s.status.position}/${s.status.row}, not where the offline run is`);
  }
  const rows = new Set(samples.map((s) => `${s.status.position}/${s.status.row}`));
  if (rows.size < 10) failures.push(`the music moved through ${rows.size} rows only`);
  if (last.underruns > 2) failures.push(`the audio output ran dry ${last.underruns} times`);

  // The window's keys: F1 shows the overlay, P pauses picture and music, F12 offers a PNG.
  await page.keyboard.press('F1');
  await h.sleep(300);
  if (!await h.isVisible(page, '#overlay')) failures.push('F1 shows no overlay');
  await page.keyboard.press('F1');
  await page.keyboard.press('F12');
  const shot = await h.waitFor(page, () => trox.screenshots.length > 0, 5)
    .then(() => page.evaluate(() => trox.screenshots[0])).catch(() => null);
  if (!shot || !/^frame_\d{6}\.png$/.test(shot)) failures.push('F12 offers no frame_NNNNNN.png download');
  await page.keyboard.press('p');
  await h.sleep(300);
  const paused = await liveSample(page);
  await h.sleep(1000);
  const still = await liveSample(page);
  if (!still.status.paused || still.status.showFrame !== paused.status.showFrame ||
      still.played !== paused.played)
    failures.push('P does not stop the picture and the music together');
  await page.keyboard.press('p');
  await h.sleep(1000);
  const going = await liveSample(page);
  if (going.status.showFrame <= still.status.showFrame) failures.push('P does not start the show again');
  await page.close();
  console.log(`# the output's latency: ${(last.leadFrames / last.rate * 1000).toFixed(0)} ms`);
  check(`live${silent ? ', in silence' : ''}: ${counted} frames (${frames} passes) and ${heardSeconds.toFixed(1)} s of music ${silent ? 'taken' : 'heard'} in ${audioSeconds.toFixed(1)} s of the ${silent ? 'page' : 'audio'} clock, together; F1, F12, P`, failures);
}

async function testKeys(browser, base) {
  const failures = [];
  for (const withB of [true, false]) {
    const page = await openLive(browser, `${base}?${withB ? 'b&' : ''}scene=opening.2`);
    await h.waitFor(page, () => trox.status && trox.status.scene === 'opening.2', 30);
    await h.sleep(1000);
    await page.keyboard.press('Escape');
    await page.keyboard.press('Space');
    await h.sleep(1500);
    const scene = await page.evaluate(() => trox.status.scene);
    // opening.2 runs 17 s unless a key waits; Esc ends it only with /B.
    if (withB && scene === 'opening.2') failures.push('with ?b, Esc did not end the scene');
    if (!withB && scene !== 'opening.2') failures.push(`without ?b a key reached the show (now ${scene})`);
    await page.close();
  }
  check('keys reach the show only with ?b', failures);
}

// Browser keys stay the browser's; the page's own keys are taken (and Esc goes to the show,
// its browser action kept).
async function testBrowserKeys(browser, base) {
  const failures = [];
  const page = await openLive(browser, `${base}?b`);
  const prevented = await page.evaluate(() => {
    const keys = [
      { key: 'F5' }, { key: 'r', ctrlKey: true }, { key: 'l', ctrlKey: true },
      { key: 'f', ctrlKey: true }, { key: 'p', ctrlKey: true }, { key: '=', ctrlKey: true },
      { key: 'ArrowLeft', altKey: true }, { key: 'F11' }, { key: 'Tab' }, { key: 'Escape' },
      { key: 'F1' }, { key: 'PageDown' }, { key: ']' }, { key: 'f' },
    ];
    return keys.map((init) => {
      const event = new KeyboardEvent('keydown', { ...init, bubbles: true, cancelable: true });
      document.body.dispatchEvent(event);
      document.body.dispatchEvent(new KeyboardEvent('keyup', { ...init, bubbles: true }));
      return { name: (init.ctrlKey ? 'Ctrl+' : '') + (init.altKey ? 'Alt+' : '') + init.key,
               prevented: event.defaultPrevented };
    });
  });
  const page_ = ['F1', 'PageDown', ']', 'f'];
  for (const k of prevented) {
    const mine = page_.includes(k.name);
    if (k.prevented !== mine) failures.push(`${k.name} ${k.prevented ? 'is taken from the browser' : 'does nothing in the page'}`);
  }
  await page.close();
  check('browser keys stay the browser\'s (F5, Ctrl+R/L/F/P/=, Alt+Left, F11, Tab, Esc); the page takes its own', failures);
}

// The longest a task may keep the page from its timers while the show seeks (its goal is
// 100 ms; measured here ~50 ms in Firefox, 85-150 ms in Chromium, whose first seek compiles the
// code it runs on first use; the margin is for a loaded two-core machine). A seek that stops
// yielding inside a scene's loading blocks 300-650 ms in Chromium.
const LongestBlock = 300;

// A seek to a late scene gives the browser its turn all along, shows what it seeks, and lands
// on the frame the native run begins the scene at; a chapter key does the same from there.
async function testSeek(browser, base, timeline) {
  const failures = [];
  const begins = new Map(timeline.filter((l) => l.event === 'begin').map((l) => [l.scene, l.frame]));
  const page = await browser.newPage();
  await h.watchGaps(page);
  await page.goto(`${base}?scene=closing.credits`);
  await h.waitFor(page, () => trox.loaded, 60);
  await page.evaluate(() => { window.troxLongestGap = 0; });
  await page.click('#start');
  await h.waitFor(page, () => trox.landings.length > 0, 120);
  let seen = await page.evaluate(() => ({ seeks: trox.seeks, landings: trox.landings, gap: window.troxLongestGap }));
  if (!seen.seeks.some((c) => /^closing\.credits +credits beside the dragon/.test(c))) failures.push(`the seek showed ${JSON.stringify(seen.seeks)}`);
  if (seen.landings[0].showFrame !== begins.get('closing.credits'))
    failures.push(`?scene=closing.credits shows frame ${seen.landings[0].showFrame} first; the native run begins it at ${begins.get('closing.credits')}`);
  // The seek gives the browser a turn every 40 ms, at a frame's end or inside a scene's loading;
  // what is left is a step between two turns and, the first time, the browser compiling the
  // code as it first runs (Chromium). The page's goal is 100 ms (bench/web_seek_bench.js
  // measures it); this bound catches a seek that stopped yielding on a busy machine.
  if (seen.gap > LongestBlock) failures.push(`a task blocked the page for ${seen.gap.toFixed(0)} ms while it sought`);
  const first = seen.gap;
  await page.evaluate(() => { window.troxLongestGap = 0; });
  // Back, more than two seconds into the scene: its start again, the show run anew up to it.
  await h.sleep(2500);
  await page.keyboard.press('PageUp');
  await h.waitFor(page, () => trox.landings.length > 1, 120);
  await page.keyboard.press('PageDown');
  await h.waitFor(page, () => trox.landings.length > 2, 60);
  seen = await page.evaluate(() => ({ landings: trox.landings, gap: window.troxLongestGap }));
  const [, back, next] = seen.landings;
  if (back.showFrame !== begins.get('closing.credits'))
    failures.push(`Page Up shows frame ${back.showFrame} first; the native run begins closing.credits at ${begins.get('closing.credits')}`);
  if (next.showFrame !== begins.get('closing.fades'))
    failures.push(`Page Down shows frame ${next.showFrame} first; the native run begins closing.fades at ${begins.get('closing.fades')}`);
  if (seen.gap > LongestBlock) failures.push(`a task blocked the page for ${seen.gap.toFixed(0)} ms in a second seek`);
  console.log(`# ${browser.engine}: the longest block ${first.toFixed(0)} ms in the first seek, ${seen.gap.toFixed(0)} ms in the chapter keys' seeks`);
  await page.close();
  check('a seek to closing.credits and the chapter keys yield to the browser, say what they seek and land where the native run is', failures);
}

// A link to a moment (?t=) opens the page at exactly that show frame: the first picture is the
// native run's frame, pixel for pixel.
async function testMoment(browser, base) {
  const failures = [];
  const frame = 17500; // 4:10.00, inside main.4; the native run wrote it
  const page = await browser.newPage();
  await h.watchGaps(page);
  await page.goto(`${base}?t=4:10.00`);
  await h.waitFor(page, () => trox.loaded, 60);
  await page.evaluate(() => { window.troxLongestGap = 0; });
  await page.click('#start');
  await h.waitFor(page, () => trox.landings.length > 0 && trox.landingPicture, 120);
  const seen = await page.evaluate(() => ({
    gap: window.troxLongestGap,
    landing: trox.landings[0], width: trox.landingPicture.width, height: trox.landingPicture.height,
    rgba: (() => {
      const bytes = trox.landingPicture.rgba;
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      return btoa(text);
    })(),
  }));
  await page.close();
  if (seen.landing.showFrame !== frame) failures.push(`?t=4:10.00 shows frame ${seen.landing.showFrame} first, not ${frame}`);
  if (seen.gap > LongestBlock) failures.push(`a task blocked the page for ${seen.gap.toFixed(0)} ms while it opened at the moment`);
  const png = h.readPng(path.join(reference, 'frames', `frame_0${frame}.png`));
  const rgba = fromBase64(seen.rgba);
  if (png.width !== seen.width || png.height !== seen.height) {
    failures.push(`the picture is ${seen.width}x${seen.height}, natively ${png.width}x${png.height}`);
  } else {
    for (let i = 0; i < png.width * png.height; ++i) {
      if (rgba[4 * i] !== png.rgb[3 * i] || rgba[4 * i + 1] !== png.rgb[3 * i + 1] || rgba[4 * i + 2] !== png.rgb[3 * i + 2]) {
        failures.push(`the first picture differs from the native frame ${frame} at (${i % png.width}, ${Math.floor(i / png.width)})`);
        break;
      }
    }
  }
  check('a link to a moment (?t=4:10.00) opens at that frame, as the native run shows it, and yields all along', failures);
}

// The viewer's controls: the bar comes with the mouse, its timeline's marks name the scenes
// and a click on one lands exactly where the native run begins that scene; the end offers the
// show again, which plays again; no console errors all along.
async function testControls(browser, base, timeline) {
  const failures = [];
  const begins = new Map(timeline.filter((l) => l.event === 'begin').map((l) => [l.scene, l.frame]));
  const page = await browser.newPage();
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.setViewport({ width: 1280, height: 800 });
  await page.goto(`${base}?until=opening.3`);
  await h.waitFor(page, () => trox.loaded, 60);
  await page.click('#start');
  await h.waitFor(page, () => trox.status !== null, 60);
  await page.mouse.move(600, 300);
  await page.mouse.move(640, 400);
  await h.sleep(300);
  if (!await h.isVisible(page, '#controls')) failures.push('a mouse move shows no control bar');
  const marks = await page.evaluate(() => [...document.querySelectorAll('#timeline .mark')].map((m) => m.title));
  if (marks.length !== 19 || !/^main\.4 · orbit dot cloud \(4:06\.52\)$/.test(marks[11])) failures.push(`the timeline's marks: ${JSON.stringify(marks.slice(0, 3))}…`);
  // The third mark: opening.3, ahead of the show.
  await page.click('#timeline .mark:nth-of-type(3)');
  await h.waitFor(page, () => trox.status && trox.status.scene === 'opening.3', 60);
  const landed = await page.evaluate(() => trox.landings.concat([{ showFrame: trox.status.showFrame }])[0].showFrame);
  if (landed !== begins.get('opening.3')) failures.push(`the mark of opening.3 shows frame ${landed} first; the native run begins it at ${begins.get('opening.3')}`);
  await page.mouse.move(640, 200); // off the bar, then still
  await h.sleep(4000);
  if (await h.isVisible(page, '#controls')) failures.push('the control bar stays after three seconds of stillness');
  // The end (?until=opening.3): the show is offered again, and plays again on a click.
  await h.waitFor(page, () => trox.done && !document.getElementById('start').hidden, 60);
  const offer = await h.textOf(page, '#start-note');
  if (!/see it again/.test(offer)) failures.push(`at the end the page says ${JSON.stringify(offer)}`);
  await page.click('#start');
  await h.waitFor(page, () => trox.started && !trox.done && trox.status && trox.status.scene === 'opening.1', 30)
    .catch(() => failures.push('the show does not play again'));
  await page.close();
  if (errors.length > 0) failures.push(`console errors: ${errors.slice(0, 3).join(' | ')}`);
  check('controls: the bar with the mouse, the scenes as marks (exact), the show again at its end, no console errors', failures);
}

// A phone held upright: every text of the start screen and the help at least 14 CSS px, touch
// hints in place of the keys.
async function testPhone(browser, base) {
  const failures = [];
  const page = await browser.newPage();
  await page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true });
  await page.goto(base);
  await h.waitFor(page, () => trox.loaded, 60);
  const seen = await page.evaluate(() => {
    document.getElementById('help').hidden = false;
    const small = [];
    for (const element of document.querySelectorAll('#start *, #help *')) {
      const box = element.getBoundingClientRect();
      const text = [...element.childNodes].some((n) => n.nodeType === 3 && n.textContent.trim());
      if (!text || box.width === 0 || box.height === 0) continue;
      const size = parseFloat(getComputedStyle(element).fontSize);
      if (size < 14) small.push(`${element.tagName.toLowerCase()} ${size}px: ${element.textContent.trim().slice(0, 30)}`);
    }
    document.getElementById('help').hidden = true;
    const touch = document.querySelector('#start .touch');
    return { small, touch: touch.getBoundingClientRect().height > 0 ? touch.innerText : '' };
  });
  if (seen.small.length > 0) failures.push(`text below 14 px: ${seen.small.join('; ')}`);
  if (browser.engine === 'chromium' && !/tap for the controls/.test(seen.touch)) failures.push('no touch hints on a phone');
  await page.close();
  check('a phone upright (390x844): text at least 14 px, touch hints', failures);
}

// Loading on a slow link shows its bytes, and a click while it loads is kept, even one made
// before the page's scripts have come: the show starts when the page is ready, without a second
// click. (Chromium only: the link is throttled to 4 Mbit/s through its DevTools protocol; the
// click-to-picture time is printed.)
async function testSlowLoad(browser, base) {
  if (browser.engine !== 'chromium') return;
  const failures = [];
  const page = await browser.newPage();
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  await cdp.send('Network.emulateNetworkConditions', {
    offline: false, latency: 20, downloadThroughput: 4e6 / 8, uploadThroughput: 1e6 / 8,
  });
  const opened = page.goto(`${base}?until=opening.1`, { waitUntil: 'load' });
  await page.waitForSelector('#start h1');
  const early = await page.evaluate(() => !window.trox);
  const clicked = Date.now();
  await page.click('#start');
  await opened;
  await h.waitFor(page, () => window.trox && trox.loadedBytes > 0, 60);
  const note = await h.textOf(page, '#start-note');
  if (!/Starting as soon as it has loaded… [\d.]+ of [\d.]+ MB/.test(note) && !(await page.evaluate(() => trox.loaded)))
    failures.push(`while loading after a click the page says ${JSON.stringify(note)}`);
  await h.waitFor(page, () => trox.status !== null, 120).catch(() => failures.push('the click while loading did not start the show'));
  console.log(`# 4 Mbit/s: the first picture ${((Date.now() - clicked) / 1000).toFixed(1)} s after a click made while loading${early ? ', before the page\'s scripts had come' : ''}`);
  await page.close();
  check('a slow link: loading shows its bytes, a click while loading (even before the scripts) starts the show when ready', failures);
}

// A data file that comes late: the show waits for it where it first opens it, saying so, and
// goes on exactly as the native run once it is there. Deterministic, the music's file held back
// at the second scene: the frames and the samples after the wait are the native ones. Live, a
// picture held back a second and a half into the show: the picture and the music stand still
// while the page waits, and the next scene comes once it is there; a file that then turns out
// missing stops the show with the damaged site's message.
async function testLateFile(browser, site, timeline) {
  const failures = [];
  const scenes = sceneFrames(timeline);
  const second = scenes.find((s) => s.scene === 'opening.2');
  const third = scenes.find((s) => s.scene === 'opening.3');
  const server = await h.startHoldingServer(site);
  const waitingFor = async (page, name) => {
    await h.waitFor(page, (n) => trox.waiting && trox.waiting.name === n, 60, name);
    const caption = await h.textOf(page, '#waiting');
    if (!new RegExp(`Waiting for the data file ${name.replace('.', '\\.')}… \\d+ of [\\d.]+ [km]B`).test(caption))
      failures.push(`while it waits for ${name} the page says ${JSON.stringify(caption)}`);
    if (!(await h.isVisible(page, '#waiting'))) failures.push(`the wait for ${name} is not shown`);
  };
  let page = null;
  try {
    server.hold('data/seele.s3m');
    const first = Math.ceil((second.begin + 1) / FrameStep) * FrameStep;
    const later = first + 10 * FrameStep;
    const audioFrom = second.begin;
    const audioTo = second.begin + 70;
    page = await browser.newPage();
    await page.goto(`${server.url}?offline&keep=${first},${later}&samples=${audioFrom}-${audioTo}&frames=${later + 1}`);
    await waitingFor(page, 'seele.s3m');
    await h.sleep(300);
    if (await page.evaluate(() => trox.frames.size > 0 || trox.samples.size > 0))
      failures.push('the deterministic run went on without the music');
    server.release('data/seele.s3m');
    await h.waitForEnd(page, 120);
    const run = await readOfflineRun(page);
    await page.close();
    page = null;
    if (run.exitCode !== 0) failures.push(`the deterministic run ended with exit code ${run.exitCode}`);
    if (run.waiting) failures.push('the waiting caption stayed after the file came');
    for (const number of [first, later]) {
      if (!(number in run.frames)) failures.push(`frame ${number} was not kept`);
      else compareFrame(number, run.frames[number], failures);
    }
    const wav = h.readWavData(path.join(reference, 'show.wav'));
    for (let n = audioFrom; n <= audioTo; ++n) {
      const theirs = wav.subarray(n * SamplesPerFrame * 4, (n + 1) * SamplesPerFrame * 4);
      if (!run.samples[n] || Buffer.compare(fromBase64(run.samples[n]), theirs) !== 0) {
        failures.push(`the samples of frame ${n} differ from the native run's`);
        break;
      }
    }

    // Live: 1.5 s before the logo, its picture held back, and a later scene's file that will
    // turn out missing.
    server.hold('data/zembre.pcx');
    server.hold('data/odg.pcx');
    page = await browser.newPage();
    await page.goto(`${server.url}?t=${TroxAddress.formatTime(third.begin - 105)}`);
    await h.waitFor(page, () => trox.loaded, 60);
    await page.click('#start');
    await waitingFor(page, 'zembre.pcx');
    const held = () => page.evaluate(() => ({ frame: trox.status && trox.status.showFrame,
                                              played: trox.audio ? trox.audio.playedTotal : 0 }));
    const before = await held();
    await h.sleep(1000);
    const after = await held();
    if (after.frame !== before.frame) failures.push(`the picture went on while the page waited (frame ${before.frame} to ${after.frame})`);
    // What the output was playing as the wait began is let to end (a report's worth or two).
    if (after.played - before.played > 2048) failures.push(`the music went on while the page waited (${after.played - before.played} samples)`);
    if (before.frame === null || before.frame >= third.begin) failures.push(`the wait began at frame ${before.frame}, not before the logo's ${third.begin}`);
    server.release('data/zembre.pcx');
    await h.waitFor(page, () => trox.status && trox.status.scene === 'opening.3' && !trox.waiting, 20)
      .catch(() => failures.push('the show did not go on to the logo once its picture came'));
    // A file that fails while the show plays ends it, in the words of a damaged site.
    server.fail('data/odg.pcx');
    await h.waitFor(page, () => trox.failure !== null, 20).catch(() => {});
    const ended = await page.evaluate(() => ({ failure: document.getElementById('failure').innerText,
                                               frame: trox.status.showFrame }));
    if (!/The show cannot go on\.[\s\S]*The data file odg\.pcx is missing from the site/.test(ended.failure))
      failures.push(`with a file missing during the show the page says ${JSON.stringify(ended.failure.slice(0, 200))}`);
    await h.sleep(300);
    if (await page.evaluate(() => trox.status.showFrame) !== ended.frame) failures.push('the show went on after a file failed');
  } catch (error) {
    failures.push(error.message.split('\n')[0]);
  } finally {
    if (page) await page.close();
    await server.stop();
  }
  check('a data file that comes late is waited for, shown as such, and the show goes on exactly; one that fails stops it in plain words', failures);
}

// A second visit with the network off (the site's server stopped) plays from what the service
// worker kept.
async function testOffline(browser, site) {
  const failures = [];
  const server = await h.startServer(site);
  const page = await browser.newPage();
  try {
    await page.goto(server.url);
    await h.waitFor(page, () => trox.loaded, 60);
    await h.waitFor(page, async () => {
      if (!navigator.serviceWorker.controller && !(await navigator.serviceWorker.getRegistration())) return false;
      const registration = await navigator.serviceWorker.getRegistration();
      return registration && registration.active && registration.active.state === 'activated';
    }, 60);
    server.stop();
    await h.sleep(300);
    await page.reload();
    await h.waitFor(page, () => window.trox && (trox.loaded || trox.failure), 60);
    const failure = await page.evaluate(() => trox.failure && document.getElementById('failure').innerText);
    if (failure) failures.push(`with the network off the page says: ${failure.slice(0, 200)}`);
    else {
      await page.click('#start');
      await h.waitFor(page, () => trox.status && trox.status.showFrame > 70, 30)
        .catch(() => failures.push('with the network off the show does not play'));
    }
  } catch (error) {
    failures.push(error.message.split('\n')[0]);
  } finally {
    server.stop();
    await page.close();
  }
  check('a second visit plays with the network off', failures);
}

// Addresses the page refuses and sites with a file missing or damaged: each is told on the page
// in the visitor's words, the reason first and in view, never the program's usage; only the
// show's own refusal needs the click that starts it.
const Refusals = [
  { url: '?scene=bogus', says: /no scene “bogus”[\s\S]*main\.4 +orbit dot cloud/ },
  { url: '?scene=', says: /\?scene needs a scene id[\s\S]*closing\.title +title page/ },
  { url: '?until=', says: /\?until needs a scene id/ },
  { url: `?scene=${'x'.repeat(20000)}`, says: /no scene “x{40}…”/ },
  { url: '?offline&frames=0', says: /\?frames takes a whole number of frames from 1/ },
  { url: '?b=yes', says: /\?b takes no value/ },
  { url: '?scene=main.5&until=main.2', says: /\?until=main\.2 \(twin triangles\) comes before/ },
  { url: '?frames=3', says: /add \?offline/ },
  { site: 'no-wasm', says: /The program \(trox\.wasm\) is missing from the site/ },
  { site: 'cut-wasm', says: /trox\.wasm\) on the site is damaged/ },
  { site: 'no-pcx', says: /The data file zembre\.pcx is missing from the site/ },
  { site: 'cut-s3m', says: /The data file \S+\.s3m is damaged/ },
  { site: 'no-cfg', click: true, says: /no sound settings \(data\/trox\.cfg\)[\s\S]*YOU MUST RUN SETUP FIRST\./ },
];

async function testRefusals(browser, base, sites) {
  const failures = [];
  for (const c of Refusals) {
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 800 });
    const url = c.site ? `${sites}${c.site}/` : `${base}${c.url}`;
    const name = c.site || c.url.slice(0, 40);
    try {
      await page.goto(url);
      if (c.click) {
        await h.waitFor(page, () => trox.loaded, 60);
        await page.click('#start');
      }
      await h.waitFor(page, () => trox.failure !== null, 60);
      const seen = await page.evaluate(() => {
        const reason = document.querySelector('#failure .reason').getBoundingClientRect();
        return { text: document.getElementById('failure').innerText, top: reason.top,
                 bottom: reason.bottom, height: innerHeight,
                 start: !document.getElementById('start').hidden, exitCode: trox.exitCode };
      });
      if (!c.says.test(seen.text)) failures.push(`${name}: the page says ${JSON.stringify(seen.text.slice(0, 300))}`);
      if (/--help|--max-frames|usage: trox/.test(seen.text)) failures.push(`${name}: the page shows the command line's usage`);
      if (seen.top < 0 || seen.bottom > seen.height) failures.push(`${name}: the reason is out of view (${seen.top}..${seen.bottom} of ${seen.height})`);
      if (seen.start) failures.push(`${name}: the page still offers to start`);
    } catch (error) {
      failures.push(`${name}: ${error.message.split('\n')[0]}`);
    }
    await page.close();
  }
  check(`${Refusals.length} bad addresses and damaged sites told on the page in plain words`, failures);
}

// Sites beside the real one, under Root: each a copy of links to Site with one file gone or cut.
function makeDamagedSites(root, site) {
  const copy = (name, change) => {
    const dir = path.join(root, name);
    fs.mkdirSync(path.join(dir, 'data'), { recursive: true });
    for (const file of fs.readdirSync(site)) if (file !== 'data') fs.symlinkSync(path.join(site, file), path.join(dir, file));
    for (const file of fs.readdirSync(path.join(site, 'data'))) fs.symlinkSync(path.join(site, 'data', file), path.join(dir, 'data', file));
    change(dir);
  };
  const cut = (file, bytes) => {
    const data = fs.readFileSync(file);
    fs.unlinkSync(file);
    fs.writeFileSync(file, data.subarray(0, bytes));
  };
  copy('slow', () => {}); // whole, in a folder no service worker has taken yet
  copy('no-wasm', (dir) => ['trox.wasm', 'trox.wasm.gz'].forEach((f) => fs.unlinkSync(path.join(dir, f))));
  copy('cut-wasm', (dir) => ['trox.wasm', 'trox.wasm.gz'].forEach((f) => cut(path.join(dir, f), 40000)));
  copy('no-pcx', (dir) => fs.unlinkSync(path.join(dir, 'data', 'zembre.pcx')));
  copy('cut-s3m', (dir) => {
    const s3m = fs.readdirSync(path.join(dir, 'data')).find((f) => f.endsWith('.s3m'));
    cut(path.join(dir, 'data', s3m), 1000);
  });
  copy('no-cfg', (dir) => {
    fs.unlinkSync(path.join(dir, 'data', 'trox.cfg'));
    const index = path.join(dir, 'data', 'index.txt');
    const lines = fs.readFileSync(index, 'utf8').split('\n').filter((l) => !l.startsWith('trox.cfg '));
    fs.unlinkSync(index);
    fs.writeFileSync(index, lines.join('\n'));
  });
}

(async () => {
  const timeline = h.readTimeline(path.join(reference, 'timeline.txt'));
  // The site is served from a folder below the server's root, as on a host's sub-path, beside
  // damaged copies.
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'trox-web-'));
  fs.symlinkSync(site, path.join(root, 'site'));
  makeDamagedSites(root, site);
  const server = await h.startServer(root);
  const engines = process.env.TROX_ENGINES ? process.env.TROX_ENGINES.split(',') : h.Engines;
  try {
    for (engine of engines) {
      let browser = null;
      try {
        browser = await h.launchBrowser(engine);
        // TROX_TESTS=live,seek runs only the tests whose names hold one of these words.
        const only = process.env.TROX_TESTS ? process.env.TROX_TESTS.split(',') : null;
        const tests = [
          ['exact', () => testExactness(browser, `${server.url}site/`, timeline)],
          ['live', () => testLive(browser, `${server.url}site/`, timeline)],
          ['keys', () => testKeys(browser, `${server.url}site/`)],
          ['browser-keys', () => testBrowserKeys(browser, `${server.url}site/`)],
          ['seek', () => testSeek(browser, `${server.url}site/`, timeline)],
          ['moment', () => testMoment(browser, `${server.url}site/`)],
          ['refusals', () => testRefusals(browser, `${server.url}site/`, server.url)],
          ['controls', () => testControls(browser, `${server.url}site/`, timeline)],
          ['phone', () => testPhone(browser, `${server.url}site/`)],
          ['offline-visit', () => testOffline(browser, site)],
          ['slow-load', () => testSlowLoad(browser, `${server.url}slow/`)],
          ['late-file', () => testLateFile(browser, site, timeline)],
        ];
        for (const [name, test] of tests) if (!only || only.some((word) => name.includes(word))) await test();
      } catch (error) {
        check('the page tests ran to their end', [String(error && error.stack || error)]);
      } finally {
        if (browser) await browser.close();
      }
    }
  } finally {
    server.stop();
    fs.rmSync(root, { recursive: true, force: true });
  }
  const failed = results.filter((r) => r.failures.length > 0).length;
  console.log(`${results.length - failed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
})();
