#pragma once

#include <QString>

#include <functional>

class QHBoxLayout;
class QLayout;
class QLineEdit;
class QPushButton;
class QSlider;
class QTableWidget;
class QWidget;
class TPanel;

// Pieces the template dialogs share: how their rows of buttons, track bars
// and colour swatches look, and the colour button's action.
namespace dialogparts {

// OK, Cancel and Help at the right of one row.
QHBoxLayout* buttonRow(QPushButton* ok, QPushButton* cancel, QPushButton* help);
// A track bar with its two end labels ("Min" and "Max", "Low" and "High").
QLayout* sliderWithEnds(QSlider* slider, const char* low, const char* high);
// A sunken panel that shows a colour.
TPanel* colorSwatch(QWidget* parent);
// The colour dialog started at the swatch's colour; the swatch takes the
// chosen colour, and stays as it was when the dialog is cancelled.
void editSwatchColor(TPanel* swatch);

// A grid edited through controls laid over the selected row's cells: a
// click on a cell puts the focus into the control over it, and a key typed
// while the grid has the focus goes into the control of the current column
// (the grid would take it as a search and move to another row). The control
// of a column is `editorOf(column)`; nullptr where there is none.
void passInputToCellEditors(QTableWidget* grid, std::function<QWidget*(int column)> editorOf);

// A percentage outside 0 to 100: the message that refuses it, or an empty text.
QString percentRefusal(double percent);
// A share of the page, the legend or the header typed into an edit, read as
// a whole number (a text that is none gives `none`): the message that refuses
// one outside 0 to 100 percent, or an empty text.
QString shareRefusal(const QLineEdit* edit, int none);
// The same, told: the message, and the edit takes the focus with its text
// selected. True when the share was refused.
bool refuseShare(QLineEdit* edit, int none);

} // namespace dialogparts
