// The main window's frame: its components, menus, tool bars and status bar, built in one place.
#include "app/UnitNavi.h"

#include "common/CommonDefine.h"
#include "app/MessageFontSize.h"
#include "app/NaviWiring.h"
#include "app/StatusPanel.h"
#include "app/StatusPanelLayout.h"
#include "app/WholeToolBar.h"
#include "platform/ProgressBarRange.h"
#include "platform/TightToolBar.h"
#include "platform/ToolBarBandRows.h"
#include "platform/WheelRouter.h"
#include "views/BidListFindPanel.h"
#include "views/BidListView.h"
#include "views/BidSearchPanel.h"
#include "views/FolderTree.h"
#include "views/NaviFolderList.h"
#include "views/NaviListItem.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Two full-width blanks on each side of a tab caption.
QString tabCaption(const QString& word)
{
    // The tab widget is set to show no scroll buttons and to elide nothing, so this padding is
    // never trimmed. Every tab grows by the same fixed width on both sides of its caption.
    return QStringLiteral("　　") + word + QStringLiteral("　　");
}

// This is a bare container that gets only an object name. The parent owns it through Qt's
// parent–child tree and deletes it along with itself.
QWidget* namedPanel(const QString& name, QWidget* parent)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    return panel;
}

// This builds a flat, multi-column list. Rows have no expand arrows, and uniform row heights let
// the view skip measuring each row. Whole rows are selected, with Ctrl and Shift extending the
// selection. Cells cannot be edited in place, and the column order is fixed. Headers stay
// clickable. The last column does not stretch, so every column keeps the width it is given.
QTreeWidget* reportList(const QString& name, QWidget* parent)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->header()->setSectionsMovable(false);
    list->header()->setSectionsClickable(true);
    list->header()->setStretchLastSection(false);
    return list;
}

// A read-only field of a message list's detail pane.
QLineEdit* detailField(const QString& name, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setReadOnly(true);
    return field;
}

// A date field wide enough for a whole date and time.
QLineEdit* dateField(const QString& name, QWidget* parent)
{
    QLineEdit* field = detailField(name, parent);
    // The minimum width is the pixel advance of the sample text "0000/00/00 00:00" in the field's
    // own font, plus 12 pixels of room for the frame and inner margins. For example, if the sample
    // measures 104 pixels, the field never shrinks below 116.
    field->setMinimumWidth(
        field->fontMetrics().horizontalAdvance(QStringLiteral("0000/00/00 00:00")) + 12);
    return field;
}

// Read-only lets the user select and copy the message text but not change it.
QPlainTextEdit* messageMemo(const QString& name, QWidget* parent)
{
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(name);
    memo->setReadOnly(true);
    return memo;
}

} // namespace

// The new action is parented to the window, so the window owns and deletes it. It is also stored
// in the actions map under its object name, which is the key that action() looks it up by.
QAction* TFormNavi::makeAction(const QString& objectName, const QString& caption,
                               const QKeySequence& shortcut, bool checkable)
{
    auto* created = new QAction(caption, this);
    created->setObjectName(objectName);
    created->setShortcut(shortcut);
    created->setCheckable(checkable);
    // Until its command is wired, an item stays disabled.
    created->setEnabled(false);
    // Every action made here can later be fetched by name. Other builders rely on this to put one
    // QAction into several menus and tool bars.
    actions.insert(objectName, created);
    return created;
}

// This is a lookup by object name only. The name must already have been registered by makeAction,
// so every call depends on the order in which actions are built.
QAction* TFormNavi::action(const QString& objectName) const
{
    return actions.value(objectName);
}

