/*
 * Tests the blocking html client, the network thread it sends through, and that thread's cookie
 * store, against a local fake site that answers plain HTTP and HTTPS. initTestCase starts the fake
 * site and makes it the program's site. After every test, cleanup puts back the default time-outs,
 * the size bound and the GUI stop, so each test starts from the same state. Most tests set a route
 * on the fake site, send one request by get, post or postSecure, then compare the answer the
 * client kept with the last request the site recorded. The helpers in the anonymous namespace
 * build encoded bodies and gzip streams, and run an endless chunked server on its own thread so
 * that memory growth can be measured.
 */
#include "support/FakeSite.h"
#include "support/PeakMemoryGrowth.h"
#include "support/SmallFileSystem.h"
#include "support/TestDataFolder.h"

#include "platform/CookieStore.h"
#include "platform/GuiThreadWait.h"
#include "platform/IniFile.h"
#include "platform/UnixSignals.h"
#include "platform/SafeFileWriter.h"
#include "platform/TextDecoding.h"
#include "site/FileDownload.h"
#include "site/NetworkThread.h"
#include "site/SiteEndpoints.h"
#include "site/html.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkCookie>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSslSocket>
#include <QStringEncoder>
#include <QTcpServer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWaitCondition>

#include <atomic>
#include <csignal>
#include <functional>
#include <memory>

namespace {

// Non-ASCII page text that decodesEveryCodeToSameText encodes in each code and expects back
// unchanged from responseText, so it must be representable in all four codes tested.
const QString samplePage = QStringLiteral(
    "<p>こんにちは、 seller さん</p>\n"
    "<p>ログインしてください。ヤフオク！では出品者と落札者の取引連絡を掲示板で行います。"
    "自動的にページが切り替わらない場合は、こちらをクリックしてください。</p>\n"
    "<p>パスワードの再確認をお願いします。複数のアカウントをお持ちの方は、"
    "ご注意ください。表示されているのが自分のＩＤでない場合は、ログアウトしてください。</p>\n");

// Gives the bytes of text in the named QStringEncoder code, the form in which the fake site sends
// a page.
QByteArray encoded(const QString& text, const char* code)
{
    QStringEncoder encoder(code);
    return encoder.encode(text);
}

// A 200 answer carrying body, with FakeSite's defaults for everything else; callers change status,
// headers or timing on the copy they get back.
FakeSite::Response okPage(const QByteArray& body)
{
    FakeSite::Response response;
    response.body = body;
    return response;
}

// One request of the client by the name of its operation: "get", "post" or "postSecure", to a
// server that answers both plain HTTP and HTTPS on hostAndPort.
void sendTo(html& client, const QByteArray& operation, const QString& hostAndPort,
            const QString& path)
{
    // Any operation name other than get or post falls through to postSecure, so only postSecure
    // uses the https scheme.
    if (operation == "get")
        client.get("http://" + hostAndPort + path);
    else if (operation == "post")
        client.post("http://" + hostAndPort + path);
    else
        client.postSecure("https://" + hostAndPort + path);
}

// sendTo aimed at the fake site's own host and port.
void sendBy(html& client, const QByteArray& operation, const FakeSite& site, const QString& path)
{
    sendTo(client, operation, site.host(), path);
}

// Answers every request, over plain HTTP or HTTPS, with a chunked body that never ends, written
// as fast as the connection takes it, and stops by itself after byteLimit bytes in all; a GET of
// "/moved" is redirected to that answer on the same server. Runs on a thread of its own, as the
// client under test blocks the test's thread.
//
// When the answer starts, the thread that reads the answer (readerObject's: the network thread,
// or the thread of a download) is held up, as a cookie save on a slow disk would hold it, until
// the sender has got floodBytes out or has been stuck for a moment: a client that bounds what it
// buffers stops the sender within its read buffer, one that does not takes in the whole flood
// while it cannot look at what it holds.
class EndlessChunkedServer : public QTcpServer
{
public:
    // m_chunk is one whole piece of chunked encoding: the size 65536 in hex ("10000", 5 bytes),
    // CRLF, 64 KiB of 'x', CRLF. Each write therefore adds 5 + 2 + 65,536 + 2 = 65,545 bytes to
    // m_sent.
    EndlessChunkedServer(qint64 byteLimit, qint64 floodBytes, QObject* readerObject)
        : m_limit(byteLimit), m_flood(floodBytes), m_readerObject(readerObject),
          m_chunk(QByteArray::number(chunkBytes, 16) + "\r\n" + QByteArray(chunkBytes, 'x') +
                  "\r\n"),
          m_tls(FakeSite::serverTlsConfiguration())
    {
    }

    // Called from the test's thread while the server thread writes, hence the lock.
    qint64 sent() const
    {
        QMutexLocker lock(&m_mutex);
        return m_sent;
    }

protected:
    // Every connection starts as a plain QSslSocket, and its first byte decides whether it turns
    // to TLS. request and decided are shared_ptrs, so the lambdas below keep per-connection state
    // for as long as the socket lives.
    void incomingConnection(qintptr descriptor) override
    {
        auto* socket = new QSslSocket(this);
        // A descriptor that cannot be taken is dropped at once; the socket is deleted here because
        // no disconnected signal will ever delete it.
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        // Set before any handshake, so that startServerEncryption below presents the fake site's
        // certificate.
        socket->setSslConfiguration(m_tls);
        auto request = std::make_shared<QByteArray>();
        auto decided = std::make_shared<bool>(false);
        // The socket is the context object, so the lambda runs on the server thread and is
        // disconnected when the socket is deleted.
        connect(socket, &QSslSocket::readyRead, socket, [this, socket, request, decided] {
            if (!*decided) {
                char first = 0;
                // peek leaves the byte in the buffer, so the TLS record or the plain request is
                // still read whole afterwards.
                if (socket->peek(&first, 1) != 1)
                    return;
                *decided = true;
                if (first == 0x16) { // a TLS handshake record
                    // Once the handshake is done, readyRead fires again with decrypted data;
                    // decided is already true, so the request head is gathered below.
                    socket->startServerEncryption();
                    return;
                }
            }
            // After a full head has been seen, later bytes such as a form body are ignored, so
            // each connection is answered once.
            if (request->contains("\r\n\r\n"))
                return; // answering already
            *request += socket->readAll();
            // A head is complete only when its blank line has arrived; a partial head waits for
            // the next readyRead.
            if (!request->contains("\r\n\r\n"))
                return;
            // Only a GET to /moved gets the redirect; a POST there, like a request to any other
            // path, gets the endless body.
            if (request->startsWith("GET /moved ")) { // on to the endless body on this server
                socket->write("HTTP/1.1 302 Found\r\nLocation: /endless\r\n"
                              "Content-Length: 0\r\nConnection: close\r\n\r\n");
                // Closing after a 302 with Content-Length 0 means the client needs a new
                // connection to fetch /endless.
                socket->disconnectFromHost();
                return;
            }
            // The answer has no Content-Length and uses chunked framing, so the client cannot know
            // the size in advance and can only count as it reads.
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n"
                          "Transfer-Encoding: chunked\r\n\r\n");
            // Queued before the first fill, so the reader's thread is blocked while the first
            // chunks go out.
            holdUpReader();
            fill(socket);
        });
        // The answering property is true only from fill's first call until the limit is reached.
        // Writes that finish for a redirect, or before any answer has started, therefore queue
        // nothing.
        const auto more = [this, socket] {
            if (socket->property("answering").toBool())
                fill(socket);
        };
        // Either progress signal resumes filling, so plain and TLS connections both keep the
        // sender going.
        connect(socket, &QSslSocket::bytesWritten, socket, more);
        connect(socket, &QSslSocket::encryptedBytesWritten, socket, more);
        // deleteLater on disconnect frees each socket that was accepted; sockets still open are
        // children of the server and go with it.
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        // Certificate errors seen by the server side are ignored, so handshakes with the test
        // client go through.
        connect(socket, &QSslSocket::sslErrors, socket,
                [socket](const QList<QSslError>&) { socket->ignoreSslErrors(); });
    }

private:
    // 64 KiB of data per chunk.
    static constexpr int chunkBytes = 64 * 1024;
    // How long, in ms, the held reader waits without any new chunk before it decides the sender is
    // stuck.
    static constexpr int stuckMs = 100;

    // Keeps the socket's own buffer short, so the memory that grows is the client's.
    void fill(QSslSocket* socket)
    {
        socket->setProperty("answering", true);
        // Writes continue while fewer than 4 * 65,536 = 262,144 bytes wait in the socket, counting
        // plain and encrypted bytes. The rest is sent when bytesWritten or encryptedBytesWritten
        // fires.
        while (socket->bytesToWrite() + socket->encryptedBytesToWrite() < 4 * chunkBytes) {
            // The lock guards m_sent against the held reader in holdUpReader and against sent() on
            // the test's thread.
            QMutexLocker lock(&m_mutex);
            // The check comes before each write, so m_sent can pass m_limit by less than one
            // chunk.
            if (m_sent >= m_limit) {
                lock.unlock();
                socket->setProperty("answering", false);
                // Ends the connection without the closing zero-size chunk.
                socket->disconnectFromHost();
                return;
            }
            socket->write(m_chunk);
            m_sent += m_chunk.size();
            // Wakes the held reader so that it can count again how much has been sent.
            m_progressed.wakeAll();
        }
    }

