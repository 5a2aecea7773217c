// Leaving feedback: the feedback address and the confirmation check as plain functions, and
// the composer driving the hidden poster through the fake site's feedback pages.
#include "DrawnColours.h"
#include "FakeSite.h"
#include "FeedbackSite.h"
#include "FixtureDb.h"
#include "MainWindowFixture.h"
#include "SelectionChecks.h"
#include "SitePages.h"
#include "common/CommonDefine.h"
#include "app/UnitNavi.h"
#include "compose/EvaluationSend.h"
#include "compose/FeedbackAddress.h"
#include "compose/FeedbackRating.h"
#include "compose/PageFailure.h"
#include "compose/UnitEvaluation.h"
#include "compose/UnitEvaluationWrite.h"
#include "platform/IniFile.h"
#include "platform/Sql.h"
#include "site/DownloadControl.h"
#include "site/DownloadThread.h"
#include "site/SiteEndpoints.h"
#include "site/html.h"
#include "views/BidListColumns.h"
#include "views/BidListView.h"
#include "views/ListingTab.h"
#include "views/MemoText.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSemaphore>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace {

const QString seller = QStringLiteral("seller");
// The winner whose row open() selects by default. With aid it forms the t= and aID= parts of the
// feedback query that the end-to-end test expects.
const QString winner = QStringLiteral("buyer01");
const QString otherWinner = QStringLiteral("buyer02");
const QString aid = QStringLiteral("a100");
// Line breaks, quotes, an ampersand, markup and "送" (which an echoed field then holds).
const QString awkwardComment = QStringLiteral("迅速なお取引ありがとうございました。\r\n\"また\" "
                                              "'よろしく' & <b>お願いします</b>\r\n送料込み");

// A download that runs until the test lets it end.
class GateThread : public DownloadThread
{
public:
    // Starts as a download for the seller account and keeps navi so that run can end the download
    // through its download control.
    explicit GateThread(TFormNavi* navi) : DownloadThread(navi, seller), m_navi(navi) {}
    QSemaphore gate;

protected:
    // Polls the gate every 10 ms. When checkPoint returns false, run returns at once without
    // handing over endDownload. Once the test releases one permit, the download control is told
    // that this download ended.
    void run() override
    {
        while (!gate.tryAcquire(1, 10))
            if (!checkPoint())
                return;
        handOver([this] { m_navi->downloadControl().endDownload(this); });
    }

private:
    TFormNavi* m_navi;
};

// Calls act once, as soon as ready() holds, while the event loop runs (a post's waits run it).
void whenReady(QObject* context, const std::function<bool()>& ready,
               const std::function<void()>& act)
{
    // The timer is parented to context, so it goes with the context if ready never holds. Checking
    // every 5 ms lets act fire soon after the condition turns true.
    auto* timer = new QTimer(context);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, context, [timer, ready, act] {
        if (!ready())
            return;
        // The timer is stopped before act because act may open a question box whose nested event
        // loop would fire this timer again. deleteLater defers the free until this slot has
        // returned.
        timer->stop();
        timer->deleteLater();
        act();
    });
    timer->start();
}

} // namespace

// Each test gets a fresh main window on the fake site with the seller logged in. The helpers add
// listing rows, open composers through the main window's command and read the stored flags back
// from the table.
class TestFeedback : public QObject
{
    Q_OBJECT

    std::unique_ptr<FeedbackSite> feedback;
    // Another host, not the site's: the engine reaches it as other.localhost.
    std::unique_ptr<FakeSite> other;
    std::unique_ptr<MainWindowFixture> app;
    // Set by init from the program the fixture started; every helper reaches the list, the actions
    // and the database through it.
    TFormNavi* navi = nullptr;

    // The main window's own connection, so the fixture rows and the flag reads use the same
    // database as the program.
    QSqlDatabase db() const { return navi->connection; }

