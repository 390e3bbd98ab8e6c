// A settings file of arbitrary bytes read through the preferences store:
// every key reads as absent or as a whole signed 32-bit number, nothing
// crashes, and the next synchronise leaves a file from which
// the values set read back exactly: numbers in [General] and in a unit's
// section, and a string of the bytes a unit's id may hold.
#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <cstdint>

#include "platform/qt/qt_preferences.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

const QTemporaryDir& scratch() {
    static const QTemporaryDir dir;
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path = scratch().filePath(QStringLiteral("rifftap-panel.conf"));
    QFile::remove(path);
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    const char* keys[] = {"x", "y", "mix", "ring", "unit.RTP0002/mix", "unit.%5Bx%5D%0A%3D/ring"};
    const QString chosen_key = QStringLiteral("unit");
    const QByteArray chosen("[x]\n=%;\"\x01 ", 10);
    {
        platform::qt::QtPreferences preferences(path);
        // Whatever the file holds, each key reads as absent or as a number;
        // a damaged file is set aside and the save still succeeds.
        for (const char* key : keys) static_cast<void>(preferences.int_value(QString::fromLatin1(key)));
        static_cast<void>(preferences.string_value(chosen_key));
        std::int32_t next = -2;
        for (const char* key : keys) preferences.set_int_value(QString::fromLatin1(key), next++);
        preferences.set_string_value(chosen_key, chosen);
        FUZZ_CHECK(preferences.synchronize());
    }
    platform::qt::QtPreferences reopened(path);
    std::int32_t expected = -2;
    for (const char* key : keys) FUZZ_CHECK(reopened.int_value(QString::fromLatin1(key)) == expected++);
    FUZZ_CHECK(reopened.string_value(chosen_key) == chosen);
    return 0;
}
