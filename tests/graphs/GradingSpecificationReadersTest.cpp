// The readers of the grading specifications, each against the records
// module's reading, text for text: the shipped specifications and generated
// ones (keys that differ in case or blanks, repeated keys and names, NULL
// values, rows out of order, rows of no specification).
#include "analysis/Specifications.h"
#include "forms/SieveDataSheet.h"
#include "graphs/GraphPropForm.h"
#include "graphs/SieveForm.h"
#include "records/GradingSpecifications.h"
#include "records/TemplateStore.h"
#include "shell/MainForm.h"
#include "tests/TestSupport.h"

#include <QComboBox>
#include <QVariant>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <random>

namespace {

// Each row becomes one line with the doubles written to 17 significant digits, so two values that
// differ in any bit give different text and the whole comparison can be done on strings.
QString text(const TSpecData& r) {
    return QStringLiteral("  %1|%2|%3|%4\n")
        .arg(r.SieveLabel)
        .arg(r.SieveSize, 0, 'g', 17)
        .arg(r.LowerLimit, 0, 'g', 17)
        .arg(r.UpperLimit, 0, 'g', 17);
}

// The header line comes first and the rows follow in their stored order, so row order counts in
// every comparison that uses this text.
QString text(const TSpecification& s) {
    QString out = QStringLiteral("%1|%2|%3|%4|%5\n")
                      .arg(s.Index)
                      .arg(s.SpecID, s.SpecName, s.Agency, s.Description);
    for (const TSpecData& r : s.SpecRows)
        out += text(r);
    return out;
}

QString text(const QList<TSpecification>& list) {
    QString out;
    for (const TSpecification& s : list)
        out += text(s);
    return out;
}

// A missing envelope prints "none", while one with no points prints "//". The two are kept apart
// because the readers may return either.
QString text(const std::optional<TEnvelope>& e) {
    if (!e) return QStringLiteral("none");
    QString out;
    for (const auto* side : {&e->Lower, &e->Upper}) {
        for (const TEnvelopePoint& p : *side)
            out += QStringLiteral("%1:%2 ").arg(p.Size, 0, 'g', 17).arg(p.Percent, 0, 'g', 17);
        out += QLatin1Char('/');
    }
    return out;
}

// A value or NULL.
QVariant orNull(bool null, const QVariant& v) {
    return null ? QVariant() : v;
}

class SpecificationReaders : public ::testing::Test {
protected:
    // Each call builds a new main form and copies the shipped database into a fresh folder. The
    // tests call this once per seed, so rows generated under one seed never add to those of the
    // next.
    void SetUp() override {
        main = std::make_unique<TMainForm>();
        db().SetDatabaseName(testing_support::copyShippedDatabase(
            QStringLiteral("velastra.mdb"), testing_support::freshDir(QStringLiteral("readers"))));
    }
    // The database exists only after SetUp has run.
    TDatabase& db() { return main->Workspace->VelastraDB; }

