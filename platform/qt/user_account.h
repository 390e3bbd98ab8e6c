#pragma once

#include <QtCore/QString>

#include <optional>

namespace platform::qt {

// The password database's entry for the user the panel runs as (its
// effective uid), as far as the panel uses it.
struct UserAccount {
    QString name;
    QString home;  // as the database has it: may be empty or relative
};

// Empty when the database has no entry for the uid (a container's user
// made without one, say) or cannot be read. Any thread.
std::optional<UserAccount> user_account();

}  // namespace platform::qt
