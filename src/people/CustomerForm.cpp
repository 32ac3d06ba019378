/*
 * Builds the customer master form: twelve entry boxes, five list combos and four flag boxes bound
 * to the current customer_data row, with a record toolbar and a search over the same recordset.
 * The constructor opens three companion sources on queries that match no row, so they only hold
 * the rows an add creates; the add save stamps each with the new customer's code. A modify notes
 * the milk area as it begins, logs any change to turn_milk and then rewrites the customer's
 * delivery days. A delete notes the code first, is refused while an unsettled month still counts
 * the customer, and otherwise clears the following days. The nodisplay box switches the customer
 * query between every row and the active rows.
 */
#include "people/CustomerForm.h"

#include "widgets/Binder.h"
#include "widgets/DataCombo.h"
#include "data/CustomerDelete.h"
#include "data/DataSource.h"
#include "data/Database.h"
#include "data/DayRows.h"
#include "data/TextRules.h"
#include "widgets/EntryLimit.h"
#include "records/ErrorMessageBoxes.h"
#include "records/FieldKeyNavigation.h"
#include "records/RecordSearch.h"
#include "records/RecordToolbar.h"
#include "records/RunGuarded.h"
#include "core/AppContext.h"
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
#include <exception>

namespace {

// Read while nodisplay is clear, so cancelled customers are included. Both queries sort by c_code.
const QString AllCustomers = QStringLiteral("SELECT * FROM customer_data ORDER BY c_code");
// Read while nodisplay is checked. The constructor checks it, so the form first shows only rows
// with cancel = 0.
const QString ActiveCustomers = QStringLiteral("SELECT * FROM customer_data WHERE cancel = 0 ORDER BY c_code");

// The entry boxes text1(0) to text1(11): the column each shows, its caption and its entry limit.
struct EntryBox {
    // The customer_data column that the Binder ties this box to.
    const char* column;
    const char* caption;
    int maxLength; // 0: none
};
// Indexed by position in m_text1, so entry i is text1(i). The Entry enum and the index lists in
// layOutControls depend on this order. Two entries name goods_addr, so both of those boxes edit
// the same column.
constexpr std::array<EntryBox, 12> EntryBoxes{{
    {"c_code", "subscriber number", 0},
    {"name", "name", 10},
    {"tel", "tel", 15},
    {"cell_phone", "m_phone", 15},
    {"addr", "addr.", 30},
    {"input_date", "import date", 0},
    {"other", "remarks", 16},
    {"goods_addr_code", "goods addr. number", 0},
    {"goods_addr", "goods addr", 30},
    {"goods_addr", "goods addr", 30}, // the second box on the delivery address, low on the form
    {"billhead", "receipt", 10},
    {"unifyserial", "unified serial", 15},
}};
// Positions in EntryBoxes for the boxes the code reaches by name. Reordering that table means
// changing these.
enum Entry { Code = 0, InputDate = 5, GoodsAddressCode = 7, SecondGoodsAddress = 9 };

// DataCombo1 to DataCombo5: the customer's column, the caption, and the list the combo offers.
struct ComboBox {
    const char* column;
    const char* caption;
    // The query that bindControls sets on the combo's own list source. listColumn is the column of
    // that query which the combo offers.
    const char* listQuery;
    const char* listColumn;
};
// Indexed like m_combos and m_comboLists, so entry i is DataCombo(i + 1). The add_reason list is
// the only one read without an ORDER BY.
const std::array<ComboBox, 5> ComboBoxes{{
    {"enter_worker", "confess employees", "SELECT name FROM employees_data ORDER BY name", "name"},
    {"milk_area", "milk area", "SELECT milk_area FROM milk_area ORDER BY milk_area", "milk_area"},
    {"expense_area", "expenses", "SELECT expense_area FROM expense_area ORDER BY expense_area", "expense_area"},
    {"warm_box", "protect temperate box", "SELECT warm_box FROM warm_box ORDER BY warm_box", "warm_box"},
    {"add_reason", "join reason", "SELECT add_reason FROM add_reason", "add_reason"},
}};
// Positions in ComboBoxes: DataCombo1 is the worker list and DataCombo2 the milk areas.
enum Combo { Worker = 0, MilkArea = 1 };

// Check1 to Check4.
const std::array<std::pair<const char*, const char*>, 4> FlagBoxes{{
    {"bill2", "2_join invoice"},
    {"bill3", "3_join invoice"},
    {"advancepay", "advance pay"},
    {"cancel", "nullify"},
}};

// A date the database handed back, SQLite's ISO text or a date, as the form shows dates.
QString dateShown(const QVariant& value)
{
    // A null shows as an empty label. max() gives a null for a customer with no delivery rows.
    if (value.isNull())
        return {};
    // A value that storedDate cannot read as a date gives an invalid QDate. That shows as empty
    // text rather than raising an error.
    const QDate date = TextRules::storedDate(value);
    return date.isValid() ? TextRules::dateText(date) : QString();
}

// The form is the parent, so the form deletes these labels along with itself.
QLabel* caption(const QString& text, QWidget* parent)
{
    return new QLabel(text, parent);
}

} // namespace

