// One game per browser: the page that holds the Web Lock plays and saves; any other page of the
// site shows "The game is open in another tab" over a still picture, saves nothing and runs no
// frame. A tap there takes the game over: the playing page is asked (BroadcastChannel) to save
// and stop, and lets the lock go once its last write is on the disk; the new page then reads
// the records afresh and plays. A page that played before reloads to take over, so that it
// starts from the newest game, not its own older one.
'use strict';

const foundryTabs = (() => {
  const kLock = 'undead-foundry-game';
  const kTakeOver = 'undead-foundry/take-over'; // sessionStorage: this tab reloaded to take over
  // A page that does not answer (frozen in the background, already saved when it was hidden)
  // has its lock taken after this long.
  const kStealAfterMs = 5000;
  const kRetryAfterMs = 300;
  const channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel('undead-foundry-tabs') : null;
  let release = null; // lets the held lock go
  let holding = false;
  let started = false; // the game module was let run on this page
  let taking = false;
  let allowGame = null;
  let noLocks = false;

  function cover(shown) {
    document.getElementById('elsewhere').hidden = !shown;
    if (shown) document.getElementById('suspended').hidden = true;
  }

  function rememberTakeOver(on) {
    try {
      if (on) sessionStorage.setItem(kTakeOver, '1');
      else sessionStorage.removeItem(kTakeOver);
    } catch (e) { /* storage blocked: the tap is asked for again */ }
  }

  function askedToTakeOver() {
    try {
      return sessionStorage.getItem(kTakeOver) === '1';
    } catch (e) {
      return false;
    }
  }

  // The lock is ours: read what the last page left, then play.
  function got() {
    holding = true;
    taking = false;
    rememberTakeOver(false);
    foundryStorage.load().then(() => {
      if (!holding) return foundryStorage.stopWriting(); // given up while loading
      cover(false);
      started = true;
      allowGame();
    });
    return new Promise(r => { release = r; });
  }

  // The lock went to another page without us letting it go (or the browser refuses locks
  // here: then the game runs as where there are none).
  function lost(e) {
    if (e && e.name !== 'AbortError') return withoutLocks(e);
    if (!holding) return;
    console.warn('tabs: another page took the game');
    foundryStorage.stopWriting(); // the other page may have read the records already
    stop();
  }

  function withoutLocks(e) {
    if (started || holding) return;
    if (e) console.warn(`tabs: no lock (${e.name}: ${e.message}); each page checks the save it writes over`);
    noLocks = true;
    foundryStorage.load().then(() => { cover(false); started = true; allowGame(); });
  }

  // Saves (while still allowed to) and stops; nothing is written after this. A module not
  // running yet asks plays() when it starts.
  function stop() {
    holding = false;
    if (started && typeof Module !== 'undefined' && Module.calledRun) Module._web_elsewhere();
    foundryStorage.stopWriting();
    cover(true);
  }

  function giveUp() {
    if (!holding) return;
    const letGo = release;
    release = null;
    stop();
    foundryStorage.settled().then(() => letGo && letGo());
  }

  function takeOver() {
    if (holding || taking) return;
    if (started) {
      rememberTakeOver(true);
      location.reload();
      return;
    }
    taking = true;
    if (channel) channel.postMessage({ type: 'yield' });
    const waiting = new AbortController();
    let granted = false;
    const grant = () => {
      if (granted) return undefined;
      granted = true;
      clearTimeout(steal);
      return got();
    };
    const steal = setTimeout(() => {
      waiting.abort();
      console.warn('tabs: the other page does not answer; taking the game');
      navigator.locks.request(kLock, { steal: true }, grant).catch(lost);
    }, kStealAfterMs);
    navigator.locks.request(kLock, { signal: waiting.signal }, grant).catch(lost);
  }

  // Resolves when this page may run the game (at once where the browser has no Web Locks).
  function start() {
    return new Promise(resolve => {
      allowGame = resolve;
      document.getElementById('elsewhere').addEventListener('click', takeOver);
      if (!navigator.locks) return withoutLocks(null);
      if (channel) channel.onmessage = e => { if (e.data && e.data.type === 'yield') giveUp(); };
      tryLock(true);
    });
  }

  // A page reloaded may start before its old self has let the lock go: asked twice.
  function tryLock(again) {
    navigator.locks.request(kLock, { ifAvailable: true }, lock => {
      if (lock) return got();
      if (again && !askedToTakeOver()) {
        setTimeout(() => tryLock(false), kRetryAfterMs);
        return undefined;
      }
      cover(true);
      if (askedToTakeOver()) takeOver();
      return undefined;
    }).catch(lost);
  }

  // Whether this page plays the game (the module asks when it starts).
  return { start, plays: () => holding || noLocks };
})();
