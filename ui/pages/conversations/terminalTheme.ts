// Colours of the terminal-styled windows, the same in both themes.
export const term = {
  bg: '#0d1117',
  bar: '#161b22',
  border: '#30363d',
  text: '#c9d1d9',
  dim: '#7d8590',
  name: '#e6edf3',
  prompt: '#3fb950',
  accent: '#f78166',
  machine: '#58a6ff',
  dots: ['#ff5f56', '#ffbd2e', '#27c93f'],
} as const;
