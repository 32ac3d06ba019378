/*
 * Runs on SQLite and on PostgreSQL: it seeds order_date rows, opens the form 訂法全灠 and drives its
 * date picker, radio buttons, grid and two day-wide buttons, then counts the suspend flag with
 * direct SQL. Each box the form raises is answered by a value set with messages.answer before the
 * click that raises it, and messages keeps each box's text, detail, flags and title for the
 * checks. Further tests pair the form with DayRows::write, including a writer on its own thread
 * and connection, page through thousands of rows by keyboard, and show that a refused update
 * leaves the day as it was.
 */
#include "FormTest.h"

#include "data/DataSource.h"
#include "data/Database.h"
#include "data/DayRows.h"
#include "widgets/FetchingGrid.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTest>
#include <chrono>
#include <latch>
#include <thread>
#include <utility>

using namespace Qt::StringLiterals;

// Delivery rows of 2026/11/30 for three customers (one refunded), and of two days of December.
class DeliveryDaysTest : public FormTest, public ::testing::WithParamInterface<Backend> {
protected:
    // The backend comes from the test parameter in the constructor, so it is already set when
    // FormTest::SetUp runs.
    DeliveryDaysTest() { backend = GetParam(); }

    void SetUp() override
    {
        FormTest::SetUp();
        // When the base setup skipped the test, nothing is seeded and no form is opened.
        if (IsSkipped())
            return;
        const QDate lastOfNovember(2026, 11, 30);
        // Customer 2's rows both have refund 1, and no row sets suspend here.
        db->exec(u"insert into order_date (c_code, date_d, names, refund) values "
                 "(1, ?, 'milk', 0), (2, ?, 'tea', 1), (3, ?, 'milk', 0), (1, ?, 'milk', 0), (2, ?, 'milk', 1)"_s,
                 {lastOfNovember, lastOfNovember, lastOfNovember, QDate(2026, 12, 1), QDate(2026, 12, 8)});
        form = open(u"訂法全灠"_s);
        // The grid is found once here and kept for every check of the tests.
        grid = child<FetchingGrid>(form, u"DataGrid1"_s);
    }

    // Only rows of the given day with suspend 1 are counted, so rows of other days never add to
    // the result.
    int suspended(const QDate& day)
    {
        return db->scalar(u"select count(*) from order_date where date_d = ? and suspend = 1"_s, {day}).toInt();
    }
    void pick(const QDate& day) { child<QDateEdit>(form, u"DTPicker1"_s)->setDate(day); }
    void click(const QString& name) { QTest::mouseClick(child<QPushButton>(form, name), Qt::LeftButton); }
    // rowsRead counts the rows the grid has read so far. With paging this can be fewer than the
    // rows the query matches.
    int gridRows() { return grid->rowsRead(); }

    QWidget* form = nullptr;
    FetchingGrid* grid = nullptr;
};

