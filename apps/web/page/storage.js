// The game's stored records by name (the save, the store's pending purchases, copies kept
// aside), all in one IndexedDB database; where there is none, in localStorage; where the
// browser blocks both, only in this page's memory.
//
// The game's side is synchronous, a database is not: every record is read into a copy here
// before the game starts, reads come from the copy, and each write changes the copy at once and
// is committed in its own transaction, in order, flushed to the disk before it completes
// ("strict": localStorage reaches the disk only tens of seconds later). Each write gets a
// number; the game asks whether a write of a record, or a later one of it, is on the disk.
//
// One page writes at a time (tabs.js holds the lock). Besides, the database keeps the number of
// the last write and the page that made it; a page writes only over its own writes or over the
// state it loaded, and otherwise reloads: it never writes over a newer game.
//
// A page that goes away (a reload, a closed tab) has its unfinished transactions aborted, the
// save it made while closing among them. So a closing page also leaves its unfinished writes in
// localStorage, which takes them at once, and the next page to load the game puts those the
// database lacks into it before reading it.
'use strict';

const foundryStorage = (() => {
  const kPrefix = 'undead-foundry/';
  const kDatabase = 'undead-foundry';
  const kLocalMeta = kPrefix + '.writer'; // localStorage: the meta record
  const kMovedSuffix = '.from-localStorage';
  const kClosingWrites = 'undead-foundry.closing-writes'; // localStorage: see leaveClosingWrites()
  const me = Math.random().toString(36).slice(2) + Date.now().toString(36);
  const copy = new Map(); // key -> text
  let kind = 'memory'; // 'IndexedDB' | 'localStorage' | 'memory'
  let db = null, local = null;
  let writable = false; // this page holds the game
  let loadedGeneration = 0; // the database's write number when this page loaded it
  let loadedWriter = ''; // and the page that made that write
  let written = 0; // the write number of this page's last write
  let stale = null; // why this page must not write any more
  let serial = 0; // the last write's number
  const onDisk = new Map(); // key -> the highest write number of it on the disk
  const failed = new Map(); // write number -> why it failed
  const unfinished = new Map(); // write number -> { generation, ops } of a database write
  let leftClosingWrites = false;
  const lateFailures = []; // failures the game has not been told of
  let inFlight = 0;
  let settledWaiters = [];
  const channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel('undead-foundry-storage') : null;

  function problem(e) {
    return e && e.name ? `${e.name}: ${e.message}` : String(e);
  }

  // window.indexedDB and window.localStorage throw where the browser blocks site storage.
  function api(name) {
    try {
      return window[name] || null;
    } catch (e) {
      console.warn(`storage: ${name} is blocked (${problem(e)})`);
      return null;
    }
  }

  const request = r => new Promise((resolve, reject) => {
    r.onsuccess = () => resolve(r.result);
    r.onerror = () => reject(r.error);
  });

  function openDatabase(idb) {
    const r = idb.open(kDatabase, 1);
    r.onupgradeneeded = () => {
      r.result.createObjectStore('records');
      r.result.createObjectStore('meta');
    };
    return request(r);
  }

  // Every record of the database into the copy, and the write number it is at.
  function loadDatabase() {
    const tx = db.transaction(['records', 'meta'], 'readonly');
    const records = tx.objectStore('records');
    return Promise.all([request(records.getAllKeys()), request(records.getAll()),
      request(tx.objectStore('meta').get('writer'))]).then(([keys, values, meta]) => {
      copy.clear();
      keys.forEach((k, i) => { if (values[i] && typeof values[i].text === 'string') copy.set(k, values[i].text); });
      loadedGeneration = written = meta ? meta.generation : 0;
      loadedWriter = meta ? meta.writer : '';
    });
  }

  function loadLocal() {
    copy.clear();
    for (let i = 0; i < local.length; ++i) {
      const k = local.key(i);
      if (k.startsWith(kPrefix) && k !== kLocalMeta) copy.set(k, local.getItem(k));
    }
    loadedGeneration = written = localMeta().generation;
  }

  function localMeta() {
    try {
      const m = JSON.parse(local.getItem(kLocalMeta));
      return m && typeof m.generation === 'number' ? m : { generation: 0, writer: '' };
    } catch (e) {
      return { generation: 0, writer: '' };
    }
  }

  // The writes a page left as it closed (leaveClosingWrites): undefined when there are none,
  // null when they cannot be read.
  function closingWrites(ls) {
    let left;
    try {
      const text = ls.getItem(kClosingWrites);
      if (text === null) return undefined;
      left = JSON.parse(text);
    } catch (e) {
      return null;
    }
    const op = o => o && typeof o.key === 'string' && (o.text === null || typeof o.text === 'string');
    const write = w => w && typeof w.generation === 'number' && Array.isArray(w.ops) && w.ops.every(op);
    const whole = left && typeof left.writer === 'string' && typeof left.base === 'string' &&
      Array.isArray(left.writes) && left.writes.length > 0 && left.writes.every(write);
    return whole ? left : null;
  }

  function dropClosingWrites(ls) {
    try {
      ls.removeItem(kClosingWrites);
    } catch (e) { /* found again, and done, by the next page */ }
  }

  // The writes a page left as it closed that the database lacks go into it, if it still holds
  // the game they were written over: that page's own earlier writes, or what it had loaded.
  function takeClosingWrites(ls) {
    const left = closingWrites(ls);
    if (left === undefined) return Promise.resolve();
    if (left === null) {
      console.warn('storage: the last writes of the page closed before cannot be read');
      return Promise.resolve(dropClosingWrites(ls));
    }
    const first = left.writes[0].generation, last = left.writes[left.writes.length - 1].generation;
    let taken = 0;
    return new Promise(resolve => {
      const tx = db.transaction(['records', 'meta'], 'readwrite', { durability: 'strict' });
      const meta = tx.objectStore('meta'), records = tx.objectStore('records');
      const at = meta.get('writer');
      at.onsuccess = () => {
        const m = at.result || { generation: 0, writer: '' };
        const over = m.writer === left.writer ? m.generation >= first - 1
          : m.generation === first - 1 && m.writer === left.base;
        if (!over || m.generation >= last) return;
        for (const w of left.writes.filter(w => w.generation > m.generation)) {
          for (const op of w.ops) {
            if (op.text === null) records.delete(op.key);
            else records.put({ text: op.text, generation: w.generation }, op.key);
          }
          ++taken;
        }
        meta.put({ generation: last, writer: left.writer }, 'writer');
      };
      tx.oncomplete = () => {
        dropClosingWrites(ls);
        if (taken) console.log(`storage: put ${taken} writes of the page closed before into the database`);
        if (taken && channel) channel.postMessage({ writer: left.writer, generation: last });
        resolve();
      };
      tx.onabort = () => {
        console.warn(`storage: the last writes of the page closed before are lost (${problem(tx.error)})`);
        resolve();
      };
    });
  }

  // Saves of the builds that kept the game in localStorage move into the database, once. A
  // record the database already holds stays; the localStorage one is kept beside it.
  function moveFromLocalStorage(ls) {
    let keys, ops;
    try {
      keys = Object.keys(ls).filter(k => k.startsWith(kPrefix) && k !== kLocalMeta);
      ops = keys.map(k => ({ key: copy.has(k) ? k + kMovedSuffix : k, text: ls.getItem(k) }));
    } catch (e) {
      console.warn(`storage: localStorage cannot be read (${problem(e)}); nothing moved`);
      return Promise.resolve();
    }
    if (keys.length === 0) return Promise.resolve();
    for (const op of ops) copy.set(op.key, op.text);
    const n = commit(ops);
    return settled().then(() => {
      if (failed.has(n)) return console.warn(`storage: the localStorage save stays where it is: ${failed.get(n)}`);
      for (const k of keys) ls.removeItem(k);
      ls.removeItem(kLocalMeta); // a build without IndexedDB may have left its write number
      console.log(`storage: moved ${keys.length} records from localStorage to IndexedDB`);
    });
  }

  // Reads everything stored (again: a page that takes the game over reads what the last one
  // left). Resolves once the copy is whole; the page may write from then on.
  async function load() {
    const idb = api('indexedDB'), ls = api('localStorage');
    stale = null;
    if (idb) {
      try {
        if (!db) {
          db = await openDatabase(idb);
          // A later build changing the database's shape waits for this page to let it go.
          db.onversionchange = () => {
            db.close();
            stale = 'a newer build of the game opened its storage';
            console.warn(`storage: ${stale}; this page saves no more`);
          };
        }
        kind = 'IndexedDB';
        if (ls) await takeClosingWrites(ls).catch(e => console.warn(`storage: ${problem(e)}`));
        await loadDatabase();
        writable = true;
        if (ls) await moveFromLocalStorage(ls);
        return;
      } catch (e) {
        console.warn(`storage: IndexedDB cannot be used (${problem(e)})`);
        db = null;
      }
    }
    if (ls) {
      try {
        local = ls;
        kind = 'localStorage';
        loadLocal();
        writable = true;
        return;
      } catch (e) {
        console.warn(`storage: localStorage cannot be used (${problem(e)})`);
        local = null;
      }
    }
    kind = 'memory';
    copy.clear();
    writable = true;
    console.warn('storage: this browser blocks saving; the game is kept in this page only');
  }

  // ---------------------------------------------------------------- writes

  function finished(n, keys, error) {
    if (error) {
      failed.set(n, error);
      lateFailures.push({ keys, error });
      console.warn(`storage: write ${n} (${keys.join(', ')}) failed: ${error}`);
    } else {
      for (const k of keys) onDisk.set(k, Math.max(onDisk.get(k) || 0, n));
    }
    unfinished.delete(n);
    if (leftClosingWrites && unfinished.size === 0) forgetClosingWrites();
    if (--inFlight === 0) {
      const waiters = settledWaiters;
      settledWaiters = [];
      waiters.forEach(w => w());
    }
  }

  // Another page wrote since this one loaded: its game is older. It stops writing and loads
  // the newer game.
  function olderThanStored(why) {
    if (stale) return;
    stale = why;
    console.warn(`storage: ${why}; this page loads it again`);
    setTimeout(() => location.reload(), 0);
  }

  // One transaction: records set (text) or removed (text null), the write number bumped.
  function commit(ops) {
    const n = ++serial;
    const keys = ops.map(o => o.key);
    ++inFlight;
    if (!db) {
      finished(n, keys, null); // localStorage and memory: written already
      return n;
    }
    let tx;
    try {
      tx = db.transaction(['records', 'meta'], 'readwrite', { durability: 'strict' });
    } catch (e) {
      finished(n, keys, problem(e));
      return n;
    }
    // A page being closed (pagehide) runs no more script once it returns: its last save is
    // committed at once, without waiting for the check below (this page holds the lock, and
    // no other page's write has been heard of: see write()), and left in localStorage too.
    let error = null;
    const generation = ++written;
    const meta = tx.objectStore('meta'), records = tx.objectStore('records');
    unfinished.set(n, { generation, ops });
    if (closing) leaveClosingWrites();
    if (!closing) {
      const check = meta.get('writer');
      check.onsuccess = () => {
        const m = check.result || { generation: 0, writer: '' };
        if (m.writer !== me && m.generation !== loadedGeneration) {
          error = 'a newer game was saved by another page';
          tx.abort();
          olderThanStored(error);
        }
      };
    }
    try {
      for (const op of ops) {
        if (op.text === null) records.delete(op.key);
        else records.put({ text: op.text, generation }, op.key);
      }
      meta.put({ generation, writer: me }, 'writer');
      if (closing && tx.commit) tx.commit();
    } catch (e) {
      error = problem(e);
      tx.abort();
    }
    tx.oncomplete = () => {
      finished(n, keys, null);
      if (channel) channel.postMessage({ writer: me, generation });
    };
    tx.onabort = () => finished(n, keys, error || problem(tx.error) || 'the transaction was aborted');
    return n;
  }

  // Every unfinished database write, into localStorage (one record: a later write of a key
  // makes the earlier ones of it needless), for the next page to load them if this one goes
  // before they complete. The page they were written over: this one, or the one it loaded.
  function leaveClosingWrites() {
    const ls = api('localStorage');
    if (!ls) return;
    const writes = [...unfinished.values()].sort((a, b) => a.generation - b.generation);
    const keysLater = new Set();
    const kept = [];
    for (const w of writes.reverse()) {
      kept.unshift({ generation: w.generation, ops: w.ops.filter(op => !keysLater.has(op.key)) });
      for (const op of w.ops) keysLater.add(op.key);
    }
    const base = kept[0].generation - 1 === loadedGeneration ? loadedWriter : me;
    try {
      ls.setItem(kClosingWrites, JSON.stringify({ writer: me, base, writes: kept }));
      leftClosingWrites = true;
    } catch (e) {
      console.warn(`storage: the closing writes cannot be kept in localStorage (${problem(e)})`);
    }
  }

  function forgetClosingWrites() {
    leftClosingWrites = false;
    const ls = api('localStorage');
    if (ls) dropClosingWrites(ls);
  }

  // localStorage writes at once, checking the write number first; null or why not.
  function writeLocal(ops) {
    const m = localMeta();
    if (m.writer !== me && m.generation !== loadedGeneration) {
      olderThanStored('a newer game was saved by another page');
      return 'a newer game was saved by another page';
    }
    try {
      for (const op of ops) {
        if (op.text === null) local.removeItem(op.key);
        else local.setItem(op.key, op.text);
      }
      for (const op of ops)
        if (op.text !== null && local.getItem(op.key) !== op.text) return 'the stored save did not read back';
      local.setItem(kLocalMeta, JSON.stringify({ generation: m.generation + 1, writer: me }));
      return null;
    } catch (e) {
      return problem(e);
    }
  }

  // Applies ops to the copy and the store; null when accepted, else why not (nothing changed).
  function write(ops) {
    if (!writable) return 'the game is open in another tab';
    if (stale) return stale;
    if (local) {
      const error = writeLocal(ops);
      if (error) return error;
    }
    for (const op of ops) {
      if (op.text === null) copy.delete(op.key);
      else copy.set(op.key, op.text);
    }
    commit(ops);
    return null;
  }

  let closing = false;
  window.addEventListener('pagehide', () => { closing = true; });
  window.addEventListener('pageshow', () => { closing = false; });

  if (channel) channel.onmessage = e => {
    // A write this page loaded already (the last one of the page it took the game from) is no news.
    if (writable && e.data && e.data.writer !== me && e.data.generation > loadedGeneration)
      olderThanStored('a newer game was saved by another page');
  };

  // ---------------------------------------------------------------- the game's calls

  function get(key) {
    return copy.has(key) ? { value: copy.get(key) } : { missing: true };
  }

  function set(key, text) {
    return write([{ key, text }]);
  }

  function move(from, to) {
    if (!copy.has(from)) return 'nothing is stored there';
    return write([{ key: to, text: copy.get(from) }, { key: from, text: null }]);
  }

  function copyTo(from, to) {
    if (!copy.has(from)) return 'nothing is stored there';
    return write([{ key: to, text: copy.get(from) }]);
  }

  function remove(key) {
    if (!copy.has(key)) return null;
    return write([{ key, text: null }]);
  }

  function list(prefix) {
    return [...copy.keys()].filter(k => k.startsWith(prefix)).sort();
  }

  // 'disk' when write n of key, or a later one, is on the disk; 'failed' when n failed and no
  // later write of key reached the disk; 'pending' otherwise. Memory is all there is without
  // storage: its writes count as done.
  function state(key, n) {
    if ((onDisk.get(key) || 0) >= n) return 'disk';
    return failed.has(n) ? 'failed' : 'pending';
  }

  // The oldest failure of a write of key the game has not heard of, once; or null.
  function takeFailure(key) {
    const i = lateFailures.findIndex(f => f.keys.includes(key));
    return i < 0 ? null : lateFailures.splice(i, 1)[0].error;
  }

  // Resolves once every write so far has completed or failed.
  function settled() {
    return inFlight === 0 ? Promise.resolve() : new Promise(r => settledWaiters.push(r));
  }

  // This page gives the game to another: no more writes.
  function stopWriting() {
    writable = false;
  }

  function persist() {
    if (kind !== 'IndexedDB' || !navigator.storage || !navigator.storage.persist) return;
    navigator.storage.persisted()
      .then(already => already || navigator.storage.persist())
      .then(granted => console.log(`storage: ${granted ? 'persistent' : 'may be cleared by the browser'}`))
      .catch(() => {});
  }

  return {
    load, get, set, move, copy: copyTo, remove, list, state, takeFailure, settled, stopWriting, persist,
    kind: () => kind, blocked: () => kind === 'memory', lastWrite: () => serial,
    failures: () => lateFailures.length,
  };
})();
