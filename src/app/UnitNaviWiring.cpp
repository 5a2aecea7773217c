// The main window makes the controllers of the downloads, the login, the end-time lookup, the
// message tab and the bidder panel over its own side of each, and wires its commands and
// fields to their handlers.
#include "app/UnitNavi.h"

#include "app/NaviControllers.h"
#include "app/NaviWiring.h"
#include "platform/KeyRepeat.h"
#include "site/EndTimeLookup.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

// These accessors hand out the controllers that makeControllers builds, so makeControllers must
// run before any of them or any NaviWiring function is called. makeControllers creates each window
// adapter before the controller that holds it by reference, and it creates the login controller
// before the download controller that takes it. The connect functions then tie the form's widgets
// and actions to those controllers. They use each controller as the connection context, so Qt
// drops a connection when its controller is destroyed.
LoginControl& TFormNavi::loginControl() { return *m_controllers->login; }
DownloadControl& TFormNavi::downloadControl() { return *m_controllers->download; }
EndTimeControl& TFormNavi::endTimeControl() { return *m_controllers->endTime; }
ListingTab& TFormNavi::listingTab() { return *m_controllers->listingTab; }
BidderPanel& TFormNavi::bidderPanel() { return *m_controllers->bidderPanel; }
MessageTab& TFormNavi::messageTab() { return *m_controllers->messageTab; }

void TFormNavi::makeControllers()
{
    // Assigning a new NaviControllers destroys any earlier set together with the controllers and
    // adapters it owns.
    m_controllers = std::make_unique<NaviControllers>();
    // The adapters come first because each controller below keeps a reference to its adapter, and
    // both live in the same NaviControllers.
    m_controllers->loginWindow = std::make_unique<NaviLoginWindow>(*this);
    m_controllers->downloadWindow = std::make_unique<NaviDownloadWindow>(*this);
    m_controllers->endTimeWindow = std::make_unique<NaviEndTimeWindow>(*this);
    m_controllers->login = std::make_unique<LoginControl>(session, *m_controllers->loginWindow);
    // The download controller is given the login controller, which is why the login controller is
    // built first.
    m_controllers->download =
        std::make_unique<DownloadControl>(session, *m_controllers->login, *m_controllers->downloadWindow);
    // The form owns the timer as its Qt parent and only lends it to the end-time controller. Its
    // tick interval comes from the lookup, not from the form.
    TimerEndDateTime = new QTimer(this);
    TimerEndDateTime->setObjectName("TimerEndDateTime");
    TimerEndDateTime->setInterval(EndTimeLookup::TickInterval);
    m_controllers->endTime =
        std::make_unique<EndTimeControl>(session, *m_controllers->endTimeWindow, TimerEndDateTime);
    makeListingTab();
    m_controllers->messageTabWindow = std::make_unique<NaviMessageTabWindow>(*this);
    // The message tab and the bidder panel are handed several of the same widgets, such as
    // PageControlMain, both ListViews, TreeViewNavi and both memos, so either of them may change
    // what the other shows.
    m_controllers->messageTab = std::make_unique<MessageTab>(
        session, *m_controllers->messageTabWindow,
        MessageTab::Widgets{this, PageControlMain, TreeViewNavi, ListViewNavi, ListViewBidNavi,
                            ListViewBid, LabelNaviWriter, EditNaviID, EditNaviTitle,
                            EditNaviWriter, EditNaviSubject, EditNaviDate, MemoNavi,
                            EditBidNaviWriter, EditBidNaviSubject, EditBidNaviDate, MemoBidNavi});
    m_controllers->bidderWindow = std::make_unique<NaviBidderWindow>(*this);
    m_controllers->bidderPanel = std::make_unique<BidderPanel>(
        session, *m_controllers->bidderWindow,
        BidderPanel::Widgets{PanelBid, EditBidId, EditBidName, EditBidMail, EditBidPost,
                             EditBidAddress, EditBidTel, BitBtnBidSave, PageControlMain,
                             ListViewBid, ListViewNavi, TreeViewNavi, MemoNavi, MemoBidNavi});
}

