// Claude Code "Stop" hook: appends one journal line per finished answer to
// {application-data}/activity/{project file name}.jsonl.
//
// It must never disturb the assistant: it exits 0 on every path, prints nothing, finishes
// well within a second, and writes its own failures to activity-hook-errors.log in the
// application-data directory. The answer text passes through the secret filter
// (lib/redact.mjs, installed beside this file) before anything is stored.
//
// Journal line, keys in this order:
//   ts       ISO 8601 UTC with milliseconds and "Z" (fixed width, so byte order is time order)
//   project  first folder of cwd below the projects root from the host's settings.json when
//            cwd lies inside it, else the top folder of the git work tree, else cwd's last folder
//   title    the answer's first meaningful line without Markdown marks, at most 120 characters
//   summary  the filtered answer, at most SUMMARY_MAX (2000) characters
//   kind     see kindOf below; "javob" unless the headline plainly reports a release, fix or feature
//   status   "done"
//   machine  this computer's identity (COMPUTERNAME, else HOSTNAME, else the host name)

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import crypto from 'node:crypto';
import { fileURLToPath } from 'node:url';

export const APP_ID = 'com.orbanet.zelvaro';
export const TITLE_MAX = 120;
export const SUMMARY_MAX = 2000;
export const ERROR_FILE = 'activity-hook-errors.log';
export const STATE_FILE = 'activity-hook-state.json';

// Only this much of a long answer goes through the filter and into the line; it is large
// enough that a secret starting inside the summary's range is seen whole.
const TEXT_WINDOW = 16000;
const STDIN_MAX = 8 * 1024 * 1024;
const STDIN_WAIT_MS = 400;
const DEADLINE_MS = 900;
const TRANSCRIPT_TAIL = 512 * 1024;
const TRANSCRIPT_TRIES = 5;
const TRANSCRIPT_PAUSE_MS = 80;
const ERROR_LOG_MAX = 64 * 1024;
const ERROR_LOG_KEEP = 16 * 1024;
const STATE_SESSIONS = 50;

const WHITE = /\p{White_Space}/u;

export function trimWhite(s) {
  return s.replace(/^\p{White_Space}+|\p{White_Space}+$/gu, '');
}

