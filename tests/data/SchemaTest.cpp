/*
 * Tests the described schema in memory and then its creation and upgrade on each database engine.
 * The SchemaTables tests walk Schema::tables() alone, so they need no database. The parameterized
 * SchemaTest gives each test a database without a schema. Each test then runs Schema::create,
 * often twice: it first makes the tables, then drops or changes what later versions added and
 * lowers the version in schema_version, so the second call must upgrade. The upgrade tests check
 * storedVersion against currentVersion and the rows the upgrade derives, and the count helper
 * supplies the row counts several tests compare.
 */
#include "TestDatabase.h"
#include "data/DataError.h"
#include "data/Database.h"
#include "data/Schema.h"

#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <gtest/gtest.h>
#include <tuple>

namespace {

using namespace Qt::StringLiterals;

// Every table the forms and reports of the program read or write.
const QStringList programTables = {
    u"customer_data"_s, u"different_move"_s, u"acrossbills_data"_s, u"turn_milk"_s,     u"business_stay"_s,
    u"employees_data"_s, u"products_data"_s, u"pass_goods"_s,       u"update_date"_s,   u"order_data"_s,
    u"order_kind"_s,    u"subscribe_type"_s, u"send_kind"_s,        u"send_type"_s,     u"order_date"_s,
    u"salary_data"_s,   u"salary_detailed"_s, u"salary_sum_date"_s, u"complete"_s,      u"vacation_type"_s,
    u"account_table"_s, u"account"_s,        u"company_data"_s,     u"milk_area"_s,     u"expense_area"_s,
    u"bottle_type"_s,   u"warm_box"_s,       u"return_reason"_s,    u"add_reason"_s};

// The table name is joined into the SQL rather than bound, since a bound value cannot name a
// table; every caller here passes a fixed literal name.
int count(Database& db, const QString& table)
{
    return db.scalar(u"SELECT count(*) FROM "_s + table).toInt();
}

TEST(SchemaTables, DescribeEveryTableOnceWithItsKey)
{
    // One set catches a table described twice on the first check, and the same set later proves
    // that every entry of programTables is described.
    QSet<QString> names;
    for (const Schema::Table& table : Schema::tables()) {
        SCOPED_TRACE(table.name.toStdString());
        EXPECT_FALSE(names.contains(table.name));
        names.insert(table.name);
        // ASSERT rather than EXPECT, since a table without its key column makes the key-based
        // checks below meaningless.
        ASSERT_NE(table.column(table.key), nullptr) << "every table has a key column";
        QSet<QString> columns;
        for (const Schema::Column& column : table.columns) {
            EXPECT_FALSE(columns.contains(column.name)) << column.name.toStdString();
            columns.insert(column.name);
        }
        for (const QStringList& index : table.indexes)
            for (QString column : index) {
                // An index entry may be an expression such as month(date_d); slicing off the six
                // characters of "month(" and chopping the closing parenthesis leaves date_d, which
                // must then be a column of the table.
                if (column.startsWith(u"month("_s) && column.endsWith(u')'))
                    column = column.sliced(6).chopped(1);
                EXPECT_NE(table.column(column), nullptr) << column.toStdString();
            }
        // A surrogate key must be the first column, named id, be the table's key and be generated
        // by the database.
        if (table.surrogateKey) {
            EXPECT_EQ(table.columns.constFirst().name, u"id"_s);
            EXPECT_EQ(table.key, u"id"_s);
            EXPECT_TRUE(table.keyGenerated);
        }
        // Rows written at creation leave their key out, and every column they set must be one the
        // table describes.
        for (const QVariantMap& row : table.initialRows) {
            EXPECT_FALSE(row.contains(table.key)) << "the database gives the single rows their key";
            for (const QString& column : row.keys())
                EXPECT_NE(table.column(column), nullptr) << column.toStdString();
        }
    }
    for (const QString& name : programTables)
        EXPECT_TRUE(names.contains(name)) << name.toStdString();
}

TEST(SchemaTables, KeysTheDatabaseGives)
{
    // These three tables keep a named code as their key yet let the database number it, so they
    // are keyGenerated but not surrogateKey.
    for (const QString& name : {u"customer_data"_s, u"order_data"_s, u"acrossbills_data"_s}) {
        const Schema::Table* table = Schema::table(name);
        ASSERT_NE(table, nullptr);
        EXPECT_TRUE(table->keyGenerated) << name.toStdString();
        EXPECT_FALSE(table->surrogateKey) << name.toStdString();
    }
    EXPECT_EQ(Schema::table(u"customer_data"_s)->key, u"c_code"_s);
    EXPECT_EQ(Schema::table(u"order_data"_s)->key, u"o_code"_s);
    EXPECT_EQ(Schema::table(u"acrossbills_data"_s)->key, u"serial"_s);
    // Keys the program numbers itself (MaxPlusOneNumbering) are not the database's.
    EXPECT_FALSE(Schema::table(u"employees_data"_s)->keyGenerated);
    EXPECT_FALSE(Schema::table(u"account_table"_s)->keyGenerated);
}

TEST(SchemaTables, IndexesTheReportsRead)
{
    const QList<QStringList> deliveries = Schema::table(u"order_date"_s)->indexes;
    // contains compares whole lists in order, so {date_d, milk_area} and {milk_area, date_d} are
    // two separate indexes that must both exist.
    for (const QStringList& index : {QStringList{u"date_d"_s, u"milk_area"_s}, QStringList{u"milk_area"_s, u"date_d"_s},
                                     QStringList{u"c_code"_s, u"date_d"_s, u"id"_s},
                                     QStringList{u"names"_s, u"date_d"_s, u"refund"_s, u"suspend"_s, u"subscribe_num"_s,
                                                 u"give_num"_s, u"add_num"_s, u"subtract_num"_s}})
        EXPECT_TRUE(deliveries.contains(index)) << index.join(u", "_s).toStdString();
    EXPECT_TRUE(Schema::table(u"pass_goods"_s)->indexes.contains(QStringList{u"date_d"_s}));
    EXPECT_TRUE(Schema::table(u"account_table"_s)->indexes.contains(QStringList{u"date_d"_s}));
}

class SchemaTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        REQUIRE_BACKEND(GetParam());
        // The database opened here has no schema yet, which the first parameterized test confirms
        // with a stored version of 0.
        db = openTestDatabase(GetParam(), false);
    }

    std::unique_ptr<Database> db;
};

