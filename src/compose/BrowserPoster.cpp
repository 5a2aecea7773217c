/*
 * Drives a hidden web view through a site's form one step at a time. openSitePage pins the site
 * and starts the first load. waitForPage and runStepScript then block in waitUntil, which runs
 * short nested event loops until a condition holds, the per-wait limit passes or the post is
 * abandoned. Load starts are counted in m_loadStarts. A step that expects a new load snapshots
 * that count first, so pageLoading stays true until the load has really begun. A failed load, a
 * refused new window, leaving the site, a bad script answer or a timeout all go through fail,
 * which marks the post failed and closes the window; after that every step returns at once. Window
 * bounds are restored from setting.ini on first show and saved on each close.
 */
#include "compose/BrowserPoster.h"

#include "compose/PageFailure.h"
#include "compose/SitePostingPage.h"
#include "compose/WebEngineProfile.h"
#include "platform/DataFolder.h"
#include "platform/Dialogs.h"
#include "platform/GuiThreadWait.h"
#include "platform/IniFile.h"
#include "platform/WindowPlacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineLoadingInfo>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <memory>
#include <optional>

namespace {

// Each nested loop runs at most this long, so the stop request and the deadline are checked often.
constexpr int stepWaitMs = 50;

QString settingsPath()
{
    return DataFolder::filePath(QStringLiteral("setting.ini"));
}

} // namespace

// Shared by all posters; it bounds each wait separately, not the whole post.
int BrowserPoster::pageWaitLimitMs = 60000;

BrowserPoster::BrowserPoster(QWidget* owner, const QString& section, const QString& caption)
    : QWidget(owner, Qt::Window)
{
    setWindowTitle(caption);
    buildLayout();
    connectSignals();
    // The saved bounds are read only on the first show, not here.
    m_placement = new WindowPlacement(this, section, WindowPlacement::MinimisedAs::Normal,
                                      QRect(100, 100, 800, 600));
}

BrowserPoster::~BrowserPoster()
{
    // The page goes before the view and the profile it uses.
    if (CppWebBrowser)
        delete CppWebBrowser->page();
}

void BrowserPoster::buildLayout()
{
    resize(640, 480);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    CppWebBrowser = new QWebEngineView(this);
    CppWebBrowser->setObjectName(QStringLiteral("CppWebBrowser"));
    CppWebBrowser->setPage(new SitePostingPage(WebEngineProfile::shared(), CppWebBrowser));
    layout->addWidget(CppWebBrowser, 1);
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    layout->addWidget(StatusBar);
}

void BrowserPoster::connectSignals()
{
    QWebEnginePage* page = CppWebBrowser->page();
    // Every status change emits pageStateChanged, waking any waitUntil loop to recheck its
    // condition.
    connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        switch (info.status()) {
        case QWebEngineLoadingInfo::LoadStartedStatus:
            // Counting starts lets pageLoading see that an expected load has begun, even one that
            // ended before the wait looked.
            ++m_loadStarts;
            busy = true;
            break;
        // Whether the error is an HTTP status decides how PageFailure words the reason.
        case QWebEngineLoadingInfo::LoadFailedStatus:
            busy = false;
            fail(PageFailure::loadFailed(info.errorDomain() ==
                                             QWebEngineLoadingInfo::HttpStatusCodeDomain,
                                         info.errorCode(), info.errorString()));
            break;
        // Finished and stopped loads both end the busy state.
        default:
            busy = false;
            break;
        }
        emit pageStateChanged();
    });
    // A page that asks for a new window fails the post.
    connect(this->page(), &SilentWebPage::newWindowRefused, this, [this] { fail(); });
    connect(this->page(), &SitePostingPage::leftSite, this, &BrowserPoster::failOffSite);
}

SitePostingPage* BrowserPoster::page() const
{
    return static_cast<SitePostingPage*>(CppWebBrowser->page());
}

void BrowserPoster::showEvent(QShowEvent* event)
{
    // Restored once per window even when it is shown and hidden again, as a composer does to a
    // hidden poster.
    if (!m_placementRestored) {
        m_placementRestored = true;
        m_placement->restore(IniFile(settingsPath()));
    }
    QWidget::showEvent(event);
}

void BrowserPoster::closeEvent(QCloseEvent* event)
{
    IniFile ini(settingsPath());
    // Runs on every close, including the one fail makes.
    m_placement->save(ini);
    QWidget::closeEvent(event);
}

void BrowserPoster::waitForPage()
{
    if (failed)
        return;
    QPointer<BrowserPoster> self(this);
    // self is checked before m_abandoned, so a window deleted during the wait is never touched.
    if (waitUntil([this] { return failed || !pageLoading(); }) || !self || m_abandoned)
        return;
    // A page that never completes is a failed step; its load is given up.
    fail(PageFailure::notLoaded(pageWaitLimitMs));
    // The hung load is stopped and busy cleared by hand, so the page no longer counts as loading.
    CppWebBrowser->stop();
    busy = false;
}

