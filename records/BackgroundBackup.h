#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// A backup copy refreshed on a thread of its own, with its own connection to
// the database, so that the user does not wait for it (RefreshBackup: a few
// pages at a time, checked before it replaces the previous copy). One copy
// runs at a time; Finished comes on the thread that owns this object.
class TBackgroundBackup : public QObject {
    Q_OBJECT
public:
    enum class End { Made, Unchanged, Stopped, Damaged, Failed };

    explicit TBackgroundBackup(QObject* parent = nullptr);
    // Stops the copies still running and waits for their threads.
    ~TBackgroundBackup() override;

    // Starts refreshing backupFile from databaseFile; a copy still running
    // is stopped first.
    void Start(const QString& databaseFile, const QString& backupFile);
    // Stops the running copy at once: the previous backup stays as it was,
    // and Finished reports Stopped before this returns. The copy's thread
    // ends its step and clears its temporary file by itself.
    void Stop();
    // Waits for the running copy to end and reports it at once.
    void Wait();
    // Waits for the threads of stopped copies to end their step and clear
    // their temporary files.
    void WaitForStopped() { reap(true); }
    bool Running() const { return current_ != nullptr; }
    const QString& DatabaseFile() const { return databaseFile_; }

    // Pages copied in one step; between steps the file is free for saves.
    static constexpr int kPagesPerStep = 64;

signals:
    void Finished(const QString& databaseFile, TBackgroundBackup::End end, const QString& message);

private:
    struct Run {
        std::thread thread;
        std::atomic<bool> stop{false};
        std::atomic<bool> ended{false};
        // Held while the copy takes the backup's place, and by a stop.
        std::mutex replacing;
        End end = End::Failed;
        QString message;
    };
    void report(std::shared_ptr<Run> run);
    // Joins the stopped copies that have ended.
    void reap(bool all);

    std::shared_ptr<Run> current_;
    std::vector<std::shared_ptr<Run>> stopped_;
    QString databaseFile_;
};
