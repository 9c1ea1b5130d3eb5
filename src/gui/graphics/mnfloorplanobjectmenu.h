// The context menu that shapes, texts, pictures and walls share, built from
// the main window's own Edit actions.
#pragma once

class QPoint;

// withProperties: whether the object has a properties dialog (walls have none).
void showFloorPlanObjectMenu(const QPoint &screenPos, bool withProperties);
