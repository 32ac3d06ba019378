/*
 * Builds a dialog that lists one month of delivery rows, for one customer, one milk area or every
 * customer, and writes them into a spreadsheet. The constructor lays out the controls, opens on
 * the work date's month with "customer" chosen, and reads both combos' lists. print asks selection
 * for the statement and its values; selection throws when a box holds no valid whole number, and
 * print then shows the refusal and keeps the dialog open. A written sheet closes the dialog; a
 * failed one shows the sheet's reason.
 */
#include "orders/OrderDateListingDialog.h"

#include "core/AppContext.h"
#include "data/TextRules.h"
#include "orders/OrdersMessages.h"
#include "records/RunGuarded.h"
#include "sheets/SpreadsheetWriter.h"
#include "widgets/DataCombo.h"
#include "widgets/ExitButton.h"
#include "widgets/NamedControls.h"
#include "widgets/OptionGroup.h"
#include "widgets/TabOrder.h"
#include "widgets/UpDown.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <climits>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Each row once, by customer, day and product. Customers who returned their bottles or lapsed are
// left out; a flag never set counts as not set.
const QString listingStatement =
    u"select distinct order_date.c_code, name, date_d, names, subscribe_num, give_num, add_num, subtract_num,"
    " not_bottle, expense, refund, suspend, order_date.milk_area"
    " from customer_data, order_date"
    " where customer_data.c_code = order_date.c_code"
    " and order_date.date_d >= ? and order_date.date_d <= ?"
    " and coalesce(returnss, 0) = 0 and coalesce(timeout, 0) = 0"_s;
// Appended after any customer or area condition, so each customer's rows come together, by day and
// then by product.
const QString listingOrder = u" order by order_date.c_code, date_d, names"_s;

} // namespace

OrderDateListingDialog::OrderDateListingDialog(AppContext& app, QWidget* parent)
    : QDialog(parent),
      m_app(app),
      m_customers(app.db, this),
      m_areas(app.db, this),
      m_boxes(this, 1),
      m_oneCustomer(named(new QRadioButton(u"customer"_s, this), u"Option1"_s)),
      m_everyCustomer(named(new QRadioButton(u"overall customer"_s, this), u"Option2"_s)),
      m_oneArea(named(new QRadioButton(u"milk area"_s, this), u"Option3"_s)),
      m_customerCombo(named(new DataCombo(this), u"DataCombo1"_s)),
      m_areaCombo(named(new DataCombo(this), u"DataCombo2"_s))
{
    groupOptions({m_oneCustomer, m_everyCustomer, m_oneArea});
    setWindowTitle(u"customer subscribe date"_s);
    WorkDateAtLoad(app);

    // The year and month boxes open on the month of the work date.
    m_boxes.showMonth(app.values.work_date);
    m_oneCustomer->setChecked(true);
    m_customerCombo->setMinimumContentsLength(8);
    m_areaCombo->setMinimumContentsLength(8);
    m_customerCombo->setAccessibleName(u"customer code"_s);
    m_areaCombo->setAccessibleName(u"milk area"_s);

    auto* ok = named(new QPushButton(u"ok"_s, this), u"OKButton"_s);
    ok->setDefault(true);
    auto* cancel = named(new QPushButton(u"cancel"_s, this), u"CancelButton"_s);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(u"year"_s, this), 0, 0);
    layout->addWidget(m_boxes.year, 0, 1);
    layout->addWidget(m_boxes.yearSpinner, 0, 2);
    layout->addWidget(new QLabel(u"monthly"_s, this), 1, 0);
    layout->addWidget(m_boxes.month, 1, 1);
    layout->addWidget(m_boxes.monthSpinner, 1, 2);
    layout->addWidget(m_oneCustomer, 2, 0);
    layout->addWidget(m_everyCustomer, 3, 0);
    layout->addWidget(m_oneArea, 4, 0);
    layout->addWidget(new QLabel(u"customer code"_s, this), 2, 3);
    layout->addWidget(m_customerCombo, 2, 4);
    layout->addWidget(new QLabel(u"milk area"_s, this), 4, 3);
    layout->addWidget(m_areaCombo, 4, 4);
    layout->addWidget(ok, 0, 5);
    layout->addWidget(cancel, 1, 5);
    layout->setColumnStretch(4, 1);
    // The month, then each choice with its list, then the buttons beside them.
    chainTabOrder({m_boxes.year, m_boxes.month, m_oneCustomer, m_customerCombo, m_everyCustomer, m_oneArea,
                   m_areaCombo, ok, cancel});

    connect(ok, &QPushButton::clicked, this, &OrderDateListingDialog::print);
    connect(cancel, &QPushButton::clicked, this, [this] { closeForm(this); });

    runGuarded(app.messages, [this] {
        // The milk area is read beside each code, but the combo shows only c_code.
        m_customers.setQuery(u"select c_code, milk_area from customer_data order by c_code"_s);
        m_customers.refresh();
        m_customerCombo->setRowSource(&m_customers, u"c_code"_s);
        m_areas.setQuery(u"select * from milk_area order by milk_area"_s);
        m_areas.refresh();
        m_areaCombo->setRowSource(&m_areas, u"milk_area"_s);
    });
}

