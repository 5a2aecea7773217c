// A wait on the site on the GUI thread and the user: a box that opens during the wait takes its
// input, the close of another window is carried out at once while the wait goes on, and the input
// kept meanwhile is handed on once the operation has returned, in order and under modality. The
// windows are shown on a private X server, so that a window's close comes through the window
// system as a window manager sends it.
#include "AnswerGate.h"
#include "FakeSite.h"
#include "MainWindowFixture.h"
#include "SitePages.h"
#include "TestDataFolder.h"
#include "X11Desktop.h"
#include "app/UnitNavi.h"
#include "common/NaviSession.h"
#include "compose/ReplySend.h"
#include "compose/UnitEvaluation.h"
#include "compose/UnitReply.h"
#include "platform/Application.h"
#include "platform/GuiThreadWait.h"
#include "platform/KeyRepeat.h"
#include "site/DownloadControl.h"
#include "site/LoginControl.h"
#include "site/NetworkThread.h"
#include "site/html.h"
#include "views/BidListView.h"
#include "views/EventHook.h"
#include "views/MemoText.h"
#include "views/UnitBidDataEtc.h"
#include "views/UnitNaviFind.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <stdexcept>
#include <tuple>

namespace {

X11Desktop* desktop = nullptr;

const QString seller = QStringLiteral("seller01");

// Runs step every few milliseconds, inside whatever event loop runs, until it returns true or
// boundMs has passed (then giveUp runs, so that a failing test ends instead of hanging).
class Steps : public QObject
{
public:
    Steps(std::function<bool()> step, std::function<void()> giveUp, int boundMs = 20000)
        : m_step(std::move(step)), m_giveUp(std::move(giveUp)), m_deadline(boundMs)
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (m_step()) {
                m_timer.stop();
            } else if (m_deadline.hasExpired()) {
                m_timer.stop();
                timedOut = true;
                m_giveUp();
            }
        });
        m_timer.start(5);
    }
    bool timedOut = false;

private:
    std::function<bool()> m_step;
    std::function<void()> m_giveUp;
    QDeadlineTimer m_deadline;
    QTimer m_timer;
};

// A key as the window system hands it to a window.
void press(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(window->windowHandle(), key, modifiers);
}

void type(QWidget* window, const QString& text)
{
    for (const QChar c : text)
        QTest::keyClick(window->windowHandle(), c.toLatin1());
}

// The window becomes the active one, as a window manager makes a window that is clicked (the
// private X server has no window manager).
bool activate(QWidget* window)
{
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// A page that answers only once the test opens its gate.
void serveGated(FakeSite& site, const QByteArray& method, const QByteArray& path,
                std::shared_ptr<AnswerGate> gate, const QString& text)
{
    const FakeSite::Response answer = SitePages::page(text);
    site.setHandler(method, path, [gate, answer](const FakeSite::Request&) {
        gate->pass();
        return answer;
    });
}

} // namespace

class TestWaits : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindowFixture> app;
    TFormNavi* navi = nullptr;
    std::shared_ptr<AnswerGate> gate;
    std::unique_ptr<TestDataFolder> folder;
    std::unique_ptr<FakeSite> plainSite;

    // A data folder of its own and a page that answers "answer" once the gate opens; the page's
    // address, empty when the site did not start.
    QString gatedPage()
    {
        folder = std::make_unique<TestDataFolder>();
        plainSite = std::make_unique<FakeSite>();
        if (!plainSite->start())
            return {};
        serveGated(*plainSite, "GET", "/silent", gate, QStringLiteral("answer"));
        return plainSite->httpUrl("/silent");
    }

    // Runs meanwhile once, as soon as the GUI thread waits for the gate's answer, then opens the
    // gate; the gate opens all the same when the wait never comes (timedOut).
    std::unique_ptr<Steps> inTheWait(std::function<void()> meanwhile)
    {
        return std::make_unique<Steps>(
            [this, meanwhile] {
                if (gate->arrivals() == 0 || !GuiThreadWait::isActive())
                    return false;
                meanwhile();
                gate->open();
                return true;
            },
            [this] { gate->open(); });
    }

    void startWindow()
    {
        app = std::make_unique<MainWindowFixture>();
        SitePages::serveAccount(app->site(), seller);
        html::setDefaultTimeout(30000);
        navi = app->start();
        QVERIFY(QTest::qWaitForWindowExposed(navi));
        QCOMPARE(navi->loginId, seller);
    }
    // The login bar's login, its form's answer held at the gate.
    void loginThroughTheGate()
    {
        serveGated(app->site(), "POST", "/config/login", gate, SitePages::loginAcceptedPage());
        navi->ComboBoxLoginId->setEditText(seller);
        navi->EditLoginPassword->setText("secret");
        navi->ToolButtonLogin->click();
    }
    TFormReply* openComposer()
    {
        ReplyTarget target;
        target.title = QStringLiteral("時計");
        target.aid = QStringLiteral("a100");
        target.bidId = QStringLiteral("buyer01");
        target.loginId = seller;
        TFormReply* form = navi->openReplyComposer(target);
        form->RadioButtonSubjectFirst->setChecked(true);
        MemoText::set(form->MemoMessage, QStringLiteral("本文"));
        return form;
    }
    TFormEvaluation* openFeedbackComposer()
    {
        FeedbackTarget target;
        target.title = QStringLiteral("時計");
        target.aid = QStringLiteral("a100");
        target.bidId = QStringLiteral("buyer01");
        target.loginId = seller;
        TFormEvaluation* form = navi->openFeedbackComposer(target);
        form->ComboBoxEvaluation->setCurrentIndex(0);
        MemoText::set(form->MemoMessage, QStringLiteral("ありがとうございました"));
        return form;
    }
    TFormBidDataEtc* openDeletedListings()
    {
        navi->action("ActionShowDeleteBidList")->trigger();
        return MainWindowFixture::sideWindow<TFormBidDataEtc>();
    }