    // Queues a blocking lambda onto the thread of m_readerObject. The lambda runs the next time
    // that thread's event loop turns, and holds the thread there while the sender keeps writing.
    void holdUpReader()
    {
        QMetaObject::invokeMethod(
            m_readerObject,
            [this] {
                QMutexLocker lock(&m_mutex);
                // Example: with m_flood at 256 MiB and m_sent at 65,545 when the lambda runs, the
                // reader is held until m_sent reaches 268,501,001, or until the sender stalls
                // first.
                const qint64 until = m_sent + m_flood;
                while (m_sent < until) {
                    const qint64 before = m_sent;
                    // wait releases m_mutex while it sleeps, so fill can write meanwhile. A
                    // time-out with m_sent unchanged means no chunk went out for stuckMs, because
                    // the socket's buffer stayed full.
                    if (!m_progressed.wait(&m_mutex, QDeadlineTimer(stuckMs)) && m_sent == before)
                        return; // the sender is stuck: the client stopped taking the body
                }
            },
            Qt::QueuedConnection);
    }

    // Total bytes, framing included, after which fill closes the connection.
    const qint64 m_limit;
    // Bytes the reader is held up for, counted from the moment its lambda runs.
    const qint64 m_flood;
    // Not owned, and must live on a thread with an event loop, or the hold-up never runs.
    QObject* const m_readerObject;
    const QByteArray m_chunk;
    const QSslConfiguration m_tls;
    mutable QMutex m_mutex;
    QWaitCondition m_progressed;
    // Bytes queued so far over all connections, chunk framing included; guarded by m_mutex.
    qint64 m_sent = 0;
};

// The endless sender on 127.0.0.1 with its thread, for the time of one test.
class EndlessChunkedSite
{
public:
    // readerObject: an object on the thread that reads the answer; the network thread's when
    // none is given.
    EndlessChunkedSite(qint64 byteLimit, qint64 floodBytes, QObject* readerObject = nullptr)
        : m_server(new EndlessChunkedServer(byteLimit, floodBytes,
                                            readerObject ? readerObject
                                                         : NetworkThread::instance().cookieStore()))
    {
        // Started first, because the BlockingQueuedConnection below needs the thread's event loop
        // to be running or it never returns.
        m_thread.start();
        // Moved off the test's thread, which the blocking client occupies; the sockets are later
        // created on this thread as children of the server.
        m_server->moveToThread(&m_thread);
        // Runs listen on the server thread and waits for it, so m_listening and the port are set
        // before the constructor returns. Port 0 lets the system choose a free port.
        QMetaObject::invokeMethod(
            m_server, [this] { m_listening = m_server->listen(QHostAddress::LocalHost, 0); },
            Qt::BlockingQueuedConnection);
    }
    ~EndlessChunkedSite()
    {
        // The server and its sockets are deleted on their own thread, and this finishes before
        // that thread is asked to quit.
        QMetaObject::invokeMethod(
            m_server, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        // Joins the thread, so nothing of the server outlives the test.
        m_thread.wait();
    }
    // Not copyable: a copy would hold the same raw server pointer and delete it a second time.
    EndlessChunkedSite(const EndlessChunkedSite&) = delete;
    EndlessChunkedSite& operator=(const EndlessChunkedSite&) = delete;

    bool isListening() const { return m_listening; }
    // Reads the port from the test's thread; listen has already finished in the constructor.
    QString host() const { return "127.0.0.1:" + QString::number(m_server->serverPort()); }
    qint64 sent() const { return m_server->sent(); }

private:
    QThread m_thread;
    EndlessChunkedServer* m_server;
    bool m_listening = false;
};

// Bitwise CRC-32, the check that a gzip trailer carries: it starts from all ones, handles each
// byte low bit first, and inverts the result at the end.
quint32 crc32(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Four bytes, least significant first, the order in which gzip stores its check and length.
QByteArray littleEndian32(quint32 value)
{
    QByteArray bytes;
    for (int i = 0; i < 4; ++i)
        bytes += char((value >> (8 * i)) & 0xFF);
    return bytes;
}

// 20,000 repeated bytes compress to far less than their size, so the gzip body is small while the
// page it stands for is large.
QByteArray compressedPage()
{
    return "<html><body>" + QByteArray(20000, 'p') + "</body></html>";
}

// text in the gzip format that a "Content-Encoding: gzip" answer carries.
QByteArray gzipped(const QByteArray& text)
{
    // qCompress gives a 4-byte length, then a zlib stream: a 2-byte header, the deflate data and
    // a 4-byte check.
    const QByteArray zlib = qCompress(text, 9);
    // Example: a qCompress result of N bytes gives N - 10 bytes of deflate data, with 4 length
    // bytes and 2 header bytes taken from the front and the 4-byte check from the end.
    const QByteArray deflate = zlib.mid(4 + 2, zlib.size() - 4 - 2 - 4);
    // A fixed 10-byte gzip header, then the raw deflate data, then the CRC-32 of the text and its
    // length modulo 2^32, both little-endian.
    return QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10) + deflate +
           littleEndian32(crc32(text)) + littleEndian32(quint32(text.size()));
}

// Posts a login form over TLS to site's "/config/login", answered by a redirect with status to
// location; what the client kept of the answer.
QByteArray postLoginRedirected(FakeSite& site, int status, const QString& location)
{
    // The route is replaced on each call, so the status and location given here decide the answer.
    FakeSite::Response redirect;
    redirect.status = status;
    redirect.headers = {{"Location", location.toLatin1()}};
    site.setRoute("POST", "/config/login", redirect);
    // A fresh client sends only this one request, so response() holds nothing from earlier
    // requests.
    html client;
    client.addParam("login", "seller");
    client.addParam("passwd", "secret");
    // The trailing '?' belongs to the URL as given; postSecureSendsFormToPathOverTls shows that
    // the server sees the path without it.
    client.postSecure(site.httpsUrl("/config/login?"));
    return client.response();
}

// Adds one row for each of get, post and postSecure, named "operation name", with the operation as
// the first column. columns appends the remaining values in the order the test declared its
// columns.
void addOperationRows(const char* name, const std::function<void(QTestData&)>& columns)
{
    for (const char* operation : {"get", "post", "postSecure"})
        columns(QTest::addRow("%s %s", operation, name) << QByteArray(operation));
}

} // namespace

// QtTest runs the slots in declaration order, and each _data slot feeds rows to the slot of the
// same name without that suffix.
class TestHttp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void getSendsWholeUrlWithItsAgent();
    void postSecureSendsFormToPathOverTls();
    void postSendsFormToPathOverPlainHttp();
    void addParamJoinsFieldsWithDoubleAmpersand();
    void addParamEncodesBytesThatChangeTheForm_data();
    void addParamEncodesBytesThatChangeTheForm();
    void postSecureAppendsAndPostReplaces();
    void errorStatusKeepsBody_data();
    void errorStatusKeepsBody();
    void nulByteKeepsRestOfBody();
    void decodesEveryCodeToSameText_data();
    void decodesEveryCodeToSameText();
    void shiftJisIsReadAsWindows31J();
    void loginCookieReachesOtherThreadsAndOutlivesRestart();
    void redirectIsFollowedWithItsCookie_data();
    void redirectIsFollowedWithItsCookie();
    void redirectWithoutAnAddressGivesNoAnswer_data();
    void redirectWithoutAnAddressGivesNoAnswer();
    void secureFormIsNeverRedirectedToPlainHttp_data();
    void secureFormIsNeverRedirectedToPlainHttp();
    void redirectRuleKeepsARepeatedBodyOnTheSite_data();
    void redirectRuleKeepsARepeatedBodyOnTheSite();
    void repeatedFormReachesOnlyTheSitesOwnHosts_data();
    void repeatedFormReachesOnlyTheSitesOwnHosts();
    void cookieFileIsWrittenOnlyWhenPersistentCookiesChange();
    void fullDiskKeepsTheCookieFileAndALaterSaveWritesIt_data();
    void fullDiskKeepsTheCookieFileAndALaterSaveWritesIt();
    void tricklingAnswerEndsAtTotalBound_data();
    void tricklingAnswerEndsAtTotalBound();
    void bodyPastSizeBoundGivesEmptyAnswer_data();
    void bodyPastSizeBoundGivesEmptyAnswer();
    void endlessFastBodyKeepsMemoryNearThePageBound_data();
    void endlessFastBodyKeepsMemoryNearThePageBound();
    void endlessDownloadKeepsMemoryNearItsBound_data();
    void endlessDownloadKeepsMemoryNearItsBound();
    void undecodableBodyGivesNoAnswer_data();
    void undecodableBodyGivesNoAnswer();
    void timeoutGivesEmptyAnswerQuickly();
    void droppedConnectionGivesEmptyAnswer();
    void unreachableHostGivesEmptyAnswer();
    void stopRequestEndsWorkerRequest();
    void guiThreadWaitRunsTimersAndQueuedCalls();
    void requestInsideAGuiWaitRunsNoEventLoop();
    void stopSignalEndsTheGuiWaitAtOnce();
    void laterAnswerArrivesByAQueuedCall();

private:
    // The last request the fake site recorded. When none were recorded, value gives a default
    // Request, so a test compares against empty fields instead of crashing.
    FakeSite::Request lastRequest() const
    {
        return m_site.requests().value(m_site.requests().size() - 1);
    }

    // The folder in which the tests look for cookies.txt and setting.ini.
    TestDataFolder m_folder;
    FakeSite m_site;
};

