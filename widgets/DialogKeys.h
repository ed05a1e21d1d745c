#pragma once

class QDialog;
class QWidget;

// The keys every dialog of the program shares, watched for the whole
// program from one place so that no dialog can miss them:
//  - Tab and Shift+Tab in a grid, or in the editor of one of its cells, take
//    what was typed into the cell and go on to the next or previous control
//    of the window; arrows move inside the grid, and Enter stays in an
//    editable one instead of pressing the dialog's default button;
//  - Esc in an editable grid cancels at most the edit of its current cell and
//    never closes the dialog;
//  - Esc elsewhere in a dialog with a grid closes it only after asking, once
//    anything was typed into it;
//  - Ctrl+Tab and Ctrl+PgDn (Ctrl+Shift+Tab and Ctrl+PgUp) turn to the next
//    (previous) page that is shown and enabled, from any control of a page,
//    a grid's cell included;
//  - F1 in a dialog does what the dialog's Help button does.
// Installing it again does nothing.
void InstallDialogKeys();

// A control a form lays over a grid's cell that moves on with Tab by itself
// (from cell to cell of its own grid): the shared Tab of grids leaves it alone.
void KeepsItsOwnTab(QWidget* control);

// The question before typed work is thrown away; true to go on.
bool ConfirmDiscardChanges();

// Whether keys that change something were typed into the dialog since it
// was last shown.
bool TypedInto(const QDialog* dialog);
