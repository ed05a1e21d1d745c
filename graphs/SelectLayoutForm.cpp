/*
 * Lets the user pick one of three page layouts by clicking its picture, and enter the graph,
 * legend and header heights as percentages. The dialog reads its owning graph window's template
 * once, on first show. A click on any picture or any of its areas goes through SelectLayout, which
 * records SelectedLayout and recolours the three pictures through layouts_. OK checks each height
 * before accepting. ApplySelectLayoutForm then writes the layout and heights into a template,
 * using the same 60, 20 and 20 defaults that OK uses.
 */
#include "graphs/SelectLayoutForm.h"

#include "graphs/DialogParts.h"
#include "graphs/SieveForm.h"
#include "platform/NumberText.h"
#include "records/Template.h"
#include "widgets/Help.h"
#include "widgets/Panel.h"
#include "widgets/UpDown.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace {

// Background of the chosen picture; the other pictures use clBtnFace.
constexpr TColor kChosenLayoutColor = clBlue;

// A picture of one layout: three areas stacked in the page order, the graph
// taller than the other two.
TPanel* layoutPicture(QWidget* parent, TPanel*& graph, TPanel*& legend, TPanel*& header,
                      const char* order) {
    auto* picture = new TPanel(QString(), parent);
    picture->setFixedSize(96, 128);
    graph = new TPanel(QStringLiteral("Graph"), picture);
    legend = new TPanel(QStringLiteral("Legend"), picture);
    header = new TPanel(QStringLiteral("Header"), picture);
    auto* column = new QVBoxLayout(picture);
    column->setContentsMargins(7, 7, 7, 7);
    column->setSpacing(3);
    // Each letter of order adds one area, top to bottom: 'g' the graph with stretch 3, 'l' the
    // legend, and any other letter the header, each with stretch 1. So "hgl" gives header, graph,
    // legend, and the graph takes three fifths of the height left after margins and spacing.
    for (const char* c = order; *c; ++c) {
        TPanel* area = *c == 'g' ? graph : *c == 'l' ? legend : header;
        area->SetColor(clWhite);
        column->addWidget(area, *c == 'g' ? 3 : 1);
    }
    return picture;
}

QLineEdit* heightEdit(QWidget* parent, const QString& hint) {
    auto* edit = new QLineEdit(parent);
    edit->setFixedWidth(48);
    edit->setToolTip(hint);
    return edit;
}

// Bounds of 0 to 100 in steps of 5, for a height in percent.
TUpDown* heightUpDown(QLineEdit* edit, QWidget* parent) {
    auto* upDown = new TUpDown(edit, parent);
    upDown->Min = 0;
    upDown->Max = 100;
    upDown->Increment = 5;
    return upDown;
}

} // namespace

TSelectLayoutForm::TSelectLayoutForm(TSieveForm* owner) : QDialog(owner), window_(owner) {
    setObjectName(QStringLiteral("SelectLayoutForm"));
    setWindowTitle(QStringLiteral("Select Layout"));

    Layout1 = layoutPicture(this, Graph1, Legend1, Header1, "glh");
    Layout2 = layoutPicture(this, Graph2, Legend2, Header2, "hlg");
    Layout3 = layoutPicture(this, Graph3, Legend3, Header3, "hgl");
    // layouts_[n - 1] is picture n, the index that SelectLayout and FormActivate use.
    layouts_ = {Layout1, Layout2, Layout3};

    Label1 = new QLabel(QStringLiteral("Graph Height:"), this);
    Label2 = new QLabel(QStringLiteral("Legend Height:"), this);
    Label3 = new QLabel(QStringLiteral("Header Height:"), this);
    const QString hint = QStringLiteral("Set height of graph as a percentage of total height.");
    Graph = heightEdit(this, hint);
    Legend = heightEdit(this, hint);
    Header = heightEdit(this, hint);
    UpDownR1 = heightUpDown(Graph, this);
    UpDownR2 = heightUpDown(Legend, this);
    UpDownR3 = heightUpDown(Header, this);
    Label1->setBuddy(Graph);
    Label2->setBuddy(Legend);
    Label3->setBuddy(Header);

    OkBtn = new QPushButton(QStringLiteral("OK"), this);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    HelpBtn = new QPushButton(QStringLiteral("&Help"), this);

    auto* pictures = new QHBoxLayout;
    pictures->addStretch();
    for (TPanel* p : layouts_)
        pictures->addWidget(p);
    pictures->addStretch();
    pictures->setSpacing(16);

    auto* heights = new QGridLayout;
    // Row r of the grid holds a label in column 1 and its edit with its up-down in column 2; the
    // empty columns 0 and 3 stretch, which centres them.
    const std::array<std::tuple<QLabel*, QLineEdit*, TUpDown*>, 3> rows{
        {{Label1, Graph, UpDownR1}, {Label2, Legend, UpDownR2}, {Label3, Header, UpDownR3}}};
    for (int r = 0; r < 3; ++r) {
        auto [label, edit, upDown] = rows[r];
        heights->addWidget(label, r, 1);
        auto* spin = new QHBoxLayout;
        spin->setSpacing(0);
        spin->addWidget(edit);
        spin->addWidget(upDown);
        heights->addLayout(spin, r, 2);
    }
    heights->setColumnStretch(0, 1);
    heights->setColumnStretch(3, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pictures);
    layout->addSpacing(8);
    layout->addLayout(heights);
    layout->addSpacing(8);
    layout->addLayout(dialogparts::buttonRow(OkBtn, CancelBtn, HelpBtn));
    // The dialog is fixed at its laid-out size, so the pictures keep their 96 by 128 size.
    setFixedSize(sizeHint());

    // A click on a picture or on any of its three areas chooses that layout.
    Layout1->OnClick = [this] { Layout1Click(); };
    Graph1->OnClick = [this] { Graph1Click(); };
    Legend1->OnClick = [this] { Legend1Click(); };
    Header1->OnClick = [this] { Header1Click(); };
    Layout2->OnClick = [this] { Layout2Click(); };
    Graph2->OnClick = [this] { Graph2Click(); };
    Legend2->OnClick = [this] { Legend2Click(); };
    Header2->OnClick = [this] { Header2Click(); };
    Layout3->OnClick = [this] { Layout3Click(); };
    Graph3->OnClick = [this] { Graph3Click(); };
    Legend3->OnClick = [this] { Legend3Click(); };
    Header3->OnClick = [this] { Header3Click(); };
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtnClick(); });
}

