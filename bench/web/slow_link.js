// A slow phone link in front of a local server: a TCP relay on 127.0.0.1 that delays each
// direction by half the round trip and lets bytes through no faster than the link's rate,
// one queue per direction shared by every connection (as one radio link is). It counts the
// bytes it carries, so a benchmark sees everything the browser moved, its workers' too.
'use strict';
const net = require('net');

// A direction of the link: pieces leave in order, each after the ones before it went out,
// and arrive in that order (one queue, one timer: timers alone may fire out of order).
function direction(bitsPerSecond, delayMs) {
  let free = 0; // when the link has sent everything queued so far (ms, performance clock)
  const queue = [];
  let timer = null;
  const link = { bytes: 0 };
  const run = () => {
    timer = null;
    while (queue.length && queue[0].due <= performance.now()) queue.shift().deliver();
    if (queue.length) timer = setTimeout(run, Math.max(1, queue[0].due - performance.now()));
  };
  link.send = (piece, deliver) => {
    const now = performance.now();
    free = Math.max(now, free) + piece.length * 8000 / bitsPerSecond;
    link.bytes += piece.length;
    queue.push({ due: free + delayMs, deliver });
    if (!timer) timer = setTimeout(run, Math.max(1, queue[0].due - now));
  };
  return link;
}

// Splits a chunk into pieces so that connections share the link finely.
function* pieces(chunk, size = 8192) {
  for (let at = 0; at < chunk.length; at += size) yield chunk.subarray(at, at + size);
}

// Relays 127.0.0.1:port to target (a port on 127.0.0.1); resolves to
// { url, down, up, close } where down.bytes / up.bytes count what crossed.
function slowLink(targetPort, { downMbps = 1.6, upMbps = 0.75, rttMs = 150 } = {}) {
  const down = direction(downMbps * 1e6, rttMs / 2), up = direction(upMbps * 1e6, rttMs / 2);
  const sockets = new Set();
  const relay = net.createServer({ allowHalfOpen: true }, client => {
    const server = net.connect({ port: targetPort, host: '127.0.0.1', allowHalfOpen: true });
    sockets.add(client).add(server);
    // The handshake costs a round trip before the first byte can go up.
    const opened = performance.now() + rttMs;
    // Each side's end reaches the other once what it sent before is through the link.
    const forward = (from, to, link, notBefore) => {
      let pending = 0, ended = false;
      const finish = () => { if (ended && pending === 0 && !to.destroyed) to.end(); };
      from.on('data', chunk => {
        for (const piece of pieces(Buffer.from(chunk))) {
          ++pending;
          const send = () => link.send(piece, () => {
            --pending;
            if (!to.destroyed) to.write(piece);
            finish();
          });
          const wait = notBefore - performance.now();
          if (wait > 0) setTimeout(send, wait); else send();
        }
      });
      from.on('end', () => { ended = true; finish(); });
    };
    forward(client, server, up, opened);
    forward(server, client, down, 0);
    const broken = () => { client.destroy(); server.destroy(); };
    client.on('error', broken);
    server.on('error', broken);
    client.on('close', () => sockets.delete(client));
    server.on('close', () => sockets.delete(server));
  });
  return new Promise(resolve => relay.listen(0, '127.0.0.1', () => resolve({
    url: `http://127.0.0.1:${relay.address().port}/`,
    down, up,
    close: () => new Promise(done => { for (const s of sockets) s.destroy(); relay.close(done); }),
  })));
}

module.exports = { slowLink };