TEST_P(DeliveryDaysTest, SuspendAndResumeEveryRowOfTheDayWhateverTheGridShows)
{
    // The form opens with Option2 checked and only December's two rows shown, the 12/1 row
    // current. Text1 reads False here and True at the later check, so it follows the current row's
    // suspend.
    EXPECT_EQ(child<QLabel>(form, u"Label1"_s)->text(), u"order_view"_s);
    EXPECT_TRUE(child<QRadioButton>(form, u"Option2"_s)->isChecked());
    EXPECT_EQ(gridRows(), 2) << "December's rows";
    EXPECT_EQ(child<QLineEdit>(form, u"Text2"_s)->text(), u"2026/12/1"_s);
    EXPECT_EQ(child<QLineEdit>(form, u"Text1"_s)->text(), u"False"_s);

    pick(QDate(2026, 11, 30));
    // Answered 7, the suspend is turned down and no row of 11/30 changes, as the count of 0 shows.
    messages.answer(7);
    click(u"所有客戶暫停"_s);
    EXPECT_EQ(messages.last().text, u"sure2026/11/30customer suspend!!"_s);
    EXPECT_EQ(messages.last().flags, 52);
    EXPECT_EQ(messages.last().title, u"整理"_s);
    EXPECT_EQ(suspended(QDate(2026, 11, 30)), 0);

    // Answered 6, all three rows of 11/30 are suspended, including customer 2's refunded one.
    messages.answer(6);
    click(u"所有客戶暫停"_s);
    EXPECT_EQ(suspended(QDate(2026, 11, 30)), 3) << "every customer's row, the refunded one too";
    // The whole table also counts 3, so the rows of 12/1 and 12/8 stay as they were.
    EXPECT_EQ(db->scalar(u"select count(*) from order_date where suspend = 1"_s).toInt(), 3);

    messages.answer(6);
    click(u"所有客戶取消暫停"_s);
    EXPECT_EQ(messages.last().title, u"refresh"_s);
    EXPECT_EQ(suspended(QDate(2026, 11, 30)), 0);

    pick(QDate(2026, 12, 8));
    messages.answer(6);
    click(u"所有客戶暫停"_s);
    // Row 1 of the December view is the 12/8 row. Text1 shows True on it only if the grid read its
    // rows again after the suspend.
    grid->setCurrentIndex(grid->model()->index(1, 0));
    EXPECT_EQ(child<QLineEdit>(form, u"Text1"_s)->text(), u"True"_s) << "the grid reads its rows again";
    child<QRadioButton>(form, u"Option1"_s)->setChecked(true);
    // Option1 lists all five rows of the table.
    EXPECT_EQ(gridRows(), 5);
    // Four boxes in all: the refused and the accepted suspend of 11/30, the resume, and the
    // suspend of 12/8.
    EXPECT_EQ(messages.count(), 4);
}

TEST_P(DeliveryDaysTest, ADayWithoutRowsSaysSoUnlessRowsMayStillBeWrittenOntoIt)
{
    pick(QDate(2026, 10, 1));
    messages.answer(6);
    // 10/1 has no rows, so a second box follows the confirm, which is why the count is 2.
    click(u"所有客戶取消暫停"_s);
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.last().text, u"no data!!!"_s);
    EXPECT_EQ(messages.last().detail, u"No delivery row falls on 2026/10/1."_s);
    EXPECT_EQ(messages.last().flags, 48);
    EXPECT_EQ(messages.last().title, u"refresh"_s);

    // A coming day is suspended before its rows are written: they will be written suspended.
    pick(QDate(2026, 12, 10));
    messages.answer(6);
    // Only the confirm appears, taking the count to 3. The day is kept in suspended_day because no
    // order_date row exists for it.
    click(u"所有客戶暫停"_s);
    EXPECT_EQ(messages.count(), 3);
    EXPECT_EQ(db->scalar(u"select date_d from suspended_day"_s).toDate(), QDate(2026, 12, 10));
}

TEST_P(DeliveryDaysTest, TheDayRowWriterRunningAgainKeepsTheSuspend)
{
    const QDate day(2026, 12, 9);
    // One customer, code 4, has a daily plain order of one milk from 12/1, so the writer has
    // exactly one row to make for 12/9.
    db->exec(u"insert into products_data (code, names, price) values (1, 'milk', 30)"_s);
    db->exec(u"insert into subscribe_type (subscribe_type, date_d) values ('daily', ?)"_s, {day});
    db->exec(u"insert into send_type (serial, send_type, names) values (1, 'plain', 'milk')"_s);
    db->exec(u"insert into customer_data (c_code, name, milk_area) values (4, 'Dane', 2)"_s);
    db->exec(u"insert into order_data (c_code, start_date, amount, subscribe_type, send_type) "
             "values (4, ?, 1, 'daily', 'plain')"_s,
             {QDate(2026, 12, 1)});
    // The first run writes that single row, which the form's suspend then marks.
    ASSERT_EQ(DayRows::write(*db, day, day, day), 1);
    pick(day);
    messages.answer(6);
    click(u"所有客戶暫停"_s);
    // Running the writer again adds no row, so the row keeps the suspend the form set.
    EXPECT_EQ(DayRows::write(*db, day, day, day), 0);
    EXPECT_EQ(suspended(day), 1);
}

