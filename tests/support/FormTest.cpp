/*
 * Sets up each form test with a database, the scripted message service and an application context
 * that has every form registered, and takes them down again in reverse order. Its helpers open
 * forms through the same command a launcher uses, make their windows active, click toolbar
 * buttons, type over boxes and walk the Tab order. A form that does not open throws
 * MissingControl, so the test ends instead of carrying on with a null pointer.
 */
#include "FormTest.h"

#include "app/FormCatalog.h"
#include "records/RecordToolbar.h"
#include "shell/DeleteWindows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

void FormTest::SetUp()
{
    // A server test is skipped before anything is opened; SQLite tests always go on.
    if (backend == Backend::PostgreSQL && !postgresAvailable())
        GTEST_SKIP() << "HALCYON_TEST_PG is not set: no PostgreSQL server for this run";
    db = openTestDatabase(backend);
    // The context is built on the database, and the forms are registered on the context, so this
    // order is needed.
    app = std::make_unique<AppContext>(*db, messages, clock);
    registerForms(*app);
}

void FormTest::TearDown()
{
    deleteAllWindows();
    // Deferred deletions are delivered here, before the context and database are released, so no
    // form outlives them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    app.reset();
    db.reset();
}

QWidget* FormTest::open(const QString& formName)
{
    QWidget* form = OpenFormCommand(*app)(formName);
    if (!form)
        throw MissingControl(formName);
    return form;
}

QWidget* FormTest::openActive(const QString& formName)
{
    QWidget* form = open(formName);
    activate(form->window());
    return form;
}

void FormTest::activate(QWidget* window)
{
    window->show();
    window->activateWindow();
    // ASSERT_TRUE fails the test but returns only from activate.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

void FormTest::clickTool(RecordToolbar* toolbar, int index)
{
    QTest::mouseClick(toolbar->widgetForAction(toolbar->button(index)), Qt::LeftButton);
}

QList<FormTest::TabStop> FormTest::tabStops(QWidget* first)
{
    const auto stopOf = [](QWidget* widget) {
        // Climbs while the owner is a combo box, or has this widget as its focus proxy, so that a
        // combo box's line edit counts as the combo box.
        for (QWidget* owner = widget->parentWidget();
             owner && (owner->focusProxy() == widget || qobject_cast<QComboBox*>(owner)); owner = widget->parentWidget())
            widget = owner;
        QString spoken = widget->accessibleName();
        if (auto* button = qobject_cast<QAbstractButton*>(widget); button && spoken.isEmpty())
            spoken = button->text();
        return TabStop{widget->objectName(), spoken};
    };
    first->setFocus(Qt::TabFocusReason);
    QList<TabStop> stops{stopOf(first)};
    // At most 100 Tab presses, so a focus chain that never returns to `first` still ends.
    for (int step = 0; step < 100; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        // Stops when nothing has focus, when focus is back at `first`, or when it is on a child of
        // `first`.
        if (!now || now == first || now->parentWidget() == first)
            break;
        stops << stopOf(now);
    }
    return stops;
}

void FormTest::typeOver(QLineEdit* box, const QString& text)
{
    box->selectAll();
    QTest::keyClicks(box, text);
}
