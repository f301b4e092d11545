// The show's page measured in Debian's Chromium (a benchmark, not a test): the whole show in
// the deterministic mode, headless, as a multiple of real time, and what the site costs to
// fetch, gzipped. Usage: node bench/web_bench.js [SITE] (default build-web/site; run
// scripts/web.sh --build-only and npm ci in tests/web first, or scripts/web-bench.sh).
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const h = require('../tests/web/harness');

const site = path.resolve(process.argv[2] || 'build-web/site');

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

(async () => {
  const server = await h.startServer(site);
  const browser = await h.launchBrowser();
  try {
    const page = await browser.newPage();
    await page.goto(`${server.url}?offline`);
    await h.waitForEnd(page, 600);
    const run = await page.evaluate(() => ({
      exitCode: trox.exitCode, seconds: (trox.finishedAt - trox.startedAt) / 1000,
      frames: trox.audioFrames,
    }));
    if (run.exitCode !== 0) throw new Error(`the run ended with exit code ${run.exitCode}`);
    const showSeconds = run.frames / 44100;
    console.log(`whole show, deterministic: ${showSeconds.toFixed(1)} s of show in ` +
                `${run.seconds.toFixed(2)} s = ${(showSeconds / run.seconds).toFixed(1)}x real time`);
    const { plain, gzipped } = siteBytes(site);
    const mb = (n) => (n / 1e6).toFixed(2) + ' MB';
    console.log(`site: ${mb(plain)}, ${mb(gzipped)} gzipped (page, program and data)`);
  } finally {
    await browser.close();
    server.stop();
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
