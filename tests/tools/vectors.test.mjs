import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { appDataDir, machineIdentity, projectFileName } from '../../resources/tools/activity-hook.mjs';

const load = (name) => JSON.parse(fs.readFileSync(new URL(`../vectors/${name}`, import.meta.url), 'utf8'));
const envOf = (row, keys) => Object.fromEntries(keys.filter((k) => k in row).map((k) => [k, row[k]]));

test('project file names follow the shared table', () => {
  load('project-file-names.json').forEach((row, i) =>
    assert.equal(projectFileName(row.input), row.expected, `row ${i}: ${JSON.stringify(row.input)}`),
  );
});

test('machine identity follows the shared table', () => {
  load('machine-identity.json').forEach((row, i) => {
    let asked = 0;
    const hostname = () => {
      asked++;
      return row.hostname ?? null;
    };
    const env = envOf(row, ['COMPUTERNAME', 'HOSTNAME']);
    assert.equal(machineIdentity(env, hostname), row.expected, `row ${i}: ${JSON.stringify(row)}`);
    const chosen = env.COMPUTERNAME ?? env.HOSTNAME ?? '';
    if (chosen.trim()) assert.equal(asked, 0, `row ${i}: host name looked up although the environment named the machine`);
  });
});

test('application-data directory follows the shared table', () => {
  load('app-data-dir.json').forEach((row, i) =>
    assert.equal(appDataDir(envOf(row, ['XDG_DATA_HOME', 'HOME'])), row.expected, `row ${i}: ${JSON.stringify(row)}`),
  );
});
