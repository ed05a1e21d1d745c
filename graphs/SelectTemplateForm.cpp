/*
 * Fills a list widget with the names in the Templates table and lets the user choose one, or
 * several in multi-select mode. While the form exists it is registered in its workspace. It fills
 * the list on first show, or on an OK that comes before that. OK stays enabled only while the list
 * is non-empty and has a selected entry. ShowCurrentWhenFocused adds an event filter that, on each
 * keyboard focus, makes the first entry current without selecting it and has the style frame it,
 * so the arrow keys have a visible starting point.
 */
#include "graphs/SelectTemplateForm.h"

#include "records/Workspace.h"
#include "widgets/Dialogs.h"
#include "widgets/Help.h"

#include <QFocusEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

int ListTemplateNames(TDataset& table, QListWidget* list) {
    // The table is closed first so the new SQL applies to a fresh open, and closed again after
    // reading so it holds no open result.
    table.Close();
    table.SetSQL(QStringLiteral("SELECT * FROM Templates"));
    table.Open();
    QStringList names;
    for (table.First(); !table.Eof(); table.Next())
        names << table.FieldByName(QStringLiteral("Name")).AsString();
    table.Close();
    // Names compare without case in the database, so the list sorts that way.
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        // Names that are equal without case fall back to a case-sensitive order, so "ABC" comes
        // before "abc" whatever order the rows came in.
        return c != 0 ? c < 0 : a < b;
    });
    list->clear();
    list->addItems(names);
    // The count is of rows read, duplicates included.
    return static_cast<int>(names.size());
}

namespace {

void markCurrentForKeys(QListWidget* list) {
    // Nothing is done unless the list already has the focus and holds at least one entry.
    if (!list->hasFocus() || list->count() == 0) return;
    // NoUpdate makes row 0 current without selecting it, so OK stays disabled until the user picks
    // an entry.
    if (list->currentRow() < 0) list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    // The style frames the current entry once the keyboard has moved the focus.
    list->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    list->viewport()->update();
}

class CurrentOnFocus : public QObject {
public:
    // The filter is parented to the list, so it is deleted with it.
    explicit CurrentOnFocus(QListWidget* list) : QObject(list), list_(list) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Focus that comes from a mouse click is left alone, because the click itself sets the
        // current and selected entry. Returning false lets the list still handle the focus event.
        if (watched == list_ && event->type() == QEvent::FocusIn &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason)
            markCurrentForKeys(list_);
        return false;
    }

private:
    QListWidget* list_;
};

} // namespace

void ShowCurrentWhenFocused(QListWidget* list) {
    list->installEventFilter(new CurrentOnFocus(list));
    // The marking is also applied at once, in case the list already has the focus when the filter
    // is installed.
    markCurrentForKeys(list);
}

TSelectTemplateForm::TSelectTemplateForm(QWidget* owner, TWorkspace* workspace)
    : QDialog(owner), workspace_(workspace) {
    // The workspace points at this form until the destructor clears it.
    if (workspace) workspace->SelectTemplateForm = this;
    setObjectName(QStringLiteral("SelectTemplateForm"));
    setWindowTitle(QStringLiteral("Select Template"));
    // Without a workspace the table is given no database.
    if (workspace) TemplateTable.SetDatabase(&workspace->VelastraDB);

    Label1 = new QLabel(QStringLiteral("Templates"), this);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    TemplateList = new QListWidget(this);
    TemplateList->setToolTip(QStringLiteral("List of templates"));
    TemplateList->setSelectionMode(QAbstractItemView::SingleSelection);
    OkBtn = new QPushButton(QStringLiteral("OK"), this);
    OkBtn->setToolTip(QStringLiteral("Press to select template and exit"));
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setToolTip(QStringLiteral("Press to exit without selecting a template"));
    HelpBtn = new QPushButton(QStringLiteral("&Help"), this);
    HelpBtn->setToolTip(QStringLiteral("Press for more information on using this form"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(HelpBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(TemplateList);
    layout->addLayout(buttons);
    resize(320, 360);

    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtnClick(); });
    connect(TemplateList, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem*) { TemplateListDblClick(); });
    connect(TemplateList, &QListWidget::itemSelectionChanged, this, [this] { UpdateOkBtn(); });
    // Called here so that OK starts disabled, since nothing is selected yet.
    UpdateOkBtn();
}

TSelectTemplateForm::~TSelectTemplateForm() {
    // The slot is cleared only while the workspace still points here, so a newer form that took
    // the slot keeps it.
    if (workspace_ && workspace_->SelectTemplateForm == this)
        workspace_->SelectTemplateForm = nullptr;
}

void TSelectTemplateForm::SetMultiSelect(bool multi) {
    TemplateList->setSelectionMode(multi ? QAbstractItemView::ExtendedSelection
                                         : QAbstractItemView::SingleSelection);
}

QStringList TSelectTemplateForm::SelectedNames() const {
    QStringList names;
    for (int i = 0; i < TemplateList->count(); ++i)
        if (TemplateList->item(i)->isSelected()) names << TemplateList->item(i)->text();
    return names;
}

void TSelectTemplateForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!activated_) FormActivate();
}

void TSelectTemplateForm::FormActivate() {
    activated_ = true;
    empty_ = ListTemplateNames(TemplateTable, TemplateList) == 0;
    // No entry is chosen until the user picks one; while the list has the
    // focus its first entry is current, framed, for the keys.
    TemplateList->setCurrentIndex(QModelIndex());
    ShowCurrentWhenFocused(TemplateList);
    // The warning appears during the first show; for an empty list OK stays disabled.
    if (empty_)
        dlg::messageBox(QStringLiteral("There are no templates in the database."),
                        QStringLiteral("Warning"), dlg::Ok, dlg::Icon::Warning);
    UpdateOkBtn();
}

void TSelectTemplateForm::UpdateOkBtn() {
    // OK with nothing chosen would hand the caller no template at all.
    OkBtn->setEnabled(!empty_ && !TemplateList->selectedItems().isEmpty());
}

void TSelectTemplateForm::TemplateListDblClick() {
    if (TemplateList->selectedItems().isEmpty()) return;
    accept();
}

void TSelectTemplateForm::OkBtnClick() {
    // An OK before the first show still fills the list first. With nothing selected the click is
    // ignored.
    if (!activated_) FormActivate();
    if (TemplateList->selectedItems().isEmpty()) return;
    accept();
}

void TSelectTemplateForm::HelpBtnClick() {
    ShowHelpContext(HelpContext);
}
