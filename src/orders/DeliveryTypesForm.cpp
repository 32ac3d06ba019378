#include "orders/DeliveryTypesForm.h"

#include "data/DataError.h"
#include "data/Database.h"
#include "data/DayRows.h"
#include "data/DeliveryTypeProducts.h"
#include "data/Recordset.h"
#include "core/AppContext.h"
#include "widgets/DataCombo.h"
#include "widgets/ChoiceCellDelegate.h"
#include "widgets/DataGrid.h"
#include "widgets/ExitButton.h"
#include "widgets/GridUnlockCheck.h"
#include "widgets/NamedControls.h"
#include "widgets/RecordsetModel.h"
#include "widgets/TabOrder.h"
#include "records/MaxPlusOneNumbering.h"
#include "records/RunGuarded.h"
#include "orders/OrdersMessages.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>
#include <exception>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

const QString EveryRow = u"select * from send_type order by send_type, serial"_s;
const QString ProductNames = u"select names from products_data order by code"_s;

QStringList column(Database& db, const QString& sql)
{
    QStringList values;
    QSqlQuery query = db.exec(sql);
    while (db.nextRow(query))
        values << query.value(0).toString();
    return values;
}

} // namespace

DeliveryTypesForm::DeliveryTypesForm(AppContext& app, QWidget* parent)
    : QWidget(parent), m_app(app), m_rows(app.db, this), m_types(app.db, this),
      m_typeNames(app, u"send_kind"_s, u"send_type"_s, u"send_type"_s,
                  {ErrorMessageBoxes::DeliveryTypes::addPrompt, ErrorMessageBoxes::DeliveryTypes::addTitle,
                   ErrorMessageBoxes::DeliveryTypes::typeExists, ErrorMessageBoxes::DeliveryTypes::inputError})
{
    setWindowTitle(u"set round mode"_s);
    m_typeNames.followRemovalWith(
        [this](const QString& type) { DayRows::followDeliveryTypeRemoved(m_app.db, type, m_app.clock.today()); });
    buildControls();
    load();
}

