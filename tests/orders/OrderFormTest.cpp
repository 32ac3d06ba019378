/*
 * Tests the order form opened by open(u"訂單"_s), over three customers, bottle, subscribe and send
 * types, and four orders whose codes orders keeps in insert order. openOrders stores the selected
 * customer in app->values before opening and keeps the form's DataGrid. field, combo and tool
 * reach controls by numbered object names. The toolbar is driven by number: 5 adds and saves, 7
 * modifies and saves, 8 cancels and 6 deletes. Results are read back from order_data through
 * stored() and from the grid's recordset. Parameterised subclasses run the customer-gone and
 * day-row cases on SQLite and on PostgreSQL.
 */
#include "FormTest.h"

#include "data/CustomerDelete.h"
#include "data/DataSource.h"
#include "data/Database.h"
#include "data/DayRows.h"
#include "widgets/DataCombo.h"
#include "widgets/DataGrid.h"
#include "widgets/ExitButton.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

// Customers 5 Alder and 6 Birch with two orders each, 7 Cedar with none; orders by code:
// 6/"B", 5/"B", 5/"A", 6/"A".
class OrderFormTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        // FormTest::SetUp can skip the test; then nothing is seeded.
        if (IsSkipped())
            return;
        db->exec(u"insert into customer_data (c_code, name) values (5, 'Alder'), (6, 'Birch'), (7, 'Cedar')"_s);
        db->exec(u"insert into bottle_type (bottle_type) values ('glass'), ('plastic')"_s);
        db->exec(u"insert into subscribe_type (subscribe_type, date_d) values ('daily', ?), ('weekday', ?)"_s,
                 {QDate(2026, 12, 1), QDate(2026, 12, 2)});
        db->exec(u"insert into send_type (serial, send_type, names) values (1, 'A', 'milk'), (2, 'B', 'tea')"_s);
        // The pairs are customer and send type, so orders[0] is 6/B, orders[1] is 5/B, orders[2]
        // is 5/A and orders[3] is 6/A. Codes rise in that order.
        for (const auto& [customer, sendType] : {std::pair{6, "B"}, {5, "B"}, {5, "A"}, {6, "A"}})
            orders << addOrder(customer, QString::fromLatin1(sendType));
    }

    int addOrder(int customer, const QString& sendType)
    {
        // The RETURNING clause hands back the generated o_code, so no second query is needed.
        return db->scalar(u"insert into order_data (c_code, send_type, subscribe_type, bottle_type, start_date) "
                          "values (?, ?, 'daily', 'glass', ?) returning o_code"_s,
                          {customer, sendType, QDate(2026, 12, 1)})
            .toInt();
    }

    QWidget* openOrders(int selectedCustomer)
    {
        // The form reads the selected customer when it opens, so it is set first.
        app->values.selected_c_code = selectedCustomer;
        form = open(u"訂單"_s);
        grid = child<DataGrid>(form, u"DataGrid1"_s);
        return form;
    }

    QLineEdit* field(int index) { return child<QLineEdit>(form, u"text1(%1)"_s.arg(index)); }
    DataCombo* combo(int index) { return child<DataCombo>(form, u"DataCombo%1"_s.arg(index)); }
    QToolButton* tool(int index) { return child<QToolButton>(form, u"Button%1"_s.arg(index)); }
    void clickTool(int index) { QTest::mouseClick(tool(index), Qt::LeftButton); }
    template <class Button = QPushButton>
    void click(const QString& name) { QTest::mouseClick(child<Button>(form, name), Qt::LeftButton); }
    void retype(QLineEdit* box, const QString& text)
    {
        // Selecting all and then typing key by key replaces the text through key events; setText
        // would skip the typing.
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    void search(const QString& option, const QString& key)
    {
        // setChecked changes the option without a click; clicks are tested separately.
        child<QRadioButton>(form, option)->setChecked(true);
        child<QLineEdit>(form, u"Text2"_s)->setText(key);
        click(u"搜尋"_s);
    }

    int shownOrder() { return field(0)->text().toInt(); }
    Recordset& gridRows() { return grid->dataSource()->recordset(); }
    // Gives -1 when the recordset has no current row, so a missing row cannot equal an order code.
    int gridOrder() { return gridRows().hasCurrentRow() ? gridRows().value(u"o_code"_s).toInt() : -1; }
    QList<int> gridColumn(const QString& column)
    {
        QList<int> values;
        for (int row = 0; row < gridRows().recordCount(); ++row)
            values << gridRows().valueAt(row, gridRows().fieldIndex(column)).toInt();
        return values;
    }
    QVariant stored(const QString& column, int order)
    {
        // The column name is put into the SQL text and the order code is bound; the tests pass
        // only their own column names.
        return db->scalar(u"select %1 from order_data where o_code = ?"_s.arg(column), {order});
    }

    QList<int> orders;
    QWidget* form = nullptr;
    DataGrid* grid = nullptr;
};

