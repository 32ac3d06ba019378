/*
 * Builds the employee master form: seventeen entry boxes, two fixed-list combos, two area combos
 * and a cancel flag bound to an employees_data row, with a record toolbar and a telephone or name
 * search. An add takes a code from an e_code numbering that also looks at salary_data and
 * salary_detailed. That code goes to the employee and to one added row in each payroll table, and
 * the salary row also gets the saved name. A modify turns both area boxes into whole numbers
 * before the update. The toolbar's count is kept in an int that every form made by
 * registerEmployeeForm shares.
 */
#include "people/EmployeeForm.h"

#include "widgets/Binder.h"
#include "widgets/DataCombo.h"
#include "data/DataSource.h"
#include "data/TextRules.h"
#include "records/ErrorMessageBoxes.h"
#include "records/FieldKeyNavigation.h"
#include "records/RecordSearch.h"
#include "records/RecordToolbar.h"
#include "records/RunGuarded.h"
#include "core/AppContext.h"
#include "widgets/NamedControls.h"
#include "widgets/EntryLimit.h"
#include "widgets/ExitButton.h"
#include "widgets/OptionGroup.h"
#include "widgets/TabOrder.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <exception>

using namespace Qt::StringLiterals;

namespace {

// The name the form is registered under, which differs from the window title.
const QString FormName = u"員工基本資料表"_s;
// Read while no show is checked, which is the state the form opens in.
const QString ActiveEmployees = u"SELECT * FROM employees_data WHERE cancel = 0 ORDER BY e_code"_s;
const QString AllEmployees = u"SELECT * FROM employees_data ORDER BY e_code"_s;

// The entry boxes of text1, in tab order, which is also the order Enter and the arrows move in:
// the index of the box, the column it shows, its caption and its entry limit.
struct EntryBox {
    // The box's place in m_text1 and in its object name. Indexes 13 and 14 have no box.
    int index;
    const char* column;
    const char* caption;
    int maxLength; // 0: none
};
// Ordered for tab and key movement, not by index. Tel (3) comes before id (2), and reach date (11)
// before department (10).
constexpr std::array<EntryBox, 17> EntryBoxes{{
    {0, "e_code", "employees code", 0},
    {1, "name", "employees", 5},
    {3, "tel", "telephone", 15},
    {2, "id", "id", 15},
    {4, "cell_phone", "m_ call", 15},
    {5, "birthday", "birthday", 0},
    {6, "record", "educational", 20},
    {7, "addr", "addr.", 20},
    {8, "skill", "specialty", 50},
    {9, "input_date", "date", 0},
    {11, "reach_date", "reach date", 0},
    {10, "dep_code", "department code", 0},
    {12, "leave_date", "leave date", 0},
    {15, "contact", "urgent human", 5},
    {16, "contact_tel", "telephone", 15},
    {17, "account", "suffix", 0},
    {18, "mark", "remarks", 0},
}};
// Indexes into m_text1, not positions in EntryBoxes.
enum Entry { Code = 0, InputDate = 9, ReachDate = 11 };

// Finds the entry by its m_text1 index. layOutControls uses it to caption boxes that it places by
// index.
const EntryBox& entryBox(int index)
{
    return *std::find_if(EntryBoxes.begin(), EntryBoxes.end(), [index](const EntryBox& box) { return box.index == index; });
}

// The fixed titles that Combo1 offers. The chosen text is stored in job_leave.
const QStringList JobTitles = {u"送奶員"_s, u"業務"_s, u"內勤"_s, u"主任"_s, u"經理"_s, u"電訪員"_s, u"展示員"_s, u"其它"_s};

// The ranks 1 to 12 as text, offered by Combo2 and stored in job_level.
QStringList ranks()
{
    QStringList list;
    for (int rank = 1; rank <= 12; ++rank)
        list << QString::number(rank);
    return list;
}

} // namespace

