#!/usr/bin/env node
// Generates a realistic, deterministic demo workspace of N repositories:
//   node scripts/demo-workspace.mjs --out DIR [--count N] [--seed S] [--now ISO-TIME]
// Every stack the scanner knows, histories over 60 days (some older), tags, extra branches,
// dirty trees, branches ahead of and behind their upstream, a group folder, plain folders
// and folders that the scanner must leave out. Same arguments, same workspace.
// Each repository costs three git processes (init, fast-import, reset).

import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const DAY = 86400;

function rng(seed) {
  let s = seed >>> 0 || 1;
  return () => {
    s ^= s << 13; s >>>= 0;
    s ^= s >>> 17;
    s ^= s << 5; s >>>= 0;
    return s / 4294967296;
  };
}

const ADJ = ['tez', 'yashil', 'aqlli', 'kichik', 'katta', 'oltin', 'ochiq', 'yangi', 'sokin', 'uchqur',
  'moviy', 'qizil', 'oq', 'zamonaviy', 'shirin', 'baland'];
const NOUN = ['bozor', 'kutubxona', 'dokon', 'taksi', 'maktab', 'klinika', 'oshxona', 'sayohat', 'kassa',
  'ombor', 'jurnal', 'kalendar', 'chat', 'pochta', 'xarita', 'hisob'];
const AUTHORS = [
  ['Aziz Karimov', 'aziz@example.uz'],
  ['Dilnoza Rahimova', 'dilnoza@example.uz'],
  ['Bekzod Tursunov', 'bekzod@example.uz'],
];
// the first author also committed from another address; .mailmap joins them
const ALIAS = ['aziz karimov', 'aziz.k@old-mail.uz'];

export const DEMO_STACKS = ['flutter', 'expo', 'bot', 'nextjs', 'web', 'node-backend', 'python-backend',
  'dotnet', 'go', 'rust', 'php', 'python', 'node', 'docker'];

const MIT = `MIT License

Copyright (c) 2025 Demo

Permission is hereby granted, free of charge, to any person obtaining a copy
of this software and associated documentation files (the "Software"), to deal
in the Software without restriction.
`;
const APACHE = `                                 Apache License
                           Version 2.0, January 2004
                        http://www.apache.org/licenses/
`;

function pkgJson(name, version, deps, devDeps = {}, extra = {}) {
  return `${JSON.stringify({ name, version, private: true, ...extra, dependencies: deps, devDependencies: devDeps }, null, 2)}\n`;
}

function src(lines, todo) {
  const body = [];
  for (let i = 0; i < lines; i++) body.push(`  const v${i} = compute(${i}); // step ${i}`);
  if (todo) body.splice(1, 0, '  // TODO: xatolarni to\'g\'ri qayta ishlash');
  return body.join('\n');
}

