// Where the page's time goes (a profile, not a test): the whole show in the deterministic mode
// in Debian's Chromium, sampled by the browser's profiler, with the self time of the functions
// that cost most. Build the site with function names kept (EMCC_CFLAGS=--profiling-funcs) for
// the program's functions to show by name. Usage: node bench/web_profile.js [SITE] [TOP] [QUERY]
// (default build-web/site, 30 and none; QUERY is added to the address, e.g. '&scene=main.4&frames=1'
// to profile a seek; npm ci in tests/web first).
'use strict';

const path = require('path');
const h = require('../tests/web/harness');

const site = path.resolve(process.argv[2] || 'build-web/site');
const top = Number(process.argv[3] || 30);
const query = process.argv[4] || '';

h.runWithSite(site, async (browser, server) => {
  const page = await browser.newPage();
  const cdp = await page.createCDPSession();
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: 500 });
  await cdp.send('Profiler.start');
  await page.goto(`${server.url}?offline${query}`);
  await h.waitForEnd(page, 900);
  const { profile } = await cdp.send('Profiler.stop');
  const byId = new Map(profile.nodes.map((node) => [node.id, node]));
  const self = new Map();
  let total = 0;
  for (let i = 0; i < profile.samples.length; ++i) {
    const node = byId.get(profile.samples[i]);
    const dt = profile.timeDeltas[i] || 0;
    const name = node.callFrame.functionName || `(${node.callFrame.url || 'anonymous'})`;
    if (name === '(idle)' || name === '(program)' || name === '(garbage collector)') continue;
    self.set(name, (self.get(name) || 0) + dt);
    total += dt;
  }
  const rows = [...self.entries()].sort((a, b) => b[1] - a[1]).slice(0, top);
  console.log(`busy: ${(total / 1e6).toFixed(2)} s sampled`);
  for (const [name, us] of rows)
    console.log(`${(100 * us / total).toFixed(1).padStart(5)}%  ${(us / 1e3).toFixed(0).padStart(7)} ms  ${name}`);
});
