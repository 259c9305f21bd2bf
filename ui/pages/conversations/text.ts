// Fixed texts of the conversations page. Some mix Cyrillic letters into Latin Uzbek on
// purpose: copy them, never retype them.

export const chatText = {
  intro: "Har loyiha bo'yicha javob-jurnali — chat yoki terminal ko'rinishida (jonli).",
  refresh: "Yangilash",
  syncTip: "PC'lar aro sinxronlash (meta-repo)",
  sync: "Sync",
  auto: "Avto:",
  sort: "Saralash:",
  commonShown: "Umumiyni yashirish",
  commonHidden: "Umumiyni ko'rsatish",
  common: "Umumiy",
  viewChat: "Suhbat",
  viewTerminal: "Terminal",
  loading: "Faoliyat yuklanmoqda...",
  // hook banner
  bannerTitle: "Hook (AI Chat)'ni yoqasizmi?",
  bannerText: "Claude javoblaringiz shu yerda avtomat ko'rinadi — hech narsa qo'lda sozlash shart emas, bitta bosish kifoya.",
  settingsBroken: "~/.claude/settings.json buzuq — avval uni to'g'rilang.",
  nodeMissing: "Node.js topilmadi — avval o'rnating:",
  later: "Keyinroq",
  enable: "Yoqish",
  close: "Yopish",
  error: "Xato: {message}",
  // chat view
  searchPlaceholder: "Loyiha yoki javob matnини qidirish...",
  found: "{n} loyihада mos topildi",
  noMatch: "Mos topilmadi.",
  general: "Barcha javoblar",
  noEntries: "yozuv yo'q",
  pickTitle: "Loyiha tanlang",
  pickText: "Chapdan loyiha tanlang — javob-suhbati shu yerda ochiladi.",
  countMatches: "{matches} mos / {count} yozuv",
  count: "{count} yozuv",
  emptySearch: "Bu loyihада mos yozuv yo'q.",
  empty: "Bu loyiha uchun hali yozuv yo'q.",
  // terminal grid
  collapseAll: "Hammasini yig'ish",
  expandAll: "Hammasini ochish",
  columns: "Ustunlar:",
  noProjects: "Loyiha yo'q.",
  open: "Ochish",
  generalName: "umumiy",
  generalTitle: "umumiy · barcha javoblar",
  termEmpty: "bo'sh",
  reset: "16:9 ga qaytarish",
  minimise: "Yig'ish",
  maximise: "Full ekran",
  restore: "Qaytarish",
  resize: "O'lchamni o'zgartirish",
  prompt: "$",
  promptEmpty: " hali yozuv yo'q",
  machine: "@{machine}",
  kindTag: "[{label}]",
} as const;

export const autoChoices = [
  { value: 0, label: "O'chiq" },
  { value: 3000, label: "3s" },
  { value: 5000, label: "5s" },
  { value: 10000, label: "10s" },
  { value: 30000, label: "30s" },
  { value: 60000, label: "1 daqiqa" },
] as const;

export const sortChoices = [
  { value: "recent", label: "Oxirgi faollik" },
  { value: "name", label: "Nom (A→Z)" },
  { value: "count", label: "Yozuvlar soni" },
  { value: "status", label: "Holat" },
] as const;

/** Kind labels and terminal colours; any other kind, also none, takes the last row. */
export const chatKinds = {
  javob: { label: "javob", tone: "blue", color: "#58a6ff" },
  release: { label: "reliz", tone: "brand", color: "#f78166" },
  feature: { label: "feature", tone: "green", color: "#3fb950" },
  fix: { label: "fix", tone: "warning", color: "#d29922" },
} as const;

export const otherKind = { label: "vazifa", tone: "neutral", color: "#8b949e" } as const;
