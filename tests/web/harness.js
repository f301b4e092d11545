// What the page's tests and its benchmark share: a static server of their own (started and
// stopped by its process id), Debian's Chromium (over CDP) or Firefox ESR (over WebDriver BiDi)
// driven by puppeteer-core, and reading the native reference files (PNG frames, the WAV file,
// the timeline).
'use strict';

const { spawn } = require('child_process');
const fs = require('fs');
const net = require('net');
const zlib = require('zlib');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

// A port nobody listens on now.
function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.unref();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// Serves Dir on 127.0.0.1 with Python's static server, as any static host would; resolves to
// { url, stop } once it answers.
async function startServer(dir) {
  const port = await freePort();
  const child = spawn('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1',
                                  '--directory', dir], { stdio: 'ignore' });
  const url = `http://127.0.0.1:${port}/`;
  for (let i = 0; i < 100; ++i) {
    try {
      await fetch(url, { method: 'HEAD' });
      let stopped = false;
      return { url, stop: () => {
        if (!stopped && child.exitCode === null) process.kill(child.pid);
        stopped = true;
      } };
    } catch {
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }
  process.kill(child.pid);
  throw new Error('the static server did not start');
}

// Serves Dir on 127.0.0.1 from this process, as a static host would (nothing kept in the
// browser's cache), except that an answer for a path put on hold (hold('site/data/x.pcx'), the
// path below Dir) waits until it is released, or fail(path) answers it as missing:
// { url, hold, release, fail, asked, stop }, where asked(path) tells whether the browser has
// asked for it.
const ContentTypes = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.txt': 'text/plain', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};
async function startHoldingServer(dir) {
  const http = require('http');
  const root = fs.realpathSync(dir);
  const held = new Map(); // path → the answers waiting, or [] while none has been asked for
  const asked = new Set();
  const server = http.createServer((request, response) => {
    let wanted = decodeURIComponent(new URL(request.url, 'http://host').pathname).replace(/^\/+/, '');
    if (wanted === '' || wanted.endsWith('/')) wanted += 'index.html';
    asked.add(wanted);
    const file = path.join(root, path.normalize(wanted));
    const answer = (missing) => fs.readFile(file, (error, bytes) => {
      if (missing === true || error || !file.startsWith(root + path.sep)) {
        response.writeHead(404, { 'Content-Type': 'text/plain' });
        response.end('not found');
        return;
      }
      response.writeHead(200, { 'Content-Type': ContentTypes[path.extname(file)] || 'application/octet-stream',
                                'Content-Length': bytes.length, 'Cache-Control': 'no-store' });
      response.end(request.method === 'HEAD' ? undefined : bytes);
    });
    if (held.has(wanted)) held.get(wanted).push(answer);
    else answer();
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    hold: (wanted) => { if (!held.has(wanted)) held.set(wanted, []); },
    release: (wanted) => {
      const answers = held.get(wanted) || [];
      held.delete(wanted);
      answers.forEach((answer) => answer());
    },
    fail: (wanted) => {
      const answers = held.get(wanted) || [];
      held.delete(wanted);
      answers.forEach((answer) => answer(true));
    },
    asked: (wanted) => asked.has(wanted),
    stop: () => new Promise((resolve) => {
      for (const wanted of [...held.keys()]) held.delete(wanted);
      server.closeAllConnections();
      server.close(resolve);
    }),
  };
}

// The engines the tests run in: Debian's Chromium and Firefox ESR.
const Engines = ['chromium', 'firefox'];

// Engine's browser, headless; sound may start without a click so that a page opened by a script
// behaves as one a person clicked (headless Firefox has no audio output at all here: the page
// plays in silence there). Downloads go to a folder of their own, removed with the browser.
async function launchBrowser(engine = 'chromium') {
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'trox-downloads-'));
  let browser;
  if (engine === 'firefox') {
    browser = await puppeteer.launch({
      browser: 'firefox', headless: true,
      executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr',
      extraPrefsFirefox: {
        'media.autoplay.default': 0,
        'browser.download.folderList': 2,
        'browser.download.dir': downloads,
        'browser.download.useDownloadDir': true,
        'browser.download.always_ask_before_handling_new_types': false,
      },
    });
  } else {
    browser = await puppeteer.launch({
      browser: 'chrome', headless: true,
      executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
      args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking',
             '--autoplay-policy=no-user-gesture-required'],
      downloadBehavior: { policy: 'allow', downloadPath: downloads },
    });
  }
  const close = browser.close.bind(browser);
  browser.close = async () => {
    try { await close(); } finally { fs.rmSync(downloads, { recursive: true, force: true }); }
  };
  browser.downloads = downloads;
  browser.engine = engine;
  return browser;
}

