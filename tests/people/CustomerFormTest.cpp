/*
 * Exercises the customer form opened as 客戶基本資料 through its record toolbar, whose buttons are
 * pressed by index with clickTool, along with its search box, labels and combos. The fixture
 * inserts customers straight into customer_data, where addCustomer returns the new c_code. It then
 * opens the form and keeps the form and its toolbar in fields that the helpers share. The tests
 * cover browsing past cancelled customers, saving a new customer together with its
 * acrossbills_data, different_move and order_data rows as one unit, logging milk-area moves in
 * turn_milk, the four-way search, hand-over to other forms, keyboard movement and deletes.
 * CustomerFormOnServer repeats the saves on PostgreSQL, and CustomerDeleteTest runs on both
 * backends over a seeded month of deliveries.
 */
#include "FormTest.h"

#include "widgets/DataCombo.h"
#include "data/Database.h"
#include "data/DayRows.h"
#include "data/TextRules.h"
#include "records/RecordToolbar.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

class CustomerFormTest : public FormTest {
protected:
    // Inserts a customer row and returns its c_code through RETURNING. An absent milkArea is bound
    // as a typed null int, so the column stores NULL. goods_addr is the name plus " Lane", which
    // the address search depends on; for example, "Cedar" gets "Cedar Lane".
    int addCustomer(const QString& name, const QVariant& milkArea = {}, int cancelled = 0, const QString& tel = {})
    {
        return db->scalar(QStringLiteral("INSERT INTO customer_data (name, milk_area, cancel, tel, goods_addr) "
                                         "VALUES (?, ?, ?, ?, ?) RETURNING c_code"),
                          {name, milkArea.isNull() ? QVariant(QMetaType::fromType<int>()) : milkArea, cancelled, tel,
                           name + QStringLiteral(" Lane")})
            .toInt();
    }
    // The table name is joined into the statement text, so only fixed table names are passed in.
    int count(const QString& table) { return db->scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt(); }
    int rowsOf(const QString& table, int code)
    {
        // The table name is spliced into the statement, and the customer code is bound.
        return db->scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE c_code = ?").arg(table), {code}).toInt();
    }

    // Must run before any helper that uses form or toolbar, because both stay null until then.
    QWidget* openForm()
    {
        form = open(QStringLiteral("客戶基本資料"));
        toolbar = child<RecordToolbar>(form, QStringLiteral("Toolbar1"));
        return form;
    }
    void click(int index) { clickTool(toolbar, index); }
    // The field boxes are addressed by index: 0 shows the code (read-only), 1 the name, 2 the tel,
    // 5 a date and 8 goods_addr, as the saves below confirm.
    QLineEdit* text1(int index) { return child<QLineEdit>(form, QStringLiteral("text1(%1)").arg(index)); }
    QString shown(const QString& name) { return child<QLabel>(form, name)->text(); }
    // Selects the combo's text first, so the typed keys replace it instead of adding to it.
    void typeInto(DataCombo* combo, const QString& text)
    {
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo->lineEdit(), text);
    }
    // Chooses the search kind by radio button, puts the text into Text3 and presses 搜尋.
    void search(const QString& option, const QString& text)
    {
        child<QRadioButton>(form, option)->setChecked(true);
        child<QLineEdit>(form, QStringLiteral("Text3"))->setText(text);
        QTest::mouseClick(child<QPushButton>(form, QStringLiteral("搜尋")), Qt::LeftButton);
    }

    QWidget* form = nullptr;
    RecordToolbar* toolbar = nullptr;
};

