#pragma once

// Runs the program: splash, main window, message loop. Returns the exit code.
int velastraMain(int argc, char** argv);