void TestHttp::initTestCase()
{
    // The fake site must be up before it is made the site and before any route or request is set.
    QVERIFY(m_site.start());
    m_site.useAsSite();
}

void TestHttp::cleanup()
{
    // The site keeps recording requests across tests. Clearing them makes lastRequest and request
    // counts refer to the current test only; routes are kept.
    m_site.clearRequests();
    // The defaults are static and shared by all clients: 30 s without progress, 60 s in all, and
    // an 8 MiB page. A test that lowers one would otherwise change the tests after it.
    html::setDefaultTimeout(30000);
    html::setDefaultTotalTimeout(60000);
    html::setDefaultMaxResponseSize(qint64(8) * 1024 * 1024);
    // stopSignalEndsTheGuiWaitAtOnce leaves the GUI thread stopped, and while the stop holds,
    // requests from that thread get no answer.
    GuiThreadWait::clearStop();
}

void TestHttp::cleanupTestCase()
{
    // Ends the network thread so that its cookie store is saved and the thread is joined before
    // the application object goes away.
    NetworkThread::shutdown();
}

void TestHttp::getSendsWholeUrlWithItsAgent()
{
    m_site.setRoute("GET", "/page", okPage("hello"));
    html client;
    // The doubled '&' in the query must reach the server as given.
    client.get(m_site.httpUrl("/page?a=1&&b=2"));
    QCOMPARE(client.response(), QByteArray("hello"));
    const FakeSite::Request request = lastRequest();
    QCOMPARE(request.method, QByteArray("GET"));
    QCOMPARE(request.target, QByteArray("/page?a=1&&b=2"));
    // A plain get carries this agent string; each of the posts below carries another one.
    QCOMPARE(request.header("User-Agent"), QByteArray("MyApp"));
    QVERIFY(!request.secure);
    QVERIFY(request.body.isEmpty());
}

