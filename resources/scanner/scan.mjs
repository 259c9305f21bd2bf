#!/usr/bin/env node
// Workspace scanner: node scan.mjs --root ROOT --out FILE [--pretty] [--jobs N] [--no-cache]
//
// Looks at every project directory under ROOT and writes one projects document to FILE
// (atomically: temporary file in the same folder, then rename). One progress line per
// finished project goes to standard output: "[{done}/{total}] ✓ {name} {seconds}s".
// A failure of the whole scan ends with a standard-error line containing "XATO" and a
// non-zero exit code; a failure inside one project only marks that record with "xato".
//
// The rules behind every fact are written down in RULES.md beside this file.
// Plain Node.js 18+, no packages; git is the only other program it starts.

import { spawn } from 'node:child_process';
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

// ---------------------------------------------------------------------------------------
// Thresholds and limits (documented in RULES.md)

export const LIMITS = Object.freeze({
  eskirganDays: 30, // eskirgan: more than this many days without activity
  sleepingDays: 45, // uxlayotgan: more than this many days
  abandonedDays: 180, // tashlangan: more than this many days
  activeDays: 7, // faol: at least one commit in the last 7 days
  manyOpenTasks: 15, // kop-ochiq-ish: this many open tasks or more
  maxFilesPerProject: 20000, // files read for languages and lines
  maxBytesPerProject: 64 * 1024 * 1024,
  maxFileBytes: 1024 * 1024, // larger files are treated as data, not code
  maxWalkEntries: 50000, // entries walked in a folder without a repository
  racyMarginMs: 3000, // timestamps this close to the scan are not trusted by the cache
});

const CACHE_VERSION = 3;
const DAY_MS = 86400000;

const STATUS_LABELS = {
  faol: ['Faol', 'success'],
  'relizga-yaqin': ['Relizga yaqin', 'info'],
  mvp: ['MVP', 'purple'],
  rivojlanmoqda: ['Rivojlanmoqda', 'brand'],
  uxlayotgan: ['Uxlayotgan', 'warning'],
  tashlangan: ['Tashlangan', 'neutral'],
  nomalum: ["Noma'lum", 'neutral'],
};

export const STACK_ORDER = [
  'flutter', 'expo', 'bot', 'nextjs', 'web', 'node-backend', 'python-backend',
  'dotnet', 'go', 'rust', 'php', 'python', 'node', 'docker',
];

const DEPLOY_STATES = ['play', 'web', 'server', 'dev'];
const MARKER_FILE = '.orbanet-project.json';
const OVERRIDES_FILE = 'deploy-overrides.json';
const META_DIR = 'zelvaro';

// ---------------------------------------------------------------------------------------
// Small helpers

const isObj = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);
const toPosix = (p) => p.split(path.sep).join('/');

function readText(file, max = 2 * 1024 * 1024) {
  try {
    const st = fs.statSync(file);
    if (!st.isFile() || st.size > max) return null;
    return fs.readFileSync(file, 'utf8');
  } catch {
    return null;
  }
}

function readJson(file) {
  const t = readText(file);
  if (t == null) return null;
  try {
    return JSON.parse(t.replace(/^\uFEFF/, ''));
  } catch {
    return null;
  }
}

function statOrNull(p) {
  try {
    return fs.statSync(p);
  } catch {
    return null;
  }
}

// Control characters would break a progress line or a log line.
const oneLine = (s) => String(s).replace(/[\u0000-\u001f\u007f]/g, '?');

/** Atomic write: a reader sees the old file or the whole new one, never a part. */
export function writeFileAtomic(file, text) {
  const dir = path.dirname(file);
  const tmp = path.join(dir, `.${path.basename(file)}.${process.pid}.${Date.now()}.tmp`);
  const fd = fs.openSync(tmp, 'w');
  try {
    fs.writeSync(fd, text);
    fs.fsyncSync(fd);
  } finally {
    fs.closeSync(fd);
  }
  // Windows refuses to replace a file that a reader holds open for a moment: try again briefly
  for (let attempt = 0; ; attempt++) {
    try {
      fs.renameSync(tmp, file);
      return;
    } catch (e) {
      if (attempt < 10 && (e.code === 'EPERM' || e.code === 'EBUSY' || e.code === 'EACCES') && process.platform === 'win32') {
        Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, 50);
        continue;
      }
      try { fs.unlinkSync(tmp); } catch { /* already gone */ }
      throw e;
    }
  }
}

// ---------------------------------------------------------------------------------------
// git processes

const GIT_ENV = {
  ...process.env,
  GIT_TERMINAL_PROMPT: '0',
  GIT_OPTIONAL_LOCKS: '0',
  GIT_PAGER: 'cat',
  LC_ALL: 'C',
  LANGUAGE: 'C',
};
delete GIT_ENV.GIT_DIR;
delete GIT_ENV.GIT_WORK_TREE;
delete GIT_ENV.GIT_INDEX_FILE;

const GIT_BASE = [
  '-c', 'core.fsmonitor=false',
  '-c', 'core.quotepath=false',
  '-c', 'log.showSignature=false',
  '-c', 'color.ui=false',
  '-c', 'i18n.logOutputEncoding=UTF-8',
  '--no-optional-locks',
];

export let gitProcessCount = 0; // git processes working in one repository each
export let gitBatchCount = 0; // for-each-repo processes that start them

/** Runs git in `cwd`; resolves { code, stdout (Buffer), stderr (string) }. */
function git(cwd, args) {
  gitProcessCount++;
  return new Promise((resolve, reject) => {
    let child;
    try {
      child = spawn('git', [...GIT_BASE, ...args], {
        cwd, env: GIT_ENV, stdio: ['ignore', 'pipe', 'pipe'], windowsHide: true,
      });
    } catch (e) {
      reject(e);
      return;
    }
    const out = [];
    const err = [];
    child.stdout.on('data', (c) => out.push(c));
    child.stderr.on('data', (c) => err.push(c));
    child.on('error', reject);
    child.on('close', (code) => resolve({
      code, stdout: Buffer.concat(out), stderr: Buffer.concat(err).toString('utf8'),
    }));
  });
}

const isDubious = (stderr) => /dubious ownership|unsafe repository/i.test(stderr);

export const STATUS_ARGS = ['status', '--porcelain=v2', '--branch', '-z', '--untracked-files=all'];
const LOG_ARGS = () => ['log', '-z', '--decorate-refs=refs/tags/', '--decorate-refs=HEAD', `--format=${LOG_FORMAT}`, 'HEAD', '--'];

/**
 * Runs one git command in many repositories through `git for-each-repo`, so that git, not
 * this (much larger) process, starts the per-repository processes. The output is cut into
 * one part per repository where the next repository's first record begins ("# branch.oid"
 * for status, the commit decorated with HEAD for log), and each part is checked against the
 * HEAD commit read from the git directory. for-each-repo stops at the first failing
 * repository: the repository whose output was cut short is run on its own, and a new batch
 * goes on after it.
 */
class GitBatcher {
  constructor(kind, lanes) {
    this.kind = kind;
    this.args = kind === 'status' ? STATUS_ARGS : LOG_ARGS();
    this.items = new Map(); // dir -> item
    this.laneItems = Array.from({ length: lanes }, () => []);
  }

  plan(lane, dir, headOid) {
    let resolve;
    const promise = new Promise((r) => { resolve = r; });
    const item = { dir, headOid, promise, resolve };
    this.items.set(dir, item);
    this.laneItems[lane].push(item);
  }

  run(dir) {
    const item = this.items.get(dir);
    return item ? item.promise : git(dir, this.args);
  }

  start() {
    for (const items of this.laneItems) {
      this.runLane(items).catch((e) => {
        for (const it of items) it.resolve({ code: -1, stdout: Buffer.alloc(0), stderr: String(e && e.message) });
      });
    }
  }

  async runLane(items) {
    let i = 0;
    while (i < items.length) {
      // the paths travel on the command line: keep it well under Windows' 32 767 characters
      let end = i;
      let len = 0;
      while (end < items.length && (end === i || len + items[end].dir.length < 12000)) {
        len += items[end].dir.length + 24;
        end++;
      }
      let done;
      try {
        done = await this.runChunk(items.slice(i, end));
      } catch {
        done = 0;
      }
      i += done;
      if (i < end || done === 0) {
        // the repository at i failed or its output was cut short: run it on its own
        const it = items[i];
        it.resolve(await git(it.dir, this.args).catch((e) => ({ code: -1, stdout: Buffer.alloc(0), stderr: String(e.message) })));
        i++;
      }
    }
  }

  /** Resolves the leading repositories whose output is complete; returns their number. */
  runChunk(chunk) {
    const isStart = this.kind === 'status'
      ? (rec) => rec.startsWith('# branch.oid ')
      : (rec) => (rec.split('\x1f')[5] || '').split(', ').some((d) => d === 'HEAD' || d.startsWith('HEAD -> '));
    const oidOf = this.kind === 'status'
      ? (rec) => rec.slice(13)
      : (rec) => rec.split('\x1f')[0].replace(/^\n/, '');
    return new Promise((resolve) => {
      const args = [...GIT_BASE];
      for (const it of chunk) args.push('-c', `zelvaro.scanrepo=${it.dir}`);
      args.push('for-each-repo', '--config=zelvaro.scanrepo', ...this.args);
      gitBatchCount += 1;
      let child;
      try {
        child = spawn('git', args, { cwd: os.tmpdir(), env: GIT_ENV, stdio: ['ignore', 'pipe', 'ignore'], windowsHide: true });
      } catch {
        resolve(0);
        return;
      }
      let started = 0; // repositories whose output has begun
      let resolved = 0;
      let records = [];
      let pending = Buffer.alloc(0);
      let broken = false;
      let skipNext = false; // a renamed entry's original path follows its status record
      const finish = (idx) => {
        const it = chunk[idx];
        it.resolve({ code: 0, stdout: Buffer.from(records.length ? `${records.join('\0')}\0` : '', 'utf8'), stderr: '' });
        records = [];
        resolved = idx + 1;
      };
      const onRecord = (rec) => {
        if (broken) return;
        if (!skipNext && isStart(rec)) {
          if (started > 0) finish(started - 1);
          const it = chunk[started];
          const oid = oidOf(rec);
          const expected = it && it.headOid;
          // a repository's output must begin with its own HEAD
          if (!it || (expected && !expected.startsWith(oid) && !(this.kind === 'status' && oid === '(initial)'))) {
            broken = true;
            child.kill();
            return;
          }
          started++;
        }
        skipNext = this.kind === 'status' && !skipNext && rec.startsWith('2 ');
        if (started > 0) records.push(rec);
      };
      child.stdout.on('data', (c) => {
        let buf = pending.length ? Buffer.concat([pending, c]) : c;
        let at = buf.indexOf(0);
        let from = 0;
        while (at !== -1) {
          onRecord(buf.toString('utf8', from, at));
          from = at + 1;
          at = buf.indexOf(0, from);
        }
        pending = buf.subarray(from);
      });
      child.on('error', () => resolve(resolved));
      child.on('close', (code) => {
        gitProcessCount += started + (code !== 0 && !broken ? 1 : 0);
        if (!broken && code === 0 && started === chunk.length) {
          finish(started - 1);
          resolve(chunk.length);
        } else {
          // everything before the last repository that began is complete
          resolve(broken ? resolved : Math.max(0, started - 1));
        }
      });
    });
  }
}

/** Whether this git has for-each-repo (2.30 and newer). */
function gitHasForEachRepo(versionText) {
  const m = /git version (\d+)\.(\d+)/.exec(versionText || '');
  return !!m && (Number(m[1]) > 2 || (Number(m[1]) === 2 && Number(m[2]) >= 30));
}

// ---------------------------------------------------------------------------------------
// Reading .git without a process

/** Finds the git directory of a working tree (`.git` folder, or a `.git` file "gitdir: …"). */
export function resolveGitDir(dir) {
  const dotGit = path.join(dir, '.git');
  const st = statOrNull(dotGit);
  if (!st) return null;
  let gitDir = dotGit;
  if (st.isFile()) {
    const t = readText(dotGit, 64 * 1024);
    const m = t && /^gitdir:\s*(.+?)\s*$/m.exec(t);
    if (!m) return null;
    gitDir = path.resolve(dir, m[1]);
  } else if (!st.isDirectory()) {
    return null;
  }
  let commonDir = gitDir;
  const cd = readText(path.join(gitDir, 'commondir'), 64 * 1024);
  if (cd && cd.trim()) commonDir = path.resolve(gitDir, cd.trim());
  return { gitDir, commonDir, isFile: st.isFile() };
}

