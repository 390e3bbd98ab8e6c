#pragma once

#include <QtWidgets/QProxyStyle>

class QSlider;

// A horizontal slider's tick marks drawn in the palette's window text
// colour at 60 % (a contrast of at least 3:1 against the window under light
// and dark palettes), where Qt's Fusion style draws them in a darker shade of
// the window colour: nearly black on a dark window. Everything else is the
// application style's, whichever it is, followed as it changes. Vertical
// sliders are left as the style draws them.
class LegibleTicksStyle final : public QProxyStyle {
    Q_OBJECT

public:
    // Gives `slider` such ticks; the style lives as long as the slider.
    static void give_to(QSlider* slider);

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;

private:
    LegibleTicksStyle() = default;
};