function sleep(milliseconds) {
  return new Promise((resolve) => setTimeout(resolve, milliseconds));
}

// Waits until Condition (a function run in the page) holds, at most Seconds.
async function waitFor(page, condition, seconds, ...args) {
  await page.waitForFunction(condition, { timeout: seconds * 1000, polling: 100 }, ...args);
}

// Waits until the page's show has ended (window.trox.done), at most Seconds.
async function waitForEnd(page, seconds) {
  await waitFor(page, () => window.trox && window.trox.done, seconds);
}

// Watches, from the page's first script on, the longest time the browser was kept from running
// a 10 ms timer (window.troxLongestGap, in milliseconds): a task that long blocked the page.
async function watchGaps(page) {
  await page.evaluateOnNewDocument(() => {
    window.troxLongestGap = 0;
    let last = performance.now();
    setInterval(() => {
      const now = performance.now();
      window.troxLongestGap = Math.max(window.troxLongestGap, now - last);
      last = now;
    }, 10);
  });
}

// Whether the element Selector is on the page and shown.
function isVisible(page, selector) {
  return page.evaluate((s) => {
    const element = document.querySelector(s);
    if (!element) return false;
    const box = element.getBoundingClientRect();
    return !element.closest('[hidden]') && getComputedStyle(element).visibility !== 'hidden' &&
      box.width > 0 && box.height > 0;
  }, selector);
}

// The text Selector shows ('' when there is no such element).
function textOf(page, selector) {
  return page.evaluate((s) => {
    const element = document.querySelector(s);
    return element ? element.innerText : '';
  }, selector);
}

// An 8-bit RGB PNG without interlacing, as the native program writes its frames: { width,
// height, rgb }.
function readPng(path) {
  const bytes = fs.readFileSync(path);
  let offset = 8;
  let width = 0;
  let height = 0;
  const data = [];
  while (offset < bytes.length) {
    const length = bytes.readUInt32BE(offset);
    const type = bytes.toString('latin1', offset + 4, offset + 8);
    const body = bytes.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[9] !== 2 || body[12] !== 0) throw new Error(path + ': not 8-bit RGB');
    } else if (type === 'IDAT') {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * 3;
  const rgb = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const left = x >= 3 ? rgb[y * stride + x - 3] : 0;
      const up = y > 0 ? rgb[(y - 1) * stride + x] : 0;
      const upLeft = x >= 3 && y > 0 ? rgb[(y - 1) * stride + x - 3] : 0;
      let predicted = 0;
      if (filter === 1) predicted = left;
      else if (filter === 2) predicted = up;
      else if (filter === 3) predicted = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
        predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      rgb[y * stride + x] = (line[x] + predicted) & 255;
    }
  }
  return { width, height, rgb };
}

// The sample bytes of a 16-bit PCM WAV file.
function readWavData(path) {
  const bytes = fs.readFileSync(path);
  let offset = 12;
  while (offset + 8 <= bytes.length) {
    const id = bytes.toString('latin1', offset, offset + 4);
    const size = bytes.readUInt32LE(offset + 4);
    if (id === 'data') return bytes.subarray(offset + 8, offset + 8 + size);
    offset += 8 + size + (size & 1);
  }
  throw new Error(path + ': no data chunk');
}

// FNV-1a over bytes, as the page sums up the sound of a whole run.
function fnv1a(bytes) {
  let hash = 0x811c9dc5;
  for (let i = 0; i < bytes.length; ++i) hash = Math.imul(hash ^ bytes[i], 16777619) >>> 0;
  return hash >>> 0;
}

// The native timeline: one { frame, frameCount, position, row, event, scene } a line.
function readTimeline(path) {
  return fs.readFileSync(path, 'utf8').split('\n').filter(Boolean).map((line) => {
    const [frame, frameCount, position, row, event, scene] = line.split(' ');
    return { frame: Number(frame), frameCount: Number(frameCount), position: Number(position),
             row: Number(row), event, scene };
  });
}

// Runs Body(browser, server) with the site in Dir served and Chromium started, then stops both;
// a failure is printed and ends the process with exit code 1 (for the benchmark scripts).
function runWithSite(dir, body) {
  (async () => {
    const server = await startServer(dir);
    const browser = await launchBrowser();
    try {
      await body(browser, server);
    } finally {
      await browser.close();
      server.stop();
    }
  })().catch((error) => {
    console.error(error);
    process.exit(1);
  });
}

module.exports = { Engines, startServer, startHoldingServer, launchBrowser, runWithSite, sleep, waitFor, waitForEnd, watchGaps, isVisible,
                   textOf, readPng, readWavData, fnv1a, readTimeline };
