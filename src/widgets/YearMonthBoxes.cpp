/*
 * Builds a year box and a month box on a form, each paired with a spinner that writes its value as
 * text into its box. A key filter on each box turns Up and Down into steps of that box's spinner,
 * so the spinners are kept out of keyboard focus. The constructor makes the year pair before the
 * month pair; the year spinner runs from `firstYear` to 9999 and the month spinner from 1 to 12.
 * showMonth moves the spinners and then writes both boxes itself, and firstDay reads only the box
 * text, so typed text wins over the spinners.
 */
#include "widgets/YearMonthBoxes.h"

#include "data/TextRules.h"
#include "widgets/NamedControls.h"
#include "widgets/UpDown.h"

#include <QKeyEvent>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace {

// Up and Down in a box step its spinner; every other key is the box's own.
class SpinnerKeys : public QObject {
public:
    // Parented to the box, the filter is deleted along with it and needs no other owner.
    SpinnerKeys(QLineEdit* box, UpDown* spinner) : QObject(box), m_spinner(spinner) { box->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Any modifier other than the keypad flag (Shift+Up, Ctrl+Down) leaves the key to the box;
        // the arrows of the number pad still step.
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        if (key->key() == Qt::Key_Up)
            m_spinner->stepUp();
        else if (key->key() == Qt::Key_Down)
            m_spinner->stepDown();
        else
            return false;
        // Consuming the key keeps the line edit from also acting on Up or Down.
        return true;
    }

private:
    UpDown* m_spinner;
};

QLineEdit* namedBox(QWidget* form, const QString& name, const QString& caption)
{
    auto* box = named(new QLineEdit(form), name);
    box->setAccessibleName(caption);
    return box;
}

UpDown* spinnerFor(QLineEdit* box, const QString& name, int minimum, int maximum)
{
    // The spinner goes on the box's parent so that it sits on the same form, not inside the line
    // edit.
    auto* spinner = named(new UpDown(box->parentWidget()), name);
    spinner->setRange(minimum, maximum);
    QObject::connect(spinner, &UpDown::changed, box, [box](int value) { box->setText(QString::number(value)); });
    stepWithUpAndDown(box, spinner);
    return spinner;
}

} // namespace

void stepWithUpAndDown(QLineEdit* box, UpDown* spinner)
{
    spinner->setFocusPolicy(Qt::NoFocus);
    spinner->setAccessibleName(box->accessibleName());
    new SpinnerKeys(box, spinner);
}

YearMonthBoxes::YearMonthBoxes(QWidget* form, int firstYear, const QString& yearName, const QString& monthName)
    : year(namedBox(form, yearName, u"year"_s)),
      yearSpinner(spinnerFor(year, u"UpDown1"_s, firstYear, 9999)),
      month(namedBox(form, monthName, u"month"_s)),
      monthSpinner(spinnerFor(month, u"UpDown2"_s, 1, 12))
{
    // Six zero digits plus 12 pixels of frame; both boxes share this width, so the month box is as
    // wide as the year box.
    const int boxWidth = year->fontMetrics().horizontalAdvance(u"000000"_s) + 12;
    year->setMaximumWidth(boxWidth);
    month->setMaximumWidth(boxWidth);
}

void YearMonthBoxes::showMonth(const QDate& day)
{
    yearSpinner->setValue(day.year());
    monthSpinner->setValue(day.month());
    // A spinner already standing on the value does not report it.
    year->setText(QString::number(yearSpinner->value()));
    month->setText(QString::number(monthSpinner->value()));
}

std::optional<QDate> YearMonthBoxes::firstDay() const
{
    const std::optional<int> y = TextRules::wholeNumberIn(year->text(), 1, 9999);
    const std::optional<int> m = TextRules::wholeNumberIn(month->text(), 1, 12);
    if (!y || !m)
        return std::nullopt;
    // Day 1 exists in every month from 1 to 12, so the date built here is valid for any year that
    // passed the check.
    return QDate(*y, *m, 1);
}
