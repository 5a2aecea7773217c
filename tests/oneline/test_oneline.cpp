// Every one-line input of the windows keeps what the user puts in on one line, by the one rule
// the program's application object sets for all of them: each pasted line break becomes one blank,
// those at the ends go, and an input that takes digits only refuses a paste that holds anything
// else, as a whole. What the program itself puts in an input stays as it is.
#include "FixtureDb.h"
#include "MainWindowFixture.h"
#include "ProgramTestMain.h"
#include "SitePages.h"
#include "app/NaviSettingOpener.h"
#include "app/UnitNavi.h"
#include "app/UnitSetting.h"
#include "common/CommonDefine.h"
#include "compose/UnitNaviTemplate.h"
#include "platform/Database.h"
#include "platform/IniFile.h"
#include "platform/SingleLineText.h"
#include "platform/Sql.h"
#include "site/html.h"
#include "views/BidListView.h"
#include "views/BidderPanel.h"
#include "views/FolderTree.h"
#include "views/MessageTab.h"
#include "views/PrintSettings.h"
#include "views/UnitPrintNaviMessageSetting.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

// How the text reaches the input.
enum class Way { CtrlV, PasteCommand, Drop, InputMethod };

// The text as the user puts it into the focused input.
void putIn(QLineEdit* edit, Way way, const QString& text)
{
    QWidget* focus = QApplication::focusWidget();
    switch (way) {
    case Way::CtrlV:
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(focus, Qt::Key_V, Qt::ControlModifier);
        break;
    case Way::PasteCommand: // what the input's context menu runs
        QGuiApplication::clipboard()->setText(text);
        edit->paste();
        break;
    case Way::Drop: { // text dragged from another program, dropped after the input's text
        QMimeData data;
        data.setText(text);
        const QPoint at(edit->width() - 2, edit->height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &drop);
        break;
    }
    case Way::InputMethod: {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(focus, &commit);
        break;
    }
    }
}

} // namespace

Q_DECLARE_METATYPE(Way)