// Widgets are built top to bottom, followed by the sub-panels, wheel routing, menus, tool bars,
// status bar and tray. buildMenus must run before buildToolBars. The tool bars fetch actions by
// name, reuse MainMenuViewFontSize and flagActions, and give ToolButtonLogin the PopupMenuLogin
// that buildMenus creates.
void TFormNavi::buildLayout()
{
    setObjectName("FormNavi");
    setWindowTitle(CommonDefine::applicationTitle);
    resize(903, 638);

    auto* central = new QWidget(this);
    auto* centralLayout = new QVBoxLayout(central);
    // With zero margins and zero spacing, the bid panel and the splitter touch the window edges
    // and each other.
    centralLayout->setContentsMargins(0, 0, 0, 0);
    centralLayout->setSpacing(0);
    setCentralWidget(central);

    // This panel stays at least 4 pixels tall even when it is empty. It is added without stretch,
    // so it keeps its natural height.
    PanelBid = namedPanel("PanelBid", central);
    PanelBid->setMinimumHeight(4);
    centralLayout->addWidget(PanelBid);

    SplitterMessage = new QSplitter(Qt::Vertical, central);
    SplitterMessage->setObjectName("SplitterMessage");
    // Stretch 1 gives the message splitter all of the spare height in the central column.
    centralLayout->addWidget(SplitterMessage, 1);

    // PanelMain is the splitter's first child (index 0). The log pane added later is index 1, and
    // the stretch factors set at the end of the log pane depend on these indexes.
    PanelMain = namedPanel("PanelMain", SplitterMessage);
    auto* mainLayout = new QVBoxLayout(PanelMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);

    PageControlMain = new QTabWidget(PanelMain);
    PageControlMain->setObjectName("PageControlMain");
    mainLayout->addWidget(PageControlMain);

    // The carriage and forwarding inputs stand beside the tab row.
    PanelMemo2 = namedPanel("PanelMemo2", PageControlMain);
    // A small left and right margin keeps the corner inputs off the tab row's edge. A zero top and
    // bottom margin keeps them within the tab bar's height.
    auto* memo2Layout = new QHBoxLayout(PanelMemo2);
    memo2Layout->setContentsMargins(4, 0, 4, 0);
    LabelInputCarriage = new QLabel(QStringLiteral("送料："), PanelMemo2);
    LabelInputCarriage->setObjectName("LabelInputCarriage");
    // Because the box is editable, the user can type an amount that is not among its items.
    ComboBoxInputCarriage = new QComboBox(PanelMemo2);
    ComboBoxInputCarriage->setObjectName("ComboBoxInputCarriage");
    ComboBoxInputCarriage->setEditable(true);
    ButtonCarriageWrite = new QPushButton(QStringLiteral("記入"), PanelMemo2);
    ButtonCarriageWrite->setObjectName("ButtonCarriageWrite");
    ButtonCarriageWrite->setToolTip(QStringLiteral("選択行に送料を書き込む"));
    LabelInputForwarding = new QLabel(QStringLiteral("発送番号："), PanelMemo2);
    LabelInputForwarding->setObjectName("LabelInputForwarding");
    ComboBoxInputForwarding = new QComboBox(PanelMemo2);
    ComboBoxInputForwarding->setObjectName("ComboBoxInputForwarding");
    // The forwarding edit lies over the combo box's text area (ListingTab::setUpInputs).
    EditInputForwarding = new QLineEdit(ComboBoxInputForwarding);
    EditInputForwarding->setObjectName("EditInputForwarding");
    ButtonForwardingWrite = new QPushButton(QStringLiteral("記入"), PanelMemo2);
    ButtonForwardingWrite->setObjectName("ButtonForwardingWrite");
    ButtonForwardingWrite->setToolTip(QStringLiteral("選択行に発送番号を書き込む"));
    CheckBoxMemo2PluralWrite = new QCheckBox(QStringLiteral("同一落札者行更新"), PanelMemo2);
    CheckBoxMemo2PluralWrite->setObjectName("CheckBoxMemo2PluralWrite");
    CheckBoxMemo2PluralWrite->setToolTip(
        QStringLiteral("表示されている同一落札者行にも送料・発送番号を記入"));
    // Each pointer is cast to QWidget* so that the braced list deduces a single element type.
    // Widgets are added left to right in this order.
    for (QWidget* w : {static_cast<QWidget*>(LabelInputCarriage),
                       static_cast<QWidget*>(ComboBoxInputCarriage),
                       static_cast<QWidget*>(ButtonCarriageWrite),
                       static_cast<QWidget*>(LabelInputForwarding),
                       static_cast<QWidget*>(ComboBoxInputForwarding),
                       static_cast<QWidget*>(ButtonForwardingWrite),
                       static_cast<QWidget*>(CheckBoxMemo2PluralWrite)})
        memo2Layout->addWidget(w);
    // These fixed widths apply after the widgets are in the layout, and the layout honours them.
    // The corner panel's width is therefore mostly the sum of these numbers plus the labels, the
    // check box and the 3-pixel spacing.
    ComboBoxInputCarriage->setFixedWidth(80);
    ComboBoxInputForwarding->setFixedWidth(110);
    ButtonCarriageWrite->setFixedWidth(44);
    ButtonForwardingWrite->setFixedWidth(44);
    memo2Layout->setSpacing(3);
    // The panel is placed in the tab bar's top-right corner. Turning off scroll buttons and
    // elision keeps both padded tab captions whole beside it.
    PageControlMain->setCornerWidget(PanelMemo2, Qt::TopRightCorner);
    PageControlMain->setUsesScrollButtons(false);
    PageControlMain->setElideMode(Qt::ElideNone);

    // Listing tab.
    TabSheetBid = namedPanel("TabSheetBid", PageControlMain);
    auto* bidLayout = new QVBoxLayout(TabSheetBid);
    bidLayout->setContentsMargins(0, 0, 0, 0);
    bidLayout->setSpacing(0);
    PanelBidSearch = new BidSearchPanel(TabSheetBid);
    // Like the other panes, the search panel clips on a narrow window instead of widening it.
    PanelBidSearch->setSizePolicy(QSizePolicy::Ignored, PanelBidSearch->sizePolicy().verticalPolicy());
    bidLayout->addWidget(PanelBidSearch);
    // This vertical splitter holds the bid list pane (index 0) above the message pane PanelBidNavi
    // (index 1).
    SplitterBid = new QSplitter(Qt::Vertical, TabSheetBid);
    SplitterBid->setObjectName("SplitterBid");
    bidLayout->addWidget(SplitterBid, 1);
    auto* bidListPane = new QWidget(SplitterBid);
    auto* bidListLayout = new QVBoxLayout(bidListPane);
    bidListLayout->setContentsMargins(0, 0, 0, 0);
    bidListLayout->setSpacing(0);
    // The list has stretch 1 inside its pane, so the find panel and the memo panel below it keep
    // their natural heights.
    ListViewBid = new BidListView(bidListPane);
    ListViewBid->setObjectName("ListViewBid");
    bidListLayout->addWidget(ListViewBid, 1);
    PanelBidListFind = new BidListFindPanel(bidListPane);
    // The find panel starts hidden. A hidden widget takes no room in the layout, so the list fills
    // the space until the panel is shown.
    PanelBidListFind->hide();
    bidListLayout->addWidget(PanelBidListFind);
    // The memo panel lies right below the list-search panel, above the splitter.
    PanelMemoWrite = namedPanel("PanelMemoWrite", bidListPane);
    bidListLayout->addWidget(PanelMemoWrite);
    PanelBidNavi = namedPanel("PanelBidNavi", SplitterBid);
    auto* bidNaviLayout = new QHBoxLayout(PanelBidNavi);
    bidNaviLayout->setContentsMargins(0, 0, 0, 0);
    PanelBidNaviList = namedPanel("PanelBidNaviList", PanelBidNavi);
    auto* bidNaviListLayout = new QVBoxLayout(PanelBidNaviList);
    bidNaviListLayout->setContentsMargins(0, 0, 0, 0);
    // Common report-list settings are applied first. setupListViewBidNavi runs afterwards, so any
    // setting it changes replaces the common one.
    ListViewBidNavi = reportList("ListViewBidNavi", PanelBidNaviList);
    NaviListView::setupListViewBidNavi(ListViewBidNavi);
    bidNaviListLayout->addWidget(ListViewBidNavi);
    // The list is added without stretch. The detail widget is added with stretch 1, so spare width
    // goes to the message text rather than to the list.
    bidNaviLayout->addWidget(PanelBidNaviList);
    // On the right: the chosen message's writer, subject and date above its text.
    auto* bidNaviDetail = new QWidget(PanelBidNavi);
    auto* bidNaviDetailLayout = new QVBoxLayout(bidNaviDetail);
    bidNaviDetailLayout->setContentsMargins(0, 0, 0, 0);
    bidNaviDetailLayout->setSpacing(2);
    // This row layout has no parent. addLayout takes ownership of it when it is added to the
    // detail layout.
    auto* bidNaviFields = new QHBoxLayout;
    EditBidNaviWriter = detailField("EditBidNaviWriter", bidNaviDetail);
    EditBidNaviSubject = detailField("EditBidNaviSubject", bidNaviDetail);
    EditBidNaviDate = dateField("EditBidNaviDate", bidNaviDetail);
    // Each caption is paired with its field and added in order: writer, subject, date. The subject
    // gets stretch 2 and the others get 1. For example, 400 spare pixels go roughly 200 to the
    // subject and 100 each to the writer and date, within their minimum widths.
    for (auto [caption, field] :
         {std::pair{"投稿者：", EditBidNaviWriter}, std::pair{"件名：", EditBidNaviSubject},
          std::pair{"投稿日時：", EditBidNaviDate}}) {
        // The caption is a raw char pointer, so it is decoded from UTF-8 to build the QString.
        bidNaviFields->addWidget(new QLabel(QString::fromUtf8(caption), bidNaviDetail));
        bidNaviFields->addWidget(field, field == EditBidNaviSubject ? 2 : 1);
    }
    bidNaviDetailLayout->addLayout(bidNaviFields);
    MemoBidNavi = messageMemo("MemoBidNavi", bidNaviDetail);
    bidNaviDetailLayout->addWidget(MemoBidNavi, 1);
    bidNaviLayout->addWidget(bidNaviDetail, 1);
    // This is the first tab added, so it sits at index 0 of PageControlMain.
    PageControlMain->addTab(TabSheetBid, tabCaption(QStringLiteral("出品終了")));

    // Message tab.
    TabSheetNavi = namedPanel("TabSheetNavi", PageControlMain);
    auto* naviLayout = new QHBoxLayout(TabSheetNavi);
    naviLayout->setContentsMargins(0, 0, 0, 0);
    // The horizontal splitter puts the folder tree on the left (index 0) and a vertical splitter
    // on the right (index 1).
    SplitterNavi = new QSplitter(Qt::Horizontal, TabSheetNavi);
    SplitterNavi->setObjectName("SplitterNavi");
    naviLayout->addWidget(SplitterNavi);
    PanelNaviLeft = namedPanel("PanelNaviLeft", SplitterNavi);
    auto* naviLeftLayout = new QVBoxLayout(PanelNaviLeft);
    naviLeftLayout->setContentsMargins(0, 0, 0, 0);
    TreeViewNavi = new QTreeWidget(PanelNaviLeft);
    TreeViewNavi->setObjectName("TreeViewNavi");
    TreeViewNavi->setHeaderHidden(true);
    // The rename callback captures the window, not values. It reads connection and loginId each
    // time a folder name is edited, so it always uses the state at that moment, not the state when
    // the tree was built. The callback returns the result of renameFolderEdited to FolderTree.
    FolderTree::setup(TreeViewNavi, [this](const QString& id, const QString& oldName,
                                           const QString& newName) {
        return FolderTree::renameFolderEdited(connection, loginId, id, oldName, newName);
    });
    naviLeftLayout->addWidget(TreeViewNavi);
    // The right-hand vertical splitter stacks the message list above the detail widget.
    SplitterNaviRight = new QSplitter(Qt::Vertical, SplitterNavi);
    SplitterNaviRight->setObjectName("SplitterNaviRight");
    ListViewNavi = new NaviFolderList(SplitterNaviRight);
    ListViewNavi->setObjectName("ListViewNavi");
    ListViewNavi->header()->setSectionsMovable(false);
    // Below the list: the chosen message's fields above its text.
    auto* naviDetail = new QWidget(SplitterNaviRight);
    auto* naviDetailLayout = new QVBoxLayout(naviDetail);
    naviDetailLayout->setContentsMargins(0, 2, 0, 0);
    naviDetailLayout->setSpacing(2);
    // The grid has two rows. Row 0 holds the ID and the title, with the title spanning columns 3
    // to 5. Row 1 holds the writer, subject and date. Captions sit in the even columns and fields
    // in the odd ones.
    auto* naviFields = new QGridLayout;
    EditNaviID = detailField("EditNaviID", naviDetail);
    EditNaviTitle = detailField("EditNaviTitle", naviDetail);
    EditNaviWriter = detailField("EditNaviWriter", naviDetail);
    EditNaviSubject = detailField("EditNaviSubject", naviDetail);
    EditNaviDate = dateField("EditNaviDate", naviDetail);
    // This is the only caption in the grid held in a member. Its first text comes from
    // NaviListView::writerLabel(0).
    LabelNaviWriter = new QLabel(NaviListView::writerLabel(0), naviDetail);
    LabelNaviWriter->setObjectName("LabelNaviWriter");
    naviFields->addWidget(new QLabel(QStringLiteral("ID："), naviDetail), 0, 0);
    naviFields->addWidget(EditNaviID, 0, 1);
    naviFields->addWidget(new QLabel(QStringLiteral("商品名："), naviDetail), 0, 2);
    // The title spans one row and three columns, reaching the right edge above the subject and
    // date fields.
    naviFields->addWidget(EditNaviTitle, 0, 3, 1, 3);
    naviFields->addWidget(LabelNaviWriter, 1, 0);
    naviFields->addWidget(EditNaviWriter, 1, 1);
    naviFields->addWidget(new QLabel(QStringLiteral("件名："), naviDetail), 1, 2);
    naviFields->addWidget(EditNaviSubject, 1, 3);
    naviFields->addWidget(new QLabel(QStringLiteral("投稿日時："), naviDetail), 1, 4);
    naviFields->addWidget(EditNaviDate, 1, 5);
    // Only the field columns stretch, in a 1:2:1 ratio. The caption columns 0, 2 and 4 have no
    // stretch and keep their natural width.
    naviFields->setColumnStretch(1, 1);
    naviFields->setColumnStretch(3, 2);
    naviFields->setColumnStretch(5, 1);
    naviDetailLayout->addLayout(naviFields);
    MemoNavi = messageMemo("MemoNavi", naviDetail);
    naviDetailLayout->addWidget(MemoNavi, 1);
    // On a horizontal resize, the right-hand splitter takes the spare width and the folder tree
    // keeps its size.
    SplitterNavi->setStretchFactor(1, 1);
    // As the second tab added, this tab sits at index 1.
    PageControlMain->addTab(TabSheetNavi, tabCaption(QStringLiteral("取引ナビ")));

    // The log pane.
    PanelMessage = namedPanel("PanelMessage", SplitterMessage);
    auto* messageLayout = new QVBoxLayout(PanelMessage);
    messageLayout->setContentsMargins(0, 0, 0, 0);
    ListBoxMessage = new QListWidget(PanelMessage);
    ListBoxMessage->setObjectName("ListBoxMessage");
    // With a custom policy, the list emits customContextMenuRequested instead of showing Qt's
    // default menu. A handler must show a menu itself.
    ListBoxMessage->setContextMenuPolicy(Qt::CustomContextMenu);
    // All lines are one line high: a new line does not make the list measure every line again.
    ListBoxMessage->setUniformItemSizes(true);
    messageLayout->addWidget(ListBoxMessage);
    // When the window is resized, the main panel (index 0) takes the change in height and the log
    // pane (index 1) keeps its height.
    SplitterMessage->setStretchFactor(0, 1);
    SplitterMessage->setStretchFactor(1, 0);

    // The timer is single-shot, so each start() fires it once. Its interval and its connection are
    // not set here.
    TimerTaskTrayLoginShow = new QTimer(this);
    TimerTaskTrayLoginShow->setObjectName("TimerTaskTrayLoginShow");
    TimerTaskTrayLoginShow->setSingleShot(true);

    // These three builders run only after every widget above has been created.
    buildBidderPanel();
    buildMemoPanel();
    buildBidNaviFields();

    // Each scrolling view and memo is registered with the router. Only the two message memos pass
    // true; the rest use the default for the second argument.
    auto* wheelRouter = new WheelRouter(this);
    wheelRouter->track(ListBoxMessage);
    wheelRouter->track(ListViewBid);
    wheelRouter->track(ListViewBidNavi);
    wheelRouter->track(MemoBidNavi, true);
    wheelRouter->track(TreeViewNavi);
    wheelRouter->track(ListViewNavi);
    wheelRouter->track(MemoNavi, true);
    // The lambda asks MessageFontSize::step for the next size after the currently checked one.
    // Nothing changes when no size is checked (0), or when step returns the same size, for example
    // at the end of the range.
    connect(wheelRouter, &WheelRouter::fontStepRequested, this, [this](QWidget*, bool towardsUser) {
        const int checked = checkedMessageFontSize();
        const int next = MessageFontSize::step(checked, towardsUser);
        if (checked != 0 && next != checked)
            setMessageFontSize(next);
    });

    buildMenus();
    buildToolBars();
    buildStatusBar();
    buildTray();
}

