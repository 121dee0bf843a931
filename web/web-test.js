// The browser test: serves build/web on 127.0.0.1, drives headless Chromium over the DevTools
// protocol (Debian's node-ws) like a player on a phone: waits for the garage, taps the
// quick-buy button where it shows, drags the new car onto the first one with the mouse, hears
// the sound at the output, reloads and checks that the yard is still as it was, then plays with
// no network and lets a rebuilt copy of the site replace the cached build. Screenshots go to the
// output folder.
//   node web/web-test.js SITE_DIR OUT_DIR
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const { spawn, spawnSync } = require('child_process');
const WebSocket = require('ws');

const site = path.resolve(process.argv[2] || 'build/web');
const out = path.resolve(process.argv[3] || 'build/web-test');
const kPhone = { width: 390, height: 844, ratio: 3 };
const kSidewaysPhone = { width: 844, height: 390, ratio: 3, angle: 90 };
const kSidewaysTablet = { width: 1180, height: 820, ratio: 2, angle: 90 };
const kMaxWireBytes = 2.5e6;      // what a first visit may cost
const kMaxThrottledFirstFrame = 4000;  // ms at 9 Mbit/s and 60 ms latency
const kStepSeconds = 60;  // the longest any one wait may take
const kAllSeconds = 480;  // the whole test

fs.mkdirSync(out, { recursive: true });
const logFile = fs.createWriteStream(path.join(out, 'browser.log'));
function log(line) {
  console.log('web-test: ' + line);
  logFile.write(line + '\n');
}

// The page's own server (web/serve.py), as scripts/web runs it: compressed twins and all.
function serve(root, port = 0) {
  const server = spawn('/usr/bin/python3', [path.join(__dirname, 'serve.py'), root, '--port', String(port)],
    { stdio: ['ignore', 'pipe', 'pipe'] });
  server.stderr.on('data', (chunk) => logFile.write('server: ' + chunk));
  return new Promise((resolve, reject) => {
    let text = '';
    server.stdout.on('data', (chunk) => {
      text += chunk;
      const match = /^(\d+)\n/.exec(text);
      // Closed, it is gone before the promise settles: a new server may take the same port.
      if (match) resolve({ port: Number(match[1]), close: () => new Promise((done) => {
        if (server.exitCode !== null || server.signalCode !== null) done();
        else {
          server.on('exit', done);
          server.kill();
        }
      }) });
    });
    server.on('exit', (code) => reject(new Error('web/serve.py exited with code ' + code)));
  });
}

// The pixels of a PNG that Chromium wrote (8-bit RGB or RGBA, not interlaced), as RGBA.
function decodePng(buffer) {
  const zlib = require('zlib');
  let at = 8;
  let width = 0, height = 0, channels = 4;
  const parts = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString('latin1', at + 4, at + 8);
    const data = buffer.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[12] !== 0 || (data[9] !== 2 && data[9] !== 6)) throw new Error('unexpected PNG kind');
      channels = data[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      parts.push(data);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(parts));
  const stride = width * channels;
  const pixels = Buffer.alloc(width * height * 4);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const left = i >= channels ? line[i - channels] : 0;
      const up = previous[i];
      const corner = i >= channels ? previous[i - channels] : 0;
      let add = 0;
      if (filter === 1) add = left;
      else if (filter === 2) add = up;
      else if (filter === 3) add = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - corner;
        const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - corner);
        add = pa <= pb && pa <= pc ? left : pb <= pc ? up : corner;
      }
      line[i] = (line[i] + add) & 255;
    }
    for (let x = 0; x < width; ++x) {
      for (let c = 0; c < 4; ++c) pixels[(y * width + x) * 4 + c] = c < channels ? line[x * channels + c] : 255;
    }
    previous = line;
  }
  return { width, height, pixels };
}

// How sharp the edges in a crop are: the steepest step between neighbouring pixels' brightness,
// as a share of the crop's whole range. The same crop shrunk by `blur` and stretched back, as a
// game drawn at CSS pixels would show, gives the figure a soft picture would have.
function edgeSharpness(image, x0, y0, w, h, blur = 1) {
  const light = (x, y) => {
    const i = (y * image.width + x) * 4;
    return 0.299 * image.pixels[i] + 0.587 * image.pixels[i + 1] + 0.114 * image.pixels[i + 2];
  };
  let sample = light;
  if (blur > 1) {
    // Box-averaged to blur-sized cells, then stretched back linearly.
    const cw = Math.floor(w / blur), ch = Math.floor(h / blur);
    const cells = new Float64Array(cw * ch);
    for (let cy = 0; cy < ch; ++cy) {
      for (let cx = 0; cx < cw; ++cx) {
        let sum = 0;
        for (let dy = 0; dy < blur; ++dy) for (let dx = 0; dx < blur; ++dx) sum += light(x0 + cx * blur + dx, y0 + cy * blur + dy);
        cells[cy * cw + cx] = sum / (blur * blur);
      }
    }
    const cell = (cx, cy) => cells[Math.min(ch - 1, Math.max(0, cy)) * cw + Math.min(cw - 1, Math.max(0, cx))];
    sample = (x, y) => {
      const fx = (x - x0 + 0.5) / blur - 0.5, fy = (y - y0 + 0.5) / blur - 0.5;
      const ix = Math.floor(fx), iy = Math.floor(fy), tx = fx - ix, ty = fy - iy;
      return (cell(ix, iy) * (1 - tx) + cell(ix + 1, iy) * tx) * (1 - ty) +
        (cell(ix, iy + 1) * (1 - tx) + cell(ix + 1, iy + 1) * tx) * ty;
    };
    w = cw * blur;
    h = ch * blur;
  }
  let low = 255, high = 0, step = 0;
  for (let y = y0; y < y0 + h; ++y) {
    for (let x = x0; x < x0 + w; ++x) {
      const v = sample(x, y);
      low = Math.min(low, v);
      high = Math.max(high, v);
      if (x > x0) step = Math.max(step, Math.abs(v - sample(x - 1, y)));
    }
  }
  return high > low ? step / (high - low) : 0;
}

function sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

// Chromium with an empty profile of its own; the DevTools port is read from its profile folder.
async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'gearyard-chromium-'));
  const flags = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--user-data-dir=' + profile, '--remote-debugging-port=0', '--mute-audio', 'about:blank'];
  if (process.getuid && process.getuid() === 0) flags.unshift('--no-sandbox');
  const browser = spawn(process.env.CHROMIUM || 'chromium', flags, { stdio: ['ignore', 'ignore', 'pipe'] });
  browser.stderr.on('data', (chunk) => logFile.write(chunk));
  const portFile = path.join(profile, 'DevToolsActivePort');
  for (let i = 0; i < kStepSeconds * 10; ++i) {
    if (browser.exitCode !== null) throw new Error('chromium exited with code ' + browser.exitCode);
    if (fs.existsSync(portFile)) {
      const [port, socketPath] = fs.readFileSync(portFile, 'utf8').split('\n');
      if (port && socketPath) return { browser, profile, url: 'ws://127.0.0.1:' + port + socketPath };
    }
    await sleep(100);
  }
  throw new Error('chromium did not open its DevTools port');
}

class DevTools {
  constructor(socket) {
    this.socket = socket;
    this.next = 1;
    this.waiting = new Map();
    this.listeners = [];
    socket.on('message', (text) => {
      const message = JSON.parse(text);
      if (message.id && this.waiting.has(message.id)) {
        const { resolve, reject, method } = this.waiting.get(message.id);
        this.waiting.delete(message.id);
        if (message.error) reject(new Error(method + ': ' + message.error.message));
        else resolve(message.result);
      } else if (message.method) {
        for (const listener of this.listeners) listener(message);
      }
    });
  }
  static open(url) {
    return new Promise((resolve, reject) => {
      const socket = new WebSocket(url, { perMessageDeflate: false, maxPayload: 256 * 1024 * 1024 });
      socket.on('open', () => resolve(new DevTools(socket)));
      socket.on('error', reject);
    });
  }
  send(method, params = {}, sessionId = undefined) {
    const id = this.next++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.waiting.delete(id);
        reject(new Error(method + ': no answer in ' + kStepSeconds + ' s'));
      }, kStepSeconds * 1000);
      this.waiting.set(id, { method, resolve: (r) => { clearTimeout(timer); resolve(r); },
        reject: (e) => { clearTimeout(timer); reject(e); } });
      this.socket.send(JSON.stringify(message));
    });
  }
}

// One tab, held like a phone.
class Page {
  constructor(tools, sessionId) {
    this.tools = tools;
    this.session = sessionId;
    tools.listeners.push((message) => {
      if (message.sessionId !== sessionId) return;
      if (message.method === 'Runtime.consoleAPICalled') {
        logFile.write('console.' + message.params.type + ': ' +
          message.params.args.map((a) => (a.value !== undefined ? a.value : a.description)).join(' ') + '\n');
      } else if (message.method === 'Runtime.exceptionThrown') {
        const details = message.params.exceptionDetails;
        log('page exception: ' + (details.exception ? details.exception.description : details.text));
      }
    });
  }
  send(method, params) {
    return this.tools.send(method, params, this.session);
  }
  async evaluate(expression) {
    const result = await this.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (result.exceptionDetails) {
      throw new Error('page: ' + (result.exceptionDetails.exception
        ? result.exceptionDetails.exception.description : result.exceptionDetails.text));
    }
    return result.result.value;
  }
  async waitFor(what, expression, seconds = kStepSeconds) {
    const until = Date.now() + seconds * 1000;
    for (;;) {
      // A page starting again (a newer build taking over) has no context for a moment.
      const failed = await this.evaluate('window.gearyardFailed || ""').catch(() => '');
      if (failed) throw new Error('the page says: ' + failed);
      const value = await this.evaluate(expression).catch(() => undefined);
      if (value) return value;
      if (Date.now() > until) throw new Error('timed out waiting for ' + what);
      await sleep(100);
    }
  }
  async screenshot(name) {
    const shot = await this.send('Page.captureScreenshot', { format: 'png' });
    const file = path.join(out, name);
    const bytes = Buffer.from(shot.data, 'base64');
    fs.writeFileSync(file, bytes);
    log('screenshot ' + file);
    return bytes;
  }
  async hold(device) {
    await this.send('Emulation.setDeviceMetricsOverride', { width: device.width, height: device.height,
      deviceScaleFactor: device.ratio, mobile: true, screenOrientation: device.angle
        ? { type: 'landscapePrimary', angle: 90 } : { type: 'portraitPrimary', angle: 0 } });
  }
  async canvasBox() {
    return this.evaluate(`(() => { const c = document.getElementById('canvas');
      const r = c.getBoundingClientRect(); return { x: r.left, y: r.top, w: r.width, h: r.height,
      pw: c.width, ph: c.height }; })()`);
  }
  // The store and the scene as the game writes them for --dump-store and --dump-scene.
  async dumps() {
    return JSON.parse(await this.evaluate(`(() => {
      const ok = Module.ccall('gearyard_write_dumps', 'number', ['string', 'string'],
                              ['/tmp/store.json', '/tmp/scene.json']);
      if (!ok) throw new Error('the game wrote no dumps');
      return JSON.stringify({ store: JSON.parse(FS.readFile('/tmp/store.json', { encoding: 'utf8' })),
                              scene: JSON.parse(FS.readFile('/tmp/scene.json', { encoding: 'utf8' })) });
    })()`));
  }
  // The centre of a shown widget, in the page's CSS pixels: the game's screen rectangles are in
  // canvas pixels.
  async centreOf(scene, target) {
    const rect = findShown(scene, target);
    if (!rect) return null;
    const canvas = await this.evaluate(`(() => { const c = document.getElementById('canvas');
      const r = c.getBoundingClientRect(); return { x: r.left, y: r.top, w: r.width, h: r.height,
      pw: c.width, ph: c.height }; })()`);
    return { x: canvas.x + (rect[0] + rect[2] / 2) * (canvas.w / canvas.pw),
      y: canvas.y + (rect[1] + rect[3] / 2) * (canvas.h / canvas.ph) };
  }
  async touchTap(point) {
    const touch = [{ x: point.x, y: point.y, id: 1 }];
    await this.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: touch });
    await sleep(120);
    await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }
  async mouseDrag(from, to) {
    await this.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x: from.x, y: from.y });
    await this.send('Input.dispatchMouseEvent', { type: 'mousePressed', x: from.x, y: from.y,
      button: 'left', buttons: 1, clickCount: 1 });
    const steps = 12;
    for (let i = 1; i <= steps; ++i) {
      await sleep(40);
      await this.send('Input.dispatchMouseEvent', { type: 'mouseMoved', button: 'left', buttons: 1,
        x: from.x + (to.x - from.x) * i / steps, y: from.y + (to.y - from.y) * i / steps });
    }
    await sleep(100);
    await this.send('Input.dispatchMouseEvent', { type: 'mouseReleased', x: to.x, y: to.y,
      button: 'left', buttons: 0, clickCount: 1 });
  }
}

