// Detection rules: stacks, dependencies, licences, documents, deploy, status and attention.
// One workspace with a small fixture per rule, scanned once by the real scanner.

import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { before, describe, test } from 'node:test';
import { byName, DAY, git, makeRepo, runScan, tmpDir, write } from './helpers.mjs';

const pkg = (deps = {}, extra = {}) => JSON.stringify({ name: 'x', version: '1.0.0', ...extra, dependencies: deps });

const MIT = 'MIT License\n\nCopyright (c) 2024 X\n\nPermission is hereby granted, free of charge, to any person obtaining a copy\nof this software...\n';
const APACHE = '                                 Apache License\n                           Version 2.0, January 2004\n';
const GPL3 = '                    GNU GENERAL PUBLIC LICENSE\n                       Version 3, 29 June 2007\n';
const AGPL = '                    GNU AFFERO GENERAL PUBLIC LICENSE\n                       Version 3, 19 November 2007\n';
const BSD3 = 'Redistribution and use in source and binary forms, with or without modification, are permitted...\n3. Neither the name of the copyright holder nor the names of its contributors may be used\n';
const ISC = 'ISC License\n\nPermission to use, copy, modify, and/or distribute this software for any purpose with or without fee is hereby granted, provided that the above copyright notice and this permission notice appear in all copies.\n';
const UNLICENSE = 'This is free and unencumbered software released into the public domain.\n';

// name -> [files, expected stacks]
const STACKS = {
  'st-flutter': [{ 'pubspec.yaml': 'name: app\nversion: 1.2.0+5\ndependencies:\n  flutter:\n    sdk: flutter\n  http: ^1.0.0\n', 'lib/main.dart': 'void main() {}\n' }, ['flutter']],
  'st-expo': [{ 'package.json': pkg({ expo: '51', react: '18', 'react-native': '0.74' }) }, ['expo', 'node']],
  'st-bot-node': [{ 'package.json': pkg({ telegraf: '4' }) }, ['bot', 'node']],
  'st-bot-discord': [{ 'package.json': pkg({ 'discord.js': '14' }) }, ['bot', 'node']],
  'st-bot-py': [{ 'requirements.txt': 'aiogram==3.4\n' }, ['bot', 'python']],
  'st-nextjs': [{ 'package.json': pkg({ next: '14', react: '18', 'react-dom': '18' }) }, ['nextjs', 'node']],
  'st-web-react': [{ 'package.json': pkg({ react: '18', 'react-dom': '18' }) }, ['web', 'node']],
  'st-web-vue': [{ 'package.json': pkg({ vue: '3' }) }, ['web', 'node']],
  'st-web-svelte': [{ 'package.json': pkg({}, { devDependencies: { svelte: '4', vite: '5' } }) }, ['web', 'node']],
  'st-express': [{ 'package.json': pkg({ express: '4' }) }, ['node-backend', 'node']],
  'st-nest': [{ 'package.json': pkg({ '@nestjs/core': '10' }) }, ['node-backend', 'node']],
  'st-hono': [{ 'package.json': pkg({ hono: '4' }) }, ['node-backend', 'node']],
  'st-django': [{ 'pyproject.toml': '[project]\nname = "x"\nversion = "2.0.0"\ndependencies = ["Django>=4.2", "psycopg"]\n' }, ['python-backend', 'python']],
  'st-fastapi': [{ 'requirements.txt': 'fastapi==0.110\nuvicorn\n' }, ['python-backend', 'python']],
  'st-flask': [{ 'requirements.txt': 'Flask>=3\n' }, ['python-backend', 'python']],
  'st-dotnet': [{ 'Api/Api.csproj': '<Project><PropertyGroup><Version>3.1.0</Version></PropertyGroup></Project>\n' }, ['dotnet']],
  'st-go': [{ 'go.mod': 'module example.com/x\n\ngo 1.22\n' }, ['go']],
  'st-rust': [{ 'Cargo.toml': '[package]\nname = "x"\nversion = "0.4.0"\n' }, ['rust']],
  'st-php': [{ 'composer.json': '{"require": {"php": ">=8"}}' }, ['php']],
  'st-python': [{ 'pyproject.toml': '[project]\nname = "x"\nversion = "1.0.0"\n' }, ['python']],
  'st-node': [{ 'package.json': pkg({ lodash: '4' }) }, ['node']],
  'st-docker': [{ Dockerfile: 'FROM alpine\n' }, ['docker']],
  'st-rust-npm': [{ 'Cargo.toml': '[package]\nname = "x"\nversion = "0.9.1"\n', 'package.json': pkg() }, ['rust', 'node']],
  'st-mixed': [{ 'package.json': pkg({ express: '4' }), 'docker-compose.yml': 'services: {}\n' }, ['node-backend', 'node', 'docker']],
  'st-none': [{ 'notes.txt': 'hello\n' }, []],
};

