#pragma once
// The Meters column: the track's meter level as the lit meter image cut at the level's
// share of its width, the rest unlit. It paints for blank tracks too (their meters
// stay dark), and its paint is a plain copy, so the engine's reports can repaint only
// these cells.
#include "gui/tracks/CTrackCell.h"

class wxBitmap;

class CTrackMeterCell : public CTrackCell {
public:
    void draw(wxDC& dc, const wxRect& content_rect) override;
};

// The lit and unlit meter images (large or small by track_meters_use_small); null when
// the pictures are missing.
const wxBitmap* track_meter_image(bool lit);