TEST_F(OrderFormTest, OpensOnTheHandedCustomerAndANewOrderIsTheirs)
{
    struct Case {
        int selected, order, gridCustomer;
    };
    // Each case is the selected customer, the index of the expected order and the grid's customer.
    // Customer 5 shows orders[1] with its two orders. Customer 7 has no order and 0 names no
    // customer, so both open on orders[0] and list customer 6's two.
    for (const Case& c : {Case{5, 1, 5}, Case{7, 0, 6}, Case{0, 0, 6}}) {
        SCOPED_TRACE(c.selected);
        openOrders(c.selected);
        EXPECT_EQ(form->windowTitle(), u"order"_s);
        EXPECT_EQ(shownOrder(), orders[c.order]);
        EXPECT_EQ(gridColumn(u"c_code"_s), QList<int>(2, c.gridCustomer));
        EXPECT_EQ(gridOrder(), orders[c.order]);
        EXPECT_FALSE(tool(8)->isEnabled());
        EXPECT_FALSE(child<QPushButton>(form, u"再搜尋"_s)->isEnabled());
        EXPECT_TRUE(child<QRadioButton>(form, u"Option3"_s)->isChecked());
        clickTool(5);
        // An add suggests the selected customer code as it stands, even 7 or 0.
        EXPECT_EQ(field(1)->text(), QString::number(c.selected));
        clickTool(8);
        closeForm(form);
        // The closed form is deleted here, so the next openOrders builds a new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    openOrders(5);
    app->values.selected_c_code = 6;
    // Opening again while the form is open returns the same form and ignores the new selected
    // customer.
    EXPECT_EQ(open(u"訂單"_s), form);
    EXPECT_EQ(shownOrder(), orders[1]) << "only brought forward";

    // The name follows the code typed, read as every box reads a whole number: a fraction names no one,
    // not the customer it would round to.
    clickTool(5);
    // "5.6" and "6.00004" are not whole numbers, so the name box is empty rather than showing a
    // rounded customer.
    for (const auto& [typed, name] : {std::pair{u"6"_s, u"Birch"_s}, {u"5.6"_s, QString()}, {u"6.00004"_s, QString()}}) {
        field(1)->setText(typed);
        EXPECT_EQ(field(2)->text(), name) << typed.toStdString();
    }
    clickTool(8);
}

TEST_F(OrderFormTest, AnAddTakesItsDefaultsAndTheGridShowsTheSavedOrder)
{
    openOrders(5);
    // Moving Adodc7 on one record changes the bottle type the add suggests, to "plastic" in the
    // check below.
    QTest::mouseClick(child<QWidget>(form, u"Adodc7"_s)->findChild<QAbstractButton*>(u"next"_s), Qt::LeftButton);
    clickTool(5);
    EXPECT_EQ(tool(5)->text(), u"sure_add"_s);
    EXPECT_EQ(field(1)->text(), u"5"_s);
    EXPECT_EQ(field(2)->text(), u"Alder"_s);
    // Both dates default to December 8, the test clock's today, which OrderDayRowsTest also treats
    // as today.
    EXPECT_EQ(field(3)->text(), u"2026/12/8"_s);
    EXPECT_EQ(field(4)->text(), u"2026/12/8"_s);
    EXPECT_EQ(combo(4)->text(), u"plastic"_s);
    EXPECT_TRUE(field(2)->isReadOnly());
    // Field 5 is the amount; the add is saved with 2.
    retype(field(5), u"2"_s);
    clickTool(5);

    EXPECT_EQ(messages.count(), 0);
    const int saved = shownOrder();
    EXPECT_GT(saved, orders.last());
    EXPECT_EQ(stored(u"c_code"_s, saved).toInt(), 5);
    EXPECT_EQ(stored(u"bottle_type"_s, saved).toString(), u"plastic"_s);
    EXPECT_EQ(stored(u"start_date"_s, saved).toDate(), QDate(2026, 12, 8));
    EXPECT_EQ(gridOrder(), saved);
    EXPECT_FALSE(tool(8)->isEnabled()) << "cancel goes off after a save";
}

TEST_F(OrderFormTest, AnAddThatCannotBeSavedStaysInProgressAndCancelWritesNothing)
{
    openOrders(5);
    clickTool(5);
    // Customer 99 does not exist and 2002/13/40 is not a date. Each is refused with the same
    // message, and the add stays in progress.
    for (const auto& [entry, text] : {std::pair{1, u"99"_s}, {3, u"2002/13/40"_s}}) {
        SCOPED_TRACE(text.toStdString());
        // The customer is reset to 5, so each case has only one bad field.
        retype(field(1), u"5"_s);
        retype(field(entry), text);
        clickTool(5);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, u"input Err!!!"_s);
        EXPECT_EQ(messages.last().title, u"Err."_s);
        EXPECT_EQ(tool(5)->text(), u"sure_add"_s);
        messages.clear();
    }
    clickTool(8);
    // Cancel writes nothing and returns to orders[1].
    EXPECT_EQ(db->scalar(u"select count(*) from order_data"_s).toInt(), 4);
    EXPECT_EQ(shownOrder(), orders[1]);
    EXPECT_TRUE(tool(8)->isEnabled()) << "cancel leaves itself on";
}

