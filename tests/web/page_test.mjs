// The page (tools/build-web's index.html) in the system's headless
// Chromium, driven by puppeteer-core, as a user would use it:
//   picture             ?seed=7&sweeps=25 shows in the canvas's own pixels the
//                       picture the desktop program's --screenshot writes for
//                       that run, opened from a file and from a web server,
//                       at the largest whole scale that fits
//   keys_and_downloads  typed h, I and Escape, and the downloads: each file
//                       while the run goes on is the start of the file at the
//                       end, and at the end every file equals what the desktop
//                       program writes when it replays the page's record, one
//                       by one and in one archive; closing the page asks first
//                       while files are not downloaded
//   background_tab      a tab in the background pauses the run, says so when
//                       it comes back, and does not race to make up the time
//   no_webassembly      a browser without WebAssembly is told so in words
//   no_simd             and one without WebAssembly SIMD
//
// Run by ctest (tests/web/CMakeLists.txt) with
//   PARTICULAS_SITE      the folder tools/build-web made
//   PARTICULAS_BINARY    the desktop program, for the screenshot and the replay
//   PARTICULAS_CHROMIUM  the browser
//   PARTICULAS_WORK      a folder for the runs, the downloads and, when a test
//                        fails, the pictures to look at
// Needs ImageMagick's convert and compare to read and diff the pictures,
// and unzip to open the page's archive.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const site = requireEnv('PARTICULAS_SITE');
const binary = requireEnv('PARTICULAS_BINARY');
const chromium = requireEnv('PARTICULAS_CHROMIUM');
const work = requireEnv('PARTICULAS_WORK');
const pageFile = path.join(site, 'index.html');

function requireEnv(name) {
  const value = process.env[name];
  if (!value) throw new Error(name + ' is not set: ctest sets it (tests/web/CMakeLists.txt)');
  return value;
}

function freshFolder(name) {
  const folder = path.join(work, name);
  fs.rmSync(folder, { recursive: true, force: true });
  fs.mkdirSync(folder, { recursive: true });
  return folder;
}

// The machine has no network: nothing that would reach for one, and a
// profile of its own that starts empty.
async function launch(extra = []) {
  const args = [
    '--headless', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--no-first-run', '--user-data-dir=' + freshFolder('profile'), ...extra,
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromium, headless: true, args: args, timeout: 60000 });
}

async function openPage(browser, address, viewport = { width: 1300, height: 700 }) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  await page.setViewport(viewport);
  await page.goto(address, { waitUntil: 'load' });
  return { page, errors };
}

function fileAddress(query) {
  return 'file://' + pageFile + query;
}

// The site from a web server of our own on the loopback address.
async function serveSite() {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname).replace(/^\/+/, '');
    const file = path.join(site, name || 'index.html');
    if (!file.startsWith(site) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': file.endsWith('.html') ? 'text/html; charset=utf-8' : 'text/javascript' });
    response.end(fs.readFileSync(file));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return server;
}

async function waitForState(page, states, timeout = 60000) {
  await page.waitForFunction((wanted) => wanted.includes(document.body.dataset.state), { timeout }, states);
}

async function waitForPass(page, least) {
  await page.waitForFunction((n) => Number(document.body.dataset.pass) >= n, { timeout: 60000 }, least);
  return Number(await page.evaluate(() => document.body.dataset.pass));
}

// A canvas's pixels as RGBA bytes, as the page holds them.
async function canvasPixels(page, id = 'picture') {
  const base64 = await page.evaluate((id) => {
    const canvas = document.getElementById(id);
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let n = 0; n < data.length; n += 0x8000) text += String.fromCharCode.apply(null, data.subarray(n, n + 0x8000));
    return btoa(text);
  }, id);
  return Buffer.from(base64, 'base64');
}

function pngPixels(file, crop = []) {
  return execFileSync('convert', [file, ...crop, '-depth', '8', 'rgba:-'], { maxBuffer: 1 << 24 });
}

