// Opens a packed gift page from file:// in Debian's chromium (headless, through the DevTools
// protocol with puppeteer-core; no browser is downloaded) and, when installed, firefox-esr (over
// WebDriver BiDi), and checks what a viewer would:
// - play: OK on the opening message; frames move and are not black, the music flows into Web Audio
//   (or, where the browser has no sound, the page says so and plays on); hidden behind another tab
//   and shown again, the show and its music have stood still together; Escape held, pressed as a
//   physical key, ends the show without the closing message.
//   The music goes through the AudioWorklet wherever the browser has sound.
// - refused: a browser whose sound never starts (resume() never settles): the page says the sound
//   is off and the show still reaches its scroller.
// - fallback: a browser whose AudioWorklet cannot load its module: the music goes through the
//   ScriptProcessor instead, at its pace.
// Every run: the page asks for nothing but file:, blob: and data: URLs.
// Every run also compares the screen with the show's frame through the ramp now and then (the
// page's own check, on whichever way it presents: WebGL or a 2D canvas; the refused run is made
// to present the other way than the play run picked) and reports what each frame cost the page's
// thread (median, p95, p99 in ms; figures, not checks: they depend on the machine's load).
//   node browser_test.mjs gift.html screenshot.png [seconds of play to measure]
// GIFT_BROWSERS picks the browsers (chromium,firefox by default; firefox only where installed),
// GIFT_BROWSER_RUNS the runs (play,refused by default).
// Prints the figures it measured as one JSON line; exits non-zero on any failed check.
import fs from 'node:fs';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const [pagePath, shotPath, secondsArg] = process.argv.slice(2);
if (!pagePath || !shotPath) {
  console.error('usage: node browser_test.mjs gift.html screenshot.png [seconds]');
  process.exit(2);
}
const playSeconds = Number(secondsArg || 6);
const pageUrl = 'file://' + path.resolve(pagePath);
const executables = {
  chromium: process.env.CHROMIUM || '/usr/bin/chromium',
  firefox: process.env.FIREFOX || '/usr/bin/firefox-esr',
};
const wanted = (process.env.GIFT_BROWSERS || 'chromium,firefox').split(',').filter(Boolean);
const runs = (process.env.GIFT_BROWSER_RUNS || 'play,refused,fallback').split(',');

const failures = [];
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const figures = {};

// Stands in for a browser that refuses sound: every context stays suspended and resume() never
// settles (so the page must not wait on it).
function refuseSound() {
  const Real = window.AudioContext;
  window.AudioContext = class extends Real {
    constructor(options) {
      super(options);
      super.suspend();
    }
    resume() { return new Promise(() => {}); }
  };
}

// Stands in for a browser whose AudioWorklet cannot load a module (or has none that works).
function refuseWorklet() {
  if (window.AudioWorklet) AudioWorklet.prototype.addModule = () => Promise.reject(new Error('no worklet here'));
}

async function launch(name) {
  const common = { executablePath: executables[name], headless: true,
                   defaultViewport: { width: 1024, height: 576 } };  // wider than the show: bars
  if (name === 'firefox') return puppeteer.launch({ ...common, browser: 'firefox' });
  return puppeteer.launch({ ...common,
    args: ['--no-sandbox', '--disable-gpu', '--window-size=1024,576', '--no-first-run',
           '--disable-background-timer-throttling', '--disable-renderer-backgrounding'] });
}

