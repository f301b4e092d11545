// The show's page measured in Debian's Chromium (a benchmark, not a test): the whole show in
// the deterministic mode, headless, as a multiple of real time; the seek to each of the scenes
// a chapter key jumps back to (the show run unseen and exact from its start up to the scene, to
// its first frame: what the first jump back after watching from the start costs); the chapter
// key's jump back itself in the live page, from the key to the scene's first frame, for each of
// them, once the page has opened at the scene (the show goes on from the scene's start that
// its seek kept); the first picture on a link throttled to
// 4 Mbit/s, from a click made as soon as the page shows (the program and the data the first
// scene needs fetched first, the rest while the show plays), at the show's start and at its last
// scene; and what the site costs to fetch, gzipped. With --native PROGRAM the native
// program's headless run (`trox --offline`) and its seeks are timed in the same run, side by
// side, each best of a few runs, and the page's speed is given as a share of the native one.
// --first-picture measures the first picture alone, --jumps the jumps back alone.
// Usage: node bench/web_bench.js [SITE] [--native PROGRAM] [--runs N] [--first-picture] [--jumps] (default build-web/site;
// run scripts/web.sh --build-only and npm ci in tests/web first, or scripts/web-bench.sh).
'use strict';

const { spawnSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const h = require('../tests/web/harness');

const args = process.argv.slice(2);
let site = 'build-web/site';
let native = null;
let runs = 2;
let firstPictureOnly = false;
let jumpsOnly = false;
for (let i = 0; i < args.length; ++i) {
  if (args[i] === '--native') native = args[++i];
  else if (args[i] === '--first-picture') firstPictureOnly = true;
  else if (args[i] === '--jumps') jumpsOnly = true;
  else if (args[i] === '--runs') runs = Math.max(1, Number(args[++i]) || 1);
  else site = args[i];
}
site = path.resolve(site);
const data = path.join(site, 'data');

// The scenes a chapter key jumps back to that cost most to reach: the main part's and the
// closing's (the opening's are reached in a fraction of these).
const seekScenes = ['main.1', 'main.4', 'main.5', 'main.6', 'main.7', 'main.8', 'closing.credits',
                    'closing.fades', 'closing.title'];

function siteBytes(dir) {
  let plain = 0;
  let gzipped = 0;
  for (const name of fs.readdirSync(dir)) {
    const file = path.join(dir, name);
    if (fs.statSync(file).isDirectory()) {
      const inner = siteBytes(file);
      plain += inner.plain;
      gzipped += inner.gzipped;
    } else {
      const bytes = fs.readFileSync(file);
      plain += bytes.length;
      gzipped += zlib.gzipSync(bytes, { level: 9 }).length;
    }
  }
  return { plain, gzipped };
}

// One deterministic run of the page with the address's extra Query; its seconds from the
// program's start to its end, and the stereo frames of sound it made.
async function pageRun(browser, url, query) {
  const page = await browser.newPage();
  try {
    await page.goto(`${url}?offline${query}`);
    await h.waitForEnd(page, 900);
    const run = await page.evaluate(() => ({
      exitCode: trox.exitCode, seconds: (trox.finishedAt - trox.startedAt) / 1000,
      frames: trox.audioFrames,
    }));
    if (run.exitCode !== 0) throw new Error(`the page's run ${query} ended with code ${run.exitCode}`);
    return run;
  } finally {
    await page.close();
  }
}

// One run of the native program with Args; its wall-clock seconds.
function nativeRun(extra) {
  const started = process.hrtime.bigint();
  const result = spawnSync(native, ['--data', data, '--offline', ...extra], { stdio: 'ignore' });
  if (result.status !== 0) throw new Error(`${native} ${extra.join(' ')} ended with ${result.status}`);
  return Number(process.hrtime.bigint() - started) / 1e9;
}

// A jump back in the live page, as a visitor makes it: the page opened at scene Id, and more
// than two seconds into it Page Up, back to its start (the show run anew, unseen, up to it);
// the seconds from the key to the scene's first frame shown.
async function jumpBack(browser, url, id) {
  const page = await browser.newPage();
  try {
    await page.goto(`${url}?scene=${id}`);
    await h.waitFor(page, () => trox.loaded, 60);
    await page.click('#start');
    await h.waitFor(page, () => trox.landings.length > 0, 120);
    await h.sleep(2500);
    await page.evaluate(() => {
      window.troxJump = {};
      const landed = trox.landings.length;
      addEventListener('keydown', (event) => {
        if (event.key === 'PageUp' && !troxJump.key) troxJump.key = performance.now();
      }, true);
      (function watch() {
        if (trox.landings.length > landed) troxJump.landed = performance.now();
        else requestAnimationFrame(watch);
      })();
    });
    await page.keyboard.press('PageUp');
    await h.waitFor(page, () => window.troxJump.landed, 120);
    return await page.evaluate(() => (troxJump.landed - troxJump.key) / 1000);
  } finally {
    await page.close();
  }
}

// The page opened at Query on a link of 4 Mbit/s down (20 ms each way, the browser's cache and
// any service worker left out),
// clicked as soon as its start screen shows, as a visitor who came to watch: the seconds from
// the click to the first picture of the show, and from the address entered to it.
async function firstPicture(browser, url, query) {
  const page = await browser.newPage();
  try {
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    // A first visit: nothing from a service worker an earlier run registered.
    await cdp.send('Network.setBypassServiceWorker', { bypass: true });
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false, latency: 20, downloadThroughput: 4e6 / 8, uploadThroughput: 1e6 / 8,
    });
    // The first frame shown: the first status the show publishes, which follows its picture.
    await page.evaluateOnNewDocument(() => {
      const watch = setInterval(() => {
        if (window.trox && trox.status) {
          window.troxPictureAt = performance.now();
          clearInterval(watch);
        }
        if (window.trox && trox.started && !window.troxStartedAt) window.troxStartedAt = performance.now();
      }, 5);
    });
    // The click comes as soon as the start screen shows (the page keeps one made before its
    // scripts have come).
    const opened = page.goto(`${url}${query}`, { waitUntil: 'load' });
    await page.waitForSelector('#start h1');
    const clicked = await page.evaluate(() => performance.now());
    await page.click('#start');
    await opened;
    await h.waitFor(page, () => window.troxPictureAt || trox.failure, 180);
    const seen = await page.evaluate(() => ({ at: window.troxPictureAt, failure: trox.failure,
                                              started: window.troxStartedAt, waits: trox.fileWaits || [] }));
    if (seen.failure) throw new Error(`the page at ${query} failed: ${seen.failure}`);
    return { fromClick: (seen.at - clicked) / 1000, fromAddress: seen.at / 1000, waits: seen.waits,
             started: seen.started / 1000 };
  } finally {
    await page.close();
  }
}

