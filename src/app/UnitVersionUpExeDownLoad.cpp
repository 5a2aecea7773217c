/*
 * Fetches one updater file into the program folder inside a modal dialog. When the window is
 * activated, a short single-shot timer starts the fetch: the program updater if downloadExe is
 * set, otherwise the database updater if downloadMdb is set. The request goes to FileDownload with
 * the process-wide size and time limits. Its progress signal moves the bar of the file being
 * fetched, chosen by fileKind. Its finish signal either sets exeDownloaded or mdbDownloaded, or
 * shows that file's failure box, and either way a second timer accepts the dialog. The started
 * flag keeps the fetch to at most one per window.
 */
#include "app/UnitVersionUpExeDownLoad.h"

#include "common/CommonDefine.h"
#include "app/VersionFile.h"
#include "platform/Dialogs.h"
#include "platform/ProgressBarRange.h"
#include "site/FileDownload.h"
#include "site/SiteEndpoints.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QNetworkRequest>
#include <QProgressBar>
#include <QScreen>
#include <QSslConfiguration>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>

namespace {

const QString failureCaption = QStringLiteral("アップデート失敗");
const QString exeFailureText =
    QStringLiteral("アップデート処理に失敗しました。\n\rサーバが込みあっている可能性があります。");
const QString mdbFailureText =
    QStringLiteral("MDBのアップデートプログラムダウンロードに失敗しました。\n\r"
                   "サーバが込みあっている可能性があります。");
// Both timers use this delay: activation to fetch start, and finish or failure to close.
constexpr int timerMs = 200;
// Handed to setTransferTimeout, so the request is dropped when no data moves for 30 s, whatever
// the overall time limit allows.
constexpr int transferTimeoutMs = 30000;
constexpr qint64 defaultSizeLimit = qint64(256) * 1024 * 1024;
// Atomic so the static setters can store from any thread; each start reads the value once, so a
// change applies only to the next download.
std::atomic<qint64> sizeLimit{defaultSizeLimit};
// An updater of a few MB takes seconds; a sender that trickles it is given up.
constexpr int defaultTimeLimitMs = 5 * 60 * 1000;
std::atomic<int> timeLimitMs{defaultTimeLimitMs};

// Builds the GET for one updater with a fixed user agent, the stall timeout and, when configured,
// the site's extra CA certificates.
QNetworkRequest updaterRequest(const QString& url)
{
    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QStringLiteral("Mozilla/3.0 (compatible; Indy Library)"));
    request.setTransferTimeout(transferTimeoutMs);
    // A redirect to HTTPS on the update host trusts what the site's connections trust.
    const QList<QSslCertificate> extra = SiteEndpoints::load().extraCaCertificates();
    // With no extra certificates the request keeps its default TLS configuration.
    if (!extra.isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(extra);
        request.setSslConfiguration(tls);
    }
    return request;
}

} // namespace

TFormVersionUpExeDownLoad::TFormVersionUpExeDownLoad(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint)
{
    setObjectName("FormVersionUpExeDownLoad");
    setWindowTitle(QStringLiteral("バージョンアップファイルダウンロード"));
    buildLayout();
    // Parented to the dialog; its progress and finished signals are the only way results come
    // back.
    download = new FileDownload(this);
    connect(download, &FileDownload::progress, this, &TFormVersionUpExeDownLoad::transferProgress);
    connect(download, &FileDownload::finished, this, &TFormVersionUpExeDownLoad::transferFinished);
    TimerDownLoad = new QTimer(this);
    TimerDownLoad->setObjectName("TimerDownLoad");
    // Single-shot, so a restart by a later activation replaces the pending shot instead of adding
    // one.
    TimerDownLoad->setSingleShot(true);
    TimerDownLoad->setInterval(timerMs);
    TimerClose = new QTimer(this);
    TimerClose->setObjectName("TimerClose");
    TimerClose->setSingleShot(true);
    TimerClose->setInterval(timerMs);
    connect(TimerDownLoad, &QTimer::timeout, this, &TFormVersionUpExeDownLoad::TimerDownLoadTimer);
    connect(TimerClose, &QTimer::timeout, this, &TFormVersionUpExeDownLoad::TimerCloseTimer);
}

TFormVersionUpExeDownLoad::~TFormVersionUpExeDownLoad()
{
    // Ends any transfer still running before the dialog's children, this FileDownload among them,
    // are destroyed.
    download->abort();
}

