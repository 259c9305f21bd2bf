import { test } from 'node:test';
import assert from 'node:assert/strict';
import { request } from 'node:http';
import { sandbox, startServe, waitFor } from './support.mjs';
import { readFileSync, existsSync } from 'node:fs';
import { join } from 'node:path';

// A raw HTTP request, so that the Host header can be anything.
function send(url, { method = 'GET', path = '/', headers = {}, body } = {}) {
  return new Promise((ok, fail) => {
    const req = request({ host: url.hostname, port: url.port, method, path, headers, setHost: false }, (res) => {
      let data = '';
      res.setEncoding('utf8');
      res.on('data', (d) => (data += d));
      res.on('end', () => ok({ status: res.statusCode, headers: res.headers, body: data }));
    });
    req.on('error', fail);
    if (body) req.write(body);
    req.end();
  });
}

test('serve: secret, Host check, cookie, deep addresses and commands', async () => {
  const box = sandbox();
  const { child, address } = startServe(box);
  try {
    const url = await address;
    assert.equal(url.hostname, '127.0.0.1');
    const key = url.searchParams.get('key');
    assert.match(key, /^[0-9a-f]{48}$/);
    const host = `127.0.0.1:${url.port}`;

    assert.equal((await send(url, { headers: { Host: host } })).status, 403, 'no secret');
    assert.equal((await send(url, { headers: { Host: host, Cookie: 'zelvaro_key=wrong' } })).status, 403);
    assert.equal((await send(url, { path: `/?key=${key}`, headers: { Host: `evil.example:${url.port}` } })).status, 403);
    assert.equal((await send(url, { path: `/?key=${key}`, headers: { Host: `localhost:${url.port}` } })).status, 403);

    const first = await send(url, { path: `/loyihalar?key=${key}`, headers: { Host: host } });
    assert.equal(first.status, 303);
    assert.equal(first.headers.location, '/loyihalar');
    const cookie = first.headers['set-cookie'][0];
    assert.match(cookie, /HttpOnly/);
    assert.match(cookie, /SameSite=Strict/);
    const jar = cookie.split(';')[0];

    const page = await send(url, { path: '/loyihalar', headers: { Host: host, Cookie: jar } });
    assert.equal(page.status, 200);
    assert.match(page.headers['content-type'], /text\/html/);
    const bridgeAt = page.body.indexOf('__ZELVARO__');
    assert.ok(bridgeAt > 0 && bridgeAt < page.body.indexOf('</head>'), 'bridge ahead of the page scripts');

    const call = (body) =>
      send(url, { method: 'POST', path: '/__zelvaro/invoke', headers: { Host: host, Cookie: jar, 'content-type': 'application/json' }, body });
    const answer = JSON.parse((await call(JSON.stringify({ command: 'debug_log_path', args: {} }))).body);
    assert.deepEqual(answer, { ok: true, value: join(box.appData, 'scan-debug.log') });
    assert.deepEqual(JSON.parse((await call('{nope')).body).ok, false);
    assert.deepEqual(JSON.parse((await call(JSON.stringify({ command: 'nope' }))).body), { ok: false, error: "noma'lum buyruq: nope" });
    const noCookie = await send(url, { method: 'POST', path: '/__zelvaro/invoke', headers: { Host: host }, body: '{}' });
    assert.equal(noCookie.status, 403);

    // The whole host runs: its start-up lines are in the log.
    await waitFor(() => existsSync(join(box.appData, 'scan-debug.log')) &&
      readFileSync(join(box.appData, 'scan-debug.log'), 'utf8').includes('ILOVA ISHGA TUSHDI'), { what: 'start-up lines' });
  } finally {
    child.kill();
    box.cleanup();
  }
});