/** Files of one stack; `r` is the random source, `o` the options of the repository. */
function stackFiles(stack, name, r, o) {
  const f = {};
  const n = 5 + Math.floor(r() * 25);
  const js = (fn) => `export function ${fn}() {\n${src(n, o.todo)}\n  return ${n};\n}\n`;
  switch (stack) {
    case 'flutter':
      f['pubspec.yaml'] = `name: ${name.replace(/-/g, '_')}\ndescription: Demo ilova\nversion: ${o.version}+${3 + Math.floor(r() * 20)}\n\nenvironment:\n  sdk: '>=3.0.0 <4.0.0'\n\ndependencies:\n  flutter:\n    sdk: flutter\n  provider: ^6.0.5\n  http: ^1.1.0\n  shared_preferences: ^2.2.0\n\ndev_dependencies:\n  flutter_test:\n    sdk: flutter\n  flutter_lints: ^3.0.0\n\nflutter:\n  uses-material-design: true\n`;
      f['lib/main.dart'] = `import 'package:flutter/material.dart';\n\nvoid main() {\n  runApp(const App());\n}\n${'// ui\n'.repeat(n)}`;
      f['lib/src/home.dart'] = `class Home {\n${src(n, o.todo)}\n}\n`;
      if (o.tests) f['test/widget_test.dart'] = "void main() {\n  test('ok', () {});\n}\n";
      if (o.deploy === 'play') {
        f['android/app/build.gradle'] = `android {\n    defaultConfig {\n        applicationId "uz.demo.${name.replace(/-/g, '')}"\n    }\n    signingConfigs {\n        release {\n            storeFile file(keystoreProperties['storeFile'])\n        }\n    }\n    buildTypes {\n        release {\n            signingConfig signingConfigs.release\n        }\n    }\n}\n`;
        f['android/key.properties'] = 'storeFile=upload.jks\n';
      }
      break;
    case 'expo':
      f['package.json'] = pkgJson(name, o.version, { expo: '~51.0.0', react: '18.2.0', 'react-native': '0.74.0', 'expo-router': '~3.5.0' }, { jest: '^29.0.0' });
      f['app.json'] = `{"expo": {"name": "${name}"}}\n`;
      f['App.tsx'] = `import React from 'react';\n${js('App')}`;
      if (o.tests) f['__tests__/App.test.tsx'] = "test('ok', () => {});\n";
      break;
    case 'bot':
      if (r() < 0.5) {
        f['package.json'] = pkgJson(name, o.version, { telegraf: '^4.15.0', dotenv: '^16.0.0' });
        f['src/bot.js'] = js('startBot');
        if (o.tests) f['src/bot.test.js'] = "test('ok', () => {});\n";
      } else {
        f['requirements.txt'] = 'aiogram==3.4.1\npython-dotenv==1.0.0\n# izoh\nhttpx>=0.25\n';
        f['bot/main.py'] = `import asyncio\n\n${'x = 1\n'.repeat(n)}# TODO: webhook\n`;
        if (o.tests) f['tests/test_bot.py'] = 'def test_ok():\n    assert True\n';
      }
      break;
    case 'nextjs':
      f['package.json'] = pkgJson(name, o.version, { next: '14.2.0', react: '18.3.0', 'react-dom': '18.3.0' }, { typescript: '^5.4.0', '@types/react': '^18.0.0' }, { homepage: `https://${name}.example.uz` });
      f['next.config.mjs'] = 'export default {};\n';
      f['app/page.tsx'] = js('Page');
      f['app/layout.tsx'] = js('Layout');
      if (o.tests) f['app/page.test.tsx'] = "test('ok', () => {});\n";
      if (o.deploy === 'web') f['vercel.json'] = '{}\n';
      break;
    case 'web':
      f['package.json'] = pkgJson(name, o.version, { react: '18.3.0', 'react-dom': '18.3.0' }, { vite: '^5.2.0', vitest: '^1.5.0' });
      f['index.html'] = '<!doctype html>\n<html>\n<body>\n<div id="root"></div>\n</body>\n</html>\n';
      f['src/App.tsx'] = js('App');
      f['src/main.tsx'] = js('main');
      f['src/styles.css'] = 'body {\n  margin: 0;\n}\n';
      f['package-lock.json'] = `${JSON.stringify({ lockfileVersion: 3, packages: {} }, null, 2)}\n`;
      if (o.tests) f['src/App.test.tsx'] = "test('ok', () => {});\n";
      if (o.deploy === 'web') f.CNAME = `${name}.example.uz\n`;
      break;
    case 'node-backend':
      f['package.json'] = pkgJson(name, o.version, { express: '^4.19.0', pg: '^8.11.0', zod: '^3.23.0' }, { nodemon: '^3.0.0' });
      f['src/server.js'] = js('server');
      f['src/routes/users.js'] = js('users');
      f.Dockerfile = 'FROM node:20-alpine\nCOPY . .\nCMD ["node", "src/server.js"]\n';
      if (o.tests) f['src/server.test.js'] = "test('ok', () => {});\n";
      if (o.deploy === 'server') f['docker-compose.prod.yml'] = 'services:\n  api:\n    build: .\n';
      break;
    case 'python-backend':
      f['requirements.txt'] = 'fastapi==0.110.0\nuvicorn[standard]==0.29.0\nsqlalchemy>=2.0\n';
      f['app/main.py'] = `from fastapi import FastAPI\n\napp = FastAPI()\n${'y = 2\n'.repeat(n)}`;
      if (o.tests) f['tests/test_main.py'] = 'def test_ok():\n    assert True\n';
      if (o.deploy === 'server') f['deploy/api.service'] = '[Unit]\nDescription=API\n[Service]\nExecStart=/usr/bin/uvicorn app.main:app\n';
      break;
    case 'dotnet':
      f['Api/Api.csproj'] = `<Project Sdk="Microsoft.NET.Sdk.Web">\n  <PropertyGroup>\n    <Version>${o.version}</Version>\n  </PropertyGroup>\n  <ItemGroup>\n    <PackageReference Include="Serilog" Version="3.1.1" />\n    <PackageReference Include="Dapper" Version="2.1.0" />\n  </ItemGroup>\n</Project>\n`;
      f['Api/Program.cs'] = `var app = WebApplication.Create();\n${'// endpoint\n'.repeat(n)}app.Run();\n`;
      if (o.tests) f['Api.Tests/ProgramTests.cs'] = 'public class ProgramTests {}\n';
      break;
    case 'go':
      f['go.mod'] = `module example.uz/${name}\n\ngo 1.22\n\nrequire (\n\tgithub.com/go-chi/chi/v5 v5.0.12\n\tgithub.com/jackc/pgx/v5 v5.5.5\n\tgolang.org/x/text v0.14.0 // indirect\n)\n`;
      f['main.go'] = `package main\n\nfunc main() {\n${'\tprintln("ok")\n'.repeat(n)}}\n`;
      if (o.tests) f['main_test.go'] = 'package main\n\nimport "testing"\n\nfunc TestOk(t *testing.T) {}\n';
      break;
    case 'rust':
      f['Cargo.toml'] = `[package]\nname = "${name}"\nversion = "${o.version}"\nedition = "2021"\nlicense = "MIT OR Apache-2.0"\n\n[dependencies]\nserde = { version = "1", features = ["derive"] }\ntokio = "1"\n\n[dev-dependencies]\ninsta = "1"\n`;
      f['src/main.rs'] = `fn main() {\n${'    println!("ok");\n'.repeat(n)}}\n`;
      if (o.tests) f['tests/integration.rs'] = '#[test]\nfn ok() {}\n';
      break;
    case 'php':
      f['composer.json'] = `${JSON.stringify({ name: `demo/${name}`, require: { php: '>=8.1', 'guzzlehttp/guzzle': '^7.8', 'monolog/monolog': '^3.0' }, 'require-dev': { 'phpunit/phpunit': '^10' } }, null, 2)}\n`;
      f['index.php'] = `<?php\n${'echo "ok";\n'.repeat(n)}`;
      f['src/App.php'] = '<?php\nclass App {}\n';
      if (o.tests) f['tests/AppTest.php'] = '<?php\nclass AppTest {}\n';
      break;
    case 'python':
      f['pyproject.toml'] = `[project]\nname = "${name}"\nversion = "${o.version}"\ndependencies = [\n  "requests>=2.31",\n  "rich",\n]\n`;
      f[`src/${name.replace(/-/g, '_')}/__init__.py`] = `${'z = 3\n'.repeat(n)}`;
      if (o.tests) f['tests/test_core.py'] = 'def test_ok():\n    assert True\n';
      break;
    case 'node':
      f['package.json'] = pkgJson(name, o.version, { lodash: '^4.17.21', commander: '^12.0.0' });
      f['index.js'] = js('cli');
      if (o.tests) f['index.test.js'] = "test('ok', () => {});\n";
      break;
    case 'docker':
      f.Dockerfile = 'FROM nginx:alpine\nCOPY site /usr/share/nginx/html\n';
      f['docker-compose.yml'] = 'services:\n  web:\n    build: .\n';
      f['scripts/backup.sh'] = `#!/bin/sh\n${'echo ok\n'.repeat(n)}`;
      break;
    default:
      break;
  }
  return f;
}

