/*
 * Converts points and rectangles between Qt's y-down coordinates and the system's y-up ones.
 * Screen conversions measure from the primary screen's bottom-left corner, looked up afresh on
 * each call; the others need only the height of the enclosing area.
 */
#include "platform/qt/qt_geometry.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::qt {
namespace {

// The primary screen's bottom-left corner in Qt's global coordinates.
QPoint reference_corner() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary == nullptr) return {};
    const QRect geometry = primary->geometry();
    // QRect::bottom() would be one pixel short of this edge.
    return {geometry.x(), geometry.y() + geometry.height()};
}

}  // namespace

FloatRect system_rect(const QRect& global) {
    const QPoint corner = reference_corner();
    // On a 1920 by 1080 primary screen at (0, 0), a 300 by 400 rectangle at (100, 200) gets the
    // origin (100, 480), as 1080 - (200 + 400) = 480.
    return {
        {static_cast<float>(global.x() - corner.x()), static_cast<float>(corner.y() - (global.y() + global.height()))},
        {static_cast<float>(global.width()), static_cast<float>(global.height())}};
}

QPoint global_top_left(FloatPoint origin, int height) {
    const QPoint corner = reference_corner();
    return {corner.x() + rounded_int(origin.x), corner.y() - rounded_int(origin.y) - height};
}

FloatPoint flipped_point(QPointF local, int height) {
    return {static_cast<float>(local.x()), static_cast<float>(height - local.y())};
}

QPointF unflipped_point(FloatPoint point, int height) {
    return {static_cast<double>(point.x), height - static_cast<double>(point.y)};
}

QRectF unflipped_rect(FloatRect rect, double height) {
    // The rectangle's top edge becomes its origin: y 10 and height 20 in an area 100 tall give 70.
    return {static_cast<double>(rect.origin.x),
            height - (static_cast<double>(rect.origin.y) + static_cast<double>(rect.size.height)),
            static_cast<double>(rect.size.width), static_cast<double>(rect.size.height)};
}

QRectF top_down_rect(FloatRect rect) {
    return {static_cast<double>(rect.origin.x), static_cast<double>(rect.origin.y),
            static_cast<double>(rect.size.width), static_cast<double>(rect.size.height)};
}

int rounded_int(double value) {
    // std::clamp would let NaN through to lround, whose result is then unspecified.
    if (std::isnan(value)) return 0;
    constexpr double low = std::numeric_limits<int>::min();
    constexpr double high = std::numeric_limits<int>::max();
    // Clamping first keeps the cast in range. Halves round away from zero: 2.5 gives 3 and -2.5
    // gives -3.
    return static_cast<int>(std::lround(std::clamp(value, low, high)));
}

}  // namespace platform::qt
