#include "tools/scenutil/gridview_form.h"

#include <QHeaderView>
#include <QLineEdit>

#include "platform/forms/text_form.h"

namespace scenutil {

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    return forms::ToQt(grid_.Cell(index.column(), index.row() + 1));
}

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

QTableView* MakeGridView(QWidget* parent, GridModel* model, const std::vector<int>& widths,
                         std::function<ColumnEditor(int column)> editorOf) {
    auto* view = new QTableView(parent);
    view->setModel(model);
    view->setItemDelegate(new GridDelegate(std::move(editorOf), view));
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(18);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    view->setEditTriggers(QAbstractItemView::AllEditTriggers);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    for (size_t c = 0; c < widths.size(); ++c)
        view->setColumnWidth(int(c), widths[c]);
    return view;
}

} // namespace scenutil
