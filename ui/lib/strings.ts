// Fixed user-visible and report texts of the page. Several mix Cyrillic letters into Latin
// Uzbek on purpose: copy them, never retype or "fix" them. `{name}` marks a value put in by fill().

export const APP_VERSION = '1.6.0';
export const APP_RELEASE_DATE = '2026-08-29';

/** Replaces each `{key}` of a template with its value. */
export function fill(template: string, values: Record<string, string | number>): string {
  return template.replace(/\{(\w+)\}/g, (whole, key: string) =>
    Object.hasOwn(values, key) ? String(values[key]) : whole,
  );
}

export const hostText = {
  projectsFetchFailed: "projects.json yuklanmadi ({status})",
  scanDesktopOnly: "Skan faqat desktop ilovaда mavjud. Veb'да: npm run scan",
  desktopOnly: "Faqat desktop ilovada",
  settingsDesktopOnly: "Sozlamалар faqat desktop ilovaда o'zgaradi.",
  pickFolderTitle: "Loyihalar ildizини tanlang",
} as const;

export const bootText = {
  rootMissing: "#root topilmadi",
  mountFailTitle: "Panel yuklanmadi",
  reload: "Qayta yuklash",
  crashTitle: "Xato yuz berdi",
  crashText: "Panel kutilmagan xatoga uchradi. Ma'lumotlaringiz saqlangan — qayta yuklashga urinib ko'ring. Xato tafsiloti diagnostika uchun",
  crashFile: " frontend-error.log",
  crashTail: " ga yozildi.",
  resume: "Davom etish",
  watchdogReload: "watchdog: root bo'sh (urinish {attempt}) -> reload",
  consolePrefix: "[frontend-error]",
  sourceOnError: "window.onerror",
  sourceRejection: "unhandledrejection",
  componentStack: "componentStack:",
  mountFail: "mount-fail: {stack}",
  boundary: "ErrorBoundary: {name}: {message}",
} as const;

export const logCardText = {
  heading: "Diagnostik log (v{version})",
  pathPending: "…",
  hint: "Muammoни aniqлаш uchun logni nusxalab yuboring.",
  copy: "Log nusxalash",
  empty: "(log bo'sh)",
  copied: "Nusxalandi",
  open: "Logni ochish",
} as const;
