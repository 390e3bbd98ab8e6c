#pragma once

#include <QtCore/QPointF>
#include <QtCore/QRect>
#include <QtCore/QRectF>

#include "platform/window_services.h"

// Between Qt's global coordinates (origin at the top-left of the primary
// screen's desktop, y down, whole device-independent pixels) and the system's
// (origin at the bottom-left of the primary screen, y up, float points; one
// point is one device-independent pixel). The reference line is the bottom
// edge of the primary screen's full geometry; without a screen it is y = 0.

namespace platform::qt {

// A rectangle in Qt's global coordinates, in the system's.
FloatRect system_rect(const QRect& global);

// The top-left, in Qt's global coordinates, of a rectangle of `height` whose
// bottom-left is `origin` in the system's; rounded to whole pixels.
QPoint global_top_left(FloatPoint origin, int height);

// Within a widget of `height`: Qt's y-down local point in the system's y-up
// one, and back.
FloatPoint flipped_point(QPointF local, int height);
QPointF unflipped_point(FloatPoint point, int height);

// A rectangle in the y-up coordinates of an area `height` tall, in Qt's y-down
// ones (views and images).
QRectF unflipped_rect(FloatRect rect, double height);
// A rectangle already in y-down coordinates (a flipped view's), as Qt's.
QRectF top_down_rect(FloatRect rect);

// `value` rounded to an int, clamped to the int range; 0 for NaN.
int rounded_int(double value);

}  // namespace platform::qt
