// Plays the browser build in headless Chromium and checks it the way a player would see it.
//   node browser-test.cjs URL OUTDIR
// 1. URL?autoplay=1&levels=2: both levels must be won (the bot's lines on the console) and the
//    game must end with exit code 0; a canvas screenshot taken while playing must be portrait and
//    show a picture, not one flat colour.
// 2. The page is reloaded without the bot; once it draws, the saved-data files the game opened
//    are written to OUTDIR for the caller to read (they came back from IndexedDB).
// Figures (time to the first frame, frame times of level 1) are printed, never judged.
"use strict";
const fs = require("fs");
const path = require("path");
const os = require("os");
const zlib = require("zlib");
const { chromium } = require("playwright-core");

const [base, outDir] = process.argv.slice(2);
if (!base || !outDir) {
  console.error("usage: node browser-test.cjs URL OUTDIR");
  process.exit(2);
}
const PLAY_LIMIT_MS = 20 * 60 * 1000; // a hung page ends the test; not a speed check
const LOAD_LIMIT_MS = 3 * 60 * 1000;

function fail(message) {
  console.error("FAIL: " + message);
  process.exitCode = 1;
}

// A PNG as RGBA rows (8-bit colour or grey, with or without alpha, not interlaced: what the
// browser's screenshots are).
function decodePng(buffer) {
  let pos = 8;
  let width = 0, height = 0, colourType = 0;
  const data = [];
  while (pos < buffer.length) {
    const length = buffer.readUInt32BE(pos);
    const type = buffer.toString("latin1", pos + 4, pos + 8);
    const body = buffer.subarray(pos + 8, pos + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error("unexpected PNG depth or interlace");
      colourType = body[9];
    } else if (type === "IDAT") {
      data.push(body);
    }
    pos += 12 + length;
  }
  const channels = { 0: 1, 2: 3, 4: 2, 6: 4 }[colourType];
  if (!channels) throw new Error("unexpected PNG colour type " + colourType);
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(width * height * channels);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      pixels[y * stride + x] = v & 255;
    }
  }
  return { width, height, channels, pixels };
}