/** Minimal git config reader: { 'section.sub.key': [values] } with lower-case section/key. */
export function parseGitConfig(text) {
  const out = {};
  let section = '';
  for (const raw of text.split(/\r?\n/)) {
    const line = raw.trim();
    if (!line || line[0] === '#' || line[0] === ';') continue;
    const sec = /^\[\s*([^\s\]"]+)(?:\s+"((?:[^"\\]|\\.)*)")?\s*\]/.exec(line);
    if (sec) {
      const name = sec[1].toLowerCase();
      if (sec[2] != null) section = `${name}.${sec[2].replace(/\\(.)/g, '$1')}`;
      else {
        const dot = name.indexOf('.'); // [section.subsection] old form
        section = dot < 0 ? name : `${name.slice(0, dot)}.${name.slice(dot + 1)}`;
      }
      continue;
    }
    const kv = /^([A-Za-z][A-Za-z0-9-]*)\s*(?:=\s*(.*))?$/.exec(line);
    if (!kv || !section) continue;
    let value = kv[2] == null ? 'true' : kv[2];
    // strip a trailing comment outside quotes and unquote
    let v = '';
    let q = false;
    for (let i = 0; i < value.length; i++) {
      const c = value[i];
      if (c === '\\' && i + 1 < value.length) {
        const n = value[++i];
        v += n === 'n' ? '\n' : n === 't' ? '\t' : n;
      } else if (c === '"') q = !q;
      else if (!q && (c === '#' || c === ';')) break;
      else v += c;
    }
    const key = `${section}.${kv[1].toLowerCase()}`;
    (out[key] ||= []).push(v.trim());
  }
  return out;
}

function readPackedRefs(commonDir) {
  const refs = new Map();
  const t = readText(path.join(commonDir, 'packed-refs'), 256 * 1024 * 1024);
  if (!t) return refs;
  for (const line of t.split('\n')) {
    if (!line || line[0] === '#' || line[0] === '^') continue;
    const sp = line.indexOf(' ');
    if (sp > 0) refs.set(line.slice(sp + 1).trim(), line.slice(0, sp));
  }
  return refs;
}

function listLooseRefs(dir, prefix, out) {
  let ents;
  try {
    ents = fs.readdirSync(dir, { withFileTypes: true });
  } catch {
    return;
  }
  for (const e of ents) {
    const full = path.join(dir, e.name);
    if (e.isDirectory()) listLooseRefs(full, `${prefix}${e.name}/`, out);
    else if (e.isFile() && !e.name.endsWith('.lock')) out.push(`${prefix}${e.name}`);
  }
}

/** Facts readable straight from the git directory. */
export function readGitDirFacts(g) {
  const head = (readText(path.join(g.gitDir, 'HEAD'), 4096) || '').trim();
  let headRef = null;
  let detached = false;
  if (head.startsWith('ref:')) headRef = head.slice(4).trim();
  else if (/^[0-9a-f]{40,64}$/.test(head)) detached = true;
  const config = parseGitConfig(readText(path.join(g.commonDir, 'config')) || '');
  const packed = readPackedRefs(g.commonDir);
  const loose = [];
  listLooseRefs(path.join(g.commonDir, 'refs', 'heads'), 'refs/heads/', loose);
  const branches = new Set(loose);
  for (const r of packed.keys()) if (r.startsWith('refs/heads/')) branches.add(r);
  let headResolved = false;
  let headOid = null;
  if (headRef) {
    const loosePath = path.join(g.commonDir, headRef);
    const looseText = branches.has(headRef) || packed.has(headRef) ? readText(loosePath, 4096) : null;
    headOid = looseText ? looseText.trim() : packed.get(headRef) || null;
    headResolved = branches.has(headRef) || statOrNull(loosePath) != null;
  } else if (detached) {
    headResolved = true;
    headOid = head;
  }
  if (headOid && !/^[0-9a-f]{40,64}$/.test(headOid)) headOid = null;
  // remote: origin first, else the first remote that has a url
  let remoteUrl = null;
  const origin = config['remote.origin.url'];
  if (origin && origin.length) remoteUrl = origin[origin.length - 1];
  else {
    for (const [k, v] of Object.entries(config)) {
      if (/^remote\..+\.url$/.test(k) && v.length) { remoteUrl = v[v.length - 1]; break; }
    }
  }
  const fmt = (config['extensions.objectformat'] || [])[0];
  return {
    branch: headRef && headRef.startsWith('refs/heads/') ? headRef.slice(11) : null,
    detached,
    headResolved,
    unborn: headRef != null && !headResolved,
    headOid,
    branchCount: branches.size,
    remoteUrl,
    hashLen: fmt && fmt.toLowerCase() === 'sha256' ? 32 : 20,
  };
}

/**
 * Parses a git index file (versions 2, 3 and 4) and returns the tracked paths of regular
 * files and symlinks ({ path, mode, size }), or null when the file uses something this
 * reader does not follow (split index, sparse directories), so that the caller asks git.
 */
export function parseGitIndex(buf, hashLen = 20) {
  if (buf.length < 12 || buf.toString('latin1', 0, 4) !== 'DIRC') return null;
  const version = buf.readUInt32BE(4);
  if (version < 2 || version > 4) return null;
  const count = buf.readUInt32BE(8);
  const end = buf.length - hashLen;
  const out = [];
  let off = 12;
  let prev = '';
  const seen = new Set();
  for (let i = 0; i < count; i++) {
    const start = off;
    if (off + 40 + hashLen + 2 > end) return null;
    const mode = buf.readUInt32BE(off + 24);
    const size = buf.readUInt32BE(off + 36);
    off += 40 + hashLen;
    const flags = buf.readUInt16BE(off);
    off += 2;
    if (version >= 3 && flags & 0x4000) {
      const ext = buf.readUInt16BE(off);
      off += 2;
      if (ext & 0x4000) return null; // skip-worktree entries of a sparse checkout
    }
    let name;
    if (version === 4) {
      let c = buf[off++];
      let strip = c & 127;
      while (c & 128) {
        c = buf[off++];
        strip = ((strip + 1) << 7) | (c & 127);
      }
      const nul = buf.indexOf(0, off);
      if (nul < 0 || strip > prev.length) return null;
      name = prev.slice(0, prev.length - strip) + buf.toString('utf8', off, nul);
      off = nul + 1;
    } else {
      const nul = buf.indexOf(0, off);
      if (nul < 0) return null;
      name = buf.toString('utf8', off, nul);
      off = start + ((off - start + (nul - off) + 8) & ~7);
    }
    prev = name;
    const type = mode & 0o170000;
    if (type === 0o040000) return null; // sparse index directory entry
    if (type !== 0o100000 && type !== 0o120000) continue; // gitlinks (submodules)
    if (seen.has(name)) continue; // conflict stages
    seen.add(name);
    out.push({ path: name, mode, size });
  }
  // a "link" extension means a split index whose entries live elsewhere
  if (off + 8 <= end && buf.toString('latin1', off, off + 4) === 'link') return null;
  return out;
}

// ---------------------------------------------------------------------------------------
// Remote URLs

/**
 * Turns a remote URL into one that is safe to show and open: user name, password, query
 * and fragment removed; ssh and scp-like forms become https for a host.
 */
export function cleanRemote(raw) {
  if (!raw || typeof raw !== 'string') return null;
  let s = raw.trim();
  if (!s) return null;
  let host = null;
  let pathPart = null;
  let m;
  if ((m = /^([a-z][a-z0-9+.-]*):\/\/(?:[^@/?#]*@)?([^/?#:]+|\[[^\]]+\])(?::(\d*))?([^?#]*)/i.exec(s))) {
    const scheme = m[1].toLowerCase();
    if (scheme === 'file') {
      pathPart = m[4] || '';
      return localRemote(`file://${m[2] === 'localhost' ? '' : m[2]}${pathPart}`, pathPart);
    }
    host = m[2].toLowerCase();
    pathPart = m[4] || '';
    const port = m[3] && (scheme === 'http' || scheme === 'https') ? `:${m[3]}` : '';
    const web = scheme === 'http' ? 'http' : 'https';
    s = `${web}://${host}${port}${pathPart.replace(/\.git\/?$/, '')}`;
  } else if ((m = /^(?:[^@/:]+@)?([^/:]+):(?!\/\/)(.+)$/.exec(s)) && !/^[a-z]:[\\/]/i.test(s)) {
    host = m[1].toLowerCase();
    pathPart = `/${m[2].replace(/^\/+/, '')}`;
    s = `https://${host}${pathPart.replace(/\.git\/?$/, '')}`;
  } else {
    return localRemote(s, s);
  }
  const provider = /(^|\.)github\.com$/.test(host) ? 'github'
    : /(^|\.)gitlab\.com$/.test(host) ? 'gitlab'
      : /(^|\.)bitbucket\.org$/.test(host) ? 'bitbucket' : host;
  return { url: s, provider, slug: slugOf(pathPart) };
}

function slugOf(p) {
  const parts = String(p).replace(/\\/g, '/').replace(/\.git\/?$/, '').split('/').filter(Boolean);
  return parts.slice(-2).join('/');
}

function localRemote(url, p) {
  return { url: url.replace(/[?#].*$/, ''), provider: 'local', slug: slugOf(p) };
}

// ---------------------------------------------------------------------------------------
// git status and git log

export function parseStatus(buf) {
  const recs = buf.toString('utf8').split('\0');
  const r = { branch: null, detached: false, upstream: null, ahead: null, behind: null,
    dirty: 0, untracked: [] };
  for (let i = 0; i < recs.length; i++) {
    const rec = recs[i];
    if (!rec) continue;
    if (rec.startsWith('# ')) {
      const [key, ...rest] = rec.slice(2).split(' ');
      const val = rest.join(' ');
      if (key === 'branch.head') {
        if (val === '(detached)') r.detached = true;
        else r.branch = val;
      } else if (key === 'branch.upstream') r.upstream = val;
      else if (key === 'branch.ab') {
        const m = /^\+(\d+) -(\d+)$/.exec(val);
        if (m) { r.ahead = Number(m[1]); r.behind = Number(m[2]); }
      }
      continue;
    }
    const t = rec[0];
    if (t === '1' || t === 'u') r.dirty++;
    else if (t === '2') { r.dirty++; i++; } // the original path follows
    else if (t === '?') { r.dirty++; r.untracked.push(rec.slice(2)); }
  }
  return r;
}

const LOG_FORMAT = '%h%x1f%cI%x1f%ct%x1f%aN%x1f%aE%x1f%D%x1f%s';

export function parseLog(buf, keepAfterSec) {
  const text = buf.toString('utf8');
  let commitCount = 0;
  const authors = new Set();
  const recent = [];
  let last = null;
  let lastTag = null;
  for (const rec of text.split('\0')) {
    if (!rec) continue;
    const f = rec.replace(/^\n/, '').split('\x1f');
    if (f.length < 7) continue;
    commitCount++;
    const ct = Number(f[2]);
    if (!last) last = { hash: f[0], date: f[1], message: f.slice(6).join('\x1f'), author: f[3], ms: ct * 1000 };
    if (ct >= keepAfterSec) recent.push(ct);
    const who = (f[4] || f[3]).trim().toLowerCase();
    if (who) authors.add(who);
    if (lastTag == null && f[5]) {
      const tags = f[5].split(', ').filter((d) => d.startsWith('tag: ')).map((d) => d.slice(5));
      if (tags.length) lastTag = tags.sort(naturalCompare).pop();
    }
  }
  return { commitCount, contributors: authors.size, recent, last, lastTag };
}

function naturalCompare(a, b) {
  return a.localeCompare(b, 'en', { numeric: true });
}

// ---------------------------------------------------------------------------------------
// Languages

const EXT_LANG = {};
const NAME_LANG = {};
function lang(name, exts, names = [], kind = 'code') {
  for (const e of exts) EXT_LANG[e] = { name, kind };
  for (const n of names) NAME_LANG[n] = { name, kind };
}
lang('TypeScript', ['ts', 'tsx', 'mts', 'cts']);
lang('JavaScript', ['js', 'jsx', 'mjs', 'cjs']);
lang('Dart', ['dart']);
lang('Kotlin', ['kt', 'kts']);
lang('Java', ['java']);
lang('Swift', ['swift']);
lang('Objective-C', ['m', 'mm']);
lang('C', ['c', 'h']);
lang('C++', ['cpp', 'cc', 'cxx', 'hpp', 'hh', 'hxx', 'ipp']);
lang('C#', ['cs', 'csx']);
lang('F#', ['fs', 'fsx', 'fsi']);
lang('Visual Basic', ['vb']);
lang('Go', ['go']);
lang('Rust', ['rs']);
lang('Python', ['py', 'pyw', 'pyi']);
lang('Ruby', ['rb', 'rake', 'gemspec'], ['Gemfile', 'Rakefile']);
lang('PHP', ['php', 'phtml']);
lang('Perl', ['pl', 'pm']);
lang('Lua', ['lua']);
lang('R', ['r']);
lang('Scala', ['scala', 'sc']);
lang('Groovy', ['groovy', 'gradle']);
lang('Shell', ['sh', 'bash', 'zsh', 'fish', 'bats']);
lang('PowerShell', ['ps1', 'psm1', 'psd1']);
lang('Batch', ['bat', 'cmd']);
lang('SQL', ['sql']);
lang('HTML', ['html', 'htm', 'xhtml']);
lang('CSS', ['css']);
lang('SCSS', ['scss']);
lang('Sass', ['sass']);
lang('Less', ['less']);
lang('Vue', ['vue']);
lang('Svelte', ['svelte']);
lang('Astro', ['astro']);
lang('Elixir', ['ex', 'exs']);
lang('Erlang', ['erl', 'hrl']);
lang('Haskell', ['hs']);
lang('Clojure', ['clj', 'cljs', 'cljc', 'edn']);
lang('OCaml', ['ml', 'mli']);
lang('Julia', ['jl']);
lang('Zig', ['zig']);
lang('Nim', ['nim']);
lang('Crystal', ['cr']);
lang('Elm', ['elm']);
lang('Solidity', ['sol']);
lang('Assembly', ['asm', 's']);
lang('Fortran', ['f90', 'f95', 'f03']);
lang('Pascal', ['pas', 'pp']);
lang('Nix', ['nix']);
lang('HCL', ['tf', 'hcl']);
lang('GraphQL', ['graphql', 'gql']);
lang('Protocol Buffers', ['proto']);
lang('CMake', ['cmake'], ['CMakeLists.txt']);
lang('Makefile', ['mk'], ['Makefile', 'makefile', 'GNUmakefile']);
lang('Dockerfile', ['dockerfile'], ['Dockerfile', 'Containerfile']);
lang('QML', ['qml']);
lang('GLSL', ['glsl', 'vert', 'frag']);
// data and prose: counted as files, not as lines of code
for (const e of ['json', 'jsonc', 'yaml', 'yml', 'toml', 'xml', 'csv', 'ini', 'lock', 'plist',
  'md', 'mdx', 'markdown', 'rst', 'txt', 'adoc', 'arb', 'svg', 'properties', 'env']) {
  EXT_LANG[e] = { name: null, kind: 'data' };
}

function languageOf(rel) {
  const base = rel.slice(rel.lastIndexOf('/') + 1);
  if (NAME_LANG[base]) return NAME_LANG[base];
  if (base.startsWith('Dockerfile.')) return NAME_LANG.Dockerfile;
  const dot = base.lastIndexOf('.');
  if (dot <= 0) return null;
  return EXT_LANG[base.slice(dot + 1).toLowerCase()] || null;
}

const VENDOR_DIRS = new Set([
  'node_modules', 'vendor', 'third_party', 'third-party', 'thirdparty', 'bower_components',
  'dist', 'build', 'out', 'target', '.next', '.nuxt', '.svelte-kit', '.output', '.dart_tool',
  '.pub-cache', 'Pods', 'Carthage', 'DerivedData', 'generated', '__generated__', 'gen',
  'coverage', '.gradle', '.venv', 'venv', 'env', '__pycache__', '.tox', '.mypy_cache',
  'site-packages', 'bin', 'obj', '.idea', '.vs', '.cache', '.turbo', '.expo', '.terraform',
  'storybook-static', 'public/build', 'wwwroot/lib', 'Library', 'Temp',
]);

const LOCK_FILES = new Set([
  'package-lock.json', 'yarn.lock', 'pnpm-lock.yaml', 'bun.lockb', 'bun.lock', 'npm-shrinkwrap.json',
  'pubspec.lock', 'Cargo.lock', 'composer.lock', 'poetry.lock', 'Pipfile.lock', 'uv.lock',
  'go.sum', 'Gemfile.lock', 'packages.lock.json', 'Podfile.lock', 'mix.lock', 'flake.lock',
]);

const GENERATED_RE = /(\.min\.(js|css|mjs)|[.-]bundle\.js|\.map|\.g\.dart|\.freezed\.dart|\.gr\.dart|\.mocks\.dart|\.pb\.go|_pb2(_grpc)?\.py|\.pb\.(cc|h)|\.designer\.cs|\.Designer\.cs|\.generated\.\w+|\.d\.ts)$/;

/** Whether a path is vendored, generated, minified by name, or a lock file. */
export function isExcludedPath(rel) {
  const parts = rel.split('/');
  const base = parts[parts.length - 1];
  if (LOCK_FILES.has(base)) return true;
  for (let i = 0; i < parts.length - 1; i++) if (VENDOR_DIRS.has(parts[i])) return true;
  return GENERATED_RE.test(base);
}

const TEST_RULES = [
  /(^|\/)__tests__\/.+\.[cm]?[jt]sx?$/,
  /\.(test|spec)\.[cm]?[jt]sx?$/,
  /(^|\/)[^/]+_test\.dart$/,
  /(^|\/)test_[^/]+\.py$/,
  /(^|\/)[^/]+_test\.py$/,
  /_test\.go$/,
  /(^|\/)tests\/.+\.rs$/,
  /(^|\/)[^/]*Tests?\.(cs|fs|vb)$/,
  /(^|\/)[^/]+Test\.php$/,
  /(^|\/)src\/test\/.+\.(java|kt)$/,
  /(^|\/)[^/]+(Test|Tests)\.(java|kt|swift)$/,
  /_(spec|test)\.rb$/,
  /\.bats$/,
];

export function isTestFile(rel) {
  if (isExcludedPath(rel)) return false;
  return TEST_RULES.some((re) => re.test(rel));
}

/** Counts non-blank lines of a text buffer; returns -1 for a binary or minified file. */
export function countLines(buf) {
  const n = buf.length;
  if (buf.indexOf(0, 0) !== -1 && buf.indexOf(0, 0) < Math.min(n, 8000)) return -1;
  let lines = 0;
  let blank = true;
  let lineLen = 0;
  let longest = 0;
  for (let i = 0; i < n; i++) {
    const c = buf[i];
    if (c === 10) {
      if (!blank) lines++;
      if (lineLen > longest) longest = lineLen;
      blank = true;
      lineLen = 0;
    } else {
      lineLen++;
      if (blank && c !== 32 && c !== 9 && c !== 13 && c !== 12) blank = false;
    }
  }
  if (!blank) lines++;
  if (lineLen > longest) longest = lineLen;
  // a minified file: very long lines that make up most of the file
  if (longest > 2000 && n / Math.max(lines, 1) > 500) return -1;
  return lines;
}

function countTodos(buf) {
  let n = 0;
  for (const word of ['TODO', 'FIXME']) {
    let i = buf.indexOf(word);
    while (i !== -1) {
      const before = i > 0 ? buf[i - 1] : 32;
      const after = i + word.length < buf.length ? buf[i + word.length] : 32;
      if (!isWordByte(before) && !isWordByte(after)) n++;
      i = buf.indexOf(word, i + word.length);
    }
  }
  return n;
}
const isWordByte = (c) => (c >= 48 && c <= 57) || (c >= 65 && c <= 90) || (c >= 97 && c <= 122) || c === 95;

// ---------------------------------------------------------------------------------------
// Manifests: stacks, dependencies, version, licence, homepage

const BOT_NODE = ['telegraf', 'grammy', 'node-telegram-bot-api', 'discord.js', 'eris', 'oceanic.js',
  '@discordjs/core', 'telegram', 'gramio', 'puregram', '@grammyjs/conversations'];
const BOT_PY = ['aiogram', 'python-telegram-bot', 'pytelegrambotapi', 'telebot', 'pyrogram', 'telethon',
  'discord.py', 'discord', 'py-cord', 'nextcord', 'disnake', 'hikari', 'interactions.py'];
const BOT_OTHER = ['go-telegram-bot-api', 'telegram-bot-api', 'gopkg.in/telebot', 'telebot.v3', 'discordgo',
  'telegram.bot', 'discord.net', 'dsharpplus', 'irazasyed/telegram-bot-sdk', 'longman/telegram-bot',
  'teloxide', 'frankenstein', 'serenity', 'twilight-gateway'];
const WEB_DEPS = ['vue', 'svelte', '@sveltejs/kit', 'vite', 'nuxt', '@angular/core', 'solid-js', 'preact', 'astro'];
const NODE_BACKEND = ['express', 'fastify', '@nestjs/core', 'koa', 'hono'];
const PY_BACKEND = ['django', 'fastapi', 'flask'];

function pyName(spec) {
  const m = /^\s*([A-Za-z0-9][A-Za-z0-9._-]*)/.exec(spec);
  return m ? m[1].toLowerCase().replace(/_/g, '-') : null;
}

/** Tiny TOML reader: { 'table': { key: value } } for the shapes manifests use. */
export function parseTomlLite(text) {
  const out = {};
  let table = '';
  out[table] = {};
  const lines = text.split(/\r?\n/);
  for (let i = 0; i < lines.length; i++) {
    let line = lines[i].trim();
    if (!line || line.startsWith('#')) continue;
    let m;
    if ((m = /^\[\[?\s*([^\]]+?)\s*\]\]?/.exec(line))) {
      table = m[1].replace(/\s*\.\s*/g, '.').replace(/"/g, '');
      out[table] ||= {};
      continue;
    }
    if (!(m = /^("[^"]+"|'[^']+'|[A-Za-z0-9_.-]+)\s*=\s*(.*)$/.exec(line))) continue;
    const key = m[1].replace(/^["']|["']$/g, '');
    let val = m[2];
    if (val.startsWith('[') || val.startsWith('{')) {
      const open = val[0];
      const close = open === '[' ? ']' : '}';
      let depth = 0;
      let inStr = null;
      let buf = '';
      for (;;) {
        for (const c of val) {
          buf += c;
          if (inStr) { if (c === inStr) inStr = null; continue; }
          if (c === '"' || c === "'") inStr = c;
          else if (c === '#' && depth > 0) break;
          else if (c === '[' || c === '{') depth++;
          else if (c === ']' || c === '}') depth--;
        }
        if (depth <= 0 || i + 1 >= lines.length) break;
        val = lines[++i].trim();
        buf += '\n';
      }
      if (open === '[') {
        const items = [];
        const re = /"((?:[^"\\]|\\.)*)"|'([^']*)'/g;
        let s;
        while ((s = re.exec(buf))) items.push(s[1] ?? s[2]);
        out[table][key] = items;
      } else out[table][key] = { inline: buf };
    } else {
      const s = /^"((?:[^"\\]|\\.)*)"|^'([^']*)'/.exec(val);
      out[table][key] = s ? (s[1] ?? s[2]) : val.replace(/\s+#.*$/, '').trim();
    }
  }
  return out;
}

/** Reads top-level keys and the entries of chosen top-level maps of a YAML file (pubspec). */
export function parseYamlLite(text) {
  const top = {};
  const maps = {};
  let current = null;
  let childIndent = -1;
  for (const raw of text.split(/\r?\n/)) {
    if (!raw.trim() || raw.trim().startsWith('#')) continue;
    const indent = raw.length - raw.trimStart().length;
    const m = /^([^:#]+?):(?:\s+(.*))?$/.exec(raw.trim());
    if (indent === 0) {
      current = null;
      if (!m) continue;
      const key = m[1].trim();
      const v = (m[2] || '').replace(/\s+#.*$/, '').trim().replace(/^["']|["']$/g, '');
      top[key] = v;
      if (!v) { current = key; maps[key] = {}; childIndent = -1; }
      continue;
    }
    if (current && m) {
      if (childIndent < 0) childIndent = indent;
      if (indent === childIndent) maps[current][m[1].trim()] = (m[2] || '').trim();
      else if (indent > childIndent) {
        const keys = Object.keys(maps[current]);
        const last = keys[keys.length - 1];
        if (last != null) maps[current][last] += ` ${raw.trim()}`;
      }
    }
  }
  return { top, maps };
}

const KNOWN_SPDX = ['MIT', 'Apache-2.0', 'GPL-2.0', 'GPL-2.0-only', 'GPL-2.0-or-later', 'GPL-3.0',
  'GPL-3.0-only', 'GPL-3.0-or-later', 'LGPL-2.1', 'LGPL-2.1-only', 'LGPL-2.1-or-later', 'LGPL-3.0',
  'LGPL-3.0-only', 'LGPL-3.0-or-later', 'AGPL-3.0', 'AGPL-3.0-only', 'AGPL-3.0-or-later',
  'BSD-2-Clause', 'BSD-3-Clause', '0BSD', 'MPL-2.0', 'ISC', 'Unlicense', 'CC0-1.0', 'EPL-2.0',
  'BSL-1.0', 'Zlib', 'WTFPL', 'CC-BY-4.0', 'CC-BY-SA-4.0', 'Artistic-2.0', 'EUPL-1.2', 'MIT-0'];
const SPDX_BY_LOWER = new Map(KNOWN_SPDX.map((s) => [s.toLowerCase(), s]));

/** Recognises a licence from its text. Returns an SPDX id, "Boshqa", or null for empty text. */
export function licenseFromText(text) {
  const t = text.replace(/\s+/g, ' ').trim();
  if (!t) return null;
  const spdx = /SPDX-License-Identifier:\s*([A-Za-z0-9.+-]+)/.exec(t);
  if (spdx && SPDX_BY_LOWER.has(spdx[1].toLowerCase())) return SPDX_BY_LOWER.get(spdx[1].toLowerCase());
  const rules = [
    ['AGPL-3.0', /GNU AFFERO GENERAL PUBLIC LICENSE/i],
    ['LGPL-3.0', /GNU LESSER GENERAL PUBLIC LICENSE\s*Version 3/i],
    ['LGPL-2.1', /GNU LESSER GENERAL PUBLIC LICENSE\s*Version 2\.1/i],
    ['GPL-3.0', /GNU GENERAL PUBLIC LICENSE\s*Version 3/i],
    ['GPL-2.0', /GNU GENERAL PUBLIC LICENSE\s*Version 2/i],
    ['Apache-2.0', /Apache License,?\s*Version 2\.0/i],
    ['MPL-2.0', /Mozilla Public License,?\s*(Version|v\.?)\s*2\.0/i],
    ['EPL-2.0', /Eclipse Public License\s*-?\s*v?\s*2\.0/i],
    ['BSL-1.0', /Boost Software License/i],
    ['Unlicense', /This is free and unencumbered software released into the public domain/i],
    ['CC0-1.0', /CC0 1\.0 Universal/i],
    ['WTFPL', /DO WHAT THE FUCK YOU WANT TO PUBLIC LICENSE/i],
    ['0BSD', /Permission to use, copy, modify, and\/or distribute this software for any purpose with or without fee is hereby granted\.\s*THE SOFTWARE IS PROVIDED "AS IS"/i],
    ['ISC', /Permission to use, copy, modify, and\/or distribute this software for any purpose with or without fee is hereby granted, provided that the above copyright notice/i],
    ['MIT', /Permission is hereby granted, free of charge, to any person obtaining a copy/i],
    ['BSD-3-Clause', /Redistribution and use in source and binary forms.*(Neither the name|names of its contributors)/i],
    ['BSD-2-Clause', /Redistribution and use in source and binary forms/i],
    ['Zlib', /This software is provided 'as-is', without any express or implied warranty/i],
  ];
  for (const [id, re] of rules) if (re.test(t)) return id;
  return 'Boshqa';
}

/** A licence named in a manifest: known SPDX id (also "A OR B" expressions), else "Boshqa". */
export function licenseFromManifest(v) {
  if (isObj(v) && typeof v.type === 'string') v = v.type;
  if (Array.isArray(v)) v = v.map((x) => (isObj(x) ? x.type : x)).filter(Boolean).join(' OR ');
  if (typeof v !== 'string' || !v.trim()) return null;
  const s = v.trim().replace(/^\(|\)$/g, '');
  if (SPDX_BY_LOWER.has(s.toLowerCase())) return SPDX_BY_LOWER.get(s.toLowerCase());
  const first = s.split(/\s+(?:OR|AND)\s+|\s*\/\s*/)[0];
  if (SPDX_BY_LOWER.has(first.toLowerCase())) return SPDX_BY_LOWER.get(first.toLowerCase());
  return 'Boshqa';
}

const isWebUrl = (u) => typeof u === 'string' && /^https?:\/\/[^\s/]+\.[^\s]+$/i.test(u.trim());
const isRepoPage = (u) => /^https?:\/\/(www\.)?(github\.com|gitlab\.com|bitbucket\.org|npmjs\.com|pub\.dev|pypi\.org|crates\.io)\//i.test(u);

function manifestDepth(rel) {
  if (isExcludedPath(rel)) return 99;
  if (/(^|\/)(examples?|samples?|demo|test|tests|fixtures|docs)\//i.test(rel)) return 99;
  return rel.split('/').length - 1;
}

/** Everything that comes from manifest files of a project. `files` are relative paths. */
export function analyzeManifests(dir, files) {
  const stacks = new Set();
  let deps = 0;
  const versions = []; // { kind, depth, value }
  let license = null;
  let homepage = null;
  const versionOf = (v, kind, depth) => {
    if (typeof v === 'string' && v.trim() && /\d/.test(v)) versions.push({ kind, depth, value: v.trim() });
  };
  const fileSet = new Set(files);
  const manifests = files.filter((f) => manifestDepth(f) <= 2);
  const byName = (re) => manifests.filter((f) => re.test(f.slice(f.lastIndexOf('/') + 1)));
  let hasReactNative = false;
  let hasNext = false;
  let hasReact = false;

  for (const f of byName(/^package\.json$/)) {
    const j = readJson(path.join(dir, f));
    if (!isObj(j)) continue;
    stacks.add('node');
    const all = {};
    for (const k of ['dependencies', 'devDependencies', 'optionalDependencies']) {
      if (isObj(j[k])) { deps += Object.keys(j[k]).length; Object.assign(all, j[k]); }
    }
    if (isObj(j.peerDependencies)) Object.assign(all, j.peerDependencies);
    const has = (n) => Object.prototype.hasOwnProperty.call(all, n);
    if (has('expo')) stacks.add('expo');
    if (has('react-native')) hasReactNative = true;
    if (has('next')) { stacks.add('nextjs'); hasNext = true; }
    if (has('react') || has('react-dom')) hasReact = true;
    if (WEB_DEPS.some(has)) stacks.add('web');
    if (NODE_BACKEND.some(has)) stacks.add('node-backend');
    if (BOT_NODE.some(has)) stacks.add('bot');
    const depth = f.split('/').length - 1;
    versionOf(j.version, 'package', depth);
    if (!license && depth === 0) license = licenseFromManifest(j.license ?? j.licenses);
    if (!homepage && isWebUrl(j.homepage) && !isRepoPage(j.homepage)) homepage = j.homepage.trim();
  }
  if (hasReact && !hasNext && !hasReactNative && !stacks.has('expo')) stacks.add('web');
  if (byName(/^next\.config\.(js|mjs|cjs|ts)$/).length) stacks.add('nextjs');

  for (const f of byName(/^pubspec\.yaml$/)) {
    const t = readText(path.join(dir, f));
    if (!t) continue;
    const y = parseYamlLite(t);
    const sections = ['dependencies', 'dev_dependencies'];
    let isFlutter = /^\s+flutter:\s*$/m.test(t) || /sdk:\s*flutter/.test(t);
    for (const s of sections) {
      for (const [k, v] of Object.entries(y.maps[s] || {})) {
        if (/sdk:\s*flutter/.test(v)) { isFlutter = true; continue; }
        deps++;
        if (BOT_OTHER.includes(k.toLowerCase()) || /^(teledart|televerse|nyxx)$/.test(k)) stacks.add('bot');
      }
    }
    if (isFlutter) stacks.add('flutter');
    const depth = f.split('/').length - 1;
    versionOf(y.top.version, 'pubspec', depth);
    if (!homepage && isWebUrl(y.top.homepage) && !isRepoPage(y.top.homepage)) homepage = y.top.homepage;
  }

  const pyDeps = [];
  for (const f of byName(/^requirements(-[\w.-]+)?\.txt$|^requirements\.in$/)) {
    const t = readText(path.join(dir, f));
    if (!t) continue;
    for (const line of t.split(/\r?\n/)) {
      const l = line.replace(/#.*/, '').trim();
      if (!l || l.startsWith('-')) continue;
      const n = pyName(l);
      if (n) { pyDeps.push(n); deps++; }
    }
    stacks.add('python');
  }
  for (const f of byName(/^pyproject\.toml$/)) {
    const t = readText(path.join(dir, f));
    if (!t) continue;
    stacks.add('python');
    const toml = parseTomlLite(t);
    const proj = toml.project || {};
    for (const d of Array.isArray(proj.dependencies) ? proj.dependencies : []) {
      const n = pyName(d);
      if (n) { pyDeps.push(n); deps++; }
    }
    for (const [table, vals] of Object.entries(toml)) {
      if (table === 'project.optional-dependencies' || table === 'dependency-groups') {
        for (const arr of Object.values(vals)) {
          for (const d of Array.isArray(arr) ? arr : []) {
            const n = pyName(d);
            if (n) { pyDeps.push(n); deps++; }
          }
        }
      } else if (/^tool\.poetry(\.group\.[^.]+)?\.(dev-)?dependencies$/.test(table)) {
        for (const k of Object.keys(vals)) {
          if (k.toLowerCase() === 'python') continue;
          pyDeps.push(k.toLowerCase());
          deps++;
        }
      }
    }
    const depth = f.split('/').length - 1;
    versionOf(proj.version ?? (toml['tool.poetry'] || {}).version, 'pyproject', depth);
    if (!license && depth === 0) {
      const l = proj.license ?? (toml['tool.poetry'] || {}).license;
      if (typeof l === 'string') license = licenseFromManifest(l);
      else if (isObj(l) && typeof l.inline === 'string') {
        const m = /text\s*=\s*"([^"]+)"/.exec(l.inline);
        if (m) license = licenseFromManifest(m[1]);
      }
    }
  }
  if (byName(/^(setup\.py|Pipfile|setup\.cfg|manage\.py)$/).length) stacks.add('python');
  if (byName(/^manage\.py$/).length) stacks.add('python-backend');
  if (pyDeps.some((d) => PY_BACKEND.includes(d))) stacks.add('python-backend');
  if (pyDeps.some((d) => BOT_PY.includes(d))) stacks.add('bot');

  for (const f of byName(/^go\.mod$/)) {
    const t = readText(path.join(dir, f));
    if (!t) continue;
    stacks.add('go');
    let inBlock = false;
    for (const line of t.split(/\r?\n/)) {
      const l = line.trim();
      if (/^require\s*\($/.test(l)) { inBlock = true; continue; }
      if (inBlock && l === ')') { inBlock = false; continue; }
      let mod = null;
      if (inBlock && l && !l.startsWith('//')) mod = l;
      else if (/^require\s+[^(]/.test(l)) mod = l.replace(/^require\s+/, '');
      if (mod && !/\/\/\s*indirect/.test(mod)) {
        deps++;
        if (BOT_OTHER.some((b) => mod.toLowerCase().includes(b))) stacks.add('bot');
      }
    }
  }

  for (const f of byName(/^Cargo\.toml$/)) {
    const t = readText(path.join(dir, f));
    if (!t) continue;
    stacks.add('rust');
    const toml = parseTomlLite(t);
    for (const [table, vals] of Object.entries(toml)) {
      if (/(^|\.)(dev-|build-)?dependencies$/.test(table) && !table.startsWith('workspace')) {
        for (const k of Object.keys(vals)) {
          deps++;
          if (BOT_OTHER.includes(k.toLowerCase())) stacks.add('bot');
        }
      }
    }
    const pkg = toml.package || {};
    const depth = f.split('/').length - 1;
    versionOf(pkg.version, 'cargo', depth);
    if (!license && depth === 0 && typeof pkg.license === 'string') license = licenseFromManifest(pkg.license);
  }

  for (const f of byName(/^composer\.json$/)) {
    const j = readJson(path.join(dir, f));
    if (!isObj(j)) continue;
    stacks.add('php');
    for (const k of ['require', 'require-dev']) {
      if (!isObj(j[k])) continue;
      for (const n of Object.keys(j[k])) {
        if (n === 'php' || n.startsWith('ext-')) continue;
        deps++;
        if (BOT_OTHER.includes(n.toLowerCase())) stacks.add('bot');
      }
    }
    const depth = f.split('/').length - 1;
    versionOf(j.version, 'composer', depth);
    if (!license && depth === 0) license = licenseFromManifest(j.license);
    if (!homepage && isWebUrl(j.homepage) && !isRepoPage(j.homepage)) homepage = j.homepage;
  }
  if (!stacks.has('php') && fileSet.has('index.php')) stacks.add('php');

  for (const f of byName(/\.(csproj|fsproj|vbproj)$/)) {
    const t = readText(path.join(dir, f));
    if (!t) continue;
    stacks.add('dotnet');
    const refs = t.match(/<PackageReference\b[^>]*Include="([^"]+)"/g) || [];
    deps += refs.length;
    for (const r of refs) {
      const n = /Include="([^"]+)"/.exec(r)[1].toLowerCase();
      if (BOT_OTHER.includes(n)) stacks.add('bot');
    }
    const v = /<(?:Version|VersionPrefix)>\s*([^<\s]+)\s*<\//.exec(t);
    if (v) versionOf(v[1], 'dotnet', f.split('/').length - 1);
  }
  if (byName(/\.sln$/).length) stacks.add('dotnet');

  const docker = files.filter((f) => manifestDepth(f) <= 2
    && /^(Dockerfile(\.[\w.-]+)?|Containerfile|[\w.-]*\.Dockerfile|(docker-)?compose(\.[\w-]+)?\.ya?ml)$/.test(f.slice(f.lastIndexOf('/') + 1)));
  if (docker.length) stacks.add('docker');

  const ordered = STACK_ORDER.filter((s) => stacks.has(s));
  // the version of the category's own manifest first, then the usual order; top level first
  const KIND_OF = { flutter: 'pubspec', expo: 'package', nextjs: 'package', web: 'package', 'node-backend': 'package',
    node: 'package', 'python-backend': 'pyproject', python: 'pyproject', rust: 'cargo', php: 'composer', dotnet: 'dotnet' };
  const kinds = ['pubspec', 'package', 'cargo', 'pyproject', 'composer', 'dotnet'];
  const first = ordered.map((x) => KIND_OF[x]).find(Boolean);
  const rank = (v) => (v.kind === first ? -1 : kinds.indexOf(v.kind)) * 100 + v.depth;
  versions.sort((a, b) => rank(a) - rank(b));
  const version = versions.length ? versions[0].value : null;
  // whether a manifest with a version field exists (otherwise a missing version is no fault)
  const versionable = byName(/^(package\.json|pubspec\.yaml|pyproject\.toml|Cargo\.toml|composer\.json|[^/]+\.(csproj|fsproj|vbproj))$/).length > 0;
  return { stacks: ordered, deps, version, license, homepage, versionable, dockerFiles: docker };
}

// ---------------------------------------------------------------------------------------
// Documents: README, plan, change log

const README_NAMES = ['README.md', 'readme.md', 'Readme.md', 'README.MD', 'README', 'README.rst', 'README.txt', 'readme.txt'];
const CHANGELOG_NAMES = ['CHANGELOG.md', 'changelog.md', 'Changelog.md', 'CHANGELOG', 'CHANGES.md', 'HISTORY.md'];

function firstExisting(fileSet, names) {
  for (const n of names) if (fileSet.has(n)) return n;
  return null;
}

function plainInline(s) {
  return s
    .replace(/!\[[^\]]*\]\([^)]*\)/g, '')
    .replace(/\[([^\]]*)\]\([^)]*\)/g, '$1')
    .replace(/<[^>]+>/g, '')
    .replace(/(\*\*|__)(.+?)\1/g, '$2')
    .replace(/(^|[\s(])[*_](\S(?:.*?\S)?)[*_](?=[\s).,!?:;]|$)/g, '$1$2')
    .replace(/`([^`]*)`/g, '$1')
    .replace(/\s+/g, ' ')
    .trim();
}

/** README title (first heading) and description (first prose paragraph after it). */
export function parseReadme(text, fallbackTitle) {
  const lines = text.replace(/^\uFEFF/, '').split(/\r?\n/);
  let title = null;
  let description = null;
  let para = [];
  let inFence = false;
  let inHtmlComment = false;
  let sawProse = false;
  const flush = () => {
    if (para.length && description == null) {
      const d = plainInline(para.join(' '));
      if (d && /[\p{L}\p{N}]/u.test(d)) description = d.length > 400 ? `${d.slice(0, 399).trimEnd()}…` : d;
    }
    para = [];
  };
  for (let i = 0; i < lines.length && description == null; i++) {
    const line = lines[i];
    const t = line.trim();
    if (inHtmlComment) { if (t.includes('-->')) inHtmlComment = false; continue; }
    if (t.startsWith('<!--')) { if (!t.includes('-->')) inHtmlComment = true; continue; }
    if (/^(```|~~~)/.test(t)) { flush(); inFence = !inFence; continue; }
    if (inFence) continue;
    const h = /^#{1,6}\s+(.*?)\s*#*\s*$/.exec(t);
    const setext = !h && t && i + 1 < lines.length && /^(=+|-+)\s*$/.test(lines[i + 1].trim()) && !/^[-*+]\s/.test(t);
    if (h || setext) {
      flush();
      const ht = plainInline(h ? h[1] : t);
      if (title == null) {
        if (ht) title = ht;
      } else if (!/about|haqida|description|tavsif|overview|umumiy|intro|loyiha|о проекте|описание/i.test(ht)) {
        break; // the description belongs to the title, not to "Install" or "Usage"
      }
      sawProse = true;
      if (setext) i++;
      continue;
    }
    if (!t) { flush(); continue; }
    // lines that are not prose: badges, images, html blocks, tables, lists, quotes, rules
    if (/^(\[!\[|!\[|<(p|img|div|a|h\d|br|picture|source|table)\b|<\/|\||[-*+]\s|\d+\.\s|>|---+$|\*\*\*+$|={3,}$)/i.test(t)) {
      flush();
      continue;
    }
    if (title == null && !sawProse && t.length <= 80 && !/[.!?:;,]$/.test(t)
      && (i + 1 >= lines.length || !lines[i + 1].trim())) {
      // a README without a heading: a short first line on its own is the title
      title = plainInline(t);
      sawProse = true;
      continue;
    }
    sawProse = true;
    para.push(t);
  }
  flush();
  return { title: title || fallbackTitle, description };
}

/** Unchecked "- [ ]" items of a Markdown text, in order, outside code fences. */
export function openTasksOf(text) {
  const out = [];
  let inFence = false;
  for (const line of text.split(/\r?\n/)) {
    const t = line.trim();
    if (/^(```|~~~)/.test(t)) { inFence = !inFence; continue; }
    if (inFence) continue;
    const m = /^(?:[-*+]|\d+[.)])\s+\[ \]\s+(.+)$/.exec(t);
    if (m) {
      const s = plainInline(m[1]);
      if (s) out.push(s);
    }
  }
  return out;
}

const RELEASE_WORDS = /\b(reliz|release|launch|nashr|chiqarish|production|prod|play\s*store|store)\b/i;

/**
 * The plan's current phase: a line naming the current phase ("Joriy faza: Faza 3"), else the
 * first "Faza N" heading whose section still has an unchecked item, else the last one.
 */
export function phaseOf(text) {
  const lines = text.split(/\r?\n/);
  for (const l of lines) {
    const m = /(joriy|hozirgi|current|aktiv|active)[^\n]*?\b(?:faza|phase|bosqich)\s*[:#-]?\s*(\d+)/i.exec(l);
    if (m) {
      const head = lines.find((x) => new RegExp(`^#{1,6}.*\\b(faza|phase|bosqich)\\s*[:#-]?\\s*${m[2]}\\b`, 'i').test(x.trim()));
      return { phase: `Faza ${Number(m[2])}`, title: head || l };
    }
  }
  const heads = [];
  for (let i = 0; i < lines.length; i++) {
    const m = /^#{1,6}\s+.*?\b(?:faza|phase|bosqich)\s*[:#-]?\s*(\d+)\b(.*)$/i.exec(lines[i].trim());
    if (m) heads.push({ n: Number(m[1]), line: i, title: lines[i] });
  }
  if (!heads.length) return null;
  for (let k = 0; k < heads.length; k++) {
    const end = k + 1 < heads.length ? heads[k + 1].line : lines.length;
    const body = lines.slice(heads[k].line + 1, end).join('\n');
    if (/^\s*(?:[-*+]|\d+[.)])\s+\[ \]/m.test(body)) return { phase: `Faza ${heads[k].n}`, title: heads[k].title };
  }
  const last = heads[heads.length - 1];
  return { phase: `Faza ${last.n}`, title: last.title };
}

export function phaseKind(title) {
  if (!title) return null;
  if (RELEASE_WORDS.test(title)) return 'release';
  if (/\bmvp\b/i.test(title)) return 'mvp';
  return null;
}

/** A README link marked "Live" (or "Jonli", "Demo"): [Live](url) or "Live: url". */
export function liveLinkOf(text) {
  const md = /\[[^\]]*\b(live|jonli|demo|sayt|website)\b[^\]]*\]\((https?:\/\/[^)\s]+)\)/i.exec(text);
  if (md) return md[2];
  const plain = /^\W*(?:\*\*|__)?\s*(?:live|jonli|demo)\b[^:\n]*:\s*(?:\*\*|__)?\s*<?(https?:\/\/[^\s>)]+)/im.exec(text);
  if (plain) return plain[1];
  return null;
}

// ---------------------------------------------------------------------------------------
// Deploy detection

/** Automatic deploy state from evidence in the project's files. */
// Deploy evidence is often kept out of git (key.properties, .vercel): looked up on disk.
export const DEPLOY_PROBES = ['android/key.properties', 'fastlane', 'android/fastlane', 'CNAME', 'vercel.json',
  'netlify.toml', 'public/CNAME', 'static/CNAME', 'firebase.json', 'fly.toml', 'Procfile', 'render.yaml',
  'app.yaml', 'Dockerfile', '.vercel', '.netlify', '.firebaserc'];

export function detectDeploy(dir, files, liveUrl) {
  const fileSet = new Set(files);
  const has = (f) => fileSet.has(f) || (DEPLOY_PROBES.includes(f) && statOrNull(path.join(dir, f)) != null);
  const base = (f) => f.slice(f.lastIndexOf('/') + 1);
  const play = [];
  if (has('android/key.properties')) play.push('android/key.properties');
  if (has('fastlane') || has('android/fastlane') || files.some((f) => /^(android\/)?fastlane\//.test(f))) play.push('fastlane');
  for (const g of ['android/app/build.gradle', 'android/app/build.gradle.kts']) {
    if (!has(g)) continue;
    const t = readText(path.join(dir, g)) || '';
    const signed = /signingConfigs\s*\{[\s\S]*?\brelease\b/.test(t) && /signingConfig\s*(=\s*)?signingConfigs\.(release|getByName\("release"\))/.test(t);
    const id = /applicationId\s*=?\s*["']([\w.]+)["']/.exec(t);
    if (signed && id) play.push(`paket: ${id[1]}`);
  }
  if (play.length) return { status: 'play', evidence: play, url: null };

  const web = [];
  for (const f of ['CNAME', 'vercel.json', 'netlify.toml', 'public/CNAME', 'static/CNAME', '.vercel', '.netlify']) if (has(f)) web.push(f);
  if (has('firebase.json')) {
    const j = readJson(path.join(dir, 'firebase.json'));
    if (isObj(j) && j.hosting) web.push('firebase.json (hosting)');
  }
  if (web.length) return { status: 'web', evidence: web, url: liveUrl };

  const server = [];
  for (const f of files) {
    const b = base(f);
    if (manifestDepth(f) > 2) continue;
    if (/^(docker-)?compose\.(prod|production)\.ya?ml$/.test(b)) server.push(f);
  }
  if (files.some((f) => manifestDepth(f) <= 3 && /\.service$/.test(f) && !f.startsWith('.github/'))) server.push('systemd .service');
  for (const f of ['fly.toml', 'Procfile', 'render.yaml', 'app.yaml']) if (has(f)) server.push(f);
  const workflows = files.filter((f) => /^\.github\/workflows\/[^/]+\.ya?ml$/.test(f));
  const deployFlow = workflows.some((f) => /deploy/i.test(base(f))
    || /^\s*(name:.*\bdeploy|deploy[\w-]*:\s*$)/im.test(readText(path.join(dir, f)) || ''));
  if (deployFlow) server.push('.github/workflows (deploy)');
  if (server.length) {
    if (has('Dockerfile')) server.push('Dockerfile');
    return { status: 'server', evidence: server, url: null };
  }
  return { status: 'dev', evidence: [], url: null };
}

/** The project's marker file; returns { data } or { error } or null when absent. */
function readMarker(dir) {
  const p = path.join(dir, MARKER_FILE);
  const st = statOrNull(p);
  if (!st || !st.isFile()) return null;
  const t = readText(p, 1024 * 1024);
  if (t == null) return { error: `${MARKER_FILE} o'qilmadi` };
  try {
    const j = JSON.parse(t.replace(/^\uFEFF/, ''));
    if (!isObj(j)) return { error: `${MARKER_FILE} JSON obyekt emas` };
    return { data: j };
  } catch (e) {
    return { error: `${MARKER_FILE} JSON xatosi: ${e.message}` };
  }
}

// ---------------------------------------------------------------------------------------
// Files of a project: tracked + untracked (repository) or a walk (plain folder)

function walk(dir, budget) {
  const files = [];
  const dirs = [''];
  let entries = 0;
  let partial = false;
  for (let i = 0; i < dirs.length; i++) {
    const rel = dirs[i];
    let ents;
    try {
      ents = fs.readdirSync(rel ? path.join(dir, rel) : dir, { withFileTypes: true });
    } catch {
      continue;
    }
    for (const e of ents) {
      if (++entries > budget) { partial = true; break; }
      const r = rel ? `${rel}/${e.name}` : e.name;
      if (e.isDirectory()) {
        if (VENDOR_DIRS.has(e.name) || (e.name.startsWith('.') && e.name !== '.github') || e.name === '.git') continue;
        dirs.push(r);
      } else if (e.isFile()) files.push(r);
    }
    if (partial) break;
  }
  return { files, dirs, partial };
}

/**
 * Directories whose modification time shows a new or removed file: every folder of the
 * working tree outside .git, nested repositories and vendor folders; vendor folders
 * themselves are listed but not entered.
 */
function walkDirs(dir) {
  const dirs = [''];
  for (let i = 0; i < dirs.length && dirs.length < LIMITS.maxWalkEntries; i++) {
    if (i > 0 && VENDOR_DIRS.has(dirs[i].slice(dirs[i].lastIndexOf('/') + 1))) continue;
    let ents;
    try {
      ents = fs.readdirSync(dirs[i] ? path.join(dir, dirs[i]) : dir, { withFileTypes: true });
    } catch {
      continue;
    }
    for (const e of ents) {
      if (!e.isDirectory()) continue;
      const r = dirs[i] ? `${dirs[i]}/${e.name}` : e.name;
      if (r === '.git') continue;
      if (fs.existsSync(path.join(dir, r, '.git'))) continue; // nested repository
      dirs.push(r);
    }
  }
  return dirs;
}

/** Reads every counted file once: languages, lines, TODOs, tests, size. */
class FileStats {
  constructor(dir) {
    this.dir = dir;
    this.langs = new Map();
    this.loc = 0;
    this.todo = 0;
    this.tests = 0;
    this.bytes = 0;
    this.sizeBytes = 0;
    this.read = 0;
    this.partial = false;
    this.newest = 0;
  }

  add(files) {
    for (const rel of files) this.addOne(rel);
  }

  addOne(rel) {
    const full = path.join(this.dir, rel);
    let st;
    try {
      st = fs.lstatSync(full);
    } catch {
      return;
    }
    if (!st.isFile()) return;
    this.sizeBytes += st.size;
    if (st.mtimeMs > this.newest) this.newest = st.mtimeMs;
    if (isTestFile(rel)) this.tests++;
    const l = languageOf(rel);
    if (!l || l.kind !== 'code' || isExcludedPath(rel) || st.size > LIMITS.maxFileBytes) return;
    if (this.read >= LIMITS.maxFilesPerProject || this.bytes + st.size > LIMITS.maxBytesPerProject) {
      this.partial = true;
      return;
    }
    let buf;
    try {
      buf = fs.readFileSync(full);
    } catch {
      return;
    }
    this.read++;
    this.bytes += buf.length;
    const n = countLines(buf);
    if (n < 0) return;
    this.todo += countTodos(buf);
    let e = this.langs.get(l.name);
    if (!e) this.langs.set(l.name, (e = { lang: l.name, files: 0, loc: 0 }));
    e.files++;
    e.loc += n;
    this.loc += n;
  }

  languages() {
    return [...this.langs.values()].sort((a, b) => b.loc - a.loc || b.files - a.files || (a.lang < b.lang ? -1 : 1));
  }
}

// ---------------------------------------------------------------------------------------
// Cache fingerprint: stats of everything that a project's facts depend on

function statKey(st) {
  if (!st) return '-';
  return `${st.size}:${st.mtimeMs}:${st.ctimeMs}:${st.ino}:${st.mode}`;
}

function fingerprint(root, entries) {
  const h = createHash('sha1');
  let newest = 0;
  for (const rel of entries) {
    const st = statOrNull(rel.startsWith('/') || /^[A-Za-z]:/.test(rel) ? rel : path.join(root, rel));
    h.update(rel);
    h.update('\0');
    h.update(statKey(st));
    h.update('\n');
    if (st) newest = Math.max(newest, st.mtimeMs, st.ctimeMs);
  }
  return { hash: h.digest('hex'), newest };
}

function gitDirEntries(g) {
  const out = [
    path.join(g.gitDir, 'HEAD'), path.join(g.gitDir, 'index'), path.join(g.commonDir, 'config'),
    path.join(g.commonDir, 'packed-refs'), path.join(g.commonDir, 'shallow'),
    path.join(g.commonDir, 'info', 'exclude'), path.join(g.commonDir, 'info', 'grafts'),
  ];
  const refDirs = [path.join(g.commonDir, 'refs')];
  for (let i = 0; i < refDirs.length; i++) {
    out.push(refDirs[i]);
    try {
      for (const e of fs.readdirSync(refDirs[i], { withFileTypes: true })) {
        if (e.isDirectory()) refDirs.push(path.join(refDirs[i], e.name));
      }
    } catch { /* missing */ }
  }
  return out;
}

// ---------------------------------------------------------------------------------------
// One project

/**
 * Gathers the raw facts of one project: everything that does not depend on the moment
 * of the scan. `keepAfterSec`: commit times at or after it are kept for the activity.
 */
export async function analyzeProject(root, proj, keepAfterSec, runner = null) {
  const dir = path.join(root, proj.path);
  const raw = {
    name: proj.name, path: proj.path, hasGit: false, errors: [], git: null,
    estimateMs: 0, fileCount: 0,
  };
  const startedAt = Date.now();
  let files = [];
  let fpEntries = [];
  let dirsForKey = [];
  const fstats = new FileStats(dir);
  const g = resolveGitDir(dir);
  if (g) {
    raw.hasGit = true;
    const facts = readGitDirFacts(g);
    const gitFacts = {
      branch: facts.branch, dirty: null, ahead: null, behind: null, commitCount: null,
      branchCount: facts.branchCount, contributors: null, lastTag: null, lastCommit: null,
      recent: [], remote: cleanRemote(facts.remoteUrl),
    };
    raw.git = gitFacts;
    let tracked = null;
    try {
      const idx = fs.readFileSync(path.join(g.gitDir, 'index'));
      tracked = parseGitIndex(idx, facts.hashLen);
    } catch (e) {
      if (e.code === 'ENOENT') tracked = [];
    }
    const statusP = runner ? runner.status.run(dir) : git(dir, STATUS_ARGS);
    const logP = facts.headResolved ? (runner ? runner.log.run(dir) : git(dir, LOG_ARGS())) : null;
    const lsP = tracked == null ? git(dir, ['ls-files', '-z', '--cached']) : null;
    // read the tracked files while git works
    if (tracked) {
      files = tracked.map((t) => t.path);
      fstats.add(files);
    }
    const [st, lg, ls] = await Promise.all([statusP, logP, lsP]);
    let refused = false;
    let untracked = [];
    if (st.code === 0) {
      const s = parseStatus(st.stdout);
      gitFacts.branch = s.detached ? null : s.branch;
      gitFacts.dirty = s.dirty;
      gitFacts.ahead = s.ahead;
      gitFacts.behind = s.behind;
      untracked = s.untracked;
    } else {
      refused = isDubious(st.stderr);
      raw.errors.push(refused
        ? 'git bu repozitoriyani rad etdi (dubious ownership: safe.directory)'
        : `git status xato: ${oneLine(st.stderr.trim().split('\n').pop() || `exit ${st.code}`)}`);
      if (facts.detached) gitFacts.branch = null;
    }
    if (lg) {
      if (lg.code === 0) {
        const l = parseLog(lg.stdout, keepAfterSec);
        gitFacts.commitCount = l.commitCount;
        gitFacts.contributors = l.contributors;
        gitFacts.recent = l.recent;
        gitFacts.lastTag = l.lastTag;
        if (l.last) {
          gitFacts.lastCommit = { hash: l.last.hash, date: l.last.date, message: l.last.message, author: l.last.author };
          gitFacts.lastCommitMs = l.last.ms;
        }
      } else if (!refused) {
        raw.errors.push(`git log xato: ${oneLine(lg.stderr.trim().split('\n').pop() || `exit ${lg.code}`)}`);
      }
    } else if (!refused && facts.unborn) {
      // unborn branch: no commits yet
      gitFacts.commitCount = 0;
      gitFacts.contributors = 0;
    }
    if (tracked == null) {
      files = ls && ls.code === 0 ? ls.stdout.toString('utf8').split('\0').filter(Boolean) : [];
      fstats.add(files);
    }
    fstats.add(untracked);
    files = files.concat(untracked);
    dirsForKey = walkDirs(dir);
    fpEntries = gitDirEntries(g);
  } else {
    const w = walk(dir, LIMITS.maxWalkEntries);
    files = w.files;
    dirsForKey = w.dirs;
    raw.walkPartial = w.partial;
    fstats.add(files);
  }
  files.sort();
  raw.fileCount = files.length;
  const fileSet = new Set(files);
  raw.languages = fstats.languages();
  raw.loc = fstats.loc;
  raw.locPartial = fstats.partial || !!raw.walkPartial;
  delete raw.walkPartial;
  raw.todoCount = fstats.todo;
  raw.tests = fstats.tests;
  raw.sizeBytes = fstats.sizeBytes;
  const dirSt = statOrNull(dir);
  raw.estimateMs = Math.max(fstats.newest, dirSt ? dirSt.mtimeMs : 0);
  raw.ci = files.some((f) => /^\.github\/workflows\/[^/]+\.ya?ml$/.test(f));

  const man = analyzeManifests(dir, files);
  raw.stacks = man.stacks;
  raw.deps = man.deps;
  raw.version = man.version;
  raw.versionable = man.versionable;
  raw.hasDocker = man.stacks.includes('docker');

  const readmeName = firstExisting(fileSet, README_NAMES);
  raw.hasReadme = readmeName != null;
  const readmeText = readmeName ? readText(path.join(dir, readmeName)) || '' : '';
  raw.readme = readmeName ? parseReadme(readmeText, proj.name) : { title: proj.name, description: null };
  if (!raw.readme.title) raw.readme.title = proj.name;
  const changelogName = firstExisting(fileSet, CHANGELOG_NAMES);
  raw.hasChangelog = changelogName != null;

  // licence: the licence file's text, else the manifest's field
  const licName = files.find((f) => /^(LICEN[CS]E|COPYING|UNLICENSE)(\.(md|txt|rst))?$/i.test(f));
  raw.license = licName ? licenseFromText(readText(path.join(dir, licName)) || '') ?? man.license : man.license;

  const planName = firstExisting(fileSet, ['docs/PLAN.md', 'docs/plan.md', 'PLAN.md']);
  const planText = planName ? readText(path.join(dir, planName)) || '' : '';
  const ph = planText ? phaseOf(planText) : null;
  raw.phase = ph ? ph.phase : null;
  raw.phaseKind = ph ? phaseKind(ph.title) : null;
  raw.openTasks = [
    ...(planText ? openTasksOf(planText) : []),
    ...(changelogName && /\.md$/i.test(changelogName) ? openTasksOf(readText(path.join(dir, changelogName)) || '') : []),
    ...(readmeName ? openTasksOf(readmeText) : []),
  ];

  let live = null;
  for (const c of ['CNAME', 'public/CNAME', 'static/CNAME']) {
    if (!fileSet.has(c)) continue;
    const d = (readText(path.join(dir, c), 4096) || '').trim().split(/\s+/)[0];
    if (d && /^[a-z0-9.-]+\.[a-z]{2,}$/i.test(d)) { live = `https://${d.toLowerCase()}`; break; }
  }
  if (!live && readmeText) live = liveLinkOf(readmeText);
  if (!live) live = man.homepage;
  raw.liveUrl = live;

  raw.autoDeploy = detectDeploy(dir, files, live);
  const marker = readMarker(dir);
  raw.marker = marker && marker.data ? marker.data : null;
  if (marker && marker.error) raw.errors.push(marker.error);

  // cache key: the git directory's state, every directory and every file we looked at
  const keyEntries = [...fpEntries, dir, path.join(dir, MARKER_FILE), ...DEPLOY_PROBES.map((f) => path.join(dir, f))];
  for (const d of dirsForKey) if (d) keyEntries.push(path.join(dir, d));
  for (const f of files) keyEntries.push(path.join(dir, f));
  raw.key = { entries: keyEntries.map((e) => path.relative(root, e)), startedAt };
  raw.ms = Date.now() - startedAt;
  return raw;
}

// ---------------------------------------------------------------------------------------
// Deriving the record from raw facts and the moment of the scan

function localDayNumber(ms) {
  const d = new Date(ms);
  return Math.floor(Date.UTC(d.getFullYear(), d.getMonth(), d.getDate()) / DAY_MS);
}

const isoUtc = (ms) => new Date(ms).toISOString();

/** The override for a project from the overrides file, or null. */
function overrideFor(overrides, raw) {
  if (!overrides) return null;
  const o = overrides[raw.name] ?? overrides[raw.path];
  return isObj(o) ? o : null;
}

const strOrNull = (v) => (typeof v === 'string' && v.trim() ? v.trim() : null);

export function deriveRecord(raw, nowMs, overrides) {
  const hasGit = raw.hasGit;
  const gf = raw.git;
  const today = localDayNumber(nowMs);
  const activity = new Array(30).fill(0);
  if (gf) {
    for (const sec of gf.recent || []) {
      const diff = today - localDayNumber(sec * 1000);
      if (diff >= 0 && diff < 30) activity[29 - diff]++;
    }
  }
  const sum = (a) => a.reduce((x, y) => x + y, 0);
  const commitsLast30 = hasGit && gf.commitCount != null ? sum(activity) : null;
  const commitsLast7 = hasGit && gf.commitCount != null ? sum(activity.slice(23)) : null;
  const lastMs = gf && gf.lastCommitMs ? gf.lastCommitMs : raw.estimateMs || nowMs;
  const lastActivity = isoUtc(lastMs);
  const daysSinceActivity = Math.max(0, Math.floor((nowMs - Date.parse(lastActivity)) / DAY_MS));

  const git = {
    branch: hasGit ? gf.branch : null,
    dirty: hasGit ? gf.dirty : null,
    ahead: hasGit ? gf.ahead : null,
    behind: hasGit ? gf.behind : null,
    commitCount: hasGit ? gf.commitCount : null,
    recentCommits: commitsLast30,
    commitsLast7,
    commitsLast30,
    branchCount: hasGit ? gf.branchCount : null,
    contributors: hasGit ? gf.contributors : null,
    lastTag: hasGit ? gf.lastTag : null,
    lastCommit: hasGit ? gf.lastCommit : null,
    lastActivity,
    daysSinceActivity,
    activity,
  };

  // deploy: marker, then the hand-confirmed override, then the evidence
  const marker = isObj(raw.marker) ? raw.marker : null;
  const ov = overrideFor(overrides, raw);
  let deploy;
  if (marker && DEPLOY_STATES.includes(marker.deployStatus)) {
    deploy = {
      deployStatus: marker.deployStatus, deployUrl: strOrNull(marker.deployUrl),
      deployTrack: strOrNull(marker.deployTrack), deployNote: strOrNull(marker.deployNote),
      deploySource: 'marker', deployEvidence: [MARKER_FILE],
    };
  } else if (ov && DEPLOY_STATES.includes(ov.deployStatus)) {
    const date = strOrNull(ov.tasdiqlangan) || strOrNull(ov.confirmedAt) || strOrNull(ov.date) || overrides.__fileDate;
    deploy = {
      deployStatus: ov.deployStatus, deployUrl: strOrNull(ov.deployUrl),
      deployTrack: strOrNull(ov.deployTrack), deployNote: strOrNull(ov.deployNote),
      deploySource: 'override', deployEvidence: [`tasdiqlangan: ${String(date).slice(0, 10)}`],
    };
  } else {
    const a = raw.autoDeploy || { status: 'dev', evidence: [], url: null };
    deploy = {
      deployStatus: a.status, deployUrl: a.url || null, deployTrack: null, deployNote: null,
      deploySource: 'auto', deployEvidence: a.evidence,
    };
  }
  if (marker) {
    // a marker may add a track, address or note without deciding the state
    if (deploy.deploySource !== 'marker') {
      if (strOrNull(marker.deployTrack)) deploy.deployTrack = marker.deployTrack.trim();
      if (strOrNull(marker.deployUrl)) deploy.deployUrl = marker.deployUrl.trim();
      if (strOrNull(marker.deployNote)) deploy.deployNote = marker.deployNote.trim();
    }
  }

  const phase = marker && /^Faza \d+$/.test(strOrNull(marker.phase) || '') ? marker.phase.trim()
    : marker && /^\d+$/.test(String(marker.phase ?? '')) ? `Faza ${Number(marker.phase)}` : raw.phase;
  const phaseK = phase === raw.phase ? raw.phaseKind : null;

  // status: the marker wins, else the default rules in order
  let status;
  if (marker && STATUS_LABELS[marker.status]) status = marker.status;
  else if (!hasGit && raw.stacks.length === 0) status = 'nomalum';
  else if (daysSinceActivity > LIMITS.abandonedDays) status = 'tashlangan';
  else if (daysSinceActivity > LIMITS.sleepingDays) status = 'uxlayotgan';
  else if (deploy.deployTrack === 'yopiq-test' || phaseK === 'release') status = 'relizga-yaqin';
  else if ((raw.version && /^v?0\./.test(raw.version)) || phaseK === 'mvp') status = 'mvp';
  else if ((commitsLast7 || 0) > 0) status = 'faol';
  else status = 'rivojlanmoqda';

  const attention = [];
  if (raw.errors && raw.errors.length) attention.push('xato');
  if (!hasGit) attention.push('git-yoq');
  if ((git.dirty || 0) > 0) attention.push('dirty');
  if ((git.ahead || 0) > 0) attention.push('push-kerak');
  if (raw.tests === 0) attention.push('test-yoq');
  if (!raw.ci) attention.push('ci-yoq');
  if (daysSinceActivity > LIMITS.eskirganDays) attention.push('eskirgan');
  if (raw.openTasks.length >= LIMITS.manyOpenTasks) attention.push('kop-ochiq-ish');
  if (raw.version == null && raw.versionable) attention.push('versiya-yoq');

  const category = raw.stacks.length ? raw.stacks[0] : 'other';
  return {
    name: raw.name,
    path: raw.path,
    hasGit,
    category,
    stacks: raw.stacks,
    git,
    status,
    statusLabel: STATUS_LABELS[status][0],
    statusTone: STATUS_LABELS[status][1],
    phase: phase || null,
    version: raw.version,
    readme: { title: raw.readme.title, description: raw.readme.description },
    tests: raw.tests,
    ci: raw.ci,
    fileCount: raw.fileCount,
    languages: raw.languages,
    loc: raw.loc,
    locPartial: raw.locPartial,
    sizeMB: Math.round(raw.sizeBytes / 1e5) / 10,
    deps: raw.deps,
    todoCount: raw.todoCount,
    remote: hasGit ? gf.remote : null,
    liveUrl: raw.liveUrl,
    hasDocker: raw.hasDocker,
    hasReadme: raw.hasReadme,
    hasChangelog: raw.hasChangelog,
    license: raw.license,
    deployStatus: deploy.deployStatus,
    deployUrl: deploy.deployUrl,
    deployTrack: deploy.deployTrack,
    deployNote: deploy.deployNote,
    deploySource: deploy.deploySource,
    deployEvidence: deploy.deployEvidence,
    openTasks: raw.openTasks,
    nextStep: raw.openTasks.length ? raw.openTasks[0] : null,
    attention,
  };
}

export function summarize(projects) {
  const count = (f) => projects.filter(f).length;
  const sum = (f) => projects.reduce((a, p) => a + (f(p) || 0), 0);
  const total = projects.length;
  return {
    total,
    active: count((p) => p.status === 'faol'),
    releaseSoon: count((p) => p.status === 'relizga-yaqin'),
    sleeping: count((p) => p.status === 'uxlayotgan' || p.status === 'tashlangan'),
    mvp: count((p) => p.status === 'mvp'),
    totalCommits: sum((p) => p.git.commitCount),
    dirtyRepos: count((p) => (p.git.dirty || 0) > 0),
    pushPending: count((p) => (p.git.ahead || 0) > 0),
    noTests: count((p) => p.tests === 0),
    noCi: count((p) => p.ci === false),
    stale: count((p) => p.attention.includes('eskirgan')),
    needsAttention: count((p) => p.attention.length > 0),
    openTasksTotal: sum((p) => p.openTasks.length),
    totalLoc: sum((p) => p.loc),
    totalTodos: sum((p) => p.todoCount),
    totalDeps: sum((p) => p.deps),
    liveCount: count((p) => p.liveUrl != null),
    dockerCount: count((p) => p.hasDocker === true),
    playCount: count((p) => p.deployStatus === 'play'),
    webCount: count((p) => p.deployStatus === 'web'),
    serverCount: count((p) => p.deployStatus === 'server'),
    devCount: count((p) => p.deployStatus === 'dev'),
    withRemote: count((p) => p.remote != null),
    avgDaysSinceActivity: total ? Math.round(sum((p) => p.git.daysSinceActivity) / total) : 0,
  };
}

// ---------------------------------------------------------------------------------------
// Finding the projects under the root

const IGNORED_NAMES = new Set(['node_modules', META_DIR]);
const PROJECT_FILE_RE = /^(package\.json|pubspec\.yaml|requirements\.txt|pyproject\.toml|setup\.py|go\.mod|Cargo\.toml|composer\.json|[^.].*\.(csproj|sln|fsproj)|Dockerfile|docker-compose\.ya?ml|Makefile|CMakeLists\.txt|index\.(html|php|js)|main\.\w+|app\.\w+)$/;

function isDir(p) {
  const st = statOrNull(p);
  return !!st && st.isDirectory();
}

function listDir(p) {
  try {
    return fs.readdirSync(p, { withFileTypes: true });
  } catch {
    return null;
  }
}

/** Whether an entry is a directory (following symbolic links). */
function entryIsDir(parent, e) {
  if (e.isDirectory()) return true;
  if (e.isSymbolicLink()) return isDir(path.join(parent, e.name));
  return false;
}

const skipName = (n) => n.startsWith('.') || n.startsWith('_') || IGNORED_NAMES.has(n);

/**
 * Lists the projects under the root: [{ name, path }] plus directory counts.
 * Groups (plain folders that hold repositories and no project files) are opened one level.
 */
export function findProjects(root) {
  const ents = listDir(root);
  if (ents == null) throw new Error(`loyihalar papkasini o'qib bo'lmadi: ${root}`);
  const projects = [];
  const counts = { totalDirs: 0, ignoredDirs: 0, files: 0 };
  const groups = [];
  ents.sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
  for (const e of ents) {
    if (!entryIsDir(root, e)) { counts.files++; continue; }
    counts.totalDirs++;
    const full = path.join(root, e.name);
    if (skipName(e.name)) { counts.ignoredDirs++; continue; }
    if (resolveGitDir(full)) { projects.push({ name: e.name, path: e.name }); continue; }
    const children = listDir(full) || [];
    const visible = children.filter((c) => !(c.name.startsWith('.') && c.name !== '.github'));
    if (!visible.length) { counts.ignoredDirs++; continue; }
    const childDirs = children.filter((c) => !skipName(c.name) && entryIsDir(full, c));
    const repoChildren = childDirs.filter((c) => resolveGitDir(path.join(full, c.name)));
    const ownProjectFiles = children.some((c) => !entryIsDir(full, c) && (PROJECT_FILE_RE.test(c.name) || languageOf(c.name)?.kind === 'code'));
    if (repoChildren.length && !ownProjectFiles) {
      counts.ignoredDirs++; // the group folder itself is not a project
      groups.push({ name: e.name, repos: repoChildren.map((c) => c.name), others: children.filter((c) => entryIsDir(full, c)).length - repoChildren.length });
      continue;
    }
    projects.push({ name: e.name, path: e.name });
  }
  const taken = new Set(projects.map((p) => p.name));
  for (const g of groups) {
    counts.totalDirs += g.repos.length + g.others;
    counts.ignoredDirs += g.others;
    for (const child of g.repos) {
      let name = child;
      if (taken.has(name)) name = `${g.name}-${child}`;
      for (let k = 2; taken.has(name); k++) name = `${g.name}-${child}-${k}`;
      taken.add(name);
      projects.push({ name, path: `${g.name}/${child}` });
    }
  }
  return { projects, counts };
}

// ---------------------------------------------------------------------------------------
// Cache beside the output file

export function cachePathFor(out) {
  const base = path.basename(out).replace(/\.json$/i, '');
  return path.join(path.dirname(out), `${base}.scan-cache.json`);
}

function scannerStamp() {
  try {
    const st = fs.statSync(fileURLToPath(import.meta.url));
    return `${CACHE_VERSION}:${st.size}:${st.mtimeMs}`;
  } catch {
    return String(CACHE_VERSION);
  }
}

function loadCache(file, root, stamp) {
  const j = readJson(file);
  if (!isObj(j) || j.stamp !== stamp || j.root !== root || !isObj(j.projects)) return {};
  return j.projects;
}

function cachedRaw(cache, root, proj) {
  const c = cache[proj.path];
  if (!isObj(c) || !isObj(c.raw) || c.raw.name !== proj.name || !Array.isArray(c.entries)) return null;
  const fp = fingerprint(root, c.entries);
  if (fp.hash !== c.hash) return null;
  return c.raw;
}

// ---------------------------------------------------------------------------------------
// The scan

function parseArgs(argv) {
  const o = { root: null, out: null, pretty: false, jobs: 0, cache: true };
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    if (a === '--root') o.root = argv[++i];
    else if (a === '--out') o.out = argv[++i];
    else if (a === '--pretty') o.pretty = true;
    else if (a === '--no-cache') o.cache = false;
    else if (a === '--jobs') o.jobs = Number(argv[++i]);
    else throw new Error(`noma'lum argument: ${a}`);
  }
  if (!o.root || !o.out) throw new Error('--root va --out kerak');
  if (o.jobs && !(Number.isInteger(o.jobs) && o.jobs > 0)) throw new Error('--jobs musbat butun son bo\'lishi kerak');
  return o;
}

function loadOverrides(root) {
  const p = path.join(root, META_DIR, OVERRIDES_FILE);
  const st = statOrNull(p);
  if (!st) return { overrides: null, error: null };
  const j = readJson(p);
  if (!isObj(j)) return { overrides: null, error: `${META_DIR}/${OVERRIDES_FILE} o'qilmadi yoki JSON obyekt emas` };
  const o = isObj(j.projects) ? { ...j.projects } : { ...j };
  Object.defineProperty(o, '__fileDate', { value: new Date(st.mtimeMs).toISOString().slice(0, 10) });
  return { overrides: o, error: null };
}

async function probeGit() {
  try {
    const r = await git(os.tmpdir(), ['--version']);
    gitProcessCount--;
    return r.code === 0 ? r.stdout.toString('utf8') : null;
  } catch {
    return null;
  }
}

/** Runs a whole scan; returns the document. `log` receives every stdout line. */
export async function scan({ root, out, jobs = 0, useCache = true, log = (l) => process.stdout.write(`${l}\n`) }) {
  const t0 = Date.now();
  const rootAbs = path.resolve(root);
  if (!isDir(rootAbs)) throw new Error(`loyihalar papkasi topilmadi yoki papka emas: ${root}`);
  const gitVersion = await probeGit();
  if (gitVersion == null) throw new Error("git topilmadi: git o'rnatilganini va PATH'da ekanini tekshiring");
  const { projects, counts } = findProjects(rootAbs);
  const ov = loadOverrides(rootAbs);
  if (ov.error) log(`ogohlantirish: ${ov.error}`);
  const outAbs = path.resolve(out);
  try {
    fs.mkdirSync(path.dirname(outAbs), { recursive: true });
  } catch (e) {
    throw new Error(`natija papkasini yaratib bo'lmadi (${path.dirname(outAbs)}): ${e.message}`);
  }
  const cacheFile = cachePathFor(outAbs);
  const stamp = scannerStamp();
  const cache = useCache ? loadCache(cacheFile, rootAbs, stamp) : {};
  const keepAfterSec = Math.floor((t0 - 40 * DAY_MS) / 1000);
  const total = projects.length;
  log(`Skanlanmoqda: ${oneLine(rootAbs)} (${total} loyiha)`);
  const raws = new Array(total);
  const newCache = {};
  let done = 0;
  let reused = 0;
  const workers = jobs > 0 ? jobs : 8;
  const startedAt = Date.now();
  const progress = (i) => {
    done++;
    log(`[${done}/${total}] ✓ ${oneLine(projects[i].name)} ${((Date.now() - startedAt) / 1000).toFixed(1)}s`);
  };
  // unchanged projects first: their facts come from the cache
  const todo = [];
  for (let i = 0; i < total; i++) {
    const raw = useCache ? cachedRaw(cache, rootAbs, projects[i]) : null;
    if (raw) {
      raws[i] = raw;
      reused++;
      newCache[projects[i].path] = cache[projects[i].path];
      progress(i);
    } else todo.push(i);
  }
  // git work for the rest, in batches; the files are read in the batches' order meanwhile
  const lanes = 2;
  const runner = gitHasForEachRepo(gitVersion) && todo.length > 1
    ? { status: new GitBatcher('status', lanes), log: new GitBatcher('log', lanes) } : null;
  let order = todo;
  if (runner) {
    const repos = [];
    for (const i of todo) {
      const g = resolveGitDir(path.join(rootAbs, projects[i].path));
      if (g) repos.push({ i, dir: path.join(rootAbs, projects[i].path), facts: readGitDirFacts(g) });
    }
    const per = Math.ceil(repos.length / lanes);
    repos.forEach((r, k) => {
      const lane = Math.floor(k / per);
      runner.status.plan(lane, r.dir, r.facts.headOid);
      if (r.facts.headResolved) runner.log.plan(lane, r.dir, r.facts.headOid);
    });
    runner.status.start();
    runner.log.start();
    // interleave the lanes so that reading keeps pace with every batch
    const laneOf = new Map(repos.map((r, k) => [r.i, Math.floor(k / per)]));
    const byLane = Array.from({ length: lanes + 1 }, () => []);
    for (const i of todo) byLane[laneOf.has(i) ? laneOf.get(i) : lanes].push(i);
    order = [];
    for (let k = 0; order.length < todo.length; k++) for (const l of byLane) if (k < l.length) order.push(l[k]);
  }
  let next = 0;
  const runOne = async (i) => {
    const proj = projects[i];
    let raw;
    try {
      raw = await analyzeProject(rootAbs, proj, keepAfterSec, runner);
    } catch (e) {
      raw = failedRaw(rootAbs, proj, e);
    }
    for (const err of raw.errors) log(`  ! ${oneLine(proj.path)}: ${oneLine(err)}`);
    raws[i] = raw;
    if (raw.key && raw.errors.length === 0) {
      const fp = fingerprint(rootAbs, raw.key.entries);
      // timestamps from the moment git looked or later cannot prove that nothing changed
      if (fp.newest < raw.key.startedAt - LIMITS.racyMarginMs) {
        const { key, ms, ...rest } = raw;
        newCache[proj.path] = { entries: key.entries, hash: fp.hash, raw: rest };
      }
    }
    progress(i);
  };
  const pool = [];
  for (let w = 0; w < Math.min(workers, order.length); w++) {
    pool.push((async () => {
      while (next < order.length) await runOne(order[next++]);
    })());
  }
  await Promise.all(pool);
  const now = Date.now();
  const records = raws.map((r) => deriveRecord(r, now, ov.overrides));
  records.sort((a, b) => (a.git.lastActivity < b.git.lastActivity ? 1 : a.git.lastActivity > b.git.lastActivity ? -1
    : a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
  const gitDirs = records.filter((r) => r.hasGit).length;
  const doc = {
    generatedAt: isoUtc(now),
    root: toPosix(rootAbs).replace(/\\/g, '/'),
    scanMs: Date.now() - t0,
    skipped: counts.ignoredDirs + counts.files,
    scan: { totalDirs: counts.totalDirs, gitDirs, noGitDirs: records.length - gitDirs, ignoredDirs: counts.ignoredDirs },
    summary: summarize(records),
    projects: records,
  };
  if (useCache) {
    try {
      writeFileAtomic(cacheFile, JSON.stringify({ stamp, root: rootAbs, projects: newCache }));
    } catch (e) {
      log(`ogohlantirish: kesh yozilmadi: ${oneLine(e.message)}`);
    }
  }
  log(`Tayyor: ${total} loyiha, ${reused} tasi keshdan, ${gitProcessCount} git jarayoni (${gitBatchCount} to'plamda), ${doc.scanMs} ms`);
  return doc;
}

function failedRaw(root, proj, e) {
  const dir = path.join(root, proj.path);
  const g = resolveGitDir(dir);
  const st = statOrNull(dir);
  return {
    name: proj.name, path: proj.path, hasGit: !!g, errors: [`skaner xatosi: ${e && e.message ? e.message : e}`],
    git: g ? { branch: null, dirty: null, ahead: null, behind: null, commitCount: null, branchCount: null,
      contributors: null, lastTag: null, lastCommit: null, recent: [], remote: null } : null,
    estimateMs: st ? st.mtimeMs : 0, fileCount: 0, languages: [], loc: 0, locPartial: true, todoCount: 0,
    tests: 0, sizeBytes: 0, ci: false, stacks: [], deps: 0, version: null, hasDocker: false,
    hasReadme: false, readme: { title: proj.name, description: null }, hasChangelog: false, license: null,
    phase: null, phaseKind: null, openTasks: [], liveUrl: null,
    autoDeploy: { status: 'dev', evidence: [], url: null }, marker: null,
  };
}

async function main() {
  let opts;
  try {
    opts = parseArgs(process.argv.slice(2));
  } catch (e) {
    process.stderr.write(`XATO: ${e.message}. Foydalanish: node scan.mjs --root PAPKA --out FAYL [--pretty]\n`);
    return 2;
  }
  let doc;
  try {
    doc = await scan({ root: opts.root, out: opts.out, jobs: opts.jobs, useCache: opts.cache });
  } catch (e) {
    process.stderr.write(`XATO: skan bajarilmadi: ${oneLine(e && e.message ? e.message : e)}\n`);
    return 1;
  }
  try {
    writeFileAtomic(path.resolve(opts.out), opts.pretty ? JSON.stringify(doc, null, 2) : JSON.stringify(doc));
  } catch (e) {
    process.stderr.write(`XATO: natijani yozib bo'lmadi (${oneLine(opts.out)}): ${oneLine(e.message)}\n`);
    return 1;
  }
  return 0;
}

const invokedDirectly = (() => {
  try {
    return process.argv[1] && fs.realpathSync(process.argv[1]) === fs.realpathSync(fileURLToPath(import.meta.url));
  } catch {
    return false;
  }
})();

if (invokedDirectly) {
  main().then((code) => { process.exitCode = code; }, (e) => {
    process.stderr.write(`XATO: skaner kutilmagan xato: ${oneLine(e && e.stack ? e.stack.split('\n')[0] : e)}\n`);
    process.exitCode = 1;
  });
}