// On a mismatch the canvas, the screenshot and their diff are left in
// `folder`, and named.
async function assertSamePicture(page, expectedPng, folder, name) {
  const actual = await canvasPixels(page);
  const expected = pngPixels(expectedPng);
  if (actual.equals(expected)) return;
  const dataUrl = await page.evaluate(() => document.getElementById('picture').toDataURL('image/png'));
  const actualPng = path.join(folder, name + '.actual.png');
  const diffPng = path.join(folder, name + '.diff.png');
  fs.writeFileSync(actualPng, Buffer.from(dataUrl.split(',')[1], 'base64'));
  let differing = '?';
  try {
    execFileSync('compare', ['-metric', 'AE', expectedPng, actualPng, diffPng], { stdio: 'pipe' });
  } catch (error) {
    differing = String(error.stderr).trim();
  }
  assert.fail(name + ': ' + differing + ' pixels of the canvas differ from the screenshot\n  actual:   ' + actualPng +
              '\n  expected: ' + expectedPng + '\n  diff:     ' + diffPng);
}

// The desktop program, headless, in a fresh folder.
function desktopRun(folder, args) {
  execFileSync(binary, ['--headless', ...args], { cwd: folder, stdio: ['ignore', 'pipe', 'pipe'] });
}

test('picture: ?seed=7&sweeps=25 shows the screenshot of the same run, from a file and from a server', async () => {
  const folder = freshFolder('picture');
  // English, as the page's panel is in headless Chromium, whatever the
  // locale of the machine the tests run on.
  desktopRun(folder, ['--seed', '7', '--sweeps', '25', '--lang', 'en', '--screenshot', 'screen.png',
    '--screenshot-window', 'window.png']);
  const server = await serveSite();
  const browser = await launch();
  try {
    const origins = {
      file: fileAddress('?seed=7&sweeps=25'),
      server: 'http://127.0.0.1:' + server.address().port + '/index.html?seed=7&sweeps=25',
    };
    for (const [origin, address] of Object.entries(origins)) {
      const { page, errors } = await openPage(browser, address);
      await waitForState(page, ['ended', 'failed']);
      assert.equal(await page.evaluate(() => document.body.dataset.state), 'ended', origin + ': ' + errors.join('; '));
      assert.equal(await page.evaluate(() => document.body.dataset.pass), '25', origin);
      // The page holds its last picture once the run has ended.
      await new Promise((resolve) => setTimeout(resolve, 300));
      await assertSamePicture(page, path.join(folder, 'screen.png'), folder, origin);
      // The panel beside it is the window's, all but the pace each run
      // happened to reach (panel rows 24 to 31).
      const blank = (pixels) => pixels.fill(0, 24 * 320 * 4, 32 * 320 * 4);
      const panel = blank(await canvasPixels(page, 'panel'));
      const windowPanel = blank(pngPixels(path.join(folder, 'window.png'), ['-crop', '320x480+640+0', '+repage']));
      assert.ok(panel.equals(windowPanel), origin + ': the panel differs from the one --screenshot-window writes');
      assert.deepEqual(errors, [], origin + ': the page reported errors');
      await page.close();
    }
  } finally {
    await browser.close();
    server.close();
  }
});

