#pragma once

#include <QCursor>

// The two cursors of the zoom commands: a magnifying glass with a plus (zoom
// in) or a minus (zoom out). The hot spot is the centre of the glass, where
// the zoom is centred.
QCursor ZoomInCursor();
QCursor ZoomOutCursor();