// The two local helpers create a submenu or a top-level menu and name it. Each NaviWiring call
// comes after the actions it wires have been made. Popup menus reuse those QAction objects, so
// enabling or disabling an action shows in every menu that holds it.
void TFormNavi::buildMenus()
{
    QMenuBar* bar = menuBar();
    auto addMenu = [this](QMenu* parent, const QString& name, const QString& caption) {
        QMenu* menu = parent->addMenu(caption);
        menu->setObjectName(name);
        return menu;
    };
    auto topMenu = [bar](const QString& name, const QString& caption) {
        QMenu* menu = bar->addMenu(caption);
        menu->setObjectName(name);
        return menu;
    };

    QMenu* file = topMenu("MainMenuFile", "ファイル(&F)");
    QMenu* exportMenu = addMenu(file, "MainMenuFileExport", "エクスポート(&E)");
    ActionCsvExportBidList =
        makeAction("ActionCsvExportBidList", "出品終了データエクスポート(&B)...");
    exportMenu->addAction(ActionCsvExportBidList);
    exportMenu->addAction(makeAction("ActionCsvExportNaviList", "ナビデータエクスポート(&N)..."));
    ActionCsvExportBidInfo =
        makeAction("ActionCsvExportBidInfo", "選択行落札者情報エクスポート(&I)...");
    exportMenu->addAction(ActionCsvExportBidInfo);
    file->addSeparator();
    file->addAction(makeAction("ActionPrintPreviewNaviMessage", "印刷プレビュー(&V)...",
                               QKeySequence("Ctrl+Shift+P")));
    file->addAction(
        makeAction("ActionPrintNaviMessage", "印刷(&P)...", QKeySequence("Ctrl+P")));
    file->addAction(makeAction("ActionPrintNaviMessageSetting", "印刷設定(&U)..."));
    // This call comes right after the three print actions exist.
    NaviWiring::connectPrintCommands(*this);
    file->addSeparator();
    QAction* exitAction = makeAction("MainMenuExit", "アプリケーションの終了(&X)");
    // makeAction leaves every new action disabled, so items that must work at once, like this one,
    // are enabled explicitly.
    exitAction->setEnabled(true);
    file->addAction(exitAction);

    QMenu* edit = topMenu("MainMenuEdit", "編集(&E)");
    QMenu* copy = addMenu(edit, "MainMenuEditCopy", "個別コピー(&C)");
    copy->addAction(makeAction("ActionCopyAuctionId", "商品ID(&A)", QKeySequence("Ctrl+1")));
    copy->addAction(makeAction("ActionCopyTitle", "商品名(&T)", QKeySequence("Ctrl+2")));
    copy->addAction(makeAction("ActionCopyBidId", "落札者ID(&B)", QKeySequence("Ctrl+3")));
    copy->addAction(makeAction("ActionCopyBidName", "落札者氏名(&N)", QKeySequence("Ctrl+4")));
    copy->addAction(makeAction("ActionCopyPrice", "現在価格(&P)", QKeySequence("Ctrl+5")));
    copy->addAction(makeAction("ActionCopyForwarding", "発送番号(&F)", QKeySequence("Ctrl+6")));
    copy->addAction(makeAction("ActionCopyMemo", "メモ(&M)", QKeySequence("Ctrl+7")));
    edit->addSeparator();
    ActionNaviFind = makeAction("ActionNaviFind", "検索(&F)...", QKeySequence("Ctrl+F"));
    ActionNaviFindNext = makeAction("ActionNaviFindNext", "次候補(&N)", QKeySequence("F3"));
    ActionNaviFindPrevious =
        makeAction("ActionNaviFindPrevious", "前候補(&P)", QKeySequence("Shift+F3"));
    edit->addAction(ActionNaviFind);
    edit->addAction(ActionNaviFindNext);
    edit->addAction(ActionNaviFindPrevious);
    edit->addSeparator();
    edit->addAction(makeAction("ActionFindNavi", "ナビ検索(&O)", QKeySequence("Ctrl+Shift+F")));
    edit->addSeparator();
    ActionAllSelect = makeAction("ActionAllSelect", "全て選択(&A)", QKeySequence("Ctrl+A"));
    // Select-all is enabled at once. Most other edit commands stay disabled until they are wired.
    ActionAllSelect->setEnabled(true);
    edit->addAction(ActionAllSelect);

    QMenu* view = topMenu("MainMenuView", "表示(&V)");
    QAction* showBidTab =
        makeAction("MainMenuViewShowBidTab", "出品終了タブ(&B)", QKeySequence("Ctrl+PgUp"));
    QAction* showNaviTab =
        makeAction("MainMenuViewShowNaviTab", "取引ナビタブ(&N)", QKeySequence("Ctrl+PgDown"));
    // The two tab-switch shortcuts are enabled at once.
    showBidTab->setEnabled(true);
    showNaviTab->setEnabled(true);
    view->addAction(showBidTab);
    view->addAction(showNaviTab);
    view->addSeparator();
    // Checkable actions show a check mark, and their checked state can follow whether a panel is
    // shown.
    ActionShowBidInfo =
        makeAction("ActionShowBidInfo", "落札者情報入力パネル(&D)", QKeySequence("F4"), true);
    ActionShowMemoWrite =
        makeAction("ActionShowMemoWrite", "メモ入力パネル(&M)", QKeySequence("F5"), true);
    ActionShowBidNaviPanel =
        makeAction("ActionShowBidNaviPanel", "ナビパネル(&P)", QKeySequence("F6"), true);
    view->addAction(ActionShowBidInfo);
    view->addAction(ActionShowMemoWrite);
    view->addAction(ActionShowBidNaviPanel);
    view->addSeparator();
    view->addAction(makeAction("ActionShowSelectBidIdList", "選択落札者取引一覧表示...(&L)",
                               QKeySequence("Ctrl+U")));
    view->addAction(makeAction("ActionShowSelectAuctionIdNaviList",
                               "選択商品ナビメッセージ一覧表示(&A)...", QKeySequence("Ctrl+G")));
    view->addSeparator();
    view->addAction(makeAction("ActionShowDeleteBidList", "削除済み商品リスト表示(&Z)",
                               QKeySequence("Ctrl+Shift+Z")));

    QMenu* tool = topMenu("MainMenuTool", "ツール(&T)");
    tool->addAction(makeAction("ActionShowSetting", "設定(&S)..."));
    tool->addSeparator();
    tool->addAction(makeAction("ActionShowNaviTemplate", "ナビテンプレート作成(&T)..."));
    tool->addAction(makeAction("ActionShowEvaluationTemplate", "評価テンプレート作成(&E)..."));
    NaviWiring::connectTemplateCommands(*this);
    tool->addSeparator();
    MainMenuToolMailerSend = addMenu(tool, "MainMenuToolMailerSend", "メーラーに送る(&M)");
    // The mailer submenu starts empty and disabled.
    MainMenuToolMailerSend->setEnabled(false);
    tool->addAction(
        makeAction("ActionMailerStart", "メーラー起動(&M)", QKeySequence("Ctrl+Shift+M")));

    QMenu* data = topMenu("MainMenuData", "データ(&D)");
    ActionBidDownloadNow = makeAction("ActionBidDownloadNow", "新規出品終了データダウンロード(&L)",
                                      QKeySequence("Ctrl+L"));
    ActionBidDownload =
        makeAction("ActionBidDownload", "出品終了データダウンロード(&D)", QKeySequence("Ctrl+D"));
    ActionNaviDownloadSelect = makeAction(
        "ActionNaviDownloadSelect", "選択行ナビデータダウンロード(&N)", QKeySequence("Ctrl+N"));
    ActionNaviDownloadShow = makeAction("ActionNaviDownloadShow", "表示行ナビデータダウンロード(&M)",
                                        QKeySequence("Ctrl+Shift+N"));
    ActionBidDetailedDownload = makeAction(
        "ActionBidDetailedDownload", "出品終了詳細データダウンロード(&J)", QKeySequence("Ctrl+J"));
    ActionBidPromptDecisionDownload =
        makeAction("ActionBidPromptDecisionDownload", "即決出品終了データダウンロード(&P)",
                   QKeySequence("Ctrl+K"));
    // Esc is bound here, but while this action is disabled the key does nothing through it.
    MainMenuDataDownloadQuit =
        makeAction("MainMenuDataDownloadQuit", "ダウンロード中止(&Q)", QKeySequence("Esc"));
    data->addAction(ActionBidDownloadNow);
    data->addAction(ActionBidDownload);
    data->addAction(ActionNaviDownloadSelect);
    data->addAction(ActionNaviDownloadShow);
    data->addSeparator();
    data->addAction(ActionBidDetailedDownload);
    data->addAction(ActionBidPromptDecisionDownload);
    data->addAction(MainMenuDataDownloadQuit);
    data->addSeparator();
    ActionNaviMake = makeAction("ActionNaviMake", "ナビ投稿(&U)...", QKeySequence("Ctrl+M"));
    ActionEvaluationMake =
        makeAction("ActionEvaluationMake", "評価投稿(&I)...", QKeySequence("Ctrl+I"));
    data->addAction(ActionNaviMake);
    data->addAction(ActionEvaluationMake);
    data->addSeparator();
    data->addAction(makeAction("ActionShowBrowser", "ブラウザで表示(&B)..."));
    NaviWiring::connectBrowserCommand(*this);

    MainMenuNavi = topMenu("MainMenuNavi", "ナビ(&N)");
    MainMenuNavi->addAction(makeAction("ActionNaviReply", "返信(&R)...", QKeySequence("Ctrl+R")));
    MainMenuNavi->addAction(
        makeAction("ActionNaviOpenMessage", "開く(&S)...", QKeySequence("Ctrl+O")));
    MainMenuNavi->addSeparator();
    MainMenuNavi->addAction(
        makeAction("ActionNaviUnsealing", "開封する(&O)", QKeySequence("Ctrl+B")));
    MainMenuNavi->addAction(
        makeAction("ActionNaviUnunsealing", "未開封にする(&C)", QKeySequence("Ctrl+Shift+B")));
    MainMenuNavi->addSeparator();
    MainMenuViewFontSize = addMenu(MainMenuNavi, "MainMenuViewFontSize", "文字のサイズ(&F)");
    // Each entry pairs an action name and caption with a point size. The sizes run from 16 down to
    // 8 in steps of 2.
    const struct
    {
        const char* name;
        const char* caption;
        int points;
    } fontItems[] = {{"MainMenuNaviFontSizeBiggest", "最大(&G)", 16},
                     {"MainMenuNaviFontSizeBig", "大(&L)", 14},
                     {"MainMenuNaviFontSizeMiddle", "中(&M)", 12},
                     {"MainMenuNaviFontSizeSmall", "小(&S)", 10},
                     {"MainMenuNaviFontSizeMinimum", "最小(&A)", 8}};
    for (const auto& item : fontItems) {
        // Font-size actions are checkable and enabled at once. No action group is set here, so
        // this code does not make the checks exclusive.
        QAction* sizeAction = makeAction(item.name, item.caption, QKeySequence(), true);
        sizeAction->setEnabled(true);
        sizeAction->setData(item.points);
        MainMenuViewFontSize->addAction(sizeAction);
        // The index is (points − 8) / 2, so 8 maps to 0, 10 to 1, 12 to 2, 14 to 3 and 16 to 4.
        // The array is therefore filled smallest first, while the menu lists the sizes largest
        // first.
        MainMenuNaviFontSize[(item.points - 8) / 2] = sizeAction;
        // The size is captured by value, so each action sets its own size when triggered.
        connect(sizeAction, &QAction::triggered, this,
                [this, points = item.points] { setMessageFontSize(points); });
    }

    MainMenuFlg = topMenu("MainMenuFlg", "フラグ(&M)");
    const struct
    {
        const char* name;
        const char* caption;
        const char* button;
    } flagItems[] = {
        {"ActionFlgFirstCheck", "住所連絡を済にする(&O)", "　住所済　"},
        {"ActionFlgFirstCheckRemove", "住所連絡を未にする(&P)", "　住所未　"},
        {"ActionFlgPaymentCheck", "入金を済にする(&Q)", "　入金済　"},
        {"ActionFlgPaymentCheckRemove", "入金を未にする(&R)", "　入金未　"},
        {"ActionFlgReceiptCheck", "発送を済にする(&S)", "　発送済　"},
        {"ActionFlgReceiptCheckRemove", "発送を未にする(&T)", "　発送未　"},
        {"ActionFlgEvaluationCheck", "評価を済にする(&U)", "　評価済　"},
        {"ActionFlgEvaluationCheckRemove", "評価を未にする(&V)", "　評価未　"},
        {"ActionFlgEndCheck", "終了を済にする(&W)", "　終了済　"},
        {"ActionFlgEndCheckRemove", "終了を未にする(&X)", "　終了未　"},
    };
    for (const auto& item : flagItems) {
        QAction* flag = makeAction(item.name, item.caption);
        flag->setIconText(QString::fromUtf8(item.button));
        MainMenuFlg->addAction(flag);
        // flagActions keeps only these ten actions, in table order. The tool bar builder groups
        // them in pairs.
        flagActions << flag;
    }
    // The two "all" actions are not added to flagActions, so they appear in the menu but not on
    // the flag tool bar.
    MainMenuFlg->addAction(makeAction("ActionFlgAllCheck", "全てを済にする(&Y)"));
    MainMenuFlg->addAction(makeAction("ActionFlgAllCheckRemove", "全てを未にする(&Z)"));
    MainMenuFlg->addSeparator();
    ActionFlgConfirm = makeAction("ActionFlgConfirm", "変更前に確認メッセージを表示する(&C)",
                                  QKeySequence(), true);
    ActionFlgConfirm->setEnabled(true);
    MainMenuFlg->addAction(ActionFlgConfirm);

    MainMenuContact = topMenu("MainMenuContact", "連絡方法(&C)");
    MainMenuContact->addAction(makeAction("MainMenuContactBlank", "空白(&B)"));
    MainMenuContact->addAction(makeAction("MainMenuContactNavi", "ナビ連絡(&N)"));
    MainMenuContact->addAction(makeAction("MainMenuContactMail", "メール連絡(&M)"));
    MainMenuContact->addSeparator();
    MainMenuContactConfirm = makeAction("MainMenuContactConfirm",
                                        "変更前に確認メッセージを表示(&C)", QKeySequence(), true);
    MainMenuContactConfirm->setEnabled(true);
    MainMenuContact->addAction(MainMenuContactConfirm);

    MainMenuEvaluationFlg = topMenu("MainMenuEvaluationFlg", "要評価(&K)");
    MainMenuEvaluationFlg->addAction(makeAction("ActionEvaluationFlgBlank", "空白(&B)"));
    MainMenuEvaluationFlg->addAction(makeAction("ActionEvaluationFlgNecessary", "必要(&N)"));
    MainMenuEvaluationFlg->addAction(makeAction("ActionEvaluationFlgUnnecessary", "不要(&U)"));
    MainMenuEvaluationFlg->addSeparator();
    MainMenuEvaluationFlgConfirm = makeAction(
        "MainMenuEvaluationFlgConfirm", "変更前に確認メッセージを表示(&C)", QKeySequence(), true);
    MainMenuEvaluationFlgConfirm->setEnabled(true);
    MainMenuEvaluationFlg->addAction(MainMenuEvaluationFlgConfirm);

    QMenu* help = topMenu("MainMenuHelp", "ヘルプ(&H)");
    help->addAction(makeAction("MainMenuVersion", "バージョン情報(&V)..."));

    // The log's popup menu has one entry, which is enabled at once.
    PopupMenuListBoxMessage = new QMenu(this);
    PopupMenuListBoxMessage->setObjectName("PopupMenuListBoxMessage");
    QAction* clearLog = makeAction("PopupMenuListBoxMessageDelete", "メッセージ消去(&D)");
    clearLog->setEnabled(true);
    PopupMenuListBoxMessage->addAction(clearLog);

    // The list's popup menu reuses the same QAction objects as the main menu. A change of state in
    // one place appears in both.
    PopupMenuBidList = new QMenu(this);
    PopupMenuBidList->setObjectName("PopupMenuBidList");
    PopupMenuBidList->addAction(ActionNaviDownloadSelect);
    PopupMenuBidList->addAction(ActionNaviMake);
    QMenu* bidListMailer = addMenu(PopupMenuBidList, "PopupMenuBidListMailerSend", "メーラーに送る(&M)");
    bidListMailer->setEnabled(false);
    PopupMenuBidList->addSeparator();
    PopupMenuBidList->addAction(ActionEvaluationMake);
    PopupMenuBidList->addSeparator();
    QMenu* bidListFlags = addMenu(PopupMenuBidList, "PopupMenuBidListFlg", "フラグ(&F)");
    // Every flag-menu entry except separators and the confirm toggle is copied, including the two
    // "all" actions.
    for (QAction* item : MainMenuFlg->actions())
        if (!item->isSeparator() && item != ActionFlgConfirm)
            bidListFlags->addAction(item);
    QMenu* bidListContact = addMenu(PopupMenuBidList, "PopupMenuBidListContact", "連絡方法(&E)");
    for (const char* name : {"MainMenuContactBlank", "MainMenuContactNavi", "MainMenuContactMail"})
        bidListContact->addAction(action(name));
    QMenu* bidListEvaluation =
        addMenu(PopupMenuBidList, "PopupMenuBidListEvaluationFlg", "要評価(&K)");
    for (const char* name :
         {"ActionEvaluationFlgBlank", "ActionEvaluationFlgNecessary", "ActionEvaluationFlgUnnecessary"})
        bidListEvaluation->addAction(action(name));
    PopupMenuBidList->addSeparator();
    // The copy submenu object is shared with the Edit menu, not duplicated.
    PopupMenuBidList->addMenu(copy);
    PopupMenuBidList->addSeparator();
    PopupMenuBidList->addAction(action("ActionShowSelectBidIdList"));
    PopupMenuBidList->addAction(action("ActionShowBrowser"));

    PopupMenuNaviList = new QMenu(this);
    PopupMenuNaviList->setObjectName("PopupMenuNaviList");
    // Reply and new message are items of their own, shown by the message commands' state.
    PopupMenuNaviListReply = PopupMenuNaviList->addAction(action("ActionNaviReply")->text());
    PopupMenuNaviListReply->setObjectName("PopupMenuNaviListReply");
    PopupMenuNaviListMake = PopupMenuNaviList->addAction(ActionNaviMake->text());
    PopupMenuNaviListMake->setObjectName("PopupMenuNaviListMake");
    PopupMenuNaviList->addAction(action("ActionNaviOpenMessage"));
    PopupMenuNaviList->addSeparator();
    PopupMenuNaviList->addAction(action("ActionNaviUnsealing"));
    PopupMenuNaviList->addAction(action("ActionNaviUnunsealing"));
    PopupMenuNaviList->addSeparator();
    PopupMenuNaviList->addAction(makeAction("ActionGetBidInfo", "落札者情報取得(&I)"));
    PopupMenuNaviList->addSeparator();
    PopupMenuNaviList->addAction(action("ActionShowSelectBidIdList"));
    PopupMenuNaviList->addAction(action("ActionShowSelectAuctionIdNaviList"));
    PopupMenuNaviList->addAction(action("ActionShowBrowser"));
    // The folder tree's commands; its popup menu is made as the tree is wired.
    makeAction("ActionTreeNaviDeleteFolder", "フォルダ削除(&D)");
    makeAction("ActionTreeNaviReNameFolder", "フォルダ名変更(&R)");
    // These wiring calls come last, after every action they may look up by name has been made.
    NaviWiring::connectReplyCommands(*this);
    NaviWiring::connectEvaluationCommand(*this);
    NaviWiring::connectBidDataEtcCommands(*this);

    // The login menu is created empty and handed to ToolButtonLogin when the tool bars are built.
    PopupMenuLogin = new QMenu(QStringLiteral("ログイン(&L)"), this);
    PopupMenuLogin->setObjectName("PopupMenuLogin");
}

