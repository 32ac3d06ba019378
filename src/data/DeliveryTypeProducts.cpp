/*
 * Keeps a delivery type's products in send_type and has each change followed by the day rows.
 * Product names are checked in the day-rows writers' turn. `add` inserts the products the type
 * does not send yet, and `remove` deletes one pair. Both pass the products changed to
 * DayRows::followDeliveryType in the same transaction, so the change and its coming days commit
 * together.
 */
#include "data/DeliveryTypeProducts.h"

#include "data/DataError.h"
#include "data/Database.h"
#include "data/DayRows.h"
#include "data/ProductLife.h"

using namespace Qt::StringLiterals;

namespace DeliveryTypeProducts {

namespace {

[[noreturn]] void refuse(const QString& reason)
{
    // Every refusal is a DataError of kind Database, reason Other, carrying the clerk's text as
    // given.
    throw DataError(DataError::Kind::Database, DataError::Reason::Other, reason);
}

bool sends(Database& db, const QString& sendType, const QString& product)
{
    return db.scalar(u"select count(*) from send_type where send_type = ? and names = ?"_s, {sendType, product}).toInt()
           > 0;
}

} // namespace

void checkProducts(Database& db, const QStringList& products)
{
    Transaction transaction(db);
    // DayRows' product rename and delete take this same turn, so a name is never judged while one
    // of them is changing it.
    db.lock(Database::Lock::DayRows);
    for (const QString& product : products) {
        if (product.isEmpty())
            refuse(u"A delivery type's product needs a name: pick one of the products."_s);
        if (!ProductLife::named(db, product))
            refuse(u"No product is named '%1' (a product renamed or deleted since the list was read has a new "
                   "name or none): pick one of the products."_s
                       .arg(product));
    }
    transaction.commit();
}

void checkChangedRow(Database& db, qint32 serial, const QString& sendType, const QString& product)
{
    Transaction transaction(db);
    checkProducts(db, {product});
    // The row's own serial is left out. Saving serial 5 with X passes where only serial 5 has X,
    // and is refused where serial 7 has it.
    if (db.scalar(u"select count(*) from send_type where send_type = ? and names = ? and serial <> ?"_s,
                  {sendType, product, serial})
            .toInt()
        > 0)
        refuse(u"'%1' sends '%2' already."_s.arg(sendType, product));
    transaction.commit();
}

QStringList notYetSent(Database& db, const QString& sendType, const QStringList& products)
{
    QStringList missing;
    for (const QString& product : products) {
        // Drops repeats and products already sent: A, A, B with B already sent gives A.
        if (!missing.contains(product) && !sends(db, sendType, product))
            missing << product;
    }
    return missing;
}

QStringList add(Database& db, const QString& sendType, const QStringList& products, qint32 firstSerial, QDate today)
{
    Transaction transaction(db);
    checkProducts(db, products);
    const QStringList added = notYetSent(db, sendType, products);
    qint32 serial = firstSerial;
    for (const QString& product : added)
        db.exec(u"insert into send_type (serial, send_type, names) values (?, ?, ?)"_s, {serial++, sendType, product});
    // With nothing removed, only a second row is looked for. An empty list writes nothing.
    DayRows::followDeliveryType(db, sendType, added, {}, today);
    transaction.commit();
    return added;
}

bool remove(Database& db, const QString& sendType, const QString& product, QDate today)
{
    Transaction transaction(db);
    // The turn is taken before the check, so the check, the delete and the rows' follow fall in
    // one turn.
    db.lock(Database::Lock::DayRows);
    if (!sends(db, sendType, product))
        return false;
    db.exec(u"delete from send_type where send_type = ? and names = ?"_s, {sendType, product});
    DayRows::followDeliveryType(db, sendType, {}, {product}, today);
    transaction.commit();
    return true;
}

} // namespace DeliveryTypeProducts
