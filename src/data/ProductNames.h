#pragma once

#include <QHash>
#include <QString>
#include <QtGlobal>

class Database;

// The product each name belongs to, for the days whose delivery rows carry it. A product's name is its
// own for good: a renamed product's commission rates keep its old name for the days that carry it, and
// a deleted product's rates stay, so the rates know the product of a name no product has now.
namespace ProductNames {

// A query of (names, code): each of today's products under its name, and each name that only the rates
// carry under the code of the product whose rates they are. A name the rates give two codes belongs to
// none.
QString owners();

// A query of (names, code) for every product name the books hold: owners(), then each name that only
// delivery rows carry, with no code. The rows' names are found one after another along their index, so
// it costs a lookup a name however many rows there are.
QString everyName();

// owners() as a map from name to code; of two products of one name, the lower code.
QHash<QString, qint32> ownerCodes(Database& db);

} // namespace ProductNames
