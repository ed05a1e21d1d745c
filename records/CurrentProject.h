#pragma once

#include <QString>

// The open project; an empty ProjectNumber means no project is open.
struct TCurrentDb {
    QString ProjectNumber;
    QString ProjectDirectory;
    QString ProjectName;
};