void DeliveryTypesForm::buildControls()
{
    auto label = [this](const QString& name, const QString& text) { return named(new QLabel(text, this), name); };
    auto button = [this](const QString& name, const QString& caption, std::function<void()> action) {
        auto* pushButton = named(new QPushButton(caption, this), name);
        connect(pushButton, &QPushButton::clicked, this, std::move(action));
        return pushButton;
    };

    m_typeList = named(new QListWidget(this), u"List1"_s);
    m_current = named(new QLineEdit(this), u"text1"_s);
    m_current->setReadOnly(true);
    m_currentShown = label(u"Label5"_s, QString());
    m_products = named(new QListWidget(this), u"List2"_s);
    m_chosen = named(new QListWidget(this), u"List3"_s);
    m_unlock = named(new QCheckBox(u"UnLock"_s, this), u"Check1"_s);
    m_gridUnlock = named(new QCheckBox(u"UnLock"_s, this), u"Check2"_s);
    m_typeChoice = named(new DataCombo(this), u"DataCombo1"_s);
    m_grid = readOnlyGrid(&m_app.messages, m_rows, this);
    // Rows can be changed in the grid once unlocked, never added or deleted there. A changed row changes
    // what its type sends, and a row moved to another type changes that one too; its product must be one
    // that exists and that the type does not send already, looked up in the writers' turn like every
    // other write of a type's products.
    GridUnlockCheck(m_gridUnlock, {m_grid}, GridUnlock::ChangeOnly);
    Recordset& rows = m_rows.recordset();
    rows.setRowCheck([this, &rows] {
        DeliveryTypeProducts::checkChangedRow(m_app.db, rows.value(u"serial"_s).toInt(),
                                              rows.value(u"send_type"_s).toString(), rows.value(u"names"_s).toString());
    });
    rows.setRowFollow([this, &rows](const QVector<QVariant>& asRead) {
        const auto asWas = [&](const QString& column) { return asRead.value(rows.fieldIndex(column)).toString(); };
        const QString typeBefore = asWas(u"send_type"_s), typeAfter = rows.value(u"send_type"_s).toString();
        const QString productBefore = asWas(u"names"_s), productAfter = rows.value(u"names"_s).toString();
        const QDate today = m_app.clock.today();
        DayRows::followDeliveryType(m_app.db, typeBefore, typeBefore == typeAfter ? QStringList{productAfter} : QStringList{},
                                    {productBefore}, today);
        if (typeAfter != typeBefore)
            DayRows::followDeliveryType(m_app.db, typeAfter, {productAfter}, {}, today);
    });
    offerProductsInGrid();

    const auto clearChosen = [this] { m_chosen->clear(); };
    m_unlockedOnly = {button(u"Command1"_s, u">>"_s, [this] { addAll(); }),
                      button(u"Command2"_s, u">"_s, [this] { addSelected(); }),
                      button(u"Command3"_s, u"<"_s, [this] { removeSelected(); }),
                      button(u"Command4"_s, u"<<"_s, clearChosen),
                      button(u"確定"_s, u"ok"_s, [this] { saveChosen(); })};
    QPushButton* cancel = button(u"取消"_s, u"cancel"_s, clearChosen);
    // Taking a product out of a type changes rows as the grid's unlock allows, on the line the grid is on.
    m_takeOut = button(u"移出"_s, u"take out"_s, [this] { takeOutProduct(); });
    connect(m_unlock, &QCheckBox::toggled, this, [this](bool unlocked) {
        for (QPushButton* gated : std::as_const(m_unlockedOnly))
            gated->setEnabled(unlocked);
    });
    connect(m_gridUnlock, &QCheckBox::toggled, m_takeOut, &QPushButton::setEnabled);
    // The type highlighted, by a click or the arrow keys, is the current one.
    connect(m_typeList, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* item) { makeCurrent(item ? item->text() : QString()); });
    connect(m_current, &QLineEdit::textChanged, m_currentShown, &QLabel::setText);
    connect(m_typeChoice, &QComboBox::editTextChanged, this, &DeliveryTypesForm::filterGrid);

    auto* arrows = new QVBoxLayout;
    arrows->addStretch();
    for (QPushButton* arrow : m_unlockedOnly.first(4))
        arrows->addWidget(arrow);
    arrows->addStretch();

    auto* lists = new QGridLayout;
    lists->addWidget(label(u"Label3"_s, u"type"_s), 0, 0);
    lists->addWidget(label(u"Label4"_s, u"設定"_s), 0, 1);
    lists->addWidget(m_currentShown, 0, 3);
    lists->addWidget(m_typeList, 1, 0);
    lists->addWidget(m_products, 1, 1);
    lists->addLayout(arrows, 1, 2);
    lists->addWidget(m_chosen, 1, 3);
    lists->addWidget(m_current, 2, 0);
    auto* okLine = new QHBoxLayout;
    okLine->addWidget(m_unlock);
    okLine->addWidget(cancel);
    okLine->addWidget(m_unlockedOnly[4]);
    lists->addLayout(okLine, 2, 3);

    QPushButton* everyRow = button(u"送法全灠"_s, u"round send view"_s, [this] { showEveryRow(); });
    // Every row, without forgetting the combo's filter.
    QPushButton* sorted = button(u"排序"_s, u"send sort"_s, [this] { runGridQuery(EveryRow); });
    auto* gridLine = new QHBoxLayout;
    gridLine->addWidget(label(u"Label2"_s, u" chioce round send view"_s));
    gridLine->addWidget(m_typeChoice, 1);
    gridLine->addWidget(m_gridUnlock);
    gridLine->addWidget(everyRow);
    gridLine->addWidget(sorted);
    gridLine->addWidget(m_takeOut);

    QPushButton* addType = button(u"新增"_s, u"add send type"_s, [this] { this->addType(); });
    QPushButton* deleteType = button(u"刪除"_s, u"del send type"_s, [this] { deleteCurrentType(); });
    QPushButton* exit = makeExitButton(this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(addType);
    buttons->addWidget(deleteType);
    buttons->addStretch();
    buttons->addWidget(exit);

    auto* title = label(u"Label1"_s, u"set round mode"_s);
    QFont titleFont = title->font();
    titleFont.setPointSize(titleFont.pointSize() + 4);
    titleFont.setBold(true);
    title->setFont(titleFont);
    auto* page = new QVBoxLayout(this);
    page->addWidget(title);
    page->addLayout(lists);
    page->addLayout(gridLine);
    page->addWidget(m_grid, 1);
    page->addLayout(buttons);

    const std::initializer_list<std::pair<QWidget*, QString>> spoken{
        {m_typeList, u"delivery types"_s},
        {m_current, u"current delivery type"_s},
        {m_products, u"products"_s},
        {m_unlockedOnly[0], u"choose every product"_s},
        {m_unlockedOnly[1], u"choose the product"_s},
        {m_unlockedOnly[2], u"drop the chosen product"_s},
        {m_unlockedOnly[3], u"drop every chosen product"_s},
        {m_chosen, u"chosen products"_s},
        {m_unlock, u"unlock the chosen products"_s},
        {m_typeChoice, u"delivery type in the grid"_s},
        {m_gridUnlock, u"unlock the grid"_s},
        {m_grid, u"products of the delivery types"_s},
        {m_takeOut, u"take the grid's product out of its type"_s}};
    for (const auto& [widget, name] : spoken)
        widget->setAccessibleName(name);
    // Reading order: the lists with their arrows, the ok line, then the grid with its line above it.
    chainTabOrder({m_typeList, m_current, m_products, m_unlockedOnly[0], m_unlockedOnly[1], m_unlockedOnly[2],
                   m_unlockedOnly[3], m_chosen, m_unlock, cancel, m_unlockedOnly[4], m_typeChoice, m_gridUnlock,
                   everyRow, sorted, m_takeOut, m_grid, addType, deleteType, exit});
}

