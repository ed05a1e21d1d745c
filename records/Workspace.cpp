#include "records/Workspace.h"

TWorkspace::TWorkspace() {
    // The project's backup copy is made through the page cache this shares:
    // saves during the copy go into it instead of starting it again.
    Data.SetSharedCache(true);
    SizeTable.SetDatabase(&VelastraDB);
    SizeTable.SetSQL(QStringLiteral("SELECT * FROM Sizes;"));
    HydrometerTimeTable.SetDatabase(&VelastraDB);
    HydrometerTimeTable.SetSQL(QStringLiteral("SELECT * FROM HydrometerTimes ORDER BY \"Index\";"));
    UserHydrometersQuery.SetDatabase(&VelastraDB);
    UserHydrometersQuery.SetSQL(QStringLiteral("SELECT * FROM UserHydrometers;"));
    DeleteQuery.SetDatabase(&VelastraDB);
}