// A code that names no customer is said as the clerk leaves the box, once, in an add or a modify, and
// not while the form only shows orders; typing over the code an add suggests replaces it.
TEST_F(OrderFormTest, AMissingCustomerIsSaidOnLeavingTheBox)
{
    openOrders(0);
    activate(form);
    clickTool(5);
    // With no selected customer the add suggests "0" and puts focus in that box.
    ASSERT_EQ(field(1)->text(), u"0"_s);
    ASSERT_EQ(QApplication::focusWidget(), field(1));
    QTest::keyClicks(field(1), u"99"_s);
    EXPECT_EQ(field(1)->text(), u"99"_s);
    // The missing code is reported only when focus leaves the box, not while typing.
    QTest::keyClick(field(1), Qt::Key_Tab);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, u"No customer has the code 99."_s);
    EXPECT_EQ(messages.last().flags, MessageService::Exclamation);
    field(1)->setFocus();
    QTest::keyClick(field(1), Qt::Key_Tab);
    EXPECT_EQ(messages.count(), 1) << "a code already said is not said again";
    retype(field(1), u"7"_s);
    QTest::keyClick(field(1), Qt::Key_Tab);
    EXPECT_EQ(messages.count(), 1) << "Cedar is a customer";
    clickTool(8);

    // The same check runs in a modify; a save with the missing code is refused with a detail that
    // names it.
    clickTool(7);
    field(1)->setFocus();
    retype(field(1), u"12"_s);
    QTest::keyClick(field(1), Qt::Key_Tab);
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.last().text, u"No customer has the code 12."_s);
    clickTool(7);
    EXPECT_EQ(messages.last().text, u"input Err!!!"_s);
    EXPECT_EQ(messages.last().detail, u"No customer has the code 12: the order is not saved"_s);
    clickTool(8);
    // Cancelling adds no message.
    EXPECT_EQ(messages.count(), 3);
}

TEST_F(OrderFormTest, AModifySavesTheComboTextsAndCancelPutsThemBack)
{
    openOrders(5);
    // The cancel flag stays disabled unless a modify is in progress.
    auto* cancelFlag = child<QCheckBox>(form, u"Check3"_s);
    EXPECT_FALSE(cancelFlag->isEnabled());

    clickTool(7);
    EXPECT_TRUE(cancelFlag->isEnabled());
    // The mouse click makes the combo remember "B", which cancel puts back below.
    QTest::mouseClick(combo(3), Qt::LeftButton); // remembers "B"
    combo(3)->setText(u"A"_s);
    combo(2)->lineEdit()->selectAll();
    QTest::keyClicks(combo(2)->lineEdit(), u"twice a week"_s);
    clickTool(8);
    EXPECT_EQ(combo(3)->text(), u"B"_s);
    EXPECT_EQ(combo(2)->text(), u"daily"_s);
    EXPECT_FALSE(cancelFlag->isEnabled());

    clickTool(7);
    combo(3)->setText(u"A"_s);
    combo(2)->lineEdit()->selectAll();
    QTest::keyClicks(combo(2)->lineEdit(), u"twice a week"_s);
    // "twice a week" is not among the seeded subscribe types, yet the save stores it as typed.
    cancelFlag->click();
    clickTool(7);
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(stored(u"send_type"_s, orders[1]).toString(), u"A"_s);
    EXPECT_EQ(stored(u"subscribe_type"_s, orders[1]).toString(), u"twice a week"_s);
    EXPECT_EQ(stored(u"cancel"_s, orders[1]).toInt(), 1);
    EXPECT_EQ(gridRows().value(u"send_type"_s).toString(), u"B"_s) << "the grid is not read again";
    EXPECT_TRUE(cancelFlag->isEnabled()) << "until the next click of the toolbar";

    // A change after the save goes into the order on show and is written as the record moves on.
    cancelFlag->click();
    clickTool(3);
    EXPECT_FALSE(cancelFlag->isEnabled());
    EXPECT_EQ(stored(u"cancel"_s, orders[1]).toInt(), 0);
}

