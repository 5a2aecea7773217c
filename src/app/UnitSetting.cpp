/*
 * A settings dialog builds its whole interface from the SettingPages tables: a tree of nodes, one
 * stacked page per caption, and check boxes, combo boxes and editable list groups on those pages.
 * On its first show it fills the widgets from setting.ini and from the database. After that, list,
 * login and colour edits change only the widgets and a set of changed flags. OK checks the flag
 * text, writes the login and personal tables in one transaction, then writes the options and the
 * changed lists to setting.ini. Only after both writes succeed does it update the session and emit
 * its save signals. The constructor must build the layout before connecting signals, because the
 * wiring looks up widgets that only the layout creates.
 */
#include "app/UnitSetting.h"

#include "platform/ChildTeardown.h"
#include "common/CommonDefine.h"
#include "app/SettingLists.h"
#include "app/SettingPages.h"
#include "app/SettingSave.h"
#include "common/NaviSession.h"
#include "platform/CtrlClickSelect.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/SelectAll.h"
#include "views/WindowsColor.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Every edit gets its object name, so it can be found by name. latinOnly decides whether the
// input-method hint is set.
QLineEdit* namedEdit(const QString& name, QWidget* parent, bool latinOnly)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    // Hiragana cannot be asked of the input methods here; the others are kept to Latin input.
    if (latinOnly)
        edit->setInputMethodHints(Qt::ImhLatinOnly);
    return edit;
}

// autoDefault is off so that Enter in a field reaches ButtonOk, the dialog's default button, and
// not the nearest list button.
QPushButton* namedButton(const QString& name, const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

} // namespace

TFormSetting::TFormSetting(NaviSession& session, QWidget* parent)
    : QDialog(parent), session(session)
{
    // connectSignals reads checkBoxes and the widget pointers that buildLayout fills in. Reversing
    // these two calls would connect null pointers.
    buildLayout();
    connectSignals();
}

TFormSetting::~TFormSetting()
{
    detachChildren(this);
}

// ---- Layout ----

void TFormSetting::buildLayout()
{
    setObjectName("FormSetting");
    setWindowTitle(QStringLiteral("設定"));
    setFixedSize(605, 453);

    // Each tree node stores its table index in Qt::UserRole, and TreeViewChange reads it back.
    TreeView = new QTreeWidget(this);
    TreeView->setObjectName("TreeView");
    TreeView->setHeaderHidden(true);
    TreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView->setMouseTracking(true);
    TreeView->setFixedWidth(130);
    QList<QTreeWidgetItem*> nodes;
    const QList<SettingPages::Node>& table = SettingPages::treeNodes();
    // A node's parent index must point to an earlier entry, because nodes holds only the items
    // made so far. For example, entries {A, parent -1} and {B, parent 0} put B under the top-level
    // node A.
    for (int i = 0; i < table.size(); ++i) {
        auto* node = table[i].parent < 0 ? new QTreeWidgetItem(TreeView)
                                         : new QTreeWidgetItem(nodes[table[i].parent]);
        node->setText(0, table[i].caption);
        node->setData(0, Qt::UserRole, i);
        nodes << node;
    }

    PanelTitle = new QLabel(this);
    PanelTitle->setObjectName("PanelTitle");
    PanelTitle->setFrameShape(QFrame::Panel);
    PanelTitle->setFrameShadow(QFrame::Sunken);
    PanelTitle->setMinimumHeight(24);
    PageControl = new QStackedWidget(this);
    PageControl->setObjectName("PageControl");
    // buildPage registers each page in pages under its caption, which is how tree nodes and OK
    // find their page.
    for (const QString& caption : SettingPages::pageCaptions())
        PageControl->addWidget(buildPage(caption));

    ButtonOk = new QPushButton(QStringLiteral("OK"), this);
    ButtonOk->setObjectName("ButtonOk");
    ButtonOk->setDefault(true);
    ButtonCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    ButtonCancel->setObjectName("ButtonCancel");
    ButtonCancel->setAutoDefault(false);

    ActionAllSelect = new QAction(QStringLiteral("全て選択(&A)"), this);
    ActionAllSelect->setObjectName("ActionAllSelect");
    ActionAllSelect->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    // Adding the action to the dialog makes Ctrl+A work while focus is anywhere inside it.
    addAction(ActionAllSelect);

    auto* right = new QVBoxLayout;
    right->addWidget(PanelTitle);
    right->addWidget(PageControl, 1);
    auto* top = new QHBoxLayout;
    top->addWidget(TreeView);
    top->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonOk);
    buttons->addWidget(ButtonCancel);
    auto* whole = new QVBoxLayout(this);
    whole->addLayout(top, 1);
    whole->addLayout(buttons);
}

