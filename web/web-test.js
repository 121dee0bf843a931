// The browser test: serves build/web on 127.0.0.1, drives headless Chromium over the DevTools
// protocol (Debian's node-ws) like a player on a phone: waits for the garage, taps the
// quick-buy button where it shows, drags the new car onto the first one with the mouse,
// reloads and checks that the yard is still as it was. Screenshots go to the output folder.
//   node web/web-test.js SITE_DIR OUT_DIR
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const { spawn } = require('child_process');
const WebSocket = require('ws');

const site = path.resolve(process.argv[2] || 'build/web');
const out = path.resolve(process.argv[3] || 'build/web-test');
const kPhone = { width: 390, height: 844 };
const kStepSeconds = 60;  // the longest any one wait may take
const kAllSeconds = 300;  // the whole test

fs.mkdirSync(out, { recursive: true });
const logFile = fs.createWriteStream(path.join(out, 'browser.log'));
function log(line) {
  console.log('web-test: ' + line);
  logFile.write(line + '\n');
}

// A small static server: the page's files only, nothing outside the site folder.
const kTypes = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
function serve() {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(site, name === '/' ? 'index.html' : name);
    if (!file.startsWith(site + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, body) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
        'Content-Length': body.length, 'Cache-Control': 'no-store' });
      response.end(body);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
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
      const failed = await this.evaluate('window.gearyardFailed || ""');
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
    fs.writeFileSync(file, Buffer.from(shot.data, 'base64'));
    log('screenshot ' + file);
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

async function openGarage(page, url, name) {
  const started = Date.now();
  await page.send('Page.navigate', { url });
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

// A new tab held like a phone: 390x844 CSS pixels, touch on.
async function openTab(tools) {
  const { targetId } = await tools.send('Target.createTarget', { url: 'about:blank' });
  const { sessionId } = await tools.send('Target.attachToTarget', { targetId, flatten: true });
  const page = new Page(tools, sessionId);
  await page.send('Page.enable');
  await page.send('Runtime.enable');
  await page.send('Emulation.setDeviceMetricsOverride',
    { width: kPhone.width, height: kPhone.height, deviceScaleFactor: 1, mobile: true });
  await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  return page;
}

async function main() {
  for (const file of ['index.html', 'gearyard.js', 'gearyard.wasm', 'gearyard.data']) {
    if (!fs.existsSync(path.join(site, file))) throw new Error('no ' + file + ' in ' + site + ': run scripts/web --no-serve');
  }
  const server = await serve();
  const url = 'http://127.0.0.1:' + server.address().port + '/?lang=en&seed=1&ads=always';
  log('page ' + url);
  const { browser, profile, url: socketUrl } = await launch();
  let tools = null;
  try {
    tools = await DevTools.open(socketUrl);
    let page = await openTab(tools);
    const first = await openGarage(page, url, 'first load');
    await page.screenshot('1-garage.png');
    const before = yard(first.dumps.store);
    log('yard at the start ' + JSON.stringify(before));
    expect(Object.keys(before).length === 1 && before[0] === 1, 'a new save starts with one level-1 car in slot 0');

    // The quick-buy button, tapped with a finger where the game shows it; the tap is also the
    // gesture that lets the sound start.
    const soundState = 'Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"';
    log('sound before the first touch: ' + (await page.evaluate(soundState)));
    const buy = await page.centreOf(first.dumps.scene, 'Buttons/AddCar');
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
    log('first frame: ' + Math.round(first.firstFrame) + ' ms (first load), ' + Math.round(again.firstFrame) +
      ' ms (reload)');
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
    server.close();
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
