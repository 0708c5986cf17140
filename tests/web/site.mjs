// What the browser tests share: the site served on the loopback by the record server beside
// its API, and headless Chromium driven by puppeteer-core.
import {spawn} from "node:child_process";
import {once} from "node:events";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import readline from "node:readline";
import {fileURLToPath} from "node:url";
import puppeteer from "puppeteer-core";

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, "../..");
export const siteDir = process.env.SKYLANES_SITE || path.join(root, "build/web");
export const recordServer = process.env.SKYLANES_RECORD_SERVER ||
    path.join(root, "build/release/tools/record_server/skylanes_record_server");
export const artifacts = process.env.SKYLANES_WEB_ARTIFACTS || path.join(root, "build/web-artifacts");

// The record server on a fresh database (plain HTTP, loopback only, a free port), serving the
// site's folder beside its API: page and records on one origin. Resolves once it prints the
// address it listens on.
export async function startSite() {
  const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), "skylanes-web-"));
  const records = spawn(recordServer, ["--db", path.join(dataDir, "records.db"), "--port", "0",
                                       "--web", siteDir], {stdio: ["ignore", "pipe", "inherit"]});
  const lines = readline.createInterface({input: records.stdout});
  const url = await new Promise((resolve, reject) => {
    lines.on("line", (line) => {
      const listening = /^Listening on (http:\/\/\S+)$/.exec(line);
      if (listening) resolve(listening[1]);
    });
    records.on("exit", (code) => reject(new Error("the record server exited: " + code)));
  });
  records.stdout.resume();  // its access log, read and dropped
  return {
    url,
    async stop() {
      records.kill("SIGTERM");
      await once(records, "exit").catch(() => {});
      fs.rmSync(dataDir, {recursive: true, force: true});
    },
  };
}

// The machine's own Chromium, found on the PATH (no browser is ever downloaded).
function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || "").split(path.delimiter)) {
    const candidate = path.join(dir, "chromium");
    if (dir && fs.existsSync(candidate)) return candidate;
  }
  throw new Error("chromium is not installed (apt-get install chromium)");
}

// Headless Chromium with WebGL 2 on the CPU.
export async function launchBrowser() {
  const args = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                "--autoplay-policy=no-user-gesture-required", "--no-first-run",
                "--disable-background-timer-throttling", "--disable-renderer-backgrounding"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return puppeteer.launch({executablePath: chromiumPath(), headless: true,
                           args});
}

// A page that records what its console says; `errors` collects errors and failed loads.
export async function openPage(browser, {width = 360, height = 640, touch = true} = {}) {
  const page = await browser.newPage();
  await page.setViewport({width, height, deviceScaleFactor: 2, isMobile: touch, hasTouch: touch});
  const log = [];
  const errors = [];
  page.on("console", (message) => {
    log.push(message.text());
    if (message.type() === "error") errors.push(message.text());
  });
  page.on("pageerror", (error) => errors.push(String(error)));
  page.on("requestfailed", (request) => {
    errors.push("failed: " + request.url() + " " + request.failure()?.errorText);
  });
  return {page, log, errors};
}

export function waitFor(page, condition, timeout = 30000, ...args) {
  return page.waitForFunction(condition, {timeout, polling: 50}, ...args);
}

export async function screenshot(page, name) {
  fs.mkdirSync(artifacts, {recursive: true});
  const file = path.join(artifacts, name);
  await page.screenshot({path: file});
  return file;
}
