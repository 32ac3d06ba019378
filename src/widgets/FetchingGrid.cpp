#include "widgets/FetchingGrid.h"

#include "data/DataError.h"
#include "data/Database.h"
#include "data/RowReader.h"
#include "data/Schema.h"
#include "data/TextRules.h"
#include "widgets/Binder.h"
#include "widgets/PageStatement.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QSqlRecord>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace {
constexpr int kRowsPerFetch = 256;
}

// The rows of a query, read a page at a time as the view asks for more. Each page is a statement of its
// own that is read to its end, so no read stays open between pages: on SQLite an open read would hold
// a snapshot of the books, and this program's next save after another program's write would find the
// books busy for as long as the grid is open. A page asks for the rows after the last one read, in the
// query's order, which the database finds along an index rather than by counting the rows before it.
class FetchingModel : public QAbstractTableModel {
public:
    using Refused = std::function<void(const QString& message, const QString& detail)>;

    FetchingModel(Database& db, const Schema::Table* table, Refused refused, QObject* parent)
        : QAbstractTableModel(parent), m_db(db), m_table(table), m_refused(std::move(refused))
    {
    }

    // Reads the first page of the query; throws DataError, and the rows on show stay then.
    void reset(const FetchingGrid::Query& query)
    {
        QSqlRecord fields;
        QVector<QVector<QVariant>> firstPage = readPage(query, {}, 0, &fields);
        QVector<int> orderFields;
        for (const QString& column : query.order) {
            orderFields << fields.indexOf(column);
            if (orderFields.constLast() < 0)
                throw DataError(DataError::Kind::Usage, u"The grid's rows go by %1, which it does not read."_s.arg(column));
        }
        beginResetModel();
        m_query = query;
        m_orderFields = orderFields;
        m_shown.clear();
        m_types.clear();
        for (int i = 0; i < fields.count(); ++i) {
            const Schema::Column* column = m_table ? m_table->column(fields.fieldName(i)) : nullptr;
            m_types << (column ? column->type : Schema::Type::Text);
            const bool surrogate = m_table && m_table->surrogateKey
                && fields.fieldName(i).compare(m_table->key, Qt::CaseInsensitive) == 0;
            if (!surrogate)
                m_shown << i;
        }
        m_fields = fields;
        m_rows = std::move(firstPage);
        m_firstRead = true;
        m_exhausted = m_rows.size() < kRowsPerFetch;
        m_stopped = false;
        m_pagesRead = 1;
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_shown.size()); }
    bool canFetchMore(const QModelIndex& parent) const override
    {
        return !parent.isValid() && !m_exhausted && !m_stopped;
    }

    void fetchMore(const QModelIndex& parent) override
    {
        if (!parent.isValid())
            readOn();
    }

    // Whether rows before the first one read are still unread: the rows shown begin at the query's end.
    bool canFetchEarlier() const { return !m_firstRead && !m_stopped; }

    // Reads the page before the first row read and shows it above; returns how many rows it added.
    int fetchEarlier()
    {
        if (!canFetchEarlier())
            return 0;
        QVector<QVector<QVariant>> page;
        if (!readGuarded([&] { page = readPageBefore(m_rows.constFirst()); }))
            return 0;
        m_firstRead = page.size() < kRowsPerFetch;
        if (page.isEmpty())
            return 0;
        beginInsertRows({}, 0, int(page.size() - 1));
        m_rows = page + m_rows;
        endInsertRows();
        return int(page.size());
    }

    // The rows shown become the query's last page, read backwards along its order from its end, however
    // many rows come before; false where they already hold the last row or the books refuse the page.
    bool seekLast()
    {
        if (m_exhausted)
            return false;
        QVector<QVector<QVariant>> page;
        if (!readGuarded([&] { page = readPageBefore({}); }))
            return false;
        const bool first = page.size() < kRowsPerFetch;
        showOnly(std::move(page), first, true);
        return true;
    }

    // The rows shown become the query's first page; false where they already begin with it or the books
    // refuse the page.
    bool seekFirst()
    {
        if (m_firstRead)
            return false;
        QVector<QVector<QVariant>> page;
        if (!readGuarded([&] { page = readPage(m_query, {}, 0); }))
            return false;
        const bool last = page.size() < kRowsPerFetch;
        showOnly(std::move(page), true, last);
        return true;
    }

    int pagesRead() const { return m_pagesRead; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return Binder::displayText(value(index.row(), m_shown[index.column()]));
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        if (orientation == Qt::Horizontal)
            return m_fields.fieldName(m_shown.value(section));
        // A row's place is known only where the rows shown begin with the first.
        return m_firstRead ? QVariant(section + 1) : QVariant();
    }

    // A stored value as its column's type: SQLite hands dates back as text.
    QVariant value(int row, int field) const
    {
        const QVariant& raw = m_rows[row][field];
        if (m_types[field] == Schema::Type::Date && !raw.isNull() && raw.typeId() != QMetaType::QDate)
            return TextRules::storedDate(raw);
        return raw;
    }

    int fieldIndex(const QString& name) const { return m_fields.indexOf(name); }
    const FetchingGrid::Query& query() const { return m_query; }