QWidget* TFormSetting::buildPage(const QString& caption)
{
    // pages.size() is read before the insert below, so the first page is TabSheet0. The window
    // title holds the caption that TreeViewChange shows.
    auto* page = new QWidget(PageControl);
    page->setObjectName(QStringLiteral("TabSheet%1").arg(pages.size()));
    page->setWindowTitle(caption);
    pages.insert(caption, page);
    // The layout is set on the page here so that the buildLoginPage, buildPersonalPage and
    // buildBidPage helpers can fetch it with page->layout().
    auto* layout = new QVBoxLayout(page);
    if (caption == QStringLiteral("ログイン"))
        buildLoginPage(page);
    if (caption == QStringLiteral("個人設定"))
        buildPersonalPage(page);

    // One group box is made per distinct group name, when the first option naming it appears.
    // Later options with that name become further rows of the same form.
    QHash<QString, QFormLayout*> groups;
    for (const SettingPages::Option& o : SettingPages::options()) {
        if (o.page != caption)
            continue;
        if (o.kind == SettingPages::Option::Check) {
            auto* box = new QCheckBox(o.caption, page);
            box->setObjectName(o.objectName);
            checkBoxes.insert(o.objectName, box);
            layout->addWidget(box);
            continue;
        }
        auto* combo = new QComboBox(page);
        combo->setObjectName(o.objectName);
        combo->addItems(o.items);
        comboBoxes.insert(o.objectName, combo);
        if (o.group.isEmpty()) {
            auto* row = new QHBoxLayout;
            row->addWidget(new QLabel(o.label, page));
            row->addWidget(combo);
            // The bid flag row also gets the free-text edit that ComboBoxBidFlgChange enables and
            // that OK checks.
            if (o.objectName == QLatin1String("ComboBoxBidFlg")) {
                ComboBoxBidFlg = combo;
                EditBidFlgStr = namedEdit("EditBidFlgStr", page, false);
                row->addWidget(EditBidFlgStr);
            }
            row->addStretch(1);
            layout->addLayout(row);
            continue;
        }
        if (!groups.contains(o.group)) {
            auto* group = new QGroupBox(o.group, page);
            groups.insert(o.group, new QFormLayout(group));
            layout->addWidget(group);
        }
        groups[o.group]->addRow(o.label, combo);
    }

    // The bid page's lists and colour controls come after that page's options. The login page's
    // fields come before its options.
    if (caption == QStringLiteral("出品終了1"))
        buildBidPage(page);
    if (caption == QStringLiteral("ログイン")) {
        auto* row = new QHBoxLayout;
        row->addWidget(
            new QLabel(QStringLiteral("タスクトレイのログイン結果表示時間（秒）"), page));
        CSpinEditLoginTaskTrayShowMessageTime = new QSpinBox(page);
        CSpinEditLoginTaskTrayShowMessageTime->setObjectName(
            "CSpinEditLoginTaskTrayShowMessageTime");
        // The spin box shows seconds from 1 to 20, while the stored value is in milliseconds: 5
        // here is saved as 5000.
        CSpinEditLoginTaskTrayShowMessageTime->setRange(1, 20);
        row->addWidget(CSpinEditLoginTaskTrayShowMessageTime);
        row->addStretch(1);
        layout->addLayout(row);
    }
    if (caption == QStringLiteral("落札者情報　取得")) {
        auto* grid = new QGridLayout;
        // The lists from otherItemListCount onward go three to a row. For example, n = 4 puts a
        // group at row 1, column 1.
        for (int i = SettingPages::otherItemListCount; i < SettingPages::lists().size(); ++i) {
            const int n = i - SettingPages::otherItemListCount;
            auto* group = new QWidget(page);
            addListGroup(group, i);
            grid->addWidget(group, n / 3, n % 3);
        }
        layout->addLayout(grid);
    }
    layout->addStretch(1);
    return page;
}

