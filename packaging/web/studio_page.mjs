// Puts the author's kit (giftshow-kit.js, the wasm inside; deflated, the page inflates it), the
// worker that runs it (studio_worker.js, beside the page) and the player page into the studio's
// page, so the studio is one file that works from the disk with no request of any kind.
//   node studio_page.mjs studio.html giftshow-kit.js giftshow-player.html OUT.html
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const [template, kit, player, out] = process.argv.slice(2);
if (!out) {
  console.error('usage: node studio_page.mjs studio.html giftshow-kit.js giftshow-player.html OUT.html');
  process.exit(2);
}
const page = fs.readFileSync(template, 'utf8');
const kitCode = fs.readFileSync(kit);
const workerCode = fs.readFileSync(path.join(path.dirname(template), 'studio_worker.js'), 'utf8');
// The worker's code goes in as written, in a script the browser does not run: it must not end it.
if (/<\/script|<!--/i.test(workerCode)) {
  console.error('studio_page: studio_worker.js holds "</script" or "<!--": it cannot stand in the page as it is');
  process.exit(1);
}
const playerBase64 = fs.readFileSync(player).toString('base64');
const kitPacked = zlib.deflateSync(kitCode, { level: 9, memLevel: 9 }).toString('base64');
const slots = { '<!--GIFT-KIT-->': `<script type="application/octet-stream" id="kit-code">${kitPacked}</script>`,
                '<!--GIFT-WORKER-->': `<script type="text/plain" id="worker-code">${workerCode}</script>`,
                '<!--GIFT-PLAYER-->': `<script type="text/plain" id="player-page">${playerBase64}</script>` };
let result = page;
for (const [slot, content] of Object.entries(slots)) {
  if (result.split(slot).length !== 2) {
    console.error(`studio_page: ${template} must hold ${slot} once`);
    process.exit(1);
  }
  result = result.replace(slot, () => content);
}
fs.writeFileSync(out + '.partial', result);
fs.renameSync(out + '.partial', out);
console.error(`studio_page: ${out}: ${Buffer.byteLength(result)} bytes`);
