// A new game on a phone: the intro, the main scene, the tutorial played with real touches
// at its pointer up to the first fabricator's release, the income rising, and a reload that
// keeps it all; and the whole tutorial played by doing what each of its hints says.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const s = require('./support');

let server, browser;
test.before(async () => { server = await s.serve(); browser = await s.launch(); });
test.after(async () => { await browser.close(); await server.close(); });

s.eachPhone(test, 'a new game plays its tutorial by touch to the first release, and a reload keeps it', async phone => {
  const { context, page, log } = await s.phonePage(browser, phone);
  try {
    await page.goto(server.url);
    await s.ready(page);
    await s.inScene(page, 'StartScene', 10);
    await page.waitForTimeout(1500);
    await s.shot(page, `${phone.name}-start.png`);
    await s.inScene(page, 'MainScene', 60);
    await page.waitForTimeout(1000);
    await s.shot(page, `${phone.name}-tutorial.png`);

    // Tap the pointer wherever the tutorial shows it, until Fabricator 1 is released.
    let taps = 0;
    const end = Date.now() + 150_000;
    for (;;) {
      const st = await page.evaluate(() => foundry.state().game);
      if (st.fabricator1 >= 1) break;
      assert.ok(Date.now() < end, `no release after ${taps} taps (phase ${st.tutorialPhase})`);
      const r = await page.evaluate(() => foundry.rect('GUI/#7/#0'));
      if (r && r.x >= 0 && r.y >= 0 && r.x < phone.viewport.width && r.y < phone.viewport.height) {
        await page.touchscreen.tap(r.x, r.y);
        ++taps;
        if (taps === 2) await s.shot(page, `${phone.name}-deliveryman.png`);
        await page.waitForTimeout(600);
      } else {
        await page.waitForTimeout(200);
      }
    }
    await s.shot(page, `${phone.name}-released.png`);

    const before = await page.evaluate(() => foundry.state().game.incomeText);
    await s.until(page, 'the income shown rises', b => foundry.state().game.incomeText !== b, 90, before);
    const phase = await page.evaluate(() => foundry.state().game.tutorialPhase);

    await page.reload();
    await s.ready(page);
    await s.inScene(page, 'MainScene', 60);
    const after = await page.evaluate(() => foundry.state().game);
    assert.ok(after.fabricator1 >= 1, 'the released fabricator is kept');
    assert.ok(after.tutorialPhase >= phase - 1, `tutorial phase ${after.tutorialPhase} after ${phase}`);
    assert.ok(!log.some(l => l.startsWith('pageerror')), log.join('\n'));
  } finally {
    await context.close();
  }
});

// What each hint asks a new player to tap (null: nothing, the game moves on by itself). A
// hint missing here fails the test, so a new or reworded hint has to say what it asks for.
const hand = 'the hand';  // whichever frame of the blinking hand is drawn
const hintAsks = {
  'Tap the gate to hire the deliveryman': 'Deliveryman Gate',
  'The deliveryman brings the first parts...': null,
  'Tap Fabricator 1 to start it': 'Fabricators/Fabricator 1',
  'Your first walker is on its way to the end...': null,
  'Walkers earn brains. Tap the gate again': 'Deliveryman Gate',
  'Tap the hand to buy: he brings more parts': hand,
  'Tap the hand again': hand,
  'Tap the hand to close this screen': hand,
  'Tap Fabricator 1 to open it': 'Fabricators/Fabricator 1',
  'Tap the hand to buy: each level earns more': hand,
  'Well done! Tap the hand to go on': hand,
  'Tap Research': 'GUI/#1/#8/#1',
  'Tap the hand to start Research 1': hand,
  'It takes time: tap the hand to speed it up': hand,
  'Here are 60 skulls: tap Skip to finish it now': 'GUI/#1/#9/#3/#1/#2',
};

const shapes = [
  { name: '360x640', viewport: { width: 360, height: 640 }, deviceScaleFactor: 2 },
  { name: '390x844', viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 },
  { name: '412x915', viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625 },
  { name: '768x1024', viewport: { width: 768, height: 1024 }, deviceScaleFactor: 2 },
  // A phone held sideways (844x390) is asked to turn upright and plays nothing beneath the
  // cover (turn.test.js); the native hint test still plays its layout.
];

// A new player who does exactly what each hint says, with a real touch on the middle of
// what it names, moves the tutorial on every time, to its end.
test('doing what each hint says plays the whole tutorial', { concurrency: true }, async t => {
  await Promise.all(shapes.map(shape => t.test(shape.name, async () => {
    const { context, page, log } = await s.phonePage(browser, shape);
    try {
      await s.openWithSave(page, server.url, null);
      await s.until(page, 'phase 0', () => foundry.state().game.tutorialPhase === 0, 30);
      let played = 0;
      for (;;) {
        const phase = await page.evaluate(() => foundry.state().game.tutorialPhase);
        if (phase >= 29) break;
        await page.waitForTimeout(300);  // the frame after the step is drawn
        const text = await page.evaluate(() => foundry.object('GUI/Tutorial Hint').text);
        assert.ok(text in hintAsks, `phase ${phase}: no action known for "${text}"`);
        const asked = hintAsks[text];
        let where = 'waiting';
        if (asked) {
          const r = await page.evaluate(([p, h]) => (p === h
            ? foundry.rect('GUI/#7/#0/#0') || foundry.rect('GUI/#7/#0/#1') : foundry.rect(p)), [asked, hand]);
          assert.ok(r, `phase ${phase} "${text}": ${asked} is not drawn`);
          const { width, height } = shape.viewport;
          assert.ok(r.x >= 0 && r.y >= 0 && r.x < width && r.y < height,
            `phase ${phase} "${text}": ${asked} at ${r.x},${r.y} is off the screen`);
          await page.touchscreen.tap(r.x, r.y);
          where = `on ${asked} at ${Math.round(r.x)},${Math.round(r.y)}`;
        }
        // Entering phase 28 pays for the speed-up and ends the tutorial at once.
        const next = phase + 1 === 28 ? 29 : phase + 1;
        await s.until(page, `phase ${phase} "${text}": the tap ${where} moves it on`,
          p => foundry.state().game.tutorialPhase !== p, asked ? 5 : 90, phase);
        assert.strictEqual(await page.evaluate(() => foundry.state().game.tutorialPhase), next,
          `phase ${phase} "${text}"`);
        ++played;
        if (phase === 12) await s.shot(page, `${shape.name}-hints-12-closed.png`);
      }
      assert.strictEqual(played, 28);
      assert.ok(!log.some(l => l.startsWith('pageerror')), log.join('\n'));
    } finally {
      await context.close();
    }
  })));
});
