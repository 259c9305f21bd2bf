import { createContext, useContext } from 'react';
import type { ScanProgress, ScanResult } from './host';

/** The page-wide scan state and its operations, provided by the root component. */
export interface ScanContextValue {
  isDesktop: boolean;
  scanning: boolean;
  progress: ScanProgress | null;
  lastScan: ScanResult | null;
  refresh: () => Promise<void>;
  clearAndRescan: () => Promise<void>;
  openSettings: () => void;
}

/** What a component outside the provider sees: nothing running, operations that do nothing. */
export const neutralScanContext: ScanContextValue = {
  isDesktop: false,
  scanning: false,
  progress: null,
  lastScan: null,
  refresh: async () => {},
  clearAndRescan: async () => {},
  openSettings: () => {},
};

export const ScanContext = createContext<ScanContextValue>(neutralScanContext);

export function useScan(): ScanContextValue {
  return useContext(ScanContext);
}