void TFormSetting::buildBidPage(QWidget* page)
{
    // The cast holds because buildPage gave every page a QVBoxLayout.
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    auto* lists = new QHBoxLayout;
    for (int i = 0; i < SettingPages::otherItemListCount; ++i) {
        auto* holder = new QWidget(page);
        addListGroup(holder, i);
        lists->addWidget(holder);
    }
    layout->addLayout(lists);

    auto* colour = new QHBoxLayout;
    ShapeBidBackColor = new QFrame(page);
    ShapeBidBackColor->setObjectName("ShapeBidBackColor");
    ShapeBidBackColor->setFrameShape(QFrame::Box);
    ShapeBidBackColor->setFixedSize(40, 20);
    ShapeBidBackColor->setAutoFillBackground(true);
    LabelBidBackColor = new QLabel(page);
    LabelBidBackColor->setObjectName("LabelBidBackColor");
    // The hidden label holds the colour as the decimal text that setSwatch parses and that
    // shownValues saves.
    LabelBidBackColor->hide();
    ButtonBidBackColorChenge = namedButton("ButtonBidBackColorChenge", "背景色変更", page);
    ButtonBidBackColorDefault = namedButton("ButtonBidBackColorDefault", "デフォルト色", page);
    colour->addWidget(ShapeBidBackColor);
    colour->addWidget(LabelBidBackColor);
    colour->addWidget(ButtonBidBackColorChenge);
    colour->addWidget(ButtonBidBackColorDefault);
    colour->addStretch(1);
    layout->addLayout(colour);
}

void TFormSetting::buildLoginPage(QWidget* page)
{
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    auto* grid = new QGridLayout;
    EditLoginId = namedEdit("EditLoginId", page, true);
    EditLoginPass = namedEdit("EditLoginPass", page, true);
    EditLoginPass->setEchoMode(QLineEdit::Password);
    ButtonLoginRegist = namedButton("ButtonLoginRegist", "登録", page);
    ButtonLoginDelete = namedButton("ButtonLoginDelete", "削除", page);
    CheckListBoxLogin = new QListWidget(page);
    CheckListBoxLogin->setObjectName("CheckListBoxLogin");
    grid->addWidget(new QLabel(QStringLiteral("ＩＤ"), page), 0, 0);
    grid->addWidget(EditLoginId, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("パスワード"), page), 1, 0);
    grid->addWidget(EditLoginPass, 1, 1);
    grid->addWidget(ButtonLoginRegist, 2, 0);
    grid->addWidget(ButtonLoginDelete, 2, 1, Qt::AlignLeft);
    grid->addWidget(CheckListBoxLogin, 0, 2, 3, 1);
    layout->addLayout(grid);
}

void TFormSetting::buildPersonalPage(QWidget* page)
{
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    auto* form = new QFormLayout;
    EditPersonalName = namedEdit("EditPersonalName", page, false);
    EditPersonalNamePhonetic = namedEdit("EditPersonalNamePhonetic", page, false);
    EditPersonalPost = namedEdit("EditPersonalPost", page, true);
    EditPersonalAddress1 = namedEdit("EditPersonalAddress1", page, false);
    EditPersonalTel = namedEdit("EditPersonalTel", page, true);
    EditPersonalMail = namedEdit("EditPersonalMail", page, true);
    form->addRow(QStringLiteral("名前"), EditPersonalName);
    form->addRow(QStringLiteral("なまえ"), EditPersonalNamePhonetic);
    form->addRow(QStringLiteral("郵便番号"), EditPersonalPost);
    form->addRow(QStringLiteral("住所"), EditPersonalAddress1);
    form->addRow(QStringLiteral("電話番号"), EditPersonalTel);
    form->addRow(QStringLiteral("メール"), EditPersonalMail);
    layout->addLayout(form);
}

