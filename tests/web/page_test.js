// The show's page in a real browser (Debian's Chromium): its deterministic run gives the frames
// and the sound of the native offline run bit for bit; live, the picture and the music advance
// together with the audio clock; keys reach the show only with ?b; a missing data file is told
// on the page. Usage: node page_test.js SITE REFERENCE, where REFERENCE holds the native run's
// frames/ (every 50th, --raw), show.wav and timeline.txt (--timeline-frames).
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const h = require('./harness');

const [site, reference] = process.argv.slice(2).map((p) => path.resolve(p));
const FrameStep = 50; // the native run wrote every 50th frame
const SamplesPerFrame = 630;

const results = [];
function check(name, failures) {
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
  await h.waitForEnd(page, 300);
  const run = await page.evaluate(() => {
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
             audioFrames: trox.audioFrames, seconds: (trox.finishedAt - trox.startedAt) / 1000 };
  });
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
  await page.waitForFunction(() => trox.loaded, null, { timeout: 60000 });
  await page.click('#start');
  await page.waitForFunction(() => trox.status !== null, null, { timeout: 60000 });
  return page;
}

function liveSample(page) {
  return page.evaluate(() => ({
    audioSeconds: trox.audio ? trox.audio.context.currentTime : null,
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
    await page.waitForTimeout(1000);
  }
  const first = samples[1];
  const last = samples[samples.length - 1];
  if (first.rate === 0) failures.push('the page has no audio output');
  const audioSeconds = last.audioSeconds - first.audioSeconds;
  const heardSeconds = (last.status.heardSample - first.status.heardSample) / last.rate;
  const frames = last.status.showFrame - first.status.showFrame;
  const counted = frames + last.status.droppedFrames - first.status.droppedFrames;
  if (!(audioSeconds >= 20)) failures.push(`the audio clock ran ${audioSeconds} s, not 20`);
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
  await page.waitForTimeout(300);
  if (await page.locator('#overlay').isHidden()) failures.push('F1 shows no overlay');
  await page.keyboard.press('F1');
  const download = page.waitForEvent('download', { timeout: 5000 }).catch(() => null);
  await page.keyboard.press('F12');
  const file = await download;
  if (!file || !/^frame_\d{6}\.png$/.test(file.suggestedFilename()))
    failures.push('F12 offers no frame_NNNNNN.png download');
  await page.keyboard.press('p');
  await page.waitForTimeout(300);
  const paused = await liveSample(page);
  await page.waitForTimeout(1000);
  const still = await liveSample(page);
  if (!still.status.paused || still.status.showFrame !== paused.status.showFrame ||
      still.played !== paused.played)
    failures.push('P does not stop the picture and the music together');
  await page.keyboard.press('p');
  await page.waitForTimeout(1000);
  const going = await liveSample(page);
  if (going.status.showFrame <= still.status.showFrame) failures.push('P does not start the show again');
  await page.close();
  console.log(`# the output's latency: ${(last.leadFrames / last.rate * 1000).toFixed(0)} ms`);
  check(`live: ${counted} frames (${frames} passes) and ${heardSeconds.toFixed(1)} s of music heard in ${audioSeconds.toFixed(1)} s of the audio clock, together; F1, F12, P`, failures);
}

async function testKeys(browser, base) {
  const failures = [];
  for (const withB of [true, false]) {
    const page = await openLive(browser, `${base}?${withB ? 'b&' : ''}scene=opening.2`);
    await page.waitForFunction(() => trox.status && trox.status.scene === 'opening.2', null, { timeout: 30000 });
    await page.waitForTimeout(1000);
    await page.keyboard.press('Escape');
    await page.keyboard.press('Space');
    await page.waitForTimeout(1500);
    const scene = await page.evaluate(() => trox.status.scene);
    // opening.2 runs 17 s unless a key waits; Esc ends it only with /B.
    if (withB && scene === 'opening.2') failures.push('with ?b, Esc did not end the scene');
    if (!withB && scene !== 'opening.2') failures.push(`without ?b a key reached the show (now ${scene})`);
    await page.close();
  }
  check('keys reach the show only with ?b', failures);
}

async function testMissingData(browser, base) {
  const failures = [];
  const page = await browser.newPage();
  await page.goto(base);
  await page.waitForFunction(() => trox.loaded, null, { timeout: 60000 });
  await page.click('#start');
  await h.waitForEnd(page, 60);
  const exitCode = await page.evaluate(() => trox.exitCode);
  const message = await page.locator('#failure').innerText().catch(() => '');
  const visible = await page.locator('#failure').isVisible();
  if (exitCode !== 2) failures.push(`exit code ${exitCode}, not 2`);
  if (!visible || !/Runtime error 2/.test(message) || !/zembre\.pcx/i.test(message))
    failures.push(`the page says: ${JSON.stringify(message)}`);
  await page.close();
  check('a missing data file is told on the page', failures);
}

(async () => {
  const timeline = h.readTimeline(path.join(reference, 'timeline.txt'));
  // The site is served from a folder below the server's root, as on a host's sub-path, beside
  // a copy that lacks one data file.
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'trox-web-'));
  fs.symlinkSync(site, path.join(root, 'site'));
  const missing = path.join(root, 'missing');
  fs.mkdirSync(path.join(missing, 'data'), { recursive: true });
  for (const name of fs.readdirSync(site)) if (name !== 'data') fs.symlinkSync(path.join(site, name), path.join(missing, name));
  for (const name of fs.readdirSync(path.join(site, 'data'))) {
    if (name !== 'zembre.pcx') fs.symlinkSync(path.join(site, 'data', name), path.join(missing, 'data', name));
  }
  const server = await h.startServer(root);
  let browser = null;
  try {
    browser = await h.launchBrowser();
    await testExactness(browser, `${server.url}site/`, timeline);
    await testLive(browser, `${server.url}site/`, timeline);
    await testKeys(browser, `${server.url}site/`);
    await testMissingData(browser, `${server.url}missing/`);
  } catch (error) {
    check('the page tests ran to their end', [String(error && error.stack || error)]);
  } finally {
    if (browser) await browser.close();
    server.stop();
    fs.rmSync(root, { recursive: true, force: true });
  }
  const failed = results.filter((r) => r.failures.length > 0).length;
  console.log(`${results.length - failed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
})();
