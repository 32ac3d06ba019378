/*
 * Builds the message box texts that take a day, a type or a list of products, each returned as a
 * MessageBoxText of text, style and title. The day and type questions splice their arguments
 * straight into the text with no space added, so the caller's strings decide the spacing. The
 * delivery type texts fill %1 and %2 through QString::arg instead, with several products joined by
 * a comma and a space.
 */
#include "orders/OrdersMessages.h"

namespace ErrorMessageBoxes {

MessageBoxText DeliveryDays::question(const QString& day, const QString& title)
{
    return {QStringLiteral("sure") + day + QStringLiteral("customer suspend!!"), 52, title};
}

MessageBoxText DeliveryDays::noRows(const QString& title)
{
    return {QStringLiteral("no data!!!"), MessageService::Exclamation, title};
}

MessageBoxText SubscriptionTypes::deleteQuestion(const QString& subscribeType)
{
    return {QStringLiteral("delete<") + subscribeType + QStringLiteral("> subscribe_type???"), 52, QStringLiteral("del")};
}

MessageBoxText SubscriptionTypes::deleteDayQuestion(const QString& day)
{
    return {QStringLiteral("delete the data") + day + QStringLiteral("data???"), 52, QStringLiteral("del")};
}

MessageBoxText DeliveryTypes::deleteQuestion(const QString& sendType)
{
    return {QStringLiteral("delete the data <") + sendType + QStringLiteral(" >polling type???"), 52,
            QStringLiteral("del")};
}

MessageBoxText DeliveryTypes::addQuestion(const QString& sendType, const QStringList& products)
{
    return {QStringLiteral("add <%1> to <%2> polling type???").arg(products.join(QStringLiteral(", ")), sendType),
            MessageService::Question | MessageService::YesNo, QStringLiteral("add send")};
}

MessageBoxText DeliveryTypes::sentAlready(const QString& sendType, const QStringList& products)
{
    // The order is the reverse of addQuestion: %1 is the type and %2 the joined products.
    return {QStringLiteral("<%1> polling type has <%2> already!!!").arg(sendType, products.join(QStringLiteral(", "))),
            MessageService::Exclamation, QStringLiteral("attion")};
}

MessageBoxText DeliveryTypes::takeOutQuestion(const QString& sendType, const QString& product)
{
    // One product only: %1 is the product, %2 the type.
    return {QStringLiteral("take <%1> out of <%2> polling type???").arg(product, sendType),
            MessageService::Question | MessageService::YesNo, QStringLiteral("del")};
}

} // namespace ErrorMessageBoxes
