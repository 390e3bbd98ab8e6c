// The window as it looks (offscreen, Qt's Fusion style, the real interface
// file): the status line and the faded, disabled controls stay legible under
// a light and a dark palette (a contrast of at least 4.5:1, measured from the
// pixels), and at a 22 pt font (and, run again at QT_SCALE_FACTOR=2) the
// window grows to fit: no status line cut short, nothing at its right edge.
#include <QtCore/QTemporaryDir>
#include <QtGui/QPalette>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleFactory>

#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>

#include "device/device_name.h"
#include "platform/memory/memory_midi.h"
#include "platform/qt/interface_loader.h"
#include "platform/qt/qt_class_registry.h"
#include "platform/qt/qt_resources.h"
#include "shell/app/panel_classes.h"
#include "shell/window/panel_window.h"
#include "shell/window/status_line.h"
#include "tests/support/panel_window_loader.h"

namespace {

double luminance(QRgb pixel) {
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(pixel)) + 0.7152 * linear(qGreen(pixel)) + 0.0722 * linear(qBlue(pixel));
}

double contrast(QRgb a, QRgb b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The most common colour of `picture`: its background.
QRgb background_of(const QImage& picture) {
    std::map<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) ++counts[picture.pixel(x, y)];
    }
    QRgb background = 0;
    int most = 0;
    for (const auto& [colour, count] : counts) {
        if (count > most) std::tie(background, most) = std::tie(colour, count);
    }
    return background;
}

// The strongest contrast of any pixel against the background: for a text,
// its own colour, where its strokes are solid.
double text_contrast(const QImage& picture) {
    const QRgb background = background_of(picture);
    double strongest = 1;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            strongest = std::max(strongest, contrast(picture.pixel(x, y), background));
        }
    }
    return strongest;
}

// Equal but for the rounding of a blend: at most 2 of 255 apart in each channel.
bool nearly_equal(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= 2 && std::abs(qGreen(a) - qGreen(b)) <= 2 &&
           std::abs(qBlue(a) - qBlue(b)) <= 2;
}

QPalette dark_palette() {
    QPalette palette;
    const QColor window(0x2d, 0x2d, 0x2d);
    const QColor text(0xee, 0xee, 0xee);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Window, window);
        palette.setColor(group, QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
        palette.setColor(group, QPalette::Button, QColor(0x3a, 0x3a, 0x3a));
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::ButtonText, text);
    }
    // Fusion's own choice for disabled text on a dark window.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x7f, 0x7f, 0x7f));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x7f, 0x7f, 0x7f));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x7f, 0x7f, 0x7f));
    return palette;
}

}  // namespace

class PanelLooksTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion"))); }
    void init();
    void cleanup();
    void texts_keep_their_contrast_data();
    void texts_keep_their_contrast();
    void disabled_controls_fade_into_the_window_data() { texts_keep_their_contrast_data(); }
    void disabled_controls_fade_into_the_window();
    void a_large_font_makes_the_window_fit();
    void the_status_line_keeps_room_in_a_new_font();

private:
    void open_panel();
    QImage picture_of(const char* name);

    std::optional<QTemporaryDir> config_;
    std::unique_ptr<QWidget> window_;
};

void PanelLooksTest::init() {
    config_.emplace();
    qputenv("XDG_CONFIG_HOME", config_->path().toLocal8Bit());
    memory::midi_reset();
}

void PanelLooksTest::cleanup() {
    window_.reset();
    QApplication::setFont(QFont());
    config_.reset();
}

void PanelLooksTest::open_panel() {
    QString error;
    window_ = test_support::load_panel_window(error);
    QVERIFY2(window_ != nullptr, qPrintable(error));
    window_->show();
    finish_panel_window(window_.get());
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

// The named child as the window draws it.
QImage PanelLooksTest::picture_of(const char* name) {
    auto* child = window_->findChild<QWidget*>(QLatin1String(name));
    if (child == nullptr) return {};
    const QImage whole = window_->grab().toImage();
    const qreal scale = whole.devicePixelRatio();
    const QRect area(child->mapTo(window_.get(), QPoint(0, 0)) * scale, child->size() * scale);
    return whole.copy(area);
}

void PanelLooksTest::texts_keep_their_contrast_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light palette") << false;
    QTest::newRow("dark palette") << true;
}

