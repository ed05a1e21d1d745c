#pragma once

#include <QString>

class TCanvas;
struct TGraphPage;

// The classification band under the plot: a framed strip of one or two rows
// naming the size classes of the template's system between ticks at the class
// boundaries, with the system's name above it, and the boundaries drawn as
// lines through the plot. The boundary sizes the fractions use come with the
// page's results (UpdatePageResults), not with the band.
//
// The caller sets the band font (ClassFont) on the canvas first. Each function
// leaves the interior pen (solid) and the title's text alignment (right, top)
// on the canvas.

void DrawUnifiedBand(const TGraphPage& page, TCanvas& canvas);
void DrawUsdaBand(const TGraphPage& page, TCanvas& canvas);
void DrawInternationalBand(const TGraphPage& page, TCanvas& canvas);
void DrawAashtoBand(const TGraphPage& page, TCanvas& canvas);
void DrawModifiedWentworthBand(const TGraphPage& page, TCanvas& canvas);
void DrawAustralianBand(const TGraphPage& page, TCanvas& canvas);
void DrawDetailedWentworthBand(const TGraphPage& page, TCanvas& canvas);
void DrawBs5930Band(const TGraphPage& page, TCanvas& canvas);

// The band of the template's Classification code (1 to 8); false, drawing
// nothing, for any other code.
bool DrawClassificationBand(const TGraphPage& page, TCanvas& canvas);

// A vertical line through the plot at `size` in the canvas's pen, when
// lo <= size <= hi.
void DrawBoundaryLine(const TGraphPage& page, TCanvas& canvas, double size, float lo, float hi);
// The system's name above the band whose top is y, placed by TitleJustify
// (0 left, 1 centred, other values right over the plot), beside the
// grain-size axis title where they would meet; where it has not the room, it
// is drawn smaller within the plot's width, never over another text.
void DrawClassificationTitle(const TGraphPage& page, TCanvas& canvas, int y, const QString& title);