/** Lone UTF-16 surrogates cannot be written as UTF-8; JSON readers reject their escapes. */
function wellFormed(s) {
  return s.replace(/[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/g, '\uFFFD');
}

// ---------------------------------------------------------------------------------------
// Rules shared with the host (tests/vectors/*.json holds the cases both sides check).

/**
 * The application-data directory: $XDG_DATA_HOME when set and absolute, else
 * $HOME/.local/share (HOME must be set and absolute), joined with the application
 * identifier. null when neither gives a usable base.
 */
export function appDataDir(env = process.env) {
  const join = (base) => `${base.replace(/\/+$/, '')}/${APP_ID}`;
  const xdg = env.XDG_DATA_HOME;
  if (xdg && xdg.startsWith('/')) return join(xdg);
  const home = env.HOME;
  if (home && home.startsWith('/')) return join(`${home.replace(/\/+$/, '')}/.local/share`);
  return null;
}

const DROPPED = new Set(['"', '*', ':', '<', '>', '?', '|']);

/**
 * Base name of a project's journal file. null for a blank name (the reader then applies no
 * project filter); otherwise never empty ("nomsiz" when nothing usable is left).
 */
export function projectFileName(name) {
  const text = trimWhite(String(name));
  if (!text) return null;
  let out = '';
  let dash = false;
  for (const ch of text) {
    if (WHITE.test(ch) || ch === '/' || ch === '\\') {
      if (!dash) out += '-';
      dash = true;
    } else if (DROPPED.has(ch) || /[\u0000-\u001f\u007f-\u009f]/.test(ch)) {
      // dropped; the dash flag stays as it was
    } else {
      out += ch;
      dash = false;
    }
  }
  out = out.replace(/^\.+/, '');
  return out || 'nomsiz';
}

/**
 * This computer's identity: COMPUTERNAME, else HOSTNAME, else the system host name when
 * the chosen value is blank; cut at the first ".", runs of other characters turned into
 * one "-", "-" and "." stripped at both ends; "nomsiz-pc" when nothing is left.
 * `systemHostname` returns the host name, or null when it cannot be had.
 */
export function machineIdentity(env = process.env, systemHostname = () => os.hostname()) {
  let value = env.COMPUTERNAME ?? env.HOSTNAME ?? '';
  if (!trimWhite(value)) {
    try {
      const h = systemHostname();
      if (typeof h === 'string') value = trimWhite(h);
    } catch {
      // keep the blank value
    }
  }
  value = trimWhite(value.split('.')[0]);
  let out = '';
  let dash = false;
  for (const ch of value) {
    if (/^[A-Za-z0-9._-]$/.test(ch)) {
      out += ch;
      dash = false;
    } else if (!dash) {
      out += '-';
      dash = true;
    }
  }
  out = out.replace(/^[-.]+|[-.]+$/g, '');
  return out || 'nomsiz-pc';
}

// ---------------------------------------------------------------------------------------
// Which project an answer belongs to.

function homeDir(env) {
  return env.USERPROFILE !== undefined ? env.USERPROFILE : env.HOME;
}

/** The projects root stored by the host, as an absolute path, or null. */
export function readProjectsRoot(appData, env = process.env) {
  let settings;
  try {
    settings = JSON.parse(fs.readFileSync(path.join(appData, 'settings.json'), 'utf8'));
  } catch {
    return null;
  }
  if (typeof settings?.projects_root !== 'string') return null;
  let root = trimWhite(settings.projects_root);
  if (!root) return null;
  const home = homeDir(env);
  if (home && (root === '~' || root.startsWith('~/'))) root = home + root.slice(1);
  return path.isAbsolute(root) ? path.resolve(root) : null;
}

function firstComponentBelow(root, dir) {
  const rel = path.relative(root, dir);
  if (!rel || rel === '..' || rel.startsWith(`..${path.sep}`) || path.isAbsolute(rel)) return null;
  return rel.split(path.sep)[0];
}

function realOrSame(p) {
  try {
    return fs.realpathSync(p);
  } catch {
    return p;
  }
}

export function projectFor(cwd, root) {
  if (root) {
    const inside = firstComponentBelow(root, cwd) ?? firstComponentBelow(realOrSame(root), realOrSame(cwd));
    if (inside) return inside;
  }
  for (let dir = cwd; ; dir = path.dirname(dir)) {
    if (fs.existsSync(path.join(dir, '.git'))) return path.basename(dir);
    if (path.dirname(dir) === dir) break;
  }
  return path.basename(cwd);
}

// ---------------------------------------------------------------------------------------
// The answer text.

/**
 * The final assistant message of the last turn in a transcript's JSON lines: its text
 * blocks joined, and its message id. null when the transcript does not (yet) end with
 * a finished answer: the last message is the user's, or still a tool call.
 */
export function answerFromTranscript(text) {
  const lines = text.split('\n');
  let parts = [];
  let id = null;
  for (let i = lines.length - 1; i >= 0; i--) {
    const line = lines[i].trim();
    if (!line) continue;
    let rec;
    try {
      rec = JSON.parse(line);
    } catch {
      continue; // a line cut by the tail window or still being written
    }
    if (!rec || typeof rec !== 'object' || rec.isSidechain === true) continue;
    if (rec.type === 'user') break; // a prompt or a tool result: the turn's answer ends here
    if (rec.type !== 'assistant') continue; // progress, system, snapshots, summaries
    const msg = rec.message ?? {};
    const content = typeof msg.content === 'string' ? [{ type: 'text', text: msg.content }] : Array.isArray(msg.content) ? msg.content : [];
    const usesTool = content.some((b) => b?.type === 'tool_use');
    const texts = content.filter((b) => b?.type === 'text' && typeof b.text === 'string').map((b) => b.text);
    const recId = typeof msg.id === 'string' ? msg.id : typeof rec.uuid === 'string' ? rec.uuid : null;
    if (!parts.length) {
      if (usesTool) return null;
      if (!texts.length) continue; // thinking only
      id = recId;
    } else if (usesTool || (typeof msg.id === 'string' && id !== null && msg.id !== id)) {
      break;
    }
    parts = texts.concat(parts);
  }
  const joined = parts.join('\n\n');
  return trimWhite(joined) ? { text: joined, id } : null;
}

function readTail(file, bytes) {
  const fd = fs.openSync(file, 'r');
  try {
    const size = fs.fstatSync(fd).size;
    const start = Math.max(0, size - bytes);
    const buf = Buffer.alloc(size - start);
    const n = fs.readSync(fd, buf, 0, buf.length, start);
    let text = buf.subarray(0, n).toString('utf8');
    if (start > 0) text = text.slice(text.indexOf('\n') + 1);
    return text;
  } finally {
    fs.closeSync(fd);
  }
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/**
 * Reads the transcript until it ends with an answer other than `seenId` (the answer
 * recorded last for this session), pausing briefly while the file lags behind.
 */
async function answerFromTranscriptFile(file, seenId) {
  let found = null;
  let lastError = null;
  for (let attempt = 0; attempt < TRANSCRIPT_TRIES; attempt++) {
    if (attempt) await sleep(TRANSCRIPT_PAUSE_MS);
    try {
      found = answerFromTranscript(readTail(file, TRANSCRIPT_TAIL));
      lastError = null;
    } catch (e) {
      lastError = e;
      found = null;
    }
    if (found && !(seenId && found.id === seenId)) return { answer: found };
  }
  return { answer: null, stale: !!found, error: lastError };
}

// ---------------------------------------------------------------------------------------
// Title, summary and kind.

function stripMarkdown(line) {
  let s = line.trim();
  if (/^([-*_])(\s*\1){2,}$/.test(s)) return ''; // horizontal rule
  if (/^\|?\s*:?-{3,}:?\s*(\|\s*:?-{3,}:?\s*)*\|?$/.test(s)) return ''; // table separator
  s = s.replace(/^(>\s?)+/, '');
  s = s.replace(/^#{1,6}\s+/, '').replace(/\s+#+$/, '');
  s = s.replace(/^(?:[-*+]|\d{1,3}[.)])\s+/, '');
  s = s.replace(/^\[[ xX]\]\s+/, '');
  if (s.startsWith('|') && s.endsWith('|')) s = s.slice(1, -1).split('|').map((c) => c.trim()).filter(Boolean).join(' · ');
  s = s.replace(/!\[([^\]]*)\]\([^)]*\)/g, '$1');
  s = s.replace(/\[([^\]]+)\]\([^)]*\)/g, '$1').replace(/\[([^\]]+)\]\[[^\]]*\]/g, '$1');
  s = s.replace(/<(https?:\/\/[^>\s]+)>/g, '$1');
  s = s.replace(/<\/?[A-Za-z][^>]*>/g, '');
  s = s.replace(/`+([^`]*)`+/g, '$1');
  s = s.replace(/(\*\*|__)(?=\S)(.+?)(?<=\S)\1/g, '$2');
  s = s.replace(/(^|[^\w*])\*(?=\S)(.+?)(?<=\S)\*(?![\w*])/g, '$1$2');
  s = s.replace(/(^|[^\w])_(?=\S)(.+?)(?<=\S)_(?!\w)/g, '$1$2');
  s = s.replace(/~~(?=\S)(.+?)(?<=\S)~~/g, '$1');
  s = s.replace(/\p{White_Space}+/gu, ' ').trim();
  return /[\p{L}\p{N}]/u.test(s) ? s : '';
}

function clip(text, max) {
  const chars = Array.from(text);
  if (chars.length <= max) return text;
  return chars.slice(0, max - 1).join('').trimEnd() + '…';
}

/** The first meaningful line without Markdown marks; code inside fences only as a last resort. */
export function titleOf(text) {
  let fence = null;
  let fallback = '';
  for (const raw of text.split('\n')) {
    const trimmed = raw.trim();
    const marker = /^(`{3,}|~{3,})/.exec(trimmed)?.[1];
    if (marker && (!fence || marker[0] === fence[0])) {
      fence = fence ? null : marker;
      continue;
    }
    if (fence) {
      if (!fallback && trimmed) fallback = trimmed.replace(/\p{White_Space}+/gu, ' ');
      continue;
    }
    const line = stripMarkdown(trimmed);
    if (line) return clip(line, TITLE_MAX);
  }
  return clip(fallback, TITLE_MAX);
}

