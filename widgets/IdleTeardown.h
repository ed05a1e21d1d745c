#pragma once

class QWidget;

// Deletes a hidden widget that has done its work (a dialog after its OK or
// Cancel) a moment later, once the program is idle: tearing down a dialog of
// hundreds of controls does not stand between the user's OK and the new
// picture, nor between the OK and the program's taking the next key. A
// widget deleted meanwhile (with its owner) is left alone.
void DeleteWhenIdle(QWidget* widget);
