#pragma once

#include <QIcon>

// The program's icon of that id (data/icons/<id>.svg, built into the program);
// a null icon when there is none.
QIcon LoadAppIcon(int id);
