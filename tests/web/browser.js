// The web build played in the system's headless Chromium, served from
// 127.0.0.1: pictures (the ground at every heading of a full turn, beside the
// desktop's), keys, menu clicks, the settings kept across a reload, the
// game's end, a browser without WebGL 2, and a console free of errors.
// usage: node browser.js <page-folder> [case ...]   (no case: all of them)
// The page is served from the folder by web/serve.js unless QUARNVALE_WEB_URL is set.
// The page folder is build-web/site by default.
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
// gathered; every case ends by checking that no error was logged.
async function open(url, extraFlags = [], beforeLoad = null) {
  const browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: true,
                                           args: FLAGS.concat(extraFlags) });
  const page = await browser.newPage();
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  await page.setViewport(VIEW);
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push('uncaught: ' + e.message));
  page.on('requestfailed', (r) => errors.push('request failed: ' + r.url()));
  await page.goto(url);
  return { browser, page, errors };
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

// The share of green pixels in each block of a grid over rows y0 to y1, the
// columns taken as fractions of the width (the page stretches the 360-wide
// picture to 380). Shares, not colours: the grass is repainted from a clock
// that the two builds do not share, its shades differ, its green stays.
function greenShares(pic, y0, y1, across = 8, down = 4) {
  const out = [];
  for (let by = 0; by < down; by++) for (let bx = 0; bx < across; bx++) {
    const ys = y0 + Math.floor(by * (y1 - y0) / down), ye = y0 + Math.floor((by + 1) * (y1 - y0) / down);
    const xs = Math.floor(bx * pic.width / across), xe = Math.floor((bx + 1) * pic.width / across);
    let n = 0, hits = 0;
    for (let y = ys; y < ye; y++) for (let x = xs; x < xe; x++, n++) hits += green(px(pic, x, y)) ? 1 : 0;
    out.push(hits / n);
  }
  return out;
}

// The desktop's pictures of the same steps, from its in-process test
function desktopPictures(testBinary, dir) {
  const run = spawnSync(testBinary, ['--gtest_filter=drawing.the_ground_stays_at_every_heading'],
                        { env: { ...process.env, QUARNVALE_TURN_PICTURES: dir }, encoding: 'utf8' });
  return run.status === 0 ? null : (run.stdout + run.stderr).slice(-2000);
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
  check('the console shows no error', errors.length === 0, errors.slice(0, 5).join(' | '));
}

// ---------------------------------------------------------------------------
// Cases

const green = (p) => p.g > p.r + 8 && p.g > p.b + 8;
// The first row of the graphics page: its swatch tints it green (on) or red (off)
const internalresRow = (pic) => { const p = px(pic, 4, 4); return p.g - p.r; };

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
    const site = path.resolve(process.argv[2] || path.join(REPO, 'build-web/site'));
    const page = ['index.html', 'quarnvale.data', 'quarnvale.js', 'quarnvale.wasm'];
    const files = fs.readdirSync(site).sort();
    check('the page folder holds only the page', JSON.stringify(files) === JSON.stringify(page), files.join(' '));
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

  // A file missing from the published folder, and the page opened from disk:
  // a sentence says what went wrong instead of a black page
  async loading_fails_in_words() {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'quarnvale-page-'));
    const site = path.resolve(process.argv[2] || path.join(REPO, 'build-web/site'));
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
      check('opened from a folder on disk it says to serve the folder from a web server',
            /serve this folder from a web server/i.test(disk), JSON.stringify(disk));
      await local.browser.close();
    } finally {
      server.stop();
      fs.rmSync(dir, { recursive: true, force: true });
    }
  },

  async walk(url) {
    const { browser, page, errors } = await open(url);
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
          const there = greenShares(await decodePng(page, fs.readFileSync(file).toString('base64')), 110, 205), here = greenShares(kept[step], 110, 205);
          const worst = Math.max(...here.map((v, i) => Math.abs(v - there[i])));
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
    await click(page, 190, 50);
    await page.waitForFunction(() => !document.fullscreenElement, { timeout: 10000 }).catch(() => {});
    const off = await page.evaluate(() => !document.fullscreenElement);
    const swatchOff = row(await picture(page));
    check('a second click leaves fullscreen', off);
    check('and its swatch is red again', swatchOff < -10, `${swatchOff}`);
    checkConsole(errors);
    await browser.close();
  },

  // Embedded in a frame without the fullscreen permission: the option asks
  // the browser for nothing and its swatch stays red, as the page stays
  async fullscreen_option_in_a_frame(url) {
    // The embedding page on the same server (a loopback page may embed
    // another), under another name: the game runs in a foreign frame
    const { browser, page, errors } = await open(url + 'embedding-page');
    const foreign = url.replace('127.0.0.1', 'localhost');
    await page.setContent(`<body style="margin:0"><iframe src="${foreign}" width="${VIEW.width}" ` +
                          `height="${VIEW.height}" style="border:0;display:block"></iframe></body>`);
    const frame = await (await page.$('iframe')).contentFrame();
    await frame.waitForFunction(() => (window.Module && Module.frames) > 30, { timeout: 60000, polling: 50 });
    errors.length = 0;  // the embedding page's own address is not found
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
    await hold(page, 'Escape');
    await click(page, 190, 190);  // exit: to the main menu
    await page.mouse.move(300, 200);
    await settle(page, 2);
    await page.mouse.down();
    await settle(page, 3);
    await page.mouse.up();        // the main menu's exit: the frames stop
    await page.waitForFunction(() => getComputedStyle(document.getElementById('notice')).display !== 'none', { timeout: 20000 });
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

  async screenshot_download(url) {
    const { browser, page, errors } = await open(url);
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'quarnvale-dl-'));
    try {
      const cdp = await browser.target().createCDPSession();
      await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: dir });
      await waitFrames(page, 30);
      await hold(page, 'F12');
      const file = path.join(dir, 'screenshot000.png');
      for (let i = 0; i < 100 && !fs.existsSync(file); i++) await sleep(100);
      const bytes = fs.existsSync(file) ? fs.readFileSync(file) : Buffer.alloc(0);
      check('F12 offers screenshot000.png as a download', bytes.length > 100, `${bytes.length} bytes`);
      check('it is a PNG', bytes.slice(1, 4).toString() === 'PNG');
      checkConsole(errors);
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
      await browser.close();
    }
  },
};

async function main() {
  const dir = path.resolve(process.argv[2] || path.join(REPO, 'build-web/site'));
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