TEST_F(OrderFormTest, DeleteAsksThenShowsThePreviousOrderAndReadsTheGridAgain)
{
    openOrders(5);
    // Tool 3 moves from orders[1] to orders[2], the next order in the grid.
    clickTool(3);
    ASSERT_EQ(shownOrder(), orders[2]);
    // With this answer the delete does nothing, and four orders remain.
    messages.answer(7);
    clickTool(6);
    EXPECT_EQ(messages.last().text, u"delete the data???"_s);
    EXPECT_EQ(messages.last().flags, 52);
    EXPECT_EQ(messages.last().title, u"del"_s);
    EXPECT_EQ(db->scalar(u"select count(*) from order_data"_s).toInt(), 4);

    // With this answer orders[2] is deleted, the form steps back to orders[1] and the grid is read
    // again.
    messages.answer(6);
    clickTool(6);
    EXPECT_EQ(db->scalar(u"select count(*) from order_data"_s).toInt(), 3);
    EXPECT_EQ(shownOrder(), orders[1]);
    EXPECT_EQ(gridColumn(u"o_code"_s), QList<int>{orders[1]});
    EXPECT_EQ(gridOrder(), orders[1]);

    // A second connection changes the shown row. The delete is then refused with the form's error,
    // and the row stays.
    auto otherClerk = openSecondConnection(*db);
    otherClerk->exec(u"update order_data set amount = 3 where o_code = ?"_s, {orders[1]});
    messages.clear();
    messages.answer(6);
    clickTool(6);
    EXPECT_EQ(messages.last().text, u"input Err!!!"_s);
    EXPECT_EQ(db->scalar(u"select count(*) from order_data"_s).toInt(), 3);
}

TEST_F(OrderFormTest, SearchesMissWithTheirOwnWordsAndEmptyTheBox)
{
    openOrders(5);
    auto* box = child<QLineEdit>(form, u"Text2"_s);
    auto* again = child<QPushButton>(form, u"再搜尋"_s);
    struct Case {
        QString option, key, miss;
    };
    // The order-code search reads "007x" as 7, and its miss text has no space before the quote.
    // After either miss the box is emptied, the shown order stays, and search-again is enabled.
    for (const Case& c : {Case{u"Option2"_s, u"007x"_s, u"no'7' data!!"_s},
                          Case{u"Option1"_s, u"9"_s, u"no '9' data!!"_s}}) {
        messages.clear();
        search(c.option, c.key);
        EXPECT_EQ(messages.last().text, c.miss);
        EXPECT_EQ(messages.last().flags, 0);
        EXPECT_EQ(messages.last().title, u"search"_s);
        EXPECT_TRUE(box->text().isEmpty());
        EXPECT_EQ(shownOrder(), orders[1]);
        EXPECT_TRUE(again->isEnabled());
    }

    messages.clear();
    // Leading zeros still find the order. The grid keeps customer 5's list, and its current row
    // goes back to orders[1].
    search(u"Option2"_s, u"00"_s + QString::number(orders[3]));
    EXPECT_EQ(shownOrder(), orders[3]);
    EXPECT_EQ(gridOrder(), orders[1]) << "the grid lists only customer 5 and goes back, silently";
    EXPECT_EQ(messages.count(), 0);
    click(u"再搜尋"_s);
    EXPECT_EQ(messages.last().text, u"no '%1' data!!"_s.arg(orders[3]));

    messages.clear();
    // The customer search finds customer 6's orders one by one: orders[0], then orders[3]. The
    // third try misses, keeps orders[3] and disables search-again.
    search(u"Option1"_s, u"6"_s);
    EXPECT_EQ(shownOrder(), orders[0]);
    click(u"再搜尋"_s);
    EXPECT_EQ(shownOrder(), orders[3]);
    click(u"再搜尋"_s);
    EXPECT_EQ(messages.last().text, u"no '6' data!!"_s);
    EXPECT_EQ(shownOrder(), orders[3]);
    EXPECT_FALSE(again->isEnabled());

    // After the search, an add suggests customer 6.
    clickTool(5);
    retype(field(1), u"6"_s);
    clickTool(5);
    EXPECT_EQ(field(1)->text(), u"6"_s) << "the search made customer 6 the form's";
    clickTool(8);
}

