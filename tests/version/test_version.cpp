// The version check of every start against a fake update server, the update offer, the updater
// download and its hand-over, the about box, and the jump from a log line to its listing row.
#include "AnswerGate.h"
#include "MainWindowFixture.h"
#include "ProgressBarState.h"
#include "TestDataFolder.h"
#include "TestDialogs.h"
#include "UpdateSite.h"
#include "app/CheckVersion.h"
#include "app/LogJumpLine.h"
#include "app/UnitNavi.h"
#include "app/UnitVersion.h"
#include "app/UnitVersionUpExeDownLoad.h"
#include "app/VersionFile.h"
#include "platform/DataFolder.h"
#include "platform/IniFile.h"
#include "platform/SafeFileWriter.h"
#include "platform/UrlOpener.h"
#include "site/FileDownload.h"
#include "site/SiteEndpoints.h"
#include "views/BidListColumns.h"
#include "views/BidListView.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <memory>

namespace {

// The dialog text is compared verbatim, including the "\n\r" breaks in that order.
const QString exeOfferText = QStringLiteral(
    "テサリーの新しいバージョンが公開されています。\n\rテサリーをアップデートしますか？");
const QString mdbOfferText =
    QStringLiteral("テサリーMDBの新しいバージョンが公開されています。\n\r"
                   "MDBのバージョンが古いと新しいテサリーが使用できない場合があります。\n\r\n\r"
                   " MDBのアップデートをしますか？");
// Shared by every failed program download, whether the file was missing, cut off, refused or could
// not be saved.
const QString exeFailureText =
    QStringLiteral("アップデート処理に失敗しました。\n\rサーバが込みあっている可能性があります。");
const QString mdbFailureText =
    QStringLiteral("MDBのアップデートプログラムダウンロードに失敗しました。\n\r"
                   "サーバが込みあっている可能性があります。");

// Opens the folder's setting.ini afresh on each call, so a read sees what an earlier call wrote.
IniFile settings(const TestDataFolder& folder)
{
    return IniFile(folder.filePath("setting.ini"));
}

// Records what would have been handed to the desktop.
class OpenedUrls
{
public:
    // The handler captures this, so the object must outlive every open the program makes during
    // the test; the destructor removes the handler again.
    OpenedUrls()
    {
        UrlOpener::setHandler([this](const QUrl& url) {
            urls << url;
            // Returning true reports the open as successful to the program.
            return true;
        });
    }
    ~OpenedUrls() { UrlOpener::setHandler(nullptr); }
    QList<QUrl> urls;
};

FakeSite::Response updaterAnswer(const QByteArray& body)
{
    FakeSite::Response answer;
    answer.contentType = "application/octet-stream";
    answer.body = body;
    return answer;
}

FakeSite::Response redirectTo(const QString& url)
{
    FakeSite::Response answer;
    answer.status = 302;
    answer.headers = {{"Location", url.toLatin1()}};
    return answer;
}

// The body of the n-th answer of a server that answers every GET with another body.
QByteArray answerBody(int n)
{
    // Each n gives a body of different length and letters: n 0 is "MZ answer 0 " and 5000 'a', n 1
    // ends in 5001 'b', so a saved file shows which answer it came from.
    return "MZ answer " + QByteArray::number(n) + ' ' + QByteArray(5000 + n, char('a' + n % 26));
}

// The update host's HTTPS answers are trusted as the site's are.
void trustTheFakeSite()
{
    // Points the CA certificate setting of the current data folder at the fake site's certificate,
    // so HTTPS hops to it can be verified.
    IniFile(DataFolder::filePath("setting.ini"))
        .writeString("Site", "CaCertificates", FakeSite::certificatePath());
}

// A gzip body that Qt gives up decoding at once: the gzip header, then bytes that are no deflate
// data.
QByteArray garbageGzip()
{
    // Four header bytes followed by 4000 filler bytes, 4004 bytes in all.
    return QByteArray("\x1f\x8b\x08\x00", 4) + QByteArray(4000, '\x7e');
}

// A gzip body of about `bytes` that holds some 160 times as many zero bytes: one deflate block
// with fixed codes, a literal 0 and then matches of 258 bytes at distance 1, 13 bits each. It
// ends there: Qt stops decoding long before its end.
QByteArray gzipBomb(qint64 bytes)
{
    // A 10-byte gzip header comes before the deflate stream.
    QByteArray body("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10);
    body.reserve(bytes + 16);
    quint32 bits = 0;
    int count = 0;
    // Appends a byte whenever 8 bits have gathered; leftover bits after the last whole byte are
    // never written, which does no harm since the stream is never finished.
    const auto put = [&](quint32 value, int length) { // LSB first, as deflate packs its fields
        bits |= value << count;
        count += length;
        while (count >= 8) {
            body.append(char(bits & 0xff));
            bits >>= 8;
            count -= 8;
        }
    };
    const auto code = [&](quint32 value, int length) { // a Huffman code, its first bit first
        for (int i = length - 1; i >= 0; --i)
            put((value >> i) & 1, 1);
    };
    put(1, 1);     // the last block
    put(1, 2);     // fixed codes
    code(0x30, 8); // the literal 0
    // Each pass adds 13 bits standing for 258 zero bytes; a 16 MiB body holds about 10.3 million
    // matches, some 2.66 GB once decoded.
    while (body.size() < bytes) {
        code(0xc5, 8); // length 258
        code(0, 5);    // distance 1
    }
    return body;
}

QStringList updaterFilesIn(const TestDataFolder& folder)
{
    // The "*.exe*" pattern also catches names with a suffix after ".exe", so a partial or
    // temporary file left by a download shows up too.
    return QDir(folder.path()).entryList({"UpdateExe*", "UpdateMdb*", "*.exe*"}, QDir::Files);
}

QStringList cells(const QString& aid, const QString& bidId, const QString& title)
{
    // The row starts as ColumnCount empty strings, and column 0 holds a fixed "1".
    QStringList row(BidListColumns::ColumnCount);
    row[0] = "1";
    row[BidListColumns::column(BidListColumns::Aid)] = aid;
    row[BidListColumns::column(BidListColumns::Title)] = title;
    row[BidListColumns::column(BidListColumns::BidId)] = bidId;
    return row;
}

} // namespace

class TestVersion : public QObject
{
    Q_OBJECT

