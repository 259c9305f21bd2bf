// Turns the built page (ui/dist) into a C++ source file that holds every file as bytes,
// so that the executables serve the page from memory.
import { readdirSync, readFileSync, writeFileSync, statSync, mkdirSync } from 'node:fs';
import { join, relative, extname, dirname } from 'node:path';

const [distDir, outFile] = process.argv.slice(2);
if (!distDir || !outFile) {
  console.error('usage: node embed-page.mjs DIST_DIR OUT.cpp');
  process.exit(2);
}

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
  '.woff2': 'font/woff2',
  '.woff': 'font/woff',
  '.txt': 'text/plain; charset=utf-8',
  '.map': 'application/json',
};

function walk(dir) {
  return readdirSync(dir).flatMap((name) => {
    const full = join(dir, name);
    return statSync(full).isDirectory() ? walk(full) : [full];
  });
}

const files = walk(distDir)
  .filter((f) => !f.endsWith('.map') && relative(distDir, f) !== 'projects.json')
  .sort();
let out = '// Generated from the built page. Do not edit.\n#include "shell/page_files.h"\n\nnamespace zelvaro {\nnamespace {\n';
const entries = [];
files.forEach((file, i) => {
  const bytes = readFileSync(file);
  const rows = [];
  for (let k = 0; k < bytes.length; k += 32) rows.push(Array.from(bytes.subarray(k, k + 32)).join(','));
  out += `alignas(16) const unsigned char f${i}[] = {${rows.join(',\n') || '0'}};\n`;
  const path = relative(distDir, file).split('\\').join('/');
  const type = types[extname(file).toLowerCase()] ?? 'application/octet-stream';
  entries.push(`  {${JSON.stringify(path)}, ${JSON.stringify(type)}, {reinterpret_cast<const char*>(f${i}), ${bytes.length}}},`);
});
out += `const PageFile files[] = {\n${entries.join('\n')}\n};\n}  // namespace\n\n`;
out += 'std::span<const PageFile> embedded_page_files() { return files; }\n\n}  // namespace zelvaro\n';
mkdirSync(dirname(outFile), { recursive: true });
writeFileSync(outFile, out);
