/*
 * Runs RefreshBackup on one thread per copy and reports its end through Finished on the owner's
 * thread. current_ holds the copy being tracked; Stop moves it to stopped_, whose threads reap
 * joins once they have ended, or all of them at destruction. Each Run's atomics carry stop and
 * ended across threads, and its mutex keeps a stop from landing during the rename.
 */
#include "records/BackgroundBackup.h"

#include "platform/Exceptions.h"
#include "records/DatabaseBackup.h"

#include <QMetaObject>

TBackgroundBackup::TBackgroundBackup(QObject* parent) : QObject(parent) {}

// Every thread, the current one included, is joined here, since each thread's lambda captured
// this.
TBackgroundBackup::~TBackgroundBackup() {
    if (current_) {
        current_->stop = true;
        stopped_.push_back(std::move(current_));
    }
    reap(true);
}

void TBackgroundBackup::Start(const QString& databaseFile, const QString& backupFile) {
    Stop();
    // Only stopped copies that have already ended are joined here, so Start does not block on one
    // still finishing its step.
    reap(false);
    auto run = std::make_shared<Run>();
    current_ = run;
    databaseFile_ = databaseFile;
    run->thread = std::thread([this, run, databaseFile, backupFile] {
        End end = End::Failed;
        QString message;
        try {
            switch (RefreshBackup(
                databaseFile, backupFile, [&run] { return run->stop.load(); }, kPagesPerStep,
                &run->replacing)) {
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
        // Read by the owner's thread once it has seen `ended`.
        run->end = end;
        run->message = message;
        run->ended = true;
        // Dropped when the owner is gone; a stopped copy has been reported.
        QMetaObject::invokeMethod(
            this, [this, run] { report(run); }, Qt::QueuedConnection);
    });
}

void TBackgroundBackup::Stop() {
    if (!current_) return;
    std::shared_ptr<Run> run = std::move(current_);
    if (run->ended) {
        // It ended before the stop: what it made counts.
        current_ = run;
        Wait();
        return;
    }
    {
        // Taking the mutex waits out a rename in progress, so once this block ends no new copy can
        // take the backup's place.
        const std::lock_guard<std::mutex> waitForReplace(run->replacing);
        run->stop = true;
    }
    stopped_.push_back(std::move(run));
    emit Finished(databaseFile_, End::Stopped, QString());
}

void TBackgroundBackup::Wait() {
    if (!current_) return;
    current_->thread.join();
    report(current_);
}

void TBackgroundBackup::report(std::shared_ptr<Run> run) {
    // The comparison with current_ tells a live run from one already reported by Wait or moved
    // away by Stop; the join is short because ended is set as the thread's last work before it
    // posts this call.
    if (run != current_ || !run->ended) return; // reported already, or stopped
    if (run->thread.joinable()) run->thread.join();
    current_.reset();
    emit Finished(databaseFile_, run->end, run->message);
}

void TBackgroundBackup::reap(bool all) {
    for (auto it = stopped_.begin(); it != stopped_.end();) {
        if (all || (*it)->ended) {
            if ((*it)->thread.joinable()) (*it)->thread.join();
            it = stopped_.erase(it);
        } else {
            ++it;
        }
    }
}
