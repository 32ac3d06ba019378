#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class Database;

// The products a delivery type sends (send_type rows), named as products_data names them. A type only
// ever names a product that exists: every write takes the day-row writers' turn (Database::Lock::DayRows)
// before it looks the names up, so a product renamed or deleted at the same moment is either seen gone
// here or carried onto the type's rows by its own change, never missed. The written days of the type's
// customers follow in the same transaction. Each call runs in one transaction, or in the caller's.
// Refusals are DataError with the reason in the clerk's words; nothing is written then.
namespace DeliveryTypeProducts {

// Takes the writers' turn and refuses a name no product has, the empty name among them.
void checkProducts(Database& db, const QStringList& products);

// A row of the type changed in place (the row `serial`, now naming `product` under `sendType`): as
// checkProducts, and refused where another row of the type sends that product already.
void checkChangedRow(Database& db, qint32 serial, const QString& sendType, const QString& product);

// Of `products`, those the type does not send yet, each once, in the order given.
QStringList notYetSent(Database& db, const QString& sendType, const QStringList& products);

// The type sends `products` too: one row each, numbered on from `firstSerial`, for those it does not
// send yet (notYetSent). The products added.
QStringList add(Database& db, const QString& sendType, const QStringList& products, qint32 firstSerial, QDate today);

// The type no longer sends `product`: every row of it goes. False where the type did not send it.
bool remove(Database& db, const QString& sendType, const QString& product, QDate today);

} // namespace DeliveryTypeProducts
