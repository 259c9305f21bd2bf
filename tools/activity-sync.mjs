#!/usr/bin/env node
// Journal synchronisation between the user's computers.
//
//   node activity-sync.mjs --meta ROOT --appdata DIR --machine ID
//
// Publishes this computer's journals (DIR/activity/*.jsonl) into ROOT/_activity/ID/ and
// brings the other computers' journals (ROOT/_activity/<other>/) in:
//
// - Files are merged by lines, never replaced: a line present in either copy is kept,
//   duplicates are dropped, lines are ordered by their `ts`. Results are written to a
//   temporary file and renamed into place. Only ROOT/_activity/ID is ever written; the
//   local journals (which the assistant's hook appends to) and the other machines'
//   folders are only read.
// - When ROOT/_activity (or ROOT) lies in a git work tree, git carries the journals: the
//   changed files of this machine are committed, the branch is rebased onto its remote
//   and pushed. `_activity/.gitattributes` marks journals `merge=union`. Without a remote
//   or a network the local commit stays and is sent on a later run.
// - Without git the folder itself is the transport (a drive that another program keeps
//   in step between the computers).
// - A lock in DIR keeps two runs on this computer (manual and automatic) apart.
//
// Standard output gets exactly one short line for the user; details go to standard error.
// Nothing ever waits for input.

