/*
 * Sets the delivery days of each subscription type, a month at a time. The type highlighted in the
 * list becomes current; the year and month boxes, with their spinners, name the month, and repaint
 * reads that month's rows of the current type into the grid and colours the matching day cells.
 * With "Unlock" checked, a click on the calendar adds or removes that day according to the add and
 * delete options, and DayRows writes each change. m_typeNames keeps the type names, and any type
 * it removes is also handed to DayRows.
 */
#include "orders/SubscriptionTypesForm.h"

#include "data/DataError.h"
#include "data/Database.h"
#include "data/DayRows.h"
#include "data/TextRules.h"
#include "core/AppContext.h"
#include "widgets/DataGrid.h"
#include "widgets/ExitButton.h"
#include "widgets/NamedControls.h"
#include "widgets/OptionGroup.h"
#include "widgets/TabOrder.h"
#include "widgets/UpDown.h"
#include "widgets/YearMonthBoxes.h"
#include "records/RunGuarded.h"
#include "orders/OrdersMessages.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QVBoxLayout>
#include <exception>

using namespace Qt::StringLiterals;

namespace {

// The colour of a cell whose day belongs to the current type; every other cell takes the form's
// own base colour.
const QColor DeliveryDay(255, 0, 0);

// Turns a year and month into one count of months, so months compare as plain integers: year 10,
// month 1 gives 121, one more than year 9, month 12 at 120. The day is ignored.
int monthNumber(const QDate& day)
{
    return day.year() * 12 + day.month();
}

} // namespace

SubscriptionTypesForm::SubscriptionTypesForm(AppContext& app, QWidget* parent)
    : QWidget(parent), m_app(app), m_month(app.db, this),
      m_typeNames(app, u"order_kind"_s, u"subscribe_type"_s, u"subscribe_type"_s,
                  {ErrorMessageBoxes::SubscriptionTypes::addPrompt, ErrorMessageBoxes::SubscriptionTypes::addTitle,
                   ErrorMessageBoxes::SubscriptionTypes::typeExists, ErrorMessageBoxes::SubscriptionTypes::inputError})
{
    setWindowTitle(u"setting"_s);
    // Registered before any control exists, so every type the name list removes passes, together
    // with today's date from the app clock, to DayRows.
    m_typeNames.followRemovalWith(
        [this](const QString& type) { DayRows::followSubscriptionType(m_app.db, type, m_app.clock.today()); });
    buildControls();
    // load fills the widgets that buildControls creates, so the calls must run in this order.
    load();
}