void TFormSetting::addListGroup(QWidget* parent, int index)
{
    // listGroups grows in call order, while FormShow and OK pair listGroups[i] with lists()[i]. So
    // these calls must run in ascending list index.
    const SettingPages::ListOption& option = SettingPages::lists()[index];
    auto* box = new QGroupBox(option.group, parent);
    auto* outer = new QVBoxLayout(parent);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(box);
    // Bidder-info edits may take any input, while the other list edits are kept to Latin input.
    const bool bidInfo = index >= SettingPages::otherItemListCount;
    ListGroup group;
    group.edit = namedEdit(option.editName, box, !bidInfo);
    group.add = namedButton(option.buttonName, "追加", box);
    group.up = new QToolButton(box);
    group.up->setObjectName(option.buttonName + "Up");
    group.up->setArrowType(Qt::UpArrow);
    group.up->setToolTip(QStringLiteral("上に移動"));
    group.down = new QToolButton(box);
    group.down->setObjectName(option.buttonName + "Down");
    group.down->setArrowType(Qt::DownArrow);
    group.down->setToolTip(QStringLiteral("下に移動"));
    group.list = new QListWidget(box);
    group.list->setObjectName(option.objectName);
    // Single selection is needed because move and delete act on the one current, selected line.
    group.list->setSelectionMode(QAbstractItemView::SingleSelection);
    group.bidInfo = bidInfo;
    auto* grid = new QGridLayout(box);
    grid->addWidget(group.edit, 0, 0);
    grid->addWidget(group.add, 0, 1);
    grid->addWidget(group.list, 1, 0);
    auto* moves = new QVBoxLayout;
    moves->addWidget(group.up);
    moves->addWidget(group.down);
    moves->addStretch(1);
    grid->addLayout(moves, 1, 1);
    listGroups << group;
}

void TFormSetting::connectSignals()
{
    // The selection, not the current item: the tree makes its first node current when it gets
    // the focus, and the caption stays "設定" until a node is selected.
    connect(TreeView, &QTreeWidget::itemSelectionChanged, this, [this] {
        const QList<QTreeWidgetItem*> selected = TreeView->selectedItems();
        if (!selected.isEmpty())
            TreeViewChange(selected.first());
    });
    connect(ComboBoxBidFlg, &QComboBox::currentIndexChanged, this,
            &TFormSetting::ComboBoxBidFlgChange);
    CheckBoxWholeTemplatePr = checkBoxes.value("CheckBoxWholeTemplatePr");
    connect(CheckBoxWholeTemplatePr, &QCheckBox::toggled, this,
            &TFormSetting::CheckBoxWholeTemplatePrClick);
    CheckBoxLoginTaskTrayShowBalloon = checkBoxes.value("CheckBoxLoginTaskTrayShowBalloon");
    CheckBoxLoginTaskTrayShowBalloon->setToolTip(
        QStringLiteral("Windows／Shell32のバージョンによってはバルーンを使用できません"));
    // The lambdas capture the index, not a reference to the group, and look up listGroups[i] each
    // time they run.
    for (int i = 0; i < listGroups.size(); ++i) {
        const ListGroup& group = listGroups[i];
        connect(group.add, &QPushButton::clicked, this, [this, i] { addListLine(i); });
        connect(group.up, &QToolButton::clicked, this, [this, i] { moveListLine(i, -1); });
        connect(group.down, &QToolButton::clicked, this, [this, i] { moveListLine(i, 1); });
        connect(group.list, &QListWidget::itemDoubleClicked, this, [this, i] {
            if (QListWidgetItem* line = listGroups[i].list->currentItem())
                listGroups[i].edit->setText(line->text());
        });
        // The dialog filters these lists' key presses so that Delete removes a line, as handled in
        // eventFilter.
        group.list->installEventFilter(this);
    }
    connect(ButtonLoginRegist, &QPushButton::clicked, this, &TFormSetting::ButtonLoginRegistClick);
    connect(ButtonLoginDelete, &QPushButton::clicked, this, &TFormSetting::ButtonLoginDeleteClick);
    connect(CheckListBoxLogin, &QListWidget::itemChanged, this,
            &TFormSetting::CheckListBoxLoginClickCheck);
    connect(CheckListBoxLogin, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* line) { EditLoginId->setText(line->text()); });
    connect(ButtonBidBackColorChenge, &QPushButton::clicked, this,
            &TFormSetting::ButtonBidBackColorChengeClick);
    connect(ButtonBidBackColorDefault, &QPushButton::clicked, this,
            &TFormSetting::ButtonBidBackColorDefaultClick);
    // Ctrl+A selects text in the focused line edit.
    connect(ActionAllSelect, &QAction::triggered, this, &TFormSetting::ActionAllSelectExecute);
    connect(ButtonOk, &QPushButton::clicked, this, &TFormSetting::ButtonOkClick);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    CtrlClickSelect::installBelow(this);
}

