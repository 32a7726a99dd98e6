// Figures of the web build in the system's headless Chromium: start-up to the
// first frame at the default window size (fresh profile, so a cold cache);
// at 380 x 240 and 1280 x 720, with internal resolution on and off, frames
// per second, frame interval and the game's own work per frame (median /
// p99) beside an empty WebGL 2 canvas of the same size; the download size
// raw and compressed.
// usage: node web/bench.js [page-folder, build/web/site] [seconds]
'use strict';
const path = require('path');
const fs = require('fs');
const zlib = require('zlib');
const { spawn } = require('child_process');
const REPO = path.resolve(__dirname, '..');
const puppeteer = require(path.join(REPO, 'tests/web/node_modules/puppeteer-core'));

const dir = path.resolve(process.argv[2] || path.join(REPO, 'build/web/site'));
const seconds = Number(process.argv[3] || 10);
const FLAGS = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox',
               '--disable-background-timer-throttling', '--disable-renderer-backgrounding'];
const STARTS = 3;

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const quantile = (values, q) => {
  const v = [...values].sort((a, b) => a - b);
  return v[Math.min(v.length - 1, Math.floor(q * (v.length - 1) + 0.5))];
};

function serve() {
  return new Promise((resolve) => {
    const server = spawn(process.execPath, [path.join(REPO, 'web/serve.js'), dir, '0'],
                         { stdio: ['ignore', 'pipe', 'inherit'] });
    server.stdout.on('data', (d) => {
      const m = /http:\/\/127\.0\.0\.1:\d+\//.exec(String(d));
      if (m) resolve({ url: m[0], stop: () => server.kill() });
    });
  });
}

// Every animation-frame callback timed: the game's frame runs inside its own
// callback, so callback lengths are the game's work per frame and the gaps
// between callbacks are its frame intervals.
function timeFrames() {
  window.benchFrames = [];
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => raf((stamp) => {
    const start = performance.now();
    callback(stamp);
    if (window.benchRecording) window.benchFrames.push([start, performance.now() - start]);
  });
}

// The setting the game reads at start-up, put in the page's storage
function presetInternalRes(on) {
  localStorage.setItem('quarnvale:/save.cfg', 'gr.internalres=' + (on ? 'true' : 'false') + '\n');
}

async function launch(url, size = { width: 380, height: 240 }, internalres = true) {
  const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args: FLAGS });
  const page = await browser.newPage();
  await page.setViewport(size);
  await page.evaluateOnNewDocument(timeFrames);
  await page.evaluateOnNewDocument(presetInternalRes, internalres);
  await page.goto(url);
  await page.waitForFunction(() => (window.Module && Module.frames) > 0, { timeout: 120000, polling: 20 });
  return { browser, page };
}

// The floor the browser itself sets on this machine: a canvas of the same
// size cleared by WebGL 2 on every animation frame, nothing else.
async function emptyPageFps(size) {
  const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args: FLAGS });
  const page = await browser.newPage();
  await page.setViewport(size);
  await page.setContent(`<body style="margin:0"><canvas width="${size.width}" height="${size.height}"></canvas></body>`);
  const fps = await page.evaluate((ms) => new Promise((resolve) => {
    const gl = document.querySelector('canvas').getContext('webgl2');
    let frames = 0, start = 0;
    const frame = (t) => {
      gl.clearColor(Math.random(), 0.5, 0.5, 1);
      gl.clear(gl.COLOR_BUFFER_BIT);
      if (!start) start = t;
      else frames++;
      if (t - start < ms) requestAnimationFrame(frame);
      else resolve(frames * 1000 / (t - start));
    };
    requestAnimationFrame(frame);
  }), seconds * 1000);
  await browser.close();
  return fps;
}

const SIZES = [{ width: 380, height: 240 }, { width: 1280, height: 720 }];

// Frames per second, frame intervals and the game's work per frame, played
// at one size and setting
async function playFigures(url, size, internalres) {
  const { browser, page } = await launch(url, size, internalres);
  await page.waitForFunction(() => Module.frames > 60, { timeout: 120000, polling: 50 });
  const f0 = await page.evaluate(() => { window.benchRecording = true; return Module.frames; });
  const t0 = Date.now();
  await sleep(seconds * 1000);
  const [f1, frames] = await page.evaluate(() => { window.benchRecording = false; return [Module.frames, benchFrames]; });
  const elapsed = (Date.now() - t0) / 1000;
  await browser.close();
  const intervals = [];
  for (let i = 1; i < frames.length; i++) intervals.push(frames[i][0] - frames[i - 1][0]);
  return { fps: (f1 - f0) / elapsed, intervals, work: frames.map((f) => f[1]) };
}

function row(what, figure) {
  console.log(`| ${what.padEnd(66)} | ${String(figure).padEnd(34)} |`);
}

async function main() {
  const server = await serve();
  try {
    const starts = [];
    for (let i = 0; i < STARTS; i++) {
      const { browser, page } = await launch(server.url);
      starts.push(await page.evaluate(() => Module.firstFrameTime));
      await browser.close();
    }

    row('browser: start-up to first frame (cold, 3 starts) median/worst ms',
        `${quantile(starts, 0.5).toFixed(0)} / ${Math.max(...starts).toFixed(0)}`);
    for (const size of SIZES) {
      for (const internalres of [true, false]) {
        const f = await playFigures(server.url, size, internalres);
        const at = `${size.width}x${size.height}, internal res ${internalres ? 'on' : 'off'}`;
        row(`browser: ${at}: fps over ${seconds} s`, f.fps.toFixed(1));
        row(`browser: ${at}: frame interval median/p99 ms`,
            `${quantile(f.intervals, 0.5).toFixed(2)} / ${quantile(f.intervals, 0.99).toFixed(2)}`);
        row(`browser: ${at}: game work per frame median/p99 ms`,
            `${quantile(f.work, 0.5).toFixed(2)} / ${quantile(f.work, 0.99).toFixed(2)}`);
      }
      row(`browser: ${size.width}x${size.height}: an empty WebGL 2 canvas, fps over ${seconds} s`,
          (await emptyPageFps(size)).toFixed(1));
    }

    const files = ['quarnvale.wasm', 'quarnvale.js', 'quarnvale.data', 'index.html'];
    let raw = 0, gz = 0, br = 0;
    for (const f of files) {
      const bytes = fs.readFileSync(path.join(dir, f));
      raw += bytes.length;
      gz += zlib.gzipSync(bytes, { level: 9 }).length;
      br += zlib.brotliCompressSync(bytes).length;
    }

    row('download wasm+js+data+html, raw / gzip -9 / brotli KiB',
        `${(raw / 1024).toFixed(0)} / ${(gz / 1024).toFixed(0)} / ${(br / 1024).toFixed(0)}`);
  } finally {
    server.stop();
  }
}

main().catch((e) => { console.error(e); process.exit(1); });
