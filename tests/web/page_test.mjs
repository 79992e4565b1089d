// The page (tools/build-web's index.html) in the system's headless
// Chromium, driven by puppeteer-core, as a user would use it:
//   picture             ?seed=7&sweeps=25 shows in the canvas's own pixels the
//                       picture the desktop program's --screenshot writes for
//                       that run, opened from a file and from a web server,
//                       at the largest whole scale that fits with the
//                       controls beside or below it, smoothly scaled below one
//   screens             a phone (also of three device pixels a CSS pixel), a
//                       landscape phone, a tablet and a desktop: every
//                       control on the screen, the readings in words, and
//                       axe-core finds no violation
//   settings            the gas's settings from the address and from the
//                       form, with the heat and cool buttons: the downloads
//                       equal the files the desktop program and node's
//                       command line write for the same settings, seed and
//                       keys; bad values said next to the form, in the
//                       command line's words, to a screen reader too
//   language            the browser's language, or ?lang=, for the panel and
//                       the page's own words: Portuguese as the desktop's
//                       --lang pt, English as --lang en
//   full_screen         1920 x 1080 and 4K in full screen: scales 2 and 4, the
//                       controls over the picture shown on a move or by Tab
//   keyboard            Tab goes round every control; Enter and Space do each
//                       one's job; the simulation's keys act only on it
//   plots               the page's four plots, live and after the run, their
//                       points counted, saved as SVG and PNG; the live
//                       readings change at most once a second
//   hosted              strict content-security policies and sandboxed frames
//                       get a sentence saying what the page needs; the favicon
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
// Needs ImageMagick's convert, compare and identify to read, diff and
// measure the pictures, unzip to open the page's archive, and axe-core
// (npm) for the accessibility checks.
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
// The browser speaks `language` (its navigator.language: headless
// Chromium takes it from --accept-lang), English unless told.
async function launch(extra = [], language = 'en-US') {
  const args = [
    '--headless', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--no-first-run', '--user-data-dir=' + freshFolder('profile'),
    '--lang=' + language, '--accept-lang=' + language, ...extra,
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
    // device pixels per picture pixel that fit with the controls beside the
    // picture or below it, with the panel beside the picture, below it, or
    // hidden (its button).  Where not even one fits the picture alone is
    // scaled down, smoothly, to fit, the panel apart from it at one CSS
    // pixel a pixel where the page is as wide; and where a whole scale
    // would fill less than about two thirds of the width (`fills`: a phone
    // of three device pixels a CSS pixel, a large screen at one) the
    // picture is scaled smoothly to fill it, with the panel where its
    // letters stay as large as at one CSS pixel a pixel.  The page scrolls
    // down to its plots, never across.
    const cases = [
      { width: 1300, height: 700, ratio: 1, scale: 1, panel: 'beside' },
      { width: 1400, height: 1150, ratio: 1, scale: 1, panel: 'beside' },
      { width: 1400, height: 1150, ratio: 1, scale: 2, panel: 'hidden' },
      { width: 2000, height: 1200, ratio: 1, scale: 2, panel: 'beside' },
      { width: 2000, height: 1700, ratio: 1, scale: 3, panel: 'hidden' },
      { width: 2560, height: 1440, ratio: 1, scale: 2, panel: 'beside' },
      { width: 1000, height: 700, ratio: 2, scale: 2, panel: 'beside' },
      { width: 1024, height: 768, ratio: 1, scale: 1, panel: 'beside' },
      { width: 700, height: 1200, ratio: 1, scale: 1, panel: 'below' },
      { width: 900, height: 650, ratio: 1.5, scale: 1, panel: 'below' },
      { width: 800, height: 560, ratio: 1, scale: 0.8125, panel: 'below', panelScale: 1 },
      { width: 390, height: 844, ratio: 1, scale: 390 / 640, panel: 'below', panelScale: 1 },
      { width: 390, height: 844, ratio: 3, fills: true, panel: 'below', panelScale: 3 },
      { width: 1920, height: 1080, ratio: 1, fills: true, panel: 'beside' },
      { width: 1920, height: 1080, ratio: 2, scale: 3, panel: 'beside' },
    ];
    for (const c of cases) {
      const viewport = { width: c.width, height: c.height, deviceScaleFactor: c.ratio };
      const { page } = await openPage(browser, fileAddress('?seed=7&sweeps=25'), viewport);
      await waitForState(page, ['ended']);
      if (c.panel === 'hidden') {
        await page.click('#panel-toggle');
        await page.waitForFunction(() => document.getElementById('panel').hidden, { timeout: 10000 });
      }
      const seen = await seenPicture(page);
      const name = c.width + 'x' + c.height + '@' + c.ratio + ' with the panel ' + c.panel;
      assert.equal(seen.panel, c.panel, name);
      if (c.fills) assertFills(seen, c, name);
      else assertScale(seen, c.scale, c.panel !== 'hidden', name, c.panelScale);
      assert.equal(seen.sideways, false, name + ': the page scrolls sideways');
      await page.close();
    }
  } finally {
    await browser.close();
  }
});

// How the picture and the panel are shown.
async function seenPicture(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('picture');
    const box = canvas.getBoundingClientRect();
    const panel = document.getElementById('panel').getBoundingClientRect();
    const root = document.documentElement;
    return {
      shownWidth: (panel.width > 0 && panel.top < box.bottom - 0.5 ? panel.right : box.right) - box.left,
      width: box.width * window.devicePixelRatio,
      height: box.height * window.devicePixelRatio,
      inside: box.left >= 0 && box.top >= 0 && box.right <= window.innerWidth + 0.5 && box.bottom <= window.innerHeight + 0.5,
      panel: panel.width === 0 ? 'hidden' : panel.top >= box.bottom - 0.5 ? 'below' : 'beside',
      panelWidth: panel.width * window.devicePixelRatio,
      rendering: getComputedStyle(canvas).imageRendering,
      sideways: root.scrollWidth > window.innerWidth,
    };
  });
}

