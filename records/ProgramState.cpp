#include "records/ProgramState.h"

#include "platform/Messages.h"
#include "platform/NumberText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <climits>

const QString VersionText = QStringLiteral("1.20");
QString HelpFilePath;

double StrToFloatOrZero(const QString& text) {
    return numtext::toFloatOrZero(text);
}

QString FloatToText(float value) {
    try {
        return numtext::formatGeneral(static_cast<double>(value), 15);
    } catch (...) {
        return QStringLiteral("0.0");
    }
}

bool IsValidName(const QString& name) {
    static const QString refused = QStringLiteral(":#<>?|\"'");
    for (const QChar c : name)
        if (refused.contains(c)) return false;
    return true;
}

void DeleteToRecycleBin(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (absolute.toLocal8Bit().size() >= PATH_MAX) {
        dlg::messageBox(QStringLiteral("The path is too long to delete:\n%1").arg(absolute),
                        QStringLiteral("Error"), dlg::Ok, dlg::Icon::Error);
        return;
    }
    if (!QFileInfo::exists(absolute)) {
        dlg::messageBox(QStringLiteral("Cannot delete %1: the file does not exist.").arg(absolute),
                        QStringLiteral("Error"), dlg::Ok, dlg::Icon::Error);
        return;
    }
    // The home trash lives in the data folder, which the trash does not make:
    // without it the file would be "trashed" into the working directory.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    QFile file(absolute);
    if (!file.moveToTrash())
        dlg::messageBox(QStringLiteral("Cannot move %1 to the trash.").arg(absolute),
                        QStringLiteral("Error"), dlg::Ok, dlg::Icon::Error);
}
