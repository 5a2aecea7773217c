// The settings dialog driven by its object names against a real setting.ini and database: what
// it shows, what OK writes to the file and the tables, and what it puts in force at once.
#include "FixtureDb.h"
#include "MainWindowFixture.h"
#include "ProgramTestMain.h"
#include "SelectionChecks.h"
#include "TestDataFolder.h"
#include "TestDialogs.h"
#include "common/CommonDefine.h"
#include "common/NaviOptions.h"
#include "common/NaviSession.h"
#include "app/NaviSettingOpener.h"
#include "app/UnitNavi.h"
#include "app/UnitSetting.h"
#include "platform/IniFile.h"
#include "platform/Sql.h"
#include "site/DownloadControl.h"
#include "site/LoginControl.h"
#include "views/BidListView.h"
#include "views/ListingTab.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

namespace {

// Section name that every option key in setting.ini sits under; the tests pass it to each IniFile
// read and write of those keys.
const QString S = QStringLiteral("Setting");

// Reads the whole file as raw bytes so a test can compare the file before and after OK or Cancel
// byte for byte. An unreadable or absent file yields the marker "<missing>", so two reads of a
// file that is still absent compare equal.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// Each slot gets a new main window from init(), and cleanup() deletes the dialog and the fixture
// afterwards. Helpers reach dialog controls only by object name, through find().
class TestSetting : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindowFixture> app;
    // Main window returned by the fixture's start(). The dialog is built from it, and its
    // connection is used to read the tables directly.
    TFormNavi* navi = nullptr;
    // Guarded pointer, so it reads as null once the dialog has been destroyed, for instance after
    // the settings command frees it. cleanup() can then delete it without a dangling pointer.
    QPointer<TFormSetting> form;

    // The path the program itself uses for setting.ini. Tests remove, seed and read back this same
    // file.
    QString iniPath() const { return CommonDefine::settingIniPath(); }
    // A new IniFile on each call, so a read made after OK is taken from the path at that moment.
    IniFile ini() const { return IniFile(iniPath()); }

