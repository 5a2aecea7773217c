/*
 * Downloads one address into a file through a SafeFileWriter that is committed only at the end.
 * start() opens the writer and the time limit, and send() issues one GET per hop. takeBody()
 * writes each chunk as it arrives, both from readyRead and once more when the reply ends.
 * onFinished() then either sends the next hop of a redirect or checks the length and commits.
 * Every failure goes through fail() and then stop(), which drops the reply, the timer and the
 * uncommitted writer.
 */
#include "site/FileDownload.h"

#include "platform/SafeFileWriter.h"
#include "site/HttpRedirect.h"
#include "site/UndecodableBody.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace {

// onFinished checks m_redirectsLeft before lowering it: from 5 it follows five redirects, and the
// sixth fails.
constexpr int maxRedirects = 5;
// What the reply may hold before it is written out: the memory a download takes.
constexpr qint64 readBufferBytes = 1024 * 1024;

} // namespace

FileDownload::FileDownload(QObject* parent)
    : QObject(parent), m_network(new QNetworkAccessManager(this)), m_timeLimit(new QTimer(this))
{
    // Started once in start() and never restarted by send(), so one interval covers every hop
    // together.
    m_timeLimit->setSingleShot(true);
    // A sender that trickles its bytes keeps every transfer time-out from expiring.
    connect(m_timeLimit, &QTimer::timeout, this,
            [this] { fail(QStringLiteral("not done within %1 ms").arg(m_timeLimit->interval())); });
}

FileDownload::~FileDownload()
{
    stop();
}

bool FileDownload::redirectAllowed(const QUrl& origin, const QUrl& from, const QUrl& to)
{
    const QString scheme = to.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return false;
    if (from.scheme().toLower() == QLatin1String("https") && scheme == QLatin1String("http"))
        return false;
    return to.host().compare(origin.host(), Qt::CaseInsensitive) == 0 &&
           to.port(-1) == origin.port(-1);
}

bool FileDownload::start(QNetworkRequest request, const QString& path, qint64 sizeLimit,
                         int timeLimitMs)
{
    // A download still running is dropped, with its uncommitted writer, before any state is reset.
    stop();
    m_error.clear();
    m_origin = request.url();
    m_limit = sizeLimit;
    m_redirectsLeft = maxRedirects;
    m_writer = std::make_unique<SafeFileWriter>(path, SafeFileWriter::Access::OwnerOnly);
    if (!m_writer->open()) {
        m_error = m_writer->errorString();
        m_writer.reset();
        return false;
    }
    // Kept only after the writer opened; send() copies it for each hop.
    m_request = request;
    m_timeLimit->start(timeLimitMs);
    send(m_origin);
    return true;
}

// Redirects are followed here, each checked before it is followed, so a refused one asks the
// other host nothing; every hop is a GET of its own, started with the read buffer's bound.
void FileDownload::send(const QUrl& url)
{
    m_current = url;
    // Counted per hop, so the size bound applies to each hop's body on its own.
    m_received = 0;
    QNetworkRequest request = m_request;
    request.setUrl(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    m_reply = m_network->get(request);
    m_reply->setReadBufferSize(readBufferBytes);
    UndecodableBody::endReplyOnIt(m_reply);
    connect(m_reply, &QNetworkReply::readyRead, this, &FileDownload::onReadyRead);
    connect(m_reply, &QNetworkReply::downloadProgress, this,
            [this](qint64 received, qint64 total) {
                if (!isRedirect()) // a redirect's body is not the file's
                    emit progress(received, total);
            });
    connect(m_reply, &QNetworkReply::finished, this, &FileDownload::onFinished);
}

void FileDownload::abort()
{
    stop();
}

bool FileDownload::isRedirect() const
{
    return HttpRedirect::isRedirect(
        m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt());
}

void FileDownload::onReadyRead()
{
    takeBody();
}

// Writes what has arrived; false (and the download failed) when the answer cannot be the file.
bool FileDownload::takeBody()
{
    // A reply stays a redirect for its whole life, so these chunks are never written.
    if (isRedirect()) {
        // A redirect's own body is dropped, under the same bound.
        m_received += m_reply->readAll().size();
        if (m_received > m_limit) {
            fail(QStringLiteral("more than %1 bytes").arg(m_limit));
            return false;
        }
        return true;
    }
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Checked before any byte is written, so an error page never reaches the file.
    if (status != 200) {
        fail(QStringLiteral("answered %1").arg(status));
        return false;
    }
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    // A declared length over the bound fails before its first byte is read.
    if (length.isValid() && length.toLongLong() > m_limit) {
        fail(QStringLiteral("announced %1 bytes, more than %2")
                 .arg(length.toLongLong())
                 .arg(m_limit));
        return false;
    }
    const QByteArray bytes = m_reply->readAll();
    m_received += bytes.size();
    if (m_received > m_limit) {
        fail(QStringLiteral("more than %1 bytes").arg(m_limit));
        return false;
    }
    if (!m_writer->write(bytes)) {
        fail(m_writer->errorString());
        return false;
    }
    return true;
}

void FileDownload::onFinished()
{
    if (m_reply->error() != QNetworkReply::NoError) {
        fail(m_reply->errorString());
        return;
    }
    // Drains whatever arrived after the last readyRead.
    if (!takeBody())
        return;
    if (isRedirect()) {
        const QUrl next = HttpRedirect::target(m_reply, m_current);
        // The target is resolved against the hop's own address.
        if (!next.isValid() || !redirectAllowed(m_origin, m_current, next)) {
            fail(QStringLiteral("redirected away from %1 to %2")
                     .arg(m_origin.toDisplayString(), next.toDisplayString()));
            return;
        }
        if (m_redirectsLeft == 0) {
            fail(QStringLiteral("more than %1 redirects").arg(maxRedirects));
            return;
        }
        --m_redirectsLeft;
        // The old reply is disconnected before the next hop replaces m_reply.
        dropReply();
        send(next);
        return;
    }
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    // Catches a short body: declared 1000 with 900 received fails and nothing is committed.
    if (length.isValid() && length.toLongLong() != m_received) {
        fail(QStringLiteral("%1 of %2 bytes").arg(m_received).arg(length.toLongLong()));
        return;
    }
    if (!m_writer->commit()) {
        fail(m_writer->errorString());
        return;
    }
    // Stopped before the signal, so a slot sees isRunning() false and may call start() again.
    stop();
    emit finished(true);
}

void FileDownload::fail(const QString& error)
{
    m_error = error;
    stop();
    emit finished(false);
}

void FileDownload::dropReply()
{
    if (m_reply) {
        QNetworkReply* reply = m_reply;
        m_reply = nullptr;
        // Disconnected first, so the finished signal that abort() emits does not re-enter
        // onFinished with m_reply null.
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void FileDownload::stop()
{
    m_timeLimit->stop();
    dropReply();
    m_writer.reset(); // an uncommitted file is dropped
}