// name -> [files, expected deps]
const DEPS = {
  'dep-npm': [{ 'package.json': JSON.stringify({ dependencies: { a: '1', b: '1' }, devDependencies: { c: '1' }, peerDependencies: { d: '1' } }) }, 3],
  'dep-pub': [{ 'pubspec.yaml': 'name: x\ndependencies:\n  flutter:\n    sdk: flutter\n  http: ^1.0.0\n  provider:\n    git: https://example.com/p.git\ndev_dependencies:\n  flutter_test:\n    sdk: flutter\n  lints: ^3.0.0\n' }, 3],
  'dep-req': [{ 'requirements.txt': '# comment\nrequests==2\n\nrich>=13 # inline\n-r other.txt\n--index-url https://x\nhttpx[http2]\n' }, 3],
  'dep-pyproject': [{ 'pyproject.toml': '[project]\nname = "x"\ndependencies = [\n  "a>=1",\n  "b",\n]\n\n[project.optional-dependencies]\ndev = ["pytest", "ruff"]\n' }, 4],
  'dep-poetry': [{ 'pyproject.toml': '[tool.poetry]\nname = "x"\nversion = "1.0.0"\n\n[tool.poetry.dependencies]\npython = "^3.11"\nrequests = "^2"\n\n[tool.poetry.group.dev.dependencies]\npytest = "^8"\n' }, 2],
  'dep-go': [{ 'go.mod': 'module x\n\nrequire (\n\tgithub.com/a/b v1.0.0\n\tgithub.com/c/d v1.0.0\n\tgolang.org/x/e v0.1.0 // indirect\n)\n\nrequire github.com/f/g v1.2.0\n' }, 3],
  'dep-cargo': [{ 'Cargo.toml': '[package]\nname = "x"\n\n[dependencies]\nserde = { version = "1", features = ["derive"] }\ntokio = "1"\n\n[dev-dependencies]\ninsta = "1"\n\n[target.\'cfg(unix)\'.dependencies]\nlibc = "0.2"\n' }, 4],
  'dep-composer': [{ 'composer.json': JSON.stringify({ require: { php: '>=8', 'ext-json': '*', 'a/b': '1', 'c/d': '1' }, 'require-dev': { 'e/f': '1' } }) }, 3],
  'dep-csproj': [{ 'App.csproj': '<Project>\n  <ItemGroup>\n    <PackageReference Include="Serilog" Version="3" />\n    <PackageReference Include="Dapper" Version="2" />\n  </ItemGroup>\n</Project>\n' }, 2],
};

