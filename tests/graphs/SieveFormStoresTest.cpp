// The sieve store and the sieve exchange file as a graph window uses them:
// what its flags and its SeriesInfo row 0 take from a save, an open and a
// read, and its Save command on a full disk.
#include "graphs/SieveFormStores.h"
#include "graphs/SieveForm.h"
#include "platform/Dates.h"
#include "tests/TestSupport.h"
#include "tests/graphs/WindowState.h"
#include "tests/records/SieveSample.h"

#include <QDir>
#include <QFile>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <sys/resource.h>

using sieve_sample::fullAnalysis;
using sieve_sample::Project;
using testing_support::answers;

namespace {

// A sieve-analysis window of the project holding an analysis, as a command
// would make it.
std::unique_ptr<TSieveForm> window(Project& p, const TSieve& analysis,
                                   const QString& templateName = QStringLiteral("Tpl")) {
    auto form = std::make_unique<TSieveForm>();
    form->SetWorkspace(&p.workspace);
    form->Kind = TGraphWindowKind::Analysis;
    form->Page.Sieve.BoreholeNumber = analysis.BoreholeNumber;
    form->Page.Sieve.SampleNumber = analysis.SampleNumber;
    form->Page.Sieve.TestNumber = analysis.TestNumber;
    ResetSieveForm(form.get());
    form->Page.Sieve = analysis;
    form->Page.GraphTemplate.Name = templateName;
    return form;
}

// A window of that key, reset, before anything is read into it.
std::unique_ptr<TSieveForm> emptyWindow(Project& p, const QString& borehole, const QString& sample,
                                        const QString& test) {
    TSieve key;
    key.BoreholeNumber = borehole;
    key.SampleNumber = sample;
    key.TestNumber = test;
    auto form = std::make_unique<TSieveForm>();
    form->SetWorkspace(&p.workspace);
    form->Page.Sieve = key;
    ResetSieveForm(form.get());
    return form;
}

TEST(SieveWindowStore, SaveAndOpenSetTheWindowsFlagsAndItsFirstInfoRow) {
    Project p;
    auto form = window(p, fullAnalysis(), QStringLiteral("Coarse template"));
    SetSaved(form, false);
    form->NotYetStored = true;
    form->RenamedFrom = TSieveKey{"OLD", "1", "1"};
    ASSERT_TRUE(SaveSieveOfWindow(form.get()));
    EXPECT_TRUE(form->Saved);
    EXPECT_FALSE(form->NotYetStored);
    EXPECT_FALSE(form->RenamedFrom.has_value());

    auto loaded = emptyWindow(p, "BH1", "S2", "T3");
    const double before = loaded->Page.Sieve.TestDate;
    SetSaved(loaded, false);
    OpenSieveInWindow(loaded.get());
    EXPECT_TRUE(loaded->Saved);
    EXPECT_TRUE(loaded->Recalculate);
    EXPECT_EQ(loaded->Page.GraphTemplate.Name, "Coarse template");
    EXPECT_EQ(loaded->Page.Sieve.Description, fullAnalysis().Description);
    // Row 0 of SeriesInfo names the loaded analysis; it is filled before the
    // test data is read, so it still shows the date the window had.
    EXPECT_EQ(loaded->Page.SeriesInfo[0].ProjectNumber, "P1");
    EXPECT_EQ(loaded->Page.SeriesInfo[0].Client, "Acme Ltd");
    EXPECT_EQ(loaded->Page.SeriesInfo[0].Depth, "3.75");
    EXPECT_EQ(loaded->Page.SeriesInfo[0].TestDate, dates::dateToText(before));
    EXPECT_EQ(loaded->Page.Sieve.TestDate, fullAnalysis().TestDate);
}

TEST(SieveWindowStore, AFailedSaveLeavesTheWindowUnsaved) {
    Project p;
    auto form = window(p, fullAnalysis());
    ASSERT_TRUE(SaveSieveOfWindow(form.get()));
    p.workspace.Data.Execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON SieveResults "
                                            "BEGIN SELECT RAISE(ABORT, 'writing refused'); END"));
    form->RenamedFrom = TSieveKey{"OLD", "1", "1"};
    EXPECT_FALSE(SaveSieveOfWindow(form.get()));
    EXPECT_FALSE(form->Saved);
    EXPECT_TRUE(form->RenamedFrom.has_value());
    ASSERT_EQ(answers().messages.size(), 1u);
}

// Files of this process can grow no further than a size, as on a full disk
// (writes past it come up short); put back at the end.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

// The disk fills up during a save (no file can grow any more, not even the
// database's last page): one message says the save failed, none that a
// restore failed, and the stored analysis is the one of before.
TEST(SieveWindowStore, ADiskThatFillsUpGivesOneMessageAndLosesNothing) {
    Project p;
    auto form = window(p, fullAnalysis());
    ASSERT_TRUE(SaveSieveOfWindow(form.get()));
    ASSERT_TRUE(SaveSieveOfWindow(form.get())); // as after earlier saves
    const qint64 size = p.bytes().size();
    for (int i = 0; i < 2000; ++i)
        form->Page.Sieve.SieveRows << TSieveSizeData{99, 1.0 + i, QStringLiteral("Extra"), 1, 1};
    form->Page.Sieve.Description = QStringLiteral("Not stored");
    {
        FileSizeLimit full(size - 10);
        form->SavePopupMenuItemClick(); // the window's Save
    }
    EXPECT_FALSE(form->Saved);
    // A write past the limit fails as "disk I/O error", one that comes up
    // short as "database or disk is full": either way, the one message.
    ASSERT_EQ(answers().messages.size(), 1u);
    EXPECT_TRUE(answers().messages[0].text.startsWith("Error in method SaveSieve"));
    EXPECT_EQ(testing_support::integrityOf(p.database), "ok");
    const TSieve loaded = p.read("BH1", "S2", "T3");
    EXPECT_EQ(loaded.Description, fullAnalysis().Description);
    EXPECT_EQ(loaded.SieveRows.size(), 3);
}

// Reading an exchange file fills the window's record, its template name and
// its first info row; whether it is saved or to be recalculated stays.
TEST(SieveWindowStore, AnExchangeFileReadFillsTheFirstInfoRow) {
    Project p;
    auto source = window(p, fullAnalysis(), QStringLiteral("Coarse template"));
    const QString path = QDir(testing_support::freshDir("sve")).filePath("bh1.sve");
    WriteSieveExchangeFile(source.get(), path);
    auto target = emptyWindow(p, "X", "Y", "Z");
    SetSaved(target, false);
    target->Recalculate = true;
    EXPECT_TRUE(ReadSieveExchangeFileIntoWindow(target.get(), path).isEmpty());
    EXPECT_EQ(target->Page.GraphTemplate.Name, "Coarse template");
    EXPECT_FALSE(target->Saved);
    EXPECT_TRUE(target->Recalculate);
    EXPECT_EQ(target->Page.SeriesInfo[0].BoreholeNumber, "BH1");
    EXPECT_EQ(target->Page.SeriesInfo[0].Description, fullAnalysis().Description);
}

} // namespace
