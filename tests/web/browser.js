// The web build played in the system's headless Chromium, served from
// 127.0.0.1: pictures (the ground at every heading of a full turn, F12's
// downloads and, given a reference, the first frame, beside the desktop's), a frame presented alike over any drawing
// buffer, keys, menu clicks, the page in a host's frame, other worlds, the
// settings kept across a reload, the game's end, a browser without WebGL 2 or
// JavaScript, and a console free of errors and raw colour codes.
// usage: node browser.js <page-folder> [case ...]   (no case: all of them)
// The page is served from the folder by web/serve.js unless QUARNVALE_WEB_URL is set.
// The page folder is build/web/site by default.
'use strict';
const path = require('path');
const fs = require('fs');
const os = require('os');
const { spawn, spawnSync } = require('child_process');
const puppeteer = require('puppeteer-core');

const REPO = path.resolve(__dirname, '../..');
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
// The desktop's start-up window: menu coordinates are the same as there
const VIEW = { width: 380, height: 240 };
const FLAGS = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox',
               '--disable-background-timer-throttling', '--disable-renderer-backgrounding'];

// ---------------------------------------------------------------------------
// Harness

// QUARNVALE_WEB_URL: the page as another server already serves it (the
// release test serves the unpacked zip with python3 -m http.server)
function serve(dir) {
  if (process.env.QUARNVALE_WEB_URL) return Promise.resolve({ url: process.env.QUARNVALE_WEB_URL, stop: () => {} });
  return new Promise((resolve, reject) => {
    const server = spawn(process.execPath, [path.join(REPO, 'web/serve.js'), dir, '0'],
                         { stdio: ['ignore', 'pipe', 'inherit'] });
    server.on('error', reject);
    server.stdout.on('data', (d) => {
      const m = /http:\/\/127\.0\.0\.1:\d+\//.exec(String(d));
      if (m) resolve({ url: m[0], stop: () => server.kill() });
    });
  });
}

// A fresh browser profile per case (its own storage), the page's console
// gathered; every case ends by checking that no error was logged, and no
// line showed a terminal's colour codes raw.
async function open(url, extraFlags = [], beforeLoad = null) {
  const browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: true,
                                           args: FLAGS.concat(extraFlags) });
  const page = await browser.newPage();
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  await page.setViewport(VIEW);
  const errors = [], lines = [];
  page.on('console', (m) => {
    lines.push(m.text());
    if (m.type() === 'error') errors.push(m.text());
    if (m.text().includes('\x1b')) errors.push('raw colour codes: ' + JSON.stringify(m.text()));
  });
  page.on('pageerror', (e) => errors.push('uncaught: ' + e.message));
  page.on('requestfailed', (r) => errors.push('request failed: ' + r.url()));
  await page.goto(url);
  return { browser, page, errors, lines };
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function waitFrames(page, count, timeoutMs = 60000) {
  const start = await page.evaluate(() => Module.frames || 0);
  await page.waitForFunction((n) => (Module.frames || 0) >= n, { timeout: timeoutMs, polling: 50 }, start + count);
}

// RGBA rows of a PNG given as base64, decoded by the page
function decodePng(page, b64) {
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const ctx = c.getContext('2d');
    ctx.drawImage(img, 0, 0);
    return { width: img.width, height: img.height,
             data: Array.from(ctx.getImageData(0, 0, img.width, img.height).data) };
  }, b64);
}

// The page as the player sees it, as RGBA rows
async function picture(page) {
  const png = await page.screenshot({ encoding: 'base64' });
  return { ...(await decodePng(page, png)), png };
}

function px(pic, x, y) {
  const i = 4 * (y * pic.width + x);
  return { r: pic.data[i], g: pic.data[i + 1], b: pic.data[i + 2] };
}

// Pixels of a band that pass a test
function count(pic, y0, y1, test) {
  let n = 0;
  for (let y = y0; y < y1; y++) for (let x = 0; x < pic.width; x++) if (test(px(pic, x, y), x, y)) n++;
  return n;
}

function brightness(pic) {
  let sum = 0;
  for (let i = 0; i < pic.data.length; i += 4) sum += (pic.data[i] + pic.data[i + 1] + pic.data[i + 2]) / 3;
  return sum / (pic.data.length / 4);
}

function distinct(pic, y0, y1) {
  const seen = new Set();
  for (let y = y0; y < y1; y++) for (let x = 0; x < pic.width; x++) {
    const p = px(pic, x, y);
    seen.add((p.r << 16) | (p.g << 8) | p.b);
  }
  return seen.size;
}

// Keys pressed and released between two animation frames, frame for frame
// as the desktop test scripts them: installed before the page loads, it runs
// the queued key events ahead of the game's frame.
function frameKeys() {
  window.keyScript = [];
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => raf((stamp) => {
    const frame = (window.Module && Module.frames) || 0;
    while (keyScript.length && keyScript[0].frame <= frame) {
      const k = keyScript.shift();
      window.dispatchEvent(new KeyboardEvent(k.type, { key: k.key, code: k.key, keyCode: k.keyCode, bubbles: true }));
    }
    callback(stamp);
  });
}

// The key held for exactly `frames` of the game's frames, then one more frame
const KEYCODES = { ArrowLeft: 37, ArrowUp: 38, ArrowDown: 40 };
async function holdFrames(page, key, frames) {
  const done = await page.evaluate((key, keyCode, frames) => {
    const at = Module.frames + 1;
    keyScript.push({ frame: at, type: 'keydown', key, keyCode }, { frame: at + frames, type: 'keyup', key, keyCode });
    return at + frames + 1;
  }, key, KEYCODES[key], frames);
  await page.waitForFunction((n) => Module.frames >= n, { timeout: 60000, polling: 'raf' }, done);
}

// The share of pixels that pass a test in each block of a grid over rows y0
// to y1, the columns taken as fractions of the width (the page stretches the
// 360-wide picture to 380). Shares, not colours: the grass is repainted from
// a clock that the two builds do not share, its shades differ, its green stays.
function shares(pic, y0, y1, test, across = 8, down = 4) {
  const out = [];
  for (let by = 0; by < down; by++) for (let bx = 0; bx < across; bx++) {
    const ys = y0 + Math.floor(by * (y1 - y0) / down), ye = y0 + Math.floor((by + 1) * (y1 - y0) / down);
    const xs = Math.floor(bx * pic.width / across), xe = Math.floor((bx + 1) * pic.width / across);
    let n = 0, hits = 0;
    for (let y = ys; y < ye; y++) for (let x = xs; x < xe; x++, n++) hits += test(px(pic, x, y)) ? 1 : 0;
    out.push(hits / n);
  }
  return out;
}