// One run in a fresh browser: opens the page, clicks OK once the opening message is up and hands
// the page to body(page, check, waitFor, out).
async function run(browserName, runName, body, { refused = false, noWorklet = false, present = null } = {}) {
  const tag = `${browserName} ${runName}`;
  const out = figures[`${browserName}.${runName}`] = {};
  const check = (ok, what) => { if (!ok) failures.push(`${tag}: ${what}`); return ok; };
  const waitFor = async (page, fn, timeoutMs, what) => {
    try {
      await page.waitForFunction(fn, { timeout: timeoutMs, polling: 100 });
      return true;
    } catch (e) {
      return check(false, what);
    }
  };
  const browser = await launch(browserName);
  try {
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    const foreign = [];
    page.on('request', (r) => { if (!/^(file|blob|data):/.test(r.url())) foreign.push(r.url()); });
    if (refused) await page.evaluateOnNewDocument(refuseSound);
    if (noWorklet) await page.evaluateOnNewDocument(refuseWorklet);
    await page.evaluateOnNewDocument((forced) => {
      window.giftVerifyEvery = 45;
      if (forced) window.giftPresent = forced;
    }, present);
    const opened = Date.now();
    await page.goto(pageUrl);
    if (await waitFor(page, () => document.getElementById('veil').style.display === 'flex', 60000,
                      'the opening message never appeared')) {
      out.openToMessageMs = Date.now() - opened;
      const title = await page.$eval('#title', (e) => e.textContent);
      check(/Gift for Tamarisk/.test(title), `opening message title: ${title}`);
      await page.click('#ok');
      if (await waitFor(page, () => window.giftStats.frames > 0, 30000, 'no frame was shown after OK')) {
        out.okToFirstFrameMs = Math.round(await page.evaluate(() => window.giftStats.firstFrameMs - window.giftStats.okMs));
        out.displayHz = await page.evaluate(() => window.giftStats.displayHz);
        await body(browser, page, check, waitFor, out);
      }
    }
    await presented(page, check, out);
    check(errors.length === 0, `page errors: ${errors.join(' | ')}`);
    // What the page loaded, as the page itself saw it too (a request the protocol missed).
    const loaded = await page.evaluate(() => performance.getEntriesByType('resource').map((e) => e.name));
    foreign.push(...loaded.filter((url) => !/^(file|blob|data):/.test(url)));
    check(foreign.length === 0, `requests beyond the page: ${foreign.slice(0, 5).join(' ')}`);
  } catch (e) {
    check(false, `the run broke off: ${e && e.stack || e}`);
  } finally {
    await browser.close();
  }
}

// How the frames reached the screen, what they cost, and whether the screen showed each frame
// checked exactly as the show made it, through the ramp.
async function presented(page, check, out) {
  const s = await page.evaluate(() => window.giftStats);
  out.present = s.present;
  out.presentTrial = s.presentTrial;
  out.frameCost = s.frameCost;
  out.presentChecks = s.presentChecks;
  check(s.presentChecks > 0, 'no frame was compared with the screen');
  check(s.presentMismatches === 0, `${s.presentMismatches} of ${s.presentChecks} frames differed on the screen, ` +
        `the first: ${JSON.stringify(s.firstMismatch)}`);
}

// Escape held ends the greeting, and with it the show, without the closing message.
async function endWithEscape(page, check, waitFor) {
  // Without a keyboard lock (Firefox) the first Escape only leaves full screen.
  if (await page.evaluate(() => document.fullscreenElement !== null && !(navigator.keyboard && navigator.keyboard.lock))) {
    await page.keyboard.press('Escape');
    await waitFor(page, () => document.fullscreenElement === null, 5000, 'Escape did not leave full screen');
  }
  await page.keyboard.down('Escape');
  await waitFor(page, () => window.giftStats.ended, 10000, 'Escape held did not end the show');
  await page.keyboard.up('Escape');
  const messages = await page.evaluate(() => window.giftStats.messages.map((m) => m.title.trim()));
  check(messages.length === 1, `messages after Escape in the greeting: ${JSON.stringify(messages)}`);
  check(await page.$eval('#screen', (e) => e.style.display === 'none'), 'the screen stayed up after the show');
}