void TestHttp::postSecureSendsFormToPathOverTls()
{
    m_site.setRoute("POST", "/config/login", okPage("done"));
    html client;
    client.addParam("login", "seller");
    client.addParam("passwd", "secret");
    client.postSecure(m_site.httpsUrl("/config/login?"));
    QCOMPARE(client.response(), QByteArray("done"));
    const FakeSite::Request request = lastRequest();
    QVERIFY(request.secure);
    QCOMPARE(request.method, QByteArray("POST"));
    // The caller's trailing '?' is dropped from the target, and the form travels in the body.
    QCOMPARE(request.target, QByteArray("/config/login"));
    QCOMPARE(request.body, QByteArray("login=seller&&passwd=secret"));
    QCOMPARE(request.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    QCOMPARE(request.header("Cache-Control"), QByteArray("no-cache"));
    QCOMPARE(request.header("Pragma"), QByteArray("no-cache"));
    // Compared in lower case because the header may arrive in any case.
    QCOMPARE(request.header("Connection").toLower(), QByteArray("keep-alive"));
    // A secure post sends an agent that differs from both the get's and the plain post's.
    QVERIFY(request.header("User-Agent") != "MyApp");
    QVERIFY(request.header("User-Agent") != "Microsoft Internet Explorer");
}

void TestHttp::postSendsFormToPathOverPlainHttp()
{
    m_site.setRoute("POST", "/config/login", okPage("done"));
    html client;
    client.addParam("logout", "1");
    client.post(m_site.httpUrl("/config/login?"));
    QCOMPARE(client.response(), QByteArray("done"));
    const FakeSite::Request request = lastRequest();
    QVERIFY(!request.secure);
    QCOMPARE(request.target, QByteArray("/config/login"));
    QCOMPARE(request.body, QByteArray("logout=1"));
    QCOMPARE(request.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    // The plain post has its own fixed agent, and it has none of the secure post's cache headers.
    QCOMPARE(request.header("User-Agent"), QByteArray("Microsoft Internet Explorer"));
    QVERIFY(!request.hasHeader("Cache-Control"));
    // A plain post asks for the connection to close, while a secure post keeps it alive.
    QCOMPARE(request.header("Connection").toLower(), QByteArray("close"));
}

// Fields are joined by '&&'. The final value shows that the dots, colons and slashes of a URL pass
// through without encoding.
void TestHttp::addParamJoinsFieldsWithDoubleAmpersand()
{
    html client;
    QVERIFY(client.postData().isEmpty());
    client.addParam(".lg", "jp");
    QCOMPARE(client.postData(), QByteArray(".lg=jp"));
    client.addParam(".intl", "jp");
    client.addParam("logout", "1");
    client.addParam(".src", "www");
    QCOMPARE(client.postData(), QByteArray(".lg=jp&&.intl=jp&&logout=1&&.src=www"));
    client.addParam(".done", "http://www.yahoo.co.jp");
    QCOMPARE(client.postData(),
             QByteArray(".lg=jp&&.intl=jp&&logout=1&&.src=www&&.done=http://www.yahoo.co.jp"));
}

// Each row gives a value and the bytes expected after "k=". A blank becomes '+', so a literal '+'
// must become %2B. Non-ASCII text is put into the site's code before percent-encoding, which is
// why two characters give four encoded bytes.
void TestHttp::addParamEncodesBytesThatChangeTheForm_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("sent");
    QTest::newRow("ampersand") << "pa&ss" << QByteArray("pa%26ss");
    QTest::newRow("equals") << "a=b" << QByteArray("a%3Db");
    QTest::newRow("percent") << "100%" << QByteArray("100%25");
    QTest::newRow("plus") << "a+b" << QByteArray("a%2Bb");
    QTest::newRow("blank") << "a b" << QByteArray("a+b");
    QTest::newRow("control") << "a\tb\r\n" << QByteArray("a%09b%0D%0A");
    QTest::newRow("japanese in site code") << "日本" << QByteArray("%93%FA%96%7B");
    QTest::newRow("mixed") << "ID:日本 1" << QByteArray("ID:%93%FA%96%7B+1");
    QTest::newRow("plain stays") << "Ab9_-.*~/:?@!" << QByteArray("Ab9_-.*~/:?@!");
}

void TestHttp::addParamEncodesBytesThatChangeTheForm()
{
    QFETCH(QString, value);
    QFETCH(QByteArray, sent);
    html client;
    client.addParam("k", value);
    QCOMPARE(client.postData(), "k=" + sent);
}

void TestHttp::postSecureAppendsAndPostReplaces()
{
    // calls is shared with the handler, which runs on the fake site's thread, hence the mutex.
    int calls = 0;
    QMutex mutex;
    m_site.setHandler("POST", "/count", [&](const FakeSite::Request&) {
        QMutexLocker lock(&mutex);
        return okPage("answer" + QByteArray::number(++calls) + ";");
    });
    html secure;
    secure.postSecure(m_site.httpsUrl("/count"));
    secure.postSecure(m_site.httpsUrl("/count"));
    // Secure posts append: the first gives answer1 and the second adds answer2.
    QCOMPARE(secure.response(), QByteArray("answer1;answer2;"));
    html plain;
    plain.post(m_site.httpUrl("/count"));
    plain.post(m_site.httpUrl("/count"));
    // Plain posts replace: answer3 is overwritten by answer4.
    QCOMPARE(plain.response(), QByteArray("answer4;"));
    plain.get(m_site.httpUrl("/missing"));
    // An unrouted path gets the fake site's own Not Found body, and get keeps it like any other
    // body, replacing the previous answer.
    QCOMPARE(plain.response(), QByteArray("Not Found"));
}

// Error statuses whose bodies must still be kept as the answer.
void TestHttp::errorStatusKeepsBody_data()
{
    QTest::addColumn<int>("status");
    QTest::newRow("404") << 404;
    QTest::newRow("500") << 500;
}

void TestHttp::errorStatusKeepsBody()
{
    QFETCH(int, status);
    FakeSite::Response response = okPage("<html>error page</html>");
    response.status = status;
    m_site.setRoute("GET", "/error", response);
    m_site.setRoute("POST", "/error", response);
    html client;
    client.get(m_site.httpUrl("/error"));
    QCOMPARE(client.response(), response.body);
    client.post(m_site.httpUrl("/error"));
    // post replaces the earlier answer, so the same body compares equal both times.
    QCOMPARE(client.response(), response.body);
}

void TestHttp::nulByteKeepsRestOfBody()
{
    // 12 bytes with a NUL at index 6; the length is given explicitly so the literal is not cut at
    // the NUL.
    const QByteArray body("before\0after", 12);
    m_site.setRoute("GET", "/nul", okPage(body));
    m_site.setRoute("POST", "/nul", okPage(body));
    html client;
    client.get(m_site.httpUrl("/nul"));
    QCOMPARE(client.response(), body);
    client.postSecure(m_site.httpsUrl("/nul"));
    // postSecure appends to what get kept, so both copies, NULs included, must be there.
    QCOMPARE(client.response(), body + body);
}

// 16 rows: each of four codes combined with each way of declaring it (none, the Content-Type
// header, an http-equiv meta, or a meta charset). The encoder CP932 is paired with the label
// Shift_JIS that the page declares.
void TestHttp::decodesEveryCodeToSameText_data()
{
    QTest::addColumn<QByteArray>("encoder");
    QTest::addColumn<QByteArray>("charset");
    QTest::addColumn<QString>("declaration");
    const QList<std::pair<QByteArray, QByteArray>> codes = {{"CP932", "Shift_JIS"},
                                                            {"EUC-JP", "EUC-JP"},
                                                            {"ISO-2022-JP", "ISO-2022-JP"},
                                                            {"UTF-8", "UTF-8"}};
    for (const auto& [encoder, charset] : codes) {
        for (const char* declaration : {"none", "header", "meta", "meta charset"}) {
            QTest::addRow("%s %s", charset.constData(), declaration)
                << encoder << charset << QString::fromLatin1(declaration);
        }
    }
}

// With "none" there is no declaration, yet responseText must still give the page back, so the code
// has to be found from the bytes themselves.
void TestHttp::decodesEveryCodeToSameText()
{
    QFETCH(QByteArray, encoder);
    QFETCH(QByteArray, charset);
    QFETCH(QString, declaration);
    QString head = QStringLiteral("<html><head><title>マイ・オークション</title>");
    FakeSite::Response response;
    if (declaration == "header")
        response.contentType = "text/html; charset=" + charset;
    else if (declaration == "meta")
        head += "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=" + charset + "\">";
    else if (declaration == "meta charset")
        head += "<meta charset=\"" + charset + "\">";
    const QString page = head + "</head><body>\n" + samplePage + "</body></html>\n";
    response.body = encoded(page, encoder.constData());
    m_site.setRoute("GET", "/coded", response);

    html client;
    client.get(m_site.httpUrl("/coded"));
    // response keeps the raw bytes; only responseText decodes them.
    QCOMPARE(client.response(), response.body);
    QCOMPARE(client.responseText(), page);
}

void TestHttp::shiftJisIsReadAsWindows31J()
{
    // 0x8160 is the wave dash of Windows-31J (U+FF5E); 0x8740 is a circled one.
    const QByteArray bytes("\x81\x60\x87\x40", 4);
    QCOMPARE(TextDecoding::decode(bytes, "text/html; charset=Shift_JIS"), QStringLiteral("～①"));
    // Empty bytes with no content type give empty text.
    QCOMPARE(TextDecoding::decode(QByteArray()), QString());
}

void TestHttp::loginCookieReachesOtherThreadsAndOutlivesRestart()
{
    // The login sets one persistent cookie, Y, which has an expiry, and one session cookie, S,
    // which has none.
    FakeSite::Response login = okPage("welcome");
    login.headers = {{"Set-Cookie", "Y=v%3Dlogin; expires=Fri, 01 Jan 2044 00:00:00 GMT; path=/"},
                     {"Set-Cookie", "S=session; path=/"}};
    m_site.setRoute("POST", "/config/login", login);
    m_site.setRoute("GET", "/jp/show/mystatus", okPage("status"));

    html client;
    client.postSecure(m_site.httpsUrl("/config/login?"));
    QCOMPARE(client.response(), QByteArray("welcome"));

    QByteArray cookieSeen;
    // A second client on another thread must send both cookies, so they live in the network
    // thread's shared store and not in the first client.
    QThread* worker = QThread::create([&] {
        html other;
        other.get(m_site.httpUrl("/jp/show/mystatus"));
        cookieSeen = lastRequest().header("Cookie");
    });
    worker->start();
    // wait returns false after 10 s, so the test fails instead of hanging.
    QVERIFY(worker->wait(10000));
    delete worker;
    QVERIFY(cookieSeen.contains("Y=v%3Dlogin"));
    QVERIFY(cookieSeen.contains("S=session"));

    // Shutting down writes the cookie file. The html requests after it still work, so the next
    // request brings the network thread back, and it reads the file again.
    NetworkThread::shutdown();
    QFile file(m_folder.filePath("cookies.txt"));
    QVERIFY(file.exists());
    // 0x7077 masks the owner, group and other permission bits of QFileDevice; only owner read and
    // owner write may remain.
    QCOMPARE(file.permissions() & 0x7077, QFile::ReadOwner | QFile::WriteOwner);

    html afterRestart;
    afterRestart.get(m_site.httpUrl("/jp/show/mystatus"));
    const QByteArray cookie = lastRequest().header("Cookie");
    QVERIFY(cookie.contains("Y=v%3Dlogin"));
    // S had no expiry, so it was not saved and is gone after the restart, while Y came back from
    // the file.
    QVERIFY(!cookie.contains("S=session"));

    // Expiring the cookie (as a logout does) takes it out of the file too.
    FakeSite::Response logout = okPage("bye");
    // An expiry date in the past removes Y from the store.
    logout.headers = {{"Set-Cookie", "Y=; expires=Thu, 01 Jan 2004 00:00:00 GMT; path=/"}};
    m_site.setRoute("POST", "/config/logout", logout);
    html client2;
    client2.post(m_site.httpUrl("/config/logout"));
    QCOMPARE(client2.response(), QByteArray("bye"));
    // This second shutdown saves the store without Y, so the restart below must not bring Y back.
    NetworkThread::shutdown();
    html afterLogout;
    afterLogout.get(m_site.httpUrl("/jp/show/mystatus"));
    QVERIFY(!lastRequest().header("Cookie").contains("Y="));
}

void TestHttp::redirectIsFollowedWithItsCookie_data()
{
    QTest::addColumn<bool>("fromSecure");
    QTest::newRow("https to https") << true;
    QTest::newRow("http to https") << false;
}

void TestHttp::redirectIsFollowedWithItsCookie()
{
    QFETCH(bool, fromSecure);
    FakeSite::Response redirect;
    redirect.status = 302;
    // The redirect points to https whether the login came over https or over http. The cookie set
    // on the 302 itself must go with the follow-up request.
    redirect.headers = {{"Location", m_site.httpsUrl("/target").toLatin1()},
                        {"Set-Cookie", "R=moved; path=/"}};
    m_site.setRoute("POST", "/config/login", redirect);
    m_site.setRoute("GET", "/target", okPage("arrived"));
    html client;
    if (fromSecure)
        client.postSecure(m_site.httpsUrl("/config/login?"));
    else
        client.post(m_site.httpUrl("/config/login?"));
    QCOMPARE(client.response(), QByteArray("arrived"));
    QCOMPARE(lastRequest().path(), QByteArray("/target"));
    // The follow-up went over TLS even when the form was posted in clear.
    QVERIFY(lastRequest().secure);
    QVERIFY(lastRequest().header("Cookie").contains("R=moved"));
}

// Six statuses, four cases each, 24 rows in all. With 20 redirects, /moved?1 to /moved?20 are
// followed and the twentieth leads to /target; with 21 redirects the answer is empty.
void TestHttp::redirectWithoutAnAddressGivesNoAnswer_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("redirects"); // in a row, each to the next; the last one to location
    QTest::addColumn<QByteArray>("location"); // empty: no Location header
    QTest::addColumn<QByteArray>("response");
    for (const int status : {301, 302, 303, 305, 307, 308}) {
        QTest::addRow("%d without an address", status)
            << status << 1 << QByteArray() << QByteArray();
        QTest::addRow("%d to a path", status)
            << status << 1 << QByteArray("/target") << QByteArray("arrived");
        QTest::addRow("%d twenty in a row", status)
            << status << 20 << QByteArray("/target") << QByteArray("arrived");
        QTest::addRow("%d twenty-one in a row", status)
            << status << 21 << QByteArray("/target") << QByteArray();
    }
}

// A redirect is never taken for the page itself: it is followed, or gives no answer when it
// names no address or comes after twenty others.
void TestHttp::redirectWithoutAnAddressGivesNoAnswer()
{
    QFETCH(int, status);
    QFETCH(int, redirects);
    QFETCH(QByteArray, location);
    QFETCH(QByteArray, response);
    // "/moved?n" is the n-th redirect.
    m_site.setHandler("GET", "/moved", [=](const FakeSite::Request& request) {
        // The query of "/moved?3" is "3"; toInt gives 0 for anything that is not a number.
        const int n = request.query().toInt();
        // Each redirect carries a body of its own, which must never become the answer.
        FakeSite::Response redirect = okPage("the redirect's own page");
        redirect.status = status;
        // Example with 21 redirects: /moved?1 points at /moved?2 and so on, until /moved?21 points
        // at location.
        const QByteArray next = n < redirects ? "/moved?" + QByteArray::number(n + 1) : location;
        // With no Location header the client has nowhere to go, and the test expects an empty
        // answer, not the redirect's body.
        if (!next.isEmpty())
            redirect.headers = {{"Location", next}};
        return redirect;
    });
    m_site.setRoute("GET", "/target", okPage("arrived"));
    html client;
    client.get(m_site.httpUrl("/moved?1"));
    QCOMPARE(client.response(), response);
}

void TestHttp::secureFormIsNeverRedirectedToPlainHttp_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("samePort");
    for (const int status : {301, 302, 303, 307, 308}) {
        QTest::addRow("%d to another server", status) << status << false;
        QTest::addRow("%d to the same server", status) << status << true;
    }
}

