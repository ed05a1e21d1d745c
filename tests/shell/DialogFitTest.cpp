// Every dialog laid out for the font it is shown in: no control lies outside
// the control that holds it, and none is narrower or lower than its text
// (a combo box than its longest item, a column than its title).
// Run at the screen's 96 dpi and again with fonts at 144 dpi (the test
// program's second run, DialogFit at 144 dpi, in CMakeLists.txt).
#include "forms/DataEntryForm.h"
#include "forms/DeleteProjectForm.h"
#include "forms/HydrometerTimesForm.h"
#include "forms/ImportProjectForm.h"
#include "forms/NewProjectForm.h"
#include "forms/NewSieveForm.h"
#include "forms/OpenProjectForm.h"
#include "forms/PlotSieveForm.h"
#include "forms/SampleForm.h"
#include "forms/SelectDirForm.h"
#include "forms/SelectSieveForm.h"
#include "forms/SieveDataSheet.h"
#include "forms/SieveSizesForm.h"
#include "forms/SpecForm.h"
#include "forms/UserHydrometerForm.h"
#include "graphs/GraphPropForm.h"
#include "graphs/HeaderOptionsForm.h"
#include "graphs/LegendOptionsForm.h"
#include "graphs/PageSetupForm.h"
#include "graphs/PenStyleForm.h"
#include "graphs/PercentageForm.h"
#include "graphs/PointStyleForm.h"
#include "graphs/SelectLayoutForm.h"
#include "graphs/SelectTemplateForm.h"
#include "graphs/ShadeStyleForm.h"
#include "graphs/TemplateNameForm.h"
#include "shell/AboutBox.h"
#include "shell/PreferencesForm.h"
#include "shell/StartUpForm.h"
#include "tests/shell/ShellFixture.h"
#include "widgets/FontColorDialog.h"
#include "widgets/InputBox.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionHeader>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>

using namespace testing_support;

namespace {

// Builds the label used in misfit messages: the class name, then the object name or, if there is
// none, the quoted text of a label or button or the title of a group box. An unnamed QPushButton
// reading OK gives QPushButton "OK"; a control with neither gives the class name alone.
QString nameOf(const QWidget* w) {
    QString name = w->objectName();
    if (name.isEmpty()) {
        if (auto* l = qobject_cast<const QLabel*>(w))
            name = '"' + l->text() + '"';
        else if (auto* b = qobject_cast<const QAbstractButton*>(w))
            name = '"' + b->text() + '"';
        else if (auto* g = qobject_cast<const QGroupBox*>(w))
            name = '"' + g->title() + '"';
    }
    return QString::fromLatin1(w->metaObject()->className()) + (name.isEmpty() ? "" : " " + name);
}

QString plain(QString text) {
    // Removes each ampersand not followed by another, so mnemonic markers add no width: "&Save"
    // becomes "Save", and in "Fish && Chips" only the second of the pair matches, leaving "Fish &
    // Chips" as it is drawn.
    text.remove(QRegularExpression("&(?!&)"));
    return text;
}

// What a control needs to show its text whole, or an empty size.
QSize textNeed(const QWidget* w) {
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        // Rich text is not measured, so such labels and empty ones return an invalid QSize, which
        // collectMisfits reads as nothing to check.
        if (l->text().isEmpty() || l->textFormat() == Qt::RichText) return {};
        // A wrapping label may be any width, so only its height at its present width is checked; a
        // needed width of 0 always passes.
        if (l->wordWrap()) return {0, l->heightForWidth(l->width())};
        return l->minimumSizeHint();
    }
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
        const auto* b = static_cast<const QAbstractButton*>(w);
        if (b->text().isEmpty()) return {};
        // Check boxes and radio buttons must be as wide as their size hint, indicator and text
        // together, but only one line of the font high.
        return {b->sizeHint().width(), QFontMetrics(b->font()).height()};
    }
    if (auto* b = qobject_cast<const QPushButton*>(w)) {
        if (b->text().isEmpty()) return {};
        const QFontMetrics m(b->font());
        // The text clear of the button's frame.
        const int frame = b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
        // Width is the text's advance plus the frame and one more pixel on each side: 40 px of
        // text with a 2 px frame needs 46 px.
        return {m.horizontalAdvance(plain(b->text())) + 2 * (frame + 1), m.height()};
    }
    // Edits and lists: their text's height inside the frame.
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
        qobject_cast<const QAbstractSpinBox*>(w))
        return {0, QFontMetrics(w->font()).height() + 4};
    if (auto* g = qobject_cast<const QGroupBox*>(w)) {
        if (g->title().isEmpty()) return {};
        const QFontMetrics m(g->font());
        // A titled group box must be 16 px wider than its title; its height is not checked.
        return {m.horizontalAdvance(plain(g->title())) + 16, 0};
    }
    return {};
}