void BrowserPoster::openSitePage(const QUrl& address)
{
    if (failed)
        return;
    page()->setSite(address);
    // For example, with 3 starts counted the snapshot is 3, and pageLoading stays true until
    // loadingChanged raises the count to 4, then while busy.
    m_loadStartsBefore = m_loadStarts;
    m_expectingLoad = true;
    CppWebBrowser->load(address);
}

void BrowserPoster::abandon()
{
    // Sets failed without closing; the signal wakes the wait under way so it returns at once.
    m_abandoned = true;
    failed = true;
    emit pageStateChanged();
}

QUrl BrowserPoster::siteAddress() const
{
    return page()->site();
}

void BrowserPoster::failOffSite()
{
    fail();
}

void BrowserPoster::fail(const QString& reason)
{
    // Only the first failure keeps its reason and closes the window; the signal is emitted on
    // every call so a waiting loop rechecks.
    if (!failed) {
        failed = true;
        failureReason = reason;
        close();
    }
    emit pageStateChanged();
}

bool BrowserPoster::pageLoading() const
{
    // Once the count has moved past the snapshot the second term is false, so m_expectingLoad
    // needs no reset.
    return busy || (m_expectingLoad && m_loadStarts == m_loadStartsBefore);
}

bool BrowserPoster::waitUntil(const std::function<bool()>& done)
{
    QPointer<BrowserPoster> self(this);
    const QDeadlineTimer deadline(pageWaitLimitMs);
    while (!done()) {
        // The stop request is checked before each nested loop, so a waiting post ends within one
        // step.
        if (GuiThreadWait::isStopRequested()) {
            // The program is ending: the post is given up where it stands.
            abandon();
            return false;
        }
        if (m_abandoned || deadline.hasExpired())
            return false;
        // A new loop each pass quits on a state change, on the window's destruction, or after
        // stepWaitMs or the time left, whichever is shorter: with 30 ms left it waits 30 ms, never
        // less than 1.
        QEventLoop loop;
        connect(this, &BrowserPoster::pageStateChanged, &loop, &QEventLoop::quit);
        connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
        QTimer::singleShot(qMin<qint64>(stepWaitMs, qMax<qint64>(1, deadline.remainingTime())),
                           &loop, &QEventLoop::quit);
        // Once the application quits, a loop returns at once without running anything: the
        // program is ending, and so is the post.
        const bool quitting = loop.exec() < 0;
        // The window was deleted while the loop ran: no member is touched.
        if (!self)
            return false;
        if (quitting) {
            abandon();
            return false;
        }
    }
    // An abandon that arrives as done() turns true still counts as a failed wait.
    return !m_abandoned;
}

QVariantMap BrowserPoster::runStepScript(const QString& script)
{
    if (failed)
        return {};
    // The page is checked before the script runs, so no script runs on a foreign origin.
    if (!page()->onSite()) {
        failOffSite();
        return {};
    }
    QPointer<BrowserPoster> self(this);
    // Shared so the callback, which may come after this call has returned, writes to live storage;
    // the optional tells no answer from a null answer.
    auto answer = std::make_shared<std::optional<QVariant>>();
    // Taken before the script, so a load its submit starts during the wait still counts: with 5
    // starts before and 6 by the answer, the expected load is already seen and only busy remains.
    const int loadStartsBefore = m_loadStarts;
    // The application world keeps the step script apart from the page's own scripts.
    CppWebBrowser->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                                         [answer, self](const QVariant& result) {
                                             *answer = result;
                                             if (self)
                                                 emit self->pageStateChanged();
                                         });
    const bool answered = waitUntil([answer] { return answer->has_value(); });
    if (!self)
        return {};
    if (!answered) {
        // A timeout fails the post; an abandoned post is already marked failed.
        if (!m_abandoned)
            fail();
        return {};
    }
    // The answer is read as a map with offSite, ok, error and submitted keys.
    const QVariantMap result = answer->value().toMap();
    if (result.value(QStringLiteral("offSite")).toBool()) {
        failOffSite();
        return {};
    }
    if (!result.value(QStringLiteral("ok")).toBool()) {
        // A script that raised, or that got no answer back (the page went away under it).
        const QString error = result.value(QStringLiteral("error")).toString();
        if (!error.isEmpty())
            Dialogs::showError(this, QApplication::applicationDisplayName(), error);
        // Rechecked after the error box, which runs events during which the window may be deleted.
        if (self)
            fail();
        return {};
    }
    if (result.value(QStringLiteral("submitted")).toBool()) {
        m_loadStartsBefore = loadStartsBefore;
        m_expectingLoad = true;
    }
    return result;
}