export function summaryOf(text) {
  return clip(trimWhite(text), SUMMARY_MAX);
}

// The kind comes from the headline only, so that an answer that merely mentions a fix
// stays a "javob". Each rule names the words that must open the headline (optionally after
// "I", "I've", "We have"...), or a conventional-commit prefix; a release also counts when
// the headline names a version number next to a release word anywhere.
const OPENER = String.raw`^(?:(?:i|we)(?:'ve| have)?\s+)?`;
const KIND_RULES = [
  [
    'release',
    [
      new RegExp(`${OPENER}(?:released|published|shipped|tagged)\\b`),
      /^(?:release|reliz)\b.*\bv?\d+\.\d+/,
      /^(?:chore\(release\)|release)!?:/,
      /\bv?\d+\.\d+(?:\.\d+)?\b.*\b(?:released|published|tagged|reliz\w*|chiqarildi|e'lon qilindi)\b/,
      /\b(?:released|published|tagged|reliz|chiqarildi)\b.*\bv?\d+\.\d+(?:\.\d+)?\b/,
    ],
  ],
  [
    'fix',
    [
      new RegExp(`${OPENER}(?:fix(?:ed|es)?|hotfix(?:ed)?|bug ?fix(?:ed)?|resolved|patched)\\b`),
      /^fix(?:\([^)]*\))?!?:/,
      /^(?:tuzatildi|tuzatdim|tuzatish|xato tuzatildi)\b/,
    ],
  ],
  [
    'feature',
    [
      new RegExp(`${OPENER}(?:added|implemented|introduced|new feature)\\b`),
      /^feat(?:ure)?(?:\([^)]*\))?!?:/,
      /^(?:qo'shildi|qo'shdim|yangi funksiya|yangi imkoniyat|amalga oshirildi)\b/,
    ],
  ],
];