// Controls whose inside is their own affair.
bool opaque(const QWidget* w) {
    // collectMisfits does not descend into these controls, since their children are laid out by
    // the control itself. TNumericEdit is matched by class name through the meta-object.
    return qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QTabBar*>(w) ||
           qobject_cast<const QToolBar*>(w) || qobject_cast<const QToolButton*>(w) ||
           w->inherits("TNumericEdit");
}

// A combo box's field is as wide as its longest item, a header's sections
// as their titles.
void collectCutItems(const QWidget* w, QSet<QString>& out) {
    if (auto* combo = qobject_cast<const QComboBox*>(w)) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        // The field is the style's edit-field rectangle, the box less its arrow and frame, so the
        // test holds for whichever style is in use.
        const int field =
            combo->style()
                ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo)
                .width();
        const QFontMetrics m(combo->font());
        // Item texts are measured as they stand, with no mnemonic stripping.
        for (int i = 0; i < combo->count(); ++i)
            if (m.horizontalAdvance(combo->itemText(i)) > field)
                out << QStringLiteral("%1 shows %2 px of its item \"%3\", which needs %4")
                           .arg(nameOf(combo))
                           .arg(field)
                           .arg(combo->itemText(i))
                           .arg(m.horizontalAdvance(combo->itemText(i)));
    }
    if (auto* header = qobject_cast<const QHeaderView*>(w)) {
        // Only a horizontal header shown under its table is checked; row headers and hidden
        // headers are skipped.
        if (header->orientation() != Qt::Horizontal || !header->isVisibleTo(header->parentWidget()))
            return;
        for (int i = 0; i < header->count(); ++i) {
            // Hidden columns are not measured.
            if (header->isSectionHidden(i)) continue;
            // The title in the header's own font inside the section's margins.
            QStyleOptionHeader option;
            option.initFrom(header);
            option.section = i;
            option.orientation = Qt::Horizontal;
            option.text = header->model()->headerData(i, Qt::Horizontal).toString();
            // The style sizes a section holding the title, so the section's margins are part of
            // the need.
            const int need =
                header->style()
                    ->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header)
                    .width();
            if (header->sectionSize(i) < need)
                out << QStringLiteral("%1 section \"%2\" is %3 px, its title needs %4")
                           .arg(nameOf(header->parentWidget()))
                           .arg(option.text)
                           .arg(header->sectionSize(i))
                           .arg(need);
        }
    }
}

