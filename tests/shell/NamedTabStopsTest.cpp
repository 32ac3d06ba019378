#include "FormTest.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

struct Window {
    const char* form;
    const char* firstStop;
};

void PrintTo(const Window& window, std::ostream* out)
{
    *out << window.form;
}

class NamedTabStopsTest : public FormTest, public ::testing::WithParamInterface<Window> {};

// Every control Tab reaches has a name a screen reader says, and no spinner beside a box is a stop of
// its own: the box steps with Up and Down.
TEST_P(NamedTabStopsTest, EveryStopHasANameAndNoSpinnerIsOne)
{
    QWidget* form = openActive(QString::fromUtf8(GetParam().form));
    QStringList unnamed, spinners;
    for (const TabStop& stop : tabStops(child(form, QString::fromUtf8(GetParam().firstStop)))) {
        if (stop.spokenName.isEmpty())
            unnamed << stop.objectName;
        if (stop.objectName.startsWith(u"UpDown"_s))
            spinners << stop.objectName;
    }
    EXPECT_EQ(unnamed.join(u' ').toStdString(), "");
    EXPECT_EQ(spinners.join(u' ').toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(ChangedWindows, NamedTabStopsTest,
                         ::testing::Values(Window{"進出貨分析", "DataCombo1"}, Window{"訂單", "text1(0)"},
                                           Window{"流水帳明細表", "text1(0)"}, Window{"載入發票明細", "Option1"},
                                           Window{"載入客戶訂的日期", "text1"}, Window{"主選單", "SSTab1"},
                                           Window{"流水帳圖表", "text1"}, Window{"客戶數量圖表", "text1"},
                                           Window{"業務圖表", "text1"}));

} // namespace