/** Plan of one repository: everything that the scanner should find in it. */
function planRepo(i, r, names, nowSec) {
  const stack = DEMO_STACKS[i % DEMO_STACKS.length];
  let name;
  do {
    name = `${ADJ[Math.floor(r() * ADJ.length)]}-${NOUN[Math.floor(r() * NOUN.length)]}`;
    if (names.has(name)) name = `${name}-${i}`;
  } while (names.has(name));
  names.add(name);
  // age of the last commit in days: most repositories are recent, some dormant or abandoned
  const ageRoll = r();
  const lastAge = ageRoll < 0.6 ? Math.floor(r() * 6) : ageRoll < 0.8 ? 8 + Math.floor(r() * 30)
    : ageRoll < 0.92 ? 50 + Math.floor(r() * 100) : 200 + Math.floor(r() * 200);
  const span = 5 + Math.floor(r() * 55);
  const commits = 3 + Math.floor(r() * 18);
  const times = [];
  for (let k = 0; k < commits; k++) {
    const age = lastAge + (commits === 1 ? 0 : Math.floor(((commits - 1 - k) / (commits - 1)) * span));
    times.push(nowSec - age * DAY - Math.floor(r() * 6 * 3600) - 3600);
  }
  times.sort((a, b) => a - b);
  const deployKinds = { flutter: 'play', nextjs: 'web', web: 'web', 'node-backend': 'server', 'python-backend': 'server' };
  const o = {
    stack,
    version: r() < 0.35 ? `0.${1 + Math.floor(r() * 9)}.0` : `${1 + Math.floor(r() * 3)}.${Math.floor(r() * 10)}.${Math.floor(r() * 5)}`,
    tests: r() < 0.6,
    ci: r() < 0.5,
    todo: r() < 0.5,
    license: r() < 0.3 ? 'MIT' : r() < 0.15 ? 'Apache-2.0' : null,
    plan: r() < 0.5,
    changelog: r() < 0.3,
    deploy: r() < 0.6 ? deployKinds[stack] || null : null,
    tags: r() < 0.5,
    branches: Math.floor(r() * 3),
    dirty: r() < 0.3,
    untracked: r() < 0.2,
    ahead: r() < 0.25 ? 1 + Math.floor(r() * 3) : 0,
    behind: r() < 0.15 ? 1 + Math.floor(r() * 2) : 0,
    remote: r() < 0.8,
    mailmap: r() < 0.3,
    liveReadme: r() < 0.15,
    manyTasks: r() < 0.08,
    marker: r() < 0.06,
  };
  if (o.ahead && commits <= o.ahead) o.ahead = 0;
  return { name, times, o };
}

