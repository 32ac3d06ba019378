/*
 * Builds a record form's toolbar from a Config, one action per configured button, and sends each
 * trigger through click, which runs the form's beforeClick hook, then runAction, then afterClick.
 * runAction picks the work by role: moving through the main recordset, a two-click add or modify
 * (the Add or Modify caption tells whether a click begins or saves), delete, cancel, refresh or
 * opening the list. enterEditing and leaveEditing switch buttons and bound controls between
 * editing and idle, and the record movers get back the enabled state they had before. Saves and
 * the delete run inside a Transaction, and a failure is reported and returns before any caption or
 * counter changes.
 */
#include "records/RecordToolbar.h"

#include "widgets/DataCombo.h"
#include "data/DataError.h"
#include "data/DataSource.h"
#include "data/Database.h"
#include "core/AppContext.h"

#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <exception>

namespace {

// A step whose failure the toolbar passes over: the next step runs.
template <class Step>
void skippingFailure(Step&& step)
{
    // Only std::exception is caught here; any other thrown type still leaves the caller.
    try {
        step();
    } catch (const std::exception&) {
    }
}

} // namespace

// The roles come in the order First, Previous, Next, Last, so at the head of Config::buttons they
// become buttons 1 to 4.
QList<RecordToolbar::Button> RecordToolbar::moveButtons(const QString& firstCaption)
{
    return {
        {Role::First, firstCaption, QStringLiteral("移至第一筆")},
        {Role::Previous, QStringLiteral("previous"), QStringLiteral("移至上一筆")},
        {Role::Next, QStringLiteral("next"), QStringLiteral("移至下一筆")},
        {Role::Last, QStringLiteral("last"), QStringLiteral("移至最後一筆")},
    };
}

// m_config is declared before m_remembered, so it is already moved in when m_remembered reads its
// main source; config.main must not be null.
RecordToolbar::RecordToolbar(AppContext& app, Config config, QWidget* parent)
    : QToolBar(parent), m_app(app), m_config(std::move(config)), m_remembered(m_config.main->recordset()),
      m_counter(m_config.counterStart)
{
    setObjectName(QStringLiteral("Toolbar1"));
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextOnly);

    for (int i = 0; i < m_config.buttons.size(); ++i) {
        const Button& configured = m_config.buttons[i];
        // addAction creates the QToolButton that widgetForAction returns next, so the name, focus
        // policy and filter apply to the widget the clerk sees.
        QAction* action = addAction(configured.caption);
        action->setToolTip(configured.toolTip);
        QWidget* toolButton = widgetForAction(action);
        toolButton->setObjectName(QStringLiteral("Button%1").arg(i + 1));
        // A toolbar keeps its buttons out of the tab order; a clerk without a mouse needs them in it.
        toolButton->setFocusPolicy(Qt::TabFocus);
        toolButton->installEventFilter(this);
        // The captured index is 1-based, like button(index), and click turns it back into a list
        // position.
        connect(action, &QAction::triggered, this, [this, index = i + 1] { click(index); });
        m_buttons << action;
    }
    // Needs every action already added, as it sets shortcuts on their tool buttons.
    chooseAccessKeys();
    // insert replaces an earlier entry, so each combo keeps the text of its latest press; only
    // cancel reads and clears these.
    for (DataCombo* combo : std::as_const(m_config.combos)) {
        connect(combo, &DataCombo::leftButtonPressed, this,
                [this, combo](const QString& text) { m_comboTextsAtPress.insert(combo, text); });
    }

    // The toolbar starts idle: record controls locked, cancel off, and the counter label showing
    // counterStart.
    lockRecordControls();
    if (QAction* cancelButton = roleButton(Role::Cancel))
        cancelButton->setEnabled(false);
    showCounter();
}

