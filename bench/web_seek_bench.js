// How long the page's longest block is while the show seeks (a benchmark, not a test): in
// Debian's Chromium and Firefox, for a page opened at each scene (?scene=, the seek run on first
// use of the code), the chapter keys from there (Page Up back to the scene's start, the show run
// anew; Page Down on to the next scene), the show started plainly and a link to a moment (?t=).
// A block is the longest time a 10 ms timer of the page was kept waiting, from the click or the
// key to the first picture after the seek. The goal is under 100 ms everywhere.
// With --trace (Chromium only) each task over 50 ms of the seeks is listed with the time the
// browser spent in it compiling the program's code on first use (wasm.CompileLazy) and
// collecting garbage.
// Usage: node bench/web_seek_bench.js [SITE] [--engines chromium,firefox] [--scenes a,b,...]
//        [--trace] (default build-web/site; run scripts/web.sh --build-only and npm ci in
//        tests/web first, or scripts/web-bench.sh).
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const h = require('../tests/web/harness');

const args = process.argv.slice(2);
let site = 'build-web/site';
let engines = h.Engines;
let scenes = null;
let trace = false;
for (let i = 0; i < args.length; ++i) {
  if (args[i] === '--engines') engines = args[++i].split(',');
  else if (args[i] === '--scenes') scenes = args[++i].split(',');
  else if (args[i] === '--trace') trace = true;
  else site = args[i];
}
site = path.resolve(site);
if (!scenes) {
  scenes = fs.readFileSync(path.join(site, 'scenes.txt'), 'utf8').split('\n').slice(1)
    .map((line) => line.split(/\s+/)[0]).filter(Boolean);
}

// The main thread's tasks over 50 ms in the Chromium trace File: their length, and how much of
// it went to compiling code on first use and to collecting garbage.
function tracedTasks(file) {
  const events = JSON.parse(fs.readFileSync(file, 'utf8')).traceEvents;
  const thread = events.find((t) => t.name === 'thread_name' && t.args.name === 'CrRendererMain' &&
    events.some((e) => e.pid === t.pid && e.name === 'wasm.CompileLazy'));
  if (!thread) return [];
  const mine = events.filter((e) => e.pid === thread.pid && e.tid === thread.tid && e.ph === 'X');
  const inside = (task, pattern) => mine.filter((e) => pattern.test(e.name) && e.ts >= task.ts &&
    e.ts < task.ts + task.dur).reduce((sum, e) => sum + e.dur, 0) / 1000;
  return mine.filter((e) => e.name === 'ThreadControllerImpl::RunTask' && e.dur > 50000).map((task) => ({
    ms: task.dur / 1000, compile: inside(task, /^wasm\.CompileLazy$/), gc: inside(task, /^(MajorGC|MinorGC)$/),
  }));
}

// Opens the page at Query, starts the show and waits for its first picture (the seek's landing,
// or with Until a condition); the longest block from the click on, and the traced tasks.
async function opened(browser, url, query, until) {
  const page = await browser.newPage();
  await h.watchGaps(page);
  await page.goto(`${url}?${query}`);
  await h.waitFor(page, () => trox.loaded, 60);
  const file = path.join(os.tmpdir(), `trox-seek-trace-${process.pid}.json`);
  const tracing = trace && browser.engine === 'chromium';
  if (tracing) await page.tracing.start({ path: file, categories: ['toplevel', 'v8', 'v8.wasm'] });
  await page.evaluate(() => { window.troxLongestGap = 0; });
  await page.click('#start');
  await h.waitFor(page, until || (() => trox.landings.length > 0), 180);
  const longest = await page.evaluate(() => window.troxLongestGap);
  let tasks = [];
  if (tracing) {
    await page.tracing.stop();
    tasks = tracedTasks(file);
    fs.rmSync(file, { force: true });
  }
  return { page, longest, tasks };
}

// Presses Key and waits for the next landing: the longest block meanwhile.
async function chapterKey(page, key) {
  const landed = await page.evaluate(() => { window.troxLongestGap = 0; return trox.landings.length; });
  await page.keyboard.press(key);
  await h.waitFor(page, (n) => trox.landings.length > n, 180, landed);
  return page.evaluate(() => window.troxLongestGap);
}

function describe(tasks) {
  if (tasks.length === 0) return '';
  return ' [tasks over 50 ms: ' + tasks.map((t) => `${t.ms.toFixed(0)} (compile ${t.compile.toFixed(0)}, gc ${t.gc.toFixed(0)})`).join(', ') + ']';
}

(async () => {
  const server = await h.startServer(site);
  const all = [];
  try {
    for (const engine of engines) {
      const browser = await h.launchBrowser(engine);
      try {
        const record = (what, ms) => {
          all.push({ engine, what, ms });
          return `${ms.toFixed(0)} ms`;
        };
        // The show started plainly: the first two seconds.
        let run = await opened(browser, server.url, '', () => trox.status && trox.status.showFrame > 140);
        console.log(`${engine} start: longest block ${record('start', run.longest)}${describe(run.tasks)}`);
        await run.page.close();
        run = await opened(browser, server.url, 't=4:10.00');
        console.log(`${engine} ?t=4:10.00: longest block ${record('moment', run.longest)}${describe(run.tasks)}`);
        await run.page.close();
        for (const id of scenes) {
          run = await opened(browser, server.url, `scene=${id}`);
          let line = `${engine} ?scene=${id.padEnd(16)} longest block ${record('seek', run.longest)}`;
          const tasks = describe(run.tasks);
          await h.sleep(2500);
          line += `; Page Up ${record('back', await chapterKey(run.page, 'PageUp'))}`;
          if (id !== scenes[scenes.length - 1]) line += `; Page Down ${record('forward', await chapterKey(run.page, 'PageDown'))}`;
          console.log(line + tasks);
          await run.page.close();
        }
      } finally {
        await browser.close();
      }
    }
  } finally {
    server.stop();
  }
  // The distribution, per engine and kind.
  for (const engine of engines) {
    for (const what of ['start', 'moment', 'seek', 'back', 'forward']) {
      const ms = all.filter((r) => r.engine === engine && r.what === what).map((r) => r.ms).sort((a, b) => a - b);
      if (ms.length === 0) continue;
      const at = (q) => ms[Math.min(ms.length - 1, Math.floor(q * ms.length))].toFixed(0);
      console.log(`${engine} ${what.padEnd(8)} longest block: median ${at(0.5)} ms, worst ${at(1)} ms ` +
                  `(${ms.length} runs; ${ms.filter((m) => m > 100).length} over 100 ms)`);
    }
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
