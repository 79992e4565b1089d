// What a sweep costs in the browser: the page's own module in headless
// Chromium, first alone (one call that runs every pass, as fast as the
// WebAssembly goes), then the page itself at ?pace=max, where passes share
// each animation frame with painting and the rest of the page.  Run by
// bench/page_bench.sh, which gives the site and the desktop program.
//
//   node bench/page_bench.mjs SITE PROGRAM SWEEPS
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import zlib from 'node:zlib';

const [site, program, sweepsText] = process.argv.slice(2);
const sweeps = Number(sweepsText);
const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..');
// puppeteer-core is installed for the page tests (tools/install-deps test).
const puppeteer = createRequire(path.join(root, 'tests/web/package.json'))('puppeteer-core');

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'particulas-page-bench-'));
try {
  const args = ['--headless', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
                '--disable-sync', '--no-first-run', '--user-data-dir=' + path.join(work, 'profile')];
  if (process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args: args });
  const page = await browser.newPage();
  const address = 'file://' + path.resolve(site, 'index.html') + '?seed=5&sweeps=' + sweeps + '&pace=max';

  // The module alone, in a page that runs nothing of its own: the address
  // asks for a pace there is not, so the page starts no run.
  // Its code, packed in the page, inflated here as the page's script does.
  await page.goto('file://' + path.resolve(site, 'index.html') + '?pace=none');
  const packed = /<script id="module-code"[^>]*>([^<]*)</.exec(fs.readFileSync(path.join(site, 'index.html'), 'latin1'));
  if (!packed) throw new Error('the page holds no module code');
  const code = zlib.inflateRawSync(Buffer.from(packed[1], 'base64')).toString('base64');
  const alone = await page.evaluate(async (n, code) => {
    const M = await createParticulas({ wasmBinary: Uint8Array.from(atob(code), (c) => c.charCodeAt(0)) });
    const folder = '/bench';
    const at = M._malloc(16);
    M.stringToUTF8(folder, at, 16);
    // Flat out, every pass is due at once: one frame runs them all.
    const run = M._page_new_run(5, n, 0, 1, 0, at);
    const started = performance.now();
    M._page_frame(run, 0, n);
    const seconds = (performance.now() - started) / 1000;
    return { seconds, pressures: Array.from(M.FS.readFile(folder + '/pressao.dat')) };
  }, sweeps, code);

  // The desktop program's bytes for the same run, first.
  fs.mkdirSync(path.join(work, 'desktop'));
  execFileSync(program, ['--headless', '--seed', '5', '--sweeps', String(sweeps)], { cwd: path.join(work, 'desktop') });
  const desktop = fs.readFileSync(path.join(work, 'desktop', 'pressao.dat'));
  if (!desktop.equals(Buffer.from(alone.pressures))) throw new Error('the page\'s pressao.dat differs from the desktop program\'s');
  console.log('outputs byte-identical (pressao.dat, ' + desktop.length + ' bytes)');

  // The page, flat out: from the first pass seen to the end, once the
  // page has its module and has started the run (until then it is
  // "loading").
  await page.goto(address);
  await page.waitForFunction(() => document.body.dataset.state !== 'loading', { timeout: 60000 });
  let first = null;
  for (;;) {
    const seen = await page.evaluate(() => [document.body.dataset.state, Number(document.body.dataset.pass),
                                            document.getElementById('failed').textContent]);
    const now = performance.now();
    if (first === null && seen[1] > 0) first = { time: now, pass: seen[1] };
    if (seen[0] === 'ended') {
      if (first === null) throw new Error('the run ended before its first pass was seen: ask for more sweeps');
      const seconds = (now - first.time) / 1000;
      const passes = seen[1] - first.pass;
      report('module alone', alone.seconds, sweeps);
      report('page, pace max', seconds, passes);
      break;
    }
    if (seen[0] !== 'running') throw new Error('the page is ' + seen[0] + (seen[2] ? ': ' + seen[2] : ''));
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
  await browser.close();
} finally {
  fs.rmSync(work, { recursive: true, force: true });
}

function report(name, seconds, passes) {
  console.log(name.padEnd(16) + (seconds.toFixed(3) + ' s').padStart(10) + (passes + ' sweeps').padStart(14) +
              ((seconds / passes * 1e6).toFixed(2) + ' us a sweep').padStart(18) +
              (Math.round(passes / seconds) + ' sweeps/s').padStart(16));
}
