/*
 * Drives the subscription-type form opened by the name 設定訂法 against a seeded database, where
 * order_kind holds the types with their listing order and subscribe_type holds one row per
 * delivery day of a type. The fixture seeds two types and five days and opens the form once per
 * test. Its helpers read which of the 31 day cells are painted red, click calendar days or
 * buttons, count a type's stored days and check the last recorded box. Each test acts through the
 * widgets, then checks both what the form shows and what reached the tables. TypeOrderTest repeats
 * one ordering check on SQLite and PostgreSQL, opening and closing a fresh form for every step.
 */
#include "FormTest.h"

#include "data/Database.h"
#include "widgets/ExitButton.h"
#include "widgets/UpDown.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::StringLiterals;

// "daily" delivers on 2026/2/28, 12/7 and 12/20; "weekly" on 2026/9/30 and 10/1. Today is 2026/12/8.
class SubscriptionTypesTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        // type_order gives daily 1 and weekly 2, and the tests expect the form to open on daily
        // and list the types in this order.
        db->exec(u"insert into order_kind (subscribe_type, type_order) values ('daily', 1), ('weekly', 2)"_s);
        // The days are spread so that December shows two of daily's days (7 and 20) and none of
        // weekly's, while February and the autumn months give other views to check.
        for (const auto& [type, day] : {std::pair{"daily", QDate(2026, 2, 28)}, {"daily", QDate(2026, 12, 7)},
                                        {"daily", QDate(2026, 12, 20)}, {"weekly", QDate(2026, 9, 30)},
                                        {"weekly", QDate(2026, 10, 1)}})
            db->exec(u"insert into subscribe_type (subscribe_type, date_d) values (?, ?)"_s,
                     {QString::fromLatin1(type), day});
        // The form stays open for the whole test, so a test that reopens it first closes it and
        // flushes deferred deletes.
        form = open(u"設定訂法"_s);
    }

    // Returns the 1-based numbers of the cells Text8(0) to Text8(30) whose base colour is pure
    // red. Every other cell must keep the form's own base colour, so a stray tint also fails. With
    // daily shown for December 2026 the result is {7, 20}.
    QList<int> redDays()
    {
        QList<int> days;
        for (int i = 0; i < 31; ++i) {
            const QColor colour = child<QLineEdit>(form, u"Text8(%1)"_s.arg(i))->palette().color(QPalette::Base);
            if (colour == QColor(255, 0, 0))
                days << i + 1;
            else
                EXPECT_EQ(colour, form->palette().color(QPalette::Base)) << "cell " << i + 1;
        }
        return days;
    }
    // Emits the calendar's clicked signal directly instead of clicking it with the mouse, so any
    // date can be sent without paging the calendar.
    void clickDay(const QDate& day) { emit child<QCalendarWidget>(form, u"MonthView1"_s)->clicked(day); }
    // A real mouse click, so a toggle such as Check1 flips and a disabled button ignores it.
    void click(const QString& name) { QTest::mouseClick(child<QAbstractButton>(form, name), Qt::LeftButton); }
    int days(const QString& type)
    {
        // Counts a type's day rows across every month, not just the month on show.
        return db->scalar(u"select count(*) from subscribe_type where subscribe_type = ?"_s, {type}).toInt();
    }
    // Reads messages.last(), so at least one box must have been recorded first.
    void expectBox(const QString& text, int flags, const QString& title)
    {
        EXPECT_EQ(messages.last().text, text);
        EXPECT_EQ(messages.last().flags, flags);
        EXPECT_EQ(messages.last().title, title);
    }

    // Set in SetUp and replaced whenever a test reopens the form.
    QWidget* form = nullptr;
};