TEST_F(CustomerFormTest, OpensOnTheActiveCustomersCountingAllOfThem)
{
    addCustomer(QStringLiteral("Alder"));
    // Gone is stored as cancelled (cancel = 1).
    addCustomer(QStringLiteral("Gone"), {}, 1);
    addCustomer(QStringLiteral("Cedar"));
    openForm();

    EXPECT_EQ(form->windowTitle(), QStringLiteral("客戶基本資料"));
    // 計數 counts all three customers, the cancelled one included, while browsing opens on the first
    // active customer.
    EXPECT_EQ(shown(QStringLiteral("計數")), QStringLiteral("3"));
    EXPECT_EQ(text1(1)->text(), QStringLiteral("Alder"));
    EXPECT_TRUE(text1(0)->isReadOnly());
    EXPECT_TRUE(text1(11)->isReadOnly());
    EXPECT_TRUE(child<DataCombo>(form, QStringLiteral("DataCombo5"))->isLocked());
    EXPECT_FALSE(child<QCheckBox>(form, QStringLiteral("Check4"))->isEnabled());
    EXPECT_FALSE(child<QPushButton>(form, QStringLiteral("再搜尋"))->isEnabled());
    EXPECT_FALSE(toolbar->button(8)->isEnabled());
    EXPECT_TRUE(child<QRadioButton>(form, QStringLiteral("Option1"))->isChecked());
    EXPECT_EQ(toolbar->button(10)->text(), QStringLiteral("all view"));
    EXPECT_EQ(toolbar->button(10)->toolTip(), QStringLiteral("客戶全灠"));

    // Button 4 steps from Alder straight to Cedar, passing over Gone.
    click(4);
    EXPECT_EQ(text1(1)->text(), QStringLiteral("Cedar")) << "the cancelled customer is hidden";

    // Ticking Check5 brings Gone into reach: button 3 now lands on it, and the count stays at 3.
    child<QCheckBox>(form, QStringLiteral("Check5"))->click();
    click(3);
    EXPECT_EQ(text1(1)->text(), QStringLiteral("Gone"));
    EXPECT_EQ(shown(QStringLiteral("計數")), QStringLiteral("3"));
}

TEST_F(CustomerFormTest, CustomersThatCannotBeReadAreSaidNotShownAsNone)
{
    // With the table renamed, the read fails, and the form must report it with a critical Err. box
    // instead of opening as if there were no customers.
    db->exec(QStringLiteral("ALTER TABLE customer_data RENAME TO customer_data_damaged"));
    openForm();
    ASSERT_GE(messages.count(), 1);
    EXPECT_EQ(messages.last().title, QStringLiteral("Err."));
    EXPECT_EQ(messages.last().flags, MessageService::Critical);
}

TEST_F(CustomerFormTest, ANewCustomerBringsItsBillMoveAndFirstOrderRows)
{
    addCustomer(QStringLiteral("Alder"));
    db->exec(QStringLiteral("INSERT INTO milk_area (milk_area) VALUES (3), (5)"));
    openForm();
    // Makes the form active so the typed keys reach its boxes.
    QApplication::setActiveWindow(form);

    // The first press of button 5 enters add mode: the code box is empty and read-only, the search
    // box is locked, 下訂單 is disabled and text1(5) shows today's date.
    click(5);
    EXPECT_TRUE(text1(0)->text().isEmpty());
    EXPECT_TRUE(text1(0)->isReadOnly());
    EXPECT_TRUE(child<QLineEdit>(form, QStringLiteral("Text3"))->isReadOnly());
    EXPECT_FALSE(child<QPushButton>(form, QStringLiteral("下訂單"))->isEnabled());
    EXPECT_EQ(text1(5)->text(), QStringLiteral("2026/12/8"));
    QTest::keyClicks(text1(1), QStringLiteral("Birch"));
    QTest::keyClicks(text1(2), QStringLiteral("0227001234"));
    QTest::keyClicks(text1(8), QStringLiteral("9 Elm Rd")); // the lower box on the same column stays empty
    typeInto(child<DataCombo>(form, QStringLiteral("DataCombo2")), QStringLiteral("5"));
    // The second press of button 5 saves the new customer.
    click(5);

    ASSERT_EQ(messages.count(), 0);
    // The code shown is the largest c_code and becomes the current customer, and the count rises
    // to 2.
    const int code = text1(0)->text().toInt();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT max(c_code) FROM customer_data")).toInt(), code);
    EXPECT_EQ(app->values.current_c_code, code);
    EXPECT_EQ(shown(QStringLiteral("計數")), QStringLiteral("2"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT tel FROM customer_data WHERE c_code = ?"), {code}).toString(),
              QStringLiteral("0227001234"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT milk_area FROM customer_data WHERE c_code = ?"), {code}).toInt(), 5);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT goods_addr FROM customer_data WHERE c_code = ?"), {code}).toString(),
              QStringLiteral("9 Elm Rd"));
    // The save writes one row per companion table for the new code, and the order's start_date and
    // input_date are both today. Setting a first area logs no move.
    EXPECT_EQ(rowsOf(QStringLiteral("acrossbills_data"), code), 1);
    EXPECT_EQ(rowsOf(QStringLiteral("different_move"), code), 1);
    EXPECT_EQ(rowsOf(QStringLiteral("order_data"), code), 1);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT start_date || ' ' || input_date FROM order_data")).toString(),
              QStringLiteral("2026-12-08 2026-12-08"));
    EXPECT_EQ(count(QStringLiteral("turn_milk")), 0);
}

