// The page played in a real browser: Debian's Chromium, headless, driven by
// playwright-core. A phone-sized page (360x640 CSS pixels at a device pixel
// ratio of 2, so the canvas is 720x1280) with a touch screen: the consent
// dialog answered with a tap, a sign-in from Scores with a name typed on the
// phone's keyboard, Start tapped, a finger
// held and slid to steer, the run left to end, the tally checked, then the
// page reloaded and the coins checked against what was saved, the run's score
// on the board after signing in again, and a tap skipping the intro clip. A
// seeded headless session in the page (five minutes of the pilot, game overs
// and continues included) must print the same summary as the native game
// (WAKELINE_NATIVE_SUMMARY).
// Screenshots of each step go to SCREENS; figures (the first frame's time, the
// frames' intervals and costs) are printed as "figure:" lines, not checked:
// they depend on the machine. The clock's pacing is pinned by
// tests/platform/web.
//
//   node browser-test.js URL SCREENS [STEP...]
// With STEP names (phone, low, intro, desktop, headless), only those run.
'use strict';
const path = require('path');
const { chromium } = require('playwright-core');

const [url, screens, ...only] = process.argv.slice(2);
const VIEW = { width: 360, height: 640 };
// Where the widgets are, as fractions of the canvas (the layout scales with it).
const SAVE_CHOICES = [0.5, 0.9];
const START = [0.5, 0.445];
const SCORES = [0.5, 0.71];
const LOG_IN_OK = [0.667, 0.697];
const SIGN_IN = [0.683, 0.614];
const NAME_FIELD = [0.5, 0.448];
const SCORES_BACK = [0.5, 0.846];
const RUN_SECONDS = 300;

let failures = 0;
function check(ok, what) {
  console.log((ok ? 'ok: ' : 'FAILED: ') + what);
  if (!ok) failures++;
}

async function status(page) { return page.evaluate(() => Module.wakelineStatus()); }

async function waitFor(page, what, test, seconds) {
  const until = Date.now() + seconds * 1000;
  for (;;) {
    const s = await status(page).catch(() => null);
    if (s && test(s)) return s;
    if (Date.now() > until) throw new Error('timed out waiting for ' + what + ': ' + JSON.stringify(s));
    await page.waitForTimeout(100);
  }
}

async function open(context, address) {
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', e => problems.push(e.message));
  page.on('console', m => {
    if (m.type() === 'error' || m.text().startsWith('wakeline:')) problems.push(m.text());
  });
  const loaded = Date.now();
  await page.goto(address);
  await page.waitForFunction(() => window.Module && Module.firstFrameMs, null, { timeout: WAIT_SECONDS * 1000 });
  const firstFrame = await page.evaluate(() => Module.firstFrameMs);
  return { page, problems, firstFrame, loaded };
}

// The waits count the game's frames: on a slow machine (software WebGL on two
// cores) the page may draw only a few a second. The times are only the
// outer limits.
const WAIT_SECONDS = 90;

// Waits for `frames` more of the game's frames.
async function frames(page, frames) {
  const s = await status(page);
  return waitFor(page, frames + ' frames', t => t.frames >= s.frames + frames, WAIT_SECONDS);
}

// Waits for the dialog `name` on top ('' for none), then for it to settle
// (its opening animation).
async function dialog(page, name) {
  await waitFor(page, name ? 'the dialog "' + name + '"' : 'no dialog', s => s.dialog === name, WAIT_SECONDS);
  return frames(page, 20);
}

// Taps until `test` holds for the game's status (`what` names it), as a
// player taps again when a button did not answer (the menu takes taps only
// once it has come in). `press` presses a point given as fractions of the
// canvas: a tap by default.
async function tapUntil(page, where, what, test, press = w => page.touchscreen.tap(...at(w))) {
  for (let tries = 1; ; tries++) {
    const before = await status(page);
    await press(where);
    const after = await waitFor(page, what, s => test(s) || s.frames >= before.frames + 45, WAIT_SECONDS);
    if (test(after)) return frames(page, 20);
    if (tries === 5) throw new Error(what + ' did not come: ' + JSON.stringify(after));
  }
}

// Taps until the dialog `name` opens.
function tapFor(page, where, name, press) {
  return tapUntil(page, where, 'the dialog "' + name + '"', s => s.dialog === name, press);
}

function at(fraction) { return [VIEW.width * fraction[0], VIEW.height * fraction[1]]; }

