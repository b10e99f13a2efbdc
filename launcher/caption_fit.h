#pragma once
// Captions that outgrow their controls: the form's layout is fixed in pixels, but captions come
// from language files and the face the system supplies.
class QGroupBox;
class QRect;
class QWidget;

namespace orvantis {

// Widens every captioned control under root (label, button, check box, radio button, group box)
// whose caption does not fit it, to the right as far as the next control beside it or its
// parent's edge allows. Positions and order stay; controls only grow.
void FitCaptions(QWidget* root);

// Where the style sets the group box's title, in the box's coordinates.
QRect GroupTitleRect(const QGroupBox* box);

}  // namespace orvantis