TEST_F(CustomerFormTest, ACancelledAddLeavesNoRowInAnyTable)
{
    addCustomer(QStringLiteral("Alder"));
    openForm();
    click(5);
    QTest::keyClicks(text1(1), QStringLiteral("Birch"));
    // Button 8 cancels the add: the form returns to Alder, and no table gains a row.
    click(8);

    EXPECT_EQ(text1(1)->text(), QStringLiteral("Alder"));
    EXPECT_EQ(count(QStringLiteral("customer_data")), 1);
    for (const char* table : {"acrossbills_data", "different_move", "order_data"})
        EXPECT_EQ(count(QString::fromLatin1(table)), 0) << table;
}

TEST_F(CustomerFormTest, AFailingCompanionRowUndoesTheWholeNewCustomerUntilTheRetry)
{
    // The trigger refuses every order_data insert, so the save fails partway through.
    db->exec(QStringLiteral("CREATE TRIGGER refuse_orders BEFORE INSERT ON order_data "
                            "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    openForm();
    click(5);
    QTest::keyClicks(text1(1), QStringLiteral("Birch"));
    click(5);

    // There is exactly one box, and the toolbar stays at sure_add. None of the four tables keeps a
    // row and the current code stays 0, so the customer row was undone together with the rest.
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("input Err!!!"));
    EXPECT_EQ(messages.last().flags, 16);
    EXPECT_EQ(messages.last().title, QStringLiteral("Err."));
    EXPECT_EQ(toolbar->button(5)->text(), QStringLiteral("sure_add"));
    for (const char* table : {"customer_data", "acrossbills_data", "different_move", "order_data"})
        EXPECT_EQ(count(QString::fromLatin1(table)), 0) << table;
    EXPECT_EQ(app->values.current_c_code, 0);

    // With the trigger dropped, the next press of the still-pending add writes one row to each of
    // the four tables and raises no further box.
    db->exec(QStringLiteral("DROP TRIGGER refuse_orders"));
    click(5);
    EXPECT_EQ(messages.count(), 1);
    const int code = text1(0)->text().toInt();
    EXPECT_GT(code, 0);
    for (const char* table : {"customer_data", "acrossbills_data", "different_move", "order_data"})
        EXPECT_EQ(rowsOf(QString::fromLatin1(table), code), 1) << table;
    EXPECT_EQ(shown(QStringLiteral("計數")), QStringLiteral("1"));
}

// The same saves on the server database that several clerks share.
class CustomerFormOnServer : public CustomerFormTest {
protected:
    // Set in the constructor, which runs before SetUp, so the fixture uses PostgreSQL.
    CustomerFormOnServer() { backend = Backend::PostgreSQL; }
};

TEST_F(CustomerFormOnServer, ANewCustomerIsWrittenWholeOrNotAtAllAndAMovedAreaIsLogged)
{
    openForm();
    // Renaming the table after the form is open makes the different_move insert fail during the
    // save.
    db->exec(QStringLiteral("ALTER TABLE different_move RENAME TO different_move_away"));
    click(5);
    QTest::keyClicks(text1(1), QStringLiteral("Birch"));
    click(5);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("input Err!!!"));
    EXPECT_EQ(toolbar->button(5)->text(), QStringLiteral("sure_add"));
    for (const char* table : {"customer_data", "acrossbills_data", "order_data"})
        EXPECT_EQ(count(QString::fromLatin1(table)), 0) << table;

    // Once the table is restored, the retry writes all four rows and makes the new code current.
    db->exec(QStringLiteral("ALTER TABLE different_move_away RENAME TO different_move"));
    click(5);
    EXPECT_EQ(messages.count(), 1);
    const int code = text1(0)->text().toInt();
    for (const char* table : {"customer_data", "acrossbills_data", "different_move", "order_data"})
        EXPECT_EQ(rowsOf(QString::fromLatin1(table), code), 1) << table;
    EXPECT_EQ(app->values.current_c_code, code);

    // Giving the new customer an area of 6 logs one turn_milk row with a null original.
    click(7);
    typeInto(child<DataCombo>(form, QStringLiteral("DataCombo2")), QStringLiteral("6"));
    click(7);
    EXPECT_EQ(messages.count(), 1);
    QSqlQuery log = db->exec(QStringLiteral("SELECT original, new_milk FROM turn_milk WHERE c_code = ?"), {code});
    ASSERT_TRUE(log.next());
    EXPECT_TRUE(log.value(0).isNull());
    EXPECT_EQ(log.value(1).toInt(), 6);
}