TEST_F(OrderFormTest, SortsReadTheGridInTheirOrderUntilTheNextScope)
{
    openOrders(0);
    // Listing every order sorts by send type and then by code: 5/A, 6/A, 6/B, 5/B.
    child<QRadioButton>(form, u"Option4"_s)->setChecked(true);
    click(u"Command1"_s);
    EXPECT_EQ(gridColumn(u"o_code"_s), (QList<int>{orders[2], orders[3], orders[0], orders[1]}));
    // Sorting by customer and then by code gives 5/B, 5/A, 6/B, 6/A; the next button leaves that
    // order as it is.
    click(u"訂戶代號排序"_s);
    const QList<int> byCustomer = gridColumn(u"o_code"_s);
    EXPECT_EQ(byCustomer, (QList<int>{orders[1], orders[2], orders[0], orders[3]}));
    click(u"訂法排序"_s);
    EXPECT_EQ(gridColumn(u"o_code"_s), byCustomer);

    // The single-customer scope lists customer 6, A before B, and tool 4 reverses the two.
    child<QRadioButton>(form, u"Option3"_s)->setChecked(true);
    click(u"Command1"_s);
    EXPECT_EQ(gridColumn(u"o_code"_s), (QList<int>{orders[3], orders[0]}));
    clickTool(4);
    EXPECT_EQ(gridColumn(u"o_code"_s), (QList<int>{orders[0], orders[3]}));
}

TEST_F(OrderFormTest, WhileEditingNothingMovesTheRecordButScopeAndSortsStay)
{
    openOrders(5);
    // During a modify the search buttons and the grid are disabled, but the scope and sort
    // controls stay enabled.
    clickTool(7);
    for (const QString& name : {u"搜尋"_s, u"再搜尋"_s})
        EXPECT_FALSE(child<QPushButton>(form, name)->isEnabled()) << name.toStdString();
    EXPECT_FALSE(grid->isEnabled());
    EXPECT_TRUE(child<QPushButton>(form, u"Command1"_s)->isEnabled());
    EXPECT_TRUE(child<QRadioButton>(form, u"Option4"_s)->isEnabled());
    clickTool(8);
    EXPECT_TRUE(grid->isEnabled());

    // Only the clerk's pick in the grid moves the record, and the form's customer stays.
    child<QRadioButton>(form, u"Option4"_s)->setChecked(true);
    // This picks row 3, column 1 in the all-orders scope.
    const QRect lastRow = grid->visualRect(grid->model()->index(3, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, lastRow.center());
    EXPECT_EQ(shownOrder(), orders[3]);
    // Picking a grid row moves the record, but an add still suggests customer 5.
    clickTool(5);
    EXPECT_EQ(field(1)->text(), u"5"_s);
    clickTool(8);
}

// The grid follows what happens to the orders: a delete under "view", a save for another customer
// under "single", and the arrow keys move the record as a click does. Tab passes through the grid.
TEST_F(OrderFormTest, TheGridFollowsDeletesSavesAndKeys)
{
    openOrders(5);
    child<QRadioButton>(form, u"Option4"_s)->setChecked(true);
    messages.answer(6);
    // Deleting the shown orders[1] under the all-orders scope leaves the other three in the grid.
    clickTool(6);
    EXPECT_EQ(gridColumn(u"o_code"_s), (QList<int>{orders[0], orders[2], orders[3]})) << "the deleted order is gone";

    child<QRadioButton>(form, u"Option3"_s)->setChecked(true);
    ASSERT_EQ(gridColumn(u"c_code"_s), QList<int>(2, 6));
    // An add saved for customer 5 makes the grid list customer 5's orders, orders[2] and the new
    // one, with the new one current.
    clickTool(5);
    retype(field(1), u"5"_s);
    clickTool(5);
    EXPECT_EQ(gridColumn(u"c_code"_s), (QList<int>{5, 5})) << "the saved order's customer";
    EXPECT_EQ(gridOrder(), shownOrder());

    grid->setFocus();
    // Up and Down move the record as a grid click does.
    QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_EQ(shownOrder(), orders[2]);
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(shownOrder(), gridRows().value(u"o_code"_s).toInt());
    EXPECT_NE(shownOrder(), orders[2]);

    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), grid) << "Tab leaves the grid";
}

