// Geometry of the terminal grid: columns by width, the automatic 16:9 body height, and the
// limits on a window's own height.

export const TITLE_BAR = 36;
export const TOP_RESERVE = 220;
export const GAP = 12;
export const HANDLE = 8;
export const MIN_BODY = 90;
export const CAP_FACTOR = 1.6;
/** Used until the grid has been measured. */
export const UNMEASURED_WIDTH = 1280;
export const UNMEASURED_COLUMN = 320;

export type ColumnChoice = 2 | 3 | 4;

export function columnChoice(value: unknown): ColumnChoice {
  return value === 2 || value === 3 || value === 4 ? value : 3;
}

export function effectiveColumns(width: number, chosen: number): number {
  if (width < 640) return 1;
  if (width < 1024) return Math.min(chosen, 2);
  if (width < 1280) return Math.min(chosen, 3);
  return chosen;
}

export function columnWidth(width: number, columns: number): number {
  return Math.max(0, (width - (columns - 1) * GAP) / columns);
}

export function autoBodyHeight(colWidth: number): number {
  return Math.round((colWidth * 9) / 16);
}

export interface GridGeometry {
  columns: number;
  colWidth: number;
  autoHeight: number;
}

/** The grid's geometry for a measured width, or null before the first measurement. */
export function gridGeometry(width: number | null, chosen: number): GridGeometry {
  const columns = effectiveColumns(width ?? UNMEASURED_WIDTH, chosen);
  const colWidth = width === null ? UNMEASURED_COLUMN : columnWidth(width, columns);
  return { columns, colWidth, autoHeight: autoBodyHeight(colWidth) };
}

export function windowLimit(innerHeight: number): number {
  return Math.max(160, innerHeight - TOP_RESERVE);
}

/** The shown body height of a grid window, its own stored height capped as the rules say. */
export function bodyHeight(stored: number | null, autoHeight: number, innerHeight: number): number {
  const cap = Math.min(windowLimit(innerHeight), CAP_FACTOR * autoHeight);
  const height = stored === null ? autoHeight : Math.min(Math.max(stored, MIN_BODY), cap);
  return Math.max(0, Math.min(height, innerHeight - TOP_RESERVE));
}

/** The height stored while dragging: not capped by the automatic height, only by the window. */
export function draggedHeight(startHeight: number, dy: number, innerHeight: number): number {
  return Math.min(Math.max(Math.round(startHeight + dy), MIN_BODY), windowLimit(innerHeight));
}

/** A stored height as a number, or null for the automatic one. */
export function storedHeight(value: unknown): number | null {
  return typeof value === 'number' && Number.isFinite(value) ? value : null;
}
