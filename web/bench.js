// Figures of the web build in the system's headless Chromium at the default
// window size (380 x 240): start-up to the first frame (fresh profile, so a
// cold cache), frames per second, frame interval and the game's own work per
// frame (median / p99), and the download size raw and compressed.
// usage: node web/bench.js [page-folder, build-web/site] [seconds]
'use strict';
const path = require('path');
const fs = require('fs');
const zlib = require('zlib');
const { spawn } = require('child_process');
const REPO = path.resolve(__dirname, '..');
const puppeteer = require(path.join(REPO, 'tests/web/node_modules/puppeteer-core'));

const dir = path.resolve(process.argv[2] || path.join(REPO, 'build-web/site'));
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

async function launch(url) {
  const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args: FLAGS });
  const page = await browser.newPage();
  await page.setViewport({ width: 380, height: 240 });
  await page.evaluateOnNewDocument(timeFrames);
  await page.goto(url);
  await page.waitForFunction(() => (window.Module && Module.frames) > 0, { timeout: 120000, polling: 20 });
  return { browser, page };
}

// The floor the browser itself sets on this machine: a canvas of the same
// size cleared by WebGL 2 on every animation frame, nothing else.
async function emptyPageFps() {
  const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args: FLAGS });
  const page = await browser.newPage();
  await page.setViewport({ width: 380, height: 240 });
  await page.setContent('<canvas width="380" height="240"></canvas>');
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

    const { browser, page } = await launch(server.url);
    await page.waitForFunction(() => Module.frames > 60, { timeout: 120000, polling: 50 });
    const f0 = await page.evaluate(() => { window.benchRecording = true; return Module.frames; });
    const t0 = Date.now();
    await sleep(seconds * 1000);
    const [f1, frames] = await page.evaluate(() => { window.benchRecording = false; return [Module.frames, benchFrames]; });
    const elapsed = (Date.now() - t0) / 1000;
    await browser.close();

    const intervals = [];
    for (let i = 1; i < frames.length; i++) intervals.push(frames[i][0] - frames[i - 1][0]);
    const work = frames.map((f) => f[1]);

    const files = ['quarnvale.wasm', 'quarnvale.js', 'quarnvale.data', 'index.html'];
    let raw = 0, gz = 0, br = 0;
    for (const f of files) {
      const bytes = fs.readFileSync(path.join(dir, f));
      raw += bytes.length;
      gz += zlib.gzipSync(bytes, { level: 9 }).length;
      br += zlib.brotliCompressSync(bytes).length;
    }

    row('browser: start-up to first frame (cold, 3 starts) median/worst ms',
        `${quantile(starts, 0.5).toFixed(0)} / ${Math.max(...starts).toFixed(0)}`);
    row(`browser: frames per second over ${seconds} s at 380x240`, ((f1 - f0) / elapsed).toFixed(1));
    row('browser: frame interval median/p99 ms',
        `${quantile(intervals, 0.5).toFixed(2)} / ${quantile(intervals, 0.99).toFixed(2)}`);
    row(`browser: an empty WebGL 2 canvas, frames per second over ${seconds} s`, (await emptyPageFps()).toFixed(1));
    row('browser: game work per frame median/p99 ms',
        `${quantile(work, 0.5).toFixed(2)} / ${quantile(work, 0.99).toFixed(2)}`);
    row('download wasm+js+data+html, raw / gzip -9 / brotli KiB',
        `${(raw / 1024).toFixed(0)} / ${(gz / 1024).toFixed(0)} / ${(br / 1024).toFixed(0)}`);
  } finally {
    server.stop();
  }
}

main().catch((e) => { console.error(e); process.exit(1); });