function readmeOf(name, o, r) {
  const lines = [`# ${name.replace(/-/g, ' ').replace(/\b\w/g, (c) => c.toUpperCase())}`, '',
    '[![CI](https://img.shields.io/badge/ci-ok-green)](#)', '',
    `${name} — ${['kichik bizneslar uchun', 'shahar aholisi uchun', 'talabalar uchun', 'jamoa uchun'][Math.floor(r() * 4)]} qulay ${o.stack} loyiha. Tez va sodda.`, ''];
  if (o.liveReadme) lines.push(`[Live demo](https://${name}.demo.uz)`, '');
  lines.push('## Vazifalar', '', '- [x] Asosiy sahifa', `- [ ] README'ni to'ldirish`, '');
  return `${lines.join('\n')}\n`;
}

function planOf(o) {
  const release = o.deploy === 'play' || o.version.startsWith('0.') ? '' : '';
  const phases = [
    ['Faza 1 — Asos', ['Loyiha tuzilmasi', "Ma'lumotlar bazasi"], true],
    [o.version.startsWith('0.') ? 'Faza 2 — MVP' : 'Faza 2 — Asosiy imkoniyatlar', ['Kirish sahifasi', "To'lov tizimi", 'Bildirishnomalar'], false],
    ['Faza 3 — Reliz', ['Play Market sahifasi', 'Monitoring'], false],
  ];
  const out = ['# Reja', release];
  for (const [title, tasks, done] of phases) {
    out.push(`## ${title}`, '');
    for (const t of tasks) out.push(`- [${done ? 'x' : ' '}] ${t}`);
    if (o.manyTasks && !done) for (let k = 0; k < 8; k++) out.push(`- [ ] Qo'shimcha vazifa ${title.slice(5, 6)}.${k + 1}`);
    out.push('');
  }
  return `${out.join('\n')}\n`;
}