// The screen rectangle of the first shown object, in tree order, whose path ends with `target`.
function findShown(nodes, target, prefix = '') {
  for (const node of nodes) {
    if (!node.active) continue;
    const full = prefix ? prefix + '/' + node.name : node.name;
    if ((full === target || full.endsWith('/' + target)) && node.rect) return node.rect;
    const inside = node.children ? findShown(node.children, target, full) : null;
    if (inside) return inside;
  }
  return null;
}

function storedInt(store, key) {
  const entry = store.find((e) => e.key === key);
  return entry ? Number(entry.value) : 0;
}

// The yard: the level in each of its slots, as stored.
function yard(store) {
  const slots = {};
  for (const entry of store) {
    const match = /^UICarPosition_(\d+)$/.exec(entry.key);
    if (match && Number(entry.value) > 0) slots[match[1]] = Number(entry.value);
  }
  return slots;
}

function expect(condition, text) {
  if (!condition) throw new Error(text);
  log('ok: ' + text);
}

// A tab just closed lets go of the game's lock a moment later: a page of the same site waits
// for that before the game is opened, so the new tab is not told the game is open elsewhere.
async function waitForFreeLock(page, url) {
  await page.send('Page.navigate', { url: new URL('page.css', url).href });
  await page.waitFor('the lock of the closed tab to go',
    'navigator.locks.query().then((s) => s.held.length === 0)', 10);
}

// Opens the garage at `url`, or reloads the page as it stands when `reload` (which, unlike a
// reload ignoring the cache, goes through the service worker).
async function openGarage(page, url, name, reload = false) {
  const started = Date.now();
  if (reload) {
    await page.evaluate('window.gearyardFirstFrame = 0');
    await page.send('Page.reload', { ignoreCache: false });
  } else {
    await page.send('Page.navigate', { url });
  }
  await page.waitFor('the first frame', 'window.gearyardFirstFrame');
  const firstFrame = await page.evaluate('window.gearyardFirstFrame');
  log(name + ': first frame ' + Math.round(firstFrame) + ' ms after navigation started');
  // The garage is up when its quick-buy button shows.
  let dumps = null;
  const until = Date.now() + kStepSeconds * 1000;
  for (;;) {
    dumps = await page.dumps().catch(() => null);
    if (dumps && findShown(dumps.scene, 'Buttons/AddCar')) break;
    if (Date.now() > until) throw new Error('timed out waiting for the garage');
    await sleep(200);
  }
  log(name + ': garage shown ' + (Date.now() - started) + ' ms after navigation started');
  return { dumps, firstFrame };
}

async function waitForStore(page, what, test) {
  const until = Date.now() + kStepSeconds * 1000;
  for (;;) {
    const dumps = await page.dumps();
    if (test(dumps.store)) return dumps;
    if (Date.now() > until) {
      throw new Error('timed out waiting for ' + what + '; yard ' + JSON.stringify(yard(dumps.store)));
    }
    await sleep(200);
  }
}

// A shown object whose text holds `text`.
function findText(nodes, text) {
  for (const node of nodes) {
    if (!node.active) continue;
    if (node.content && node.content.indexOf(text) >= 0) return node;
    const inside = node.children ? findText(node.children, text) : null;
    if (inside) return inside;
  }
  return null;
}
const kCantSave = "Can't save your progress";

// Installed before the game's script: every audio context's destination becomes a tap that
// passes the sound on to the real output and notes what went through it, so the test hears
// what the player would (SDL connects its mixer to `destination`).
const kSilence = 1e-3;  // -60 dB: below, a block counts as silent
const kSoundTap = `(() => {
  const output = Object.getOwnPropertyDescriptor(BaseAudioContext.prototype, 'destination').get;
  const heard = window.gearyardHeard = { blocks: 0, loudBlocks: 0, peak: 0, firstLoud: 0 };
  Object.defineProperty(BaseAudioContext.prototype, 'destination', { configurable: true, get() {
    if (!this.gearyardTap) {
      const tap = this.createScriptProcessor(4096, 2, 2);
      tap.onaudioprocess = (event) => {
        let peak = 0;
        for (let c = 0; c < event.outputBuffer.numberOfChannels; ++c) {
          const samples = event.inputBuffer.getChannelData(Math.min(c, event.inputBuffer.numberOfChannels - 1));
          event.outputBuffer.getChannelData(c).set(samples);
          for (let i = 0; i < samples.length; ++i) peak = Math.max(peak, Math.abs(samples[i]));
        }
        ++heard.blocks;
        heard.peak = Math.max(heard.peak, peak);
        if (peak > ${kSilence}) {
          ++heard.loudBlocks;
          if (!heard.firstLoud) heard.firstLoud = performance.now();
        }
      };
      tap.connect(output.call(this));
      this.gearyardTap = tap;
    }
    return this.gearyardTap;
  } });
})();`;
const kHeard = 'JSON.stringify(window.gearyardHeard)';

