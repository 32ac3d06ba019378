/*
 * The combo box editor of a choice cell: it is built from the choices read at that moment, given
 * the cell's value even when that value is no longer a choice, and widened to its contents where
 * the column is narrower.
 */
#include "widgets/ChoiceCellDelegate.h"

#include <QComboBox>

ChoiceCellDelegate::ChoiceCellDelegate(std::function<QStringList()> choices, QString accessibleName, QObject* parent)
    : QStyledItemDelegate(parent), m_choices(std::move(choices)), m_accessibleName(std::move(accessibleName))
{
}

QWidget* ChoiceCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("choice"));
    combo->setAccessibleName(m_accessibleName);
    combo->addItems(m_choices());
    return combo;
}

void ChoiceCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* combo = static_cast<QComboBox*>(editor);
    const QString value = index.data(Qt::EditRole).toString();
    // Without inserting it, setCurrentText would find no match and leave the first choice showing,
    // which a commit would write.
    if (combo->findText(value, Qt::MatchExactly) < 0)
        combo->insertItem(0, value);
    combo->setCurrentText(value);
}

void ChoiceCellDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                              const QModelIndex&) const
{
    QRect cell = option.rect;
    // A 60-pixel column with a 120-pixel hint gives a 120-pixel editor spilling right; a wider
    // column keeps its width.
    cell.setWidth(qMax(cell.width(), editor->sizeHint().width()));
    editor->setGeometry(cell);
}
