/*
 * Exercises the products form through its record toolbar, its numbered text boxes and its grid. It
 * checks what the form writes to products_data and to complete, which holds a commission row per
 * product name, and how renames and deletes carry into the delivery rows of order_date.
 * ProductsTest locates the toolbar and the grid in openForm and supplies helpers that type key by
 * key, search, click grid cells and read back the last message box or any query as one joined
 * string, so each expectation compares a single text. ProductsOnEachDatabase runs the
 * parameterized tests on SQLite and PostgreSQL and can make inserts into complete fail through a
 * trigger. ProductsInTheWrittenDays adds customers, orders, delivery types and the days DayRows
 * writes before each of its tests.
 */
#include "FormTest.h"

#include "data/Database.h"
#include "data/DataSource.h"
#include "data/DayRows.h"
#include "data/TextRules.h"
#include "records/RecordToolbar.h"
#include "shell/MainFrame.h"
#include "widgets/CellChart.h"
#include "widgets/DataGrid.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// These are the toolbar buttons by position, counting from 1 as clickTool and
// RecordToolbar::button take them: First is 1 and Update is 9.
enum Button { First = 1, Previous, Next, Last, Add, Delete, Modify, Cancel, Update };

// The values of one column over the rows a grid shows, in the grid's order.
QStringList column(DataGrid* grid, const QString& field)
{
    QStringList values;
    // The values are read from the recordset behind the grid, with the field looked up by name for
    // each row, not from the cells drawn.
    Recordset& rows = grid->dataSource()->recordset();
    for (int row = 0; row < rows.recordCount(); ++row)
        values << rows.valueAt(row, rows.fieldIndex(field)).toString();
    return values;
}

class ProductsTest : public FormTest {
protected:
    void addProduct(int code, const QString& name, double price = 10, double amount = 0)
    {
        // Only products_data gets the row. Tests that need a commission row insert it into
        // complete themselves.
        db->exec(u"INSERT INTO products_data (code, names, price, amount) VALUES (?, ?, ?, ?)"_s,
                 {code, name, price, amount});
    }

