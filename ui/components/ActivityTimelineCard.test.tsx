import { act, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import type { ActivityEntry } from '../lib/host';
import { ActivityTimelineCard } from './ActivityTimelineCard';

const items: ActivityEntry[] = Array.from({ length: 300 }, (_, i) => ({ ts: '2026-01-01T00:00:00Z', title: `Yozuv ${i}` }));

describe('activity timeline card with a long list', () => {
  it('draws every row at once where no visibility observer exists', () => {
    const { container } = render(<ActivityTimelineCard items={items} />);
    expect(container.querySelectorAll('li')).toHaveLength(300);
  });

  it('draws a first screenful, then more each time the end comes near the visible area', () => {
    const observers: Array<{ callback: IntersectionObserverCallback; target?: Element }> = [];
    vi.stubGlobal(
      'IntersectionObserver',
      class {
        private readonly entry: { callback: IntersectionObserverCallback; target?: Element };
        constructor(callback: IntersectionObserverCallback) {
          this.entry = { callback };
          observers.push(this.entry);
        }
        observe(target: Element) {
          this.entry.target = target;
        }
        disconnect() {
          observers.splice(observers.indexOf(this.entry), 1);
        }
      },
    );
    const near = () =>
      act(() => {
        const { callback, target } = observers[observers.length - 1];
        callback([{ isIntersecting: true, target } as IntersectionObserverEntry], {} as IntersectionObserver);
      });

    const { container } = render(<ActivityTimelineCard items={items} />);
    const rows = () => container.querySelectorAll('li').length;
    expect(screen.getByText('300 yozuv')).toBeTruthy();
    expect(rows()).toBe(60);
    near();
    expect(rows()).toBe(260);
    near();
    expect(rows()).toBe(300);
    expect(observers).toHaveLength(0);
  });
});
