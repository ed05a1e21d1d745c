#pragma once

class QWidget;

// Forms drawn in fixed pixel positions for one font (the data-entry form)
// are scaled for the font they are shown in, as a form scales with the
// screen's text size: when a caption needs more room than it was given
// (a wider face, fonts at 144 dpi) or a grid's column than its title,
// every placed control, the grids' columns and rows and the form itself
// grow by the same factors, across and down, so that the widest shortfall
// is made good and the form keeps its proportions. A form whose texts fit
// stays as it is.
void FitFixedLayoutToText(QWidget* form);