// The counter is shared with the registration, so the count one form leaves becomes the next
// form's starting count.
EmployeeForm::EmployeeForm(AppContext& app, std::shared_ptr<int> counter, QWidget* parent)
    : QWidget(parent), m_app(app), m_counterStore(std::move(counter)), m_employees(new DataSource(app.db, this)),
      m_salary(new DataSource(app.db, this)), m_salaryDetail(new DataSource(app.db, this)),
      m_expenseAreas(new DataSource(app.db, this)), m_milkAreas(new DataSource(app.db, this))
{
    setWindowTitle(u" 員工基本資料"_s);
    WorkDateAtLoad(app);

    // The companion sources only add rows: they read none.
    m_salary->setQuery(u"SELECT e_code, name FROM salary_data WHERE 1 = 0"_s);
    m_salaryDetail->setQuery(u"SELECT e_code FROM salary_detailed WHERE 1 = 0"_s);
    // Unlike the two companions, the area lists are actually read, to fill the combos.
    m_expenseAreas->setQuery(u"SELECT expense_area FROM expense_area ORDER BY expense_area"_s);
    m_milkAreas->setQuery(u"SELECT milk_area FROM milk_area ORDER BY milk_area"_s);
    // A list or a companion source that cannot be read whole is said to be so and stays empty: the form
    // opens all the same, and the add save reports what cannot be written.
    for (DataSource* source : {m_salary, m_salaryDetail, m_expenseAreas, m_milkAreas})
        runGuarded(m_app.messages, [source] { source->refresh(); });

    // These steps must run in this order. bindControls needs the boxes, createSearch takes the
    // toolbar's remembered position, and layOutControls and arrangeTabOrder place the toolbar and
    // its tab stops.
    createControls();
    bindControls();
    createToolbar();
    createSearch();
    layOutControls();
    arrangeTabOrder();

    // Checked after everything else, so the first load finds the bindings. toggled fires because
    // the box starts clear.
    m_hideCancelled->setChecked(true); // runs the filter: the form opens on the first active employee
}

// Writes the toolbar's count back to the shared int. The toolbar made in the constructor must
// still exist at this point.
EmployeeForm::~EmployeeForm()
{
    *m_counterStore = m_toolbar->counter();
}

void EmployeeForm::createControls()
{
    // Wide enough for a whole address of twenty Chinese characters.
    const int boxWidth = fontMetrics().horizontalAdvance(u"中"_s) * 20 + 12;
    // Boxes join this navigation in EntryBoxes order, so Enter and the arrows follow the same
    // order as tab.
    auto* navigation = new FieldKeyNavigation(this);
    for (const EntryBox& entry : EntryBoxes) {
        auto* box = named(new QLineEdit(this), u"text1(%1)"_s.arg(entry.index));
        // Every box gets the same width, twenty wide characters plus 12 pixels, even where its
        // limit is far shorter.
        box->setMinimumWidth(boxWidth);
        if (entry.maxLength > 0)
            limitTyping(box, entry.maxLength);
        navigation->add(box);
        // Stored under the box's own index, not its position in EntryBoxes.
        m_text1.insert(entry.index, box);
    }

    m_cancelled = named(new QCheckBox(u"cancel"_s, this), u"Check1"_s);
    m_hideCancelled = named(new QCheckBox(u"no show"_s, this), u"Check2"_s);
    connect(m_hideCancelled, &QCheckBox::toggled, this, &EmployeeForm::applyCancelledFilter);

    m_jobTitle = named(new DataCombo(this), u"Combo1"_s);
    // A fixed list, not read from the database, unlike the two area combos.
    m_jobTitle->addItems(JobTitles);
    m_rank = named(new DataCombo(this), u"Combo2"_s);
    m_rank->addItems(ranks());
    m_expenseArea = named(new DataCombo(this), u"DataCombo1"_s);
    m_expenseArea->setRowSource(m_expenseAreas, u"expense_area"_s);
    m_milkArea = named(new DataCombo(this), u"DataCombo2"_s);
    m_milkArea->setRowSource(m_milkAreas, u"milk_area"_s);
    // Wide enough for ten digits plus 30 pixels.
    m_milkArea->setMinimumWidth(m_milkArea->fontMetrics().horizontalAdvance(u"0000000000"_s) + 30);

    m_counter = named(new QLabel(this), u"計數"_s);
    m_counter->setMinimumWidth(40);
    m_counter->setAlignment(Qt::AlignCenter);
    m_byTel = named(new QRadioButton(u"tel"_s, this), u"Option1"_s);
    m_byName = named(new QRadioButton(u"name"_s, this), u"Option2"_s);
    groupOptions({m_byTel, m_byName});
    m_searchBox = named(new QLineEdit(this), u"Text2"_s);
    m_searchButton = named(new QPushButton(u"search"_s, this), u"搜尋"_s);
    m_salaryButton = named(new QPushButton(u"salary setting"_s, this), u"薪資設定"_s);
    // The salary items open on their own first row: nothing of this employee is handed over.
    connect(m_salaryButton, &QPushButton::clicked, this, [this] { OpenFormCommand{m_app}(u"薪資資料"_s); });
    m_exitButton = makeExitButton(this);
}