import fs from 'node:fs';
import path from 'node:path';
import { spawnSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';

const SHARED_DIR = '_activity';
const LOCK_NAME = 'activity-sync.lock';
const LOCK_WAIT_MS = 30_000;
const LOCK_STALE_MS = 15 * 60_000;
const GIT_LOCAL_TIMEOUT_MS = 60_000;
const GIT_NETWORK_TIMEOUT_MS = 60_000;
const PUSH_ATTEMPTS = 3;
const GITATTRIBUTES_LINE = '*.jsonl merge=union';

const detail = (msg) => process.stderr.write(`${msg}\n`);

export class UsageError extends Error {}

export function parseArgs(argv) {
  const opts = {};
  const names = { '--meta': 'meta', '--appdata': 'appdata', '--machine': 'machine' };
  for (let i = 0; i < argv.length; i++) {
    const arg = argv[i];
    const eq = arg.indexOf('=');
    const flag = eq > 0 ? arg.slice(0, eq) : arg;
    const key = names[flag];
    if (!key) throw new UsageError(`noma'lum argument: ${arg}`);
    const value = eq > 0 ? arg.slice(eq + 1) : argv[++i];
    if (value === undefined || value === '') throw new UsageError(`${flag} uchun qiymat yo'q`);
    opts[key] = value;
  }
  for (const flag of Object.keys(names)) if (!opts[names[flag]]) throw new UsageError(`${flag} berilmagan`);
  if (!/^[A-Za-z0-9_-]+$/.test(opts.machine)) throw new UsageError(`--machine noto'g'ri: ${opts.machine}`);
  return opts;
}

// ---------------------------------------------------------------------------------------
// Journal files and the line merge.

/** Names of the journal files directly in `dir`: regular files "*.jsonl", not hidden. */
export function journalNames(dir) {
  let entries;
  try {
    entries = fs.readdirSync(dir, { withFileTypes: true });
  } catch (e) {
    if (e.code === 'ENOENT') return [];
    throw e;
  }
  return entries
    .filter((d) => d.isFile() && !d.name.startsWith('.') && path.extname(d.name) === '.jsonl')
    .map((d) => d.name)
    .sort();
}

/**
 * The non-blank lines of a journal, trimmed. With `growing`, a last line without its line
 * feed that does not parse yet is left out: the hook may be in the middle of writing it.
 */
export function readLines(file, { growing = false } = {}) {
  let text;
  try {
    text = fs.readFileSync(file, 'utf8');
  } catch (e) {
    if (e.code === 'ENOENT') return [];
    throw e;
  }
  const pieces = text.split('\n');
  const tail = pieces.pop();
  if (tail.trim() && !(growing && !parses(tail))) pieces.push(tail);
  return pieces.map((l) => l.trim()).filter(Boolean);
}

function parses(line) {
  try {
    const v = JSON.parse(line);
    return !!v && typeof v === 'object';
  } catch {
    return false;
  }
}

function tsOf(line) {
  try {
    const v = JSON.parse(line);
    return typeof v?.ts === 'string' ? v.ts : null;
  } catch {
    return null;
  }
}

/**
 * All lines of `ours` and `theirs`, each once, in `ts` order. A line without a readable
 * `ts` travels with the line before it in its own file. Ties keep `ours` first, then the
 * file order. Returns the lines and how many came only from `theirs`.
 */
export function mergeLines(ours, theirs) {
  const seen = new Set();
  const keyed = [];
  let added = 0;
  for (const [lines, isTheirs] of [
    [ours, false],
    [theirs, true],
  ]) {
    let key = '';
    for (const line of lines) {
      key = tsOf(line) ?? key;
      if (seen.has(line)) continue;
      seen.add(line);
      keyed.push({ key, line, n: keyed.length });
      if (isTheirs) added++;
    }
  }
  keyed.sort((a, b) => (a.key < b.key ? -1 : a.key > b.key ? 1 : a.n - b.n));
  return { lines: keyed.map((k) => k.line), added };
}

/** Writes `text` to a temporary file beside `file`, flushes it and renames it over `file`. */
function writeAtomic(file, text) {
  const tmp = path.join(path.dirname(file), `.${path.basename(file)}.${process.pid}.tmp`);
  const fd = fs.openSync(tmp, 'w');
  try {
    fs.writeSync(fd, text);
    fs.fsyncSync(fd);
  } finally {
    fs.closeSync(fd);
  }
  fs.renameSync(tmp, file);
}

/** Merges every local journal into this machine's folder. Returns the number of new lines. */
export function publish(localDir, mineDir) {
  let added = 0;
  const names = journalNames(localDir);
  if (names.length) fs.mkdirSync(mineDir, { recursive: true });
  // Temporary files of a run that died midway (the lock rules out a live one).
  for (const name of fs.existsSync(mineDir) ? fs.readdirSync(mineDir) : []) {
    if (/^\..+\.jsonl\.\d+\.tmp$/.test(name)) fs.rmSync(path.join(mineDir, name), { force: true });
  }
  for (const name of names) {
    const target = path.join(mineDir, name);
    const before = fs.existsSync(target) ? fs.readFileSync(target, 'utf8') : null;
    const merged = mergeLines(readLines(target), readLines(path.join(localDir, name), { growing: true }));
    const text = merged.lines.length ? `${merged.lines.join('\n')}\n` : '';
    if (text !== before && (text || before !== null)) writeAtomic(target, text);
    added += merged.added;
  }
  return added;
}

// ---------------------------------------------------------------------------------------
// Lock.

const pause = (ms) => Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, ms);

function lockIsStale(dir) {
  try {
    const age = Date.now() - fs.statSync(dir).mtimeMs;
    if (age > LOCK_STALE_MS) return true;
    let owner;
    try {
      owner = JSON.parse(fs.readFileSync(path.join(dir, 'owner'), 'utf8'));
    } catch {
      return age > 10_000; // the owner file is written right after the folder
    }
    process.kill(owner.pid, 0);
    return false;
  } catch (e) {
    return e.code === 'ESRCH';
  }
}

export function acquireLock(dir, waitMs = LOCK_WAIT_MS) {
  const deadline = Date.now() + waitMs;
  for (;;) {
    try {
      fs.mkdirSync(dir);
      fs.writeFileSync(path.join(dir, 'owner'), JSON.stringify({ pid: process.pid, at: new Date().toISOString() }));
      return () => fs.rmSync(dir, { recursive: true, force: true });
    } catch (e) {
      if (e.code !== 'EEXIST') throw e;
    }
    if (lockIsStale(dir)) {
      detail(`eski qulf olib tashlandi: ${dir}`);
      const grave = `${dir}.stale-${process.pid}`;
      try {
        fs.renameSync(dir, grave);
        fs.rmSync(grave, { recursive: true, force: true });
      } catch {
        // another run cleared it first
      }
      continue;
    }
    if (Date.now() >= deadline) return null;
    pause(100);
  }
}

