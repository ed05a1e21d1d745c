#pragma once

#include "forms/OpenProjectForm.h"

#include <functional>

// The Delete Project dialog: the Open Project list whose OK deletes the
// chosen project.
class TDeleteProjectForm : public TOpenProjectForm {
    Q_OBJECT
public:
    // forgetCurrentProject lets the program go of the open project before it
    // is deleted.
    TDeleteProjectForm(QWidget* owner, TWorkspace* workspace,
                       std::function<void()> forgetCurrentProject);

    void OKBtnClick();
    void CancelBtnClick();
    void HelpBtnClick();

    static constexpr int HelpContext = 212;

private:
    std::function<void()> forgetCurrentProject_;
};
