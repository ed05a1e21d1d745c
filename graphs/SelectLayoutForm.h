#pragma once

#include <QDialog>
#include <array>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;
class TPanel;
class TSieveForm;
class TUpDown;
struct TTemplate;

// "Select Layout": the page layout of a graph window (graph, legend and header
// stacked in one of three orders) and the three heights in percent. Created
// with the window as owner, it reads the window's template when it is first
// shown; the caller writes the choice back after OK (ApplySelectLayoutForm).
class TSelectLayoutForm : public QDialog {
    Q_OBJECT
public:
    explicit TSelectLayoutForm(TSieveForm* owner);

    // Pictures of layouts 1 to 3, each with its three captioned areas.
    TPanel* Layout1 = nullptr;
    TPanel* Graph1 = nullptr;
    TPanel* Legend1 = nullptr;
    TPanel* Header1 = nullptr;
    TPanel* Layout2 = nullptr;
    TPanel* Graph2 = nullptr;
    TPanel* Legend2 = nullptr;
    TPanel* Header2 = nullptr;
    TPanel* Layout3 = nullptr;
    TPanel* Graph3 = nullptr;
    TPanel* Legend3 = nullptr;
    TPanel* Header3 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Graph = nullptr;
    QLineEdit* Legend = nullptr;
    QLineEdit* Header = nullptr;
    TUpDown* UpDownR1 = nullptr;
    TUpDown* UpDownR2 = nullptr;
    TUpDown* UpDownR3 = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

    // The layout chosen in the dialog (1 to 3).
    int32_t SelectedLayout = 0;

    // Reads the owner's layout and heights; runs once, when first shown.
    void FormActivate();
    // Closes with OK unless a height is outside 0 to 100 percent.
    void OkBtnClick();
    void Layout1Click();
    void Graph1Click();
    void Legend1Click();
    void Header1Click();
    void Layout2Click();
    void Graph2Click();
    void Legend2Click();
    void Header2Click();
    void Layout3Click();
    void Graph3Click();
    void Legend3Click();
    void Header3Click();
    void HelpBtnClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Marks layout n as chosen: its picture blue, the others button face.
    void SelectLayout(int n);

    TSieveForm* window_;
    std::array<TPanel*, 3> layouts_{};
    bool activated_ = false;
};

// Writes the dialog's choice into a template after OK: LayoutSelection from
// SelectedLayout, and the heights from the edits as whole numbers, 60, 20 and
// 20 for a text that is none.
void ApplySelectLayoutForm(const TSelectLayoutForm* form, TTemplate& graphTemplate);
