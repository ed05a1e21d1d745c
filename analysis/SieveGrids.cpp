/*
 * Grid arithmetic shared by the sieve and washed grids: a cell as a number, the plot mark, weight
 * text with two decimals, and the running cumulative weight. CumulativeWeights walks the plotted
 * rows top to bottom and records each cumulative text it writes in `written`. CumulativeComputed
 * later compares a cell against that record to tell a computed cell from a typed one.
 */
#include "analysis/SieveGrids.h"

#include "analysis/SheetState.h"
#include "platform/CellTable.h"
#include "platform/NumberText.h"

QString TwoDecimals(double value) {
    return numtext::formatFloat(QStringLiteral("0.00"), value);
}

double CellValue(const TCellTable& grid, int col, int row) {
    return numtext::toFloatOrZero(grid.Cell(col, row));
}

bool GridRowPlotted(const TCellTable& grid, int row) {
    return grid.Cell(ColPlot, row).contains(QLatin1Char('X'));
}

bool CumulativeComputed(const TCellTable& grid, const QStringList& written, int row) {
    return row < written.size() && !written[row].isEmpty() &&
           grid.Cell(ColCumulative, row) == written[row];
}

double CumulativeWeights(TCellTable& grid, bool& cumulativeMode, QStringList& written,
                         bool washed) {
    const auto write = [&](int row, const QString& text) {
        grid.SetCell(ColCumulative, row, text);
        while (written.size() <= row)
            written.append(QString());
        written[row] = text;
    };
    double c = 0;
    for (int row = 0; row < grid.RowCount(); ++row) {
        if (!GridRowPlotted(grid, row)) continue;
        const double w = CellValue(grid, ColRetained, row);
        const bool computed = CumulativeComputed(grid, written, row);
        // Retained weights of 10 and 5 on two plotted rows write 10.00 and 15.00. A later plotted
        // row without a weight also gets 15.00, and 15 is returned. Unplotted rows are neither
        // counted nor written.
        if (w > 0) {
            cumulativeMode = false;
            c += w;
            write(row, washed ? numtext::formatGeneral(c) : TwoDecimals(c));
        } else if (cumulativeMode && !computed && CellValue(grid, ColCumulative, row) > 0) {
            c = CellValue(grid, ColCumulative, row);
        } else if (!cumulativeMode || computed) {
            write(row, TwoDecimals(c));
        }
    }
    return c;
}
