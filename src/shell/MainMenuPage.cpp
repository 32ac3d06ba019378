/*
 * Builds the main menu as a tab widget with four pages of launcher buttons. Each button opens a
 * named form through launchForm and is enabled only when the application's form table holds that
 * form. The constructor builds the tabs in a fixed order, which fixes the index of the opening
 * page, then adds the page-turning keys and wraps the tabs in a layout with margins. Each tab lays
 * its buttons out in one of three ways: a grid of columns, a single column or a single row.
 */
#include "shell/MainMenuPage.h"

#include "core/AppContext.h"
#include "shell/FormLauncher.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// These are minimum button sizes: the larger one for the operations, personnel and diagram
// buttons, and the wider, lower one for the report list.
const QSize graphicalButton(200, 64);
const QSize textButton(240, 36);
} // namespace

MainMenuPage::MainMenuPage(AppContext& app, QWidget* parent)
    : QWidget(parent), m_app(app), m_tabs(new QTabWidget(this))
{
    WorkDateAtLoad(m_app);
    setWindowTitle(u"MAIN"_s);

    m_tabs->setObjectName(u"SSTab1"_s);
    m_tabs->setAccessibleName(windowTitle());
    buildOperationsTab();
    buildPersonnelTab();
    buildReportTab();
    buildDiagramTab();
    // Index 1 is personnel only because it is the second tab built above, so reordering the build
    // calls changes the opening page.
    m_tabs->setCurrentIndex(1); // "personnel"
    addPageKeys();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(m_tabs);
}

// Ctrl+PageDown and Ctrl+PageUp turn to the next and the previous page from wherever the focus is on
// MAIN, round from the last page to the first.
void MainMenuPage::addPageKeys()
{
    const auto turn = [this](int by) {
        // Adding count before taking the remainder keeps the result non-negative. With 4 pages,
        // going back from page 0 gives (0 - 1 + 4) % 4 = 3, the last page.
        m_tabs->setCurrentIndex((m_tabs->currentIndex() + by + m_tabs->count()) % m_tabs->count());
    };
    auto* next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown), this, [turn] { turn(1); });
    auto* previous = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp), this, [turn] { turn(-1); });
    for (QShortcut* key : {next, previous})
        key->setContext(Qt::WidgetWithChildrenShortcut);
}

QWidget* MainMenuPage::addTab(const QString& title)
{
    auto* tab = new QWidget(m_tabs);
    m_tabs->addTab(tab, title);
    return tab;
}

QPushButton* MainMenuPage::makeLauncher(QWidget* tab, const Launcher& launcher)
{
    auto* button = new QPushButton(launcher.caption, tab);
    button->setObjectName(launcher.control);
    // A launcher whose form is missing from the application's form table is disabled rather than
    // hidden, so the layout stays the same.
    button->setEnabled(m_app.forms.contains(launcher.form));
    // The form name is copied into the handler, and the connection ends with this page, its
    // context object.
    connect(button, &QPushButton::clicked, this, [this, form = launcher.form] { launchForm(m_app, form); });
    return button;
}

void MainMenuPage::buildOperationsTab()
{
    QWidget* tab = addTab(u"operations"_s);
    // The outer list holds the grid's columns, and each inner list holds that column's buttons
    // from top to bottom.
    const QList<QList<Launcher>> columns{
        {{u"流水帳明細"_s, u"account"_s, u"流水帳明細表"_s},
         {u"訂法設定"_s, u"stable"_s, u"設定訂法"_s},
         {u"送法設定"_s, u"steamer send"_s, u"設定送法"_s}},
        {{u"進貨"_s, u"turnover"_s, u"進貨表單"_s},
         {u"產品資料建立"_s, u"products data build"_s, u"產品基本資料"_s}},
        {{u"Command4"_s, u"order"_s, u"訂單"_s},
         {u"客戶資料建立"_s, u"customer data build"_s, u"客戶基本資料"_s}},
    };
    auto* grid = new QGridLayout(tab);
    grid->setSpacing(16);
    for (int column = 0; column < columns.size(); ++column) {
        for (int row = 0; row < columns[column].size(); ++row) {
            QPushButton* button = makeLauncher(tab, columns[column][row]);
            button->setMinimumSize(graphicalButton);
            grid->addWidget(button, row, column, Qt::AlignTop);
        }
    }
    // Row 3 lies below the tallest column of three buttons and takes the spare height, which keeps
    // the buttons at the top.
    grid->setRowStretch(3, 1);
}

void MainMenuPage::addLauncherColumn(QWidget* tab, const QList<Launcher>& launchers, QSize buttonSize, int spacing)
{
    // Constructing the layout on tab makes it that tab's layout, so each tab can hold at most one
    // such column.
    auto* column = new QVBoxLayout(tab);
    column->setSpacing(spacing);
    for (const Launcher& launcher : launchers) {
        QPushButton* button = makeLauncher(tab, launcher);
        button->setMinimumSize(buttonSize);
        column->addWidget(button, 0, Qt::AlignHCenter);
    }
    // The trailing stretch takes the spare height, so the buttons stay packed at the top.
    column->addStretch();
}

void MainMenuPage::buildPersonnelTab()
{
    QWidget* tab = addTab(u"personnel"_s);
    const QList<Launcher> launchers{
        {u"員工基本資料"_s, u"employees"_s, u"員工基本資料表"_s},
        {u"差假"_s, u"vacation"_s, u"差假表單"_s},
        {u"薪資基本資料"_s, u" salary"_s, u"薪資資料"_s},
        {u"Command12"_s, u"salary data"_s, u"薪資明細表單"_s},
        {u"薪資結算"_s, u"salary balance"_s, u"薪資結算表單"_s},
    };
    addLauncherColumn(tab, launchers, graphicalButton, 12);
}

void MainMenuPage::buildReportTab()
{
    QWidget* tab = addTab(u"report"_s);
    const QList<Launcher> launchers{
        {u"員工薪資單"_s, u"money print"_s, u"載入員工薪資"_s},
        {u"日計報表"_s, u"daily_form"_s, u"載入日計報表"_s},
        {u"送貨地址"_s, u"send address print"_s, u"載入送貨地址"_s},
        {u"應收帳款扣薪明細表"_s, u"collect buckle print"_s, u"載入應收帳款扣薪明細表"_s},
        {u"客戶訂的日期"_s, u"customer book date print"_s, u"載入客戶訂的日期"_s},
        {u"發票明細"_s, u"invoice print"_s, u"載入發票明細"_s},
    };
    addLauncherColumn(tab, launchers, textButton, 8);
}

void MainMenuPage::buildDiagramTab()
{
    QWidget* tab = addTab(u"diagram"_s);
    const QList<Launcher> launchers{
        {u"流水帳"_s, u"account"_s, u"流水帳圖表"_s},
        {u"客戶數量"_s, u"customer"_s, u"客戶數量圖表"_s},
        {u"業務"_s, u"business"_s, u"業務圖表"_s},
    };
    auto* row = new QHBoxLayout(tab);
    row->setSpacing(16);
    for (const Launcher& launcher : launchers) {
        QPushButton* button = makeLauncher(tab, launcher);
        button->setMinimumSize(graphicalButton);
        row->addWidget(button, 0, Qt::AlignTop);
    }
    // The stretch after the last button keeps the buttons packed at the left.
    row->addStretch();
}
