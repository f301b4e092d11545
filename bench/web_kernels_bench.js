// The page kernels timed in Debian's Chromium under the plain and the SIMD128 tier (a benchmark,
// not a test): opens bench/wasm's page (built by scripts/web-kernels-bench.sh) and prints what
// it prints. Usage: node bench/web_kernels_bench.js [FOLDER] (default build-web-tests/bench/wasm).
'use strict';

const path = require('path');
const h = require('../tests/web/harness');

const folder = path.resolve(process.argv[2] || 'build-web-tests/bench/wasm');

h.runWithSite(folder, async (browser, server) => {
  const page = await browser.newPage();
  const ended = new Promise((resolve, reject) => {
    page.on('console', (message) => {
      if (message.type() !== 'log') return;
      console.log(message.text());
      if (message.text() === 'end') resolve();
    });
    page.on('pageerror', reject);
  });
  await page.goto(`${server.url}trox_kernels_bench.html`);
  await Promise.race([ended, new Promise((_, reject) =>
    setTimeout(() => reject(new Error('the benchmark did not end in 10 minutes')), 600000))]);
});