class TestOneLine : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindowFixture> app;
    TFormNavi* navi = nullptr;
    QPointer<TFormSetting> settings;
    std::unique_ptr<TFormNaviTemplate> templates;
    std::unique_ptr<TFormPrintNaviMessageSetting> print;

    // An input of a real window with the keyboard focus, and how its text is stored.
    struct Input
    {
        QLineEdit* edit = nullptr;
        QWidget* focus = nullptr;       // what takes the keys: the input, or its combo box
        std::function<QString()> store; // stores the input's text, returns what was stored
    };

    QString scalar(const QString& statement) const
    {
        return Sql::scalar(navi->connection, statement).toString();
    }
    QPushButton* button(QWidget* window, const QString& name) const
    {
        return window->findChild<QPushButton*>(name);
    }
    // The listing row selected and a button of the listing tab that writes one of its columns.
    Input listingColumn(QLineEdit* edit, QWidget* focus, const QString& writeButton,
                        const QString& column)
    {
        navi->ListViewBid->topLevelItem(0)->setSelected(true);
        return {edit, focus, [=, this] {
                    button(navi, writeButton)->click();
                    return scalar("SELECT " + column + " FROM T_BidData WHERE Aid='a1'");
                }};
    }
    // The settings dialog on the page that holds the edit.
    Input settingsEdit(const QString& page, const QString& editName,
                       const std::function<QString()>& store)
    {
        settings = makeSettingDialog(*navi);
        settings->show();
        settings->TreeView->setCurrentItem(
            settings->TreeView->findItems(page, Qt::MatchExactly | Qt::MatchRecursive).value(0));
        auto* edit = settings->findChild<QLineEdit*>(editName);
        return {edit, edit, store};
    }
    Input templateName()
    {
        templates = std::make_unique<TFormNaviTemplate>(nullptr, navi->connection, 12);
        templates->FormShow();
        templates->show();
        return {templates->EditSaveName, templates->EditSaveName, [this] {
                    templates->RadioButtonSubjectFirst->setChecked(true);
                    templates->MemoMessage->setPlainText("本文");
                    templates->ActionSave->trigger();
                    return scalar("SELECT SaveName FROM T_NaviTemplate");
                }};
    }
    // The in-place editor of a folder's name in the message tab's folder tree.
    Input folderName()
    {
        navi->PageControlMain->setCurrentIndex(1);
        navi->TreeViewNavi->setCurrentItem(FolderTree::findFolder(navi->TreeViewNavi, "000-001"));
        navi->messageTab().ActionTreeNaviReNameFolderExecute();
        auto* editor = navi->TreeViewNavi->findChild<QLineEdit*>();
        return {editor, editor, [this, editor] {
                    // The tree takes the name once the editor has closed.
                    const QPointer<QLineEdit> open(editor);
                    QTest::keyClick(editor, Qt::Key_Return);
                    if (!QTest::qWaitFor([&] { return !open || !open->isVisible(); }))
                        return QStringLiteral("<editor still open>");
                    return scalar("SELECT Name FROM T_NaviFolderMaster WHERE ID='000-001' AND "
                                  "LoginId='seller'");
                }};
    }
    Input printMargin()
    {
        print = std::make_unique<TFormPrintNaviMessageSetting>();
        print->show();
        return {print->LabeledEditMarginTop, print->LabeledEditMarginTop, [this] {
                    print->ButtonOK->click();
                    const PrintSettings stored =
                        PrintSettings::read(IniFile(CommonDefine::settingIniPath()));
                    return QString::number(stored.marginTop);
                }};
    }

    Input open(const QString& name)
    {
        if (name == "carriage")
            return listingColumn(navi->ComboBoxInputCarriage->lineEdit(),
                                 navi->ComboBoxInputCarriage, "ButtonCarriageWrite", "Carriage");
        if (name == "forwarding number")
            return listingColumn(navi->EditInputForwarding, navi->EditInputForwarding,
                                 "ButtonForwardingWrite", "Forwarding");
        if (name == "memo")
            return listingColumn(navi->EditMemoWrite, navi->EditMemoWrite, "ButtonMemoWrite",
                                 "Remarks");
        if (name == "bidder's name") {
            navi->bidderPanel().showBidderInfo("buyer", "");
            return {navi->EditBidName, navi->EditBidName, [this] {
                        navi->BitBtnBidSave->click();
                        return scalar("SELECT Name FROM T_BidMaster WHERE Id='buyer'");
                    }};
        }
        if (name == "own address")
            return settingsEdit("個人設定", "EditPersonalAddress1", [this] {
                button(settings, "ButtonOk")->click();
                return scalar("SELECT Address1 FROM T_PersonalData");
            });
        if (name == "carriage list line")
            return settingsEdit("出品終了1", "EditBidCarriage", [this] {
                button(settings, "ButtonBidCarriage")->click();
                button(settings, "ButtonOk")->click();
                return IniFile(CommonDefine::settingIniPath())
                    .readList(CommonDefine::Section::SettingOtherItem, "BidCarriage")
                    .value(0);
            });
        if (name == "folder name")
            return folderName();
        if (name == "template name")
            return templateName();
        if (name == "print margin")
            return printMargin();
        qFatal("no input %s", qPrintable(name));
    }

    // Gives the input the keyboard focus as a click or Tab does.
    static bool focus(const Input& input)
    {
        QWidget* window = input.focus->window();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window))
            return false;
        input.focus->setFocus(Qt::TabFocusReason);
        return QTest::qWaitFor([&] { return QApplication::focusWidget() == input.focus; });
    }

