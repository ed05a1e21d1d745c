#pragma once

#include "platform/LogFont.h"
#include "records/Template.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <array>

class TDatabase;
struct TWorkspace;

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;
class QTableWidget;
class TFontButton;
class TRadioGroup;

// One specification of table Specs, as the graph options list it.
struct TSpec {
    QString SpecID;   // trimmed
    QString SpecName; // trimmed
};

// "Graph Options": the graph part of a window's template (classification
// system, axes, sieve-size scale, the five curve styles, the specification
// envelope). Works on a copy: the caller sets WorkTemplate and Envelope (the
// window's), shows the dialog and after OK takes both back. OK refills
// Envelope from the chosen specification when ShowSpec is set. The
// specifications come from the program database (the main window's
// VelastraDB).
class TGraphPropForm : public QDialog {
    Q_OBJECT
public:
    // The specifications offered are those of the workspace's program database.
    TGraphPropForm(QWidget* owner, TWorkspace* workspace);

    TTemplate WorkTemplate;
    QList<TSpec> SpecList;
    TEnvelope Envelope;

    QTabWidget* PageControl1 = nullptr;
    // "Classification"
    QGroupBox* System = nullptr;
    QRadioButton* Unified = nullptr;
    QRadioButton* International = nullptr;
    QRadioButton* AASHTOBtn = nullptr;
    QRadioButton* USDABtn = nullptr;
    QRadioButton* Wentworth = nullptr;
    QRadioButton* Australian = nullptr;
    QRadioButton* DetailedWentworth = nullptr;
    QRadioButton* BritishStandardBtn = nullptr;
    QRadioButton* NoClass = nullptr;
    TFontButton* EditClassFont = nullptr;
    QGroupBox* LegendLines = nullptr;
    QPushButton* EditClassPen = nullptr;
    QPushButton* EditClassGraphPen = nullptr;
    TRadioGroup* SpecPosition = nullptr;       // "Above Graph", "Below Graph"
    TRadioGroup* TitleJustification = nullptr; // "Left", "Center", "Right"
    // "Axes"
    QGroupBox* SieveSizes = nullptr;
    QCheckBox* ShowSizes = nullptr;
    TFontButton* EditSieveFont = nullptr;
    QCheckBox* UseUSstandard = nullptr;
    QLabel* SieveSizeTitleLabel = nullptr;
    QLineEdit* SieveSizeTitle = nullptr;
    QLineEdit* GrainSize = nullptr;
    QLineEdit* MinX = nullptr;
    QLineEdit* MaxX = nullptr;
    TFontButton* EditGrainAxisFont = nullptr;
    QPushButton* EditGrainAxisPen = nullptr;
    QGroupBox* YAxis = nullptr;
    QLineEdit* PercentFiner = nullptr;
    QLineEdit* PercentCoarser = nullptr;
    QLineEdit* MinY = nullptr;
    QLineEdit* MaxY = nullptr;
    TFontButton* EditPercentAxisFont = nullptr;
    QPushButton* EditPercentAxisPen = nullptr;
    // "Data Series"
    QComboBox* SeriesNumber = nullptr; // "Series 1" to "Series 5"
    QSlider* CurveDegree = nullptr;    // 1 to 5
    QPushButton* PointBtn = nullptr;
    QPushButton* LineBtn = nullptr;
    QCheckBox* LabelPoints = nullptr;
    QPushButton* LabelFrameBtn = nullptr;
    QPushButton* LabelBgrdBtn = nullptr;
    TFontButton* LabelFontBtn = nullptr;
    // "Specifications"
    QCheckBox* ShowSpec = nullptr;
    QComboBox* Spec1 = nullptr;     // the specification names, sorted; accepts typing
    QTableWidget* DBGrid = nullptr; // "Sieve Label", "Lower Limit", "Upper Limit"
    QPushButton* SpecShadeBtn = nullptr;
    QPushButton* SpecPointBtn = nullptr;
    QPushButton* SpecLineBtn = nullptr;

    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

    // The series the Data Series page edits: 0 to 4, or -1 when the selector
    // names none.
    int SeriesIndex() const;

    // Fills the controls from WorkTemplate and the specifications; runs once,
    // when the dialog is first shown.
    void FormActivate();
    // Writes the controls back, refills the envelope, closes with OK. An axis
    // range no graph can show (a size axis from 0 or below, a minimum not below
    // its maximum) keeps the dialog open at it with a message.
    void OkBtnClick();
    // Closes the dialog with Cancel (the Esc key too).
    void CancelBtnClick();
    void HelpBtnClick();
    void SeriesNumberChange();
    void CurveDegreeChange();
    void ShowSizesClick();
    void UseUSstandardClick();
    void Spec1Change();
    void TitleJustificationClick() {}
    void EditClassFontClick();
    void EditSieveFontClick();
    void EditGrainAxisFontClick();
    void EditPercentAxisFontClick();
    void LabelFontBtnClick();
    void EditClassPenClick();
    void EditClassGraphPenClick();
    void EditGrainAxisPenClick();
    void EditPercentAxisPenClick();
    void PointLineBtnClick();
    void LabelFrameBtnClick();
    void SpecLineBtnClick();
    void PointBtnClick();
    void SpecPointBtnClick();
    void SpecShadeBtnClick();
    void LabelBgrdBtnClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool RefuseAxisRange();
    // Why the axis limits cannot stand, and the field to put right (none
    // when they can); only the axis of `only` when one is given.
    QString AxisRangeRefusal(QLineEdit*& at, const QLineEdit* only = nullptr) const;
    // An axis limit left: refused as OK refuses it, the field gets back its
    // last text and keeps the focus.
    void AxisLimitExit(QLineEdit* edit);
    QHash<const QLineEdit*, QString> acceptedAxisTexts_;

    TWorkspace* workspace_ = nullptr;
    // The program database the specifications are read from (none without a
    // workspace).
    TDatabase* ProgramDatabase() const;
    // Fills the grid with the rows of the specification.
    void OpenSpecData(const QString& specId);
    // The font buttons with the template fonts they stand for.
    std::array<std::pair<TFontButton*, TTemplateFont TTemplate::*>, 5> FontButtons() const;

    std::array<TTemplateFont, 5> shownFonts_;
    bool activated_ = false;
};

// The SpecID of the first listed specification whose name equals `name`
// exactly (case counts); empty when none does.
QString SpecIdForName(const TGraphPropForm* form, const QString& name);

// The logical-font part of a template font block for a font chosen in the
// dialog: the pixel-height rule (12 points at 96 dpi give -16), weight 700 or
// 400, italic, underline and strike-out, character set 1, the face name.
TLogFont FontToLogFont(const QFont& font);

// The dialog's own reading of a number: the number at the start of the text
// (leading blanks, sign, digits with a point or the regional separator,
// exponent); 0 when the text does not start with one or it is out of the
// range of a single-precision value. "12abc" gives 12.
double LeadingNumber(const QString& text);
