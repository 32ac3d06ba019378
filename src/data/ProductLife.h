#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>

class Database;

// What the other tables know a product by: its code (goods movements, commission rates), its name
// (delivery types, delivery rows, commission rates) and the price its rows are billed at.
struct ProductIdentity {
    qint32 code = 0;
    QString name;
    QVariant price;
};

// The one owner of a product's life across the books: a new product, a new code, name or price, and a
// delete reach every table that names the product, or are refused with the reason.
//
// The product's own row of products_data is written by whoever edits it (the product form's record);
// each step here runs right after, in that transaction, and holds the day-row writers' turn, so two
// clerks never give two products one name. Each checks before it writes: a refusal (DataError, saying
// why) leaves every other table as it was, and the caller's transaction takes the product's row back.
//
// A name or a code is one product's for good: a deleted product's delivery rows, commission rates and
// goods movements stay for the days that carry them, so its name and code are never given again.
namespace ProductLife {

// A new product: refused where its name is empty or another product's, or where a deleted product's
// rows, types, rates or movements still carry its name or code. It gets its row of commission rates.
void add(Database& db, const ProductIdentity& product);

// A product saved with another code, name or price, each refused as for a new product. A new code takes
// the product's goods movements and rates along, so its history stays its own. A new name reaches its
// delivery types and its rows from today on, and its rates go on under it, while the old name keeps its
// row of rates for the days that carry it. A new price reprices its rows from today on.
void change(Database& db, const ProductIdentity& before, const ProductIdentity& after, QDate today);

// Some product has that name now.
bool named(Database& db, const QString& name);

// The delivery types that still send a product of that name, by name: while any does, it is not deleted.
QStringList typesSending(Database& db, const QString& name);

// A deleted product: its rows from today on go; its past rows, rates and movements stay. Refused while
// a delivery type sends it, naming the types.
void remove(Database& db, const ProductIdentity& product, QDate today);

} // namespace ProductLife