test('picture: the largest whole scale that fits, with crisp pixels', async () => {
  const browser = await launch();
  try {
    // Window sizes in CSS pixels, device pixels per CSS pixel, and the
    // device pixels per picture pixel that fit below the page's bars, with
    // the panel beside the picture or below it, or hidden (Tab).  A window
    // too low for even one the page scrolls, rather than lose rows of the
    // picture.
    const cases = [
      { width: 1300, height: 700, ratio: 1, scale: 1, panel: 'beside' },
      { width: 1400, height: 1150, ratio: 1, scale: 1, panel: 'beside' },
      { width: 1400, height: 1150, ratio: 1, scale: 2, panel: 'hidden' },
      { width: 2000, height: 1200, ratio: 1, scale: 2, panel: 'beside' },
      { width: 2000, height: 1700, ratio: 1, scale: 3, panel: 'hidden' },
      { width: 1000, height: 700, ratio: 2, scale: 2, panel: 'beside' },
      { width: 700, height: 1200, ratio: 1, scale: 1, panel: 'below' },
      { width: 900, height: 650, ratio: 1.5, scale: 1, panel: 'beside' },
      { width: 800, height: 560, ratio: 1, scale: 1, panel: 'below', scrolls: true },
    ];
    for (const c of cases) {
      const viewport = { width: c.width, height: c.height, deviceScaleFactor: c.ratio };
      const { page } = await openPage(browser, fileAddress('?seed=7&sweeps=25'), viewport);
      await waitForState(page, ['ended']);
      if (c.panel === 'hidden') {
        await page.keyboard.press('Tab');
        await page.waitForFunction(() => document.getElementById('panel').hidden, { timeout: 10000 });
      }
      const seen = await page.evaluate(() => {
        const canvas = document.getElementById('picture');
        const box = canvas.getBoundingClientRect();
        const panel = document.getElementById('panel').getBoundingClientRect();
        const root = document.documentElement;
        return {
          width: box.width * window.devicePixelRatio,
          height: box.height * window.devicePixelRatio,
          panel: panel.width === 0 ? 'hidden' : panel.top >= box.bottom - 0.5 ? 'below' : 'beside',
          panelWidth: panel.width * window.devicePixelRatio,
          rendering: getComputedStyle(canvas).imageRendering,
          scrolls: root.scrollHeight > window.innerHeight || root.scrollWidth > window.innerWidth,
        };
      });
      const name = c.width + 'x' + c.height + '@' + c.ratio + ' with the panel ' + c.panel;
      assert.equal(seen.panel, c.panel, name);
      if (c.panel !== 'hidden') assert.ok(Math.abs(seen.panelWidth - 320 * c.scale) < 0.05, name + ': the panel is not at the picture\'s scale');
      // Layout keeps sizes to 1/64 of a CSS pixel: a whole scale may come out
      // a hair short of the device pixels it means.
      assert.ok(Math.abs(seen.width - 640 * c.scale) < 0.05 && Math.abs(seen.height - 480 * c.scale) < 0.05,
                name + ': the picture is ' + seen.width + ' x ' + seen.height + ' device pixels, not ' + c.scale + ' times 640 x 480');
      assert.equal(seen.rendering, 'pixelated', name);
      assert.equal(seen.scrolls, Boolean(c.scrolls), name + ': the page ' + (seen.scrolls ? 'does not fit' : 'fits') + ' the window');
      await page.close();
    }
  } finally {
    await browser.close();
  }
});

// Whether closing the page asks first (the dialog is dismissed, and the
// page stays).
async function closingAsks(page) {
  const asked = new Promise((resolve) => page.once('dialog', async (dialog) => {
    resolve(dialog.type());
    await dialog.dismiss();
  }));
  await page.close({ runBeforeUnload: true });
  return (await Promise.race([asked, new Promise((resolve) => setTimeout(() => resolve('nothing'), 2000))])) === 'beforeunload';
}

// Clicks each of `selectors` and waits for the downloads, which go to
// `folder` under the names the page gives them.
async function downloadInto(browser, page, folder, selectors) {
  const session = await browser.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder, eventsEnabled: true });
  let done = 0;
  session.on('Browser.downloadProgress', (event) => {
    if (event.state === 'completed') done += 1;
  });
  for (const selector of selectors) await page.click(selector);
  const started = Date.now();
  while (done < selectors.length) {
    assert.ok(Date.now() - started < 30000, 'the downloads did not finish: ' + done + ' of ' + selectors.length);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  await session.detach();
}

// The run's files the page offers, and a selector for each.
async function offeredFiles(page) {
  const names = await page.$$eval('#file-list a', (links) => links.map((link) => link.dataset.file));
  return { names, selectors: names.map((name) => '#file-list a[data-file="' + name + '"]') };
}