// ---------------------------------------------------------------------------------------
// git.

function gitEnv() {
  return { ...process.env, GIT_TERMINAL_PROMPT: '0', GCM_INTERACTIVE: 'never', LC_ALL: 'C' };
}

function makeGit(cwd, extraConfig = []) {
  const env = gitEnv();
  return (args, { network = false, quiet = false } = {}) => {
    const full = [...extraConfig.flatMap((c) => ['-c', c]), ...args];
    const r = spawnSync('git', full, {
      cwd,
      env,
      encoding: 'utf8',
      stdio: ['ignore', 'pipe', 'pipe'],
      timeout: network ? GIT_NETWORK_TIMEOUT_MS : GIT_LOCAL_TIMEOUT_MS,
      killSignal: 'SIGKILL',
    });
    const ok = r.status === 0 && !r.error;
    const err = (r.error ? r.error.message : r.stderr ?? '').trim();
    if (!quiet || !ok) detail(`$ git ${args.join(' ')}${ok ? '' : `  -> ${r.error ? 'ishga tushmadi' : `kod ${r.status}`}`}${err ? `\n${err}` : ''}`);
    return { ok, status: r.status, out: (r.stdout ?? '').trim(), err, missing: r.error?.code === 'ENOENT' };
  };
}

/** The top of the git work tree that holds `dir`, or null (also when git is not installed). */
function workTreeTop(dir) {
  const r = makeGit(dir)(['rev-parse', '--show-toplevel'], { quiet: true });
  return r.ok && r.out ? r.out : null;
}

function ensureGitattributes(sharedDir) {
  const file = path.join(sharedDir, '.gitattributes');
  let text = '';
  try {
    text = fs.readFileSync(file, 'utf8');
  } catch {
    // not there yet
  }
  if (/^\*\.jsonl\s.*\bmerge=union\b/m.test(text)) return;
  const sep = text && !text.endsWith('\n') ? '\n' : '';
  fs.writeFileSync(file, `${text}${sep}${GITATTRIBUTES_LINE}\n`);
}

/**
 * Lines added under `paths` from commit `from` to commit `to` (from `git diff --numstat`);
 * `from` null counts everything in `to`.
 */
function linesAdded(git, from, to, paths) {
  const base = from ?? git(['hash-object', '-t', 'tree', '/dev/null'], { quiet: true }).out;
  const r = git(['diff', '--numstat', base, to, '--', ...paths], { quiet: true });
  if (!r.ok) return 0;
  return r.out
    .split('\n')
    .filter(Boolean)
    .reduce((n, row) => n + (Number.parseInt(row.split('\t')[0], 10) || 0), 0);
}