    // The listing with two winners on item-page host 12, shown in the listing list.
    void addListing(const QVariantMap& extra = {}, const QVariantMap& otherExtra = {})
    {
        // Both winners' rows get the same item address on host 12, which is why every feedback
        // request is expected on edit12.
        QVariantMap first = extra, second = otherExtra;
        first.insert("Url", feedback->listingUrl(12, aid));
        second.insert("Url", feedback->listingUrl(12, aid));
        FixtureDb::addListing(db(), {.aid = aid, .bidId = winner, .title = "時計", .extra = first});
        FixtureDb::addListing(
            db(), {.aid = aid, .bidId = otherWinner, .title = "時計", .index = 2, .extra = second});
        // Only the first winner has a bidder record, so only that composer can show a bidder name.
        FixtureDb::addBidder(db(), {.id = winner, .name = "山田"});
        navi->listingTab().ToolButtonBidSearchSearchClick();
        // On a mismatch QCOMPARE returns from this helper only; the failure is still recorded, but
        // the calling test carries on.
        QCOMPARE(navi->ListViewBid->topLevelItemCount(), 2);
    }
    BidRow row(const QString& bidId) const
    {
        // Looks the row up by its BidId sub-item and returns nullptr when no row matches, which
        // open() turns into a null composer.
        for (int i = 0; i < navi->ListViewBid->topLevelItemCount(); ++i) {
            const BidRow item = navi->ListViewBid->topLevelItem(i);
            if (item->subItem(BidListColumns::BidId) == bidId)
                return item;
        }
        return nullptr;
    }
    QList<TFormEvaluation*> composers() const
    {
        // The composer has no parent widget, so it is found among the top-level widgets. Closed
        // composers stay in this list because closing only hides them.
        QList<TFormEvaluation*> found;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* form = qobject_cast<TFormEvaluation*>(widget))
                found << form;
        return found;
    }
    // Opens the composer through the main window's command on the winner's row.
    TFormEvaluation* open(const QString& bidId = winner)
    {
        // Clears the selection first so that the command acts on this winner's row alone.
        navi->ListViewBid->clearSelection();
        BidRow item = row(bidId);
        if (!item)
            return nullptr;
        item->setSelected(true);
        navi->ActionEvaluationMake->trigger();
        const QList<TFormEvaluation*> found = composers();
        // nullptr when the command showed no composer, as for a listing marked as needing no
        // feedback.
        return found.isEmpty() ? nullptr : found.last();
    }
    QString flag(const QString& bidId, const char* column) const
    {
        // The column name is spliced in with arg because it cannot be a bound parameter; Aid and
        // BidId are bound. A NULL column reads as an empty string, which the tests compare with
        // QString().
        return Sql::scalar(db(),
                           QStringLiteral("SELECT %1 FROM T_BidData WHERE Aid=:A AND BidId=:B")
                               .arg(QLatin1String(column)),
                           {{":A", aid}, {":B", bidId}})
            .toString();
    }
    static void fill(TFormEvaluation* form, int rating, const QString& comment)
    {
        // rating is the combo index: -1 selects nothing and 0 is the best rating. Indexes 1 and 3
        // both bring the not-best question, and index 1 is posted as rating 2.
        form->ComboBoxEvaluation->setCurrentIndex(rating);
        MemoText::set(form->MemoMessage, comment);
    }
    static bool inputEnabled(TFormEvaluation* form)
    {
        // True only when the form is back at rest: every input and command enabled and the stop
        // command disabled.
        return form->ComboBoxEvaluation->isEnabled() && form->MemoMessage->isEnabled() &&
               form->ActionMainTransmission->isEnabled() && form->CheckBoxFlgEnd->isEnabled() &&
               form->CheckBoxFlgPluralUpdate->isEnabled() && form->MainMenuTemplate->isEnabled() &&
               form->TreeViewTemplate->isEnabled() &&
               !form->ActionMainTransmissionStop->isEnabled();
    }
    // Panel 0 holds the status text of the post.
    static QString status(TFormEvaluation* form) { return form->statusPanels[0]->text(); }

