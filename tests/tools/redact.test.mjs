import { test } from 'node:test';
import assert from 'node:assert/strict';
import { redact, MARKER } from '../../resources/tools/lib/redact.mjs';

// Secret-shaped strings are assembled from parts so that this file itself does not look
// like a leaked credential to scanners.
const rep = (s, n) => s.repeat(n);
const AWS = 'AKIA' + 'IOSFODNN7EXAMPLE';
const GOOGLE = 'AIza' + 'SyD-9tSrke72PouQMnMX-a7eZSW0jkFMBWY';
const GHP = 'ghp_' + rep('a1B2c3D4e5', 4).slice(0, 36);
const GITHUB_PAT = 'github_pat_' + '11ABCDEFG0' + rep('x9Y8z7', 10);
const GLPAT = 'glpat-' + 'Xy7_kP2mQ9rT4vW1zB3n';
const SLACK = 'xoxb-' + '123456789012-1234567890123-' + 'AbCdEfGhIjKlMnOpQrStUvWx';
const SLACK_HOOK = 'https://hooks.slack.com/services/' + 'T00000000/B00000000/' + 'XXXXXXXXXXXXXXXXXXXXXXXX';
const STRIPE_LIVE = 'sk_live_' + '4eC39HqLyjWDarjtT1zdp7dc';
const STRIPE_TEST = 'sk_test_' + '51H8k2LkdlsEXAMPLEabc123';
const STRIPE_RK = 'rk_live_' + '51H8k2LkdlsEXAMPLEabc123';
const WHSEC = 'whsec_' + 'MfKQ9r8GKYqrTwjUPD8ILPZIo2LaLaSw';
const ANTHROPIC = 'sk-ant-' + 'api03-' + rep('Ab3_xY9-', 10);
const OPENAI = 'sk-' + 'proj-' + rep('T3BlbkFJ', 6);
const OPENAI_OLD = 'sk-' + rep('aB3dE5gH7j', 5).slice(0, 48);
const NPM = 'npm_' + rep('a1B2c3', 6);
const HF = 'hf_' + rep('AbCdEfGhIj', 3) + 'kLmN';
const JWT =
  'eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9' + '.eyJzdWIiOiIxMjM0NTY3ODkwIiwibmFtZSI6IkpvaG4ifQ' + '.SflKxwRJSMeKKF2QT4fwpMeJf36POk6yJV_adQssw5c';
const PEM = [
  '-----BEGIN RSA PRIVATE KEY-----',
  'MIIEpAIBAAKCAQEA3Tz2mr7SZiAMfQyuvBjM2Lx9lWQ5bA4p0p8Vxx9s0r1dWcBv',
  'q4Zm1y2Q0A1xGxZ3vF9aZ0sQ8m9k5eX6tR3bU7a0y==',
  '-----END RSA PRIVATE KEY-----',
].join('\n');
const OPENSSH_CUT = ['-----BEGIN OPENSSH PRIVATE KEY-----', 'b3BlbnNzaC1rZXktdjEAAAAABG5vbmUAAAAEbm9uZQAAAAAAAAABAAAAMwAAAAtzc2gtZW', 'QyNTUxOQAAACDx'].join('\n');

test('known token shapes are replaced wherever they stand', () => {
  const cases = [
    [`export AWS_ACCESS_KEY_ID ${AWS}`, `export AWS_ACCESS_KEY_ID ${MARKER}`],
    [`key=${GOOGLE}&q=1`, `key=${MARKER}&q=1`],
    [`Use ${GHP} for the API`, `Use ${MARKER} for the API`],
    [`(${GITHUB_PAT})`, `(${MARKER})`],
    [`token ${GLPAT}.`, `token ${MARKER}.`],
    [`slack: ${SLACK}`, `slack: ${MARKER}`],
    [`POST ${SLACK_HOOK} now`, `POST https://hooks.slack.com/services/${MARKER} now`],
    [`${STRIPE_LIVE} ${STRIPE_TEST} ${STRIPE_RK}`, `${MARKER} ${MARKER} ${MARKER}`],
    [`signing ${WHSEC}`, `signing ${MARKER}`],
    [`ANTHROPIC ${ANTHROPIC}`, `ANTHROPIC ${MARKER}`],
    [`"${OPENAI}"`, `"${MARKER}"`],
    [`openai ${OPENAI_OLD}`, `openai ${MARKER}`],
    [`//registry.npmjs.org/:_authToken ${NPM}`, `//registry.npmjs.org/:_authToken ${MARKER}`],
    [`HF ${HF}`, `HF ${MARKER}`],
    [`Authorization: Bearer ${JWT}`, `Authorization: Bearer ${MARKER}`],
    [`cookie ${JWT};`, `cookie ${MARKER};`],
    [`before\n${PEM}\nafter`, `before\n${MARKER}\nafter`],
    [`cut:\n${OPENSSH_CUT}`, `cut:\n${MARKER}`],
    ['git clone https://alice:s3cr3t-Pa55@github.com/x/y.git', `git clone https://alice:${MARKER}@github.com/x/y.git`],
    ['DATABASE_URL=postgres://app:hunter2@db.internal:5432/app', `DATABASE_URL=postgres://app:${MARKER}@db.internal:5432/app`],
    ['Authorization: Bearer 8f4e2c19d7a6b5c3e1f0a9b8c7d6e5f4', `Authorization: Bearer ${MARKER}`],
  ];
  cases.forEach(([input, expected], i) => assert.equal(redact(input), expected, `case ${i}: ${input}`));
});

