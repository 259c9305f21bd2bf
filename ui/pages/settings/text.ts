// Texts of the settings dialog.

export const settingsText = {
  heading: "Sozlamalar",
  subheading: "Skaner qaysi papkани tekshirishини belgilang.",
  rootLabel: "Loyihalar ildizи (projects root)",
  rootHelper: "Skaner shu papka ichидаги har bir git-repoни tahlil qiladi.",
  pick: "Papka tanlash…",
  cacheTitle: "Kesh",
  cacheText: "Saqlanган natijaни o'chirib, loyihаларни noldan qayta skanlaydi.",
  clearCache: "Keshni tozalash",
  dateFormat: "Sana formati",
  dateFormatHint: "Panelда sana/vaqt qanday ko'рсатилсин.",
  dateRelative: "Nisbiy — {sample}",
  dateDmy: "dd.mm.yyyy — {sample}",
  dateYmd: "yyyy-mm-dd — {sample}",
  dateWeekday: "Hafta kuni — {sample}",
  autoScan: "Ochilганда avtomatik skan",
  autoScanHint: "O'CHIQ tavsiya etiladi — katta papka (200+ repo) startда skanlanib PC'ni qotiришининг oldини oladi. Skanни \"Yangilash\" bilan qo'lда boshlang.",
  footer: "Zelvaro v{version} · {date}",
  cancel: "Bekor qilish",
  save: "Saqlab qayta skan",
  close: "Yopish",
} as const;

