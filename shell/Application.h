#pragma once

// Registers the program's built-in resources (icons, splash picture) once.
void InitResources();

// Runs the program: splash, main window, message loop. Returns the exit code.
int velastraMain(int argc, char** argv);