CustomerForm::CustomerForm(AppContext& app, QWidget* parent)
    : QWidget(parent), m_app(app), m_customers(new DataSource(app.db, this)), m_bills(new DataSource(app.db, this)),
      m_moves(new DataSource(app.db, this)), m_firstOrder(new DataSource(app.db, this))
{
    setWindowTitle(QStringLiteral("客戶基本資料"));
    WorkDateAtLoad(app);

    // The companion sources only add rows: they read none.
    m_bills->setQuery(QStringLiteral("SELECT serial, c_code FROM acrossbills_data WHERE 1 = 0"));
    m_moves->setQuery(QStringLiteral("SELECT c_code FROM different_move WHERE 1 = 0"));
    m_firstOrder->setQuery(QStringLiteral("SELECT o_code, c_code, start_date, input_date FROM order_data WHERE 1 = 0"));
    // Each companion is refreshed in its own try block. If one fails to open, the others still
    // open.
    for (DataSource* companion : {m_bills, m_moves, m_firstOrder}) {
        try {
            companion->refresh();
        } catch (const std::exception&) {
            // The add save reports what cannot be written.
        }
    }

    // These steps must run in this order. bindControls needs the boxes. createToolbar hands the
    // boxes and sources to the toolbar. createSearch takes the toolbar's remembered position.
    // layOutControls places the toolbar widget.
    createControls();
    bindControls();
    createToolbar();
    createSearch();
    createKeyNavigation();
    layOutControls();

    // Done last, so the first load finds the bindings, the toolbar and the search already in
    // place.
    m_hideCancelled->setChecked(true); // runs the filter: the form opens on the first active customer
}