    void openForm()
    {
        // The toolbar and the grid are looked up again on each call, because a form closed and
        // opened again is a new widget.
        form = open(u"產品基本資料"_s);
        toolbar = child<RecordToolbar>(form, u"Toolbar1"_s);
        grid = child<DataGrid>(form, u"DataGrid1"_s);
    }
    // The tests use box 0 for code, 1 for names, 3 for price, 4 for amount, 5 for store, 7 for
    // much and 9 for preferen, the columns their checks read.
    QLineEdit* box(int index) { return child<QLineEdit>(form, u"text1(%1)"_s.arg(index)); }
    QString counter() { return child<QLabel>(form, u"計數"_s)->text(); }
    void click(int button) { clickTool(toolbar, button); }
    QString caption(int button) { return toolbar->button(button)->text(); }
    void clickButton(const QString& name) { QTest::mouseClick(child<QPushButton>(form, name), Qt::LeftButton); }
    // Key by key, as a clerk types; keyClicks knows only Latin-1 keys.
    void type(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        // Each character is sent as a key event that carries it as text with Qt::Key_unknown, so
        // Chinese names arrive as typed. The selectAll before this makes the typing replace the
        // old text.
        for (QChar character : text)
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(character), Qt::NoModifier);
    }
    void search(const QString& option, const QString& text)
    {
        // As the messages below show, Option1 searches by code and Option2 by name.
        child<QRadioButton>(form, option)->setChecked(true);
        child<QLineEdit>(form, u"Text2"_s)->setText(text);
        clickButton(u"搜尋"_s);
    }
    void pickGridRow(int row)
    {
        // The click lands at the centre of the row's column 1 cell, so it selects that row.
        const QRect cell = grid->visualRect(grid->model()->index(row, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // The code on the grid's current line; empty where it has none.
    QString gridCode()
    {
        const QModelIndex current = grid->currentIndex();
        // The code is read from column 0 at the current row. An invalid index, as when the record
        // stands on a code the grid does not show, gives an empty string.
        return current.isValid() ? grid->model()->index(current.row(), 0).data().toString() : QString();
    }
    // The last message box as "text|flags|title".
    QString lastBox()
    {
        const ScriptedMessageService::Box box = messages.last();
        // flags is formatted as its integer value, so expectations hold numbers such as 16, 48 or
        // 4.
        return u"%1|%2|%3"_s.arg(box.text).arg(box.flags).arg(box.title);
    }
    // The rows of a query, columns joined by "|" and rows by ";".
    QString rows(const QString& sql)
    {
        QStringList found;
        // A query with no rows gives an empty string, and a NULL column prints as empty between
        // its bars.
        for (QSqlQuery query = db->exec(sql); query.next();) {
            QStringList values;
            for (int i = 0; i < query.record().count(); ++i)
                values << query.value(i).toString();
            found << values.join(u'|');
        }
        return found.join(u';');
    }

    QWidget* form = nullptr;
    RecordToolbar* toolbar = nullptr;
    DataGrid* grid = nullptr;
};

TEST_F(ProductsTest, FirstProductIsOneWithItsCommissionRowAndACancelledAddWritesNothing)
{
    openForm();
    EXPECT_EQ(form->windowTitle(), u"products data"_s);
    EXPECT_TRUE(child<QRadioButton>(form, u"Option2"_s)->isChecked());
    EXPECT_FALSE(toolbar->button(Cancel)->isEnabled());
    // First on an empty table shows the form's error box, which is why later checks in this test
    // count from one message.
    click(First);
    EXPECT_EQ(lastBox(), u"input Err.!!!|16|Err."_s);

    click(Add);
    // In an empty table, Add proposes code 1 and keeps it read-only. Box 6 shows the clock's day,
    // which is stored as input_date.
    EXPECT_EQ(box(0)->text(), u"1"_s);
    EXPECT_TRUE(box(0)->isReadOnly());
    EXPECT_EQ(box(6)->text(), u"2026/12/8"_s);
    EXPECT_EQ(form->focusWidget(), box(1));
    EXPECT_TRUE(child<QLineEdit>(form, u"Text2"_s)->isReadOnly());
    EXPECT_FALSE(child<QPushButton>(form, u"搜尋"_s)->isEnabled());
    EXPECT_FALSE(grid->isEnabled());
    EXPECT_TRUE(child<QPushButton>(form, u"單價排序"_s)->isEnabled());
    type(box(1), u"鮮乳一千毫升"_s);
    type(box(3), u"85"_s);
    // The second Add confirms the entry. The message count stays at the one box from First, and
    // the caption returns to "add".
    click(Add);

    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(caption(Add), u"add"_s);
    EXPECT_EQ(counter(), u"1"_s);
    EXPECT_EQ(rows(u"SELECT code, names, price, input_date FROM products_data"_s), u"1|鮮乳一千毫升|85|2026-12-08"_s);
    EXPECT_EQ(rows(u"SELECT code, names FROM complete"_s), u"1|鮮乳一千毫升"_s);
    EXPECT_EQ(gridCode(), u"1"_s);
    EXPECT_TRUE(grid->isEnabled());

    click(Add);
    type(box(1), u"豆漿"_s);
    // Cancel writes nothing to either table and shows the saved product again.
    click(Cancel);
    EXPECT_EQ(rows(u"SELECT count(*) FROM products_data UNION ALL SELECT count(*) FROM complete"_s), u"1;1"_s);
    EXPECT_EQ(box(1)->text(), u"鮮乳一千毫升"_s);
    EXPECT_EQ(caption(Add), u"add"_s);

    clickButton(u"離開"_s);
    // Deferred deletes must run before the registry forgets the closed form. The form opened next
    // is therefore a new one, and its counter still reads 1.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(app->forms.instance(u"產品基本資料"_s), nullptr);
    openForm();
    EXPECT_EQ(counter(), u"1"_s);
}

// The server variant of the product and its commission row: both are written, or neither.
class ProductsOnEachDatabase : public ProductsTest, public ::testing::WithParamInterface<Backend> {
protected:
    // The backend is stored before FormTest::SetUp runs, as in GoodsChartTest.
    ProductsOnEachDatabase() { backend = GetParam(); }

    void refuseCommissionRows()
    {
        // Both variants raise 'refused' before any row reaches complete. PostgreSQL needs a
        // plpgsql function for its trigger, while SQLite raises in the trigger body.
        if (backend == Backend::SQLite) {
            db->exec(u"CREATE TRIGGER refuse_rates BEFORE INSERT ON complete BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
            return;
        }
        db->exec(u"CREATE FUNCTION refuse_rates() RETURNS trigger LANGUAGE plpgsql AS "
                 "$$ BEGIN RAISE EXCEPTION 'refused'; END $$"_s);
        db->exec(u"CREATE TRIGGER refuse_rates BEFORE INSERT ON complete FOR EACH ROW EXECUTE FUNCTION refuse_rates()"_s);
    }
    void acceptCommissionRows()
    {
        // PostgreSQL's DROP TRIGGER names the table as well. The refuse_rates function stays in
        // place.
        db->exec(backend == Backend::SQLite ? u"DROP TRIGGER refuse_rates"_s : u"DROP TRIGGER refuse_rates ON complete"_s);
    }
};

TEST_P(ProductsOnEachDatabase, ARefusedCommissionRowTakesTheProductBackOutAndTheRetrySavesBoth)
{
    addProduct(1, u"鮮乳"_s);
    refuseCommissionRows();
    openForm();
    click(Add);
    type(box(1), u"豆漿"_s);
    click(Add);

    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(lastBox(), u"input Err.!!!|16|Err."_s);
    EXPECT_EQ(caption(Add), u"sure_add"_s);
    // Only code 1 remains and complete is empty: the new product 2 was written and then taken back
    // out with its refused commission row.
    EXPECT_EQ(rows(u"SELECT code FROM products_data UNION ALL SELECT count(*) FROM complete"_s), u"1;0"_s);
    EXPECT_EQ(counter(), u"0"_s);

    acceptCommissionRows();
    // The caption still reads sure_add, so this click retries with the typed 豆漿 and code 2, and it
    // adds no message.
    click(Add);
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(caption(Add), u"add"_s);
    EXPECT_EQ(rows(u"SELECT code, names FROM products_data WHERE code = 2"_s), u"2|豆漿"_s);
    EXPECT_EQ(rows(u"SELECT code, names FROM complete"_s), u"2|豆漿"_s);
    EXPECT_EQ(counter(), u"1"_s);
}

// Milk moved on 12/3 and 12/5 under code 1. Given code 9, it keeps both days in the goods chart and
// the movement list, and tea's movement stays tea's.
TEST_P(ProductsOnEachDatabase, ACodeChangeKeepsTheProductsWholeHistoryUnderItsNewCode)
{
    addProduct(1, u"milk"_s);
    addProduct(2, u"tea"_s);
    int serial = 0;
    for (const auto& [code, day, received, shipped] :
         {std::tuple(1, 3, 24, 20), std::tuple(2, 4, 7, 7), std::tuple(1, 5, 10, 5)})
        db->exec(u"INSERT INTO pass_goods (serial, code, date_d, today_enter, today_exit) VALUES (?, ?, ?, ?, ?)"_s,
                 {++serial, code, QDate(2026, 12, day), received, shipped});
    openForm();
    click(Modify);
    type(box(0), u"9"_s);
    // Typing 9 into the code box between the two Modify clicks gives milk its new code.
    click(Modify);
    ASSERT_EQ(messages.count(), 0);

    QWidget* chartForm = open(u"進出貨分析"_s);
    auto* products = child<QComboBox>(chartForm, u"DataCombo1"_s);
    const int milk = products->findText(u"milk"_s);
    products->setCurrentIndex(milk);
    // As in GoodsChartTest, setCurrentIndex alone raises no activated, so the signal is sent by
    // hand to draw milk.
    emit products->activated(milk);
    auto* chart = child<CellChart>(chartForm, u"MSChart1"_s);
    QStringList days;
    for (int day = 1; day <= 6; ++day)
        days << u"%1/%2"_s.arg(chart->data(day, 1)).arg(chart->data(day, 2));
    // Days 1 to 6 read as received/shipped. Milk's 3rd and 5th are found under code 9.
    EXPECT_EQ(days.join(u' '), u"0/0 0/0 24/20 0/0 10/5 0/0"_s);

    QWidget* listForm = open(u"進出貨一灠"_s);
    QTest::mouseClick(child<QPushButton>(listForm, u"全灠"_s), Qt::LeftButton);
    // The full movement list shows tea's single row under 2 and both of milk's rows under 9.
    EXPECT_EQ(column(child<DataGrid>(listForm, u"DataGrid1"_s), u"code"_s), (QStringList{u"2"_s, u"9"_s, u"9"_s}));
    EXPECT_EQ(messages.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, ProductsOnEachDatabase, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& info) { return backendName(info.param); });

// Today is 2026/12/8. Ash takes 2 milk a day (type M), Birch 1 milk and 1 tea (type Mix); the login
// wrote 12/8 to 12/10, and 12/7 is what happened. The round gave Birch an extra tea on 12/9.
class ProductsInTheWrittenDays : public ProductsOnEachDatabase {
protected:
    void SetUp() override
    {
        ProductsOnEachDatabase::SetUp();
        if (IsSkipped())
            return;
        // Milk costs 36.5 and tea 20. These are the prices the delivery rows bill: Ash's 2 milk a
        // day come to 2 × 36.5 = 73.
        addProduct(1, u"milk"_s, 36.5);
        addProduct(2, u"tea"_s, 20);
        db->exec(u"INSERT INTO complete (code, names, o_c) VALUES (1, 'milk', 1.5), (2, 'tea', 1)"_s);
        // Every December day gets a 'daily' subscribe_type row, so each order of type daily
        // delivers on each day.
        for (QDate day(2026, 12, 1); day.month() == 12; day = day.addDays(1))
            db->exec(u"INSERT INTO subscribe_type (subscribe_type, date_d) VALUES ('daily', ?)"_s, {day});
        // Type M sends milk. Type Mix sends milk and tea, which is why a delete must name both M
        // and Mix for milk.
        db->exec(u"INSERT INTO send_type (serial, send_type, names) VALUES (1, 'M', 'milk'), (2, 'Mix', 'milk'),"
                 " (3, 'Mix', 'tea')"_s);
        for (const auto& [code, amount, type] : {std::tuple(1, 2, u"M"_s), std::tuple(2, 1, u"Mix"_s)}) {
            db->exec(u"INSERT INTO customer_data (c_code, name, milk_area) VALUES (?, ?, 1)"_s,
                     {code, code == 1 ? u"Ash"_s : u"Birch"_s});
            db->exec(u"INSERT INTO order_data (c_code, start_date, amount, subscribe_type, send_type)"
                     " VALUES (?, '2026-12-01', ?, 'daily', ?)"_s,
                     {code, amount, type});
        }
        // The expectations show rows from 12/8 to 12/10 for each product of each customer's type,
        // with expense equal to bottles times price.
        DayRows::writeComingDays(*db, clock.today());
        // Birch's extra tea on 12/9 is 1 ordered plus 1 added, billed 2 × 20 = 40.
        db->exec(u"UPDATE order_date SET add_num = 1, expense = 40 WHERE c_code = 2 AND names = 'tea' AND date_d = '2026-12-09'"_s);
        // These 12/7 rows are dated before today, so no rename or delete from today on may touch
        // them.
        db->exec(u"INSERT INTO order_date (c_code, date_d, names, subscribe_num, expense, milk_area) VALUES"
                 " (1, '2026-12-07', 'milk', 2, 73, 1), (2, '2026-12-07', 'tea', 1, 20, 1)"_s);
    }

    // Rows as one text, so that a failure shows them.
    static std::string joined(const QStringList& rows) { return rows.join(u"; "_s).toStdString(); }
    // Every delivery row as "customer day product bottles money", by customer, day and product.
    std::string days()
    {
        QStringList found;
        // Bottles are the ordered plus the added ones. Dates are printed M/d, and the rows are
        // ordered by customer, day and product.
        for (QSqlQuery query = db->exec(u"SELECT c_code, date_d, names, subscribe_num + add_num, expense FROM order_date"
                                        " ORDER BY c_code, date_d, names"_s);
             query.next();)
            found << u"%1 %2 %3 %4 %5"_s.arg(query.value(0).toString(),
                                             TextRules::storedDate(query.value(1)).toString(u"M/d"_s),
                                             query.value(2).toString(), query.value(3).toString(),
                                             query.value(4).toString());
        return joined(found);
    }
    // The rows from today on that no product names or that bill nothing though they deliver.
    int unpricedRows()
    {
        // The rows are counted from today on. A row counts if it bills 0 while it delivers, or if
        // its name matches no product. A rename or a delete must leave none.
        return db->scalar(u"SELECT count(*) FROM order_date WHERE date_d >= ? AND (expense = 0 AND subscribe_num + add_num > 0"
                          " OR names NOT IN (SELECT names FROM products_data))"_s,
                          {clock.today()})
            .toInt();
    }
    void rename(const QString& name, const QString& price)
    {
        // The first Modify opens the record, and the second saves the typed name and price.
        click(Modify);
        type(box(1), name);
        type(box(3), price);
        click(Modify);
    }
};

// Renamed and repriced, milk is fresh milk at 40 in both types and on every day from today on; 12/7
// keeps milk at 73. The next logins (today and tomorrow) price every row they write or keep.
TEST_P(ProductsInTheWrittenDays, ARenamedProductTakesItsTypesAndDaysFromTodayOnWithItsNewPrice)
{
    openForm();
    // Ash's rows become 2 × 40 = 80 and Birch's fresh milk becomes 40. The 12/7 milk at 73 and all
    // tea rows, the 12/9 extra included, stay as they were.
    rename(u"fresh milk"_s, u"40"_s);
    ASSERT_EQ(messages.count(), 0);
    const std::string renamed = joined({
        u"1 12/7 milk 2 73"_s,        u"1 12/8 fresh milk 2 80"_s, u"1 12/9 fresh milk 2 80"_s,
        u"1 12/10 fresh milk 2 80"_s, u"2 12/7 tea 1 20"_s,        u"2 12/8 fresh milk 1 40"_s,
        u"2 12/8 tea 1 20"_s,         u"2 12/9 fresh milk 1 40"_s, u"2 12/9 tea 2 40"_s,
        u"2 12/10 fresh milk 1 40"_s, u"2 12/10 tea 1 20"_s,
    });
    EXPECT_EQ(days(), renamed);
    EXPECT_EQ(rows(u"SELECT send_type, names FROM send_type ORDER BY serial"_s), u"M|fresh milk;Mix|fresh milk;Mix|tea"_s);
    // The rates go on under the new name; the old name keeps its row for the days that carry it.
    EXPECT_EQ(rows(u"SELECT code, names, o_c FROM complete ORDER BY id"_s), u"1|milk|1.5;2|tea|1;1|fresh milk|1.5"_s);

    // A login on the same day leaves the rows as the rename left them, without duplicates.
    DayRows::writeComingDays(*db, clock.today());
    EXPECT_EQ(days(), renamed);
    // A login a day later adds 12/11 for each product of each type, priced at the new 40 or at
    // tea's 20.
    DayRows::writeComingDays(*db, clock.today().addDays(1));
    EXPECT_EQ(days(), joined({
                          u"1 12/7 milk 2 73"_s,        u"1 12/8 fresh milk 2 80"_s,  u"1 12/9 fresh milk 2 80"_s,
                          u"1 12/10 fresh milk 2 80"_s, u"1 12/11 fresh milk 2 80"_s, u"2 12/7 tea 1 20"_s,
                          u"2 12/8 fresh milk 1 40"_s,  u"2 12/8 tea 1 20"_s,         u"2 12/9 fresh milk 1 40"_s,
                          u"2 12/9 tea 2 40"_s,         u"2 12/10 fresh milk 1 40"_s, u"2 12/10 tea 1 20"_s,
                          u"2 12/11 fresh milk 1 40"_s, u"2 12/11 tea 1 20"_s,
                      }));
    EXPECT_EQ(unpricedRows(), 0);
}

// A name another product has is refused, and a product a delivery type sends cannot go: the box says
// why, before the delete's question, naming the type, and nothing changes. Out of its type, tea goes
// with its rows from today on, the extra one of 12/9 too; 12/7 stays.
TEST_P(ProductsInTheWrittenDays, ARenameOntoAnotherProductOrADeleteWhileATypeSendsItIsRefused)
{
    const std::string before = days();
    openForm();
    // Milk renamed to tea is refused, with the conflict in the detail. Cancel then leaves both
    // names unchanged.
    rename(u"tea"_s, u"36.5"_s);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(lastBox(), u"input Err.!!!|16|Err."_s);
    EXPECT_EQ(messages.last().detail, u"Another product is already named tea."_s);
    click(Cancel);
    EXPECT_EQ(rows(u"SELECT names FROM products_data ORDER BY code"_s), u"milk;tea"_s);

    click(Last);
    // Tea is the last record. Mix still sends it, so the refusal box appears and no delete
    // question follows.
    click(Delete);
    ASSERT_EQ(messages.count(), 2) << "no question";
    EXPECT_EQ(lastBox(),
              u"tea is still sent by the delivery types Mix. Take it out of each with \"take out\" in 設定送法 first.|48|still in a delivery type"_s);
    EXPECT_EQ(rows(u"SELECT names FROM products_data ORDER BY code"_s), u"milk;tea"_s);
    click(First);
    click(Delete);
    // Milk is refused the same way and lists both of its types, separated by a comma.
    EXPECT_EQ(messages.last().text, u"milk is still sent by the delivery types M, Mix. Take it out of each with \"take out\" in 設定送法 first."_s);
    click(Last);
    EXPECT_EQ(days(), before);

    db->exec(u"DELETE FROM send_type WHERE names = 'tea'"_s);
    // Deleting tea's send_type row and letting the Mix days follow takes tea out of its only type.
    // The delete then asks, and the scripted Yes confirms it.
    DayRows::followDeliveryType(*db, u"Mix"_s, {}, {u"tea"_s}, clock.today());
    messages.answer(MessageService::Yes);
    click(Delete);
    EXPECT_EQ(messages.count(), 4) << "the question only";
    EXPECT_EQ(lastBox(), u"delete the data???|4|del"_s);
    EXPECT_EQ(rows(u"SELECT names FROM products_data"_s), u"milk"_s);
    const std::string withoutTea = joined({
        u"1 12/7 milk 2 73"_s,  u"1 12/8 milk 2 73"_s,  u"1 12/9 milk 2 73"_s, u"1 12/10 milk 2 73"_s,
        u"2 12/7 tea 1 20"_s,   u"2 12/8 milk 1 36.5"_s, u"2 12/9 milk 1 36.5"_s, u"2 12/10 milk 1 36.5"_s,
    });
    // No tea is left from 12/8 on, the 12/9 extra included, while the 12/7 tea stays. Birch keeps
    // the milk that Mix still sends at 36.5.
    EXPECT_EQ(days(), withoutTea);
    DayRows::writeComingDays(*db, clock.today());
    EXPECT_EQ(days(), withoutTea);
    EXPECT_EQ(unpricedRows(), 0);
}

// Each test of ProductsInTheWrittenDays runs once per backend.
INSTANTIATE_TEST_SUITE_P(Backends, ProductsInTheWrittenDays, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& info) { return backendName(info.param); });

// Movements and rates outlive a deleted product: its code is never given again, and its name, which its
// rates still carry, is not taken by a new product.
TEST_F(ProductsTest, CodesPassOverOtherTablesAndADeletedNameKeepsItsOneCommissionRow)
{
    addProduct(1, u"鮮乳"_s);
    addProduct(2, u"豆漿"_s);
    addProduct(3, u"果汁"_s);
    db->exec(u"INSERT INTO complete (code, names, o_c) VALUES (3, '果汁', 1.5)"_s);
    db->exec(u"INSERT INTO pass_goods (serial, code) VALUES (1, 7)"_s);
    openForm();
    click(Add);
    // The proposed code is 8, one past the 7 that pass_goods holds, not one past the products' 3.
    EXPECT_EQ(box(0)->text(), u"8"_s);
    click(Cancel);

    click(Last);
    messages.answer(MessageService::No);
    // The No answer leaves all three products, and only the question box is shown.
    click(Delete);
    EXPECT_EQ(lastBox(), u"delete the data???|4|del"_s);
    EXPECT_EQ(rows(u"SELECT code FROM products_data ORDER BY code"_s), u"1;2;3"_s);
    messages.answer(MessageService::Yes);
    click(Delete);
    EXPECT_EQ(rows(u"SELECT code FROM products_data ORDER BY code"_s), u"1;2"_s);
    EXPECT_EQ(box(1)->text(), u"豆漿"_s);
    // After the delete, the record moves to 豆漿 and the grid lists codes 1 and 2 with its current
    // line on 2.
    EXPECT_EQ(counter(), u"-1"_s);
    EXPECT_EQ(column(grid, u"code"_s), (QStringList{u"1"_s, u"2"_s}));
    EXPECT_EQ(gridCode(), u"2"_s);

    click(Add);
    // The deleted code 3 is not offered, and 8 stays the next code.
    EXPECT_EQ(box(0)->text(), u"8"_s);
    type(box(1), u"果汁"_s);
    click(Add);
    EXPECT_EQ(lastBox(), u"input Err.!!!|16|Err."_s);
    // complete still holds 果汁 under code 3, so a new product may not take that name.
    EXPECT_EQ(messages.last().detail, u"The commission rates of a deleted product still carry the name 果汁."_s);
    EXPECT_EQ(caption(Add), u"sure_add"_s);
    EXPECT_EQ(rows(u"SELECT code FROM products_data ORDER BY code"_s), u"1;2"_s);
    type(box(1), u"果汁二號"_s);
    click(Add);
    EXPECT_EQ(caption(Add), u"add"_s);
    // The deleted product's commission row stays as it was. The new product gets its own row with
    // o_c 0.
    EXPECT_EQ(rows(u"SELECT code, names, o_c FROM complete ORDER BY id"_s), u"3|果汁|1.5;8|果汁二號|0"_s);
    EXPECT_EQ(counter(), u"0"_s);
}

// Each number box refuses what its column cannot hold, with the form's message and a detail line naming
// the range, and writes nothing; what it can hold is saved as typed.
TEST_F(ProductsTest, NumberBoxesRefuseWhatTheirColumnsCannotHold)
{
    addProduct(1, u"鮮乳"_s, 10, 5);
    openForm();
    // These three texts are the range tails that the detail lines below end with.
    const QString figures = u"from -99999999999.9999 to 99999999999.9999."_s;
    const QString wholes = u"from -922337203685477 to 922337203685477."_s;
    const QString counts = u"must be a whole number from 0 to 922337203685477."_s;
    const QString fraction = u"2.5"_s, e15 = u"1000000000000000"_s, e20 = u"100000000000000000000"_s,
                  e400 = u"1e400"_s, negative = u"-3"_s;
    struct Case {
        int box;
        QString column, typed, detail; // no detail: saved
    };
    // The price box takes fractions and negatives. The amount box takes negatives but no
    // fractions. The store and much boxes take neither.
    const QList<Case> cases = {
        {0, u"code"_s, fraction, u"code must be a whole number from -2147483648 to 2147483647."_s},
        {0, u"code"_s, e15, u"code must be a whole number from -2147483648 to 2147483647."_s},
        {3, u"price"_s, fraction, {}},
        {3, u"price"_s, negative, {}},
        {4, u"amount"_s, negative, {}},
        {4, u"amount"_s, fraction, u"amount must be a whole number "_s + wholes},
        {5, u"store"_s, fraction, u"store "_s + counts},
        {5, u"store"_s, negative, u"store "_s + counts},
        {7, u"much"_s, fraction, u"much "_s + counts},
        {7, u"much"_s, negative, u"much "_s + counts},
    };
    QList<Case> beyond;
    for (const auto& [index, column] : QList<std::pair<int, QString>>{
             {3, u"price"_s}, {9, u"preferen"_s}, {4, u"amount"_s}, {5, u"store"_s}, {7, u"much"_s}}) {
        const QString detail = index == 4 ? u"amount must be a whole number "_s + wholes
            : index == 5 || index == 7    ? column + u' ' + counts
                                          : column + u" must be a number "_s + figures;
        // 1e15 already exceeds both 922337203685477 and 99999999999.9999, so all three values are
        // refused in each of these boxes.
        for (const QString& typed : {e15, e20, e400})
            beyond.push_back({index, column, typed, detail});
    }
    for (const Case& c : cases + beyond) {
        SCOPED_TRACE((c.column + u' ' + c.typed).toStdString());
        const QString before = rows(u"SELECT %1 FROM products_data"_s.arg(c.column));
        click(Modify);
        type(box(c.box), c.typed);
        click(Modify);
        if (c.detail.isEmpty()) {
            EXPECT_EQ(messages.count(), 0);
            // The comparison is made as doubles, so the way the backend prints a stored 2.5 or -3
            // does not matter.
            EXPECT_EQ(rows(u"SELECT %1 FROM products_data"_s.arg(c.column)).toDouble(), c.typed.toDouble());
            continue;
        }
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(lastBox(), u"input Err.!!!|16|Err."_s);
        EXPECT_EQ(messages.last().detail, c.detail);
        EXPECT_EQ(rows(u"SELECT %1 FROM products_data"_s.arg(c.column)), before);
        // Cancel leaves the refused edit, and clearing the messages lets the next case count from
        // zero.
        click(Cancel);
        messages.clear();
    }
}

TEST_F(ProductsTest, ModifyOpensTheCodeAndLeavesTheGridAndTheOldNamesCommissionRowForItsDays)
{
    addProduct(1, u"鮮乳"_s);
    addProduct(2, u"豆漿"_s);
    db->exec(u"INSERT INTO complete (code, names) VALUES (1, '鮮乳')"_s);
    openForm();
    click(Modify);
    // Modify makes the code box writable, unlike Add, and turns the grid off while editing.
    EXPECT_FALSE(box(0)->isReadOnly());
    EXPECT_FALSE(child<QLineEdit>(form, u"Text2"_s)->isReadOnly());
    EXPECT_FALSE(grid->isEnabled());

    type(box(0), u"2"_s);
    // Code 2 belongs to the other product, so the change is refused and the caption stays
    // sure_modify.
    click(Modify);
    EXPECT_EQ(lastBox(), u"input Err.!!!|16|Err."_s);
    EXPECT_EQ(caption(Modify), u"sure_modify"_s);
    type(box(0), u"20"_s);
    type(box(3), u"12x"_s);
    click(Modify);
    // 12x is not a number. This second refusal keeps sure_modify and leaves both codes as they
    // were.
    EXPECT_EQ(messages.count(), 2);
    EXPECT_EQ(caption(Modify), u"sure_modify"_s);
    EXPECT_EQ(rows(u"SELECT code FROM products_data ORDER BY code"_s), u"1;2"_s);

    type(box(3), u"12"_s);
    type(box(1), u"鮮乳二代"_s);
    click(Modify);
    EXPECT_EQ(messages.count(), 2);
    EXPECT_EQ(caption(Modify), u"modify"_s);
    EXPECT_EQ(rows(u"SELECT code, names, price FROM products_data ORDER BY code"_s), u"2|豆漿|10;20|鮮乳二代|12"_s);
    // The old commission row moves to code 20 under its old name, and a second row carries the new
    // name with the same rates.
    EXPECT_EQ(rows(u"SELECT code, names FROM complete ORDER BY id"_s), u"20|鮮乳;20|鮮乳二代"_s)
        << "the rates go along with the code, and the new name has the rates of the old";
    // The grid is not reloaded by the save, so it still shows 鮮乳.
    EXPECT_EQ(column(grid, u"names"_s), (QStringList{u"鮮乳"_s, u"豆漿"_s}));

    // The grid still has the product under its old code: the record has none such.
    click(First);
    // The record is on code 20, which the stale grid does not hold, so the grid has no current
    // line.
    EXPECT_EQ(gridCode(), QString());
    pickGridRow(0);
    // Picking the grid's row for code 1 finds no such record. It shows the search box, and the
    // record stays on 20.
    EXPECT_EQ(lastBox(), u"no'1'data!!|0|search"_s);
    EXPECT_EQ(box(0)->text(), u"20"_s);

    click(Update);
    // Update reloads the grid from the table in code order, 2 then 20.
    EXPECT_EQ(column(grid, u"code"_s), (QStringList{u"2"_s, u"20"_s}));
    EXPECT_EQ(gridCode(), u"2"_s);
    pickGridRow(1);
    EXPECT_EQ(box(1)->text(), u"鮮乳二代"_s);
    EXPECT_EQ(messages.count(), 3);
}

TEST_F(ProductsTest, SearchMovesRecordAndGridTogetherAndSortsOrderOnlyTheGrid)
{
    addProduct(1, u"鮮乳"_s, 50, 8);
    addProduct(2, u"O'Hara"_s, 30, 9);
    addProduct(3, u"果汁"_s, 40, 7);
    openForm();

    // Trailing spaces in the name are ignored, and the record and the grid move together.
    search(u"Option2"_s, u"果汁  "_s);
    EXPECT_EQ(box(0)->text(), u"3"_s);
    EXPECT_EQ(gridCode(), u"3"_s);
    // A name with an apostrophe is found like any other.
    search(u"Option2"_s, u"O'Hara"_s);
    EXPECT_EQ(box(0)->text(), u"2"_s);
    EXPECT_EQ(messages.count(), 0);

    // The code search reads the leading digits: 12abc looks for 12, and abc for 0. Each search
    // shows a box naming the number.
    search(u"Option1"_s, u"12abc"_s);
    EXPECT_EQ(lastBox(), u"no'12'data!!|0|search"_s);
    search(u"Option1"_s, u"abc"_s);
    EXPECT_EQ(lastBox(), u"no'0'data!!|0|search"_s);
    // Names match only whole, so 果 finds nothing, and the record and the grid stay on 2.
    search(u"Option2"_s, u"果"_s);
    EXPECT_EQ(lastBox(), u"no'果'data!!|0|search"_s);
    EXPECT_EQ(box(0)->text(), u"2"_s);
    EXPECT_EQ(gridCode(), u"2"_s);
    // An empty code search shows no box, so the count stays at 3.
    search(u"Option1"_s, QString());
    EXPECT_EQ(messages.count(), 3);

    clickButton(u"單價排序"_s);
    // Sorted by price, the order is 30, 40, 50: codes 2, 3, 1.
    EXPECT_EQ(column(grid, u"code"_s), (QStringList{u"2"_s, u"3"_s, u"1"_s}));
    click(Next);
    // Next steps the record from 2 to 3 and the grid's current line follows it.
    EXPECT_EQ(box(0)->text(), u"3"_s) << "the record keeps the table's order";
    EXPECT_EQ(gridCode(), u"3"_s);
    clickButton(u"數量排序"_s);
    // Sorted by amount, the order is 7, 8, 9: codes 3, 1, 2.
    EXPECT_EQ(column(grid, u"code"_s), (QStringList{u"3"_s, u"1"_s, u"2"_s}));
    clickButton(u"名稱排序"_s);
    EXPECT_EQ(column(grid, u"names"_s), (QStringList{u"O'Hara"_s, u"果汁"_s, u"鮮乳"_s}));
    pickGridRow(2);
    // Picking the third row of the name order, 鮮乳, moves the record to code 1.
    EXPECT_EQ(box(0)->text(), u"1"_s);
    click(Update);
    // Update leaves the sorts behind and reloads in code order.
    EXPECT_EQ(column(grid, u"code"_s), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    EXPECT_EQ(messages.count(), 3);
}

// 產品全灠 reads the table once: hidden by its exit and shown again from the VIEW menu it keeps its
// rows and their order; closed, it reads them afresh.
TEST_F(ProductsTest, FullListHidesOnExitAndReadsAgainOnlyAfterItsClose)
{
    addProduct(1, u"鮮乳"_s, 50);
    addProduct(2, u"豆漿"_s, 30);
    QWidget* list = open(u"產品全灠"_s);
    auto* frame = qobject_cast<MainFrame*>(app->forms.instance(u"MDIForm1"_s));
    ASSERT_NE(frame, nullptr);
    QAction* viewItem = frame->findChild<QAction*>(u"產品全灠"_s);
    ASSERT_TRUE(viewItem->isEnabled());
    auto* listGrid = child<DataGrid>(list, u"DataGrid1"_s);
    EXPECT_EQ(list->windowTitle(), u"products overview"_s);

    QTest::mouseClick(child<QPushButton>(list, u"單價排序"_s), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(list, u"列印"_s), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(list, u"離開"_s), Qt::LeftButton);
    EXPECT_FALSE(list->isVisible());
    // This product is added while the list is hidden, and it must not show when the list comes
    // back.
    addProduct(3, u"果汁"_s, 10);

    viewItem->trigger();
    EXPECT_EQ(app->forms.instance(u"產品全灠"_s), list);
    EXPECT_TRUE(list->isVisible());
    // The same widget returns, still in price order 2, 1 and without code 3.
    EXPECT_EQ(column(listGrid, u"code"_s), (QStringList{u"2"_s, u"1"_s}));

    qobject_cast<QMdiSubWindow*>(list->parentWidget())->close();
    // Closing the MDI sub-window and running deferred deletes removes the instance. The menu's
    // next trigger builds a new list that reads 1, 2, 3.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(app->forms.instance(u"產品全灠"_s), nullptr);
    viewItem->trigger();
    list = app->forms.instance(u"產品全灠"_s);
    EXPECT_EQ(column(child<DataGrid>(list, u"DataGrid1"_s), u"code"_s), (QStringList{u"1"_s, u"2"_s, u"3"_s}));

    QWidget* brief = open(u"產品一灠"_s);
    // 產品一灠 opens as a top-level window, and it lists names in code order.
    EXPECT_TRUE(brief->isWindow());
    EXPECT_EQ(brief->windowTitle(), u"products overview"_s);
    EXPECT_EQ(column(child<DataGrid>(brief, u"DataGrid1"_s), u"names"_s), (QStringList{u"鮮乳"_s, u"豆漿"_s, u"果汁"_s}));
    EXPECT_EQ(messages.count(), 0);
}

} // namespace
