#pragma once

// Opens the program's help (the help viewer, widgets/HelpViewer.h) at the
// topic of a dialog's context number.
void ShowHelpContext(int context);

// The help's table of contents and its index.
void ShowHelpContents();
void ShowHelpIndex();
