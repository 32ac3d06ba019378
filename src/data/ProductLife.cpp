#include "data/ProductLife.h"

#include "data/DataError.h"
#include "data/Database.h"
#include "data/DayRows.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace ProductLife {

namespace {

[[noreturn]] void refuse(const QString& why)
{
    throw DataError(DataError::Kind::Usage, why);
}

bool found(Database& db, const QString& sql, const QVariantList& values)
{
    return db.scalar(sql, values).isValid();
}

// A name the product may take: not empty, not another product's, and not one that a deleted product's
// rates, types or rows still carry. A name the product had before (its rates kept under `ratesCode`, the
// code its rates stand under now) is its own to take back. `rowCode` is the code its own row has now.
void checkName(Database& db, const QString& name, qint32 rowCode, qint32 ratesCode)
{
    if (name.trimmed().isEmpty())
        refuse(u"A product needs a name."_s);
    if (found(db, u"SELECT 1 FROM products_data WHERE names = ? AND code <> ?"_s, {name, rowCode}))
        refuse(u"Another product is already named %1."_s.arg(name));
    if (found(db, u"SELECT 1 FROM complete WHERE names = ? AND (code IS NULL OR code <> ?)"_s, {name, ratesCode}))
        refuse(u"The commission rates of a deleted product still carry the name %1."_s.arg(name));
    if (found(db, u"SELECT 1 FROM complete WHERE names = ? AND code = ?"_s, {name, ratesCode}))
        return;
    if (found(db, u"SELECT 1 FROM send_type WHERE names = ?"_s, {name})
        || found(db, u"SELECT 1 FROM order_date WHERE names = ?"_s, {name}))
        refuse(u"The delivery types or rows of a deleted product still carry the name %1."_s.arg(name));
}

// A code the product may take: one no movement or rate of another product carries.
void checkCode(Database& db, qint32 code)
{
    if (found(db, u"SELECT 1 FROM pass_goods WHERE code = ?"_s, {code}))
        refuse(u"The goods movements of a deleted product still carry the code %1."_s.arg(code));
    if (found(db, u"SELECT 1 FROM complete WHERE code = ?"_s, {code}))
        refuse(u"The commission rates of a deleted product still carry the code %1."_s.arg(code));
}

// The old name keeps its row of rates for the days that carry it; the new one gets a row of the same
// rates, unless it has its own already (a name the product had before).
void carryRates(Database& db, const ProductIdentity& before, const ProductIdentity& after)
{
    db.exec(u"INSERT INTO complete (names, code, o_c, n_c, w_c, b_c)"
            " SELECT ?, ?, o_c, n_c, w_c, b_c FROM complete WHERE names = ?"
            " AND NOT EXISTS (SELECT 1 FROM complete WHERE names = ?) ORDER BY id LIMIT 1"_s,
            {after.name, after.code, before.name, after.name});
}

} // namespace

void add(Database& db, const ProductIdentity& product)
{
    Transaction transaction(db);
    db.lock(Database::Lock::DayRows);
    checkName(db, product.name, product.code, product.code);
    checkCode(db, product.code);
    db.exec(u"INSERT INTO complete (names, code) VALUES (?, ?)"_s, {product.name, product.code});
    transaction.commit();
}

void change(Database& db, const ProductIdentity& before, const ProductIdentity& after, QDate today)
{
    const bool recoded = before.code != after.code;
    const bool renamed = before.name != after.name;
    Transaction transaction(db);
    db.lock(Database::Lock::DayRows);
    if (recoded)
        checkCode(db, after.code);
    if (renamed)
        checkName(db, after.name, after.code, before.code);

    if (recoded) {
        db.exec(u"UPDATE pass_goods SET code = ? WHERE code = ?"_s, {after.code, before.code});
        db.exec(u"UPDATE complete SET code = ? WHERE code = ?"_s, {after.code, before.code});
    }
    if (renamed) {
        DayRows::followProductRenamed(db, before.name, after.name, today);
        carryRates(db, before, after);
    }
    if (before.price != after.price)
        DayRows::followPrice(db, after.name, today);
    transaction.commit();
}

bool named(Database& db, const QString& name)
{
    return found(db, u"SELECT 1 FROM products_data WHERE names = ?"_s, {name});
}

QStringList typesSending(Database& db, const QString& name)
{
    QStringList types;
    QSqlQuery sending = db.exec(u"SELECT DISTINCT send_type FROM send_type WHERE names = ? ORDER BY send_type"_s, {name});
    while (db.nextRow(sending))
        types << sending.value(0).toString();
    return types;
}

void remove(Database& db, const ProductIdentity& product, QDate today)
{
    Transaction transaction(db);
    db.lock(Database::Lock::DayRows);
    if (const QStringList types = typesSending(db, product.name); !types.isEmpty())
        refuse(u"The delivery types still delivering %1: %2. Take it out of them first."_s.arg(product.name, types.join(u", "_s)));
    DayRows::followProductDeleted(db, product.name, today);
    transaction.commit();
}

} // namespace ProductLife