void SubscriptionTypesForm::buildControls()
{
    auto box = [this](const QString& name) {
        auto* edit = named(new QLineEdit(this), name);
        return edit;
    };
    auto button = [this](const QString& name, const QString& caption, auto&& action) {
        auto* pushButton = named(new QPushButton(caption, this), name);
        connect(pushButton, &QPushButton::clicked, this, action);
        return pushButton;
    };
    m_typeList = named(new QListWidget(this), u"List1"_s);
    m_current = box(u"text1"_s);
    // Only makeCurrent writes this box.
    m_current->setReadOnly(true);
    m_info = box(u"Text9"_s);
    // Up and Down in the year and month boxes step their spinners, which stay out of the Tab order.
    const YearMonthBoxes month(this, 1753, u"Text2"_s, u"Text3"_s);
    // firstDayShown also accepts years from 1753 on.
    m_year = month.year;
    m_yearSpinner = month.yearSpinner;
    m_monthText = month.month;
    m_monthSpinner = month.monthSpinner;
    m_monthShown = named(new QLabel(this), u"現在月份"_s);
    m_firstDay = box(u"Text10"_s);
    m_lastDay = box(u"Text11"_s);
    m_adding = named(new QRadioButton(u"add"_s, this), u"Option1"_s);
    m_deleting = named(new QRadioButton(u"delete"_s, this), u"Option2"_s);
    groupOptions({m_adding, m_deleting});
    m_unlock = named(new QCheckBox(u"Unlock"_s, this), u"Check1"_s);
    m_calendar = named(new QCalendarWidget(this), u"MonthView1"_s);
    // Shows the rows of m_month, which only repaint refills.
    DataGrid* grid = readOnlyGrid(&m_app.messages, m_month, this);

    auto* cells = new QGridLayout;
    cells->setSpacing(2);
    for (int i = 0; i < int(m_cells.size()); ++i) {
        auto* number = named(new QLabel(QString::number(i + 1), this), u"Label7(%1)"_s.arg(i));
        number->setAlignment(Qt::AlignCenter);
        m_cells[i] = box(u"Text8(%1)"_s.arg(i));
        m_cells[i]->setReadOnly(true);
        // The cells only show colour, so they take neither typing nor focus.
        m_cells[i]->setFocusPolicy(Qt::NoFocus);
        m_cells[i]->setFixedWidth(26);
        // The cells are laid out sixteen to a line, each number label above its box: index 16 (day
        // 17) puts its label at row 2, column 0 and its box at row 3.
        const int row = (i / 16) * 2, column = i % 16;
        cells->addWidget(number, row, column);
        cells->addWidget(m_cells[i], row + 1, column);
    }

    // The type highlighted, by a click or the arrow keys, is the current one.
    connect(m_typeList, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* item) { makeCurrent(item ? item->text() : QString()); });
    // The boxes already show the spinners' values when these run.
    connect(m_yearSpinner, &UpDown::changed, this, [this] { repaint(); });
    connect(m_monthSpinner, &UpDown::changed, this, [this] {
        repaint();
        // The label follows the month box only when the month spinner changes, not when the text
        // is typed.
        m_monthShown->setText(m_monthText->text());
    });
    connect(m_calendar, &QCalendarWidget::clicked, this, &SubscriptionTypesForm::dayClicked);

    auto* monthLine = new QHBoxLayout;
    auto label = [this](const QString& name, const QString& text) { return named(new QLabel(text, this), name); };
    for (QWidget* widget : std::initializer_list<QWidget*>{label(u"Label3"_s, u"year"_s), m_year, m_yearSpinner,
                                                          label(u"Label4"_s, u"month"_s), m_monthText, m_monthSpinner,
                                                          label(u"Label9"_s, u"month"_s), m_monthShown})
        monthLine->addWidget(widget);
    monthLine->addStretch();
    auto* info = new QFormLayout;
    info->addRow(label(u"Label5"_s, u"info"_s), m_info);
    auto* range = new QHBoxLayout;
    range->addWidget(m_firstDay);
    range->addWidget(m_lastDay);
    // Passing false keeps the last day already shown when the type has no days.
    QPushButton* display = button(u"Command1"_s, u"display"_s, [this] { showFirstAndLastDay(false); });
    range->addWidget(display);
    info->addRow(label(u"Label6"_s, u"set to"_s), range);
    auto* state = new QHBoxLayout;
    for (QWidget* widget : std::initializer_list<QWidget*>{label(u"Label2"_s, u"state"_s), m_adding, m_deleting, m_unlock})
        state->addWidget(widget);
    state->addStretch();

    auto* left = new QVBoxLayout;
    left->addWidget(m_typeList, 1);
    left->addWidget(m_current);
    auto* middle = new QVBoxLayout;
    middle->addLayout(monthLine);
    middle->addLayout(cells);
    middle->addWidget(grid, 1);
    middle->addLayout(info);
    auto* right = new QVBoxLayout;
    right->addWidget(label(u"Label8"_s, u"setting"_s)); // the calendar's heading
    right->addLayout(state);
    right->addWidget(m_calendar);
    right->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(middle, 3);
    columns->addLayout(right, 2);

    auto* buttons = new QHBoxLayout;
    QPushButton* addType = button(u"新增"_s, u"add agree"_s, [this] { this->addType(); });
    QPushButton* deleteType = button(u"刪除"_s, u"delete"_s, [this] { deleteCurrentType(); });
    // Opens another form by its name through the app's form command.
    QPushButton* overview = button(u"全灠"_s, u"overview"_s, [this] { OpenFormCommand{m_app}(u"設定訂法全灠"_s); });
    QPushButton* exit = makeExitButton(this);
    for (QPushButton* pushButton : {addType, deleteType, overview})
        buttons->addWidget(pushButton);
    buttons->addStretch();
    buttons->addWidget(exit);

    auto* title = named(new QLabel(u"setting"_s, this), u"Label1"_s);
    QFont titleFont = title->font();
    titleFont.setPointSize(titleFont.pointSize() + 4);
    titleFont.setBold(true);
    title->setFont(titleFont);
    auto* page = new QVBoxLayout(this);
    page->addWidget(title);
    page->addLayout(columns, 1);
    page->addLayout(buttons);

    const std::initializer_list<std::pair<QWidget*, QString>> spoken{
        {m_typeList, u"subscription types"_s},  {m_current, u"current subscription type"_s},
        {grid, u"days of the type in the month"_s}, {m_info, u"type shown"_s},
        {m_firstDay, u"first day"_s},           {m_lastDay, u"last day"_s},
        {m_unlock, u"unlock the calendar"_s},   {m_calendar, u"calendar"_s}};
    for (const auto& [widget, name] : spoken)
        widget->setAccessibleName(name);
    // Reading order: the types, the month and its days, the calendar's side, then the buttons.
    chainTabOrder({m_typeList, m_current, m_year, m_monthText, grid, m_info, m_firstDay, m_lastDay, display, m_adding, m_deleting, m_unlock, m_calendar, addType, deleteType, overview,
                   exit});
}

