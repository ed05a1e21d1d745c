#pragma once

// Opens the program's help file (HelpFilePath) at a topic given by its context
// number. A missing help file is reported in a message box.
void ShowHelpContext(int context);

// The help file's table of contents and its index; the desktop's viewer opens
// the file at its start for both.
void ShowHelpContents();
void ShowHelpIndex();