async function play(browser, page, check, waitFor, out, browserName) {
  out.fullScreen = await page.evaluate(() => document.fullscreenElement !== null);
  if (browserName === 'chromium') check(out.fullScreen, 'the page did not go to full screen on OK');

  // Frames move and sound flows (or the page says it cannot), measured over a stretch of play
  // once the sound has started or been given up.
  await waitFor(page, () => window.giftStats.audioState === 'running' || window.giftStats.soundOff, 10000,
                'the sound neither started nor was given up');
  const before = await page.evaluate(() => ({ ...window.giftStats, t: performance.now() }));
  await sleep(playSeconds * 1000);
  const after = await page.evaluate(() => ({ ...window.giftStats, t: performance.now() }));
  const seconds = (after.t - before.t) / 1000;
  out.framesPerSecond = +((after.frames - before.frames) / seconds).toFixed(1);
  out.samplesPerSecond = Math.round((after.samplesDelivered - before.samplesDelivered) / seconds);
  out.musicSecondsPerSecond = +((after.musicSeconds - before.musicSeconds) / seconds).toFixed(3);
  out.underruns = after.underruns - before.underruns;
  out.audioState = after.audioState;
  out.soundOff = after.soundOff;
  out.audioPath = after.audioPath;
  check(after.frames - before.frames > 10 * seconds, `frames hardly moved: ${after.frames - before.frames} in ${seconds} s`);
  // The music's position moves at its own pace, heard or not.
  check(Math.abs(out.musicSecondsPerSecond - 1) < 0.25, `the music moved ${out.musicSecondsPerSecond} s a second`);
  if (browserName === 'chromium' || !after.soundOff) {
    check(after.audioState === 'running', `AudioContext is ${after.audioState}`);
    check(out.samplesPerSecond > 30000, `music delivered at ${out.samplesPerSecond} samples/s`);
    check(after.audioPath === 'worklet', `the music went through ${after.audioPath}, not the AudioWorklet`);
  } else {
    check(await page.$eval('#silent', (e) => e.style.display !== 'none'), 'no word that the sound is off');
  }

  // The show draws something: the canvas holds lit pixels at some moment of the opening.
  await waitFor(page, () => {
    const d = window.giftScreenPixels();
    let lit = 0;
    for (let i = 0; i < d.length; i += 4) if (d[i] + d[i + 1] + d[i + 2] > 48) ++lit;
    return lit > 2000;
  }, 60000, 'the canvas stayed black');
  if (browserName === 'chromium') await page.screenshot({ path: shotPath });

  // Hidden behind another tab, then shown: across the hidden stretch the show and its music have
  // moved by the same time. Chromium's audio clock moves in steps of 20 ms, so a reading at each
  // end may be off by more than a frame: 4 frames are allowed (unheld, the frames run on at the
  // cap's 100 a second while hidden here, hundreds of frames off). The greeting still follows the
  // music at this point.
  const order = await page.evaluate(() => window.giftStats.musicOrder);
  check(order < 10, `the music is at order ${order}: the show no longer reads it`);
  const other = await browser.newPage();
  await other.bringToFront();
  check(await page.evaluate(() => document.visibilityState) === 'hidden', 'the page did not go hidden');
  await sleep(3000);
  await page.bringToFront();
  await other.close();
  if (await waitFor(page, () => window.giftStats.holds.length > 0 && window.giftStats.holds[0].stepsAfter !== null,
                    10000, 'the show did not go on after the page was shown again')) {
    const hold = await page.evaluate(() => window.giftStats.holds[0]);
    const hz = out.displayHz || 60;
    out.hiddenMs = Math.round(hold.hiddenMs);
    out.catchUpFrames = hold.catchUp;
    out.hiddenSteps = hold.stepsAfter - hold.steps;
    out.hiddenMusicMs = +((hold.musicAfter - hold.music) * 1000).toFixed(1);
    out.hiddenDriftFrames = +((hold.musicAfter - hold.music) * hz - out.hiddenSteps).toFixed(2);
    // The hold starts at the end of the frame being made, which a hidden page's slowed timers
    // may take up to a second to finish (nothing moves meanwhile).
    check(hold.hiddenMs > 1500, `the hold lasted ${hold.hiddenMs} ms of 3000 hidden`);
    check(Math.abs(out.hiddenDriftFrames) <= 4,
          `picture and music drifted ${out.hiddenDriftFrames} frames apart while hidden`);
  }
  await sleep(1000);
  const moving = await page.evaluate(() => window.giftStats.frames);
  await sleep(500);
  check(await page.evaluate(() => window.giftStats.frames) > moving + 5, 'frames stopped after the page came back');
  await endWithEscape(page, check, waitFor);
}