// The grid's product cell offers the products as they stand when it opens.
void DeliveryTypesForm::offerProductsInGrid()
{
    auto* products = new ChoiceCellDelegate(
        [this] {
            QStringList names;
            runGuarded(m_app.messages, [&] { names = column(m_app.db, ProductNames); });
            return names;
        },
        u"product"_s, m_grid);
    const auto placeOnProductColumn = [this, products] {
        auto* model = qobject_cast<RecordsetModel*>(m_grid->model());
        for (int column = 0; column < model->columnCount(); ++column)
            m_grid->setItemDelegateForColumn(column, nullptr);
        // The model's own recordset: the grid resets once more as the form closes, when the source's is gone.
        const Recordset* rows = model->recordset();
        if (const int names = rows ? model->columnOf(rows->fieldIndex(u"names"_s)) : -1; names >= 0)
            m_grid->setItemDelegateForColumn(names, products);
    };
    connect(m_grid->model(), &QAbstractItemModel::modelReset, this, placeOnProductColumn);
}

void DeliveryTypesForm::load()
{
    runGuarded(m_app.messages, [this] {
        m_typeList->addItems(m_typeNames.names());
        AdodcQuery(m_types, u"select distinct send_type from send_type order by send_type"_s);
    });
    readProducts();
    m_typeChoice->setRowSource(&m_types, u"send_type"_s);
    m_typeChoice->setEditText(QString());
    runGridQuery(u"select * from send_type order by serial"_s);
    // The first type is highlighted and current; the grid keeps every row until a type is picked.
    if (m_typeList->count() > 0) {
        const QSignalBlocker quiet(m_typeList);
        m_typeList->setCurrentRow(0);
    }
    m_current->setText(m_typeList->count() > 0 ? m_typeList->item(0)->text() : QString());
    for (QPushButton* gated : std::as_const(m_unlockedOnly))
        gated->setEnabled(false);
    m_takeOut->setEnabled(false);
}

void DeliveryTypesForm::readProducts()
{
    m_products->clear();
    runGuarded(m_app.messages, [this] { m_products->addItems(column(m_app.db, ProductNames)); });
}

// The type highlighted in the list is the current one, and the grid shows its rows.
void DeliveryTypesForm::makeCurrent(const QString& type)
{
    m_current->setText(type);
    m_typeChoice->setEditText(type);
}

// A type's rows; an empty text runs the last filter again, and before the first there is none.
void DeliveryTypesForm::filterGrid(const QString& type)
{
    if (!type.isEmpty()) {
        m_filter = u"select * from send_type where send_type = ? order by send_type, serial"_s;
        m_filterValues = {type};
    }
    if (!m_filter.isEmpty())
        runGridQuery(m_filter, m_filterValues);
}

void DeliveryTypesForm::showEveryRow()
{
    m_filter = EveryRow;
    m_filterValues.clear();
    runGridQuery(m_filter);
}

void DeliveryTypesForm::runGridQuery(const QString& sql, const QVariantList& values)
{
    runGuarded(m_app.messages, [&] { AdodcQuery(m_rows, sql, values); });
}

void DeliveryTypesForm::addAll()
{
    for (int i = 0; i < m_products->count(); ++i)
        m_chosen->addItem(m_products->item(i)->text());
    if (m_products->count() > 0)
        m_products->setCurrentRow(m_products->count() - 1);
}