bool TFormSetting::eventFilter(QObject* watched, QEvent* event)
{
    // A Delete key press in one of the group lists deletes its selected line and is consumed.
    // Every other event goes on to QDialog.
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        for (int i = 0; i < listGroups.size(); ++i) {
            if (listGroups[i].list == watched) {
                deleteListLine(i);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- Opening ----

void TFormSetting::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // FormShow runs only on the first show, so hiding and reshowing the dialog keeps the unsaved
    // edits.
    if (!opened) {
        opened = true;
        FormShow();
    }
}

void TFormSetting::FormShow()
{
    // Before the rows are read, no login is marked as the main one.
    mainLoginIndex = -1;
    mainLoginId.clear();

    IniFile ini(CommonDefine::settingIniPath());
    // The session's current balloon option is passed along to the reader with the ini.
    const SettingValues values = SettingValues::read(ini, session.options.loginTaskTrayShowBalloon);
    // Each option names, through a pointer to member, the SettingValues field it shows: flag for
    // check boxes, number for combo boxes.
    for (const SettingPages::Option& o : SettingPages::options()) {
        if (o.kind == SettingPages::Option::Check)
            checkBoxes[o.objectName]->setChecked(values.*o.flag);
        else
            comboBoxes[o.objectName]->setCurrentIndex(values.*o.number);
    }
    EditBidFlgStr->setText(values.bidFlgString);
    // setCurrentIndex does not emit a signal when the index is unchanged, so the dependent state
    // is brought in line explicitly. The call to CheckBoxWholeTemplatePrClick below does the same
    // for the check box.
    ComboBoxBidFlgChange();

    LabelBidBackColor->setText(values.bidBackColor);
    setSwatch(values.bidBackColor);
    // This is the colour the colour dialog starts from.
    ColorDialogBidBackColor = colorFromWindowsText(values.bidBackColor);
    CheckBoxWholeTemplatePrClick();

    const QList<SettingPages::ListOption>& lists = SettingPages::lists();
    for (int i = 0; i < lists.size(); ++i) {
        // The number of lines loaded per list is kept and passed to writeList on OK.
        const QStringList lines = ini.readList(lists[i].section, lists[i].prefix);
        listGroups[i].list->clear();
        listGroups[i].list->addItems(lines);
        if (i < SettingPages::otherItemListCount)
            loadedOtherItemCounts[i] = int(lines.size());
        else
            loadedBidInfoCounts[i - SettingPages::otherItemListCount] = int(lines.size());
    }

    // Blocking keeps itemChanged from reaching CheckListBoxLoginClickCheck while lines are added
    // and checked, which would set loginsChanged.
    const QSignalBlocker blockLogins(CheckListBoxLogin);
    const QList<SettingSave::LoginRow> logins = SettingSave::readLogins(session.connection);
    for (int row = 0; row < logins.size(); ++row) {
        const SettingSave::LoginRow& login = logins[row];
        // For a repeated id, the first password read is kept, although each row still gets its own
        // line.
        if (!accounts.contains(login.id))
            accounts.insert(login.id, login.password);
        auto* line = new QListWidgetItem(login.id, CheckListBoxLogin);
        line->setFlags(line->flags() | Qt::ItemIsUserCheckable);
        line->setCheckState(Qt::Unchecked);
        if (login.main) {
            // At most one line is checked: a later main row takes the mark.
            if (mainLoginIndex >= 0)
                CheckListBoxLogin->item(mainLoginIndex)->setCheckState(Qt::Unchecked);
            line->setCheckState(Qt::Checked);
            mainLoginIndex = row;
            mainLoginId = login.id;
        }
    }

    CheckBoxLoginTaskTrayShowBalloon->setEnabled(session.balloonCapable);
    // The stored milliseconds become seconds here: 3000 is shown as 3.
    CSpinEditLoginTaskTrayShowMessageTime->setValue(values.loginTaskTrayShowMessageTime / 1000);

    const PersonalData personal = SettingSave::readPersonalData(session.connection);
    EditPersonalName->setText(personal.name);
    EditPersonalNamePhonetic->setText(personal.namePhonetic);
    EditPersonalPost->setText(personal.post);
    EditPersonalAddress1->setText(personal.address1);
    EditPersonalTel->setText(personal.tel);
    EditPersonalMail->setText(personal.mail);

    // The flags are cleared after loading, so only the user's later edits count as changes.
    loginsChanged = false;
    otherItemListsChanged = false;
    bidInfoListsChanged = false;
    TreeView->expandAll();
}

// ---- Tree and option rules ----

void TFormSetting::TreeViewChange(QTreeWidgetItem* node)
{
    // The index in UserRole selects the table entry. A node with no page keeps the current page
    // but still refreshes the title and caption.
    if (!node)
        return;
    const SettingPages::Node& entry =
        SettingPages::treeNodes()[node->data(0, Qt::UserRole).toInt()];
    if (!entry.page.isEmpty())
        PageControl->setCurrentWidget(pages.value(entry.page));
    const QString page = PageControl->currentWidget()->windowTitle();
    setWindowTitle(SettingPages::windowCaption(page));
    PanelTitle->setText(page);
}

void TFormSetting::ComboBoxBidFlgChange()
{
    // The flag text is only used with "指定文字".
    const bool own = ComboBoxBidFlg->currentIndex() == 0;
    // A disabled flag edit is shaded with the Button colour to show that it does not apply.
    EditBidFlgStr->setEnabled(own);
    QPalette colours = EditBidFlgStr->palette();
    colours.setColor(QPalette::Base,
                     own ? palette().color(QPalette::Base) : palette().color(QPalette::Button));
    EditBidFlgStr->setPalette(colours);
}

void TFormSetting::CheckBoxWholeTemplatePrClick()
{
    // The colour swatch and its two buttons are visible only while the whole-template option is
    // checked.
    const bool shown = CheckBoxWholeTemplatePr->isChecked();
    ShapeBidBackColor->setVisible(shown);
    ButtonBidBackColorChenge->setVisible(shown);
    ButtonBidBackColorDefault->setVisible(shown);
}

// ---- Lists ----

QStringList TFormSetting::listLines(int group) const
{
    // The lines are read from the widget in display order, which is the order they are saved in.
    QStringList lines;
    const QListWidget* list = listGroups[group].list;
    for (int row = 0; row < list->count(); ++row)
        lines << list->item(row)->text();
    return lines;
}

// There is one flag per kind of list. OK rewrites every list of a flagged kind, not just the one
// edited.
void TFormSetting::listChanged(const ListGroup& group)
{
    (group.bidInfo ? bidInfoListsChanged : otherItemListsChanged) = true;
}

// checkNewLine checks the edit text against the current lines. On Nothing the call returns
// silently. Blank and Duplicate warn and put the focus back in the edit. The edit keeps its text
// after an accepted add.
void TFormSetting::addListLine(int group)
{
    const ListGroup& g = listGroups[group];
    const QString text = g.edit->text();
    switch (SettingLists::checkNewLine(listLines(group), text)) {
    case SettingLists::AddCheck::Nothing:
        return;
    case SettingLists::AddCheck::Blank:
        Dialogs::showWarning(this, SettingLists::refusalCaption, SettingLists::blankRefusal);
        g.edit->setFocus();
        return;
    case SettingLists::AddCheck::Duplicate:
        Dialogs::showWarning(this, SettingLists::refusalCaption, SettingLists::duplicateRefusal);
        g.edit->setFocus();
        return;
    case SettingLists::AddCheck::Accept:
        g.list->addItem(text);
        listChanged(g);
        return;
    }
}

// A move swaps the texts of two lines and moves the current item along with them. For example, row
// 0 with step -1 gives target -1, and nothing happens.
void TFormSetting::moveListLine(int group, int step)
{
    const ListGroup& g = listGroups[group];
    QListWidgetItem* line = g.list->currentItem();
    if (!line || !line->isSelected())
        return;
    const int row = g.list->row(line);
    const int target = row + step;
    if (target < 0 || target >= g.list->count())
        return;
    QListWidgetItem* other = g.list->item(target);
    const QString text = line->text();
    line->setText(other->text());
    other->setText(text);
    g.list->setCurrentItem(other);
    g.list->setFocus();
    listChanged(g);
}

void TFormSetting::deleteListLine(int group)
{
    const ListGroup& g = listGroups[group];
    QListWidgetItem* line = g.list->currentItem();
    // Only a line that is both current and selected is removed.
    if (!line || !line->isSelected())
        return;
    delete line;
    listChanged(g);
}

// ---- Logins ----

void TFormSetting::ButtonLoginRegistClick()
{
    // An empty id or password is ignored. A known id keeps its line and just gets the new
    // password, while a new id adds one unchecked line.
    const QString id = EditLoginId->text();
    const QString password = EditLoginPass->text();
    if (id.isEmpty() || password.isEmpty())
        return;
    if (!accounts.contains(id)) {
        const QSignalBlocker block(CheckListBoxLogin);
        auto* line = new QListWidgetItem(id, CheckListBoxLogin);
        line->setFlags(line->flags() | Qt::ItemIsUserCheckable);
        line->setCheckState(Qt::Unchecked);
    }
    accounts.insert(id, password);
    loginsChanged = true;
}

void TFormSetting::ButtonLoginDeleteClick()
{
    // Deleting the main account clears mainLoginId, and the scan below finds the checked row's new
    // index. For example, with the main account at row 3, deleting row 1 leaves mainLoginIndex at
    // 2.
    QListWidgetItem* line = CheckListBoxLogin->currentItem();
    if (!line || !line->isSelected())
        return;
    accounts.remove(line->text());
    const bool wasMain = line->checkState() == Qt::Checked;
    delete line;
    // Without the checked line no account is marked; otherwise the mark keeps its line.
    mainLoginIndex = -1;
    if (wasMain)
        mainLoginId.clear();
    for (int row = 0; row < CheckListBoxLogin->count(); ++row)
        if (CheckListBoxLogin->item(row)->checkState() == Qt::Checked)
            mainLoginIndex = row;
    loginsChanged = true;
}

void TFormSetting::CheckListBoxLoginClickCheck(QListWidgetItem* line)
{
    // Checking a line unchecks all the others under a signal blocker, so this handler does not run
    // again for them. Unchecking the main line leaves no account marked as main.
    const int row = CheckListBoxLogin->row(line);
    if (line->checkState() == Qt::Checked) {
        const QSignalBlocker block(CheckListBoxLogin);
        for (int other = 0; other < CheckListBoxLogin->count(); ++other)
            if (other != row)
                CheckListBoxLogin->item(other)->setCheckState(Qt::Unchecked);
        mainLoginIndex = row;
        mainLoginId = line->text();
    } else if (row == mainLoginIndex) {
        mainLoginIndex = -1;
        mainLoginId.clear();
    }
    loginsChanged = true;
}

// ---- Colour ----

void TFormSetting::setSwatch(const QString& decimal)
{
    // Text that does not give a valid colour falls back to the default background colour.
    QColor colour = colorFromWindowsText(decimal);
    if (!colour.isValid())
        colour = colorFromWindowsText(SettingPages::defaultBackColor);
    QPalette colours = ShapeBidBackColor->palette();
    colours.setColor(QPalette::Window, colour);
    ShapeBidBackColor->setPalette(colours);
}

void TFormSetting::ButtonBidBackColorChengeClick()
{
    QColor chosen = ColorDialogBidBackColor;
    // When the dialog is cancelled, the label and colour stay as they were, and the swatch is
    // redrawn from the label either way.
    if (Dialogs::chooseColor(this, QString(), &chosen)) {
        ColorDialogBidBackColor = chosen;
        LabelBidBackColor->setText(QString::number(windowsValueFromColor(chosen)));
    }
    setSwatch(LabelBidBackColor->text());
}

void TFormSetting::ButtonBidBackColorDefaultClick()
{
    // The label, the swatch and the dialog's starting colour are all reset to the same default.
    LabelBidBackColor->setText(SettingPages::defaultBackColor);
    setSwatch(SettingPages::defaultBackColor);
    ColorDialogBidBackColor = colorFromWindowsText(SettingPages::defaultBackColor);
}

void TFormSetting::ActionAllSelectExecute()
{
    SelectAll::selectFocused(this, SelectAll::LineEdits);
}

// ---- OK ----

SettingValues TFormSetting::shownValues() const
{
    // qMax turns a combo box with no selection (index -1) into 0.
    SettingValues values;
    for (const SettingPages::Option& o : SettingPages::options()) {
        if (o.kind == SettingPages::Option::Check)
            values.*o.flag = checkBoxes[o.objectName]->isChecked();
        else
            values.*o.number = qMax(0, comboBoxes[o.objectName]->currentIndex());
    }
    values.bidFlgString = EditBidFlgStr->text();
    values.bidBackColor = LabelBidBackColor->text();
    values.loginTaskTrayShowMessageTime = CSpinEditLoginTaskTrayShowMessageTime->value() * 1000;
    return values;
}

void TFormSetting::ButtonOkClick()
{
    // Flag mode 0 needs its text. The 出品終了1 node is made current so that the selection handler
    // shows the page holding the focused edit.
    if (ComboBoxBidFlg->currentIndex() == 0 && EditBidFlgStr->text().isEmpty()) {
        for (QTreeWidgetItem* node : TreeView->findItems(QStringLiteral("出品終了1"),
                                                         Qt::MatchExactly | Qt::MatchRecursive))
            TreeView->setCurrentItem(node);
        EditBidFlgStr->setFocus();
        Dialogs::showError(this, QStringLiteral("エラー"),
                           QStringLiteral("フラグ指定文字を入力してください"));
        return;
    }
    const SettingValues values = shownValues();
    const PersonalData personal{EditPersonalName->text(), EditPersonalNamePhonetic->text(),
                                EditPersonalPost->text(), EditPersonalAddress1->text(),
                                EditPersonalTel->text(),  EditPersonalMail->text()};

    // The tables first, in one transaction: a failure leaves them and setting.ini as they were
    // and the dialog open.
    try {
        // Using its own named connection keeps the write separate from the session's connection.
        // The accounts are passed only when the logins changed, and null otherwise.
        Database::ScopedConnection own(QStringLiteral("setting"));
        SettingSave::writeTables(own.db(), loginsChanged ? &accounts : nullptr, mainLoginId,
                                 personal);
    } catch (const std::exception& error) {
        Dialogs::showError(this, CommonDefine::applicationTitle, QString::fromUtf8(error.what()));
        return;
    }
    // loginsSaved goes out as soon as the tables are written, before setting.ini is touched.
    if (loginsChanged)
        emit loginsSaved(accounts);

    try {
        IniFile ini(CommonDefine::settingIniPath());
        // The ini writes are grouped in the batch and written out by batch.save().
        IniFile::Batch batch(ini);
        SettingSave::writeOptions(ini, values);
        const QList<SettingPages::ListOption>& lists = SettingPages::lists();
        for (int i = 0; i < lists.size(); ++i) {
            const bool bidInfo = listGroups[i].bidInfo;
            // Only the kinds of list that were edited are rewritten, each with its loaded line
            // count.
            if (bidInfo ? !bidInfoListsChanged : !otherItemListsChanged)
                continue;
            const int loaded = bidInfo ? loadedBidInfoCounts[i - SettingPages::otherItemListCount]
                                       : loadedOtherItemCounts[i];
            ini.writeList(lists[i].section, lists[i].prefix, loaded, listLines(i));
        }
        batch.save();
    } catch (const std::exception& error) {
        Dialogs::showError(this, CommonDefine::applicationTitle, QString::fromUtf8(error.what()));
        return;
    }

    // The session and the other signals are updated only after both the tables and the ini have
    // been written.
    applyLists();
    session.options = values.toNaviOptions();
    emit optionsSaved();
    accept();
}

void TFormSetting::applyLists()
{
    // The first two lists go out together as the item lists.
    if (otherItemListsChanged)
        emit itemListsSaved(listLines(0), listLines(1));
    if (bidInfoListsChanged) {
        // The five bidder-info lists, starting at otherItemListCount, fill the keyword fields in
        // this order: name, post, address1, tel and mail.
        BidInfoKeywords& k = session.bidInfoKeywords;
        const int first = SettingPages::otherItemListCount;
        k.name = listLines(first);
        k.post = listLines(first + 1);
        k.address1 = listLines(first + 2);
        k.tel = listLines(first + 3);
        k.mail = listLines(first + 4);
    }
}
