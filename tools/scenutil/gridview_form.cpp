/*
 * Shows a text Grid in a table view and writes edits back to it. The model maps view rows to grid
 * rows one further down, since the titles take row 0. MakeGridView joins model, delegate and view,
 * sets the widths, and only then lets the view lay a second table over its first column. Both
 * tables share one model and one selection, and their scroll bars drive each other. A model reset
 * undoes widths and hidden columns, so handlers on modelReset put them back.
 */
#include "tools/scenutil/gridview_form.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <algorithm>

#include "platform/forms/text_form.h"

namespace scenutil {

// Display and editing use the same text, so an editor opens with exactly what the cell shows.
QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    return forms::ToQt(grid_.Cell(index.column(), index.row() + 1));
}

// Stores the text without checking it as a number. Column 0 is refused here as well as in flags().
// Without dataChanged the views would not know to repaint the cell.
bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || index.column() == 0) return false;
    grid_.SetCell(index.column(), index.row() + 1, forms::FromQt(value.toString()));
    emit dataChanged(index, index);
    return true;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    return forms::ToQt(grid_.Cell(section, 0));
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() != 0) f |= Qt::ItemIsEditable;
    return f;
}

// The grid has already changed, so the reset is empty: it makes the views read everything again
// and sets off the modelReset handlers for widths and hidden columns. It also drops the current
// cell and the selection.
void GridModel::Refresh() {
    beginResetModel();
    endResetModel();
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    auto* edit = new QLineEdit(parent);
    const ColumnEditor e = editorOf_ ? editorOf_(index.column()) : ColumnEditor{};
    if (e.maxLength > 0) edit->setMaxLength(e.maxLength);
    if (!e.inputMask.isEmpty()) edit->setInputMask(e.inputMask);
    return edit;
}

FixedColumnView::FixedColumnView(QWidget* parent) : QTableView(parent) {}

// Call once, after the model and column widths are set: it takes the model, selection, row height
// and first column's width from this view as they are now.
void FixedColumnView::FixFirstColumn() {
    fixedColumn = new QTableView(this);
    fixedColumn->setObjectName(QStringLiteral("FixedColumn"));
    fixedColumn->setModel(model());
    // Must follow setModel, which gives the table a selection model of its own. Sharing this one
    // makes a selected row's cells agree in both tables.
    fixedColumn->setSelectionModel(selectionModel());
    fixedColumn->setFocusPolicy(Qt::NoFocus);
    fixedColumn->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fixedColumn->verticalHeader()->hide();
    // Row height and scroll mode have to match the main view, or the rows of the two tables would
    // drift apart.
    fixedColumn->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    fixedColumn->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    fixedColumn->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fixedColumn->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fixedColumn->setVerticalScrollMode(verticalScrollMode());
    fixedColumn->setStyleSheet(QStringLiteral("QTableView { border: none; }"));
    auto hideOthers = [this] {
        for (int c = 1; c < model()->columnCount(); ++c)
            fixedColumn->setColumnHidden(c, true);
        fixedColumn->setColumnWidth(0, columnWidth(0));
    };
    hideOthers();
    // A reset of the model shows every column of the second view again.
    connect(model(), &QAbstractItemModel::modelReset, this, hideOthers);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (column != 0) return;
        fixedColumn->setColumnWidth(0, size);
        PlaceFixedColumn();
    });
    // The two bars drive each other without looping, because setValue emits nothing when the value
    // is unchanged.
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, fixedColumn->verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(fixedColumn->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    viewport()->stackUnder(fixedColumn);
    PlaceFixedColumn();
    fixedColumn->show();
}

void FixedColumnView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    PlaceFixedColumn();
}

// Can run before FixFirstColumn has made the second table; PlaceFixedColumn returns early then.
void FixedColumnView::updateGeometries() {
    QTableView::updateGeometries();
    PlaceFixedColumn();
}

// Moving left onto a cell hidden under the fixed column scrolls it into view.
QModelIndex FixedColumnView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = QTableView::moveCursor(action, modifiers);
    if (fixedColumn && action == MoveLeft && current.column() > 0) {
        // With a fixed column 60 wide and a cell starting at 40, 20 pixels are covered and the bar
        // moves back by 20. This relies on the per-pixel scrolling set in MakeGridView.
        const int hidden = fixedColumn->columnWidth(0) - visualRect(current).left();
        if (hidden > 0) horizontalScrollBar()->setValue(horizontalScrollBar()->value() - hidden);
    }
    return current;
}

// The fixed column is always in view; scrolling to it would only move the others away.
void FixedColumnView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (index.column() > 0 || !fixedColumn) QTableView::scrollTo(index, hint);
}

// Starts inside the frame and covers the header as well as the rows, since the second table draws
// its own title for the column.
void FixedColumnView::PlaceFixedColumn() {
    if (!fixedColumn) return;
    fixedColumn->setGeometry(frameWidth(), frameWidth(), columnWidth(0),
                             viewport()->height() + horizontalHeader()->height());
}

// The order matters: the model comes before the widths, because columns exist only with a model,
// and the widths come before FixFirstColumn, which copies the first one.
FixedColumnView* MakeGridView(QWidget* parent, GridModel* model, const std::vector<int>& widths,
                              std::function<ColumnEditor(int column)> editorOf) {
    auto* view = new FixedColumnView(parent);
    view->setModel(model);
    // A view does not own its delegate, so the view is also passed as parent to have it deleted.
    view->setItemDelegate(new GridDelegate(std::move(editorOf), view));
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(18);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    view->setEditTriggers(QAbstractItemView::AllEditTriggers);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // widths is copied into the lambda because it runs again on later resets, long after the
    // caller's vector may be gone.
    auto setWidths = [view, widths] {
        for (size_t c = 0; c < widths.size(); ++c)
            view->setColumnWidth(int(c),
                                 std::max(widths[c], view->horizontalHeader()->sectionSizeHint(int(c))));
    };
    setWidths();
    // A reset of the model gives every column its default width again.
    QObject::connect(model, &QAbstractItemModel::modelReset, view, setWidths);
    view->FixFirstColumn();
    return view;
}

} // namespace scenutil
