// A text grid shown in a table view: row 0 of the grid gives the column titles, column 0 the fixed
// first column; every other cell is edited in place, through an editor whose limits the owner
// chooses per column.
#pragma once

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>

#include "tools/scenutil/grid.h"

namespace scenutil {

class GridModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    GridModel(Grid& grid, QObject* parent = nullptr) : QAbstractTableModel(parent), grid_(grid) {}
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : grid_.Rows() - 1;
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : grid_.Columns();
    }
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // After the grid changed underneath.
    void Refresh();

  private:
    Grid& grid_;
};

// Per column: a maximum length (0 none) and an input mask (empty none).
struct ColumnEditor {
    int maxLength = 0;
    QString inputMask;
};

class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    GridDelegate(std::function<ColumnEditor(int column)> editorOf, QObject* parent = nullptr)
        : QStyledItemDelegate(parent), editorOf_(std::move(editorOf)) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

  private:
    std::function<ColumnEditor(int column)> editorOf_;
};

// A table view of a grid with the given column widths, editing on any trigger.
QTableView* MakeGridView(QWidget* parent, GridModel* model, const std::vector<int>& widths,
                         std::function<ColumnEditor(int column)> editorOf);

} // namespace scenutil
