/*
 * Fixes the kind to controls; the behaviour comes from DialogView.
 */
#include "shell/window/native_view.h"

#include <utility>

NativeView::NativeView(QWidget* parent, DialogHost::DialogFactory make_dialog)
    : DialogView(parent, Kind::controls, std::move(make_dialog)) {}
