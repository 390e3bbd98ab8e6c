/*
 * Looks up the effective uid with the reentrant getpwuid_r, whose strings point into a local
 * buffer and so are decoded into QStrings before returning.
 */
#include "platform/qt/user_account.h"

#include <QtCore/QFile>

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace platform::qt {

std::optional<UserAccount> user_account() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    if (size <= 0) size = 16384;
    std::vector<char> buffer(static_cast<std::size_t>(size));
    passwd entry = {};
    passwd* found = nullptr;
    // A missing entry is a zero return with a null result, hence both tests.
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) {
        return std::nullopt;
    }
    return UserAccount{QFile::decodeName(found->pw_name), QFile::decodeName(found->pw_dir)};
}

}  // namespace platform::qt