void SubscriptionTypesForm::load()
{
    runGuarded(m_app.messages, [this] {
        // If reading the names fails, the failure is reported and the list stays empty.
        m_typeList->addItems(m_typeNames.names());
    });
    WorkDateAtLoad(m_app);
    const QDate workDate = m_app.values.work_date;
    {
        // The spinners start on the working date without painting twice on the way.
        const QSignalBlocker yearBlocker(m_yearSpinner), monthBlocker(m_monthSpinner);
        m_yearSpinner->setValue(workDate.year());
        m_monthSpinner->setValue(workDate.month());
    }
    // Set directly because firstDayShown, and so repaint, read these boxes rather than the
    // spinners.
    m_year->setText(QString::number(workDate.year()));
    m_monthText->setText(QString::number(workDate.month()));
    m_monthShown->setText(QString::number(workDate.month()));
    if (m_typeList->count() > 0) {
        const QSignalBlocker quiet(m_typeList); // painted once below, with the month set
        m_typeList->setCurrentRow(0);
    }
    // Called by hand because the list's signal was blocked; this paints once with the month set,
    // and gives the empty type when the list has no rows.
    makeCurrent(m_typeList->currentItem() ? m_typeList->currentItem()->text() : QString());
    // Calendar clicks add days unless the clerk picks delete.
    m_adding->setChecked(true);
    m_calendar->setSelectedDate(workDate);
}

void SubscriptionTypesForm::makeCurrent(const QString& type)
{
    m_current->setText(type);
    // Painted first, then the first and last days are read with the last day cleared.
    repaint();
    showFirstAndLastDay(true);
}

// The first day of the month the year and month boxes name; nothing where either is not a number in range.
std::optional<QDate> SubscriptionTypesForm::firstDayShown() const
{
    // Text such as "13" in the month box, or a year below 1753, gives nothing, and repaint then
    // empties the grid.
    const std::optional<int> year = TextRules::wholeNumberIn(m_year->text(), 1753, 9999);
    const std::optional<int> month = TextRules::wholeNumberIn(m_monthText->text(), 1, 12);
    if (!year || !month)
        return std::nullopt;
    return QDate(*year, *month, 1);
}

// The cells of the month on show, red on the current type's days, as the table holds them now.
void SubscriptionTypesForm::repaint()
{
    // Every cell goes back to the plain colour first, so no red is left over from the type or
    // month shown before.
    for (QLineEdit* cell : m_cells) {
        QPalette palette = cell->palette();
        palette.setColor(QPalette::Base, this->palette().color(QPalette::Base));
        cell->setPalette(palette);
    }
    const std::optional<QDate> firstDay = firstDayShown();
    Recordset& days = m_month.recordset();
    try {
        if (!firstDay) {
            // With no usable month the grid shows no rows and every cell stays plain.
            days.clear();
            return;
        }
        // Half-open range from the 1st up to the 1st of the next month, so each day of the month
        // is included whatever its length.
        AdodcQuery(m_month,
                   u"select subscribe_type, date_d from subscribe_type where subscribe_type = ? and date_d >= ? "
                   "and date_d < ? order by date_d, id"_s,
                   {m_current->text(), *firstDay, firstDay->addMonths(1)});
    } catch (const std::exception& error) {
        // On a failed read the grid is emptied and the failure reported, and the cells stay plain.
        days.clear();
        m_app.messages.reportFailure(QString::fromUtf8(error.what()));
        return;
    }
    const int dayColumn = days.fieldIndex(u"date_d"_s);
    for (int row = 0; row < days.recordCount(); ++row) {
        // Day numbers count from 1 and cells from 0: the 31st colours cell 30.
        QLineEdit* cell = m_cells[days.valueAt(row, dayColumn).toDate().day() - 1];
        QPalette palette = cell->palette();
        palette.setColor(QPalette::Base, DeliveryDay);
        cell->setPalette(palette);
    }
}

// The type's first and last day of all; a type without days leaves the last day shown before,
// unless the type was just picked.
void SubscriptionTypesForm::showFirstAndLastDay(bool clearLastFirst)
{
    const QString type = m_current->text();
    m_info->setText(type);
    if (clearLastFirst)
        m_lastDay->clear();
    try {
        QSqlQuery range = m_app.db.exec(
            u"select min(date_d), max(date_d) from subscribe_type where subscribe_type = ?"_s, {type});
        // min and max over no rows still return one row, holding nulls, so a null first value
        // means the type has no days.
        const bool any = m_app.db.nextRow(range) && !range.value(0).isNull();
        m_firstDay->setText(any ? TextRules::dateText(range.value(0).toDate()) : QString());
        // The last day is overwritten only when the type has days; whether it is cleared
        // beforehand is the caller's choice.
        if (any)
            m_lastDay->setText(TextRules::dateText(range.value(1).toDate()));
    } catch (const std::exception&) {
        // A failed read clears only the first day box.
        m_firstDay->clear();
    }
}