function fastImportStream(plan, files, nowSec, r) {
  const parts = [];
  const data = (s) => {
    const b = Buffer.from(s, 'utf8');
    parts.push(Buffer.from(`data ${b.length}\n`), b, Buffer.from('\n'));
  };
  const { times, o } = plan;
  const paths = Object.keys(files);
  const tz = '+0500';
  let mark = 0;
  const marks = [];
  const authorAt = (k) => {
    if (o.mailmap && k % 3 === 1) return ['Aziz Karimov', ALIAS[1]];
    return AUTHORS[o.mailmap ? k % 3 : k % (1 + (plan.times.length > 6 ? 1 : 0))];
  };
  const localCount = times.length - o.ahead;
  for (let k = 0; k < times.length; k++) {
    mark++;
    marks.push(mark);
    const [an, ae] = authorAt(k);
    const t = times[k];
    parts.push(Buffer.from(`commit refs/heads/main\nmark :${mark}\nauthor ${an} <${ae}> ${t} ${tz}\ncommitter ${an} <${ae}> ${t} ${tz}\n`));
    const msgs = ['Boshlang\'ich commit', 'Xatoni tuzatish', 'Yangi sahifa qo\'shildi', 'Refaktoring', 'Testlar', 'Dizayn yangilandi', 'Versiya oshirildi'];
    data(k === 0 ? "Boshlang'ich commit" : `${msgs[k % msgs.length]} #${k}`);
    if (k > 0) parts.push(Buffer.from(`from :${mark - 1}\n`));
    const touched = k === 0 ? paths : [paths[Math.floor(r() * paths.length)]];
    for (const p of touched) {
      parts.push(Buffer.from(`M 100644 inline ${p}\n`));
      data(k === 0 || p === 'CHANGELOG.md' || p.endsWith('.json') || p.endsWith('.yaml') || p.endsWith('.toml') || p.endsWith('.mod') || p.endsWith('.csproj') || p === 'CNAME' || p.endsWith('.md') || p.endsWith('.properties') || p.endsWith('.gradle') || p.endsWith('.yml') || p.endsWith('.service') || p === '.mailmap' || p === 'LICENSE' || p === '.orbanet-project.json'
        ? files[p] : (files[p] = `${files[p]}// ${k}\n`));
    }
  }
  // upstream: ahead commits are local only; behind commits exist only upstream
  const upstreamBase = marks[localCount - 1];
  let upstream = upstreamBase;
  for (let b = 0; b < o.behind; b++) {
    mark++;
    const t = times[localCount - 1] + 60 * (b + 1);
    parts.push(Buffer.from(`commit refs/remotes/origin/main\nmark :${mark}\nauthor ${AUTHORS[1][0]} <${AUTHORS[1][1]}> ${t} ${tz}\ncommitter ${AUTHORS[1][0]} <${AUTHORS[1][1]}> ${t} ${tz}\n`));
    data(`Masofadagi o'zgarish ${b + 1}`);
    parts.push(Buffer.from(`from :${upstream}\nM 100644 inline REMOTE-${b}.md\n`));
    data('remote\n');
    upstream = mark;
  }
  if (o.remote && !o.behind) parts.push(Buffer.from(`reset refs/remotes/origin/main\nfrom :${upstream}\n\n`));
  const tags = [];
  if (o.tags) {
    const tagAt = Math.max(0, localCount - 2);
    const name = `v${o.version}`;
    tags.push({ name, at: tagAt });
    parts.push(Buffer.from(`tag ${name}\nfrom :${marks[tagAt]}\ntagger ${AUTHORS[0][0]} <${AUTHORS[0][1]}> ${times[tagAt]} ${tz}\n`));
    data(`Reliz ${name}`);
    if (tagAt > 0) {
      tags.push({ name: 'v0.0.1', at: 0 });
      parts.push(Buffer.from(`reset refs/tags/v0.0.1\nfrom :${marks[0]}\n\n`));
    }
  }
  for (let b = 0; b < o.branches; b++) parts.push(Buffer.from(`reset refs/heads/feature-${b + 1}\nfrom :${marks[Math.max(0, localCount - 2)]}\n\n`));
  return { stream: Buffer.concat(parts), tags };
}