void collectMisfits(const QWidget* parent, QSet<QString>& out) {
    // Only direct children are taken, with deeper levels reached by recursion, so each control is
    // checked against the control that holds it.
    for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Hidden controls are skipped, pages of a tab widget other than the current one included;
        // misfits therefore walks the dialog once with each page shown. Separate windows such as
        // popups are left out.
        if (child->isWindow() || !child->isVisibleTo(parent)) continue;
        const QRect g = child->geometry();
        // Geometry is in the parent's coordinates and rect() starts at 0,0, so a child that
        // reaches exactly to the edge still counts as inside.
        if (!parent->rect().contains(g))
            out << QStringLiteral("%1 at (%2,%3 %4x%5) lies outside %6 (%7x%8)")
                       .arg(nameOf(child))
                       .arg(g.x())
                       .arg(g.y())
                       .arg(g.width())
                       .arg(g.height())
                       .arg(nameOf(parent))
                       .arg(parent->width())
                       .arg(parent->height());
        const QSize need = textNeed(child);
        // An invalid need means nothing to check; a zero width or height in the need always passes
        // on that side.
        if (need.isValid() && (child->width() < need.width() || child->height() < need.height()))
            out << QStringLiteral("%1 is %2x%3, its text needs %4x%5")
                       .arg(nameOf(child))
                       .arg(child->width())
                       .arg(child->height())
                       .arg(need.width())
                       .arg(need.height());
        // Combo boxes are checked for their items wherever they sit, even though they are opaque.
        collectCutItems(child, out);
        // A table's headers and its in-cell combo editors lie inside a scroll area, which opaque
        // keeps the recursion out of, so they are fetched here; the editors are children of the
        // viewport.
        if (auto* table = qobject_cast<const QAbstractScrollArea*>(child)) {
            for (auto* header : table->findChildren<QHeaderView*>(Qt::FindDirectChildrenOnly))
                collectCutItems(header, out);
            // Editors laid over the cells.
            for (auto* editor :
                 table->viewport()->findChildren<QComboBox*>(Qt::FindDirectChildrenOnly))
                if (editor->isVisibleTo(table)) collectCutItems(editor, out);
        }
        // Recursion happens after the control's own checks, so a misfit is reported both for the
        // control and for anything inside it.
        if (!opaque(child)) collectMisfits(child, out);
    }
}

// Misfits of a shown dialog, every page of its tab controls looked at.
QStringList misfits(QDialog& dialog) {
    // The dialog is shown and events are processed so that the layouts give every control its
    // final geometry before anything is measured.
    dialog.show();
    QApplication::processEvents();
    // A set is used because each walk of a tab page repeats the findings for controls outside the
    // tabs; the same message is kept only once.
    QSet<QString> found;
    collectMisfits(&dialog, found);
    // findChildren searches the whole tree, so nested tab widgets are also stepped through. Each
    // page switch rewalks the whole dialog.
    for (QTabWidget* tabs : dialog.findChildren<QTabWidget*>()) {
        const int shown = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            QApplication::processEvents();
            collectMisfits(&dialog, found);
        }
        // The page shown before is restored, so any later tab widget is walked with the dialog in
        // its starting state.
        tabs->setCurrentIndex(shown);
    }
    dialog.hide();
    // QSet has no defined order, so the list is sorted to keep the failure text stable from run to
    // run.
    QStringList out(found.begin(), found.end());
    out.sort();
    return out;
}

class DialogFit : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        font_ = QApplication::font();
        // One named face at the current point size is used, so widths do not depend on the
        // machine's default font; SetUp saves the old font and TearDown restores it.
        QFont liberation(QStringLiteral("Liberation Sans"));
        liberation.setPointSizeF(font_.pointSizeF());
        QApplication::setFont(liberation);
        // The main form is made after the font is set, so its widgets and the dialogs made from it
        // take that font.
        main = makeMainForm();
        // A reset sieve window is added so that there is a graph window to own the dialogs that
        // need one, such as Page Setup and Select Layout.
        window = new TSieveForm;
        ResetSieveForm(window);
        main->AddGraphWindow(window);
    }
    void TearDown() override {
        // The main form and its windows are destroyed before the saved font is restored.
        main.reset();
        QApplication::setFont(font_);
        ShellTest::TearDown();
    }
    std::unique_ptr<TMainForm> main;
    TSieveForm* window = nullptr;
    QFont font_;
};