function syncWithGit({ top, sharedDir, mineDir, localDir, machine }) {
  const rel = (p) => path.relative(top, p) || '.';
  const mineRel = rel(mineDir);
  const sharedRel = rel(sharedDir);
  const attrRel = rel(path.join(sharedDir, '.gitattributes'));
  const probe = makeGit(top);

  const extra = ['commit.gpgsign=false'];
  if (!probe(['config', 'user.email'], { quiet: true }).out) extra.push('user.name=Zelvaro', `user.email=zelvaro@${machine}.invalid`);
  if (!process.env.GIT_SSH_COMMAND && !process.env.GIT_SSH && !probe(['config', 'core.sshCommand'], { quiet: true }).out) {
    extra.push('core.sshCommand=ssh -o BatchMode=yes');
  }
  const git = makeGit(top, extra);

  fs.mkdirSync(sharedDir, { recursive: true });
  const added = publish(localDir, mineDir);

  const inRebase = ['rebase-merge', 'rebase-apply'].some((p) => {
    const r = git(['rev-parse', '--git-path', p], { quiet: true });
    return r.ok && fs.existsSync(path.resolve(top, r.out));
  });
  const branch = git(['symbolic-ref', '--short', '-q', 'HEAD'], { quiet: true }).out;
  if (inRebase || !branch) {
    const why = inRebase ? 'git rebase yakunlanmagan' : 'git HEAD hech qaysi branchda emas';
    return `${why}: ${added} ta yangi yozuv faqat _activity/${machine} papkasiga yozildi, commit qilinmadi.`;
  }

  // Commit this machine's folder and the attributes file, nothing else.
  ensureGitattributes(sharedDir);
  const ours = fs.existsSync(mineDir) ? [mineRel, attrRel] : [attrRel];
  const add = git(['add', '-A', '--', ...ours]);
  if (!add.ok) return `Sinxronlash xatosi: git add bo'lmadi (${firstLine(add.err)}).`;
  const hasHead = git(['rev-parse', '--verify', '-q', 'HEAD'], { quiet: true }).ok;
  if (!hasHead || !git(['diff', '--cached', '--quiet', '--', ...ours], { quiet: true }).ok) {
    const message = `faoliyat: ${machine} jurnali (+${added} yozuv)`;
    const commit = git(['commit', '--no-verify', '-q', '-m', message, '--', ...ours]);
    if (!commit.ok && hasHead) return `Sinxronlash xatosi: git commit bo'lmadi (${firstLine(commit.err)}).`;
  }

  // Where to send it: the branch's upstream, else origin (or the only remote) under the same name.
  let remote = git(['config', `branch.${branch}.remote`], { quiet: true }).out;
  let remoteBranch = git(['config', `branch.${branch}.merge`], { quiet: true }).out.replace(/^refs\/heads\//, '');
  const remotes = git(['remote'], { quiet: true }).out.split('\n').filter(Boolean);
  if (!remote || remote === '.' || !remotes.includes(remote)) remote = remotes.includes('origin') ? 'origin' : remotes[0];
  if (!remoteBranch) remoteBranch = branch;
  if (!remote) return `Git remote sozlanmagan: ${added} ta yangi yozuv faqat mahalliy commit qilindi.`;
  if (!git(['rev-parse', '--verify', '-q', 'HEAD'], { quiet: true }).ok) {
    return `Sinxronlash xatosi: birinchi commit yaratilmadi.`;
  }

  let remoteTip = null; // the remote branch's commit as last fetched; null while it does not exist
  const pending = () => linesAdded(git, remoteTip, 'HEAD', [mineRel]); // ours that the remote lacks

  const othersJournals = `:(glob)${sharedRel === '.' ? '' : `${sharedRel}/`}*/*.jsonl`;
  const startHead = git(['rev-parse', 'HEAD'], { quiet: true }).out;
  let received = 0;
  let sent = 0;
  for (let attempt = 1; ; attempt++) {
    const fetch = git(['fetch', '-q', remote, `refs/heads/${remoteBranch}`], { network: true });
    if (fetch.ok) {
      remoteTip = git(['rev-parse', 'FETCH_HEAD'], { quiet: true }).out;
      const rebase = git(['-c', 'rebase.autoStash=false', 'rebase', '-q', remoteTip]);
      if (!rebase.ok) {
        git(['rebase', '--abort'], { quiet: true });
        return `Git pull bo'lmadi (${firstLine(rebase.err) || 'rebase'}): ${pending()} ta yozuv mahalliy commitda saqlandi.`;
      }
      received = linesAdded(git, startHead, 'HEAD', [othersJournals, `:(exclude)${mineRel}`]);
    } else {
      // An empty remote has no branch yet; anything else means it cannot be reached.
      const reach = git(['ls-remote', '-q', remote], { network: true, quiet: true });
      if (!reach.ok) return `Remote bilan aloqa yo'q: ${pending()} ta yozuv mahalliy commitda kutmoqda.`;
      remoteTip = null;
    }
    if (remoteTip && git(['merge-base', '--is-ancestor', 'HEAD', remoteTip], { quiet: true }).ok) {
      sent = 0; // nothing of ours that the remote lacks
      break;
    }
    sent = pending();
    const push = git(['push', '--no-verify', '-q', remote, `HEAD:refs/heads/${remoteBranch}`], { network: true });
    if (push.ok) break;
    if (attempt >= PUSH_ATTEMPTS) return `Push bo'lmadi (${firstLine(push.err)}): ${sent} ta yozuv mahalliy commitda kutmoqda.`;
    detail(`push rad etildi, qayta urinish (${attempt + 1}/${PUSH_ATTEMPTS})`);
  }
  if (!sent && !received) return "Yangi yozuv yo'q — hammasi sinxron.";
  return `Sinxronlandi: ${sent} ta yozuv yuborildi, ${received} ta yozuv qabul qilindi.`;
}

function firstLine(text) {
  return (text ?? '').split('\n').find((l) => l.trim())?.trim().slice(0, 160) ?? '';
}

function syncFolder({ sharedDir, mineDir, localDir, machine }) {
  fs.mkdirSync(sharedDir, { recursive: true });
  const added = publish(localDir, mineDir);
  if (!added) return "Yangi yozuv yo'q (git yo'q — _activity papkasining o'zi sinxronlanadi).";
  return `${added} ta yangi yozuv _activity/${machine} papkasiga yozildi (git yo'q — papkaning o'zi sinxronlanadi).`;
}

// ---------------------------------------------------------------------------------------

export function main(argv) {
  let opts;
  try {
    opts = parseArgs(argv);
  } catch (e) {
    if (!(e instanceof UsageError)) throw e;
    detail('foydalanish: node activity-sync.mjs --meta ROOT --appdata DIR --machine ID');
    return { line: `Sinxronlash ishga tushmadi: ${e.message}.`, code: 2 };
  }
  const root = path.resolve(opts.meta);
  const appData = path.resolve(opts.appdata);
  if (!fs.statSync(root, { throwIfNoEntry: false })?.isDirectory()) {
    return { line: `Projects root topilmadi: ${root}`, code: 1 };
  }
  const sharedDir = path.join(root, SHARED_DIR);
  const ctx = {
    sharedDir,
    mineDir: path.join(sharedDir, opts.machine),
    localDir: path.join(appData, 'activity'),
    machine: opts.machine,
  };

  fs.mkdirSync(appData, { recursive: true });
  const release = acquireLock(path.join(appData, LOCK_NAME));
  if (!release) return { line: "Boshqa sinxronlash hali tugamagan — keyinroq qayta urinib ko'ring.", code: 1 };
  try {
    const top = workTreeTop(fs.existsSync(sharedDir) ? sharedDir : root);
    detail(top ? `git ishchi papkasi: ${top}` : "git yo'q: papka orqali sinxronlanadi");
    const line = top ? syncWithGit({ ...ctx, top }) : syncFolder(ctx);
    return { line, code: 0 };
  } finally {
    release();
  }
}

function invokedDirectly() {
  try {
    return !!process.argv[1] && fs.realpathSync(process.argv[1]) === fs.realpathSync(fileURLToPath(import.meta.url));
  } catch {
    return false;
  }
}

if (invokedDirectly()) {
  let result;
  try {
    result = main(process.argv.slice(2));
  } catch (e) {
    detail(e?.stack ?? String(e));
    result = { line: `Sinxronlash xatosi: ${e?.message ?? e}`, code: 1 };
  }
  process.stdout.write(`${result.line.replace(/\s*\n\s*/g, ' ')}\n`);
  process.exitCode = result.code;
}
