// The project's backup copy as the main window makes it: on a thread while
// the user works, said in the status bar, stopped by Close Project, never
// from a damaged database (which leaves the project open read-only), and
// after the temporary copies a crash left are gone.
#include "records/DatabaseBackup.h"
#include "records/SieveStore.h"
#include "shell/ProjectOpening.h"
#include "tests/shell/ShellFixture.h"

#include <QStatusBar>

using namespace testing_support;

namespace {

using testing_support::fileBytes;

class ProjectBackup : public ShellTest {
protected:
    std::unique_ptr<TMainForm> form;
    QString dir, database, backup;

    void SetUp() override {
        ShellTest::SetUp();
        form = makeMainForm();
        dir = projectFolder("K1");
        database = dir + "/K1velastra.mdb";
        backup = dir + "/K1velastra.tbk";
        // An analysis, and results enough that an index on them spans pages.
        OtherConnection db(database);
        db.exec("INSERT INTO Sieves (ProjectNumber, BoreholeNumber, SampleNumber, TestNumber) "
                "VALUES ('K1', 'BH1', 'S', 'T')");
        db.exec("CREATE INDEX ResultsBySize ON SieveResults (Size)");
        db.exec("BEGIN");
        for (int i = 0; i < 400; ++i)
            db.exec(QString("INSERT INTO SieveResults (BoreholeNumber, Size, PercentPassing) "
                            "VALUES ('BH%1', %2, 50)")
                        .arg(i)
                        .arg(100.0 / (i + 1), 0, 'g', 17));
        db.exec("COMMIT");
    }

    bool open() {
        TCurrentDb p;
        p.ProjectNumber = "K1";
        p.ProjectDirectory = dir;
        p.ProjectName = "Kiln";
        return OpenProjectDatabase(form.get(), p);
    }

    void damageTheIndex() {
        testing_support::damageIndex(database, "ResultsBySize",
                                     testing_support::IndexDamage::WholePage);
    }

    QString status() const { return form->statusBar()->currentMessage(); }

    // Saves analysis BH2/S/T into the open project.
    bool saveAnotherAnalysis() {
        TSieveStore store(&form->Workspace->Data);
        store.Project = &form->Workspace->CurrentDb;
        TSieve sieve;
        sieve.BoreholeNumber = "BH2";
        sieve.SampleNumber = "S";
        sieve.TestNumber = "T";
        return SaveSieve(store, sieve, "Default");
    }
};

TEST_F(ProjectBackup, ADamagedProjectKeepsItsBackupAndOpensReadOnly) {
    ASSERT_TRUE(open());
    form->ProjectBackup.Wait();
    ASSERT_EQ(integrityOf(backup), "ok");
    const QByteArray good = fileBytes(backup);
    form->CloseProjectClick();
    damageTheIndex();
    const QByteArray damaged = fileBytes(database);

    answers().clear();
    ASSERT_TRUE(open());
    form->ProjectBackup.Wait();
    ASSERT_EQ(answers().messages.size(), 1u);
    const QString said = answers().messages[0].text;
    EXPECT_TRUE(said.startsWith("The database " + database + " is damaged")) << said.toStdString();
    EXPECT_TRUE(said.contains("Its backup copy " + backup + " still holds the last good state"))
        << said.toStdString();
    EXPECT_TRUE(said.endsWith("The project is open read-only: its analyses can be opened and "
                              "printed, but no change can be saved in it."))
        << said.toStdString();
    EXPECT_EQ(fileBytes(backup), good);
    EXPECT_EQ(form->Workspace->CurrentDb.ProjectNumber, "K1");

    // Analyses can be read; a save is refused and writes nothing.
    EXPECT_TRUE(SieveStored(form->Workspace->Data, "BH1", "S", "T"));
    answers().clear();
    EXPECT_FALSE(saveAnotherAnalysis());
    ASSERT_EQ(answers().messages.size(), 1u);
    EXPECT_EQ(answers().messages[0].text,
              "Error in method SaveSieve()\n\nThe project database " + database +
                  " is damaged: no change can be saved in it. Its backup copy " + backup +
                  " holds the last good state.");
    form->Workspace->Data.Close();
    EXPECT_EQ(fileBytes(database), damaged);

    // Another project opens as it should.
    const QString other = projectFolder("K2");
    TCurrentDb p;
    p.ProjectNumber = "K2";
    p.ProjectDirectory = other;
    ASSERT_TRUE(OpenProjectDatabase(form.get(), p));
    EXPECT_TRUE(form->Workspace->Data.ReadOnlyReason().isEmpty());
}

// The status bar says while the copy runs; Close Project stops it and
// leaves a whole backup and no temporary copy.
TEST_F(ProjectBackup, TheStatusBarSaysWhileTheCopyRunsAndCloseProjectStopsIt) {
    answers().clear();
    ASSERT_TRUE(open());
    EXPECT_EQ(status(), "Checking the project database and refreshing its backup copy...");
    form->ProjectBackup.Wait();
    EXPECT_EQ(status(), "");
    EXPECT_TRUE(answers().messages.empty());
    const QByteArray first = fileBytes(backup);

    OtherConnection(database).exec("INSERT INTO Sieves (BoreholeNumber) VALUES ('Later')");
    ASSERT_TRUE(open());
    EXPECT_FALSE(status().isEmpty());
    form->CloseProjectClick();
    EXPECT_FALSE(form->ProjectBackup.Running());
    EXPECT_EQ(status(), "");
    EXPECT_EQ(integrityOf(backup), "ok");
    EXPECT_TRUE(answers().messages.empty());
    form.reset(); // the stopped copy's thread has ended
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList({"K1velastra.mdb", "K1velastra.tbk"}));
}