private:
    // Reads the next page and shows what it holds. A page the books refuse ends the reading, and the
    // refusal is said once, since the view would ask again at every scroll.
    void readOn()
    {
        QVector<QVector<QVariant>> page;
        if (!readGuarded([&] { page = readPage(m_query, rowKey(m_rows.constLast()), int(m_rows.size())); }))
            return;
        m_exhausted = page.size() < kRowsPerFetch;
        if (page.isEmpty())
            return;
        beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + page.size() - 1));
        m_rows += page;
        endInsertRows();
    }

    // The rows shown become `page` alone, which begins with the query's first row or ends with its last.
    void showOnly(QVector<QVector<QVariant>> page, bool first, bool last)
    {
        beginResetModel();
        m_rows = std::move(page);
        m_firstRead = first;
        m_exhausted = last;
        endResetModel();
    }

    // Runs `read`; a refusal of the books stops the reading until the query runs again and is said once.
    template <typename Read>
    bool readGuarded(Read read)
    {
        try {
            read();
            ++m_pagesRead;
            return true;
        } catch (const DataError& error) {
            m_stopped = true;
            m_refused(error.message(), refusalDetail(error));
            return false;
        }
    }

    // The order's values of a row read, as the database handed them: where the next page begins.
    QVariantList rowKey(const QVector<QVariant>& row) const
    {
        QVariantList key;
        for (int field : m_orderFields)
            key << row[field];
        return key;
    }

    // One page of the query's rows after the row whose order's values are `key` (from the first row where
    // it is empty, counting off `skipped` where it holds a null), read to its end and closed. A row the
    // books cannot read refuses the whole page with a DataError: the rows before it are not the page.
    QVector<QVector<QVariant>> readPage(const FetchingGrid::Query& query, const QVariantList& key, int skipped,
                                        QSqlRecord* fields = nullptr) const
    {
        const PageStatement page = PageStatement::make(query, PageStatement::Direction::Forward, key, skipped, kRowsPerFetch);
        return readRows(page.sql, page.values, fields);
    }

    // One page of the rows before `row` (the query's last page where it is empty), in the query's order.
    // A row with a null in the order counts off the rows read from the end.
    QVector<QVector<QVariant>> readPageBefore(const QVector<QVariant>& row) const
    {
        const PageStatement page = PageStatement::make(m_query, PageStatement::Direction::Backward,
                                                       row.isEmpty() ? QVariantList() : rowKey(row), int(m_rows.size()),
                                                       kRowsPerFetch);
        QVector<QVector<QVariant>> rows = readRows(page.sql, page.values);
        std::reverse(rows.begin(), rows.end());
        return rows;
    }

    // The rows of one page's statement, which ends with its limit, read to its end and closed.
    QVector<QVector<QVariant>> readRows(const QString& sql, const QVariantList& values, QSqlRecord* fields = nullptr) const
    {
        RowReader page(m_db, sql, values, RowReader::Size::Page);
        if (fields)
            *fields = page.record();
        const int columns = page.record().count();
        QVector<QVector<QVariant>> rows;
        while (page.next()) {
            QVector<QVariant> row(columns);
            for (int i = 0; i < columns; ++i)
                row[i] = page.value(i);
            rows << row;
        }
        return rows;
    }

    Database& m_db;
    const Schema::Table* m_table;
    Refused m_refused;
    FetchingGrid::Query m_query;
    QSqlRecord m_fields;
    QVector<Schema::Type> m_types;
    QVector<int> m_shown;       // the query's columns the grid shows
    QVector<int> m_orderFields; // the query's columns of its order
    // The rows shown: a run of the query's rows without a gap, from its first row on or up to its last.
    QVector<QVector<QVariant>> m_rows;
    bool m_firstRead = true; // they begin with the query's first row
    bool m_exhausted = true; // they end with its last
    bool m_stopped = false;  // the books refused a page: nothing more is read until the query runs again
    int m_pagesRead = 0;
};