// Of the pixels that pass a test in either of two pictures of one size, the
// share that pass it in both
function overlap(a, b, test) {
  let both = 0, either = 0;
  for (let y = 0; y < a.height; y++) for (let x = 0; x < a.width; x++) {
    const inA = test(px(a, x, y)), inB = test(px(b, x, y));
    both += inA && inB ? 1 : 0;
    either += inA || inB ? 1 : 0;
  }
  return either ? both / either : 0;
}

// How far apart two pictures of the same scene are, one from each build: the
// largest difference between their blocks' shares of pixels of one kind
function unlike(a, b, y0, y1, kinds) {
  let worst = 0;
  for (const test of kinds) {
    const here = shares(a, y0, y1, test), there = shares(b, y0, y1, test);
    worst = Math.max(worst, ...here.map((v, i) => Math.abs(v - there[i])));
  }
  return worst;
}

// The desktop's pictures of the same steps, from its in-process test
function desktopPictures(testBinary, dir) {
  const run = spawnSync(testBinary, ['--gtest_filter=drawing.the_ground_stays_at_every_heading'],
                        { env: { ...process.env, QUARNVALE_TURN_PICTURES: dir }, encoding: 'utf8' });
  return run.status === 0 ? null : (run.stdout + run.stderr).slice(-2000);
}

