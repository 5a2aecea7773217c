// Selecting, double-clicking and pressing Enter in the listing list: the price total, the delayed
// fill of the panels, the message commands' state, the flag toggle and the chosen operations.
#include "support/FixtureDb.h"
#include "support/MainWindowFixture.h"
#include "support/NaviBoardSite.h"

#include "app/UnitNavi.h"
#include "platform/Database.h"
#include "platform/Sql.h"
#include "site/DownloadControl.h"
#include "site/LoginControl.h"
#include "views/BidListColumns.h"
#include "views/BidListView.h"
#include "views/BidSearchPanel.h"
#include "views/ListingTab.h"
#include "views/NaviActionState.h"
#include "views/NaviListItem.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

using Flags = QMap<QString, bool>;

namespace {

const QString seller = QStringLiteral("seller01");

} // namespace

class TestSelection : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindowFixture> app;
    TFormNavi* navi = nullptr;

    // Finds the listing row by its Aid cell with a linear scan over the top-level items. It
    // returns a null row when nothing matches, for example after a search has filtered that
    // listing out.
    BidRow row(const QString& aid) const
    {
        for (int i = 0; i < navi->ListViewBid->topLevelItemCount(); ++i)
            if (navi->ListViewBid->bidItem(i)->subItem(BidListColumns::Aid) == aid)
                return navi->ListViewBid->bidItem(i);
        return nullptr;
    }
    // The third status panel carries the selection's price total as text, in the form
    // "合計価格：<sum>".
    QString total() const { return navi->statusPanels[2]->text(); }
    // Double-clicks the first selected row in the header column, the pointer placed there.
    void doubleClickAt(int x)
    {
        const BidRow first = navi->ListViewBid->selectedItems().first();
        const QRect rect = navi->ListViewBid->visualItemRect(first);
        const QPoint at(x, rect.center().y());
        // The real cursor is moved as well, so the global pointer position agrees with the point
        // given to the synthetic double click.
        QCursor::setPos(navi->ListViewBid->viewport()->mapToGlobal(at));
        QTest::mouseDClick(navi->ListViewBid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    // Maps the logical sub-item to its view column and returns that section's midpoint in viewport
    // coordinates. For example, a section starting at 80 with init's width of 40 gives 80 + 40 / 2
    // = 100.
    int columnCentre(int subItem) const
    {
        QHeaderView* header = navi->ListViewBid->header();
        const int column = BidListColumns::column(subItem);
        return header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
    }

private slots:
    // Each test function gets a fresh window. Its list holds four listings of one seller with
    // prices 1000 (a1), 2500 (a2), empty (a3) and 3000000000 (a4).
    void init()
    {
        app = std::make_unique<MainWindowFixture>();
        app->serveBoards(seller);
        {
            // The braces release the fixture's connection before app->start() builds the window
            // that reads these rows.
            Database::ScopedConnection db;
            // The index values run opposite to the aid order, so the tests look rows up by Aid
            // through row() rather than by position.
            FixtureDb::addListing(db.db(), {.aid = "a1",
                                            .bidId = "b1",
                                            .loginId = seller,
                                            .title = "時計",
                                            .price = "1000",
                                            .index = 4});
            FixtureDb::addListing(
                db.db(),
                {.aid = "a2", .bidId = "b2", .loginId = seller, .price = "2500", .index = 3});
            FixtureDb::addListing(
                db.db(), {.aid = "a3", .bidId = "b3", .loginId = seller, .price = "", .index = 2});
            FixtureDb::addListing(
                db.db(),
                {.aid = "a4", .bidId = "b4", .loginId = seller, .price = "3000000000", .index = 1});
            FixtureDb::addMessage(
                db.db(),
                {.aid = "a1", .bidId = "b1", .number = 1, .loginId = seller, .subject = "最初"});
            // a1 gets two messages, the second with received set to false. The message list of a1
            // therefore holds one message of each kind for the command tests.
            FixtureDb::addMessage(
                db.db(),
                {.aid = "a1", .bidId = "b1", .number = 2, .received = false, .loginId = seller});
            // The bidder b1 supplies the name and mail that the detail fill shows for a1.
            FixtureDb::addBidder(db.db(), {.id = "b1", .name = "山田", .mail = "y@example.jp"});
        }
        navi = app->start();
        navi->loginControl().updateLoginId();
        QCOMPARE(navi->loginId, seller);
        // The search handler is called directly to fill the list; all four listings match an empty
        // search.
        navi->listingTab().ToolButtonBidSearchSearchClick();
        QCOMPARE(navi->ListViewBid->topLevelItemCount(), 4);
        // The message panel is shown because the command state depends on it; with the panel
        // hidden, the message menu is disabled (see the "listing, panel hidden" row).
        navi->PanelBidNavi->show();
        // The wide window and 40-pixel columns keep every column inside the viewport, which
        // doubleClick checks before it clicks.
        navi->resize(1400, 700);
        for (int c = 0; c < navi->ListViewBid->columnCount(); ++c)
            navi->ListViewBid->setColumnWidth(c, 40);
    }
    // Destroying the fixture here means the next init builds a new window and does not reuse this
    // one.
    void cleanup() { app.reset(); }

    // Traced sums: a1 + a2 = 1000 + 2500 = 3500. The empty a3 adds 0. a4 brings it to 3000003500,
    // which no 32-bit int can hold.
    void totalFollowsTheSelection()
    {
        row("a1")->setSelected(true);
        row("a2")->setSelected(true);
        QCOMPARE(total(), QString("合計価格：3500"));
        // An empty price counts 0.
        row("a3")->setSelected(true);
        QCOMPARE(total(), QString("合計価格：3500"));
        // Beyond 32 bits.
        row("a4")->setSelected(true);
        QCOMPARE(total(), QString("合計価格：3000003500"));
        // The tab keeps the sum as a 64-bit number next to the status text, and the two must
        // agree.
        QCOMPARE(navi->listingTab().selectedPriceTotal, Q_INT64_C(3000003500));
        row("a4")->setSelected(false);
        row("a1")->setSelected(false);
        row("a2")->setSelected(false);
        QCOMPARE(total(), QString("合計価格：0"));

        row("a2")->setSelected(true);
        // The search rebuilds the rows, so a2's earlier selection does not survive. Selecting a1
        // afterwards gives 1000, not 3500.
        navi->listingTab().ToolButtonBidSearchSearchClick();
        row("a1")->setSelected(true);
        QCOMPARE(total(), QString("合計価格：1000"));

        // A price cell written after the query counts its new text; a non-number counts 0.
        row("a2")->setText(BidListColumns::column(BidListColumns::Price), "4000");
        row("a2")->setSelected(true);
        QCOMPARE(total(), QString("合計価格：5000"));
        // Traced: a1 1000 + a2 "4千" as 0 + a3 empty as 0 = 1000.
        row("a2")->setText(BidListColumns::column(BidListColumns::Price), "4千");
        row("a3")->setSelected(true);
        QCOMPARE(total(), QString("合計価格：1000"));
    }

    // A search refills the list and leaves no row selected: the total says so, as when the rows
    // are deselected one by one.
    void totalFollowsASearchThatLeavesNoRowSelected_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("rows");
        // An empty title matches all four listings, "時計" matches only a1, and a title found
        // nowhere leaves the list empty.
        QTest::newRow("every row again") << "" << 4;
        QTest::newRow("one row") << "時計" << 1;
        QTest::newRow("no row") << "見つからない" << 0;
    }
    void totalFollowsASearchThatLeavesNoRowSelected()
    {
        QFETCH(QString, title);
        QFETCH(int, rows);
        // The window is shown and exposed so the search runs through a real click on the search
        // button, unlike the direct handler call in init.
        navi->show();
        QVERIFY(QTest::qWaitForWindowExposed(navi));
        row("a1")->setSelected(true);
        row("a2")->setSelected(true);
        QCOMPARE(total(), QString("合計価格：3500"));

        navi->PanelBidSearch->EditBidSearchTitle->setText(title);
        QTest::mouseClick(navi->PanelBidSearch->ToolButtonBidSearchSearch, Qt::LeftButton);
        QCOMPARE(navi->ListViewBid->topLevelItemCount(), rows);
        QVERIFY(navi->ListViewBid->selectedItems().isEmpty());
        QCOMPARE(total(), QString("合計価格：0"));
        QCOMPARE(navi->listingTab().selectedPriceTotal, Q_INT64_C(0));

        // The total goes on following the selection in the new rows.
        if (const BidRow first = navi->ListViewBid->topLevelItem(0)) {
            first->setSelected(true);
            QCOMPARE(total(), QStringLiteral("合計価格：") + first->subItem(BidListColumns::Price));
        }
    }

    // The panels fill after a delay driven by TimerListViewBid. Stepping quickly through rows must
    // fill them only for the row where the selection comes to rest.
    void restingSelectionFillsThePanelsOnce()
    {
        navi->ListViewBid->setFocus();
        navi->ListViewBid->setCurrentItem(navi->ListViewBid->topLevelItem(0));
        const QString firstAid =
            navi->ListViewBid->topLevelItem(0)->text(BidListColumns::column(BidListColumns::Aid));
        QTRY_COMPARE(navi->EditBidAid->text(), firstAid);
        // The spies start only after the fill for row 0 has finished, so they count just the fills
        // that follow the key presses.
        QSignalSpy aidShown(navi->EditBidAid, &QLineEdit::textChanged);
        QSignalSpy bidderShown(navi->EditBidId, &QLineEdit::textChanged);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(navi->ListViewBid, Qt::Key_Down);
        QCOMPARE(navi->ListViewBid->currentItem(), navi->ListViewBid->topLevelItem(3));
        const QString lastAid =
            navi->ListViewBid->topLevelItem(3)->text(BidListColumns::column(BidListColumns::Aid));
        QTRY_COMPARE(navi->EditBidAid->text(), lastAid);
        QVERIFY(!navi->listingTab().TimerListViewBid->isActive());
        // Three moves but one change to each edit: the rows passed over on the way were never
        // shown.
        QCOMPARE(aidShown.count(), 1);
        QCOMPARE(bidderShown.count(), 1);
    }

    void detailFillShowsTheTransaction()
    {
        row("a1")->setSelected(true);
        navi->ListViewBid->setCurrentItem(row("a1"));
        QTRY_COMPARE(navi->EditBidAid->text(), QString("a1"));
        QCOMPARE(navi->listingTab().currentBidItem, row("a1"));
        QCOMPARE(navi->EditBidTitle->text(), QString("時計"));
        QCOMPARE(navi->EditBidNaviBidId->text(), QString("b1"));
        QCOMPARE(navi->EditBidId->text(), QString("b1"));
        QCOMPARE(navi->EditBidName->text(), QString("山田"));
        QCOMPARE(navi->EditBidMail->text(), QString("y@example.jp"));
        // Both of a1's messages are listed after the fill, and exactly one of them is chosen.
        QCOMPARE(navi->ListViewBidNavi->topLevelItemCount(), 2);
        QCOMPARE(navi->ListViewBidNavi->selectedItems().size(), 1);
        QVERIFY(!navi->EditBidNaviSubject->text().isEmpty());

        // A new query stops the fill under way and forgets its row.
        navi->ListViewBid->setCurrentItem(row("a2"));
        QVERIFY(navi->listingTab().TimerListViewBid->isActive());
        navi->listingTab().ToolButtonBidSearchSearchClick();
        QVERIFY(!navi->listingTab().TimerListViewBid->isActive());
        QVERIFY(!navi->listingTab().currentBidItem);
        for (QLineEdit* edit : {navi->EditBidAid, navi->EditBidTitle, navi->EditBidNaviBidId,
                                navi->EditBidNaviSubject, navi->EditBidId})
            QVERIFY(edit->text().isEmpty());
        QCOMPARE(navi->ListViewBidNavi->topLevelItemCount(), 0);
    }

    // For each of a1's two messages, the received one enables extraction of bid info and shows the
    // reply popup entry. The unreceived one shows the make entry instead. The message menu stays
    // enabled in both cases.
    void listingTabMessageCommandsFollowTheChosenMessage()
    {
        QAction* extract = navi->action("ActionGetBidInfo");
        row("a1")->setSelected(true);
        navi->ListViewBid->setCurrentItem(row("a1"));
        QTRY_COMPARE(navi->ListViewBidNavi->topLevelItemCount(), 2);
        for (int i = 0; i < 2; ++i) {
            QTreeWidgetItem* item = navi->ListViewBidNavi->topLevelItem(i);
            navi->ListViewBidNavi->setCurrentItem(item);
            const bool received = NaviListItem::of(item)->isReceived();
            QCOMPARE(extract->isEnabled(), received);
            QCOMPARE(navi->PopupMenuNaviListReply->isVisible(), received);
            QCOMPARE(navi->PopupMenuNaviListMake->isVisible(), !received);
            QVERIFY(navi->MainMenuNavi->isEnabled());
        }
    }

    // The columns are passed to decideNaviActions in this order: tab, folder id, kind, panel
    // shown, selected count and picture. The expected maps are compared as whole QMaps, so the
    // decision must produce exactly these keys, no more and no fewer.
    void naviActionsDecision_data()
    {
        QTest::addColumn<bool>("naviTab");
        QTest::addColumn<QString>("folderId");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("panel");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("picture");
        QTest::addColumn<Flags>("enabled");
        QTest::addColumn<Flags>("visible");
        // On the listing tab these values hold whatever the panel or selection state; the find
        // button is always off there.
        const Flags listingAlways{{"ActionShowSelectAuctionIdNaviList", true},
                                  {"ActionShowSelectBidIdList", true},
                                  {"ActionNaviMake", true},
                                  {"ToolButtonBidSearch", true},
                                  {"ToolButtonNaviFind", false}};
        // menu drives MainMenuNavi, open drives the open and print actions, and reply drives the
        // reply, seal and bid-info actions.
        auto listing = [&](bool menu, bool open, bool reply) {
            Flags flags = listingAlways;
            flags["MainMenuNavi"] = menu;
            for (const char* name : {"ActionNaviOpenMessage", "ActionPrintNaviMessage",
                                     "ActionPrintPreviewNaviMessage"})
                flags[name] = open;
            for (const char* name : {"ActionNaviReply", "ActionNaviUnsealing",
                                     "ActionNaviUnunsealing", "ActionGetBidInfo"})
                flags[name] = reply;
            return flags;
        };
        auto replyItems = [](bool reply) {
            return Flags{{"PopupMenuNaviListReply", reply}, {"PopupMenuNaviListMake", !reply}};
        };
        // The panel is hidden here, so everything is off even though one message is selected. With
        // nothing chosen (0 selected, picture -1), only the menu is enabled.
        QTest::newRow("listing, panel hidden") << false << "" << -1 << false << 1 << 0
                                               << listing(false, false, false) << replyItems(false);
        QTest::newRow("listing, nothing chosen")
            << false << "" << -1 << true << 0 << -1 << listing(true, false, false)
            << replyItems(false);
        QTest::newRow("listing, unread received")
            << false << "" << -1 << true << 1 << 0 << listing(true, true, true) << replyItems(true);
        QTest::newRow("listing, read received")
            << false << "" << -1 << true << 1 << 1 << listing(true, true, true) << replyItems(true);
        // Picture 3 (sent) enables only opening and printing and shows the make entry. Pictures 0
        // and 1 (the received rows) enable all three groups.
        QTest::newRow("listing, sent: open and print only")
            << false << "" << -1 << true << 1 << 3 << listing(true, true, false)
            << replyItems(false);

        // A nullopt received leaves the reply-group keys out of the map entirely, and a nullopt
        // newFolder leaves out the new-folder entry. A root folder disables deleting and renaming.
        auto naviTab = [](std::optional<bool> received, bool root, std::optional<bool> newFolder) {
            Flags flags{{"ActionNaviMake", false},
                        {"MainMenuNavi", true},
                        {"ActionShowSelectAuctionIdNaviList", true},
                        {"ActionNaviOpenMessage", true},
                        {"ActionPrintNaviMessage", true},
                        {"ActionPrintPreviewNaviMessage", true},
                        {"ActionTreeNaviDeleteFolder", !root},
                        {"ActionTreeNaviReNameFolder", !root}};
            if (received)
                for (const char* name :
                     {"ActionNaviReply", "ActionNaviUnsealing", "ActionNaviUnunsealing",
                      "ActionGetBidInfo", "ActionShowSelectBidIdList"})
                    flags[name] = *received;
            if (newFolder)
                flags["PopupMenuTreeNaviNewFolder"] = *newFolder;
            return flags;
        };
        // The root folder ids here have three characters, so "000" and "003" give a tree that is
        // not editable. "001123", with six characters, gives an editable one.
        QTest::newRow("message tab, received root")
            << true << "000" << 0 << false << 0 << -1 << naviTab(true, true, true)
            << Flags{{"PopupMenuNaviListReply", true}, {"PopupMenuNaviListMake", false}};
        QTest::newRow("message tab, sent folder")
            << true << "001123" << 1 << true << 1 << 0 << naviTab(false, false, std::nullopt)
            << Flags{{"PopupMenuNaviListReply", false}, {"PopupMenuNaviListMake", false}};
        // Kind 10 on a root folder yields no reply-group keys and an empty visible map.
        QTest::newRow("message tab, other root")
            << true << "003" << 10 << false << 0 << -1 << naviTab(std::nullopt, true, std::nullopt)
            << Flags{};
    }
    void naviActionsDecision()
    {
        QFETCH(bool, naviTab);
        QFETCH(QString, folderId);
        QFETCH(int, kind);
        QFETCH(bool, panel);
        QFETCH(int, selected);
        QFETCH(int, picture);
        QFETCH(Flags, enabled);
        QFETCH(Flags, visible);
        const NaviActionState state =
            decideNaviActions({naviTab, folderId, kind, panel, selected, picture});
        QCOMPARE(state.enabled, enabled);
        QCOMPARE(state.visible, visible);
        // treeEditable is decided only on the message tab and is left empty on the listing tab.
        QCOMPARE(state.treeEditable.has_value(), naviTab);
        if (naviTab)
            QCOMPARE(*state.treeEditable, folderId.size() != 3);
    }

    void doubleClick_data()
    {
        QTest::addColumn<bool>("flagOption");
        QTest::addColumn<int>("subItem"); // -2: right of the last column
        QTest::addColumn<QString>("receiptBefore");
        QTest::addColumn<QString>("receiptAfter");
        QTest::addColumn<bool>("operationRuns");
        // With the option on, a double click in the receipt-flag column toggles the flag on every
        // selected row: an empty flag becomes "●" and any other value is cleared. In the URL
        // column, with the option off, or to the right of the columns, the bid-list operation runs
        // instead and the flags stay unchanged.
        QTest::newRow("shipping, empty: set") << true << int(BidListColumns::ReceiptFlg) << ""
                                              << "●" << false;
        QTest::newRow("shipping, set: cleared") << true << int(BidListColumns::ReceiptFlg) << "済"
                                                << "" << false;
        QTest::newRow("URL column") << true << int(BidListColumns::Url) << ""
                                    << "" << true;
        QTest::newRow("option off") << false << int(BidListColumns::ReceiptFlg) << ""
                                    << "" << true;
        QTest::newRow("right of the last column") << true << -2 << ""
                                                  << "" << true;
    }
    void doubleClick()
    {
        QFETCH(bool, flagOption);
        QFETCH(int, subItem);
        QFETCH(QString, receiptBefore);
        QFETCH(QString, receiptAfter);
        QFETCH(bool, operationRuns);
        navi->options.bidDblClickFlgChange = flagOption;
        // Operation 1 makes the double click start the message-board download, which the boards
        // served below answer.
        navi->options.operationBidListDblClick = 1;
        app->boards().addBoard("a1", "b1", {});
        app->boards().addBoard("a2", "b2", {});
        // Every listing's ReceiptFlg is written in the database, and the search that follows loads
        // the new value into the rows.
        Sql::exec(navi->connection, "UPDATE T_BidData SET ReceiptFlg=:R", {{":R", receiptBefore}});
        navi->listingTab().ToolButtonBidSearchSearchClick();
        // The widths are set again after the new search so that every column still fits in the
        // viewport.
        for (int c = 0; c < navi->ListViewBid->columnCount(); ++c)
            navi->ListViewBid->setColumnWidth(c, 40);
        row("a1")->setSelected(true);
        row("a2")->setSelected(true);
        const int x =
            subItem == -2 ? navi->ListViewBid->header()->length() + 20 : columnCentre(subItem);
        QVERIFY(x < navi->ListViewBid->viewport()->width());
        doubleClickAt(x);
        if (operationRuns) {
            // The wait ends only when a2's board has been requested and downloadKind is back at 0.
            QTRY_VERIFY(app->boards().wasRequested(NaviBoardSite::boardTarget("a2", "b2")));
            QTRY_COMPARE(navi->downloadKind, 0);
        } else {
            QVERIFY(!app->log().contains("ナビ情報ダウンロード開始…"));
        }
        // The flag toggle applies to both selected rows, in the list and in the database alike.
        for (const char* aid : {"a1", "a2"}) {
            QCOMPARE(row(aid)->subItem(BidListColumns::ReceiptFlg),
                     operationRuns ? receiptBefore : receiptAfter);
            QCOMPARE(Sql::scalar(navi->connection, "SELECT ReceiptFlg FROM T_BidData WHERE Aid=:A",
                                 {{":A", QString(aid)}})
                         .toString(),
                     operationRuns ? receiptBefore : receiptAfter);
        }
        // a3 was not selected, so it keeps the value written before the double click in every
        // case.
        QCOMPARE(row("a3")->subItem(BidListColumns::ReceiptFlg), receiptBefore);
    }

    void enterRunsTheBoardDownloadUnlessOneRuns()
    {
        navi->options.operationBidListEnter = 1;
        app->boards().addBoard("a1", "b1", {});
        row("a1")->setSelected(true);
        navi->ListViewBid->setFocus();
        // While a download runs the command is not offered: Enter does nothing.
        navi->downloadControl().disableDownloadActions();
        QTest::keyClick(navi->ListViewBid, Qt::Key_Return);
        // The check passes either when no request was made at all or when none was made for a1's
        // board.
        QVERIFY(app->site().requests().isEmpty() ||
                !app->boards().wasRequested(NaviBoardSite::boardTarget("a1", "b1")));
        QVERIFY(!app->log().contains("ナビ情報ダウンロード開始…"));
        navi->downloadControl().enableDownloadActions();
        QTest::keyClick(navi->ListViewBid, Qt::Key_Return);
        QTRY_VERIFY(app->boards().wasRequested(NaviBoardSite::boardTarget("a1", "b1")));
        QTRY_COMPARE(navi->downloadKind, 0);
        QVERIFY(app->log().contains("ナビ情報ダウンロード開始…"));

        // Operation 0 opens the in-app browser (closed here as soon as it shows), and neither
        // it nor another value starts a download.
        const int lines = navi->ListBoxMessage->count();
        QStringList modalShown;
        // A modal window would block keyClick. The timer polls every 10 ms, records the class of
        // any modal window it finds and closes it.
        QTimer closer;
        closer.setInterval(10);
        connect(&closer, &QTimer::timeout, this, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                modalShown << modal->metaObject()->className();
                modal->close();
            }
        });
        closer.start();
        for (int operation : {0, 7}) {
            navi->options.operationBidListEnter = operation;
            QTest::keyClick(navi->ListViewBid, Qt::Key_Enter);
        }
        closer.stop();
        // Exactly one modal window appears: operation 0 opens the browser, and operation 7 opens
        // nothing.
        QCOMPARE(modalShown, QStringList{"TFormBrowser"});
        QCOMPARE(navi->ListBoxMessage->count(), lines);
        QCOMPARE(navi->downloadKind, 0);
    }
};

// QTEST_MAIN creates the application and runs each private slot, calling init before and cleanup
// after every test function.
QTEST_MAIN(TestSelection)
#include "test_selection.moc"
