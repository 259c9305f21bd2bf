import { useEffect, useRef, useState } from 'react';
import { scrollParent } from '../../lib/scrollParent';

const MARGIN = '500px';

/**
 * True once the element has come within 500 px of the visible part of its scrolling area, and
 * from then on. Without a visibility observer it is true at once.
 */
export function useNearView<T extends Element>() {
  const ref = useRef<T>(null);
  const [seen, setSeen] = useState(() => typeof IntersectionObserver === 'undefined');

  useEffect(() => {
    const el = ref.current;
    if (seen || !el) return;
    const observer = new IntersectionObserver(
      (records) => {
        if (records.some((r) => r.isIntersecting)) {
          setSeen(true);
          observer.disconnect();
        }
      },
      { root: scrollParent(el), rootMargin: MARGIN },
    );
    observer.observe(el);
    return () => observer.disconnect();
  }, [seen]);

  return { ref, seen };
}