TEST_F(CustomerFormTest, AModifyThatMovesTheMilkAreaIsLogged)
{
    const int alder = addCustomer(QStringLiteral("Alder"), 3);
    const int birch = addCustomer(QStringLiteral("Birch"));
    openForm();
    auto* milkArea = child<DataCombo>(form, QStringLiteral("DataCombo2"));

    // A modify that changes only text1(6) leaves the area alone, so nothing is logged.
    click(7);
    QTest::keyClicks(text1(6), QStringLiteral("gate code 12"));
    click(7);
    EXPECT_EQ(count(QStringLiteral("turn_milk")), 0) << "the area did not change";

    click(7);
    typeInto(milkArea, QStringLiteral("4"));
    // Button 8 cancels the modify, and the combo is back at 3.
    click(8);
    EXPECT_EQ(milkArea->text(), QStringLiteral("3"));
    EXPECT_EQ(count(QStringLiteral("turn_milk")), 0) << "a cancelled modify logs nothing";

    // A saved move from 3 to 5 writes the new area and exactly one log row holding the code, 3, 5
    // and today's date.
    click(7);
    typeInto(milkArea, QStringLiteral("5"));
    click(7);
    ASSERT_EQ(messages.count(), 0);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT milk_area FROM customer_data WHERE c_code = ?"), {alder}).toInt(), 5);
    QSqlQuery log = db->exec(QStringLiteral("SELECT c_code, original, new_milk, input_date FROM turn_milk"));
    ASSERT_TRUE(log.next());
    EXPECT_EQ(log.value(0).toInt(), alder);
    EXPECT_EQ(log.value(1).toInt(), 3);
    EXPECT_EQ(log.value(2).toInt(), 5);
    EXPECT_EQ(log.value(3).toString(), QStringLiteral("2026-12-08"));
    EXPECT_FALSE(log.next());

    // Button 3 moves to Birch, who has no area, so his logged original is null.
    click(3);
    click(7);
    typeInto(milkArea, QStringLiteral("7"));
    click(7);
    QSqlQuery fromNone = db->exec(QStringLiteral("SELECT original, new_milk FROM turn_milk WHERE c_code = ?"), {birch});
    ASSERT_TRUE(fromNone.next());
    EXPECT_TRUE(fromNone.value(0).isNull()) << "no area before: the original is empty";
    EXPECT_EQ(fromNone.value(1).toInt(), 7);
}