void TSelectLayoutForm::OkBtnClick() {
    // Each height is a share of the page (a text that is no number keeps the
    // default ApplySelectLayoutForm gives it).
    const std::pair<QLineEdit*, int> heights[] = {{Graph, 60}, {Legend, 20}, {Header, 20}};
    // The defaults 60, 20 and 20 match those in ApplySelectLayoutForm. The first refused height
    // stops OK and leaves the dialog open.
    for (const auto& [edit, none] : heights)
        if (dialogparts::refuseShare(edit, none)) return;
    accept();
}

void TSelectLayoutForm::showEvent(QShowEvent* event) {
    // The base show runs first. The template is read only on the first show, so later shows keep
    // whatever is in the controls.
    QDialog::showEvent(event);
    if (!activated_) FormActivate();
}

void TSelectLayoutForm::FormActivate() {
    activated_ = true;
    // With no owning window the choice stays 0, no picture is coloured and the edits stay empty.
    if (!window_) return;
    const TTemplate& t = window_->Page.GraphTemplate;
    SelectedLayout = t.LayoutSelection;
    // A LayoutSelection outside 1 to 3 colours no picture, yet SelectedLayout keeps that value
    // until a picture is clicked.
    for (int n = 1; n <= 3; ++n)
        layouts_[n - 1]->SetColor(n == t.LayoutSelection ? kChosenLayoutColor : clBtnFace);
    Graph->setText(QString::number(t.GraphHeight));
    Legend->setText(QString::number(t.LegendHeight));
    Header->setText(QString::number(t.HeaderHeight));
}

void TSelectLayoutForm::SelectLayout(int n) {
    SelectedLayout = n;
    for (int i = 1; i <= 3; ++i)
        layouts_[i - 1]->SetColor(i == n ? kChosenLayoutColor : clBtnFace);
}

void TSelectLayoutForm::Layout1Click() {
    SelectLayout(1);
}
void TSelectLayoutForm::Graph1Click() {
    SelectLayout(1);
}
void TSelectLayoutForm::Legend1Click() {
    SelectLayout(1);
}
void TSelectLayoutForm::Header1Click() {
    SelectLayout(1);
}
void TSelectLayoutForm::Layout2Click() {
    SelectLayout(2);
}
void TSelectLayoutForm::Graph2Click() {
    SelectLayout(2);
}
void TSelectLayoutForm::Legend2Click() {
    SelectLayout(2);
}
void TSelectLayoutForm::Header2Click() {
    SelectLayout(2);
}
void TSelectLayoutForm::Layout3Click() {
    SelectLayout(3);
}
void TSelectLayoutForm::Graph3Click() {
    SelectLayout(3);
}
void TSelectLayoutForm::Legend3Click() {
    SelectLayout(3);
}
void TSelectLayoutForm::Header3Click() {
    SelectLayout(3);
}

void TSelectLayoutForm::HelpBtnClick() {
    ShowHelpContext(265);
}

void ApplySelectLayoutForm(const TSelectLayoutForm* form, TTemplate& graphTemplate) {
    // SelectedLayout is written as it stands, including 0 when no picture was chosen and no
    // template was read.
    graphTemplate.LayoutSelection = form->SelectedLayout;
    graphTemplate.GraphHeight = numtext::toIntDef(form->Graph->text(), 60);
    graphTemplate.LegendHeight = numtext::toIntDef(form->Legend->text(), 20);
    graphTemplate.HeaderHeight = numtext::toIntDef(form->Header->text(), 20);
}
