#pragma once

// The program's help file, HelpFilePath: its table of contents, its index,
// and the topic of a dialog's context number.
void HelpShowContents();
void HelpShowIndex();
void HelpShowContext(int context);

// Context numbers of the dialogs.
inline constexpr int kHelpProjectNew = 205;
inline constexpr int kHelpProjectDelete = 212;
inline constexpr int kHelpProjectImport = 214;
inline constexpr int kHelpPreferences = 233;
inline constexpr int kHelpSelectDirectory = 233;