void PanelLooksTest::texts_keep_their_contrast() {
    QFETCH(bool, dark);
    QApplication::setPalette(dark ? dark_palette() : QApplication::style()->standardPalette());
    open_panel();  // no device: the controls are disabled and faded
    QVERIFY(!window_->findChild<QLabel*>(QStringLiteral("levelLabel"))->isEnabled());
    for (const char* name : {"levelLabel", "statusLine"}) {
        const double ratio = text_contrast(picture_of(name));
        QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1: contrast %2:1").arg(QLatin1String(name)).arg(ratio)));
    }
    // The slider's tick marks, in the strip below its groove, enabled: 3:1,
    // as for any part of a control that must be seen.
    memory::midi_add_destination(device_name);
    window_.reset();
    open_panel();
    const QImage slider = picture_of("levelSlider");
    const QImage ticks = slider.copy(0, slider.height() * 3 / 4, slider.width(), slider.height() / 4);
    const double ratio = text_contrast(ticks);
    QVERIFY2(ratio >= 3, qPrintable(QStringLiteral("ticks: contrast %1:1").arg(ratio)));
    QApplication::setPalette(QApplication::style()->standardPalette());
}

// Every part of a disabled control is dimmed, its handle and box too, and the
// window around its parts keeps its colour.
void PanelLooksTest::disabled_controls_fade_into_the_window() {
    QFETCH(bool, dark);
    QApplication::setPalette(dark ? dark_palette() : QApplication::style()->standardPalette());
    const std::array<const char*, 2> controls{"levelSlider", "ringCheckBox"};
    open_panel();  // no device
    std::array<QImage, 2> faded;
    for (std::size_t i = 0; i < controls.size(); ++i) faded.at(i) = picture_of(controls.at(i));
    memory::midi_add_destination(device_name);
    window_.reset();
    open_panel();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const QImage full = picture_of(controls.at(i));
        QVERIFY2(nearly_equal(background_of(faded.at(i)), background_of(full)), controls.at(i));
        QVERIFY2(text_contrast(faded.at(i)) < 0.8 * text_contrast(full), controls.at(i));
    }
    QApplication::setPalette(QApplication::style()->standardPalette());
}

void PanelLooksTest::a_large_font_makes_the_window_fit() {
    QFont large = QApplication::font();
    large.setPointSize(22);
    QApplication::setFont(large);
    memory::midi_set_address(memory::midi_add_destination(device_name), "129:0");
    open_panel();
    auto* status = window_->findChild<StatusLabel*>(QStringLiteral("statusLine"));
    QVERIFY(status != nullptr);
    QCOMPARE(status->text(), status->status());  // not cut short
    QVERIFY(status->toolTip().isEmpty());
    // Its last columns of pixels hold nothing but the background.
    const QImage picture = picture_of("statusLine");
    const QRgb background = picture.pixel(picture.width() - 1, picture.height() / 2);
    const int columns = static_cast<int>(4 * picture.devicePixelRatio());
    for (int x = picture.width() - columns; x < picture.width(); ++x) {
        for (int y = 0; y < picture.height(); ++y) QCOMPARE(picture.pixel(x, y), background);
    }
}

// The room for the longest line is measured once per font: a font set later
// (a desktop's font change) is measured again.
void PanelLooksTest::the_status_line_keeps_room_in_a_new_font() {
    const QString longest = QStringLiteral("Velmorant RiffTap Pro is not answering: check its cable");
    StatusLabel label;
    label.reserve({longest});
    const int small = label.sizeHint().width();
    QFont large = label.font();
    large.setPointSize(label.font().pointSize() * 3);
    label.setFont(large);
    QVERIFY(label.sizeHint().width() >= QFontMetrics(large).horizontalAdvance(longest));
    QVERIFY(label.sizeHint().width() > small);
}

QTEST_MAIN(PanelLooksTest)
#include "panel_looks_test.moc"
