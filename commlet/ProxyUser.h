// The user a proxy sees when the settings name none: the login name of the
// user running the program.
#pragma once

#include <string>

namespace commlet {

// At most 79 characters; empty when the system knows no name for the user.
std::string ProxyUserName();

} // namespace commlet