// A login posted over TLS and answered by a redirect to plain HTTP must not be sent again in
// clear: the request ends without an answer and no plain-HTTP connection is even opened.
void TestHttp::secureFormIsNeverRedirectedToPlainHttp()
{
    QFETCH(int, status);
    QFETCH(bool, samePort);
    FakeSite plain;
    QVERIFY(plain.start());
    // When samePort is true, the redirect comes back to the fake site's own host and port over
    // plain HTTP, because that site answers both schemes on one port.
    const FakeSite& target = samePort ? m_site : plain;
    // Both servers have routes for both methods, so a redirect that was followed would get
    // "leaked" and not a 404.
    for (const QByteArray method : {"GET", "POST"}) {
        plain.setRoute(method, "/leak", okPage("leaked"));
        m_site.setRoute(method, "/leak", okPage("leaked"));
    }
    // The redirect target is plain http, so the post must end with an empty answer.
    QCOMPARE(postLoginRedirected(m_site, status, target.httpUrl("/leak")), QByteArray());

    const QList<FakeSite::Request> seen = m_site.requests();
    // Only the login itself reached the fake site: neither a GET nor a repeated POST followed it.
    QCOMPARE(seen.size(), 1);
    QVERIFY(seen.at(0).secure);
    QCOMPARE(seen.at(0).path(), QByteArray("/config/login"));
    QVERIFY(plain.requests().isEmpty());
    // Not a single connection was opened, so not even a request line went out in clear.
    QCOMPARE(plain.connectionCount(), 0);
}

// Each row gives a redirect status, whether the request carries a body, where it came from, where
// it goes, and whether redirectAllowed lets it through. For 307 and 308 a body may move only among
// the site's hosts on their own port, and for every status a move from TLS to clear is refused.
void TestHttp::redirectRuleKeepsARepeatedBodyOnTheSite_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("sendsBody");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("allowed");
    const QString login = QStringLiteral("https://login.yahoo.co.jp/config/login");
    const QString plainLogin = QStringLiteral("http://login.yahoo.co.jp/config/login");
    const QString elsewhere = QStringLiteral("https://collector.example.test/config/login");
    for (const int status : {307, 308}) {
        // Starts a row named "status name" with the status as its first column; the four other
        // columns are added at each call.
        const auto row = [status](const char* name) -> QTestData& {
            return QTest::addRow("%d %s", status, name) << status;
        };
        row("form on the same origin") << true << login << "https://login.yahoo.co.jp/next" << true;
        // Host names are compared without regard to case.
        row("host in other case") << true << login << "https://LOGIN.Yahoo.co.jp/next" << true;
        row("form to another host") << true << login << elsewhere << false;
        row("form to another port")
            << true << login << "https://login.yahoo.co.jp:8443/next" << false;
        row("form to a site host") << true << login << "https://auctions.yahoo.co.jp/next" << true;
        // An explicit :443 on https is the default port and matches the site host; :444 does not.
        row("form to a site host on its port")
            << true << login << "https://auctions.yahoo.co.jp:443/next" << true;
        row("form to a site host on another port")
            << true << login << "https://auctions.yahoo.co.jp:444/next" << false;
        // The update host is given this name below, yet a repeated form may not reach it.
        row("form to the update server")
            << true << login << "https://update.example.test/next" << false;
        row("plain form to a site host in clear")
            << true << plainLogin << "http://auctions.yahoo.co.jp/next" << false;
        // A plain post may move to its own host over TLS.
        row("plain form to its own host over TLS")
            << true << plainLogin << "https://login.yahoo.co.jp/config/login" << true;
        row("plain form to another host over TLS") << true << plainLogin << elsewhere << false;
        row("plain form on the same origin")
            << true << plainLogin << "http://login.yahoo.co.jp/next" << true;
        row("form from TLS to clear") << true << login << "http://login.yahoo.co.jp/next" << false;
        // With no body to repeat, a TLS redirect may go to any host, though still not to clear
        // text.
        row("page without body to another host") << false << login << elsewhere << true;
        row("page without body from TLS to clear")
            << false << login << "http://collector.example.test/" << false;
    }
    for (const int status : {301, 302, 303, 305}) {
        const auto row = [status](const char* name) -> QTestData& {
            return QTest::addRow("%d %s", status, name) << status;
        };
        // 301 to 305 do not repeat the body, so a form may go as a page request even to a host
        // outside the site.
        row("form as a page to another host") << true << login << elsewhere << true;
        row("form as a page to a plain site host")
            << true << plainLogin << "http://auctions.yahoo.co.jp/next" << true;
        row("form from TLS to clear") << true << login << "http://collector.example.test/" << false;
    }
    // Status 0 is not a known redirect; the body is treated as repeated, so leaving the site is
    // refused.
    QTest::newRow("status unknown: the body is taken as repeated")
        << 0 << true << login << elsewhere << false;
    QTest::newRow("another scheme") << 302 << false << login << "ftp://login.yahoo.co.jp/" << false;
    // Schemes other than http and https, such as ftp or file, are refused whatever the status.
    QTest::newRow("a local file") << 302 << false << plainLogin << "file:///etc/passwd" << false;
    // An https URL with an empty host is refused.
    QTest::newRow("no host") << 307 << true << login << "https:///next" << false;
}

void TestHttp::redirectRuleKeepsARepeatedBodyOnTheSite()
{
    QFETCH(int, status);
    QFETCH(bool, sendsBody);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, allowed);
    // The default endpoints with a named update host, so that host can be told apart from the
    // site's own hosts.
    SiteEndpoints site = SiteEndpoints::defaults();
    site.updateHost = QStringLiteral("update.example.test");
    QCOMPARE(NetworkThread::redirectAllowed(status, sendsBody, QUrl(from), QUrl(to), site),
             allowed);
}

// For 307 and 308 the form is posted again, password included, only to the same origin or to
// another of the site's hosts. For 301 to 303 the client goes on by GET without the body, even to
// a foreign host.
void TestHttp::repeatedFormReachesOnlyTheSitesOwnHosts_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("target"); // "same origin", "site host" or "other host"
    QTest::addColumn<bool>("followed");
    QTest::addColumn<bool>("bodyRepeated");
    for (const int status : {307, 308}) {
        QTest::addRow("%d same origin", status) << status << "same origin" << true << true;
        QTest::addRow("%d another of the site's hosts", status)
            << status << "site host" << true << true;
        QTest::addRow("%d a host not of the site", status)
            << status << "other host" << false << false;
    }
    for (const int status : {301, 302, 303}) {
        QTest::addRow("%d a host not of the site", status)
            << status << "other host" << true << false;
        QTest::addRow("%d same origin", status) << status << "same origin" << true << false;
    }
}

// A login posted over TLS and redirected by 307 or 308 would be posted again, password and all,
// wherever the redirect points: it goes on only to the site's own hosts, and nothing at all
// reaches another server. A 301, 302 or 303 asks for a page by GET without the form, as before.
void TestHttp::repeatedFormReachesOnlyTheSitesOwnHosts()
{
    QFETCH(int, status);
    QFETCH(QString, target);
    QFETCH(bool, followed);
    QFETCH(bool, bodyRepeated);
    FakeSite siteHost;
    FakeSite other;
    QVERIFY(siteHost.start());
    QVERIFY(other.start());
    // The second fake server is one of the site's hosts, read when the network thread starts.
    IniFile(m_folder.filePath("setting.ini"))
        .writeString(QStringLiteral("Site"), QStringLiteral("AccountHost"), siteHost.host());
    // After this shutdown, the next request starts the thread again, and it reads the new
    // AccountHost.
    NetworkThread::shutdown();
    // The guard runs at every return, failed checks included, so the next test finds the fake site
    // made the site again and the network thread restarted.
    const auto restore = qScopeGuard([this] {
        m_site.useAsSite();
        NetworkThread::shutdown();
    });

    const FakeSite& reached = target == "same origin" ? m_site
                              : target == "site host" ? siteHost
                                                      : other;
    for (const QByteArray method : {"GET", "POST"}) {
        for (FakeSite* server : {&m_site, &siteHost, &other})
            server->setRoute(method, "/next", okPage("moved on"));
    }
    QCOMPARE(postLoginRedirected(m_site, status, reached.httpsUrl("/next")),
             followed ? QByteArray("moved on") : QByteArray());

    QList<FakeSite::Request> seen = reached.requests();
    // The login went to m_site, so when m_site is also the target, its first recorded request is
    // the form and is skipped.
    if (&reached == &m_site)
        seen.removeFirst(); // the login form itself
    if (!followed) {
        QVERIFY(seen.isEmpty());
        // No connection at all means the password was not even offered to the other host.
        QCOMPARE(reached.connectionCount(), 0);
        return;
    }
    QCOMPARE(seen.size(), 1);
    QVERIFY(seen.at(0).secure);
    QCOMPARE(seen.at(0).path(), QByteArray("/next"));
    // A repeated form keeps POST and its body; in every other case the follow-up is a GET without
    // the password.
    QCOMPARE(seen.at(0).method, bodyRepeated ? QByteArray("POST") : QByteArray("GET"));
    QCOMPARE(seen.at(0).body.contains("passwd=secret"), bodyRepeated);
}

