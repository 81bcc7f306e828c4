#pragma once
// The program's icon for its windows: on Windows the one its program file carries, elsewhere
// the installed theme icon; the drawn note where neither is there (a build tree).

#include <QIcon>

namespace orvanel {

QIcon ProgramIcon();

} // namespace orvanel
