// An edit is never lost to its undo snapshot: names too long for the file
// system, a folder that takes no file, a link at the next name and texts with
// control characters still give an edit that applies, and an undo wherever a
// snapshot can be written at all.
#include "graphs/HeaderOptionsForm.h"
#include "graphs/SieveFormCommands.h"
#include "graphs/UpdateGraph.h"
#include "tests/shell/CommandsFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRadioButton>

using namespace testing_support;

namespace {

// Each test starts from a shell with a project opened by the base fixture, and its windows are
// made through templateWindow.
class UndoSnapshotFailure : public CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        openProject();
    }

    // Makes a template window with the given name, reset to defaults, shown maximized and updated
    // once, so the header edit and the undo below act on a template that has been drawn.
    TSieveForm* templateWindow(const QString& name) {
        TSieveForm* w = CreateGraphWindow(main.get(), TGraphWindowKind::Template);
        ResetSieveForm(w);
        w->Page.GraphTemplate.Name = name;
        w->showMaximized();
        UpdateGraph(w);
        return w;
    }

    // The header editor's OK with the page-width choice: an edit of the template.
    void editHeader(TSieveForm* w) {
        // The answer is registered before the menu item fires because the trigger opens the header
        // form modally; this lambda fills it, and the result it returns is what the opening code
        // receives.
        answerForm<THeaderOptionsForm>([](THeaderOptionsForm& f) {
            f.FormActivate();
            f.PageWidth->setChecked(true);
            f.OkBtnClick();
            return f.result();
        });
        w->HeaderMenuItem->trigger();
    }

    // The edit applied, and undo takes it back.
    void expectEditAndUndo(TSieveForm* w, const QString& name) {
        // The width is read first so the edit must change it and the undo must bring back exactly
        // this value.
        const int before = w->Page.GraphTemplate.HeaderWidth;
        editHeader(w);
        EXPECT_NE(w->Page.GraphTemplate.HeaderWidth, before);
        EXPECT_FALSE(w->Saved);
        EXPECT_TRUE(answers().messageTexts().isEmpty())
            << answers().messageTexts().join('|').toStdString();
        // One edit writes exactly one snapshot file.
        ASSERT_EQ(w->TemplateUndoFiles.size(), 1);
        // The name is measured in the bytes encodeName gives, not in characters, so an
        // 80-character CJK name counts as 240 bytes; 255 bytes is the common limit for one name on
        // a file system.
        EXPECT_LE(QFile::encodeName(QFileInfo(w->TemplateUndoFiles[0]).fileName()).size(), 255);
        // Undo restores width and name from the snapshot and uses it up, so the list must be empty
        // afterwards.
        UndoLastChange(w);
        EXPECT_EQ(w->Page.GraphTemplate.HeaderWidth, before);
        EXPECT_EQ(w->Page.GraphTemplate.Name, name);
        EXPECT_TRUE(w->TemplateUndoFiles.isEmpty());
    }
};

TEST_F(UndoSnapshotFailure, LongNamesAndControlCharactersStillGiveAnUndo) {
    const QString cjk = QString(80, QChar(0x5730)); // 80 characters of 3 bytes each
    // 300 single-byte letters exceed 255 bytes; 80 CJK characters (240 bytes) fit alone, but two
    // joined by a dash make 481 bytes; the last name carries BEL and ESC control characters.
    for (const QString& name :
         {QString(300, QLatin1Char('L')), cjk, cjk + QStringLiteral("-") + cjk,
          QStringLiteral("Bell\x07 and escape\x1b")}) {
        SCOPED_TRACE(name.left(20).toStdString());
        // Cleared for each name, so the empty-message check in expectEditAndUndo sees only this
        // edit's messages.
        answers().clear();
        expectEditAndUndo(templateWindow(name), name);
    }
    // Two long names that share their start get names of their own.
    TSieveForm* a = templateWindow(QString(300, QLatin1Char('L')) + "a");
    TSieveForm* b = templateWindow(QString(300, QLatin1Char('L')) + "b");
    SaveUndoSnapshot(a);
    SaveUndoSnapshot(b);
    ASSERT_EQ(a->TemplateUndoFiles.size(), 1);
    ASSERT_EQ(b->TemplateUndoFiles.size(), 1);
    // Both names share their first 300 letters, so the parts of the snapshot names before their
    // first dash must still differ.
    EXPECT_NE(QFileInfo(a->TemplateUndoFiles[0]).completeBaseName().section('-', 0, 0),
              QFileInfo(b->TemplateUndoFiles[0]).completeBaseName().section('-', 0, 0));
}