    // The first show, whose accepted offer ends in the failure box of the download; start-up
    // then goes on and nothing is handed to the desktop.
    static void startUntilTheFailureBox(MainWindowFixture& app, const OpenedUrls& opened,
                                        const QString& text)
    {
        const TFormNavi& navi = *app.show();
        const TestDialogs& dialogs = app.dialogs();
        // Two requests are expected: the accepted offer, then the error box.
        QTRY_COMPARE(dialogs.requests().size(), 2);
        QCOMPARE(dialogs.requests()[1].kind, Dialogs::Kind::Error);
        QCOMPARE(dialogs.requests()[1].caption, QString("アップデート失敗"));
        QCOMPARE(dialogs.requests()[1].text, text);
        // The box must be gone before start-up is checked to go on.
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QTRY_VERIFY(navi.session.queries.ready);
        QVERIFY(opened.urls.isEmpty());
    }

private slots:
    // Each test starts from 5000 ms because slowServerIsGivenUp lowers the static time-out.
    void init() { CheckVersion::setRequestTimeout(5000); }
    void cleanup()
    {
        // The limits are static; -1 restores them so one row's bounds do not reach the next test.
        TFormVersionUpExeDownLoad::setSizeLimit(-1);
        TFormVersionUpExeDownLoad::setTimeLimit(-1);
        SafeFileWriter::simulateDiskFullAfter(-1);
    }

    void readsVersionFile_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("read");
        QTest::addColumn<double>("exe");
        QTest::addColumn<double>("mdb");
        QTest::newRow("LF") << QByteArray("ExeVersion=1.09\nMdbVersion=1.01") << true << 1.09
                            << 1.01;
        QTest::newRow("CR LF") << QByteArray("ExeVersion=1.09\r\nMdbVersion=1.01\r\n") << true
                               << 1.09 << 1.01;
        // Spaces around the value are dropped and the second line's key is not checked.
        QTest::newRow("any second key")
            << QByteArray("ExeVersion = 1.10 \nDb=2") << true << 1.1 << 2.0;
        QTest::newRow("empty") << QByteArray() << false << 0.0 << 0.0;
        QTest::newRow("HTML page")
            << QByteArray("<html>\n<body>ExeVersion=1.09</body>\n</html>") << false << 0.0 << 0.0;
        QTest::newRow("first line without ExeVersion")
            << QByteArray("Version=1.09\nMdbVersion=1.01") << false << 0.0 << 0.0;
        QTest::newRow("second line missing")
            << QByteArray("ExeVersion=1.09") << false << 0.0 << 0.0;
        QTest::newRow("second line without =")
            << QByteArray("ExeVersion=1.09\nMdb 1.01") << false << 0.0 << 0.0;
        QTest::newRow("not a number")
            << QByteArray("ExeVersion=1.O9\nMdbVersion=1.01") << false << 0.0 << 0.0;
        // Exponent notation is rejected although it is a valid double.
        QTest::newRow("exponent") << QByteArray("ExeVersion=1e3\nMdbVersion=1.01") << false << 0.0
                                  << 0.0;
        QTest::newRow("full-width digits")
            << QString("ExeVersion=１.０９\nMdbVersion=1.01").toUtf8() << false << 0.0 << 0.0;
    }