void NaviWiring::connectLoginSignals(TFormNavi& navi)
{
    // The lambdas below capture this pointer, and login is also their context object, so they stop
    // firing once the controller is gone.
    LoginControl* login = &navi.loginControl();
    // A held Enter or Space starts one login, not one per repeat of the key.
    for (QWidget* starter : {static_cast<QWidget*>(navi.ComboBoxLoginId),
                             static_cast<QWidget*>(navi.EditLoginPassword),
                             static_cast<QWidget*>(navi.ToolButtonLogin)})
        KeyRepeat::ignoreRepeatedActivation(starter);
    // The button click and Enter in either login field all run the same handler.
    QObject::connect(navi.ToolButtonLogin, &QToolButton::clicked, login,
                     &LoginControl::ToolButtonLoginClick);
    QObject::connect(navi.EditLoginPassword, &QLineEdit::returnPressed, login,
                     &LoginControl::ToolButtonLoginClick);
    // lineEdit() exists only while the combo box is editable, so this connection needs an editable
    // login id box.
    QObject::connect(navi.ComboBoxLoginId->lineEdit(), &QLineEdit::returnPressed, login,
                     &LoginControl::ToolButtonLoginClick);
    QObject::connect(navi.ComboBoxLoginId, &QComboBox::editTextChanged, login,
                     &LoginControl::ComboBoxLoginIdChange);
    // The menu items carry their account id.
    QObject::connect(navi.PopupMenuLogin, &QMenu::triggered, login, [login](QAction* item) {
        login->executePopupMenuLogin(item->data().toString());
    });
    // For example, a tray item with no data gives an invalid QVariant and is ignored here.
    QObject::connect(navi.PopupMenuTray, &QMenu::triggered, login, [login](QAction* item) {
        // The account items carry their id; the fixed items have their own handlers.
        if (item->data().isValid())
            login->executePopupMenuTrayLogin(item->data().toString());
    });
}

void NaviWiring::connectBidDownloadCommands(TFormNavi& navi)
{
    DownloadControl* downloads = &navi.downloadControl();
    // Each action is paired with the DownloadControl member it runs, so all four get the same
    // connect, mark and enable steps.
    const std::pair<QAction*, void (DownloadControl::*)()> commands[] = {
        {navi.ActionBidDownload, &DownloadControl::ActionBidDownloadExecute},
        {navi.ActionBidDownloadNow, &DownloadControl::ActionBidDownloadNowExecute},
        {navi.ActionBidDetailedDownload, &DownloadControl::ActionBidDetailedDownloadExecute},
        {navi.ActionBidPromptDecisionDownload,
         &DownloadControl::ActionBidPromptDecisionDownloadExecute},
    };
    for (const auto& [command, execute] : commands) {
        QObject::connect(command, &QAction::triggered, downloads, execute);
        navi.markWired(command);
        // The enabled state is set once, at wiring time, from whether the database is open and
        // whether downloadKind is 0.
        navi.enableCommand(command, navi.isDatabaseOpen() && navi.downloadKind == 0);
    }
}

void NaviWiring::connectNaviDownloadCommands(TFormNavi& navi)
{
    DownloadControl* downloads = &navi.downloadControl();
    QObject::connect(navi.ActionNaviDownloadSelect, &QAction::triggered, downloads,
                     &DownloadControl::ActionNaviDownloadSelectExecute);
    QObject::connect(navi.ActionNaviDownloadShow, &QAction::triggered, downloads,
                     &DownloadControl::ActionNaviDownloadShowExecute);
    navi.markWired(navi.ActionNaviDownloadSelect);
    navi.markWired(navi.ActionNaviDownloadShow);
    // Unlike the bid download commands, the navi download actions and this quit item get no
    // enableCommand call here.
    QObject::connect(navi.MainMenuDataDownloadQuit, &QAction::triggered, downloads,
                     &DownloadControl::MainMenuDataDownloadQuitClick);
    navi.markWired(navi.MainMenuDataDownloadQuit);
}
