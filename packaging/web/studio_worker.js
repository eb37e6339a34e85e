// The studio's worker: the author's kit runs here, so fitting camera photos never holds the page.
'use strict';
let kit = null;            // the module, made again should a run fail
const photos = new Map();  // id -> bytes
let out = [];
async function theKit() {
  if (!kit) {
    kit = await GiftKit({
      print: (s) => out.push(s), printErr: (s) => out.push(s),
      onPhotoProgress: (done, total) => postMessage({ progress: [done, total] }),
    });
    for (const dir of ['/in', '/show']) kit.FS.mkdir(dir);
  }
  return kit;
}
function clear(dir) {
  const FS = kit.FS;
  if (!FS.analyzePath(dir).exists) { FS.mkdir(dir); return; }
  for (const name of FS.readdir(dir)) {
    if (name === '.' || name === '..') continue;
    const p = dir + '/' + name;
    if (FS.isDir(FS.stat(p).mode)) { clear(p); FS.rmdir(p); } else FS.unlink(p);
  }
}
function run(args) {
  out = [];
  let code;
  try { code = kit.callMain(args); } catch (e) { code = -1; out.push(String(e)); kit = null; }
  return { code, lines: out };
}
const ext = (name) => (/\.(png)$/i.test(name) ? '.png' : '.jpg');
const handlers = {
  async put({ id, bytes }) { photos.set(id, new Uint8Array(bytes)); },
  async drop({ id }) { photos.delete(id); },
  async message({ text, hand }) {
    await theKit();
    kit.FS.writeFile('/in/message.txt', text);
    return run(['message', '/in/message.txt'].concat(hand ? ['hand'] : []));
  },
  async make(w) {
    await theKit();
    const FS = kit.FS;
    clear('/in'); clear('/show');
    const args = ['make', '/show', '--force', '--fit', w.fit];
    if (w.order.length) {
      FS.mkdir('/in/photos');
      w.order.forEach((p, i) => {
        const path = '/in/photos/' + String(i + 1).padStart(3, '0') + '-' + p.name.replace(/[\/\\]/g, '_');
        FS.writeFile(path.replace(/\.[^.]*$/, '') + ext(p.name), photos.get(p.id));
        if (p.id === w.card) args.push('--card', path.replace(/\.[^.]*$/, '') + ext(p.name));
      });
      args.push('--photos', '/in/photos');
    }
    for (const [key, option] of [['message', '--message'], ['credits', '--credits']]) {
      if (!w[key].trim()) continue;
      FS.writeFile('/in/' + key + '.txt', w[key]);
      args.push(option, '/in/' + key + '.txt');
    }
    if (w.title.trim()) args.push('--title', w.title.trim());
    for (const [key, option] of [['soundtrack', '--soundtrack'], ['finale', '--final']]) {
      if (!w[key]) continue;
      FS.writeFile('/in/' + key + '.xm', new Uint8Array(w[key]));
      args.push(option, '/in/' + key + '.xm');
    }
    const result = run(args);
    result.files = result.code === 0 ? listShow() : [];
    if (result.code === 0) result.report = run(['check', '/show']).lines;
    return result;
  },
  async pack({ player }) {
    await theKit();
    kit.FS.writeFile('/in/player.html', new Uint8Array(player));
    const result = run(['pack', '/show', '/in/player.html', '/in/gift.html']);
    if (result.code === 0) result.page = kit.FS.readFile('/in/gift.html');
    return result;
  },
};
function listShow() {
  return kit.FS.readdir('/show').filter((n) => n !== '.' && n !== '..')
    .map((name) => ({ name, bytes: kit.FS.readFile('/show/' + name) }));
}
onmessage = async (e) => {
  const { id, cmd, data } = e.data;
  try {
    const result = await handlers[cmd](data);
    postMessage({ id, result });
  } catch (err) {
    kit = null;
    postMessage({ id, error: String(err && err.message || err) });
  }
};