void DeliveryTypesForm::addSelected()
{
    if (QListWidgetItem* product = m_products->currentItem(); product && product->isSelected())
        m_chosen->addItem(product->text());
}

void DeliveryTypesForm::removeSelected()
{
    if (QListWidgetItem* item = m_chosen->currentItem(); item && item->isSelected() && !item->text().isEmpty())
        delete item;
}

// The chosen products the current type does not send yet, after the clerk has seen them named: one row
// each, numbered on from the table's highest serial, with those products' rows on the written delivery
// days of the type's customers, all of it or none. A name no product has any more is refused and the
// product list read again.
void DeliveryTypesForm::saveChosen()
{
    using namespace ErrorMessageBoxes;
    const QString type = m_current->text();
    if (type.isEmpty()) {
        showMessage(m_app.messages, DeliveryTypes::inputError, noTypeChosen);
        return;
    }
    QStringList chosen;
    for (int i = 0; i < m_chosen->count(); ++i)
        chosen << m_chosen->item(i)->text();
    if (chosen.isEmpty())
        return;
    const auto refused = [this](const std::exception& error) {
        showMessage(m_app.messages, DeliveryTypes::inputError, refusalDetail(error));
        readProducts();
    };
    QStringList added;
    try {
        DeliveryTypeProducts::checkProducts(m_app.db, chosen);
        added = DeliveryTypeProducts::notYetSent(m_app.db, type, chosen);
    } catch (const std::exception& error) {
        refused(error);
        return;
    }
    if (added.isEmpty()) {
        chosen.removeDuplicates();
        showMessage(m_app.messages, DeliveryTypes::sentAlready(type, chosen));
        return;
    }
    if (showMessage(m_app.messages, DeliveryTypes::addQuestion(type, added),
                    u"Its customers' delivery days from today on bring these products too."_s)
        != MessageService::Yes)
        return;
    try {
        Transaction transaction(m_app.db);
        const qint32 serial = MaxPlusOneNumbering(m_app.db, u"send_type"_s, u"serial"_s).take(int(added.size()));
        DeliveryTypeProducts::add(m_app.db, type, added, serial, m_app.clock.today());
        transaction.commit();
    } catch (const std::exception& error) {
        refused(error);
        return;
    }
    m_chosen->clear();
    runGridQuery(m_rows.recordSource(), m_rows.values());
}

// The product of the grid's line goes out of that line's type, every row of it, once the clerk has
// seen both named; the type's customers' days follow.
void DeliveryTypesForm::takeOutProduct()
{
    using namespace ErrorMessageBoxes;
    Recordset& rows = m_rows.recordset();
    if (!m_grid->commitRow())
        return;
    if (!rows.hasCurrentRow()) {
        showMessage(m_app.messages, DeliveryTypes::noProductRow, u"No line of the grid is chosen."_s);
        return;
    }
    const QString type = rows.value(u"send_type"_s).toString();
    const QString product = rows.value(u"names"_s).toString();
    if (showMessage(m_app.messages, DeliveryTypes::takeOutQuestion(type, product),
                    u"Its customers' delivery days from today on no longer bring it."_s)
        != MessageService::Yes)
        return;
    bool removed = false;
    try {
        removed = DeliveryTypeProducts::remove(m_app.db, type, product, m_app.clock.today());
    } catch (const std::exception& error) {
        showMessage(m_app.messages, DeliveryTypes::inputError, refusalDetail(error));
        return;
    }
    if (!removed)
        showMessage(m_app.messages, DeliveryTypes::noProductRow, u"'%1' no longer sends '%2'."_s.arg(type, product));
    runGridQuery(m_rows.recordSource(), m_rows.values());
}

void DeliveryTypesForm::addType()
{
    if (const std::optional<QString> type = m_typeNames.add())
        m_typeList->addItem(*type);
}

// The type goes with all of its rows, whichever rows the grid shows; the first type left is current.
void DeliveryTypesForm::deleteCurrentType()
{
    using namespace ErrorMessageBoxes;
    const QString type = m_current->text();
    if (showMessage(m_app.messages, DeliveryTypes::deleteQuestion(type)) != MessageService::Yes)
        return;
    if (type.isEmpty() || !m_typeNames.remove(type))
        return;
    qDeleteAll(m_typeList->findItems(type, Qt::MatchExactly));
    m_typeList->setCurrentRow(m_typeList->count() > 0 ? 0 : -1); // the highlight makes it current
    runGridQuery(m_rows.recordSource(), m_rows.values());
}