void CustomerForm::createControls()
{
    // m_text1 and EntryBoxes both hold twelve entries, so index i in one matches index i in the
    // other.
    for (int i = 0; i < int(m_text1.size()); ++i) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("text1(%1)").arg(i));
        if (EntryBoxes[i].maxLength > 0)
            limitTyping(box, EntryBoxes[i].maxLength);
        m_text1[i] = box;
    }
    for (int i = 0; i < int(m_combos.size()); ++i) {
        auto* combo = new DataCombo(this);
        combo->setObjectName(QStringLiteral("DataCombo%1").arg(i + 1));
        m_combos[i] = combo;
        // Each combo has its own list source. bindControls sets its query and reads it.
        m_comboLists[i] = new DataSource(m_app.db, this);
    }
    for (int i = 0; i < int(m_flags.size()); ++i) {
        m_flags[i] = new QCheckBox(QString::fromLatin1(FlagBoxes[i].second), this);
        m_flags[i]->setObjectName(QStringLiteral("Check%1").arg(i + 1));
    }
    m_hideCancelled = new QCheckBox(QStringLiteral("nodisplay"), this);
    m_hideCancelled->setObjectName(QStringLiteral("Check5"));
    // toggled fires only when the state changes. The box starts clear, which is why the
    // constructor's setChecked(true) runs the first load.
    connect(m_hideCancelled, &QCheckBox::toggled, this, &CustomerForm::applyCancelledFilter);

    m_counter = new QLabel(this);
    m_counter->setObjectName(QStringLiteral("計數"));
    m_latestDelivery = new QLabel(this);
    m_latestDelivery->setObjectName(QStringLiteral("Label12"));
    m_latestDelivery->setMinimumWidth(80);
    // Every change to the code box text, typed or set, queries again for that customer's latest
    // delivery date.
    connect(m_text1[Code], &QLineEdit::textChanged, this, &CustomerForm::showLatestDelivery);

    auto option = [this](const char* name, const char* text) {
        auto* button = new QRadioButton(QString::fromLatin1(text), this);
        button->setObjectName(QString::fromLatin1(name));
        return button;
    };
    m_byName = option("Option4", "name");
    m_byAddress = option("Option3", "addr");
    m_byTel = option("Option1", "tel");
    m_byCode = option("Option2", "number");
    groupOptions({m_byName, m_byAddress, m_byTel, m_byCode});
    m_searchBox = new QLineEdit(this);
    m_searchBox->setObjectName(QStringLiteral("Text3"));
    m_searchButton = new QPushButton(QStringLiteral("search"), this);
    m_searchButton->setObjectName(QStringLiteral("搜尋"));
    m_searchAgainButton = new QPushButton(QStringLiteral("search2"), this);
    m_searchAgainButton->setObjectName(QStringLiteral("再搜尋"));

    auto handOverButton = [this](const QString& name, const char* text, const QString& form) {
        auto* button = new QPushButton(QString::fromLatin1(text), this);
        button->setObjectName(name);
        connect(button, &QPushButton::clicked, this, [this, form] { handOver(form); });
        return button;
    };
    // The change button passes an empty form name. It only records the customer as current and
    // selected, and opens no form.
    m_changeButton = handOverButton(QStringLiteral("異動"), "different touch", QString());
    m_orderButton = handOverButton(QStringLiteral("下訂單"), "order", QStringLiteral("訂單"));
    m_contactButton = handOverButton(QStringLiteral("業待聯"), "stay join", QStringLiteral("輸入聯絡事項"));
    m_exitButton = makeExitButton(this);
}

void CustomerForm::layOutControls()
{
    auto* title = new QLabel(QStringLiteral("customer add data"), this);
    QFont titleFont = title->font();
    titleFont.setPointSize(titleFont.pointSize() + 4);
    titleFont.setBold(true);
    title->setFont(titleFont);

    auto* status = new QHBoxLayout;
    status->addWidget(caption(QStringLiteral("now"), this));
    status->addWidget(m_counter);
    status->addWidget(caption(QStringLiteral("pen data"), this));
    status->addSpacing(16);
    status->addWidget(caption(QStringLiteral("coordination"), this));
    status->addWidget(m_latestDelivery);
    status->addStretch();
    for (QWidget* widget : std::initializer_list<QWidget*>{m_byName, m_byAddress, m_byTel, m_byCode, m_searchBox,
                                                          m_searchButton, m_searchAgainButton})
        status->addWidget(widget);

    auto entryRow = [this](QFormLayout* form, int entry) {
        form->addRow(QString::fromLatin1(EntryBoxes[entry].caption), m_text1[entry]);
    };
    auto comboRow = [this](QFormLayout* form, int combo) {
        form->addRow(QString::fromLatin1(ComboBoxes[combo].caption), m_combos[combo]);
    };
    auto* left = new QFormLayout;
    // These are indexes into EntryBoxes, not its order: the receipt box (10) sits under the two
    // phone boxes.
    for (int entry : {0, 1, 2, 3, 10})
        entryRow(left, entry);
    auto* right = new QFormLayout;
    // The milk area combo heads the right column. The worker combo (0) comes fourth, below the
    // warm box.
    for (int combo : {1, 2, 3, 0, 4})
        comboRow(right, combo);
    for (int entry : {5, 11, 6})
        entryRow(right, entry);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_changeButton);
    buttons->addWidget(m_orderButton);
    buttons->addWidget(m_contactButton);
    buttons->addSpacing(12);
    // The goods address code sits on its own under the hand-over buttons. Its caption comes from
    // its EntryBoxes entry.
    buttons->addWidget(caption(QString::fromLatin1(EntryBoxes[GoodsAddressCode].caption), this));
    buttons->addWidget(m_text1[GoodsAddressCode]);
    buttons->addStretch();
    buttons->addWidget(m_exitButton);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 3);
    columns->addSpacing(16);
    columns->addLayout(right, 3);
    columns->addSpacing(16);
    columns->addLayout(buttons, 1);

    // The addresses take whole lines, so thirty characters show whole and the form fits a small screen.
    auto* lower = new QFormLayout;
    for (int entry : {4, 8, int(SecondGoodsAddress)})
        entryRow(lower, entry);

    auto* flags = new QHBoxLayout;
    // Shown as advance pay, 2_join, nullify, 3_join and then nodisplay. This differs from the
    // Check1 to Check4 order.
    for (QCheckBox* box : {m_flags[2], m_flags[0], m_flags[3], m_flags[1], m_hideCancelled})
        flags->addWidget(box);
    flags->addStretch();

    auto* page = new QVBoxLayout(this);
    page->addWidget(title);
    page->addLayout(status);
    page->addLayout(columns);
    page->addLayout(lower);
    page->addLayout(flags);
    page->addWidget(m_toolbar);

    // Enter and the arrows follow the columns as they stand on the form.
    const QList<QWidget*> fieldOrder{m_text1[0], m_text1[1], m_text1[2],  m_text1[3], m_text1[4], m_text1[8],
                                     m_text1[10], m_combos[1], m_combos[2], m_combos[3], m_combos[0], m_combos[4],
                                     m_text1[5], m_text1[11], m_text1[6], m_text1[7], m_text1[9]};
    // text1(7) and text1(9) close the tab chain after the remarks box, although the form shows
    // them in other places.
    chainTabOrder(fieldOrder);
}