function git(cwd, args, input) {
  const res = spawnSync('git', args, {
    cwd, input, encoding: 'utf8',
    env: { ...process.env, GIT_TERMINAL_PROMPT: '0', GIT_CONFIG_NOSYSTEM: '1', GIT_CONFIG_GLOBAL: '/dev/null' },
  });
  if (res.status !== 0) throw new Error(`git ${args[0]} (${cwd}): ${res.stderr || res.error}`);
  return res.stdout;
}

function writeFiles(dir, files) {
  for (const [rel, text] of Object.entries(files)) {
    const p = path.join(dir, rel);
    fs.mkdirSync(path.dirname(p), { recursive: true });
    fs.writeFileSync(p, text);
  }
}

/**
 * Creates the workspace under `dir` (which must not exist or be empty) and returns what it
 * holds: { repos: [{ name, path, stack, commits, ahead, behind, dirty, tags, branches, ... }] }.
 */
export function generateWorkspace({ dir, count = 24, seed = 7, now = Date.now() }) {
  fs.mkdirSync(dir, { recursive: true });
  const nowSec = Math.floor(now / 1000);
  const r = rng(seed);
  const names = new Set(['clients', 'dizayn-fayllar', 'eslatmalar', 'empty-folder']);
  const repos = [];
  const groupCount = count >= 6 ? 2 : 0;
  for (let i = 0; i < count; i++) {
    const plan = planRepo(i, r, names, nowSec);
    const inGroup = i >= count - groupCount;
    const rel = inGroup ? `clients/${plan.name}` : plan.name;
    const repoDir = path.join(dir, rel);
    const { o } = plan;
    const files = stackFiles(o.stack, plan.name, r, o);
    files['README.md'] = readmeOf(plan.name, o, r);
    if (o.plan) files['docs/PLAN.md'] = planOf(o);
    if (o.changelog) files['CHANGELOG.md'] = `# O'zgarishlar\n\n## ${o.version}\n\n- Birinchi versiya\n- [ ] Keyingi reliz eslatmalari\n`;
    if (o.license === 'MIT') files.LICENSE = MIT;
    if (o.license === 'Apache-2.0') files.LICENSE = APACHE;
    if (o.ci) files['.github/workflows/ci.yml'] = 'name: CI\non: [push]\njobs:\n  test:\n    runs-on: ubuntu-latest\n    steps:\n      - run: echo ok\n';
    if (o.mailmap) files['.mailmap'] = `Aziz Karimov <aziz@example.uz> <${ALIAS[1]}>\n`;
    if (o.marker) files['.orbanet-project.json'] = `${JSON.stringify({ status: 'relizga-yaqin', deployStatus: 'play', deployTrack: 'yopiq-test', deployNote: 'Yopiq test guruhida' }, null, 2)}\n`;
    const ignored = files['android/key.properties'];
    delete files['android/key.properties'];
    if (ignored) files['.gitignore'] = 'android/key.properties\nbuild/\n';
    fs.mkdirSync(repoDir, { recursive: true });
    git(repoDir, ['init', '-q', '-b', 'main']);
    const { stream, tags } = fastImportStream(plan, files, nowSec, r);
    git(repoDir, ['fast-import', '--quiet'], stream);
    git(repoDir, ['reset', '-q', '--hard', 'main']);
    let cfg = '';
    if (o.remote) cfg += `[remote "origin"]\n\turl = https://github.com/demo-uz/${plan.name}.git\n\tfetch = +refs/heads/*:refs/remotes/origin/*\n[branch "main"]\n\tremote = origin\n\tmerge = refs/heads/main\n`;
    if (cfg) fs.appendFileSync(path.join(repoDir, '.git', 'config'), cfg);
    if (ignored) writeFiles(repoDir, { 'android/key.properties': ignored });
    let dirty = 0;
    if (o.dirty) {
      const target = Object.keys(files).find((p) => /\.(js|tsx|py|dart|go|rs|php|cs|sh)$/.test(p)) || 'README.md';
      fs.appendFileSync(path.join(repoDir, target), '// ishlanmoqda\n');
      dirty++;
    }
    if (o.untracked) {
      writeFiles(repoDir, { 'notes/draft.md': '# Qoralama\n', 'notes/ideas.txt': "g'oyalar\n" });
      dirty += 2;
    }
    const localCount = plan.times.length - o.ahead;
    repos.push({
      name: plan.name, path: rel, stack: o.stack, commits: plan.times.length, times: plan.times,
      ahead: o.remote ? o.ahead : null, behind: o.remote ? o.behind : null,
      dirty, tags: tags.map((t) => t.name), lastTag: tags.length ? tags[0].name : null,
      branches: 1 + o.branches, remote: o.remote, version: o.version, tests: o.tests, ci: o.ci,
      license: o.license, plan: o.plan, marker: o.marker, deploy: o.marker ? 'play' : o.deploy,
      localCount,
    });
  }
  // plain folders: assets without a repository, notes, and folders to leave out
  writeFiles(dir, {
    'dizayn-fayllar/logo.svg': '<svg xmlns="http://www.w3.org/2000/svg"/>\n',
    'dizayn-fayllar/banner.png': Buffer.from([0x89, 0x50, 0x4e, 0x47, 0, 0, 0, 0]),
    'eslatmalar/README.md': '# Eslatmalar\n\nKundalik eslatmalar va rejalar.\n\n- [ ] Hisobotni yozish\n',
    'eslatmalar/scripts/cleanup.py': 'print("ok")\n',
    '.trash/old.txt': 'x\n',
    '_activity/pc-1/demo.jsonl': '{}\n',
    'node_modules/x/index.js': 'module.exports = 1;\n',
    'clients/.DS_Store': '',
    'README.txt': 'Bu papka demo ish-makoni.\n',
  });
  fs.mkdirSync(path.join(dir, 'empty-folder'), { recursive: true });
  return { repos, plainProjects: ['dizayn-fayllar', 'eslatmalar'], ignored: ['.trash', '_activity', 'node_modules', 'empty-folder', 'clients'] };
}

