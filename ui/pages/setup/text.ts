// Texts of the first-run setup screen.

export const setupText = {
  title: "Zelvaroга xush kelibsiz",
  intro: "Boshlash uchun loyihаларингиз saqланадиган papkани tanlang. Skaner shu papka ичидаги har bir git-repoни tahlil qilib panelни to'ldiradi. Hech qanday ma'lumot ilova ичига oldindan joyлаштирилмаган.",
  rootLabel: "Loyihалар papkаси (projects root)",
  rootHelper: "Avto-aniqлаб qo'йилган bo'lishi mumkin — o'zgартиришингиз mumkin.",
  pick: "Papka tanlash…",
  start: "Skanerlash",
  starting: "Skanerlanмоqда…",
  failed: "Skan bajарилмади",
} as const;