// At a whole scale the pixels stay crisp; below one, smooth, never dropped.
// The panel is at the picture's scale, or at `panelScale` apart from it.
function assertScale(seen, scale, withPanel, name, panelScale = scale) {
  // Layout keeps sizes to 1/64 of a CSS pixel: a whole scale may come out
  // a hair short of the device pixels it means.
  assert.ok(Math.abs(seen.width - 640 * scale) < 0.05 && Math.abs(seen.height - 480 * scale) < 0.05,
            name + ': the picture is ' + seen.width + ' x ' + seen.height + ' device pixels, not ' + scale + ' times 640 x 480');
  if (withPanel) assert.ok(Math.abs(seen.panelWidth - 320 * panelScale) < 0.05, name + ': the panel is ' + seen.panelWidth + ' device pixels wide');
  assert.equal(seen.rendering, scale === Math.round(scale) ? 'pixelated' : 'auto', name);
  assert.ok(seen.inside, name + ': the picture is not inside the window');
}

// Scaled smoothly to fill the width: the picture, with the panel beside it
// where it is, at least two thirds of the window's width, inside it.
function assertFills(seen, c, name) {
  assert.ok(seen.shownWidth >= 0.65 * c.width - 0.5, name + ': the picture fills ' + seen.shownWidth + ' of ' + c.width + ' CSS pixels');
  assert.equal(seen.rendering, 'auto', name);
  assert.ok(seen.inside, name + ': the picture is not inside the window');
  if (c.panelScale) assert.ok(Math.abs(seen.panelWidth - 320 * c.panelScale) < 0.05, name + ': the panel is ' + seen.panelWidth + ' device pixels wide');
  else assert.ok(Math.abs(seen.panelWidth / seen.width - 0.5) < 0.01, name + ': the panel is not at the picture\'s scale');
}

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

// Every control of the page a user can reach: buttons, links, the seed.
async function controls(page) {
  return page.$$eval('#app button, #app a[href], #app input, #app select', (all) => all.map((element) => {
    const box = element.getBoundingClientRect();
    return { name: element.id || element.dataset.key || element.dataset.file || element.textContent.trim(),
             left: box.left, right: box.right, width: box.width, height: box.height };
  }));
}

// axe-core's checks on the page as it stands: none may fail.
async function assertAccessible(page, name) {
  await page.addScriptTag({ path: path.join(path.dirname(new URL(import.meta.url).pathname), 'node_modules/axe-core/axe.min.js') });
  const violations = await page.evaluate(async () => {
    const result = await window.axe.run(document, { resultTypes: ['violations'] });
    return result.violations.map((v) => v.id + ' (' + v.impact + '): ' + v.help + ' at ' + v.nodes.map((n) => n.target.join(' ')).join(', '));
  });
  assert.deepEqual(violations, [], name + ': axe-core finds violations');
}

test('screens: on a phone, a landscape phone and a tablet every control is on the screen and the readings are words', async () => {
  const folder = freshFolder('screens');
  const browser = await launch();
  try {
    const sizes = [
      { name: 'phone', width: 390, height: 844 },
      { name: 'phone of three device pixels a CSS pixel', width: 390, height: 844, deviceScaleFactor: 3 },
      { name: 'landscape phone', width: 844, height: 390 },
      { name: 'tablet', width: 768, height: 1024 },
      { name: 'desktop', width: 1300, height: 700 },
    ];
    for (const size of sizes) {
      const { page, errors } = await openPage(browser, fileAddress('?seed=7&sweeps=600'), size);
      await waitForState(page, ['ended']);
      await page.waitForFunction(() => /Measurement 3 /.test(document.getElementById('readings').textContent), { timeout: 10000 });
      await page.screenshot({ path: path.join(folder, size.width + 'x' + size.height + '@' + (size.deviceScaleFactor || 1) + '.png') });
      const seen = await seenPicture(page);
      assert.equal(seen.sideways, false, size.name + ': the page scrolls sideways');
      assert.ok(seen.inside, size.name + ': the picture does not fit the screen');
      for (const control of await controls(page)) {
        assert.ok(control.left >= 0 && control.right <= size.width && control.width > 0 && control.height <= size.height,
                  size.name + ': the control ' + control.name + ' is not inside the screen: ' + JSON.stringify(control));
      }
      // The readings in words, at a size one reads, and to a screen reader.
      const readings = await page.$eval('#readings', (element) => ({
        text: element.textContent, live: element.getAttribute('aria-live'),
        size: parseFloat(getComputedStyle(element).fontSize), shown: element.offsetHeight > 0,
      }));
      assert.ok(readings.shown && readings.size >= 14, size.name + ': the readings are not shown as text');
      assert.equal(readings.live, 'polite');
      assert.match(readings.text, /Measurement 3 \(pass 600.*pressure on the walls x = 0: [0-9.]+.*volume V = 90000 \u00b7 Ly: [0-9.]+ million.*temperature T: [0-9.]+.*P\u00b7V\/T: [0-9.]+/s);
      await assertAccessible(page, size.name);
      assert.deepEqual(errors, [], size.name + ': the page reported errors');
      await page.close();
    }
  } finally {
    await browser.close();
  }
});

test('full_screen: at 1920 x 1080 and on a 4K screen the picture takes whole scales 2 and 4, the controls out of its way', async () => {
  const folder = freshFolder('full_screen');
  const browser = await launch();
  try {
    for (const c of [{ width: 1920, height: 1080, scale: 2 }, { width: 3840, height: 2160, scale: 4 }]) {
      const { page, errors } = await openPage(browser, fileAddress('?seed=7&sweeps=25'), { width: c.width, height: c.height });
      await waitForState(page, ['ended']);
      await page.click('#fullscreen');
      await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: 10000 });
      await page.waitForFunction((s) => document.getElementById('app').dataset.scale === String(s), { timeout: 10000 }, c.scale);
      const name = c.width + ' x ' + c.height + ' full screen';
      assertScale(await seenPicture(page), c.scale, true, name);
      await page.screenshot({ path: path.join(folder, c.width + 'x' + c.height + '.png') });
      if (c.scale === 2) {
        // The controls lie over the picture, out of sight, until the
        // pointer moves, or the keyboard's focus comes to them.
        const shown = () => page.$eval('#side', (side) => Number(getComputedStyle(side).opacity));
        await page.waitForFunction(() => Number(getComputedStyle(document.getElementById('side')).opacity) === 0, { timeout: 10000 });
        await page.mouse.move(100, 100);
        await page.mouse.move(200, 200);
        await page.waitForFunction(() => Number(getComputedStyle(document.getElementById('side')).opacity) === 1, { timeout: 10000 });
        await page.waitForFunction(() => Number(getComputedStyle(document.getElementById('side')).opacity) === 0, { timeout: 10000 });
        await page.focus('#picture');
        await page.keyboard.press('Tab');
        assert.equal(await page.evaluate(() => document.getElementById('side').contains(document.activeElement)), true);
        await page.waitForFunction(() => Number(getComputedStyle(document.getElementById('side')).opacity) === 1, { timeout: 10000 });
        assert.equal(await shown(), 1);
        await assertAccessible(page, name);
        // Asked for less motion, the controls come without fading in.
        await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
        assert.equal(await page.$eval('#side', (side) => getComputedStyle(side).transitionDuration), '0s');
      }
      await page.click('#fullscreen');
      await page.waitForFunction(() => document.fullscreenElement === null, { timeout: 10000 });
      assert.deepEqual(errors, [], name + ': the page reported errors');
      await page.close();
    }
  } finally {
    await browser.close();
  }
});