// The order of Tab through the form: the entry fields, the search box, the buttons, the grid, the
// toolbar, the search options, and last the controls added to the form later.
TEST_F(OrderFormTest, TabGoesThroughTheFormInItsOrder)
{
    openOrders(5);
    // Field 4 comes later in the order, after the two combos.
    QList<QWidget*> expected{field(0), field(1), field(2), field(3), field(5)};
    for (const QString& name : {u"Check2(0)"_s, u"Check2(1)"_s, u"DataCombo2"_s, u"DataCombo3"_s, u"text1(4)"_s,
                                u"Text2"_s, u"搜尋"_s, u"Command1"_s, u"訂戶代號排序"_s, u"訂法排序"_s, u"輪送方式"_s,
                                u"離開"_s, u"DataGrid1"_s, u"Option1"_s, u"Option2"_s, u"Text3"_s, u"Check1"_s,
                                u"DataCombo4"_s, u"再搜尋"_s, u"Check3"_s, u"Option3"_s, u"Option4"_s, u"Check4"_s})
        expected << child(form, name);
    QList<QWidget*> reached;
    QWidget* widget = expected.first();
    // The walk starts at field 0 and follows nextInFocusChain for at most 1000 steps. It records
    // the first visit to each expected widget, so other widgets are passed over and a chain that
    // never reaches all of them still ends.
    for (int step = 0; step < 1000 && reached.size() < expected.size(); ++step, widget = widget->nextInFocusChain())
        if (expected.contains(widget) && !reached.contains(widget))
            reached << widget;
    QStringList names;
    for (QWidget* w : std::as_const(reached))
        names << w->objectName();
    EXPECT_EQ(reached, expected) << names.join(u' ').toStdString();
}

// A change of the cancel flag or the bottle cash made while idle is written, at once or when the
// clerk updates or closes; a refusal says why and keeps the form open.
TEST_F(OrderFormTest, IdleChangesAreWrittenByTheFlagUpdateAndClose)
{
    // grounp 1 enables the bottle cash box Text3 for orders[1].
    db->exec(u"update order_data set grounp = 1 where o_code = ?"_s, {orders[1]});
    openOrders(5);
    auto* bottleCash = child<QLineEdit>(form, u"Text3"_s);
    ASSERT_TRUE(bottleCash->isEnabled());
    // A modify is started and saved, so the flag below is clicked outside any edit.
    clickTool(7);
    clickTool(7);
    child<QCheckBox>(form, u"Check3"_s)->click();
    EXPECT_EQ(stored(u"cancel"_s, orders[1]).toInt(), 1) << "the flag is written at once";

    struct Case {
        QString typed;
        std::function<void()> ending;
        QVariant stored;
    };
    // Each case types a bottle cash value and ends the edit one way: with tool 9 or by closing the
    // form. It then expects the value stored without a message.
    for (const Case& c : {Case{u"7"_s, [&] { clickTool(9); }, 7.0},
                          Case{u"8.5"_s, [&] { closeForm(form); }, 8.5}}) {
        SCOPED_TRACE(c.typed.toStdString());
        const int order = shownOrder();
        retype(bottleCash, c.typed);
        c.ending();
        EXPECT_EQ(stored(u"bottle_m"_s, order), c.stored);
        EXPECT_EQ(messages.count(), 0);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    openOrders(5);
    bottleCash = child<QLineEdit>(form, u"Text3"_s);
    const int order = shownOrder();
    // "9x" is refused on close with a detail line, and the form stays open.
    retype(bottleCash, u"9x"_s);
    closeForm(form);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, u"input Err!!!"_s);
    EXPECT_FALSE(messages.last().detail.isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(open(u"訂單"_s), form) << "the form stays open";
    // The refusal writes nothing, so orders[1] keeps the 7 from the update.
    EXPECT_EQ(stored(u"bottle_m"_s, order).toDouble(), 7) << "as the update wrote it";
}

// A customer deleted while the form still shows his order, as his delete goes (his orders with him):
// neither a modify nor a change made while idle saves it, and the reason names the customer.
class OrderCustomerGoneTest : public OrderFormTest, public ::testing::WithParamInterface<Backend> {
protected:
    // The backend comes from the test parameter and is set before SetUp.
    OrderCustomerGoneTest() { backend = GetParam(); }
};

TEST_P(OrderCustomerGoneTest, AnOrderWhoseCustomerIsGoneIsNotSaved)
{
    db->exec(u"update order_data set grounp = 1 where o_code = ?"_s, {orders[1]}); // its bottle cash is open
    openOrders(5);
    ASSERT_EQ(shownOrder(), orders[1]);
    {
        // The customer and the orders that follow them are deleted in one transaction while the
        // form still shows orders[1].
        Transaction transaction(*db);
        db->exec(u"delete from customer_data where c_code = 5"_s);
        CustomerDelete::followDeleted(*db, 5, clock.today());
        transaction.commit();
    }

    // The modify's save is refused with the customer named, and the modify stays in progress.
    clickTool(7);
    retype(field(5), u"4"_s);
    clickTool(7);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, u"input Err!!!"_s);
    EXPECT_EQ(messages.last().detail, u"No customer has the code 5: the order is not saved"_s);
    EXPECT_EQ(tool(7)->text(), u"sure_modify"_s) << "the modify stays in progress";
    clickTool(8);
    messages.clear();

    auto* bottleCash = child<QLineEdit>(form, u"Text3"_s);
    ASSERT_TRUE(bottleCash->isEnabled());
    retype(bottleCash, u"7"_s);
    // Saving bottle cash with tool 9 is refused for the same reason, and no order of customer 5
    // remains.
    clickTool(9);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().detail, u"No customer has the code 5: the order is not saved"_s);
    EXPECT_EQ(db->scalar(u"select count(*) from order_data where c_code = 5"_s).toInt(), 0);
}

