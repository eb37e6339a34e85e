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
    const d = window.giftScreenPixels();
    return Array.from(d);
  });
}
// The colour of photo `index` as test-photos makes it, scaled so its brightest channel is 1
// (the photos are that colour, lighter or darker).
function photoColour(index) {
  const hue = ((index * 0.381966) % 1) * 6;
  const channel = (o) => Math.min(1, Math.max(0, Math.abs(((hue + o) % 6) - 3) - 1));
  const c = [0, 2, 4].map((o) => 0.15 + 0.85 * channel(o));
  const m = Math.max(...c);
  return c.map((v) => v / m);
}
const photoColours = [0, 1, 2, 3, 4, 5].map(photoColour);
// What a frame shows: the photo most of it is (its share of the frame, and whether it stands
// upright: its bright disc in the upper half of the photo's extent and across its middle), and
// the pixels in the letters' warm gradient.
function lookAt(pixels) {
  const counts = new Array(6).fill(0);
  const boxes = photoColours.map(() => ({ x0: 640, y0: 480, x1: 0, y1: 0, dx: 0, dy: 0, dn: 0 }));
  let letters = 0, samples = 0;
  for (let y = 0; y < 480; y += 2) {
    for (let x = 0; x < 640; x += 2) {
      ++samples;
      const i = (y * 640 + x) * 4, r = pixels[i], g = pixels[i + 1], b = pixels[i + 2];
      if (r > 200 && g >= 90 && g <= 215 && b >= 90 && b <= 190 && r - g > 30) ++letters;
      const m = Math.max(r, g, b);
      if (m < 40) continue;
      let best = -1, bestD = 0.12;
      photoColours.forEach((c, k) => {
        const d = Math.abs(r / m - c[0]) + Math.abs(g / m - c[1]) + Math.abs(b / m - c[2]);
        if (d < bestD) { best = k; bestD = d; }
      });
      if (best < 0) continue;
      counts[best]++;
      const box = boxes[best];
      box.x0 = Math.min(box.x0, x); box.x1 = Math.max(box.x1, x);
      box.y0 = Math.min(box.y0, y); box.y1 = Math.max(box.y1, y);
      if (m >= 245) { box.dx += x; box.dy += y; box.dn++; }
    }
  }
  const k = counts.indexOf(Math.max(...counts));
  const box = boxes[k];
  const seen = { photo: k + 1, share: +(counts[k] / samples).toFixed(3), letters };
  if (box.dn > 20) {
    const cx = box.dx / box.dn, cy = box.dy / box.dn;
    seen.upright = cy < (box.y0 + box.y1) / 2 && Math.abs(cx - (box.x0 + box.x1) / 2) < (box.x1 - box.x0) / 6;
  }
  return seen;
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
    for (let i = 0; i < 2; ++i) await page.keyboard.press('Backspace');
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
      const shown = lookAt(await grab(frame));
      figures.previewFrame = shown;
      check(shown.share > 0.01, 'the preview shows none of the photos (the card swings at the scroller)');
      if (shotPath) {
        await page.evaluate(() => window.scrollTo(0, 0));
        await page.screenshot({ path: shotPath });
      }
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
      // Two and a half minutes in: the scroller runs over the photos by then.
      await gift.goto('file://' + saved + '#from=150');
      await waitFor(gift, () => document.getElementById('veil').style.display === 'flex', 60000,
                    'the saved gift showed no opening message');
      await gift.click('#ok');
      await waitFor(gift, () => window.giftStats.frames > 0, 120000, 'the saved gift showed no frame');
      // Frames of 20 s of the scroller: letters in their warm gradient, and one of the photos
      // filling the background, upright.
      const seen = [];
      for (let i = 0; i < 40; ++i) {
        const now = lookAt(await grab(gift));
        seen.push(now);
        if (seen.some((f) => f.share > 0.3 && f.upright !== undefined) && seen.some((f) => f.letters > 300)) break;
        await sleep(500);
      }
      figures.savedGiftFrames = seen.length;
      const backgrounds = seen.filter((f) => f.share > 0.3 && f.upright !== undefined);
      figures.savedGiftBackgrounds = backgrounds.slice(0, 3);
      if (check(backgrounds.length > 0, `no photo of ours filled the scroller's background: ${JSON.stringify(seen.slice(-3))}`)) {
        for (const f of backgrounds) check(f.upright, `photo ${f.photo} stands on its side or upside down: ${JSON.stringify(f)}`);
      }
      figures.savedGiftLetters = Math.max(...seen.map((f) => f.letters));
      check(figures.savedGiftLetters > 300, `no letters on the scroller's frames (${figures.savedGiftLetters} pixels)`);
      await gift.close();
    }

    // The work outlives the tab: opened again, the studio holds the same photos in the same
    // order, the card and the words.
    const before = await page.$$eval('#photos li .name', (l) => l.map((e) => e.textContent));
    await page.reload();
    await waitFor(page, (n) => document.querySelectorAll('#photos li').length === n, 60000,
                  'the photos were not kept over a reload', photos.length);
    const after = await page.$$eval('#photos li .name', (l) => l.map((e) => e.textContent));
    check(JSON.stringify(after) === JSON.stringify(before), `photos after a reload: ${after.join(', ')}`);
    const words = await page.evaluate(() => ['title', 'message', 'credits'].map((id) => document.getElementById(id).value));
    check(words[0] === 'Gift for Grandma' && /^Happy birthday, Grandma!/.test(words[1]) && /See you soon!$/.test(words[2]),
          `words after a reload: ${JSON.stringify(words)}`);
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