TEST_P(SchemaTest, CreatesEveryTableWithItsColumnsAndRecordsTheVersion)
{
    EXPECT_EQ(Schema::storedVersion(*db), 0);
    Schema::create(*db);
    EXPECT_EQ(Schema::storedVersion(*db), Schema::currentVersion());

    for (const Schema::Table& table : Schema::tables()) {
        SCOPED_TRACE(table.name.toStdString());
        // The live column count must equal the described one, so an extra column fails as well as
        // a missing one.
        EXPECT_EQ(db->connection().record(table.name).count(), table.columns.size());
        // Every column answers to its bare name on this engine: no name is a reserved word.
        QStringList columns;
        for (const Schema::Column& column : table.columns)
            columns << column.name;
        // The WHERE on a null key returns no rows, but the engine must still parse every bare
        // column name, and a reserved word would throw.
        EXPECT_NO_THROW(db->exec(u"SELECT %1 FROM %2 WHERE %3 IS NULL"_s.arg(columns.join(u", "_s), table.name,
                                                                             table.key)));
    }
}

TEST_P(SchemaTest, WritesTheSingleRowsOnce)
{
    Schema::create(*db);
    EXPECT_EQ(count(*db, u"company_data"_s), 1);
    EXPECT_EQ(count(*db, u"salary_sum_date"_s), 1);
    EXPECT_EQ(count(*db, u"update_date"_s), 1);
    // No settlement has run and no goods entry has been made yet.
    EXPECT_TRUE(db->scalar(u"SELECT salary_sum_date FROM salary_sum_date"_s).isNull());
    EXPECT_TRUE(db->scalar(u"SELECT update_date FROM update_date"_s).isNull());
}