// The page's downloads as they complete, by name.
async function watchDownloads(browser, folder) {
  const session = await browser.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder, eventsEnabled: true });
  const named = new Map();
  const done = [];
  session.on('Browser.downloadWillBegin', (event) => named.set(event.guid, event.suggestedFilename));
  session.on('Browser.downloadProgress', (event) => {
    if (event.state === 'completed') done.push(named.get(event.guid));
  });
  return {
    done: done,
    // Waits until `count` downloads have completed in all, and returns the
    // names of those since `from`.
    async wait(from, count) {
      const started = Date.now();
      while (done.length < count) {
        assert.ok(Date.now() - started < 30000, 'the downloads did not finish: ' + done.length + ' of ' + count);
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
      return done.slice(from);
    },
  };
}

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

test('keyboard: Tab reaches every control; Enter and Space do their job on each; the keys act only on the simulation', async () => {
  const folder = freshFolder('keyboard');
  const browser = await launch();
  try {
    const { page, errors } = await openPage(browser, fileAddress('?seed=7'));
    page.on('dialog', (dialog) => dialog.accept());
    const downloads = await watchDownloads(browser, folder);
    await waitForState(page, ['running']);
    await waitForPass(page, 420);  // two measurements, for files with something in them

    // Tab goes round every control, the simulation among them, in order.
    const order = ['#picture[]'];
    await page.focus('#picture');
    for (let n = 0; n < 60; ++n) {
      await page.keyboard.press('Tab');
      const at = await page.evaluate(() => {
        const e = document.activeElement;
        return e === document.body ? 'body' : '#' + (e.id || '') + '[' + (e.dataset.key || e.dataset.file || (e.dataset.plot ? e.dataset.plot + '.' + e.dataset.type : '')) + ']';
      });
      if (order.includes(at)) break;
      if (at !== 'body') order.push(at);
    }
    const expected = ['#picture[]', '#seed[]', '#new-run[]', '#fullscreen[]',
      '#[H]', '#[I]', '#[ESC]', '#[-]', '#pause[ ]', '#[+]', '#heat[]', '#cool[]', '#panel-toggle[TAB]',
      '#[pressao.dat]', '#[pvt.dat]', '#[table.csv]', '#[record.txt]', '#save-all[]', '#save-picture[]',
      '#set-particles[]', '#set-temperature[]', '#set-height[]', '#set-piston-speed[]', '#set-piston[]',
      '#set-measure-every[]', '#set-collisions[]',
      '#[pressures.png]', '#[pressures.svg]', '#[pvt.png]', '#[pvt.svg]', '#[pv.png]', '#[pv.svg]',
      '#[velocities.png]', '#[velocities.svg]'];
    assert.deepEqual(order, expected, 'the order Tab takes');

    // Focus on `selector`, reached by Tab from the simulation.
    const tabTo = async (selector) => {
      await page.focus('#picture');
      for (let n = 0; n < 60; ++n) {
        if (await page.evaluate((s) => document.activeElement.matches(s), selector)) return;
        await page.keyboard.press('Tab');
      }
      assert.fail('Tab never reaches ' + selector);
    };
    const state = () => page.evaluate(() => ({
      state: document.body.dataset.state,
      pass: Number(document.body.dataset.pass),
      readout: document.getElementById('readout').textContent,
      panel: !document.getElementById('panel').hidden,
      histograms: document.querySelectorAll('#file-list a[data-file^="VEL_"]').length,
      record: Number(document.querySelector('#file-list a[data-file="record.txt"]').title.split(' ')[0]),
      fullScreen: document.fullscreenElement !== null,
      seed: document.getElementById('readout').textContent.split(' ')[1],
      address: window.location.search,
      problems: document.getElementById('settings-problems').textContent,
    }));
    const waitFor = async (what, test) => {
      const started = Date.now();
      for (;;) {
        const now = await state();
        if (test(now)) return now;
        assert.ok(Date.now() - started < 15000, what + ': ' + JSON.stringify(now));
        await pause(50);
      }
    };

    // Each control, with what Enter and Space each do on it.
    let before = await state();
    const checks = [
      { selector: 'button[data-key="H"]', job: 'a histogram', done: (s, b) => s.histograms === b.histograms + 1 },
      { selector: 'button[data-key="I"]', job: 'the piston reversed (a key in the record)', done: (s, b) => s.record > b.record },
      { selector: '#heat', job: 'the gas heated (an event in the record)', done: (s, b) => s.record > b.record },
      { selector: '#cool', job: 'the gas cooled (an event in the record)', done: (s, b) => s.record > b.record },
      { selector: 'button[data-key="-"]', job: 'slower', done: (s) => /\b100 sweeps\/s/.test(s.readout) },
      { selector: 'button[data-key="+"]', job: 'faster', done: (s) => /\b200 sweeps\/s/.test(s.readout) },
      // A toggle, pressed again, goes back.
      { selector: '#pause', job: 'paused', done: (s) => s.state === 'paused', again: (s) => s.state === 'running' },
      { selector: '#panel-toggle', job: 'the panel hidden', done: (s) => !s.panel, again: (s) => s.panel },
      { selector: '#fullscreen', job: 'full screen', done: (s) => s.fullScreen, again: (s) => !s.fullScreen },
      { selector: '#file-list a[data-file="pressao.dat"]', job: 'pressao.dat downloaded', download: ['pressao.dat'] },
      { selector: '#save-all', job: 'the archive downloaded', download: ['particulas-seed7.zip'] },
      { selector: '#save-picture', job: 'the picture downloaded', download: [/^particulas-seed7-pass\d+\.png$/] },
      { selector: 'button[data-plot="pv"][data-type="svg"]', job: 'a plot downloaded', download: ['particulas-seed7-pv.svg'] },
      { selector: 'button[data-plot="velocities"][data-type="png"]', job: 'a plot downloaded', download: ['particulas-seed7-velocities.png'] },
    ];
    for (const key of ['Enter', 'Space']) {
      for (const check of checks) {
        await tabTo(check.selector);
        before = await state();
        const from = downloads.done.length;
        await page.keyboard.press(key);
        const name = key + ' on ' + check.selector;
        if (check.download && key === 'Space' && check.selector.startsWith('#file-list a')) {
          // Space on a link scrolls the page, as on any page: no download,
          // and the run goes on.
          await pause(500);
          assert.equal(downloads.done.length, from, name + ' downloaded');
          assert.equal((await state()).state, before.state, name + ' changed the run');
        } else if (check.download) {
          const got = await downloads.wait(from, from + 1);
          assert.equal(got.length, 1, name);
          assert.ok(check.download[0] instanceof RegExp ? check.download[0].test(got[0]) : got[0] === check.download[0], name + ': ' + got[0]);
        } else {
          await waitFor(name + ' gave no ' + check.job, (s) => check.done(s, before));
          if (check.again) {
            await page.keyboard.press(key);
            await waitFor(name + ', again, did not undo ' + check.job, (s) => check.again(s, before));
          }
        }
        // A button keeps the focus: the key did not reach the simulation.
        assert.equal(await page.evaluate((s) => document.activeElement.matches(s), check.selector), true, name + ' moved the focus');
      }
    }

    // The simulation's keys act only while it has the focus.
    await tabTo('#save-all');
    before = await state();
    await page.keyboard.press('h');
    await page.keyboard.press('p');
    await pause(500);
    let now = await state();
    assert.equal(now.histograms, before.histograms, 'h off the simulation wrote a histogram');
    assert.equal(now.panel, before.panel, 'p off the simulation hid the panel');
    await page.focus('#picture');
    assert.equal(await page.$eval('#picture', (canvas) => getComputedStyle(canvas).outlineStyle), 'solid', 'no focus ring on the simulation');
    await page.keyboard.press('h');
    await waitFor('h on the simulation', (s) => s.histograms === before.histograms + 1);
    await page.keyboard.press('Space');
    await waitFor('Space on the simulation', (s) => s.state === 'paused');
    await page.keyboard.press('Space');
    await waitFor('Space on the simulation', (s) => s.state === 'running');
    // Typed into the seed, keys are the seed's.
    await tabTo('#seed');
    before = await state();
    await page.keyboard.type('9h');
    await pause(500);
    now = await state();
    assert.equal(now.histograms, before.histograms, 'typing a seed wrote a histogram');
    assert.match(await page.$eval('#seed', (input) => input.value), /9h$/);
    await page.$eval('#seed', (input) => { input.value = ''; });

    // Enter in a setting starts a run with it, or says what is wrong
    // with it and starts none.
    await tabTo('#set-particles');
    await page.keyboard.type('0');
    before = await state();
    await page.keyboard.press('Enter');
    now = await waitFor('Enter on a bad setting', (s) => s.problems !== '');
    assert.equal(now.problems, 'particles is 0: a whole number from 1 to 10000000');
    assert.equal(now.address, before.address, 'a bad setting started a run');
    assert.equal(await page.$eval('#set-particles', (input) => input.getAttribute('aria-invalid')), 'true');
    await page.$eval('#set-particles', (input) => { input.value = ''; });
    await tabTo('#set-particles');
    await page.keyboard.type('300');
    await page.keyboard.press('Enter');
    await waitFor('Enter on a setting', (s) => /particles=300/.test(s.address) && s.state === 'running' && s.problems === '');
    assert.equal(await page.$eval('#set-particles', (input) => input.hasAttribute('aria-invalid')), false);
    await page.$eval('#set-particles', (input) => { input.value = ''; });

    // New run, by Enter and by Space: a new run from the seed typed; then
    // Esc's button ends it.
    for (const [key, seed] of [['Enter', '9'], ['Space', '11']]) {
      await tabTo('#seed');
      await page.keyboard.type(seed);
      await tabTo('#new-run');
      await page.keyboard.press(key);
      await waitFor(key + ' on New run', (s) => s.seed === seed && s.state === 'running');
      await page.$eval('#seed', (input) => { input.value = ''; });
    }
    await tabTo('button[data-key="ESC"]');
    await page.keyboard.press('Enter');
    await waitFor('Enter on Esc', (s) => s.state === 'ended');
    await assertAccessible(page, 'an ended run');
    assert.deepEqual(errors, [], 'the page reported errors');
  } finally {
    await browser.close();
  }
});

