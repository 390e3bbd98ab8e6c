#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtWidgets/QLabel>

// The status bar's label of the status line ("statusLine"), which also tells
// whoever else shows the status (the tray icon's tooltip) each new line. A
// line too long for the label's width ends in "…", with the whole line as
// the label's tooltip; it never pushes the window wider. It also tells
// assistive technology: a screen reader hears each new line (a name change of
// the label; from Qt 6.8 on, an announcement as well).
class StatusLabel final : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

    // Shows `text` and emits `shown` with it.
    void show_status(const QString& text);
    // The whole line, as last shown.
    const QString& status() const { return status_; }

    // The lines this label should have room for at its preferred width (the
    // longest the status line says), beside the line it shows.
    void reserve(const QStringList& lines);

    // Wide enough for the longest reserved line or the line shown; content
    // with less.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void shown(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fit();
    // The widest reserved line in pixels, measured once per font: layouts ask
    // for the size hint many times, and each measure shapes every line.
    int reserved_width() const;

    QString status_;
    QStringList reserved_;
    mutable int reserved_width_ = -1;  // -1: not measured for the current font
};
