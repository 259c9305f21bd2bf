/**
 * The nearest ancestor of `el` that scrolls vertically, or null when only the window does: the
 * area a visibility observer's margin has to count from, since a box that scrolls cuts off what
 * lies below its visible part.
 */
export function scrollParent(el: Element): Element | null {
  for (let node = el.parentElement; node; node = node.parentElement) {
    const overflow = getComputedStyle(node).overflowY;
    if (overflow === 'auto' || overflow === 'scroll') return node;
  }
  return null;
}