TEST_F(SubscriptionTypesTest, OpensOnTheFirstTypeAndPaintsExactlyItsDaysOfTheMonth)
{
    EXPECT_EQ(child<QLineEdit>(form, u"text1"_s)->text(), u"daily"_s);
    EXPECT_EQ(child<QLineEdit>(form, u"Text2"_s)->text(), u"2026"_s);
    EXPECT_EQ(child<QLabel>(form, u"現在月份"_s)->text(), u"12"_s);
    EXPECT_TRUE(child<QRadioButton>(form, u"Option1"_s)->isChecked());
    EXPECT_EQ(redDays(), (QList<int>{7, 20}));

    // Setting UpDown2 to 2 writes the month into Text3 and repaints February 2026, where only
    // daily's 2/28 is red.
    child<UpDown>(form, u"UpDown2"_s)->setValue(2);
    EXPECT_EQ(child<QLineEdit>(form, u"Text3"_s)->text(), u"2"_s);
    EXPECT_EQ(child<QLabel>(form, u"現在月份"_s)->text(), u"2"_s);
    EXPECT_EQ(redDays(), QList<int>{28}) << "29 to 31 stay white in February";

    // Up in Text3 steps to March, which holds none of daily's days.
    QTest::keyClick(child<QLineEdit>(form, u"Text3"_s), Qt::Key_Up);
    EXPECT_EQ(child<QLabel>(form, u"現在月份"_s)->text(), u"3"_s) << "Up in the month box steps the month";
    EXPECT_TRUE(redDays().isEmpty());

    // Month 13 is written straight into the box, and the year change then forces a repaint; the
    // form must show an empty month without raising a box.
    child<QLineEdit>(form, u"Text3"_s)->setText(u"13"_s);
    child<UpDown>(form, u"UpDown1"_s)->setValue(2025);
    EXPECT_TRUE(redDays().isEmpty()) << "no month 13: an empty month, no message";
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(SubscriptionTypesTest, CalendarAddsOnlyWhileUnlockedAndGuardsInOrder)
{
    // Check1 is still off, so the click is ignored: there is no box and daily keeps its 3 days.
    clickDay(QDate(2027, 1, 5));
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(days(u"daily"_s), 3) << "locked: nothing happens";

    // Once Check1 is ticked, adding is allowed, but 2026/11/30 lies before today's month and is
    // refused with a box.
    click(u"Check1"_s);
    clickDay(QDate(2026, 11, 30));
    expectBox(u"month can not input!!!"_s, 48, u"attion"_s);
    clickDay(QDate(2027, 1, 5));
    // Both January days are stored, so daily goes from 3 to 5. A day number that is already red in
    // December does not count as taken, because the check uses the full date.
    clickDay(QDate(2027, 1, 7)); // cell 7 is red for 12/7, yet 2027/1/7 is another day
    EXPECT_EQ(days(u"daily"_s), 5);
    EXPECT_EQ(messages.count(), 1);
    // Sending the same date a second time is a duplicate and raises a box.
    clickDay(QDate(2027, 1, 7));
    expectBox(u"input!!!"_s, 48, u"attion"_s);
    EXPECT_EQ(redDays(), (QList<int>{7, 20})) << "only the month on show is painted";

    // While the trigger aborts every insert, the form shows its error box and cell 15 stays white;
    // after the trigger is dropped, the same click stores and paints the day.
    db->exec(u"create trigger refuse before insert on subscribe_type begin select raise(abort, 'refused'); end"_s);
    clickDay(QDate(2026, 12, 15));
    expectBox(u"input Err.!!!"_s, 16, u"Err."_s);
    EXPECT_EQ(redDays(), (QList<int>{7, 20}));
    db->exec(u"drop trigger refuse"_s);
    clickDay(QDate(2026, 12, 15));
    EXPECT_EQ(redDays(), (QList<int>{7, 15, 20}));
}

TEST_F(SubscriptionTypesTest, DayDeleteAsksAndRemovesTheDay)
{
    // With Check1 on and Option2 chosen, a calendar click deletes instead of adding; 12/8 has no
    // row, so an error box follows.
    click(u"Check1"_s);
    child<QRadioButton>(form, u"Option2"_s)->setChecked(true);
    clickDay(QDate(2026, 12, 8));
    expectBox(u"no data!!!"_s, 16, u"Err."_s);
    // The queued answer 7 declines the question, and the day count stays at 3.
    messages.answer(7);
    clickDay(QDate(2026, 12, 7));
    expectBox(u"delete the data2026/12/7data???"_s, 52, u"del"_s);
    EXPECT_EQ(days(u"daily"_s), 3);
    // The answer 6 confirms the question, so 12/7 is removed and only 20 stays red.
    messages.answer(6);
    clickDay(QDate(2026, 12, 7));
    EXPECT_EQ(days(u"daily"_s), 2);
    EXPECT_EQ(redDays(), QList<int>{20});
}

// The arrow keys move the highlight; the calendar, the day's question and the type delete act on the
// highlighted type.
TEST_F(SubscriptionTypesTest, TheHighlightedTypeIsTheOneTheCalendarAndTheDeleteActOn)
{
    // Down in the list highlights weekly, which fills text1 and Text9 with its name and Text10
    // with its first stored day; weekly has no December days, so no cell is red.
    QTest::keyClick(child<QListWidget>(form, u"List1"_s), Qt::Key_Down);
    EXPECT_EQ(child<QLineEdit>(form, u"text1"_s)->text(), u"weekly"_s);
    EXPECT_EQ(child<QLineEdit>(form, u"Text9"_s)->text(), u"weekly"_s);
    EXPECT_EQ(child<QLineEdit>(form, u"Text10"_s)->text(), u"2026/9/30"_s);
    EXPECT_TRUE(redDays().isEmpty());

    click(u"Check1"_s);
    clickDay(QDate(2026, 12, 15));
    // The new day goes to the highlighted weekly (2 to 3), and daily keeps its 3.
    EXPECT_EQ(days(u"weekly"_s), 3);
    EXPECT_EQ(days(u"daily"_s), 3);
    EXPECT_EQ(redDays(), QList<int>{15});
    child<QRadioButton>(form, u"Option2"_s)->setChecked(true);
    messages.answer(7);
    clickDay(QDate(2026, 12, 15));
    expectBox(u"delete the data2026/12/15data???"_s, 52, u"del"_s);
    EXPECT_EQ(messages.last().detail, u"2026/12/15 goes out of weekly: its customers get no delivery that day."_s);

    // Answering 6 to the type delete removes weekly together with its days, and daily becomes the
    // current type.
    messages.answer(6);
    click(u"刪除"_s);
    expectBox(u"delete<weekly> subscribe_type???"_s, 52, u"del"_s);
    EXPECT_EQ(days(u"weekly"_s), 0);
    EXPECT_EQ(days(u"daily"_s), 3);
    EXPECT_EQ(child<QLineEdit>(form, u"text1"_s)->text(), u"daily"_s);
}

TEST_F(SubscriptionTypesTest, TabGoesInReadingOrderAndEveryStopHasAName)
{
    // The window is activated so the focus chain is live before the tab stops are walked from
    // List1.
    activate(form->window());
    QStringList order;
    for (const TabStop& stop : tabStops(child<QListWidget>(form, u"List1"_s))) {
        order << stop.objectName;
        // Each stop needs a non-empty spoken name, and a failure is reported by the stop's object
        // name.
        EXPECT_FALSE(stop.spokenName.isEmpty()) << stop.objectName.toStdString();
    }
    EXPECT_EQ(order, (QStringList{u"List1"_s, u"text1"_s, u"Text2"_s, u"Text3"_s, u"DataGrid1"_s, u"Text9"_s, u"Text10"_s, u"Text11"_s, u"Command1"_s, u"Option1"_s,
                                  u"Check1"_s, u"MonthView1"_s, u"新增"_s, u"刪除"_s, u"全灠"_s, u"離開"_s}));
}

TEST_F(SubscriptionTypesTest, TypesAreAddedByTheirExactNameAndDeletedWithEveryDay)
{
    auto* types = child<QListWidget>(form, u"List1"_s);
    // A name already in the list is refused before anything is stored.
    messages.answerInput(u"daily"_s);
    click(u"新增"_s);
    expectBox(u"subscribe_type!!!"_s, 16, u"attion"_s);
    // A tab, a line break, an escape sequence and an embedded NUL each get the same box and
    // detail, and the list keeps its 2 types.
    for (const QString& typed : {u"tab\tday"_s, u"two\nlines"_s, u"\x1b[2J"_s, u"nul"_s + QChar(0)}) {
        messages.answerInput(typed);
        click(u"新增"_s);
        expectBox(u"input Err.!!!"_s, 16, u"Err."_s);
        EXPECT_EQ(messages.last().detail, u"A name takes no control characters (tab, line break, NUL ...)."_s);
    }
    EXPECT_EQ(types->count(), 2) << "no name with a control character was added";
    // The trailing spaces are dropped, while the apostrophe and percent sign are kept, both in the
    // list and in order_kind.
    messages.answerInput(u"Ann's 50%  "_s);
    click(u"新增"_s);
    EXPECT_EQ(types->item(2)->text(), u"Ann's 50%"_s);
    EXPECT_EQ(db->scalar(u"select count(*) from order_kind where subscribe_type = ?"_s, {u"Ann's 50%"_s}).toInt(), 1);

    // The delete acts on daily, which is still highlighted, and removes its days in every month;
    // weekly becomes current with its two days in Text10 and Text11.
    messages.answer(6);
    click(u"刪除"_s);
    expectBox(u"delete<daily> subscribe_type???"_s, 52, u"del"_s);
    EXPECT_EQ(days(u"daily"_s), 0) << "every month's days";
    EXPECT_EQ(db->scalar(u"select count(*) from order_kind where subscribe_type = 'daily'"_s).toInt(), 0);
    EXPECT_EQ(child<QLineEdit>(form, u"text1"_s)->text(), u"weekly"_s);
    EXPECT_EQ(child<QLineEdit>(form, u"Text10"_s)->text(), u"2026/9/30"_s);
    EXPECT_EQ(child<QLineEdit>(form, u"Text11"_s)->text(), u"2026/10/1"_s);
    EXPECT_EQ(types->count(), 2);
}

TEST_F(SubscriptionTypesTest, WithoutTypesThereIsNoCurrentType)
{
    // With order_kind emptied and the form reopened, no type is current, so a calendar click and a
    // delete each give their own box instead of acting.
    db->exec(u"delete from order_kind"_s);
    closeForm(form);
    // Destroys the closed form before it is opened again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    form = open(u"設定訂法"_s);
    EXPECT_TRUE(child<QLineEdit>(form, u"text1"_s)->text().isEmpty());
    click(u"Check1"_s);
    clickDay(QDate(2026, 12, 9));
    expectBox(u"no subscribe_type!!"_s, 48, u"attion"_s);
    messages.answer(6);
    click(u"刪除"_s);
    expectBox(u"no subscribe_type!!!"_s, 16, u"Err."_s);
}

// The form's labels by their names, the types in the order they were added, and every refusal says why.
TEST_F(SubscriptionTypesTest, LabelsTypesInTheirOrderAndRefusalsWithAReason)
{
    closeForm(form);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The third type is inserted while the form is closed, so the reopened list must show it last.
    db->exec(u"insert into order_kind (subscribe_type, type_order) values ('alternate', 3)"_s);
    form = open(u"設定訂法"_s);
    for (const auto& [name, text] : {std::pair{u"Label1"_s, u"setting"_s}, {u"Label8"_s, u"setting"_s},
                                     {u"Label2"_s, u"state"_s}, {u"Label3"_s, u"year"_s}, {u"Label4"_s, u"month"_s},
                                     {u"Label9"_s, u"month"_s}, {u"Label5"_s, u"info"_s}, {u"Label6"_s, u"set to"_s}})
        EXPECT_EQ(child<QLabel>(form, name)->text(), text) << name.toStdString();
    auto* list = child<QListWidget>(form, u"List1"_s);
    QStringList types;
    for (int i = 0; i < list->count(); ++i)
        types << list->item(i)->text();
    EXPECT_EQ(types, (QStringList{u"daily"_s, u"weekly"_s, u"alternate"_s}));

    // setChecked unlocks the calendar just as a click does, and the guards below still apply.
    child<QCheckBox>(form, u"Check1"_s)->setChecked(true);
    clickDay(QDate(2026, 11, 30));
    clickDay(QDate(2026, 12, 7));
    messages.answerInput(u"weekly"_s);
    click(u"新增"_s);
    // The four boxes are the November refusal, the duplicate 12/7, the add's input prompt and the
    // duplicate-name refusal, which is why the name refusal sits at index 3.
    ASSERT_EQ(messages.count(), 4) << "the prompt is recorded too";
    for (const auto& [box, detail] : {std::pair{0, u"Days can be added from 2026/12 on."_s},
                                      {1, u"2026/12/7 is a day of daily already."_s},
                                      {3, u"A type named 'weekly' exists already."_s}})
        EXPECT_EQ(messages.shown().at(box).detail, detail);
}

// A type added after another was deleted and the table vacuumed, which frees the deleted row's place,
// still lists last, as added, on both databases.
class TypeOrderTest : public FormTest, public ::testing::WithParamInterface<Backend> {
protected:
    // Set in the constructor, which runs before SetUp, so the fixture is built on the chosen
    // backend.
    TypeOrderTest() { backend = GetParam(); }

    // Opens a fresh form, reads its list from top to bottom, then closes and destroys the form so
    // the next open starts anew.
    QStringList listedTypes()
    {
        QWidget* form = open(u"設定訂法"_s);
        auto* list = child<QListWidget>(form, u"List1"_s);
        QStringList types;
        for (int i = 0; i < list->count(); ++i)
            types << list->item(i)->text();
        closeForm(form);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return types;
    }
    // Adds a type through the form's own 新增 button, answering the prompt with the name, then
    // closes and destroys the form.
    void addType(const QString& type)
    {
        QWidget* form = open(u"設定訂法"_s);
        messages.answerInput(type);
        QTest::mouseClick(child<QPushButton>(form, u"新增"_s), Qt::LeftButton);
        closeForm(form);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_P(TypeOrderTest, ATypeAddedAfterADeleteAndAVacuumListsLast)
{
    for (const QString& type : {u"alpha"_s, u"beta"_s, u"gamma"_s})
        addType(type);
    // Deleting alpha and vacuuming frees its row's place, yet delta must still list after gamma,
    // so the listing order cannot come from where the rows sit.
    db->exec(u"delete from order_kind where subscribe_type = 'alpha'"_s);
    db->exec(u"VACUUM"_s);
    addType(u"delta"_s);
    EXPECT_EQ(listedTypes(), (QStringList{u"beta"_s, u"gamma"_s, u"delta"_s}));
}

// Names each instance by its backend.
INSTANTIATE_TEST_SUITE_P(Backends, TypeOrderTest, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& info) { return backendName(info.param); });
