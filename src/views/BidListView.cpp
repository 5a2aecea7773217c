/*
 * Sets up a flat, read-only, multi-select list over a BidListModel that the view creates and
 * parents to itself. The model holds the records and does the sorting, lookup and removal. The
 * view keeps the sort state, the tint colour and the selection bookkeeping. Rows are handed out as
 * BidRow values made from the model and a record index, found by position through recordAt. Every
 * fill goes through fillRecords, which refills the model and then sorts by the stored state, so
 * setSortState must come before a fill or sortList for its order to show.
 */
#include "views/BidListView.h"

#include "platform/IniFile.h"
#include "views/BidListColumns.h"
#include "views/WindowsColor.h"

#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>

#include <utility>

BidListView::BidListView(QWidget* parent) : QTreeView(parent), m_model(new BidListModel(this))
{
    setObjectName(QStringLiteral("ListViewBid"));
    setModel(m_model);
    // setModel replaces the view's selection model, so the model can only be given the new one
    // after that call.
    m_model->setSelectionModel(selectionModel());
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // With sorting off, a header click never reaches the model's own sort. Sorting runs only
    // through ListViewBidColumnClick and sortList.
    setSortingEnabled(false);
    // Sections must stay clickable even with sorting off, or sectionClicked would never fire.
    header()->setSectionsClickable(true);
    header()->setStretchLastSection(false);

    // The selection stays visible when the list loses the focus.
    QPalette p = palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight,
               p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText,
               p.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(p);

    // Gives the tint a valid colour from the start, before any setting is read.
    setBackColorValue(QString::fromLatin1(DefaultBackColor));
    updateUnreadFont();
    connect(header(), &QHeaderView::sectionClicked, this, &BidListView::ListViewBidColumnClick);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &BidListView::itemSelectionChanged);
    // A refill drops the selection without a word from the selection model: say it, so that
    // what follows the selection (the price total) follows it there too.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this,
            [this] { m_selectedBeforeReset = selectionModel()->hasSelection(); });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        if (std::exchange(m_selectedBeforeReset, false))
            emit itemSelectionChanged();
    });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                // A move within the same row, such as from (3,0) to (3,2), emits nothing, since
                // only the row counts as the current item.
                if (current.row() != previous.row() || current.isValid() != previous.isValid())
                    emit currentItemChanged();
            });
}

BidListView::~BidListView() = default;

void BidListView::setBackColorValue(const QString& decimal)
{
    // An unparsable text falls back to the default, so m_backColor is valid after this call.
    m_backColor = colorFromWindowsText(decimal);
    if (!m_backColor.isValid())
        m_backColor = colorFromWindowsText(QString::fromLatin1(DefaultBackColor));
    // The tint is painted in drawRow, so the viewport must repaint to show the new colour.
    viewport()->update();
}

void BidListView::sortList()
{
    const int column = m_sortState.column;
    // An out-of-range column, such as -1, leaves both the sort indicator and the row order as they
    // are.
    if (column < 0 || column >= BidListColumns::ColumnCount)
        return;
    // Only type 1 means descending; any other type sorts ascending.
    const Qt::SortOrder order = m_sortState.type == 1 ? Qt::DescendingOrder : Qt::AscendingOrder;
    header()->setSortIndicator(column, order);
    m_model->sortRows(column, order == Qt::DescendingOrder);
}

void BidListView::ListViewBidColumnClick(int column)
{
    m_sortState = BidListSort::afterHeaderClick(m_sortState, column);
    sortList();
    // The sort may have moved the selected rows away from view, so the topmost one is brought
    // back.
    if (const BidRow first = firstSelectedItem())
        scrollToItem(first, QAbstractItemView::EnsureVisible);
    emit sortStateChanged(m_sortState.column, m_sortState.type);
}

void BidListView::fillRecords(BidListRecords records, const std::function<void(int)>& progress)
{
    if (progress) {
        // Progress is reported before the refill, with 0, 20, 40 and so on. For 45 records the
        // calls are 0, 20 and 40.
        for (int i = 0; i < records.size(); i += 20)
            progress(i);
    }
    // The model's reset runs here, which fires the modelAboutToBeReset and modelReset handlers set
    // up in the constructor.
    m_model->refill(std::move(records));
    sortList();
}

void BidListView::fill(const QList<BidListQuery::Row>& rows,
                       const std::function<void(int)>& progress)
{
    BidListRecords records;
    // Each query row becomes one record of its cells, in query order. The order only becomes the
    // listed one after the sort in fillRecords.
    for (const BidListQuery::Row& row : rows)
        records.append(row.cells);
    fillRecords(std::move(records), progress);
}

BidRow BidListView::addBidItem(const QStringList& cells)
{
    // The record index from appendRecord becomes the BidRow. No sort runs, so the new row stays
    // where the model put it.
    return BidRow(m_model, m_model->appendRecord(cells));
}

void BidListView::removeRows(const QList<BidRow>& rows)
{
    std::vector<int> records;
    records.reserve(size_t(rows.size()));
    for (const BidRow& row : rows)
        if (row)
            records.push_back(row.record());
    m_model->removeRecords(records);
}

BidRow BidListView::findBidItem(const QString& aid, const QString& bidId) const
{
    const int record = m_model->findRecord(aid, bidId);
    // A negative record from the model means no match and gives an empty BidRow.
    return record < 0 ? BidRow() : BidRow(m_model, record);
}

