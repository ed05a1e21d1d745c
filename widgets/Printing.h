#pragma once

#include <QString>

class QPrinter;
class QWidget;

// The program's printer: Print Setup chooses it and every later print job
// uses it. Where the desktop knows no printer, print jobs go to PDF files.
namespace printing {

QPrinter& printer();

// Whether the desktop has a printer to send jobs to. Never while a dialog
// answerer is installed: tests print to files, not on paper.
bool desktopHasPrinter();

// Print Setup: the program's printer is chosen (where jobs go to PDF files,
// its paper and orientation are set) in a dialog that prints nothing, so it
// offers OK rather than Print and asks about no output file.
void setUp(QWidget* parent);

// Readies the printer for one job. A printer of the desktop is used as it is
// chosen; otherwise the job goes to a PDF file that the user names in a save
// dialog (caption, starting folder and suggested file name given). False when
// the user cancels.
bool prepareJob(const QString& caption, const QString& folder, const QString& fileName);

// Gives a printer of one job the page set-up of the program's printer: its
// printer and its paper, so that every page of a run comes out alike.
void takePageSetUp(QPrinter& job);

// A file name made safe for the desktop from texts of the user (keys of an
// analysis, a template name): path separators and characters that file
// systems refuse become "-".
QString safeFileName(const QString& text);

} // namespace printing