private slots:
    void init()
    {
        app = std::make_unique<MainWindowFixture>();
        html::setDefaultTimeout(5000);
        SitePages::serveAccount(app->site(), "seller");
        {
            Database::ScopedConnection db;
            FixtureDb::addListing(db.db(), {.aid = "a1", .bidId = "buyer"});
        }
        navi = app->start();
        QCOMPARE(navi->ListViewBid->topLevelItemCount(), 1);
    }
    void cleanup()
    {
        delete settings.data();
        templates.reset();
        print.reset();
        app.reset();
    }

    // The input's text before (set by the program), the text put in and what the input then
    // shows; the input's store then stores what it shows.
    void pastedTextStaysOnOneLine_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<Way>("way");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        const QStringList textInputs{
            "forwarding number",  "memo",        "bidder's name", "own address",
            "carriage list line", "folder name", "template name"};
        for (const QString& input : textInputs) {
            QTest::addRow("%s: CR LF", qPrintable(input)) << input << Way::CtrlV << ""
                                                          << "送料：500\r\n800"
                                                          << "送料：500 800";
            QTest::addRow("%s: CR, LF and breaks at the ends", qPrintable(input))
                << input << Way::CtrlV << "前："
                << "\r\n山田\r太郎\n\n次郎\r\n"
                << "前：山田 太郎  次郎";
        }
        // The print dialog's margins take typed digits only, and no Ctrl+V: its context menu.
        const QList<std::pair<QString, Way>> digitInputs{{"carriage", Way::CtrlV},
                                                         {"print margin", Way::PasteCommand}};
        for (const auto& [input, way] : digitInputs) {
            QTest::addRow("%s: two lines of digits", qPrintable(input)) << input << way << "1"
                                                                        << "500\r\n800"
                                                                        << "1";
            QTest::addRow("%s: a word", qPrintable(input)) << input << way << "1"
                                                           << "500円"
                                                           << "1";
            QTest::addRow("%s: digits and a break at the end", qPrintable(input))
                << input << way << "1"
                << "500\r\n"
                << "1500";
        }
        // Every way of putting text in, into a text input and into the carriage.
        const QList<std::pair<const char*, Way>> ways{{"paste command", Way::PasteCommand},
                                                      {"drop", Way::Drop},
                                                      {"input method", Way::InputMethod}};
        for (const auto& [name, way] : ways) {
            QTest::addRow("memo, %s", name) << "memo" << way << ""
                                            << "a\r\nb\n"
                                            << "a b";
            QTest::addRow("carriage, %s", name) << "carriage" << way << "1"
                                                << "5\r\n6"
                                                << "1";
        }
        // A break the program put in stays; only what is put in follows the rule. The carriage
        // holding a non-digit still takes digits.
        QTest::newRow("template name stored with a break")
            << "template name" << Way::CtrlV << "前\r\n後"
            << "\nあ\nい"
            << "前\r\n後あ い";
        QTest::newRow("carriage holding a non-digit") << "carriage" << Way::CtrlV << "着払い\n"
                                                      << "12\n"
                                                      << "着払い\n12";
    }
    void pastedTextStaysOnOneLine()
    {
        QFETCH(QString, input);
        QFETCH(Way, way);
        QFETCH(QString, before);
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        const Input opened = open(input);
        QVERIFY(opened.edit);
        QVERIFY(focus(opened));
        opened.edit->setText(before);
        QCOMPARE(opened.edit->text(), before);

        putIn(opened.edit, way, pasted);
        QCOMPARE(opened.edit->text(), shown);
        QCOMPARE(opened.store(), shown);
        QVERIFY(app->dialogs().requests().isEmpty());
    }

    // An undo brings back what the input held, a word the program put in the carriage box
    // included, and the box still refuses a paste after it.
    void undoBringsBackWhatWasThere()
    {
        const Input carriage = open("carriage");
        QVERIFY(focus(carriage));
        QLineEdit* edit = carriage.edit;
        edit->setText("着払い");
        QTest::keyClick(carriage.focus, Qt::Key_1);
        edit->selectAll();
        QTest::keyClick(carriage.focus, Qt::Key_5);
        QCOMPARE(edit->text(), QString("5"));
        QTest::keyClick(carriage.focus, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(edit->text(), QString("着払い1"));
        putIn(edit, Way::CtrlV, "1\r\n2");
        QCOMPARE(edit->text(), QString("着払い1"));
        QCOMPARE(carriage.store(), QString("着払い1"));
    }

    // What an input keeps of a change, from its text before and after and the caret.
    void keptOfAnEdit_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("changedAt");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<bool>("digitsOnly");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("keptCursor");
        QTest::newRow("at the end")
            << "ab" << 2 << "ab1\r\n2" << 6 << false << false << "ab1 2" << 5;
        QTest::newRow("in the middle, breaks at its ends")
            << "ab" << 1 << "a\nx\nb" << 4 << false << false << "axb" << 2;
        QTest::newRow("over a selection")
            << "abcd" << 1 << "aX\r\nYd" << 5 << false << false << "aX Yd" << 4;
        QTest::newRow("CR LF, CR and LF")
            << "" << 0 << "1\r\n2\r3\n4" << 8 << false << false << "1 2 3 4" << 7;
        QTest::newRow("LF then CR: two breaks")
            << "" << 0 << "a\n\rb" << 4 << false << false << "a  b" << 4;
        QTest::newRow("nothing but a break") << "ab" << 2 << "ab\r\n"
                                             << 4 << false << false << "ab" << 2;
        QTest::newRow("over a selection that the paste begins like")
            << "Rolex" << 0 << "Rolex\nSubmariner" << 16 << false << false << "Rolex Submariner"
            << 16;
        QTest::newRow("before text that the paste begins like")
            << "abc" << 0 << "abc\r\nabcabc" << 8 << false << false << "abc abcabc" << 7;
        QTest::newRow("over a selection that the paste ends like")
            << "xab" << 0 << "Q\nab" << 4 << false << false << "Q ab" << 4;
        QTest::newRow("where it was made unknown")
            << "ab" << -1 << "ab1\n2" << 5 << false << false << "ab1 2" << 5;
        QTest::newRow("a removal keeps a stored break")
            << "a\r\nbc" << 5 << "a\r\nb" << 4 << false << false << "a\r\nb" << 4;
        QTest::newRow("digits") << "1" << 1 << "123" << 3 << true << false << "123" << 3;
        QTest::newRow("digits, breaks at the ends") << "" << 0 << "\n12\r\n"
                                                    << 5 << true << false << "12" << 2;
        QTest::newRow("two lines of digits")
            << "1" << 1 << "15\r\n6" << 5 << true << true << "" << 0;
        QTest::newRow("a blank") << "1" << 1 << "1 2" << 3 << true << true << "" << 0;
        QTest::newRow("a full-width digit") << "" << 0 << "５" << 1 << true << true << "" << 0;
        QTest::newRow("a digit typed after a stored word")
            << "着払い" << 3 << "着払い1" << 4 << true << false << "着払い1" << 4;
        QTest::newRow("a removal from a stored word")
            << "着払い" << 3 << "着払" << 2 << true << false << "着払" << 2;
    }
    void keptOfAnEdit()
    {
        QFETCH(QString, before);
        QFETCH(int, changedAt);
        QFETCH(QString, after);
        QFETCH(int, cursor);
        QFETCH(bool, digitsOnly);
        QFETCH(bool, refused);
        QFETCH(QString, kept);
        QFETCH(int, keptCursor);
        const auto edited =
            SingleLineText::keptOfEdit(before, changedAt, after, cursor, digitsOnly);
        QCOMPARE(!edited, refused);
        if (edited) {
            QCOMPARE(edited->text, kept);
            QCOMPARE(edited->cursor, keptCursor);
        }
    }

    // A paste that begins like the text it replaces or the text after the caret keeps its breaks
    // as blanks where they stand, in a real input.
    void pasteThatBeginsLikeTheTextThere_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        QTest::newRow("over all of it") << "Rolex" << true << "Rolex\nSubmariner"
                                        << "Rolex Submariner";
        QTest::newRow("before it") << "abc" << false << "abc\r\nabc"
                                   << "abc abcabc";
    }
    void pasteThatBeginsLikeTheTextThere()
    {
        QFETCH(QString, text);
        QFETCH(bool, selectAll);
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* edit = new QLineEdit(&window);
        layout->addWidget(edit);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(focus({edit, edit, {}}));
        edit->setText(text);
        if (selectAll)
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        else
            QTest::keyClick(edit, Qt::Key_Home);
        putIn(edit, Way::CtrlV, pasted);
        QCOMPARE(edit->text(), shown);
    }

    // An input made after the start gets the rule without a call of its own, and so does one
    // whose own validator is set after the input was shown: both rules hold then.
    void inputsMadeLaterFollowTheRule_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        QTest::newRow("line edit") << "line edit"
                                   << "a\r\nb\r\n"
                                   << "a b";
        QTest::newRow("editable combo box") << "combo box"
                                            << "\na\rb"
                                            << "a b";
        QTest::newRow("own validator, digits") << "digits validator"
                                               << "\r\n12\r\n"
                                               << "12";
        QTest::newRow("own validator refuses the blank") << "digits validator"
                                                         << "1\r\n2"
                                                         << "";
    }
    void inputsMadeLaterFollowTheRule()
    {
        QFETCH(QString, kind);
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        QWidget* taker = nullptr;
        QLineEdit* edit = nullptr;
        if (kind == "combo box") {
            auto* combo = new QComboBox(&window);
            combo->setEditable(true);
            taker = combo;
            edit = combo->lineEdit();
        } else {
            edit = new QLineEdit(&window);
            taker = edit;
        }
        layout->addWidget(taker);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (kind == "digits validator")
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
        QVERIFY(focus({edit, taker, {}}));

        putIn(edit, Way::CtrlV, pasted);
        QCOMPARE(edit->text(), shown);
        // What the program sets is shown as it is.
        edit->setText("x\r\ny");
        QCOMPARE(edit->text(), QString("x\r\ny"));
    }
};

TESSALY_TEST_MAIN(TestOneLine)
#include "test_oneline.moc"