async function measureFirstPictures(browser, url) {
  for (const query of ['', '?scene=closing.title']) {
    let result = null;
    for (let i = 0; i < runs; ++i) {
      const run = await firstPicture(browser, url, query);
      if (!result || run.fromClick < result.fromClick) result = run;
    }
    const waits = result.waits.length ? `; the show waited for ${result.waits.join(', ')}` : '';
    console.log(`first picture at 4 Mbit/s${query ? ' for ' + query : ''}: ` +
                `${result.fromClick.toFixed(2)} s from the click, ${result.fromAddress.toFixed(2)} s from the address; ` +
                `the show started ${result.started.toFixed(2)} s from the address (best of ${runs}${waits})`);
  }
}

// The chapter key's jump back in the live page to each of the scenes sought, after the page
// opened at it (its seek kept the scene starts it passed; a first jump back after watching from
// the start costs a seek from the start).
async function measureJumpsBack(browser, url) {
  let worst = { id: '', seconds: 0 };
  for (const id of seekScenes) {
    let seconds = Infinity;
    for (let i = 0; i < runs; ++i) seconds = Math.min(seconds, await jumpBack(browser, url, id));
    if (seconds > worst.seconds) worst = { id, seconds };
    console.log(`jump back (Page Up) to ${id.padEnd(16)} in the live page: ${seconds.toFixed(2)} s from the key to its first frame`);
  }
  console.log(`slowest jump back in the live page: ${worst.id}, ${worst.seconds.toFixed(2)} s`);
}

function best(count, measure) {
  let seconds = Infinity;
  for (let i = 0; i < count; ++i) seconds = Math.min(seconds, measure());
  return seconds;
}

h.runWithSite(site, async (browser, server) => {
  if (jumpsOnly) {
    await measureJumpsBack(browser, server.url);
    return;
  }
  await measureFirstPictures(browser, server.url);
  if (firstPictureOnly) return;
  // The whole show.
  let page = Infinity;
  let frames = 0;
  for (let i = 0; i < runs; ++i) {
    const run = await pageRun(browser, server.url, '');
    page = Math.min(page, run.seconds);
    frames = run.frames;
  }
  const showSeconds = frames / 44100;
  const pageSpeed = showSeconds / page;
  console.log(`whole show, deterministic: ${showSeconds.toFixed(1)} s of show in ` +
              `${page.toFixed(2)} s = ${pageSpeed.toFixed(1)}x real time (page, best of ${runs})`);
  if (native) {
    const seconds = best(runs + 1, () => nativeRun([]));
    const nativeSpeed = showSeconds / seconds;
    console.log(`whole show, native headless: ${seconds.toFixed(2)} s = ` +
                `${nativeSpeed.toFixed(1)}x real time (best of ${runs + 1}); the page runs at ` +
                `${(100 * pageSpeed / nativeSpeed).toFixed(0)}% of native`);
  }

  // The seeks a jump back makes: from the program's start to the scene's first frame.
  let worst = { id: '', seconds: 0 };
  for (const id of seekScenes) {
    let seconds = Infinity;
    for (let i = 0; i < runs; ++i)
      seconds = Math.min(seconds, (await pageRun(browser, server.url, `&scene=${id}&frames=1`)).seconds);
    if (seconds > worst.seconds) worst = { id, seconds };
    let line = `seek to ${id.padEnd(16)} page ${seconds.toFixed(2)} s`;
    if (native) line += `, native ${best(runs, () => nativeRun(['--scene', id, '--max-frames', '1'])).toFixed(2)} s`;
    console.log(line);
  }
  console.log(`costliest seek in the page: ${worst.id}, ${worst.seconds.toFixed(2)} s`);

  await measureJumpsBack(browser, server.url);

  const { plain, gzipped } = siteBytes(site);
  const mb = (n) => (n / 1e6).toFixed(2) + ' MB';
  console.log(`site: ${mb(plain)}, ${mb(gzipped)} gzipped (page, program and data)`);
});