// One snapshot is saved and undone only to learn which file name the next snapshot will take; a
// dangling link is then put at that name.
TEST_F(UndoSnapshotFailure, ALinkAtTheNextNameIsPassedOver) {
    TSieveForm* w = templateWindow(QStringLiteral("Pit"));
    SaveUndoSnapshot(w);
    const QString next = w->TemplateUndoFiles.last();
    UndoLastChange(w);
    // The target file inside the fresh folder is never created, so the link points at nothing.
    const QString target = QDir(freshDir("gone-target")).filePath("nothing");
    ASSERT_TRUE(QFile::link(target, next));
    answers().clear();
    expectEditAndUndo(w, QStringLiteral("Pit"));
    // The link is still a link and its target still does not exist, so the snapshot did not write
    // through the link.
    EXPECT_TRUE(QFileInfo(next).isSymLink());
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(UndoSnapshotFailure, AFolderThatTakesNoFileLetsTheEditApplyAndSaysWhy) {
    TSieveForm* w = templateWindow(QStringLiteral("Pit"));
    const QString scratch = freshDir("read-only");
    // Owner may read and enter the folder but not write into it.
    ASSERT_TRUE(QFile::setPermissions(scratch, QFile::ReadOwner | QFile::ExeOwner));
    // A user who writes into read-only folders (root) meets the system's own.
    const auto takesFiles = [](const QString& folder) {
        QFile probe(QDir(folder).filePath("probe"));
        const bool opened = probe.open(QIODevice::WriteOnly);
        if (opened) probe.remove();
        return opened;
    };
    QString folder = scratch;
    // A user who still writes into the scratch folder falls back to /sys; if that takes files too,
    // the test is skipped.
    if (takesFiles(scratch)) folder = QStringLiteral("/sys");
    if (takesFiles(folder)) GTEST_SKIP() << "no folder here refuses this user's files";
    main->Workspace->DefaultDir = folder;
    const int before = w->Page.GraphTemplate.HeaderWidth;
    editHeader(w);
    // Write permission is given back right after the edit, before any ASSERT below can end the
    // test early.
    QFile::setPermissions(scratch, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_NE(w->Page.GraphTemplate.HeaderWidth, before);
    EXPECT_FALSE(w->Saved);
    EXPECT_TRUE(w->TemplateUndoFiles.isEmpty());
    const QStringList texts = answers().messageTexts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].contains("cannot be undone"));
    // The message carries the system's reason for the failed write as well as the warning.
    EXPECT_TRUE(texts[0].contains("Permission denied")) << texts[0].toStdString();
}

TEST_F(UndoSnapshotFailure, ADefaultFolderThatCannotBeMadeLetsTheEditApplyAndSaysWhy) {
    TSieveForm* w = templateWindow(QStringLiteral("Pit"));
    QFile blocker(QDir(freshDir("blocked")).filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The default folder would have to sit inside a regular file, so it cannot be created.
    main->Workspace->DefaultDir = QDir(blocker.fileName()).filePath("Default");
    const int before = w->Page.GraphTemplate.HeaderWidth;
    editHeader(w);
    EXPECT_NE(w->Page.GraphTemplate.HeaderWidth, before);
    EXPECT_FALSE(w->Saved);
    EXPECT_TRUE(w->TemplateUndoFiles.isEmpty());
    const QStringList texts = answers().messageTexts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].contains("cannot be undone"));
    // The message names the folder that could not be made, in the platform's separators.
    EXPECT_TRUE(texts[0].contains(QDir::toNativeSeparators(main->Workspace->DefaultDir)))
        << texts[0].toStdString();
}

} // namespace
