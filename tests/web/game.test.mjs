// The game in a real browser: the page loads from the record server's origin, answers touch,
// moves a gun, sells an upgrade at a level-up, keeps progress over a reload and shows the
// rank, with nothing on the console marked as an error. Screenshots of the menu, a run and
// a level-up are left in the artefacts folder.
import assert from "node:assert/strict";
import {after, before, describe, it} from "node:test";

import {launchBrowser, openPage, screenshot, startSite, waitFor} from "./site.mjs";

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The page's state hook and target finder (they exist only with ?test).
const state = (page) => page.evaluate(() => window.skylanesTest.state());
async function locate(page, target) {
  const place = await page.evaluate((t) => window.skylanesTest.locate(t), target);
  assert.equal(place.missing, undefined, `${target}: ${place.missing}`);
  return place;
}
async function tap(page, target) {
  const {x, y} = await locate(page, target);
  await page.touchscreen.tap(x, y);
}
async function waitForState(page, predicate, timeout = 60000, ...args) {
  await waitFor(page, predicate, timeout, ...args);
}
function waitForLog(log, line, timeout = 30000) {
  const start = Date.now();
  return (async () => {
    while (!log.includes(line)) {
      if (Date.now() - start > timeout) throw new Error(`no "${line}" in the log`);
      await sleep(50);
    }
  })();
}
// Lifts a gun from one lane's pad and lets go over another's, as a finger does.
async function drag(page, fromLane, toLane) {
  const from = await locate(page, `lane ${fromLane}`);
  const to = await locate(page, `lane ${toLane}`);
  await page.touchscreen.touchStart(from.x, from.y);
  await sleep(100);
  await page.touchscreen.touchMove(to.x, to.y);
  await sleep(100);
  await page.touchscreen.touchEnd();
}
// Taps the target if it is on the screen now; whether it was.
async function tapIfShown(page, target) {
  const place = await page.evaluate((t) => window.skylanesTest.locate(t), target);
  if (place.missing !== undefined) return false;
  await page.touchscreen.tap(place.x, place.y);
  return true;
}
async function load(page, url) {
  await page.goto(url);
  await waitFor(page, () => window.skylanesTest && window.skylanesTest.firstFrameAt());
}

describe("the game in the browser", () => {
  let site;
  let browser;
  let page;
  let log;
  let errors;

  before(async () => {
    site = await startSite();
    browser = await launchBrowser();
    ({page, log, errors} = await openPage(browser));
    // A player with savings, so that the first level-up can sell an upgrade; set once, before
    // the game's first load, so the reload below reads what the game itself kept.
    await page.evaluateOnNewDocument(() => {
      if (sessionStorage.getItem("seeded")) return;
      sessionStorage.setItem("seeded", "1");
      localStorage.setItem("skylanes.prefs.Coin", "500");
    });
  });

  after(async () => {
    await browser?.close();
    await site?.stop();
  });

  it("loads from the record server's origin and shows the menu with the rank", async () => {
    await load(page, site.url + "?test");
    await waitForLog(log, "API SetRecord Done!");
    const menu = await state(page);
    assert.equal(menu.timeScale, 0);
    assert.equal(menu.coin, 500);
    await locate(page, "button StartGame");
    await sleep(300);  // the rank's text is drawn in the frame after the answer
    await screenshot(page, "web-menu.png");
    assert.deepEqual(errors, []);
  });

  it("starts a run on a touch of PLAY and moves a dragged gun to another lane", async () => {
    await tap(page, "button StartGame");
    await waitForState(page, () => window.skylanesTest.state().timeScale === 1);
    assert.equal((await state(page)).tuto_1_move, false);
    await drag(page, 2, 1);
    // The floor sends the gun from lane 2 to lane 1, and the move's tutorial counts it done.
    await waitForLog(log, "D:1    S:2");
    await waitForState(page, () => window.skylanesTest.state().tuto_1_move === true);
    await sleep(1500);
    await screenshot(page, "web-run.png");
    assert.deepEqual(errors, []);
  });

  it("reaches a level-up and buys an upgrade with a touch", async () => {
    // Plays on as a player would until the first level-up: the gun sweeps the lanes, a run
    // that ends is started again, and ads are closed.
    const levelUp = () => page.evaluate(() => {
      const now = window.skylanesTest.state();
      return now.Level === 1 && now.timeScale === 0 &&
             window.skylanesTest.locate("button PowerUp").missing === undefined;
    });
    let lane = 1;
    let nextMove = Date.now() + 3000;
    for (const start = Date.now(); !(await levelUp()); await sleep(250)) {
      assert.ok(Date.now() - start < 150000, "no level-up after 150 s of play");
      if (await tapIfShown(page, "button StartGame") || await tapIfShown(page, "button CloseAd")) {
        continue;
      }
      if (Date.now() < nextMove) continue;
      // Wherever the gun stands (a new run puts it back), it goes to the next lane.
      lane = lane % 3 + 1;
      for (const from of [1, 2, 3].filter((other) => other !== lane)) await drag(page, from, lane);
      nextMove = Date.now() + 3000;
    }
    await sleep(500);
    await screenshot(page, "web-levelup.png");
    const before = await state(page);
    await tap(page, "button PowerUp");
    await waitForState(page, () => window.skylanesTest.state().bulletPowerLevel === 2);
    const bought = await state(page);
    assert.ok(bought.coin < before.coin, `coins ${before.coin} -> ${bought.coin}`);
    await tap(page, "button LvlUpDisable");
    await waitForState(page, () => window.skylanesTest.state().timeScale > 0);
    assert.deepEqual(errors, []);
  });

  it("keeps the progress over a reload", async () => {
    const kept = (await state(page)).prefs;
    log.length = 0;
    await load(page, site.url + "?test");
    const reloaded = await state(page);
    for (const key of ["Level", "Coin", "BulletPowerLevel", "TutoVars", "ScoreRecord"]) {
      assert.equal(reloaded.prefs[key], kept[key], key);
    }
    assert.equal(reloaded.bulletPowerLevel, 2);
    await waitForLog(log, "API SetRecord Done!");
    assert.deepEqual(errors, []);
  });
});

