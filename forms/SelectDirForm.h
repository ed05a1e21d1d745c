#pragma once

#include <QDialog>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QPushButton;
class QTreeView;

// The Select Directory dialog: a list of places drives a folder tree; the
// caller sets the folder before showing it and reads it after OK.
class TSelectDirForm : public QDialog {
    Q_OBJECT
public:
    explicit TSelectDirForm(QWidget* owner);

    QComboBox* DriveComboBox1 = nullptr;
    QTreeView* DirectoryListBox1 = nullptr;
    QLabel* CurrentDir = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

    // The selected folder.
    void SetDirectory(const QString& folder);
    QString Directory() const { return directory_; }

    void OkBtnClick();
    void CancelBtnClick();
    void HelpBtnClick();

    static constexpr int HelpContext = 233;

private:
    void DriveComboBox1Change(int index);
    QFileSystemModel* model_ = nullptr;
    QString directory_;
};

// Shows a Select Directory dialog at `start` (the home folder when `start`
// is no folder); gives the chosen folder, or an empty text after Cancel.
QString SelectDirectory(QWidget* owner, const QString& start);
