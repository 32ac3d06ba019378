/*
 * Carries out what follows a customer's delete. unsettledMonth finds the earliest unsettled month
 * that holds his past delivery days, and refusal words the refusal. followDeleted takes the
 * day-row lock and throws that refusal when such a month exists; otherwise it clears his companion
 * rows and hands his delivery days to DayRows.
 */
#include "data/CustomerDelete.h"

#include "data/DataError.h"
#include "data/Database.h"
#include "data/DayRows.h"
#include "data/TextRules.h"

using namespace Qt::StringLiterals;

namespace {

// Every table keyed by a customer's code besides his own row and his delivery days.
const QStringList CompanionTables = {u"order_data"_s, u"different_move"_s, u"acrossbills_data"_s, u"turn_milk"_s,
                                     u"business_stay"_s};

} // namespace

namespace CustomerDelete {

std::optional<QDate> unsettledMonth(Database& db, qint32 customer, QDate today)
{
    const QVariant settled = db.scalar(u"select max(settled_month) from salary_sum_date"_s);
    QVariantList values{customer, today};
    QString statement = u"select min(date_d) from order_date where c_code = ? and date_d < ?"_s;
    // While nothing is settled, no lower bound is added, so every past delivery day counts.
    if (!settled.isNull()) {
        const QDate settledMonth = TextRules::storedDate(settled);
        statement += u" and date_d >= ?"_s;
        // The bound is the first of the month after the last settled one, so a settled March makes
        // only days from the 1st of April count.
        values << QDate(settledMonth.year(), settledMonth.month(), 1).addMonths(1);
    }
    const QVariant first = db.scalar(statement, values);
    if (first.isNull())
        return std::nullopt;
    const QDate day = TextRules::storedDate(first);
    return QDate(day.year(), day.month(), 1);
}

QString refusal(qint32 customer, QDate month)
{
    return u"Customer %1 has delivery days in %2, a month not yet settled, whose bills, commission and lost "
           "bottles still count them: delete the customer once that month is settled."_s
        .arg(customer)
        .arg(month.toString(u"yyyy/M"_s));
}

void followDeleted(Database& db, qint32 customer, QDate today)
{
    // The lock is taken before the check, so no order can add a day between the check and the
    // deletes.
    db.lock(Database::Lock::DayRows);
    if (const std::optional<QDate> month = unsettledMonth(db, customer, today))
        throw DataError(DataError::Kind::Usage, refusal(customer, *month));
    for (const QString& table : CompanionTables)
        db.exec(u"delete from %1 where c_code = ?"_s.arg(table), {customer});
    DayRows::followCustomerDeleted(db, customer, today);
}

} // namespace CustomerDelete