OrderDateListingDialog::Selection OrderDateListingDialog::selection() const
{
    // Each number is refused unless it is whole and within its bounds; the customer and area keys
    // take the full int range, so the cast to int keeps their value.
    const auto whole = [](const QString& text, qint64 lowest, qint64 highest, const QString& what) {
        return int(TextRules::numberOrRefuse(text, TextRules::NumberRule::wholeNumber(lowest, highest), what));
    };
    const int year = whole(m_boxes.year->text(), 1, 9999, u"The year"_s);
    const int month = whole(m_boxes.month->text(), 1, 12, u"The month"_s);
    // The last day rather than the next month's first: 9999/12 has no next month.
    const QDate first(year, month, 1);
    // For February of a year that is not a leap year, daysInMonth is 28 and addDays(27) gives the
    // 28th, the listing's last day.
    Selection chosen{listingStatement, {first, first.addDays(first.daysInMonth() - 1)}};

    // "overall customer" adds no condition; otherwise the customer option filters on c_code and
    // the area option on milk_area.
    if (!m_everyCustomer->isChecked()) {
        const bool byCustomer = m_oneCustomer->isChecked();
        const QString key = (byCustomer ? m_customerCombo : m_areaCombo)->text();
        chosen.statement += byCustomer ? u" and order_date.c_code = ?"_s : u" and order_date.milk_area = ?"_s;
        // The key is added after the two dates, matching the order of the ? placeholders in the
        // statement.
        chosen.values << whole(key, INT_MIN, INT_MAX, byCustomer ? u"The customer code"_s : u"The milk area"_s);
    }
    chosen.statement += listingOrder;
    return chosen;
}

void OrderDateListingDialog::print()
{
    const auto& inputError = ErrorMessageBoxes::OrderDateListing::inputError;
    // Held in an optional so the lambda below can use a selection built inside the try.
    std::optional<Selection> chosen;
    try {
        // The same refusal message covers a bad year, a bad month and a bad or empty key.
        chosen = selection();
    } catch (const std::exception& error) {
        showMessage(m_app.messages, inputError, refusalDetail(error));
        return;
    }
    SpreadsheetWriter sheet(m_app, windowTitle(), this);
    // run reports whether the sheet was written; on failure, failure() gives the reason shown
    // below.
    const bool printed = sheet.run([&] {
        Recordset rows(m_app.db);
        rows.load(chosen->statement, chosen->values);
        sheet.copyRecords(rows, 4);
        sheet.fitColumns();
    });
    // On a failed sheet the dialog stays open, so the clerk can change the choice and try again.
    if (printed)
        closeForm(this);
    else
        showMessage(m_app.messages, inputError, sheet.failure());
}