namespace {

// The letters of the frame's menus: Alt with one of them opens the menu.
const QString menuLetters = QStringLiteral("fvsth");

bool editsTheRecord(RecordToolbar::Role role)
{
    using enum RecordToolbar::Role;
    return role == Add || role == Modify || role == Cancel || role == Delete;
}

} // namespace

// Each button's first letter that the menus and the buttons before it left free, the buttons that
// edit the record choosing first, so that add, modify, cancel and delete have the same keys on every
// form. The captions stay as they are: the keys are not marked on them.
void RecordToolbar::chooseAccessKeys()
{
    // One slot per button; a slot left null means that button gets no key.
    m_accessKeys = QList<QChar>(m_buttons.size());
    QString taken = menuLetters;
    // Example with captions add, modify, cancel, delete, first, previous, next, last: the editing
    // pass takes a, m, c, d; then first skips the menu letter f and takes i, and the rest take p,
    // n, l.
    for (const bool editing : {true, false}) {
        for (int i = 0; i < m_config.buttons.size(); ++i) {
            if (editsTheRecord(m_config.buttons[i].role) != editing)
                continue;
            // Letters outside a to z, such as those of a caption in another script, are skipped,
            // so such a caption may get no key.
            for (const QChar c : m_config.buttons[i].caption.toLower()) {
                if (c >= u'a' && c <= u'z' && !taken.contains(c)) {
                    m_accessKeys[i] = c;
                    taken += c;
                    break;
                }
            }
        }
    }
    for (int i = 0; i < m_buttons.size(); ++i) {
        if (m_accessKeys[i].isNull())
            continue;
        auto* toolButton = qobject_cast<QToolButton*>(widgetForAction(m_buttons[i]));
        // Qt's key codes for A to Z are consecutive, so the letter's offset from 'a' picks the
        // key: 'c' gives Key_A + 2, Key_C.
        const QKeySequence keys(QKeyCombination(Qt::AltModifier, Qt::Key(Qt::Key_A + (m_accessKeys[i].unicode() - u'a'))));
        toolButton->setShortcut(keys);
        // A new caption ("sure_add") takes the button's key with it, as the caption holds no marked letter.
        connect(m_buttons[i], &QAction::changed, toolButton, [toolButton, keys] { toolButton->setShortcut(keys); });
    }
}

// Enter on a focused button clicks it, as Space does.
bool RecordToolbar::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses on the watched tool buttons are handled; every other event goes on to
    // QToolBar.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* toolButton = qobject_cast<QToolButton*>(watched);
        if (toolButton && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            if (toolButton->isEnabled())
                toolButton->click();
            // Enter is consumed even on a disabled button, so it never reaches the form behind the
            // toolbar.
            return true;
        }
    }
    return QToolBar::eventFilter(watched, event);
}

QAction* RecordToolbar::button(int index) const
{
    // Out of range, zero included, gives nullptr.
    return index >= 1 && index <= m_buttons.size() ? m_buttons[index - 1] : nullptr;
}

QList<QWidget*> RecordToolbar::tabStops() const
{
    QList<QWidget*> buttons;
    for (QAction* action : m_buttons)
        buttons << widgetForAction(action);
    return buttons;
}

// The first button with that role, or nullptr when the form has none. beginAdd, saveAdd,
// beginModify and enterEditing dereference it; they run only after a click on the Add or Modify
// button, so that button exists.
QAction* RecordToolbar::roleButton(Role role) const
{
    for (int i = 0; i < m_config.buttons.size(); ++i)
        if (m_config.buttons[i].role == role)
            return m_buttons[i];
    return nullptr;
}

QString RecordToolbar::idleCaption(Role role) const
{
    for (const Button& configured : m_config.buttons)
        if (configured.role == role)
            return configured.caption;
    return {};
}

// Add is checked first, so a form whose Add caption is changed reads as Adding whatever Modify's
// caption says.
RecordToolbar::State RecordToolbar::state() const
{
    if (QAction* add = roleButton(Role::Add); add && add->text() != idleCaption(Role::Add))
        return State::Adding;
    if (QAction* modify = roleButton(Role::Modify); modify && modify->text() != idleCaption(Role::Modify))
        return State::Modifying;
    return State::Idle;
}

