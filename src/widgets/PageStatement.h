#pragma once

#include "widgets/FetchingGrid.h"

#include <QString>
#include <QVariantList>

// The statement that reads one page of a grid's query along the index of its order: the rows after a row
// read (from the first row where none is given), or the rows before one (up to the last row where none is
// given), which come in the reverse order. A key holding a null cannot be compared: the rows are then
// counted off, `skipped` of them, from the start or the end.
struct PageStatement {
    enum class Direction { Forward, Backward };

    static PageStatement make(const FetchingGrid::Query& query, Direction direction, const QVariantList& key,
                              int skipped, int rows);

    QString sql;
    QVariantList values;
};
