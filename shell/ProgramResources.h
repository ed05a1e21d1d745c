#pragma once

// Registers the program's built-in resources (icons, splash picture) once.
void InitResources();
