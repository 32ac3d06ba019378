#pragma once

#include "data/DataSource.h"

#include <QWidget>
#include <optional>

struct AppContext;
class CellChart;
class DataCombo;
class QComboBox;
class QLineEdit;
class UpDown;

// 進出貨分析: for one product and one month, the bottles received and shipped, one movement of the
// daily goods entry per row of the chart, in date order.
class GoodsChartForm : public QWidget {
    Q_OBJECT
public:
    explicit GoodsChartForm(AppContext& app, QWidget* parent = nullptr);

private:
    // The product, year and month the boxes show, as a redraw reads them.
    struct Selection {
        QString product;
        QString year;
        QString month;
        bool operator==(const Selection&) const = default;
    };

    Selection shownSelection() const;
    void keepDayLabelsWhole();
    void showYear(int year);
    void redraw();
    QList<QVariantList> movementsOfMonth(const QString& product);

    AppContext& m_app;
    DataSource m_products;
    DataCombo* m_product;
    QLineEdit* m_yearText;
    UpDown* m_year;
    QComboBox* m_month;
    CellChart* m_chart;
    std::optional<Selection> m_drawn; // what the chart last drew; none before the first product
};