TEST_P(SchemaTest, BooksOfTheFirstVersionGetOnePostingADayTheSettledMonthAndWhatEachPostingTook)
{
    Schema::create(*db);
    // Dropping what later versions added and setting version 1 rebuilds books of the first
    // version, so the second create has to run every upgrade step from there.
    db->exec(u"DROP INDEX account_u1"_s);
    db->exec(u"ALTER TABLE salary_sum_date DROP COLUMN settled_month"_s);
    db->exec(u"ALTER TABLE account_table DROP COLUMN posting_serial"_s);
    db->exec(u"ALTER TABLE schema_version DROP COLUMN least_writer"_s);
    db->exec(u"UPDATE schema_version SET version = 1"_s);
    // Posting 7 is on 9/30; of the two account_table rows, only serial 1 shares its day. The
    // upgrade therefore gives serial 1 posting_serial 7 and leaves serial 2, of 9/29, null.
    db->exec(u"INSERT INTO account (serial, date_d) VALUES (?, ?)"_s, {7, QDate(2026, 9, 30)});
    db->exec(u"INSERT INTO account_table (serial, date_d) VALUES (1, ?), (2, ?)"_s,
             {QDate(2026, 9, 30), QDate(2026, 9, 29)});

    Schema::create(*db);

    EXPECT_EQ(Schema::storedVersion(*db), Schema::currentVersion());
    // After the upgrade, a second posting on 9/30 is rejected with DataError, so the dropped
    // unique index is back.
    EXPECT_THROW(db->exec(u"INSERT INTO account (serial, date_d) VALUES (?, ?)"_s, {2, QDate(2026, 9, 30)}),
                 DataError);
    EXPECT_NO_THROW(db->exec(u"SELECT settled_month FROM salary_sum_date"_s));
    // An old posting took its own day's rows; the rows of a day never posted wait for the next one.
    EXPECT_EQ(db->scalar(u"SELECT posting_serial FROM account_table WHERE serial = 1"_s).toInt(), 7);
    EXPECT_TRUE(db->scalar(u"SELECT posting_serial FROM account_table WHERE serial = 2"_s).isNull());
}

// The storage parameters of the delivery rows' table on PostgreSQL ("fillfactor=80"); none on SQLite.
QString deliveryRowsStorage(Database& db)
{
    // Other engines get an empty string, so the comparisons below compare empty with empty on
    // SQLite.
    if (db.kind() != Database::Kind::PostgreSQL)
        return {};
    // reloptions is an array of option strings; array_to_string joins them with commas, and the
    // regclass cast turns the table name into its oid.
    return db.scalar(u"SELECT array_to_string(reloptions, ',') FROM pg_class WHERE oid = 'order_date'::regclass"_s)
        .toString();
}

// Books of version 4 keep what their postings took as it stands, and gain the order their types were
// added in, the lowest program that may write them and the room for repriced rows.
TEST_P(SchemaTest, BooksOfVersionFourKeepWhatTheirPostingsTookAndGainTheOrderOfTheirTypes)
{
    Schema::create(*db);
    const QString storage = deliveryRowsStorage(*db);
    EXPECT_EQ(storage, db->kind() == Database::Kind::PostgreSQL ? u"fillfactor=80"_s : QString());
    // Resetting the fillfactor makes version-4 books lack it, so the later comparison requires the
    // upgrade to set it back; on SQLite storage is empty and nothing is reset.
    if (!storage.isEmpty())
        db->exec(u"ALTER TABLE order_date RESET (fillfactor)"_s);
    for (const QString& table : {u"order_kind"_s, u"send_kind"_s})
        db->exec(u"ALTER TABLE %1 DROP COLUMN type_order"_s.arg(table));
    db->exec(u"ALTER TABLE schema_version DROP COLUMN least_writer"_s);
    db->exec(u"UPDATE schema_version SET version = 4"_s);
    // The types go in as weekly, daily, alternate, which is not alphabetical, so ordering by the
    // new type_order can return this sequence only if the upgrade numbered the rows as they stood.
    db->exec(u"INSERT INTO order_kind (subscribe_type) VALUES ('weekly'), ('daily'), ('alternate')"_s);
    db->exec(u"INSERT INTO account (serial, date_d) VALUES (1, ?)"_s, {QDate(2026, 9, 30)});
    // Both rows already carry posting_serial 1; the count of 2 below shows the upgrade left them
    // as they were and did not derive them again.
    db->exec(u"INSERT INTO account_table (serial, date_d, posting_serial) VALUES (1, ?, 1), (2, ?, 1)"_s,
             {QDate(2026, 9, 30), QDate(2026, 9, 30)});

    Schema::create(*db);

    EXPECT_EQ(Schema::storedVersion(*db), Schema::currentVersion());
    EXPECT_EQ(Schema::leastWriter(*db), 7); // a program of version 6 would not keep a holiday suspended
    EXPECT_EQ(deliveryRowsStorage(*db), storage);
    EXPECT_EQ(db->scalar(u"SELECT count(*) FROM account_table WHERE posting_serial = 1"_s).toInt(), 2);
    QStringList types;
    QSqlQuery query = db->exec(u"SELECT subscribe_type FROM order_kind ORDER BY type_order"_s);
    while (query.next())
        types << query.value(0).toString();
    EXPECT_EQ(types, (QStringList{u"weekly"_s, u"daily"_s, u"alternate"_s}));
}

