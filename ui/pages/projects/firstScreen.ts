// How much of a long list to draw before the reader scrolls.

/**
 * The least height of a table row (padding and the two lines of name and type, which always has a
 * text) or of a card's share of its line, in CSS pixels.
 */
export const ITEM_MIN_HEIGHT = 60;
/** The least height of what stands above the list's first item: header, toolbar, count line, column headings. */
export const ABOVE_LIST = 240;
/** How far below the visible area the list's end already counts as near. */
export const NEAR_MARGIN = 200;
/** A height to plan for when the window does not tell its own. */
const FALLBACK_HEIGHT = 900;

/**
 * Items to draw at once for a window `viewportHeight` pixels tall: enough to fill the visible
 * part of the list even if every item were as low as the lowest, so the first screen is always
 * full. Whatever of the margin below stays empty is filled right after that screen is shown;
 * a keystroke then waits only for the rows one can see.
 */
export function firstScreenCount(viewportHeight: number): number {
  const height = Number.isFinite(viewportHeight) && viewportHeight > 0 ? viewportHeight : FALLBACK_HEIGHT;
  return Math.max(1, Math.ceil((height - ABOVE_LIST) / ITEM_MIN_HEIGHT));
}