    // Builds the dialog through makeSettingDialog and waits until it is exposed. A failed QVERIFY
    // here only returns from this helper, so the calling test goes on to its next line.
    void openDialog()
    {
        form = makeSettingDialog(*navi);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.data()));
    }

    // Finds a dialog control by object name. A wrong name stops the whole run with qFatal instead
    // of handing a null pointer back to the caller.
    template <typename T> T* find(const QString& name) const
    {
        T* found = form->findChild<T*>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }

    // Every row of a table in insertion order, columns joined by "|".
    QStringList rows(const QString& table) const
    {
        QStringList result;
        QSqlQuery query = Sql::exec(navi->connection,
                                    QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table));
        while (query.next()) {
            QStringList cells;
            // Cells go through toString, so a NULL column reads as an empty string. Six empty
            // columns therefore join to "|||||", five bars and no text.
            for (int i = 0; i < query.record().count(); ++i)
                cells << query.value(i).toString();
            result << cells.join('|');
        }
        return result;
    }

    // Searches the whole tree for an exact caption. Requiring exactly one match keeps the helper
    // from picking a node silently when a caption appears twice.
    void selectNode(const QString& caption)
    {
        const auto found = find<QTreeWidget>("TreeView")
                               ->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
        QCOMPARE(found.size(), 1);
        find<QTreeWidget>("TreeView")->setCurrentItem(found.first());
    }

    // Texts of a list widget from top to bottom, which is also the order later checks expect in
    // the file.
    QStringList lines(const QString& list) const
    {
        QStringList result;
        auto* widget = find<QListWidget>(list);
        for (int row = 0; row < widget->count(); ++row)
            result << widget->item(row)->text();
        return result;
    }

    // Types into an edit and presses its add button, the same path a user takes. The helper does
    // not clear the edit, because tests check what the dialog leaves there.
    void addLine(const QString& edit, const QString& button, const QString& text)
    {
        find<QLineEdit>(edit)->setText(text);
        find<QPushButton>(button)->click();
    }

    // Fills in the login id and password, then presses register. A test below shows that an empty
    // password adds nothing.
    void registerLogin(const QString& id, const QString& password)
    {
        find<QLineEdit>("EditLoginId")->setText(id);
        find<QLineEdit>("EditLoginPass")->setText(password);
        find<QPushButton>("ButtonLoginRegist")->click();
    }

    // Returns null when the id is not in the login list, so a test can check presence and check
    // state with one call.
    QListWidgetItem* loginLine(const QString& id) const
    {
        const auto found = find<QListWidget>("CheckListBoxLogin")->findItems(id, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.first();
    }

    // Pressing OK does not always close the dialog: validation or a database error keeps it open.
    // Callers check result() afterwards.
    void pressOk() { find<QPushButton>("ButtonOk")->click(); }

private slots:
    // Runs before every test slot. It creates a new fixture and starts its main window, whose
    // session and connection the helpers use.
    void init()
    {
        app = std::make_unique<MainWindowFixture>();
        navi = app->start();
    }

    // The dialog is deleted first, so it does not outlive the main window it was made from. delete
    // on a null QPointer does nothing.
    void cleanup()
    {
        delete form.data();
        app.reset();
    }

    // With setting.ini removed, the dialog shows its defaults, and OK writes exactly the 26 option
    // keys listed below and nothing else.
    void opensWithoutFileShowingDefaultsAndOkWritesThem()
    {
        // The account is stored as main (the last argument is true) before the file goes. This
        // shows that the login list and its check mark come from T_LoginId, not from setting.ini.
        FixtureDb::addLogin(navi->connection, "kept", "secret", true);
        const QStringList loginsBefore = rows("T_LoginId");
        // Fails if the file did not exist, so the test really starts without a setting.ini.
        QVERIFY(QFile::remove(iniPath()));
        openDialog();

        QCOMPARE(form->windowTitle(), QStringLiteral("設定"));
        QCOMPARE(find<QLabel>("PanelTitle")->text(), QString());
        QVERIFY(find<QTreeWidget>("TreeView")
                    ->findItems("取得", Qt::MatchRecursive)
                    .first()
                    ->parent()
                    ->isExpanded());
        // The auto-login box starts checked even though reading the absent file gives false. The
        // dialog's default for this option differs from NaviOptions' read default, and OK writes
        // "1".
        QVERIFY(find<QCheckBox>("CheckBoxLoginAutoLogin")->isChecked());
        QVERIFY(!NaviOptions::readLoginAutoLogin(ini()));
        // The default flag kind is index 1, not own text (index 0), so the flag text edit starts
        // disabled. BidFlg is written as "1" below.
        QVERIFY(!find<QLineEdit>("EditBidFlgStr")->isEnabled());
        // The colour is shown as a decimal number. 16772829 is 0xFFEEDD, and it is painted as
        // (221, 238, 255): the low byte is red and the high byte is blue.
        QCOMPARE(find<QLabel>("LabelBidBackColor")->text(), QStringLiteral("16772829"));
        QCOMPARE(find<QFrame>("ShapeBidBackColor")->palette().color(QPalette::Window),
                 QColor(221, 238, 255));
        // The spin counts whole seconds. It shows 2 here, and LoginTaskTrayShowMessageTime is
        // written as 2000 milliseconds.
        QCOMPARE(find<QSpinBox>("CSpinEditLoginTaskTrayShowMessageTime")->value(), 2);
        QCOMPARE(lines("ListViewGetBidInfoName"), QStringList());
        // The stored main account appears checked, and the dialog records it as the main id at row
        // 0.
        QVERIFY(loginLine("kept") && loginLine("kept")->checkState() == Qt::Checked);
        QCOMPARE(form->mainLoginId, QStringLiteral("kept"));
        QCOMPARE(form->mainLoginIndex, 0);

        pressOk();
        QCOMPARE(form->result(), int(QDialog::Accepted));
        // Every key OK writes under Setting, with its default value. The balloon key follows the
        // session's balloonCapable flag, because the box's initial state depends on it.
        const QList<std::pair<const char*, const char*>> expected = {
            {"TaskTray", "0"},
            {"PrInsert", "1"},
            {"BidFlg", "1"},
            {"BidFlgString", ""},
            {"BidDblClickFlgChange", "1"},
            {"BidBackColor", "16772829"},
            {"BidDownloadNowDetailed", "0"},
            {"BidDownloadDetailed", "0"},
            {"NaviKeywordErrorMsg", "0"},
            {"OperationBidListDblClick", "0"},
            {"OperationBidListEnter", "1"},
            {"OperationNaviListDblClick", "1"},
            {"OperationNaviListEnter", "0"},
            {"OperationStatusBarClick", "1"},
            {"OperationNaviTemplateTree", "1"},
            {"OperationEvaluationTemplateTree", "1"},
            {"LoginAutoLogin", "1"},
            {"LoginTaskTrayShowBalloon", navi->session.balloonCapable ? "1" : "0"},
            {"LoginTaskTrayShowMessageTime", "2000"},
            {"MailEncloses", "1"},
            {"ConfirmationBidDownload", "0"},
            {"ConfirmationNaviDownload", "0"},
            {"ConfirmationNaviTransmission", "0"},
            {"ConfirmationNaviUnsealing", "0"},
            {"ConfirmationNaviOpen", "0"},
            {"ConfirmationEvaluationTransmission", "1"},
        };
        const IniFile written = ini();
        for (const auto& [key, value] : expected) {
            QVERIFY2(written.valueExists(S, key), key);
            QCOMPARE(written.readString(S, key, "<none>"), QString::fromUtf8(value));
        }
        // Equal sizes mean the section holds no key beyond this list, such as a key left over from
        // an older file.
        QCOMPARE(written.readSection(S).size(), expected.size());
        // Untouched lists write nothing.
        QVERIFY(!written.sectionExists(CommonDefine::Section::SettingOtherItem));
        QVERIFY(!written.sectionExists(CommonDefine::Section::SettingGetBidInfo));
        // OK inserts one personal data row even when every field is empty.
        QCOMPARE(rows("T_PersonalData"), QStringList{"|||||"});
        // The logins are written back unchanged: same ids, same passwords, same main mark.
        QCOMPARE(rows("T_LoginId"), loginsBefore);
    }

    // Flag kinds by combo index. Only index 0, own text, needs text in EditBidFlgStr before OK is
    // accepted.
    void emptyFlagTextIsRefusedOnlyForOwnText_data()
    {
        QTest::addColumn<int>("flag");
        QTest::addColumn<bool>("refused");
        QTest::newRow("指定文字") << 0 << true;
        QTest::newRow("●") << 1 << false;
        QTest::newRow("日付(MM/DD)") << 2 << false;
    }
    // Other edits are made first: a new login, a personal name, a confirmation box, and a tree
    // node on a different page. In the refused case this shows that none of them is saved and that
    // the dialog moves to the page holding the flag text.
    void emptyFlagTextIsRefusedOnlyForOwnText()
    {
        QFETCH(int, flag);
        QFETCH(bool, refused);
        FixtureDb::addLogin(navi->connection, "old", "pw");
        openDialog();
        registerLogin("new", "pw2");
        find<QLineEdit>("EditPersonalName")->setText("名前");
        find<QCheckBox>("CheckBoxConfirmationNaviOpen")->setChecked(true);
        selectNode("確認");
        find<QComboBox>("ComboBoxBidFlg")->setCurrentIndex(flag);
        // The flag text edit is enabled only while the own-text kind is chosen.
        QCOMPARE(find<QLineEdit>("EditBidFlgStr")->isEnabled(), flag == 0);
        // The snapshots are taken after the edits but before OK, so they also show that editing in
        // the dialog alone changes neither the file nor the tables.
        const QByteArray before = fileBytes(iniPath());
        const QStringList logins = rows("T_LoginId");
        const QStringList personal = rows("T_PersonalData");

        pressOk();
        if (!refused) {
            QCOMPARE(form->result(), int(QDialog::Accepted));
            // BidFlg is stored as the combo index, so index 2 reads back as 2.
            QCOMPARE(ini().readInteger(S, "BidFlg", -1), flag);
            QCOMPARE(app->dialogs().requests().size(), 0);
            return;
        }
        // Refused: the dialog stays visible with result 0, and exactly one error message was
        // requested.
        QVERIFY(form->isVisible());
        QCOMPARE(form->result(), 0);
        QCOMPARE(app->dialogs().requests().size(), 1);
        QCOMPARE(app->dialogs().requests()[0].kind, Dialogs::Kind::Error);
        QCOMPARE(app->dialogs().requests()[0].caption, QStringLiteral("エラー"));
        QCOMPARE(app->dialogs().requests()[0].text,
                 QStringLiteral("フラグ指定文字を入力してください"));
        // The dialog switches from the "確認" page it was on to "出品終了1", updates its title, and puts
        // focus in the empty flag text edit.
        QCOMPARE(find<QStackedWidget>("PageControl")->currentWidget()->windowTitle(),
                 QStringLiteral("出品終了1"));
        QCOMPARE(form->windowTitle(), QStringLiteral("設定　【出品終了1】"));
        QCOMPARE(form->focusWidget(), find<QLineEdit>("EditBidFlgStr"));
        // Nothing was saved in part. The file and both tables match their state before OK.
        QCOMPARE(fileBytes(iniPath()), before);
        QCOMPARE(rows("T_LoginId"), logins);
        QCOMPARE(rows("T_PersonalData"), personal);
    }

    // Each row is a sequence of nodes to select and the page expected afterwards. "出品終了" shows the
    // "全般" page, and "落札者情報" selected after "ログイン" leaves the "ログイン" page up. So these two nodes
    // open no page of their own.
    void nodeSelectionSetsPageAndCaption_data()
    {
        QTest::addColumn<QStringList>("nodes");
        QTest::addColumn<QString>("page");
        QTest::newRow("全般") << QStringList{"全般"} << "全般";
        QTest::newRow("出品終了 shows 全般") << QStringList{"確認", "出品終了"} << "全般";
        QTest::newRow("出品終了2") << QStringList{"出品終了2"} << "出品終了2";
        QTest::newRow("取得") << QStringList{"取得"} << "落札者情報　取得";
        QTest::newRow("落札者情報 keeps the page")
            << QStringList{"ログイン", "落札者情報"} << "ログイン";
        QTest::newRow("確認") << QStringList{"確認"} << "確認";
    }
    void nodeSelectionSetsPageAndCaption()
    {
        QFETCH(QStringList, nodes);
        QFETCH(QString, page);
        openDialog();
        for (const QString& node : nodes)
            selectNode(node);
        // The page is checked in three places: the stacked widget's current page title, the panel
        // caption, and the window title. The window title puts the page name in 【】 after a
        // full-width space.
        QCOMPARE(find<QStackedWidget>("PageControl")->currentWidget()->windowTitle(), page);
        QCOMPARE(find<QLabel>("PanelTitle")->text(), page);
        QCOMPARE(form->windowTitle(), "設定　【" + page + "】");
    }

    void addingALineRefusesBlanksAndDuplicates_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal"); // empty: added
        // The same blank message covers full-width and half-width spaces, and it appears for the
        // carriage list as well as the bidder label lists.
        const QString blank = QStringLiteral("空白文字は取得キーワードに出来ません");
        const QString same = QStringLiteral("同一キーワードは追加出来ません");
        QTest::newRow("full-width blanks") << "ListViewGetBidInfoName"
                                           << "EditGetBidInfoName"
                                           << "ButtonGetBidInfoName"
                                           << "　　" << blank;
        QTest::newRow("half-width blanks, carriage") << "ListViewBidCarriage"
                                                     << "EditBidCarriage"
                                                     << "ButtonBidCarriage"
                                                     << "   " << blank;
        // "ABC" is refused against the stored "abc", so the comparison ignores ASCII case.
        // Full-width "ＡＢＣ" is accepted as a different line.
        QTest::newRow("ASCII case ignored") << "ListViewGetBidInfoName"
                                            << "EditGetBidInfoName"
                                            << "ButtonGetBidInfoName"
                                            << "ABC" << same;
        QTest::newRow("same line, forwarding") << "ListViewBidForwarding"
                                               << "EditBidForwarding"
                                               << "ButtonBidForwarding"
                                               << "abc" << same;
        QTest::newRow("full-width letters differ") << "ListViewGetBidInfoName"
                                                   << "EditGetBidInfoName"
                                                   << "ButtonGetBidInfoName"
                                                   << "ＡＢＣ" << QString();
        QTest::newRow("blanks around text") << "ListViewGetBidInfoMail"
                                            << "EditGetBidInfoMail"
                                            << "ButtonGetBidInfoMail"
                                            << " abc　" << QString();
    }
    void addingALineRefusesBlanksAndDuplicates()
    {
        QFETCH(QString, list);
        QFETCH(QString, edit);
        QFETCH(QString, button);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        // Each of the four lists is seeded with "abc" at item 0 before the dialog opens, so every
        // duplicate case has something to collide with.
        IniFile file = ini();
        for (const char* prefix : {"Name", "Mail"})
            file.writeList(CommonDefine::Section::SettingGetBidInfo, prefix, 0, {"abc"});
        for (const char* prefix : {"BidCarriage", "BidForwarding"})
            file.writeList(CommonDefine::Section::SettingOtherItem, prefix, 0, {"abc"});
        openDialog();
        addLine(edit, button, typed);
        // The edit keeps the typed text whether the line was added or refused.
        QCOMPARE(find<QLineEdit>(edit)->text(), typed);
        if (refusal.isEmpty()) {
            QCOMPARE(lines(list), (QStringList{"abc", typed}));
            QCOMPARE(app->dialogs().requests().size(), 0);
            return;
        }
        QCOMPARE(lines(list), QStringList{"abc"});
        QCOMPARE(app->dialogs().requests().size(), 1);
        QCOMPARE(app->dialogs().requests()[0].kind, Dialogs::Kind::Warning);
        QCOMPARE(app->dialogs().requests()[0].caption, QStringLiteral("エラー"));
        QCOMPARE(app->dialogs().requests()[0].text, refusal);
        // After a refusal, focus goes back to the edit so the user can correct it.
        QCOMPARE(form->focusWidget(), find<QLineEdit>(edit));
        // A refused line sets neither changed flag, so OK would not rewrite either list section.
        QVERIFY(!form->bidInfoListsChanged && !form->otherItemListsChanged);
    }

    void listLinesMoveDeleteAndCopy()
    {
        ini().writeList(CommonDefine::Section::SettingOtherItem, "BidForwarding", 0,
                        {"a", "b", "c"});
        openDialog();
        selectNode("出品終了1");
        auto* list = find<QListWidget>("ListViewBidForwarding");
        auto* up = find<QToolButton>("ButtonBidForwardingUp");
        auto* down = find<QToolButton>("ButtonBidForwardingDown");

        // Double click copies the line into the edit and changes nothing.
        const QRect second = list->visualItemRect(list->item(1));
        // The single click selects the row first, so the double click lands on an item that is
        // already current.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(find<QLineEdit>("EditBidForwarding")->text(), QStringLiteral("b"));
        // Copying a line into the edit does not count as a change to the list.
        QVERIFY(!form->otherItemListsChanged);

        // Up on row 1 swaps it with row 0, giving b, a, c. The current row follows the moved line
        // to 0, and the other-item changed flag is set.
        up->click();
        QCOMPARE(lines("ListViewBidForwarding"), (QStringList{"b", "a", "c"}));
        QCOMPARE(list->currentRow(), 0);
        QVERIFY(form->otherItemListsChanged);
        // Up on the top row does nothing.
        up->click();
        QCOMPARE(lines("ListViewBidForwarding"), (QStringList{"b", "a", "c"}));
        // Three Downs from row 0: "b" moves to row 1, then to row 2, and the third Down at the
        // bottom does nothing. The result is a, c, b with row 2 current.
        down->click();
        down->click();
        down->click();
        QCOMPARE(lines("ListViewBidForwarding"), (QStringList{"a", "c", "b"}));
        QCOMPARE(list->currentRow(), 2);
        // Delete removes the current, selected line.
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(lines("ListViewBidForwarding"), (QStringList{"a", "c"}));
        // With no selection, Delete removes nothing, even though a current row may remain.
        list->clearSelection();
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(lines("ListViewBidForwarding"), (QStringList{"a", "c"}));
        // Only the other-item flag is set. The bidder info lists are untouched, so their section
        // would not be rewritten.
        QVERIFY(!form->bidInfoListsChanged);
    }

    void untouchedListKeepsItsKeysAndAChangedOneIsRewritten()
    {
        const QString& other = CommonDefine::Section::SettingOtherItem;
        const QString& info = CommonDefine::Section::SettingGetBidInfo;
        IniFile file = ini();
        file.writeList(other, "BidCarriage", 0, {"100", "200", "300"});
        // Item5 follows a gap after Item0 to Item2. The dialog loads only the three lines before
        // the gap, as the first check below shows.
        file.writeString(other, "BidCarriageItem5", "after gap");
        file.writeList(other, "BidForwarding", 0, {"x"});
        file.eraseSection(info);
        file.writeList(info, "Name", 0, {"氏名：", "お名前："});
        // The value is stored in quotes, and it reads back without them as "gap line".
        file.writeString(info, "NameItem3", "\"gap line\"");
        file.writeList(info, "Tel", 0, {"電話："});
        // Text typed into the main window's carriage combo must survive the OK that replaces the
        // combo's items.
        navi->ComboBoxInputCarriage->setEditText("typed");
        openDialog();
        QCOMPARE(lines("ListViewBidCarriage"), (QStringList{"100", "200", "300"}));
        QCOMPARE(lines("ListViewGetBidInfoName"), (QStringList{"氏名：", "お名前："}));

        // The carriage list loses a line and gains one with blanks at its ends.
        auto* carriage = find<QListWidget>("ListViewBidCarriage");
        // Trace: deleting row 0 leaves 200, 300. Moving row 1 ("300") up gives 300, 200. Adding "
        // 50 " gives 300, 200, " 50 ".
        carriage->setCurrentRow(0);
        QTest::keyClick(carriage, Qt::Key_Delete);
        carriage->setCurrentRow(1);
        find<QToolButton>("ButtonBidCarriageUp")->click();
        addLine("EditBidCarriage", "ButtonBidCarriage", " 50 ");
        pressOk();
        QCOMPARE(form->result(), int(QDialog::Accepted));

        const IniFile written = ini();
        QCOMPARE(written.readList(other, "BidCarriage"), (QStringList{"300", "200", " 50 "}));
        // The rewritten list holds Item0 to Item2 and nothing at Item3. The key after the gap,
        // Item5, is left as it was.
        QVERIFY(!written.valueExists(other, "BidCarriageItem3"));
        QCOMPARE(written.readString(other, "BidCarriageItem5", {}), QStringLiteral("after gap"));
        QCOMPARE(written.readList(other, "BidForwarding"), QStringList{"x"});
        // The bidder lists were not touched: their keys stand as they were, after the gap too.
        QCOMPARE(written.readString(info, "NameItem0", {}), QStringLiteral("氏名："));
        QCOMPARE(written.readString(info, "NameItem3", {}), QStringLiteral("gap line"));
        QCOMPARE(written.readList(info, "Tel"), QStringList{"電話："});
        // The listing tab and the main window's carriage combo take the new list at once. The
        // combo's edit text "typed" is kept.
        QCOMPARE(navi->listingTab().carriageItems, (QStringList{"300", "200", " 50 "}));
        QCOMPARE(navi->ComboBoxInputCarriage->count(), 3);
        QCOMPARE(navi->ComboBoxInputCarriage->itemText(2), QStringLiteral(" 50 "));
        QCOMPARE(navi->ComboBoxInputCarriage->currentText(), QStringLiteral("typed"));
        QCOMPARE(navi->listingTab().forwardingItems, QStringList{"x"});
    }

    void changedLabelListsAreRewrittenAndUsed()
    {
        const QString& info = CommonDefine::Section::SettingGetBidInfo;
        openDialog();
        // With no list in the file, the dialog shows a built-in default label list, here "氏名：" for
        // names.
        QCOMPARE(lines("ListViewGetBidInfoName"), QStringList{"氏名："});
        addLine("EditGetBidInfoName", "ButtonGetBidInfoName", "名前：");
        auto* mail = find<QListWidget>("ListViewGetBidInfoMail");
        mail->setCurrentRow(0);
        QTest::keyClick(mail, Qt::Key_Delete);
        // saveCount is static on IniFile, so the difference counts every save made during OK.
        const int saves = IniFile::saveCount();
        pressOk();
        // The options and the changed lists reach the file in one write.
        QCOMPARE(IniFile::saveCount() - saves, 1);
        const IniFile written = ini();
        // Once any bidder label list changes, the whole section is written. This includes the
        // untouched Post default and an ExistsSection marker, and the emptied mail list leaves no
        // MailItem0.
        QCOMPARE(written.readList(info, "Name"), (QStringList{"氏名：", "名前："}));
        QVERIFY(!written.valueExists(info, "MailItem0"));
        QCOMPARE(written.readList(info, "Post"), QStringList{"郵便番号："});
        QVERIFY(written.readBool(info, "ExistsSection", false));
        // The main window's bidder keywords take the new lists at once, including the emptied mail
        // list.
        QCOMPARE(navi->bidInfoKeywords.name, (QStringList{"氏名：", "名前："}));
        QCOMPARE(navi->bidInfoKeywords.mail, QStringList());
        QCOMPARE(navi->bidInfoKeywords.post, QStringList{"郵便番号："});
    }

    // The dialog needs only a session: OK puts the options and keywords on it and tells what
    // it saved, and no window is touched.
    void okOnASessionAloneTellsWhatItSaved()
    {
        // A bare session that shares only the connection. The dialog is built on it directly, with
        // no parent and no main window.
        NaviSession bare;
        bare.connection = navi->connection;
        const QStringList carriageBefore = navi->listingTab().carriageItems;
        form = new TFormSetting(bare, nullptr);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.data()));
        // One spy per signal, to show that each of the three fires once on OK and carries what was
        // saved.
        QSignalSpy logins(form.data(), &TFormSetting::loginsSaved);
        QSignalSpy lists(form.data(), &TFormSetting::itemListsSaved);
        QSignalSpy options(form.data(), &TFormSetting::optionsSaved);
        addLine("EditBidCarriage", "ButtonBidCarriage", "80");
        addLine("EditGetBidInfoTel", "ButtonGetBidInfoTel", "TEL：");
        registerLogin("solo", "pw");
        // Copy of the window's options, taken before OK, to show that OK on a bare session leaves
        // them alone.
        const NaviOptions windowOptions = navi->options;
        auto* confirm = find<QCheckBox>("CheckBoxConfirmationBidDownload");
        const bool confirmShown = confirm->isChecked();
        confirm->setChecked(!confirmShown);
        pressOk();
        QCOMPARE(form->result(), int(QDialog::Accepted));

        QCOMPARE(logins.size(), 1);
        using Accounts = QMap<QString, QString>;
        // loginsSaved carries the accounts as a map from id to password.
        QCOMPARE(logins[0][0].value<Accounts>().value("solo"), QStringLiteral("pw"));
        QCOMPARE(lists.size(), 1);
        // itemListsSaved carries the carriage lines with the new line at the end.
        QVERIFY(lists[0][0].toStringList().endsWith("80"));
        QCOMPARE(options.size(), 1);
        QCOMPARE(bare.options.confirmationBidDownload, !confirmShown);
        QVERIFY(bare.bidInfoKeywords.tel.contains("TEL："));
        // Nothing reaches the main window: its carriage items, its option and its saved logins are
        // all as before.
        QCOMPARE(navi->listingTab().carriageItems, carriageBefore);
        QCOMPARE(navi->options.confirmationBidDownload, windowOptions.confirmationBidDownload);
        QVERIFY(!navi->loginControl().savedLogins.contains("solo"));
    }

    void accountsAreWrittenInIdOrderWithOneMain()
    {
        openDialog();
        registerLogin("b", "pb");
        registerLogin("a", "pa");
        registerLogin("c", "pc");
        // With an empty password, register adds nothing, so "d" does not appear.
        registerLogin("d", ""); // without a password nothing happens
        // The dialog lists accounts in the order they were registered, not sorted.
        QCOMPARE(lines("CheckListBoxLogin"), (QStringList{"b", "a", "c"}));
        loginLine("b")->setCheckState(Qt::Checked);
        loginLine("c")->setCheckState(Qt::Checked);
        // Checking "c" unchecked "b", so at most one account is main. mainLoginIndex is c's row in
        // the shown order b, a, c, which is 2.
        QCOMPARE(loginLine("b")->checkState(), Qt::Unchecked);
        QCOMPARE(form->mainLoginId, QStringLiteral("c"));
        QCOMPARE(form->mainLoginIndex, 2);
        pressOk();
        QCOMPARE(form->result(), int(QDialog::Accepted));

        // The table is written in id order. The third column is the main mark, set only for "c".
        QCOMPARE(rows("T_LoginId"), (QStringList{"a|pa|0", "b|pb|0", "c|pc|1"}));
        QStringList captions, ids;
        for (QAction* item : navi->PopupMenuLogin->actions()) {
            captions << item->text();
            ids << item->data().toString();
        }
        // Menu captions are the id followed by "&(n)", where n is the position in id order. Each
        // action's data holds the bare id.
        QCOMPARE(captions, (QStringList{"a&(0)", "b&(1)", "c&(2)"}));
        QCOMPARE(ids, (QStringList{"a", "b", "c"}));
        QCOMPARE(navi->ComboBoxLoginId->count(), 3);
        QCOMPARE(navi->ComboBoxLoginId->itemText(0), QStringLiteral("a"));
        // The login combo is refilled in id order with nothing selected.
        QCOMPARE(navi->ComboBoxLoginId->currentText(), QString());
        QCOMPARE(navi->loginControl().savedLogins.value("b"), QStringLiteral("pb"));
        // The combo box fills in the saved password of the account chosen.
        navi->ComboBoxLoginId->setCurrentIndex(2);
        QCOMPARE(navi->EditLoginPassword->text(), QStringLiteral("pc"));
    }

    void reRegisteringChangesThePasswordAndDeletingTheMainClearsTheMark()
    {
        FixtureDb::addLogin(navi->connection, "a", "pa", true);
        FixtureDb::addLogin(navi->connection, "b", "pb");
        openDialog();
        // Registering an existing id replaces its password in accounts and adds no second line.
        registerLogin("b", "new");
        QCOMPARE(lines("CheckListBoxLogin"), (QStringList{"a", "b"}));
        QCOMPARE(form->accounts.value("b"), QStringLiteral("new"));

        find<QListWidget>("CheckListBoxLogin")->setCurrentItem(loginLine("a"));
        // Deleting the main account clears both mainLoginId and mainLoginIndex, which becomes -1.
        find<QPushButton>("ButtonLoginDelete")->click();
        QCOMPARE(lines("CheckListBoxLogin"), QStringList{"b"});
        QCOMPARE(form->mainLoginId, QString());
        QCOMPARE(form->mainLoginIndex, -1);
        // Registered again, the id comes back as an ordinary account.
        registerLogin("a", "pa2");
        // Registered again, "a" is not restored as main, so OK writes both rows with mark 0.
        QCOMPARE(loginLine("a")->checkState(), Qt::Unchecked);
        pressOk();
        QCOMPARE(rows("T_LoginId"), (QStringList{"a|pa2|0", "b|new|0"}));
    }

    void loginLineDoubleClickCopiesTheIdOnly()
    {
        FixtureDb::addLogin(navi->connection, "seller", "pw");
        openDialog();
        selectNode("ログイン");
        auto* list = find<QListWidget>("CheckListBoxLogin");
        const QPoint at = list->visualItemRect(list->item(0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(find<QLineEdit>("EditLoginId")->text(), QStringLiteral("seller"));
        // Only the id is copied. The password edit stays empty.
        QCOMPARE(find<QLineEdit>("EditLoginPass")->text(), QString());
    }

    void prBoxOffKeepsTheColourInTheFileOnly()
    {
        openDialog();
        auto* label = find<QLabel>("LabelBidBackColor");
        auto* swatch = find<QFrame>("ShapeBidBackColor");
        auto* change = find<QPushButton>("ButtonBidBackColorChenge");

        // With a queued Cancel, the colour dialog opens with the current colour, and the label
        // keeps its value.
        app->dialogs().queue(Dialogs::Answer::Cancel);
        change->click();
        QCOMPARE(label->text(), QStringLiteral("16772829"));
        QCOMPARE(app->dialogs().requests().last().kind, Dialogs::Kind::Color);
        QCOMPARE(QColor(app->dialogs().requests().last().initialText), QColor(221, 238, 255));

        app->dialogs().queue(Dialogs::Answer::Ok, "#102030");
        change->click();
        // "#102030" is stored as 0x302010, which is 3153936: red 0x10 in the low byte, blue 0x30
        // in the high byte.
        QCOMPARE(label->text(), QString::number(0x302010));
        QCOMPARE(swatch->palette().color(QPalette::Window), QColor(0x10, 0x20, 0x30));
        // The colour dialog opens with the colour chosen last.
        app->dialogs().queue(Dialogs::Answer::Cancel);
        change->click();
        QCOMPARE(QColor(app->dialogs().requests().last().initialText), QColor(0x10, 0x20, 0x30));

        // Unchecking the PR box hides the swatch, the change button and the default button.
        auto* pr = find<QCheckBox>("CheckBoxWholeTemplatePr");
        pr->click();
        QVERIFY(swatch->isHidden() && change->isHidden() &&
                find<QPushButton>("ButtonBidBackColorDefault")->isHidden());
        // OK still writes the chosen colour to the file, with PrInsert false. The main window
        // keeps the default colour in its options and on the bid list.
        pressOk();
        QCOMPARE(ini().readString(S, "BidBackColor", {}), QString::number(0x302010));
        QCOMPARE(ini().readBool(S, "PrInsert", true), false);
        QCOMPARE(navi->options.bidBackColor, QStringLiteral("16772829"));
        QCOMPARE(navi->ListViewBid->backColor(), QColor(221, 238, 255));
    }

    void defaultColourButtonRestoresTheDefault()
    {
        // 0x0000FF is 255 with only the low byte set, so the swatch shows red.
        ini().writeString(S, "BidBackColor", QString::number(0x0000FF));
        openDialog();
        QCOMPARE(find<QFrame>("ShapeBidBackColor")->palette().color(QPalette::Window), Qt::red);
        // Default restores the label and the swatch, and the next colour dialog starts from the
        // default instead of the stored red.
        find<QPushButton>("ButtonBidBackColorDefault")->click();
        QCOMPARE(find<QLabel>("LabelBidBackColor")->text(), QStringLiteral("16772829"));
        QCOMPARE(find<QFrame>("ShapeBidBackColor")->palette().color(QPalette::Window),
                 QColor(221, 238, 255));
        app->dialogs().queue(Dialogs::Answer::Cancel);
        find<QPushButton>("ButtonBidBackColorChenge")->click();
        QCOMPARE(QColor(app->dialogs().requests().last().initialText), QColor(221, 238, 255));
    }

    // Each row is a value stored before opening and the value OK writes back after the dialog has
    // shown it. An invalid value falls back to the default that the first test expects.
    void storedValuesAreShownAndWrittenBack_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("written");
        // 2500 ms shows as 2 s, and 2 s is written as 2000, so the half second is dropped.
        QTest::newRow("time 2500 ms shows 2 s") << "LoginTaskTrayShowMessageTime"
                                                << "2500"
                                                << "2000";
        // Below the range, 0 is written as 1000, so the spin's lowest value is 1 second. Above the
        // range, 60000 becomes 20000, a 20-second top.
        QTest::newRow("time below the spin's range") << "LoginTaskTrayShowMessageTime"
                                                     << "0"
                                                     << "1000";
        QTest::newRow("time above the spin's range") << "LoginTaskTrayShowMessageTime"
                                                     << "60000"
                                                     << "20000";
        // Index 3 is past the items and gives "1", and -1 gives "0". Both are the defaults for
        // these keys, while the valid 1 is kept.
        QTest::newRow("operation index past the items") << "OperationStatusBarClick"
                                                        << "3"
                                                        << "1";
        QTest::newRow("operation index -1") << "OperationBidListDblClick"
                                            << "-1"
                                            << "0";
        QTest::newRow("operation index kept") << "OperationNaviListEnter"
                                              << "1"
                                              << "1";
        QTest::newRow("flag kind past the items") << "BidFlg"
                                                  << "9"
                                                  << "1";
        // A colour that is not a number gives the default 16772829. A number such as 255 is kept.
        QTest::newRow("colour not a number") << "BidBackColor"
                                             << "blue"
                                             << "16772829";
        QTest::newRow("colour kept") << "BidBackColor"
                                     << "255"
                                     << "255";
        // Any non-zero value counts as checked, so "-1" is written back as "1".
        QTest::newRow("any non-zero is checked") << "MailEncloses"
                                                 << "-1"
                                                 << "1";
    }
    void storedValuesAreShownAndWrittenBack()
    {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(QString, written);
        ini().writeString(S, key, stored);
        openDialog();
        pressOk();
        QCOMPARE(form->result(), int(QDialog::Accepted));
        QCOMPARE(ini().readString(S, key, {}), written);
        // For the time key, the main window's option also holds the written milliseconds.
        if (key == "LoginTaskTrayShowMessageTime")
            QCOMPARE(navi->options.loginTaskTrayShowMessageTime, written.toInt());
    }

    // Text pasted with line breaks into the fields whose values go to setting.ini is kept on
    // one line, in the field and in the file: each break a blank.
    void pastedLineBreaksBecomeBlanks_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("button"); // adds the line to its list; empty: the flag text
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("prefix");
        // The flag text has no list and no button. Its value goes straight to BidFlgString under
        // Setting.
        QTest::newRow("flag text") << "EditBidFlgStr" << QString() << S << QString();
        QTest::newRow("carriage line")
            << "EditBidCarriage"
            << "ButtonBidCarriage" << CommonDefine::Section::SettingOtherItem << "BidCarriage";
        QTest::newRow("name label")
            << "EditGetBidInfoName"
            << "ButtonGetBidInfoName" << CommonDefine::Section::SettingGetBidInfo << "Name";
    }
    void pastedLineBreaksBecomeBlanks()
    {
        QFETCH(QString, edit);
        QFETCH(QString, button);
        QFETCH(QString, section);
        QFETCH(QString, prefix);
        // The expected text after pasting: each CRLF became one blank, and the final LF left
        // nothing at the end.
        const QString kept = QStringLiteral("送料 [Main] Left=5");
        openDialog();
        // The flag text edit is enabled only for the own-text kind, so index 0 is chosen before
        // pasting.
        if (button.isEmpty())
            find<QComboBox>("ComboBoxBidFlg")->setCurrentIndex(0);
        QGuiApplication::clipboard()->setText(QStringLiteral("送料\r\n[Main]\r\nLeft=5\n"));
        find<QLineEdit>(edit)->paste();
        QCOMPARE(find<QLineEdit>(edit)->text(), kept);
        if (!button.isEmpty())
            find<QPushButton>(button)->click();
        pressOk();
        QCOMPARE(form->result(), int(QDialog::Accepted));
        const QByteArray bytes = fileBytes(iniPath());
        // No CR appears in the file, and no line starts with "[Main]". Such a line would read as a
        // new INI section header.
        QCOMPARE(bytes.count('\r'), 0);
        QVERIFY(!bytes.contains("\n[Main]"));
        if (button.isEmpty())
            QCOMPARE(ini().readString(section, "BidFlgString", {}), kept);
        else
            QVERIFY(ini().readList(section, prefix).contains(kept));
    }

    void balloonBoxFollowsTheMainWindow_data()
    {
        QTest::addColumn<bool>("capable");
        QTest::addColumn<bool>("current");
        QTest::addColumn<QString>("stored"); // empty: no key
        QTest::addColumn<bool>("shown");
        // With no stored key, the box shows the main window's current value.
        QTest::newRow("no key: the window's value on") << true << true << QString() << true;
        QTest::newRow("no key: the window's value off") << true << false << QString() << false;
        // A stored "1" is shown checked even without balloon support. The box is disabled but
        // keeps its value, and OK writes it back.
        QTest::newRow("stored 1 without balloon tips") << false << false << "1" << true;
        QTest::newRow("stored 0") << true << true << "0" << false;
    }
    void balloonBoxFollowsTheMainWindow()
    {
        QFETCH(bool, capable);
        QFETCH(bool, current);
        QFETCH(QString, stored);
        QFETCH(bool, shown);
        // Set before opening, because the dialog reads both values when it is built.
        navi->session.balloonCapable = capable;
        navi->options.loginTaskTrayShowBalloon = current;
        if (!stored.isEmpty())
            ini().writeString(S, "LoginTaskTrayShowBalloon", stored);
        openDialog();
        auto* box = find<QCheckBox>("CheckBoxLoginTaskTrayShowBalloon");
        QCOMPARE(box->isEnabled(), capable);
        QCOMPARE(box->isChecked(), shown);
        pressOk();
        // The box's state goes both to the file and to the main window's options.
        QCOMPARE(ini().readString(S, "LoginTaskTrayShowBalloon", {}), shown ? "1" : "0");
        QCOMPARE(navi->options.loginTaskTrayShowBalloon, shown);
    }

    void cancelWritesNothing()
    {
        // One stored login, so there is an existing login row whose survival Cancel can be checked
        // against.
        FixtureDb::addLogin(navi->connection, "a", "pa", true);
        const NaviOptions optionsBefore = navi->options;
        openDialog();
        const QByteArray before = fileBytes(iniPath());
        const QStringList logins = rows("T_LoginId");
        // Changes of every kind are made: options, the flag kind, a login, personal data and a
        // list line. Cancel must discard them all.
        find<QCheckBox>("CheckBoxConfirmationBidDownload")->setChecked(true);
        find<QComboBox>("ComboBoxBidFlg")->setCurrentIndex(2);
        registerLogin("z", "pz");
        find<QLineEdit>("EditPersonalName")->setText("名前");
        addLine("EditBidCarriage", "ButtonBidCarriage", "100");
        find<QPushButton>("ButtonCancel")->click();
        QCOMPARE(form->result(), int(QDialog::Rejected));
        QCOMPARE(fileBytes(iniPath()), before);
        QCOMPARE(rows("T_LoginId"), logins);
        // No personal row was written. The fixture's table starts empty and stays that way.
        QCOMPARE(rows("T_PersonalData"), QStringList());
        QCOMPARE(navi->options.confirmationBidDownload, optionsBefore.confirmationBidDownload);
        QCOMPARE(navi->options.bidFlg, optionsBefore.bidFlg);
        QCOMPARE(navi->listingTab().carriageItems, QStringList());
    }

    void personalDataIsShownAndRewrittenAsOneRow()
    {
        // Two personal rows are stored. The dialog shows the first one.
        FixtureDb::insert(navi->connection, "T_PersonalData",
                          {{"Name", "山田"},
                           {"NamePhonetic", "やまだ"},
                           {"Post", "100-0001"},
                           {"Address1", "東京"},
                           {"Tel", "03"},
                           {"Mail", "m@example.jp"}});
        FixtureDb::insert(navi->connection, "T_PersonalData", {{"Name", "second"}});
        openDialog();
        QCOMPARE(find<QLineEdit>("EditPersonalName")->text(), QStringLiteral("山田"));
        QCOMPARE(find<QLineEdit>("EditPersonalMail")->text(), QStringLiteral("m@example.jp"));
        find<QLineEdit>("EditPersonalTel")->setText("06");
        pressOk();
        // OK leaves a single row: the first row with the edited phone number, and the "second" row
        // is gone.
        QCOMPARE(rows("T_PersonalData"), QStringList{"山田|やまだ|100-0001|東京|06|m@example.jp"});
    }

    void ctrlClickAndCtrlASelectTheWholeText()
    {
        openDialog();
        selectNode("個人設定");
        auto* name = find<QLineEdit>("EditPersonalName");
        name->setText("山田太郎");
        name->setCursorPosition(0);
        // Ctrl+click selects the whole text, whatever the cursor position.
        QTest::mouseClick(name, Qt::LeftButton, Qt::ControlModifier, QPoint(5, 5));
        QCOMPARE(name->selectedText(), QStringLiteral("山田太郎"));
        auto* post = find<QLineEdit>("EditPersonalPost");
        post->setText("100");
        post->setFocus();
        post->deselect();
        // The dialog's select-all action selects the whole text of the edit that has focus.
        form->ActionAllSelect->trigger();
        QCOMPARE(post->selectedText(), QStringLiteral("100"));
    }

    void ctrlClickSelectsTheWholeTextOfEveryEditOfTheDialog()
    {
        openDialog();
        const QList<QLineEdit*> edits = form->findChildren<QLineEdit*>();
        // More than five edits must be found, so the check below covers the real set of edits and
        // not an empty or partial list.
        QVERIFY(edits.size() > 5);
        SelectionChecks::ctrlClickSelectsEach(edits);
    }

    void everyOptionIsInForceInTheMainWindowAtOnce()
    {
        // Text typed into the carriage combo must survive OK.
        navi->ComboBoxInputCarriage->setEditText("手入力");
        openDialog();
        for (const char* name :
             {"CheckBoxWholeTaskTray", "CheckBoxBid2DownloadNowDetailed",
              "CheckBoxBid2DownloadDetailed", "CheckBoxNaviKeywordErrorMsg",
              "CheckBoxConfirmationBidDownload", "CheckBoxConfirmationNaviDownload",
              "CheckBoxConfirmationNaviTransmission", "CheckBoxConfirmationNaviUnsealing",
              "CheckBoxConfirmationNaviOpen"})
            find<QCheckBox>(name)->setChecked(true);
        // These three default to checked, so they are cleared to show each change reaching the
        // main window.
        for (const char* name : {"CheckBoxBidDblClickFlgChange", "CheckBoxMailEncloses",
                                 "CheckBoxConfirmationEvaluationTransmission"})
            find<QCheckBox>(name)->setChecked(false);
        find<QComboBox>("ComboBoxBidFlg")->setCurrentIndex(0);
        find<QLineEdit>("EditBidFlgStr")->setText("済");
        find<QComboBox>("ComboBoxOperationBidListDblClick")->setCurrentIndex(1);
        find<QComboBox>("ComboBoxOperationBidListEnter")->setCurrentIndex(0);
        find<QComboBox>("ComboBoxOperationNaviListDblClick")->setCurrentIndex(0);
        find<QComboBox>("ComboBoxOperationNaviListEnter")->setCurrentIndex(1);
        find<QComboBox>("ComboBoxOperationStatusBarClick")->setCurrentIndex(2);
        find<QComboBox>("ComboBoxOperationNaviTemplateTree")->setCurrentIndex(0);
        find<QComboBox>("ComboBoxOperationEvaluationTemplateTree")->setCurrentIndex(0);
        find<QSpinBox>("CSpinEditLoginTaskTrayShowMessageTime")->setValue(7);
        // The colour chosen as "#ff0000" is stored as 0x0000FF, and the bid list is painted red.
        app->dialogs().queue(Dialogs::Answer::Ok, "#ff0000");
        find<QPushButton>("ButtonBidBackColorChenge")->click();
        // The new carriage line becomes item 0 of the main window's combo, and the typed text
        // "手入力" stays.
        addLine("EditBidCarriage", "ButtonBidCarriage", "800円");
        pressOk();
        QCOMPARE(form->result(), int(QDialog::Accepted));

        const NaviOptions& o = navi->options;
        QVERIFY(o.taskTray && o.bidDownloadNowDetailed && o.bidDownloadDetailed &&
                o.naviKeywordErrorMsg && o.confirmationBidDownload && o.confirmationNaviDownload &&
                o.confirmationNaviTransmission && o.confirmationNaviUnsealing &&
                o.confirmationNaviOpen);
        QVERIFY(!o.bidDblClickFlgChange && !o.mailEncloses &&
                !o.confirmationEvaluationTransmission);
        QCOMPARE(o.bidFlg, 0);
        QCOMPARE(o.bidFlgString, QStringLiteral("済"));
        QCOMPARE((QList<int>{o.operationBidListDblClick, o.operationBidListEnter,
                             o.operationNaviListDblClick, o.operationNaviListEnter,
                             o.operationStatusBarClick, o.operationNaviTemplateTree,
                             o.operationEvaluationTemplateTree}),
                 (QList<int>{1, 0, 0, 1, 2, 0, 0}));
        // The spin's 7 seconds arrive as 7000 milliseconds.
        QCOMPARE(o.loginTaskTrayShowMessageTime, 7000);
        QCOMPARE(o.bidBackColor, QString::number(0x0000FF));
        QCOMPARE(navi->ListViewBid->backColor(), QColor(Qt::red));
        QCOMPARE(navi->ComboBoxInputCarriage->itemText(0), QStringLiteral("800円"));
        QCOMPARE(navi->ComboBoxInputCarriage->currentText(), QStringLiteral("手入力"));
        // The file says the same at the next start.
        const NaviOptions reread = NaviOptions::read(ini(), false);
        QCOMPARE(reread.bidFlgString, QStringLiteral("済"));
        QCOMPARE(reread.operationStatusBarClick, 2);
        QVERIFY(NaviOptions::readTaskTray(ini()));

        // A listing download now asks first.
        app->dialogs().clear();
        // With confirmationBidDownload now on, starting a closed-listing download asks an
        // OK/Cancel question captioned "確認" first. The queued Cancel answers it.
        app->dialogs().queue(Dialogs::Answer::Cancel);
        navi->downloadControl().startClosedListingDownload(false);
        QCOMPARE(app->dialogs().requests().size(), 1);
        QCOMPARE(app->dialogs().requests()[0].kind, Dialogs::Kind::OkCancel);
        QCOMPARE(app->dialogs().requests()[0].caption, QStringLiteral("確認"));
    }

    void databaseErrorDuringOkLeavesEverythingAndKeepsTheDialogOpen()
    {
        FixtureDb::addLogin(navi->connection, "a", "pa", true);
        const QMap<QString, QString> savedBefore = navi->loginControl().savedLogins;
        const int menuBefore = int(navi->PopupMenuLogin->actions().size());
        openDialog();
        // The trigger aborts every insert into T_PersonalData, which OK always performs, so the
        // database step of OK fails.
        Sql::exec(navi->connection, "CREATE TRIGGER refuse BEFORE INSERT ON T_PersonalData "
                                    "BEGIN SELECT RAISE(ABORT, 'disk refused'); END");
        const QByteArray before = fileBytes(iniPath());
        const QStringList logins = rows("T_LoginId");
        // A new login, an option and a carriage line are all pending. None of them may reach the
        // tables, the file or the main window while the database refuses.
        registerLogin("b", "pb");
        find<QCheckBox>("CheckBoxWholeTaskTray")->setChecked(true);
        addLine("EditBidCarriage", "ButtonBidCarriage", "100");
        pressOk();

        QVERIFY(form->isVisible());
        QCOMPARE(form->result(), 0);
        QCOMPARE(app->dialogs().requests().size(), 1);
        QCOMPARE(app->dialogs().requests()[0].kind, Dialogs::Kind::Error);
        // The error message includes the database's own error text.
        QVERIFY(app->dialogs().requests()[0].text.contains("disk refused"));
        QCOMPARE(rows("T_LoginId"), logins);
        QCOMPARE(rows("T_PersonalData"), QStringList());
        QCOMPARE(fileBytes(iniPath()), before);
        QCOMPARE(navi->loginControl().savedLogins, savedBefore);
        // The task tray option is still off, and the login menu has as many actions as before.
        QVERIFY(!navi->options.taskTray);
        QCOMPARE(navi->PopupMenuLogin->actions().size(), menuBefore);

        // Once the database takes it, the same OK goes through.
        Sql::exec(navi->connection, "DROP TRIGGER refuse");
        // The dialog kept its edits, so the same OK, pressed again after the trigger is gone,
        // saves the new login and the task tray option.
        pressOk();
        QCOMPARE(form->result(), int(QDialog::Accepted));
        QCOMPARE(rows("T_LoginId"), (QStringList{"a|pa|1", "b|pb|0"}));
        QVERIFY(navi->options.taskTray);
    }

    void settingsCommandOpensTheDialogModallyAndFreesIt()
    {
        QAction* command = navi->action("ActionShowSetting");
        QVERIFY(command->isEnabled());
        QPointer<QWidget> seen;
        bool modal = false;
        QWidget* owner = nullptr;
        // A zero-delay timer runs inside the modal dialog's event loop. It records the dialog's
        // state and clicks Cancel, which lets trigger() return.
        QTimer::singleShot(0, this, [&] {
            seen = navi->formSetting;
            if (!seen)
                return;
            modal = seen->isModal();
            owner = seen->parentWidget();
            seen->findChild<QPushButton*>("ButtonCancel")->click();
        });
        command->trigger();
        QVERIFY(modal);
        QCOMPARE(owner, navi);
        // After trigger() returns, the dialog has been deleted, and the main window's formSetting
        // pointer is null.
        QVERIFY(seen.isNull());
        QVERIFY(navi->formSetting.isNull());
    }
};

TESSALY_TEST_MAIN(TestSetting)
#include "test_setting.moc"