// A coming day whose rows, of several customers, are all suspended was suspended for everybody. A day
// with a row still delivering (most suspended, or a row written after the holiday), a single customer's
// own suspend, and a day gone by are not marked, and no row changes.
TEST_P(SchemaTest, BooksOfVersionSixMarkOnlyTheirCertainComingHolidays)
{
    Schema::create(*db);
    // Dropping suspended_day and setting version 6 with least_writer 5 restores books from before
    // the holiday table.
    db->exec(u"DROP TABLE suspended_day"_s);
    db->exec(u"UPDATE schema_version SET version = 6, least_writer = 5"_s);
    const QDate today = QDate::currentDate();
    // Days are counted from the real current date so that holiday, mostly and ownSuspend lie ahead
    // and past lies behind. ownSuspend has two rows of one customer only, so it is not a day of
    // several customers.
    const QDate holiday = today.addDays(5), mostly = today.addDays(6), ownSuspend = today.addDays(7),
                past = today.addDays(-5);
    // day, customer, suspended
    const QList<std::tuple<QDate, int, int>> rows = {
        {holiday, 1, 1}, {holiday, 2, 1},    {holiday, 3, 1}, {mostly, 1, 1}, {mostly, 2, 1}, {mostly, 3, 0},
        {ownSuspend, 1, 1}, {ownSuspend, 1, 1}, {past, 1, 1},  {past, 2, 1},
    };
    for (const auto& [day, customer, suspended] : rows)
        db->exec(u"INSERT INTO order_date (c_code, date_d, names, suspend) VALUES (?, ?, 'milk', ?)"_s,
                 {customer, day, suspended});

    Schema::create(*db);

    EXPECT_EQ(Schema::storedVersion(*db), Schema::currentVersion());
    EXPECT_EQ(Schema::leastWriter(*db), 7);
    EXPECT_EQ(count(*db, u"suspended_day"_s), 1);
    EXPECT_EQ(db->scalar(u"SELECT date_d FROM suspended_day"_s).toDate(), holiday);
    // Nine of the ten rows are suspended (only customer 3 on mostly is not), so a sum of 9 shows
    // the upgrade only added to suspended_day.
    EXPECT_EQ(db->scalar(u"SELECT sum(suspend) FROM order_date"_s).toInt(), 9) << "no row changes";
}

