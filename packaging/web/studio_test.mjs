// Drives the gift studio (studio.html from file://) in Debian's headless chromium as a person
// would: adds six photos (two turned by EXIF), types a message and credits, previews from the
// scroller, saves the gift page, opens it and looks at its frames: the scroller runs over one of
// the photos, upright, with the message's letters. Fails on any request that is not file:, blob:
// or data:.
//   node studio_test.mjs studio.html PHOTO_FOLDER WORK_FOLDER [screenshot.png]
// With GIFT_STUDIO_PHOTOS=N (and camera-size photos in PHOTO_FOLDER) it only measures: N photos
// fitted, the time it took and the page's memory.
import fs from 'node:fs';
import path from 'node:path';
import { execSync } from 'node:child_process';
import puppeteer from 'puppeteer-core';

const [studioPath, photoFolder, workFolder, shotPath] = process.argv.slice(2);
if (!workFolder) {
  console.error('usage: node studio_test.mjs studio.html PHOTO_FOLDER WORK_FOLDER [screenshot.png]');
  process.exit(2);
}
const failures = [];
const figures = {};
const check = (ok, what) => { if (!ok) failures.push(what); return ok; };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const onlyMeasure = Number(process.env.GIFT_STUDIO_PHOTOS || 0);

const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
  defaultViewport: { width: 1280, height: 900 },
  args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--autoplay-policy=no-user-gesture-required',
         '--disable-background-timer-throttling', '--disable-renderer-backgrounding'] });
