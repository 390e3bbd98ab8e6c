#include "shell/window/status_label.h"

#include <QtCore/QEvent>
#include <QtCore/QStringList>
#include <QtGui/QAccessible>

#include <algorithm>

void StatusLabel::show_status(const QString& text) {
    status_ = text;
    fit();
    // The whole line, even while the label shows it cut short; setting it
    // tells assistive technology that the name changed.
    setAccessibleName(text);
    // QLabel tells the new text as a change of its accessible name; from Qt
    // 6.8 on, an announcement also has a screen reader speak it at once.
#if QT_CONFIG(accessibility) && QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent announcement(this, text);
    QAccessible::updateAccessibility(&announcement);
#endif
    emit shown(text);
}

void StatusLabel::reserve(const QStringList& lines) {
    reserved_ = lines;
    reserved_width_ = -1;
    updateGeometry();
}

int StatusLabel::reserved_width() const {
    if (reserved_width_ < 0) {
        reserved_width_ = 0;
        for (const QString& line : reserved_) {
            reserved_width_ = std::max(reserved_width_, fontMetrics().horizontalAdvance(line));
        }
    }
    return reserved_width_;
}

void StatusLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) reserved_width_ = -1;
    QLabel::changeEvent(event);
}

QSize StatusLabel::sizeHint() const {
    const int widest = std::max(fontMetrics().horizontalAdvance(status_), reserved_width());
    const QMargins margins = contentsMargins();
    return {widest + margins.left() + margins.right() + 2 * margin(), QLabel::sizeHint().height()};
}

QSize StatusLabel::minimumSizeHint() const {
    return {contentsMargins().left() + contentsMargins().right(), QLabel::minimumSizeHint().height()};
}

void StatusLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    fit();
}

void StatusLabel::fit() {
    const int room = contentsRect().width();
    const QString shown = fontMetrics().elidedText(status_, Qt::ElideRight, room);
    setToolTip(shown == status_ ? QString() : status_);
    if (text() != shown) setText(shown);
}
