#pragma once

#include "records/Template.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class TFontButton;
class TUpDown;

// "Legend Options": the legend part of a template (up to 15 columns, each a
// type keyword, a width share and a title; the legend width; font; line pen;
// shade colour). Works on a copy: the caller puts the window's whole template
// into WorkTemplate, shows the dialog and after OK takes WorkTemplate back.
// The column edits live in the grid and the font in the font button until
// OK; the Line and Shading buttons write WorkTemplate at once.
class TLegendOptionsForm : public QDialog {
    Q_OBJECT
public:
    explicit TLegendOptionsForm(QWidget* owner = nullptr);

    TTemplate WorkTemplate;
    // The grid row (0 for the first legend column) the three editors show.
    int EditRow = -1;

    // Rows for legend columns 0 to 14; columns "Column Type", "Width", "Title".
    QTableWidget* StringGrid1 = nullptr;
    QComboBox* ColumnTypeCombo = nullptr; // over the type cell; accepts typing
    QLineEdit* Percentage = nullptr;      // over the width cell
    TUpDown* UpDown1 = nullptr;           // 0 to 100, step 5
    QLineEdit* Title = nullptr;           // over the title cell
    QRadioButton* GraphWidth = nullptr;
    QRadioButton* PageWidth = nullptr;
    TFontButton* FontBtn = nullptr; // holds the working legend font
    QPushButton* LineBtn = nullptr;
    QPushButton* ShadingBtn = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

    static constexpr int kRows = 15;
    static constexpr int kTypeColumn = 0;
    static constexpr int kWidthColumn = 1;
    static constexpr int kTitleColumn = 2;
    QString Cell(int column, int row) const;
    void SetCell(int column, int row, const QString& text);

    // Fills the controls from WorkTemplate; runs once, when first shown.
    void FormActivate();
    void StringGrid1SelectCell(int row);
    void ColumnTypeComboChange();
    void ColumnTypeComboExit() {}
    void PercentageExit();
    void UpDown1Click();
    void TitleExit();
    void FontBtnClick();
    void LineBtnClick();
    void ShadingBtnClick();
    void HelpBtnClick();
    // Writes the grid, the width and the font into WorkTemplate and closes
    // with OK; a refused width still in its edit keeps the dialog open.
    void OkBtnClick();

    // The column types of each classification system: the common entries,
    // the system's fractions, the statistics.
    void FillLegendColumnTypesUnified();
    void FillLegendColumnTypesUsda();
    void FillLegendColumnTypesInternational();
    void FillLegendColumnTypesAashto();
    void FillLegendColumnTypesModifiedWentworth();
    void FillLegendColumnTypesAustralian();
    void FillLegendColumnTypesDetailedWentworth();
    void FillLegendColumnTypesBs5930();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Tab (forward) or Shift+Tab from one of the three editors: the next
    // cell's editor, row by row, or out of the grid from its ends.
    void StepEditor(QWidget* from, bool forward);
    // The editor of a column of EditRow, entered with its text selected.
    void EnterEditor(int column);
    // Tab past the grid's last cell (Shift+Tab before its first): the next
    // (previous) control of the dialog.
    void LeaveGrid(bool forward);
    void FillColumnTypes(const QStringList& fractions, bool lossAfterCc = false);
    // Lays the three editors over the cells of EditRow.
    void PlaceEditors();

    bool activated_ = false;
};
