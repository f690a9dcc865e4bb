// The browser build played in a real browser (Debian's Chromium, headless, drawing through SwiftShader), through
// real key and touch events: scripts/test-web serves build/web on 127.0.0.1 and runs this.
//
//   node play-in-browser.js URL SOLUTIONS-FOLDER [SCREENSHOT-FOLDER]
//
// A desktop-sized page walks the title, Story, the suit and the map into LEVEL 1, plays LEVEL 1's solution (the
// same file the headless runner plays) through the page's script hook, finds the finish and its record in the
// browser's IndexedDB, and after a reload finds LEVEL 2 open on the map. A phone-sized page with touch is walked
// into LEVEL 1 by taps, shows the handheld layout at the device pixel ratio, and a touch on its jump button jumps. The sign-in goes through the
// browser's fetch to a stand-in game server (tests/web/serve.py). Then the frame statistics of LEVEL 1 and LEVEL 33
// played through, Exit ends the game with a word from the page, and a browser without WebGL gets a clear message. Prints one line per check; exits 1 when any
// fails.

const fs = require('fs');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [url, solutions, shots] = process.argv.slice(2);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
let failures = 0;

function check(ok, what, detail) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail === undefined ? '' : ': ' + detail}`);
  if (!ok) failures++;
  return ok;
}

async function shot(page, name) {
  if (!shots) return;
  fs.mkdirSync(shots, {recursive: true});
  await page.screenshot({path: path.join(shots, name)});
}

async function launch(extra = []) {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    // Sound waits for the player's first key, click or touch, as in a browser on a desktop or phone.
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio',
           '--autoplay-policy=document-user-activation-required', ...extra],
  });
}

// Opens the page and waits until the game runs its first scene.
async function open(page, address) {
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => {
    if (process.env.WEB_TEST_VERBOSE) console.log('  page: ' + message.text());
  });
  await page.goto(address, {waitUntil: 'load'});
  await page.waitForFunction('window.leaplingReady || window.leaplingFailure', {timeout: 120000});
  const failure = await page.evaluate(() => window.leaplingFailure);
  if (failure) throw new Error('the page failed: ' + failure);
  await waitFor(page, () => report(page).then((r) => r.scene !== ''), 'the first scene', 30000);
  return errors;
}

const report = (page, ...objects) => page.evaluate((names) => Module.leapling.report(...names), objects);
const scene = async (page) => (await report(page)).scene;

async function waitFor(page, test, what, timeout = 20000) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    if (await test()) return true;
    await sleep(100);
  }
  throw new Error('timed out waiting for ' + what);
}

async function waitForScene(page, name) {
  await waitFor(page, async () => (await scene(page)) === name, 'scene ' + name).catch(async (error) => {
    await shot(page, 'failed-waiting-for-' + name + '.png');
    throw error;
  });
  await sleep(1500);  // the fade-in, so the next key reaches the scene's widgets
}

// Title (any key), main menu (Story has the focus), the suit selection (the first suit), onto the map.
async function walkToMap(page) {
  await waitForScene(page, 'MainMenu');
  await page.keyboard.press('Space');
  await sleep(800);
  await page.keyboard.press('Enter');
  await waitForScene(page, 'SkinSelection');
  await page.keyboard.press('Enter');
  await waitForScene(page, 'Map');
}

// The saved state as IndexedDB holds it: the file the game keeps, read back from the browser's store.
async function storedFile(page, file) {
  return page.evaluate((name) => new Promise((resolve, reject) => {
    const request = indexedDB.open('/libsdl');  // IDBFS names its database after the folder it keeps
    request.onerror = () => reject(new Error('IndexedDB cannot be opened'));
    request.onsuccess = () => {
      const get = request.result.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').get(name);
      get.onsuccess = () => resolve(get.result ? new TextDecoder().decode(get.result.contents) : null);
      get.onerror = () => reject(new Error('cannot read ' + name));
    };
  }), file);
}

async function waitForSaves(page) {
  await waitFor(page, () => page.evaluate(() => !Module.leapling.saves().running), 'the saved state to be written');
}

// Plays a solution through the page's hook from the first frame of the next scene (or of the active one loaded
// again), and waits for its end.
async function playSolution(page, level, reload) {
  // The headless check plays on past the script's last line with its keys still held, until the level's time is
  // up; here a frame time line ten seconds on keeps the script (and so its held keys) going as long.
  const script = fs.readFileSync(path.join(solutions, level + '.txt'), 'utf8');
  const frames = [...script.matchAll(/^@(\d+)/gm)].map((match) => Number(match[1]));
  const text = script + `\n@${Math.max(...frames) + 600} dt 0.016666666666666666\n`;
  const error = await page.evaluate((script, again) => Module.leapling.playScript(script, again), text, !!reload);
  if (error) throw new Error('the page refused the solution: ' + error);
  return waitFor(page, async () => !(await page.evaluate(() => Module.leapling.scriptPlaying())),
                 level + "'s solution to be played", 180000);
}

const prefsFile = '/libsdl/Leapling/Leapling/prefs.json';

async function desktop(browser) {
  const page = await browser.newPage();
  await page.setViewport({width: 1280, height: 720});
  const errors = await open(page, url);
  check((await report(page)).scene === 'MainMenu', 'the page opens on the title');
  await sleep(1500);
  await shot(page, 'title.png');
  // Emscripten's OpenAL (a global of the page) holds the game's audio context.
  const audio = () => page.evaluate(() => (typeof AL === 'object' && AL.currentCtx ? AL.currentCtx.audioCtx.state : 'none'));
  // Headless Chromium lets sound play at once; a browser on a desktop or phone holds it back until the first
  // gesture, as the suspended context here does.
  await page.evaluate(() => AL.currentCtx.audioCtx.suspend());
  await sleep(200);
  const audioBefore = await audio();
  await walkToMap(page);
  check(audioBefore === 'suspended' && (await audio()) === 'running', 'held-back sound starts with the first key',
        `${audioBefore} before, ${await audio()} after`);
  check(true, 'title, Story and the suit lead to the map by keys');
  // The solution starts on LEVEL 1's first frame, which Return on the map opens. Its end is not waited for: the
  // finish shows before the script's last frame (the reload below ends it).
  playSolution(page, 'Level1').catch(() => {});
  await page.keyboard.press('Enter');
  await waitForScene(page, 'Level1');
  check(true, 'Return on the map opens LEVEL 1');
  await sleep(2000);
  await shot(page, 'level1.png');
  const finished = await waitFor(page, async () => {
    const menu = (await report(page, 'FinishLevelMenu')).objects.FinishLevelMenu;
    return menu !== null && menu.active === true;
  }, 'the finish-level menu', 60000).catch(() => false);
  await sleep(2500);
  await shot(page, 'finish.png');
  check(finished, 'the finish-level menu shows after the solution');
  await waitForSaves(page);
  const stored = await storedFile(page, prefsFile);
  const values = stored ? JSON.parse(stored) : {};
  check(values['Level1 Passed'] === 1, 'IndexedDB holds "Level1 Passed" 1', values['Level1 Passed']);
  check(typeof values['RecordLevel1'] === 'number' && values['RecordLevel1'] > 0,
        'IndexedDB holds LEVEL 1\'s record', values['RecordLevel1']);
  const replay = await storedFile(page, '/libsdl/Leapling/Leapling/replays/Level1.replay');
  check(replay !== null && replay.includes('@0'), 'IndexedDB holds LEVEL 1\'s best run');

  await page.reload({waitUntil: 'load'});
  await page.waitForFunction('window.leaplingReady', {timeout: 120000});
  await walkToMap(page);
  await sleep(1500);  // a finished level opens its neighbours a second after the map shows
  // LEVEL 2 is the map point of scene Level21 (see src/map/LEVELS_INFO.cpp).
  const map = await report(page, 'Level21');
  const point = map.objects.Level21;
  const mapPoint = point && point.components.MapPoint;
  check(mapPoint && mapPoint.unlocked === true, 'after a reload the map shows LEVEL 2 open',
        mapPoint ? JSON.stringify(mapPoint.unlocked) : 'no Level21 point');
  await shot(page, 'map-after-reload.png');
  // The canvas follows the page's size.
  await page.setViewport({width: 1000, height: 700});
  await sleep(1000);
  const resized = await page.evaluate(() => [canvas.width, canvas.height, innerWidth, innerHeight]);
  check(resized[0] === resized[2] && resized[1] === resized[3], 'the canvas follows the page to a new size',
        `${resized[0]}x${resized[1]} for a ${resized[2]}x${resized[3]} page`);
  check(errors.length === 0, 'no errors on the page', errors.join('; '));
  await page.close();
}

// A phone-sized page with touch and a fresh saved state, walked by taps alone: the title, Story, the first suit,
// and LEVEL 1's Play on the map (where each sits on this 844x390 page, as fractions of it).
async function phone(browser) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.emulate({
    viewport: {width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true},
    userAgent: 'Mozilla/5.0 (Linux; Android 14; Phone) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120 Mobile',
  });
  await open(page, url);
  const tap = (x, y) => page.touchscreen.tap(x * 844, y * 390);
  await waitForScene(page, 'MainMenu');
  await tap(0.5, 0.5);  // the title: "PRESS ANY KEY"
  await sleep(800);
  await tap(0.5, 0.42);  // STORY
  await waitForScene(page, 'SkinSelection');
  await tap(0.212, 0.846);  // SUIT 1
  await waitForScene(page, 'Map');
  await shot(page, 'phone-map.png');
  await tap(0.587, 0.847);  // PLAY on LEVEL 1's panel
  await waitForScene(page, 'Level1');
  check(true, 'taps alone lead from the title through Story and the suit to LEVEL 1');
  const canvas = await page.evaluate(() => ({
    width: canvas.width, height: canvas.height,
    expected: [Math.round(innerWidth * devicePixelRatio), Math.round(innerHeight * devicePixelRatio)],
  }));
  check(canvas.width === canvas.expected[0] && canvas.height === canvas.expected[1],
        'the canvas fills the page at the device pixel ratio', `${canvas.width}x${canvas.height}, page ${canvas.expected.join('x')}`);
  const before = await report(page, 'TouchControls', 'Player');
  const controls = before.objects.TouchControls;
  check(controls !== null && controls.active === true, 'the phone page shows the handheld touch controls');
  await shot(page, 'phone-level1.png');
  // The jump button sits 40 px in from the right and bottom edges of the 1280x720 layout, 170 px across.
  const size = await page.evaluate(() => ({w: window.innerWidth, h: window.innerHeight}));
  const scale = Math.min(size.w / 1280, size.h / 720);
  const x = size.w - (40 + 85) * scale;
  const y = size.h - (40 + 85) * scale;
  const startY = before.objects.Player.position[1];
  await page.touchscreen.touchStart(x, y);
  let highest = startY;
  for (let i = 0; i < 10; i++) {
    await sleep(50);
    highest = Math.max(highest, (await report(page, 'Player')).objects.Player.position[1]);
  }
  await page.touchscreen.touchEnd();
  check(highest > startY + 0.5, 'a touch on the jump button jumps', `from y ${startY.toFixed(2)} up to ${highest.toFixed(2)}`);
  await context.close();
}

// Puts a file into the page's saved folder as the game writes one (beside, then renamed over), and waits until the
// folder is written out to IndexedDB, for the next load. (Written into IndexedDB behind the page's back, it would
// be undone by the page's own write-out when it is hidden.)
async function storeFile(page, file, text) {
  await page.evaluate((name, content) => {
    FS.writeFile(name + '.tmp', content);
    FS.rename(name + '.tmp', name);
  }, file, text);
  await waitForSaves(page);
}

// The sign-in through the browser's fetch against the stand-in game server: a session, a reply past the size cap,
// a reply later than the timeout; the server key goes out as basic authentication and never into the log.
async function signIn(browser) {
  const page = await browser.newPage();
  const lines = [];
  page.on('console', (message) => lines.push(message.text()));
  await open(page, url);
  const origin = new URL(url).origin;
  const key = 'web-test-key';
  const cases = [
    {name: 'ok', expect: 'Backend sign-in succeeded', what: 'a sign-in through fetch gets its session'},
    {name: 'big', expect: 'larger than 65536 bytes', what: 'a reply past the size cap fails'},
    {name: 'slow', expect: 'no reply within 1 s', what: 'a reply later than the timeout fails'},
  ];
  for (const test of cases) {
    const backend = {endpoint: `${origin}/${test.name}`, serverKey: key, timeoutSeconds: 1};
    await storeFile(page, '/libsdl/Leapling/Leapling/backend.json', JSON.stringify(backend));
    lines.length = 0;
    await page.reload({waitUntil: 'load'});
    await page.waitForFunction('window.leaplingReady', {timeout: 120000});
    // The window game's log goes to the console (the live game keeps no event list).
    const seen = await waitFor(page, async () => lines.some((line) => line.includes(test.expect)), test.expect, 15000)
        .catch(() => false);
    check(seen, test.what, seen ? undefined : lines.filter((line) => /sign-in|server|reply/.test(line)).join(' | '));
    check(!lines.some((line) => line.includes(key)), 'the server key stays out of the log (' + test.name + ')');
  }
  const sent = await (await fetch(origin + '/sign-ins')).json();
  const expected = 'Basic ' + Buffer.from(key + ':').toString('base64');
  check(sent.length >= cases.length && sent.every((request) => request.authorization === expected),
        'every sign-in sent the server key as basic authentication', JSON.stringify(sent.map((r) => r.authorization)));
  await storeFile(page, '/libsdl/Leapling/Leapling/backend.json', '{}');
  await page.close();
}

// The page's own frame statistics (as --stats prints them) over a level's solution, from a page opened on it.
async function frameStats(browser, level, title) {
  const page = await browser.newPage();
  await page.setViewport({width: 1280, height: 720});
  await open(page, url + '?scene=' + level);
  await sleep(1000);
  await playSolution(page, level, true);
  const stats = await page.evaluate(() => Module.leapling.frameStats());
  console.log(`frame statistics, ${title} (${level}) in headless Chromium (SwiftShader), 1280x720:\n${stats}`);
  await page.close();
}

// Exit on the main menu ends the game, and the page says so instead of standing still.
async function exitGame(browser) {
  const page = await browser.newPage();
  await page.setViewport({width: 1280, height: 720});
  await open(page, url);
  await waitForScene(page, 'MainMenu');
  await page.keyboard.press('Space');
  await sleep(800);
  for (let i = 0; i < 3; i++) {
    await page.keyboard.press('ArrowDown', {delay: 120});  // held over a few frames, as a finger does
    await sleep(300);
  }
  await page.keyboard.press('Enter');
  const ended = await waitFor(page, () => page.evaluate(() => window.leaplingEnded === true), 'the game to end', 10000)
      .catch(() => false);
  const shown = await page.evaluate(() => document.getElementById('message').textContent);
  check(ended && shown.includes('Reload the page'), 'Exit ends the game and the page says so', shown);
  await page.close();
}

// A browser without WebGL gets the page's message instead of the game.
async function withoutWebGl() {
  const browser = await launch(['--disable-webgl', '--disable-3d-apis']);
  try {
    const page = await browser.newPage();
    await page.goto(url, {waitUntil: 'load'});
    await page.waitForFunction('window.leaplingReady || window.leaplingFailure', {timeout: 60000});
    const failure = await page.evaluate(() => window.leaplingFailure || '');
    const shown = await page.evaluate(() => document.getElementById('message').textContent);
    check(failure.includes('WebGL') && shown === failure, 'without WebGL the page says the game needs it', shown);
  } finally {
    await browser.close();
  }
}

(async () => {
  const browser = await launch();
  try {
    await desktop(browser);
    await phone(browser);
    await signIn(browser);
    await exitGame(browser);
    if (!process.env.WEB_TEST_NO_STATS) {
      await frameStats(browser, 'Level1', 'LEVEL 1');
      await frameStats(browser, 'Level15', 'LEVEL 33');
    }
  } catch (error) {
    check(false, 'the browser test ran to its end', error.message);
  } finally {
    await browser.close();
  }
  await withoutWebGl().catch((error) => check(false, 'the page without WebGL', error.message));
  process.exit(failures === 0 ? 0 : 1);
})();