// How varied a picture is: the spread of its brightness and how many colours (to 4 bits) it has.
function variety(image) {
  const { width, height, channels, pixels } = image;
  const colours = new Set();
  let sum = 0, sumSq = 0;
  for (let i = 0; i < width * height; i++) {
    const o = i * channels;
    const r = pixels[o], g = channels >= 3 ? pixels[o + 1] : r, b = channels >= 3 ? pixels[o + 2] : r;
    const lum = 0.299 * r + 0.587 * g + 0.114 * b;
    sum += lum;
    sumSq += lum * lum;
    colours.add(((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4));
  }
  const n = width * height;
  const mean = sum / n;
  return { stddev: Math.sqrt(Math.max(0, sumSq / n - mean * mean)), colours: colours.size };
}

function stats(values) {
  if (!values.length) return "no frames";
  const sorted = [...values].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  const mean = values.reduce((s, v) => s + v, 0) / values.length;
  return `${values.length} frames, mean ${mean.toFixed(1)} ms, median ${at(0.5).toFixed(1)} ms, ` +
    `p95 ${at(0.95).toFixed(1)} ms`;
}

async function main() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "es-web-profile-"));
  const args = [
    "--headless=new",
    "--use-angle=swiftshader",
    "--enable-unsafe-swiftshader",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--disable-quic",
    "--no-first-run",
    "--no-default-browser-check",
    "--mute-audio",
    // Anything not for the loopback address goes to a proxy that is not there.
    "--proxy-server=127.0.0.1:9",
  ];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.ES_CHROMIUM || "/usr/bin/chromium",
    headless: false, // the flag above asks for the new headless mode itself
    args,
    viewport: { width: 540, height: 1170 },
    deviceScaleFactor: 1,
  });
  try {
    const page = context.pages()[0] || (await context.newPage());
    // Nothing but the page's own server is asked for anything: the page asking is a failure.
    const origin = new URL(base).origin;
    const foreign = [];
    await page.route("**/*", (route) => {
      if (new URL(route.request().url()).origin === origin) return route.continue();
      foreign.push(route.request().url());
      return route.abort();
    });
    page.on("websocket", (ws) => foreign.push(ws.url()));

    const lines = [];
    let onLine = null;
    page.on("console", (msg) => {
      const text = msg.text();
      lines.push(text);
      console.log("page: " + text);
      if (onLine) onLine(text);
    });
    page.on("pageerror", (err) => {
      lines.push("page error: " + err.message);
      console.log("page error: " + err.message);
    });
    const waitLine = (pattern, limit) =>
      new Promise((resolve, reject) => {
        const found = lines.find((l) => pattern.test(l));
        if (found) return resolve(found);
        const timer = setTimeout(() => {
          onLine = null;
          reject(new Error("no console line matching " + pattern));
        }, limit);
        onLine = (text) => {
          if (!pattern.test(text)) return;
          clearTimeout(timer);
          onLine = null;
          resolve(text);
        };
      });

    // The bot plays two levels.
    const started = Date.now();
    await page.goto(base + "?autoplay=1&levels=2&seed=1" + (process.env.ES_BOT_TRACE ? "&trace=1" : ""));
    await page.waitForFunction(() => window.Module && Module.firstFrameMs !== undefined, null,
      { timeout: LOAD_LIMIT_MS });
    const firstFrame = await page.evaluate(() => Module.firstFrameMs);
    // The screenshot is taken a couple of seconds into play, after 120 frames.
    await page.waitForFunction(() => Module.frameTimes().length >= 120, null, { timeout: LOAD_LIMIT_MS });
    const shot = await page.locator("#canvas").screenshot();
    fs.writeFileSync(path.join(outDir, "canvas.png"), shot);
    const image = decodePng(shot);
    const v = variety(image);
    console.log(`canvas: ${image.width}x${image.height}, brightness spread ${v.stddev.toFixed(1)}, ` +
      `${v.colours} colours`);
    if (!(image.height > image.width)) fail(`the canvas is not portrait (${image.width}x${image.height})`);
    if (v.stddev < 8 || v.colours < 32) fail("the canvas shows no picture (nearly one flat colour)");

    const level1 = await waitLine(/^level 1: (won|lost)/, PLAY_LIMIT_MS - (Date.now() - started));
    const level1Frames = await page.evaluate(() => Module.frameTimes());
    const level1Intervals = await page.evaluate(() => Module.frameIntervals());
    await waitLine(/^the game ended with exit code/, PLAY_LIMIT_MS - (Date.now() - started));
    const exitCode = await page.evaluate(() => Module.exitCode);
    if (!/won/.test(level1)) fail("level 1 was not won: " + level1);
    if (!lines.some((l) => /^level 2: won/.test(l))) fail("level 2 was not won");
    if (exitCode !== 0) fail("the game ended with exit code " + exitCode);
    // Every committed write is on its way to IndexedDB; wait until the last copy landed.
    await page.waitForFunction(() => !Module.savesInFlight && Module.savesStored > 0, null,
      { timeout: LOAD_LIMIT_MS });

    console.log(`first frame: ${firstFrame.toFixed(0)} ms after the page started loading`);
    console.log("level 1 frame work: " + stats(level1Frames.slice(1)));
    console.log("level 1 frame to frame: " + stats(level1Intervals.slice(1)));
    // A fresh page: the saved data must come back from the browser's storage.
    lines.length = 0;
    await page.goto(base);
    await page.waitForFunction(() => window.Module && Module.firstFrameMs !== undefined, null,
      { timeout: LOAD_LIMIT_MS });
    let files = 0;
    for (const name of ["prefs.db", "prefs.db-wal", "prefs.db-journal"]) {
      const bytes = await page.evaluate((n) => {
        const b = Module.readSave(n);
        return b ? Array.from(b) : null;
      }, name);
      if (bytes === null) continue;
      fs.writeFileSync(path.join(outDir, name), Buffer.from(bytes));
      files++;
    }
    if (!files) fail("no saved data after the reload");
    if (foreign.length) fail("the page reached beyond its own server: " + [...new Set(foreign)].join(", "));
  } finally {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().catch((err) => {
  fail(err.message);
});
