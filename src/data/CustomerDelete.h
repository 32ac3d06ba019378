#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>

#include <optional>

class Database;

// What a customer's delete takes with him, and what keeps him. His delivery days before today stay as
// they happened; the figures of a month not yet settled (his bills, his salesman's commission, his lost
// bottles) still read them with his own row, so while such a month holds days of his he is not deleted.
namespace CustomerDelete {

// The first day of the earliest month after the last one settled in which the customer has delivery
// days before `today`; none where every such month is settled.
std::optional<QDate> unsettledMonth(Database& db, qint32 customer, QDate today);

// Why the delete is refused, naming the month ("yyyy/M").
QString refusal(qint32 customer, QDate month);

// Once his own row is deleted, in the caller's transaction: refused (DataError, with refusal()) where an
// unsettled month holds days of his; otherwise his orders, his companion rows (bills, moves, milk-area
// log, contact log) and his delivery days from today on go with him. Holds the day-row writers' turn,
// so an order saved for him at the same moment is either refused or goes with him.
void followDeleted(Database& db, qint32 customer, QDate today);

} // namespace CustomerDelete