// The desktop's F12 picture of frame 40 from the start (the world, or with
// `menu` the in-game menu over it), saved by its worldshot program in a
// folder of its own with the given settings file; null if it saved none
function desktopShot(program, settings, menu) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'quarnvale-desktop-'));
  try {
    fs.symlinkSync(path.join(REPO, 'res'), path.join(dir, 'res'));
    fs.writeFileSync(path.join(dir, 'save.cfg'), settings);
    spawnSync(program, menu ? ['40', 'menu'] : ['40'], { cwd: dir, stdio: 'ignore' });
    const file = path.join(dir, 'screenshot000.png');
    return fs.existsSync(file) ? fs.readFileSync(file) : null;
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// The page's download addresses, as made and as freed
function watchDownloads() {
  window.objectUrls = { made: [], freed: [] };
  const make = URL.createObjectURL, free = URL.revokeObjectURL;
  URL.createObjectURL = (object) => { const url = make(object); objectUrls.made.push(url); return url; };
  URL.revokeObjectURL = (url) => { objectUrls.freed.push(url); free(url); };
}

// The tilemap.bmp the desktop game (the Linux build) writes when started with
// these arguments, played a moment on the display the tests run on and ended
// with Left Alt + F4; null (and why, on the console) when it cannot be had.
function desktopExport(game, args, dir) {
  const script = `source "${REPO}/scripts/xlib.sh"; cd "$1"; ln -s "${REPO}/res" res; shift
    "$@" >out.txt 2>&1 & game=$!
    win=$(x_find_window "$game" quarnvale 120) || exit 1
    x_focus "$win"; sleep 2
    for try in 1 2 3; do x_hold 0.4 Alt_L F4; x_wait_exit "$game" 20 && exit "$X_RC"; done
    exit 1`;
  const run = spawnSync('bash', ['-c', script, 'desktop', dir, game, ...args], { encoding: 'utf8' });
  const file = path.join(dir, 'tilemap.bmp');
  if (run.status === 0 && fs.existsSync(file)) return fs.readFileSync(file);
  console.log(`     (the desktop game did not play: ${run.status} ${(run.stdout + run.stderr).slice(-500)})`);
  return null;
}

// A key held across several frames, as a player's press is
async function hold(page, key, ms = 250) {
  await page.keyboard.down(key);
  await sleep(ms);
  await page.keyboard.up(key);
  await waitFrames(page, 3);
}

// At least a few frames and a moment between the steps of a click
async function settle(page, frames) {
  await Promise.all([waitFrames(page, frames), sleep(150)]);
}

async function click(page, x, y) {
  await page.mouse.move(x, y);
  await settle(page, 2);
  await page.mouse.down();
  await settle(page, 3);
  await page.mouse.up();
  await settle(page, 3);
}

let failures = 0;
function check(what, ok, detail = '') {
  console.log(`${ok ? 'ok  ' : 'FAIL'} - ${what}${detail ? ' (' + detail + ')' : ''}`);
  if (!ok) failures++;
}

function checkConsole(errors) {
  check('the console shows no error and no raw colour code', errors.length === 0, errors.slice(0, 5).join(' | '));
}

// Installed before the page loads: when window.underCheck is 'pending', the
// next draw into the canvas (the presentation of a frame) runs twice, over a
// canvas filled red and over one filled blue, and the two results are
// compared; window.underCheck then says how many pixels differ.
function presentOverRedAndBlue() {
  const proto = WebGL2RenderingContext.prototype;
  const bind = proto.bindFramebuffer;
  let oncanvas = true;
  proto.bindFramebuffer = function (target, fb) {
    if (target !== this.READ_FRAMEBUFFER) oncanvas = fb === null;
    return bind.call(this, target, fb);
  };
  const wrap = (draw) => function (...args) {
    if (!oncanvas || window.underCheck !== 'pending') return draw.apply(this, args);
    const w = this.drawingBufferWidth, h = this.drawingBufferHeight;
    const over = (r, g, b) => {
      const scissor = this.isEnabled(this.SCISSOR_TEST), clear = this.getParameter(this.COLOR_CLEAR_VALUE);
      this.disable(this.SCISSOR_TEST);
      this.clearColor(r, g, b, 1);
      this.clear(this.COLOR_BUFFER_BIT);
      this.clearColor(clear[0], clear[1], clear[2], clear[3]);
      if (scissor) this.enable(this.SCISSOR_TEST);
      draw.apply(this, args);
      const px = new Uint8Array(w * h * 4);
      this.readPixels(0, 0, w, h, this.RGBA, this.UNSIGNED_BYTE, px);
      return px;
    };
    const red = over(1, 0, 0), blue = over(0, 0, 1);
    let differ = 0;
    for (let i = 0; i < red.length; i += 4)
      if (red[i] !== blue[i] || red[i + 1] !== blue[i + 1] || red[i + 2] !== blue[i + 2]) differ++;
    window.underCheck = { differ, pixels: w * h };
  };
  proto.drawElements = wrap(proto.drawElements);
  proto.drawArrays = wrap(proto.drawArrays);
}

// Installed before the page loads: once the first frame is shown, the game's
// loop is not woken again. The loading screen leaves as the first frame is
// presented, and the game draws its second in that same animation frame, so
// the page keeps showing the game's second frame.
function stopAfterFirstFrame() {
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => {
    if (window.Module && Module.frames >= 1) {
      window.stopped = true;
      return 0;
    }
    return raf(callback);
  };
}

// ---------------------------------------------------------------------------
// Cases

const green = (p) => p.g > p.r + 8 && p.g > p.b + 8;
// The first row of the graphics page: its swatch tints it green (on) or red (off)
const internalresRow = (pic) => { const p = px(pic, 4, 4); return p.g - p.r; };

const coverShown = (frame) => frame.evaluate(() => getComputedStyle(document.getElementById('cover')).display !== 'none');

async function toGraphicsPage(page) {
  await hold(page, 'Escape');
  await click(page, 190, 150);  // options
  await click(page, 190, 50);   // graphics
}

const cases = {
  async first_frame(url) {
    const { browser, page, errors } = await open(url);
    await waitFrames(page, 30);
    const pic = await picture(page);
    const sky = px(pic, 190, 10);
    check('the top band is sky: few colours', distinct(pic, 0, 20) < 400, `${distinct(pic, 0, 20)} colours`);
    check('the sky is not ground-green', !green(sky), JSON.stringify(sky));
    const ground = count(pic, 150, 195, green);
    check('the band below the horizon is green ground', ground > 380 * 45 / 2, `${ground} green pixels`);
    check('the ground is textured', distinct(pic, 150, 195) > 20, `${distinct(pic, 150, 195)} colours`);
    const bar = count(pic, 215, 240, (p) => p.r > 180 && p.g < 90 && p.b < 90);
    check('the toolbar along the bottom shows its red health bar', bar > 50, `${bar} red pixels`);
    const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    check('the canvas fills the page', size[0] === VIEW.width && size[1] === VIEW.height, size.join('x'));
    // Opened on its own the page has the keys anyway: no "click to play",
    // not even when the canvas loses focus
    await page.evaluate(() => Module.canvas.blur());
    await settle(page, 2);
    check('the page on its own shows no "click to play" cover', !(await coverShown(page)));
    await page.setViewport({ width: 500, height: 300 });
    await waitFrames(page, 5);
    const grown = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    check('the canvas follows a resized page', grown[0] === 500 && grown[1] === 300, grown.join('x'));
    checkConsole(errors);
    await browser.close();
  },

  // While the files download the page shows the game's name and a bar that
  // fills; it goes at the first frame
  async loading_screen(url) {
    const browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: true, args: FLAGS });
    try {
      const page = await browser.newPage();
      await page.setViewport(VIEW);
      const cdp = await page.target().createCDPSession();
      await cdp.send('Network.emulateNetworkConditions',
                     { offline: false, latency: 20, downloadThroughput: 300 * 1024, uploadThroughput: -1 });
      await page.goto(url, { waitUntil: 'domcontentloaded' });
      const seen = [];
      for (let i = 0; i < 200 && !(await page.evaluate(() => Module.frames > 0)); i++) {
        seen.push(await page.evaluate(() => {
          const box = document.getElementById('loading');
          return { shown: getComputedStyle(box).display !== 'none', text: box.innerText,
                   share: parseFloat(document.getElementById('progress').style.width) || 0 };
        }));
        await sleep(100);
      }
      const partway = seen.filter((v) => v.shown && v.share > 0 && v.share < 90);
      check('before the first frame the page names the game', seen.length > 0 && seen.every((v) => /quarnvale/.test(v.text)),
            JSON.stringify(seen[0]));
      check('and its bar fills part-way while the data downloads', partway.length > 0,
            seen.map((v) => v.share.toFixed(0)).join(' '));
      await waitFrames(page, 5);
      const gone = await page.evaluate(() => getComputedStyle(document.getElementById('loading')).display === 'none');
      check('the loading screen goes once the game draws', gone);
    } finally {
      await browser.close();
    }
  },

  // The folder to publish holds the page and nothing else, and its archive
  // has index.html at the top
  async page_folder() {
    const site = path.resolve(process.argv[2] || path.join(REPO, 'build/web/site'));
    const page = ['index.html', 'quarnvale.data', 'quarnvale.js', 'quarnvale.wasm'];
    const files = fs.readdirSync(site).sort();
    check('the page folder holds only the page', JSON.stringify(files) === JSON.stringify(page), files.join(' '));
    const icon = /<link rel="icon" type="image\/png" href="data:image\/png;base64,([A-Za-z0-9+/=]+)">/
      .exec(fs.readFileSync(path.join(site, 'index.html'), 'utf8'));
    check("the page's icon is the game's icon", icon !== null &&
          Buffer.from(icon[1], 'base64').equals(fs.readFileSync(path.join(REPO, 'res/images/icon.png'))));
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'quarnvale-zip-'));
    try {
      const zip = path.join(dir, 'page.zip');
      spawnSync('bash', [path.join(REPO, 'scripts/web-zip.sh'), site, zip]);
      const list = spawnSync('unzip', ['-Z1', zip], { encoding: 'utf8' }).stdout.split('\n').filter(Boolean).sort();
      check('the archive holds the same four files at its top', JSON.stringify(list) === JSON.stringify(page),
            list.join(' '));
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  },

  // A file missing from the published folder, the page opened from disk and
  // a browser without JavaScript: a sentence says what went wrong and what to
  // do instead of a black page
  async loading_fails_in_words() {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'quarnvale-page-'));
    const site = path.resolve(process.argv[2] || path.join(REPO, 'build/web/site'));
    for (const f of ['index.html', 'quarnvale.js', 'quarnvale.wasm']) fs.copyFileSync(path.join(site, f), path.join(dir, f));
    const server = await serve(dir);
    try {
      const { browser, page } = await open(server.url);
      await page.waitForFunction(() => getComputedStyle(document.getElementById('notice')).display !== 'none',
                                 { timeout: 30000 }).catch(() => {});
      const text = await page.evaluate(() => document.body.innerText);
      check('without quarnvale.data the page says that file did not download',
            /could not start/.test(text) && /quarnvale\.data did not download/.test(text), JSON.stringify(text));
      await browser.close();
      const local = await open('file://' + path.join(site, 'index.html'));
      const disk = await local.page.evaluate(() => document.body.innerText);
      check('opened from a folder on disk it tells the player to open it from a web address',
            /^To play quarnvale, open it from a web address/.test(disk), JSON.stringify(disk));
      check("and how, the developer's command last", disk.indexOf('http.server') > 0 &&
            disk.indexOf('make web-run') > disk.indexOf('http.server'), JSON.stringify(disk));
      await local.browser.close();
      const plain = await puppeteer.launch({ executablePath: CHROMIUM, headless: true, args: FLAGS });
      const tab = await plain.newPage();
      await tab.setJavaScriptEnabled(false);
      await tab.goto(server.url);
      const noscript = await tab.evaluate(() => document.body.innerText).catch(() => '');
      const shown = await tab.$eval('#noscript', (e) => getComputedStyle(e).display).catch(() => 'none');
      check('without JavaScript the page says to allow it, instead of a loading screen that never ends',
            shown !== 'none' && /allow JavaScript/.test(noscript) && !/loading/.test(noscript), JSON.stringify(noscript));
      await plain.close();
    } finally {
      server.stop();
      fs.rmSync(dir, { recursive: true, force: true });
    }
  },

  async walk(url) {
    const { browser, page, errors, lines } = await open(url);
    await waitFrames(page, 30);
    await hold(page, 'F3');
    // The position lines are the debug text's second and third (coordinates,
    // tile and cell); their white glyphs
    const glyphs = async () => {
      const pic = await picture(page);
      const mask = [];
      for (let y = 19; y < 55; y++) for (let x = 0; x < 300; x++) {
        const p = px(pic, x, y);
        mask.push(p.r > 235 && p.g > 235 && p.b > 235 ? 1 : 0);
      }
      return mask;
    };
    const differ = (a, b) => a.reduce((n, v, i) => n + (v !== b[i] ? 1 : 0), 0);
    const still1 = await glyphs();
    await waitFrames(page, 20);
    const still2 = await glyphs();
    const lit = still1.reduce((n, v) => n + v, 0);
    check('F3 shows the debug text', lit > 40, `${lit} white pixels on the position line`);
    // Sprinting, so that even a slow software renderer covers some cells
    await page.keyboard.down('ShiftLeft');
    await hold(page, 'KeyW', 3000);
    await page.keyboard.up('ShiftLeft');
    const walked = await glyphs();
    const standing = differ(still1, still2), moving = differ(still2, walked);
    check('holding W changes the position on the debug line', moving > 3 * standing + 10,
          `${moving} changed vs ${standing} standing still`);
    // Keys the browser would take stay with the game: F1 hides the HUD, F5
    // does not reload the page
    const before = await picture(page);
    await hold(page, 'F1');
    await hold(page, 'F5');
    const after = await picture(page);
    const red = (pic) => count(pic, 215, 240, (p) => p.r > 180 && p.g < 90 && p.b < 90);
    check('F1 reaches the game: the toolbar goes', red(before) > 50 && red(after) < 10, `${red(before)} -> ${red(after)}`);
    // Its trace, white on red in a terminal, comes in the console's own colours
    const trace = lines.find((line) => / f1 \d$/.test(line)) || '';
    check('the console shows the game\'s coloured log line in colour', /^%c%s .*background: #c33/.test(trace),
          JSON.stringify(trace));
    const frames = await page.evaluate(() => Module.frames);
    check('F5 does not reload the page', frames > 60, `${frames} frames on this page`);
    // The browser's own actions for these keys are held back
    await page.evaluate(() => {
      window.keptKeys = {};
      document.addEventListener('keydown', (e) => { window.keptKeys[e.key] = e.defaultPrevented; });
    });
    const keys = ['F1', 'F3', 'F5', 'F11', 'F12', 'Space', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight'];
    for (const key of keys) await page.keyboard.press(key);
    await waitFrames(page, 2);
    const kept = await page.evaluate(() => window.keptKeys);
    const taken = Object.keys(kept).filter((k) => !kept[k]);
    check('the browser keeps its hands off F1 F3 F5 F11 F12, Space and the arrows',
          Object.keys(kept).length === keys.length && taken.length === 0, JSON.stringify(kept));
    checkConsole(errors);
    await browser.close();
  },

  // A full turn in steps of 8 frames (15.2 degrees) and a look up and down:
  // the ground below the horizon stays textured at every step, and at four
  // headings it looks as the desktop's does (given its test program in
  // QUARNVALE_DESKTOP_TEST).
  async full_turn(url) {
    const { browser, page, errors } = await open(url, [], frameKeys);
    const desktop = process.env.QUARNVALE_DESKTOP_TEST;
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'quarnvale-turn-'));
    try {
      await waitFrames(page, 30);
      const ground = async (what) => {
        const pic = await picture(page);
        const n = distinct(pic, 150, 205);
        check(`${what}: the ground band is textured`, n > 20, `${n} colours`);
        return pic;
      };
      const kept = { 0: await ground('the start heading') };
      for (let step = 1; step <= 24; step++) {
        await holdFrames(page, 'ArrowLeft', 8);
        const pic = await ground(`step ${step} of the turn`);
        if (step % 6 === 0 && step < 24) kept[step] = pic;
      }
      await holdFrames(page, 'ArrowUp', 8);
      await ground('looking up');
      await holdFrames(page, 'ArrowDown', 8);
      await holdFrames(page, 'ArrowDown', 8);
      await ground('looking down');
      if (desktop) {
        const failed = desktopPictures(desktop, dir);
        check('the desktop takes the same steps', failed === null, failed || '');
        for (const step of Object.keys(kept)) {
          const file = path.join(dir, `turn${step}.png`);
          if (!fs.existsSync(file)) continue;
          const there = await decodePng(page, fs.readFileSync(file).toString('base64'));
          const worst = unlike(kept[step], there, 110, 205, [green]);
          check(`at ${(step * 15.2).toFixed(1)} degrees the ground looks as on the desktop`, worst < 0.2,
                `green shares of the blocks differ by up to ${worst.toFixed(2)}`);
        }
      } else {
        console.log('     (no desktop comparison: QUARNVALE_DESKTOP_TEST is not set)');
      }
      checkConsole(errors);
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
      await browser.close();
    }
  },

  // The first world frame beside the desktop game's (the reference picture of
  // tests/release/reference.sh, in QUARNVALE_REFERENCE): the page stopped
  // after its first frames. Nothing moves the world before the 61st frame
  // but input, so the frame is the desktop's first, but for the toolbar's
  // shimmer (drawn from the clock, which the page does not share) and
  // Chromium's software GL rounding otherwise than Mesa's.
  async first_world_frame(url) {
    const reference = process.env.QUARNVALE_REFERENCE;
    if (!reference) {
      console.log('     (no desktop picture to compare: QUARNVALE_REFERENCE is not set)');
      return;
    }
    const { browser, page, errors } = await open(url, [], stopAfterFirstFrame);
    try {
      await page.waitForFunction(() => window.stopped, { timeout: 60000, polling: 50 });
      const pic = await picture(page);
      const there = await decodePng(page, fs.readFileSync(path.join(reference, 'second.png')).toString('base64'));
      check('the page and the desktop picture are the same size', pic.width === there.width && pic.height === there.height,
            `${pic.width}x${pic.height}, ${there.width}x${there.height}`);
      // Pixels more than 8 of 255 apart in a band of rows: where a texel is
      // smaller than a pixel (the sky's columns, the far ground), software
      // GLs that round otherwise pick the neighbouring texel now and then
      const apart = (y0, y1) => {
        let n = 0;
        for (let y = y0; y < y1; y++) for (let x = 0; x < pic.width; x++) {
          const a = px(pic, x, y), b = px(there, x, y);
          n += Math.max(Math.abs(a.r - b.r), Math.abs(a.g - b.g), Math.abs(a.b - b.b)) > 8 ? 1 : 0;
        }
        return n;
      };
      const toolbar = 208, horizon = 130;  // the toolbar's first row; below the far ground
      const world = apart(0, toolbar), near = apart(horizon, toolbar);
      const share = (n, rows) => (100 * n / (pic.width * rows)).toFixed(1);
      check('above the toolbar the first frame the page shows is the desktop game\'s (its second)', world <= pic.width * toolbar / 20,
            `${world} pixels (${share(world, toolbar)} %) more than 8 of 255 apart, 5 % allowed`);
      check('and the near ground (rows 130 to 207) all but pixel for pixel', near <= pic.width * (toolbar - horizon) / 50,
            `${near} pixels (${share(near, toolbar - horizon)} %) more than 8 of 255 apart, 2 % allowed`);
      checkConsole(errors);
    } finally {
      await browser.close();
    }
  },

  async menu_internal_res(url) {
    const { browser, page, errors } = await open(url);
    await waitFrames(page, 30);
    const world = await picture(page);
    await hold(page, 'Escape');
    const menu = await picture(page);
    const blue = (pic) => { const p = px(pic, 4, 10); return p.b - p.r; };
    check('Escape opens the menu: its blue overlay', blue(menu) > blue(world), `${blue(world)} -> ${blue(menu)}`);
    await click(page, 190, 150);  // options
    await click(page, 190, 50);   // graphics
    const on = internalresRow(await picture(page));
    await click(page, 190, 10);   // internal res
    const off = internalresRow(await picture(page));
    check('internal res starts on: green swatch', on > 20, `green - red = ${on}`);
    check('a click on internal res flips its swatch to red', off < -10, `green - red = ${off}`);
    await click(page, 190, 10);
    const again = internalresRow(await picture(page));
    check('a second click flips it back', again > 20, `green - red = ${again}`);
    checkConsole(errors);
    await browser.close();
  },

  async fullscreen_option(url) {
    const { browser, page, errors } = await open(url);
    await waitFrames(page, 30);
    await toGraphicsPage(page);
    const row = (pic) => { const p = px(pic, 4, 44); return p.g - p.r; };
    const before = row(await picture(page));
    await click(page, 190, 50);   // fullscreen
    await page.waitForFunction(() => !!document.fullscreenElement, { timeout: 10000 }).catch(() => {});
    const on = await page.evaluate(() => !!document.fullscreenElement);
    const swatchOn = row(await picture(page));
    check('the fullscreen option asks the browser for fullscreen', on);
    check('its swatch turns from red to green', before < -10 && swatchOn > 20, `${before} -> ${swatchOn}`);
    // The browser's own way out (its Escape): the swatch follows, and the
    // next click asks for fullscreen again
    await page.evaluate(() => document.exitFullscreen());
    await settle(page, 3);
    const left = row(await picture(page));
    check('leaving fullscreen by the browser turns the swatch red', left < -10, `${left}`);
    await click(page, 190, 50);
    await page.waitForFunction(() => !!document.fullscreenElement, { timeout: 10000 }).catch(() => {});
    const back = row(await picture(page));
    check('then a click enters fullscreen again, swatch green', await page.evaluate(() => !!document.fullscreenElement) &&
          back > 20, `${back}`);
    await click(page, 190, 50);
    await page.waitForFunction(() => !document.fullscreenElement, { timeout: 10000 }).catch(() => {});
    const off = await page.evaluate(() => !document.fullscreenElement);
    const swatchOff = row(await picture(page));
    check('a second click leaves fullscreen', off);
    check('and its swatch is red again', swatchOff < -10, `${swatchOff}`);
    checkConsole(errors);
    await browser.close();
  },

  // Embedded in a host page's frame: a "click to play" cover until the game
  // has the keys, then the host no longer scrolls on Space and the arrows,
  // and the cover is back when the host takes the focus again. Without the
  // fullscreen permission the option asks the browser for nothing and its
  // swatch stays red, as the page stays.
  async fullscreen_option_in_a_frame(url) {
    // The embedding page on the same server (a loopback page may embed
    // another), under another name: the game runs in a foreign frame
    const { browser, page, errors } = await open(url + 'embedding-page');
    const foreign = url.replace('127.0.0.1', 'localhost');
    await page.setContent(`<body style="margin:0"><iframe src="${foreign}" width="${VIEW.width}" ` +
                          `height="${VIEW.height}" style="border:0;display:block"></iframe>` +
                          '<div style="height:2000px"></div><button id="host">host</button></body>');
    const frame = await (await page.$('iframe')).contentFrame();
    await frame.waitForFunction(() => (window.Module && Module.frames) > 30, { timeout: 60000, polling: 50 });
    errors.length = 0;  // the embedding page's own address is not found
    const covered = await picture(page);
    const text = await frame.evaluate(() => document.body.innerText);
    check('in a frame the game first shows "click to play"', await coverShown(frame) && /click to play/.test(text),
          JSON.stringify(text));
    const enabled = await frame.evaluate(() => document.fullscreenEnabled);
    check('the frame may not go fullscreen', enabled === false);
    const clickIn = async (x, y) => {
      await page.mouse.move(x, y);
      await Promise.all([waitFrames(frame, 2), sleep(150)]);
      await page.mouse.down();
      await Promise.all([waitFrames(frame, 3), sleep(150)]);
      await page.mouse.up();
      await Promise.all([waitFrames(frame, 3), sleep(150)]);
    };
    await clickIn(190, 120);      // focus the game
    const focused = await frame.evaluate(() => document.hasFocus() && document.activeElement === Module.canvas);
    check('a click on it gives the game the keys and the cover goes', focused && !(await coverShown(frame)));
    const dim = brightness(covered), clear = brightness(await picture(page));
    check('the cover had dimmed the game', dim < 0.7 * clear, `mean brightness ${dim.toFixed(1)} -> ${clear.toFixed(1)}`);
    for (const key of ['Space', 'ArrowDown', 'ArrowDown']) await page.keyboard.press(key);
    await waitFrames(frame, 3);
    const scrolled = await page.evaluate(() => window.scrollY);
    check('then Space and the arrows no longer scroll the host page', scrolled === 0, `scrolled by ${scrolled}`);
    await page.keyboard.down('Escape');
    await sleep(250);
    await page.keyboard.up('Escape');
    await waitFrames(frame, 3);
    await clickIn(190, 150);      // options
    await clickIn(190, 50);       // graphics
    await clickIn(190, 50);       // fullscreen
    await sleep(500);
    const row = (pic) => { const p = px(pic, 4, 44); return p.g - p.r; };
    const swatch = row(await picture(page));
    const full = await frame.evaluate(() => !!document.fullscreenElement);
    check('nothing went fullscreen', !full);
    check('and the fullscreen swatch stays red', swatch < -10, `green - red = ${swatch}`);
    await page.evaluate(() => document.getElementById('host').focus({ preventScroll: true }));
    await sleep(150);
    check('the host taking the focus back brings the cover back', await coverShown(frame));
    checkConsole(errors);
    await browser.close();
  },

  async setting_survives_reload(url) {
    const { browser, page, errors } = await open(url);
    await waitFrames(page, 30);
    await toGraphicsPage(page);
    await click(page, 190, 10);   // internal res: off
    check('the swatch shows off before the reload', internalresRow(await picture(page)) < -10);
    await page.reload();
    const kept = await page.evaluate(() => localStorage.getItem('quarnvale:/save.cfg') || '');
    check('closing the page saved the settings in the browser storage', /^gr\.internalres=false$/m.test(kept),
          JSON.stringify(kept.slice(0, 80)));
    await waitFrames(page, 30);
    const file = await page.evaluate(() => FS.readFile('/save.cfg', { encoding: 'utf8' }));
    check('the reloaded game finds save.cfg in its working directory', /^gr\.internalres=false$/m.test(file));
    // The swatches start as drawn (internal res green) whatever the setting; a
    // click flips the setting, so from off it turns on: green again
    await toGraphicsPage(page);
    await click(page, 190, 10);
    const row = internalresRow(await picture(page));
    check('after the reload internal res was still off: a click turns it on', row > 20, `green - red = ${row}`);
    checkConsole(errors);
    await browser.close();
  },

  // The tab dies without being hidden (no pagehide, no shutdown): the setting
  // changed before is kept all the same.
  async setting_survives_a_crash(url) {
    const { browser, page, errors } = await open(url);
    await waitFrames(page, 30);
    await toGraphicsPage(page);
    await click(page, 190, 10);   // internal res: off
    const kept = await page.evaluate(() => localStorage.getItem('quarnvale:/save.cfg') || '');
    check('the change reaches the browser storage at once', /^gr\.internalres=false$/m.test(kept),
          JSON.stringify(kept.slice(0, 80)));
    const cdp = await page.target().createCDPSession();
    await cdp.send('Page.crash').catch(() => {});
    const again = await browser.newPage();
    await again.setViewport(VIEW);
    again.on('pageerror', (e) => errors.push('uncaught: ' + e.message));
    await again.goto(url);
    await waitFrames(again, 30);
    const file = await again.evaluate(() => FS.readFile('/save.cfg', { encoding: 'utf8' }));
    check('the game in a new tab reads the changed setting', /^gr\.internalres=false$/m.test(file),
          JSON.stringify(file.slice(0, 80)));
    checkConsole(errors);
    await browser.close();
  },

  async exit_page(url) {
    const { browser, page, errors } = await open(url);
    await waitFrames(page, 30);
    await endGame(page);
    const text = await page.evaluate(() => document.body.innerText);
    check('the page says the game has ended', /the game has ended/i.test(text), JSON.stringify(text));
    const canvas = await page.evaluate(() => getComputedStyle(Module.canvas).display);
    check('no dead canvas is left', canvas === 'none', canvas);
    const bmp = await page.evaluate(() => FS.stat('/tilemap.bmp').size);
    check('tilemap.bmp is written into the working directory', bmp === 54 + 1024 * 1024 * 3, `${bmp} bytes`);
    const kept = await page.evaluate(() => localStorage.getItem('quarnvale:/save.cfg') || '');
    check('the game saved its settings into the browser storage', /gr\.internalres=/.test(kept));
    checkConsole(errors);
    await browser.close();
  },

  async no_webgl2(url) {
    const { browser, page, errors } = await open(url, ['--disable-webgl2']);
    await sleep(1000);
    const text = await page.evaluate(() => document.body.innerText);
    check('a browser without WebGL 2 is told so in words', /needs WebGL 2/.test(text), JSON.stringify(text));
    const loaded = await page.evaluate(() => !!document.querySelector('script[src="quarnvale.js"]'));
    check('the game is not started there', !loaded);
    checkConsole(errors);
    await browser.close();
  },

  // The page's own check passes, the game's context is refused all the same
  async webgl2_refused_to_the_game(url) {
    const { browser, page, errors } = await open(url, [], () => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function(kind, ...rest) {
        if (this.id === 'game') return null;
        return getContext.call(this, kind, ...rest);
      };
    });
    await page.waitForFunction(() => getComputedStyle(document.getElementById('notice')).display !== 'none',
                               { timeout: 30000 }).catch(() => {});
    const text = await page.evaluate(() => document.body.innerText);
    check('the game without a WebGL 2 context says so in words', /needs WebGL 2/.test(text), JSON.stringify(text));
    checkConsole(errors);
    await browser.close();
  },

  // Other worlds: ?seed=N is the generated world N, the same bytes each time
  // and another world for another N; a PNG dropped onto the page is played as
  // the map; what the game refuses is said on the page.
  async other_worlds(url) {
    const seven = await playedExport(url + '?seed=7');
    const again = await playedExport(url + '?seed=7');
    const eight = await playedExport(url + '?seed=8');
    check('?seed=7 exports a whole map', seven.length === 54 + 1024 * 1024 * 3, `${seven.length} bytes`);
    check('?seed=7 twice: the same tilemap.bmp', seven.equals(again));
    check('?seed=8: another tilemap.bmp', !seven.equals(eight));
    const desktop = process.env.QUARNVALE_DESKTOP_GAME;
    if (desktop) {
      const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'quarnvale-seed-'));
      try {
        const there = desktopExport(desktop, ['--generate', '7'], dir);
        check('?seed=7 is the desktop\'s --generate 7, byte for byte', there !== null && seven.equals(there));
      } finally {
        fs.rmSync(dir, { recursive: true, force: true });
      }
    } else {
      console.log('     (no desktop comparison: QUARNVALE_DESKTOP_GAME is not set)');
    }

    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'quarnvale-maps-'));
    try {
      spawnSync('python3', [path.join(REPO, 'tests/fixtures/mapfiles.py')], { cwd: dir, stdio: 'inherit' });
      const { browser, page, errors } = await open(url);
      try {
        await waitFrames(page, 5);
        await dropFile(page, 'my map.png', fs.readFileSync(path.join(dir, 'painted.png')));
        await waitFrames(page, 10);
        const bmp = await exportAfterExit(page);
        const palette = await decodePng(page, fs.readFileSync(path.join(REPO, 'res/images/tilesheetl4.png')).toString('base64'));
        const ids = fs.readFileSync(path.join(dir, 'painted.raw'));
        let wrong = 0;
        for (let i = 0; i < ids.length; i++) {
          const row = 1023 - Math.floor(i / 1024), at = 54 + (row * 1024 + (i % 1024)) * 3, t = 4 * ids[i];
          if (bmp[at + 2] !== palette.data[t] || bmp[at + 1] !== palette.data[t + 1] || bmp[at] !== palette.data[t + 2]) wrong++;
        }
        check('a dropped PNG is played: its export is the painted map in the export colours', wrong === 0,
              `${wrong} cells differ`);
        checkConsole(errors);
      } finally {
        await browser.close();
      }

      const refusals = [
        ['?seed=40000', null, /the world number is a whole number from -32768 to 32767, not "40000"/],
        ['', 'rgb.png', /^rgb\.png is 1024 x 1024 RGB; a map is a 1024 x 1024 PNG, 8-bit grey, one tile id per pixel$/],
      ];
      for (const [query, file, said] of refusals) {
        const { browser, page, errors } = await open(url + query);
        try {
          if (file) {
            await waitFrames(page, 5);
            await dropFile(page, file, fs.readFileSync(path.join(dir, file)));
          }
          await page.waitForFunction(() => getComputedStyle(document.getElementById('notice')).display !== 'none',
                                     { timeout: 30000 }).catch(() => {});
          const text = await page.evaluate(() => document.getElementById('notice').innerText);
          check(`${file || query} is refused on the page in the game's words`,
                said.test(text.replace(/^\/dropped\//, '')), JSON.stringify(text));
          const frames = await page.evaluate(() => Module.frames || 0);
          check(`${file || query}: no world was played`, frames === 0, `${frames} frames`);
          checkConsole(errors);
        } finally {
          await browser.close();
        }
      }
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  },

  // The canvas's drawing buffer holds nothing the game put there when a
  // frame is presented: the frame replaces it whole, also where the frame is
  // translucent (the in-game menu's overlay).
  async back_buffer(url) {
    const { browser, page, errors } = await open(url, [], presentOverRedAndBlue);
    await waitFrames(page, 30);
    await hold(page, 'Escape');
    await page.evaluate(() => { window.underCheck = 'pending'; });
    await page.waitForFunction(() => typeof window.underCheck === 'object', { timeout: 60000, polling: 50 });
    const got = await page.evaluate(() => window.underCheck);
    check('the menu over the world, presented over red and over blue, shows the same pixels',
          got.differ === 0 && got.pixels > 0, `${got.differ} of ${got.pixels} differ`);
    checkConsole(errors);
    await browser.close();
  },

  // F12 in the world and in the menu, internal resolution on and off: each
  // download shows what the desktop's F12 saves of the same scene (taken by
  // the worldshot program given in QUARNVALE_WORLDSHOT); at a larger size it
  // shows what the page shows; and the page keeps no copy of a picture once
  // it is downloaded.
  async screenshot_download(url) {
    const { browser, page, errors } = await open(url, [], watchDownloads);
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'quarnvale-dl-'));
    try {
      const cdp = await browser.target().createCDPSession();
      await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: dir });
      await waitFrames(page, 30);
      let taken = 0;
      const f12 = async (what) => {
        await hold(page, 'F12');
        const file = path.join(dir, `screenshot${String(taken++).padStart(3, '0')}.png`);
        for (let i = 0; i < 100 && !fs.existsSync(file); i++) await sleep(100);
        const bytes = fs.existsSync(file) ? fs.readFileSync(file) : null;
        check(`${what}: F12 offers ${path.basename(file)} as a download`, bytes !== null);
        return bytes && decodePng(page, bytes.toString('base64'));
      };
      const shots = [{ what: 'the world', pic: await f12('the world'), settings: '', menu: false }];
      await hold(page, 'Escape');
      shots.push({ what: 'the in-game menu', pic: await f12('the in-game menu'), settings: '', menu: true });
      await click(page, 190, 150);  // options
      await click(page, 190, 50);   // graphics
      await click(page, 190, 10);   // internal res: off
      await hold(page, 'Escape');
      shots.push({ what: 'the world without internal res', pic: await f12('the world without internal res'),
                   settings: 'gr.internalres=false\n', menu: false });
      // At another size: beside what the page shows
      const BIG = { width: 640, height: 360 };
      await page.setViewport(BIG);
      await waitFrames(page, 5);
      const big = await f12('the world at 640 x 360');
      const shown = await picture(page);

      // The world is compared as the full turn compares it; the menu by its
      // white text, as its see-through overlay shows what lies below it,
      // which a page and a desktop window need not share
      const desktop = process.env.QUARNVALE_WORLDSHOT;
      const blue = (p) => p.b > p.r + 8 && p.b > p.g + 8;
      const bright = (p) => p.r > 200 && p.g > 200 && p.b > 200;
      const white = (p) => p.r > 235 && p.g > 235 && p.b > 235;
      if (big) {
        check('at 640 x 360 the picture is the canvas\'s size', big.width === BIG.width && big.height === BIG.height,
              `${big.width}x${big.height}`);
        const worst = big.width === BIG.width ? unlike(big, shown, 0, BIG.height, [green, blue, bright]) : 1;
        check('and looks as the page does', worst < 0.2, `shares differ by up to ${worst.toFixed(2)}`);
      }
      for (const shot of shots) {
        if (!shot.pic) continue;
        check(`${shot.what}: the picture is the canvas's size`, shot.pic.width === VIEW.width && shot.pic.height === VIEW.height,
              `${shot.pic.width}x${shot.pic.height}`);
        if (!desktop) continue;
        const png = desktopShot(desktop, shot.settings, shot.menu);
        check(`${shot.what}: the desktop saves its picture`, png !== null);
        if (!png) continue;
        const there = await decodePng(page, png.toString('base64'));
        if (shot.menu) {
          const shared = overlap(shot.pic, there, white);
          check(`${shot.what}: the download shows the desktop's F12 picture's text`, shared > 0.8,
                `${(100 * shared).toFixed(0)} % of the white pixels shared`);
        } else {
          const worst = unlike(shot.pic, there, 0, VIEW.height, [green, blue, bright]);
          check(`${shot.what}: the download looks as the desktop's F12 picture`, worst < 0.2,
                `shares of green, blue and bright pixels in the blocks differ by up to ${worst.toFixed(2)}`);
        }
      }
      if (!desktop) console.log('     (no desktop comparison: QUARNVALE_WORLDSHOT is not set)');

      const files = await page.evaluate(() => FS.readdir('/').filter((name) => /^screenshot/.test(name)));
      check('the page keeps no copy of the pictures', files.length === 0, files.join(' '));
      const freed = () => objectUrls.made.length === 4 && objectUrls.made.every((u) => objectUrls.freed.includes(u));
      await page.waitForFunction(freed, { timeout: 20000, polling: 200 }).catch(() => {});
      const urls = await page.evaluate(() => objectUrls);
      check('and frees their download addresses', await page.evaluate(freed),
            `${urls.made.length} made, ${urls.freed.length} freed`);
      checkConsole(errors);
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
      await browser.close();
    }
  },
};