Recordset& RecordToolbar::records() const
{
    return m_config.main->recordset();
}

void RecordToolbar::click(int index)
{
    // index comes only from the constructor's lambdas, so it is always within the list.
    const Button& clicked = m_config.buttons[index - 1];
    if (m_config.beforeClick)
        skippingFailure([&] { m_config.beforeClick(clicked.role); });
    runAction(clicked);
    if (m_config.afterClick)
        skippingFailure([&] { m_config.afterClick(clicked.role); });
}

void RecordToolbar::runAction(const Button& clicked)
{
    switch (clicked.role) {
    case Role::First:
    case Role::Previous:
    case Role::Next:
    case Role::Last:
        navigate(clicked.role);
        break;
    case Role::Add:
        state() == State::Adding ? saveAdd() : beginAdd();
        break;
    case Role::Modify:
        state() == State::Modifying ? saveModify() : beginModify();
        break;
    case Role::Delete:
        deleteCurrent();
        break;
    case Role::Cancel:
        cancel();
        break;
    case Role::Update:
        refresh();
        break;
    case Role::ListView:
        openList();
        break;
    case Role::Other:
        if (clicked.run)
            clicked.run();
        break;
    }
}

void RecordToolbar::report(const std::optional<MessageBoxText>& message, const QString& detail)
{
    if (message)
        showMessage(m_app.messages, *message, detail);
}

void RecordToolbar::navigate(Role role)
{
    Recordset& rows = records();
    // With no rows no move is tried and the navigation message is shown, if the form has one.
    if (rows.recordCount() == 0) {
        report(m_config.messages.navigation);
        return;
    }
    try {
        switch (role) {
        case Role::First:
            rows.moveFirst();
            break;
        case Role::Previous:
            // On the first row, Previous steps onto BOF and moveFirst brings it back, so the row
            // stays first; Next does the same at the last row.
            if (!rows.bof())
                rows.movePrevious();
            if (rows.bof())
                rows.moveFirst();
            break;
        case Role::Next:
            if (!rows.eof())
                rows.moveNext();
            if (rows.eof())
                rows.moveLast();
            break;
        default:
            rows.moveLast();
            break;
        }
    } catch (const std::exception& error) {
        report(m_config.messages.navigation, refusalDetail(error));
    }
}

void RecordToolbar::beginAdd()
{
    // Kept so that cancel can go back to the row shown before the add.
    m_remembered.remember();
    std::optional<qint32> code;
    // A code that cannot be read leaves code empty, and assign is then not called.
    if (m_config.numbering)
        skippingFailure([&] { code = m_config.numbering->source.next(); });
    // Without its new row the boxes would edit the record on show: the add does not begin.
    try {
        records().addNew();
    } catch (const std::exception& error) {
        report(m_config.messages.addSave, refusalDetail(error));
        return;
    }
    for (DataSource* companion : std::as_const(m_config.companions))
        skippingFailure([&] { companion->recordset().addNew(); });
    if (code)
        skippingFailure([&] { m_config.numbering->assign(*code); });
    if (m_config.addDefaults)
        skippingFailure(m_config.addDefaults);

    // The new caption is what makes state() answer Adding, so the next Add click saves.
    roleButton(Role::Add)->setText(AddingCaption);
    enterEditing(State::Adding);
}