const requests = [];
const errors = [];
async function watch(page) {
  page.on('request', (r) => { if (!/^(file|blob|data):/.test(r.url())) requests.push(r.url()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
}
// Any request of any target (pages, frames, workers) that leaves the disk.
browser.on('targetcreated', async (t) => {
  const url = t.url();
  if (url && !/^(file|blob|data|about):/.test(url)) requests.push(url);
});
const waitFor = async (target, fn, timeoutMs, what, ...args) => {
  try {
    await target.waitForFunction(fn, { timeout: timeoutMs, polling: 200 }, ...args);
    return true;
  } catch (e) {
    return check(false, what);
  }
};

// The show's frame on the canvas of a gift page (or its frame), as RGB rows.
async function grab(target) {
  return target.evaluate(() => {
    const d = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480).data;
    return Array.from(d);
  });
}
// The hue (0..6) of the photo `index` as test-photos makes it.
const photoHue = (index) => ((index * 0.381966) % 1) * 6;
function hueOf(r, g, b) {
  const max = Math.max(r, g, b), min = Math.min(r, g, b);
  if (max - min < 20) return null;
  let h = max === r ? (g - b) / (max - min) : max === g ? 2 + (b - r) / (max - min) : 4 + (r - g) / (max - min);
  return (h + 6) % 6;
}
// Which of the six photos fills the frame's upper two thirds, and whether it is upright (its
// bright disc above the middle, across the centre); null when none does.
function photoOn(pixels) {
  const hues = new Array(6).fill(0);
  let bright = { x: 0, y: 0, n: 0 };
  const at = (x, y) => { const i = (y * 640 + x) * 4; return [pixels[i], pixels[i + 1], pixels[i + 2]]; };
  for (let y = 0; y < 320; y += 4) {
    for (let x = 0; x < 640; x += 4) {
      const [r, g, b] = at(x, y);
      const h = hueOf(r, g, b);
      if (h === null) continue;
      let best = 0;
      for (let k = 1; k < 6; ++k) {
        const d = (a, c) => Math.min(Math.abs(a - c), 6 - Math.abs(a - c));
        if (d(h, photoHue(k)) < d(h, photoHue(best))) best = k;
      }
      hues[best]++;
      if (Math.max(r, g, b) > 235) { bright.x += x; bright.y += y; bright.n++; }
    }
  }
  const total = 160 * 80;
  const k = hues.indexOf(Math.max(...hues));
  if (hues[k] < total / 3) return null;
  return { photo: k + 1, share: +(hues[k] / total).toFixed(2),
           disc: bright.n ? { x: Math.round(bright.x / bright.n), y: Math.round(bright.y / bright.n) } : null };
}

const page = await browser.newPage();
await watch(page);
const cdp = await page.target().createCDPSession();
fs.mkdirSync(workFolder, { recursive: true });
await cdp.send('Page.setDownloadBehavior', { behavior: 'allow', downloadPath: path.resolve(workFolder) });
try {
  // A fresh browser profile: the studio starts empty.
  await page.goto('file://' + path.resolve(studioPath));

  const photos = fs.readdirSync(photoFolder).filter((n) => /\.(jpe?g|png)$/i.test(n))
    .sort((a, b) => a.localeCompare(b, undefined, { numeric: true })).map((n) => path.join(photoFolder, n));
  const input = await page.$('#pick');
  await input.uploadFile(...photos);
  await waitFor(page, (n) => document.querySelectorAll('#photos li').length === n, 120000, 'the photos did not all show',
                photos.length);

  if (onlyMeasure) {
    // Fitting camera photos: the make's time, and the page's memory with them.
    const started = Date.now();
    await page.click('#play-start');
    await waitFor(page, () => /Ready to give|cannot be made/.test(document.getElementById('verdict').textContent),
                  1200000, 'the show was never made');
    figures.makeSeconds = +((Date.now() - started) / 1000).toFixed(1);
    figures.verdict = await page.$eval('#verdict', (e) => e.textContent);
    // The whole browser's memory (every process of it: page, worker, GPU), resident.
    const rss = execSync(`ps -o rss= -g ${browser.process().pid}`).toString().trim().split(/\s+/);
    figures.browserMemoryMB = Math.round(rss.reduce((s, k) => s + Number(k), 0) / 1024);
    figures.pageHeapMB = +((await page.metrics()).JSHeapUsedSize / 1e6).toFixed(1);
  } else {
    // Reordered: the second photo (turned by EXIF) moves to the front by keys; one removed and
    // brought back.
    const second = await page.$('#photos li:nth-child(2)');
    await second.focus();
    await page.keyboard.press('ArrowLeft');
    const first = await page.$eval('#photos li:first-child .name', (e) => e.textContent);
    check(/photo2\./.test(first), `ArrowLeft did not move photo2 to the front: ${first}`);
    await page.focus('#photos li:nth-child(3)');
    await page.keyboard.press('Delete');
    check(await page.$$eval('#photos li', (l) => l.length) === photos.length - 1, 'Delete did not remove a photo');
    await page.click('#undo');
    check(await page.$$eval('#photos li', (l) => l.length) === photos.length, 'Undo did not bring the photo back');

    await page.type('#title', 'Gift for Grandma');
    await page.type('#message', 'Happy birthday, Grandma! We all love you and think of you every day.');
    await page.type('#credits', 'With love\nAnna\nTom\nSee you soon!');
    await waitFor(page, () => /Every character/.test(document.getElementById('message-note').textContent), 30000,
                  'the message was not checked');
    // A character the show cannot draw is marked where it stands.
    await page.type('#message', ' 🎂');
    await waitFor(page, () => document.querySelector('#message-note mark') !== null, 30000,
                  'an emoji in the message was not marked');
    for (let i = 0; i < 3; ++i) await page.keyboard.press('Backspace');
    await waitFor(page, () => /Every character/.test(document.getElementById('message-note').textContent), 30000,
                  'the message was not checked again');

    // Preview from the scroller: the real show in the page, its first frame after running ahead.
    await page.select('#play-from', 'scroller');
    const clicked = await page.evaluate(() => performance.timeOrigin + performance.now());
    await page.click('#play-from-go');
    await waitFor(page, () => /Ready to give|cannot be made/.test(document.getElementById('verdict').textContent),
                  600000, 'the show was never made');
    const verdict = await page.$eval('#verdict', (e) => e.textContent);
    figures.verdict = verdict;
    check(/Ready to give\. The show lasts about \d/.test(verdict), `verdict: ${verdict}`);
    figures.makeMs = Math.round(await page.evaluate(() => window.studioStats.makes.at(-1).ms));
    figures.giftPageBytes = await page.evaluate(() => window.studioStats.lastPage);
    const frameHandle = await page.$('#preview');
    let frame = null;
    for (let i = 0; i < 100 && !frame; ++i) {
      frame = await frameHandle.contentFrame();
      if (!frame || !/^blob:/.test(frame.url())) { frame = null; await sleep(100); }
    }
    if (check(frame !== null, 'the preview frame never opened')) {
      await waitFor(frame, () => document.getElementById('veil').style.display === 'flex', 60000,
                    'the preview showed no opening message');
      const title = await frame.$eval('#title', (e) => e.textContent);
      check(/Gift for Grandma/.test(title), `the preview's opening title: ${title}`);
      const okAt = Date.now();
      await frame.click('#ok');
      await waitFor(frame, () => window.giftStats.frames > 0, 120000, 'the preview showed no frame');
      const first = await frame.evaluate(() => performance.timeOrigin + window.giftStats.firstFrameMs);
      figures.previewClickToFirstFrameMs = Math.round(first - clicked);
      figures.previewOkToFirstFrameMs = Math.round(first - (await frame.evaluate(() => performance.timeOrigin)) -
                                                   (await frame.evaluate(() => window.giftStats.okMs)));
      void okAt;
      const order = await frame.evaluate(() => window.giftStats.musicOrder);
      check(order >= 10, `the preview did not start at the scroller (music at order ${order})`);
      const shown = photoOn(await grab(frame));
      figures.previewPhoto = shown;
      check(shown !== null, 'the preview shows none of the photos');
      if (shotPath) await page.screenshot({ path: shotPath });
      await page.focus('#play-start');  // the show's keys stay in its frame
    }

    // Save the gift, then play the saved page from the scroller.
    const saved = path.join(workFolder, 'gift.html');
    fs.rmSync(saved, { force: true });
    await page.click('#save-gift');
    for (let i = 0; i < 300 && !fs.existsSync(saved); ++i) await sleep(100);
    if (check(fs.existsSync(saved), 'Save the gift downloaded no gift.html')) {
      const note = await page.$eval('#save-note', (e) => e.textContent);
      check(note.includes((fs.statSync(saved).size / 1e6).toFixed(1) + ' MB'), `the size said: ${note}`);
      figures.savedGiftBytes = fs.statSync(saved).size;
      const gift = await browser.newPage();
      await watch(gift);
      await gift.goto('file://' + saved + '#from=scroller');
      await waitFor(gift, () => document.getElementById('veil').style.display === 'flex', 60000,
                    'the saved gift showed no opening message');
      await gift.click('#ok');
      await waitFor(gift, () => window.giftStats.frames > 0, 120000, 'the saved gift showed no frame');
      // Frames over a few seconds of the scroller: a photo of ours, upright, and letters moving
      // across the lower part (the band changes while the photo above it stays).
      const seen = [];
      let letters = 0;
      let before = await grab(gift);
      for (let i = 0; i < 6; ++i) {
        await sleep(700);
        const now = await grab(gift);
        seen.push(photoOn(now));
        let changed = 0;
        for (let y = 330; y < 480; y += 2) {
          for (let x = 0; x < 640; x += 2) {
            const j = (y * 640 + x) * 4;
            if (Math.abs(now[j] - before[j]) + Math.abs(now[j + 1] - before[j + 1]) + Math.abs(now[j + 2] - before[j + 2]) > 90) ++changed;
          }
        }
        letters = Math.max(letters, changed);
        before = now;
      }
      figures.savedGiftFrames = { photos: seen, changedInLetterBand: letters };
      const photosSeen = seen.filter(Boolean);
      check(photosSeen.length >= 4, `the saved gift's scroller shows our photos in too few frames: ${JSON.stringify(seen)}`);
      for (const p of photosSeen) {
        check(p.disc !== null && p.disc.y < 240 && Math.abs(p.disc.x - 320) < 120,
              `photo ${p.photo} is not upright on the frame (its disc at ${JSON.stringify(p.disc)})`);
      }
      check(letters > 200, `no letters moved across the scroller's band (${letters} pixels changed)`);
      await gift.close();
    }
  }
} catch (e) {
  check(false, `the run broke off: ${e && e.stack || e}`);
} finally {
  await browser.close();
}
check(requests.length === 0, `requests that left the disk: ${requests.slice(0, 5).join(', ')}`);
check(errors.length === 0, `page errors: ${errors.slice(0, 5).join(' | ')}`);
figures.studioBytes = fs.statSync(studioPath).size;
console.log(JSON.stringify(figures));
for (const f of failures) console.error('studio test: ' + f);
console.log(failures.length === 0 ? 'studio test: every check passed' : 'studio test: FAILED');
process.exit(failures.length === 0 ? 0 : 1);