// makeBar creates a TightToolBar unless a bar is passed in. It names the bar, makes it text-only
// and docks it at the top, in creation order. button sets the tooltip and icon text on the shared
// action itself, so the new hint and label apply wherever that action appears.
void TFormNavi::buildToolBars()
{
    auto makeBar = [this](const QString& name, const QString& title, QToolBar* bar = nullptr) {
        if (!bar)
            bar = new TightToolBar(this);
        bar->setWindowTitle(title);
        bar->setObjectName(name);
        bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        addToolBar(Qt::TopToolBarArea, bar);
        return bar;
    };
    auto button = [](QToolBar* bar, QAction* command, const QString& hint, const QString& label) {
        command->setToolTip(hint);
        command->setIconText(label);
        bar->addAction(command);
        // The result is the tool button made for the action, or null if the cast fails. Every call
        // here ignores it.
        return qobject_cast<QToolButton*>(bar->widgetForAction(command));
    };

    ToolBarMain = makeBar("ToolBarMain", QStringLiteral("メイン"));
    button(ToolBarMain, ActionBidDownloadNow, "新規出品終了データダウンロード", "新規DL");
    button(ToolBarMain, ActionBidDownload, "出品終了データダウンロード", "全DL");
    button(ToolBarMain, ActionBidDetailedDownload, "出品終了詳細データダウンロード", "詳細DL");
    ToolBarMain->addSeparator();
    button(ToolBarMain, ActionNaviDownloadSelect, "選択行ナビデータダウンロード", "選択ナビ");
    button(ToolBarMain, ActionNaviDownloadShow, "表示行ナビダウンロード", "表示ナビ");
    ToolBarMain->addSeparator();
    // This is a plain button, not tied to an action, so makeAction's disabling does not reach it.
    // It is disabled explicitly here.
    ToolButtonBidSearch = new QToolButton(ToolBarMain);
    ToolButtonBidSearch->setObjectName("ToolButtonBidSearch");
    ToolButtonBidSearch->setText(QStringLiteral("検索"));
    ToolButtonBidSearch->setToolTip(QStringLiteral("出品終了検索"));
    ToolButtonBidSearch->setEnabled(false);
    ToolBarMain->addWidget(ToolButtonBidSearch);
    ToolBarMain->addSeparator();
    button(ToolBarMain, ActionShowBidInfo, "落札者情報パネル表示／非表示", "落札者");
    button(ToolBarMain, ActionShowMemoWrite, "メモ入力パネル表示／非表示", "メモ");
    button(ToolBarMain, ActionShowBidNaviPanel, "ナビパネル表示／非表示", "ナビ");
    ToolBarMain->addSeparator();
    button(ToolBarMain, action("ActionShowSelectBidIdList"), "選択落札者取引一覧表示", "取引一覧");
    button(ToolBarMain, action("ActionShowSelectAuctionIdNaviList"), "選択商品ナビメッセージ一覧表示", "ナビ一覧");
    ToolBarMain->addSeparator();
    button(ToolBarMain, action("ActionShowSetting"), "設定", "設定");
    button(ToolBarMain, action("ActionShowNaviTemplate"), "ナビテンプレート作成", "ナビ雛形");
    button(ToolBarMain, action("ActionShowEvaluationTemplate"), "評価テンプレート作成", "評価雛形");
    ToolBarMain->addSeparator();
    button(ToolBarMain, ActionNaviMake, "ナビ投稿", "ナビ投稿");
    button(ToolBarMain, ActionEvaluationMake, "評価投稿", "評価投稿");

    ToolBarNavi = makeBar("ToolBarNavi", QStringLiteral("ナビ"));
    button(ToolBarNavi, action("ActionNaviReply"), "返信", "返信");
    button(ToolBarNavi, action("ActionNaviOpenMessage"), "開く", "開く");
    ToolBarNavi->addSeparator();
    button(ToolBarNavi, action("ActionNaviUnsealing"), "開封", "開封");
    button(ToolBarNavi, action("ActionNaviUnunsealing"), "未開封", "未開封");
    ToolBarNavi->addSeparator();
    ToolButtonNaviFontSize = new QToolButton(ToolBarNavi);
    ToolButtonNaviFontSize->setObjectName("ToolButtonNaviFontSize");
    ToolButtonNaviFontSize->setText(QStringLiteral("文字"));
    ToolButtonNaviFontSize->setToolTip(QStringLiteral("文字のサイズ"));
    // The tool button shares the font-size menu built in buildMenus, so its checks match the
    // menu's.
    ToolButtonNaviFontSize->setMenu(MainMenuViewFontSize);
    // A click on the face drops the menu as a click on the arrow does.
    ToolButtonNaviFontSize->setPopupMode(QToolButton::InstantPopup);
    ToolBarNavi->addWidget(ToolButtonNaviFontSize);
    ToolButtonNaviFind = new QToolButton(ToolBarNavi);
    ToolButtonNaviFind->setObjectName("ToolButtonNaviFind");
    ToolButtonNaviFind->setText(QStringLiteral("ナビ検索"));
    ToolButtonNaviFind->setToolTip(QStringLiteral("ナビ検索"));
    ToolButtonNaviFind->setEnabled(false);
    ToolBarNavi->addWidget(ToolButtonNaviFind);

    // The login bar's fields stay on screen; the other bars of its row give way.
    PanelLogin = makeBar("PanelLogin", QStringLiteral("ログイン"), new WholeToolBar(this));
    ComboBoxLoginId = new QComboBox(PanelLogin);
    ComboBoxLoginId->setObjectName("ComboBoxLoginId");
    ComboBoxLoginId->setEditable(true);
    ComboBoxLoginId->setMinimumWidth(140);
    ComboBoxLoginId->setToolTip(QStringLiteral("ログインID"));
    PanelLogin->addWidget(ComboBoxLoginId);
    EditLoginPassword = new QLineEdit(PanelLogin);
    EditLoginPassword->setObjectName("EditLoginPassword");
    // Password echo mode hides the typed characters.
    EditLoginPassword->setEchoMode(QLineEdit::Password);
    EditLoginPassword->setMaximumWidth(120);
    EditLoginPassword->setToolTip(QStringLiteral("パスワード"));
    PanelLogin->addWidget(EditLoginPassword);
    ToolButtonLogin = new QToolButton(PanelLogin);
    ToolButtonLogin->setObjectName("ToolButtonLogin");
    ToolButtonLogin->setText(QStringLiteral("ログイン"));
    ToolButtonLogin->setEnabled(false);
    ToolButtonLogin->setMenu(PopupMenuLogin);
    // The face of this button triggers a click, and only its arrow opens the login menu. The
    // font-size button works differently: there, a click anywhere opens the menu.
    ToolButtonLogin->setPopupMode(QToolButton::MenuButtonPopup);
    PanelLogin->addWidget(ToolButtonLogin);

    ToolBarFlg = makeBar("ToolBarFlg", QStringLiteral("フラグ"));
    // A separator goes before every even index except 0, that is before 2, 4, 6 and 8. The ten
    // actions therefore form five set-and-clear pairs.
    for (int i = 0; i < flagActions.size(); ++i) {
        if (i > 0 && i % 2 == 0)
            ToolBarFlg->addSeparator();
        ToolBarFlg->addAction(flagActions[i]);
    }
    // ToolBarBandRows receives the four bars in this order, the same order in which they were
    // docked.
    bandRows = new ToolBarBandRows(this, {ToolBarMain, ToolBarNavi, PanelLogin, ToolBarFlg});
}

