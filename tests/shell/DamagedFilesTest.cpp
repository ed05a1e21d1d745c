// The damaged exchange files of tests/data/damaged, one per kind of damage,
// each imported through both import commands: every file either is refused
// with one message that names it and opens no window, or opens its window,
// draws, and says once what it skipped; a sound file says nothing. Under the
// sanitizer build this is also the check that no reader or drawing step meets
// undefined behaviour on such a file.
#include "platform/Chart.h"
#include "tests/shell/CommandsFixture.h"

#include <QDir>
#include <QImage>

namespace {

using namespace testing_support;

enum class Outcome { Refused, Warned, Read };

struct Case {
    const char* file;
    Outcome asAnalysis; // through Import Sieve Data
    Outcome asTemplate; // through Import Template
};

const Case kCorpus[] = {
    {"truncated.sve", Outcome::Warned, Outcome::Refused},
    {"huge-count.sve", Outcome::Warned, Outcome::Refused},
    {"negative-count.sve", Outcome::Warned, Outcome::Refused},
    {"huge-description.sve", Outcome::Warned, Outcome::Refused},
    {"non-finite.sve", Outcome::Warned, Outcome::Refused},
    {"cr-only.sve", Outcome::Read, Outcome::Refused},
    {"binary.sve", Outcome::Refused, Outcome::Refused},
    {"utf16.sve", Outcome::Refused, Outcome::Refused},
    {"empty.sve", Outcome::Refused, Outcome::Refused},
    {"no-general.sve", Outcome::Refused, Outcome::Refused},
    {"blank-keys.sve", Outcome::Refused, Outcome::Refused},
    {"huge-ints.stm", Outcome::Refused, Outcome::Warned}, // codes and shares beyond the dialogs
    {"non-finite.stm", Outcome::Refused, Outcome::Warned},
    {"truncated.stm", Outcome::Refused, Outcome::Warned},
    {"huge-count.stm", Outcome::Refused, Outcome::Warned},
    {"no-sections.stm", Outcome::Refused, Outcome::Refused},
    {"utf16.stm", Outcome::Refused, Outcome::Refused},
    {"empty.stm", Outcome::Refused, Outcome::Refused},
};

class DamagedFiles : public CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        openProject();
    }

    // Imports the file through the command and checks what came of it.
    void import(QAction* command, const QString& path, Outcome expected) {
        answers().clear();
        answers().fileAnswers.push_back(path);
        command->trigger(); // the command's guard shows what it threw
        const QStringList messages = answers().messageTexts();
        switch (expected) {
        case Outcome::Refused:
            EXPECT_TRUE(windows().isEmpty());
            ASSERT_EQ(messages.size(), 1) << messages.join('|').toStdString();
            EXPECT_TRUE(messages[0].startsWith("The file " + path + " "))
                << messages[0].toStdString();
            break;
        case Outcome::Warned:
        case Outcome::Read:
            ASSERT_EQ(windows().size(), 1) << messages.join('|').toStdString();
            ASSERT_EQ(messages.size(), expected == Outcome::Warned ? 1 : 0)
                << messages.join('|').toStdString();
            if (expected == Outcome::Warned) {
                EXPECT_TRUE(messages[0].startsWith("The file " + QDir::toNativeSeparators(path) +
                                                   " is damaged."));
            }
            EXPECT_FALSE(windows()[0]->Graph1->renderToImage().isNull());
            main->DestroyGraphWindow(windows()[0]);
            break;
        }
    }
};

TEST_F(DamagedFiles, EachIsRefusedOrReadWithOneMessageByBothImports) {
    const QDir corpus(QStringLiteral(VELASTRA_TEST_DATA "/damaged"));
    QStringList covered;
    for (const Case& c : kCorpus) {
        SCOPED_TRACE(c.file);
        const QString path = corpus.filePath(QLatin1String(c.file));
        ASSERT_TRUE(QFileInfo(path).isFile());
        covered << QLatin1String(c.file);
        {
            SCOPED_TRACE("as an analysis");
            import(main->SieveExchangeFileMenuItem, path, c.asAnalysis);
        }
        {
            SCOPED_TRACE("as a template");
            import(main->TemplateExchangeFileMenuItem, path, c.asTemplate);
        }
    }
    covered.sort();
    EXPECT_EQ(covered, corpus.entryList(QDir::Files, QDir::Name)) << "every file has its case";
}

} // namespace
