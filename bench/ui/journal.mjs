// A made-up activity journal for the page benchmarks and screenshots: `entries` journal records
// spread over `projects` projects, newest first as the host answers them, plus a projects
// document naming those projects. Deterministic for a given size.

const KINDS = ['javob', 'javob', 'javob', 'feature', 'fix', 'release', 'task'];
const STATUSES = ['faol', 'relizga-yaqin', 'mvp', 'rivojlanmoqda', 'uxlayotgan', 'tashlangan'];
const MACHINES = ['ofis-pc', 'uy-noutbuk'];
const WORDS = ['sahifa', 'skaner', 'hook', 'terminal', 'jurnal', 'filtr', 'tugma', 'test', 'sozlama', 'loyiha'];

function rng(seed) {
  let s = seed >>> 0;
  return () => {
    s = (s * 1664525 + 1013904223) >>> 0;
    return s / 2 ** 32;
  };
}

export function projectName(i) {
  return `loyiha-${String(i).padStart(3, '0')}`;
}

export function makeDocument(projects) {
  return {
    generatedAt: new Date().toISOString(),
    summary: { total: projects },
    projects: Array.from({ length: projects }, (_, i) => ({
      name: projectName(i),
      status: STATUSES[i % STATUSES.length],
      statusLabel: STATUSES[i % STATUSES.length],
    })),
  };
}

export function makeJournal(entries, projects, { now = Date.now(), seed = 7 } = {}) {
  const random = rng(seed);
  const pick = (list) => list[Math.floor(random() * list.length)];
  const list = [];
  for (let i = 0; i < entries; i++) {
    const words = Array.from({ length: 4 + Math.floor(random() * 5) }, () => pick(WORDS)).join(' ');
    const long = random() < 0.2;
    list.push({
      ts: new Date(now - i * 97_000).toISOString(),
      project: projectName(Math.floor(random() * projects)),
      title: `${words[0].toUpperCase()}${words.slice(1)}`,
      summary: long ? `${words}.\n${pick(WORDS)} ${pick(WORDS)} yangilandi.\n${'Batafsil: '.repeat(12)}` : `${pick(WORDS)} ${pick(WORDS)} tayyor`,
      kind: pick(KINDS),
      status: 'done',
      machine: pick(MACHINES),
    });
  }
  return list;
}