function main() {
  const args = process.argv.slice(2);
  const o = { out: null, count: 24, seed: 7, now: Date.now() };
  for (let i = 0; i < args.length; i++) {
    if (args[i] === '--out') o.out = args[++i];
    else if (args[i] === '--count') o.count = Number(args[++i]);
    else if (args[i] === '--seed') o.seed = Number(args[++i]);
    else if (args[i] === '--now') o.now = Date.parse(args[++i]);
    else { console.error(`XATO: noma'lum argument ${args[i]}`); process.exit(2); }
  }
  if (!o.out || !(o.count > 0) || Number.isNaN(o.now)) {
    console.error('XATO: foydalanish: node scripts/demo-workspace.mjs --out PAPKA [--count N] [--seed S] [--now ISO]');
    process.exit(2);
  }
  if (fs.existsSync(o.out) && fs.readdirSync(o.out).length) {
    console.error(`XATO: ${o.out} bo'sh emas`);
    process.exit(1);
  }
  const t = Date.now();
  const res = generateWorkspace({ dir: o.out, count: o.count, seed: o.seed, now: o.now });
  console.log(`${res.repos.length} repozitoriya yaratildi: ${o.out} (${Date.now() - t} ms)`);
}

if (process.argv[1] && fs.realpathSync(process.argv[1]) === fileURLToPath(import.meta.url)) main();