// The delivery rows' indexes made or changed since books were first made stand as in new books after an
// upgrade: the customer-and-day index sorts as the day grid reads, nulls first; the day index holds the
// milk area beside the day; the month index is there.
TEST_P(SchemaTest, TheDeliveryRowsIndexesOfOlderBooksAreMadeAsInNewBooks)
{
    const bool sqlite = db->kind() == Database::Kind::SQLite;
    struct Index {
        QString name;
        QString made;      // how new books end its definition
        QString old;       // its columns in the books of `version`; none where they lack it
        int version;
    };
    // PostgreSQL returns a normalized definition from pg_indexes, with explicit NULLS FIRST and
    // casts, while SQLite returns the CREATE text it stored, so the expected endings differ by
    // engine. Version 8 books lack the month index entirely, so its old columns are empty.
    const Index indexes[] = {
        {u"order_date_i3"_s, sqlite ? u"(c_code, date_d)"_s : u"(c_code NULLS FIRST, date_d NULLS FIRST, id NULLS FIRST)"_s,
         u"c_code, date_d"_s, 6},
        {u"order_date_i1"_s, u"(date_d, milk_area)"_s, u"date_d"_s, 7},
        {u"order_date_i5"_s,
         sqlite ? u"(date(date_d, 'start of month'), c_code, date_d)"_s
                : u"(((date_trunc('month'::text, (date_d)::timestamp without time zone))::date) NULLS FIRST,"
                  " c_code NULLS FIRST, date_d NULLS FIRST, id NULLS FIRST)"_s,
         {}, 8},
    };
    const auto definition = [this, sqlite](const QString& name) {
        // schemaname = current_schema() limits the PostgreSQL lookup to the schema this database
        // uses.
        return db->scalar(sqlite ? u"SELECT sql FROM sqlite_master WHERE name = ?"_s
                                 : u"SELECT indexdef FROM pg_indexes WHERE indexname = ? AND schemaname = current_schema()"_s,
                          {name})
            .toString();
    };
    // Each round starts from current books, since create changes nothing on them. It records the
    // definition, puts back the older form (or nothing), lowers the version, and requires the
    // upgrade to rebuild the exact same text.
    for (const Index& index : indexes) {
        SCOPED_TRACE(index.name.toStdString());
        Schema::create(*db);
        const QString made = definition(index.name);
        EXPECT_TRUE(made.endsWith(index.made)) << made.toStdString();
        db->exec(u"DROP INDEX %1"_s.arg(index.name));
        if (!index.old.isEmpty())
            db->exec(u"CREATE INDEX %1 ON order_date (%2)"_s.arg(index.name, index.old));
        db->exec(u"UPDATE schema_version SET version = ?"_s, {index.version});

        Schema::create(*db);

        EXPECT_EQ(definition(index.name), made);
    }
}

// An older program does not undo what a newer one wrote: it refuses the books before writing anything.
TEST_P(SchemaTest, BooksMarkedForANewerProgramAreRefusedWithBothVersionsAndNothingIsWritten)
{
    Schema::create(*db);
    const int newer = Schema::currentVersion() + 1;
    // Both the version and the least writer are above this program's version, so create must
    // refuse.
    db->exec(u"UPDATE schema_version SET version = ?, least_writer = ?"_s, {newer + 1, newer});
    db->exec(u"DROP TABLE milk_area"_s); // a table this program would make
    try {
        Schema::create(*db);
        ADD_FAILURE() << "wrote books only a newer program may write";
    } catch (const DataError& error) {
        EXPECT_EQ(error.message(), u"the books are of version %1 and are written only by programs of version %2 or later; "
                                   "this program is of version %3."_s.arg(newer + 1).arg(newer).arg(Schema::currentVersion()));
    }
    // The dropped table is still missing and schema_version still has one row with the version
    // untouched, so the refusal came before any write.
    EXPECT_TRUE(db->connection().record(u"milk_area"_s).isEmpty());
    EXPECT_EQ(count(*db, u"schema_version"_s), 1);
    EXPECT_EQ(Schema::storedVersion(*db), newer + 1);
}

TEST_P(SchemaTest, TablesThatCannotBeReadAreNamedAtStart)
{
    Schema::create(*db);
    EXPECT_TRUE(Schema::unreadableTables(*db).isEmpty());
    db->exec(u"DROP TABLE business_stay"_s);
    // A described table that cannot be read is named; the list was empty while every table was
    // present.
    EXPECT_EQ(Schema::unreadableTables(*db), QStringList{u"business_stay"_s});
}

