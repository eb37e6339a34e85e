// Runs the web kit (giftshow-kit.js) under node as the studio's worker does: the inputs copied
// into the module's own file system, the command run there, the show folder copied out.
//   node kit_node.mjs giftshow-kit.js INPUT_FOLDER OUTPUT_FOLDER COMMAND ARGS...
// INPUT_FOLDER is /in inside the module and the show folder /show; prints what the kit said.
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';

const [kitPath, input, output, ...args] = process.argv.slice(2);
if (!args.length) {
  console.error('usage: node kit_node.mjs giftshow-kit.js INPUT_FOLDER OUTPUT_FOLDER COMMAND ARGS...');
  process.exit(2);
}
const GiftKit = createRequire(import.meta.url)(path.resolve(kitPath));
const kit = await GiftKit({ print: (s) => console.log(s), printErr: (s) => console.error(s) });
const FS = kit.FS;
function copyIn(from, to) {
  FS.mkdir(to);
  for (const name of fs.readdirSync(from)) {
    const p = path.join(from, name);
    if (fs.statSync(p).isDirectory()) copyIn(p, to + '/' + name);
    else FS.writeFile(to + '/' + name, fs.readFileSync(p));
  }
}
copyIn(input, '/in');
FS.mkdir('/show');
const code = kit.callMain(args);
fs.mkdirSync(output, { recursive: true });
for (const name of FS.readdir('/show')) {
  if (name !== '.' && name !== '..') fs.writeFileSync(path.join(output, name), FS.readFile('/show/' + name));
}
process.exit(code);
