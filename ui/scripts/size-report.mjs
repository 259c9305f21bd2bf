// Prints the gzip size of the built JavaScript and CSS, the figure the page budget is kept against.
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

const BUDGET = 200 * 1024;
const dir = join(import.meta.dirname, '..', 'dist', 'assets');
let raw = 0;
let gz = 0;
for (const name of readdirSync(dir)) {
  if (!/\.(js|css)$/.test(name)) continue;
  const data = readFileSync(join(dir, name));
  raw += data.length;
  gz += gzipSync(data, { level: 9 }).length;
}
const kb = (n) => (n / 1024).toFixed(1);
console.log(`page JS+CSS: ${kb(raw)} kB, ${kb(gz)} kB gzip (budget ${kb(BUDGET)} kB gzip)`);
if (gz > BUDGET) {
  console.error('page JS+CSS over budget');
  process.exit(1);
}