void CustomerForm::bindControls()
{
    // One Binder ties every entry box and flag box to the current customer row. The combos bind
    // themselves to the row through setDataSource instead.
    auto* binder = new Binder(m_customers->recordset(), this);
    for (int i = 0; i < int(m_text1.size()); ++i)
        binder->bind(m_text1[i], QString::fromLatin1(EntryBoxes[i].column));
    for (int i = 0; i < int(m_flags.size()); ++i)
        binder->bind(m_flags[i], QString::fromLatin1(FlagBoxes[i].first));
    for (int i = 0; i < int(m_combos.size()); ++i) {
        m_comboLists[i]->setQuery(QString::fromLatin1(ComboBoxes[i].listQuery));
        // A list that cannot be read whole is said to be so, and stays empty; the combo still takes
        // typed text.
        runGuarded(m_app.messages, [&] { m_comboLists[i]->refresh(); });
        // The row source supplies the list the combo offers. The data source ties the chosen text
        // to the customer's column, so the list table and customer_data stay separate.
        m_combos[i]->setRowSource(m_comboLists[i], QString::fromLatin1(ComboBoxes[i].listColumn));
        m_combos[i]->setDataSource(&m_customers->recordset(), QString::fromLatin1(ComboBoxes[i].column));
    }
}

void CustomerForm::createToolbar()
{
    using Role = RecordToolbar::Role;
    RecordToolbar::Config config;
    config.buttons = RecordToolbar::moveButtons();
    config.buttons << QList<RecordToolbar::Button>{
        {Role::Add, QStringLiteral("add"), QStringLiteral("加入新的資料")},
        {Role::Delete, QStringLiteral("del"), QStringLiteral("刪除該筆資料")},
        {Role::Modify, QStringLiteral("modify"), QStringLiteral("修改該筆資料")},
        {Role::Cancel, QStringLiteral("cannel"), QStringLiteral("取消")},
        {Role::Update, QStringLiteral("update"), QStringLiteral("更新資料庫")},
        {Role::ListView, QStringLiteral("all view"), QStringLiteral("客戶全灠")},
    };
    config.main = m_customers;
    // The sources whose new rows writeCompanionRows fills during an add save.
    config.companions = {m_bills, m_moves, m_firstOrder};
    // Only the code box is a key box. The other eleven boxes are entry boxes, which is why that
    // list starts one past the first.
    config.keyBoxes = {m_text1[Code]};
    config.entryBoxes = {m_text1.begin() + 1, m_text1.end()};
    config.combos = {m_combos.begin(), m_combos.end()};
    config.checkBoxes = {m_flags.begin(), m_flags.end()};
    config.handOverButtons = {m_orderButton, m_changeButton, m_contactButton};
    // Controls that change the current row. The hide box is one of them because toggling it
    // reloads the customers.
    config.recordMovers = {m_searchButton, m_searchAgainButton, m_hideCancelled};
    config.searchBox = m_searchBox;
    // A new customer's input date starts as the work date. writeCompanionRows gives the first
    // order the same date.
    config.addDefaults = [this] { m_text1[InputDate]->setText(TextRules::dateText(m_app.values.work_date)); };
    // Taken as the modify begins, before any edit, so logMilkAreaChange can compare the saved area
    // against it.
    config.modifyBegins = [this] { m_milkAreaAtModify = m_customers->recordset().value(QStringLiteral("milk_area")); };
    config.addSaveSteps = [this] { writeCompanionRows(); };
    // The area change is logged first, and then the saved customer's delivery days are rewritten.
    config.modifySaveSteps = [this] {
        logMilkAreaChange();
        followInDayRows();
    };
    // The code is taken before the delete, while the row is still current. With no current row it
    // is null, and toInt turns that into 0 for both the refusal check and the delete steps.
    config.beforeClick = [this](Role role) {
        const Recordset& customers = m_customers->recordset();
        if (role == Role::Delete)
            m_codeAtDelete = customers.hasCurrentRow() ? customers.value(QStringLiteral("c_code")) : QVariant();
    };
    // Only deletes can be refused, and only while a month that still counts the customer is
    // unsettled.
    config.refuseChange = [this](Role role) { return role == Role::Delete && deleteRefusedForUnsettledMonth(); };
    config.deleteSteps = [this] { CustomerDelete::followDeleted(m_app.db, m_codeAtDelete.toInt(), m_app.clock.today()); };
    config.deleteQuestion = ErrorMessageBoxes::Customers::deleteQuestion;
    config.messages = ErrorMessageBoxes::Customers::toolbar;
    config.counter = m_counter;
    // If the count fails, counterStart is simply left unset and the form still opens.
    try {
        // Every customer, the cancelled ones too.
        config.counterStart = m_app.db.scalar(QStringLiteral("SELECT count(*) AS 筆數 FROM customer_data")).toInt();
    } catch (const std::exception&) {
    }
    config.listForm = QStringLiteral("客戶全灠");

    m_toolbar = new RecordToolbar(m_app, std::move(config), this);
    // After an add, the new customer's code becomes the current one, the same as handOver sets.
    connect(m_toolbar, &RecordToolbar::added, this, [this] {
        m_app.values.current_c_code = m_customers->recordset().value(QStringLiteral("c_code")).toInt();
    });
}

