#pragma once

#include "platform/Dataset.h"

#include <QDialog>
#include <QStringList>

struct TWorkspace;

class QLabel;
class QListWidget;
class QPushButton;

// "Select Template": lists the stored templates, sorted without regard to
// case, and lets the user pick one (or several, for deletion). The caller
// sets the caption and the selection mode, runs it with dlg::execModal and,
// after OK, reads SelectedNames(). OK needs a chosen entry.
class TSelectTemplateForm : public QDialog {
    Q_OBJECT
public:
    // The templates listed are those of the workspace's program database.
    TSelectTemplateForm(QWidget* owner, TWorkspace* workspace);
    ~TSelectTemplateForm() override;

    QLabel* Label1 = nullptr;
    QListWidget* TemplateList = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;
    // All of table Templates, on the program database.
    TDataset TemplateTable;

    // Several entries selectable (Delete Template) or one.
    void SetMultiSelect(bool multi);
    // The selected entries, in list order.
    QStringList SelectedNames() const;

    // Lists the names; runs once, when the dialog is first shown.
    void FormActivate();
    void TemplateListDblClick();
    void OkBtnClick();
    // Opens the help at this form's topic (HelpContext).
    void HelpBtnClick();
    static constexpr int HelpContext = 263;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TWorkspace* workspace_ = nullptr;
    void UpdateOkBtn();
    bool activated_ = false;
    bool empty_ = false;
};

// Fills a list with the names of table Templates read through `table`, sorted
// without regard to case; gives the number of rows read.
int ListTemplateNames(TDataset& table, QListWidget* list);

// A list that shows where the keys act whenever it has the focus (and the
// focus came other than by a click): its first entry becomes the current one,
// not chosen, and is framed.
void ShowCurrentWhenFocused(QListWidget* list);