// The suspend waits for a run writing the day's rows, so every row that run writes is suspended.
TEST_P(DeliveryDaysTest, ASuspendDuringADayRowRunSuspendsEveryRowOfTheDay)
{
    const QDate day(2026, 12, 9);
    db->exec(u"insert into products_data (code, names, price) values (1, 'milk', 30)"_s);
    db->exec(u"insert into subscribe_type (subscribe_type, date_d) values ('daily', ?)"_s, {day});
    db->exec(u"insert into send_type (serial, send_type, names) values (1, 'plain', 'milk')"_s);
    // Forty customers, codes 10 to 49, each have a daily order starting on the day itself, so the
    // run writes 40 rows.
    for (int customer = 10; customer < 50; ++customer) {
        db->exec(u"insert into customer_data (c_code, name, milk_area) values (?, 'Dane', 2)"_s, {customer});
        db->exec(u"insert into order_data (c_code, start_date, amount, subscribe_type, send_type) "
                 "values (?, ?, 1, 'daily', 'plain')"_s,
                 {customer, day});
    }
    // The run holds its transaction open a while after it has begun the day.
    std::latch running(1);
    // The thread opens its own connection from a copied location, so it shares no connection with
    // the form's db.
    std::thread run([&, location = db->location()] {
        auto writer = Database::open(location);
        Transaction transaction(*writer);
        DayRows::write(*writer, day, day, day);
        // The latch is released after the rows are written but before the commit, so the click
        // below lands while the transaction stays open for about 300 ms.
        running.count_down();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        transaction.commit();
    });
    // Waiting here makes sure the run has begun the day before the form acts on it.
    running.wait();
    pick(day);
    messages.answer(6);
    click(u"所有客戶暫停"_s);
    // Joining before the checks means the commit has finished when the counts are read.
    run.join();
    // A single box is the confirm alone: the form did not call the day empty, although the rows
    // were not yet committed when it was clicked.
    EXPECT_EQ(messages.count(), 1) << messages.last().text.toStdString();
    EXPECT_EQ(suspended(day), 40);
}

// Tab leaves the grid for the next control and Shift+Tab comes back. Ctrl+End reaches the last of
// thousands of rows reading only its page, in the column the clerk was in; Page Up from there reads the
// rows above, each once, up to the first; Ctrl+Home goes back to the first.
TEST_P(DeliveryDaysTest, TheKeyboardLeavesTheGridAndReachesItsEnds)
{
    // The recursive query makes customers 100 to 3099, 3000 rows on 12/20. With the fixture's five
    // rows, that is 3005.
    db->exec(u"with recursive customer (c_code) as (select 100 union all select c_code + 1 from customer where c_code < 3099)"
             " insert into order_date (c_code, date_d, names) select c_code, ?, 'milk' from customer"_s,
             {QDate(2026, 12, 20)});
    child<QRadioButton>(form, u"Option1"_s)->setChecked(true);
    activate(form);
    grid->setFocus();
    // The grid reads pages of 256 rows, so only the first page is held before any key is pressed.
    ASSERT_EQ(gridRows(), 256);
    const int column = 2;
    grid->setCurrentIndex(grid->model()->index(0, column));

    // Ctrl+End reads only the last page. The current row becomes the last of the 256 rows held,
    // customer 3099, and the column stays at 2.
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid->pagesRead(), 2) << "the first page and the last";
    EXPECT_EQ(gridRows(), 256);
    EXPECT_EQ(grid->currentIndex().row(), 255);
    EXPECT_EQ(grid->currentIndex().column(), column);
    EXPECT_EQ(grid->currentValue(u"c_code"_s).toInt(), 3099);
    EXPECT_EQ(child<QLineEdit>(form, u"Text2"_s)->text(), u"2026/12/20"_s);

    // Page Up is pressed until row 0 has a vertical header. The limit of 1000 presses stops a grid
    // that never gets there from looping forever.
    for (int press = 0; press < 1000 && grid->model()->headerData(0, Qt::Vertical).isNull(); ++press)
        QTest::keyClick(grid, Qt::Key_PageUp);
    QList<qint64> shown, expected;
    // Each value is the code times 100000 plus its position, so one list comparison checks both
    // order and duplicates. For example, customer 100 at row 5 gives 10000005.
    for (int row = 0; row < gridRows(); ++row)
        shown << grid->model()->data(grid->model()->index(row, 0)).toLongLong() * 100000 + row;
    for (QSqlQuery all = db->exec(u"select c_code from order_date order by c_code, date_d, id"_s); all.next();)
        expected << all.value(0).toLongLong() * 100000 + expected.size();
    EXPECT_EQ(shown, expected) << "every row once, in order";
    // Integer division gives 3005 / 256 = 11, so 13 pages are expected in all.
    EXPECT_EQ(grid->pagesRead(), 2 + 3005 / 256);
    EXPECT_EQ(grid->currentIndex().column(), column);

    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    // Ctrl+Home returns to row 0, customer 1 on 11/30, in the same column.
    QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_EQ(grid->currentIndex().column(), column);
    EXPECT_EQ(child<QLineEdit>(form, u"Text2"_s)->text(), u"2026/11/30"_s);
    grid->setCurrentIndex(grid->model()->index(0, 0));

    // From the grid, Tab goes to Text2 and Shift+Tab comes back. A second Shift+Tab reaches the
    // resume button before the grid.
    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), child<QLineEdit>(form, u"Text2"_s));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), grid);
    QTest::keyClick(grid, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), child<QPushButton>(form, u"所有客戶取消暫停"_s));
    EXPECT_EQ(grid->currentIndex().row(), 0) << "Tab moves the focus, not the current row";
}

