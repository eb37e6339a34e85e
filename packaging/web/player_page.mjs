// Makes the player page one file: emcc's page loads the program's code and wasm from beside it;
// here both go inside, deflated (zlib's format, which the page inflates with the browser's
// DecompressionStream) and in base64, in place of the script that would load them.
//   node player_page.mjs giftshow-player.html OUT.html
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const [input, out] = process.argv.slice(2);
if (!out) {
  console.error('usage: node player_page.mjs giftshow-player.html OUT.html');
  process.exit(2);
}
const page = fs.readFileSync(input, 'utf8');
const loader = /<script[^>]*\ssrc="([^"]+\.js)"[^>]*><\/script>/g;
const found = [...page.matchAll(loader)];
if (found.length !== 1) {
  console.error(`player_page: ${input} must load the program from one script, not ${found.length}`);
  process.exit(1);
}
const codePath = path.join(path.dirname(input), found[0][1]);
const wasmPath = codePath.replace(/\.js$/, '.wasm');
const packed = (file) => zlib.deflateSync(fs.readFileSync(file), { level: 9, memLevel: 9 }).toString('base64');
const blocks = `<script type="application/octet-stream" id="gift-wasm">${packed(wasmPath)}</script>\n` +
               `<script type="application/octet-stream" id="gift-program">${packed(codePath)}</script>`;
const result = page.replace(found[0][0], () => blocks);
fs.writeFileSync(out + '.partial', result);
fs.renameSync(out + '.partial', out);
console.error(`player_page: ${out}: ${Buffer.byteLength(result)} bytes`);