    // Specifications and rows from a fixed seed: keys from a small pool in
    // either case and with blanks, names that repeat, NULLs in every column,
    // SieveIndex that does not always follow the size, and rows of keys that
    // no specification has.
    void generate(unsigned seed, int count) {
        // std::mt19937 gives the same sequence on every platform, so a failing seed can be
        // replayed. pick(n) yields a number from 0 to n-1.
        std::mt19937 rng(seed);
        const auto pick = [&](int n) { return static_cast<int>(rng() % unsigned(n)); };
        // The key pool has pairs that differ only in case or in a leading or trailing blank, an
        // empty key, and keys repeated across specifications.
        const QStringList keys = {"C33-FA", "G1", "g1", "Sand", "SAND", " S2", "S2 ", "", "X"};
        const QStringList names = {
            "Gravel", "gravel", "Sand", " Sand", "Base course", "", "ASTM C33 Fine Aggregate"};
        const double sizes[] = {75, 37.5, 9.5, 4.75, 2, 0.425, 0.075, 0.0001};
        // All inserts of one run go in under a single transaction.
        db().StartTransaction();
        for (int k = 0; k < count; ++k) {
            const QString key = keys[pick(keys.size())];
            // The Index is NULL about one time in five. Otherwise it runs from 1 to 9, so with 30
            // specifications indexes repeat.
            db().Execute(QStringLiteral("INSERT INTO Specs (\"Index\", SpecID, SpecName, Agency, "
                                        "Description) VALUES (:i, :id, :name, :agency, :d)"),
                         {{"i", orNull(pick(5) == 0, pick(9) + 1)},
                          {"id", orNull(pick(12) == 0, key)},
                          {"name", orNull(pick(12) == 0, names[pick(names.size())])},
                          {"agency", orNull(pick(3) == 0, QStringLiteral("Agency %1").arg(k))},
                          {"d", orNull(pick(3) == 0, QStringLiteral("Line 1\nLine %1").arg(k))}});
            // Each specification gets from 0 to 6 rows.
            for (int r = pick(7); r > 0; --r) {
                const double size = sizes[pick(8)];
                // A row's key is its specification's key in all lower or all upper case, so "Sand"
                // gives "sand" or "SAND". About one row in eight takes "ORPHAN" instead, which no
                // key in the pool equals.
                QString rowKey = pick(2) ? key.toLower() : key.toUpper();
                if (pick(8) == 0) rowKey = QStringLiteral("ORPHAN");
                // SieveIndex is normally minus the size, so rising index means falling size; for
                // example 75 gets -75 and 0.075 gets -0.075. One row in six gets a random 0 to 49
                // instead, which breaks that order.
                db().Execute(QStringLiteral("INSERT INTO SpecData (SpecIndex, SpecID, SieveLabel, "
                                            "SieveIndex, SieveSize, LowerLimit, UpperLimit) "
                                            "VALUES (:si, :id, :label, :index, :size, :lo, :up)"),
                             {{"si", k + 3},
                              {"id", rowKey},
                              {"label", orNull(pick(10) == 0, QStringLiteral(" No. %1").arg(r))},
                              {"index", pick(6) == 0 ? QVariant(double(pick(50))) : -size},
                              {"size", orNull(pick(15) == 0, size)},
                              {"lo", orNull(pick(10) == 0, double(pick(4) * 10 - 5))},
                              {"up", orNull(pick(10) == 0, double(pick(4) * 30))}});
            }
        }
        db().Commit();
    }

    // The keys a reader may be asked for: every stored one, in other cases
    // too, and some no specification has.
    QStringList askedKeys() {
        // Besides every stored key in its own, lower and upper case, the reader is asked for an
        // empty key, an absent one, and a blank-prefixed one.
        QStringList keys = {"", "none", " C33-FA", "c33-fa"};
        for (const TSpecification& s : ListSpecifications(&db()))
            keys << s.SpecID << s.SpecID.toLower() << s.SpecID.toUpper();
        // The first occurrence of each duplicate is kept, so the list stays in the same order for
        // a given seed.
        keys.removeDuplicates();
        return keys;
    }