TEST_F(CustomerFormTest, AMilkAreaThatIsNoNumberIsRefusedAndLogsNothing)
{
    addCustomer(QStringLiteral("Alder"), 3);
    openForm();
    click(7);
    // A non-numeric area is refused with one box. The form stays at sure_modify, the stored area
    // stays 3 and nothing is logged.
    typeInto(child<DataCombo>(form, QStringLiteral("DataCombo2")), QStringLiteral("north"));
    click(7);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("input Err.!!!"));
    EXPECT_EQ(toolbar->button(7)->text(), QStringLiteral("sure_modify"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT milk_area FROM customer_data")).toInt(), 3);
    EXPECT_EQ(count(QStringLiteral("turn_milk")), 0);
}

TEST_F(CustomerFormTest, FourWaySearchWithTheFormsMissTexts)
{
    addCustomer(QStringLiteral("Alder"), {}, 0, QStringLiteral("0912000111"));
    const int birch = addCustomer(QStringLiteral("Birch O'Neil"), {}, 0, QStringLiteral("0287000222"));
    addCustomer(QStringLiteral("Cedar"), {}, 0, QStringLiteral("0912000333"));
    openForm();

    // Option1 finds Birch by part of his tel, Option4 by his name in another case and with the
    // apostrophe, Option3 finds Cedar by goods_addr, and Option2 finds Birch by code. A hit
    // enables 再搜尋.
    search(QStringLiteral("Option1"), QStringLiteral("0287"));
    EXPECT_EQ(text1(1)->text(), QStringLiteral("Birch O'Neil"));
    EXPECT_TRUE(child<QPushButton>(form, QStringLiteral("再搜尋"))->isEnabled());
    search(QStringLiteral("Option4"), QStringLiteral("o'neil"));
    EXPECT_EQ(text1(1)->text(), QStringLiteral("Birch O'Neil"));
    search(QStringLiteral("Option3"), QStringLiteral("Cedar Lane"));
    EXPECT_EQ(text1(1)->text(), QStringLiteral("Cedar"));
    search(QStringLiteral("Option2"), QString::number(birch));
    EXPECT_EQ(text1(1)->text(), QStringLiteral("Birch O'Neil"));
    EXPECT_EQ(messages.count(), 0);

    // Each miss quotes the typed text, except the code search, which reports the non-numeric "Elm"
    // as 0. After four misses the form still shows Birch.
    search(QStringLiteral("Option1"), QStringLiteral("0999"));
    EXPECT_EQ(messages.last().text, QStringLiteral("no '0999' data!!"));
    search(QStringLiteral("Option4"), QStringLiteral("Elm's"));
    EXPECT_EQ(messages.last().text, QStringLiteral("no 'Elm's' data!!"));
    search(QStringLiteral("Option3"), QStringLiteral("Oak"));
    EXPECT_EQ(messages.last().text, QStringLiteral("no 'Oak' data!!"));
    search(QStringLiteral("Option2"), QStringLiteral("Elm"));
    EXPECT_EQ(messages.last().text, QStringLiteral("no'0'data!!"));
    EXPECT_EQ(messages.last().title, QStringLiteral("search"));
    EXPECT_EQ(messages.count(), 4);
    EXPECT_EQ(text1(1)->text(), QStringLiteral("Birch O'Neil")) << "each miss returns to the row shown before";
}

TEST_F(CustomerFormTest, TheLatestDeliveryDayFollowsTheCustomerShown)
{
    const int alder = addCustomer(QStringLiteral("Alder"));
    addCustomer(QStringLiteral("Birch"));
    // Alder's days are inserted out of order, and Label12 must show the latest, 2026/12/1, rather
    // than the last one inserted.
    for (const char* day : {"2026-11-30", "2026-12-01", "2026-11-02"})
        db->exec(QStringLiteral("INSERT INTO order_date (c_code, date_d) VALUES (?, ?)"),
                 {alder, QDate::fromString(QString::fromLatin1(day), Qt::ISODate)});
    openForm();
    EXPECT_EQ(shown(QStringLiteral("Label12")), QStringLiteral("2026/12/1"));
    // Birch has no days, so the label empties; button 1 returns to Alder and brings the date back.
    click(3);
    EXPECT_TRUE(shown(QStringLiteral("Label12")).isEmpty());
    click(1);
    EXPECT_EQ(shown(QStringLiteral("Label12")), QStringLiteral("2026/12/1"));
    // Add mode clears the label.
    click(5);
    EXPECT_TRUE(shown(QStringLiteral("Label12")).isEmpty()) << "a new customer has no deliveries";
}

TEST_F(CustomerFormTest, HandOverButtonsPassTheCustomerShown)
{
    addCustomer(QStringLiteral("Alder"));
    const int birch = addCustomer(QStringLiteral("Birch"));
    openForm();
    // Button 3 moves to Birch before the hand-over buttons are pressed.
    click(3);

    // 異動 sets both the current and the selected code to Birch.
    QTest::mouseClick(child<QPushButton>(form, QStringLiteral("異動")), Qt::LeftButton);
    EXPECT_EQ(app->values.current_c_code, birch);
    EXPECT_EQ(app->values.selected_c_code, birch);

    // selected_c_code is cleared first, so the next check shows that 下訂單 sets it itself.
    app->values.selected_c_code = 0;
    QTest::mouseClick(child<QPushButton>(form, QStringLiteral("下訂單")), Qt::LeftButton);
    EXPECT_EQ(app->values.selected_c_code, birch);
    // An instance of the order form exists exactly when the program's form registry contains that
    // name.
    EXPECT_EQ(app->forms.instance(QStringLiteral("訂單")) != nullptr, app->forms.contains(QStringLiteral("訂單")))
        << "the order form opens where the program has it, and only the values are set where not";

    // Button 10 follows the same rule for the all-view form.
    click(10);
    EXPECT_EQ(app->forms.instance(QStringLiteral("客戶全灠")) != nullptr,
              app->forms.contains(QStringLiteral("客戶全灠")));
}

TEST_F(CustomerFormTest, EntryLimitsBindTypingNotTheStoredValues)
{
    addCustomer(QStringLiteral("Birch O'Neil")); // longer than the name box takes
    openForm();
    EXPECT_EQ(text1(1)->text(), QStringLiteral("Birch O'Neil"));
    // Saving a change to text1(6) alone keeps the long stored name whole, so the box's length
    // limit never cuts a stored value.
    click(7);
    QTest::keyClicks(text1(6), QStringLiteral("back door"));
    click(7);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT name FROM customer_data")).toString(), QStringLiteral("Birch O'Neil"));

    click(5);
    // Typing stops at 10 characters, so "Hawthornberry" becomes "Hawthornbe".
    QTest::keyClicks(text1(1), QStringLiteral("Hawthornberry"));
    EXPECT_EQ(text1(1)->text(), QStringLiteral("Hawthornbe"));
}

TEST_F(CustomerFormTest, EnterAndArrowsMoveThroughTheFieldsAndCombos)
{
    addCustomer(QStringLiteral("Alder"), 3);
    db->exec(QStringLiteral("INSERT INTO milk_area (milk_area) VALUES (3), (5)"));
    openForm();
    QApplication::setActiveWindow(form);
    // Waits until the window is active, so the focus checks reflect real focus changes.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));

    // Entering modify mode puts focus on the name box, and Return moves it to text1(2).
    click(7);
    ASSERT_EQ(QApplication::focusWidget(), text1(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), text1(2));

    auto* milkArea = child<DataCombo>(form, QStringLiteral("DataCombo2"));
    milkArea->setFocus();
    QWidget* before = QApplication::focusWidget();
    // Down in the combo moves focus onward without changing the area, and Up brings focus back.
    QTest::keyClick(before, Qt::Key_Down);
    EXPECT_NE(QApplication::focusWidget(), before);
    EXPECT_EQ(milkArea->text(), QStringLiteral("3")) << "the arrow moves on without stepping the list";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), before);
}