private slots:
    void init()
    {
        // Each test starts from a fresh fixture, with the feedback pages served on its site and a
        // second fake site on its own port, so requests that leave the feedback host can be
        // counted apart.
        app = std::make_unique<MainWindowFixture>();
        feedback = std::make_unique<FeedbackSite>(app->site());
        other = std::make_unique<FakeSite>();
        QVERIFY(other->start());
        // Bounds each page load at 5 s and the poster's page wait at 10 s; a test that shortens
        // the wait gets the default back here.
        html::setDefaultTimeout(5000);
        TFormEvaluationWrite::pageWaitLimitMs = 10000;
        SitePages::serveAccount(app->site(), seller);
        navi = app->startProgram();
        // Waits until the main window has logged in as the seller whose account pages were served.
        QTRY_COMPARE(navi->loginId, seller);
        navi->options.bidFlg = 1;
    }
    void cleanup()
    {
        // Composers outlive their closing, so each one still alive is deleted here, with sending
        // cleared first, before the main window closes.
        for (TFormEvaluation* form : composers()) {
            form->sending = false;
            delete form;
        }
        app->closeWindow();
        // feedback was built on app's site, so it is released before app.
        feedback.reset();
        other.reset();
        app.reset();
    }

    // ---- The feedback address ----

    void feedbackAddressTakesTheItemHostsNumber_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("expected");
        const QString query = "/jp/config/leavefeedback?t=buyer01&&aID=x123&&nr=1";
        // The digits after page and before the first dot carry over: page12. becomes edit12., and
        // the query is built from the buyer id and the item id.
        QTest::newRow("numbered host") << "http://page12.auctions.yahoo.co.jp/jp/auction/x123"
                                       << "http://edit12.auctions.yahoo.co.jp" + query;
        QTest::newRow("three digits") << "http://page305.auctions.yahoo.co.jp/x"
                                      << "http://edit305.auctions.yahoo.co.jp" + query;
        // Any address that lacks page, digits and a dot in that order gives an empty result.
        QTest::newRow("no prefix") << "http://auctions.yahoo.co.jp/jp/auction/x123"
                                   << "";
        QTest::newRow("no number") << "http://page.auctions.yahoo.co.jp/jp/auction/x123"
                                   << "";
        // Letters between page and the digits break the match, so pagex1 yields nothing.
        QTest::newRow("letters after the prefix")
            << "http://pagex1.auctions.yahoo.co.jp/jp/auction/x123"
            << "";
        // Digits with no dot after them do not count as a host number either.
        QTest::newRow("no dot after the prefix") << "http://page12/jp/auction/x123"
                                                 << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void feedbackAddressTakesTheItemHostsNumber()
    {
        QFETCH(QString, url);
        QFETCH(QString, expected);
        // Built against the default endpoints, so these rows use the default site's address shape
        // and not the fake site's.
        QCOMPARE(
            FeedbackAddress::leaveFeedbackUrl(SiteEndpoints::defaults(), url, "buyer01", "x123"),
            expected);
    }

    // ---- The confirmation check ----

    void confirmationLineMustShowTheRating_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("rating");
        QTest::addColumn<bool>("confirmed");
        // confirms looks at the line after the one holding the marker and needs the text inside
        // its small tags, in either case, to equal the rating.
        QTest::newRow("upper-case tags") << "<body>\n<B>評価</B>\n<SMALL>良い</SMALL>\n</body>"
                                         << "良い" << true;
        QTest::newRow("lower-case tags") << "<body>\n<b>評価</b>\n<small>良い</small>\n</body>"
                                         << "良い" << true;
        // The opening and closing tags may differ in case, and text around the tags on that line
        // is ignored.
        QTest::newRow("mixed: upper start, lower end") << "<B>評価</B>\n x<SMALL>悪い</small>y"
                                                       << "悪い" << true;
        // The text runs from the first opening small tag to the last closing one on the line, so
        // only this odd rating, and not the plain one, confirms it.
        QTest::newRow("last closing tag of the line")
            << "<b>評価</b>\n<small>良い</small>（<small>注</small>）"
            << "良い</small>（<small>注" << true;
        QTest::newRow("another rating shown") << "<B>評価</B>\n<SMALL>非常に良い</SMALL>"
                                              << "良い" << false;
        // A marker on the last line leaves no following line to check, so nothing confirms.
        QTest::newRow("marker on the last line") << "<p>\n<B>評価</B></body>"
                                                 << "良い" << false;
        QTest::newRow("no small tags") << "<B>評価</B>\n良い"
                                       << "良い" << false;
        // The marker must match exactly; a space inside it means no marker line is found.
        QTest::newRow("no marker") << "<B>評 価</B>\n<SMALL>良い</SMALL>"
                                   << "良い" << false;
        // A closing tag before the opening one gives no text between them, so the line does not
        // confirm.
        QTest::newRow("closing before opening") << "<B>評価</B>\n</SMALL>良い<SMALL>"
                                                << "良い" << false;
        // A trailing carriage return on either line does not stop the match.
        QTest::newRow("carriage return kept") << "<B>評価</B>\r\n<SMALL>良い</SMALL>\r"
                                              << "良い" << true;
    }
    void confirmationLineMustShowTheRating()
    {
        QFETCH(QString, html);
        QFETCH(QString, rating);
        QFETCH(bool, confirmed);
        QCOMPARE(FeedbackRating::confirms(html, rating), confirmed);
    }

    // ---- The composer ----

    void opensOnTheRowOfTheChosenWinner()
    {
        // The other winner carries the flags, so status panels that show empty values prove they
        // read this winner's row.
        addListing({}, {{"EvaluationFlg", "●"}, {"FirstFlg", "●"}});
        QVERIFY(navi->ActionEvaluationMake->property("wired").toBool());
        QVERIFY(navi->ActionEvaluationMake->isEnabled());
        TFormEvaluation* form = open(winner);
        QVERIFY(form);
        // Without a parent the composer is a top-level window, which composers() relies on.
        QVERIFY(!form->parentWidget());
        QCOMPARE(form->windowTitle(), QString("評価：時計"));
        QCOMPARE(form->aid, aid);
        QCOMPARE(form->bidId, winner);
        QCOMPARE(form->loginId, seller);
        QCOMPARE(form->url, feedback->listingUrl(12, aid));
        QCOMPARE(form->title, QString("時計"));
        QCOMPARE(form->EditAid->text(), aid);
        QCOMPARE(form->EditTitle->text(), QString("時計"));
        QCOMPARE(form->EditBidId->text(), winner);
        QCOMPARE(form->EditBidName->text(), QString("山田"));
        // No rating is preselected when the composer opens.
        QCOMPARE(form->ComboBoxEvaluation->currentIndex(), -1);
        QVERIFY(!form->ActionMainTransmissionStop->isEnabled());
        // The panels show this winner's flags, not the other winner's.
        QCOMPARE(form->statusPanels[1]->text(), QString("住所："));
        QCOMPARE(form->statusPanels[4]->text(), QString("評価："));
        QCOMPARE(form->MainMenuFontSize->actions().size(), 16);
        QCOMPARE(form->PopupMenuFontSize->actions().size(), 16);
        // Counting the saves around close shows that closing writes the window's section, template
        // tree width included, in a single save.
        const int saves = IniFile::saveCount();
        form->close();
        QVERIFY(!form->isVisible());
        // Its section is one write of the file.
        QCOMPARE(IniFile::saveCount() - saves, 1);
        QVERIFY(IniFile(CommonDefine::settingIniPath())
                    .valueExists(CommonDefine::Section::EvaluationWindow, "TreeViewTemplateWidht"));
        // Close only hides the composer; cleanup deletes it.
        QVERIFY(composers().contains(form)); // hidden, not freed
    }

    void everyInformationFieldSelectsAllOnCtrlClickAndCtrlASelectsTheFocusedText()
    {
        addListing();
        TFormEvaluation* form = open(winner);
        QVERIFY(form);
        QVERIFY(QTest::qWaitForWindowExposed(form));
        SelectionChecks::ctrlClickSelectsEach(
            {form->EditAid, form->EditTitle, form->EditBidId, form->EditBidName});
        SelectionChecks::selectAllActsOnTheFocusedText(form, form->ActionAllSelect, form->EditBidId,
                                                       form->MemoMessage);
    }

    void listingMarkedUnnecessaryIsRefused()
    {
        // A listing marked as needing no feedback opens no composer and raises one warning box
        // instead.
        addListing({{"EvaluationUnnecessary", "不要"}});
        QVERIFY(!open(winner));
        QCOMPARE(app->dialogs().requests().size(), 1);
        QCOMPARE(app->dialogs().requests().first().kind, Dialogs::Kind::Warning);
        QCOMPARE(app->dialogs().requests().first().caption, QString("警告"));
        QCOMPARE(app->dialogs().requests().first().text,
                 QString("要評価が不要になっています。\r\n評価投稿ウィンドウは表示できません。"));
    }

    void templateIsAppliedAsStored()
    {
        addListing();
        // Evaluation 1 selects the rating that index 1 shows, and the two true flags check their
        // boxes; FirstFlg is absent, so its box stays unchecked.
        FixtureDb::insert(db(), "T_EvaluationTemplate",
                          {{"SaveName", "お礼"},
                           {"Evaluation", 1},
                           {"Message", "%name%様\r\nありがとうございました"},
                           {"SortNumber", 0},
                           {"EvaluationFlg", true},
                           {"EndFlg", true}});
        TFormEvaluation* form = open();
        QVERIFY(form);
        // One stored template gives one menu entry and one child under the tree's single group.
        QCOMPARE(form->MainMenuTemplate->actions().size(), 1);
        QTreeWidgetItem* group = form->TreeViewTemplate->topLevelItem(0);
        QCOMPARE(group->text(0), QString("テンプレート"));
        QCOMPARE(group->child(0)->text(0), QString("お礼"));
        // Checked before the template is applied, it stays checked, which shows that the template
        // leaves plural update as it was.
        form->CheckBoxFlgPluralUpdate->setChecked(true);
        form->MainMenuTemplate->actions().first()->trigger();
        // The placeholder is kept as stored; nothing replaces the name at this point.
        QCOMPARE(MemoText::get(form->MemoMessage), QString("%name%様\r\nありがとうございました"));
        QCOMPARE(form->ComboBoxEvaluation->currentText(), QString("良い"));
        QVERIFY(form->CheckBoxFlgEvaluation->isChecked());
        QVERIFY(form->CheckBoxFlgEnd->isChecked());
        QVERIFY(!form->CheckBoxFlgFirst->isChecked());
        QVERIFY(form->CheckBoxFlgPluralUpdate->isChecked());
    }

    void postsTheFeedbackEndToEnd()
    {
        addListing();
        TFormEvaluation* form = open();
        QVERIFY(form);
        fill(form, 1, awkwardComment);
        form->CheckBoxFlgEvaluation->setChecked(true);
        // With the setting on and a rating that is not the best, both question boxes come up, in
        // the order checked below, and the post still goes on.
        navi->options.confirmationEvaluationTransmission = true;
        form->ActionMainTransmission->trigger();

        const QList<FeedbackSite::Hit> pages = feedback->hits(FeedbackSite::formPath);
        QCOMPARE(pages.size(), 1);
        // The host is edit12, taken from the item address on host 12, under the fake site's domain
        // and port.
        QCOMPARE(pages.first().host, "edit12.localhost:" + QByteArray::number(app->site().port()));
        // Built from winner and aid, with the doubled ampersands kept as they are.
        QCOMPARE(pages.first().query, QByteArray("t=buyer01&&aID=a100&&nr=1"));
        const QList<FeedbackSite::Hit> previews = feedback->hits(FeedbackSite::previewPath);
        QCOMPARE(previews.size(), 1);
        // Combo index 1 arrives as rating 2.
        QCOMPARE(previews.first().field("rating"), QString("2"));
        // The comment, with its line breaks, quotes and markup, arrives unchanged at both the
        // preview and the final submit.
        QCOMPARE(previews.first().field("comment"), awkwardComment);
        const QList<FeedbackSite::Hit> sends = feedback->hits(FeedbackSite::submitPath);
        QCOMPARE(sends.size(), 1);
        QCOMPARE(sends.first().field("comment"), awkwardComment);
        // The edit page is not requested in this post.
        QVERIFY(feedback->hits(FeedbackSite::editPath).isEmpty());

        // In the first box's text the line feed comes before the carriage return.
        QCOMPARE(app->dialogs().texts(), QStringList({"「良い」\n\r評価を送信しますか？",
                                                      EvaluationSend::notBestQuestion}));
        // Only this winner's transaction takes the flag, in the table and in the list.
        QCOMPARE(flag(winner, "EvaluationFlg"), QString("●"));
        QCOMPARE(flag(otherWinner, "EvaluationFlg"), QString());
        QCOMPARE(row(winner)->subItem(BidListColumns::EvaluationFlg), QString("●"));
        QCOMPARE(row(otherWinner)->subItem(BidListColumns::EvaluationFlg), QString());
        QCOMPARE(app->log().last(), QString("a100：時計の評価をしました"));
        // After a success the composer hides and drops its poster.
        QVERIFY(!form->isVisible());
        QVERIFY(!form->sending);
        QVERIFY(!form->writer);
    }

    void confirmationPageIsChecked_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<bool>("sent");
        // These rows mirror the matching confirms cases: only the lower-case confirmation page
        // lets the send go through.
        QTest::newRow("lower-case tags") << int(FeedbackSite::Confirmation::Lower) << true;
        QTest::newRow("marker on the last line")
            << int(FeedbackSite::Confirmation::MarkerLast) << false;
        QTest::newRow("another rating shown")
            << int(FeedbackSite::Confirmation::OtherRating) << false;
    }
    void confirmationPageIsChecked()
    {
        QFETCH(int, variant);
        QFETCH(bool, sent);
        feedback->setConfirmation(FeedbackSite::Confirmation(variant));
        addListing();
        // With the setting off no confirmation box comes up, but rating 1 still brings the
        // not-best question, so the failure box is looked for as the last request.
        navi->options.confirmationEvaluationTransmission = false;
        TFormEvaluation* form = open();
        QVERIFY(form);
        fill(form, 1, QStringLiteral("ありがとうございました"));
        form->CheckBoxFlgEvaluation->setChecked(true);
        app->dialogs().clear();
        form->ActionMainTransmission->trigger();
        // A refused confirmation sends nothing to the submit page and leaves the flag empty.
        QCOMPARE(feedback->hits(FeedbackSite::submitPath).size(), sent ? 1 : 0);
        QCOMPARE(flag(winner, "EvaluationFlg"), sent ? QString("●") : QString());
        QCOMPARE(form->isVisible(), !sent);
        if (sent)
            return;
        QCOMPARE(app->dialogs().requests().last().caption, QString("評価失敗"));
        QCOMPARE(app->dialogs().requests().last().text, FeedbackRating::changedSiteText);
        // A failed check leaves the stopped status text, and the typed comment survives for
        // another try.
        QCOMPARE(status(form), EvaluationSend::stopped);
        QVERIFY(inputEnabled(form));
        QVERIFY(!form->sending);
        QVERIFY(!form->writer);
        QCOMPARE(MemoText::get(form->MemoMessage), QString("ありがとうございました"));
    }

    void resultWithoutTheMarkerIsNotSuccess()
    {
        // The result page after the submit lacks its success marker.
        feedback->setResult(FeedbackSite::Result::NoMarker);
        addListing();
        navi->options.confirmationEvaluationTransmission = false;
        TFormEvaluation* form = open();
        // The best rating with the setting off means no question box at all, so an empty request
        // list also proves that no failure box was shown.
        fill(form, 0, QStringLiteral("ありがとうございました"));
        form->CheckBoxFlgEvaluation->setChecked(true);
        form->ActionMainTransmission->trigger();
        QVERIFY(app->dialogs().requests().isEmpty());
        // The submit itself was sent, yet with no marker on the result the flag stays empty and
        // the log has no success line.
        QCOMPARE(feedback->hits(FeedbackSite::submitPath).size(), 1);
        QCOMPARE(status(form), EvaluationSend::notSent);
        QVERIFY(form->isVisible());
        QVERIFY(inputEnabled(form));
        QCOMPARE(flag(winner, "EvaluationFlg"), QString());
        QVERIFY(!app->log().join('\n').contains("の評価をしました"));
    }

    void pagesAndFormsOffTheFeedbackHostEndThePost_data()
    {
        QTest::addColumn<bool>("redirect");
        QTest::addColumn<FeedbackSite::ForeignForm>("foreign");
        QTest::addColumn<int>("previews");
        QTest::newRow("form page redirects to another host")
            << true << FeedbackSite::ForeignForm::None << 0;
        QTest::newRow("form page's text area in a form for another host")
            << false << FeedbackSite::ForeignForm::AfterTheFeedbackForm << 0;
        // Here the text area's form still goes to the feedback host, so the preview is fetched
        // before the foreign form ahead of the send form stops the post.
        QTest::newRow("confirmation page's first send form for another host")
            << false << FeedbackSite::ForeignForm::BeforeTheSendForm << 1;
    }
    void pagesAndFormsOffTheFeedbackHostEndThePost()
    {
        QFETCH(bool, redirect);
        QFETCH(FeedbackSite::ForeignForm, foreign);
        QFETCH(int, previews);
        const QString otherHost = QStringLiteral("http://other.localhost:%1").arg(other->port());
        if (redirect)
            feedback->redirectFormTo(otherHost + QString::fromLatin1(FeedbackSite::formPath));
        feedback->setForeignForm(foreign, otherHost + "/steal");
        addListing();
        navi->options.confirmationEvaluationTransmission = false;
        TFormEvaluation* form = open();
        QVERIFY(form);
        fill(form, 0, awkwardComment);
        form->CheckBoxFlgEvaluation->setChecked(true);
        form->ActionMainTransmission->trigger();

        // The other host saw no request at all, neither the redirect target nor the foreign form's
        // action.
        QVERIFY(other->requests().isEmpty());
        QCOMPARE(feedback->hits(FeedbackSite::previewPath).size(), previews);
        QVERIFY(feedback->hits(FeedbackSite::submitPath).isEmpty());
        // The post failed, and the box says why; it was not stopped.
        QCOMPARE(app->dialogs().requests().size(), 1);
        QCOMPARE(app->dialogs().requests().first().caption, EvaluationSend::failureCaption);
        QCOMPARE(app->dialogs().requests().first().text, FeedbackRating::changedSiteText);
        QCOMPARE(status(form), EvaluationSend::notSent);
        QVERIFY(form->isVisible());
        QVERIFY(inputEnabled(form));
        QVERIFY(!form->writer);
        QCOMPARE(flag(winner, "EvaluationFlg"), QString());
        QCOMPARE(row(winner)->subItem(BidListColumns::EvaluationFlg), QString());
        QVERIFY(!app->log().join('\n').contains("の評価をしました"));
    }

    // A page of the post that cannot be had ends it as failed, never with the text of the
    // seller's own stop: the failure box says why, and nothing is sent.
    void pageThatCannotBeHadFailsThePostWithItsReason_data()
    {
        // The page that fails answers answer: an HTTP status, 0 for none (the connection closes)
        // or -1 for the page itself. host "refused": nobody listens on the feedback host; "slow":
        // the page comes after the bound of the wait for it. why: the failure box's text.
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("why");
        QTest::addColumn<int>("previews");
        const QByteArray form = FeedbackSite::formPath;
        // Each expected text is built with PageFailure from the status, whether an HTTP answer
        // came, and the network error name.
        QTest::newRow("form page answers 404")
            << form << 404 << "" << PageFailure::loadFailed(true, 404, {}) << 0;
        QTest::newRow("form page answers 500")
            << form << 500 << "" << PageFailure::loadFailed(true, 500, {}) << 0;
        QTest::newRow("form page's connection closed unanswered")
            << form << 0 << "" << PageFailure::loadFailed(false, 0, "net::ERR_EMPTY_RESPONSE") << 0;
        QTest::newRow("feedback host refuses the connection")
            << form << -1 << "refused"
            << PageFailure::loadFailed(false, 0, "net::ERR_CONNECTION_REFUSED") << 0;
        // notLoaded gets 500 because the slow row cuts the page wait to 500 ms while the form page
        // comes only after 5000 ms.
        QTest::newRow("form page not loaded in time")
            << form << -1 << "slow" << PageFailure::notLoaded(500) << 0;
        // The preview is requested once and fails, so one preview hit is expected.
        QTest::newRow("confirmation page answers 500")
            << FeedbackSite::previewPath << 500 << "" << PageFailure::loadFailed(true, 500, {})
            << 1;
    }
    void pageThatCannotBeHadFailsThePostWithItsReason()
    {
        QFETCH(QByteArray, path);
        QFETCH(int, answer);
        QFETCH(QString, host);
        QFETCH(QString, why);
        QFETCH(int, previews);
        // For the refused and slow rows answer is -1, so the page itself is served and only the
        // host or the delay fails.
        feedback->failPage(path, answer);
        if (host == "refused") {
            // The feedback hosts on a port that nobody listens on.
            QTcpServer closed;
            // Reserves a free local port and closes it at once, so the domain written next points
            // where nobody listens.
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            const quint16 port = closed.serverPort();
            closed.close();
            // Changing the site domain in the settings file moves the feedback host onto that
            // closed port.
            IniFile(CommonDefine::settingIniPath())
                .writeString("Site", "AuctionDomain", "localhost:" + QString::number(port));
        } else if (host == "slow") {
            // The form page waits 5000 ms while the poster's bound is cut to 500 ms.
            feedback->setFormDelay(5000);
            TFormEvaluationWrite::pageWaitLimitMs = 500;
        }
        addListing();
        navi->options.confirmationEvaluationTransmission = false;
        TFormEvaluation* form = open();
        QVERIFY(form);
        fill(form, 0, QStringLiteral("ありがとうございました"));
        form->CheckBoxFlgEvaluation->setChecked(true);
        form->ActionMainTransmission->trigger();

        QCOMPARE(feedback->hits(FeedbackSite::previewPath).size(), previews);
        QVERIFY(feedback->hits(FeedbackSite::submitPath).isEmpty());
        QCOMPARE(app->dialogs().requests().size(), 1);
        const Dialogs::Request box = app->dialogs().requests().first();
        // Every such failure is an error box with the common failure caption and its own reason.
        QCOMPARE(box.kind, Dialogs::Kind::Error);
        QCOMPARE(box.caption, EvaluationSend::failureCaption);
        QCOMPARE(box.text, why);
        QCOMPARE(status(form), EvaluationSend::notSent);
        // The failure leaves the composer open and at rest, ready for a retry.
        QVERIFY(form->isVisible());
        QVERIFY(inputEnabled(form));
        QVERIFY(!form->sending);
        QVERIFY(!form->writer);
        QCOMPARE(flag(winner, "EvaluationFlg"), QString());
        QVERIFY(!app->log().join('\n').contains("の評価をしました"));

        // Once the page can be had again, the same feedback goes through.
        feedback->failPage(path, -1);
        feedback->setFormDelay(0);
        TFormEvaluationWrite::pageWaitLimitMs = 10000;
        IniFile(CommonDefine::settingIniPath())
            .writeString("Site", "AuctionDomain",
                         "localhost:" + QString::number(app->site().port()));
        // The same composer, with its comment kept, now posts, so the failure left nothing behind
        // that blocks a retry.
        form->ActionMainTransmission->trigger();
        QCOMPARE(feedback->hits(FeedbackSite::submitPath).size(), 1);
        QCOMPARE(flag(winner, "EvaluationFlg"), QString("●"));
    }

    void inputAndAccountRefusals_data()
    {
        QTest::addColumn<int>("rating");
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QString>("statusPage");
        QTest::addColumn<QString>("expected");
        const QString good = SitePages::statusPage(seller);
        // Each row fails one check before any feedback page is fetched: no rating, an empty
        // comment, a status page with no login or with another account's login, or a password
        // reconfirmation.
        QTest::newRow("no rating") << -1 << "ok" << good << EvaluationSend::noRating;
        QTest::newRow("no comment") << 0 << "" << good << EvaluationSend::noComment;
        QTest::newRow("not logged in")
            << 0 << "ok" << SitePages::statusPage("") << EvaluationSend::notLoggedIn;
        QTest::newRow("another account")
            << 0 << "ok" << SitePages::statusPage("someone") << EvaluationSend::otherAccount;
        // This row's page holds both the good status and a reconfirmation page naming the seller,
        // so the status quotes the seller id.
        QTest::newRow("password asked again")
            << 0 << "ok" << good + SitePages::reconfirmationPage(seller)
            << seller + "：再パスワード要求がありました。";
    }
    void inputAndAccountRefusals()
    {
        QFETCH(int, rating);
        QFETCH(QString, comment);
        QFETCH(QString, statusPage);
        QFETCH(QString, expected);
        addListing();
        TFormEvaluation* form = open();
        // Replaces the account status page with the row's page before the send checks it.
        app->site().setRoute("GET", "/jp/show/mystatus", SitePages::page(statusPage));
        fill(form, rating, comment);
        form->ActionMainTransmission->trigger();
        QCOMPARE(status(form), expected);
        QVERIFY(feedback->hits().isEmpty());
        // These refusals go to the status panel only; no box is raised.
        QVERIFY(app->dialogs().requests().isEmpty());
        QVERIFY(inputEnabled(form));
        QVERIFY(!form->sending);
    }

    // The account id that the site's reconfirmation page names is shown as its characters.
    void siteAccountIdInTheRefusalShowsAsText()
    {
        addListing();
        TFormEvaluation* form = open();
        // Markup with a tab and a colour attribute, which would be drawn red if the status label
        // read it as rich text.
        const QString accountId = QStringLiteral("<font\tcolor=#ff0000>MMMMMMMM</font>");
        app->site().setRoute("GET", "/jp/show/mystatus",
                             SitePages::page(SitePages::statusPage(seller) +
                                             SitePages::reconfirmationPage(accountId)));
        fill(form, 0, QStringLiteral("ok"));
        form->ActionMainTransmission->trigger();
        QCOMPARE(status(form), accountId + "：再パスワード要求がありました。");
        // It is not drawn bright red, so the font tag was shown as text and not applied.
        QVERIFY(!DrawnColours::drawsBrightRed(form->statusPanels[0]));
        QVERIFY(feedback->hits().isEmpty());
    }

    void addressWithoutAHostNumberIsNotOpened()
    {
        addListing();
        // Every row gets an address with no page host number, and the search reloads the list so
        // that the composer takes it.
        Sql::exec(db(), "UPDATE T_BidData SET Url='http://auctions.example/jp/a100'");
        navi->listingTab().ToolButtonBidSearchSearchClick();
        navi->options.confirmationEvaluationTransmission = false;
        TFormEvaluation* form = open();
        fill(form, 0, QStringLiteral("ok"));
        form->ActionMainTransmission->trigger();
        // The address has no host number, so no feedback address is built, no page is requested
        // and the changed-site failure box comes up.
        QVERIFY(feedback->hits().isEmpty());
        QCOMPARE(app->dialogs().requests().size(), 1);
        QCOMPARE(app->dialogs().requests().first().caption, QString("評価失敗"));
        QCOMPARE(app->dialogs().requests().first().text, FeedbackRating::changedSiteText);
        QCOMPARE(status(form), EvaluationSend::notSent);
        QVERIFY(inputEnabled(form));
    }

    void refusedWhileADownloadOrAMessagePostRuns_data()
    {
        QTest::addColumn<bool>("download");
        QTest::newRow("detailed download") << true;
        QTest::newRow("message post") << false;
    }
    void refusedWhileADownloadOrAMessagePostRuns()
    {
        QFETCH(bool, download);
        addListing();
        TFormEvaluation* form = open();
        fill(form, 0, QStringLiteral("ok"));
        GateThread* thread = nullptr;
        // Starts a download through GateThread, which keeps running until the test releases its
        // gate, or marks a message post as running.
        if (download)
            QVERIFY(navi->downloadControl().startDownload(
                4, [&] { return thread = new GateThread(navi); }, QStringLiteral("detailed")));
        else
            navi->session.beginMessagePost();
        // Confirms that the busy state is really on before the send is tried.
        QVERIFY(download ? !navi->session.messagePostAllowed() || navi->downloadKind == 4
                         : navi->postingMessage);
        form->ActionMainTransmission->trigger();
        // The busy refusal comes before any page, so the feedback site saw nothing.
        QCOMPARE(status(form), EvaluationSend::busy);
        QVERIFY(feedback->hits().isEmpty());
        if (download) {
            thread->gate.release();
            // Releasing the gate ends the download; QTRY_COMPARE spins the event loop until the
            // download kind is back to 0.
            QTRY_COMPARE(navi->downloadKind, 0);
        } else {
            navi->session.endMessagePost();
        }
        // Idle again: the same send goes through.
        navi->options.confirmationEvaluationTransmission = false;
        form->ActionMainTransmission->trigger();
        QCOMPARE(feedback->hits(FeedbackSite::submitPath).size(), 1);
    }

    // What starts while a question box is up refuses the send after it, as before the boxes.
    void refusedWhenADownloadOrAPostStartsUnderTheQuestion_data()
    {
        QTest::addColumn<bool>("download");
        QTest::addColumn<int>("rating");
        QTest::addColumn<bool>("setting");
        QTest::addColumn<int>("underBox");
        // underBox is which box, counted from 0, is up when the busy state starts. Rating 0 with
        // the setting gives one box, rating 3 without it gives only the not-best box, and both
        // together give two.
        QTest::newRow("download under the confirmation") << true << 0 << true << 0;
        QTest::newRow("post under the confirmation") << false << 0 << true << 0;
        QTest::newRow("download under the not-best question") << true << 3 << false << 0;
        QTest::newRow("post under the second of both boxes") << false << 3 << true << 1;
    }
    void refusedWhenADownloadOrAPostStartsUnderTheQuestion()
    {
        QFETCH(bool, download);
        QFETCH(int, rating);
        QFETCH(bool, setting);
        QFETCH(int, underBox);
        addListing();
        navi->options.confirmationEvaluationTransmission = setting;
        TFormEvaluation* form = open();
        fill(form, rating, QStringLiteral("ok"));
        form->CheckBoxFlgEvaluation->setChecked(true);
        GateThread* thread = nullptr;
        // The callback runs while each question box is asked and starts the busy state only under
        // the chosen box.
        app->dialogs().whileAsking([&](const Dialogs::Request&) {
            // requests() already holds the box being asked, so a size of underBox + 1 means that
            // box is the one up now.
            if (app->dialogs().requests().size() != underBox + 1)
                return;
            if (download)
                QVERIFY(navi->downloadControl().startDownload(
                    2, [&] { return thread = new GateThread(navi); }, QStringLiteral("board")));
            else
                navi->session.beginMessagePost();
        });
        form->ActionMainTransmission->trigger();
        // Cleared so that the retry below starts nothing.
        app->dialogs().whileAsking(nullptr);
        // Every box is still asked, for example two for rating 3 with the setting on; the busy
        // check after the last box refuses the send.
        QCOMPARE(app->dialogs().requests().size(), (setting ? 1 : 0) + (rating != 0 ? 1 : 0));
        QCOMPARE(status(form), EvaluationSend::busy);
        QVERIFY(feedback->hits().isEmpty());
        QVERIFY(inputEnabled(form));
        // Refused after the boxes, the form is back at rest with no poster left.
        QVERIFY(!form->sending);
        QVERIFY(!form->writer);
        QCOMPARE(flag(winner, "EvaluationFlg"), QString());
        QVERIFY(!app->log().join('\n').contains("の評価をしました"));

        if (download) {
            QVERIFY(thread);
            // thread was set by the factory when the download started under the box.
            thread->gate.release();
            QTRY_COMPARE(navi->downloadKind, 0);
        } else {
            navi->session.endMessagePost();
        }
        // Idle again: the same send goes through.
        form->ActionMainTransmission->trigger();
        QCOMPARE(feedback->hits(FeedbackSite::submitPath).size(), 1);
        QCOMPARE(flag(winner, "EvaluationFlg"), QString("●"));
    }

    void confirmationBoxes_data()
    {
        QTest::addColumn<int>("rating");
        QTest::addColumn<bool>("setting");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<bool>("cancelLast");
        QTest::newRow("best, setting off: no box") << 0 << false << QStringList() << false;
        QTest::newRow("best, setting on")
            << 0 << true << QStringList{"「非常に良い」\n\r評価を送信しますか？"} << false;
        QTest::newRow("bad, setting off: the second box only")
            << 3 << false << QStringList{EvaluationSend::notBestQuestion} << false;
        QTest::newRow("bad, setting on: both, in order")
            << 3 << true
            << QStringList{"「悪い」\n\r評価を送信しますか？", EvaluationSend::notBestQuestion}
            << false;
        // A cancel on the second box still stops the post before any page is fetched.
        QTest::newRow("bad, cancel on the second")
            << 3 << true
            << QStringList{"「悪い」\n\r評価を送信しますか？", EvaluationSend::notBestQuestion}
            << true;
        // A cancel on the first box means the not-best question is never asked.
        QTest::newRow("cancel on the first")
            << 3 << true << QStringList{"「悪い」\n\r評価を送信しますか？"} << true;
    }
    void confirmationBoxes()
    {
        QFETCH(int, rating);
        QFETCH(bool, setting);
        QFETCH(QStringList, asked);
        QFETCH(bool, cancelLast);
        addListing();
        navi->options.confirmationEvaluationTransmission = setting;
        TFormEvaluation* form = open();
        fill(form, rating, QStringLiteral("ok"));
        // Queues one answer for each expected box: Ok for each, except Cancel for the last when
        // cancelLast is set.
        for (int i = 0; i < asked.size(); ++i)
            app->dialogs().queue(cancelLast && i == asked.size() - 1 ? Dialogs::Answer::Cancel
                                                                     : Dialogs::Answer::Ok);
        form->ActionMainTransmission->trigger();
        QCOMPARE(app->dialogs().texts(), asked);
        // Every question box carries the same confirmation caption.
        for (const Dialogs::Request& request : app->dialogs().requests())
            QCOMPARE(request.caption, QString("確認"));
        // A cancelled send fetches no page at all and leaves the status empty and the form at
        // rest.
        QCOMPARE(feedback->hits(FeedbackSite::submitPath).size(), cancelLast ? 0 : 1);
        if (cancelLast) {
            QVERIFY(feedback->hits().isEmpty());
            QVERIFY(inputEnabled(form));
            QVERIFY(status(form).isEmpty());
        }
    }

    void stopBeforeTheCheckSendsNothing()
    {
        addListing();
        navi->options.confirmationEvaluationTransmission = false;
        // The form page is held back 300 ms, which gives the stop a window while the poster waits
        // for it.
        feedback->setFormDelay(300);
        TFormEvaluation* form = open();
        fill(form, 0, QStringLiteral("ok"));
        form->CheckBoxFlgEvaluation->setChecked(true);
        // Once the form page has been requested, the stop command is triggered from the timer,
        // inside the post's own wait.
        whenReady(
            form, [&] { return !feedback->hits(FeedbackSite::formPath).isEmpty(); },
            [form] { form->ActionMainTransmissionStop->trigger(); });
        form->ActionMainTransmission->trigger();
        // Only the stop question is asked; the preview and the submit are never reached and the
        // status reads stopped.
        QCOMPARE(app->dialogs().texts(), QStringList{EvaluationSend::stopQuestion});
        QVERIFY(feedback->hits(FeedbackSite::previewPath).isEmpty());
        QVERIFY(feedback->hits(FeedbackSite::submitPath).isEmpty());
        QCOMPARE(status(form), EvaluationSend::stopped);
        QVERIFY(inputEnabled(form));
        // The stop drops the poster and leaves the flag unset.
        QVERIFY(!form->writer);
        QCOMPARE(flag(winner, "EvaluationFlg"), QString());
    }

    void closingMidPostStillLogsTheSuccess()
    {
        addListing();
        navi->options.confirmationEvaluationTransmission = false;
        feedback->setFormDelay(300);
        TFormEvaluation* form = open();
        fill(form, 0, QStringLiteral("ok"));
        // The end flag is checked, so a success must also set EndFlg in the table.
        form->CheckBoxFlgEnd->setChecked(true);
        // Records the state at the moment of closing, while the post is still in progress.
        bool hiddenMidPost = false;
        whenReady(
            form, [&] { return !feedback->hits(FeedbackSite::formPath).isEmpty(); },
            [&, form] {
                // Closing mid-post asks the close question and hides the form while sending stays
                // true.
                form->close();
                hiddenMidPost = !form->isVisible() && form->sending;
            });
        form->ActionMainTransmission->trigger();
        QVERIFY(hiddenMidPost);
        QCOMPARE(app->dialogs().texts(), QStringList{EvaluationSend::closeQuestion});
        // The hidden composer finishes the post: the submit is sent, the success is logged and the
        // end flag is stored.
        QCOMPARE(feedback->hits(FeedbackSite::submitPath).size(), 1);
        QCOMPARE(app->log().last(), QString("a100：時計の評価をしました"));
        QCOMPARE(flag(winner, "EndFlg"), QString("●"));
        QVERIFY(!form->isVisible());
    }
};

// QTEST_MAIN creates the application and runs each private slot, with init before it and cleanup
// after it.
QTEST_MAIN(TestFeedback)
#include "test_feedback.moc"