export function kindOf(title) {
  const t = title.toLowerCase().replace(/[ʻʼ‘’`]/g, "'").trim();
  for (const [kind, rules] of KIND_RULES) if (rules.some((re) => re.test(t))) return kind;
  return 'javob';
}

// ---------------------------------------------------------------------------------------
// Files.

function oneLine(s, max = 2000) {
  return clip(String(s).replace(/\s*\n\s*/g, ' | '), max);
}

export function logError(appData, message) {
  try {
    fs.mkdirSync(appData, { recursive: true });
    const file = path.join(appData, ERROR_FILE);
    try {
      if (fs.statSync(file).size > ERROR_LOG_MAX) {
        const tail = readTail(file, ERROR_LOG_KEEP);
        fs.writeFileSync(file, tail);
      }
    } catch {
      // no file yet
    }
    fs.appendFileSync(file, `[${new Date().toISOString()}] ${oneLine(message)}\n`);
  } catch {
    // nowhere left to report
  }
}

/** Appends one line in one write, starting a fresh line if an earlier write was cut short. */
function appendLine(file, line) {
  let lead = '';
  try {
    const fd = fs.openSync(file, 'r');
    try {
      const size = fs.fstatSync(fd).size;
      if (size > 0) {
        const b = Buffer.alloc(1);
        fs.readSync(fd, b, 0, 1, size - 1);
        if (b[0] !== 0x0a) lead = '\n';
      }
    } finally {
      fs.closeSync(fd);
    }
  } catch {
    // a new file
  }
  fs.appendFileSync(file, `${lead}${line}\n`);
}

function readState(file) {
  try {
    const s = JSON.parse(fs.readFileSync(file, 'utf8'));
    if (s && typeof s.sessions === 'object' && !Array.isArray(s.sessions)) return s;
  } catch {
    // missing or damaged: start afresh
  }
  return { sessions: {} };
}

function saveState(file, state) {
  const entries = Object.entries(state.sessions)
    .sort((a, b) => String(b[1]?.at).localeCompare(String(a[1]?.at)))
    .slice(0, STATE_SESSIONS);
  const tmp = `${file}.${process.pid}.tmp`;
  fs.writeFileSync(tmp, JSON.stringify({ sessions: Object.fromEntries(entries) }));
  fs.renameSync(tmp, file);
}

function readStdin() {
  return new Promise((resolve) => {
    const stdin = process.stdin;
    if (stdin.isTTY) return resolve('');
    const chunks = [];
    let size = 0;
    let done = false;
    const finish = () => {
      if (done) return;
      done = true;
      clearTimeout(timer);
      stdin.removeAllListeners('data');
      stdin.destroy();
      resolve(Buffer.concat(chunks).toString('utf8'));
    };
    const timer = setTimeout(finish, STDIN_WAIT_MS);
    stdin.on('data', (c) => {
      chunks.push(c);
      size += c.length;
      if (size > STDIN_MAX) finish();
    });
    stdin.on('end', finish);
    stdin.on('error', finish);
  });
}

const sha256 = (s) => crypto.createHash('sha256').update(s).digest('hex');

// ---------------------------------------------------------------------------------------

export async function run(env = process.env) {
  const appData = appDataDir(env);
  if (!appData) return; // no home: nowhere to write, not even an error
  const fail = (msg) => logError(appData, `activity-hook: ${msg}`);
  try {
    const raw = await readStdin();
    let payload;
    try {
      payload = JSON.parse(raw);
    } catch {
      return fail(raw.trim() ? "stdin JSON emas" : "stdin bo'sh");
    }
    if (!payload || typeof payload !== 'object' || Array.isArray(payload)) return fail('stdin JSON obyekt emas');
    if (typeof payload.hook_event_name === 'string' && payload.hook_event_name !== 'Stop') return;

    const sessionId = typeof payload.session_id === 'string' && payload.session_id ? payload.session_id : null;
    const continued = payload.stop_hook_active === true;
    const statePath = path.join(appData, STATE_FILE);
    const state = sessionId ? readState(statePath) : null;
    const stateKey = `s:${sessionId}`; // never a key that Object.prototype owns
    const seen = sessionId ? state.sessions[stateKey] : undefined;

    let answer;
    if (typeof payload.last_assistant_message === 'string' && trimWhite(payload.last_assistant_message)) {
      answer = { text: payload.last_assistant_message, id: null };
    } else if (typeof payload.transcript_path === 'string' && payload.transcript_path) {
      const got = await answerFromTranscriptFile(payload.transcript_path, seen?.msg);
      if (!got.answer) {
        // Still ending with the answer recorded last: expected after a forced continuation,
        // otherwise the new answer never reached the file in time.
        if (got.stale) return continued ? undefined : fail(`transcript yangilanmadi: ${payload.transcript_path}`);
        return fail(got.error ? `transcript o'qilmadi: ${got.error.message}` : `transcriptda javob topilmadi: ${payload.transcript_path}`);
      }
      answer = got.answer;
    } else {
      return; // nothing was said: no line
    }

    const textHash = sha256(answer.text);
    if (continued && seen?.text === textHash) return; // the same answer again after a forced continuation

    let redact;
    try {
      ({ redact } = await import('./lib/redact.mjs'));
    } catch (e) {
      return fail(`sir filtri yuklanmadi (lib/redact.mjs): ${e.message}`);
    }
    const text = wellFormed(redact(wellFormed(answer.text.slice(0, TEXT_WINDOW))));
    const title = titleOf(text);
    if (!title) return;

    const cwd = typeof payload.cwd === 'string' && payload.cwd ? path.resolve(payload.cwd) : process.cwd();
    const project = wellFormed(projectFor(cwd, readProjectsRoot(appData, env)));
    const entry = {
      ts: new Date().toISOString(),
      project,
      title,
      summary: summaryOf(text),
      kind: kindOf(title),
      status: 'done',
      machine: machineIdentity(env),
    };
    const dir = path.join(appData, 'activity');
    fs.mkdirSync(dir, { recursive: true });
    appendLine(path.join(dir, `${projectFileName(project) ?? 'nomsiz'}.jsonl`), JSON.stringify(entry));

    if (sessionId) {
      state.sessions[stateKey] = { text: textHash, msg: answer.id, at: entry.ts };
      try {
        saveState(statePath, state);
      } catch (e) {
        fail(`holat fayli yozilmadi: ${e.message}`);
      }
    }
  } catch (e) {
    fail(e?.stack ?? String(e));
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
  const quit = () => process.exit(0);
  process.on('uncaughtException', quit);
  process.on('unhandledRejection', quit);
  setTimeout(quit, DEADLINE_MS).unref();
  run().finally(() => {
    process.exitCode = 0;
  });
}
