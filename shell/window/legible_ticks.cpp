/*
 * Draws a ticked horizontal slider in two passes: the proxied style paints it with its ticks
 * switched off, then the ticks are added on top from the same option's geometry. Other controls go
 * straight to QProxyStyle.
 */
#include "shell/window/legible_ticks.h"

#include <QtGui/QPainter>
#include <QtWidgets/QSlider>
#include <QtWidgets/QStyleOptionSlider>

#include <algorithm>

namespace {

constexpr float tick_opacity = 0.6F;

}  // namespace

void LegibleTicksStyle::give_to(QSlider* slider) {
    auto* style = new LegibleTicksStyle;
    // QWidget::setStyle takes no ownership, so the slider must be the parent for the style to be
    // deleted with it.
    style->setParent(slider);
    slider->setStyle(style);
}

void LegibleTicksStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                           const QWidget* widget) const {
    const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_Slider || slider == nullptr || slider->orientation != Qt::Horizontal ||
        slider->tickPosition == QSlider::NoTicks || (slider->subControls & SC_SliderTickmarks) == 0) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    QStyleOptionSlider without_ticks = *slider;
    // Only the copy loses the flag; the ticks below still read the caller's option.
    without_ticks.subControls &= ~SC_SliderTickmarks;
    QProxyStyle::drawComplexControl(control, &without_ticks, painter, widget);

    // Where the style puts them: one every tickInterval (or page step), each
    // under the handle's centre at that value, the outer two a pixel shorter.
    int interval = slider->tickInterval > 0 ? slider->tickInterval : slider->pageStep;
    // An interval of 0 would keep the loop from advancing.
    interval = std::max(interval, 1);
    const int length = pixelMetric(PM_SliderLength, slider, widget);
    const int size = pixelMetric(PM_SliderTickmarkOffset, slider, widget);
    const QRect& area = slider->rect;
    QColor colour = slider->palette.color(QPalette::WindowText);
    colour.setAlphaF(tick_opacity);
    painter->save();
    painter->setPen(colour);
    for (int value = slider->minimum; value <= slider->maximum; value += interval) {
        // With x 0, width 210, length 10 and a range of 0 to 100, value 50 lands at 0 + 5 + 100 =
        // 105.
        const int x =
            area.x() + length / 2 +
            sliderPositionFromValue(slider->minimum, slider->maximum, value, area.width() - length, slider->upsideDown);
        const int inset = value == slider->minimum || value == slider->maximum ? 1 : 2;
        if ((slider->tickPosition & QSlider::TicksAbove) != 0) {
            painter->drawLine(x, area.top() + inset, x, area.top() + size);
        }
        if ((slider->tickPosition & QSlider::TicksBelow) != 0) {
            painter->drawLine(x, area.bottom() - inset, x, area.bottom() - size);
        }
        // For 0 to 10 in steps of 4 the ticks are 0, 4 and 8: 8 is above 10 - 4, so the loop ends
        // there.
        if (value > slider->maximum - interval) break;  // no overflow past the maximum
    }
    painter->restore();
}