// Sound refused: the page says so and the show goes on to its scroller (order position 10),
// with the music's position carried by the frames.
async function refused(browser, page, check, waitFor, out) {
  const okAt = await page.evaluate(() => window.giftStats.okMs);
  if (await waitFor(page, () => window.giftStats.soundOff, 10000, 'the page never said that the sound is off')) {
    out.okToSoundOffMs = Math.round(await page.evaluate(() => performance.now()) - okAt);
    const line = await page.$eval('#silent', (e) => ({ shown: e.style.display !== 'none', text: e.textContent }));
    check(line.shown && /sound/i.test(line.text), `the line about the sound: ${JSON.stringify(line)}`);
  }
  const started = Date.now();
  if (await waitFor(page, () => window.giftStats.musicOrder >= 10, 240000, 'the silent show never reached its scroller')) {
    out.okToScrollerS = +((Date.now() - started) / 1000 + out.okToSoundOffMs / 1000).toFixed(1);
    const s = await page.evaluate(() => window.giftStats);
    out.samplesDelivered = s.samplesDelivered;
    check(s.samplesDelivered === 0, `${s.samplesDelivered} samples went to a refused output`);
  }
  await endWithEscape(page, check, waitFor);
}

// The AudioWorklet refused: the ScriptProcessor plays the music, at its pace and heard where the
// show reads it.
async function fallback(browser, page, check, waitFor, out) {
  if (!await waitFor(page, () => window.giftStats.audioState === 'running' || window.giftStats.soundOff, 10000,
                     'the sound neither started nor was given up')) return;
  if (await page.evaluate(() => window.giftStats.soundOff)) return;  // no sound here at all
  const before = await page.evaluate(() => ({ ...window.giftStats, t: performance.now() }));
  await sleep(4000);
  const after = await page.evaluate(() => ({ ...window.giftStats, t: performance.now() }));
  const seconds = (after.t - before.t) / 1000;
  out.audioPath = after.audioPath;
  out.samplesPerSecond = Math.round((after.samplesDelivered - before.samplesDelivered) / seconds);
  out.musicSecondsPerSecond = +((after.musicSeconds - before.musicSeconds) / seconds).toFixed(3);
  check(after.audioPath === 'script', `the music went through ${after.audioPath}, not the ScriptProcessor`);
  check(out.samplesPerSecond > 30000, `music delivered at ${out.samplesPerSecond} samples/s`);
  check(Math.abs(out.musicSecondsPerSecond - 1) < 0.25, `the music moved ${out.musicSecondsPerSecond} s a second`);
  await endWithEscape(page, check, waitFor);
}

let ran = 0;
for (const name of wanted) {
  if (!fs.existsSync(executables[name])) {
    if (name === 'chromium') failures.push(`chromium is missing at ${executables[name]}`);
    else console.error(`browser test: ${name} is not installed; skipped`);
    continue;
  }
  ++ran;
  if (runs.includes('play')) await run(name, 'play', (b, p, c, w, o) => play(b, p, c, w, o, name));
  // The refused run presents the other way, where the browser has both.
  const played = figures[`${name}.play`];
  const other = played && played.present === 'webgl' ? '2d' : 'webgl';
  if (runs.includes('refused')) await run(name, 'refused', refused, { refused: true, present: other });
  if (runs.includes('fallback')) await run(name, 'fallback', fallback, { noWorklet: true });
}
if (ran === 0) failures.push('no browser ran');
const status = failures.length === 0 ? 0 : 1;
console.log(JSON.stringify(figures));
for (const f of failures) console.error('browser test: ' + f);
console.log(status === 0 ? 'browser test: every check passed' : 'browser test: FAILED');
process.exit(status);
