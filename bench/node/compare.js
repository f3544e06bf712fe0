// Runs the loops of numbers_bench.cpp on break_infinity.js, then prints both sets of figures
// side by side. Usage: node compare.js numbers_bench.json
//
// Each operation has its own timing loop (its own compiled function, the operation written in
// it), so the JIT sees one call site per loop, not one shared closure call for all of them.
// Each loop is warmed up for a second before it is timed, and timed in several samples; the
// figure is the median sample. The C++ figures are the medians of numbers_bench's repetitions.
'use strict';
const fs = require('fs');
const Decimal = require('break_infinity.js');

const COUNT = 1024;
const WARMUP_NS = 1_000_000_000n;
const SAMPLE_NS = 200_000_000n;
const SAMPLES = 7;

// Same operand formulas as numbers_bench.cpp.
const mantissa = (i) => 1 + ((i * 7919) % 9000) / 1000;
const exponent = (i) => (i * 37) % 60;
const a = [], b = [], x = [];
for (let i = 0; i < COUNT; ++i) {
  a.push(new Decimal(mantissa(i) * Math.pow(10, exponent(i))));
  b.push(new Decimal(mantissa(i * 13 + 5) * Math.pow(10, exponent(i) - (i % 7))));
  x.push(1.07 + (i % 10) / 100);
}
const displaySets = [
  (i) => ((i * 7919) % 99999) / 100 + 0.01,
  (i) => (((i * 7919) % 99000) / 100 + 10),
  (i) => mantissa(i) * Math.pow(10, 3 + (i % 13)),
  (i) => mantissa(i) * Math.pow(10, 15 + ((i * 37) % 285)),
].map((f) => Array.from({ length: COUNT }, (_, i) => new Decimal(f(i))));

// A fresh function per operation: `op` is the loop body's expression of i.
function timer(op) {
  return new Function('a', 'b', 'x', 'd', 'sink', `
    for (let i = 0; i < ${COUNT}; ++i) sink[i] = ${op};
  `);
}

function nsPerOp(op, d) {
  const loop = timer(op);
  const sink = new Array(COUNT);
  const run = (ns) => {
    let ops = 0;
    const start = process.hrtime.bigint();
    let elapsed = 0n;
    while (elapsed < ns) {
      loop(a, b, x, d, sink);
      ops += COUNT;
      elapsed = process.hrtime.bigint() - start;
    }
    return Number(elapsed) / ops;
  };
  run(WARMUP_NS);
  const samples = Array.from({ length: SAMPLES }, () => run(SAMPLE_NS)).sort((p, q) => p - q);
  return samples[SAMPLES >> 1];
}

// Display rows: two decimals where ours prints two decimals, three significant digits with an
// exponent where ours prints a letter name (as numbers_bench's snprintf rows).
const branches = [
  ['two-decimals', 'd[i].toFixed(2)', '%.2f'],
  ['thousands-two-decimals', 'd[i].toFixed(2)', '%.2f'],
  ['letters-KMBT', 'd[i].toExponential(2)', '%.2e'],
  ['letters-a-zz', 'd[i].toExponential(2)', '%.2e'],
];
const js = {
  add: nsPerOp('a[i].add(b[i])'),
  subtract: nsPerOp('a[i].sub(b[i])'),
  multiply: nsPerOp('a[i].mul(x[i])'),
  divide: nsPerOp('a[i].div(b[i])'),
};
branches.forEach(([name, op], k) => {
  js['display/' + name] = nsPerOp(op, displaySets[k]);
});

const cpp = {};
for (const bm of JSON.parse(fs.readFileSync(process.argv[2], 'utf8')).benchmarks) {
  if (bm.run_type === 'aggregate' && bm.aggregate_name !== 'median') continue;
  const name = bm.run_name || bm.name;
  cpp[name] = 1e9 / bm.items_per_second;
}

const f = (v) => (v === undefined ? '-' : v.toFixed(2)).padStart(9);
const r = (v) => (v === undefined ? '-' : v.toFixed(1) + 'x').padStart(9);
console.log('ns per operation, medians; "ours/double" is a cost ratio, "x faster" a speed-up');
console.log('display rows: snprintf and break_infinity.js print the same value in the form named');
console.log(
  'operation'.padEnd(30) + 'ours'.padStart(9) + 'double'.padStart(9) + 'ours/double'.padStart(13) +
  'baseline form'.padStart(24) + 'snprintf'.padStart(9) + 'x faster'.padStart(10) +
  'break_inf'.padStart(12) + 'x faster'.padStart(10));
const rows = ['add', 'subtract', 'multiply', 'divide'].map((op) => [op, undefined, undefined]);
branches.forEach(([name, op, format]) => rows.push(['display/' + name, format, op.slice(5)]));
for (const [op, format, jsForm] of rows) {
  const display = op.startsWith('display/');
  const ours = cpp[op + (display ? '/ToString' : '/AlphabeticNotation')];
  const dbl = display ? undefined : cpp[op + '/double'];
  const printf = display ? cpp[op + '/snprintf'] : undefined;
  console.log(
    op.padEnd(30) + f(ours) + f(dbl) + r(dbl && ours / dbl).padStart(13) +
    (display ? `${format} / ${jsForm}` : '').padStart(24) + f(printf) +
    r(printf && printf / ours).padStart(10) + f(js[op]).padStart(12) + r(js[op] / ours).padStart(10));
}