// Six panels are created and kept in statusPanels. Panels 3 and 4 are hidden and never added to
// the layout; the two progress bars take their places in the row.
void TFormNavi::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName("StatusBar");
    // The panels share one row laid out by their own rule: the account (panel 5) is always
    // shown whole and takes what is left; on a short bar the panels with long texts give way.
    auto* row = new QWidget(bar);
    auto* rowLayout = new StatusPanelLayout(row);
    // Stretch 1 makes the panel row fill the whole status bar.
    bar->addWidget(row, 1);
    const int widths[6] = {320, 180, 150, 100, 50, 50};
    for (int i = 0; i < 6; ++i) {
        // Only panel 5 uses Fit::Whole. Every other panel uses GivesWay, with its preferred width
        // taken from widths.
        statusPanels[i] = new StatusPanel(
            widths[i], i == 5 ? StatusPanel::Fit::Whole : StatusPanel::Fit::GivesWay, row);
        statusPanels[i]->setObjectName(QStringLiteral("StatusBarPanel%1").arg(i));
        if (i == 3) {
            ProgressBar = new QProgressBar(row);
            ProgressBar->setObjectName("ProgressBar");
            ProgressBarRange::setIdle(ProgressBar);
            ProgressBar->setTextVisible(false);
            // The first progress bar takes panel 3's width, 100 pixels.
            ProgressBar->setFixedWidth(widths[i]);
            rowLayout->addWidget(ProgressBar);
            statusPanels[i]->hide();
        } else if (i == 4) {
            ProgressBar2 = new QProgressBar(row);
            ProgressBar2->setObjectName("ProgressBar2");
            ProgressBarRange::setIdle(ProgressBar2);
            ProgressBar2->setTextVisible(false);
            // The second progress bar is fixed at 100 pixels.
            ProgressBar2->setFixedWidth(100);
            rowLayout->addWidget(ProgressBar2);
            statusPanels[i]->hide();
        } else {
            rowLayout->addWidget(statusPanels[i]);
        }
    }
}