test('keys_and_downloads: typed h, I and Escape give the files a replay of the record gives', async () => {
  const folder = freshFolder('keys');
  const browser = await launch();
  try {
    const { page, errors } = await openPage(browser, fileAddress('?seed=7'));
    await waitForState(page, ['running']);
    // Flat out, so that the run has measurements to download soon.
    for (let n = 0; n < 4; ++n) await page.click('button[data-key="+"]');
    let pass = await waitForPass(page, 50);
    await page.keyboard.press('h');
    pass = await waitForPass(page, pass + 500);
    await page.keyboard.down('Shift');
    await page.keyboard.press('KeyI');
    await page.keyboard.up('Shift');
    await waitForPass(page, pass + 700);

    // While it runs: each file as it stands, which must be the start of
    // the file at the end, in whole lines.
    const during = path.join(folder, 'during');
    fs.mkdirSync(during);
    await downloadInto(browser, page, during, ['#file-list a[data-file="pressao.dat"]']);

    await page.keyboard.press('Escape');
    await waitForState(page, ['ended', 'failed']);
    assert.equal(await page.evaluate(() => document.body.dataset.state), 'ended', errors.join('; '));

    // Files not downloaded yet are not lost to a closed tab unasked.
    assert.equal(await closingAsks(page), true, 'closing the page with files not downloaded asked nothing');
    assert.equal(page.isClosed(), false);

    const after = path.join(folder, 'after');
    fs.mkdirSync(after);
    const { names, selectors } = await offeredFiles(page);
    await downloadInto(browser, page, after, selectors);
    assert.deepEqual(fs.readdirSync(after).sort(), [...names].sort());
    for (const name of ['pressao.dat', 'pvt.dat', 'VEL_0.DAT', 'table.csv', 'record.txt']) {
      assert.ok(names.includes(name), name + ' is not offered: ' + names.join(', '));
    }
    const partial = fs.readFileSync(path.join(during, 'pressao.dat'));
    const whole = fs.readFileSync(path.join(after, 'pressao.dat'));
    assert.ok(partial.length > 0 && partial.subarray(-2).toString() === '\r\n', 'pressao.dat while running: ' + partial);
    assert.ok(whole.subarray(0, partial.length).equals(partial), 'pressao.dat while running is not the start of the last one');

    const record = fs.readFileSync(path.join(after, 'record.txt'), 'latin1');
    assert.match(record, /^particulas record 1\r\nseed 7\r\n/);
    assert.deepEqual([...record.matchAll(/^key \d+ (\d+)\r$/gm)].map((m) => Number(m[1])), [104, 73, 27]);
    assert.match(record, /^end \d+ esc\r$/m);

    const replay = path.join(folder, 'replay');
    fs.mkdirSync(replay);
    fs.copyFileSync(path.join(after, 'record.txt'), path.join(folder, 'record.txt'));
    desktopRun(replay, ['--replay', path.join(folder, 'record.txt'), '--table', 'table.csv']);
    const replayed = fs.readdirSync(replay).sort();
    assert.deepEqual(replayed, names.filter((name) => name !== 'record.txt').sort());
    for (const name of replayed) {
      assert.ok(fs.readFileSync(path.join(after, name)).equals(fs.readFileSync(path.join(replay, name))),
                name + ' from the page differs from the replay\'s: ' + path.join(after, name) + ' ' + path.join(replay, name));
    }

    // All of them in one archive, each file as downloaded on its own.
    const archive = path.join(folder, 'archive');
    fs.mkdirSync(archive);
    await downloadInto(browser, page, archive, ['#save-all']);
    assert.deepEqual(fs.readdirSync(archive), ['particulas-seed7.zip']);
    const unpacked = path.join(archive, 'unpacked');
    execFileSync('unzip', ['-q', path.join(archive, 'particulas-seed7.zip'), '-d', unpacked]);
    assert.deepEqual(fs.readdirSync(unpacked).sort(), [...names].sort());
    for (const name of names) {
      assert.ok(fs.readFileSync(path.join(unpacked, name)).equals(fs.readFileSync(path.join(after, name))), name + ' in the archive');
    }
    assert.deepEqual(errors, [], 'the page reported errors');
    assert.equal(await closingAsks(page), false, 'closing the page asked, with every file downloaded');
  } finally {
    await browser.close();
  }
});