test('assignments lose their value and keep key, separator and quotes', () => {
  const cases = [
    ['password=Tr0ub4dor!3x', `password=${MARKER}`],
    ['DB_PASSWORD="c0rrect-Horse-9"', `DB_PASSWORD="${MARKER}"`],
    ['"api_key": "a8f5f167f44f4964e6c998dee827110c"', `"api_key": "${MARKER}"`],
    ["secret: 'q9Xv!2mZr#8LkP'", `secret: '${MARKER}'`],
    ['token = 7Fj2kL9xQ3mN8pR4', `token = ${MARKER}`],
    ['aws_secret_access_key = wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY', `aws_secret_access_key = ${MARKER}`],
    ['clientSecret: Zx8#kQ2vL9pW', `clientSecret: ${MARKER}`],
    ['const apiKey = "9c1e6f2a8b7d4e3f"', `const apiKey = "${MARKER}"`],
    ['GITHUB_TOKEN=abc123def456ghi789', `GITHUB_TOKEN=${MARKER}`],
    ['https://x.test/cb?token=Qm9vTXk3ZmFrZQ&next=/', `https://x.test/cb?token=${MARKER}&next=/`],
    ['SECRET_KEY := "Vv3^pL0q-88aZ"', `SECRET_KEY := "${MARKER}"`],
  ];
  cases.forEach(([input, expected], i) => assert.equal(redact(input), expected, `case ${i}: ${input}`));
});

test('near misses survive unchanged', () => {
  const survivors = [
    'I fixed the password reset flow and the token refresh.',
    'The secret: keep it simple.',
    'password: string; token?: string | null',
    'password=hunter2',
    'api_key=YOUR_API_KEY',
    'password: ${DB_PASSWORD}',
    'token: process.env.GITHUB_TOKEN',
    'secret = os.environ["APP_SECRET"]',
    'password: "<your-password>"',
    'token: "changeme"',
    'max_tokens = 4096',
    'tokenizer: sentencepiece',
    'author: Jane Developer',
    'password: unchanged',
    'commit 3f5e2a1b9c8d7e6f5a4b3c2d1e0f9a8b7c6d5e4f fixes it',
    'See 3f5e2a1 and a1b2c3d4e5f6a7b8c9d0e1f2a3b4c5d6e7f8a9b0.',
    'sha256: 9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08',
    'id 123e4567-e89b-12d3-a456-426614174000 created',
    'edit /home/user/.ssh/config and src/auth/token_store.ts',
    'secret_file: config/secrets/production.yml',
    'pip install scikit-learn; see task-manager and sk-learn',
    'publishable pk_live_51H8k2LkdlsEXAMPLEabc123 is public',
    'ssh git@github.com:org/repo.git and https://user@example.com/x',
    'An AKIA prefix alone, or AIza, or ghp_ are just words.',
    'https://hooks.slack.com/services/ is the base URL',
    'eyJhbGciOiJIUzI1NiJ9 is only a header',
    `password=${MARKER}`,
  ];
  survivors.forEach((s, i) => assert.equal(redact(s), s, `case ${i}: ${s}`));
});

test('redacting twice changes nothing more, and odd input passes through', () => {
  const text = `a ${GHP} b\npassword=Tr0ub4dor&3\nhttps://u:p4ssW0rd9@h.example/`;
  const once = redact(text);
  assert.equal(redact(once), once);
  assert.equal(redact(''), '');
  assert.equal(redact(undefined), undefined);
});
