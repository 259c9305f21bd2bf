// Secret filter: replaces credentials in a text with a visible marker before the text is
// stored anywhere. Shape-based rules catch well-known token formats wherever they stand;
// the assignment rule catches `password=...`, `"api_key": "..."` and the like, replacing
// only the value, and leaves values alone that are too short, too uniform or plainly a
// placeholder (an environment reference, a type name) to be a secret.

export const MARKER = '[yashirildi]';

// Characters that may touch a token on either side without being part of it.
const B = '(?<![A-Za-z0-9_-])';
const E = '(?![A-Za-z0-9_-])';

/** @type {{ name: string, re: RegExp, replace?: (m: string, ...g: string[]) => string }[]} */
const SHAPES = [
  {
    // Whole PEM / OpenSSH / PGP private key blocks, also when the END line is missing.
    name: 'private-key',
    re: /-----BEGIN ([A-Z0-9]+ )*PRIVATE KEY( BLOCK)?-----(?:[\s\S]*?-----END [A-Z0-9 ]*PRIVATE KEY( BLOCK)?-----|(?:[ \t]*\r?\n[ \t]*(?:[A-Za-z0-9+/=]+|[A-Za-z-]+: .*)?)*)/g,
  },
  { name: 'aws-access-key', re: new RegExp(`${B}(?:AKIA|ASIA|ABIA|ACCA|A3T[A-Z0-9])[A-Z0-9]{16}${E}`, 'g') },
  { name: 'google-api-key', re: new RegExp(`${B}AIza[0-9A-Za-z_-]{35}${E}`, 'g') },
  { name: 'github-token', re: new RegExp(`${B}gh[pousr]_[A-Za-z0-9]{36,255}${E}`, 'g') },
  { name: 'github-pat', re: new RegExp(`${B}github_pat_[A-Za-z0-9_]{22,255}${E}`, 'g') },
  { name: 'gitlab-token', re: new RegExp(`${B}glpat-[A-Za-z0-9_-]{20,}${E}`, 'g') },
  { name: 'slack-token', re: new RegExp(`${B}xox[abposre]-[A-Za-z0-9-]{10,}${E}`, 'g') },
  { name: 'slack-app-token', re: new RegExp(`${B}xapp-\\d-[A-Za-z0-9-]{10,}${E}`, 'g') },
  {
    name: 'slack-webhook',
    re: /(https:\/\/hooks\.slack(?:-gov)?\.com\/(?:services|workflows|triggers)\/)[A-Za-z0-9_/-]{10,}/g,
    replace: (_m, prefix) => prefix + MARKER,
  },
  { name: 'stripe-key', re: new RegExp(`${B}(?:sk|rk)_(?:live|test)_[A-Za-z0-9]{10,}${E}`, 'g') },
  { name: 'stripe-webhook-secret', re: new RegExp(`${B}whsec_[A-Za-z0-9+/=]{20,}${E}`, 'g') },
  { name: 'anthropic-key', re: new RegExp(`${B}sk-ant-[A-Za-z0-9_-]{20,}${E}`, 'g') },
  {
    // OpenAI-style keys: sk-, sk-proj-, sk-svcacct-, sk-admin- followed by a long mixed body.
    name: 'openai-key',
    re: new RegExp(`${B}sk-(?:[a-z]+-)?(?=[A-Za-z0-9_-]*[0-9])(?=[A-Za-z0-9_-]*[A-Za-z])[A-Za-z0-9_-]{20,}${E}`, 'g'),
  },
  { name: 'npm-token', re: new RegExp(`${B}npm_[A-Za-z0-9]{36}${E}`, 'g') },
  { name: 'huggingface-token', re: new RegExp(`${B}hf_[A-Za-z0-9]{30,}${E}`, 'g') },
  {
    name: 'jwt',
    re: new RegExp(`${B}eyJ[A-Za-z0-9_-]{8,}\\.eyJ[A-Za-z0-9_-]{8,}\\.[A-Za-z0-9_-]*${E}`, 'g'),
  },
  {
    // scheme://user:password@host keeps the user and the host.
    name: 'url-credentials',
    re: /\b([a-z][a-z0-9+.-]*:\/\/)([^\s:/?#@]+):([^\s/?#@]+)@/gi,
    replace: (m, scheme, user, password) => (password === MARKER ? m : `${scheme}${user}:${MARKER}@`),
  },
  {
    name: 'bearer',
    re: /\b(Bearer\s+)([A-Za-z0-9._~+/-]{16,}=*)/g,
    replace: (m, prefix, value) => (looksSecret(value) ? prefix + MARKER : m),
  },
];

// Words that make a key name a secret's name. A key matches when one of its words (split at
// "_", "-", "." and camelCase humps) is in SECRET_WORDS or two neighbouring words form a
// pair in SECRET_PAIRS; so `GITHUB_TOKEN`, `dbPassword` and `secret_key` match while
// `tokenizer`, `max_tokens` and `author` do not.
const SECRET_WORDS = new Set([
  'password', 'passwd', 'passphrase', 'pwd', 'secret', 'token', 'apikey', 'credential', 'credentials',
]);
const SECRET_PAIRS = new Set(['api key', 'access key', 'private key', 'auth key', 'client secret', 'secret key']);

function keyWords(key) {
  return key
    .replace(/([a-z0-9])([A-Z])/g, '$1 $2')
    .split(/[\s_.-]+/)
    .filter(Boolean)
    .map((w) => w.toLowerCase());
}

export function isSecretKey(key) {
  const words = keyWords(key);
  return words.some((w, i) => SECRET_WORDS.has(w) || (i > 0 && SECRET_PAIRS.has(`${words[i - 1]} ${w}`)));
}

function entropy(s) {
  const counts = new Map();
  for (const ch of s) counts.set(ch, (counts.get(ch) ?? 0) + 1);
  let bits = 0;
  const n = [...s].length;
  for (const c of counts.values()) bits -= (c / n) * Math.log2(c / n);
  return bits;
}

const PLACEHOLDER_WORDS = new Set([
  'null', 'none', 'nil', 'true', 'false', 'undefined', 'string', 'number', 'boolean', 'required',
  'optional', 'redacted', 'hidden', 'secret', 'password', 'changeme', 'example', 'placeholder',
]);

/**
 * Whether an assigned value is worth hiding: long enough, varied enough, and not a
 * reference to somewhere else (`${VAR}`, `process.env.X`, `<your-key>`, `YOUR_API_KEY`).
 */
export function looksSecret(value) {
  const v = value.trim();
  if (v.length < 8 || v.includes(MARKER)) return false;
  if (PLACEHOLDER_WORDS.has(v.toLowerCase())) return false;
  if (/^\$\{?[A-Za-z_]/.test(v) || /^%[A-Za-z_]+%$/.test(v) || /^\{\{.*\}\}$/.test(v) || /^<.*>$/.test(v)) return false;
  if (/^(?:process\.env|os\.environ|os\.getenv|env\.|ENV\[|import\.meta\.env|System\.getenv|std::env)/.test(v)) return false;
  if (/^[A-Z][A-Z0-9]*(?:_[A-Z0-9]+)+$/.test(v)) return false; // an environment variable's name
  if (/^(?:x+|\*+|\.+|-+|_+)$/i.test(v)) return false;
  if (/^[A-Za-z]+(?:[-_][A-Za-z]+)*$/.test(v) && !/[a-z][A-Z]/.test(v)) return false; // plain words
  if (/^(?:[\w.-]+\/)+[\w.-]*$/.test(v) && !/[A-Z0-9]{6}/.test(v)) return false; // a plain path
  const classes = [/[a-z]/, /[A-Z]/, /[0-9]/, /[^A-Za-z0-9]/].filter((re) => re.test(v)).length;
  return entropy(v) >= 3 || classes >= 3;
}

// A key (optionally quoted) and its separator. The value after it is read by hand: a
// quoted value runs to its closing quote on the same line; an unquoted one stops at white
// space or at punctuation that usually ends a value in code, URLs and prose. Only the key
// and separator are consumed when the key is not a secret's name, so `token=` inside a
// URL that started an earlier match is still found.
const KEY_SEP = /(["']?)([A-Za-z_][A-Za-z0-9_.-]*)\1([ \t]*(?::=|=>|=|:)[ \t]*)/g;
const BARE_VALUE = /[^\s"'`,;&<>)\]}]+/y;

function redactAssignments(text) {
  let out = '';
  let last = 0;
  KEY_SEP.lastIndex = 0;
  for (let m; (m = KEY_SEP.exec(text)); ) {
    if (!isSecretKey(m[2])) continue;
    const start = m.index + m[0].length;
    if (text.startsWith(MARKER, start) || text.startsWith(MARKER, start + 1)) continue;
    let from = start;
    let to;
    const q = text[start];
    if (q === '"' || q === "'" || q === '`') {
      const close = text.indexOf(q, start + 1);
      const eol = text.indexOf('\n', start + 1);
      if (close < 0 || (eol >= 0 && eol < close)) continue;
      from = start + 1;
      to = close;
    } else {
      BARE_VALUE.lastIndex = start;
      if (!BARE_VALUE.exec(text)) continue;
      to = BARE_VALUE.lastIndex;
    }
    if (!looksSecret(text.slice(from, to))) continue;
    out += text.slice(last, from) + MARKER;
    last = to;
    KEY_SEP.lastIndex = to;
  }
  return out + text.slice(last);
}

/** Returns `text` with every secret it recognises replaced by MARKER. */
export function redact(text) {
  if (typeof text !== 'string' || text === '') return text;
  let out = text;
  for (const { re, replace } of SHAPES) {
    out = out.replace(re, replace ?? (() => MARKER));
  }
  return redactAssignments(out);
}

export default redact;