// Told before the question: the customer's days of a month not yet settled still count in its figures.
bool CustomerForm::deleteRefusedForUnsettledMonth()
{
    const qint32 customer = m_codeAtDelete.toInt();
    // The check is made against today. With no such month, the delete goes on to the question.
    const std::optional<QDate> month = CustomerDelete::unsettledMonth(m_app.db, customer, m_app.clock.today());
    if (!month)
        return false;
    // The message names the customer and the month. Returning true stops the delete before it is
    // asked.
    showMessage(m_app.messages, {CustomerDelete::refusal(customer, *month), MessageService::Exclamation,
                                 QStringLiteral("month not settled")});
    return true;
}

void CustomerForm::createSearch()
{
    using Match = RecordSearch::Match;
    // The search moves the same recordset the toolbar moves, and it takes the toolbar's remembered
    // position. That is why it is built after the toolbar.
    auto* search = new RecordSearch(m_app.messages, m_customers->recordset(), m_toolbar->rememberedPosition(),
                                     m_searchBox, m_searchButton, m_searchAgainButton, this);
    // The fifth field is set only for code and tel. The address and name options leave it at its
    // default.
    search->addOption({m_byCode, QStringLiteral("c_code"), Match::Number, SearchMissStyle::Tight, true});
    search->addOption({m_byTel, QStringLiteral("tel"), Match::Text, SearchMissStyle::Spaced, true});
    search->addOption({m_byAddress, QStringLiteral("goods_addr"), Match::Text, SearchMissStyle::Spaced});
    search->addOption({m_byName, QStringLiteral("name"), Match::Text, SearchMissStyle::Spaced});
    // Telephone is the search chosen when the form opens.
    m_byTel->setChecked(true);
}

