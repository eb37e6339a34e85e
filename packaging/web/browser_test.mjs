// Opens a packed gift page from file:// in Debian's chromium (headless, through the DevTools
// protocol with puppeteer-core; no browser is downloaded), clicks OK on the opening message and
// checks what a viewer would: frames move and are not black, the music flows into Web Audio, and
// Escape held, pressed as a physical key, ends the show without the closing message.
//   node browser_test.mjs gift.html screenshot.png [seconds of play to measure]
// Prints the figures it measured as one JSON line; exits non-zero on any failed check.
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const [pagePath, shotPath, secondsArg] = process.argv.slice(2);
if (!pagePath || !shotPath) {
  console.error('usage: node browser_test.mjs gift.html screenshot.png [seconds]');
  process.exit(2);
}
const playSeconds = Number(secondsArg || 6);
const browserPath = process.env.CHROMIUM || '/usr/bin/chromium';

const failures = [];
const check = (ok, what) => { if (!ok) failures.push(what); return ok; };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function waitFor(page, fn, timeoutMs, what) {
  try {
    await page.waitForFunction(fn, { timeout: timeoutMs, polling: 100 });
    return true;
  } catch (e) {
    failures.push(what);
    return false;
  }
}

const browser = await puppeteer.launch({
  executablePath: browserPath,
  headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--window-size=1024,576', '--mute-audio=false',
         '--no-first-run', '--disable-background-timer-throttling', '--disable-renderer-backgrounding'],
  defaultViewport: { width: 1024, height: 576 },  // wider than the show: black at the sides
});
const figures = {};
let status = 1;
try {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });

  const opened = Date.now();
  await page.goto('file://' + path.resolve(pagePath));
  if (await waitFor(page, () => document.getElementById('veil').style.display === 'flex', 30000,
                    'the opening message never appeared')) {
    figures.openToMessageMs = Date.now() - opened;
    const title = await page.$eval('#title', (e) => e.textContent);
    check(/Gift for Tamarisk/.test(title), `opening message title: ${title}`);
    await page.click('#ok');

    if (await waitFor(page, () => window.giftStats.frames > 0, 30000, 'no frame was shown after OK')) {
      figures.okToFirstFrameMs = await page.evaluate(() => window.giftStats.firstFrameMs - window.giftStats.okMs);
      figures.openToFirstFrameMs = await page.evaluate(() => window.giftStats.firstFrameMs);
      figures.displayHz = await page.evaluate(() => window.giftStats.displayHz);
      figures.fullScreen = await page.evaluate(() => document.fullscreenElement !== null);
      check(figures.fullScreen, 'the page did not go to full screen on OK');

      // Frames move and sound flows, measured over a stretch of play.
      const before = await page.evaluate(() => ({ ...window.giftStats, t: performance.now() }));
      await sleep(playSeconds * 1000);
      const after = await page.evaluate(() => ({ ...window.giftStats, t: performance.now() }));
      const seconds = (after.t - before.t) / 1000;
      figures.framesPerSecond = +((after.frames - before.frames) / seconds).toFixed(1);
      figures.samplesPerSecond = Math.round((after.samplesDelivered - before.samplesDelivered) / seconds);
      figures.underruns = after.underruns - before.underruns;
      figures.audioState = after.audioState;
      check(after.frames - before.frames > 10 * seconds, `frames hardly moved: ${after.frames - before.frames} in ${seconds} s`);
      check(after.audioState === 'running', `AudioContext is ${after.audioState}`);
      check(figures.samplesPerSecond > 30000, `music delivered at ${figures.samplesPerSecond} samples/s`);

      // The show draws something: the canvas holds lit pixels at some moment of the opening.
      await waitFor(page, () => {
        const c = document.getElementById('screen');
        const d = c.getContext('2d').getImageData(0, 0, 640, 480).data;
        let lit = 0;
        for (let i = 0; i < d.length; i += 4) if (d[i] + d[i + 1] + d[i + 2] > 48) ++lit;
        return lit > 2000;
      }, 60000, 'the canvas stayed black');
      await page.screenshot({ path: shotPath });

      // Escape held ends the greeting, and with it the show, without the closing message.
      await page.keyboard.down('Escape');
      await waitFor(page, () => window.giftStats.ended, 10000, 'Escape held did not end the show');
      await page.keyboard.up('Escape');
      const messages = await page.evaluate(() => window.giftStats.messages.map((m) => m.title.trim()));
      check(messages.length === 1, `messages after Escape in the greeting: ${JSON.stringify(messages)}`);
      check(await page.$eval('#screen', (e) => e.style.display === 'none'), 'the screen stayed up after the show');
    }
  }
  check(errors.length === 0, `page errors: ${errors.join(' | ')}`);
  status = failures.length === 0 ? 0 : 1;
} finally {
  await browser.close();
}
console.log(JSON.stringify(figures));
for (const f of failures) console.error('browser test: ' + f);
console.log(status === 0 ? 'browser test: every check passed' : 'browser test: FAILED');
process.exit(status);
