#pragma once

#include "records/Template.h"

#include <QDialog>
#include <array>
#include <cstdint>

struct TWorkspace;

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class TFontButton;
class TPanel;
class TUpDown;

// "Header Options": the header part of a template (layout of the nine boxes,
// row heights and column widths in percent, width, font, line pen and the
// contents of the boxes). Works on a copy: the caller puts the window's whole
// template into WorkTemplate, shows the dialog, and after OK takes
// WorkTemplate back. OkBtnClick writes the controls into WorkTemplate.
class THeaderOptionsForm : public QDialog {
    Q_OBJECT
public:
    // Bitmaps are looked for first in the workspace's default folder.
    THeaderOptionsForm(QWidget* owner, TWorkspace* workspace);

    TTemplate WorkTemplate;
    // The header layout chosen in the dialog (1 to 4).
    int32_t LayoutChoice = 0;
    // The grid row (0 for "Box 1") that HeaderTypeCombo shows and writes.
    int EditRow = -1;

    QTabWidget* PageControl = nullptr; // "Layout", "Data"; opens on "Data"
    // Pictures of the four header layouts; each holds its boxes, Box(n, k).
    TPanel* Header1 = nullptr;
    TPanel* Header2 = nullptr;
    TPanel* Header3 = nullptr;
    TPanel* Header4 = nullptr;
    QLineEdit* Row1 = nullptr;
    QLineEdit* Row2 = nullptr;
    QLineEdit* Row3 = nullptr;
    TUpDown* UpDownR1 = nullptr;
    TUpDown* UpDownR2 = nullptr;
    TUpDown* UpDownR3 = nullptr;
    QLineEdit* Column1 = nullptr;
    QLineEdit* Column2 = nullptr;
    QLineEdit* Column3 = nullptr;
    TUpDown* UpDownC1 = nullptr;
    TUpDown* UpDownC2 = nullptr;
    TUpDown* UpDownC3 = nullptr;
    QRadioButton* GraphWidth = nullptr;
    QRadioButton* PageWidth = nullptr;
    TFontButton* FontBtn = nullptr; // holds the working header font
    QPushButton* LineBtn = nullptr;
    QTableWidget* StringGrid1 = nullptr; // rows "Box 1" to "Box 9", column "Header Type"
    QComboBox* HeaderTypeCombo = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

    // Box k (from 1) of the picture of layout n (1 to 4): Box11 .. Box47.
    TPanel* Box(int layout, int box) const;
    // The content cell of grid row `row` (0 for "Box 1").
    QString Cell(int row) const;
    void SetCell(int row, const QString& text);

    // Fills the controls from WorkTemplate; runs once, when first shown.
    void FormActivate();
    // Writes the controls into WorkTemplate and closes with OK.
    void OkBtnClick();
    void FontBtnClick();
    void LineBtnClick();
    void HelpBtnClick();
    void StringGrid1SelectCell(int row);
    void HeaderTypeComboChange();
    void HeaderTypeComboExit();
    // A click on a layout picture or on any of its boxes chooses that layout.
    void Header1Click();
    void Header2Click();
    void Header3Click();
    void Header4Click();
    void Box11Click(), Box12Click(), Box13Click(), Box14Click(), Box15Click(), Box16Click(),
        Box17Click();
    void Box21Click(), Box22Click(), Box23Click(), Box24Click(), Box25Click(), Box26Click(),
        Box27Click(), Box28Click(), Box29Click();
    void Box31Click(), Box32Click(), Box33Click(), Box34Click(), Box35Click(), Box36Click(),
        Box37Click();
    void Box41Click(), Box42Click(), Box43Click(), Box44Click(), Box45Click(), Box46Click(),
        Box47Click();

protected:
    void showEvent(QShowEvent* event) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TWorkspace* workspace_ = nullptr;
    void ChooseLayout(int n);
    // What the type box held before a type was chosen from its list: a
    // cancelled prompt gives it back.
    QString boxText_;
    // A prompt cancelled: the box shows what it held before the choice.
    void KeepBoxText();

    std::array<TPanel*, 4> headers_{};
    std::array<std::array<TPanel*, 9>, 4> boxes_{};
    bool activated_ = false;
};
