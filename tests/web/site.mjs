// What the browser tests share: the site served on the loopback with the record server behind
// it, and headless Chromium driven by puppeteer-core.
import {spawn} from "node:child_process";
import {once} from "node:events";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import {fileURLToPath} from "node:url";
import puppeteer from "puppeteer-core";

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, "../..");
export const siteDir = process.env.SKYLANES_SITE || path.join(root, "build/web");
export const recordServer = process.env.SKYLANES_RECORD_SERVER ||
    path.join(root, "build/release/tools/record_server/skylanes_record_server");
export const artifacts = process.env.SKYLANES_WEB_ARTIFACTS || path.join(root, "build/web-artifacts");

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".css": "text/css", ".png": "image/png", ".ttf": "font/ttf",
  ".webmanifest": "application/manifest+json",
};

async function freePort() {
  const probe = http.createServer();
  probe.listen(0, "127.0.0.1");
  await once(probe, "listening");
  const {port} = probe.address();
  probe.close();
  return port;
}

async function waitForPort(port, child) {
  for (let i = 0; i < 100; ++i) {
    if (child.exitCode !== null) throw new Error("the record server exited: " + child.exitCode);
    const up = await new Promise((resolve) => {
      const request = http.request({host: "127.0.0.1", port, path: "/", method: "HEAD"},
                                   () => resolve(true));
      request.on("error", () => resolve(false));
      request.end();
    });
    if (up) return;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error("the record server did not start on port " + port);
}

// The record server on a fresh database (plain HTTP, loopback only), and the site's files
// served beside its API on one origin: static GETs from the site folder, everything else
// passed on to the record server.
export async function startSite() {
  const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), "skylanes-web-"));
  const apiPort = await freePort();
  const records = spawn(recordServer, ["--db", path.join(dataDir, "records.db"), "--port",
                                       String(apiPort)], {stdio: "ignore"});
  await waitForPort(apiPort, records);
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, "http://127.0.0.1");
    if (request.method === "GET" && !url.pathname.startsWith("/api/")) {
      const file = path.join(siteDir, url.pathname === "/" ? "index.html" : url.pathname);
      if (!file.startsWith(siteDir) || !fs.existsSync(file)) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, {"Content-Type": types[path.extname(file)] || "application/octet-stream"});
      fs.createReadStream(file).pipe(response);
      return;
    }
    const upstream = http.request({host: "127.0.0.1", port: apiPort, path: request.url,
                                   method: request.method, headers: request.headers}, (answer) => {
      response.writeHead(answer.statusCode, answer.headers);
      answer.pipe(response);
    });
    upstream.on("error", () => response.writeHead(502).end());
    request.pipe(upstream);
  });
  server.listen(0, "127.0.0.1");
  await once(server, "listening");
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    dataDir,
    async stop() {
      server.close();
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