test('background_tab: a tab in the background pauses, and says so when it comes back', async () => {
  const browser = await launch();
  try {
    const { page, errors } = await openPage(browser, fileAddress('?seed=7'));
    await waitForPass(page, 20);
    const other = await browser.newPage();
    await other.bringToFront();
    await page.waitForFunction(() => document.hidden, { timeout: 10000 });
    const hidden = await page.evaluate(() => ({ state: document.body.dataset.state, pass: Number(document.body.dataset.pass) }));
    assert.equal(hidden.state, 'paused');
    await new Promise((resolve) => setTimeout(resolve, 1500));
    await page.bringToFront();
    await page.waitForFunction(() => !document.hidden, { timeout: 10000 });
    await new Promise((resolve) => setTimeout(resolve, 300));
    const back = await page.evaluate(() => ({
      state: document.body.dataset.state,
      pass: Number(document.body.dataset.pass),
      notice: document.getElementById('notice').textContent,
    }));
    assert.equal(back.state, 'paused', 'the run went on when the tab came back');
    assert.equal(back.pass, hidden.pass, 'passes ran while the tab was in the background');
    assert.match(back.notice, /background/);

    // Going on takes up the pace from now: the time in the background is
    // not made up in a burst.
    const started = Date.now();
    await page.keyboard.press('Space');
    await new Promise((resolve) => setTimeout(resolve, 500));
    const after = await page.evaluate(() => ({ state: document.body.dataset.state, pass: Number(document.body.dataset.pass) }));
    const seconds = (Date.now() - started) / 1000;
    assert.equal(after.state, 'running');
    assert.ok(after.pass > back.pass, 'Space did not go on');
    assert.ok(after.pass - back.pass <= 200 * seconds + 10,
              (after.pass - back.pass) + ' passes in ' + seconds + ' s at 200 sweeps a second');
    assert.deepEqual(errors, [], 'the page reported errors');
  } finally {
    await browser.close();
  }
});

// Browsers that cannot run the module, told so in words.  Without its JIT,
// V8 has no WebAssembly: so browsers run whose JIT is turned off for
// security.  Without SSE4.1, V8 has no WebAssembly SIMD, as on the
// processors from before 2008.
const unsupported = [
  { name: 'no_webassembly', what: 'WebAssembly', flags: ['--js-flags=--jitless'], shown: 'unsupported', words: /WebAssembly/ },
  { name: 'no_simd', what: 'WebAssembly SIMD', flags: ['--js-flags=--no-enable-sse4-1'], shown: 'no-simd', words: /SIMD/ },
];
for (const c of unsupported) {
  test(c.name + ': a browser without ' + c.what + ' shows a message, not a blank page', async () => {
    const browser = await launch(c.flags);
    try {
      const { page, errors } = await openPage(browser, fileAddress('?seed=7&sweeps=25'));
      await waitForState(page, ['unsupported'], 10000);
      const seen = await page.evaluate((id) => ({
        message: document.getElementById(id).innerText,
        shown: document.getElementById(id).offsetHeight > 0,
        others: [...document.querySelectorAll('.message')].filter((m) => m.id !== id && m.offsetHeight > 0).map((m) => m.id),
        app: document.getElementById('app').offsetHeight > 0,
      }), c.shown);
      assert.ok(seen.shown, 'the message is not shown');
      assert.match(seen.message, c.words);
      assert.deepEqual(seen.others, [], 'other messages are shown too');
      assert.equal(seen.app, false, 'the controls of a page that cannot run are shown');
      assert.deepEqual(errors, [], 'the page reported errors');
    } finally {
      await browser.close();
    }
  });
}