private slots:
    void init()
    {
        gate = std::make_shared<AnswerGate>();
        GuiThreadWait::clearStop();
    }
    void cleanup()
    {
        gate->open();
        if (app)
            app->closeWindow();
        app.reset();
        navi = nullptr;
        plainSite.reset();
        folder.reset();
        // The next test's data folder names its own site and certificate.
        NetworkThread::shutdown();
        GuiThreadWait::clearStop();
    }

    // A modal box that code running inside the wait opens (a timer's, the error box of an
    // exception) takes a key at once; the window it stands on stays blocked; the wait then ends
    // as usual.
    void boxOpenedDuringAWaitTakesInput_data()
    {
        QTest::addColumn<bool>("fromAnException");
        QTest::newRow("a question box") << false;
        QTest::newRow("the error box of an exception") << true;
    }
    void boxOpenedDuringAWaitTakesInput()
    {
        QFETCH(bool, fromAnException);
        const QString page = gatedPage();
        QVERIFY(!page.isEmpty());
        QLineEdit window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        bool openedInTheWait = false;
        int boxResult = -1;
        QTimer::singleShot(0, this, [&] {
            openedInTheWait = GuiThreadWait::isActive();
            if (fromAnException)
                throw std::runtime_error("箱のテスト");
            boxResult = QMessageBox::question(&window, "Tessaly", "続けますか？");
        });
        bool pressed = false;
        QPointer<QWidget> answered;
        bool keyReachedTheBlockedWindow = false;
        Steps answer(
            [&] {
                if (pressed) {
                    // Answered by the key: the page may answer now.
                    if (answered && answered->isVisible())
                        return false;
                    gate->open();
                    return true;
                }
                QWidget* box = QApplication::activeModalWidget();
                if (!box || !box->isVisible())
                    return false;
                // The window behind the box is blocked, as it is without a wait.
                type(&window, "x");
                keyReachedTheBlockedWindow = !window.text().isEmpty();
                answered = box;
                pressed = true;
                press(box, Qt::Key_Escape);
                return false;
            },
            [&] {
                if (QWidget* box = QApplication::activeModalWidget())
                    box->close();
                gate->open();
            });

        html client;
        client.get(page);
        QVERIFY(openedInTheWait);
        QVERIFY2(!answer.timedOut, "the box took no key");
        QCOMPARE(client.response(), QByteArray("answer"));
        if (!fromAnException)
            QCOMPARE(boxResult, int(QMessageBox::No)); // the box's answer to Escape
        QVERIFY(!keyReachedTheBlockedWindow);
        QTest::qWait(0);
        QCOMPARE(window.text(), QString());
    }

    // The desktop close of a window that the waiting operation does not belong to is carried out
    // at once; the operation goes on and succeeds.
    void closingAnotherWindowLeavesTheWaitGoing_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("login, the deleted-listings window") << "login";
        QTest::newRow("account check of a message post, the deleted-listings window")
            << "post";
    }
    void closingAnotherWindowLeavesTheWaitGoing()
    {
        QFETCH(QString, operation);
        startWindow();
        QPointer<TFormBidDataEtc> other = openDeletedListings();
        QVERIFY(other);
        QVERIFY(QTest::qWaitForWindowExposed(other));
        QPointer<TFormReply> form;
        if (operation == "post") {
            navi->options.confirmationNaviTransmission = true;
            form = openComposer();
            QVERIFY(QTest::qWaitForWindowExposed(form));
            serveGated(app->site(), "GET", "/jp/show/mystatus", gate,
                       SitePages::statusPage(seller));
            // The question after the check stops the post there.
            app->dialogs().setDefault(Dialogs::Answer::Cancel);
            app->dialogs().clear();
        }
        bool closedDuringTheWait = false;
        bool closeSent = false;
        Steps closeTheOther(
            [&] {
                if (gate->arrivals() == 0 || !GuiThreadWait::isActive())
                    return false;
                if (!closeSent) {
                    desktop->requestClose(other->winId());
                    closeSent = true;
                    return false;
                }
                if (other && other->isVisible())
                    return false;
                closedDuringTheWait = GuiThreadWait::isActive();
                gate->open();
                return true;
            },
            [&] { gate->open(); });

        if (operation == "login") {
            loginThroughTheGate();
            QCOMPARE(navi->statusPanels[0]->text(), seller + "でログインしました");
            QCOMPARE(int(SitePages::loginPosts(app->site()).size()), 1);
        } else {
            form->ActionSend->trigger();
            QVERIFY(!form->logLines().contains("ログインしていません。送信を中止します。"));
            QCOMPARE(app->dialogs().requests().size(), 1); // the check passed: the question came
        }
        QVERIFY(!closeTheOther.timedOut);
        QVERIFY(closedDuringTheWait);
        QVERIFY(navi->isVisible());
        if (form) {
            form->close();
            QTRY_VERIFY(!form || !form->isVisible());
        }
    }

    // The desktop close of the composer whose account check waits ends the check at once,
    // without the page's answer; the composer closes once its send has returned.
    void closingTheWaitsOwnWindowEndsIt_data()
    {
        QTest::addColumn<bool>("feedback");
        QTest::newRow("reply composer") << false;
        QTest::newRow("feedback composer") << true;
    }
    void closingTheWaitsOwnWindowEndsIt()
    {
        QFETCH(bool, feedback);
        startWindow();
        QPointer<QWidget> form;
        QAction* send = nullptr;
        std::function<bool()> refused;
        if (feedback) {
            TFormEvaluation* composer = openFeedbackComposer();
            form = composer;
            send = composer->ActionMainTransmission;
            refused = [composer] {
                return composer->statusPanels[0]->text() == ReplySend::notLoggedIn;
            };
        } else {
            TFormReply* composer = openComposer();
            form = composer;
            send = composer->ActionSend;
            refused = [composer] {
                return composer->logLines().contains(ReplySend::notLoggedIn);
            };
        }
        QVERIFY(QTest::qWaitForWindowExposed(form));
        serveGated(app->site(), "GET", "/jp/show/mystatus", gate, SitePages::statusPage(seller));
        app->dialogs().clear();
        Steps closeTheComposer(
            [&] {
                if (gate->arrivals() == 0 || !GuiThreadWait::isActive())
                    return false;
                desktop->requestClose(form->winId());
                return true;
            },
            [&] { gate->open(); });
        send->trigger();
        QVERIFY(!closeTheComposer.timedOut);
        // The close was kept, not carried out, and ended the check without the page's answer,
        // which the gate still holds.
        QVERIFY(form);
        QVERIFY(form->isVisible());
        QCOMPARE(gate->arrivals(), 1);
        QVERIFY(refused());
        QVERIFY(app->dialogs().requests().isEmpty());
        // Closed once the send has returned; the program goes on.
        QTRY_VERIFY(!form || !form->isVisible());
        QVERIFY(navi->isVisible());
        QVERIFY(!GuiThreadWait::isStopRequested());
    }

    // Keys held during a login: Ctrl+PgDown turns to the message tab and Ctrl+F opens the find
    // dialog there, once the login has returned. What was typed behind the dialog is dropped, not
    // delivered behind it; the dialog takes live keys.
    void keptKeysAreHandedOnUnderModality()
    {
        startWindow();
        navi->PageControlMain->setCurrentIndex(0);
        QVERIFY(activate(navi));
        bool typedInTheWait = false;
        const auto typeInTheWait = inTheWait([&] {
            typedInTheWait = true;
            press(navi, Qt::Key_PageDown, Qt::ControlModifier);
            press(navi, Qt::Key_F, Qt::ControlModifier);
            type(navi, "abc");
            press(navi, Qt::Key_PageUp, Qt::ControlModifier);
        });
        int tabInTheDialog = -1;
        QString findTextAtFirst = "<no dialog>";
        QString findTextTyped;
        Steps answerTheDialog(
            [&] {
                auto* dialog = qobject_cast<TFormNaviFind*>(QApplication::activeModalWidget());
                if (!dialog || !dialog->isVisible())
                    return false;
                tabInTheDialog = navi->PageControlMain->currentIndex();
                findTextAtFirst = dialog->EditFind->text();
                dialog->EditFind->setFocus();
                type(dialog, "x");
                findTextTyped = dialog->EditFind->text();
                press(dialog, Qt::Key_Escape);
                return true;
            },
            [] {
                if (QWidget* dialog = QApplication::activeModalWidget())
                    dialog->close();
            });
        loginThroughTheGate();
        QVERIFY(typedInTheWait);
        QCOMPARE(navi->statusPanels[0]->text(), seller + "でログインしました");
        // Nothing has run inside the login.
        QCOMPARE(navi->PageControlMain->currentIndex(), 0);
        QTRY_VERIFY(!answerTheDialog.timedOut && tabInTheDialog != -1);
        QCOMPARE(tabInTheDialog, 1);
        QCOMPARE(findTextAtFirst, QString());
        QCOMPARE(findTextTyped, QString("x"));
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QTest::qWait(0);
        QCOMPARE(navi->PageControlMain->currentIndex(), 1);
    }

    // The download command pressed twice during a login starts one download: the first press
    // takes the command away from the second.
    void keptCommandPressedTwiceStartsItOnce()
    {
        startWindow();
        for (QAction* command : {navi->ActionBidDownloadNow, navi->ActionBidDownload,
                                 navi->ActionNaviDownloadSelect, navi->ActionNaviDownloadShow,
                                 navi->ActionBidDetailedDownload,
                                 navi->ActionBidPromptDecisionDownload})
            TFormNavi::markWired(command);
        navi->downloadControl().enableDownloadActions();
        QVERIFY(navi->ActionBidDownload->isEnabled());
        QVERIFY(activate(navi));
        QList<int> kinds;
        connect(&navi->session, &NaviSession::busyChanged, this,
                [&](int kind) { kinds << kind; });
        const auto pressInTheWait = inTheWait([&] {
            press(navi, Qt::Key_D, Qt::ControlModifier);
            press(navi, Qt::Key_D, Qt::ControlModifier);
        });
        loginThroughTheGate();
        QVERIFY(!pressInTheWait->timedOut);
        QVERIFY(kinds.isEmpty());
        QTRY_VERIFY(kinds.contains(1));
        QTRY_VERIFY_WITH_TIMEOUT(navi->downloadKind == 0, 30000);
        QCOMPARE(kinds.count(1), 1);
    }

    // A held key sets a field or button off once, also when some of its repeats come unmarked
    // (as Qt on X11 hands them on when the machine is busy): a press with the time of the same
    // key's last release is a repeat. A press after the release is a new one, and so is a press
    // that shares its time only with another key's release.
    void heldKeySetsAFieldOffOnce_data()
    {
        QTest::addColumn<QString>("widget");
        QTest::addColumn<int>("key");
        // One step a word: P or R for the key's press or release, r for another key's release,
        // then the time in milliseconds, and * when the step is marked as a repeat.
        QTest::addColumn<QString>("steps");
        QTest::addColumn<int>("activations");
        const std::pair<QString, int> widgets[] = {{"line edit", Qt::Key_Return},
                                                   {"line edit", Qt::Key_Enter},
                                                   {"editable combo box", Qt::Key_Return},
                                                   {"tool button", Qt::Key_Space}};
        const std::tuple<const char*, QString, int> sequences[] = {
            {"held, every repeat marked", "P100 R600* P600* R640* P640* R660", 1},
            {"held, no repeat marked", "P100 R600 P600 R640 P640 R680 P680 R700", 1},
            {"held, some repeats marked", "P100 R600* P600* R640 P640 R680* P680* R700", 1},
            {"pressed twice", "P100 R150 P300 R350", 2},
            {"pressed again at another key's release", "P100 R150 r300 P300 R350", 2},
        };
        for (const auto& [widget, key] : widgets)
            for (const auto& [name, steps, activations] : sequences)
                QTest::addRow("%s, %s, %s", qPrintable(widget),
                              qPrintable(QKeySequence(key).toString()), name)
                    << widget << key << steps << activations;
    }
    void heldKeySetsAFieldOffOnce()
    {
        QFETCH(QString, widget);
        QFETCH(int, key);
        QFETCH(QString, steps);
        QFETCH(int, activations);
        QLineEdit edit;
        QComboBox combo;
        combo.setEditable(true);
        QToolButton button;
        QWidget* target = widget == "line edit"     ? static_cast<QWidget*>(&edit)
                          : widget == "tool button" ? static_cast<QWidget*>(&button)
                                                    : static_cast<QWidget*>(&combo);
        KeyRepeat::ignoreRepeatedActivation(target);
        QSignalSpy returns(widget == "line edit" ? &edit : combo.lineEdit(),
                           &QLineEdit::returnPressed);
        QSignalSpy clicks(&button, &QToolButton::clicked);
        // Each row's times come after the last row's, as the window system's do.
        static quint64 start = 0;
        start += 100000;
        for (const QString& step : steps.split(' ')) {
            const bool marked = step.endsWith('*');
            const QEvent::Type type = step[0] == 'P' ? QEvent::KeyPress : QEvent::KeyRelease;
            const int stepKey = step[0] == 'r' ? int(Qt::Key_Shift) : key;
            const QString text = stepKey == Qt::Key_Space   ? " "
                                 : stepKey == Qt::Key_Shift ? ""
                                                            : "\r";
            QKeyEvent event(type, stepKey, Qt::NoModifier, text, marked);
            event.setTimestamp(start + step.mid(1, step.size() - 1 - int(marked)).toULongLong());
            QApplication::sendEvent(target, &event);
        }
        QCOMPARE(int(target == &button ? clicks.size() : returns.size()), activations);
    }

    // Enter held on the X server's keyboard in the password box starts one login, whether the
    // site answers at once or only after the repeats have come (kept meanwhile and handed on after
    // the login); so does Enter held in the login id box and Space held on the login button.
    void heldKeyStartsOneLogin_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("slowSite");
        QTest::newRow("Enter in the password box, a fast site") << "password" << false;
        QTest::newRow("Enter in the password box, a slow site") << "password" << true;
        QTest::newRow("Enter in the login id box, a fast site") << "id" << false;
        QTest::newRow("Space on the login button, a fast site") << "button" << false;
    }
    void heldKeyStartsOneLogin()
    {
        QFETCH(QString, field);
        QFETCH(bool, slowSite);
        startWindow();
        if (slowSite)
            serveGated(app->site(), "POST", "/config/login", gate, SitePages::loginAcceptedPage());
        navi->ComboBoxLoginId->setEditText(seller);
        navi->EditLoginPassword->setText("secret");
        QVERIFY(activate(navi));
        QWidget* focus = field == "button" ? static_cast<QWidget*>(navi->ToolButtonLogin)
                         : field == "id"   ? static_cast<QWidget*>(navi->ComboBoxLoginId)
                                           : static_cast<QWidget*>(navi->EditLoginPassword);
        focus->setFocus();
        QTRY_VERIFY(focus->hasFocus());
        // The X keysyms of Return, Space and the left Shift.
        const std::uint8_t key = desktop->keycode(field == "button" ? 0x20 : 0xff0d);
        const std::uint8_t shift = desktop->keycode(0xffe1);
        QVERIFY(key != 0 && shift != 0);

        // A key let go after the held one reaches a widget once all that came before it has.
        struct ReleaseArrival : QObject
        {
            bool arrived = false;
            bool eventFilter(QObject* receiver, QEvent* event) override
            {
                if (event->type() == QEvent::KeyRelease && receiver->isWidgetType() &&
                    static_cast<QKeyEvent*>(event)->key() == Qt::Key_Shift)
                    arrived = true;
                return false;
            }
        } shiftArrived;
        QCoreApplication::instance()->installEventFilter(&shiftArrived);
        const ArrivingKeyPresses presses(key);
        bool loginWaitedMeanwhile = false;
        Steps letGo(
            [&] {
                if (presses.count() < 15)
                    return false;
                loginWaitedMeanwhile = GuiThreadWait::isActive();
                desktop->releaseKey(key);
                desktop->pressKey(shift);
                desktop->releaseKey(shift);
                gate->open();
                return true;
            },
            [&] {
                desktop->releaseKey(key);
                gate->open();
            });
        desktop->pressKey(key);
        QTRY_VERIFY_WITH_TIMEOUT(shiftArrived.arrived || letGo.timedOut, 60000);
        QVERIFY2(!letGo.timedOut, "the key did not repeat");
        if (slowSite)
            QVERIFY(loginWaitedMeanwhile);
        QTRY_VERIFY(!GuiThreadWait::isActive());
        QCOMPARE(navi->statusPanels[0]->text(), seller + "でログインしました");
        QCOMPARE(int(SitePages::loginPosts(app->site()).size()), 1);
    }

    // A kept shortcut runs its command only when the command is still enabled and shown.
    void keptShortcutRunsOnlyAnAvailableCommand_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<bool>("runs");
        QTest::newRow("left as it was") << "" << true;
        QTest::newRow("disabled") << "disable" << false;
        QTest::newRow("hidden") << "hide" << false;
        QTest::newRow("its window closed") << "close" << false;
    }
    void keptShortcutRunsOnlyAnAvailableCommand()
    {
        QFETCH(QString, meanwhile);
        QFETCH(bool, runs);
        const QString page = gatedPage();
        QVERIFY(!page.isEmpty());
        QWidget window;
        QAction command(&window);
        command.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
        window.addAction(&command);
        int ran = 0;
        connect(&command, &QAction::triggered, this, [&] { ++ran; });
        window.show();
        QVERIFY(activate(&window));
        const auto pressInTheWait = inTheWait([&] {
            press(&window, Qt::Key_J, Qt::ControlModifier);
            if (meanwhile == "disable")
                command.setEnabled(false);
            else if (meanwhile == "hide")
                command.setVisible(false);
            else if (meanwhile == "close")
                desktop->requestClose(window.winId());
        });
        html client;
        client.get(page);
        QVERIFY(!pressInTheWait->timedOut);
        QCOMPARE(ran, 0);
        QTest::qWait(0);
        QCOMPARE(ran, runs ? 1 : 0);
    }

    // Keys kept during the wait are not handed on inside a box that the operation opens after
    // it, but once the operation has returned, into the field that had the focus.
    void keptKeysWaitUntilTheOperationHasReturned()
    {
        const QString page = gatedPage();
        QVERIFY(!page.isEmpty());
        QLineEdit window;
        window.show();
        QVERIFY(activate(&window));
        const auto typeInTheWait = inTheWait([&] { type(&window, "ab"); });
        QString textInTheBox = "<no box>";
        Steps answerTheBox(
            [&] {
                QWidget* box = QApplication::activeModalWidget();
                if (!box || !box->isVisible())
                    return false;
                textInTheBox = window.text();
                press(box, Qt::Key_Escape);
                return true;
            },
            [] {
                if (QWidget* box = QApplication::activeModalWidget())
                    box->close();
            });
        bool operationReturned = false;
        // The operation runs as an event of the loop, as a click's would.
        QTimer::singleShot(0, this, [&] {
            html client;
            client.get(page);
            QMessageBox::information(&window, "Tessaly", "受け取りました");
            operationReturned = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(operationReturned, 30000);
        QVERIFY(!typeInTheWait->timedOut);
        QVERIFY(!answerTheBox.timedOut);
        QCOMPARE(textInTheBox, QString());
        QTRY_COMPARE(window.text(), QString("ab"));
    }

    // A desktop close of the window a wait belongs to ends the wait; input kept before the close
    // opens a dialog or a menu once the operation has returned, and the window still closes,
    // behind it.
    void keptCloseIsHandedOnBehindWhatKeptInputOpens_data()
    {
        QTest::addColumn<bool>("composer");
        QTest::addColumn<QString>("opened");
        QTest::newRow("login, the find dialog") << false << "dialog";
        QTest::newRow("login, the listing list's menu") << false << "menu";
        QTest::newRow("feedback composer's check, its text's menu") << true << "menu";
    }
    void keptCloseIsHandedOnBehindWhatKeptInputOpens()
    {
        QFETCH(bool, composer);
        QFETCH(QString, opened);
        startWindow();
        QPointer<QWidget> window = navi;
        QWidget* clicked = navi->ListViewBid->viewport();
        TFormEvaluation* feedback = nullptr;
        if (composer) {
            feedback = openFeedbackComposer();
            window = feedback;
            clicked = feedback->MemoMessage->viewport();
            serveGated(app->site(), "GET", "/jp/show/mystatus", gate,
                       SitePages::statusPage(seller));
        }
        QVERIFY(activate(window));
        Steps typeThenClose(
            [&] {
                if (gate->arrivals() == 0 || !GuiThreadWait::isActive())
                    return false;
                if (opened == "dialog") {
                    press(window, Qt::Key_PageDown, Qt::ControlModifier);
                    press(window, Qt::Key_F, Qt::ControlModifier);
                } else {
                    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {},
                                      clicked->mapTo(window, clicked->rect().center()));
                }
                desktop->requestClose(window->winId());
                return true;
            },
            [&] { gate->open(); });
        // A menu pops up without a loop of its own and closes with the window; the dialog has
        // one, which the close waits behind until the dialog is answered.
        bool openedBehind = false;
        EventHook menuShown(
            [&](QObject* watched, QEvent* event) {
                if (event->type() == QEvent::Show && qobject_cast<QMenu*>(watched))
                    openedBehind = window && window->isVisible();
                return false;
            },
            this);
        menuShown.watch(qApp);
        Steps answer(
            [&] {
                QWidget* dialog = QApplication::activeModalWidget();
                if (opened != "dialog")
                    return true;
                if (!dialog || !dialog->isVisible())
                    return false;
                openedBehind = window->isVisible();
                press(dialog, Qt::Key_Escape);
                return true;
            },
            [] {
                if (QWidget* dialog = QApplication::activeModalWidget())
                    dialog->close();
            });
        if (composer) {
            feedback->ActionMainTransmission->trigger();
            QCOMPARE(feedback->statusPanels[0]->text(), ReplySend::notLoggedIn);
        } else {
            loginThroughTheGate();
            QCOMPARE(navi->statusPanels[0]->text(), QString("ログインに失敗しました"));
        }
        QVERIFY(!typeThenClose.timedOut);
        QTRY_VERIFY(openedBehind);
        QTRY_VERIFY_WITH_TIMEOUT(!window || !window->isVisible(), 10000);
        QVERIFY(!answer.timedOut);
    }

    // Keys typed into a field during a login reach that field, though the login switched every
    // view over to the new account and moved the focus to the tabs meanwhile.
    void keptKeysGoToTheFieldTheyWereTypedIn()
    {
        startWindow();
        QVERIFY(activate(navi));
        navi->EditLoginPassword->setFocus();
        const auto typeInTheWait = inTheWait([&] {
            type(navi, "xyz");
            SitePages::serveAccount(app->site(), QStringLiteral("seller02"));
        });
        loginThroughTheGate();
        QVERIFY(!typeInTheWait->timedOut);
        QCOMPARE(navi->loginId, QString("seller02"));
        QVERIFY(!navi->EditLoginPassword->hasFocus());
        QTRY_COMPARE(navi->EditLoginPassword->text(), QString("secretxyz"));
    }

    // A Tab or a click into another field, kept with the keys, moves the focus when it is handed
    // on, and what was typed after it follows it there: an id, Tab and a password typed during a
    // wait do not end up in one field.
    void keysTypedAfterAKeptTabOrClickFollowTheFocus_data()
    {
        QTest::addColumn<bool>("click");
        QTest::newRow("Tab") << false;
        QTest::newRow("a click into the second field") << true;
    }
    void keysTypedAfterAKeptTabOrClickFollowTheFocus()
    {
        QFETCH(bool, click);
        const QString page = gatedPage();
        QVERIFY(!page.isEmpty());
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* first = new QLineEdit(&window);
        auto* second = new QLineEdit(&window);
        layout->addWidget(first);
        layout->addWidget(second);
        window.setFixedSize(200, 100);
        window.show();
        QVERIFY(activate(&window));
        first->setFocus();
        const auto typeInTheWait = inTheWait([&] {
            type(&window, "ab");
            if (click)
                QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                                  second->mapTo(&window, second->rect().center()));
            else
                press(&window, Qt::Key_Tab);
            type(&window, "xy");
        });
        html client;
        client.get(page);
        QVERIFY(!typeInTheWait->timedOut);
        QTRY_COMPARE(second->text(), QString("xy"));
        QCOMPARE(first->text(), QString("ab"));
        QVERIFY(second->hasFocus());
    }

    // Text that an input method commits during a wait is kept with the keys, in the order it
    // came; a drag from another program onto a window whose input is kept is refused, not run
    // inside the wait nor after it.
    void inputMethodTextIsKeptInOrderWithTheKeys()
    {
        const QString page = gatedPage();
        QVERIFY(!page.isEmpty());
        QPlainTextEdit window;
        window.show();
        QVERIFY(activate(&window));
        const auto typeInTheWait = inTheWait([&] {
            type(&window, "a");
            // As an input method hands over a composed character: to the focus object.
            QInputMethodEvent composed;
            composed.setCommitString(QStringLiteral("é"));
            QCoreApplication::sendEvent(QGuiApplication::focusObject(), &composed);
            press(&window, Qt::Key_Return);
            type(&window, "b");
        });
        html client;
        client.get(page);
        QVERIFY(!typeInTheWait->timedOut);
        QCOMPARE(window.toPlainText(), QString());
        QTRY_COMPARE(window.toPlainText(), QString("aé\nb"));
    }
    // A drag kept during a wait is handed on from where it began to where it ended, also when
    // the mouse was let go over a control that was disabled then: text selected by dragging
    // across a field is selected, and offered to other programs on the release, as it is live.
    void dragEndingOverADisabledControlIsHandedOnWhole()
    {
        const QString page = gatedPage();
        QVERIFY(!page.isEmpty());
        QWidget window;
        auto* layout = new QHBoxLayout(&window);
        auto* field = new QLineEdit("hello world", &window);
        auto* greyed = new QPushButton("b", &window);
        greyed->setEnabled(false);
        layout->addWidget(field);
        layout->addWidget(greyed);
        // The widgets stay where the mouse is aimed, whatever size the X server gives at first.
        window.setFixedSize(300, 60);
        window.show();
        QVERIFY(activate(&window));
        // A click beside the widgets first, as the user's last one before the wait.
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(2, 2));
        QClipboard* clipboard = QGuiApplication::clipboard();
        QVERIFY(clipboard->supportsSelection());
        clipboard->setText("before", QClipboard::Selection);
        const auto dragInTheWait = inTheWait([&] {
            QTest::mousePress(window.windowHandle(), Qt::LeftButton, {},
                              field->mapTo(&window, QPoint(2, field->height() / 2)));
            QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {},
                                greyed->mapTo(&window, greyed->rect().center()));
        });
        html client;
        client.get(page);
        QVERIFY(!dragInTheWait->timedOut);
        QTRY_COMPARE(field->selectedText(), QString("hello world"));
        QCOMPARE(clipboard->text(QClipboard::Selection), QString("hello world"));
    }
    void dropDuringAWaitIsRefused()
    {
        const QString page = gatedPage();
        QVERIFY(!page.isEmpty());
        QLineEdit window;
        window.show();
        QVERIFY(activate(&window));
        bool dropAccepted = true;
        const auto dropInTheWait = inTheWait([&] {
            // As Qt hands a drag from another program to the window under it.
            QMimeData text;
            text.setText(QStringLiteral("dropped"));
            const QPointF at(window.width() / 2, window.height() / 2);
            QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &text, Qt::LeftButton, {});
            QCoreApplication::sendEvent(window.windowHandle(), &enter);
            QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &text, Qt::LeftButton, {});
            QCoreApplication::sendEvent(window.windowHandle(), &move);
            QDropEvent drop(at, Qt::CopyAction, &text, Qt::LeftButton, {});
            QCoreApplication::sendEvent(window.windowHandle(), &drop);
            dropAccepted = move.isAccepted() || drop.isAccepted();
        });
        html client;
        client.get(page);
        QVERIFY(!dropInTheWait->timedOut);
        QVERIFY(!dropAccepted);
        QCOMPARE(window.text(), QString());
        QTest::qWait(0);
        QCOMPARE(window.text(), QString());
    }

    // A login asked for again while one runs is dropped: a click on the greyed login button or
    // Enter in the password box during the login's wait, or the saved-logins menu from code that
    // runs inside it. Enter pressed once the login has ended logs in again.
    void loginAskedForDuringALoginIsDropped_data()
    {
        QTest::addColumn<QString>("asked");
        QTest::newRow("a click on the greyed login button") << "click";
        QTest::newRow("Enter in the password box") << "enter";
        QTest::newRow("the saved-logins menu from a timer") << "menu";
    }
    void loginAskedForDuringALoginIsDropped()
    {
        QFETCH(QString, asked);
        startWindow();
        QVERIFY(activate(navi));
        navi->EditLoginPassword->setFocus();
        navi->loginControl().savedLogins.insert(seller, QStringLiteral("secret"));
        bool buttonGreyed = false;
        bool menuReturnedAtOnce = true;
        const auto askInTheWait = inTheWait([&] {
            buttonGreyed = !navi->ToolButtonLogin->isEnabled();
            if (asked == "click") {
                const QPoint at = navi->ToolButtonLogin->mapTo(
                    navi, QPoint(5, navi->ToolButtonLogin->height() / 2));
                QTest::mouseClick(navi->windowHandle(), Qt::LeftButton, {}, at);
            } else if (asked == "enter") {
                press(navi, Qt::Key_Return);
            } else {
                QElapsedTimer menuLogin;
                menuLogin.start();
                navi->loginControl().executePopupMenuLogin(seller);
                // Not a login of its own behind the running one's gate.
                menuReturnedAtOnce = menuLogin.elapsed() < 10000;
            }
        });
        loginThroughTheGate();
        QVERIFY(!askInTheWait->timedOut);
        QVERIFY(buttonGreyed);
        QVERIFY(menuReturnedAtOnce);
        QCOMPARE(navi->statusPanels[0]->text(), seller + "でログインしました");
        QTest::qWait(0);
        QTRY_VERIFY(navi->ToolButtonLogin->isEnabled());
        QCOMPARE(int(SitePages::loginPosts(app->site()).size()), 1);
        // Asked for again now, it logs in again.
        QVERIFY(activate(navi));
        navi->EditLoginPassword->setFocus();
        press(navi, Qt::Key_Return);
        QTRY_COMPARE(int(SitePages::loginPosts(app->site()).size()), 2);
    }
};

// The test's windows are shown on a private X server of its own.
int main(int argc, char** argv)
{
    X11Desktop server;
    if (!server.start()) {
        qCritical("Xvfb did not start");
        return 1;
    }
    desktop = &server;
    qputenv("DISPLAY", server.display().toLatin1());
    qputenv("QT_QPA_PLATFORM", "xcb");
    Application application(argc, argv);
    TestWaits test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_waits.moc"