// What a plot shows: its series by their number of points.
async function plotPoints(page, id) {
  return page.$eval('#plot-' + id + ' svg', svgPoints);
}

function svgPoints(svg) {
  const count = (text) => (text.trim() === '' ? 0 : text.trim().split(/\s+/).length);
  return {
    title: svg.querySelector('title').textContent,
    lines: [...svg.querySelectorAll('polyline.series')].map((line) => count(line.getAttribute('points'))),
    marks: [...svg.querySelectorAll('path.marks')].map((path) => (path.getAttribute('d').match(/M/g) || []).length),
    bars: [...svg.querySelectorAll('rect.bar')].map((bar) => Number(bar.getAttribute('height'))),
    text: [...svg.querySelectorAll('text')].map((text) => text.textContent).join(' '),
  };
}

test('plots: the pressures, P.V/T, P against V and the velocities, live and after the run, saved as PNG and SVG', async () => {
  const folder = freshFolder('plots');
  // The histogram of the run's last pass, as the desktop program writes it.
  desktopRun(folder, ['--seed', '7', '--sweeps', '2000', '--key', '2000:H']);
  const histogram = fs.readFileSync(path.join(folder, 'VEL_0.DAT'), 'latin1').trim().split('\r\n')
    .map((line) => Number(line.split(';')[1])).filter((n) => n > 0);
  const browser = await launch();
  try {
    const { page, errors } = await openPage(browser, fileAddress('?seed=7&sweeps=2000&pace=500'));
    // A measurement every 0.4 s; the readings a screen reader hears change
    // at most once a second.
    await page.evaluate(() => {
      window.readingTimes = [];
      new MutationObserver(() => window.readingTimes.push(performance.now()))
        .observe(document.getElementById('readings'), { childList: true, characterData: true, subtree: true });
    });
    // Live: the plots grow with the run.
    await page.waitForFunction(() => /over [3-9] measurements/.test(document.querySelector('#plot-pvt svg title').textContent),
                               { timeout: 30000 });
    const live = await plotPoints(page, 'pressures');
    assert.ok(live.lines.length === 3 && live.lines.every((n) => n >= 3 && n < 10), 'live pressures: ' + JSON.stringify(live.lines));
    await waitForState(page, ['ended']);
    await page.waitForFunction(() => /over 10 measurements/.test(document.querySelector('#plot-pvt svg title').textContent), { timeout: 10000 });
    await page.waitForFunction(() => /^Measurement 10 /.test(document.getElementById('readings').textContent), { timeout: 10000 });
    const times = await page.evaluate(() => window.readingTimes);
    assert.ok(times.length >= 3, 'the readings changed ' + times.length + ' times');
    for (let n = 1; n < times.length; ++n) {
      // Seen by an observer after the frame's work: to within a tenth.
      assert.ok(times[n] - times[n - 1] >= 900, 'the readings changed again after ' + (times[n] - times[n - 1]) + ' ms');
    }

    // After the run: each of its 10 measurements in each series.
    const pressures = await plotPoints(page, 'pressures');
    assert.deepEqual(pressures.lines, [10, 10, 10], 'the three walls');
    assert.match(pressures.text, /wall x = 0.*wall y = 0.*wall z = 0/);
    assert.match(pressures.text, /Scaled units: .*Pressure: the momentum/);
    const pvt = await plotPoints(page, 'pvt');
    assert.deepEqual(pvt.lines, [10, 10, 2], 'P.V/T, its running mean and the ideal line');
    assert.match(pvt.text, /running mean.*ideal gas: N = 1000/);
    const pv = await plotPoints(page, 'pv');
    assert.deepEqual(pv.marks, [10]);
    assert.equal(pv.lines.length, 1, 'the isotherm');
    assert.match(pv.title, /isotherm P = N\u00b7T\/V for N = 1000 particles and the run\u2019s mean T = [0-9.]+/);
    // The bars are the desktop's histogram of the same pass, bin by bin.
    const velocities = await plotPoints(page, 'velocities');
    assert.equal(velocities.bars.length, histogram.length, 'one bar for each bin the desktop counts a particle in');
    const unit = velocities.bars.reduce((a, b) => a + b, 0) / histogram.reduce((a, b) => a + b, 0);
    velocities.bars.forEach((height, n) => assert.ok(Math.abs(height - histogram[n] * unit) < 0.2, 'bar ' + n));
    assert.match(velocities.text, /predicted by the start: 10 a bin/);

    // Each saved as SVG, the same points, and as a PNG at the plot tool's size.
    const downloads = await watchDownloads(browser, folder);
    for (const id of ['pressures', 'pvt', 'pv', 'velocities']) {
      for (const type of ['svg', 'png']) {
        const from = downloads.done.length;
        await page.click('button[data-plot="' + id + '"][data-type="' + type + '"]');
        const [name] = await downloads.wait(from, from + 1);
        assert.equal(name, 'particulas-seed7-' + id + '.' + type);
      }
      const svg = fs.readFileSync(path.join(folder, 'particulas-seed7-' + id + '.svg'), 'utf8');
      const saved = await page.evaluate((text, fn) => {
        const parsed = new DOMParser().parseFromString(text, 'image/svg+xml');
        if (parsed.querySelector('parsererror')) return 'not SVG';
        return new Function('return ' + fn)()(parsed.documentElement);
      }, svg, svgPoints.toString());
      const shown = await plotPoints(page, id);
      assert.deepEqual([saved.lines, saved.marks, saved.bars.length], [shown.lines, shown.marks, shown.bars.length], id + '.svg');
      const size = execFileSync('identify', ['-format', '%wx%h', path.join(folder, 'particulas-seed7-' + id + '.png')]).toString();
      assert.equal(size, '960x720', id + '.png');
    }
    assert.deepEqual(errors, [], 'the page reported errors');
  } finally {
    await browser.close();
  }
});