void RecordToolbar::saveAdd()
{
    try {
        // commit runs only when every step before it has returned; any throw jumps to the report
        // and the add stays in progress.
        Transaction transaction(m_config.main->recordset().database());
        // The code shown as the add began is a guess: the one saved is taken now, under the table's lock.
        if (m_config.numbering)
            m_config.numbering->assign(m_config.numbering->source.take());
        if (m_config.beforeWrite)
            m_config.beforeWrite();
        records().update();
        if (m_config.addSaveSteps)
            m_config.addSaveSteps();
        for (DataSource* companion : std::as_const(m_config.companions))
            companion->recordset().update();
        transaction.commit();
    } catch (const std::exception& error) {
        report(m_config.messages.addSave, refusalDetail(error));
        return;
    }
    // Reached only after the commit: the caption goes back to idle, the counter counts the saved
    // record and added() is emitted.
    roleButton(Role::Add)->setText(idleCaption(Role::Add));
    leaveEditing(true);
    ++m_counter;
    showCounter();
    emit added();
}

// A check that cannot be made lets the change begin: the save's own checks still hold.
bool RecordToolbar::changeRefused(Role role)
{
    // A refuseChange that throws leaves refused false.
    bool refused = false;
    if (m_config.refuseChange)
        skippingFailure([&] { refused = m_config.refuseChange(role); });
    return refused;
}

void RecordToolbar::beginModify()
{
    // With no current row there is nothing to modify, and the click does nothing.
    if (!records().hasCurrentRow() || changeRefused(Role::Modify))
        return;
    if (m_config.modifyBegins)
        skippingFailure(m_config.modifyBegins);
    m_remembered.remember();
    roleButton(Role::Modify)->setText(ModifyingCaption);
    enterEditing(State::Modifying);
}

void RecordToolbar::saveModify()
{
    try {
        // Like the add save, but with no numbering and no companion rows.
        Transaction transaction(records().database());
        if (m_config.beforeWrite)
            m_config.beforeWrite();
        records().update();
        if (m_config.modifySaveSteps)
            m_config.modifySaveSteps();
        transaction.commit();
    } catch (const std::exception& error) {
        report(m_config.messages.modifySave, refusalDetail(error));
        return;
    }
    roleButton(Role::Modify)->setText(idleCaption(Role::Modify));
    leaveEditing(true);
}

void RecordToolbar::cancel()
{
    // Combo texts go back before the rows are cancelled, so the combos show what they held when
    // last pressed.
    for (auto it = m_comboTextsAtPress.cbegin(); it != m_comboTextsAtPress.cend(); ++it)
        it.key()->setText(it.value());
    m_comboTextsAtPress.clear();
    try {
        records().cancelUpdate();
        // A companion whose cancelUpdate throws ends the loop, and the restore below is not
        // reached.
        for (DataSource* companion : std::as_const(m_config.companions))
            companion->recordset().cancelUpdate();
        // The move shows the row again in every bound control, text typed into them included.
        if (!m_remembered.restore())
            records().moveFirst();
    } catch (const std::exception& error) {
        report(m_config.messages.cancel, refusalDetail(error));
        return;
    }
    // Both captions go back, whichever edit was in progress, so state() reads Idle afterwards.
    if (QAction* modify = roleButton(Role::Modify))
        modify->setText(idleCaption(Role::Modify));
    if (QAction* add = roleButton(Role::Add))
        add->setText(idleCaption(Role::Add));
    leaveEditing(false);
}

void RecordToolbar::deleteCurrent()
{
    Recordset& rows = records();
    // A form with no delete question never deletes.
    if (!rows.hasCurrentRow() || !m_config.deleteQuestion || changeRefused(Role::Delete))
        return;
    if (showMessage(m_app.messages, *m_config.deleteQuestion) != MessageService::Yes)
        return;
    try {
        Transaction transaction(rows.database());
        rows.remove();
        if (m_config.deleteSteps)
            m_config.deleteSteps();
        transaction.commit();
    } catch (const std::exception& error) {
        // The form's own refusal text wins over the shared one.
        report(m_config.deleteRefused ? m_config.deleteRefused : m_config.messages.deleteRefused(), refusalDetail(error));
        return;
    }
    // The previous row, or the new first row when the first one went.
    skippingFailure([&] {
        // Example: deleting the first of three rows puts movePrevious onto BOF, and moveFirst
        // shows the old second row; with no rows left nothing moves.
        rows.movePrevious();
        if (rows.bof() && rows.recordCount() > 0)
            rows.moveFirst();
    });
    // Decremented only after the commit, as saveAdd increments only after it.
    --m_counter;
    showCounter();
    emit deleted();
}

