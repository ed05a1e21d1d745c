#include "records/BackgroundBackup.h"

#include "platform/Exceptions.h"
#include "records/DatabaseBackup.h"

#include <QMetaObject>

TBackgroundBackup::TBackgroundBackup(QObject* parent) : QObject(parent) {}

TBackgroundBackup::~TBackgroundBackup() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

void TBackgroundBackup::Start(const QString& databaseFile, const QString& backupFile) {
    Stop();
    stop_ = false;
    done_ = false;
    databaseFile_ = databaseFile;
    thread_ = std::thread([this, databaseFile, backupFile] {
        End end = End::Failed;
        QString message;
        try {
            switch (RefreshBackup(
                databaseFile, backupFile, [this] { return stop_.load(); }, kPagesPerStep)) {
            case TBackupEnd::Made:
                end = End::Made;
                break;
            case TBackupEnd::Unchanged:
                end = End::Unchanged;
                break;
            case TBackupEnd::Stopped:
                end = End::Stopped;
                break;
            }
        } catch (const EDamagedDatabase& e) {
            end = End::Damaged;
            message = e.Message();
        } catch (const platform::Exception& e) {
            end = End::Failed;
            message = e.Message();
        } catch (const std::exception& e) {
            end = End::Failed;
            message = QString::fromUtf8(e.what());
        }
        // Read by the owner's thread once it has joined this one.
        end_ = end;
        message_ = message;
        done_ = true;
        QMetaObject::invokeMethod(
            this, [this] { report(); }, Qt::QueuedConnection);
    });
}

void TBackgroundBackup::Stop() {
    if (!thread_.joinable()) return;
    stop_ = true;
    Wait();
}

void TBackgroundBackup::Wait() {
    if (!thread_.joinable()) return;
    thread_.join();
    report();
}

void TBackgroundBackup::report() {
    if (!done_) return; // reported already, or a newer copy runs
    if (thread_.joinable()) thread_.join();
    done_ = false;
    emit Finished(databaseFile_, end_, message_);
}