// The desktop program's lines on stderr for a command line it refuses.
function desktopRefuses(args) {
  try {
    execFileSync(binary, ['--headless', ...args], { stdio: ['ignore', 'pipe', 'pipe'] });
  } catch (error) {
    assert.equal(error.status, 2, args.join(' '));
    return String(error.stderr).trim().split('\n').map((line) => line.replace(/^particulas: /, ''));
  }
  assert.fail(args.join(' ') + ' was not refused');
}

// Every file of `a` is the same file in `b`, and they hold the same names.
function assertSameFiles(a, b, what) {
  assert.deepEqual(fs.readdirSync(b).sort(), fs.readdirSync(a).sort(), what + ': the files');
  for (const name of fs.readdirSync(a)) {
    assert.ok(fs.readFileSync(path.join(a, name)).equals(fs.readFileSync(path.join(b, name))),
              name + ' differs from ' + what + ': ' + path.join(a, name) + ' ' + path.join(b, name));
  }
}

test('settings: the gas of the address and of the form, heated and cooled, writes the desktop\'s and node\'s bytes', async () => {
  const folder = freshFolder('settings');
  const browser = await launch();
  try {
    // A small gas held at Ly 150, measured every 50 sweeps, heated and
    // cooled by the buttons while it runs.
    const settings = { particles: '300', temperature: '500', height: '150', 'piston-speed': '0', 'measure-every': '50' };
    const query = new URLSearchParams(Object.assign({ seed: '7', sweeps: '1500' }, settings));
    const { page, errors } = await openPage(browser, fileAddress('?' + query.toString()));
    await waitForState(page, ['running']);
    for (const [name, value] of Object.entries(settings)) {
      assert.equal(await page.$eval('#set-' + name, (input) => input.value), value, 'the form shows the address\'s ' + name);
    }
    let pass = await waitForPass(page, 100);
    await page.click('#heat');
    pass = await waitForPass(page, pass + 200);
    await page.click('#cool');
    await page.click('#heat');
    await waitForState(page, ['ended', 'failed']);
    assert.equal(await page.evaluate(() => document.body.dataset.state), 'ended', errors.join('; '));
    await page.waitForFunction(() => /N = 300 particles/.test(document.getElementById('readings').textContent) &&
                               /T along x: [0-9.]+, y: [0-9.]+, z: [0-9.]+/.test(document.getElementById('readings').textContent),
                               { timeout: 10000 });
    const paged = path.join(folder, 'page');
    fs.mkdirSync(paged);
    await downloadInto(browser, page, paged, (await offeredFiles(page)).selectors);

    // The record holds the settings and the three events, each at its pass.
    const record = fs.readFileSync(path.join(paged, 'record.txt'), 'latin1');
    assert.match(record, /^particulas record 2\r\nseed 7\r\nparticles 300\r\ntemperature 500\r\nheight 150\r\npiston-speed 0\r\nmeasure-every 50\r\n/);
    const events = [...record.matchAll(/^(heat|cool) (\d+)\r$/gm)].map((m) => m[2] + ':' + m[1]);
    assert.equal(events.length, 3, record);

    // The same settings, seed and keys on the desktop's command line, and
    // under node, write the same bytes; so does a replay of the record.
    const options = Object.entries(settings).flatMap(([name, value]) => ['--' + name, value]);
    const args = ['--seed', '7', '--sweeps', '1500', ...options, ...events.flatMap((event) => ['--key', event]),
                  '--table', 'table.csv', '--record', 'record.txt'];
    const desktop = path.join(folder, 'desktop');
    fs.mkdirSync(desktop);
    desktopRun(desktop, args);
    assertSameFiles(paged, desktop, 'the desktop program\'s');
    const node = path.join(folder, 'node');
    fs.mkdirSync(node);
    execFileSync(process.execPath, [path.join(site, 'particulas-cli.js'), '--headless', ...args], { cwd: node, stdio: 'pipe' });
    assertSameFiles(paged, node, 'node\'s command line');
    const replay = path.join(folder, 'replay');
    fs.mkdirSync(replay);
    desktopRun(replay, ['--replay', path.join(paged, 'record.txt'), '--table', 'table.csv']);
    fs.copyFileSync(path.join(paged, 'record.txt'), path.join(replay, 'record.txt'));
    assertSameFiles(paged, replay, 'the replay\'s');

    // Bad values in the form: the command line's own lines next to it, the
    // fields at fault marked and described by them, and no run started.
    page.on('dialog', (dialog) => dialog.accept());
    await page.$eval('#set-particles', (input) => { input.value = '0'; });
    await page.$eval('#set-temperature', (input) => { input.value = '-3'; });
    await page.click('#new-run');
    await page.waitForFunction(() => document.getElementById('settings-problems').textContent !== '', { timeout: 10000 });
    const said = await page.evaluate(() => ({
      problems: document.getElementById('settings-problems').textContent.split('\n'),
      live: document.getElementById('settings-problems').getAttribute('aria-live'),
      invalid: [...document.querySelectorAll('#settings [aria-invalid="true"]')].map((field) => field.id),
      described: document.getElementById('set-particles').getAttribute('aria-describedby'),
      state: document.body.dataset.state,
      notice: document.getElementById('notice').textContent,
    }));
    assert.deepEqual(said.problems, desktopRefuses(['--particles', '0', '--temperature', '-3']));
    assert.equal(said.live, 'polite');
    assert.deepEqual(said.invalid, ['set-particles', 'set-temperature']);
    assert.match(said.described, /\bsettings-problems\b/);
    assert.equal(said.state, 'ended', 'a run started from bad settings');
    assert.match(said.notice, /not all good/);
    await assertAccessible(page, 'settings at fault');

    // Mended, the form starts its run, and the address says so.
    await page.$eval('#set-particles', (input) => { input.value = '200'; });
    await page.$eval('#set-temperature', (input) => { input.value = ''; });
    await page.select('#set-piston', 'elastic');
    await page.$eval('#set-collisions', (input) => { input.value = '10'; });
    await page.click('#new-run');
    await waitForState(page, ['running']);
    const started = await page.evaluate(() => ({
      address: window.location.search, problems: document.getElementById('settings-problems').textContent,
    }));
    assert.equal(started.problems, '');
    assert.deepEqual(Object.fromEntries(new URLSearchParams(started.address)),
                     { seed: '7', particles: '200', height: '150', 'piston-speed': '0', piston: 'elastic', 'measure-every': '50',
                       collisions: '10' });
    assert.deepEqual(errors, [], 'the page reported errors');
    await page.close();

    // An address with a value that does not read starts nothing, and says
    // why beside the form.
    const bad = await openPage(browser, fileAddress('?seed=7&particles=abc'));
    await bad.page.waitForFunction(() => document.getElementById('settings-problems').textContent !== '', { timeout: 30000 });
    assert.equal(await bad.page.$eval('#settings-problems', (p) => p.textContent), 'particles=abc: a whole number is expected');
    assert.equal(await bad.page.evaluate(() => document.body.dataset.state), 'idle');
    assert.deepEqual(bad.errors, [], 'the page reported errors');
  } finally {
    await browser.close();
  }
});