    void readsVersionFile()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, read);
        const std::optional<VersionFile::ServerVersions> versions = VersionFile::read(body);
        QCOMPARE(versions.has_value(), read);
        if (!read)
            return;
        QTEST(versions->exe, "exe");
        QTEST(versions->mdb, "mdb");
    }

    void comparesAsDecimalNumbers()
    {
        // 1.10 must beat 1.09, which a string comparison would get wrong.
        QVERIFY(VersionFile::isNewer(*VersionFile::readNumber("1.10"),
                                     *VersionFile::readNumber("1.09")));
        QVERIFY(!VersionFile::isNewer(*VersionFile::readNumber("1.08"),
                                      *VersionFile::readNumber("1.08")));
        // 1.1 and 1.10 are the same number, so neither is newer.
        QVERIFY(!VersionFile::isNewer(*VersionFile::readNumber("1.1"),
                                      *VersionFile::readNumber("1.10")));
        QCOMPARE(CheckVersion::productVersion(), QString("1.08"));
    }

    void checksAgainstServer_data()
    {
        QTest::addColumn<QByteArray>("serverExe");
        QTest::addColumn<QByteArray>("serverMdb");
        QTest::addColumn<QString>("storedMdb"); // null: the key is missing
        QTest::addColumn<bool>("exeUpdate");
        QTest::addColumn<bool>("mdbUpdate");
        QTest::addColumn<QString>("writtenBack");
        QTest::newRow("equal versions") << QByteArray("1.08") << QByteArray("1.01")
                                        << QString("1.01") << false << false << QString("1.01");
        QTest::newRow("newer program") << QByteArray("1.09") << QByteArray("1.01")
                                       << QString("1.01") << true << false << QString("1.01");
        QTest::newRow("both newer") << QByteArray("1.09") << QByteArray("1.02") << QString("1.01")
                                    << true << true << QString("1.01");
        QTest::newRow("1.10 against 1.09") << QByteArray("1.08") << QByteArray("1.10")
                                           << QString("1.09") << false << true << QString("1.09");
        QTest::newRow("older server") << QByteArray("1.07") << QByteArray("1") << QString("1.5")
                                      << false << false << QString("1.5");
        // A missing stored key is written back as "1" by the constructor.
        QTest::newRow("MdbVersion missing")
            << QByteArray("1.08") << QByteArray("1") << QString() << false << false << QString("1");
        // A stored "1.00" is written back as "1", and the server's 1.01 counts as newer.
        QTest::newRow("MdbVersion 1.00") << QByteArray("1.08") << QByteArray("1.01")
                                         << QString("1.00") << false << true << QString("1");
        // A stored value that is no number is written back as "1" and offers no update here.
        QTest::newRow("MdbVersion not a number")
            << QByteArray("1.08") << QByteArray("1") << QString("abc") << false << false
            << QString("1");
    }

    void checksAgainstServer()
    {
        QFETCH(QByteArray, serverExe);
        QFETCH(QByteArray, serverMdb);
        QFETCH(QString, storedMdb);
        QFETCH(bool, exeUpdate);
        QFETCH(bool, mdbUpdate);
        QFETCH(QString, writtenBack);
        TestDataFolder folder;
        UpdateSite server;
        QVERIFY(server.start());
        server.useAsUpdateServer();
        server.setVersions(serverExe, serverMdb);
        if (!storedMdb.isNull())
            settings(folder).writeString("Version", "MdbVersion", storedMdb);

        CheckVersion check;
        // The constructor alone writes the stored version back, before any request reaches the
        // server.
        QCOMPARE(settings(folder).readString("Version", "MdbVersion", "none"), writtenBack);
        QVERIFY(server.requestedPaths().isEmpty());
        check.askServer();
        // askServer makes exactly one request, for the version file.
        QCOMPARE(server.requestedPaths(), QStringList{"/tessaly/updatefile/version.txt"});
        QCOMPARE(check.isExeUpdate(), exeUpdate);
        QCOMPARE(check.isMdbUpdate(), mdbUpdate);
    }

    void unusableAnswersMeanNoUpdate_data()
    {
        QTest::addColumn<QString>("updateHost"); // "server": the fake update server
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("exeUpdate");
        QTest::addColumn<int>("requests");
        // Nothing listens on port 9 of the loopback address, so the fake server counts no request.
        QTest::newRow("unreachable server") << "127.0.0.1:9" << 200 << QByteArray() << false << 0;
        // An empty update host means no request is made, even though the server would answer with
        // newer versions.
        QTest::newRow("no update server")
            << "" << 200 << QByteArray("ExeVersion=9\nMdb=9") << false << 0;
        QTest::newRow("HTML page") << "server" << 200
                                   << QByteArray("<html><head><title>Welcome</title></head>\n"
                                                 "<body>ExeVersion=9</body></html>")
                                   << false << 1;
        QTest::newRow("not found")
            << "server" << 404 << QByteArray("<html><body>Not Found</body></html>") << false << 1;
        // A CR LF file is still read, so the program update is found.
        QTest::newRow("CR LF file")
            << "server" << 200 << QByteArray("ExeVersion=1.09\r\nMdbVersion=1\r\n") << true << 1;
        QTest::newRow("second line missing")
            << "server" << 200 << QByteArray("ExeVersion=1.09") << false << 1;
    }

    void unusableAnswersMeanNoUpdate()
    {
        QFETCH(QString, updateHost);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, exeUpdate);
        QFETCH(int, requests);
        TestDataFolder folder;
        UpdateSite server;
        QVERIFY(server.start());
        FakeSite::Response answer;
        answer.status = status;
        answer.body = body;
        server.setVersionFile(answer);
        // "server" stands for the fake server's own host; other rows write their host as given.
        settings(folder).writeString("Site", "UpdateHost",
                                     updateHost == "server" ? server.site().host() : updateHost);
        CheckVersion check;
        check.askServer();
        QCOMPARE(check.isExeUpdate(), exeUpdate);
        QVERIFY(!check.isMdbUpdate());
        QCOMPARE(int(server.requestedPaths().size()), requests);
    }

    void slowServerIsGivenUp()
    {
        TestDataFolder folder;
        UpdateSite server;
        QVERIFY(server.start());
        server.useAsUpdateServer();
        FakeSite::Response slow;
        slow.body = "ExeVersion=1.09\nMdbVersion=1.09";
        // The 20-second delay far exceeds the 300 ms time-out set below.
        slow.delayMs = 20000;
        server.setVersionFile(slow);
        CheckVersion::setRequestTimeout(300);
        CheckVersion check;
        QElapsedTimer clock;
        clock.start();
        check.askServer();
        // The answer must be given up well before its delay ends, and no update may be reported.
        QVERIFY2(clock.elapsed() < 10000, "the version request waited past its time-out");
        QVERIFY(!check.isExeUpdate());
        QVERIFY(!check.isMdbUpdate());
    }

    void defaultsHaveNoUpdateServer()
    {
        // The built-in endpoints name no update server, so a start asks nobody.
        QVERIFY(SiteEndpoints::defaults().updateHost.isEmpty());
    }

    // The first show with the offer: which updater is fetched, saved and handed over.
    void offerAtStartUp_data()
    {
        QTest::addColumn<QByteArray>("serverExe");
        QTest::addColumn<QByteArray>("serverMdb");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("caption"); // empty: no offer
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("handedOver"); // empty: nothing handed over
        QTest::newRow("equal versions")
            << QByteArray("1.08") << QByteArray("1") << true << QString() << QString() << QString();
        QTest::newRow("newer program")
            << QByteArray("1.09") << QByteArray("1") << true << QString("アップデート")
            << exeOfferText << QString("UpdateExe.exe");
        QTest::newRow("both newer")
            << QByteArray("1.09") << QByteArray("1.01") << true << QString("MDBアップデート")
            << mdbOfferText << QString("UpdateMdb.exe");
        QTest::newRow("newer database")
            << QByteArray("1.08") << QByteArray("1.01") << true << QString("MDBアップデート")
            << mdbOfferText << QString("UpdateMdb.exe");
        // With both versions newer only the MDB offer appears; cancelling it brings no second
        // offer and no download.
        QTest::newRow("cancelled") << QByteArray("1.09") << QByteArray("1.01") << false
                                   << QString("MDBアップデート") << mdbOfferText << QString();
    }

    void offerAtStartUp()
    {
        QFETCH(QByteArray, serverExe);
        QFETCH(QByteArray, serverMdb);
        QFETCH(bool, accept);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QFETCH(QString, handedOver);
        OpenedUrls opened;
        MainWindowFixture app;
        const TestDataFolder& folder = app.folder();
        UpdateSite& server = app.updateServer();
        server.setVersions(serverExe, serverMdb);
        TestDialogs& dialogs = app.dialogs();
        // Only the cancelled row queues an answer.
        if (!accept)
            dialogs.queue(Dialogs::Answer::Cancel);

        // Not waited on: the window closes when it hands an updater over.
        TFormNavi& navi = *app.show();
        // Without a hand-over the window stays up once start-up has finished its queries.
        if (handedOver.isEmpty()) {
            // Nothing handed over; an offer, if any, follows the answer whenever it comes.
            QTRY_VERIFY(navi.session.queries.ready);
            QVERIFY(navi.isVisible());
            QVERIFY(opened.urls.isEmpty());
            QVERIFY(updaterFilesIn(folder).isEmpty());
            // The version request may still be in flight when start-up is ready, so the path is
            // waited for.
            QTRY_COMPARE(server.requestedPaths(), QStringList{"/tessaly/updatefile/version.txt"});
        } else {
            QTRY_VERIFY(!opened.urls.isEmpty());
            QCOMPARE(opened.urls, QList<QUrl>{QUrl::fromLocalFile(folder.filePath(handedOver))});
            QTRY_VERIFY(!navi.isVisible());
            // The expected GET path is built from the updater's file name.
            const QString path = QString::fromLatin1(UpdateSite::path(handedOver));
            // One GET of that file, and nothing of the other.
            QCOMPARE(server.requestedPaths(),
                     (QStringList{"/tessaly/updatefile/version.txt", path}));
            QCOMPARE(updaterFilesIn(folder), QStringList{handedOver});
            QFile saved(folder.filePath(handedOver));
            QVERIFY(saved.open(QIODevice::ReadOnly));
            const auto kind =
                handedOver == "UpdateExe.exe" ? UpdateSite::Updater::Exe : UpdateSite::Updater::Mdb;
            // The saved file must match the server's updater body byte for byte.
            QCOMPARE(saved.readAll(), UpdateSite::updaterBody(kind));
        }
        if (caption.isEmpty()) {
            QVERIFY(dialogs.requests().isEmpty());
        } else {
            QTRY_COMPARE(dialogs.requests().size(), 1);
            QCOMPARE(dialogs.requests()[0].kind, Dialogs::Kind::OkCancel);
            QCOMPARE(dialogs.requests()[0].caption, caption);
            QCOMPARE(dialogs.requests()[0].text, text);
        }
        app.closeWindow();
    }

    // An update server that holds its answer: the window is shown and idle and serves its
    // events while the check is pending; the answer, once it comes, still brings the offer.
    void startUpDoesNotWaitForTheUpdateServer()
    {
        OpenedUrls opened;
        MainWindowFixture app;
        UpdateSite& server = app.updateServer();
        // The handler blocks in pass() until the gate opens or 60 seconds pass, which holds the
        // version answer back.
        AnswerGate gate;
        server.site().setHandler("GET", UpdateSite::path("version.txt"),
                                 [&gate](const FakeSite::Request&) {
                                     gate.pass(60000);
                                     FakeSite::Response answer;
                                     answer.contentType = "text/plain";
                                     answer.body = "ExeVersion=1.09\nMdbVersion=1";
                                     return answer;
                                 });
        TestDialogs& dialogs = app.dialogs();
        dialogs.queue(Dialogs::Answer::Cancel);

        TFormNavi& navi = *app.show();
        QTRY_COMPARE(gate.arrivals(), 1);
        QTRY_VERIFY(navi.session.queries.ready);
        QVERIFY(navi.isVisible());
        bool served = false;
        // A zero-delay timer that fires proves the event loop is running while the request is
        // held.
        QTimer::singleShot(0, &navi, [&served] { served = true; });
        QTRY_VERIFY(served);
        // Still one arrival: serving events does not send the request again.
        QCOMPARE(gate.arrivals(), 1);
        QVERIFY(dialogs.requests().isEmpty());

        // Once the gate opens the held answer arrives, and the offer follows even though start-up
        // has already finished.
        gate.open();
        QTRY_COMPARE(dialogs.requests().size(), 1);
        QCOMPARE(dialogs.requests()[0].caption, QString("アップデート"));
        QCOMPARE(dialogs.requests()[0].text, exeOfferText);
        QVERIFY(opened.urls.isEmpty());
        QVERIFY(navi.isVisible());
        app.closeWindow();
    }

    // A failed download: its box, no file, no hand-over, and start-up goes on.
    void failedDownloadLetsStartUpGoOn_data()
    {
        QTest::addColumn<bool>("database");
        QTest::addColumn<int>("failure");
        QTest::addColumn<int>("fetches");
        QTest::addColumn<QString>("text");
        QTest::newRow("program not found")
            << false << int(UpdateSite::Failure::NotFound) << 1 << exeFailureText;
        QTest::newRow("program transfer broken off")
            << false << int(UpdateSite::Failure::CutOff) << 1 << exeFailureText;
        QTest::newRow("database not found")
            << true << int(UpdateSite::Failure::NotFound) << 1 << mdbFailureText;
        QTest::newRow("database transfer broken off")
            << true << int(UpdateSite::Failure::CutOff) << 1 << mdbFailureText;
    }

    void failedDownloadLetsStartUpGoOn()
    {
        QFETCH(bool, database);
        QFETCH(int, failure);
        QFETCH(int, fetches);
        QFETCH(QString, text);
        OpenedUrls opened;
        MainWindowFixture app;
        const TestDataFolder& folder = app.folder();
        UpdateSite& server = app.updateServer();
        const UpdateSite::Updater updater =
            database ? UpdateSite::Updater::Mdb : UpdateSite::Updater::Exe;
        // The database rows keep the program version equal and raise only the MDB version, so only
        // that updater is offered.
        server.setVersions(database ? "1.08" : "1.09", database ? "1.01" : "1");
        server.setFailure(updater, UpdateSite::Failure(failure));

        startUntilTheFailureBox(app, opened, text);
        // A failed comparison in the helper only returns from the helper, so the test stops here
        // itself.
        if (QTest::currentTestFailed())
            return;
        QVERIFY(app.navi()->isVisible());
        QCOMPARE(updaterFilesIn(folder), QStringList());
        QCOMPARE(server.requestCount(UpdateSite::fileName(updater)), fetches);
        app.closeWindow();
    }

    void downloadWindowFillsItsBarOnce()
    {
        TestDataFolder folder;
        UpdateSite server;
        QVERIFY(server.start());
        server.useAsUpdateServer();
        // The window is created without a parent and driven directly, without the main window.
        TFormVersionUpExeDownLoad window(nullptr);
        QCOMPARE(window.windowTitle(), QString("バージョンアップファイルダウンロード"));
        VERIFY_IDLE_BAR(window.ProgressBarExe);
        VERIFY_IDLE_BAR(window.ProgressBarMdb);
        window.downloadExe = true;
        window.show();
        // The window starts its download on its own once shown.
        QTRY_VERIFY(server.requestCount("UpdateExe.exe") >= 1);
        // Coming back to the window while it fetches starts nothing new.
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&window, &activate);
        // The activation must not restart the download timer.
        QVERIFY(!window.TimerDownLoad->isActive());
        QTRY_VERIFY(window.isHidden());
        QVERIFY(window.exeDownloaded);
        QVERIFY(!window.mdbDownloaded);
        QCOMPARE(window.fileKind, 0);
        const int size = int(UpdateSite::updaterBody(UpdateSite::Updater::Exe).size());
        // The bar's maximum and value both equal the body size once the download is done.
        QCOMPARE(window.ProgressBarExe->maximum(), size);
        QCOMPARE(window.ProgressBarExe->value(), size);
        VERIFY_IDLE_BAR(window.ProgressBarMdb);
        QCOMPARE(server.requestCount("UpdateExe.exe"), 1);
        QCOMPARE(server.requestCount("UpdateMdb.exe"), 0);
    }

    // The saved updater is the body of one answer, also after a redirect within the update host
    // and when it is large and its length is not announced.
    void savedUpdaterIsTheBodyOfOneAnswer_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("a different body for every GET") << "changing";
        QTest::newRow("redirect to HTTPS on the update host") << "secure";
        QTest::newRow("redirect with a page of its own") << "redirect page";
        QTest::newRow("24 MiB, length not announced") << "large";
    }
    void savedUpdaterIsTheBodyOfOneAnswer()
    {
        QFETCH(QString, how);
        TestDataFolder folder;
        UpdateSite server;
        QVERIFY(server.start());
        server.useAsUpdateServer();
        FakeSite& site = server.site();
        const QByteArray path = UpdateSite::path("UpdateExe.exe");
        QByteArray expected = UpdateSite::updaterBody(UpdateSite::Updater::Exe);
        if (how == "changing") {
            // The counter is shared by every call of the handler, so each GET gets the next body;
            // only the first, answerBody(0), may be saved.
            auto answered = std::make_shared<std::atomic<int>>(0);
            site.setHandler("GET", path, [answered](const FakeSite::Request&) {
                return updaterAnswer(answerBody((*answered)++));
            });
            expected = answerBody(0);
        } else if (how == "secure") {
            trustTheFakeSite();
            // The first hop goes from HTTP to HTTPS on the same host, which the redirect rule
            // allows.
            site.setRoute("GET", path, redirectTo(site.httpsUrl("/secure/UpdateExe.exe")));
            site.setRoute("GET", "/secure/UpdateExe.exe", updaterAnswer(expected));
        } else if (how == "redirect page") {
            // The redirect's own page is no part of the file, nor counted in its length.
            FakeSite::Response redirect = redirectTo(site.httpUrl("/moved/UpdateExe.exe"));
            redirect.body = "<html><body>The file has moved.</body></html>";
            site.setRoute("GET", path, redirect);
            site.setRoute("GET", "/moved/UpdateExe.exe", updaterAnswer(expected));
        } else {
            // 24 MiB sent until the connection closes, so no Content-Length is announced.
            expected = QByteArray(24 * 1024 * 1024, 'u');
            FakeSite::Response answer = updaterAnswer(expected);
            answer.untilClose = true;
            site.setRoute("GET", path, answer);
        }
        TestDialogs dialogs; // a failure box is answered, and the failure shown below
        TFormVersionUpExeDownLoad window(nullptr);
        window.downloadExe = true;
        window.show();
        // The large body is given up to 20 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(window.isHidden(), 20000);
        // On failure the message lists the texts of any boxes that were shown.
        QVERIFY2(dialogs.requests().isEmpty(), qPrintable(dialogs.texts().join('\n')));
        QVERIFY(window.exeDownloaded);
        // One GET of the updater path, whatever the answer shape.
        QCOMPARE(server.requestCount("UpdateExe.exe"), 1);
        if (how == "secure")
            QCOMPARE(server.requestedPaths().count("/secure/UpdateExe.exe"), 1);
        if (how == "redirect page")
            QCOMPARE(server.requestedPaths().count("/moved/UpdateExe.exe"), 1);
        QFile saved(folder.filePath("UpdateExe.exe"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.readAll() == expected);
        QCOMPARE(updaterFilesIn(folder), QStringList{"UpdateExe.exe"});
    }

    // A body that Qt gives up decoding ends the download as soon as Qt says so, not when the
    // sender is done; a sender that never ends is given up at the bound of the whole download.
    // Either way the failure box comes soon and nothing is saved.
    void downloadThatCannotMakeTheFileEndsSoon_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("gzip");
        QTest::addColumn<int>("trickleMs"); // 0: the body is sent at once
        QTest::addColumn<int>("timeLimitMs");
        // 4,000 bytes at one every 15 ms would take a minute.
        QTest::newRow("garbage gzip, then a trickle") << garbageGzip() << true << 15 << -1;
        // More than the connection holds at once: the sender is still sending at the refusal.
        QTest::newRow("a gzip bomb") << gzipBomb(16 * 1024 * 1024) << true << 0 << -1;
        // A valid body that would take half an hour.
        QTest::newRow("valid bytes trickled past the time bound")
            << QByteArray(100000, 'u') << false << 20 << 1500;
    }
    void downloadThatCannotMakeTheFileEndsSoon()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, gzip);
        QFETCH(int, trickleMs);
        QFETCH(int, timeLimitMs);
        TestDataFolder folder;
        UpdateSite server;
        QVERIFY(server.start());
        server.useAsUpdateServer();
        FakeSite::Response answer = updaterAnswer(body);
        // The header makes the network layer decode the body as gzip.
        if (gzip)
            answer.headers = {{"Content-Encoding", "gzip"}};
        answer.trickleMs = trickleMs;
        server.site().setRoute("GET", UpdateSite::path("UpdateExe.exe"), answer);
        // -1 leaves the default time limit for the gzip rows.
        TFormVersionUpExeDownLoad::setTimeLimit(timeLimitMs);
        TestDialogs dialogs;
        TFormVersionUpExeDownLoad window(nullptr);
        window.downloadExe = true;

        QElapsedTimer clock;
        clock.start();
        window.show();
        QTRY_VERIFY_WITH_TIMEOUT(window.isHidden(), 20000);
        const qint64 elapsedMs = clock.elapsed();
        QCOMPARE(dialogs.texts(), QStringList{exeFailureText});
        QVERIFY(!window.exeDownloaded);
        QCOMPARE(updaterFilesIn(folder), QStringList());
        // Each row must end within 10 seconds, long before its sender would finish.
        QVERIFY2(elapsedMs < 10000, qPrintable(QString("ended after %1 ms").arg(elapsedMs)));
        // The time-bound row must not end before its own bound.
        if (timeLimitMs > 0)
            QVERIFY2(elapsedMs >= timeLimitMs,
                     qPrintable(QString("ended after %1 ms, before its bound").arg(elapsedMs)));
    }

    // An answer that cannot be the updater saves nothing and hands nothing over; the updater a
    // former start saved stays as it was, and a host the update host redirects to is not asked.
    void untrustedAnswerSavesAndHandsOverNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("redirect to another host") << "other host";
        QTest::newRow("redirect from HTTPS to HTTP") << "downgrade";
        QTest::newRow("answer over the size bound") << "too large";
        QTest::newRow("over the size bound, length not announced") << "too large, no length";
        QTest::newRow("disk full during the save") << "disk full";
    }
    void untrustedAnswerSavesAndHandsOverNothing()
    {
        QFETCH(QString, how);
        OpenedUrls opened;
        MainWindowFixture app;
        const TestDataFolder& folder = app.folder();
        UpdateSite& server = app.updateServer();
        server.setVersions("1.09", "1");
        // A second fake site serves as the foreign host; it must get no connection at all.
        FakeSite other;
        QVERIFY(other.start());
        const QByteArray body = UpdateSite::updaterBody(UpdateSite::Updater::Exe);
        other.setRoute("GET", "/UpdateExe.exe", updaterAnswer(body));
        FakeSite& site = server.site();
        const QByteArray path = UpdateSite::path("UpdateExe.exe");
        if (how == "other host") {
            site.setRoute("GET", path, redirectTo(other.httpUrl("/UpdateExe.exe")));
        } else if (how == "downgrade") {
            trustTheFakeSite();
            // The HTTPS hop on the update host is allowed; the next hop back to plain HTTP must be
            // refused.
            site.setRoute("GET", path, redirectTo(site.httpsUrl("/secure/UpdateExe.exe")));
            site.setRoute("GET", "/secure/UpdateExe.exe",
                          redirectTo(site.httpUrl("/plain/UpdateExe.exe")));
            site.setRoute("GET", "/plain/UpdateExe.exe", updaterAnswer(body));
        } else if (how.startsWith("too large")) {
            // The bound is one byte less than the body, so the full answer exceeds it.
            TFormVersionUpExeDownLoad::setSizeLimit(body.size() - 1);
            FakeSite::Response answer = updaterAnswer(body);
            // The "no length" row sends until close, so the size check cannot rely on a
            // Content-Length.
            answer.untilClose = how.endsWith("no length");
            site.setRoute("GET", path, answer);
        } else {
            // The save fails once 1000 bytes have been written.
            SafeFileWriter::simulateDiskFullAfter(1000);
        }
        // A file from a former start stands in the updater's place and must survive the failed
        // download unchanged.
        const QByteArray former = "MZ the updater of a former start";
        {
            QFile file(folder.filePath("UpdateExe.exe"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(former);
        }

        startUntilTheFailureBox(app, opened, exeFailureText);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(updaterFilesIn(folder), QStringList{"UpdateExe.exe"});
        QFile kept(folder.filePath("UpdateExe.exe"));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), former);
        // The update host was asked (the network layer may repeat a GET by itself when a server
        // closes the connection), and nothing of its answers is kept.
        QVERIFY(server.requestCount("UpdateExe.exe") >= 1);
        // The HTTPS hop on the update host was taken; the step back to HTTP was not.
        QCOMPARE(server.requestedPaths().contains("/secure/UpdateExe.exe"), how == "downgrade");
        QVERIFY(!server.requestedPaths().contains("/plain/UpdateExe.exe"));
        // The foreign host is neither requested nor connected to.
        QVERIFY(other.requests().isEmpty());
        QCOMPARE(other.connectionCount(), 0);
        app.closeWindow();
    }

    void redirectRule_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("allowed");
        const QString origin = "http://updates.example.test/tessaly/updatefile/UpdateExe.exe";
        QTest::newRow("same host, other path") << origin << "http://updates.example.test/a" << true;
        QTest::newRow("to HTTPS") << origin << "https://updates.example.test/a" << true;
        // Host names compare without regard to case.
        QTest::newRow("host differs in case only")
            << origin << "http://UPDATES.example.test/a" << true;
        QTest::newRow("other host") << origin << "http://mirror.example.test/a" << false;
        // A sub-domain of the update host counts as another host.
        QTest::newRow("sub-domain") << origin << "http://x.updates.example.test/a" << false;
        QTest::newRow("other port") << origin << "http://updates.example.test:8080/a" << false;
        QTest::newRow("HTTPS to HTTP") << "https://updates.example.test/a"
                                       << "http://updates.example.test/b" << false;
        // Any scheme other than HTTP or HTTPS is refused, local files included.
        QTest::newRow("other scheme") << origin << "ftp://updates.example.test/a" << false;
        QTest::newRow("file") << origin << "file:///tmp/UpdateExe.exe" << false;
    }
    void redirectRule()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, allowed);
        const QUrl origin("http://updates.example.test/tessaly/updatefile/UpdateExe.exe");
        // Called with the fixed first URL, the hop's source and its target; only the HTTPS-to-HTTP
        // row uses a source that differs from the first URL.
        QCOMPARE(FileDownload::redirectAllowed(origin, QUrl(from), QUrl(to)), allowed);
    }

    void aboutBoxShowsVersions_data()
    {
        QTest::addColumn<QString>("stored"); // null: missing
        QTest::addColumn<QString>("shown");
        QTest::newRow("1.01") << QString("1.01") << QString("Version1.01");
        // A missing MDB version is shown as 1.00.
        QTest::newRow("missing") << QString() << QString("Version1.00");
    }

    void aboutBoxShowsVersions()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        OpenedUrls opened;
        MainWindowFixture app;
        if (!stored.isNull())
            settings(app.folder()).writeString("Version", "MdbVersion", stored);
        TFormNavi& navi = *app.make();
        QAction* command = navi.action("MainMenuVersion");
        QVERIFY(command->isEnabled());
        QString dbLine, version, title;
        bool remembered = false;
        // The zero-delay timer fires inside the modal loop that trigger() starts, so it finds the
        // open box.
        QTimer::singleShot(0, &navi, [&] {
            auto* box = qobject_cast<TFormVersion*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // The main window must keep the box in formVersion while it is open, and be its
            // parent.
            remembered = navi.formVersion == box && box->parentWidget() == &navi;
            title = box->windowTitle();
            dbLine = box->LabelDbVer->text();
            version = box->LabelVersion->text();
            // Clicking the address label goes through the URL opener, which OpenedUrls records.
            QTest::mouseClick(box->LabelUrl, Qt::LeftButton);
            box->ButtonOK->click();
        });
        command->trigger();
        QVERIFY(remembered);
        // The reference is cleared once the box closes.
        QVERIFY(!navi.formVersion);
        QCOMPARE(title, QString("バージョン情報"));
        QCOMPARE(version, QString("Version1.08"));
        QCOMPARE(dbLine, shown);
        QCOMPARE(opened.urls, QList<QUrl>{QUrl(TFormVersion::webAddress)});
    }

    void readsLogLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QString>("aid");
        QTest::addColumn<QString>("bidId");
        QTest::addColumn<bool>("anyWinner");
        // The aid is read up to the full-width colon and the bid id from the last parentheses.
        QTest::newRow("new messages") << "x100：本 (上巻)：新着2件(bob)" << true << "x100"
                                      << "bob" << false;
        QTest::newRow("duplicates")
            << "x100：本 ナビNo重複 自動再取得を行います(alice)" << true << "x100"
            << "alice" << false;
        // A feedback line names no winner, so anyWinner matches any row of the listing.
        QTest::newRow("feedback") << "x100：本 (bob)の評価をしました" << true << "x100"
                                  << "" << true;
        QTest::newRow("no colon") << "x100 新着2件(bob)" << false << ""
                                  << "" << false;
        QTest::newRow("other line") << "x100：ログインしました(bob)" << false << ""
                                    << "" << false;
        QTest::newRow("no parentheses") << "x100：本：新着2件" << false << ""
                                        << "" << false;
    }

    void readsLogLines()
    {
        QFETCH(QString, line);
        QFETCH(bool, read);
        const std::optional<LogJumpLine::Target> target = LogJumpLine::read(line);
        QCOMPARE(target.has_value(), read);
        if (!read)
            return;
        QTEST(target->aid, "aid");
        QTEST(target->bidId, "bidId");
        QTEST(target->anyWinner, "anyWinner");
    }

    void logLineJumpsToItsRow_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("row"); // -1: no jump
        // a1 with w2 is the second added row, index 1.
        QTest::newRow("second winner") << "a1：本：新着1件(w2)" << 1;
        QTest::newRow("winner of another listing") << "a2：皿：新着3件(w1)" << 3;
        // Bid ids compare with case, so W1 matches no row.
        QTest::newRow("winner id differs in case") << "a2：皿：新着3件(W1)" << -1;
        // The feedback line jumps to the first row of a2, index 2.
        QTest::newRow("feedback line") << "a2：皿の評価をしました" << 2;
        QTest::newRow("unknown listing") << "zz：本：新着1件(w1)" << -1;
        QTest::newRow("no colon") << "a1 新着1件(w2)" << -1;
    }

    void logLineJumpsToItsRow()
    {
        QFETCH(QString, line);
        QFETCH(int, row);
        MainWindowFixture app;
        TFormNavi& navi = *app.start();
        const QList<std::pair<QString, QString>> rows = {
            {"a1", "w1"}, {"a1", "w2"}, {"a2", "w0"}, {"a2", "w1"}};
        for (const auto& [aid, bidId] : rows)
            navi.ListViewBid->addBidItem(cells(aid, bidId, "t"));
        // The test starts on row 0 and on the log page, which the rows without a jump must leave
        // unchanged.
        navi.ListViewBid->setCurrentItem(navi.ListViewBid->topLevelItem(0));
        navi.PageControlMain->setCurrentIndex(1);
        // The "before" line puts the line under test at index 1.
        navi.addLogMessage("before");
        navi.addLogMessage(line);
        QListWidgetItem* logLine = navi.ListBoxMessage->item(1);
        navi.ListBoxMessage->scrollToItem(logLine);
        // The item must be laid out before its centre can be clicked.
        QTRY_VERIFY(!navi.ListBoxMessage->visualItemRect(logLine).isEmpty());
        // A widget's double click comes after the press of its first click.
        const QPoint at = navi.ListBoxMessage->visualItemRect(logLine).center();
        QTest::mouseClick(navi.ListBoxMessage->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(navi.ListBoxMessage->viewport(), Qt::LeftButton, {}, at);
        if (row < 0) {
            QCOMPARE(navi.PageControlMain->currentIndex(), 1);
            QCOMPARE(navi.ListViewBid->currentItem(), navi.ListViewBid->topLevelItem(0));
        } else {
            BidRow target = navi.ListViewBid->topLevelItem(row);
            QCOMPARE(navi.PageControlMain->currentIndex(), 0);
            QCOMPARE(navi.ListViewBid->selectedItems(), QList<BidRow>{target});
            QCOMPARE(navi.ListViewBid->currentItem(), target);
        }
        // A double click below the last line names no line.
        navi.PageControlMain->setCurrentIndex(1);
        // A null item stands for a double click below the last line and must not jump.
        navi.ListBoxMessageDblClick(nullptr);
        QCOMPARE(navi.PageControlMain->currentIndex(), 1);
        app.closeWindow();
    }
};

QTEST_MAIN(TestVersion)
#include "test_version.moc"
