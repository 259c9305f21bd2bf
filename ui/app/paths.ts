export const paths = {
  dashboard: '/',
  projects: '/loyihalar',
  activity: '/faoliyat',
  chats: '/suhbatlar',
  project: '/loyiha/:name',
} as const;

/** Address of a project's page: the name in URL component encoding. */
export function projectPath(name: string): string {
  return `/loyiha/${encodeURIComponent(name)}`;
}
