// Fixed texts of the activity feed. Some mix Cyrillic letters into Latin Uzbek on purpose:
// copy them, never retype them.

export const feedText = {
  intro: "Barcha loyihalar javob/ish jurnali — bitta lentada (jonli, sof lokal).",
  refresh: "Yangilash",
  searchPlaceholder: "Qidiruv — nom, sarlavha yoki matn…",
  clearSearch: "Tozalash",
  projectFilterTip: "Loyiha bo'yicha filtr",
  allProjects: "Barcha loyiha",
  clearFilters: "Filtrni tozalash",
  chipAll: "Hammasi",
  chipAllCount: " · {total}",
  chip: "{label} · {count}",
  browserNotice: "Faoliyat jurnali (Claude Code Stop-hook) faqat desktop ilovada o'qiladi — veb rejimда bo'sh ko'rinadi.",
  countFiltered: "{filtered} / {total} yozuv (filtrlangan)",
  count: "{total} yozuv",
  titleProject: "Faoliyat — {project}",
  titleAll: "Barcha faoliyat",
} as const;

/** Chip labels of the known kinds; any other kind shows its own key. */
export const kindLabels = {
  javob: "Javob",
  release: "Reliz",
  feature: "Feature",
  fix: "Tuzatish",
  task: "Vazifa",
} as const;