// Leaves the world for the main menu and ends the game there, as the player
// does: the frames stop and the page says so.
async function endGame(page) {
  await hold(page, 'Escape');
  await click(page, 190, 190);  // exit: to the main menu
  await page.mouse.move(300, 200);
  await settle(page, 2);
  await page.mouse.down();
  await settle(page, 3);
  await page.mouse.up();        // the main menu's exit
  await page.waitForFunction(() => getComputedStyle(document.getElementById('notice')).display !== 'none',
                             { timeout: 20000 });
}

// Ends the game; returns the tilemap.bmp it wrote on its way out.
async function exportAfterExit(page) {
  await endGame(page);
  const b64 = await page.evaluate(() => {
    const bytes = FS.readFile('/tilemap.bmp');
    let text = '';
    for (let i = 0; i < bytes.length; i += 32768) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 32768));
    return btoa(text);
  });
  return Buffer.from(b64, 'base64');
}

// The page's game with these words in its address, played a moment, ended.
async function playedExport(url) {
  const { browser, page, errors } = await open(url);
  try {
    await waitFrames(page, 10);
    const bmp = await exportAfterExit(page);
    checkConsole(errors);
    return bmp;
  } finally {
    await browser.close();
  }
}

// Drops a file onto the page as a player drags it from their files.
async function dropFile(page, name, bytes) {
  await Promise.all([
    page.waitForNavigation({ timeout: 30000 }),
    page.evaluate((name, b64) => {
      const raw = atob(b64), data = new Uint8Array(raw.length);
      for (let i = 0; i < raw.length; i++) data[i] = raw.charCodeAt(i);
      const transfer = new DataTransfer();
      transfer.items.add(new File([data], name, { type: 'image/png' }));
      document.getElementById('game').dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true,
                                                                             cancelable: true }));
    }, name, bytes.toString('base64')),
  ]);
}

async function main() {
  const dir = path.resolve(process.argv[2] || path.join(REPO, 'build/web/site'));
  const names = process.argv.slice(3).length ? process.argv.slice(3) : Object.keys(cases);
  for (const name of names) if (!cases[name]) throw new Error('no such case: ' + name);
  for (const file of ['index.html', 'quarnvale.js', 'quarnvale.wasm', 'quarnvale.data'])
    if (!fs.existsSync(path.join(dir, file))) throw new Error(`${dir}/${file} is missing: make web first`);
  const server = await serve(dir);
  try {
    for (const name of names) {
      console.log(`--- ${name}`);
      try { await cases[name](server.url); } catch (e) { check(`${name} ran to its end`, false, e.message); }
    }
  } finally {
    server.stop();
  }
  console.log(failures ? `${failures} browser check(s) failed` : 'all browser checks passed');
  process.exit(failures ? 1 : 0);
}

main().catch((e) => { console.error(e); process.exit(1); });