async function shot(page, name) {
  const file = path.join(screens, 'web-' + name + '.png');
  await page.screenshot({ path: file });
  console.log('screenshot: ' + file);
}

async function headlessSummary(browser) {
  const page = await browser.newPage();
  let summary = null;
  page.on('console', m => { if (m.text().startsWith('summary:')) summary = m.text(); });
  await page.goto(url + '?headless&autoplay&seed=1&seconds=300');
  const until = Date.now() + 120000;
  while (!summary && Date.now() < until) await page.waitForTimeout(200);
  await page.close();
  return summary;
}

// A phone of `gib` GiB of memory, in portrait unless `view` says otherwise.
async function phone(browser, gib, view = VIEW) {
  const c = await browser.newContext({ viewport: view, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
  await c.addInitScript(`Object.defineProperty(navigator, 'deviceMemory', { get: () => ${gib} })`);
  return c;
}

const steps = {
  // A phone's visits: consent, sign-in, a run, the tally, a reload.
  phone: async browser => {
    const context = await phone(browser, 4);
    await context.addInitScript(() => {
      const persist = StorageManager.prototype.persist;
      StorageManager.prototype.persist = function () { window.persistAsked = true; return persist.call(this); };
    });
    // First visit: nothing saved yet, so the consent dialog comes first.
    let { page, problems, firstFrame } = await open(context, url);
    // Times are figures to read, not checks: they depend on the machine.
    console.log('figure: first_frame_ms=' + firstFrame.toFixed(0));
    // What the first visit downloaded, as served (compressed where the server compressed it).
    const served = await page.evaluate(() => performance.getEntriesByType('navigation')
      .concat(performance.getEntriesByType('resource')).reduce((n, e) => n + e.transferSize, 0));
    console.log('figure: first_load_bytes=' + served);
    const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    check(canvas[0] === 720 && canvas[1] === 1280, 'the canvas has the device pixel ratio: ' + canvas.join('x'));
    // The quality as the menu comes: a slow machine's frames lower it later on.
    const first = await waitFor(page, 'the menu', s => s.scenes.includes('Menu'), WAIT_SECONDS);
    await dialog(page, 'consent');
    await shot(page, '1-consent');
    // The default quality follows the memory the browser tells.
    check(first.memoryMb === 4096 && first.quality === 1,
          'a phone of 4 GiB starts at the medium quality: ' + first.memoryMb + ' MiB, level ' + first.quality);
    await page.touchscreen.tap(...at(SAVE_CHOICES));
    await dialog(page, '');
    await shot(page, '2-menu');
    // Scores asks to sign in first. The name dialog offers a plain name (not
    // the runtime's made-up user); a tap on the field brings up the phone's
    // keyboard, Backspace erases the offer and the keyboard types a name as a
    // phone's does, with input events and no key codes.
    await tapFor(page, SCORES, 'Not logged in');
    await tapFor(page, LOG_IN_OK, 'sign-in');
    check((await status(page)).signInName === 'Player', 'the name dialog offers a plain name: ' +
          (await status(page)).signInName);
    await page.touchscreen.tap(...at(NAME_FIELD));
    check(await page.evaluate(() => document.activeElement && document.activeElement.id === 'typing'),
          'a tap on the name field focuses the text field a phone\'s keyboard types into');
    for (let erased = 0; erased < 'Player'.length; erased++) {
      await page.keyboard.press('Backspace');
      await frames(page, 2);
    }
    await page.keyboard.insertText('Ann-Lee');
    const typed = await waitFor(page, 'the typed name', s => s.signInName === 'Ann-Lee', WAIT_SECONDS);
    check(typed.signInName === 'Ann-Lee', 'the phone\'s keyboard typed the name: ' + typed.signInName);
    await frames(page, 2);
    await shot(page, '2-sign-in');
    await page.touchscreen.tap(...at(SIGN_IN));
    const signedIn = await waitFor(page, 'the sign-in', s => s.player !== '', WAIT_SECONDS);
    check(signedIn.player === 'Ann-Lee', 'the typed name signs in: ' + signedIn.player);
    check(await page.evaluate(() => document.activeElement === null || document.activeElement.id !== 'typing'),
          'the keyboard goes away with the dialog');
    await dialog(page, '');
    await page.touchscreen.tap(...at(START));
    await waitFor(page, 'the run to start', s => s.runs === 1, WAIT_SECONDS);
    await frames(page, 45);

    // A finger held and slid from side to side steers the boat.
    const cdp = await context.newCDPSession(page);
    const touch = (type, x, y) =>
      cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
    const [cx, cy] = at([0.5, 0.75]);
    await touch('touchStart', cx, cy);
    for (let i = 0; i <= 30; i++) {
      await touch('touchMove', cx + 100 * Math.sin(i / 5), cy);
      await page.waitForTimeout(100);
    }
    await shot(page, '3-steering');
    await touch('touchEnd');
    const pacing = await status(page);
    console.log('figure: interval_median_ms=' + pacing.intervalMedianMs + ' interval_p95_ms=' + pacing.intervalP95Ms +
                ' frame_median_ms=' + pacing.frameMedianMs + ' frame_p95_ms=' + pacing.frameP95Ms);

    const over = await waitFor(page, 'the run to end', s => s.gameovers === 1, RUN_SECONDS);
    check(!over.scenes.includes('Menu'), 'the tally shows over the game, not the menu');
    // The tally counts the coins in, then the save is stored in the browser.
    let coins = -1;
    for (let same = 0; same < 3;) {
      const now = (await frames(page, 20)).coins;
      same = now === coins ? same + 1 : 0;
      coins = now;
    }
    // The tally's own animation (the trophy, the distance and score counting) takes a few seconds more.
    await frames(page, 150);
    await shot(page, '4-tally');
    check(coins > 0, 'the run earned coins: ' + coins);
    const score = (await status(page)).bestScore;
    await page.waitForFunction(() => (Module.savesStored || 0) > 0, null, { timeout: WAIT_SECONDS * 1000 });
    check(problems.length === 0, 'no errors on the page' + (problems.length ? ': ' + problems.join(' | ') : ''));

    // A second tab finds the saves in use and says so, without starting the
    // game; taking over stops the first tab, which stores what it has, and
    // the second plays on the same coins. The first, stopped, stores nothing.
    const other = await context.newPage();
    await other.goto(url);
    const told = await other.waitForSelector('#play-here', { state: 'visible', timeout: WAIT_SECONDS * 1000 })
      .then(() => true, () => false);
    check(told && await other.evaluate(() => !window.FS), 'a second tab says the game is open elsewhere and waits');
    if (told) {
      await other.click('#play-here');
      await other.waitForFunction(() => window.Module && Module.firstFrameMs, null, { timeout: WAIT_SECONDS * 1000 });
      const stoppedAt = await status(page);
      const taken = await waitFor(other, 'the menu in the second tab', s => s.scenes.includes('Menu'), WAIT_SECONDS);
      check(taken.coins === coins, 'the tab that took over has the coins: ' + taken.coins + ' of ' + coins);
      check(await page.isVisible('#play-here'), 'the first tab says it is played elsewhere now');
      // A save the stopped tab still makes is never copied to the browser's storage.
      const storedBefore = await page.evaluate(() => Module.savesStored);
      await page.evaluate(() => { FS.writeFile('/save/prefs.json', '{}'); Module.wakelineSaved(); });
      await frames(other, 30);
      check((await status(page)).frames <= stoppedAt.frames + 1, 'the first tab\'s game stopped');
      check(await page.evaluate(() => Module.savesStored) === storedBefore, 'the stopped tab stores nothing over the saves');
    }
    await other.close();
    await page.close();

    // Second visit: the coins and the consent answer came back from IndexedDB.
    ({ page, problems } = await open(context, url));
    await waitFor(page, 'the menu', s => s.scenes.includes('Menu'), WAIT_SECONDS);
    const back = await dialog(page, '');
    await shot(page, '5-reloaded');
    check(back.coins === coins, 'the coins survived the reload: ' + back.coins + ' of ' + coins);
    // The run's score went to the leaderboards' database, which came back too.
    const saves = await page.evaluate(() => FS.readdir('/save'));
    check(saves.includes('leaderboards.db') && !saves.some(n => n.endsWith('-wal') || n.endsWith('-shm')),
          'the leaderboards\' database came back, with no log beside it: ' + saves.join(' '));
    // Signing in again takes the remembered name, without the dialog; then the board shows the run.
    await tapFor(page, SCORES, 'Not logged in');
    await page.touchscreen.tap(...at(LOG_IN_OK));
    const again = await waitFor(page, 'the sign-in', s => s.player !== '', WAIT_SECONDS);
    check(again.player === 'Ann-Lee', 'the remembered player signs in again: ' + again.player);
    await dialog(page, '');
    const board = await tapFor(page, SCORES, 'leaderboards');
    await shot(page, '6-scores');
    check(score > 0 && board.boardBest === score, 'the board shows the run\'s score, ' + score + ': ' + board.boardBest);
    await page.touchscreen.tap(...at(SCORES_BACK));
    await dialog(page, '');

    // The page sent to the background pauses the game, and back again goes on.
    const setHidden = hidden => page.evaluate(h => {
      Object.defineProperty(document, 'hidden', { value: h, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    const hiddenAt = await status(page);
    await page.waitForTimeout(500);
    const hiddenLater = await status(page);
    check(hiddenAt.paused && hiddenLater.frames === hiddenAt.frames, 'a hidden page pauses the game and steps no frames');
    await setHidden(false);
    const shown = await waitFor(page, 'the game to play on', s => !s.paused && s.frames > hiddenLater.frames, WAIT_SECONDS)
      .catch(e => ({ paused: true, frames: -1, error: e.message }));
    check(!shown.paused && shown.frames > hiddenLater.frames, 'the page shown again plays on');
    check(problems.length === 0, 'no errors after the reload' + (problems.length ? ': ' + problems.join(' | ') : ''));

    // Offline: the service worker kept the game's files, so a visit without
    // a network opens the game and plays, with the saves.
    check(await page.evaluate(() => window.persistAsked === true), 'the page asks the browser to keep the saves');
    await page.waitForFunction(() => navigator.serviceWorker.controller, null, { timeout: WAIT_SECONDS * 1000 })
      .catch(() => {});
    await page.close();
    await context.setOffline(true);
    const offline = await open(context, url).catch(e => ({ error: e.message }));
    if (offline.error) {
      check(false, 'the game opens offline: ' + offline.error);
    } else {
      const played = await waitFor(offline.page, 'the menu offline', s => s.scenes.includes('Menu'), WAIT_SECONDS);
      await frames(offline.page, 30);
      check(played.coins === coins, 'the game opens offline, with the saves: ' + played.coins + ' coins');
      await offline.page.close();
    }
    await context.setOffline(false);
    await context.close();
  },

  // A phone of little memory, held sideways: it starts at the low quality,
  // and two fingers beside the game zoom the page as on any other page.
  low: async browser => {
    const small = await phone(browser, 2, { width: VIEW.height, height: VIEW.width });
    const low = await open(small, url);
    const lowStatus = await waitFor(low.page, 'the menu', s => s.scenes.includes('Menu'), WAIT_SECONDS);
    check(lowStatus.memoryMb === 2048 && lowStatus.quality === 0,
          'a phone of 2 GiB starts at the low quality: ' + lowStatus.memoryMb + ' MiB, level ' + lowStatus.quality);
    // The low quality draws fewer pixels than the screen has: 1.5 a CSS pixel, not 2.
    const drawn = await low.page.evaluate(() => [Module.canvas.height, Module.canvas.getBoundingClientRect().height]);
    check(drawn[0] === Math.round(drawn[1] * 1.5), 'the low quality draws 1.5 pixels a CSS pixel: ' + drawn.join(' for '));
    const cdp = await small.newCDPSession(low.page);
    // Headless Chromium pinches only as a touchpad does; it minds the page's
    // zoom limits all the same.
    await cdp.send('Input.synthesizePinchGesture', { x: 40, y: VIEW.width / 2, scaleFactor: 2, gestureSourceType: 'mouse' });
    const zoom = await low.page.evaluate(() => window.visualViewport.scale);
    check(zoom > 1.5, 'a pinch zooms the page: scale ' + zoom);
    await small.close();
  },

  // `?intro` plays the intro clip first, as the desktop does; a tap skips it.
  intro: async browser => {
    const fresh = await phone(browser, 4);
    const intro = await open(fresh, url + '?intro');
    const playing = await waitFor(intro.page, 'the intro', s => s.scenes.includes('Intro') && s.frames > 10, WAIT_SECONDS);
    await waitFor(intro.page, 'the intro to play on', s => s.frames >= playing.frames + 20, WAIT_SECONDS);
    await shot(intro.page, '7-intro');
    const tapped = await status(intro.page);
    await intro.page.touchscreen.tap(...at([0.5, 0.5]));
    // The clip runs 5.8 s, 173 of the game's frames: a menu within 60 came from the tap.
    const skipped = await waitFor(intro.page, 'the menu after the tap', s => s.scenes.includes('Menu'), WAIT_SECONDS);
    check(skipped.frames - tapped.frames < 60, 'a tap skips the intro clip: the menu ' +
          (skipped.frames - tapped.frames) + ' frames after it');
    check(intro.problems.length === 0, 'no errors with the intro' + (intro.problems.length ? ': ' + intro.problems.join(' | ') : ''));
    await fresh.close();
  },

  // A desktop window wider than the game: the canvas stands in the middle,
  // with the page's background either side. The mouse clicks and steers.
  desktop: async browser => {
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    const { page, problems } = await open(context, url);
    const [left, top, width, height] = await page.evaluate(() => {
      const r = Module.canvas.getBoundingClientRect();
      return [r.left, r.top, r.width, r.height];
    });
    const on = f => [left + width * f[0], top + height * f[1]];
    const click = f => page.mouse.click(...on(f));
    await waitFor(page, 'the menu', s => s.scenes.includes('Menu'), WAIT_SECONDS);
    await dialog(page, 'consent');
    const answered = await tapFor(page, SAVE_CHOICES, '', click).catch(e => ({ dialog: e.message }));
    check(answered.dialog === '', 'a click answers the consent dialog: ' + answered.dialog);
    const run = await tapUntil(page, START, 'the run', s => s.runs === 1, click).catch(e => ({ runs: e.message }));
    check(run.runs === 1, 'a click on Start starts a run: ' + run.runs);
    if (run.runs === 1) {
      await frames(page, 25);
      // The boat follows the held button: right of the middle, then left of it.
      const steer = async f => {
        await page.mouse.move(...on(f), { steps: 4 });
        return (await frames(page, 40)).boatX;
      };
      await page.mouse.move(...on([0.5, 0.75]));
      await page.mouse.down();
      const right = await steer([0.8, 0.75]);
      const leftX = await steer([0.2, 0.75]);
      await page.mouse.up();
      await shot(page, 'desktop');
      check(right > 0.5 && leftX < -0.5, 'the held mouse steers to its side: right ' + right + ', left ' + leftX);
    }

    // The browser keeps its own keys (reload, the address, the tools, moving
    // the focus on); the game takes its keys only while the canvas has the
    // focus, which a click gives it.
    check(await page.evaluate(() => document.activeElement === Module.canvas), 'a click gives the canvas the focus');
    const taken = (code, key, more) => page.evaluate(([code, key, more]) => {
      const e = new KeyboardEvent('keydown', Object.assign({ code, key, bubbles: true, cancelable: true }, more));
      const kept = !document.activeElement.dispatchEvent(e);
      document.activeElement.dispatchEvent(new KeyboardEvent('keyup', Object.assign({ code, key, bubbles: true }, more)));
      return kept;
    }, [code, key, more]);
    for (const [code, key, more, game] of [['F5', 'F5', {}, false], ['KeyR', 'r', { ctrlKey: true }, false],
                                            ['KeyL', 'l', { ctrlKey: true }, false], ['F12', 'F12', {}, false],
                                            ['Tab', 'Tab', {}, false], ['ArrowLeft', 'ArrowLeft', {}, true],
                                            ['Space', ' ', {}, true]]) {
      const name = (more.ctrlKey ? 'Ctrl+' : '') + code;
      check(await taken(code, key, more) === game, name + (game ? ' is the game\'s' : ' is left to the browser'));
    }
    await page.evaluate(() => document.activeElement.blur());
    check(!await taken('ArrowLeft', 'ArrowLeft', {}), 'the game\'s keys are the page\'s when the canvas has no focus');
    check(problems.length === 0, 'no errors on the desktop' + (problems.length ? ': ' + problems.join(' | ') : ''));
    await context.close();
  },

  // A seeded headless session: the same summary as the native game's.
  headless: async browser => {
    const summary = await headlessSummary(browser);
    const strip = s => (s || '').replace(/ ms_per_frame=\S+/, '');
    console.log('browser ' + summary);
    if (process.env.WAKELINE_NATIVE_SUMMARY) {
      console.log('native  ' + process.env.WAKELINE_NATIVE_SUMMARY);
      check(strip(summary) === strip(process.env.WAKELINE_NATIVE_SUMMARY),
            'the seeded headless session gives the same summary in the browser as natively');
    } else {
      check(summary !== null, 'the seeded headless session prints its summary');
    }
  },
};

(async () => {
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
  try {
    for (const [name, step] of Object.entries(steps)) {
      if (only.length && !only.includes(name)) continue;
      // A step that fails tells why, and the others still run.
      await step(browser).catch(e => {
        console.log('FAILED: ' + name + ': ' + e.message);
        failures++;
      });
    }
  } finally {
    await browser.close();
  }
  process.exit(failures ? 1 : 0);
})();