void EmployeeForm::layOutControls()
{
    auto* counterLine = new QHBoxLayout;
    counterLine->addWidget(new QLabel(u"total"_s, this));
    counterLine->addWidget(m_counter);
    counterLine->addWidget(new QLabel(u"pen data"_s, this));
    counterLine->addStretch();
    auto* status = new QVBoxLayout;
    status->addLayout(counterLine);
    status->addWidget(m_cancelled);

    auto* searchLine = new QHBoxLayout;
    searchLine->addWidget(m_byTel);
    searchLine->addWidget(m_byName);
    searchLine->addWidget(m_searchBox);
    searchLine->addWidget(m_searchButton);
    auto* salaryLine = new QHBoxLayout;
    salaryLine->addStretch();
    salaryLine->addWidget(m_salaryButton);
    auto* searchGroup = new QVBoxLayout;
    searchGroup->addLayout(searchLine);
    searchGroup->addLayout(salaryLine);

    auto* top = new QHBoxLayout;
    top->addLayout(status);
    top->addStretch();
    top->addLayout(searchGroup);

    auto entryRow = [this](QFormLayout* column, int index) {
        column->addRow(QString::fromLatin1(entryBox(index).caption), m_text1[index]);
    };
    auto* left = new QFormLayout;
    // Captions come through entryBox, so tel (3) is placed above id (2), matching EntryBoxes.
    for (int index : {0, 1, 3, 2, 4, 5, 6, 7, 8})
        entryRow(left, index);
    left->addRow(u"expenses area"_s, m_expenseArea);
    auto* right = new QFormLayout;
    for (int index : {9, 11, 10, 12})
        entryRow(right, index);
    right->addRow(u"official rank"_s, m_jobTitle);
    right->addRow(u"rank"_s, m_rank);
    // Indexes 13 and 14 have no box, so the contact lines follow the rank directly.
    for (int index : {15, 16, 17, 18})
        entryRow(right, index);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addSpacing(24);
    columns->addLayout(right, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(new QLabel(u"milk area"_s, this));
    bottom->addWidget(m_milkArea);
    bottom->addStretch();
    bottom->addWidget(m_hideCancelled);
    bottom->addSpacing(16);
    bottom->addWidget(m_exitButton);

    auto* page = new QVBoxLayout(this);
    page->addWidget(m_toolbar);
    page->addLayout(top);
    page->addLayout(columns);
    page->addStretch();
    page->addLayout(bottom);
}

void EmployeeForm::arrangeTabOrder()
{
    // The entry boxes come first, in EntryBoxes order. Then come the search controls, exit, the
    // toolbar's own stops and the remaining controls. The area and title combos come near the end,
    // although the form shows them beside the boxes.
    QList<QWidget*> order;
    for (const EntryBox& entry : EntryBoxes)
        order << m_text1[entry.index];
    order << m_searchBox << m_searchButton << m_exitButton << m_toolbar->tabStops() << m_byTel << m_byName
          << m_salaryButton << m_expenseArea << m_milkArea << m_jobTitle << m_rank << m_cancelled << m_hideCancelled;
    chainTabOrder(order);
}

void EmployeeForm::bindControls()
{
    Recordset& employee = m_employees->recordset();
    // The Binder handles the boxes and the cancel flag. The four combos tie themselves to the row:
    // job_leave holds the title and job_level the rank.
    auto* binder = new Binder(employee, this);
    for (const EntryBox& entry : EntryBoxes)
        binder->bind(m_text1[entry.index], QString::fromLatin1(entry.column));
    binder->bind(m_cancelled, u"cancel"_s);
    m_jobTitle->setDataSource(&employee, u"job_leave"_s);
    m_rank->setDataSource(&employee, u"job_level"_s);
    m_expenseArea->setDataSource(&employee, u"expense_area"_s);
    m_milkArea->setDataSource(&employee, u"milk_area"_s);
}

void EmployeeForm::createToolbar()
{
    using Role = RecordToolbar::Role;
    RecordToolbar::Config config;
    config.buttons = RecordToolbar::moveButtons(u"first      "_s);
    config.buttons << QList<RecordToolbar::Button>{
        {Role::Add, u"add"_s, u"新增員工基本資料"_s},
        {Role::Delete, u"del"_s, u"刪除員工基本資料"_s},
        {Role::Modify, u"modify"_s, u"修改員工基本資料"_s},
        {Role::Cancel, u"cancel"_s, u"取消"_s},
        {Role::Update, u"update"_s, u"更新資料庫"_s},
        {Role::ListView, u"view"_s, u"員工基本資料全灠"_s},
    };
    config.main = m_employees;
    // Saved in this order after the employee: the salary items, then the first pay row.
    config.companions = {m_salary, m_salaryDetail};
    // Only e_code is a key box. Every other entry box, in EntryBoxes order, is listed as an entry
    // box.
    config.keyBoxes = {m_text1[Code]};
    for (const EntryBox& entry : EntryBoxes)
        if (entry.index != Code)
            config.entryBoxes << m_text1[entry.index];
    config.combos = {m_expenseArea, m_milkArea, m_jobTitle, m_rank};
    config.checkBoxes = {m_cancelled};
    config.handOverButtons = {m_salaryButton};
    // The search box itself is listed among the controls that move the row.
    config.recordMovers = {m_searchBox, m_searchButton, m_hideCancelled};
    // The numbering looks at e_code in employees_data and also at salary_data and salary_detailed.
    // The code it takes is passed to assignNewCode.
    config.numbering = RecordToolbar::Numbering{MaxPlusOneNumbering(m_app.db, u"employees_data"_s, u"e_code"_s)
                                                    .alsoUsedIn({u"salary_data"_s, u"salary_detailed"_s}),
                                                [this](qint32 code) { assignNewCode(code); }};
    // Both the input date and the reach date start as the work date.
    config.addDefaults = [this] {
        const QString workDate = TextRules::dateText(m_app.values.work_date);
        m_text1[InputDate]->setText(workDate);
        m_text1[ReachDate]->setText(workDate);
    };
    // The salary items carry the employee's name as it was saved.
    config.addSaveSteps = [this] {
        m_salary->recordset().setValue(u"name"_s, m_employees->recordset().value(u"name"_s));
    };
    config.modifySaveSteps = [this] { writeAreasAsNumbers(); };
    config.deleteQuestion = ErrorMessageBoxes::Employees::deleteQuestion;
    config.messages = ErrorMessageBoxes::Employees::toolbar;
    config.deleteRefused = ErrorMessageBoxes::critical(u"Err.!!!"_s, u"Err."_s);
    config.counter = m_counter;
    // Starts from the count the last closed form stored, which is 0 on the first opening.
    config.counterStart = *m_counterStore;
    config.listForm = u"員工全灠"_s;

    m_toolbar = new RecordToolbar(m_app, std::move(config), this);
}

void EmployeeForm::createSearch()
{
    using Match = RecordSearch::Match;
    // Passing nullptr means this search has no search-again button.
    auto* search = new RecordSearch(m_app.messages, m_employees->recordset(), m_toolbar->rememberedPosition(),
                                     m_searchBox, m_searchButton, nullptr, this);
    search->addOption({.button = m_byTel,
                       .field = u"tel"_s,
                       .match = Match::Number,
                       .missStyle = SearchMissStyle::Spaced,
                       .missNumberWithSignPlace = true});
    // A name search matches the whole name field.
    search->addOption({.button = m_byName, .field = u"name"_s, .match = Match::Whole, .missStyle = SearchMissStyle::Tight});
    m_byTel->setChecked(true);
}

void EmployeeForm::applyCancelledFilter()
{
    // A failed reload is not reported to the clerk.
    try {
        AdodcQuery(*m_employees, m_hideCancelled->isChecked() ? ActiveEmployees : AllEmployees);
    } catch (const std::exception&) {
        // The form keeps the rows it had.
    }
}

// The code taken as the add begins goes to the employee and to both payroll rows.
void EmployeeForm::assignNewCode(qint32 code)
{
    // One code is kept as next_e_code, shown in the code box and set on both payroll rows, so the
    // three rows share it.
    m_app.values.next_e_code = code;
    m_text1[Code]->setText(QString::number(code));
    m_salary->recordset().setValue(u"e_code"_s, code);
    m_salaryDetail->recordset().setValue(u"e_code"_s, code);
}

// A modified employee's areas are the numbers their boxes begin with; an empty box gives area 0. A
// fraction or a number beyond the column's is refused, never rounded or cut to fit.
void EmployeeForm::writeAreasAsNumbers()
{
    // For example, a milk area box holding 12 writes 12, an empty box writes 0, and 1.5 is
    // refused.
    Recordset& employee = m_employees->recordset();
    for (const auto& [box, column] : {std::pair{m_expenseArea, u"expense_area"_s}, std::pair{m_milkArea, u"milk_area"_s}})
        employee.setValue(column, TextRules::numberOrRefuse(TextRules::numberFromText(box->text()),
                                                            TextRules::NumberRule::wholeNumber(), column));
    // The row is written here, inside the modify save steps, once both columns are set.
    employee.update();
}

void registerEmployeeForm(AppContext& app)
{
    // One counter per registration, starting at 0. Every form the factory makes starts its count
    // from this int and writes it back when it is destroyed.
    auto counter = std::make_shared<int>(0);
    app.forms.add(FormName, u" 員工基本資料"_s, FormRegistry::Placement::Child,
                  [counter](AppContext& context) { return new EmployeeForm(context, counter); });
}
