#pragma once

#include "records/ErrorMessageBoxes.h"

#include <QStringList>

// The fixed messages of the forms of products and stock, beside those of the other record forms.
namespace ErrorMessageBoxes {

namespace Products { // 產品基本資料
inline const ToolbarMessages toolbar{critical(QStringLiteral("input Err.!!!"), QStringLiteral("Err.")),
                                     critical(QStringLiteral("input Err.!!!"), QStringLiteral("Err.")),
                                     critical(QStringLiteral("input Err.!!!"), QStringLiteral("Err.")),
                                     critical(QStringLiteral("Err.!!!"), QStringLiteral("Err."))};
inline const MessageBoxText deleteQuestion{QStringLiteral("delete the data???"), 4, QStringLiteral("del")};
// A product that delivery types still send is not deleted: told before the delete's question.
inline MessageBoxText stillSent(const QString& product, const QStringList& types)
{
    return {QStringLiteral("%1 is still sent by the delivery types %2. Take it out of each with \"take out\" in 設定送法 first.")
                .arg(product, types.join(QStringLiteral(", "))),
            48, QStringLiteral("still in a delivery type")};
}
} // namespace Products

namespace GoodsEntry { // 進貨表單: its confirm and cancel buttons
inline const MessageBoxText inputError = critical(QStringLiteral("input Err.!!!"), QStringLiteral("Err."));
} // namespace GoodsEntry

} // namespace ErrorMessageBoxes
