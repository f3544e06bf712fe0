// Runs the loops of numbers_bench.cpp on break_infinity.js, then prints both sets of figures
// side by side. Usage: node compare.js numbers_bench.json
'use strict';
const fs = require('fs');
const Decimal = require('break_infinity.js');

const COUNT = 1024;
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

const sink = new Array(COUNT);
function nsPerOp(body) {
  for (let r = 0; r < 200; ++r) for (let i = 0; i < COUNT; ++i) sink[i] = body(i);  // warm-up
  let ops = 0;
  const start = process.hrtime.bigint();
  let elapsed = 0n;
  while (elapsed < 500_000_000n) {
    for (let i = 0; i < COUNT; ++i) sink[i] = body(i);
    ops += COUNT;
    elapsed = process.hrtime.bigint() - start;
  }
  return Number(elapsed) / ops;
}

const branches = ['two-decimals', 'thousands-two-decimals', 'letters-KMBT', 'letters-a-zz'];
const js = {
  add: nsPerOp((i) => a[i].add(b[i])),
  subtract: nsPerOp((i) => a[i].sub(b[i])),
  multiply: nsPerOp((i) => a[i].mul(x[i])),
  divide: nsPerOp((i) => a[i].div(b[i])),
};
branches.forEach((name, k) => {
  js['display/' + name] = nsPerOp((i) => displaySets[k][i].toString());
});

const cpp = {};
for (const bm of JSON.parse(fs.readFileSync(process.argv[2], 'utf8')).benchmarks) {
  cpp[bm.name] = 1e9 / bm.items_per_second;
}

const f = (v) => (v === undefined ? '-' : v.toFixed(2)).padStart(9);
const r = (v) => (v === undefined ? '-' : v.toFixed(1) + 'x').padStart(9);
console.log('ns per operation; "ours/double" is a cost ratio, the "x faster" columns speed-ups');
console.log(
  'operation'.padEnd(30) + '     ours   double  ours/double' +
  ' snprintf  x faster  break_inf  x faster');
for (const op of ['add', 'subtract', 'multiply', 'divide', ...branches.map((n) => 'display/' + n)]) {
  const display = op.startsWith('display/');
  const ours = cpp[op + (display ? '/ToString' : '/AlphabeticNotation')];
  const dbl = display ? undefined : cpp[op + '/double'];
  const printf = display ? cpp[op + '/snprintf'] : undefined;
  console.log(
    op.padEnd(30) + f(ours) + f(dbl) + r(dbl && ours / dbl).padStart(13) + f(printf) +
    r(printf && printf / ours).padStart(10) + f(js[op]).padStart(11) + r(js[op] / ours).padStart(10));
}
