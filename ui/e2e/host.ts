// Starts the real host behind its loopback HTTP front door (`zelvaroctl serve`) with its own
// temporary home and application-data folders, and hands the page address to the tests.
import { test as base } from '@playwright/test';
import { execFileSync, spawn, type ChildProcess } from 'node:child_process';
import { chmodSync, copyFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { createInterface } from 'node:readline';

export const APP_ID = 'com.orbanet.zelvaro';

export interface Host {
  /** The page address printed by the host, secret included. */
  url: string;
  home: string;
  dataHome: string;
  /** The application-data directory of this host. */
  appData: string;
  logPath: string;
  readLog(): string;
  stderr(): string;
  /** True when scans run the fixture scanner rather than the shipped one. */
  fixtureScanner: boolean;
}

export interface HostOptions {
  /** Runs against the folders before the host starts (settings, fixtures). */
  prepare?: (dirs: { home: string; dataHome: string; appData: string }) => void;
  env?: Record<string, string>;
  /**
   * The host runs scans: when no scanner is shipped beside the binary yet, the binary is copied
   * into the test's folder with the fixture scanner beside it (the host finds its resources
   * beside its executable).
   */
  scans?: boolean;
}

const fixtureScanner = join(import.meta.dirname, 'fixtures', 'scanner', 'scan.mjs');

function hostProgram(exe: string, base: string, scans: boolean): string {
  if (!scans || existsSync(join(dirname(exe), 'scanner', 'scan.mjs'))) return exe;
  const bin = join(base, 'bin');
  mkdirSync(join(bin, 'scanner'), { recursive: true });
  const copy = join(bin, 'zelvaroctl');
  copyFileSync(exe, copy);
  chmodSync(copy, 0o755);
  copyFileSync(fixtureScanner, join(bin, 'scanner', 'scan.mjs'));
  return copy;
}

const exe = process.env.ZELVAROCTL;
export const skipReason =
  'ZELVAROCTL is not set: build the host and point ZELVAROCTL at its zelvaroctl binary to run the browser tests';

function firstLine(child: ChildProcess, timeoutMs: number, stderr: () => string): Promise<string> {
  return new Promise((resolve, reject) => {
    const lines = createInterface({ input: child.stdout! });
    const timer = setTimeout(() => fail(new Error(`zelvaroctl serve printed no address in ${timeoutMs} ms`)), timeoutMs);
    const fail = (error: Error) => {
      clearTimeout(timer);
      lines.close();
      reject(new Error(`${error.message}\n--- stderr ---\n${stderr()}`));
    };
    lines.once('line', (line) => {
      clearTimeout(timer);
      // Keep draining the rest of the output so the host never blocks on a full pipe.
      child.stdout!.resume();
      resolve(line.trim());
    });
    child.once('exit', (code, signal) => fail(new Error(`zelvaroctl serve ended early (code ${code}, signal ${signal})`)));
    child.once('error', fail);
  });
}

export async function startHost(options: HostOptions = {}): Promise<{ host: Host; stop: () => Promise<void> }> {
  if (!exe) throw new Error(skipReason);
  if (!existsSync(exe)) throw new Error(`ZELVAROCTL points at a missing file: ${exe}`);
  const base = mkdtempSync(join(tmpdir(), 'zelvaro-e2e-'));
  const home = join(base, 'home');
  const dataHome = join(base, 'data');
  const appData = join(dataHome, APP_ID);
  mkdirSync(home, { recursive: true });
  mkdirSync(appData, { recursive: true });
  options.prepare?.({ home, dataHome, appData });

  const program = hostProgram(exe, base, options.scans === true);
  const child = spawn(program, ['serve', '--port', '0'], {
    env: { ...process.env, HOME: home, XDG_DATA_HOME: dataHome, ...options.env },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let errText = '';
  child.stderr!.setEncoding('utf8');
  child.stderr!.on('data', (chunk: string) => {
    errText += chunk;
  });
  const stderr = () => errText;

  let url: string;
  try {
    url = await firstLine(child, 20_000, stderr);
    new URL(url);
  } catch (error) {
    child.kill('SIGKILL');
    rmSync(base, { recursive: true, force: true });
    throw error;
  }

  const logPath = join(appData, 'scan-debug.log');
  const host: Host = {
    url,
    home,
    dataHome,
    appData,
    logPath,
    readLog: () => (existsSync(logPath) ? readFileSync(logPath, 'utf8') : ''),
    stderr,
    fixtureScanner: program !== exe,
  };
  const stop = async () => {
    if (child.exitCode === null && child.signalCode === null) {
      const exited = new Promise((resolve) => child.once('exit', resolve));
      child.kill('SIGTERM');
      const timer = setTimeout(() => child.kill('SIGKILL'), 5000);
      await exited;
      clearTimeout(timer);
    }
    rmSync(base, { recursive: true, force: true });
  };
  return { host, stop };
}

const answered = new Map<string, boolean>();

/**
 * Which of these commands the host does not answer yet, asked once through `zelvaroctl invoke`
 * in throwaway folders. Only harmless read commands belong here.
 */
export function missingCommands(commands: string[]): string[] {
  if (!exe || !existsSync(exe)) return [];
  const base = mkdtempSync(join(tmpdir(), 'zelvaro-probe-'));
  try {
    for (const command of commands) {
      if (answered.has(command)) continue;
      let ok = false;
      try {
        const out = execFileSync(exe, ['invoke', command], {
          env: { ...process.env, HOME: base, XDG_DATA_HOME: join(base, 'data') },
          encoding: 'utf8',
          timeout: 20_000,
        });
        const last = out.trim().split('\n').pop() ?? '';
        ok = JSON.parse(last).ok === true;
      } catch {
        ok = false;
      }
      answered.set(command, ok);
    }
  } finally {
    rmSync(base, { recursive: true, force: true });
  }
  return commands.filter((command) => !answered.get(command));
}

/** `host` starts a fresh host for each test; tests skip with a clear reason when there is none. */
export const test = base.extend<{ hostOptions: HostOptions; host: Host }>({
  hostOptions: [{}, { option: true }],
  host: async ({ hostOptions }, use, testInfo) => {
    testInfo.skip(!exe, skipReason);
    const { host, stop } = await startHost(hostOptions);
    try {
      await use(host);
    } finally {
      if (testInfo.status !== testInfo.expectedStatus) {
        await testInfo.attach('scan-debug.log', { body: host.readLog(), contentType: 'text/plain' });
        await testInfo.attach('zelvaroctl stderr', { body: host.stderr(), contentType: 'text/plain' });
      }
      await stop();
    }
  },
});

export { expect } from '@playwright/test';