void RecordToolbar::refresh()
{
    skippingFailure([&] { m_config.main->refresh(); });
}

void RecordToolbar::openList()
{
    OpenFormCommand{m_app}(m_config.listForm);
}

void RecordToolbar::enterEditing(State state)
{
    // Only the button that will save and cancel stay usable, so the clerk can only save or
    // abandon.
    for (QAction* action : std::as_const(m_buttons))
        action->setEnabled(false);
    roleButton(state == State::Adding ? Role::Add : Role::Modify)->setEnabled(true);
    if (QAction* cancelButton = roleButton(Role::Cancel))
        cancelButton->setEnabled(true);

    for (QLineEdit* box : std::as_const(m_config.entryBoxes))
        box->setReadOnly(false);
    // While adding, these stay read-only.
    for (QLineEdit* box : std::as_const(m_config.modifyOnlyBoxes))
        box->setReadOnly(state != State::Modifying);
    for (DataCombo* combo : std::as_const(m_config.combos))
        combo->setLocked(false);
    for (QCheckBox* box : std::as_const(m_config.checkBoxes))
        box->setEnabled(true);
    for (QWidget* button : std::as_const(m_config.handOverButtons))
        button->setEnabled(false);
    // While modifying, the search box stays typeable; only its movers are switched off.
    if (m_config.searchBox && state == State::Adding)
        m_config.searchBox->setReadOnly(true);

    // Each mover's state is kept so leaveEditing can give back exactly what it was, not switch
    // every mover on.
    m_moversBeforeEditing.clear();
    for (QWidget* mover : std::as_const(m_config.recordMovers)) {
        m_moversBeforeEditing.push_back({mover, mover->isEnabled()});
        mover->setEnabled(false);
    }
    if (!m_config.entryBoxes.isEmpty())
        m_config.entryBoxes.first()->setFocus();
}

void RecordToolbar::leaveEditing(bool saved)
{
    // Cancel keeps the state enterEditing gave it, enabled, unless a save just ended and the form
    // asks for it off.
    QAction* cancelButton = roleButton(Role::Cancel);
    for (QAction* action : std::as_const(m_buttons))
        if (action != cancelButton)
            action->setEnabled(true);
    if (saved && cancelButton && m_config.cancelDisabledAfterSave)
        cancelButton->setEnabled(false);

    lockRecordControls();
    if (m_config.searchBox)
        m_config.searchBox->setReadOnly(false);
    // A QPointer whose mover was destroyed meanwhile reads null and is skipped.
    for (const auto& [mover, wasEnabled] : std::as_const(m_moversBeforeEditing))
        if (mover)
            mover->setEnabled(wasEnabled);
    m_moversBeforeEditing.clear();
}

void RecordToolbar::lockRecordControls()
{
    // keyBoxes are locked here and never unlocked by enterEditing.
    for (const QList<QLineEdit*>* boxes : {&m_config.entryBoxes, &m_config.keyBoxes, &m_config.modifyOnlyBoxes})
        for (QLineEdit* box : *boxes)
            box->setReadOnly(true);
    for (DataCombo* combo : std::as_const(m_config.combos))
        combo->setLocked(true);
    for (QCheckBox* box : std::as_const(m_config.checkBoxes))
        box->setEnabled(false);
    for (QWidget* button : std::as_const(m_config.handOverButtons))
        button->setEnabled(true);
}

void RecordToolbar::showCounter()
{
    // A form without a counter label still counts; only the display is skipped.
    if (m_config.counter)
        m_config.counter->setText(QString::number(m_counter));
}
