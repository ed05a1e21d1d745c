#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <thread>

// A backup copy refreshed on a thread of its own, with its own connection to
// the database, so that the user does not wait for it (RefreshBackup: a few
// pages at a time, checked before it replaces the previous copy). One copy
// runs at a time; Finished comes on the thread that owns this object.
class TBackgroundBackup : public QObject {
    Q_OBJECT
public:
    enum class End { Made, Unchanged, Stopped, Damaged, Failed };

    explicit TBackgroundBackup(QObject* parent = nullptr);
    // Stops a copy still running.
    ~TBackgroundBackup() override;

    // Starts refreshing backupFile from databaseFile; a copy still running
    // is stopped first.
    void Start(const QString& databaseFile, const QString& backupFile);
    // Stops the running copy and waits for its thread (a moment: it stops
    // between two steps); the previous backup stays as it was. Finished
    // reports Stopped.
    void Stop();
    // Waits for the running copy to end and reports it at once.
    void Wait();
    bool Running() const { return thread_.joinable(); }
    const QString& DatabaseFile() const { return databaseFile_; }

    // Pages copied in one step; between steps the file is free for saves.
    static constexpr int kPagesPerStep = 256;

signals:
    void Finished(const QString& databaseFile, TBackgroundBackup::End end, const QString& message);

private:
    void report();

    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> done_{false};
    QString databaseFile_;
    End end_ = End::Made;
    QString message_;
};