void TestHttp::cookieFileIsWrittenOnlyWhenPersistentCookiesChange()
{
    // Builds the "page" answer with the given Set-Cookie header.
    const auto setting = [](const QByteArray& cookie) {
        FakeSite::Response response = okPage("page");
        response.headers = {{"Set-Cookie", cookie}};
        return response;
    };
    // Atomic because the handler runs on the fake site's thread; the session requests get S=0,
    // then S=1.
    QAtomicInt sessionNumber = 0;
    m_site.setHandler("GET", "/session", [&](const FakeSite::Request&) {
        return setting("S=" + QByteArray::number(sessionNumber.fetchAndAddOrdered(1)) + "; path=/");
    });
    m_site.setRoute("GET", "/keep", setting("P=1; expires=Fri, 01 Jan 2044 00:00:00 GMT; path=/"));
    m_site.setRoute("GET", "/change",
                    setting("P=2; expires=Fri, 01 Jan 2044 00:00:00 GMT; path=/"));
    m_site.setRoute("GET", "/prolong",
                    setting("P=2; expires=Sun, 01 Jan 2045 00:00:00 GMT; path=/"));
    m_site.setRoute("GET", "/secure",
                    setting("P=2; expires=Sun, 01 Jan 2045 00:00:00 GMT; path=/; HttpOnly"));
    m_site.setRoute("GET", "/other", setting("Q=1; expires=Fri, 01 Jan 2044 00:00:00 GMT; path=/"));
    m_site.setRoute("GET", "/expire", setting("Q=; expires=Thu, 01 Jan 2004 00:00:00 GMT; path=/"));
    m_site.setRoute("GET", "/none", okPage("page"));

    struct Step
    {
        const char* path;
        int writes;
        const char* why;
    };
    // The steps run in order against one store, and each expected count depends on the cookies
    // that earlier steps left behind.
    const Step steps[] = {
        {"/keep", 1, "a new persistent cookie"},
        {"/session", 0, "a session cookie"},
        {"/session", 0, "another session cookie value"},
        {"/keep", 0, "the same persistent cookie again"},
        {"/none", 0, "no cookie"},
        {"/change", 1, "a new value"},
        {"/prolong", 0, "only the expiry moved: kept for the save at exit"},
        {"/secure", 1, "an attribute changed"},
        {"/other", 1, "a second persistent cookie"},
        {"/other", 0, "the second one again"},
        {"/expire", 1, "expired by the server: taken out of the file"},
        {"/expire", 0, "expired again"},
    };
    // The network thread's store, which all html clients share; saveCount counts how often
    // cookies.txt has been written.
    CookieStore* store = NetworkThread::instance().cookieStore();
    html client;
    for (const Step& step : steps) {
        const int before = store->saveCount();
        client.get(m_site.httpUrl(QString::fromLatin1(step.path)));
        QCOMPARE(client.response(), QByteArray("page"));
        // QVERIFY2 reports the step's reason when the count of writes differs.
        QVERIFY2(store->saveCount() - before == step.writes, step.why);
    }

    // Shutdown saves once more, so the moved expiry, which caused no write of its own, is in the
    // file now.
    NetworkThread::shutdown();
    QFile file(m_folder.filePath("cookies.txt"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.permissions() & 0x7077, QFile::ReadOwner | QFile::WriteOwner);
    QList<QNetworkCookie> saved;
    while (!file.atEnd())
        saved += QNetworkCookie::parseCookies(file.readLine().trimmed());
    QList<QByteArray> names;
    for (const QNetworkCookie& cookie : saved)
        names.append(cookie.name());
    // The session cookie S and the expired Q are absent, while P appears once with its latest
    // value, its HttpOnly flag and the 2045 expiry.
    QVERIFY(!names.contains("S"));
    QVERIFY(!names.contains("Q"));
    QCOMPARE(names.count("P"), 1);
    const QNetworkCookie p = saved.at(names.indexOf("P"));
    QCOMPARE(p.value(), QByteArray("2"));
    QVERIFY(p.isHttpOnly());
    QCOMPARE(p.expirationDate().toUTC().date(), QDate(2045, 1, 1));
}

void TestHttp::fullDiskKeepsTheCookieFileAndALaterSaveWritesIt_data()
{
    QTest::addColumn<bool>("real");
    QTest::newRow("write seam") << false;
    QTest::newRow("a real full file system") << true;
}

void TestHttp::fullDiskKeepsTheCookieFileAndALaterSaveWritesIt()
{
    QFETCH(bool, real);
    // A small file system is mounted where that is possible; where it is not, the real row is
    // skipped and only the write seam runs.
    SmallFileSystem disk(64);
    if (real && !disk.isMounted())
        QSKIP("no small file system can be mounted here");
    const QString folder = real ? disk.path() : m_folder.filePath("full");
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + "/cookies.txt";
    // A cookie for .example.test that expires in 30 days, so the store treats it as persistent.
    const auto persistent = [](const QByteArray& name, const QByteArray& value) {
        QNetworkCookie cookie(name, value);
        cookie.setDomain(".example.test");
        cookie.setPath("/");
        cookie.setExpirationDate(QDateTime::currentDateTimeUtc().addDays(30));
        return cookie;
    };
    // A store of its own, not the network thread's, writing straight to path.
    CookieStore store(path);
    // Inserting a new persistent cookie saves at once, so the file exists and begins with A.
    store.insertOrReplace(persistent("A", "1"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::ReadOnly));
    const QByteArray oldBytes = old.readAll();
    QVERIFY(oldBytes.startsWith("A=1;"));
    const int saves = store.saveCount();

    const QString filler = folder + "/filler";
    // Fills the small file system with 4 KiB writes until one falls short; Unbuffered makes each
    // write report its real result immediately.
    if (real) {
        QFile fill(filler);
        QVERIFY(fill.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        while (fill.write(QByteArray(4096, 'f')) == 4096) {
        }
    } else {
        // In the other row, SafeFileWriter is made to report a full disk.
        SafeFileWriter::simulateDiskFullAfter(10);
    }
    // The failed save must log this warning; ignoreMessage also fails the test if the warning
    // never appears.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cookies not saved to .*cookies\\.txt"));
    store.insertOrReplace(persistent("B", "2"));
    // -1 turns the simulated failure off, so the later save can succeed.
    SafeFileWriter::simulateDiskFullAfter(-1);
    QVERIFY(old.seek(0));
    // The failed save left the old file byte for byte as it was.
    QCOMPARE(old.readAll(), oldBytes);
    QCOMPARE(store.saveCount(), saves);
    // Nothing else named cookies* remains beside the file.
    QCOMPARE(QDir(folder).entryList({"cookies*"}, QDir::Files), QStringList{"cookies.txt"});

    // Space again: the next operation writes what the failed save could not, unasked.
    QFile::remove(filler);
    // Deleting a cookie that is not in the store returns false and removes nothing, yet the save
    // still pending from the failure is written now.
    QVERIFY(!store.deleteCookie(persistent("Missing", "")));
    QCOMPARE(store.saveCount(), saves + 1);
    CookieStore reread(path);
    // Reading the file back gives both A and B.
    QCOMPARE(reread.cookies().size(), 2);
}

void TestHttp::tricklingAnswerEndsAtTotalBound_data()
{
    QTest::addColumn<QByteArray>("operation");
    QTest::addColumn<int>("bodySize");
    QTest::addColumn<int>("totalMs");
    QTest::addColumn<bool>("answered");
    // 2,000 bytes at one every 10 ms would take 20 s; the bound ends the request long before.
    addOperationRows("cut at the bound", [](QTestData& row) { row << 2000 << 400 << false; });
    // 10 bytes at one every 10 ms take about 100 ms, well inside a 10 s bound.
    addOperationRows("ends within the bound", [](QTestData& row) { row << 10 << 10000 << true; });
}

void TestHttp::tricklingAnswerEndsAtTotalBound()
{
    QFETCH(QByteArray, operation);
    QFETCH(int, bodySize);
    QFETCH(int, totalMs);
    QFETCH(bool, answered);
    FakeSite::Response trickling = okPage(QByteArray(bodySize, 'x'));
    // The body arrives bit by bit, so the connection keeps making progress and the 30 s
    // no-progress time-out never fires; only the total bound can end the request.
    trickling.trickleMs = 10;
    m_site.setRoute("GET", "/trickle", trickling);
    m_site.setRoute("POST", "/trickle", trickling);
    // The total bound for this test only; cleanup puts back 60 s.
    html::setDefaultTotalTimeout(totalMs);
    html client; // the no-progress time-out stays at 30 s
    QElapsedTimer elapsed;
    elapsed.start();
    sendBy(client, operation, m_site, QStringLiteral("/trickle"));
    QCOMPARE(client.response(), answered ? trickling.body : QByteArray());
    // Well before the caller's own fallback (the bound and a grace of seconds) would give up.
    QVERIFY2(elapsed.elapsed() < 4000, "the total bound must end a trickling answer");
}

void TestHttp::bodyPastSizeBoundGivesEmptyAnswer_data()
{
    QTest::addColumn<QByteArray>("operation");
    QTest::addColumn<int>("bodySize");
    QTest::addColumn<bool>("answered");
    // A bound of 64 KiB: 65,536 bytes are kept, 65,537 are not, and neither are 4,194,304 bytes.
    const int bound = 64 * 1024;
    addOperationRows("at the bound", [bound](QTestData& row) { row << bound << true; });
    addOperationRows("one byte past", [bound](QTestData& row) { row << bound + 1 << false; });
    addOperationRows("far past", [](QTestData& row) { row << 64 * bound << false; });
}

void TestHttp::bodyPastSizeBoundGivesEmptyAnswer()
{
    QFETCH(QByteArray, operation);
    QFETCH(int, bodySize);
    QFETCH(bool, answered);
    const FakeSite::Response large = okPage(QByteArray(bodySize, 'x'));
    m_site.setRoute("GET", "/large", large);
    m_site.setRoute("POST", "/large", large);
    // Set before the client is made, which then takes the new default.
    html::setDefaultMaxResponseSize(64 * 1024);
    html client;
    sendBy(client, operation, m_site, QStringLiteral("/large"));
    // Past the bound the answer is empty, not cut short.
    QCOMPARE(client.response(), answered ? large.body : QByteArray());
    // The connection stays usable for the next request.
    m_site.setRoute("GET", "/small", okPage("small"));
    client.get(m_site.httpUrl("/small"));
    QCOMPARE(client.response(), QByteArray("small"));
}

void TestHttp::endlessFastBodyKeepsMemoryNearThePageBound_data()
{
    QTest::addColumn<QByteArray>("operation");
    QTest::addColumn<bool>("redirected");
    addOperationRows("endless chunks", [](QTestData& row) { row << false; });
    // A followed redirect is a new transfer: the bound holds for it too.
    QTest::newRow("get redirected to endless chunks") << QByteArray("get") << true;
}

// A sender faster than the client reads must not fill memory past the page bound (8 MiB): the
// answer ends without a page once the bound is passed, and the peak memory of the whole process
// (of its live heap under AddressSanitizer) stays within a generous margin of it.
void TestHttp::endlessFastBodyKeepsMemoryNearThePageBound()
{
    QFETCH(QByteArray, operation);
    QFETCH(bool, redirected);
    // The sender stops by itself after 1 GiB; the reader is held until 256 MiB have gone out or
    // the sender stalls.
    const qint64 mebibyte = 1024 * 1024;
    const qint64 byteLimit = 1024 * mebibyte;
    const qint64 floodBytes = 256 * mebibyte;
    // No reader object is given, so the network thread is the one held up.
    EndlessChunkedSite endless(byteLimit, floodBytes);
    QVERIFY(endless.isListening());
    FakeSite::Response redirect;
    redirect.status = 302;
    // The redirect on the fake site leads to the endless server, so the bound must hold again for
    // this second transfer.
    redirect.headers = {{"Location", ("http://" + endless.host() + "/endless").toLatin1()}};
    m_site.setRoute("GET", "/to-endless", redirect);

    // Growth is measured from this point, after both servers are up.
    const PeakMemoryGrowth growth;
    QVERIFY(growth.isValid());
    html client; // the default page bound of 8 MiB
    // A total bound of two minutes, far more than the flood needs, so the bound that ends the
    // request is the 8 MiB page size.
    client.setTotalTimeout(120000);
    if (redirected)
        client.get(m_site.httpUrl("/to-endless"));
    else
        sendTo(client, operation, endless.host(), QStringLiteral("/endless"));
    // Read before the servers are torn down, which happens when the test returns.
    const qint64 grownKiB = growth.kibibytes();
    const qint64 sent = endless.sent();

    QVERIFY(client.response().isEmpty());
    // 64 * 1024 KiB is 64 MiB, eight times the page bound; a client that took in the 256 MiB flood
    // would fail here.
    QVERIFY2(grownKiB < 64 * 1024, qPrintable(growth.describe(grownKiB, sent)));
    // A sender that reached its own limit means the client read on to 1 GiB without stopping at
    // the bound.
    QVERIFY2(sent < byteLimit, "the client took the endless body to the sender's own limit");
}

void TestHttp::endlessDownloadKeepsMemoryNearItsBound_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("asked at once") << "/endless";
    // A followed redirect is a new transfer: the bound holds for it too.
    QTest::newRow("redirected on its host") << "/moved";
}

// The download of a file (the updater's) holds no more than its read buffer of a sender faster
// than it writes: it fails at its size bound with the memory near that bound.
void TestHttp::endlessDownloadKeepsMemoryNearItsBound()
{
    QFETCH(QString, path);
    const qint64 mebibyte = 1024 * 1024;
    const qint64 byteLimit = 1024 * mebibyte;
    FileDownload download;
    // download is the reader object, so the thread it lives on is the one held up.
    EndlessChunkedSite endless(byteLimit, 256 * mebibyte, &download);
    QVERIFY(endless.isListening());
    // wait runs an event loop on this thread, and the download's reads and the hold-up both run in
    // that loop.
    QSignalSpy finished(&download, &FileDownload::finished);
    const QString file = m_folder.filePath("download.bin");

    const PeakMemoryGrowth growth;
    QVERIFY(growth.isValid());
    // The size bound ends it, long before the time bound.
    QVERIFY(download.start(QNetworkRequest(QUrl("http://" + endless.host() + path)), file,
                           8 * mebibyte, 120000));
    QVERIFY(finished.wait(60000));
    const qint64 grownKiB = growth.kibibytes();
    const qint64 sent = endless.sent();

    // The first argument of finished is false: the download failed.
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    // A failed download leaves no file behind, not even a partial one.
    QVERIFY(!QFile::exists(file));
    QVERIFY2(grownKiB < 64 * 1024, qPrintable(growth.describe(grownKiB, sent)));
    QVERIFY2(sent < byteLimit, "the download took the endless body to the sender's own limit");
}

// Four statuses times six bodies, each under three operations: 72 rows.
void TestHttp::undecodableBodyGivesNoAnswer_data()
{
    QTest::addColumn<QByteArray>("operation");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("trickleMs"); // 0: the body is sent at once
    QTest::addColumn<bool>("answered");
    // A correct gzip stream of the page; it is the only body expected to decode.
    const QByteArray whole = gzipped(compressedPage());
    QByteArray badCheck = whole;
    // size - 8 is the first byte of the CRC in the trailer. XOR with 0x55 changes that byte, so
    // the data inflate but the check fails.
    badCheck[badCheck.size() - 8] = char(badCheck.at(badCheck.size() - 8) ^ 0x55);
    // Half of a valid stream, followed by 64 filler bytes.
    const QByteArray cutThenGarbage = whole.left(whole.size() / 2) + QByteArray(64, '\xAB');
    // Four bytes that start a gzip stream, then 4,000 filler bytes, the test's undecodable body.
    const QByteArray garbage = "\x1f\x8b\x08\x00" + QByteArray(4000, '\x7e');
    // More than the connection's buffers hold at once: the sender is still sending at the fault.
    const QByteArray longGarbage = "\x1f\x8b\x08\x00" + QByteArray(4 * 1024 * 1024, '\x7e');
    for (const int status : {200, 404, 429, 500}) {
        // Adds the rows for one body under this status, named "status name", for each operation.
        const auto rows = [status](const char* name, const QByteArray& body, int trickleMs,
                                   bool answered) {
            addOperationRows(qPrintable(QStringLiteral("%1 %2").arg(status).arg(name)),
                             [status, body, trickleMs, answered](QTestData& row) {
                                 row << status << body << trickleMs << answered;
                             });
        };
        rows("garbage from the start", garbage, 0, false);
        rows("a page, then garbage", cutThenGarbage, 0, false);
        rows("a page with a wrong check", badCheck, 0, false);
        rows("a whole gzip page", whole, 0, true);
        rows("garbage, then megabytes more", longGarbage, 0, false);
        // 4,000 bytes at one every 10 ms would take 40 s.
        rows("garbage, sent slowly", garbage, 10, false);
    }
}

// An answer whose body Qt cannot decode is no page: it gives no answer, as a network error does,
// whatever part of it was decoded before the fault, and it gives it as soon as the fault is met,
// not when the sender is done or the time-out (30 s) has passed.
void TestHttp::undecodableBodyGivesNoAnswer()
{
    QFETCH(QByteArray, operation);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(int, trickleMs);
    QFETCH(bool, answered);
    FakeSite::Response response = okPage(body);
    response.status = status;
    response.headers = {{"Content-Encoding", "gzip"}};
    response.trickleMs = trickleMs;
    m_site.setRoute("GET", "/coded", response);
    m_site.setRoute("POST", "/coded", response);
    // A third of the default 30 s time-out: an answer that takes longer means the fault did not
    // end the request.
    const qint64 farWithinTheTimeoutMs = 10000;

    html client; // the default time-out of 30 s
    QElapsedTimer elapsed;
    elapsed.start();
    sendBy(client, operation, m_site, QStringLiteral("/coded"));
    QCOMPARE(client.response(), answered ? compressedPage() : QByteArray());
    QVERIFY2(elapsed.elapsed() < farWithinTheTimeoutMs, "the fault must end the request");

    // The same request through execute, which reports whether there was an answer and its status;
    // an undecodable body gives neither.
    NetworkRequest request;
    request.url = QUrl(m_site.httpUrl("/coded"));
    elapsed.restart();
    const NetworkAnswer answer = NetworkThread::instance().execute(request);
    QCOMPARE(answer.answered, answered);
    // The status is 0 when there is no answer, whatever the server sent.
    QCOMPARE(answer.status, answered ? status : 0);
    QVERIFY2(elapsed.elapsed() < farWithinTheTimeoutMs, "the fault must end the request");
}

void TestHttp::timeoutGivesEmptyAnswerQuickly()
{
    FakeSite::Response slow = okPage("too late");
    // A 60 s delay against a 300 ms time-out.
    slow.delayMs = 60000;
    m_site.setRoute("GET", "/slow", slow);
    m_site.setRoute("POST", "/slow", slow);
    html::setDefaultTimeout(300);
    html client;
    QElapsedTimer elapsed;
    elapsed.start();
    client.get(m_site.httpUrl("/slow"));
    QVERIFY(client.response().isEmpty());
    client.postSecure(m_site.httpsUrl("/slow"));
    QVERIFY(client.response().isEmpty());
    client.post(m_site.httpUrl("/slow"));
    QVERIFY(client.response().isEmpty());
    // Three time-outs of 300 ms each; 15 s leaves room for slow machines.
    QVERIFY2(elapsed.elapsed() < 15000, "a time-out of 300 ms must not hang");
}

void TestHttp::droppedConnectionGivesEmptyAnswer()
{
    FakeSite::Response drop;
    // A route marked drop, which must give no answer to get or post.
    drop.drop = true;
    m_site.setRoute("GET", "/drop", drop);
    m_site.setRoute("POST", "/drop", drop);
    m_site.setRoute("POST", "/ok", okPage("kept"));
    html client;
    client.get(m_site.httpUrl("/drop"));
    QVERIFY(client.response().isEmpty());
    client.post(m_site.httpUrl("/drop"));
    QVERIFY(client.response().isEmpty());
    // postSecure appends: "kept" from /ok remains, and the dropped request adds nothing.
    client.postSecure(m_site.httpsUrl("/ok"));
    client.postSecure(m_site.httpsUrl("/drop"));
    QCOMPARE(client.response(), QByteArray("kept"));
}

void TestHttp::unreachableHostGivesEmptyAnswer()
{
    // A port that was just listened on and then closed, so a connection to it should be refused.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
    const QString url = "http://127.0.0.1:" + QString::number(closed.serverPort()) + "/page";
    closed.close();
    html client;
    client.get(url);
    QVERIFY(client.response().isEmpty());
    // A string that is not a URL also gives an empty answer and empty text.
    client.get("not a url");
    QVERIFY(client.response().isEmpty());
    QCOMPARE(client.responseText(), QString());
}

void TestHttp::stopRequestEndsWorkerRequest()
{
    FakeSite::Response slow = okPage("too late");
    slow.delayMs = 60000;
    m_site.setRoute("GET", "/slow", slow);
    QAtomicInt started = 0;
    QByteArray response = "unset";
    // The get blocks on a 60 s delay, far longer than this test waits.
    QThread* worker = QThread::create([&] {
        html client; // the default time-out of 30 s
        started = 1;
        client.get(m_site.httpUrl("/slow"));
        response = client.response();
    });
    worker->start();
    // Waits until the worker is inside its get and the site has seen the request, so the
    // interruption lands during the wait.
    QTRY_VERIFY(started.loadAcquire() == 1 && !m_site.requests().isEmpty());
    worker->requestInterruption();
    // 5 s is far below the 30 s time-out, so only the interruption can have ended the get in time.
    QVERIFY(worker->wait(5000));
    delete worker;
    QVERIFY(response.isEmpty());
}

// The GUI thread's wait for an answer serves its timers and queued calls, and no user input.
void TestHttp::guiThreadWaitRunsTimersAndQueuedCalls()
{
    FakeSite::Response slowish = okPage("answer");
    slowish.delayMs = 300;
    m_site.setRoute("GET", "/slowish", slowish);
    bool waiting = false;
    bool timerRanInTheWait = false;
    bool queuedCallRanInTheWait = false;
    // Both are posted before the get; they can see waiting set to true only if the get's wait runs
    // timers and queued calls.
    QTimer::singleShot(0, this, [&] { timerRanInTheWait = waiting; });
    QMetaObject::invokeMethod(
        this, [&] { queuedCallRanInTheWait = waiting; }, Qt::QueuedConnection);
    html client;
    waiting = true;
    client.get(m_site.httpUrl("/slowish"));
    waiting = false;
    QCOMPARE(client.response(), QByteArray("answer"));
    QVERIFY(timerRanInTheWait);
    QVERIFY(queuedCallRanInTheWait);
}

// A request made by a timer that runs inside a GUI-thread wait gets its answer without running
// events itself: nothing re-enters the operation that waits, and the outer wait still ends.
void TestHttp::requestInsideAGuiWaitRunsNoEventLoop()
{
    FakeSite::Response outer = okPage("outer");
    outer.delayMs = 600;
    m_site.setRoute("GET", "/outer", outer);
    FakeSite::Response inner = okPage("inner");
    inner.delayMs = 100;
    m_site.setRoute("GET", "/inner", inner);
    bool insideInner = false;
    bool ranInsideInner = false;
    bool innerDone = false;
    QByteArray innerResponse;
    // Fires inside the outer get's wait, with the outer answer still 600 ms away.
    QTimer::singleShot(0, this, [&] {
        // Inside that wait, event processing is reported as off, so the nested get must wait
        // without running events.
        QVERIFY(!GuiThreadWait::canProcessEvents());
        // Had the nested get run events, this timer would have fired while insideInner was true.
        QTimer::singleShot(0, this, [&] { ranInsideInner = insideInner; });
        html nested;
        insideInner = true;
        nested.get(m_site.httpUrl("/inner"));
        insideInner = false;
        innerResponse = nested.response();
        innerDone = true;
    });
    html client;
    client.get(m_site.httpUrl("/outer"));
    QCOMPARE(client.response(), QByteArray("outer"));
    QVERIFY(innerDone);
    QCOMPARE(innerResponse, QByteArray("inner"));
    QVERIFY(!ranInsideInner);
    // Once the outer get is done, events may be processed again.
    QVERIFY(GuiThreadWait::canProcessEvents());
}

// SIGTERM while the GUI thread waits for a host that accepts and never answers: the wait ends
// at once with no answer, the stop reaches the program as a signal, and the request is dropped.
void TestHttp::stopSignalEndsTheGuiWaitAtOnce()
{
    FakeSite::Response silent = okPage("too late");
    silent.delayMs = 120000;
    m_site.setRoute("GET", "/silent", silent);
    // UnixSignals turns SIGTERM into its terminateRequested signal; the test relies on the process
    // not ending.
    UnixSignals signalsToClose;
    QSignalSpy stop(&signalsToClose, &UnixSignals::terminateRequested);
    QTimer raiser;
    // Raises SIGTERM from a 20 ms timer once the site has the request, so the signal falls inside
    // the get's wait.
    connect(&raiser, &QTimer::timeout, this, [&] {
        if (!m_site.requests().isEmpty()) {
            raiser.stop();
            ::raise(SIGTERM);
        }
    });
    raiser.start(20);
    html client;
    // Both time-outs are 100 s, so only the signal can end the wait within 10 s.
    client.setTimeout(100000);
    client.setTotalTimeout(100000);
    QElapsedTimer clock;
    clock.start();
    client.get(m_site.httpUrl("/silent"));
    QVERIFY2(clock.elapsed() < 10000, "the wait outlived the stop signal");
    QVERIFY(client.response().isEmpty());
    // The Qt signal arrives when the event loop runs, hence the QTRY.
    QTRY_COMPARE(stop.size(), 1);
    // The program is ending: the GUI thread asks nothing more.
    html later;
    later.get(m_site.httpUrl("/silent"));
    QVERIFY(later.response().isEmpty());
    // Still one request: the later get never reached the site.
    QCOMPARE(int(m_site.requests().size()), 1);
}

void TestHttp::laterAnswerArrivesByAQueuedCall()
{
    m_site.setRoute("GET", "/later", okPage("later answer"));
    QByteArray body;
    bool answered = false;
    {
        html client;
        // getLater returns at once. The callback comes as a queued call on the receiver's thread,
        // even after client has gone out of scope.
        client.getLater(m_site.httpUrl("/later"), this, [&](const QByteArray& answer) {
            body = answer;
            answered = true;
        });
    }
    // Nothing is called before the event loop runs.
    QVERIFY(!answered);
    QTRY_VERIFY(answered);
    QCOMPARE(body, QByteArray("later answer"));

    // A receiver that goes first gets nothing.
    FakeSite::Response slow = okPage("slow");
    slow.delayMs = 200;
    m_site.setRoute("GET", "/slow-later", slow);
    bool late = false;
    // A receiver that is deleted while its answer is still under way.
    auto* receiver = new QObject;
    // A temporary html is enough: the answer does not depend on the client living on.
    html().getLater(m_site.httpUrl("/slow-later"), receiver,
                    [&late](const QByteArray&) { late = true; });
    // Two requests in this test, /later and /slow-later, so the slow one is under way when the
    // receiver goes.
    QTRY_VERIFY(m_site.requests().size() == 2);
    delete receiver;
    FakeSite::Response fenceAnswer = okPage("fence");
    fenceAnswer.delayMs = 400;
    m_site.setRoute("GET", "/fence", fenceAnswer);
    // The fence answers 400 ms after its request, later than the 200 ms slow answer, so the slow
    // answer's queued call would have come during the fence's wait.
    html fence; // answered after the slow one would have been
    fence.get(m_site.httpUrl("/fence"));
    // One more pass for any call that is still queued.
    QCoreApplication::processEvents();
    QVERIFY(!late);
}

// QTEST_GUILESS_MAIN makes a QCoreApplication, which gives the tests an event loop without any
// widgets.
QTEST_GUILESS_MAIN(TestHttp)
#include "test_http.moc"