// What the test's copy of the site becomes when the game is built again with a change: one page
// file changed and the worker stamped again by the build's own step.
function rebuild(root) {
  fs.appendFileSync(path.join(root, 'page.css'), '\n/* rebuilt */\n');
  const stamp = spawnSync('/usr/bin/python3', [path.join(__dirname, 'stamp-worker.py'), root,
    path.join(__dirname, 'sw.js')], { encoding: 'utf8' });
  if (stamp.status !== 0) throw new Error('stamp-worker.py failed: ' + stamp.stderr);
  return /const kBuild = "([0-9a-f]+)"/.exec(fs.readFileSync(path.join(root, 'sw.js'), 'utf8'))[1];
}

// The caches the service worker holds: their names and the files in each.
async function cachedFiles(page) {
  return JSON.parse(await page.evaluate(`(async () => { const all = {};
    for (const name of await caches.keys()) {
      all[name] = (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname);
    }
    return JSON.stringify(all); })()`));
}

// A new tab held like a phone: 390x844 CSS pixels at 3 device pixels each, touch on.
async function openTab(tools, beforeScripts = '') {
  const { targetId } = await tools.send('Target.createTarget', { url: 'about:blank' });
  const { sessionId } = await tools.send('Target.attachToTarget', { targetId, flatten: true });
  const page = new Page(tools, sessionId);
  await page.send('Page.enable');
  await page.send('Runtime.enable');
  await page.send('Network.enable');
  page.wireBytes = 0;
  tools.listeners.push((message) => {
    if (message.sessionId === sessionId && message.method === 'Network.loadingFinished') {
      page.wireBytes += message.params.encodedDataLength;
    }
  });
  if (beforeScripts) await page.send('Page.addScriptToEvaluateOnNewDocument', { source: beforeScripts });
  page.targetId = targetId;
  await page.hold(kPhone);
  await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  return page;
}

