#include "platform/qt/qt_preferences.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QVariant>

#include <string_view>
#include <utility>

#include "platform/parse_int32.h"

namespace platform::qt {
namespace {

std::unique_ptr<QtPreferences>& shared_store() {
    static std::unique_ptr<QtPreferences> store;
    return store;
}

// The value's text: a fresh process reads every value as a string, values set
// in this one are ints.
std::optional<std::int32_t> whole_number(const QVariant& value) {
    if (value.typeId() == QMetaType::Int) return value.value<int>();
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    const QByteArray text = value.toString().toUtf8();
    return platform::parse_int32(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
}

}  // namespace

QtPreferences& QtPreferences::shared() {
    auto& store = shared_store();
    if (store == nullptr) store = std::make_unique<QtPreferences>(default_path());
    return *store;
}

void QtPreferences::reset_shared() { shared_store().reset(); }

QString QtPreferences::default_path() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base)) {
        QString home = qEnvironmentVariable("HOME");
        if (home.isEmpty()) home = QDir::homePath();
        base = home + QStringLiteral("/.config");
    }
    return base + QStringLiteral("/rifftap-panel/rifftap-panel.conf");
}

QtPreferences::QtPreferences(QString path)
    : path_(std::move(path)), settings_(std::make_unique<QSettings>(path_, QSettings::IniFormat)) {}

std::optional<std::int32_t> QtPreferences::int_value(const QString& key) const {
    return whole_number(settings_->value(key));
}

void QtPreferences::set_int_value(const QString& key, std::int32_t value) {
    settings_->setValue(key, static_cast<int>(value));
}

bool QtPreferences::synchronize() {
    settings_->sync();
    if (settings_->status() == QSettings::NoError) return true;
    return replace_file();
}

// QSettings will not write over a file it could not read or parse, and keeps
// answering the error; a new file with the numbers known now takes its place.
bool QtPreferences::replace_file() {
    QList<QPair<QString, std::int32_t>> kept;
    for (const QString& key : settings_->allKeys()) {
        if (key.isEmpty()) continue;  // a garbled line's
        if (const auto value = whole_number(settings_->value(key))) kept.append({key, *value});
    }
    settings_.reset();
    QFile::remove(path_);
    settings_ = std::make_unique<QSettings>(path_, QSettings::IniFormat);
    for (const auto& [key, value] : kept) settings_->setValue(key, static_cast<int>(value));
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

}  // namespace platform::qt