void expectFits(QDialog& dialog) {
    // Passes when the joined list is empty; on a failure it prints every misfit, one per line,
    // after the dialog's class name.
    EXPECT_EQ(misfits(dialog).join("\n").toStdString(), "") << dialog.metaObject()->className();
}

// A dialog of the main window; those that work on the workspace are handed
// the main window's.
template <typename Dialog, typename Owner> void expectFits(Owner* owner) {
    // The choice between constructors is made at compile time, so a dialog without a workspace
    // constructor still compiles.
    if constexpr (std::is_constructible_v<Dialog, Owner*, TWorkspace*>) {
        Dialog dialog(owner, owner->Workspace.get());
        expectFits(dialog);
    } else {
        Dialog dialog(owner);
        expectFits(dialog);
    }
}

TEST_F(DialogFit, ProjectAndShellDialogs) {
    // Dialogs that take a callback are built directly and given callbacks that do nothing.
    TNewProjectForm newProject(main.get(), main->Workspace.get(), [](const TCurrentDb&) {});
    expectFits(newProject);
    expectFits<TOpenProjectForm>(main.get());
    TDeleteProjectForm deleteProject(main.get(), main->Workspace.get(), [] {});
    expectFits(deleteProject);
    expectFits<TImportProjectForm>(main.get());
    expectFits<TSelectDirForm>(main.get());
    expectFits<TStartUpForm>(main.get());
    expectFits<TAboutBox>(main.get());
    expectFits<TPreferencesForm>(main.get());
    expectFits<TFontColorDialog>(main.get());
    TInputBoxForm input("Header Text", "Enter Text:", "", main.get());
    expectFits(input);
}

TEST_F(DialogFit, AnalysisDialogs) {
    expectFits<TSieveSizeForm>(main.get());
    expectFits<THydrometerTimes>(main.get());
    expectFits<TUserDefinedHydrometerForm>(main.get());
    expectFits<TSpecForm>(main.get());
    expectFits<TSampleForm>(main.get());
    expectFits<TNewSieveForm>(main.get());
    expectFits<TSelectSieveForm>(main.get());
    expectFits<TPlotSieveForm>(main.get());
    TDataEntryForm entry(main.get());
    // The data-entry dialog is given the workspace's hydrometer list before it is shown.
    entry.SetHydrometerClass(&main->Workspace->UserHydrometerList);
    expectFits(entry);
    TSieveDataSheet sheet(window, main->Workspace.get());
    // The data sheet is pointed at the window's page before it is laid out.
    sheet.SieveWindow = &window->Page;
    expectFits(sheet);
}

TEST_F(DialogFit, GraphDialogs) {
    expectFits<TGraphPropForm>(main.get());
    expectFits<THeaderOptionsForm>(main.get());
    expectFits<TLegendOptionsForm>(main.get());
    // With a row's editors laid over it: the type lists' entries fit too.
    THeaderOptionsForm header(main.get(), main->Workspace.get());
    // The form is shown first so that selecting a cell opens that row's editors. collectMisfits
    // then finds those editors' combo boxes in the viewport and checks their entries.
    header.show();
    header.StringGrid1->setCurrentCell(0, 0);
    expectFits(header);
    TLegendOptionsForm legend(main.get());
    // The classification is set before show so that the type lists are filled with its entries.
    legend.WorkTemplate.Classification = clsDetailedWentworth; // the longest entries
    legend.show();
    legend.StringGrid1->setCurrentCell(0, 0);
    expectFits(legend);
    // Page Setup and Select Layout are owned by the sieve window rather than by the main form.
    expectFits<TPageSetupForm>(window);
    expectFits<TSelectLayoutForm>(window);
    expectFits<TPenStyleForm>(main.get());
    expectFits<TPointStyleForm>(main.get());
    expectFits<TShadeStyleForm>(main.get());
    expectFits<TPercentageForm>(main.get());
    expectFits<TSelectTemplateForm>(main.get());
    expectFits<TTemplateNameForm>(main.get());
}

} // namespace