test('language: the browser\'s language, or ?lang=, speaks in the panel and in the page\'s own words', async () => {
  const folder = freshFolder('language');
  for (const lang of ['pt', 'en']) {
    desktopRun(folder, ['--seed', '7', '--sweeps', '25', '--lang', lang, '--screenshot-window', 'window-' + lang + '.png']);
  }
  const blank = (pixels) => pixels.fill(0, 24 * 320 * 4, 32 * 320 * 4);  // the pace each run reached
  const panelOf = (lang) => blank(pngPixels(path.join(folder, 'window-' + lang + '.png'), ['-crop', '320x480+640+0', '+repage']));
  const cases = [
    { browser: 'pt-BR', query: '', lang: 'pt' },
    { browser: 'pt-BR', query: '&lang=en', lang: 'en' },
    { browser: 'en-US', query: '&lang=pt', lang: 'pt' },
    { browser: 'de-DE', query: '', lang: 'en' },
  ];
  for (const c of cases) {
    const browser = await launch([], c.browser);
    try {
      const { page, errors } = await openPage(browser, fileAddress('?seed=7&sweeps=600' + c.query));
      await waitForState(page, ['ended']);
      const name = c.browser + c.query;
      // The panel as the desktop's --lang draws it: compared at pass 25.
      const early = await openPage(browser, fileAddress('?seed=7&sweeps=25' + c.query));
      await waitForState(early.page, ['ended']);
      await pause(300);
      const panel = blank(await canvasPixels(early.page, 'panel'));
      if (!panel.equals(panelOf(c.lang))) {
        const actual = path.join(folder, c.browser + '.panel.png');
        execFileSync('convert', ['-size', '320x480', '-depth', '8', 'rgba:-', actual], { input: panel });
        assert.fail(name + ': the panel is not the desktop\'s --lang ' + c.lang + ' (the page\'s: ' + actual + ')');
      }
      await early.page.close();
      await page.waitForFunction(() => /\(pass 600/.test(document.getElementById('readings').textContent) ||
                                 /\(passo 600/.test(document.getElementById('readings').textContent), { timeout: 10000 });
      const seen = await page.evaluate(() => ({
        lang: document.documentElement.lang,
        readings: document.getElementById('readings').textContent,
        histogram: document.querySelector('button[data-key="H"]').textContent,
        readout: document.getElementById('readout').textContent,
        plot: document.querySelector('#plot-pressures svg title').textContent,
        plotButton: document.querySelector('button[data-plot="pv"]').textContent,
        address: window.location.search,
      }));
      if (c.lang === 'pt') {
        assert.equal(seen.lang, 'pt-BR', name);
        assert.match(seen.readings, /^Medição 3 \(passo 600; uma a cada 200 passos\).*pressão nas paredes x = 0: [0-9,]+.*P·V\/T: [0-9,]+/s, name);
        assert.equal(seen.histogram, 'H histograma', name);
        assert.match(seen.readout, /^semente 7 · passo 600/, name);
        assert.equal(seen.plot, 'Pressão nas três paredes pela origem', name);
        assert.equal(seen.plotButton, 'P em função de V (PNG)', name);
      } else {
        assert.equal(seen.lang, 'en', name);
        assert.match(seen.readings, /^Measurement 3 \(pass 600; one every 200 sweeps\)/, name);
        assert.equal(seen.histogram, 'H histogram', name);
        assert.match(seen.readout, /^seed 7 · pass 600/, name);
      }
      if (c.lang === 'pt') await assertAccessible(page, name);
      // A new run keeps the address's language (the files of the one
      // before are not downloaded: the page asks first).
      page.on('dialog', (dialog) => dialog.accept());
      await page.click('#new-run');
      await waitForState(page, ['running']);
      assert.equal(new URLSearchParams(await page.evaluate(() => window.location.search)).get('lang'),
                   c.query ? c.query.slice(6) : null, name);
      assert.deepEqual(errors, [], name + ': the page reported errors');
    } finally {
      await browser.close();
    }
  }
});

// The site served with `headers`, and a page that shows it in a frame
// with the sandbox flags in ?sandbox=.
async function serveHosted(headers) {
  const page = fs.readFileSync(pageFile);
  const server = http.createServer((request, response) => {
    const address = new URL(request.url, 'http://localhost');
    if (address.pathname === '/frame.html') {
      response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
      response.end('<!DOCTYPE html><title>frame</title><iframe sandbox="' + address.searchParams.get('sandbox') +
                   '" src="/index.html?seed=7" width="1200" height="900"></iframe>');
      return;
    }
    response.writeHead(200, Object.assign({ 'Content-Type': 'text/html; charset=utf-8' }, headers));
    response.end(page);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { server, base: 'http://127.0.0.1:' + server.address().port };
}

test('hosted: under a strict security policy, or in a sandboxed frame, the page says what it needs; its icon is the program\'s', async () => {
  const browser = await launch();
  try {
    const policies = [
      // No inline script: the sentence that needs none stays.
      { policy: "script-src 'self'", state: 'loading', shown: 'needs-script', words: /inline\s+scripts and WebAssembly.*'unsafe-inline' 'wasm-unsafe-eval'/s },
      { policy: "default-src 'self'", state: 'loading', shown: 'needs-script', words: /Content-Security-Policy/ },
      // Inline scripts but no WebAssembly: the script says so.
      { policy: "script-src 'self' 'unsafe-inline'", state: 'failed', shown: 'failed', words: /WebAssembly.*security policy.*'wasm-unsafe-eval'/ },
      { policy: "script-src 'unsafe-inline' 'wasm-unsafe-eval'", state: 'running', shown: null },
    ];
    for (const c of policies) {
      const { server, base } = await serveHosted({ 'Content-Security-Policy': c.policy });
      try {
        const page = await browser.newPage();
        await page.goto(base + '/index.html?seed=7', { waitUntil: 'load' });
        await (c.state === 'loading' ? pause(1500) : waitForState(page, [c.state], 20000));
        const seen = await page.evaluate(() => ({
          state: document.body.dataset.state,
          shown: [...document.querySelectorAll('.message')].filter((m) => m.offsetHeight > 0).map((m) => ({ id: m.id, text: m.textContent })),
        }));
        assert.equal(seen.state, c.state, c.policy);
        if (c.shown) {
          assert.deepEqual(seen.shown.map((m) => m.id), [c.shown], c.policy + ': the messages shown');
          assert.match(seen.shown[0].text.replace(/\s+/g, ' '), c.words, c.policy);
        } else {
          assert.deepEqual(seen.shown, [], c.policy + ': a message is shown');
        }
        await page.close();
      } finally {
        server.close();
      }
    }

    // In a frame: what the sandbox lets through, said once, and again when
    // a download is asked for.
    const { server, base } = await serveHosted({});
    try {
      const frames = [
        { sandbox: 'allow-scripts allow-same-origin', note: /sandboxed without allow-downloads, so its downloads are blocked/ },
        { sandbox: 'allow-scripts', note: /may not be allowed to download/ },
        { sandbox: 'allow-scripts allow-same-origin allow-downloads', note: null },
      ];
      for (const c of frames) {
        const page = await browser.newPage();
        await page.setViewport({ width: 1300, height: 1000 });
        await page.goto(base + '/frame.html?sandbox=' + encodeURIComponent(c.sandbox), { waitUntil: 'load' });
        const frame = await (await page.waitForSelector('iframe')).contentFrame();
        await frame.waitForFunction(() => document.body.dataset.state === 'running', { timeout: 20000 });
        const note = await frame.$eval('#frame-note', (p) => (p.hidden ? null : p.textContent));
        if (c.note) {
          assert.match(note, c.note, c.sandbox);
          await frame.click('#save-all');
          assert.match(await frame.$eval('#notice', (n) => n.textContent), c.note, c.sandbox + ': a download says nothing');
        } else {
          assert.equal(note, null, c.sandbox);
        }
        await page.close();
      }
    } finally {
      server.close();
    }

    // The favicon: the menu's icons, inside the page.
    const { page } = await openPage(browser, fileAddress('?seed=7&sweeps=25'));
    const icons = await page.$$eval('link[rel="icon"]', (links) => links.map((link) => ({ sizes: link.sizes.value, href: link.href })));
    assert.deepEqual(icons.map((icon) => icon.sizes), ['32x32', '64x64']);
    for (const icon of icons) {
      assert.match(icon.href, /^data:image\/png,/);
      const escaped = icon.href.slice('data:image/png,'.length);
      const bytes = Buffer.from(escaped.replace(/%([0-9a-fA-F]{2})|./gs, (all, hex) => (hex ? hex : Buffer.from(all, 'latin1').toString('hex'))), 'hex');
      const menu = path.join(path.dirname(new URL(import.meta.url).pathname), '../../packaging/icons/hicolor', icon.sizes, 'apps/particulas.png');
      assert.ok(bytes.equals(fs.readFileSync(menu)), icon.sizes + ': not the menu\'s icon');
    }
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