// name -> [files, expected licence]
const LICENSES = {
  'lic-mit': [{ LICENSE: MIT }, 'MIT'],
  'lic-apache': [{ 'LICENSE.txt': APACHE }, 'Apache-2.0'],
  'lic-gpl3': [{ COPYING: GPL3 }, 'GPL-3.0'],
  'lic-agpl': [{ 'LICENSE.md': AGPL }, 'AGPL-3.0'],
  'lic-bsd3': [{ LICENSE: BSD3 }, 'BSD-3-Clause'],
  'lic-isc': [{ LICENSE: ISC }, 'ISC'],
  'lic-unlicense': [{ UNLICENSE }, 'Unlicense'],
  'lic-custom': [{ LICENSE: 'Copyright (c) 2024 Acme. All rights reserved.\n' }, 'Boshqa'],
  'lic-manifest': [{ 'package.json': pkg({}, { license: 'MIT' }) }, 'MIT'],
  'lic-manifest-other': [{ 'package.json': pkg({}, { license: 'SEE LICENSE IN EULA.txt' }) }, 'Boshqa'],
  'lic-cargo-or': [{ 'Cargo.toml': '[package]\nname = "x"\nlicense = "MIT OR Apache-2.0"\n' }, 'MIT'],
  'lic-none': [{ 'main.go': 'package main\n' }, null],
};

const GRADLE = `android {
    defaultConfig {
        applicationId "uz.demo.shop"
    }
    signingConfigs {
        release {
            storeFile file("upload.jks")
        }
    }
    buildTypes {
        release {
            signingConfig signingConfigs.release
        }
    }
}
`;

// name -> [files, status, evidence]
const DEPLOYS = {
  'dp-play-key': [{ 'pubspec.yaml': 'name: x\n', 'android/key.properties': 'storeFile=x\n' }, 'play', ['android/key.properties']],
  'dp-play-gradle': [{ 'android/app/build.gradle': GRADLE }, 'play', ['paket: uz.demo.shop']],
  'dp-play-fastlane': [{ 'fastlane/Fastfile': 'lane :beta do\nend\n' }, 'play', ['fastlane']],
  'dp-web-cname': [{ CNAME: 'shop.example.uz\n', 'index.html': '<p>x</p>\n' }, 'web', ['CNAME']],
  'dp-web-vercel': [{ 'vercel.json': '{}' }, 'web', ['vercel.json']],
  'dp-web-netlify': [{ 'netlify.toml': '[build]\n' }, 'web', ['netlify.toml']],
  'dp-web-firebase': [{ 'firebase.json': '{"hosting": {"public": "dist"}}' }, 'web', ['firebase.json (hosting)']],
  'dp-server-compose': [{ 'docker-compose.prod.yml': 'services: {}\n', Dockerfile: 'FROM x\n' }, 'server', ['docker-compose.prod.yml', 'Dockerfile']],
  'dp-server-systemd': [{ 'deploy/bot.service': '[Service]\nExecStart=/x\n' }, 'server', ['systemd .service']],
  'dp-server-workflow': [{ '.github/workflows/deploy.yml': 'name: Deploy\non: push\n' }, 'server', ['.github/workflows (deploy)']],
  'dp-dev': [{ Dockerfile: 'FROM x\n', '.github/workflows/ci.yml': 'name: CI\n' }, 'dev', []],
};

// name -> [README text, expected readme]
const READMES = {
  'rd-plain': ['Oddiy Sarlavha\n\nQisqa tavsif matni.\n', { title: 'Oddiy Sarlavha', description: 'Qisqa tavsif matni.' }],
  'rd-setext': ['Sarlavha\n========\n\nTavsif.\n', { title: 'Sarlavha', description: 'Tavsif.' }],
  'rd-about': ['# Nom\n\n## Loyiha haqida\n\nBu loyiha nima qiladi.\n\n## Install\n\nnpm i\n', { title: 'Nom', description: 'Bu loyiha nima qiladi.' }],
  'rd-install-only': ['# Nom\n\n## Install\n\nnpm i\n', { title: 'Nom', description: null }],
  'rd-code-first': ['# Nom\n\n```sh\nnpm i\n```\n\n> eslatma\n\n| a | b |\n\nHaqiqiy tavsif.\n', { title: 'Nom', description: 'Haqiqiy tavsif.' }],
};