void SubscriptionTypesForm::dayClicked(const QDate& day)
{
    // While the calendar is locked, clicks change nothing.
    if (!m_unlock->isChecked())
        return;
    m_adding->isChecked() ? addDay(day) : deleteDay(day);
}

bool SubscriptionTypesForm::isDayOfType(const QString& type, const QDate& day)
{
    // The type and day count as stored once the count is above zero.
    return m_app.db.scalar(u"select count(*) from subscribe_type where subscribe_type = ? and date_d = ?"_s,
                           {type, day})
               .toInt() > 0;
}

// A day of this month or a later one, for the current type, once, whoever adds it at the same moment.
// The day's written rows follow in the same transaction, as they do when a day is taken out.
void SubscriptionTypesForm::addDay(const QDate& day)
{
    using namespace ErrorMessageBoxes;
    const QString type = m_current->text();
    // Checked before anything else: if the working month is 5 of some year, any day in month 4 of
    // that year, or in any earlier year, is refused, even when no type is chosen.
    if (monthNumber(day) < monthNumber(m_app.values.work_date)) {
        showMessage(m_app.messages, SubscriptionTypes::monthCannotInput,
                    u"Days can be added from %1 on."_s.arg(m_app.values.work_date.toString(u"yyyy/M"_s)));
        return;
    }
    if (type.isEmpty()) {
        showMessage(m_app.messages, SubscriptionTypes::noTypeWarning, noTypeChosen);
        return;
    }
    bool added = false;
    try {
        // False means the type has this day already. Any exception is shown with the detail
        // refusalDetail takes from it, and nothing is repainted.
        added = DayRows::addSubscriptionDay(m_app.db, type, day, m_app.clock.today());
    } catch (const std::exception& error) {
        showMessage(m_app.messages, SubscriptionTypes::inputError, refusalDetail(error));
        return;
    }
    if (!added) {
        showMessage(m_app.messages, SubscriptionTypes::input, u"%1 is a day of %2 already."_s.arg(TextRules::dateText(day), type));
        return;
    }
    repaint();
}

void SubscriptionTypesForm::deleteDay(const QDate& day)
{
    using namespace ErrorMessageBoxes;
    const QString type = m_current->text();
    try {
        // The check, the question and the removal sit in one try, so a database failure at any of
        // these steps gives the same input error.
        if (!isDayOfType(type, day)) {
            showMessage(m_app.messages, SubscriptionTypes::noData,
                        u"%1 is not a day of %2."_s.arg(TextRules::dateText(day), type));
            return;
        }
        // Only an existing day is asked about, and only Yes goes on to remove it.
        if (showMessage(m_app.messages, SubscriptionTypes::deleteDayQuestion(TextRules::dateText(day)),
                        u"%1 goes out of %2: its customers get no delivery that day."_s.arg(TextRules::dateText(day), type))
            != MessageService::Yes)
            return;
        DayRows::removeSubscriptionDay(m_app.db, type, day, m_app.clock.today());
    } catch (const std::exception& error) {
        showMessage(m_app.messages, SubscriptionTypes::inputError, refusalDetail(error));
        return;
    }
    repaint();
}

void SubscriptionTypesForm::addType()
{
    // Only a name that was added comes back; it goes at the end of the list and does not become
    // current.
    if (const std::optional<QString> type = m_typeNames.add())
        m_typeList->addItem(*type);
}

// The type goes with its days of every month; the first type left becomes the current one.
void SubscriptionTypesForm::deleteCurrentType()
{
    using namespace ErrorMessageBoxes;
    const QString type = m_current->text();
    // The question comes before the empty check, so an empty type is asked about first and refused
    // only after Yes.
    if (showMessage(m_app.messages, SubscriptionTypes::deleteQuestion(type)) != MessageService::Yes)
        return;
    if (type.isEmpty()) {
        showMessage(m_app.messages, SubscriptionTypes::noType, noTypeChosen);
        return;
    }
    // A removal that does not go through leaves the list as it was.
    if (!m_typeNames.remove(type))
        return;
    // The items go from the list; the next line then highlights row 0 or none, and the list's
    // change signal makes that type, or the empty one, current.
    qDeleteAll(m_typeList->findItems(type, Qt::MatchExactly));
    m_typeList->setCurrentRow(m_typeList->count() > 0 ? 0 : -1); // the highlight makes it current
}