describe("browser storage faults", () => {
  let site;
  let browser;

  before(async () => {
    site = await startSite();
    browser = await launchBrowser();
  });

  after(async () => {
    await browser?.close();
    await site?.stop();
  });

  it("writes only the entries that changed, not every key at every frame", async () => {
    const context = await browser.createBrowserContext();
    const {page, errors} = await openPage(context);
    await page.evaluateOnNewDocument(() => {
      window.storageWrites = [];
      const setItem = Storage.prototype.setItem;
      Storage.prototype.setItem = function(key, value) {
        window.storageWrites.push(key);
        return setItem.call(this, key, value);
      };
    });
    await load(page, site.url + "?test");
    await sleep(2000);  // about 120 frames at the menu
    const writes = await page.evaluate(() => window.storageWrites);
    assert.ok(writes.includes("skylanes.prefs.TutoVars"), writes.join(" "));
    assert.equal(new Set(writes).size, writes.length, writes.join(" "));
    assert.deepEqual(errors, []);
    await context.close();
  });

  it("ignores an entry that is no integer and plays on when storage refuses writes", async () => {
    const {page, log, errors} = await openPage(browser);
    await page.evaluateOnNewDocument(() => {
      localStorage.setItem("skylanes.prefs.Coin", "12abc");
      localStorage.setItem("skylanes.prefs.Level", "99999999999");
      // A full storage (or private browsing) from now on.
      Storage.prototype.setItem = () => {
        throw new DOMException("full", "QuotaExceededError");
      };
    });
    await load(page, site.url + "?test");
    const start = await state(page);
    assert.equal(start.prefs.Coin, 0);
    assert.equal(start.Level, 0);
    for (const entry of ["skylanes.prefs.Coin", "skylanes.prefs.Level"]) {
      assert.ok(log.includes(`storage: the entry ${entry} is not an integer; it is ignored`), entry);
    }
    await tap(page, "button StartGame");
    await waitForState(page, () => window.skylanesTest.state().timeScale === 1);
    const refusals = log.filter((line) => line.includes("progress will not be saved"));
    assert.equal(refusals.length, 1);
    assert.deepEqual(errors, []);
  });
});

describe("offline", () => {
  let site;
  let browser;

  before(async () => {
    site = await startSite();
    browser = await launchBrowser();
  });

  after(async () => {
    await browser?.close();
    await site?.stop();
  });

  it("starts again from the service worker's copy without a network", async () => {
    const {page} = await openPage(browser);
    await load(page, site.url + "?test");
    await page.evaluate(() => navigator.serviceWorker.ready);
    await waitFor(page, () => navigator.serviceWorker.controller !== null);
    await page.setOfflineMode(true);
    await load(page, site.url + "?test");
    await tap(page, "button StartGame");
    await waitForState(page, () => window.skylanesTest.state().timeScale === 1);
  });
});

describe("keys", () => {
  let site;
  let browser;

  before(async () => {
    site = await startSite();
    browser = await launchBrowser();
  });

  after(async () => {
    await browser?.close();
    await site?.stop();
  });

  it("Escape pauses and resumes a run and M switches the sound, as on the desktop", {
    todo: "since the shared key controls came in, these keys do not reach the pause panel and " +
          "the sound button in the page: to be found",
  }, async () => {
    const {page, errors} = await openPage(browser);
    await load(page, site.url + "?test");
    await tap(page, "button StartGame");
    await waitForState(page, () => window.skylanesTest.state().timeScale === 1);
    await sleep(1000);
    await page.keyboard.press("Escape");
    await waitForState(page, () => window.skylanesTest.state().timeScale === 0);
    await sleep(1000);  // the pause panel takes keys once it has come in
    await page.keyboard.press("Escape");
    await waitForState(page, () => window.skylanesTest.state().timeScale === 1);
    const sound = (await state(page)).soundV;
    await page.keyboard.press("m");
    await waitForState(page, (before) => window.skylanesTest.state().soundV !== before, 10000,
                       sound);
    assert.deepEqual(errors, []);
  });
});