    std::unique_ptr<TMainForm> main;
};

const unsigned kSeeds[] = {0, 1, 7, 42, 1234};

TEST_F(SpecificationReaders, TheEditorsListIsTheRecordsList) {
    for (const unsigned seed : kSeeds) {
        SCOPED_TRACE(seed);
        // This runs again inside the loop so each seed starts from the shipped database, not from
        // what the previous seed inserted.
        SetUp();
        generate(seed, 30);
        QList<TSpecification> list = ReadSpecifications(&db());
        // The records' rows are put in falling size. stable_sort keeps rows of equal size in the
        // order the records gave them, and the editor's list is expected to match that.
        for (TSpecification& s : list)
            std::stable_sort(
                s.SpecRows.begin(), s.SpecRows.end(),
                [](const TSpecData& a, const TSpecData& b) { return a.SieveSize > b.SieveSize; });
        EXPECT_EQ(text(LoadSpecifications(main->Workspace.get())), text(list));
    }
}

TEST_F(SpecificationReaders, TheDataSheetsSpecificationIsTheRecordsOne) {
    for (const unsigned seed : kSeeds) {
        SCOPED_TRACE(seed);
        SetUp();
        generate(seed, 30);
        TSieveForm window;
        TSieveDataSheet sheet(nullptr, main->Workspace.get());
        sheet.SieveWindow = &window.Page;
        for (const QString& key : askedKeys()) {
            SCOPED_TRACE(key.toStdString());
            // The data sheet takes its specification key from the window page's template, so it is
            // set before each load.
            window.Page.GraphTemplate.SpecId = key;
            LoadSpecification(&sheet);
            TSpecification read;
            ReadSpecification(&db(), key, read);
            EXPECT_EQ(text(sheet.SheetSpec), text(read));
        }
    }
}

TEST_F(SpecificationReaders, GraphOptionsListAndEnvelopeAreTheRecords) {
    for (const unsigned seed : kSeeds) {
        SCOPED_TRACE(seed);
        SetUp();
        generate(seed, 20);
        QList<TSpec> specs;
        // The options list is expected to hold the trimmed ID and name of each specification, in
        // the records' order.
        for (const TSpecification& s : ListSpecifications(&db()))
            specs << TSpec{s.SpecID.trimmed(), s.SpecName.trimmed()};
        // The first specification with exactly this name wins, and an unknown name gives an empty
        // ID. So when names repeat, the first one's ID is the expected one.
        const auto idForName = [&](const QString& name) {
            for (const TSpec& s : specs)
                if (s.SpecName == name) return s.SpecID;
            return QString();
        };
        // The names include an empty one, "none", and upper-case forms that match no stored name
        // exactly.
        QStringList names = {"", "none"};
        for (const TSpec& s : specs)
            names << s.SpecName << s.SpecName.toUpper();
        names.removeDuplicates();
        for (const QString& name : names)
            for (const bool shown : {true, false}) {
                SCOPED_TRACE(name.toStdString() + (shown ? " shown" : " not shown"));
                // This envelope has one lower point and no upper points, so a form that leaves its
                // Envelope untouched shows up as "1:1 //".
                const TEnvelope own{{{1, 1}}, {}};
                TGraphPropForm form(nullptr, main->Workspace.get());
                ResetTemplate(form.WorkTemplate);
                form.WorkTemplate.SpecName = name;
                form.WorkTemplate.ShowSpec = shown;
                form.Envelope = own;
                form.show();
                ASSERT_EQ(form.SpecList.size(), specs.size());
                for (int i = 0; i < specs.size(); ++i) {
                    EXPECT_EQ(form.SpecList[i].SpecID, specs[i].SpecID);
                    EXPECT_EQ(form.SpecList[i].SpecName, specs[i].SpecName);
                }
                form.OkBtnClick();
                TTemplate t;
                t.ShowSpec = shown;
                // The expected ID comes from the name the combo box shows once OK has been
                // clicked.
                t.SpecId = idForName(form.Spec1->currentText());
                EXPECT_EQ(form.WorkTemplate.SpecId, t.SpecId);
                // When the records give no envelope, the form is expected to keep the one it was
                // handed.
                EXPECT_EQ(text(form.Envelope), text(TemplateEnvelope(&db(), t).value_or(own)));
                // What the window's Graph command gives its page.
                EXPECT_EQ(text(shown ? form.Envelope : TEnvelope{}),
                          text(TemplateEnvelope(t, form.Envelope)));
            }
    }
}

TEST_F(SpecificationReaders, TheStoredTemplatesEnvelopeIsTheRecordsOne) {
    for (const unsigned seed : kSeeds) {
        SCOPED_TRACE(seed);
        SetUp();
        generate(seed, 30);
        TTemplateStore store(&db());
        const QStringList keys = askedKeys();
        db().StartTransaction();
        // Each key gets two templates: n/2 picks the key and n%2 sets ShowSpec. For example, n=5
        // stores keys[2] shown.
        for (int n = 0; n < keys.size() * 2; ++n)
            db().Execute(QStringLiteral("INSERT INTO TemplateSpec (Name, ShowSpec, SpecId) "
                                        "VALUES (:name, :shown, :id)"),
                         {{"name", QStringLiteral("Template %1").arg(n)},
                          {"shown", n % 2},
                          {"id", keys[n / 2]}});
        db().Commit();
        for (int n = 0; n < keys.size() * 2; ++n) {
            SCOPED_TRACE(keys[n / 2].toStdString() + (n % 2 ? " shown" : " not shown"));
            TTemplate t;
            t.Name = QStringLiteral("Template %1").arg(n);
            std::optional<TEnvelope> envelope;
            // The store reads the envelope by template name. It must agree with the records'
            // reader, including whether there is an envelope at all.
            OpenTemplateSpec(store, t, envelope);
            EXPECT_EQ(text(envelope), text(TemplateEnvelope(&db(), t)));
        }
    }
}

} // namespace