void TFormVersionUpExeDownLoad::buildLayout()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(2);
    LabelExe = new QLabel(QStringLiteral("実行ファイル更新プログラムダウンロード状況"), this);
    ProgressBarExe = new QProgressBar(this);
    ProgressBarExe->setObjectName("ProgressBarExe");
    LabelMdb = new QLabel(QStringLiteral("データベース更新プログラムダウンロード状況"), this);
    ProgressBarMdb = new QProgressBar(this);
    ProgressBarMdb->setObjectName("ProgressBarMdb");
    for (QProgressBar* bar : {ProgressBarExe, ProgressBarMdb}) {
        ProgressBarRange::setIdle(bar);
        bar->setTextVisible(false);
    }
    layout->addWidget(LabelExe);
    layout->addWidget(ProgressBarExe);
    layout->addWidget(LabelMdb);
    layout->addWidget(ProgressBarMdb);
    // The size is fixed at the layout's hint but never below 372 by 88.
    setFixedSize(layout->sizeHint().expandedTo(QSize(372, 88)));
    // Centres on the primary screen's free area; with no screen the window stays where it was
    // placed.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QString TFormVersionUpExeDownLoad::fileUrl(const QString& name)
{
    // The updater's name is appended to VersionFile::path on the configured update host.
    return SiteEndpoints::httpUrl(SiteEndpoints::load().updateHost, VersionFile::path + name);
}

void TFormVersionUpExeDownLoad::setSizeLimit(qint64 bytes)
{
    // Only a negative value restores the default; zero is stored as given.
    sizeLimit.store(bytes < 0 ? defaultSizeLimit : bytes);
}

void TFormVersionUpExeDownLoad::setTimeLimit(int ms)
{
    timeLimitMs.store(ms < 0 ? defaultTimeLimitMs : ms);
}

bool TFormVersionUpExeDownLoad::event(QEvent* event)
{
    // Fires on every activation, not only the first, so FormActivate may run many times.
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(event);
}

void TFormVersionUpExeDownLoad::FormActivate()
{
    // Switching back to the window while a file is fetched starts nothing new.
    if (!started)
        TimerDownLoad->start();
}

void TFormVersionUpExeDownLoad::TimerDownLoadTimer()
{
    TimerDownLoad->stop();
    // A shot already pending when the fetch began does nothing.
    if (started)
        return;
    // If both flags are set, only the program updater is fetched by this window.
    if (downloadExe)
        startDownload(0);
    else if (downloadMdb)
        startDownload(1);
}

void TFormVersionUpExeDownLoad::startDownload(int kind)
{
    // Set before the request so that no later activation can start a second fetch, even when this
    // start fails.
    started = true;
    fileKind = kind;
    const QString fileName = kind == 0 ? CommonDefine::updateExeName : CommonDefine::updateMdbName;
    // The file is saved as exeDir/fileName; a start that fails at once shows the failure box and
    // closes.
    if (!download->start(updaterRequest(fileUrl(fileName)), CommonDefine::exeDir() + '/' + fileName,
                         sizeLimit.load(), timeLimitMs.load()))
        failDownload(kind);
}

void TFormVersionUpExeDownLoad::transferProgress(qint64 received, qint64 total)
{
    // fileKind was fixed in startDownload, so packets always move the bar of the file being
    // fetched.
    QProgressBar* bar = fileKind == 0 ? ProgressBarExe : ProgressBarMdb;
    // The total is the same at every packet; unknown (-1), the bar stays still and empty.
    if (total > 0)
        bar->setMaximum(int(qMin<qint64>(total, INT_MAX)));
    // For example, 3,000,000 of 6,000,000 bytes sets 3,000,000 on a bar whose maximum is
    // 6,000,000; values above INT_MAX are clamped.
    bar->setValue(int(qMin<qint64>(received, INT_MAX)));
}

void TFormVersionUpExeDownLoad::transferFinished(bool saved)
{
    if (!saved) {
        failDownload(fileKind);
        return;
    }
    if (fileKind == 0)
        exeDownloaded = true;
    else
        mdbDownloaded = true;
    // The opener reads the flag after the modal loop ends.
    TimerClose->start();
}

void TFormVersionUpExeDownLoad::failDownload(int kind)
{
    Dialogs::showError(this, failureCaption, kind == 0 ? exeFailureText : mdbFailureText);
    // The window closes after a failure too, with neither flag set.
    TimerClose->start();
}

void TFormVersionUpExeDownLoad::TimerCloseTimer()
{
    TimerClose->stop();
    // The result is Accepted whether or not the file was saved; only the flags tell.
    accept();
}

void TFormVersionUpExeDownLoad::done(int result)
{
    // Closed by the user during a transfer: the partial file is dropped and nothing is flagged.
    download->abort();
    // done runs for accept, reject and a close by the user alike, so every way out aborts the
    // transfer.
    QDialog::done(result);
}
