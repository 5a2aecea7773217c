// The listing tab's small tools on the main window and a real database: writing carriage,
// forwarding number and memo, the carriage keys and forwarding suggestions, the copies, the mail
// program, the side panels and the status-bar click.
#include "FixtureDb.h"
#include "MailAddressRows.h"
#include "MainWindowFixture.h"
#include "ProgramTestMain.h"
#include "SitePages.h"
#include "app/UnitNavi.h"
#include "platform/UrlOpener.h"
#include "platform/Database.h"
#include "platform/Sql.h"
#include "site/html.h"
#include "views/BidListColumns.h"
#include "views/BidListFindPanel.h"
#include "views/BidListView.h"
#include "views/CarriageKeys.h"
#include "views/ColumnWrite.h"
#include "views/ListingTab.h"
#include "views/MailRecipient.h"
#include "views/MailtoUrl.h"
#include "views/StatusBarClick.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QFrame>
#include <QInputMethodEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSplitter>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

// Account name that init has the fixture site serve through SitePages::serveAccount; no test reads
// it anywhere else.
const QString seller = QStringLiteral("seller");

// The rows of the scenario: two listings won by "wa", one by "wb".
const QStringList allRows = {"a1", "a2", "a3"};
// The same with two listings without a winner below them.
const QStringList rowsWithoutWinner = {"a1", "a2", "a3", "n1", "n2"};

// The order in which a write reaches the rows: the selected rows in list order first, then the
// same winners' other rows, each once.
QStringList writeOrder(const QStringList& shown, const QStringList& selected,
                       const QStringList& written)
{
    // Builds the expected UpdateLog order for writeReachesTheTargetRows and
    // carriageEnterWritesTheRows. Example: shown {a1,a2,a3}, selected {a3,a2}, written {a2,a3,a1}
    // gives a2,a3 from the first loop and then a1, so {a2,a3,a1}.
    QStringList order;
    // Walks the shown list rather than the selection, so the selected rows come out in list order
    // whatever order the selection names them in.
    for (const QString& aid : shown)
        if (selected.contains(aid))
            order << aid;
    // Appends the remaining written rows in the order the data row lists them, skipping any
    // already present, so no row appears twice.
    for (const QString& aid : written)
        if (!order.contains(aid))
            order << aid;
    return order;
}

} // namespace

// Each test gets a new MainWindowFixture from init, holding three listings (a1 and a2 won by wa,
// a3 by wb) that all start with carriage c0, forwarding f0 and memo m0. cleanup destroys the
// fixture again.
class TestMemo : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindowFixture> app;
    // Main window returned by app->start() in init. It is not owned here and is only used while
    // app exists.
    TFormNavi* navi = nullptr;
    // Filled by openMail through the UrlOpener handler that the mail tests install. init empties
    // it.
    QList<QUrl> openedUrls;

    // Linear search over the list's top-level items, comparing the text of the display column that
    // BidListColumns::column maps sub-item 0 to. The first match wins. When no row matches, the
    // result is built from nullptr.
    BidRow row(const QString& aid) const
    {
        for (int i = 0; i < navi->ListViewBid->topLevelItemCount(); ++i)
            if (navi->ListViewBid->topLevelItem(i)->text(BidListColumns::column(0)) == aid)
                return navi->ListViewBid->topLevelItem(i);
        return nullptr;
    }
    // Reads the list cell for a sub-item index, mapped to its display column the same way row()
    // maps sub-item 0.
    QString cell(const QString& aid, int subItem) const
    {
        return row(aid)->text(BidListColumns::column(subItem));
    }
    // Reads the value straight from T_BidData, so a test can check the database apart from what
    // the list shows. The column name is pasted into the SQL text and only ever comes from the
    // test's own constants.
    QString stored(const QString& column, const QString& aid) const
    {
        return Sql::scalar(navi->connection, "SELECT " + column + " FROM T_BidData WHERE Aid=:A",
                           {{":A", aid}})
            .toString();
    }
    // Clearing first makes the selection exactly the given rows. An empty list leaves nothing
    // selected.
    void select(const QStringList& aids)
    {
        navi->ListViewBid->clearSelection();
        for (const QString& aid : aids)
            row(aid)->setSelected(true);
    }
    // Counts every UPDATE of a listing row.
    void countUpdates()
    {
        // Together with the trigger below, every UPDATE on T_BidData leaves the row's Aid in
        // UpdateLog. A row written twice shows up twice, which is how the tests check that each
        // row is written once and in which order.
        Sql::exec(navi->connection, "CREATE TABLE UpdateLog (Aid TEXT)");
        Sql::exec(navi->connection, "CREATE TRIGGER logUpdate AFTER UPDATE ON T_BidData "
                                    "BEGIN INSERT INTO UpdateLog VALUES (NEW.Aid); END");
    }
    QStringList updatedRows() const
    {
        // rowid follows insertion order, so the result lists the updates in the order they ran.
        QSqlQuery query = Sql::exec(navi->connection, "SELECT Aid FROM UpdateLog ORDER BY rowid");
        QStringList aids;
        while (query.next())
            aids << query.value(0).toString();
        return aids;
    }

    // The carriage box with the keyboard focus, as a click or Tab gives it.
    void focusCarriageBox()
    {
        // Used by the carriage tests, which need real key delivery to the focused widget.
        QComboBox* combo = navi->ComboBoxInputCarriage;
        navi->activateWindow();
        // A failing QVERIFY here returns only from this helper. That is why each caller checks
        // QTest::currentTestFailed right after calling it.
        QVERIFY(QTest::qWaitForWindowActive(navi));
        // Focus arrives through events, so the QTRY_COMPARE below waits until QApplication reports
        // the combo box as the focus widget.
        combo->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(combo));
    }
    // Two listings without a winner below the three rows, then the list shown again.
    void addRowsWithoutWinner()
    {
        // Uses the same c0/f0/m0 starting values as init, so every row, written or not, is checked
        // against one set of before values.
        const QVariantMap before{{"Carriage", "c0"}, {"Forwarding", "f0"}, {"Remarks", "m0"}};
        // An empty bidId gives a listing without a winner. Indices 4 and 5 place n1 and n2 below
        // a1 to a3 in the list.
        FixtureDb::addListing(navi->connection,
                              {.aid = "n1", .bidId = "", .index = 4, .extra = before});
        FixtureDb::addListing(navi->connection,
                              {.aid = "n2", .bidId = "", .index = 5, .extra = before});
        // The search click reloads the list from the database so the two new rows appear. The
        // count of 5 confirms they are shown.
        navi->listingTab().ToolButtonBidSearchSearchClick();
        QCOMPARE(navi->ListViewBid->topLevelItemCount(), 5);
    }

