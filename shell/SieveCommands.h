#pragma once

#include "graphs/SieveForm.h"

#include <QString>
#include <memory>

class TMainForm;
class TSieveForm;
struct TSieve;

// Plots slot 0, the stored results of a sieve-analysis window, every point
// shown, and fills the identifying texts of SeriesInfo row 0; only while the
// window plots its own analysis (PlotCurrent).
void PlotStoredResults(TSieveForm* form);

// A new graph window in the frame: owned by the main window, given its list of
// user-defined hydrometers, with its kind and the menus of that kind; on a
// new, empty document, or on the one given (the window takes it over).
TSieveForm* CreateGraphWindow(TMainForm* main, TGraphWindowKind kind);
TSieveForm* CreateGraphWindow(TMainForm* main, std::unique_ptr<TGraphDocument> document,
                              TGraphWindowKind kind);
// A window built to show a loaded document: created in the frame with the
// caption, the command state of an opened window of its kind
// (SetOpenWindowCommands), maximised and drawn.
TSieveForm* ShowDocument(TMainForm* main, std::unique_ptr<TGraphDocument> document,
                         const QString& caption, bool keepUndo = false);

// The command state right after a window of that kind was opened: its save
// and export commands and its toolbar on, the other toolbar's window controls
// off, and (unless keepUndo) its undo button off.
void SetOpenWindowCommands(TMainForm* main, TGraphWindowKind kind, bool keepUndo = false);

// Shows in the status line what a command is working on, at once.
void ShowProgress(TMainForm* main, const QString& text);
// Makes a window that was active before a command active again (maximised
// when asked); nothing when it has gone.
void RestoreActiveWindow(TMainForm* main, TSieveForm* window, bool maximise);

// The window open on the analysis of those keys (also under the keys it was
// renamed from) or on the template of that name, compared as the databases
// compare them: ASCII letters without case. Windows of an analysis or
// template that no save has stored yet do not count under their own keys:
// their save asks before it replaces the stored one. The keys an analysis was
// renamed from count until its save. nullptr when there is none.
TSieveForm* OpenAnalysisWindow(TMainForm* main, const QString& borehole, const QString& sample,
                               const QString& test);
TSieveForm* OpenTemplateWindow(TMainForm* main, const QString& name);
// Makes the window the active one, restored when it was minimised.
void BringToFront(TMainForm* main, TSieveForm* window);

// Runs the template selection dialog for one template: the selected entry,
// else the first of the list; an empty text for Cancel or an empty list.
QString ChooseOneTemplate(TMainForm* main, const QString& caption);