describe('detection rules', () => {
  let doc;
  let result;
  const now = Date.now();

  before(async () => {
    const root = tmpDir();
    for (const table of [STACKS, DEPS, LICENSES, DEPLOYS]) {
      for (const [name, [files]] of Object.entries(table)) write(path.join(root, name), files);
    }

    // tests by naming convention; vendored copies do not count
    write(path.join(root, 'tests-mix'), {
      'src/a.test.ts': 'x\n', 'src/b.spec.js': 'x\n', '__tests__/c.js': 'x\n', 'test/widget_test.dart': 'x\n',
      'tests/test_api.py': 'x\n', 'app/models_test.py': 'x\n', 'pkg/db_test.go': 'x\n', 'tests/it.rs': 'x\n',
      'Api.Tests/OrderTests.cs': 'x\n', 'tests/UserTest.php': 'x\n', 'src/test/java/FooTest.java': 'x\n',
      'spec/user_spec.rb': 'x\n', 'node_modules/z/z.test.js': 'x\n', 'src/helper.py': 'x\n', 'src/testing.ts': 'x\n',
      'package.json': pkg(),
    });

    // languages and lines from a repository: tracked and untracked files, not ignored ones
    const langs = makeRepo(path.join(root, 'languages'), [{
      files: {
        'src/app.ts': 'const a = 1;\n\n// TODO: one\nconst b = 2; // FIXME two\n\n',
        'src/util.js': 'export const TODOS = 1;\nconst todo = 2;\n',
        'vendor/lib.js': 'var x = 1;\n'.repeat(50),
        'dist/app.js': 'var y;\n'.repeat(50),
        'public/app.min.js': 'var z;\n',
        'src/big.js': `${'a'.repeat(5000)}\n`,
        'src/fake.js': Buffer.from([0x61, 0x00, 0x62, 0x0a]),
        'package-lock.json': '{}\n',
        'README.md': '# Languages\n\nA fixture.\n',
        'assets/photo.bin': Buffer.alloc(300000, 1),
        '.gitignore': 'ignored.py\n',
        'package.json': pkg(),
      },
    }]);
    write(langs, { 'src/new.py': 'print(1)\nprint(2)\n# TODO three\n', 'ignored.py': 'x = 1\n'.repeat(100) });

    // documents: README, plan, change log
    write(path.join(root, 'docs-all'), {
      'package.json': pkg({}, { homepage: 'https://github.com/x/docs-all#readme' }),
      'README.md': '[![CI](https://x/badge.svg)](https://x)\n\n# Do\'kon **Pro**\n\n<p align="center"><img src="x.png"></p>\n\n'
        + 'Onlayn do\'kon uchun [to\'liq](https://x) yechim:\nbuyurtmalar va `to\'lovlar`.\n\nIkkinchi paragraf.\n\n'
        + '**Live:** https://dokon.example.uz\n\n- [ ] README vazifasi\n- [x] Tayyor ish\n',
      'docs/PLAN.md': '# Reja\n\n## Faza 1 — Asos\n\n- [x] Tuzilma\n\n## Faza 2 — Reliz tayyorlash\n\n- [ ] Play sahifasi\n  - [ ] Skrinshotlar\n\n```\n- [ ] kod ichida emas\n```\n\n## Faza 3\n\n- [ ] Keyingi\n',
      'CHANGELOG.md': '# Changelog\n\n- [ ] O\'zgarishlar ro\'yxati\n',
    });
    write(path.join(root, 'docs-current-phase'), {
      'package.json': pkg({}, { version: '0.3.0' }),
      'docs/PLAN.md': 'Joriy faza: Faza 2\n\n## Faza 1\n\n- [ ] eski\n\n## Faza 2 — MVP\n\n- [x] bitdi\n',
    });
    const many = Array.from({ length: 15 }, (_, i) => `- [ ] vazifa ${i + 1}`).join('\n');
    write(path.join(root, 'docs-many'), { 'package.json': pkg(), 'docs/PLAN.md': `# Reja\n\n${many}\n` });
    write(path.join(root, 'docs-fourteen'), { 'package.json': pkg(), 'docs/PLAN.md': `# Reja\n\n${many.split('\n').slice(1).join('\n')}\n` });
    for (const [name, [text]] of Object.entries(READMES)) write(path.join(root, name), { 'README.md': text });
    write(path.join(root, 'docs-none'), { 'main.go': 'package main\n', 'go.mod': 'module x\n' });

    // marker and override; the marker wins over evidence, the override over evidence
    write(path.join(root, 'marker-proj'), {
      'package.json': pkg(), CNAME: 'm.example.uz\n',
      '.orbanet-project.json': JSON.stringify({ status: 'mvp', phase: 'Faza 4', deployStatus: 'play', deployTrack: 'yopiq-test', deployUrl: 'https://play.google.com/store/apps/details?id=uz.m', deployNote: 'Yopiq test' }),
    });
    write(path.join(root, 'marker-broken'), { 'package.json': pkg(), '.orbanet-project.json': '{ not json' });
    write(path.join(root, 'ovr-proj'), { 'package.json': pkg(), 'docker-compose.prod.yml': 'services: {}\n' });
    write(path.join(root, 'zelvaro'), { [path.join('tools', 'activity-sync.mjs')]: '// sync\n' });
    write(path.join(root, 'zelvaro'), {
      'deploy-overrides.json': JSON.stringify({ 'ovr-proj': { deployStatus: 'web', deployUrl: 'https://ovr.example.uz', tasdiqlangan: '2025-03-01', deployNote: 'Qo\'lda' } }),
    });

    // status by age and plan, with real histories
    const status = (name, ageDays, files) => makeRepo(path.join(root, name), [{ files, ms: now - ageDays * DAY }]);
    status('s-faol', 1, { 'package.json': pkg() });
    status('s-mvp', 1, { 'package.json': pkg({}, { version: '0.3.0' }) });
    status('s-reliz', 1, { 'package.json': pkg(), 'docs/PLAN.md': '## Faza 3 — Reliz\n\n- [ ] Play Market\n' });
    status('s-rivoj', 10, { 'package.json': pkg() });
    status('s-eskirgan', 31.5, { 'package.json': pkg() });
    status('s-not-eskirgan', 29.5, { 'package.json': pkg() });
    status('s-uxlayotgan', 60, { 'package.json': pkg() });
    status('s-tashlangan', 200, { 'package.json': pkg() });
    status('s-marker-status', 200, { 'package.json': pkg(), '.orbanet-project.json': '{"status": "faol"}' });
    // a group folder of repositories; a clashing child name gets the group's prefix
    makeRepo(path.join(root, 'guruh', 'alpha'));
    makeRepo(path.join(root, 'guruh', 'st-node'));
    write(path.join(root, 'guruh'), { 'misc/x.txt': 'x\n', 'README.md': '# Guruh\n' });
    makeRepo(path.join(root, 'not-a-group', 'inner'));
    write(path.join(root, 'not-a-group'), { 'package.json': pkg() });
    fs.mkdirSync(path.join(root, 'empty'));
    write(path.join(root, 'only-hidden'), { '.DS_Store': '' });

    // a failing project: a repository whose HEAD is broken
    const broken = makeRepo(path.join(root, 'broken-repo'), [{ files: { 'package.json': pkg() } }]);
    fs.writeFileSync(path.join(broken, '.git', 'HEAD'), 'garbage\n');

    result = await runScan(root);
    doc = result.doc;
  });

  test('the scan succeeds although projects fail', () => {
    assert.equal(result.code, 0, result.stderr);
    for (const name of ['broken-repo', 'marker-broken']) {
      const p = byName(doc, name);
      assert.equal(p.attention[0], 'xato', name);
      assert.match(result.stdout, new RegExp(`! ${name}: `));
    }
    assert.equal(byName(doc, 'broken-repo').hasGit, true);
    assert.deepEqual(byName(doc, 'marker-broken').stacks, ['node'], 'the rest of a failing project is still read');
  });

  test('groups, names and ignored folders', () => {
    assert.equal(byName(doc, 'alpha').path, 'guruh/alpha');
    assert.equal(byName(doc, 'guruh-st-node').path, 'guruh/st-node');
    assert.equal(byName(doc, 'st-node').path, 'st-node');
    assert.equal(byName(doc, 'not-a-group').hasGit, false);
    const names = doc.projects.map((p) => p.name);
    for (const n of ['guruh', 'misc', 'inner', 'empty', 'only-hidden', 'zelvaro']) assert.ok(!names.includes(n), n);
    // guruh, its misc folder, empty, only-hidden and zelvaro
    assert.equal(doc.scan.ignoredDirs, 5);
    assert.equal(doc.scan.totalDirs, doc.scan.gitDirs + doc.scan.noGitDirs + doc.scan.ignoredDirs);
  });

  test('stacks and category', () => {
    for (const [name, [, stacks]] of Object.entries(STACKS)) {
      const p = byName(doc, name);
      assert.deepEqual(p.stacks, stacks, name);
      assert.equal(p.category, stacks[0] || 'other', name);
      assert.equal(p.hasDocker, stacks.includes('docker'), name);
    }
    assert.equal(byName(doc, 'st-none').status, 'nomalum');
    assert.equal(byName(doc, 'st-flutter').version, '1.2.0+5');
    assert.equal(byName(doc, 'st-dotnet').version, '3.1.0');
    assert.equal(byName(doc, 'st-rust').version, '0.4.0');
    assert.equal(byName(doc, 'st-rust-npm').version, '0.9.1', 'the category\'s own manifest first');
  });

  test('declared dependencies of each manifest', () => {
    for (const [name, [, deps]] of Object.entries(DEPS)) assert.equal(byName(doc, name).deps, deps, name);
  });

  test('licences from the licence text or the manifest', () => {
    for (const [name, [, lic]] of Object.entries(LICENSES)) assert.equal(byName(doc, name).license, lic, name);
  });

  test('deploy evidence decides play, web, server or dev', () => {
    for (const [name, [, status, evidence]] of Object.entries(DEPLOYS)) {
      const p = byName(doc, name);
      assert.equal(p.deployStatus, status, name);
      assert.equal(p.deploySource, 'auto', name);
      assert.deepEqual(p.deployEvidence, evidence, name);
    }
    const web = byName(doc, 'dp-web-cname');
    assert.equal(web.liveUrl, 'https://shop.example.uz');
    assert.equal(web.deployUrl, 'https://shop.example.uz');
  });

  test('marker and override', () => {
    const m = byName(doc, 'marker-proj');
    assert.equal(m.deploySource, 'marker');
    assert.equal(m.deployStatus, 'play');
    assert.equal(m.deployTrack, 'yopiq-test');
    assert.equal(m.deployNote, 'Yopiq test');
    assert.deepEqual(m.deployEvidence, ['.orbanet-project.json']);
    assert.equal(m.status, 'mvp');
    assert.equal(m.statusLabel, 'MVP');
    assert.equal(m.phase, 'Faza 4');
    const o = byName(doc, 'ovr-proj');
    assert.equal(o.deploySource, 'override');
    assert.equal(o.deployStatus, 'web');
    assert.equal(o.deployUrl, 'https://ovr.example.uz');
    assert.deepEqual(o.deployEvidence, ['tasdiqlangan: 2025-03-01']);
    assert.ok(!doc.projects.some((p) => p.name === 'zelvaro'), 'the meta folder is not a project');
    assert.equal(byName(doc, 's-marker-status').status, 'faol');
  });

  test('tests by naming convention', () => {
    assert.equal(byName(doc, 'tests-mix').tests, 12);
    assert.equal(byName(doc, 'st-node').tests, 0);
    assert.ok(byName(doc, 'st-node').attention.includes('test-yoq'));
  });

  test('languages, lines, TODOs and size', () => {
    const p = byName(doc, 'languages');
    assert.deepEqual(p.languages, [
      { lang: 'Python', files: 1, loc: 3 },
      { lang: 'TypeScript', files: 1, loc: 3 },
      { lang: 'JavaScript', files: 1, loc: 2 },
    ]);
    assert.equal(p.loc, 8);
    assert.equal(p.todoCount, 3);
    assert.equal(p.fileCount, 13, 'tracked and untracked, not ignored');
    assert.equal(p.sizeMB, 0.3);
    assert.equal(p.locPartial, false);
  });

  test('readme, open tasks, phase, next step and live link', () => {
    const p = byName(doc, 'docs-all');
    assert.deepEqual(p.readme, { title: "Do'kon Pro", description: "Onlayn do'kon uchun to'liq yechim: buyurtmalar va to'lovlar." });
    assert.deepEqual(p.openTasks, ['Play sahifasi', 'Skrinshotlar', 'Keyingi', "O'zgarishlar ro'yxati", 'README vazifasi']);
    assert.equal(p.nextStep, 'Play sahifasi');
    assert.equal(p.phase, 'Faza 2');
    assert.equal(p.liveUrl, 'https://dokon.example.uz');
    assert.equal(p.hasReadme, true);
    assert.equal(p.hasChangelog, true);
    for (const [name, [, readme]] of Object.entries(READMES)) assert.deepEqual(byName(doc, name).readme, readme, name);
    const none = byName(doc, 'docs-none');
    assert.deepEqual(none.readme, { title: 'docs-none', description: null });
    assert.equal(none.nextStep, null);
    assert.equal(none.phase, null);
    assert.equal(none.hasReadme, false);
    assert.equal(none.liveUrl, null);
    assert.equal(byName(doc, 'docs-current-phase').phase, 'Faza 2');
    assert.ok(byName(doc, 'docs-many').attention.includes('kop-ochiq-ish'));
    assert.ok(!byName(doc, 'docs-fourteen').attention.includes('kop-ochiq-ish'));
  });

  test('status and attention by age, version and plan', () => {
    const cases = [
      ['s-faol', 'faol'], ['s-mvp', 'mvp'], ['s-reliz', 'relizga-yaqin'], ['s-rivoj', 'rivojlanmoqda'],
      ['s-eskirgan', 'rivojlanmoqda'], ['s-uxlayotgan', 'uxlayotgan'], ['s-tashlangan', 'tashlangan'],
      ['docs-current-phase', 'mvp'],
    ];
    for (const [name, status] of cases) assert.equal(byName(doc, name).status, status, name);
    assert.ok(byName(doc, 's-eskirgan').attention.includes('eskirgan'));
    assert.ok(!byName(doc, 's-not-eskirgan').attention.includes('eskirgan'));
    assert.equal(byName(doc, 's-tashlangan').statusLabel, 'Tashlangan');
    assert.equal(byName(doc, 's-uxlayotgan').statusTone, 'warning');
    // versiya-yoq only where a manifest could hold a version
    assert.ok(byName(doc, 'st-php').attention.includes('versiya-yoq'));
    assert.ok(!byName(doc, 'st-go').attention.includes('versiya-yoq'));
    assert.ok(!byName(doc, 'st-fastapi').attention.includes('versiya-yoq'));
    const plain = byName(doc, 'st-none');
    assert.deepEqual(plain.attention.slice(0, 1), ['git-yoq']);
    assert.equal(plain.remote, null);
    assert.equal(plain.git.commitCount, null);
  });
});