// A damaged project that the user has put back from its backup, as the
// message says, opens as a good one in the same session.
TEST_F(ProjectBackup, ADamagedProjectPutBackFromItsBackupOpensAsAGoodOne) {
    ASSERT_TRUE(open());
    form->ProjectBackup.Wait();
    form->CloseProjectClick();
    damageTheIndex();
    answers().clear();
    ASSERT_TRUE(open());
    form->ProjectBackup.Wait();
    ASSERT_EQ(answers().messages.size(), 1u);
    EXPECT_TRUE(answers().messages[0].text.contains(database + "-journal"))
        << answers().messages[0].text.toStdString();
    ASSERT_FALSE(form->Workspace->Data.ReadOnlyReason().isEmpty());

    form->CloseProjectClick();
    ASSERT_TRUE(QFile::remove(database));
    ASSERT_TRUE(QFile::copy(backup, database));
    answers().clear();
    ASSERT_TRUE(open());
    form->ProjectBackup.Wait();
    EXPECT_TRUE(answers().messages.empty());
    EXPECT_TRUE(form->Workspace->Data.ReadOnlyReason().isEmpty());
    EXPECT_TRUE(saveAnotherAnalysis());
    EXPECT_TRUE(answers().messages.empty());
}

// A project database that cannot be opened is named with the backup that
// holds its last good state; a folder in its place is called a folder.
TEST_F(ProjectBackup, ADatabaseThatCannotBeOpenedNamesItsBackup) {
    ASSERT_TRUE(open());
    form->ProjectBackup.Wait();
    form->CloseProjectClick();
    ASSERT_TRUE(QFile::remove(database));
    ASSERT_TRUE(QDir().mkdir(database));
    answers().clear();
    EXPECT_FALSE(open());
    ASSERT_EQ(answers().messages.size(), 1u);
    const QString said = answers().messages[0].text;
    EXPECT_FALSE(said.contains("Could not find file")) << said.toStdString();
    EXPECT_TRUE(said.contains("is a folder")) << said.toStdString();
    EXPECT_TRUE(said.contains("Its backup copy " + backup)) << said.toStdString();
    EXPECT_TRUE(said.contains(database + "-journal")) << said.toStdString();

    ASSERT_TRUE(QDir().rmdir(database));
    QFile junk(database);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a database at all");
    junk.close();
    answers().clear();
    EXPECT_FALSE(open());
    ASSERT_EQ(answers().messages.size(), 1u);
    EXPECT_TRUE(answers().messages[0].text.contains("Its backup copy " + backup))
        << answers().messages[0].text.toStdString();
}

// What a backup cut short by a crash left goes the next time the program
// opens that folder's database; other files stay.
TEST_F(ProjectBackup, LeftoversOfACrashedBackupGo) {
    const QStringList leftovers = {dir + "/K1velastra.tbk.QwErTy",
                                   dir + "/K1velastra.tbk.QwErTy-journal",
                                   dbDir + "/velastra.bak.AbCdEf", dbDir + "/velastra.tmp.ZzYyXx",
                                   dbDir + "/morvaneproject.bak.MnOpQr-journal"};
    const QStringList kept = {dir + "/K1velastra.tbk.notes", dir + "/K2velastra.tbk.QwErTy"};
    for (const QString& f : leftovers + kept) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("partial copy");
    }
    form = makeForm(); // the program starts over the database folder
    for (const QString& f : leftovers.mid(2))
        EXPECT_FALSE(QFile::exists(f)) << f.toStdString();
    ASSERT_TRUE(open());
    form->ProjectBackup.Wait();
    for (const QString& f : leftovers)
        EXPECT_FALSE(QFile::exists(f)) << f.toStdString();
    for (const QString& f : kept)
        EXPECT_TRUE(QFile::exists(f)) << f.toStdString();
}

} // namespace
