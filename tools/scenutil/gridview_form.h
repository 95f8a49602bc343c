// A text grid shown in a table view: row 0 of the grid gives the column titles, column 0 the fixed
// first column, which stays in view; every other cell is edited in place, through an editor whose
// limits the owner chooses per column.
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

// A table view whose first column stays in place while the others scroll sideways, as the fixed
// column of a string grid does: a second view over the same model and selection shows that column
// on top of the first, and follows the rows as they scroll.
class FixedColumnView : public QTableView {
  public:
    explicit FixedColumnView(QWidget* parent);
    // After the model is set.
    void FixFirstColumn();
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QTableView* fixedColumn = nullptr;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

  private:
    void PlaceFixedColumn();
};

// A table view of a grid, its first column fixed, editing on any trigger. Each column is as wide as
// its width, or as its title needs where that is more, so no title is cut.
FixedColumnView* MakeGridView(QWidget* parent, GridModel* model, const std::vector<int>& widths,
                              std::function<ColumnEditor(int column)> editorOf);

} // namespace scenutil
