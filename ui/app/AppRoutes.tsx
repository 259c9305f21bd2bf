import { Route, Routes, useParams } from 'react-router';
import { PageLayout } from '../components/layout/PageLayout';
import { ScanWarningBanner } from '../components/layout/ScanWarningBanner';
import type { ProjectsDocument } from '../lib/host';
import { usePrefs } from '../lib/prefs';
import { shellText as t } from '../lib/strings';
import { ActivityPage } from '../pages/activity/ActivityPage';
import { ConversationsPage } from '../pages/conversations/ConversationsPage';
import { DashboardPage } from '../pages/dashboard/DashboardPage';
import { ProjectPage } from '../pages/project/ProjectPage';
import { ProjectsPage } from '../pages/projects/ProjectsPage';
import { usePreparedSearch } from '../pages/projects/usePreparedSearch';
import { documentLine } from './documentLine';
import { paths } from './paths';

/** The five routes; an address that matches none of them shows no screen. */
export function AppRoutes({ data }: { data: ProjectsDocument }) {
  const [prefs] = usePrefs();
  usePreparedSearch(data);
  const line = documentLine(data, String(prefs.dateFormat));
  return (
    <Routes>
      <Route
        path={paths.dashboard}
        element={
          <PageLayout title={t.titleDashboard} subtitle={line}>
            <ScanWarningBanner />
            <DashboardPage data={data} />
          </PageLayout>
        }
      />
      <Route
        path={paths.projects}
        element={
          <PageLayout title={t.titleProjects} subtitle={line}>
            <ScanWarningBanner />
            <ProjectsPage data={data} />
          </PageLayout>
        }
      />
      <Route
        path={paths.activity}
        element={
          <PageLayout title={t.titleActivity} subtitle={t.subtitleActivity}>
            <ActivityPage />
          </PageLayout>
        }
      />
      <Route
        path={paths.chats}
        element={
          <PageLayout title={t.titleChats} subtitle={t.subtitleChats}>
            <ConversationsPage data={data} />
          </PageLayout>
        }
      />
      <Route path={paths.project} element={<ProjectRoute data={data} />} />
    </Routes>
  );
}

function ProjectRoute({ data }: { data: ProjectsDocument }) {
  const { name } = useParams();
  return (
    <PageLayout title={name || t.titleProject}>
      <ProjectPage name={name} data={data} />
    </PageLayout>
  );
}
