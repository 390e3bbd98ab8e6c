#include "platform/qt/qt_preferences.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QVariant>

#include <charconv>
#include <utility>

namespace platform::qt {
namespace {

std::unique_ptr<QtPreferences>& shared_store() {
    static std::unique_ptr<QtPreferences> store;
    return store;
}

// The value's text: a fresh process reads every value as a string, values set
// in this one are ints.
std::optional<std::int32_t> whole_number(const QVariant& value) {
    if (value.typeId() == QMetaType::Int) return value.toInt();
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    return parse_int32(value.toString());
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

std::optional<std::int32_t> parse_int32(QStringView text) {
    const QByteArray digits = text.trimmed().toLatin1();
    const char* first = digits.constData();
    const char* last = first + digits.size();
    // from_chars takes a minus but no plus; "+-1" must stay unreadable.
    if (first != last && *first == '+') {
        ++first;
        if (first == last || *first == '-') return std::nullopt;
    }
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last || first == last) return std::nullopt;
    return value;
}

}  // namespace platform::qt