// Each backend runs the suite once, and backendName gives the readable name used in the test name.
INSTANTIATE_TEST_SUITE_P(Backends, OrderCustomerGoneTest, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& info) { return backendName(info.param); });

// Every save and delete of an order brings its customer's written days up to date in its own
// transaction; a day before today stays as it happened.
class OrderDayRowsTest : public OrderFormTest, public ::testing::WithParamInterface<Backend> {
protected:
    OrderDayRowsTest() { backend = GetParam(); }

    void SetUp() override
    {
        OrderFormTest::SetUp();
        if (IsSkipped())
            return;
        db->exec(u"insert into products_data (code, names, price) values (1, 'milk', 30), (2, 'tea', 20)"_s);
        // Daily rows dated the 7th to the 10th are added to the subscribe types.
        for (int day = 7; day <= 10; ++day)
            db->exec(u"insert into subscribe_type (subscribe_type, date_d) values ('daily', ?)"_s, {QDate(2026, 12, day)});
        db->exec(u"update order_data set amount = 1"_s);
        // Yesterday, today and tomorrow hold rows; the day after tomorrow, still empty, is a written day too.
        DayRows::write(*db, QDate(2026, 12, 7), QDate(2026, 12, 9), QDate(2026, 12, 7));
    }

    // Customer 5's milk on the 7th to the 10th.
    QList<int> milkOfFive()
    {
        QList<int> bottles;
        for (int day = 7; day <= 10; ++day)
            bottles << db->scalar(u"select sum(subscribe_num) from order_date where c_code = 5 and names = 'milk'"
                                  " and date_d = ?"_s,
                                  {QDate(2026, 12, day)})
                           .toInt();
        return bottles;
    }
};

TEST_P(OrderDayRowsTest, DayRowsFollowEverySaveAndDelete)
{
    // Customer 5's milk comes from orders[2] (send type A): one bottle on the 7th to the 9th, none
    // on the 10th.
    ASSERT_EQ(milkOfFive(), (QList<int>{1, 1, 1, 0}));
    openOrders(5);
    clickTool(5);
    retype(field(5), u"2"_s);
    combo(2)->setText(u"daily"_s);
    combo(3)->setText(u"A"_s);
    clickTool(5);
    ASSERT_EQ(messages.count(), 0);
    const int added = shownOrder();
    // The new order adds 2 bottles from today onward, the 10th included; the 7th stays at 1.
    EXPECT_EQ(milkOfFive(), (QList<int>{1, 3, 3, 3})) << "a new order reaches the written days, the 10th too";

    clickTool(7);
    retype(field(5), u"4"_s);
    clickTool(7);
    EXPECT_EQ(milkOfFive(), (QList<int>{1, 5, 5, 5})) << "a raised amount";

    child<QCheckBox>(form, u"Check3"_s)->click();
    EXPECT_EQ(stored(u"cancel"_s, added).toInt(), 1);
    // Cancelling the new order leaves orders[2]'s bottle on every day from the 8th, so the 10th
    // now shows 1 too.
    EXPECT_EQ(milkOfFive(), (QList<int>{1, 1, 1, 1})) << "a cancelled order";

    // Tool 1 and then tool 3 twice reach orders[2], which the assert confirms.
    clickTool(1);
    clickTool(3);
    clickTool(3);
    ASSERT_EQ(shownOrder(), orders[2]);
    messages.answer(6);
    clickTool(6);
    EXPECT_EQ(milkOfFive(), (QList<int>{1, 0, 0, 0})) << "a deleted order";
    // The three rows after the 7th are the tea of orders[1], on the 8th, 9th and 10th.
    EXPECT_EQ(db->scalar(u"select count(*) from order_date where c_code = 5 and date_d > ?"_s, {QDate(2026, 12, 7)})
                  .toInt(),
              3) << "customer 5's tea of order B stays";
}