TEST_P(SchemaTest, SecondCreateChangesNothing)
{
    Schema::create(*db);
    db->exec(u"INSERT INTO milk_area (milk_area) VALUES (?)"_s, {7});
    // A row added and a single row edited between the two creates must survive the second one
    // without being duplicated or reset.
    db->exec(u"UPDATE company_data SET company_name = ?"_s, {u"晨光鮮乳配送"_s});

    Schema::create(*db);

    EXPECT_EQ(count(*db, u"schema_version"_s), 1);
    EXPECT_EQ(count(*db, u"milk_area"_s), 1);
    EXPECT_EQ(count(*db, u"company_data"_s), 1);
    EXPECT_EQ(count(*db, u"salary_sum_date"_s), 1);
    EXPECT_EQ(count(*db, u"update_date"_s), 1);
    EXPECT_EQ(db->scalar(u"SELECT company_name FROM company_data"_s).toString(), u"晨光鮮乳配送"_s);
}

TEST_P(SchemaTest, GeneratedKeysComeBack)
{
    Schema::create(*db);
    auto insert = [&](const QString& sql, const QVariantList& values) {
        QSqlQuery query = db->exec(sql, values);
        // A statement that returns no row gives -1, which the greater-than-zero checks then
        // reject.
        return query.next() ? query.value(0).toInt() : -1;
    };
    const int first = insert(u"INSERT INTO customer_data (name) VALUES (?) RETURNING c_code"_s, {u"陳淑芬"_s});
    const int second = insert(u"INSERT INTO customer_data (name) VALUES (?) RETURNING c_code"_s, {u"林志明"_s});
    EXPECT_GT(first, 0);
    EXPECT_GT(second, first);
    EXPECT_GT(insert(u"INSERT INTO order_data (c_code) VALUES (?) RETURNING o_code"_s, {second}), 0);
    EXPECT_GT(insert(u"INSERT INTO acrossbills_data (c_code) VALUES (?) RETURNING serial"_s, {second}), 0);
    const int row = insert(u"INSERT INTO order_date (c_code) VALUES (?) RETURNING id"_s, {second});
    EXPECT_GT(insert(u"INSERT INTO order_date (c_code) VALUES (?) RETURNING id"_s, {second}), row);
}

TEST_P(SchemaTest, ColumnsLeftToTheDatabaseTakeTheirDefaults)
{
    Schema::create(*db);
    db->exec(u"INSERT INTO customer_data (name) VALUES (?)"_s, {u"陳淑芬"_s});
    db->exec(u"INSERT INTO salary_detailed (e_code) VALUES (?)"_s, {1});
    db->exec(u"INSERT INTO complete (names, code) VALUES (?, ?)"_s, {u"鮮乳"_s, 1});
    db->exec(u"INSERT INTO order_date (c_code) VALUES (?)"_s, {1});

    // Each sum is 0 only if every column left out of the insert took a zero default; none of them
    // is null, since a null would make the sum null and toInt would read it as 0 without showing
    // it.
    EXPECT_EQ(db->scalar(u"SELECT cancel + bill2 + bill3 + advancepay FROM customer_data"_s).toInt(), 0);
    EXPECT_EQ(db->scalar(u"SELECT count(*) FROM salary_detailed WHERE balance = 0"_s).toInt(), 1);
    EXPECT_EQ(db->scalar(u"SELECT promise + bottle_m + ask_leave + other_buckle FROM salary_detailed"_s).toDouble(), 0);
    EXPECT_EQ(db->scalar(u"SELECT o_c + n_c + w_c + b_c FROM complete"_s).toDouble(), 0);
    EXPECT_EQ(db->scalar(u"SELECT subscribe_num + give_num + add_num - subtract_num FROM order_date"_s).toDouble(), 0);
    EXPECT_EQ(db->scalar(u"SELECT refund + suspend FROM order_date"_s).toInt(), 0);
}

// Each parameterized test runs once per engine, and backendName gives each run its name.
INSTANTIATE_TEST_SUITE_P(Backends, SchemaTest, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& info) { return backendName(info.param); });

} // namespace