void CustomerForm::createKeyNavigation()
{
    // Enter and the arrows move through all twelve entry boxes in index order, then the worker,
    // milk area and expense combos. The warm box and reason combos are not in this chain.
    auto* navigation = new FieldKeyNavigation(this);
    for (QLineEdit* box : m_text1)
        navigation->add(box);
    for (int combo : {0, 1, 2})
        navigation->add(m_combos[combo]);
}

void CustomerForm::applyCancelledFilter()
{
    // Books whose customers cannot be read say so, rather than show an empty form; the form keeps the
    // rows it had.
    runGuarded(m_app.messages,
               [this] { AdodcQuery(*m_customers, m_hideCancelled->isChecked() ? ActiveCustomers : AllCustomers); });
}

void CustomerForm::showLatestDelivery()
{
    // If the code box is empty or does not hold a whole number, the label is cleared without a
    // query.
    const std::optional<int> code = TextRules::wholeNumberIn(m_text1[Code]->text());
    if (!code) {
        m_latestDelivery->clear();
        return;
    }
    try {
        // Shows the latest date_d in order_date for this code. A failed query clears the label, so
        // it never keeps the previous customer's date.
        m_latestDelivery->setText(dateShown(m_app.db.scalar(
            QStringLiteral("SELECT max(date_d) AS 最大日期 FROM order_date WHERE c_code = ?"), {*code})));
    } catch (const std::exception&) {
        m_latestDelivery->clear();
    }
}

void CustomerForm::handOver(const QString& formName)
{
    const Recordset& customers = m_customers->recordset();
    // With no current row, the code handed over is 0.
    m_app.values.current_c_code = customers.hasCurrentRow() ? customers.value(QStringLiteral("c_code")).toInt() : 0;
    m_app.values.selected_c_code = m_app.values.current_c_code;
    // The change button's empty name stops here, once both codes are set.
    if (!formName.isEmpty())
        OpenFormCommand{m_app}(formName);
}

// The rows a new customer brings with it, each carrying the code the database gave the customer.
void CustomerForm::writeCompanionRows()
{
    // The bill and move rows get only the code. The first order also takes the work date as both
    // its start date and its input date.
    const QVariant code = m_customers->recordset().value(QStringLiteral("c_code"));
    const QDate workDate = m_app.values.work_date;
    m_bills->recordset().setValue(QStringLiteral("c_code"), code);
    m_moves->recordset().setValue(QStringLiteral("c_code"), code);
    Recordset& order = m_firstOrder->recordset();
    order.setValue(QStringLiteral("c_code"), code);
    order.setValue(QStringLiteral("start_date"), workDate);
    order.setValue(QStringLiteral("input_date"), workDate);
}

// The customer's written delivery days follow the save in its transaction: a new milk area, or a
// customer nullified, returned or lapsed, reaches tomorrow's delivery list at once.
void CustomerForm::followInDayRows()
{
    // Only this one customer's days are followed, starting from today.
    DayRows::followOrders(m_app.db, {m_customers->recordset().value(QStringLiteral("c_code")).toInt()},
                          m_app.clock.today());
}

// A customer moved to another milk area is logged; areas compare as numbers, no area as none.
void CustomerForm::logMilkAreaChange()
{
    const Recordset& customers = m_customers->recordset();
    const QVariant area = customers.value(QStringLiteral("milk_area"));
    const QVariant before = m_milkAreaAtModify;
    // Returns when both values are null, or both are numbers with the same value. For example, 3
    // before and "3" after compare equal, so nothing is logged. Null before and 3 after writes a
    // row.
    if (area.isNull() == before.isNull() && (area.isNull() || area.toInt() == before.toInt()))
        return;
    // A null int variant, so a missing area is stored as NULL rather than 0.
    const QVariant noArea(QMetaType::fromType<int>());
    // The log row goes straight to the database with the work date as its input date, not through
    // a DataSource.
    m_app.db.exec(QStringLiteral("INSERT INTO turn_milk (c_code, original, new_milk, input_date) VALUES (?, ?, ?, ?)"),
                  {customers.value(QStringLiteral("c_code")), before.isNull() ? noArea : QVariant(before.toInt()),
                   area.isNull() ? noArea : QVariant(area.toInt()), m_app.values.work_date});
}