// The month view of a month not yet written is an empty grid, with no box and no row shown below it.
TEST_P(DeliveryDaysTest, AMonthWithoutRowsIsAnEmptyGridAndNothingIsSaid)
{
    // The work date moves to January 2027, a month with no rows, and toggling Option1 then Option2
    // makes the month view read again.
    app->values.work_date = QDate(2027, 1, 8);
    child<QRadioButton>(form, u"Option1"_s)->setChecked(true);
    child<QRadioButton>(form, u"Option2"_s)->setChecked(true);
    EXPECT_EQ(gridRows(), 0);
    // One page is read and finds nothing. Ctrl+End and Ctrl+Home must then read no further page
    // and raise no box.
    EXPECT_EQ(grid->pagesRead(), 1);
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(child<QLineEdit>(form, u"Text2"_s)->text(), QString());
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(grid->pagesRead(), 1);
    EXPECT_EQ(messages.count(), 0);
}

// Every test above runs once per backend, with the name from backendName.
INSTANTIATE_TEST_SUITE_P(Backends, DeliveryDaysTest, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& info) { return backendName(info.param); });

// A write the database refuses leaves every row of the day as it was.
class DeliveryDaysRefusalTest : public FormTest {};

TEST_F(DeliveryDaysRefusalTest, ARefusedSuspendChangesNothing)
{
    const QDate day(2026, 12, 8);
    db->exec(u"insert into order_date (c_code, date_d, names) values (1, ?, 'milk'), (2, ?, 'milk')"_s, {day, day});
    // The trigger, in SQLite syntax, aborts any update of customer 2's row, so the suspend of 12/8
    // cannot finish for both rows.
    db->exec(u"create trigger refuse before update on order_date when new.c_code = 2 "
             "begin select raise(abort, 'refused'); end"_s);
    QWidget* form = open(u"訂法全灠"_s);
    messages.answer(6);
    QTest::mouseClick(child<QPushButton>(form, u"所有客戶暫停"_s), Qt::LeftButton);
    EXPECT_EQ(messages.last().text, u"input Err.!!!"_s);
    EXPECT_EQ(messages.last().flags, 16);
    EXPECT_EQ(messages.last().title, u"Err."_s);
    EXPECT_TRUE(messages.last().detail.contains(u"refused"_s)) << messages.last().detail.toStdString();
    // No row is suspended, so customer 1's row was not left changed either. The box detail carries
    // the trigger's message.
    EXPECT_EQ(db->scalar(u"select count(*) from order_date where suspend = 1"_s).toInt(), 0);
}