async function main() {
  for (const file of ['index.html', 'gearyard.js', 'gearyard.wasm', 'gearyard.data']) {
    if (!fs.existsSync(path.join(site, file))) throw new Error('no ' + file + ' in ' + site + ': run scripts/web --no-serve');
  }
  // Served from a copy, which the test builds again later: build/web stays as the build left it.
  const served = path.join(out, 'site');
  fs.cpSync(site, served, { recursive: true, preserveTimestamps: true });
  let server = await serve(served);
  const url = 'http://127.0.0.1:' + server.port + '/?lang=en&seed=1&ads=always';
  log('page ' + url);
  const { browser, profile, url: socketUrl } = await launch();
  let tools = null;
  try {
    tools = await DevTools.open(socketUrl);
    let page = await openTab(tools, kSoundTap);
    // The first visit over a phone's network: 9 Mbit/s down, 60 ms latency.
    await page.send('Network.emulateNetworkConditions', { offline: false, latency: 60,
      downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8 });
    const first = await openGarage(page, url, 'first load at 9 Mbit/s');
    await page.send('Network.emulateNetworkConditions', { offline: false, latency: 0,
      downloadThroughput: -1, uploadThroughput: -1 });
    const firstWire = page.wireBytes;
    log('first load: ' + firstWire + ' bytes crossed the wire');
    expect(firstWire > 0 && firstWire <= kMaxWireBytes, 'the first visit costs at most ' + kMaxWireBytes +
      ' bytes on the wire: ' + firstWire);
    expect(first.firstFrame <= kMaxThrottledFirstFrame, 'the first frame at 9 Mbit/s within ' +
      kMaxThrottledFirstFrame + ' ms: ' + Math.round(first.firstFrame) + ' ms');
    const persisted = await page.waitFor('the storage persistence asked', 'typeof window.gearyardPersisted === "boolean"')
      .then(() => page.evaluate('window.gearyardPersisted'), () => undefined);
    expect(persisted !== undefined, 'the page asked to keep its storage (granted: ' + persisted + ')');

    // Installable: the manifest as Chromium reads it, and the icons the build drew.
    const manifest = await page.send('Page.getAppManifest');
    const app = JSON.parse(manifest.data || '{}');
    expect(manifest.errors.length === 0 && app.name === 'Gearyard' && app.display === 'fullscreen' &&
      app.orientation === 'portrait', 'the page links a sound manifest: ' +
      JSON.stringify({ errors: manifest.errors, name: app.name, display: app.display, orientation: app.orientation }));
    for (const side of [192, 512]) {
      const entry = app.icons.find((icon) => icon.sizes === side + 'x' + side);
      const icon = decodePng(fs.readFileSync(path.join(served, entry.src)));
      let gold = 0, clear = 0;
      for (let i = 0; i < icon.pixels.length; i += 4) {
        const [r, g, b, a] = icon.pixels.subarray(i, i + 4);
        if (r > 180 && g > 110 && r - b > 90) ++gold;  // the emblem's gear, light to rim
        if (a < 255) ++clear;
      }
      const share = gold / (icon.width * icon.height);
      expect(icon.width === side && icon.height === side && share > 0.05 && clear === 0,
        'the ' + side + ' px icon is the emblem on the garage, edge to edge (' + (share * 100).toFixed(0) +
        ' % gold, ' + clear + ' clear pixels)');
    }

    // Crisp: the canvas has the screen's own pixels, and a label's edges are sharp in the
    // screenshot (sharper than the same crop drawn at CSS pixels and stretched three times).
    let box = await page.canvasBox();
    expect(box.pw === kPhone.width * kPhone.ratio && box.ph === kPhone.height * kPhone.ratio &&
      Math.round(box.w) === kPhone.width && Math.round(box.h) === kPhone.height,
      'the canvas fills the phone at its device pixels: ' + JSON.stringify(box));
    const shot = decodePng(await page.screenshot('1-garage.png'));
    expect(shot.width === kPhone.width * kPhone.ratio, 'the screenshot is at ratio 3: ' + shot.width + 'x' + shot.height);
    const label = findShown(first.dumps.scene, 'Buttons/AddCar');
    const crop = label.map((v) => Math.round(v * shot.width / box.pw));
    const sharp = edgeSharpness(shot, crop[0], crop[1], crop[2], crop[3]);
    const soft = edgeSharpness(shot, crop[0], crop[1], crop[2], crop[3], kPhone.ratio);
    log('edge sharpness of the quick-buy button: ' + sharp.toFixed(2) + ' (stretched from CSS pixels: ' +
      soft.toFixed(2) + ')');
    expect(sharp >= 0.35 && sharp >= soft * 1.4, 'the quick-buy button\'s edges are drawn at device pixels');
    const before = yard(first.dumps.store);
    log('yard at the start ' + JSON.stringify(before));
    expect(Object.keys(before).length === 1 && before[0] === 1, 'a new save starts with one level-1 car in slot 0');

    // The quick-buy button, tapped with a finger where the game shows it; the tap is also the
    // gesture that lets the sound start.
    const soundState = 'Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"';
    // Nothing reaches the output before the first gesture, however long the garage has been up.
    await sleep(1000);
    const quiet = JSON.parse(await page.evaluate(kHeard));
    const stateBefore = await page.evaluate(soundState);
    log('sound before the first touch: ' + stateBefore + ', heard ' + JSON.stringify(quiet));
    expect(quiet.loudBlocks === 0 && stateBefore !== 'running',
      'no sound reaches the output before the first gesture (' + stateBefore + ', peak ' + quiet.peak + ')');
    const buy = await page.centreOf(first.dumps.scene, 'Buttons/AddCar');
    const gestureAt = await page.evaluate('performance.now()');
    await page.touchTap(buy);
    // Headless Chromium counts an emulated tap as a gesture only now and then (never on an idle
    // page), a mouse press always: the sound must run after the tap or, at the latest, after the
    // drag below.
    const soundAfterTap = await page.waitFor('the sound to start', soundState + ' === "running"', 5)
      .then(() => true, () => false);
    log('sound after the first touch: ' + (await page.evaluate(soundState)));
    const bought = await waitForStore(page, 'the bought car', (store) => yard(store)[1] === 1);
    expect(storedInt(bought.store, 'totalBuyNum') >= 1, 'a tap on the quick-buy button bought a car into slot 1');
    await sleep(600);  // the new car's arrival
    await page.screenshot('2-bought.png');

    // Slot 1 dragged onto slot 0 with the mouse: the two merge into a level-2 car.
    const from = await page.centreOf(bought.scene, 'Buttons/MergeCar/Grid/1');
    const to = await page.centreOf(bought.scene, 'Buttons/MergeCar/Grid/0');
    expect(from && to, 'both yard slots are shown');
    await page.mouseDrag(from, to);
    const merged = await waitForStore(page, 'the merge', (store) => yard(store)[0] === 2 && !yard(store)[1]);
    if (!soundAfterTap) await page.waitFor('the sound to start', soundState + ' === "running"', 5).catch(() => {});
    expect((await page.evaluate(soundState)) === 'running',
      'the sound runs after the first gestures (' + (soundAfterTap ? 'the tap' : 'the drag') + ' started it)');
    // And is heard: samples above silence reach the output, only after the gesture.
    const heard = JSON.parse(await page.waitFor('sound above silence at the output',
      `window.gearyardHeard.loudBlocks > 0 && ${kHeard}`, 10).catch(() => page.evaluate(kHeard)));
    log('sound at the output after the gestures: ' + JSON.stringify(heard));
    expect(heard.loudBlocks > 0 && heard.firstLoud >= gestureAt,
      'samples above silence reach the output after the first gesture (peak ' + heard.peak.toFixed(3) + ', ' +
      heard.loudBlocks + ' of ' + heard.blocks + ' blocks, the first ' + Math.round(heard.firstLoud - gestureAt) +
      ' ms after the tap)');
    const after = yard(merged.store);
    log('the drag merged the two cars: yard ' + JSON.stringify(after));
    await sleep(800);
    await page.screenshot('3-merged.png');

    // The page sent to the background pauses the game at once (no frames come while hidden),
    // and the offline time it stores reaches IndexedDB; back in front, the game goes on.
    const offlineBefore = storedInt(merged.store, '_lastOnlineTime');
    await page.evaluate(`(() => { for (const [name, value] of [['hidden', true], ['visibilityState', 'hidden']])
      Object.defineProperty(document, name, { configurable: true, get: () => value });
      document.dispatchEvent(new Event('visibilitychange')); })()`);
    const hiddenDumps = await page.dumps();
    expect(storedInt(hiddenDumps.store, '_lastOnlineTime') > offlineBefore,
      'a hidden page stores the offline time at once');
    await page.evaluate(`(() => { delete document.hidden; delete document.visibilityState;
      document.dispatchEvent(new Event('visibilitychange')); })()`);

    // The save reaches IndexedDB before the page goes.
    await page.waitFor('the save synced', '!Module.saveBusy()');

    // The tab's renderer killed outright, with no pagehide: what was synced after the writes is
    // all there is, and a new tab finds the yard in it.
    const crashed = new Promise((resolve) => {
      tools.listeners.push((message) => {
        if (message.sessionId === page.session && message.method === 'Inspector.targetCrashed') resolve();
      });
      setTimeout(resolve, 5000);
    });
    await page.send('Inspector.enable');
    page.send('Page.crash').catch(() => {});  // no answer comes from a dead renderer
    await crashed;
    page = await openTab(tools);
    await waitForFreeLock(page, url);
    const reopened = await openGarage(page, url, 'new tab after the crash');
    await page.screenshot('4-after-crash.png');
    expect(JSON.stringify(yard(reopened.dumps.store)) === JSON.stringify(after),
      'the yard was in IndexedDB before the tab crashed: ' + JSON.stringify(yard(reopened.dumps.store)));

    await page.send('Page.reload', { ignoreCache: true });
    const again = await openGarage(page, url, 'reload');
    const reloaded = yard(again.dumps.store);
    log('yard after the reload ' + JSON.stringify(reloaded));
    await sleep(500);
    await page.screenshot('5-reloaded.png');
    expect(JSON.stringify(reloaded) === JSON.stringify(after), 'the yard survived the reload');
    expect(storedInt(again.dumps.store, 'totalMergerNum') === storedInt(merged.store, 'totalMergerNum'),
      'the merge count survived the reload');

    // Sideways, a phone shows the "turn your phone" notice with the game paused under it (a
    // pause stores the offline time); upright again, the game fills the screen at once.
    const beforeTurn = storedInt(again.dumps.store, '_lastOnlineTime');
    await page.hold(kSidewaysPhone);
    await page.waitFor('the turn notice', 'document.getElementById("turn").classList.contains("shown")', 5);
    expect(/Turn your phone/.test(await page.evaluate('document.getElementById("turn").textContent')),
      'a sideways phone says to turn it');
    await page.waitFor('the pause under the notice', '(() => { Module.ccall("gearyard_write_dumps", "number", ' +
      '["string", "string"], ["/tmp/store.json", ""]); return JSON.parse(FS.readFile("/tmp/store.json", ' +
      '{ encoding: "utf8" })).find((e) => e.key === "_lastOnlineTime").value > ' + beforeTurn + '; })()', 5);
    log('ok: the game paused under the turn notice');
    await page.screenshot('7-sideways-phone.png');
    await page.hold(kPhone);
    await page.waitFor('the upright layout', `(() => { const c = document.getElementById('canvas');
      return c.width === ${kPhone.width * kPhone.ratio} && c.height === ${kPhone.height * kPhone.ratio} &&
        !document.getElementById('turn').classList.contains('shown'); })()`, 5);
    box = await page.canvasBox();
    expect(Math.round(box.x) === 0 && Math.round(box.y) === 0 && Math.round(box.h) === kPhone.height,
      'upright again, the game fills the phone: ' + JSON.stringify(box));
    await sleep(300);
    await page.screenshot('8-upright-again.png');

    // A tablet on its side: the portrait game in the middle at the tablet's pixels, and it plays.
    await page.hold(kSidewaysTablet);
    const tabletWidth = Math.round(kSidewaysTablet.height * 9 / 16);
    await page.waitFor('the tablet layout', `document.getElementById('canvas').height === ${kSidewaysTablet.height * kSidewaysTablet.ratio}`, 5);
    box = await page.canvasBox();
    expect(Math.round(box.w) === tabletWidth && box.pw === tabletWidth * kSidewaysTablet.ratio &&
      Math.abs(box.x - (kSidewaysTablet.width - tabletWidth) / 2) <= 1 && !(await page.evaluate(
        'document.getElementById("turn").classList.contains("shown")')),
      'a sideways tablet shows the portrait game centred, no turn notice: ' + JSON.stringify(box));
    await sleep(300);
    await page.screenshot('9-sideways-tablet.png');
    const tabletDumps = await page.dumps();
    // The car moved from the first slot to the second by the mouse, where the tablet shows them.
    await page.mouseDrag(await page.centreOf(tabletDumps.scene, 'Buttons/MergeCar/Grid/0'),
      await page.centreOf(tabletDumps.scene, 'Buttons/MergeCar/Grid/1'));
    const tabletBought = await waitForStore(page, 'the car moved on the tablet', (store) =>
      yard(store)[1] === 2 && !yard(store)[0]);
    log('ok: a drag on the tablet layout moved the car: yard ' + JSON.stringify(yard(tabletBought.store)));
    await page.hold(kPhone);
    await page.waitFor('the save synced', '!Module.saveBusy()');
    const kept = yard(tabletBought.store);

    // A second tab finds the game open in the first and offers to take it over; taken over, the
    // first stops writing and says so, and the second plays on the same yard.
    const second = await openTab(tools);
    await second.send('Page.navigate', { url });
    await second.waitFor('the open-elsewhere notice', 'document.getElementById("elsewhere").classList.contains("shown") && ' +
      '!document.getElementById("take-over").hidden', 10);
    expect(!(await second.evaluate('!!window.Module.calledRun')) && !(await page.evaluate('!!window.gearyardTakenOver')),
      'the second tab waits while the first plays');
    await second.screenshot('10-open-elsewhere.png');
    await second.evaluate('document.getElementById("take-over").click()');
    await second.waitFor('the first frame', 'window.gearyardFirstFrame');
    await page.waitFor('the first tab to step aside', 'window.gearyardTakenOver', 5);
    expect(await page.evaluate('document.getElementById("elsewhere").classList.contains("shown")'),
      'the first tab says the game went on elsewhere');
    await page.screenshot('11-taken-over.png');
    let secondDumps = await waitForStore(second, 'the taken-over garage', () => true);
    expect(JSON.stringify(yard(secondDumps.store)) === JSON.stringify(kept),
      'the second tab plays on the same yard: ' + JSON.stringify(yard(secondDumps.store)));
    await tools.send('Target.closeTarget', { targetId: page.targetId });
    page = second;
    await waitForStore(page, 'the garage', (store) => true);
    await sleep(500);

    // IndexedDB refusing the writes: the store's "can't save" notice, the save kept in memory and
    // written once IndexedDB works again; a reload finds it.
    await page.evaluate(`(() => { window.realSyncfs = FS.syncfs;
      FS.syncfs = function (populate, done) { setTimeout(() => done(new Error('QuotaExceededError (test)')), 5); }; })()`);
    let beforeFail = await page.dumps();
    await page.mouseDrag(await page.centreOf(beforeFail.scene, 'Buttons/MergeCar/Grid/1'),
      await page.centreOf(beforeFail.scene, 'Buttons/MergeCar/Grid/0'));
    const failed = await waitForStore(page, 'the car moved while IndexedDB fails', (store) =>
      yard(store)[0] === 2 && !yard(store)[1]);
    await page.waitFor('the failed sync', 'Module.saveFailing()', 10);
    let noticeDumps = null;
    for (let i = 0; i < 20 && !noticeDumps; ++i) {
      const d = await page.dumps();
      if (findText(d.scene, kCantSave)) noticeDumps = d;
      else await sleep(200);
    }
    expect(noticeDumps, 'a failed IndexedDB write shows "' + kCantSave + '"');
    await page.screenshot('12-cant-save.png');
    await page.evaluate('FS.syncfs = window.realSyncfs');
    await page.waitFor('the retried sync', '!Module.saveFailing() && !Module.saveBusy()', 40);
    log('ok: the retried sync reached IndexedDB');
    await page.send('Page.reload', { ignoreCache: true });
    const afterFailure = await openGarage(page, url, 'reload after the failed writes');
    expect(JSON.stringify(yard(afterFailure.dumps.store)) === JSON.stringify(yard(failed.store)),
      'the move made while IndexedDB failed was kept: ' + JSON.stringify(yard(afterFailure.dumps.store)));

    // A sync that never answers is a failure too, told the same way.
    await page.evaluate(`(() => { window.realSyncfs = FS.syncfs; FS.syncfs = function () {}; })()`);
    beforeFail = await page.dumps();
    await page.mouseDrag(await page.centreOf(beforeFail.scene, 'Buttons/MergeCar/Grid/0'),
      await page.centreOf(beforeFail.scene, 'Buttons/MergeCar/Grid/1'));
    await waitForStore(page, 'the car moved back', (store) => yard(store)[1] === 2);
    await page.waitFor('the timed-out sync', 'Module.saveFailing()', 20);
    log('ok: a sync with no answer in 10 s counts as failed');
    await page.evaluate('FS.syncfs = window.realSyncfs');
    await page.waitFor('the retried sync', '!Module.saveFailing() && !Module.saveBusy()', 40);
    const timedOut = await page.dumps();

    // No IndexedDB at all: the game plays on a save in memory and says once that it can't save.
    await tools.send('Target.closeTarget', { targetId: page.targetId });
    page = await openTab(tools, 'Object.defineProperty(window, "indexedDB", { value: undefined, configurable: true });');
    await waitForFreeLock(page, url);
    const bare = await openGarage(page, url, 'no IndexedDB');
    let told = null;
    for (let i = 0; i < 25 && !told; ++i) {
      const d = await page.dumps();
      if (findText(d.scene, kCantSave)) told = d;
      else await sleep(200);
    }
    expect(told && JSON.stringify(yard(bare.dumps.store)) === JSON.stringify({ 0: 1 }),
      'without IndexedDB the game plays a new save in memory and says "' + kCantSave + '"');
    await page.screenshot('13-no-indexeddb.png');
    await page.touchTap(await page.centreOf(told.scene, 'Buttons/AddCar'));
    await waitForStore(page, 'a car bought on the in-memory save', (store) => yard(store)[1] === 1);
    log('ok: the in-memory save plays');
    await tools.send('Target.closeTarget', { targetId: page.targetId });
    page = await openTab(tools);
    await waitForFreeLock(page, url);
    const back = await openGarage(page, url, 'IndexedDB back');
    expect(JSON.stringify(yard(back.dumps.store)) === JSON.stringify(yard(timedOut.store)),
      'the IndexedDB save is as the last tab with it left it: ' + JSON.stringify(yard(back.dumps.store)));

    // Offline: the service worker has kept this build's files since the first visit; with the
    // server gone and the network off, a reload still opens the garage on the save, which plays.
    const build = /const kBuild = "([0-9a-f]+)"/.exec(fs.readFileSync(path.join(served, 'sw.js'), 'utf8'))[1];
    await page.waitFor('the service worker', 'navigator.serviceWorker.controller !== null', 20);
    const keptFiles = await cachedFiles(page);
    expect(Object.keys(keptFiles).join() === 'gearyard-' + build && keptFiles['gearyard-' + build].length === 10,
      'the service worker keeps the build\'s ten files in cache gearyard-' + build + ': ' + JSON.stringify(keptFiles));
    const installErrors = await page.send('Page.getInstallabilityErrors').then((r) => r.installabilityErrors
      .map((e) => e.errorId), (error) => [error.message]);
    log('installability errors: ' + JSON.stringify(installErrors));
    expect(installErrors.length === 0, 'Chromium finds the game installable');
    const port = server.port;
    await server.close();
    await page.send('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1,
      uploadThroughput: -1 });
    const offline = await openGarage(page, url, 'reload with no network', true);
    await page.screenshot('14-offline.png');
    expect(JSON.stringify(yard(offline.dumps.store)) === JSON.stringify(yard(back.dumps.store)) &&
      !(await page.evaluate('navigator.onLine')), 'offline, the reload opens the garage on the same save: ' +
      JSON.stringify(yard(offline.dumps.store)));
    const boughtBefore = storedInt(offline.dumps.store, 'totalBuyNum');
    await page.touchTap(await page.centreOf(offline.dumps.scene, 'Buttons/AddCar'));
    const playedOffline = await waitForStore(page, 'a car bought offline', (store) =>
      storedInt(store, 'totalBuyNum') === boughtBefore + 1);
    await page.waitFor('the save synced', '!Module.saveBusy() && !Module.saveFailing()');
    log('ok: offline, a tap bought a car: yard ' + JSON.stringify(yard(playedOffline.store)));

    // A new build on the server: the next visit finds it and its worker fills a cache of its
    // own while this build plays on; the visit after starts on the new build, the old cache gone.
    server = await serve(served, port);
    await page.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1,
      uploadThroughput: -1 });
    // A second tab, waiting to take the game over, on this build: its game has not started.
    const elsewhereShown = 'document.getElementById("elsewhere").classList.contains("shown")';
    const openedAgain = '(performance.getEntriesByType("navigation")[0] || {}).type === "reload"';
    const waitingTab = await openTab(tools);
    await waitingTab.send('Page.navigate', { url });
    await waitingTab.waitFor('the open-elsewhere notice', elsewhereShown, 10);
    await waitingTab.evaluate('window.gearyardOldPage = true');
    await page.send('Page.bringToFront');  // a tab behind others draws no frames
    const newBuild = rebuild(served);
    expect(newBuild !== build, 'the rebuilt files have a new build hash: ' + newBuild);
    await openGarage(page, url, 'the visit that finds the new build');
    await page.waitFor('the new build\'s worker to wait', 'navigator.serviceWorker.getRegistration()' +
      '.then((r) => !!(r && r.waiting))', 30);
    log('ok: the new build\'s worker waits with its files: ' + JSON.stringify(Object.keys(await cachedFiles(page))));
    // While this tab plays the old build, a new tab lets the new build in and opens again on it;
    // the tab waiting since before to take the game over opens again too rather than start with
    // half of each build; this one plays on.
    const newTab = await openTab(tools);
    await newTab.send('Page.navigate', { url });
    await newTab.waitFor('the new tab on the new build', `${openedAgain} && ${elsewhereShown}`, 20);
    await waitingTab.waitFor('the waiting tab on the new build', `!window.gearyardOldPage && ${openedAgain} && ${elsewhereShown}`, 20);
    for (const tab of [newTab, waitingTab]) {
      expect(/rebuilt/.test(await tab.evaluate('fetch("page.css").then((r) => r.text())')),
        (tab === newTab ? 'the new tab' : 'the waiting tab') + ' opened again on the new build');
    }
    expect(Object.keys(await cachedFiles(page)).join() === 'gearyard-' + newBuild && (await page.dumps()).store.length > 0,
      'the old cache is gone and the tab on the old build plays on');
    await tools.send('Target.closeTarget', { targetId: newTab.targetId });
    await tools.send('Target.closeTarget', { targetId: waitingTab.targetId });
    await page.send('Page.bringToFront');
    const nextVisit = await openGarage(page, url, 'the visit after the new build', true);
    const afterUpdate = await cachedFiles(page);
    const css = await page.evaluate('fetch("page.css").then((r) => r.text())');
    expect(Object.keys(afterUpdate).join() === 'gearyard-' + newBuild && /rebuilt/.test(css),
      'the next visit runs the new build from its own cache, the old one deleted: ' + JSON.stringify(Object.keys(afterUpdate)));
    expect(JSON.stringify(yard(nextVisit.dumps.store)) === JSON.stringify(yard(playedOffline.store)),
      'the new build opens the same save: ' + JSON.stringify(yard(nextVisit.dumps.store)));

    // A bad option in the address stops the game with its message on the page, not a stuck bar.
    await page.send('Page.navigate', { url: url.replace('seed=1', 'seed=abc') });
    let said = '';
    for (let i = 0; i < kStepSeconds * 10 && !said; ++i) {
      await sleep(100);
      said = await page.evaluate('window.gearyardFailed || ""').catch(() => '');
    }
    await page.screenshot('6-bad-option.png');
    expect(/seed/.test(said), 'a bad option in the address is told on the page: ' + said);

    const sizes = ['gearyard.wasm', 'gearyard.js', 'gearyard.data'].map((f) => f + ' ' + fs.statSync(path.join(site, f)).size);
    log('sizes: ' + sizes.join(', '));
    log('figures: ' + firstWire + ' bytes on the wire at the first visit; first frame ' +
      Math.round(first.firstFrame) + ' ms at 9 Mbit/s, ' + Math.round(reopened.firstFrame) +
      ' ms unthrottled, ' + Math.round(again.firstFrame) + ' ms at a reload');
  } finally {
    // Chromium closed through its own protocol first, so its helpers end before the profile goes.
    const exited = new Promise((resolve) => {
      if (browser.exitCode !== null) resolve();
      else browser.on('exit', resolve);
    });
    if (tools) {
      tools.send('Browser.close').catch(() => {});
      await Promise.race([exited, sleep(5000)]);
      tools.socket.close();
    }
    if (browser.exitCode === null) {
      browser.kill('SIGKILL');
      await Promise.race([exited, sleep(5000)]);
    }
    await server.close();
    for (let attempt = 0; ; ++attempt) {
      try {
        fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5, retryDelay: 100 });
        break;
      } catch (error) {
        if (attempt === 10) {
          log('left ' + profile + ': ' + error.message);
          break;
        }
        await sleep(300);
      }
    }
  }
}

const overall = setTimeout(() => {
  log('FAILED: the test took more than ' + kAllSeconds + ' s');
  process.exit(1);
}, kAllSeconds * 1000);
main().then(() => {
  clearTimeout(overall);
  log('passed');
  logFile.end(() => process.exit(0));
}, (error) => {
  clearTimeout(overall);
  log('FAILED: ' + error.message);
  logFile.end(() => process.exit(1));
});
