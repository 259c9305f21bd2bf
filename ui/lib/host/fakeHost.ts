// For tests: a stand-in for the object the desktop host installs in the page. It records every
// call and answers from a table; like the real host, a failing command rejects with plain text.
import type { ZelvaroBridge } from './bridge';

export type FakeAnswer = (args: Record<string, unknown>) => unknown;

export interface FakeHost {
  calls: Array<[string, Record<string, unknown>]>;
  listeners: Map<string, (payload: unknown) => void>;
  answers: Record<string, FakeAnswer>;
  emit(event: string, payload: unknown): void;
  commands(): string[];
}

export function installFakeHost(answers: Record<string, FakeAnswer> = {}): FakeHost {
  const fake: FakeHost = {
    calls: [],
    listeners: new Map(),
    answers,
    emit: (event, payload) => fake.listeners.get(event)?.(payload),
    commands: () => fake.calls.map(([c]) => c),
  };
  const bridge: ZelvaroBridge = {
    invoke: async (command, args) => {
      fake.calls.push([command, args]);
      const answer = fake.answers[command];
      if (!answer) throw `unknown command: ${command}`;
      return answer(args);
    },
    listen: async (event, handler) => {
      fake.listeners.set(event, handler);
      return () => fake.listeners.delete(event);
    },
  };
  window.__ZELVARO__ = bridge;
  return fake;
}

export function failListen(): void {
  if (window.__ZELVARO__) window.__ZELVARO__.listen = () => Promise.reject('listen xato');
}

export function removeFakeHost(): void {
  delete window.__ZELVARO__;
}