TEST_F(CustomerFormTest, TheSearchBoxIsLockedWhileAddingAndTypedInWhileModifyingButSearchesOnlyWhenIdle)
{
    addCustomer(QStringLiteral("Alder"));
    addCustomer(QStringLiteral("Birch"), {}, 0, QStringLiteral("0287000222"));
    openForm();
    QApplication::setActiveWindow(form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    auto* box = child<QLineEdit>(form, QStringLiteral("Text3"));

    // Add mode makes Text3 read-only, and cancelling makes it editable again.
    click(5);
    EXPECT_TRUE(box->isReadOnly());
    click(8);
    EXPECT_FALSE(box->isReadOnly());

    // In modify mode, Text3 is enabled and takes typing, but 搜尋 is disabled and Return does not
    // search, so the record and sure_modify stay as they were.
    click(7);
    ASSERT_TRUE(box->isEnabled());
    EXPECT_FALSE(box->isReadOnly());
    EXPECT_FALSE(child<QPushButton>(form, QStringLiteral("搜尋"))->isEnabled());
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("0287"));
    EXPECT_EQ(box->text(), QStringLiteral("0287"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(text1(1)->text(), QStringLiteral("Alder")) << "Enter does not move off the record being modified";
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(toolbar->button(7)->text(), QStringLiteral("sure_modify"));

    // After the modify is saved, Return in the box searches with Option1, and "0287" finds Birch.
    click(7);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(text1(1)->text(), QStringLiteral("Birch"));
}

TEST_F(CustomerFormTest, AModifyWhoseAreaLogIsRefusedKeepsTheOldRowAndTheRetryWritesBoth)
{
    addCustomer(QStringLiteral("Alder"), 3);
    openForm();
    // The trigger refuses the turn_milk insert, so the area change must not be kept either.
    db->exec(QStringLiteral("CREATE TRIGGER refuse_log BEFORE INSERT ON turn_milk "
                            "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    click(7);
    typeInto(child<DataCombo>(form, QStringLiteral("DataCombo2")), QStringLiteral("5"));
    click(7);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("input Err.!!!"));
    EXPECT_EQ(messages.last().title, QStringLiteral("Err."));
    EXPECT_EQ(toolbar->button(7)->text(), QStringLiteral("sure_modify"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT milk_area FROM customer_data")).toInt(), 3);

    // After the trigger is dropped, the retry stores area 5, writes one log row from 3 to 5, and
    // the toolbar leaves modify mode.
    db->exec(QStringLiteral("DROP TRIGGER refuse_log"));
    click(7);
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(toolbar->button(7)->text(), QStringLiteral("modify"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT milk_area FROM customer_data")).toInt(), 5);
    QSqlQuery log = db->exec(QStringLiteral("SELECT original, new_milk FROM turn_milk"));
    ASSERT_TRUE(log.next());
    EXPECT_EQ(log.value(0).toInt(), 3);
    EXPECT_EQ(log.value(1).toInt(), 5);
    EXPECT_FALSE(log.next());
}

// Ash and Birch of area 1 take milk every day (2 and 1 bottles); the login wrote 12/8 to 12/10. Ash
// also has a day of November, settled, and a later day, 12/20; the round took 1 off his 12/9. Birch had
// milk on 12/7, in December, not yet settled. Ash has a row in every companion table.
class CustomerDeleteTest : public CustomerFormTest, public ::testing::WithParamInterface<Backend> {
protected:
    // Set in the constructor, which runs before SetUp, so the fixture is built on the chosen
    // backend.
    CustomerDeleteTest() { backend = GetParam(); }

    void SetUp() override
    {
        CustomerFormTest::SetUp();
        // When the base SetUp skips, no seeding is attempted.
        if (IsSkipped())
            return;
        db->exec(QStringLiteral("INSERT INTO products_data (code, names, price) VALUES (1, 'milk', 36.5)"));
        // Every day of December is a delivery day of daily.
        for (QDate day(2026, 12, 1); day.month() == 12; day = day.addDays(1))
            db->exec(QStringLiteral("INSERT INTO subscribe_type (subscribe_type, date_d) VALUES ('daily', ?)"), {day});
        db->exec(QStringLiteral("INSERT INTO send_type (serial, send_type, names) VALUES (1, 'M', 'milk')"));
        // Ash and Birch get area 1 and a daily order starting 12/1. The statements below refer to
        // them as c_code 1 and 2, in insertion order.
        for (const auto& [name, amount] : {std::pair(QStringLiteral("Ash"), 2), std::pair(QStringLiteral("Birch"), 1)})
            db->exec(QStringLiteral("INSERT INTO order_data (c_code, start_date, amount, subscribe_type, send_type)"
                                    " VALUES (?, '2026-12-01', ?, 'daily', 'M')"),
                     {addCustomer(name, 1), amount});
        // Writes order_date rows for the coming days, which gives both customers 12/8 to 12/10.
        DayRows::writeComingDays(*db, clock.today());
        db->exec(QStringLiteral("UPDATE order_date SET subtract_num = 1 WHERE c_code = 1 AND date_d = '2026-12-09'"));
        // Adds Ash's 11/27 and 12/20 and Birch's 12/7.
        for (const auto& [customer, day] : {std::pair(1, "2026-11-27"), {1, "2026-12-20"}, {2, "2026-12-07"}})
            db->exec(QStringLiteral("INSERT INTO order_date (c_code, date_d, names, subscribe_num, milk_area)"
                                    " VALUES (?, ?, 'milk', 2, 1)"),
                     {customer, QString::fromLatin1(day)});
        // One row per companion table for Ash; together with his order this makes the five rows
        // that companionRowsOfAsh counts.
        for (const char* table : {"different_move", "turn_milk"})
            db->exec(QStringLiteral("INSERT INTO %1 (c_code) VALUES (1)").arg(QLatin1String(table)));
        for (const char* table : {"acrossbills_data", "business_stay"})
            db->exec(QStringLiteral("INSERT INTO %1 (serial, c_code) VALUES (1, 1)").arg(QLatin1String(table)));
        // November is settled, so Birch's December day lies in a month that is not yet settled.
        settle(QDate(2026, 11, 1));
    }

    // Sets settled_month on every row; a null QDate means that no month is settled.
    void settle(const QVariant& month) { db->exec(QStringLiteral("UPDATE salary_sum_date SET settled_month = ?"), {month}); }

    // Each customer's delivery days, "1 2026-12-07;...".
    QString days() { return rows(QStringLiteral("SELECT c_code, date_d FROM order_date ORDER BY c_code, date_d")); }
    // Joins the rows as "code date" separated by ';', reading the date through
    // TextRules::storedDate so that both backends give the same ISO text.
    QString rows(const QString& statement)
    {
        QStringList found;
        QSqlQuery query = db->exec(statement);
        while (query.next())
            found << query.value(0).toString() + u' ' + TextRules::storedDate(query.value(1)).toString(Qt::ISODate);
        return found.join(u';');
    }
    // Sums Ash's rows over the five tables: 5 after SetUp, 0 once he is deleted.
    int companionRowsOfAsh()
    {
        int rows = 0;
        for (const char* table : {"order_data", "different_move", "acrossbills_data", "turn_milk", "business_stay"})
            rows += rowsOf(QLatin1String(table), 1);
        return rows;
    }
};

TEST_P(CustomerDeleteTest, ADeletedCustomersOrdersCompanionRowsAndDaysFromTodayOnGoWithHim)
{
    const QString birch = QStringLiteral("2 2026-12-07;2 2026-12-08;2 2026-12-09;2 2026-12-10");
    // Ash has 11/27, the written 12/8 to 12/10, and 12/20; Birch's days follow his.
    ASSERT_EQ(days(), QStringLiteral("1 2026-11-27;1 2026-12-08;1 2026-12-09;1 2026-12-10;1 2026-12-20;") + birch);
    ASSERT_EQ(companionRowsOfAsh(), 5);
    openForm();
    ASSERT_EQ(text1(1)->text(), QStringLiteral("Ash"));

    // A delete whose days cannot go is refused whole: the customer stays.
    db->exec(QStringLiteral("ALTER TABLE order_date RENAME TO order_date_away"));
    // The queued Yes answers the question, and the failing day delete adds an error box (two boxes
    // in all); Ash keeps both his customer row and his five companion rows.
    messages.answer(MessageService::Yes);
    click(6);
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.last().text, QStringLiteral("input Err!!!"));
    EXPECT_EQ(count(QStringLiteral("customer_data")), 2);
    db->exec(QStringLiteral("ALTER TABLE order_date_away RENAME TO order_date"));
    EXPECT_EQ(companionRowsOfAsh(), 5);

    // With the table back, the delete removes Ash's days from 12/8 on and every companion row,
    // keeping the settled 11/27, and the form moves on to Birch.
    messages.clear();
    messages.answer(MessageService::Yes);
    click(6);
    EXPECT_EQ(messages.count(), 1) << "the question only";
    EXPECT_EQ(text1(1)->text(), QStringLiteral("Birch"));
    EXPECT_EQ(count(QStringLiteral("customer_data")), 1);
    EXPECT_EQ(days(), QStringLiteral("1 2026-11-27;") + birch) << "his settled November stays";
    EXPECT_EQ(companionRowsOfAsh(), 0);

    // Writing the coming days again must not bring Ash's days back, because his order is gone.
    DayRows::writeComingDays(*db, clock.today());
    EXPECT_EQ(days(), QStringLiteral("1 2026-11-27;") + birch);
}

// A customer with days in a month not yet settled is kept, and the box names the month, before the
// question; every month settled up to his last past day lets him go.
TEST_P(CustomerDeleteTest, DaysOfAMonthNotYetSettledKeepTheCustomerNamingTheMonth)
{
    struct Case {
        QVariant settledMonth;
        int customer;
        QString refusedMonth; // empty: deleted
    };
    // A null date, meaning that no month is settled.
    const QVariant never(QMetaType::fromType<QDate>());
    // The cases run in order on the same data. With November settled, Birch's 12/7 lies in
    // December. With nothing settled, or only October settled, Ash's 11/27 lies in November.
    // Settling December finally lets Birch go.
    for (const Case& c : {Case{QDate(2026, 11, 1), 2, QStringLiteral("2026/12")},
                          Case{never, 1, QStringLiteral("2026/11")},
                          Case{QDate(2026, 10, 1), 1, QStringLiteral("2026/11")},
                          Case{QDate(2026, 12, 1), 2, {}}}) {
        SCOPED_TRACE(c.customer);
        settle(c.settledMonth);
        const QString before = days();
        openForm();
        // A search by code brings up the case's customer before the delete.
        search(QStringLiteral("Option2"), QString::number(c.customer));
        ASSERT_EQ(text1(0)->text(), QString::number(c.customer));
        messages.clear();
        messages.answer(MessageService::Yes);
        click(6);
        if (c.refusedMonth.isEmpty()) {
            EXPECT_EQ(messages.count(), 1) << "the question only";
            EXPECT_EQ(rowsOf(QStringLiteral("customer_data"), c.customer), 0);
            continue;
        }
        // The refusal comes before the question, so it is the only box.
        ASSERT_EQ(messages.count(), 1) << "no question";
        EXPECT_EQ(messages.last().title, QStringLiteral("month not settled"));
        EXPECT_EQ(messages.last().text,
                  QStringLiteral("Customer %1 has delivery days in %2, a month not yet settled, whose bills, commission "
                                 "and lost bottles still count them: delete the customer once that month is settled.")
                      .arg(c.customer)
                      .arg(c.refusedMonth));
        EXPECT_EQ(rowsOf(QStringLiteral("customer_data"), c.customer), 1);
        // A refused delete leaves every day and the customer's order row as they were.
        EXPECT_EQ(days(), before);
        EXPECT_EQ(rowsOf(QStringLiteral("order_data"), c.customer), 1);
    }
}

// Names each instance by its backend.
INSTANTIATE_TEST_SUITE_P(Backends, CustomerDeleteTest, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& info) { return backendName(info.param); });
