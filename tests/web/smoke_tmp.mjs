import {startSite, launchBrowser, openPage, waitFor, screenshot} from "./site.mjs";
const site = await startSite();
const browser = await launchBrowser();
try {
  const {page, log, errors} = await openPage(browser);
  const t0 = Date.now();
  await page.goto(site.url + "?test");
  await waitFor(page, () => window.skylanesTest && window.skylanesTest.firstFrameAt());
  console.log("first frame", await page.evaluate(() => window.skylanesTest.firstFrameAt()), Date.now()-t0);
  await new Promise(r => setTimeout(r, 1500));
  console.log(await screenshot(page, "smoke.png"));
  console.log(JSON.stringify(await page.evaluate(() => window.skylanesTest.locate("button StartGame"))));
  console.log(log.join("\n")); console.log("ERR", errors);
} finally { await browser.close(); await site.stop(); }
