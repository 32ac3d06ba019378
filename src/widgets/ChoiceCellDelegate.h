#pragma once

#include <QStringList>
#include <QStyledItemDelegate>
#include <functional>

// A grid cell changed by picking one of a list rather than typing: the editor is a combo box whose
// items are read as it opens, so it offers what stands now. A value the cell holds that is no longer
// among them is shown first, as it is, so opening the editor never changes the cell by itself.
class ChoiceCellDelegate : public QStyledItemDelegate {
public:
    // `choices` must not throw; `accessibleName` names the combo box for screen readers.
    ChoiceCellDelegate(std::function<QStringList()> choices, QString accessibleName, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    // As wide as its longest choice, where the column is narrower.
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    std::function<QStringList()> m_choices;
    QString m_accessibleName;
};
