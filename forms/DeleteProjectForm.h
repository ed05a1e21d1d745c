#pragma once

#include "forms/OpenProjectForm.h"

// The Delete Project dialog: the Open Project list whose OK deletes the
// chosen project.
class TDeleteProjectForm : public TOpenProjectForm {
    Q_OBJECT
public:
    explicit TDeleteProjectForm(TMainForm* owner);

    void OKBtnClick();
    void CancelBtnClick();
    void HelpBtnClick();

    static constexpr int HelpContext = 212;
};
