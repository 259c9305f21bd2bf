export * from './client';
export * from './hookStatus';
export type * from './types';
