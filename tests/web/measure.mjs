// The browser build's figures, measured here rather than asserted (scripts/web_measure.sh):
// the site's bytes (raw and gzip -9), the time from navigation to the first drawn frame, the
// frame times over a minute of autoplay at 720 x 1280, and whether the page plays the same
// session as the native headless build for the same seed (their state JSON byte for byte).
import {execFileSync} from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";

import {launchBrowser, openPage, root, siteDir, startSite, waitFor} from "./site.mjs";

const seed = Number(process.env.SEED || 1);
const frames = Number(process.env.FRAMES || 3600);
const loads = Number(process.env.LOADS || 5);

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function siteBytes() {
  let raw = 0;
  let gzip = 0;
  for (const name of fs.readdirSync(siteDir)) {
    const bytes = fs.readFileSync(path.join(siteDir, name));
    raw += bytes.length;
    gzip += zlib.gzipSync(bytes, {level: 9}).length;
  }
  return {raw, gzip};
}

// Each load in a fresh browser context: nothing cached, no service worker yet.
async function firstFrames(browser, url) {
  const times = [];
  for (let i = 0; i < loads; ++i) {
    const context = await browser.createBrowserContext();
    const {page} = await openPage(context, {touch: false});
    await page.goto(url + "?test");
    await waitFor(page, () => window.skylanesTest && window.skylanesTest.firstFrameAt());
    times.push(await page.evaluate(() => window.skylanesTest.firstFrameAt()));
    await context.close();
  }
  return times;
}

async function autoplay(browser, url) {
  const context = await browser.createBrowserContext();
  const {page, errors} = await openPage(context, {touch: false});
  await page.goto(`${url}?test&autoplay&seed=${seed}&frames=${frames}`);
  await waitFor(page, () => window.skylanesFinalState !== undefined, frames * 100);
  const result = await page.evaluate(() => ({
    state: window.skylanesFinalState, frameTimes: window.skylanesTest.frameTimes(),
    frameWork: window.skylanesTest.frameWork(),
  }));
  await context.close();
  return {...result, errors};
}

function nativeState() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "skylanes-native-"));
  const file = path.join(dir, "state.json");
  execFileSync(path.join(root, "build/release/skylanes"),
               ["--headless", "--autoplay", "--seed", String(seed), "--frames", String(frames),
                "--data-dir", dir, "--state", file]);
  const text = fs.readFileSync(file, "utf8");
  fs.rmSync(dir, {recursive: true, force: true});
  return text;
}

// The members whose values differ, with both values.
function differences(native, web) {
  const a = JSON.parse(native);
  const b = JSON.parse(web);
  const found = [];
  const walk = (x, y, where) => {
    if (typeof x === "object" && x && typeof y === "object" && y) {
      for (const key of new Set([...Object.keys(x), ...Object.keys(y)])) {
        walk(x[key], y[key], where ? `${where}.${key}` : key);
      }
    } else if (JSON.stringify(x) !== JSON.stringify(y)) {
      found.push(`${where}: native ${JSON.stringify(x)}, web ${JSON.stringify(y)}`);
    }
  };
  walk(a, b, "");
  return found;
}

const site = await startSite();
const browser = await launchBrowser();
try {
  const bytes = siteBytes();
  console.log(`site: ${bytes.raw} bytes, ${bytes.gzip} bytes gzip -9`);
  const first = await firstFrames(browser, site.url);
  console.log(`first frame after navigation: median ${median(first).toFixed(0)} ms, ` +
              `worst ${Math.max(...first).toFixed(0)} ms over ${loads} fresh loads`);
  const played = await autoplay(browser, site.url);
  const times = played.frameTimes.slice(1);
  console.log(`frame time over ${frames} autoplay frames at 720x1280: median ` +
              `${median(times).toFixed(2)} ms, worst ${Math.max(...times).toFixed(2)} ms ` +
              `(${times.length} animation frames); the game's tick and drawing calls: median ` +
              `${median(played.frameWork).toFixed(2)} ms, worst ` +
              `${Math.max(...played.frameWork).toFixed(2)} ms`);
  if (played.errors.length) console.log("console errors:", played.errors);
  const native = nativeState();
  if (native === played.state) {
    console.log(`same session as the native headless build (seed ${seed}, ${frames} frames): ` +
                "state JSON identical");
  } else {
    console.log(`the state differs from the native headless build (seed ${seed}, ${frames} frames):`);
    for (const line of differences(native, played.state)) console.log("  " + line);
  }
} finally {
  await browser.close();
  await site.stop();
}