INSTANTIATE_TEST_SUITE_P(Backends, OrderDayRowsTest, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& info) { return backendName(info.param); });

// A click on the selected option keeps it, so "search" still searches; an empty box searches 0, and a
// key with a fraction finds nothing, as no order has that code.
TEST_F(OrderFormTest, OptionsStaySelectedAndAFractionalKeyIsAMiss)
{
    openOrders(0);
    // Clicking an option that is already checked keeps it checked; Option1 and Option3 are both
    // checked, so they sit in separate groups.
    click<QRadioButton>(u"Option1"_s);
    click<QRadioButton>(u"Option3"_s);
    EXPECT_TRUE(child<QRadioButton>(form, u"Option1"_s)->isChecked());
    EXPECT_TRUE(child<QRadioButton>(form, u"Option3"_s)->isChecked());
    child<QLineEdit>(form, u"Text2"_s)->setText(u"5"_s);
    click(u"搜尋"_s);
    EXPECT_EQ(shownOrder(), orders[1]);

    struct Case {
        QString option, key, miss;
    };
    // An empty key is searched as 0. The order-code miss has no space before the quote, as in
    // SearchesMissWithTheirOwnWordsAndEmptyTheBox. Each miss keeps orders[1].
    for (const Case& c : {Case{u"Option1"_s, QString(), u"no '0' data!!"_s},
                          Case{u"Option2"_s, u"%1.5"_s.arg(orders[2]), u"no'%1.5' data!!"_s.arg(orders[2])},
                          Case{u"Option1"_s, u"5.5"_s, u"no '5.5' data!!"_s}}) {
        SCOPED_TRACE(c.key.toStdString());
        messages.clear();
        click<QRadioButton>(c.option);
        child<QLineEdit>(form, u"Text2"_s)->setText(c.key);
        click(u"搜尋"_s);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, c.miss);
        EXPECT_EQ(shownOrder(), orders[1]);
    }
}

// A number box refuses what its column cannot hold, with the form's message and a line saying why.
TEST_F(OrderFormTest, NumberBoxesRefuseWhatTheirColumnCannotHold)
{
    // Bottle cash is enabled and starts at 5 for orders[1].
    db->exec(u"update order_data set grounp = 1, bottle_m = 5 where o_code = ?"_s, {orders[1]});
    openOrders(5);
    clickTool(7);
    // Customer 2.5 is not whole and 4294967296 is beyond an int. An amount of 1e400 is beyond a
    // double, and 1e15 is beyond what its column holds. Each is refused with a detail line.
    for (const auto& [box, typed] : {std::pair{1, u"2.5"_s}, {1, u"4294967296"_s}, {5, u"1e400"_s}, {5, u"1e15"_s}}) {
        SCOPED_TRACE(typed.toStdString());
        messages.clear();
        retype(field(1), u"5"_s);
        retype(field(box), typed);
        clickTool(7);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, u"input Err!!!"_s);
        EXPECT_FALSE(messages.last().detail.isEmpty());
    }
    clickTool(8);

    messages.clear();
    auto* bottleCash = child<QLineEdit>(form, u"Text3"_s);
    retype(bottleCash, u"1e15"_s);
    // Return saves the bottle cash; 1e15 is refused with a detail that names the column's limit,
    // and 5 stays stored.
    QTest::keyClick(bottleCash, Qt::Key_Return);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, u"input Err!!!"_s);
    EXPECT_TRUE(messages.last().detail.contains(u"99999999999.9999"_s)) << messages.last().detail.toStdString();
    EXPECT_EQ(stored(u"bottle_m"_s, orders[1]).toDouble(), 5);
}