public slots:
    // Records each URL the UrlOpener handler receives instead of letting the desktop open it.
    void openMail(const QUrl& url) { openedUrls << url; }

private slots:
    void init()
    {
        // A fresh window and database for every test, so writes and panel states from one test
        // never reach the next.
        app = std::make_unique<MainWindowFixture>();
        // The default timeout for html requests is set to 5000 here, before the window starts.
        html::setDefaultTimeout(5000);
        SitePages::serveAccount(app->site(), seller);
        {
            // The listings are stored through a scoped connection that closes at the end of the
            // block, before app->start() opens the window on the same data.
            Database::ScopedConnection db;
            const QVariantMap before{{"Carriage", "c0"}, {"Forwarding", "f0"}, {"Remarks", "m0"}};
            FixtureDb::addListing(db.db(), {.aid = "a1",
                                            .bidId = "wa",
                                            .title = "カメラ",
                                            .price = "1200",
                                            .index = 1,
                                            .extra = before});
            FixtureDb::addListing(db.db(),
                                  {.aid = "a2", .bidId = "wa", .index = 2, .extra = before});
            FixtureDb::addListing(db.db(),
                                  {.aid = "a3", .bidId = "wb", .index = 3, .extra = before});
            // One message from wa on a1. messagePanelLoadsTheSelectedRow expects exactly this one
            // item in the message list.
            FixtureDb::addMessage(db.db(), {.aid = "a1", .bidId = "wa", .number = 1});
        }
        navi = app->start();
        // Confirms that the started window lists the three fixture rows before any test step runs.
        QCOMPARE(navi->ListViewBid->topLevelItemCount(), 3);
        openedUrls.clear();
    }
    void cleanup()
    {
        // The mail tests install a handler capturing this. It is removed before the fixture goes,
        // so a later test never reaches a handler from an earlier one.
        UrlOpener::setHandler(nullptr);
        app.reset();
    }

    // Each data row gives the button clicked by object name, the T_BidData column it fills,
    // whether the plural box is ticked, the selected rows, and the rows expected to change.
    // Example "two winners": selecting a3 and a2 with the box ticked writes a2 and a3, then a1 as
    // wa's other row.
    void writeReachesTheTargetRows_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("column");
        QTest::addColumn<bool>("plural");
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QStringList>("written");
        QTest::newRow("carriage, same winner's other row")
            << "ButtonCarriageWrite"
            << "Carriage" << true << QStringList{"a1"} << QStringList{"a1", "a2"};
        QTest::newRow("forwarding, same winner's other row")
            << "ButtonForwardingWrite"
            << "Forwarding" << true << QStringList{"a2"} << QStringList{"a2", "a1"};
        // The memo goes to the selected row only, even with the plural box ticked.
        QTest::newRow("memo, the selected row only")
            << "ButtonMemoWrite"
            << "Remarks" << true << QStringList{"a1"} << QStringList{"a1"};
        QTest::newRow("carriage, box not ticked")
            << "ButtonCarriageWrite"
            << "Carriage" << false << QStringList{"a1"} << QStringList{"a1"};
        QTest::newRow("both rows of one winner, each once")
            << "ButtonCarriageWrite"
            << "Carriage" << true << QStringList{"a1", "a2"} << QStringList{"a1", "a2"};
        QTest::newRow("two winners")
            << "ButtonForwardingWrite"
            << "Forwarding" << true << QStringList{"a3", "a2"} << QStringList{"a2", "a3", "a1"};
        // With nothing selected, no row is updated and nothing else is expected either.
        QTest::newRow("nothing selected") << "ButtonCarriageWrite"
                                          << "Carriage" << true << QStringList{} << QStringList{};
    }
    void writeReachesTheTargetRows()
    {
        QFETCH(QString, button);
        QFETCH(QString, column);
        QFETCH(bool, plural);
        QFETCH(QStringList, selected);
        QFETCH(QStringList, written);
        // Maps the column name to the list sub-item, so the cell can be checked alongside the
        // stored value.
        const int subItem = column == "Carriage"     ? BidListColumns::Carriage
                            : column == "Forwarding" ? BidListColumns::Forwarding
                                                     : BidListColumns::Remarks;
        const QString before = column == "Carriage" ? "c0" : column == "Forwarding" ? "f0" : "m0";
        // Logging starts only now, so the log holds just the updates caused by the click below.
        countUpdates();
        // All three inputs get distinct texts, so a button that wrote from the wrong input would
        // show the wrong value.
        navi->CheckBoxMemo2PluralWrite->setChecked(plural);
        navi->ComboBoxInputCarriage->setEditText("800");
        navi->EditInputForwarding->setText("1234-5678");
        navi->EditMemoWrite->setText("同梱");
        const QString text = column == "Carriage"     ? "800"
                             : column == "Forwarding" ? "1234-5678"
                                                      : "同梱";
        select(selected);
        // Counted before the click, so the check afterwards sees whether the write added a log
        // line.
        const int logLines = navi->ListBoxMessage->count();
        QTest::mouseClick(navi->findChild<QPushButton*>(button), Qt::LeftButton);

        // Example for the first data row: a1 selected with the box ticked gives the log [a1, a2],
        // each row once.
        QCOMPARE(updatedRows(), writeOrder(allRows, selected, written));
        // Every row is checked in both the database and the list. Rows the write does not reach
        // must keep their before value.
        for (const QString& aid : allRows) {
            const QString expected = written.contains(aid) ? text : before;
            QCOMPARE(stored(column, aid), expected);
            QCOMPARE(cell(aid, subItem), expected);
        }
        // No question, no log line; the inputs keep their text.
        QVERIFY(app->dialogs().requests().isEmpty());
        QCOMPARE(navi->ListBoxMessage->count(), logLines);
        QCOMPARE(navi->ComboBoxInputCarriage->currentText(), QString("800"));
        QCOMPARE(navi->EditMemoWrite->text(), QString("同梱"));
    }

    // The trigger aborts the update of a2 only. With the box ticked, a write on a1 also reaches
    // a2.
    void refusedUpdateChangesNoRowAndNoCell()
    {
        Sql::exec(navi->connection,
                  "CREATE TRIGGER refuse BEFORE UPDATE ON T_BidData WHEN NEW.Aid='a2' "
                  "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        navi->CheckBoxMemo2PluralWrite->setChecked(true);
        navi->ComboBoxInputCarriage->setEditText("500");
        select({"a1"});
        // The click handler is called directly so QVERIFY_THROWS_EXCEPTION can catch the
        // DatabaseError.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, navi->listingTab().ButtonCarriageWriteClick());
        // Although only a2 is refused, a1 is expected to keep c0 as well, in both the database and
        // the cell. The test expects a partly failed write to change neither the stored values nor
        // the list.
        for (const QString& aid : allRows) {
            QCOMPARE(stored("Carriage", aid), QString("c0"));
            QCOMPARE(cell(aid, BidListColumns::Carriage), QString("c0"));
        }
    }

    // The expected targets are row indices in the order the write visits them: the selected rows
    // first, then the same-winner rows.
    void targetRowsOfAWrite_data()
    {
        QTest::addColumn<int>("subItem");
        QTest::addColumn<bool>("plural");
        QTest::addColumn<QList<int>>("targets");
        // Rows: 0 A, 1 b (A in other case), 2 C, 3 A selected, 4 C selected, 5 no winner,
        // 6 no winner selected.
        QTest::newRow("carriage") << int(BidListColumns::Carriage) << true
                                  << QList<int>{3, 4, 6, 0, 1, 2};
        // With the box not ticked, only the selected rows 3, 4 and 6 are written.
        QTest::newRow("carriage alone")
            << int(BidListColumns::Carriage) << false << QList<int>{3, 4, 6};
        // A memo stays on the selected rows even with the box ticked.
        QTest::newRow("memo") << int(BidListColumns::Remarks) << true << QList<int>{3, 4, 6};
        // A column other than carriage, forwarding or memo gets no target rows at all.
        QTest::newRow("another column") << int(BidListColumns::Price) << true << QList<int>{};
    }
    void targetRowsOfAWrite()
    {
        QFETCH(int, subItem);
        QFETCH(bool, plural);
        QFETCH(QList<int>, targets);
        // The rows that are not selected go beyond the data-row comment in one way: in the
        // "carriage" row, row 1 "WINNERA" counts as winnerA, so the winner match ignores case. Row
        // 5 has no winner and is not added, even though row 6, also without a winner, is selected.
        const QList<ColumnWrite::Row> rows{{"x1", "winnerA", false}, {"x2", "WINNERA", false},
                                           {"x3", "winnerC", false}, {"x4", "winnerA", true},
                                           {"x5", "winnerC", true},  {"x6", "", false},
                                           {"x7", "", true}};
        // targetRows works on plain rows without the window, so the rule can be checked apart from
        // the list.
        QCOMPARE(ColumnWrite::targetRows(rows, subItem, plural), targets);
    }

    // Each data row lists the characters typed one by one and the text the box must end up with.
    void carriageBoxTakesOnlyDigits_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::newRow("letter dropped") << "8a0"
                                        << "80";
        QTest::newRow("signs and blank dropped") << "-5 .0"
                                                 << "50";
        // Only ASCII digits pass: the full-width １ and ３ are dropped and the plain 2 is kept.
        QTest::newRow("full-width digits dropped") << "１2３"
                                                   << "2";
        // The escape \b in the data stands for a Backspace key press, which removes the 0 typed
        // before it.
        QTest::newRow("backspace kept") << "350\b"
                                        << "35";
    }
    void carriageBoxTakesOnlyDigits()
    {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QComboBox* combo = navi->ComboBoxInputCarriage;
        focusCarriageBox();
        // Stops here if focusCarriageBox failed, since keys would then go to some other widget.
        if (QTest::currentTestFailed())
            return;
        // Starts from an empty text, so the result depends only on the typed keys.
        combo->lineEdit()->clear();
        // Backspace goes as its key, ASCII as a character click, and any other character as a key
        // event carrying only its text, because keyClick takes a single char.
        for (QChar c : typed) {
            // Each key goes to whatever widget holds the focus at that moment, as real typing
            // does.
            QWidget* focus = QApplication::focusWidget();
            if (c == u'\b')
                QTest::keyClick(focus, Qt::Key_Backspace);
            else if (c.unicode() < 0x80)
                QTest::keyClick(focus, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, focus, Qt::Key_unknown, QString(c), {});
        }
        QCOMPARE(combo->currentText(), text);
        // Refused characters must not move the focus out of the box.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(combo));
    }

    // Covers the two ways text reaches the box other than single keys: input method commits and
    // Ctrl+V pastes.
    void carriageBoxInputMethodAndPaste()
    {
        QComboBox* combo = navi->ComboBoxInputCarriage;
        focusCarriageBox();
        if (QTest::currentTestFailed())
            return;
        // The input method is off where the keys arrive.
        QVERIFY(!combo->testAttribute(Qt::WA_InputMethodEnabled));
        combo->lineEdit()->clear();
        // A commit of the input method types its characters: only the digits get in.
        QInputMethodEvent commit;
        // A commit is filtered like typing: from 1a２3円 only the ASCII 1 and 3 remain.
        commit.setCommitString(QStringLiteral("1a２3円"));
        QApplication::sendEvent(QApplication::focusWidget(), &commit);
        QCOMPARE(combo->currentText(), QString("13"));
        // A second commit is added to the text already there, giving 1345.
        QInputMethodEvent digits;
        digits.setCommitString(QStringLiteral("45"));
        QApplication::sendEvent(QApplication::focusWidget(), &digits);
        QCOMPARE(combo->currentText(), QString("1345"));
        // The same filter as a pure function: from x9 ８0 the letter, the blank and the full-width
        // digit go, leaving 90.
        QCOMPARE(CarriageKeys::carriageCommitted(QStringLiteral("x9 ８0")), QString("90"));
        // A commit of several lines is left whole to the box's rule for pastes.
        QCOMPARE(CarriageKeys::carriageCommitted(QStringLiteral("5\r\n6")), QString("5\r\n6"));

        // A paste holding anything but digits is refused whole; digits are taken.
        combo->lineEdit()->clear();
        // The clipboard text mixes digits with other characters, so the paste is refused whole.
        // The box stays empty rather than taking 600 out of it.
        QGuiApplication::clipboard()->setText("送料600円");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(combo->currentText(), QString());
        // Now the clipboard holds digits only, so the paste is taken as it is.
        QGuiApplication::clipboard()->setText("600");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(combo->currentText(), QString("600"));
        // How single characters are classed: carriage return writes, backspace is kept, and the
        // full-width digit two is discarded.
        QCOMPARE(CarriageKeys::carriageTyped(QChar(13)), CarriageKeys::Typed::Write);
        QCOMPARE(CarriageKeys::carriageTyped(QChar(8)), CarriageKeys::Typed::Keep);
        QCOMPARE(CarriageKeys::carriageTyped(QChar(0xFF12)), CarriageKeys::Typed::Discard);
    }

    // Enter in the carriage box writes what 記入 writes, to the rows 記入 reaches; rows
    // without a winner are nobody's same-winner rows.
    void carriageEnterWritesTheRows_data()
    {
        // Data rows name the key pressed (Return or keypad Enter), the plural box state, the
        // selection and the rows expected to change.
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("plural");
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QStringList>("written");
        QTest::newRow("same winner's other row")
            << "Return" << true << QStringList{"a1"} << QStringList{"a1", "a2"};
        QTest::newRow("keypad Enter")
            << "Enter" << true << QStringList{"a2"} << QStringList{"a2", "a1"};
        QTest::newRow("without a winner, plural: that row only")
            << "Return" << true << QStringList{"n1"} << QStringList{"n1"};
        // n2 and a3 are written in list order, so a3 comes first. Neither adds another row,
        // because wb has no other listing and n2 has no winner.
        QTest::newRow("without a winner and a winner's row")
            << "Return" << true << QStringList{"n2", "a3"} << QStringList{"a3", "n2"};
        QTest::newRow("both rows without a winner")
            << "Return" << true << QStringList{"n1", "n2"} << QStringList{"n1", "n2"};
        QTest::newRow("box not ticked")
            << "Return" << false << QStringList{"a1"} << QStringList{"a1"};
        QTest::newRow("nothing selected") << "Return" << true << QStringList{} << QStringList{};
    }
    void carriageEnterWritesTheRows()
    {
        QFETCH(QString, key);
        QFETCH(bool, plural);
        QFETCH(QStringList, selected);
        QFETCH(QStringList, written);
        // The rows without a winner are added first, so the data rows can select n1 and n2.
        addRowsWithoutWinner();
        // Logging starts after the rows are added, so only updates caused by Enter are counted.
        countUpdates();
        navi->CheckBoxMemo2PluralWrite->setChecked(plural);
        select(selected);
        QComboBox* combo = navi->ComboBoxInputCarriage;
        focusCarriageBox();
        if (QTest::currentTestFailed())
            return;
        combo->lineEdit()->clear();
        // Typed through the digit filter, 8a0 becomes 80, which is the value Enter writes.
        QTest::keyClicks(QApplication::focusWidget(), "8a0");
        // An editable QComboBox normally adds its text as an item on Return. The count is kept so
        // the check below can show Enter adds none.
        const int items = combo->count();
        // The keypad Enter carries KeypadModifier, as it does when it comes from a real keyboard.
        QTest::keyClick(QApplication::focusWidget(),
                        key == "Enter" ? Qt::Key_Enter : Qt::Key_Return,
                        key == "Enter" ? Qt::KeypadModifier : Qt::NoModifier);

        // Same order rule as the button write, but over the five shown rows.
        QCOMPARE(updatedRows(), writeOrder(rowsWithoutWinner, selected, written));
        for (const QString& aid : rowsWithoutWinner) {
            const QString expected = written.contains(aid) ? "80" : "c0";
            QCOMPARE(stored("Carriage", aid), expected);
            QCOMPARE(cell(aid, BidListColumns::Carriage), expected);
        }
        // Enter types nothing and adds no list item; the box keeps its text.
        QCOMPARE(combo->currentText(), QString("80"));
        QCOMPARE(combo->count(), items);
        QVERIFY(app->dialogs().requests().isEmpty());
    }

    // The forwarding number and the memo of a row without a winner stay on that row.
    void rowWithoutWinnerKeepsItsWrite_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("column");
        QTest::newRow("forwarding") << "ButtonForwardingWrite"
                                    << "Forwarding";
        QTest::newRow("memo") << "ButtonMemoWrite"
                              << "Remarks";
    }
    // Both edits get the same text, so one expected value serves both data rows.
    void rowWithoutWinnerKeepsItsWrite()
    {
        QFETCH(QString, button);
        QFETCH(QString, column);
        addRowsWithoutWinner();
        // The box is ticked, yet n2 has no winner, so n1, which also has no winner, must not
        // receive the write.
        navi->CheckBoxMemo2PluralWrite->setChecked(true);
        navi->EditInputForwarding->setText("1234-5678");
        navi->EditMemoWrite->setText("1234-5678");
        select({"n2"});
        QTest::mouseClick(navi->findChild<QPushButton*>(button), Qt::LeftButton);
        const QString before = column == "Forwarding" ? "f0" : "m0";
        for (const QString& aid : rowsWithoutWinner)
            QCOMPARE(stored(column, aid), aid == "n2" ? QString("1234-5678") : before);
    }

    // Return in the forwarding edit writes its text to the selected row and leaves the edit's text
    // in place.
    void forwardingEnterWrites()
    {
        select({"a3"});
        navi->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(navi));
        // Key clicks go to the focus widget, so the test waits until the edit really holds the
        // focus.
        navi->EditInputForwarding->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(navi->EditInputForwarding));
        navi->EditInputForwarding->clear();
        QTest::keyClicks(QApplication::focusWidget(), "9999");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(stored("Forwarding", "a3"), QString("9999"));
        QCOMPARE(cell("a3", BidListColumns::Forwarding), QString("9999"));
        QCOMPARE(navi->EditInputForwarding->text(), QString("9999"));
        // Alt+Down from the keyboard opens the suggestions.
        navi->fillComboBox({"ゆうパック"}, navi->ComboBoxInputForwarding);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::AltModifier);
        QTRY_VERIFY(navi->ComboBoxInputForwarding->view()->isVisible());
        // The popup is closed again so no open popup is left behind when the test ends.
        navi->ComboBoxInputForwarding->hidePopup();
    }

    // The suggestions combo box sits behind the forwarding edit. Picking an item replaces the
    // typed text only when the item differs from the one the list opened with.
    void forwardingSuggestions()
    {
        QComboBox* combo = navi->ComboBoxInputForwarding;
        navi->fillComboBox({"ゆうパック", "クロネコ"}, combo);
        combo->setCurrentIndex(0);
        QLineEdit* edit = navi->EditInputForwarding;
        edit->setText("1234");

        // Alt+Down opens the list; the index it opened with is kept.
        QTest::keyClick(edit, Qt::Key_Down, Qt::AltModifier);
        QTRY_VERIFY(combo->view()->isVisible());
        // The index the list opened with is kept in forwardingComboIndex, here 0.
        QCOMPARE(navi->listingTab().forwardingComboIndex, 0);
        combo->hidePopup();
        // The same item again (activated comes for it too) keeps the typed text.
        emit combo->activated(0);
        QCOMPARE(edit->text(), QString("1234"));

        combo->showPopup();
        QTRY_VERIFY(combo->view()->isVisible());
        combo->setCurrentIndex(1);
        combo->hidePopup();
        // A different item replaces the edit's text. The cursor is placed after all four
        // characters of クロネコ and nothing is left selected.
        emit combo->activated(1);
        QCOMPARE(edit->text(), QString("クロネコ"));
        QCOMPARE(edit->cursorPosition(), 4);
        QCOMPARE(edit->selectedText(), QString());

        // The pure rule behind this behaviour: a different item is taken, while the same item or
        // index -1 is not.
        QVERIFY(CarriageKeys::forwardingTakesItem(0, 1));
        QVERIFY(!CarriageKeys::forwardingTakesItem(1, 1));
        QVERIFY(!CarriageKeys::forwardingTakesItem(1, -1));
    }

    // Checks the captions and tooltips, where the inputs sit, and the label's focus link.
    void inputsAndPanelsAreLaidOut()
    {
        QCOMPARE(navi->ButtonCarriageWrite->text(), QString("記入"));
        QCOMPARE(navi->ButtonForwardingWrite->text(), QString("記入"));
        QCOMPARE(navi->ButtonCarriageWrite->toolTip(), QString("選択行に送料を書き込む"));
        QCOMPARE(navi->ButtonForwardingWrite->toolTip(), QString("選択行に発送番号を書き込む"));
        QCOMPARE(navi->LabelMemoWrite->text(), QString("メモ："));
        QCOMPARE(navi->ButtonMemoWrite->text(), QString("書き込む"));
        QCOMPARE(navi->ButtonMemoWrite->toolTip(), QString("選択行にメモを書き込む"));
        QCOMPARE(navi->ToolButtonPanelMemoWriteClose->toolTip(), QString("メモ入力パネルを閉じる"));
        QCOMPARE(navi->ToolButtonPanelBidNaviListClose->toolTip(), QString("ナビパネルを閉じる"));
        // The forwarding edit covers the combo box's text area, inside the combo box.
        QCOMPARE(navi->EditInputForwarding->parentWidget(), navi->ComboBoxInputForwarding);
        // The edit's geometry is in its parent's coordinates, and the combo box is its parent, so
        // it can be compared with the combo box's own rect.
        QVERIFY(
            navi->ComboBoxInputForwarding->rect().contains(navi->EditInputForwarding->geometry()));
        QVERIFY(navi->EditInputForwarding->width() > navi->ComboBoxInputForwarding->width() / 2);
        // The memo panel stands right below the list-search panel, above the splitter.
        QWidget* pane = navi->PanelBidListFind->parentWidget();
        QCOMPARE(navi->PanelMemoWrite->parentWidget(), pane);
        // The memo panel's layout index is one more than the find panel's, so it sits directly
        // below it.
        QCOMPARE(pane->layout()->indexOf(navi->PanelMemoWrite),
                 pane->layout()->indexOf(navi->PanelBidListFind) + 1);
        QCOMPARE(pane->parentWidget(), static_cast<QWidget*>(navi->SplitterBid));

        // A click on the label puts the focus into the memo edit.
        navi->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(navi));
        // The focus is put on the list first, so the label click has to move it.
        navi->ListViewBid->setFocus();
        // Focus changes through events, hence the QTRY_VERIFY below.
        QTest::mouseClick(navi->LabelMemoWrite, Qt::LeftButton);
        QTRY_VERIFY(navi->EditMemoWrite->hasFocus());
    }

    // The expected texts are the values init stored for a1.
    void copiesOfTheCurrentRow_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("text");
        QTest::newRow("auction id") << "ActionCopyAuctionId"
                                    << "a1";
        QTest::newRow("title") << "ActionCopyTitle"
                               << "カメラ";
        QTest::newRow("winner") << "ActionCopyBidId"
                                << "wa";
        QTest::newRow("price") << "ActionCopyPrice"
                               << "1200";
        QTest::newRow("forwarding") << "ActionCopyForwarding"
                                    << "f0";
        QTest::newRow("memo") << "ActionCopyMemo"
                              << "m0";
    }
    void copiesOfTheCurrentRow()
    {
        QFETCH(QString, command);
        QFETCH(QString, text);
        QAction* copy = navi->action(command);
        // The action is enabled even while no row is current; only the trigger must do nothing
        // then.
        QVERIFY(copy->isEnabled());
        // Before any row was chosen a copy does nothing.
        QGuiApplication::clipboard()->setText("before");
        // Right after start no row is current, so the copy has nothing to read.
        QVERIFY(!navi->listingTab().currentBidItem);
        copy->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("before"));

        // The listing tab follows the current item through events, hence the wait before the copy.
        navi->ListViewBid->setCurrentItem(row("a1"));
        QTRY_COMPARE(navi->listingTab().currentBidItem, row("a1"));
        copy->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
    }

    void copyOfACellWithLineBreaksKeepsThem_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        QTest::newRow("title") << "ActionCopyTitle"
                               << "Title"
                               << "カメラ\r\n付属品つき";
        QTest::newRow("memo") << "ActionCopyMemo"
                              << "Remarks"
                              << "要連絡\r\n再送済み";
    }
    void copyOfACellWithLineBreaksKeepsThem()
    {
        QFETCH(QString, command);
        QFETCH(QString, column);
        QFETCH(QString, text);
        // The column name comes from the data row and is pasted into the SQL. The text itself is
        // bound as a parameter.
        Sql::exec(navi->connection, "UPDATE T_BidData SET " + column + "=:TEXT WHERE Aid='a1'",
                  {{":TEXT", text}});
        // The list is reloaded so it shows the text with line breaks.
        navi->listingTab().ToolButtonBidSearchSearchClick();
        BidListView* list = navi->ListViewBid;
        QCOMPARE(list->bidItem(0), row("a1"));
        // The list draws the cell on one line, and so every row stays one line tall.
        const QModelIndex first = list->model()->index(
            0, BidListColumns::column(column == "Title" ? BidListColumns::Title
                                                        : BidListColumns::Remarks));
        // The cell's display text contains no newline, so the list draws it on one line.
        QVERIFY(!first.data().toString().contains('\n'));
        // Row 0 holds the two-line text and row 1 does not. Equal heights show the line break does
        // not make the row taller.
        QCOMPARE(list->visualRect(first).height(), list->sizeHintForRow(1));
        list->setCurrentItem(row("a1"));
        QTRY_COMPARE(navi->listingTab().currentBidItem, row("a1"));
        navi->action(command)->trigger();
        // The clipboard gets the stored text with its CR LF intact, not the one-line form the list
        // draws.
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
    }

    // Unlike the case with no current row, a copy from an empty cell does change the clipboard: it
    // empties it.
    void copyOfAnEmptyCellEmptiesTheClipboard()
    {
        navi->ListViewBid->setCurrentItem(row("a1"));
        QTRY_COMPARE(navi->listingTab().currentBidItem, row("a1"));
        QGuiApplication::clipboard()->setText("before");
        QCOMPARE(navi->action("ActionCopyBidName")->shortcut(), QKeySequence("Ctrl+4"));
        // a1 was stored without a value for this column, so the copy yields an empty text.
        navi->action("ActionCopyBidName")->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString());
    }

    // Each address holds characters that could start a mailto query or fragment. The test requires
    // them to stay in the address.
    void mailProgramGetsTheWholeAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("plain") << "buyer@example.jp";
        QTest::newRow("query marks stay in the address") << "buyer@example.jp?cc=spy@example.jp";
        QTest::newRow("ampersand and hash") << "a&b@example.jp#body=x";
    }
    void mailProgramGetsTheWholeAddress()
    {
        QFETCH(QString, address);
        // The handler records the URL and returns true, so nothing is opened on the desktop.
        UrlOpener::setHandler([this](const QUrl& url) {
            openMail(url);
            return true;
        });
        navi->EditBidMail->setText(address);
        QAction* mailer = navi->action("ActionMailerStart");
        QVERIFY(mailer->isEnabled());
        QCOMPARE(mailer->shortcut(), QKeySequence("Ctrl+Shift+M"));
        mailer->trigger();
        QCOMPARE(openedUrls.size(), 1);
        const QUrl url = openedUrls.first();
        QCOMPARE(url.scheme(), QString("mailto"));
        // The decoded path is the whole address. With no query and no fragment, the ? and # must
        // have been encoded inside the path.
        QCOMPARE(url.path(QUrl::FullyDecoded), address);
        QVERIFY(!url.hasQuery());
        QVERIFY(!url.hasFragment());
        // Read back from its text, the address is still whole.
        QCOMPARE(QUrl(url.toString(QUrl::FullyEncoded)).path(QUrl::FullyDecoded), address);
    }

    // The rows and their address column come from MailAddressRows::addSeveralRecipients.
    void addressOfSeveralRecipientsIsRefused_data() { MailAddressRows::addSeveralRecipients(); }
    void addressOfSeveralRecipientsIsRefused()
    {
        QFETCH(QString, address);
        UrlOpener::setHandler([this](const QUrl& url) {
            openMail(url);
            return true;
        });
        navi->EditBidMail->setText(address);
        // The edit keeps the text as entered; the refusal happens only when the mail program is
        // started.
        QCOMPARE(navi->EditBidMail->text(), address);
        navi->action("ActionMailerStart")->trigger();
        // No URL is opened. Exactly one warning is shown, with MailRecipient's refusal caption and
        // text.
        QVERIFY(openedUrls.isEmpty());
        QCOMPARE(app->dialogs().requests().size(), 1);
        QCOMPARE(app->dialogs().requests()[0].kind, Dialogs::Kind::Warning);
        QCOMPARE(app->dialogs().requests()[0].caption, MailRecipient::refusalCaption);
        QCOMPARE(app->dialogs().requests()[0].text, MailRecipient::refusalText);
    }

    // With an empty address the action opens nothing.
    void noMailProgramForAnEmptyAddress()
    {
        UrlOpener::setHandler([this](const QUrl& url) {
            openMail(url);
            return true;
        });
        navi->EditBidMail->clear();
        navi->action("ActionMailerStart")->trigger();
        QVERIFY(openedUrls.isEmpty());
        // mailtoUrl gives an empty result for an empty address.
        QVERIFY(mailtoUrl(QString()).isEmpty());
    }

    // Each data row names the show command, its panel, the panel's close button and the command's
    // shortcut key.
    void panelCommandsAndCloseButtons_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("closeButton");
        QTest::addColumn<QString>("key");
        QTest::newRow("bidder panel") << "ActionShowBidInfo"
                                      << "PanelBid"
                                      << "ToolButtonPanelBidClose"
                                      << "F4";
        QTest::newRow("memo panel") << "ActionShowMemoWrite"
                                    << "PanelMemoWrite"
                                    << "ToolButtonPanelMemoWriteClose"
                                    << "F5";
        QTest::newRow("message panel") << "ActionShowBidNaviPanel"
                                       << "PanelBidNavi"
                                       << "ToolButtonPanelBidNaviListClose"
                                       << "F6";
    }
    // Toggling the command shows or hides the panel. The close button hides the panel and unchecks
    // the command.
    void panelCommandsAndCloseButtons()
    {
        QFETCH(QString, command);
        QFETCH(QString, panel);
        QFETCH(QString, closeButton);
        QFETCH(QString, key);
        QAction* show = navi->action(command);
        QWidget* shownPanel = navi->findChild<QWidget*>(panel);
        QVERIFY(show->isEnabled());
        QVERIFY(show->isCheckable());
        QCOMPARE(show->shortcut(), QKeySequence(key));
        // Panels start in different states, so the test reads the start state instead of assuming
        // one.
        const bool at = show->isChecked();
        QCOMPARE(!shownPanel->isHidden(), at);
        show->trigger();
        QCOMPARE(show->isChecked(), !at);
        QCOMPARE(!shownPanel->isHidden(), !at);
        // The panel must be shown before its close button can be tested.
        if (!show->isChecked())
            show->trigger();
        QVERIFY(!shownPanel->isHidden());
        auto* close = navi->findChild<QToolButton*>(closeButton);
        // The panel is laid out once the events run.
        QTRY_VERIFY(close->height() > 0);
        // The close click must uncheck the command as well as hide the panel, keeping the two in
        // step.
        QTest::mouseClick(close, Qt::LeftButton);
        QVERIFY(!show->isChecked());
        QVERIFY(shownPanel->isHidden());
    }

    // Selecting a row fills the bidder fields. Turning on the message panel lists that row's
    // messages and enables the navi menu.
    void messagePanelLoadsTheSelectedRow()
    {
        QVERIFY(!navi->ActionShowBidNaviPanel->isChecked());
        select({"a1"});
        // a1's winner is wa. The field is filled through events, hence the wait.
        QTRY_COMPARE(navi->EditBidId->text(), QString("wa"));
        navi->ActionShowBidNaviPanel->trigger();
        QVERIFY(!navi->PanelBidNavi->isHidden());
        QCOMPARE(navi->EditBidAid->text(), QString("a1"));
        // The single message init stored for a1.
        QCOMPARE(navi->ListViewBidNavi->topLevelItemCount(), 1);
        QVERIFY(navi->MainMenuNavi->isEnabled());
        // The find panel's line shows only with the message panel on and the memo panel off.
        navi->ActionShowMemoWrite->setChecked(true);
        navi->listingTab().ActionShowMemoWriteExecute();
        QVERIFY(navi->PanelBidListFind->ShapeBidListFind->isHidden());
        // Triggering turns the memo panel off. With the message panel still on, the find panel's
        // line appears.
        navi->ActionShowMemoWrite->trigger();
        QVERIFY(!navi->PanelBidListFind->ShapeBidListFind->isHidden());
        // Turning the message panel off disables the navi menu and hides the line again.
        navi->ActionShowBidNaviPanel->trigger();
        QVERIFY(navi->PanelBidNavi->isHidden());
        QVERIFY(!navi->MainMenuNavi->isEnabled());
        QVERIFY(navi->PanelBidListFind->ShapeBidListFind->isHidden());
    }

    // Operation 0 picks the bidder panel, 1 the memo panel and 2 the message panel; 3 and -1 pick
    // none. The target is the status bar itself or a child widget with that object name.
    void statusBarClickTogglesTheChosenPanel_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("panel");
        QTest::newRow("bidder panel, bar") << 0 << "StatusBar"
                                           << "PanelBid";
        QTest::newRow("memo panel, bar") << 1 << "StatusBar"
                                         << "PanelMemoWrite";
        QTest::newRow("memo panel, text panel") << 1 << "StatusBarPanel1"
                                                << "PanelMemoWrite";
        QTest::newRow("memo panel, progress bar") << 1 << "ProgressBar"
                                                  << "PanelMemoWrite";
        QTest::newRow("message panel, second progress bar") << 2 << "ProgressBar2"
                                                            << "PanelBidNavi";
        QTest::newRow("other value") << 3 << "StatusBar"
                                     << "";
        QTest::newRow("negative value") << -1 << "ProgressBar"
                                        << "";
    }
    void statusBarClickTogglesTheChosenPanel()
    {
        QFETCH(int, operation);
        QFETCH(QString, target);
        QFETCH(QString, panel);
        // The option is set directly before the click, as the setting that decides what a
        // status-bar click does.
        navi->options.operationStatusBarClick = operation;
        const QList<QWidget*> panels{navi->PanelBid, navi->PanelMemoWrite, navi->PanelBidNavi};
        const QList<QAction*> commands{navi->ActionShowBidInfo, navi->ActionShowMemoWrite,
                                       navi->ActionShowBidNaviPanel};
        // The panels' shown states are recorded, so only the chosen one may change.
        QList<bool> before;
        for (QWidget* shown : panels)
            before << !shown->isHidden();
        // Clicks on child widgets of the status bar are included, so a click anywhere on the bar
        // counts.
        QWidget* clicked = target == "StatusBar" ? navi->statusBar()
                                                 : navi->statusBar()->findChild<QWidget*>(target);
        QVERIFY(clicked);
        // Clicks near the top-left corner, inside even a small widget.
        QTest::mouseClick(clicked, Qt::LeftButton, {}, QPoint(3, 3));
        for (int i = 0; i < panels.size(); ++i) {
            // Only the panel named in the data row flips. Every command's checked state must match
            // its panel afterwards.
            const bool toggled = panels[i]->objectName() == panel;
            QCOMPARE(!panels[i]->isHidden(), toggled ? !before[i] : before[i]);
            QCOMPARE(commands[i]->isChecked(), !panels[i]->isHidden());
        }
        // statusBarClickPanel returns SidePanel::None for exactly those operation values whose
        // data row names no panel.
        QCOMPARE(statusBarClickPanel(operation) == SidePanel::None, panel.isEmpty());
    }
};

TESSALY_TEST_MAIN(TestMemo)
#include "test_memo.moc"
