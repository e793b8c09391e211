// The program's icon: a small clock face, drawn in code at every size the desktop asks for.
#pragma once

#include <QIcon>

QIcon makeAppIcon();