FetchingGrid::FetchingGrid(Database& db, const QString& table, QWidget* parent)
    : QTableView(parent)
{
    m_model = new FetchingModel(
        db, Schema::table(table),
        [this](const QString& message, const QString& detail) {
            QMetaObject::invokeMethod(
                this, [this, message, detail] { emit pageRefused(message, detail); }, Qt::QueuedConnection);
        },
        this);
    setModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab and Shift+Tab go on to the form's next and previous control; the arrows move between rows.
    setTabKeyNavigation(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, &FetchingGrid::currentRowChanged);
}

void FetchingGrid::setQuery(const Query& query)
{
    const bool firstRows = m_model->columnCount() == 0;
    m_model->reset(query);
    if (firstRows)
        resizeColumnsToContents();
    if (m_model->rowCount() > 0)
        setCurrentIndex(m_model->index(0, 0));
    emit currentRowChanged();
}

void FetchingGrid::refresh()
{
    setQuery(Query(m_model->query()));
}

QVariant FetchingGrid::currentValue(const QString& field) const
{
    const int row = currentIndex().row();
    const int column = m_model->fieldIndex(field);
    if (row < 0 || row >= m_model->rowCount() || column < 0)
        return {};
    return m_model->value(row, column);
}

int FetchingGrid::rowsRead() const
{
    return m_model->rowCount();
}

int FetchingGrid::pagesRead() const
{
    return m_model->pagesRead();
}

// Ctrl+End and Ctrl+Home go to the last and the first row of the query, not of the rows read so far: the
// grid seeks its last or first page, whatever lies between, and the current column stays. Up and Page Up
// from the first row shown read the page before it where it is unread.
QModelIndex FetchingGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const int column = std::max(currentIndex().column(), 0);
    if ((action == MoveEnd || action == MoveHome) && modifiers.testFlag(Qt::ControlModifier)) {
        const bool end = action == MoveEnd;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        end ? m_model->seekLast() : m_model->seekFirst();
        QApplication::restoreOverrideCursor();
        const int rows = m_model->rowCount();
        return rows == 0 ? QModelIndex() : m_model->index(end ? rows - 1 : 0, column);
    }
    if ((action == MoveUp || action == MovePageUp) && currentIndex().row() <= 0)
        showEarlierRows();
    return QTableView::moveCursor(action, modifiers);
}

// Scrolled to the top of the rows read, the grid reads the page before them and keeps showing the same rows.
void FetchingGrid::verticalScrollbarValueChanged(int value)
{
    QTableView::verticalScrollbarValueChanged(value);
    if (value == verticalScrollBar()->minimum())
        showEarlierRows();
}

void FetchingGrid::showEarlierRows()
{
    if (!m_model->canFetchEarlier())
        return;
    const QPersistentModelIndex top = indexAt(QPoint(0, 0));
    if (m_model->fetchEarlier() > 0 && top.isValid()) {
        updateGeometries();
        scrollTo(top, PositionAtTop);
    }
}