BidRow BidListView::bidItem(int row) const
{
    const int record = m_model->recordAt(row);
    return record < 0 ? BidRow() : BidRow(m_model, record);
}

void BidListView::clearRows()
{
    // No sortList is needed on an empty list. If rows were selected, the reset still emits
    // itemSelectionChanged.
    m_model->refill({});
}

bool BidListView::isSelected(const BidRow& row) const
{
    return row.isSelected();
}

void BidListView::setSelected(const BidRow& row, bool selected)
{
    row.setSelected(selected);
}

QList<int> BidListView::selectedPositions() const
{
    // The ranges of the selection, not one index per cell: select all is one range.
    std::vector<char> selected(size_t(m_model->rowCount()), 0);
    bool any = false;
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            selected[size_t(row)] = 1;
        any = true;
    }
    QList<int> positions;
    // With no range at all, the flag scan is skipped.
    if (!any)
        return positions;
    for (size_t row = 0; row < selected.size(); ++row)
        if (selected[row])
            positions.append(int(row));
    return positions;
}

QList<BidRow> BidListView::selectedItems() const
{
    QList<BidRow> rows;
    const QList<int> positions = selectedPositions();
    rows.reserve(positions.size());
    for (int position : positions)
        rows.append(bidItem(position));
    return rows;
}

BidRow BidListView::firstSelectedItem() const
{
    int first = -1;
    // Takes the smallest top over all ranges. With no selection, first stays -1 and is passed to
    // bidItem as is.
    for (const QItemSelectionRange& range : selectionModel()->selection())
        if (first < 0 || range.top() < first)
            first = range.top();
    return bidItem(first);
}

BidRow BidListView::currentItem() const
{
    // With no current index the row is -1.
    return bidItem(currentIndex().row());
}

void BidListView::setCurrentItem(const BidRow& row)
{
    const int position = row.position();
    // For a missing row, the current index is cleared with NoUpdate, so the selection stays as it
    // was.
    if (position < 0) {
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        return;
    }
    selectionModel()->setCurrentIndex(m_model->index(position, 0),
                                      QItemSelectionModel::ClearAndSelect |
                                          QItemSelectionModel::Rows);
}

void BidListView::setCurrentItem(const BidRow& row, int column,
                                 QItemSelectionModel::SelectionFlags command)
{
    const int position = row.position();
    // The caller's column and command are applied unchanged. A missing row sets an invalid current
    // index with that command.
    selectionModel()->setCurrentIndex(
        position < 0 ? QModelIndex() : m_model->index(position, column), command);
}

void BidListView::scrollToItem(const BidRow& row, ScrollHint hint)
{
    const int position = row.position();
    if (position >= 0)
        scrollTo(m_model->index(position, 0), hint);
}

QRect BidListView::visualItemRect(const BidRow& row) const
{
    const int position = row.position();
    if (position < 0)
        return {};
    // Joining the first and last column rectangles gives the rectangle of the whole row across
    // every column.
    const QRect first = visualRect(m_model->index(position, 0));
    const QRect last = visualRect(m_model->index(position, m_model->columnCount() - 1));
    return first.united(last);
}

QString BidListView::rowCountText() const
{
    return rowCountText(topLevelItemCount());
}

QString BidListView::rowCountText(int count)
{
    return QString::number(count) + QStringLiteral("件");
}

void BidListView::readColumnWidths(const IniFile& ini)
{
    // Each column reads its own numbered key, so the stored widths follow the column order.
    for (int c = 0; c < columnCount(); ++c)
        setColumnWidth(c, ini.readInteger(QStringLiteral("Main"),
                                          QStringLiteral("ListViewBidColWidth%1").arg(c), 120));
}

void BidListView::writeColumnWidths(IniFile& ini) const
{
    for (int c = 0; c < columnCount(); ++c)
        ini.writeInteger(QStringLiteral("Main"), QStringLiteral("ListViewBidColWidth%1").arg(c),
                         columnWidth(c));
}

void BidListView::changeEvent(QEvent* event)
{
    // The base handles the event first, so font() already holds the new font when the bold copy is
    // made.
    QTreeView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateUnreadFont();
}

void BidListView::updateUnreadFont()
{
    // The bold font for unread rows is derived from the widget font and has to follow every font
    // change.
    QFont bold = font();
    bold.setBold(true);
    m_model->setUnreadFont(bold);
}

void BidListView::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const
{
    // The tint is filled before the base draws the row, so cell text and selection paint over it.
    if (isTintedRow(index.row()) && m_backColor.isValid())
        painter->fillRect(option.rect, m_backColor);
    QTreeView::drawRow(painter, option, index);

    // Grid lines: under the row and at the right edge of every column.
    painter->save();
    painter->setPen(palette().color(QPalette::Midlight));
    const QRect rect = option.rect;
    painter->drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
    const QHeaderView* head = header();
    for (int c = 0; c < head->count(); ++c) {
        // x is the last pixel of the section. For example, a section at 0 that is 120 wide gives x
        // = 119. Lines outside the row rectangle are skipped.
        const int x = head->sectionViewportPosition(c) + head->sectionSize(c) - 1;
        if (x >= rect.left() && x <= rect.right())
            painter->drawLine(x, rect.top(), x, rect.bottom());
    }
    painter->restore();
}
